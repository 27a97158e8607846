/*
 * Performs the display-free steps of the data window's phase unwrapping: checking start points and
 * phases, splitting off a scan start, turning scanned fringe orders into a phase, the spiral, DCT
 * and branch-cut methods, and the result pictures and names. Start points go through PointCount,
 * which treats a list that is not OK or not 2 wide as empty, so the later points[i][0] and
 * points[i][1] reads depend on it. Phase values at a point are read through ValueAt, which checks
 * bounds and validity first. The masks are bit arrays with one bit per pixel in row-major order.
 */
#include "documents/PhaseUnwrapping.h"

#include "rules/ServiceRules.h"
#include "data/Numbers.h"
#include "data/Paths.h"

bool IsBranchcutMethod(int method) {
  return method == UnwrapNearestNeighbour || method == UnwrapMinimumCostMatching ||
         method == UnwrapLocalMinimumCostMatching;
}

bool IsUnwrapMethod(int method) {
  return IsBranchcutMethod(method) || method == UnwrapSpiralInOneStep ||
         method == UnwrapLeastSquaresDct;
}

// --- Start points --------------------------------------------------------------------

int PointCount(const PointList& points) {
  // For example, an OK 2x5 list gives 5 points and a 3x5 list gives 0.
  return points.IsOk() && points.Width() == 2 ? points.Height() : 0;
}

namespace {

// The valid value of the field at a point, or false.
bool ValueAt(const DoubleField& field, int x, int y, double* value) {
  // Bounds are checked before field[y][x] is indexed; the value is written even when it is
  // invalid, but callers use it only on true.
  if (!field.IsOk() || !field.ContainsPoint(x, y)) return false;
  *value = field[y][x];
  return IsValidValue(*value) != 0;
}

}  // namespace

namespace {

// The first start point (1-based) whose phase is not valid or, with a
// wrapped phase given, whose value there is not; 0 when there is none.
int FirstInvalid(const DoubleField* wrapped, const PointList& points, const DoubleArray& phases) {
  const int n = PointCount(points);
  // An empty list or too few phases reports point 1 rather than 0, so it can never pass as usable;
  // for example, 3 points with 2 phases give 1.
  if (n == 0 || !phases.IsOk() || phases.Length() < n) return 1;
  for (int i = 0; i < n; ++i) {
    double value = 0.0;
    if (!IsValidValue(phases[i])) return i + 1;
    // Without a wrapped field, as in FirstInvalidStartPhase, only the phases are checked.
    if (wrapped && !ValueAt(*wrapped, points[i][0], points[i][1], &value)) return i + 1;
  }
  return 0;
}

}  // namespace

int FirstInvalidStartPoint(const DoubleField& wrapped, const PointList& points,
                           const DoubleArray& phases) {
  return FirstInvalid(&wrapped, points, phases);
}

int FirstInvalidStartPhase(const PointList& points, const DoubleArray& phases) {
  return FirstInvalid(nullptr, points, phases);
}

bool TakeLastPointAsScanStart(PointList& points, DoubleArray& phases, int* scanX, int* scanY) {
  const int n = PointCount(points);
  if (n < 2 || !phases.IsOk() || phases.Length() < n) return false;
  PointList kept = points.Clip(0, 0, 2, n - 1);
  DoubleArray keptPhases = phases.Clip(0, n - 2);
  // Both shortened copies are made and checked before anything is written, so a failed copy leaves
  // points, phases and the scan outputs unchanged.
  if (!kept.IsOk() || !keptPhases.IsOk()) return false;
  *scanX = points[n - 1][0];
  *scanY = points[n - 1][1];
  // The scan start was read from the full list above; only now is that list replaced, so 3 points
  // leave 2 and the third becomes the scan start.
  points = std::move(kept);
  phases = std::move(keptPhases);
  return true;
}

bool OffsetToStartPhase(DoubleField& phase, int x, int y, double z) {
  double value = 0.0;
  // For example, with v = 2.5 at the point and z = 10, every value first drops by 2.5 and then
  // rises by 10, so the point ends at 10 and all differences stay.
  if (!ValueAt(phase, x, y, &value)) return false;
  // Two additions, so that the point itself lands on z as exactly as the
  // subtraction allows.
  return phase.AddConstant(-value) && phase.AddConstant(z);
}

// --- Fringe orders and the step function --------------------------------------------

ByteArray ScanMask(const DoubleField& wrapped, const ByteArray& mask) {
  if (!mask.FitsField(wrapped)) return ByteArray();
  // The mask is copied so the caller's stays as it was, and the invalid-value pixels are ORed into
  // the copy.
  ByteArray combined = mask.Copy();
  const ByteArray invalid = wrapped.MaskInvalidValues(true, true, true);
  if (!combined.IsOk() || !invalid.IsOk() || !combined.Or(invalid)) return ByteArray();
  return combined;
}

ByteField ScanFringeOrders(const DoubleField& wrapped, const PointList& points,
                           const ByteArray& mask, double jump, bool spiral) {
  ByteArray scanned = mask.Copy();
  if (!scanned.IsOk()) return ByteField();
  return wrapped.ScanUnwrap(points, scanned, jump, spiral);
}

DoubleField UnwrapWithOrders(const DoubleField& wrapped, const ByteField& orders,
                             const PointList& points, const DoubleArray& phases, bool* shifted) {
  // The flag is reset first so that every early return reports no shift.
  if (shifted) *shifted = false;
  const int n = PointCount(points);
  if (n == 0 || !phases.IsOk() || phases.Length() < n) return DoubleField();
  if (n == 1) {
    DoubleField result = wrapped.UnwrapWithStepFunction(orders);
    // A start point on a pixel without an order keeps the step function's
    // own offset.
    const bool done =
        result.IsOk() && OffsetToStartPhase(result, points[0][0], points[0][1], phases[0]);
    // An empty result is returned as it is, with the flag false.
    if (shifted) *shifted = done;
    return result;
  }
  // The flag is set before the region growing runs, so it reads true even when the returned field
  // is empty.
  if (shifted) *shifted = true;
  // The region growing uses the orders up: it works on a copy.
  ByteField used = orders.Copy();
  if (!used.IsOk()) return DoubleField();
  return used.UnwrapFromOrders(points, wrapped, phases);
}

// --- One-step methods -------------------------------------------------------------------

DoubleField UnwrapBySpiralScan(const DoubleField& wrapped, const PointList& points,
                               const DoubleArray& phases, ByteArray& mask, double jump) {
  const ByteArray invalid = wrapped.MaskInvalidValues(true, true, true);
  // The invalid pixels are ORed into the caller's own mask, not a copy, so the caller keeps them
  // afterwards; the fit is checked before the Or touches it.
  if (!invalid.IsOk() || !mask.FitsField(wrapped) || !mask.Or(invalid)) return DoubleField();
  const ByteField orders = ScanFringeOrders(wrapped, points, mask, jump, true);
  if (!orders.IsOk()) return DoubleField();
  return UnwrapWithOrders(wrapped, orders, points, phases);
}

DoubleField UnwrapByDct(const DoubleField& wrapped, const PointList& points,
                        const DoubleArray& phases, const ByteArray* invalidate) {
  // Only the first point and the first phase are read, so a non-empty list and an OK phase array
  // suffice.
  if (PointCount(points) == 0 || !phases.IsOk()) return DoubleField();
  DoubleField result = wrapped.UnwrapWithDct();
  if (!result.IsOk()) return result;
  // The result of the offset is ignored: a first point outside the field or on an invalid value
  // leaves the DCT phase unshifted but still returned.
  OffsetToStartPhase(result, points[0][0], points[0][1], phases[0]);
  // The masked pixels become invalid only after the shift, so they play no part in the offset; a
  // failed substitution drops the whole result.
  if (invalidate && !result.SubstituteMaskedValues(*invalidate, InvalidValuePositive))
    return DoubleField();
  return result;
}

BranchcutResult RunBranchcuts(const DoubleField& wrapped, const ByteArray& mask,
                              const PointList& points, const DoubleArray& phases,
                              const BranchcutChoice& c, ProgressFrame** progress) {
  // Any other method returns this default: an empty phase with error 0.
  BranchcutResult r;
  switch (c.method) {
    case UnwrapLocalMinimumCostMatching:
      r.phase = wrapped.UnwrapLocalMinimumCostMatchingBranchcuts(
          mask, points, phases, c.partners, c.costFactor, c.substitute, kBranchcutTolerance,
          c.unwrapCuts, c.residues, c.cutMask, &r.error, &r.sumSquares, &r.rms, &r.perValidPixel,
          &r.residues, &r.cutMask, progress);
      break;
    case UnwrapMinimumCostMatching:
      r.phase = wrapped.UnwrapMinimumCostMatchingBranchcuts(
          mask, points, phases, c.costFactor, c.reductionMode, c.neighbours, c.substitute,
          kBranchcutTolerance, c.unwrapCuts, c.residues, c.cutMask, &r.error, &r.sumSquares, &r.rms,
          &r.perValidPixel, &r.residues, &r.cutMask, progress);
      break;
    // Only the two matching methods report progress; nearest neighbour takes the scan start
    // (scanX, scanY) instead.
    case UnwrapNearestNeighbour:
      r.phase = wrapped.UnwrapNearestNeighbourBranchcuts(
          mask, points, c.scanX, c.scanY, phases, c.substitute, kBranchcutTolerance, c.unwrapCuts,
          c.residues, c.cutMask, &r.error, &r.sumSquares, &r.rms, &r.perValidPixel, &r.residues,
          &r.cutMask);
      break;
    default:
      break;
  }
  return r;
}

NewString UnwrapErrorText(int code) {
  // The data window's own table: code 3, which the core counts among the
  // memory failures, is shown as an unspecified error with its number.
  if (code == 3) return UnspecifiedUnwrapErrorText(code);
  return BranchcutErrorText(code);
}

// --- Pictures and names -----------------------------------------------------------------

bool MaskNonZeroPixels(ByteArray& mask, const ByteField& image) {
  // The image must be OK and fit the mask before any bit is set; bits are only ever added, never
  // cleared.
  if (!image.IsOk() || !mask.FitsField(image)) return false;
  const int w = image.Width();
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < w; ++x)
      if (image[y][x] != 0) {
        // Pixel (x, y) is bit i = y·w + x, in byte i/8 at bit i%8; for w = 10, pixel (3, 2) gives
        // i = 23, which is byte 2, bit 7. The long long product keeps y·w from overflowing.
        const long long i = static_cast<long long>(y) * w + x;
        mask[static_cast<int>(i / 8)] |= static_cast<unsigned char>(1u << (i % 8));
      }
  return true;
}

ByteField UnwrappedPhaseDisplay(const DoubleField& phase, const ByteArray* cutMask) {
  ByteField display = phase.ToDisplayImage(NegativeInfinity, PositiveInfinity);
  // Cut pixels are painted 255 only when a cut mask is given and OK.
  if (display.IsOk() && cutMask && cutMask->IsOk()) display.ApplyMask(*cutMask, 255);
  return display;
}

NewString ResidueWindowName(const char* sourceName, const char* suffix) {
  const NewString stem = StripExtension(sourceName);
  return ConcatStrings(stem.CStr(), suffix, ".img");
}
