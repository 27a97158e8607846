/*
 * Applies one batch operation to the entries of a file pool and collects the files it writes into
 * result pools. RunBatchOperation builds a BatchRun, and Execute then runs the operation's hooks
 * in a fixed order: prepare, kind tests, check, and then either the whole-pool hook or the saving
 * dialog, parameters, Loop, finish and End. Loop turns each unit into a load, a kernel call and a
 * write. Output names and types come from MakeBatchOutputName and MakeBatchOutputType, applied to
 * the entry and the saving options. Every write goes through SaveRunFile, and after the first
 * failed write the run writes nothing more. Number formats, tokens and ResultPoolCounter live on
 * across runs.
 */
#include "filepool/BatchRun.h"

#include <cmath>
#include <cstddef>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands/CommandTable.h"
#include "rules/ServiceRules.h"
#include "data/AtomicSave.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"

// Numbers the result pool files. It grows only after a main result pool is shown, so side pools
// shown in the same End share the main pool's number.
int ResultPoolCounter = 0;

namespace {

constexpr FileTypeCode kVariantBits = FileCode::Binary | FileCode::Ascii;
constexpr FileTypeCode kImageSubtypes = FileCode::Itex | FileCode::Bmp;
// Every bit that says how a file is stored. MakeBatchOutputType clears these from a source type
// before it adds the chosen variant.
constexpr FileTypeCode kFormatBits =
    kVariantBits | kImageSubtypes | FileCode::RawBinary | FileCode::RawAscii;

// The ASCII number format of each family at the start, and the type of the
// values it writes.
struct FamilyFormat {
  PoolFamily family;
  const char* start;
  AsciiValues values;
};
// A family missing from this table gets the first row through FormatOf.
constexpr FamilyFormat kFamilyFormats[] = {
    {PoolFamily::Pool, "%.6g", AsciiValues::Real},
    {PoolFamily::Batch1D, "%.6g", AsciiValues::Real},
    {PoolFamily::Batch2D, "%.6g", AsciiValues::Real},
    {PoolFamily::Image, "%3d", AsciiValues::Integer},
    {PoolFamily::Geometry, "%d", AsciiValues::Integer},
    {PoolFamily::Abel, "%.6g", AsciiValues::Real},
    {PoolFamily::Fft, "%.6g", AsciiValues::Real},
    {PoolFamily::Phase, "%.6g", AsciiValues::Real},
    {PoolFamily::Tomography, "%.6g", AsciiValues::Real},
};

// Linear search; an unlisted family falls back to "%.6g" with real values.
const FamilyFormat& FormatOf(PoolFamily family) {
  for (const FamilyFormat& f : kFamilyFormats)
    if (f.family == family) return f;
  return kFamilyFormats[0];
}

// The image subtype of a binary image of the chosen type.
FileTypeCode ImageSubtype(int imageType) {
  // Any other image type adds no subtype bit.
  if (imageType == ImageItex) return FileCode::Itex;
  if (imageType == ImageBmp) return FileCode::Bmp;
  return 0;
}

// The variant bits of a chosen format; none for "Same Format".
FileTypeCode FormatVariant(int format) {
  switch (format) {
    case SaveBinary:
      return FileCode::Binary;
    case SaveAscii:
      return FileCode::Ascii;
    case SaveRawBinary:
      return FileCode::RawBinary;
    case SaveRawAscii:
      return FileCode::RawAscii;
    default:
      return 0;
  }
}

std::string Caption(const BatchOperation& op) { return std::string("Filepool Error: ") + op.errorTitle; }

// Hours, minutes and seconds of a time truncated to whole seconds.
void FormatTime(char* line, std::size_t size, const char* label, double seconds) {
  // Negative times show as zero. Hours do not wrap, so 3725 s gives 01:02:05 and 359999 s gives
  // 99:59:59.
  const long t = seconds > 0 ? static_cast<long>(seconds) : 0;
  std::snprintf(line, size, "%s      %02ld:%02ld:%02ld", label, t / 3600, (t % 3600) / 60, t % 60);
}

}  // namespace

// The alternatives are ByteField at 1, DoubleField at 2, DoubleArray at 3 and TomoData at 4. A
// default-built BatchData, or any other index, counts as empty, and TomoData is empty when it is
// not ok.
bool IsEmptyData(const BatchData& data) {
  switch (data.index()) {
    case 1:
      return std::get<ByteField>(data).IsEmpty();
    case 2:
      return std::get<DoubleField>(data).IsEmpty();
    case 3:
      return std::get<DoubleArray>(data).IsEmpty();
    case 4:
      return !std::get<TomoData>(data).IsOk();
    default:
      return true;
  }
}

// Returns a reference into a function-local static map, seeded on first use with the family's
// start format. Assigning through the reference keeps the choice for later runs in the process;
// std::map references stay valid when other keys are added.
std::string& FamilyNumberFormat(PoolFamily family) {
  static std::map<PoolFamily, std::string> formats;
  auto it = formats.find(family);
  if (it == formats.end()) it = formats.emplace(family, FormatOf(family).start).first;
  return it->second;
}

std::string& RememberedToken(const BatchOperation& operation) {
  static std::map<int, std::string> tokens;
  // A non-zero tokenOf lets several commands share one remembered token; otherwise each command
  // keys its own.
  const int key = operation.tokenOf ? operation.tokenOf : operation.commandId;
  auto it = tokens.find(key);
  // The first use seeds the token from the operation, or with an empty string when it has none.
  if (it == tokens.end()) it = tokens.emplace(key, operation.token ? operation.token : "").first;
  return it->second;
}

// --- Result names and types -----------------------------------------------------------------

FileTypeCode MakeBatchOutputType(const poolFile& entry, int savingMode, int format, int imageType,
                                 FileTypeCode forcedType, wxWindow* parent) {
  // With no forced type, overwriting or "Same Format" keeps the source type unchanged. Otherwise
  // the format bits are replaced: an ASCII image saved as SaveBinary with ImageBmp becomes the
  // non-format bits | Binary | Bmp.
  const FileTypeCode src = entry.type;
  if (forcedType == 0) {
    if (savingMode == SaveOverwrite || format == SaveSameFormat) return src;
    FileTypeCode t = (src & ~kFormatBits) | FormatVariant(format);
    if (format == SaveBinary && (t & FileCode::Image)) t |= ImageSubtype(imageType);
    return t;
  }
  // Tomographic input has the one tagged form, whatever the input's.
  if (forcedType & FileCode::TomoInput) return FileCode::TomoInputFile;
  // A forced image type drops its own subtypes and takes the chosen one, which is added only for
  // binary output.
  FileTypeCode extra = 0;
  if (forcedType & FileCode::Image) {
    forcedType &= ~kImageSubtypes;
    extra = ImageSubtype(imageType);
  }
  if (format != SaveSameFormat)
    return forcedType | FormatVariant(format) | (format == SaveBinary ? extra : 0);
  // Under "Same Format" the forced type follows the source's Binary or Ascii bit. A source with
  // neither shows an internal error and combines the forced type with the source bits.
  if (src & FileCode::Binary) return forcedType | FileCode::Binary | extra;
  if (src & FileCode::Ascii) return forcedType | FileCode::Ascii;
  ShowMessage(parent, "Filepool Error while Creating new Filetype", "Internal Error", MessageError);
  return forcedType | src | extra;
}

NewString MakeBatchOutputName(const poolFile& entry, const char* poolFolder,
                              const char* outputFolder, int savingMode, int format, int nameMode,
                              int imageType, const char* token, FileTypeCode forcedType,
                              const char* suffix, wxWindow* parent) {
  // In overwrite mode the token is ignored. Only a suffix changes the name, inserted before the
  // extension, so "b.dat" with "_x" becomes "b_x.dat".
  NewString src = MakeAbsolutePath(entry.name.CStr(), poolFolder);
  const std::string tail = std::string(token ? token : "") + (suffix ? suffix : "");
  if (savingMode == SaveOverwrite) {
    if (!suffix || !*suffix) return src;
    const NewString extension = GetExtension(src.CStr());
    std::string name = std::string(StripExtension(src.CStr()).CStr()) + suffix;
    if (!extension.IsNull()) name += std::string(".") + extension.CStr();
    return NewString::Copy(name.c_str());
  }
  // An output folder replaces the directory and keeps the base name.
  if (outputFolder && *outputFolder)
    src = MakeFileName(outputFolder, GetBaseName(src.CStr()).CStr(), nullptr);
  const char* ext = FileTypeExtension(
      MakeBatchOutputType(entry, savingMode, format, imageType, forcedType, parent));
  // A type with no known extension is saved as ".dat".
  if (!ext) ext = "dat";
  // The token and suffix follow the stem and the extension comes from the output type, so
  // "img.tif" with token "_f" becomes "img_f.<ext>". StarBeforeName puts them before the base name
  // in the same directory.
  if (nameMode == StarAfterName) {
    const std::string name = std::string(StripExtension(src.CStr()).CStr()) + tail + "." + ext;
    return NewString::Copy(name.c_str());
  }
  if (nameMode == StarBeforeName) {
    const std::string base = tail + StripExtension(GetBaseName(src.CStr()).CStr()).CStr();
    return MakeFileName(GetDirectory(src.CStr()).CStr(), base.c_str(), ext);
  }
  // Any other name mode yields a null name, which OutputNamesAreFree skips.
  ShowMessage(parent, "Filepool Error while Creating new Filename", "Internal Error",
              MessageError);
  return NewString();
}

// --- The run ------------------------------------------------------------------------------------

BatchRun::BatchRun(BatchHost& host, const BatchOperation& operation)
    : offer(operation.offer), host_(host), op_(operation) {
  // Asking for the element at n_ - 1 gives the main result list room for one result per entry
  // before the loop. Side lists start empty with zero counts.
  n_ = host_.Entries().GetUsedCount();
  poolFolder_ = GetDirectory(host_.PoolFileName()).CStr();
  if (n_ > 0) results_.At(n_ - 1);
  sideResults_.resize(op_.sidePools.size());
  sideCounts_.assign(op_.sidePools.size(), 0);
}

NewString BatchRun::SourcePath(int index) const {
  return PoolEntryPath(Entries(), index, poolFolder_.c_str());
}

// These overloads use the operation's own forced type and suffix.
NewString BatchRun::OutputName(int index) { return OutputName(index, op_.forcedType, op_.suffix); }

FileTypeCode BatchRun::OutputType(int index) { return OutputType(index, op_.forcedType); }

NewString BatchRun::OutputName(int index, FileTypeCode forcedType, const char* suffix) {
  return MakeBatchOutputName(Entries()[index], poolFolder_.c_str(), host_.OutputFolder(),
                             saving.savingMode, saving.format, saving.nameMode, saving.imageType,
                             Token().c_str(), forcedType, suffix, Parent());
}

FileTypeCode BatchRun::OutputType(int index, FileTypeCode forcedType) {
  return MakeBatchOutputType(Entries()[index], saving.savingMode, saving.format, saving.imageType,
                             forcedType, Parent());
}

void BatchRun::AddResult(const char* name, int size1, int size2, FileTypeCode type, int list) {
  poolFile e;
  e.size1 = size1;
  e.size2 = size2;
  e.type = type;
  // Names are stored relative to the pool folder, the same base that SourcePath resolves entries
  // against.
  e.name = MakeRelativePath(name, poolFolder_.c_str());
  AddResultEntry(std::move(e), list);
}

void BatchRun::AddResultEntry(poolFile&& entry, int list) {
  // List 0 or any number outside the side lists goes to the main list; list k goes to side list k
  // - 1.
  const bool side = list > 0 && list <= static_cast<int>(sideResults_.size());
  PoolEntries& results = side ? sideResults_[list - 1] : results_;
  int& count = side ? sideCounts_[list - 1] : resultCount_;
  // A list that cannot grow hands out a spare element: the entry is lost
  // then, and said so, rather than counted without room.
  poolFile& slot = results.At(count);
  if (results.Count() <= count) {
    ProtocolPrintf("\n  Result Pool Full: \"%s\" not Listed", entry.name.CStr());
    return;
  }
  slot = std::move(entry);
  ++count;
}

// Uses the same list numbering as AddResultEntry.
int BatchRun::ResultCount(int list) const {
  if (list > 0 && list <= static_cast<int>(sideCounts_.size())) return sideCounts_[list - 1];
  return resultCount_;
}

void BatchRun::ReportInvalid(FileTypeCode code, const char* name) {
  // Bits are tested in this order, so a code with both the Image and Data1D bits reports "Image";
  // any code with none of the three reports "2D-Data".
  const char* what = (code & FileCode::Image)       ? "Image"
                     : (code & FileCode::Data1D)    ? "1D-Data"
                     : (code & FileCode::TomoInput) ? "Tomography File"
                                                    : "2D-Data";
  ProtocolPrintf("\n  Invalid %s \"%s\"", what, name ? name : "");
}

bool BatchRun::WriteOrReport(const BatchData& data, const char* name, FileTypeCode code,
                             int list) {
  if (IsEmptyData(data)) {
    ReportInvalid(code, name);
    return false;
  }
  return WriteResult(data, name, code, list);
}

bool BatchRun::SaveRunFile(const char* name, const std::function<bool(FILE*)>& writer) {
  // A null name, or a run that has already failed, is refused without recording a new failure.
  if (writeFailed_ || !name) return false;
  // Names are compared as save targets, so two spellings of one file count as the same file.
  const std::string target = SaveTargetPath(name);
  std::string reason;
  if (writtenTargets_.count(target)) {
    reason = "Another File of this Run was Written under this Name";
  } else if (protectedInputs_.count(target)) {
    reason = "This is an Input File of the Run";
  } else if (SaveFileAtomically(name, writer, &reason)) {
    writtenTargets_.insert(target);
    return true;
  }
  // Any refusal stops the run: Loop breaks, finish is skipped and End reports this one name and
  // reason.
  writeFailed_ = true;
  failedName_ = name;
  failedReason_ = reason;
  return false;
}

// Goes to both the protocol and a dialog, with the count of result files written before the stop.
void BatchRun::ReportWriteFailure() {
  ProtocolPrintf("\nCalculation Stopped: Cannot Write \"%s\": %s", failedName_.c_str(),
                 failedReason_.c_str());
  ProtocolPrintf("\nResult Files Written: %d", writtenResults_);
  const std::string text = "Cannot Write the File\n\"" + failedName_ + "\"\n" + failedReason_ +
                           ".\nThe Run was Stopped. Result Files Written: " +
                           std::to_string(writtenResults_);
  ShowMessage(Parent(), text.c_str(), Caption(op_).c_str(), MessageError);
}

bool BatchRun::WriteResult(const BatchData& data, const char* name, FileTypeCode code, int list) {
  // A run stopped by a failed write writes nothing more.
  if (writeFailed_) return false;
  // The lambda captures by reference and is used only inside the SaveRunFile call below. Fields
  // use AsciiDelimiter, arrays put one value per line, and double values print the
  // invalid-substitution text where needed.
  const std::string format = NumberFormat();
  const char* invalid = InvalidSubstitutionText.c_str();
  auto writer = [&](FILE* file) {
    switch (data.index()) {
      case 1:
        return std::get<ByteField>(data).Write(file, code, format.c_str(), AsciiDelimiter);
      case 2:
        return std::get<DoubleField>(data).Write(file, code, format.c_str(), AsciiDelimiter,
                                                  invalid);
      case 3:
        return std::get<DoubleArray>(data).Write(file, code, format.c_str(), '\n', invalid);
      case 4:
        return std::get<TomoData>(data).Write(file);
      default:
        return false;
    }
  };
  // Empty data is reported like a failed save but does not stop the run; only SaveRunFile sets
  // writeFailed_.
  if (IsEmptyData(data) || !SaveRunFile(name, writer)) {
    ProtocolPrintf("\n  Error Creating File \"%s\"", name ? name : "");
    return false;
  }
  ++writtenResults_;
  ProtocolPrintf("\n  Created File: \"%s\"", name);
  // Field results record width and height, arrays their length and 0, and tomography data its
  // minimum length and used count. The kind of double data is OR'd into the type.
  switch (data.index()) {
    case 1: {
      const ByteField& d = std::get<ByteField>(data);
      AddResult(name, d.Width(), d.Height(), code, list);
      break;
    }
    case 2: {
      const DoubleField& d = std::get<DoubleField>(data);
      AddResult(name, d.Width(), d.Height(), code | d.Kind(), list);
      break;
    }
    case 3: {
      const DoubleArray& d = std::get<DoubleArray>(data);
      AddResult(name, d.Length(), 0, code | d.Kind(), list);
      break;
    }
    case 4: {
      const TomoData& d = std::get<TomoData>(data);
      AddResult(name, d.GetMinimumLength(), d.GetUsedCount(), code, list);
      break;
    }
    default:
      break;
  }
  return true;
}

// PoolKind::None gives an empty BatchData, so Loop skips the kernel for that entry.
BatchData LoadBatchData(PoolKind kind, const char* path) {
  NewString name = NewString::Copy(path);
  switch (kind) {
    case PoolKind::Image:
      return ByteField(name);
    case PoolKind::Data2D:
      return DoubleField(&name, nullptr);
    case PoolKind::Data1D:
      return DoubleArray(&name, nullptr);
    case PoolKind::TomoInput:
      return TomoData(&name);
    case PoolKind::None:
      break;
  }
  return BatchData();
}

BatchData BatchRun::Load(int index, const char* path) const {
  return LoadBatchData(PoolKindOf(Entries()[index].type), path);
}

// Also selects only the refused entry in the host, so the user sees which file stopped the run.
void BatchRun::RefuseEntry(int index, const std::string& reason, const char* caption) {
  const char* name = Entries()[index].name.CStr();
  const std::string text =
      std::string("Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid "
                  "File is  \"") +
      (name ? name : "") + "\".\n" + reason;
  ShowMessage(Parent(), text.c_str(), caption ? caption : Caption(op_).c_str(), MessageError);
  host_.SelectOnly(index);
}

// Any entry of a refused type stops the run, with no extra reason. A non-zero needed mask requires
// at least one of its bits somewhere in the pool's type mask.
bool BatchRun::PassesKindTests(const char* title, FileTypeCode refused, FileTypeCode needed) {
  const std::string caption = std::string("Filepool Error: ") + title;
  const int first = FindFirstOfType(Entries(), refused);
  if (first >= 0) {
    RefuseEntry(first, std::string(), caption.c_str());
    return false;
  }
  if (needed && !(PoolTypeMask(Entries()) & needed)) {
    const std::string text =
        std::string("No Files in Filepool on which  \"") + title + "\"  Can be Applied.";
    ShowMessage(Parent(), text.c_str(), caption.c_str(), MessageError);
    return false;
  }
  return true;
}

// Early returns before the saving dialog skip End, and so does a whole-pool operation. From the
// dialog on, every path ends in End.
void BatchRun::Execute() {
  if (op_.prepare) op_.prepare(*this);
  // A prepare step may have ended the run (a dialog cancelled).
  if (stopped_) return;
  if (!PassesKindTests(op_.errorTitle, op_.refused, op_.needed)) return;
  if (op_.check && !op_.check(*this)) return;
  if (op_.whole) {
    op_.whole(*this);
    return;
  }
  if (op_.asksSaving && !AskSavingOptions()) {
    End();
    return;
  }
  if (op_.askParameters && !op_.askParameters(*this)) {
    End();
    return;
  }
  Loop();
  // A run stopped by a failed write does not finish, but End still shows what was written.
  if (op_.finish && !writeFailed_) op_.finish(*this);
  End();
}

// A set removes duplicate directories; the dialog gets them sorted.
std::vector<std::string> BatchRun::InputFolders() const {
  std::set<std::string> folders;
  for (int i = 0; i < n_; ++i) folders.insert(GetDirectory(SourcePath(i).CStr()).CStr());
  return std::vector<std::string>(folders.begin(), folders.end());
}

// emplace keeps the first entry when two entries resolve to the same target.
std::map<std::string, int> BatchRun::InputsByTarget() const {
  std::map<std::string, int> inputs;
  for (int i = 0; i < n_; ++i) inputs.emplace(SaveTargetPath(SourcePath(i).CStr()), i);
  return inputs;
}

bool BatchRun::AskSavingOptions() {
  // The dialog edits copies; the remembered token and format change only when it is accepted.
  std::string token = Token();
  std::string format = NumberFormat();
  if (!FilePoolSavingOptionsDialog(Parent(), &saving.savingMode, &saving.format, &saving.nameMode,
                                   &saving.imageType, &token, &format, offer,
                                   host_.OutputFolder(), FormatOf(op_.family).values,
                                   InputFolders()))
    return false;
  Token() = token;
  NumberFormat() = format;
  // New files must leave every input as it is.
  if (saving.savingMode == SaveAsNewFile) protectedInputs_ = InputsByTarget();
  return true;
}

bool BatchRun::OutputNamesAreFree(const std::vector<BatchUnit>& units) {
  // Returns true when the operation writes nothing, or when its kernel writes its own files
  // without per-entry names; no names can be checked then.
  if (!op_.writes || (op_.kernelWrites && !op_.kernelNamesByEntry)) return true;
  // Runs before anything is written. In overwrite mode, unit 3 writing over input 3 passes, while
  // unit 3 writing over input 5 is refused.
  const std::map<std::string, int> inputs = InputsByTarget();
  // The result names taken so far, with the entry of each.
  std::map<std::string, int> results;
  for (const BatchUnit& unit : units) {
    const NewString out = OutputName(unit.entry);
    if (out.IsNull()) continue;
    const std::string target = SaveTargetPath(out.CStr());
    const auto taken = results.find(target);
    const auto input = inputs.find(target);
    std::string text;
    if (taken != results.end()) {
      text = std::string("The Results of\n\"") + SourcePath(taken->second).CStr() + "\"\nand\n\"" +
             SourcePath(unit.entry).CStr() + "\"\nwould Both be Written to\n\"" + out.CStr() +
             "\".";
    } else if (input != inputs.end() &&
               !(saving.savingMode == SaveOverwrite && input->second == unit.entry)) {
      text = std::string("The Result of\n\"") + SourcePath(unit.entry).CStr() +
             "\"\nwould Replace the Input File\n\"" + SourcePath(input->second).CStr() + "\".";
    } else {
      results.emplace(target, unit.entry);
      continue;
    }
    text += "\nNothing was Written.";
    ShowMessage(Parent(), text.c_str(), Caption(op_).c_str(), MessageError);
    host_.SelectOnly(unit.entry);
    return false;
  }
  return true;
}

bool BatchRun::ShowRunProgress(int done, int total, const char* third) {
  const std::string title = std::string("Filepool: ") + op_.RunTitle();
  const int steps = total > 0 ? total : 1;
  // The percentage is the one after this step: done 0 of 4 gives 25.
  const int percent = (100 * done + 100) / steps;
  const double elapsed = std::difftime(std::time(nullptr), start_);
  // The first step shows the 99:59:59 ceiling; after that the pace so far is extrapolated, so 2 of
  // 4 done in 60 s leaves 60 s.
  const double remaining = done == 0 ? 359999.0 : (steps - done) * elapsed / done;
  char elapsedLine[80], remainingLine[80];
  FormatTime(elapsedLine, sizeof elapsedLine, "Elapsed  Calculation  Time:", elapsed);
  FormatTime(remainingLine, sizeof remainingLine, "Remaining Calculation Time:", remaining);
  lastPercent_ = percent;
  // An abort pressed already at the opening ends the run as well.
  if ((!progress_ && ShowProgress(&progress_, title.c_str(), 1, 0, 4, elapsedLine, remainingLine,
                                  third, " ")) ||
      ShowProgress(&progress_, title.c_str(), 1, percent, 4, elapsedLine, remainingLine, third,
                   " "))
    aborted_ = true;
  // aborted_ is never cleared, so one abort keeps every later call returning true.
  return aborted_;
}

// Lends the progress frame to a kernel that drives it itself.
ProgressFrame* BatchRun::LendRunProgress() {
  LendProgress(progress_);
  return progress_;
}

bool BatchRun::ReturnRunProgress() {
  // When ReturnProgress returns true, the frame is redrawn at the last percentage and the run is
  // marked aborted and stopped, so Loop breaks after the current kernel.
  if (!ReturnProgress(progress_)) return false;
  ShowProgress(&progress_, "", 1, lastPercent_, 0);
  aborted_ = true;
  stopped_ = true;
  return true;
}

void BatchRun::Loop() {
  std::vector<BatchUnit> units;
  // Without a units hook, every entry accepted by takes becomes one unit, with step i of n_.
  if (op_.units) {
    units = op_.units(*this);
  } else {
    for (int i = 0; i < n_; ++i)
      if (!op_.takes || op_.takes(*this, i)) units.push_back({i, i, n_, false});
  }
  // The name check runs before the clock starts and before any file is touched.
  if (!OutputNamesAreFree(units)) return;
  start_ = std::time(nullptr);
  host_.BeginBusyCursor();
  // A refusal here ends the loop before the first file; Execute still calls End.
  if (op_.beforeFiles && !op_.beforeFiles(*this)) return;
  for (const BatchUnit& unit : units) {
    if (writeFailed_) break;
    const int i = unit.entry;
    const NewString src = SourcePath(i);
    const NewString out = op_.writes ? OutputName(i) : NewString();
    const FileTypeCode code = op_.writes ? OutputType(i) : 0;
    // namesOutput decides whether progress and messages show the result name or the source name.
    const char* named = unit.namesOutput ? out.CStr() : src.CStr();
    // The frame stays disabled for the whole loop; End enables it again.
    if (host_.IsFrameEnabled()) host_.EnableFrame(false);
    char workingLine[80];
    std::snprintf(workingLine, sizeof workingLine, "Working on File: %24.24s",
                  GetBaseName(named).CStr());
    if (ShowRunProgress(unit.step, unit.steps, workingLine)) break;
    ProtocolPrintf("\n%s: Working on File \"%s\"", op_.RunTitle(), named);
    BatchData data;
    // Cleared for each unit, so a kernel's report covers only its own file.
    reportedByKernel_ = false;
    if (op_.units) {
      // Operations with their own units get no loaded data and load inside the kernel.
      data = op_.kernel(*this, i, BatchData());
    } else {
      if (!op_.loadsItself) data = Load(i, src.CStr());
      // A kernel that writes its own results skips the write and the after hook.
      if (op_.kernelWrites) {
        op_.kernel(*this, i, std::move(data));
        if (stopped_) break;
        continue;
      }
      // The kernel is not called for data that failed to load; the entry is then reported as
      // invalid below.
      if (!IsEmptyData(data)) data = op_.kernel(*this, i, std::move(data));
    }
    if (stopped_) break;
    if (IsEmptyData(data) && reportedByKernel_) {
      // The kernel has said why.
    } else if (op_.writes && IsEmptyData(data)) {
      // The file that gave nothing is named, not the output never written.
      ReportInvalid(unit.namesOutput ? code : Entries()[i].type, named);
    } else if (op_.writes) {
      WriteResult(data, out.Get(), code);
    }
    if (writeFailed_) break;
    // For operations that write nothing, after receives a null name.
    if (op_.after) op_.after(*this, i, out.CStr());
  }
}

void BatchRun::End() {
  if (!host_.IsFrameEnabled()) host_.EnableFrame(true);
  // The progress frame closes at 100 percent, with a different state after a failed write.
  if (progress_) ShowProgress(&progress_, "", writeFailed_ ? 3 : 2, 100, 0);
  if (writeFailed_) ReportWriteFailure();
  auto showPool = [&](const char* stem, PoolEntries& results) {
    char name[400];
    // The stem is cut to 300 characters and followed by the counter, so stem "Result" with counter
    // 2 gives "Result2.fpl" in the pool folder.
    std::snprintf(name, sizeof name, "%.300s%d", stem, ResultPoolCounter);
    const NewString path = MakeFileName(poolFolder_.c_str(), name, "fpl");
    host_.ShowResultPool(results, path.CStr());
  };
  // Side pools are shown before the main pool, so they carry the same counter value.
  for (std::size_t k = 0; k < sideResults_.size(); ++k)
    if (sideCounts_[k] > 0) showPool(op_.sidePools[k], sideResults_[k]);
  if (resultCount_ > 0) {
    showPool(op_.stem, results_);
    ++ResultPoolCounter;
  }
}

// Each entry is compared with entry 0 and the first mismatch is refused; a pool of 0 or 1 entries
// passes.
bool EntriesOfTheFirstSize(BatchRun& run, const std::string& reason, const char* caption) {
  const PoolEntries& entries = run.Entries();
  for (int i = 1; i < run.Count(); ++i) {
    if (entries[i].size1 == entries[0].size1 && entries[i].size2 == entries[0].size2) continue;
    run.RefuseEntry(i, reason, caption);
    return false;
  }
  return true;
}

// On entry q holds sums of squares and m holds means; q becomes the sample standard deviation
// sqrt((q - count·m²)/(count - 1)). Values 1 and 3 give q = 10 and m = 2, so (10 - 8)/1 = 2 and q
// ≈ 1.414. A negative rounding result gives 0, and fewer than 2 samples give infinity.
void StandardDeviationFromSums(double* q, const double* m, std::size_t n, int count) {
  for (std::size_t i = 0; i < n; ++i) {
    if (count < 2) {
      q[i] = PositiveInfinity;
      continue;
    }
    const double variance = (q[i] - count * m[i] * m[i]) * (1.0 / (count - 1));
    q[i] = variance < 0.0 ? 0.0 : std::sqrt(variance);
  }
}

// Each call gets a fresh BatchRun; only the remembered formats, the tokens and ResultPoolCounter
// carry over to later runs.
void RunBatchOperation(BatchHost& host, const BatchOperation& operation) {
  BatchRun run(host, operation);
  run.Execute();
}

// Shows a fixed internal-error message for a command with no batch operation.
void ShowUnknownBatchCommand(wxWindow* parent) {
  ShowMessage(parent, "Internal Error in FilePoolFrame::OnMenuCommand()", "PHAX: Internal Error",
              MessageError);
}
