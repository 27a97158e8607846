// The geometry batch operations: the rotations and mirrors, the clip to one
// rectangle and the substitution of the values under a mask, each applied
// to every image and 2D-data file of a pool by the method of the file's own
// kind (an image as ByteField, 2D data as DoubleField, kind and format
// kept). A pool of 1D data or tomographic input is refused.
#include <memory>

#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "commands/GeometryTurns.h"
#include "data/ByteArray.h"
#include "forms/MaskDialogs.h"
#include "forms/PointDialogs.h"
#include "filepool/BatchOperations.h"

namespace {

// --- Clip -------------------------------------------------------------------------------

struct ClipRectangle {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The corners are asked inside the smallest width and the smallest height
// that the pool records (each from whichever entry has it).
bool AskClip(BatchRun& run) {
  const PoolEntries& entries = run.Entries();
  int width = entries[0].size1, height = entries[0].size2;
  for (int i = 1; i < run.Count(); ++i) {
    width = std::min(width, entries[i].size1);
    height = std::min(height, entries[i].size2);
  }
  ClipRectangle r{0, 0, width - 1, height - 1};
  if (!PointCoordinatesDialog(run.Parent(), &r.x1, &r.y1, &r.x2, &r.y2)) return false;
  run.parameters = r;
  return true;
}

// The same pixel rectangle of every file; corners out of order give an
// empty clip, a rectangle beyond the file an empty one too.
BatchData ClipFile(BatchRun& run, int, BatchData&& loaded) {
  const auto r = std::any_cast<ClipRectangle>(run.parameters);
  const int w = r.x2 - r.x1 + 1, h = r.y2 - r.y1 + 1;
  if (w < 1 || h < 1) return BatchData();
  if (auto* image = std::get_if<ByteField>(&loaded)) return image->Clip(r.x1, r.y1, w, h);
  if (auto* data = std::get_if<DoubleField>(&loaded)) return data->Clip(r.x1, r.y1, w, h);
  return BatchData();
}

// --- Substitute masked values ---------------------------------------------------------

struct Substitution {
  ByteArray mask;
  double value = 0.0;
};

bool AskSubstitution(BatchRun& run) {
  const poolFile& first = run.Entries()[0];
  const long long bits = static_cast<long long>(first.size1) * first.size2;
  auto answer = std::make_shared<Substitution>();
  if (!SubstituteMaskedValuesDialog(run.Parent(), &answer->mask, static_cast<int>((bits + 7) / 8),
                                    &answer->value))
    return false;
  run.parameters = std::shared_ptr<const Substitution>(std::move(answer));
  return true;
}

template <class Field>
bool SubstituteInFile(BatchRun& run, Field& field) {
  const auto& s = std::any_cast<const std::shared_ptr<const Substitution>&>(run.parameters);
  return field.SubstituteMaskedValues(s->mask, s->value);
}

}  // namespace

BatchOperation ImageAndDataRow(int id, const char* title, const char* stem, const char* token) {
  BatchOperation row;
  row.commandId = id;
  row.errorTitle = title;
  row.stem = stem;
  row.refused = FileCode::Data1D | FileCode::TomoInput;
  row.needed = FileCode::Image | FileCode::Data2D;
  row.offer = OfferOverwrite | OfferSameFormat | OfferAscii | OfferImageType | OfferRawBinary;
  row.token = token;
  row.family = PoolFamily::Geometry;
  return row;
}

std::vector<BatchOperation> GeometryBatchOperations() {
  struct TurnRow {
    int id;
    const char *title, *stem, *token;
  };
  static const TurnRow kTurnRows[] = {
      {kCmdRotate90DegLeft, "Rotate Left", "Rotate-Left", "Rotate"},
      {kCmdRotate90DegRight, "Rotate Right", "Rotate-Right", "Rotate"},
      {kCmdRotate180Deg, "Rotate 180", "Rotate-180", "Rotate"},
      {kCmdMirrorHorizontal, "Mirror Horizontal", "Mirror-Horizontal", "Mirror"},
      {kCmdMirrorVertical, "Mirror Vertical", "Mirror-Vertical", "Mirror"},
  };
  std::vector<BatchOperation> rows;
  for (const TurnRow& t : kTurnRows) {
    BatchOperation row = ImageAndDataRow(t.id, t.title, t.stem, t.token);
    const GeometryTurn turn = *FindGeometryTurn(t.id);
    row.kernel = InPlaceKernel<ByteField, DoubleField>([turn](BatchRun&, auto& field) {
      if constexpr (std::is_same_v<std::decay_t<decltype(field)>, ByteField>)
        return (field.*turn.bytes)();
      else
        return (field.*turn.data)();
    });
    rows.push_back(std::move(row));
  }
  BatchOperation clip = ImageAndDataRow(kCmdEditClip, "Clip", "Clip", "Clip");
  clip.askParameters = AskClip;
  clip.kernel = ClipFile;
  rows.push_back(std::move(clip));
  BatchOperation substitute = ImageAndDataRow(
      kCmdMaskSubstituteMaskedValues, "Substitute Masked Values", "Substituted-Mask", "Subst");
  // The mask is one for all files: they must have one size.
  substitute.check = [](BatchRun& run) {
    return EntriesOfTheFirstSize(run, "The Images/2D-Data do not have all the Same Size");
  };
  substitute.askParameters = AskSubstitution;
  substitute.kernel = InPlaceKernel<ByteField, DoubleField>(
      [](BatchRun& run, auto& field) { return SubstituteInFile(run, field); });
  rows.push_back(std::move(substitute));
  return rows;
}
