// The numerators, denominators and modulation tests of the phase-shifting
// formulas, one straight-line evaluation per pixel for the vectoriser.
#include "phase/PhaseRows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>

#include "phase/FastAtan2.h"
#include "phase/VectorClones.h"

#if defined(__GNUC__) && !defined(__clang__)
#define PHAX_NO_VECTORISE __attribute__((optimize("no-tree-vectorize")))
#else
#define PHAX_NO_VECTORISE
#endif

namespace {

constexpr double kSqrt3 = 1.7320508075688772;  // the double nearest sqrt(3)

// Each method's phase formula, I[k] the value of frame k+1: the numerator
// and denominator of its arc tangent, the modulation m and the weighted
// frame sum S; kWeight is k of the visibility k*m/S.
struct ThreeFrame90 {
  static constexpr int kFrames = 3;
  static constexpr double kWeight = 1.0;
  static constexpr bool kStrict = false;
  // m from the sum of the squared terms, xn^2 + yn^2.
  static double Modulation(double squares) { return std::sqrt(2.0 * squares); }
  static void Evaluate(const double* I, double& yn, double& xn, double& m, double& s) {
    yn = I[2] - I[1];
    xn = I[0] - I[1];
    m = Modulation(xn * xn + yn * yn);
    s = I[0] + I[2];
  }
  // The same numerator, denominator and sum from 8-bit frames, in integers.
  static constexpr int kMaxSum = 2 * 255;
  static void IntegerTerms(const int* I, int& yn, int& xn, int& s) {
    yn = I[2] - I[1];
    xn = I[0] - I[1];
    s = I[0] + I[2];
  }
  // About the squares whose modulation is m: where a threshold search starts.
  static double SquaresNear(double m) { return 0.5 * m * m; }
};

struct ThreeFrame120 {
  static constexpr int kFrames = 3;
  static constexpr double kWeight = 1.5;
  static constexpr bool kStrict = false;
  static void Evaluate(const double* I, double& yn, double& xn, double& m, double& s) {
    yn = kSqrt3 * (I[2] - I[1]);
    xn = 2.0 * I[0] - I[1] - I[2];
    m = (2.0 / 3.0) * std::sqrt(xn * xn + yn * yn);
    s = I[0] + I[1] + I[2];
  }
};

struct FourFrame {
  static constexpr int kFrames = 4;
  static constexpr double kWeight = 2.0;
  static constexpr bool kStrict = false;
  static double Modulation(double squares) { return std::sqrt(squares); }
  static void Evaluate(const double* I, double& yn, double& xn, double& m, double& s) {
    yn = I[3] - I[1];
    xn = I[0] - I[2];
    m = Modulation(xn * xn + yn * yn);
    s = I[0] + I[1] + I[2] + I[3];
  }
  static constexpr int kMaxSum = 4 * 255;
  static void IntegerTerms(const int* I, int& yn, int& xn, int& s) {
    yn = I[3] - I[1];
    xn = I[0] - I[2];
    s = I[0] + I[1] + I[2] + I[3];
  }
  static double SquaresNear(double m) { return m * m; }
};

struct FourPlusOneFrame {
  static constexpr int kFrames = 5;
  static constexpr double kWeight = 3.0;
  static constexpr bool kStrict = false;
  static void Evaluate(const double* I, double& yn, double& xn, double& m, double& s) {
    yn = 2.0 * (I[1] - I[3]);
    xn = 2.0 * I[2] - I[0] - I[4];
    m = 0.5 * std::sqrt(xn * xn + yn * yn);
    s = I[0] + I[1] + 2.0 * I[2] + I[3] + I[4];
  }
};

struct SixPlusOneFrame {
  static constexpr int kFrames = 7;
  static constexpr double kWeight = 4.0;
  static constexpr bool kStrict = true;
  static void Evaluate(const double* I, double& yn, double& xn, double& m, double& s) {
    yn = (I[6] - I[0]) / kSqrt3 + kSqrt3 * (I[1] + I[2] - I[4] - I[5]);
    xn = -I[0] - I[1] + I[2] + 2.0 * I[3] + I[4] - I[5] - I[6];
    m = std::sqrt((xn * xn + yn * yn) / 3.0);
    s = I[0] + I[1] + I[2] + 2.0 * I[3] + I[4] + I[5] + I[6];
  }
};

struct SixFrameNonlinearity {
  static constexpr int kFrames = 6;
  static constexpr double kWeight = 3.0;
  static constexpr bool kStrict = false;
  static void Evaluate(const double* I, double& yn, double& xn, double& m, double& s) {
    yn = kSqrt3 * (6.0 * (I[1] - I[4]) + 17.0 * (I[2] - I[3]) - 5.0 * (I[0] - I[5]));
    xn = I[0] - 26.0 * I[1] + 25.0 * I[2] + 25.0 * I[3] - 26.0 * I[4] + I[5];
    m = 2.0 * std::sqrt((xn * xn + yn * yn) / 1728.0);
    s = I[0] + I[1] + I[2] + I[3] + I[4] + I[5];
  }
};

// The 120 degree neighbourhood of one image row: I[0], I[1], I[2] are the
// pixels left of, at and right of the pixel.
struct Spatial120 {
  static constexpr int kFrames = 3;
  static constexpr double kWeight = 1.5;
  static constexpr bool kStrict = false;
  static void Evaluate(const double* I, double& yn, double& xn, double& m, double& s) {
    yn = kSqrt3 * (I[0] - I[2]);
    xn = 2.0 * I[1] - I[0] - I[2];
    m = (2.0 / 3.0) * std::sqrt(xn * xn + yn * yn);
    s = I[0] + I[1] + I[2];
  }
};

// The modulation test of one pixel from its modulation m and frame sum s.
template <class Formula>
inline bool Passes(double m, double s, double minModulation, double minVisibility) {
  const double visibility = Formula::kWeight * m / s;
  const bool visible = Formula::kStrict ? visibility > minVisibility : visibility >= minVisibility;
  return (m >= minModulation) & (s != 0.0) & visible;
}

template <class Formula, class Pixel>
PHAX_VECTOR_CLONES void TermsRun(const Pixel* const* frames, int n, double minModulation,
                                 double minVisibility, double* __restrict yn, double* __restrict xn,
                                 double* __restrict invalid) {
  constexpr int kFrames = Formula::kFrames;
  const Pixel* f[kFrames];
  for (int k = 0; k < kFrames; ++k) f[k] = frames[k];
  for (int i = 0; i < n; ++i) {
    double I[kFrames];
    for (int k = 0; k < kFrames; ++k) I[k] = f[k][i];
    double y, x, m, s;
    Formula::Evaluate(I, y, x, m, s);
    const bool valid = Passes<Formula>(m, s, minModulation, minVisibility);
    yn[i] = y;
    xn[i] = x;
    invalid[i] = valid ? 0.0 : 1.0;
  }
}

template <class Pixel>
bool TermsOf(PhaseShiftMethod formula, const Pixel* const* frames, int n,
             const phase_rows::Thresholds& t, double* yn, double* xn, double* invalid) {
  const double minModulation = t.minModulation;
  const double minVisibility = t.minVisibility;
  switch (formula) {
    case kPhaseThreeFrame90:
      TermsRun<ThreeFrame90>(frames, n, minModulation, minVisibility, yn, xn, invalid);
      return true;
    case kPhaseThreeFrame120:
      TermsRun<ThreeFrame120>(frames, n, minModulation, minVisibility, yn, xn, invalid);
      return true;
    case kPhaseFourFrame:
      TermsRun<FourFrame>(frames, n, minModulation, minVisibility, yn, xn, invalid);
      return true;
    case kPhaseFourPlusOneFrame:
      TermsRun<FourPlusOneFrame>(frames, n, minModulation, minVisibility, yn, xn, invalid);
      return true;
    case kPhaseSixPlusOneFrame:
      TermsRun<SixPlusOneFrame>(frames, n, minModulation, minVisibility, yn, xn, invalid);
      return true;
    case kPhaseSixFrameNonlinearity:
      TermsRun<SixFrameNonlinearity>(frames, n, minModulation, minVisibility, yn, xn, invalid);
      return true;
    case kPhaseSpatial120:
      TermsRun<Spatial120>(frames, n, minModulation, minVisibility, yn, xn, invalid);
      return true;
    default:
      return false;
  }
}

// The 8-bit table path.

constexpr int kTermSide = 2 * phase_rows::kByteTermLimit + 1;
constexpr int kMaxSquares = 2 * phase_rows::kByteTermLimit * phase_rows::kByteTermLimit;

// FastAtan2(yn, xn) for every pair of integers in -255..255, built on first
// use (about 2 MB); the pointer is at the pair (0, 0). Null when the memory
// cannot be had. The values are those the general path computes, so 8-bit
// frames give the same phase bit for bit whichever path serves them.
const double* AngleTable() {
  static const std::unique_ptr<double[]> table = [] {
    std::unique_ptr<double[]> t(new (std::nothrow) double[kTermSide * kTermSide]);
    if (t) {
      double y[kTermSide];
      double x[kTermSide];
      for (int i = 0; i < kTermSide; ++i) x[i] = i - phase_rows::kByteTermLimit;
      for (int row = 0; row < kTermSide; ++row) {
        for (int i = 0; i < kTermSide; ++i) y[i] = row - phase_rows::kByteTermLimit;
        FastAtan2Row(y, x, t.get() + static_cast<std::size_t>(row) * kTermSide, kTermSide);
      }
    }
    return t;
  }();
  if (!table) return nullptr;
  return table.get() + phase_rows::kByteTermLimit * kTermSide + phase_rows::kByteTermLimit;
}

// The smallest q in 0..hi for which pass(q) holds, given that pass is
// monotone (once true, true for every larger q) and that pass(hi) holds.
// The search starts at the guess and gallops away from it, so a guess
// within a step or two of the answer costs a handful of evaluations, and a
// poor one costs a logarithmic number.
template <class Pass>
int SmallestPassing(int hi, int guess, const Pass& pass) {
  int below = -1;  // fails (or -1)
  int above = hi;  // passes
  guess = std::min(std::max(guess, 0), hi);
  if (pass(guess)) {
    above = guess;
    for (int step = 1; above - step >= 0; step *= 2) {
      const int probe = above - step;
      if (!pass(probe)) {
        below = probe;
        break;
      }
      above = probe;
    }
  } else {
    below = guess;
    for (int step = 1; below + step < above; step *= 2) {
      const int probe = below + step;
      if (pass(probe)) {
        above = probe;
        break;
      }
      below = probe;
    }
  }
  while (above - below > 1) {
    const int middle = below + (above - below) / 2;
    if (pass(middle))
      above = middle;
    else
      below = middle;
  }
  return above;
}

// minSquares[S]: the smallest q = xn^2 + yn^2 whose modulation passes Terms'
// test with the frame sum S, found with that very test. The test is
// monotone in q: m rises with q (a correctly rounded square root of an
// exactly represented integer), and so does k*m/S for S > 0, while S = 0
// never passes. So q passes exactly when q >= minSquares[S].
template <class Formula>
void FillMinSquares(const phase_rows::Thresholds& t, phase_rows::ByteTables& tables) {
  for (int s = 0; s <= phase_rows::kByteMaxSum; ++s) tables.minSquares[s] = kMaxSquares + 1;
  for (int s = 0; s <= Formula::kMaxSum; ++s) {
    const double sum = s;
    const auto pass = [&](int q) {
      return Passes<Formula>(Formula::Modulation(static_cast<double>(q)), sum, t.minModulation,
                             t.minVisibility);
    };
    if (!pass(kMaxSquares)) continue;  // then no q passes
    const double m = std::max(t.minModulation, t.minVisibility * sum / Formula::kWeight);
    const double near = Formula::SquaresNear(m);
    const int guess =
        !(near >= 0.0) ? 0 : near >= kMaxSquares ? kMaxSquares : static_cast<int>(near);
    tables.minSquares[s] = SmallestPassing(kMaxSquares, guess, pass);
  }
}

// Where q = xn^2 + yn^2 stands against the band of the frame sum s, as the
// runs compute it (see ByteTables): below -w fails, at or above w passes.
inline float BandOffset(float c, float q0, float q, float s) {
  return q - std::max(c * s * s, q0);
}

// The band follows the visibility threshold, q about c*S*S, and never falls
// below the modulation threshold's q0; the runs accept a pixel only when it
// lies w or more above the band, and fail it when it lies more than w below.
// That must agree with minSquares for every S > 0: q = minSquares[S] may not
// fail and the q just below it may not pass. As the offset rises with q,
// every other q then follows. When that does not hold for some S (thresholds
// so large that c is not finite), the band is made infinitely wide and every
// pixel with S > 0 is left to minSquares.
template <class Formula>
void FillBand(const phase_rows::Thresholds& t, phase_rows::ByteTables& tables) {
  const auto modulationPasses = [&](int q) {
    return Passes<Formula>(Formula::Modulation(static_cast<double>(q)), 1.0, t.minModulation,
                           -HUGE_VAL);
  };
  const int q0 = modulationPasses(kMaxSquares)
                     ? SmallestPassing(kMaxSquares, 0, modulationPasses)
                     : kMaxSquares + 1;
  const double c =
      t.minVisibility > 0.0 ? Formula::SquaresNear(t.minVisibility / Formula::kWeight) : 0.0;
  tables.c = c <= 1e6 ? static_cast<float>(c) : 1e6f;
  tables.q0 = static_cast<float>(q0);
  tables.w = 2.0f;
  for (int s = 1; s <= Formula::kMaxSum; ++s) {
    const int first = tables.minSquares[s];
    const float sum = static_cast<float>(s);
    const bool firstFails =
        first <= kMaxSquares &&
        BandOffset(tables.c, tables.q0, static_cast<float>(first), sum) < -tables.w;
    const bool lastPasses =
        first >= 1 &&
        BandOffset(tables.c, tables.q0, static_cast<float>(first - 1), sum) >= tables.w;
    if (firstFails || lastPasses) {
      tables.w = HUGE_VALF;
      return;
    }
  }
}

// For the n pixels of a run: the angle table index of each pixel and its
// flag, 1 when it fails, 0 when it passes and 2 when it lies in the band
// and minSquares must decide. True when some flag is 2.
template <class Formula>
PHAX_VECTOR_CLONES bool ByteTermsRun(const phase_rows::ByteTables& tables,
                                     const unsigned char* const* frames, int n,
                                     int* __restrict index, unsigned char* __restrict invalid) {
  constexpr int kFrames = Formula::kFrames;
  const float c = tables.c, q0 = tables.q0, w = tables.w;
  const unsigned char* f[kFrames];
  for (int k = 0; k < kFrames; ++k) f[k] = frames[k];
  unsigned undecided = 0;
  for (int i = 0; i < n; ++i) {
    int I[kFrames];
    for (int k = 0; k < kFrames; ++k) I[k] = f[k][i];
    int yn, xn, s;
    Formula::IntegerTerms(I, yn, xn, s);
    index[i] = yn * kTermSide + xn;
    const float offset =
        BandOffset(c, q0, static_cast<float>(xn * xn + yn * yn), static_cast<float>(s));
    const unsigned flag = ((s == 0) | (offset < -w)) ? 1u : (offset >= w ? 0u : 2u);
    invalid[i] = static_cast<unsigned char>(flag);
    undecided |= flag;
  }
  return (undecided & 2u) != 0;
}

// The flags of 2 decided by minSquares.
template <class Formula>
void SettleRun(const phase_rows::ByteTables& tables, const unsigned char* const* frames, int n,
               unsigned char* invalid) {
  constexpr int kFrames = Formula::kFrames;
  for (int i = 0; i < n; ++i) {
    if (invalid[i] != 2) continue;
    int I[kFrames];
    for (int k = 0; k < kFrames; ++k) I[k] = frames[k][i];
    int yn, xn, s;
    Formula::IntegerTerms(I, yn, xn, s);
    invalid[i] = xn * xn + yn * yn < tables.minSquares[s] ? 1 : 0;
  }
}

// One load per pixel: scalar loads beat the vectoriser's emulated gathers.
PHAX_NO_VECTORISE void LookUpRun(const double* angles, const int* index, int n,
                                 double* __restrict phase) {
  for (int i = 0; i < n; ++i) phase[i] = angles[index[i]];
}

template <class Formula>
void ByteTableRun(const phase_rows::ByteTables& tables, const unsigned char* const* frames, int n,
                  double* phase, unsigned char* invalid) {
  int index[phase_rows::kRun];
  if (ByteTermsRun<Formula>(tables, frames, n, index, invalid))
    SettleRun<Formula>(tables, frames, n, invalid);
  LookUpRun(tables.angles, index, n, phase);
}

}  // namespace

namespace phase_rows {

bool Terms(PhaseShiftMethod formula, const unsigned char* const* frames, int n,
           const Thresholds& thresholds, double* yn, double* xn, double* invalid) {
  return TermsOf(formula, frames, n, thresholds, yn, xn, invalid);
}

bool Terms(PhaseShiftMethod formula, const int* const* frames, int n, const Thresholds& thresholds,
           double* yn, double* xn, double* invalid) {
  return TermsOf(formula, frames, n, thresholds, yn, xn, invalid);
}

bool PrepareByteTables(PhaseShiftMethod formula, const Thresholds& thresholds,
                       ByteTables& tables) {
  if (formula != kPhaseFourFrame && formula != kPhaseThreeFrame90) return false;
  tables.formula = formula;
  tables.angles = AngleTable();
  if (!tables.angles) return false;
  if (formula == kPhaseFourFrame) {
    FillMinSquares<FourFrame>(thresholds, tables);
    FillBand<FourFrame>(thresholds, tables);
  } else {
    FillMinSquares<ThreeFrame90>(thresholds, tables);
    FillBand<ThreeFrame90>(thresholds, tables);
  }
  return true;
}

void ByteTablePhase(const ByteTables& tables, const unsigned char* const* frames, int n,
                    double* phase, unsigned char* invalid) {
  if (tables.formula == kPhaseFourFrame)
    ByteTableRun<FourFrame>(tables, frames, n, phase, invalid);
  else
    ByteTableRun<ThreeFrame90>(tables, frames, n, phase, invalid);
}

PHAX_VECTOR_CLONES void OrFlagBits(const unsigned char* __restrict flags, int bytes,
                                   unsigned char* __restrict bits) {
  for (int k = 0; k < bytes; ++k)
    bits[k] = static_cast<unsigned char>(bits[k] | PackByteFlags(flags + 8 * k));
}

}  // namespace phase_rows
