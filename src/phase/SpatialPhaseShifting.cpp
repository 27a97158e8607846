// Spatial phase shifting: neighbouring pixels of one row, whose carrier
// fringes advance the phase by 120 or 90 degrees per pixel, take the part of
// the phase-shifted frames. The 120 degree phase belongs to the centre pixel
// of its three, the 90 degree phase (the four-frame formula) to the first of
// its four.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "phase/FastAtan2.h"
#include "phase/PhaseRows.h"
#include "phase/PhaseShifting.h"

namespace {

// For example, the 120 degree neighbourhood (span 3, lead 1) computes from columns c0..c0+2 and
// writes to column c0 + 1.
struct Neighbourhood {
  PhaseShiftMethod formula;  // the terms of the run
  int span;                  // pixels that one phase uses
  int lead;                  // of them, left of the pixel the phase belongs to
};

constexpr Neighbourhood kSpatial120{kPhaseSpatial120, 3, 1};
// The 90 degree neighbourhood feeds four consecutive pixels to the four-frame formula, and its
// phase goes to the first of them.
constexpr Neighbourhood kSpatial90{kPhaseFourFrame, 4, 0};

// This answers whether any of count consecutive bits starting at index first is set.
bool AnyMasked(const unsigned char* bits, std::size_t first, int count) {
  for (int k = 0; k < count; ++k)
    if (GetMaskBit(bits, static_cast<unsigned>(first + static_cast<std::size_t>(k)))) return true;
  return false;
}

// The kernel returns a new height x width matrix of phases and sets a bit in invalidBits for each
// phase whose terms Terms flags as invalid. It returns null on bad arguments or when allocation
// fails.
double** SpatialKernel(const Neighbourhood& hood, const unsigned char* const* rows,
                       const unsigned char* maskBits, bool useMask, double maskedValue, int width,
                       int height, double minVisibility, int minModulation,
                       unsigned char* invalidBits) {
  // maskBits may be null only when useMask is false.
  if (!rows || (useMask && !maskBits) || !invalidBits || width < 1 || height < 1) return nullptr;
  double** result = tMatrix<double>(height, width);
  if (!result) return nullptr;

  using phase_rows::kRun;
  // minVisibility arrives in percent and is passed on as a fraction.
  const phase_rows::Thresholds thresholds{static_cast<double>(minModulation), minVisibility * 0.01};
  // With width 10 and span 3, eight runs start at c0 = 0..7 and fill columns 1..8. With span 4 and
  // width 10, seven runs start at c0 = 0..6 and fill columns 0..6.
  const int computed = std::max(0, width - hood.span + 1);  // columns with a whole neighbourhood
  // Clamping to width keeps the edge loops inside the row when width < span; then computed is 0
  // and every column becomes invalid.
  const int firstColumn = std::min(hood.lead, width);
  // The scratch arrays live inside the band callback, so each band call has its own.
  phase_rows::ForEachBand(width, height, 16, [&](int y0, int y1) {
    double yn[kRun];
    double xn[kRun];
    double invalid[kRun];
    const unsigned char* run[4];
    for (int y = y0; y < y1; ++y) {
      const unsigned char* row = rows[y];
      const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      // Runs are counted by the neighbourhood's first column c0; its phase
      // belongs to column c0 + lead.
      for (int c0 = 0; c0 < computed; c0 += kRun) {
        // The last run of a row may be shorter than kRun.
        const int n = std::min(kRun, computed - c0);
        // run[k] is the k-th pixel of each neighbourhood, so for run element j, pixel c0 + j + k
        // plays frame k.
        for (int k = 0; k < hood.span; ++k) run[k] = row + c0 + k;
        phase_rows::Terms(hood.formula, run, n, thresholds, yn, xn, invalid);
        double* out = result[y] + c0 + hood.lead;
        FastAtan2Row(yn, xn, out, n);
        for (int j = 0; j < n; ++j) {
          // This is the bit index of the neighbourhood's first pixel. The mask test covers all
          // span pixels, and the invalid bit goes to the pixel that the phase belongs to.
          const std::size_t neighbourhood = rowStart + static_cast<std::size_t>(c0 + j);
          // The mask wins: a neighbourhood touching a masked pixel takes maskedValue, and its
          // invalid bit is never set.
          if (useMask && AnyMasked(maskBits, neighbourhood, hood.span))
            out[j] = maskedValue;
          else if (invalid[j] != 0.0)
            SetMaskBit(invalidBits, static_cast<unsigned>(neighbourhood + hood.lead));
        }
      }
      // Columns without a whole neighbourhood become InvalidValuePositive but get no invalid bit.
      for (int x = 0; x < firstColumn; ++x) result[y][x] = InvalidValuePositive;
      for (int x = firstColumn + computed; x < width; ++x) result[y][x] = InvalidValuePositive;
    }
  });
  return result;
}

DoubleField SpatialPhaseShifting(const ByteField& image, const Neighbourhood& hood,
                                 const ByteArray& mask, double maskedValue, double minVisibility,
                                 int minModulation, ByteArray& invalidMask) {
  DoubleField result;
  result.SetKind(Kind2DPhaseMod2Pi);
  if (!image.IsOk()) return result;
  const int width = image.Width();
  const int height = image.Height();
  // The mask must hold at least the bytes MaskLength gives for this size; a longer mask is
  // accepted.
  const unsigned long long maskBytes = MaskLength(width, height);
  if (!mask.IsOk() || static_cast<unsigned long long>(mask.Length()) < maskBytes) return result;
  ByteArray invalid(static_cast<int>(maskBytes), true);
  if (!invalid.IsOk()) return result;
  double** matrix = SpatialKernel(hood, image.Rows(), mask.Data(), true, maskedValue, width, height,
                                  minVisibility, minModulation, invalid.Data());
  // On kernel failure the result stays empty, although its kind has already been set.
  if (matrix) result.Adopt(matrix, width, height);
  // invalidMask is replaced whenever the kernel step is reached, even when the kernel failed and
  // left only zero bits.
  invalidMask = std::move(invalid);
  return result;
}

}  // namespace

// The caller owns the returned matrix, which is null on failure.
double** PhaseSpatial120(const unsigned char* const* rows, const unsigned char* maskBits,
                         bool useMask, double maskedValue, int width, int height,
                         double minVisibility, int minModulation, unsigned char* invalidBits) {
  return SpatialKernel(kSpatial120, rows, maskBits, useMask, maskedValue, width, height,
                       minVisibility, minModulation, invalidBits);
}

double** PhaseSpatial90(const unsigned char* const* rows, const unsigned char* maskBits,
                        bool useMask, double maskedValue, int width, int height,
                        double minVisibility, int minModulation, unsigned char* invalidBits) {
  return SpatialKernel(kSpatial90, rows, maskBits, useMask, maskedValue, width, height,
                       minVisibility, minModulation, invalidBits);
}

DoubleField ByteField::SpatialPhaseShifting120(const ByteArray& mask, double maskedValue,
                                               double minVisibility, int minModulation,
                                               ByteArray& invalidMask) const {
  return SpatialPhaseShifting(*this, kSpatial120, mask, maskedValue, minVisibility, minModulation,
                              invalidMask);
}

DoubleField ByteField::SpatialPhaseShifting90(const ByteArray& mask, double maskedValue,
                                              double minVisibility, int minModulation,
                                              ByteArray& invalidMask) const {
  return SpatialPhaseShifting(*this, kSpatial90, mask, maskedValue, minVisibility, minModulation,
                              invalidMask);
}

// This returns the spatial phase for the two spatial methods and an empty field for any other
// method.
DoubleField SpatialPhaseShiftingOf(PhaseShiftMethod method, const ByteField& image,
                                   const ByteArray& mask, double maskedValue, double minVisibility,
                                   int minModulation, ByteArray& invalidMask) {
  if (method == kPhaseSpatial120)
    return image.SpatialPhaseShifting120(mask, maskedValue, minVisibility, minModulation,
                                         invalidMask);
  if (method == kPhaseSpatial90)
    return image.SpatialPhaseShifting90(mask, maskedValue, minVisibility, minModulation,
                                        invalidMask);
  return DoubleField();
}
