// The subtraction batch operations: one chosen file subtracted from every
// file of a pool, and within groups of i consecutive files one file of each
// group (the argument) subtracted from the others. A run takes images or 2D
// data, never both: images give the absolute difference of their pixels,
// 2D data the difference of their values (of two modulo 2 pi fields,
// reduced into -pi..pi) in the kind of the pool's file.
#include <memory>

#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "rules/FileChecks.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/InFilePoolSubtractionDialog.h"
#include "filepool/BatchOperations.h"

namespace {

constexpr unsigned kOfferData =
    OfferOverwrite | OfferSameFormat | OfferAscii | OfferRawBinary;
constexpr unsigned kOfferImages = kOfferData | OfferImageType;

// The run's kind: images or 2D data; None when the pool holds neither, or
// both (after the message that says so).
PoolKind SubtractionKind(BatchRun& run) {
  const FileTypeCode present = PoolTypeMask(run.Entries());
  const bool images = present & FileCode::Image, data = present & FileCode::Data2D;
  if (images && data) {
    ShowMessage(run.Parent(), "Selected Operation can be Applied either to Images or to 2D-Data",
                "Filepool Error", MessageError);
    return PoolKind::None;
  }
  return data ? PoolKind::Data2D : images ? PoolKind::Image : PoolKind::None;
}

// file - argument in place; false (nothing changed) unless both are of one
// kind and size.
bool SubtractFrom(BatchData& file, const BatchData& argument) {
  if (auto* image = std::get_if<ByteField>(&file))
    if (auto* other = std::get_if<ByteField>(&argument)) return image->SubtractAbsolute(*other);
  if (auto* data = std::get_if<DoubleField>(&file))
    if (auto* other = std::get_if<DoubleField>(&argument)) return data->Subtract(*other);
  return false;
}

BatchOperation SubtractionRow(int id, const char* stem, const char* token) {
  BatchOperation row = ImageAndDataRow(id, "Subtract", stem, token);
  // Each command makes its own kind tests, by the kind of the run.
  row.refused = row.needed = 0;
  row.offer = kOfferData;
  return row;
}

// --- One file subtracted from every file ------------------------------------------------

// Per kind of run: the tests' title and kinds, the selector and the refusal
// of the file to subtract.
struct SubtractionKindRow {
  PoolKind kind;
  const char* title;
  FileTypeCode refused, needed;
  const char* sizeReason;
  const char* selectorTitle;
  const char* (*filter)();
  const char* invalidArgument;
  unsigned offer;
};
const SubtractionKindRow kKindRows[] = {
    {PoolKind::Data2D, "Subtract 2D-Data", FileCode::Image | FileCode::Data1D | FileCode::TomoInput,
     FileCode::Data2D, "The 2D-Data Files do not have all the Same Size",
     "Choose a 2D-Data File to Subtract", RealData2DFileFilter,
     "The 2D-Data to Subtract is not Valid or does not have the Same Size", kOfferData},
    {PoolKind::Image, "Subtract Image", FileCode::Data2D | FileCode::Data1D | FileCode::TomoInput,
     FileCode::Image, "The Image Files do not have all the Same Size",
     "Choose an Image File to Subtract", ImageFileFilter,
     "The Image to Subtract is not Valid or does not have the Same Size", kOfferImages},
};

// The selector's filter of each kind, kept for the program's run.
int& SelectorFilterIndex(PoolKind kind) {
  static int data = 0, images = 0;
  return kind == PoolKind::Image ? images : data;
}

bool SizeOf(const BatchData& d, int* w, int* h) {
  if (auto* image = std::get_if<ByteField>(&d)) {
    *w = image->Width();
    *h = image->Height();
    return true;
  }
  if (auto* data = std::get_if<DoubleField>(&d)) {
    if (data->Kind() == Kind2DFrequency) return false;
    *w = data->Width();
    *h = data->Height();
    return true;
  }
  return false;
}

bool AskFileToSubtract(BatchRun& run) {
  const PoolKind kind = SubtractionKind(run);
  const SubtractionKindRow* row = nullptr;
  for (const SubtractionKindRow& r : kKindRows)
    if (r.kind == kind) row = &r;
  if (!row || !run.PassesKindTests(row->title, row->refused, row->needed)) return false;
  // Under "Filepool Error: Subtract".
  if (!EntriesOfTheFirstSize(run, row->sizeReason)) return false;
  const int width = run.Entries()[0].size1, height = run.Entries()[0].size2;
  const NewString folder = GetDirectory(run.SourcePath(run.Count() - 1).CStr());
  const NewString chosen =
      OpenSaveFileSelector(run.Parent(), row->selectorTitle, &SelectorFilterIndex(kind),
                           folder.CStr(), row->filter(), FileSelectorOpen, nullptr);
  if (chosen.IsEmptyText()) return false;
  auto argument = std::make_shared<BatchData>(LoadBatchData(kind, chosen.CStr()));
  int w = 0, h = 0;
  if (IsEmptyData(*argument) || !SizeOf(*argument, &w, &h) || w != width || h != height) {
    const std::string caption = std::string("Filepool Error: ") + row->title;
    ShowMessage(run.Parent(), row->invalidArgument, caption.c_str(), MessageError);
    return false;
  }
  run.offer = row->offer;
  run.parameters = std::shared_ptr<const BatchData>(std::move(argument));
  return true;
}

BatchData SubtractChosenFile(BatchRun& run, int, BatchData&& loaded) {
  const auto& argument = std::any_cast<const std::shared_ptr<const BatchData>&>(run.parameters);
  return SubtractFrom(loaded, *argument) ? std::move(loaded) : BatchData();
}

// --- Within groups ---------------------------------------------------------------------

struct Groups {
  int size = 2;
  bool lastIsArgument = false;
  int grouped = 0;  // the files of complete groups
  // The argument of the group being run, read at its first other file.
  int loadedGroup = -1;
  BatchData argument;

  int ArgumentOf(int index) const {
    const int start = index / size * size;
    return lastIsArgument ? start + size - 1 : start;
  }
};
using GroupParameters = std::shared_ptr<Groups>;

Groups& GroupsOf(BatchRun& run) { return *std::any_cast<GroupParameters&>(run.parameters); }

bool AskGroups(BatchRun& run) {
  auto groups = std::make_shared<Groups>();
  if (!InFilePoolSubtractionDialog(run.Parent(), &groups->size, &groups->lastIsArgument))
    return false;
  groups->grouped = run.Count() / groups->size * groups->size;
  if (SubtractionKind(run) == PoolKind::None) return false;
  run.parameters = GroupParameters(std::move(groups));
  return true;
}

// The other files of complete groups; the arguments and the files behind
// the last complete group take no part.
bool TakesPart(BatchRun& run, int index) {
  const Groups& g = GroupsOf(run);
  return index < g.grouped && index != g.ArgumentOf(index);
}

BatchData SubtractArgument(BatchRun& run, int index, BatchData&& loaded) {
  Groups& g = GroupsOf(run);
  const int group = index / g.size;
  if (g.loadedGroup != group) {
    const int argument = g.ArgumentOf(index);
    g.argument = run.LoadEntry(argument);
    g.loadedGroup = group;
  }
  return SubtractFrom(loaded, g.argument) ? std::move(loaded) : BatchData();
}

}  // namespace

std::vector<BatchOperation> SubtractionBatchOperations() {
  std::vector<BatchOperation> rows;
  BatchOperation one = SubtractionRow(kCmdEditSubtractImage2DData, "Subtract", "Sub");
  // The data windows' check item that arms a click does not stay checked.
  one.prepare = [](BatchRun& run) { run.Host().CheckMenuItem(kCmdEditSubtractImage2DData, false); };
  one.check = AskFileToSubtract;
  one.kernel = SubtractChosenFile;
  rows.push_back(std::move(one));
  BatchOperation groups = SubtractionRow(kCmdPoolSubtractEveryIthFile, "GroupSubtract", "Subi");
  groups.check = AskGroups;
  groups.takes = TakesPart;
  groups.kernel = SubtractArgument;
  rows.push_back(std::move(groups));
  return rows;
}
