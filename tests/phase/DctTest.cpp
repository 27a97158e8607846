/*
 * Checks the FFT, cosine transform and 2D DCT routines against direct O(n^2) sums, scipy and a
 * row-and-column reference, then checks least-squares phase unwrapping against a step-by-step
 * solution. The 1D routines use 1-based arrays with index 0 unused, and complex data interleaves
 * real and imaginary parts. Noise and NoiseField give reproducible inputs from a seed.
 * ReferenceDct2D serves both the Dct2D tests and ReferenceUnwrap, so the unwrapping reference
 * rests on the same 1D routine that the 2D tests trust.
 */
#include "phase/Dct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "phase/PhaseFixtures.h"
#include "support/TestFiles.h"

namespace {

using namespace phasefixtures;
using Complex = std::complex<double>;

// Deterministic values in [-1, 1).
std::vector<double> Noise(std::size_t n, int seed) {
  std::vector<double> v(n);
  // The generator state starts from the negated seed, so each seed gives the same sequence on
  // every run.
  int s = -seed;
  for (auto& x : v) x = 2.0 * RandomUniformLong(&s) - 1.0;
  return v;
}

// Fills the field row by row from Noise. The kind is handed to Sample as it stands.
DoubleField NoiseField(int w, int h, int seed, std::uint32_t kind = 0x48) {
  const auto v = Noise(static_cast<std::size_t>(w) * h, seed);
  return Sample([&](int x, int y) { return v[static_cast<std::size_t>(y) * w + x]; }, w, h,
                kind);
}

// The O(n^2) sums the transforms must reproduce.
std::vector<Complex> NaiveDft(const std::vector<Complex>& h, int sign) {
  const std::size_t n = h.size();
  std::vector<Complex> out(n);
  for (std::size_t k = 0; k < n; ++k)
    for (std::size_t j = 0; j < n; ++j)
      out[k] += h[j] * std::polar(1.0, sign * kTwoPi * static_cast<double>(j * k % n) / n);
  return out;
}

std::vector<double> NaiveDct(const std::vector<double>& y) {
  const std::size_t n = y.size();
  std::vector<double> out(n, 0.0);
  for (std::size_t k = 0; k < n; ++k)
    for (std::size_t j = 0; j < n; ++j) out[k] += y[j] * std::cos(kPi * k * (j + 0.5) / n);
  return out;
}

// Used as the scale of the tolerance, since DCT coefficients grow with the field size.
double MaxAbs(const DoubleField& a) {
  double m = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) m = std::max(m, std::fabs(a[y][x]));
  return m;
}

// The 2D transform done row by row and column by column with the 1-based
// cosine transform, inverse scaled by 4 / (W H).
void ReferenceDct2D(DoubleField& f, int isign) {
  const int w = f.Width();
  const int h = f.Height();
  // One extra slot because the routine is 1-based. A single buffer serves both rows and columns.
  std::vector<double> buffer(static_cast<std::size_t>(std::max(w, h)) + 1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) buffer[x + 1] = f[y][x];
    // An ASSERT failing here returns only from this helper. The caller's test then goes on with a
    // half-transformed field.
    ASSERT_TRUE(CosineTransform(buffer.data(), w, isign));
    for (int x = 0; x < w; ++x) f[y][x] = buffer[x + 1];
  }
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) buffer[y + 1] = f[y][x];
    ASSERT_TRUE(CosineTransform(buffer.data(), h, isign));
    for (int y = 0; y < h; ++y) f[y][x] = buffer[y + 1];
  }
  // Each axis's inverse returns n / 2 times the input, so both axes together give W H / 4. For
  // 16x8 that is 32, undone by 4 / 128.
  if (isign < 0)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) f[y][x] *= 4.0 / (static_cast<double>(w) * h);
}

TEST(Fft1D, ComplexAndRealTransformsMatchTheDirectSums) {
  for (unsigned nn : {1u, 2u, 4u, 8u, 64u}) {
    for (int sign : {1, -1}) {
      // Takes 2 * nn values: the real and imaginary parts of nn complex samples. nn = 1 checks
      // that a single sample comes back unchanged.
      const auto v = Noise(2 * nn, static_cast<int>(nn) + 3);
      std::vector<Complex> h(nn);
      std::vector<double> data(2 * nn + 1, 0.0);
      for (unsigned j = 0; j < nn; ++j) {
        h[j] = Complex(v[2 * j], v[2 * j + 1]);
        data[2 * j + 1] = v[2 * j];
        data[2 * j + 2] = v[2 * j + 1];
      }
      ASSERT_TRUE(Fft1DComplex(data.data(), nn, sign));
      const auto expected = NaiveDft(h, sign);
      for (unsigned k = 0; k < nn; ++k) {
        EXPECT_NEAR(data[2 * k + 1], expected[k].real(), 1e-12) << nn << " " << sign;
        EXPECT_NEAR(data[2 * k + 2], expected[k].imag(), 1e-12) << nn << " " << sign;
      }
    }
  }
  for (unsigned n : {2u, 4u, 16u, 128u}) {
    const auto v = Noise(n, static_cast<int>(n));
    std::vector<double> data(n + 1, 0.0);
    std::vector<Complex> h(n);
    // Real input packs its spectrum: data[1] and data[2] hold the purely real terms F(0) and
    // F(n/2), and each pair after them holds F(k) for k = 1 .. n/2 - 1.
    for (unsigned j = 0; j < n; ++j) data[j + 1] = (h[j] = v[j]).real();
    ASSERT_TRUE(Fft1DReal(data.data(), n, 1));
    const auto expected = NaiveDft(h, 1);
    EXPECT_NEAR(data[1], expected[0].real(), 1e-12);
    EXPECT_NEAR(data[2], expected[n / 2].real(), 1e-12);
    for (unsigned k = 1; k < n / 2; ++k) {
      EXPECT_NEAR(data[2 * k + 1], expected[k].real(), 1e-12) << n << " " << k;
      EXPECT_NEAR(data[2 * k + 2], expected[k].imag(), 1e-12) << n << " " << k;
    }
    ASSERT_TRUE(Fft1DReal(data.data(), n, -1));
    // The inverse returns n / 2 times the input, not n. For n = 2 the factor is 1.
    for (unsigned j = 0; j < n; ++j) EXPECT_NEAR(data[j + 1], v[j] * n / 2, 1e-12);
  }
}

TEST(CosineTransform1D, ForwardIsTheStaggeredSumAndInverseGivesHalfTheLength) {
  for (int n : {2, 4, 8, 16, 256}) {
    const auto v = Noise(static_cast<std::size_t>(n), n + 11);
    std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
    for (int j = 0; j < n; ++j) y[j + 1] = v[j];
    ASSERT_TRUE(CosineTransform(y.data(), n, 1));
    const auto expected = NaiveDct(v);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(y[k + 1], expected[k], 1e-11) << n << " " << k;
    ASSERT_TRUE(CosineTransform(y.data(), n, -1));
    // As with the real FFT, forward then inverse scales by n / 2.
    for (int j = 0; j < n; ++j) EXPECT_NEAR(y[j + 1], v[j] * n / 2, 1e-11) << n << " " << j;
  }
}

TEST(CosineTransform1D, RefusesLengthsThatAreNoPowerOfTwoOfAtLeastTwo) {
  double y[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (int n : {0, 1, 3, 6, -4}) {
    EXPECT_FALSE(CosineTransform(y, n, 1)) << n;
    // Cast to unsigned, -4 becomes a huge value that is no power of two, so it is refused as well.
    EXPECT_FALSE(Fft1DReal(y, static_cast<unsigned>(n), 1)) << n;
  }
  EXPECT_FALSE(CosineTransform(nullptr, 8, 1));
  EXPECT_FALSE(CosineTransform(y, 8, 0));
  EXPECT_FALSE(Fft1DComplex(y, 0, 1));
  EXPECT_FALSE(Fft1DComplex(y, 3, 1));
  // No refused call may have written into the array.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(y[i], i);
}

TEST(Dct2D, ASingleCosineGivesASingleCoefficient) {
  struct Case {
    int w, h, u, v;
    double coefficient;
  } cases[] = {
      {16, 8, 3, 5, 16.0 * 8 / 4},  {16, 8, 0, 5, 16.0 * 8 / 2}, {16, 8, 3, 0, 16.0 * 8 / 2},
      {16, 8, 0, 0, 16.0 * 8},      {2, 2, 1, 1, 1.0},           {64, 2, 63, 1, 64.0 * 2 / 4},
  };
  for (const Case& c : cases) {
    DoubleField f = Sample(
        [&](int x, int y) {
          return std::cos(kPi * c.u * (x + 0.5) / c.w) * std::cos(kPi * c.v * (y + 0.5) / c.h);
        },
        c.w, c.h);
    ASSERT_TRUE(f.Dct2D());
    for (int v = 0; v < c.h; ++v)
      for (int u = 0; u < c.w; ++u)
        EXPECT_NEAR(f[v][u], u == c.u && v == c.v ? c.coefficient : 0.0, 1e-12)
            << c.w << "x" << c.h << " at " << u << "," << v;
  }
}

TEST(Dct2D, MatchesScipyDctn) {
  if (!testfiles::PythonHas("numpy, scipy.fft")) GTEST_SKIP() << "no scipy";
  const int w = 16;
  const int h = 8;
  // The same values on both sides: simple arithmetic, exactly representable.
  auto value = [](int x, int y) { return ((x * 7 + y * 13) % 11) * 0.25 - 1.0 + 0.125 * x * y; };
  DoubleField f = Sample(value, w, h);
  ASSERT_TRUE(f.Dct2D());
  const std::string out = testfiles::RunPython(
      "import numpy as np\n"
      "from scipy.fft import dctn\n"
      "w, h = 16, 8\n"
      "f = np.array([[((x*7 + y*13) % 11)*0.25 - 1.0 + 0.125*x*y for x in range(w)]"
      " for y in range(h)])\n"
      "c = dctn(f, type=2) / 4.0\n"  // scipy's type II carries a factor 2 per axis
      "print(' '.join(repr(float(v)) for v in c.ravel()))\n");
  std::istringstream in(out);
  std::string token;
  int i = 0;
  while (in >> token) {
    ASSERT_LT(i, w * h);
    // ravel prints row-major, so token i belongs to row i / w and column i % w.
    EXPECT_NEAR(f[i / w][i % w], CLocaleAtof(token.c_str()), 1e-11) << i;
    ++i;
  }
  // Catches output that ends early.
  EXPECT_EQ(i, w * h);
}

TEST(Dct2D, AgreesWithTheOneDimensionalTransformsAndRoundTrips) {
  // Includes the smallest size and strongly elongated fields in both directions.
  const int sizes[][2] = {{2, 2}, {2, 64}, {64, 2}, {32, 16}, {8, 128}, {256, 64}};
  for (const auto& s : sizes) {
    const DoubleField original = NoiseField(s[0], s[1], s[0] * 1000 + s[1]);
    DoubleField fast = original.Copy();
    DoubleField reference = original.Copy();
    ASSERT_TRUE(fast.Dct2D());
    ReferenceDct2D(reference, 1);
    const double scale = MaxAbs(reference);
    for (int y = 0; y < s[1]; ++y)
      for (int x = 0; x < s[0]; ++x)
        ASSERT_NEAR(fast[y][x], reference[y][x], 1e-13 * scale) << s[0] << "x" << s[1];

    // The inverse of both, from the same coefficients.
    ASSERT_TRUE(fast.InverseDct2D());
    ReferenceDct2D(reference, -1);
    for (int y = 0; y < s[1]; ++y) {
      for (int x = 0; x < s[0]; ++x) {
        // Each inverse is compared with the original, not with the other, and the reference may
        // drift more.
        ASSERT_NEAR(fast[y][x], original[y][x], 1e-13) << s[0] << "x" << s[1];
        ASSERT_NEAR(reference[y][x], original[y][x], 1e-12) << s[0] << "x" << s[1];
      }
    }
  }
}

TEST(Dct2D, RefusesSizesThatAreNoPowersOfTwoOfAtLeastTwo) {
  // Every case has a side of 100, 1 or 6: not a power of two of at least two.
  const int sizes[][2] = {{256, 100}, {100, 256}, {1, 8}, {8, 1}, {1, 1}, {6, 8}};
  for (const auto& s : sizes) {
    DoubleField f = NoiseField(s[0], s[1], 5);
    const DoubleField before = f.Copy();
    EXPECT_FALSE(f.Dct2D());
    EXPECT_FALSE(f.InverseDct2D());
    // A refused transform must leave the data untouched.
    for (int y = 0; y < s[1]; ++y)
      for (int x = 0; x < s[0]; ++x) ASSERT_EQ(f[y][x], before[y][x]);
    DoubleField wrapped = NoiseField(s[0], s[1], 5, 0x1048);
    EXPECT_FALSE(wrapped.UnwrapWithDct().IsOk()) << s[0] << "x" << s[1];
  }
  DoubleField empty;
  EXPECT_FALSE(empty.Dct2D());
  EXPECT_FALSE(NoiseField(8, 8, 1, 0x848).UnwrapWithDct().IsOk());
}

// --- Least-squares unwrapping --------------------------------------------

// The least-squares unwrapping written out step by step: wrapped differences,
// their divergence, the 2D transform by the 1-based routine, the division by
// the eigenvalues and the inverse.
DoubleField ReferenceUnwrap(const DoubleField& phase) {
  const int w = phase.Width();
  const int h = phase.Height();
  auto wrapped = [](double a, double b) {
    // Invalid differences and jumps beyond a full turn contribute nothing. All others are wrapped
    // into (-pi, pi]: d = 4 becomes 4 - 2 pi, about -2.28, and d = -pi becomes +pi.
    double d = b - a;
    if (!IsValidValue(d) || d > kTwoPi || d < -kTwoPi) return 0.0;
    if (d > kPi) return d - kTwoPi;
    if (d <= -kPi) return d + kTwoPi;
    return d;
  };
  DoubleField dx(w, h, true), dy(w, h, true), rho(w, h, true);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x + 1 < w; ++x) dx[y][x] = wrapped(phase[y][x], phase[y][x + 1]);
  for (int y = 0; y + 1 < h; ++y)
    for (int x = 0; x < w; ++x) dy[y][x] = wrapped(phase[y][x], phase[y + 1][x]);
  // The divergence uses backward differences, with the missing neighbour before the first row or
  // column taken as 0. This gives the Neumann boundary that the cosine basis diagonalises.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rho[y][x] = (dx[y][x] - (x > 0 ? dx[y][x - 1] : 0.0)) +
                  (dy[y][x] - (y > 0 ? dy[y - 1][x] : 0.0));
  ReferenceDct2D(rho, 1);
  for (int v = 0; v < h; ++v) {
    for (int u = 0; u < w; ++u) {
      // The (0, 0) eigenvalue is zero, and skipping it leaves the mean undetermined. That is why
      // results are compared only up to a constant.
      if (u == 0 && v == 0) continue;
      // Eigenvalues of the discrete Laplacian in the cosine basis. At u = w / 2, cx = -2.
      const double cx = (std::cos(kPi * u / w) - 1.0) * 2.0;
      const double cy = (std::cos(kPi * v / h) - 1.0) * 2.0;
      rho[v][u] /= cx + cy;
    }
  }
  ReferenceDct2D(rho, -1);
  return rho;
}

// max |a - b - c| over the field, with c the mean of a - b.
double SpreadOfDifference(const DoubleField& a, const Surface& b, double* offset) {
  // Subtracting the mean difference removes the constant that unwrapping cannot recover. offset
  // may be null.
  double mean = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) mean += a[y][x] - b(x, y);
  mean /= static_cast<double>(a.Width()) * a.Height();
  double spread = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      spread = std::max(spread, std::fabs(a[y][x] - b(x, y) - mean));
  if (offset) *offset = mean;
  return spread;
}

TEST(UnwrapWithDct, RecoversSmoothSurfacesUpToAConstant) {
  struct Case {
    const char* name;
    Surface surface;
    int w, h;
  } cases[] = {
      {"plane", TiltedPlane(), 64, 32},
      {"plane", TiltedPlane(), 128, 128},
      {"steep plane", [](int x, int y) { return 3.1 * x - 2.9 * y; }, 32, 64},
      {"paraboloid", Paraboloid(20.5, 40.0), 64, 64},
      {"paraboloid", Paraboloid(3.0, 5.0), 16, 8},
  };
  for (const Case& c : cases) {
    const DoubleField phase = Wrapped(c.surface, c.w, c.h);
    const DoubleField unwrapped = phase.UnwrapWithDct();
    ASSERT_TRUE(unwrapped.IsOk()) << c.name;
    EXPECT_EQ(unwrapped.Kind(), 0x848u);
    // The smooth surfaces have neighbour steps below pi, so they must be recovered to rounding
    // error.
    EXPECT_LT(SpreadOfDifference(unwrapped, c.surface, nullptr), 1e-10) << c.name;
  }
}

TEST(UnwrapWithDct, MatchesTheStepByStepSolutionOnNoisyPhaseWithInvalidPixels) {
  const int sizes[][2] = {{64, 32}, {2, 16}, {128, 64}};
  for (const auto& s : sizes) {
    // Noise of up to 1.5 turns between neighbours makes a genuine
    // least-squares problem, with differences beyond 2 pi and invalid pixels.
    DoubleField phase = NoiseField(s[0], s[1], 77, 0x1048);
    for (int y = 0; y < s[1]; ++y)
      for (int x = 0; x < s[0]; ++x) phase[y][x] *= 9.0;
    // One invalid pixel sits inside the field and one in a corner, so both divergence cases are
    // exercised.
    phase[s[1] / 2][s[0] / 2] = InvalidValue;
    phase[0][s[0] - 1] = InvalidValue;
    const DoubleField fast = phase.UnwrapWithDct();
    const DoubleField reference = ReferenceUnwrap(phase);
    ASSERT_TRUE(fast.IsOk());
    // The kernel also works in place, on the phase rows themselves.
    DoubleField inPlace = phase.Copy();
    ASSERT_EQ(LeastSquaresUnwrap(inPlace.Rows(), inPlace.Rows(), s[0], s[1]), 0);
    for (int y = 0; y < s[1]; ++y) {
      for (int x = 0; x < s[0]; ++x) {
        ASSERT_TRUE(IsValidValue(fast[y][x]));
        ASSERT_NEAR(fast[y][x], reference[y][x], 1e-10) << s[0] << "x" << s[1];
        ASSERT_EQ(inPlace[y][x], fast[y][x]);
      }
    }
  }
}

TEST(UnwrapWithDct, InvalidPixelsAndJumpsBeyondATurnContributeNoGradient) {
  // Differences of more than 2 pi count as 0: the result is flat.
  DoubleField jumps = Sample([](int x, int) { return x % 2 ? 7.0 : 0.0; }, 2, 2, 0x1048);
  DoubleField flat = jumps.UnwrapWithDct();
  ASSERT_TRUE(flat.IsOk());
  EXPECT_NEAR(flat[0][1] - flat[0][0], 0.0, 1e-14);
  EXPECT_NEAR(flat[1][1] - flat[0][0], 0.0, 1e-14);

  // One step of 0.5 and an invalid corner: the least-squares solution of
  // b - a = 0.5 and c - a = d - c = d - b = 0 (hand-solved) is
  // b - a = 0.375, c - a = 0.125, d - a = 0.25.
  DoubleField phase(2, 2, true);
  phase.SetKind(0x1048);
  phase[0][1] = 0.5;
  phase[1][1] = InvalidValue;
  DoubleField u = phase.UnwrapWithDct();
  ASSERT_TRUE(u.IsOk());
  EXPECT_NEAR(u[0][1] - u[0][0], 0.375, 1e-14);
  EXPECT_NEAR(u[1][0] - u[0][0], 0.125, 1e-14);
  EXPECT_NEAR(u[1][1] - u[0][0], 0.25, 1e-14);
}

}  // namespace
