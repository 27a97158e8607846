// The numerators, denominators and modulation tests of the phase-shifting
// formulas, one straight-line evaluation per pixel for the vectoriser.
#include "phase/PhaseRows.h"

#include <cmath>

#include "phase/VectorClones.h"

namespace {

constexpr double kSqrt3 = 1.7320508075688772;  // the double nearest sqrt(3)

// The formulas, I[k] the value of frame k+1: numerator, denominator,
// modulation m and weighted frame sum S, as written in the methods' tables;
// kWeight is k of the visibility k*m/S.
struct ThreeFrame90 {
  static constexpr int kFrames = 3;
  static constexpr double kWeight = 1.0;
  static constexpr bool kStrict = false;
  static void Evaluate(const double* I, double& yn, double& xn, double& m, double& s) {
    yn = I[2] - I[1];
    xn = I[0] - I[1];
    m = std::sqrt(2.0 * ((I[0] - I[1]) * (I[0] - I[1]) + (I[2] - I[1]) * (I[2] - I[1])));
    s = I[0] + I[2];
  }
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
  static void Evaluate(const double* I, double& yn, double& xn, double& m, double& s) {
    yn = I[3] - I[1];
    xn = I[0] - I[2];
    m = std::sqrt(xn * xn + yn * yn);
    s = I[0] + I[1] + I[2] + I[3];
  }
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
    const double visibility = Formula::kWeight * m / s;
    const bool visible =
        Formula::kStrict ? visibility > minVisibility : visibility >= minVisibility;
    const bool valid = (m >= minModulation) & (s != 0.0) & visible;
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

}  // namespace phase_rows
