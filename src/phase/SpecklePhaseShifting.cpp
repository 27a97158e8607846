#include "data/MathConstants.h"
#include "phase/SpecklePhaseShifting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

#include "data/FilterKernel.h"
#include "data/IntField.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "data/Services.h"

namespace {
constexpr int kMaxDifferenceFrames = 7;

// A temporal formula as the phase of difference uses it. The formula's phase
// is that of frame 1 plus 'reference' (it belongs to the frame the formula
// is centred on), so frames regenerated as cos(phase - reference + k * step)
// give the same phase again.
struct DifferenceMethod {
  PhaseShiftMethod code;
  int frames;
  double step;  // between neighbouring frames; 0 for Carre, whose step is not known
  double reference;
};

constexpr DifferenceMethod kDifferenceMethods[] = {
    {kPhaseThreeFrame90, 3, kPi / 2, -kPi / 4},
    {kPhaseThreeFrame120, 3, 2 * kPi / 3, 0.0},
    {kPhaseFourFrame, 4, kPi / 2, 0.0},
    {kPhaseFourPlusOneFrame, 5, kPi / 2, kPi},  // the phase of frame 3
    {kPhaseSixPlusOneFrame, 7, kPi / 3, kPi},   // the phase of frame 4
    {kPhaseCarre, 4, 0.0, 0.0},
};

const DifferenceMethod* FindDifferenceMethod(PhaseShiftMethod code) {
  for (const DifferenceMethod& method : kDifferenceMethods)
    if (method.code == code) return &method;
  return nullptr;
}

// Regenerated fringes fill their frames' range: (cos + 1) * amplitude lies
// in 0..top. A pixel without a valid phase takes the top value in every
// frame, so that it has no modulation in the next pass.
constexpr double kByteAmplitude = 127.5;
constexpr unsigned char kByteTop = 255;
constexpr double kIntAmplitude = 67108863.0;
constexpr int kIntTop = 134217726;

bool SameSize(const BaseField& a, const BaseField& b) {
  return a.Width() == b.Width() && a.Height() == b.Height();
}

// frames[0..count-1] are all OK and of one size.
bool FramesAgree(const ByteField* frames, int count) {
  if (!frames || !frames[0].IsOk()) return false;
  for (int k = 1; k < count; ++k)
    if (!frames[k].IsOk() || !SameSize(frames[k], frames[0])) return false;
  return true;
}

bool MaskCovers(const ByteArray* mask, int width, int height) {
  return mask && mask->IsOk() &&
         static_cast<unsigned long long>(mask->Length()) >= MaskLength(width, height);
}

// The checks of the phase of difference, in its order and with its protocol
// lines: the n frames, the mask, then the filter (kernel and repeat count
// that the masked convolution accepts, not larger than the frames).
bool DifferenceInputsOk(const ByteField* frames, int n, const ByteArray* mask,
                        const FilterKernel* kernel, int repeats) {
  const bool framesOk = FramesAgree(frames, n);
  if (!framesOk) ProtocolPrintf("\n Image Array Error");
  const bool maskOk =
      framesOk ? MaskCovers(mask, frames[0].Width(), frames[0].Height()) : mask && mask->IsOk();
  if (!maskOk) ProtocolPrintf("\n Mask Error");
  if (!framesOk || !maskOk) return false;
  return kernel && !kernel->IsEmpty() && kernel->GetShortValues().IsOk() && repeats >= 1 &&
         frames[0].Width() >= kernel->Width() && frames[0].Height() >= kernel->Height();
}

// The reference frame that the n frames are subtracted from; its failure is
// reported as the subtraction's.
bool ReferenceFits(const ByteField& reference, const ByteField& first) {
  if (reference.IsOk() && SameSize(reference, first)) return true;
  ProtocolPrintf("\n Subtraction failed");
  return false;
}

// Fringes of the given phase, shifted by 'shift', into a frame.
template <class Pixel>
void Regenerate(Pixel** rows, const DoubleField& phase, double shift, double amplitude, Pixel top) {
  for (int y = 0; y < phase.Height(); ++y) {
    const double* p = phase[y];
    Pixel* out = rows[y];
    for (int x = 0; x < phase.Width(); ++x) {
      const double v = (std::cos(shift + p[x]) + 1.0) * amplitude;
      // The range test in double keeps every conversion defined.
      out[x] = IsValidValue(p[x]) && v >= 0.0 && v <= top ? static_cast<Pixel>(v) : top;
    }
  }
}

// Reports 100 % to the caller's progress window and, unless the user
// aborts just then, closes it.
void FinishPasses(ProgressFrame** progress) {
  if (!progress || !*progress) return;
  if (ShowProgress(progress, "", 1, 100, 0)) return;
  if (*progress) ShowProgress(progress, "", 2, 100, 0);
}

}  // namespace

bool MaskPhaseBorder(DoubleField& phase, ByteArray* mask, int halfWidth, int halfHeight) {
  const int width = phase.Width();
  const int height = phase.Height();
  if (phase.IsEmpty() || !MaskCovers(mask, width, height)) return false;
  const int bandX = std::clamp(halfWidth, 0, width);
  const int bandY = std::clamp(halfHeight, 0, height);
  unsigned char* bits = mask->Data();
  const auto invalidate = [&](int x, int y) {
    phase[y][x] = InvalidValuePositive;
    SetMaskBit(bits, static_cast<unsigned>(static_cast<std::size_t>(y) * width + x));
  };
  for (int y = 0; y < height; ++y) {
    if (y < bandY || y >= height - bandY) {
      for (int x = 0; x < width; ++x) invalidate(x, y);
      continue;
    }
    for (int x = 0; x < bandX; ++x) invalidate(x, y);
    for (int x = std::max(bandX, width - bandX); x < width; ++x) invalidate(x, y);
  }
  return true;
}

DoubleField SpecklePhaseOfDifference(ByteField* frames, bool subtractReference,
                                     bool squareIntensities, PhaseShiftMethod method,
                                     ByteArray* mask, bool useMask, double maskedValue,
                                     double minVisibility, int minModulation,
                                     const FilterKernel* kernel, int filterRepeats,
                                     int filterOffset, bool useAbsoluteSum, int minValidNeighbours,
                                     int iterations, ProgressFrame** progress) {
  const DifferenceMethod* formula = FindDifferenceMethod(method);
  if (!formula) {
    ProtocolPrintf("\n mode error");
    return DoubleField();
  }
  const int n = formula->frames;
  if (!DifferenceInputsOk(frames, n, mask, kernel, filterRepeats)) return DoubleField();
  if (iterations > 1 && formula->step == 0.0) return DoubleField();
  if (subtractReference && !ReferenceFits(frames[n], frames[0])) return DoubleField();

  // Squared differences are filtered and evaluated as integers.
  const bool integerMode = subtractReference && squareIntensities;
  const int width = frames[0].Width();
  const int height = frames[0].Height();
  DoubleField phase(InvalidValuePositive, width, height);
  if (!phase.IsOk()) return DoubleField();
  phase.SetKind(Kind2DPhaseMod2Pi);

  IntField squares[kMaxDifferenceFrames];
  for (int k = 0; k < n; ++k) {
    if (subtractReference) frames[k].SubtractAbsolute(frames[n]);
    if (integerMode) {
      squares[k] = frames[k].SquareIntensityToIntField();
      if (!squares[k].IsOk()) return DoubleField();
    }
  }

  // Every pass reports a step per filtered frame, one for the phase and,
  // when the frames are regenerated, one per regenerated frame.
  const bool regenerate = iterations > 1;
  const long long steps = regenerate ? 2 * n + 1 : n + 1;
  const auto aborted = [&](int pass, int step) {
    if (!progress || !*progress) return false;
    const long long done = pass * steps + step + 1;
    const int percent = static_cast<int>(done * 100 / (steps * iterations));
    return ShowProgress(progress, "", 1, percent, 0) != 0;
  };

  bool stop = false;
  for (int pass = 0; pass < iterations && !stop; ++pass) {
    for (int k = 0; k < n && !stop; ++k) {
      if (integerMode) {
        IntField filtered = squares[k].ConvolutionFilterWithMask(
            *kernel, filterOffset, useAbsoluteSum, filterRepeats, *mask, minValidNeighbours);
        if (!filtered.IsOk()) return DoubleField();
        squares[k] = std::move(filtered);
      } else {
        ByteField filtered = frames[k].ConvolutionFilterWithMask(
            *kernel, filterOffset, useAbsoluteSum, filterRepeats, *mask, minValidNeighbours);
        if (!filtered.IsOk()) return DoubleField();
        frames[k] = std::move(filtered);
      }
      stop = aborted(pass, k);
    }
    if (stop) break;

    DoubleField next = integerMode ? PhaseShifting(method, squares, *mask, useMask, maskedValue,
                                                   minVisibility, minModulation)
                                   : PhaseShifting(method, frames, *mask, useMask, maskedValue,
                                                   minVisibility, minModulation);
    if (!next.IsOk()) {
      ProtocolPrintf("\n Error in Phase Shifting Routine Occured: Phase.IsOk() = false.");
      return DoubleField();
    }
    phase = std::move(next);
    stop = aborted(pass, n);

    for (int k = 0; regenerate && k < n && !stop; ++k) {
      const double shift = k * formula->step - formula->reference;
      if (integerMode)
        Regenerate(squares[k].Rows(), phase, shift, kIntAmplitude, kIntTop);
      else
        Regenerate(frames[k].Rows(), phase, shift, kByteAmplitude, kByteTop);
      stop = aborted(pass, n + k);
    }
  }

  MaskPhaseBorder(phase, mask, kernel->Width() / 2, kernel->Height() / 2);
  FinishPasses(progress);
  phase.SetKind(Kind2DPhaseMod2Pi);
  phase.MultiplyByConstant(-1.0);
  return phase;
}

namespace {

// The phase of one pixel of the subtraction fringes.
struct FringePixel {
  double phase;
  bool solved;  // false: the four values admit no solution
  bool valid;
};

// q[0..3] are the squared subtraction values of the pixel. With
// X = q2 - q4, Y = q3 - q1, N = |(X, Y)| and T the sum, the model
// q_k = b^2 (cos(psi + phi + k pi/2) - cos psi)^2 gives
// atan2(Y, X) = pi/2 - psi - phi (for cos psi > 0), N = 4 b^2 |cos psi| and
// T = b^2 (2 + 4 cos^2 psi); u = |cos psi| is then a root of
// 2 N u^2 - 2 T u + N = 0, whose roots u1 <= u2 have the product 1/2.
// Each root u <= 1 gives the candidates atan2(Y, X) -/+ arccos u, of which
// one is pi/2 - phi; the reference decides.
FringePixel SubtractionFringePixel(const double* q, double reference, double minModulation) {
  const double x = q[1] - q[3];
  const double y = q[2] - q[0];
  const double normSquared = x * x + y * y;  // exact: the q are squares of bytes
  const double norm = std::sqrt(normSquared);
  const double total = q[0] + q[1] + q[2] + q[3];
  const double psi = Atan2(y, x);
  const double centre = total / (2.0 * norm);
  const double radius = std::sqrt(total * total - 2.0 * normSquared) / (2.0 * norm);
  const double u1 = centre - radius;
  const double u2 = centre + radius;
  if (!IsValidValue(u1)) return {0.0, false, false};

  double roots[2];
  int rootCount = 0;
  if (std::fabs(u1) > 1.0) {
    roots[rootCount++] = u2;
  } else if (std::fabs(u2) > 1.0) {
    roots[rootCount++] = u1;
  } else {
    roots[rootCount++] = u1;
    roots[rootCount++] = u2;
  }

  // The nearest candidate; on equal distances the earlier one. A distance
  // that is not a number (no reference) always replaces the best so far.
  double best = 0.0;
  double bestDistance = 0.0;
  double bestRoot = 0.0;
  bool first = true;
  for (int r = 0; r < rootCount; ++r) {
    const double u = roots[r];
    const double angle = Atan2(std::sqrt((1.0 + u) * (1.0 - u)), u);  // arccos u, or NaN
    for (const double candidate : {WrapPhase(psi, angle), WrapPhase(psi, -angle)}) {
      const double distance = std::fabs(WrapPhase(candidate, reference));
      if (first || !(bestDistance <= distance)) {
        best = candidate;
        bestDistance = distance;
        bestRoot = u;
        first = false;
      }
    }
  }
  const double modulation = std::sqrt(norm / (4.0 * bestRoot));
  const bool valid =
      modulation >= minModulation && total != 0.0 && IsValidValue(reference) && IsValidValue(best);
  return {std::clamp(best, -kPi, kPi), true, valid};
}

}  // namespace

DoubleField Speckle4FrameSubtractionFringes(ByteField* frames, bool subtractReference,
                                            bool squareIntensities, ByteArray* mask, bool useMask,
                                            double maskedValue, double minVisibility,
                                            int minModulation, const FilterKernel* kernel,
                                            int filterRepeats, int filterOffset,
                                            bool useAbsoluteSum, int minValidNeighbours,
                                            int iterations, ProgressFrame** progress) {
  constexpr int kFrames = 4;
  if (!DifferenceInputsOk(frames, kFrames, mask, kernel, filterRepeats)) return DoubleField();
  if (subtractReference && !ReferenceFits(frames[kFrames], frames[0])) return DoubleField();
  const int width = frames[0].Width();
  const int height = frames[0].Height();
  DoubleField result(width, height, true);
  if (!result.IsOk()) return DoubleField();

  // The reference phase, from copies: the phase of difference filters its
  // frames in place.
  DoubleField reference;
  {
    ByteField copies[kFrames + 1];
    for (int k = 0; k < kFrames; ++k) {
      copies[k] = frames[k].Copy();
      if (!copies[k].IsOk()) return DoubleField();
    }
    ProtocolPrintf("\n through");
    if (subtractReference) {
      copies[kFrames] = frames[kFrames].Copy();
      if (!copies[kFrames].IsOk()) return DoubleField();
    }
    ProtocolPrintf("\n through 2");
    reference = SpecklePhaseOfDifference(
        copies, subtractReference, squareIntensities, kPhaseFourFrame, mask, useMask, maskedValue,
        minVisibility * 0.01, minModulation, kernel, filterRepeats, filterOffset, useAbsoluteSum,
        minValidNeighbours, iterations, progress);
  }
  if (!reference.IsOk()) return DoubleField();
  // The phase of difference estimates pi - phi; the fringes give pi/2 - phi.
  reference.SetKind(Kind2DPhaseMod2Pi);
  reference.AddConstant(-kPi / 2);

  if (subtractReference)
    for (int k = 0; k < kFrames; ++k) frames[k].SubtractAbsolute(frames[kFrames]);

  unsigned char* bits = mask->Data();
  for (int y = 0; y < height; ++y) {
    double* out = result[y];
    for (int x = 0; x < width; ++x) {
      const unsigned i = static_cast<unsigned>(static_cast<std::size_t>(y) * width + x);
      if (useMask && GetMaskBit(bits, i)) {
        out[x] = maskedValue;
        continue;
      }
      double q[kFrames];
      for (int k = 0; k < kFrames; ++k) {
        const double a = frames[k][y][x];
        q[k] = a * a;
      }
      const FringePixel pixel = SubtractionFringePixel(q, reference[y][x], minModulation);
      if (!pixel.solved) {
        out[x] = maskedValue;
        continue;
      }
      out[x] = pixel.phase;
      if (!pixel.valid) SetMaskBit(bits, i);
    }
  }

  MaskPhaseBorder(result, mask, kernel->Width() / 2, kernel->Height() / 2);
  result.SetKind(Kind2DPhaseMod2Pi);
  return result;
}

namespace {

// What the window pixels contribute to the neighbourhood fit. e = I5 - S/4
// is carried as 4e, so that every term is an integer and the window sums
// are exact.
struct FitSums {
  std::int64_t d1e4 = 0, d1d2 = 0, d2e4 = 0, d1d1 = 0, d2d2 = 0, count = 0;

  FitSums& operator+=(const FitSums& o) {
    d1e4 += o.d1e4;
    d1d2 += o.d1d2;
    d2e4 += o.d2e4;
    d1d1 += o.d1d1;
    d2d2 += o.d2d2;
    count += o.count;
    return *this;
  }
  FitSums& operator-=(const FitSums& o) {
    d1e4 -= o.d1e4;
    d1d2 -= o.d1d2;
    d2e4 -= o.d2e4;
    d1d1 -= o.d1d1;
    d2d2 -= o.d2d2;
    count -= o.count;
    return *this;
  }
};

struct FitThresholds {
  double minModulation;
  double minVisibility;  // a fraction
};

// The contribution of one pixel: nothing unless its four-frame modulation
// and visibility pass.
FitSums PixelTerms(int i1, int i2, int i3, int i4, int i5, const FitThresholds& t) {
  const int d1 = i4 - i2;
  const int d2 = i1 - i3;
  const int s = i1 + i2 + i3 + i4;
  const double m = std::sqrt(static_cast<double>(d1 * d1 + d2 * d2));
  if (!(m >= t.minModulation && s != 0 && 2.0 * m / s >= t.minVisibility)) return FitSums();
  const int e4 = 4 * i5 - s;
  return FitSums{d1 * e4, d1 * d2, d2 * e4, d1 * d1, d2 * d2, 1};
}

}  // namespace

DoubleField Speckle4Plus1Frame(const ByteField* frames, ByteArray* mask, bool useMask,
                               double maskedValue, double minVisibility, int minModulation,
                               int windowWidth, int windowHeight, int minValidPhases,
                               ProgressFrame** progress) {
  constexpr int kFrames = 5;
  if (!FramesAgree(frames, kFrames)) return DoubleField();
  const int width = frames[0].Width();
  const int height = frames[0].Height();
  if (!MaskCovers(mask, width, height) || windowWidth < 1 || windowHeight < 1 ||
      width < windowWidth || height < windowHeight)
    return DoubleField();
  DoubleField phase(InvalidValuePositive, width, height);
  ByteArray invalid(mask->Length(), true);
  const std::unique_ptr<FitSums[]> columns(new (std::nothrow) FitSums[width]);
  if (!phase.IsOk() || !invalid.IsOk() || !columns) return DoubleField();
  phase.SetKind(Kind2DPhaseMod2Pi);

  const FitThresholds thresholds{static_cast<double>(minModulation), minVisibility * 0.01};
  const int hw = windowWidth / 2;
  const int hh = windowHeight / 2;
  // columns[x] holds the sums of column x over the window's rows.
  const auto addRow = [&](int row, bool add) {
    const unsigned char* f[kFrames];
    for (int k = 0; k < kFrames; ++k) f[k] = frames[k][row];
    for (int x = 0; x < width; ++x) {
      const FitSums t = PixelTerms(f[0][x], f[1][x], f[2][x], f[3][x], f[4][x], thresholds);
      if (add)
        columns[x] += t;
      else
        columns[x] -= t;
    }
  };
  for (int row = 0; row < windowHeight; ++row) addRow(row, true);

  bool stop = false;
  for (int y = hh; y < height - hh && !stop; ++y) {
    if (y > hh) {
      addRow(y - hh + windowHeight - 1, true);
      addRow(y - hh - 1, false);
    }
    FitSums window;
    for (int x = 0; x < windowWidth; ++x) window += columns[x];
    for (int x = hw; x < width - hw; ++x) {
      if (x > hw) {
        window += columns[x - hw + windowWidth - 1];
        window -= columns[x - hw - 1];
      }
      const unsigned i = static_cast<unsigned>(static_cast<std::size_t>(y) * width + x);
      if (useMask && GetMaskBit(mask->Data(), i)) {
        phase[y][x] = maskedValue;
        continue;
      }
      // The least-squares fit e = A d1 + B d2 over the window; the phase is
      // atan2(-A, B), here with both terms times the fit's determinant,
      // which is never negative. The sums are exact in double.
      const double d1e = 0.25 * static_cast<double>(window.d1e4);
      const double d2e = 0.25 * static_cast<double>(window.d2e4);
      const double d1d2 = static_cast<double>(window.d1d2);
      const double d1d1 = static_cast<double>(window.d1d1);
      const double d2d2 = static_cast<double>(window.d2d2);
      phase[y][x] = Atan2(d1d2 * d2e - d2d2 * d1e, d1d1 * d2e - d1d2 * d1e);
      if (window.count < minValidPhases) SetMaskBit(invalid.Data(), i);
    }
    if (progress && *progress) {
      const int percent =
          static_cast<int>(static_cast<long long>(y - hh) * 100 / (height - 2 * hh));
      stop = ShowProgress(progress, "", 1, percent, 0) != 0;
    }
  }
  if (stop) return phase;

  mask->Or(invalid);
  if (progress && *progress) ShowProgress(progress, "", 2, 100, 0);
  return phase;
}

int SpeckleFrameCount(const SpeckleSettings& s) {
  switch (s.command) {
    case kPhaseSpeckleOfDifference:
      return TemporalPhaseShiftFrames(s.method);
    case kPhaseSpeckleSubtractionFringes:
    case kPhaseSpeckle4Plus1Frame:
      return 4;
    default:
      return 0;
  }
}

DoubleField SpecklePhase(const SpeckleSettings& s, ByteField* frames, bool subtractObject,
                         ByteArray* mask, bool useMask, double maskedValue, double minVisibility,
                         int minModulation, ProgressFrame** progress) {
  switch (s.command) {
    case kPhaseSpeckle4Plus1Frame:
      return Speckle4Plus1Frame(frames, mask, useMask, maskedValue, minVisibility, minModulation,
                                s.neighbourhoodWidth, s.neighbourhoodHeight, s.minValidPhases,
                                progress);
    case kPhaseSpeckleSubtractionFringes:
      return Speckle4FrameSubtractionFringes(frames, subtractObject, true, mask, useMask,
                                             maskedValue, minVisibility, minModulation, &s.kernel,
                                             s.repeats, s.offset, s.absolute, 0, s.iterations,
                                             progress);
    case kPhaseSpeckleOfDifference:
      return SpecklePhaseOfDifference(frames, subtractObject, true, s.method, mask, useMask,
                                      maskedValue, minVisibility, minModulation, &s.kernel,
                                      s.repeats, s.offset, s.absolute, 0, s.iterations, progress);
    default:
      return DoubleField();
  }
}
