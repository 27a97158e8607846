/*
 * Computes the wrapped phase of each pixel from three to seven temporally phase-shifted frames of
 * 8-bit or int pixels, writing a row-pointer matrix and OR-ing the pixels that fail the modulation
 * test into a bit mask. The field-level PhaseShifting, the row-level PhaseShiftInto and the
 * per-method kernels all lead to PhaseShiftRows, which checks its inputs, turns the thresholds
 * into a fraction and hands bands of eight rows to parallel tasks. Each band walks its rows in
 * runs of up to kRun pixels: 8-bit four-frame and three-frame 90 degree input goes through the
 * lookup tables when they can be prepared, Carre goes through its own pixel-by-pixel quadrant
 * rule, and every other method goes through Terms and FastAtan2Row. MergeRun then writes
 * maskedValue into pixels whose mask bit was already set (when useMask) and merges the run's new
 * flags into the mask.
 */
#include "data/MathConstants.h"
#include "phase/PhaseShifting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "data/NumericUtils.h"
#include "phase/FastAtan2.h"
#include "phase/PhaseRows.h"

namespace {
// The largest frame count of any temporal method (6+1). It sizes the stack arrays of run pointers.
constexpr int kMaxFrames = 7;

// TemporalPhaseShiftFrames reads the frame counts from this table. The two spatial entries list 1
// frame, but that function reports 0 for them.
constexpr PhaseShiftMethodInfo kMethods[] = {
    {kPhaseThreeFrame90, "Three Frame Technique &90°",
     "Phase mod. 2pi from 3 Images with pi/2 Phase Shift", 3},
    {kPhaseThreeFrame120, "Three Frame Technique &120°",
     "Phase mod. 2pi from 3 Images with 2pi/3 Phase Shift", 3},
    {kPhaseFourFrame, "&Four Frame Technique", "Phase mod. 2pi from 4 Images with pi/2 Phase Shift",
     4},
    {kPhaseFourPlusOneFrame, "&4+1 Frame Technique",
     "Phase mod. 2pi from 5 Images with pi/2 Phase Shift", 5},
    {kPhaseSixPlusOneFrame, "&6+1 Frame Technique",
     "Phase mod. 2pi from 7 Images with pi/3 Phase Shift", 7},
    {kPhaseCarre, "&Carre Technique", "Phase mod. 2pi from 4 Images with Constant Phase Shift", 4},
    {kPhaseSixFrameNonlinearity, "6 Frame with &Nonlinearity Correction",
     "Phase mode. 2pi from 6 Images (Hibino formula)", 6},
    {kPhaseSpatial120, "&Spatial Phase Shifting 120°",
     "Phase mod. 2pi from Image with 2pi/3 Phase between Neighbours in x", 1},
    {kPhaseSpatial90, "Spatial &Phase Shifting 90°",
     "Phase mod. 2pi from Image with pi/2 Phase between Neighbours in x", 1},
};

// Eight flags of 0 or 1 as the bits of one byte, the first flag lowest.
unsigned PackFlags(const double* invalid) {
  // Bit b is set when flag b is non-zero. For example, flags {1,0,0,1,0,0,0,0} give 0b1001 = 9.
  unsigned packed = 0;
  for (int b = 0; b < 8; ++b) packed |= (invalid[b] != 0.0 ? 1u : 0u) << b;
  return packed;
}
// The multiply trick in PackByteFlags needs each flag to be exactly 0 or 1. ByteTablePhase leaves
// no flag of 2 behind, so this holds.
unsigned PackFlags(const unsigned char* invalid) { return phase_rows::PackByteFlags(invalid); }

// Stores the masked value into the masked pixels of a run (when the mask is
// in use) and adds the run's invalid pixels to the mask. A masked pixel's bit
// is set already, so adding its flag changes nothing; whole mask bytes are
// therefore merged eight pixels at a time.
template <class Flag>
void MergeRun(unsigned char* bits, std::size_t first, int n, const Flag* invalid, bool useMask,
              double maskedValue, double* out) {
  // A pixel already masked receives maskedValue, and its own flag is ignored because its bit is
  // set anyway. Any other pixel sets its bit only when it failed.
  const auto onePixel = [&](int j, std::size_t i) {
    if (useMask && GetMaskBit(bits, static_cast<unsigned>(i)))
      out[j] = maskedValue;
    else if (invalid[j] != 0)
      SetMaskBit(bits, static_cast<unsigned>(i));
  };
  std::size_t i = first;
  int j = 0;
  // The head goes pixel by pixel until i is a multiple of 8, so the loops below work on whole mask
  // bytes. For example, first = 13 handles three pixels here and reaches i = 16.
  for (; j < n && (i & 7u) != 0; ++j, ++i) onePixel(j, i);
  // Without the mask there are no maskedValue writes, so the 0/1 byte flags of whole bytes can be
  // packed and OR-ed in one vectorised call.
  if constexpr (std::is_same_v<Flag, unsigned char>) {
    if (!useMask) {
      const int whole = (n - j) / 8;
      phase_rows::OrFlagBits(invalid + j, whole, bits + (i >> 3));
      j += 8 * whole;
      i += 8 * static_cast<std::size_t>(whole);
    }
  }
  // The byte is read before the new flags are OR-ed in. Only pixels masked beforehand get
  // maskedValue, and newly failing pixels keep their phase.
  for (; j + 8 <= n; j += 8, i += 8) {
    unsigned char& byte = bits[i >> 3];
    if (useMask && byte != 0)
      for (int b = 0; b < 8; ++b)
        if ((byte >> b) & 1u) out[j + b] = maskedValue;
    byte = static_cast<unsigned char>(byte | PackFlags(invalid + j));
  }
  // The tail of fewer than eight pixels, done one at a time.
  for (; j < n; ++j, ++i) onePixel(j, i);
}

// The Carre method on a run: the quadrant rule needs branches and sets mask
// bits itself, so it runs pixel by pixel. Masked pixels (when the mask is in
// use) are left to MergeRun.
template <class Pixel>
void CarreRun(const Pixel* const* f, int n, std::size_t first, const phase_rows::Thresholds& t,
              unsigned char* bits, bool useMask, double maskedValue, double* out, double* invalid) {
  for (int j = 0; j < n; ++j) {
    const std::size_t i = first + static_cast<std::size_t>(j);
    // Cleared first, so a skipped masked pixel adds no flag of its own.
    invalid[j] = 0.0;
    if (useMask && GetMaskBit(bits, static_cast<unsigned>(i))) continue;
    // With a = I2 - I3 and b = I1 - I4, CarreStepPhase gets sum a + b and difference 3a - b, whose
    // product it takes the root of.
    const double I1 = f[0][j], I2 = f[1][j], I3 = f[2][j], I4 = f[3][j];
    const double a = I2 - I3;
    const double b = I1 - I4;
    const double d = (I2 + I3) - (I1 + I4);
    // For a degenerate pixel, CarreStepPhase may set the mask bit itself and return maskedValue.
    // Its flag below then merges harmlessly into a bit that is already set.
    out[j] = CarreStepPhase(a, a + b, 3.0 * a - b, d, static_cast<unsigned>(i), bits, maskedValue);
    const double m = std::sqrt(0.5 * ((a + b) * (a + b) + d * d));
    const double s = I1 + I2 + I3 + I4;
    // This is the non-strict test with weight 2 and no table path. It has the same form as Passes
    // for the non-strict formulas.
    const bool valid = m >= t.minModulation && s != 0.0 && 2.0 * m / s >= t.minVisibility;
    invalid[j] = valid ? 0.0 : 1.0;
  }
}

// The per-pixel loop of the 8-bit methods that have tables, over the rows
// y0 .. y1-1.
void ByteTableRows(const phase_rows::ByteTables& tables, const unsigned char* const* const* frames,
                   int frameCount, unsigned char* bits, bool useMask, double maskedValue, int width,
                   int y0, int y1, double** result) {
  using phase_rows::kRun;
  // Byte flags of 0 or 1 per pixel of the run, filled by ByteTablePhase.
  unsigned char invalid[kRun];
  const unsigned char* run[kMaxFrames];
  for (int y = y0; y < y1; ++y) {
    // The last run of a row is shorter. For example, width 600 gives runs of 256, 256 and 88
    // pixels.
    for (int x0 = 0; x0 < width; x0 += kRun) {
      const int n = std::min(kRun, width - x0);
      for (int k = 0; k < frameCount; ++k) run[k] = frames[k][y] + x0;
      // The pixel's linear index into the bit mask, row-major with stride width.
      const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x0);
      double* out = result[y] + x0;
      // The phase goes straight into the result row. MergeRun then overwrites the masked pixels.
      phase_rows::ByteTablePhase(tables, run, n, out, invalid);
      MergeRun(bits, first, n, invalid, useMask, maskedValue, out);
    }
  }
}

// The per-pixel loop of every other method over the rows y0 .. y1-1.
template <class Pixel>
void TermRows(PhaseShiftMethod method, const Pixel* const* const* frames, int frameCount,
              const phase_rows::Thresholds& thresholds, unsigned char* bits, bool useMask,
              double maskedValue, int width, int y0, int y1, double** result) {
  using phase_rows::kRun;
  // Stack work arrays of one run: numerators, denominators and double flags, as Terms writes them.
  double yn[kRun];
  double xn[kRun];
  double invalid[kRun];
  const Pixel* run[kMaxFrames];
  for (int y = y0; y < y1; ++y) {
    for (int x0 = 0; x0 < width; x0 += kRun) {
      const int n = std::min(kRun, width - x0);
      for (int k = 0; k < frameCount; ++k) run[k] = frames[k][y] + x0;
      const std::size_t first = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x0);
      double* out = result[y] + x0;
      // Carre is dispatched here because Terms has no formula for it.
      if (method == kPhaseCarre) {
        CarreRun(run, n, first, thresholds, bits, useMask, maskedValue, out, invalid);
      } else {
        phase_rows::Terms(method, run, n, thresholds, yn, xn, invalid);
        // The phase is the fast arc tangent of numerator over denominator, pixel by pixel.
        FastAtan2Row(yn, xn, out, n);
      }
      MergeRun(bits, first, n, invalid, useMask, maskedValue, out);
    }
  }
}

// Returns false for a code with no temporal frame count (spatial or unknown), for null frames,
// bits or result, or for a non-positive size. Otherwise it fills result for every pixel.
template <class Pixel>
bool PhaseShiftRows(PhaseShiftMethod method, const Pixel* const* const* frames, unsigned char* bits,
                    bool useMask, double maskedValue, int width, int height, double minVisibility,
                    int minModulation, double** result) {
  const int frameCount = TemporalPhaseShiftFrames(method);
  if (frameCount == 0 || !frames || !bits || !result || width < 1 || height < 1) return false;
  for (int k = 0; k < frameCount; ++k)
    if (!frames[k]) return false;

  // minModulation becomes a double. minVisibility is a percent and becomes a fraction, so 5 gives
  // 0.05.
  const phase_rows::Thresholds thresholds{static_cast<double>(minModulation), minVisibility * 0.01};
  if constexpr (std::is_same_v<Pixel, unsigned char>) {
    phase_rows::ByteTables tables;
    // The tables exist only for 8-bit four-frame and three-frame 90 degree input with an
    // allocatable angle table. Otherwise the general path below serves, with the same phase and
    // mask.
    if (phase_rows::PrepareByteTables(method, thresholds, tables)) {
      // The cost hint is frameCount + 8 eighths of an operation per pixel. ForEachBand uses it to
      // decide how many threads a field of width*height pixels gets.
      phase_rows::ForEachBand(width, height, frameCount + 8, [&](int y0, int y1) {
        ByteTableRows(tables, frames, frameCount, bits, useMask, maskedValue, width, y0, y1,
                      result);
      });
      return true;
    }
  }
  phase_rows::ForEachBand(width, height, frameCount + 8, [&](int y0, int y1) {
    TermRows(method, frames, frameCount, thresholds, bits, useMask, maskedValue, width, y0, y1,
             result);
  });
  return true;
}

// Gathers the kernel's row arrays in frame order and rejects a null one, a null mask or a
// non-positive size. Then it allocates a height by width matrix and fills it. Returns null on any
// rejection or failed allocation.
template <class Pixel, class... Rows>
double** RunKernel(PhaseShiftMethod method, unsigned char* bits, bool useMask, double maskedValue,
                   int width, int height, double minVisibility, int minModulation, Rows... rows) {
  const Pixel* const* frames[] = {rows...};
  for (const Pixel* const* f : frames)
    if (!f) return nullptr;
  if (!bits || width < 1 || height < 1) return nullptr;
  double** result = tMatrix<double>(height, width);
  if (!result) return nullptr;
  PhaseShiftRows(method, frames, bits, useMask, maskedValue, width, height, minVisibility,
                 minModulation, result);
  return result;
}

// The pixel type comes from what Field::Rows() points to. An empty field comes back for a
// non-temporal method, a null frame array, a frame that is not ok or whose size differs from frame
// 1, or a mask shorter than MaskLength(width, height).
template <class Field>
DoubleField PhaseShiftingOf(PhaseShiftMethod method, const Field* frames, ByteArray& mask,
                            bool useMask, double maskedValue, double minVisibility,
                            int minModulation) {
  using Pixel = std::remove_pointer_t<std::remove_pointer_t<decltype(frames->Rows())>>;
  DoubleField result;
  const int frameCount = TemporalPhaseShiftFrames(method);
  if (frameCount == 0 || !frames) return result;
  const int width = frames[0].Width();
  const int height = frames[0].Height();
  const Pixel* const* rows[kMaxFrames];
  for (int k = 0; k < frameCount; ++k) {
    const Field& frame = frames[k];
    if (!frame.IsOk() || frame.Width() != width || frame.Height() != height) return result;
    rows[k] = frame.Rows();
  }
  if (!mask.IsOk() || static_cast<unsigned long long>(mask.Length()) < MaskLength(width, height))
    return result;
  double** matrix = tMatrix<double>(height, width);
  if (!matrix) return result;
  PhaseShiftRows(method, rows, mask.Data(), useMask, maskedValue, width, height, minVisibility,
                 minModulation, matrix);
  // The filled matrix is adopted by the result and tagged as phase modulo 2pi.
  result.Adopt(matrix, width, height);
  result.SetKind(Kind2DPhaseMod2Pi);
  return result;
}

}  // namespace

// Linear search of kMethods. Returns null for an unknown code.
const PhaseShiftMethodInfo* FindPhaseShiftMethod(PhaseShiftMethod code) {
  for (const PhaseShiftMethodInfo& info : kMethods)
    if (info.code == code) return &info;
  return nullptr;
}

int TemporalPhaseShiftFrames(PhaseShiftMethod code) {
  // The spatial methods report 0, so every temporal entry point above rejects them despite their
  // table entries.
  if (code == kPhaseSpatial120 || code == kPhaseSpatial90) return 0;
  const PhaseShiftMethodInfo* info = FindPhaseShiftMethod(code);
  return info ? info->frames : 0;
}

DoubleField PhaseShifting(PhaseShiftMethod method, const ByteField* frames, ByteArray& mask,
                          bool useMask, double maskedValue, double minVisibility,
                          int minModulation) {
  return PhaseShiftingOf(method, frames, mask, useMask, maskedValue, minVisibility, minModulation);
}

DoubleField PhaseShifting(PhaseShiftMethod method, const IntField* frames, ByteArray& mask,
                          bool useMask, double maskedValue, double minVisibility,
                          int minModulation) {
  return PhaseShiftingOf(method, frames, mask, useMask, maskedValue, minVisibility, minModulation);
}

bool PhaseShiftInto(PhaseShiftMethod method, const ByteFrameRows* frames, unsigned char* maskBits,
                    bool useMask, double maskedValue, int width, int height, double minVisibility,
                    int minModulation, double** result) {
  return PhaseShiftRows(method, frames, maskBits, useMask, maskedValue, width, height,
                        minVisibility, minModulation, result);
}

bool PhaseShiftInto(PhaseShiftMethod method, const IntFrameRows* frames, unsigned char* maskBits,
                    bool useMask, double maskedValue, int width, int height, double minVisibility,
                    int minModulation, double** result) {
  return PhaseShiftRows(method, frames, maskBits, useMask, maskedValue, width, height,
                        minVisibility, minModulation, result);
}

// Picks the quadrant from the signs of a and d, with t = atan2(sqrt|p|, |d|) in 0..pi/2. When a >
// 0 the result is t - pi if d > 0, else -t. When a < 0 it is t if d < 0, else pi - t. For example,
// a = 1, b = 1 gives p = 2 * 2 = 4, and d = -2 gives t = pi/4 and a result of -pi/4.
double CarreStepPhase(double a, double sum, double difference, double d, unsigned index,
                      unsigned char* maskBits, double maskedValue) {
  const double p = sum * difference;
  // Both terms are vanishingly small, so no phase is defined. The pixel is masked when a mask is
  // given.
  if (std::fabs(p) < 1e-100 && std::fabs(d) < 1e-100) {
    if (maskBits) SetMaskBit(maskBits, index);
    return maskedValue;
  }
  // With d exactly zero, the sign of a alone gives plus or minus pi/2.
  if (d == 0.0) {
    if (a > 0.0) return -0.5 * kPi;
    if (a < 0.0) return 0.5 * kPi;
  }
  // Reached with a = 0 and d non-zero, giving 0 for negative d and -pi for positive d.
  if (a == 0.0) return d < 0.0 ? 0.0 : -kPi;
  const double t = FastAtan2(std::sqrt(std::fabs(p)), std::fabs(d));
  if (a > 0.0) return d > 0.0 ? t - kPi : -t;
  return d < 0.0 ? t : kPi - t;
}

// The kernels, one per method and frame type.

double** PhaseThreeFrame90(ByteFrameRows f1, ByteFrameRows f2, ByteFrameRows f3,
                           unsigned char* maskBits, bool useMask, double maskedValue, int width,
                           int height, double minVisibility, int minModulation) {
  // Each kernel passes its frames in order as frames 1..N of the method's formula.
  return RunKernel<unsigned char>(kPhaseThreeFrame90, maskBits, useMask, maskedValue, width, height,
                                  minVisibility, minModulation, f1, f2, f3);
}
double** PhaseThreeFrame90(IntFrameRows f1, IntFrameRows f2, IntFrameRows f3,
                           unsigned char* maskBits, bool useMask, double maskedValue, int width,
                           int height, double minVisibility, int minModulation) {
  return RunKernel<int>(kPhaseThreeFrame90, maskBits, useMask, maskedValue, width, height,
                        minVisibility, minModulation, f1, f2, f3);
}
double** PhaseThreeFrame120(ByteFrameRows f1, ByteFrameRows f2, ByteFrameRows f3,
                            unsigned char* maskBits, bool useMask, double maskedValue, int width,
                            int height, double minVisibility, int minModulation) {
  return RunKernel<unsigned char>(kPhaseThreeFrame120, maskBits, useMask, maskedValue, width,
                                  height, minVisibility, minModulation, f1, f2, f3);
}
double** PhaseThreeFrame120(IntFrameRows f1, IntFrameRows f2, IntFrameRows f3,
                            unsigned char* maskBits, bool useMask, double maskedValue, int width,
                            int height, double minVisibility, int minModulation) {
  return RunKernel<int>(kPhaseThreeFrame120, maskBits, useMask, maskedValue, width, height,
                        minVisibility, minModulation, f1, f2, f3);
}
double** PhaseFourFrame(ByteFrameRows f1, ByteFrameRows f2, ByteFrameRows f3, ByteFrameRows f4,
                        unsigned char* maskBits, bool useMask, double maskedValue, int width,
                        int height, double minVisibility, int minModulation) {
  return RunKernel<unsigned char>(kPhaseFourFrame, maskBits, useMask, maskedValue, width, height,
                                  minVisibility, minModulation, f1, f2, f3, f4);
}
double** PhaseFourFrame(IntFrameRows f1, IntFrameRows f2, IntFrameRows f3, IntFrameRows f4,
                        unsigned char* maskBits, bool useMask, double maskedValue, int width,
                        int height, double minVisibility, int minModulation) {
  return RunKernel<int>(kPhaseFourFrame, maskBits, useMask, maskedValue, width, height,
                        minVisibility, minModulation, f1, f2, f3, f4);
}
double** PhaseFourPlusOneFrame(ByteFrameRows f1, ByteFrameRows f2, ByteFrameRows f3,
                               ByteFrameRows f4, ByteFrameRows f5, unsigned char* maskBits,
                               bool useMask, double maskedValue, int width, int height,
                               double minVisibility, int minModulation) {
  return RunKernel<unsigned char>(kPhaseFourPlusOneFrame, maskBits, useMask, maskedValue, width,
                                  height, minVisibility, minModulation, f1, f2, f3, f4, f5);
}
double** PhaseFourPlusOneFrame(IntFrameRows f1, IntFrameRows f2, IntFrameRows f3, IntFrameRows f4,
                               IntFrameRows f5, unsigned char* maskBits, bool useMask,
                               double maskedValue, int width, int height, double minVisibility,
                               int minModulation) {
  return RunKernel<int>(kPhaseFourPlusOneFrame, maskBits, useMask, maskedValue, width, height,
                        minVisibility, minModulation, f1, f2, f3, f4, f5);
}
double** PhaseSixPlusOneFrame(ByteFrameRows f1, ByteFrameRows f2, ByteFrameRows f3,
                              ByteFrameRows f4, ByteFrameRows f5, ByteFrameRows f6,
                              ByteFrameRows f7, unsigned char* maskBits, bool useMask,
                              double maskedValue, int width, int height, double minVisibility,
                              int minModulation) {
  // 6+1 is the one method whose visibility test is strict (>) rather than >=.
  return RunKernel<unsigned char>(kPhaseSixPlusOneFrame, maskBits, useMask, maskedValue, width,
                                  height, minVisibility, minModulation, f1, f2, f3, f4, f5, f6, f7);
}
double** PhaseSixPlusOneFrame(IntFrameRows f1, IntFrameRows f2, IntFrameRows f3, IntFrameRows f4,
                              IntFrameRows f5, IntFrameRows f6, IntFrameRows f7,
                              unsigned char* maskBits, bool useMask, double maskedValue, int width,
                              int height, double minVisibility, int minModulation) {
  return RunKernel<int>(kPhaseSixPlusOneFrame, maskBits, useMask, maskedValue, width, height,
                        minVisibility, minModulation, f1, f2, f3, f4, f5, f6, f7);
}
double** PhaseCarre(ByteFrameRows f1, ByteFrameRows f2, ByteFrameRows f3, ByteFrameRows f4,
                    unsigned char* maskBits, bool useMask, double maskedValue, int width,
                    int height, double minVisibility, int minModulation) {
  return RunKernel<unsigned char>(kPhaseCarre, maskBits, useMask, maskedValue, width, height,
                                  minVisibility, minModulation, f1, f2, f3, f4);
}
double** PhaseCarre(IntFrameRows f1, IntFrameRows f2, IntFrameRows f3, IntFrameRows f4,
                    unsigned char* maskBits, bool useMask, double maskedValue, int width,
                    int height, double minVisibility, int minModulation) {
  return RunKernel<int>(kPhaseCarre, maskBits, useMask, maskedValue, width, height, minVisibility,
                        minModulation, f1, f2, f3, f4);
}
double** PhaseSixFrameNonlinearityCorrection(ByteFrameRows f1, ByteFrameRows f2, ByteFrameRows f3,
                                             ByteFrameRows f4, ByteFrameRows f5, ByteFrameRows f6,
                                             unsigned char* maskBits, bool useMask,
                                             double maskedValue, int width, int height,
                                             double minVisibility, int minModulation) {
  return RunKernel<unsigned char>(kPhaseSixFrameNonlinearity, maskBits, useMask, maskedValue, width,
                                  height, minVisibility, minModulation, f1, f2, f3, f4, f5, f6);
}
double** PhaseSixFrameNonlinearityCorrection(IntFrameRows f1, IntFrameRows f2, IntFrameRows f3,
                                             IntFrameRows f4, IntFrameRows f5, IntFrameRows f6,
                                             unsigned char* maskBits, bool useMask,
                                             double maskedValue, int width, int height,
                                             double minVisibility, int minModulation) {
  // The six-frame formula here is the nonlinearity-correcting one, kPhaseSixFrameNonlinearity.
  return RunKernel<int>(kPhaseSixFrameNonlinearity, maskBits, useMask, maskedValue, width, height,
                        minVisibility, minModulation, f1, f2, f3, f4, f5, f6);
}
