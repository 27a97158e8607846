#include "phase/Fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/KernelThreads.h"
#include "data/NumericUtils.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "support/TestFiles.h"

using fieldtest::ParseNumbers;

namespace {

using Complex = std::complex<long double>;
constexpr long double kPiL = 3.141592653589793238462643383279502884L;

// A real field of w columns and h rows, row-major.
struct Field {
  int w = 0;
  int h = 0;
  std::vector<double> v;
  double at(int y, int x) const { return v[static_cast<std::size_t>(y) * w + x]; }
};

Field RandomField(int w, int h, unsigned seed) {
  std::mt19937_64 engine(seed);
  std::uniform_real_distribution<double> value(-10.0, 10.0);
  Field f{w, h, {}};
  for (int i = 0; i < w * h; ++i) f.v.push_back(value(engine));
  return f;
}

// The half spectrum of a real field: F[r][k], k = 0 .. w/2 (column w/2 is the
// Nyquist column), as a flat h x (w/2 + 1) array.
struct HalfSpectrum {
  int w = 0;
  int h = 0;
  std::vector<Complex> c;
  Complex& at(int r, int k) { return c[static_cast<std::size_t>(r) * (w / 2 + 1) + k]; }
  Complex at(int r, int k) const { return c[static_cast<std::size_t>(r) * (w / 2 + 1) + k]; }
};

// exp(sign 2 pi i index / period) with the index reduced first.
Complex Turn(long long index, long long period, int sign) {
  const long double angle = 2 * kPiL * static_cast<long double>(index % period) / period;
  return {std::cos(angle), sign * std::sin(angle)};
}

// The forward transform by its definition, F(v, u) = sum f(y, x) exp(+2 pi i
// (v y / h + u x / w)), in long double.
HalfSpectrum DirectDft(const Field& f) {
  HalfSpectrum s{f.w, f.h, std::vector<Complex>(static_cast<std::size_t>(f.h) * (f.w / 2 + 1))};
  const long long period = static_cast<long long>(f.w) * f.h;
  for (int r = 0; r < f.h; ++r)
    for (int k = 0; k <= f.w / 2; ++k) {
      Complex sum = 0;
      for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
          sum += static_cast<long double>(f.at(y, x)) *
                 Turn(static_cast<long long>(r) * y * f.w + static_cast<long long>(k) * x * f.h,
                      period, 1);
      s.at(r, k) = sum;
    }
  return s;
}

long double Largest(const HalfSpectrum& s) {
  long double m = 0;
  for (const Complex& c : s.c) m = std::max(m, std::abs(c));
  return m;
}

// A contiguous frequency-data matrix of the field's size, holding the field in
// rows 0 .. h-1 (kernel form, zero-filled).
double** PaddedMatrix(const Field& f) {
  double** m = tMatrix<double>(FrequencyDataHeight(f.w, f.h), f.w);
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) m[y][x] = f.at(y, x);
  return m;
}

double** Forward(const Field& f) {
  std::vector<const double*> rows;
  for (int y = 0; y < f.h; ++y) rows.push_back(f.v.data() + static_cast<std::size_t>(y) * f.w);
  return ForwardFftOfData(rows.data(), f.w, f.h);
}

// Compares frequency data with an expected half spectrum, at a tolerance of
// 1e-12 of the largest coefficient; the tail of the last Nyquist row must be 0.
void ExpectLayout(double** m, const HalfSpectrum& expected, const std::string& what) {
  const int w = expected.w, h = expected.h;
  const double tolerance = 1e-12 * static_cast<double>(std::max(Largest(expected), 1.0L));
  int failures = 0;
  for (int r = 0; r < h && failures < 5; ++r)
    for (int k = 0; k <= w / 2 && failures < 5; ++k) {
      // Columns 2k, 2k + 1 of row r; the Nyquist column as one sequence from row h.
      const double* c = k < w / 2 ? m[r] + 2 * k : m[h] + 2 * r;
      const Complex e = expected.at(r, k);
      if (std::fabs(c[0] - static_cast<double>(e.real())) > tolerance ||
          std::fabs(c[1] - static_cast<double>(e.imag())) > tolerance) {
        ADD_FAILURE() << what << ": F(" << r << ", " << k << ") = " << c[0] << " + " << c[1]
                      << "i, expected " << static_cast<double>(e.real()) << " + "
                      << static_cast<double>(e.imag()) << "i";
        ++failures;
      }
    }
  const int height = FrequencyDataHeight(w, h);
  for (int i = 2 * h; i < (height - h) * w; ++i)
    EXPECT_EQ(m[h][i], 0.0) << what << ": Nyquist tail " << i;
}

// Writes doubles in the host's byte order, for numpy.fromfile with '=f8'.
void WriteDoubles(const std::string& path, const std::vector<double>& values) {
  std::vector<unsigned char> bytes(values.size() * sizeof(double));
  std::memcpy(bytes.data(), values.data(), bytes.size());
  testfiles::WriteAll(path, bytes);
}

// --- Sizes -------------------------------------------------------------------

TEST(FftSizes, PowerOfTwoTest) {
  const struct {
    long long size;
    bool expected;
  } cases[] = {{0, false}, {1, true},     {2, true},     {3, false},         {6, false},
               {1024, true}, {1023, false}, {-2, false},   {1LL << 30, true}, {30000, false},
               {-1, false}};
  for (const auto& c : cases) EXPECT_EQ(IsPowerOfTwo(c.size), c.expected) << c.size;
}

TEST(FftSizes, FrequencyDataHeightTable) {
  const struct {
    int w, h, expected;
  } cases[] = {
      {8, 4, 5},     {4, 8, 12},   {16, 2, 3},    {1024, 1, 2},  {6, 4, 1},
      {2, 1, 2},     {2, 8, 16},   {4, 4, 6},     {2, 16384, 32768},
      {1, 1, 1},     {1, 8, 1},    {1, 1024, 1},  // width 1: no real transform
      {0, 4, 1},     {4, 0, 1},    {-4, 4, 1},    {4, 3, 1},     {2, 1 << 30, 1},  // beyond int
  };
  for (const auto& c : cases)
    EXPECT_EQ(FrequencyDataHeight(c.w, c.h), c.expected) << c.w << " x " << c.h;
}

TEST(FftSizes, FrequencyCoefficientAddressesTheLayout) {
  // 4 x 8: rows 8 to 11 hold the eight Nyquist values, two per row.
  double** m = tMatrix<double>(12, 4);
  EXPECT_EQ(FrequencyCoefficient(m, 4, 8, 3, 1), &m[3][2]);
  EXPECT_EQ(FrequencyCoefficient(m, 4, 8, 0, 2), &m[8][0]);
  EXPECT_EQ(FrequencyCoefficient(m, 4, 8, 5, 2), &m[10][2]);
  EXPECT_EQ(FrequencyCoefficient(m, 4, 8, 7, 2), &m[11][2]);
  tFreeMatrix(m);
  // 16 x 2: one Nyquist row, columns 0 to 3.
  m = tMatrix<double>(3, 16);
  EXPECT_EQ(FrequencyCoefficient(m, 16, 2, 1, 7), &m[1][14]);
  EXPECT_EQ(FrequencyCoefficient(m, 16, 2, 1, 8), &m[2][2]);
  tFreeMatrix(m);
}

TEST(FftSizes, ComplexColumnCount) {
  EXPECT_EQ(ComplexColumnCount(2), 1);
  EXPECT_EQ(ComplexColumnCount(512), 256);
  EXPECT_EQ(ComplexColumnCount(7), 0);
  EXPECT_EQ(ComplexColumnCount(1), 0);
  EXPECT_EQ(ComplexColumnCount(0), 0);
  EXPECT_EQ(ComplexColumnCount(-4), 0);
}

// --- Forward real transform --------------------------------------------------

const struct Shape {
  int w, h;
} kSmallShapes[] = {{2, 1},  {2, 2}, {2, 8},  {4, 1}, {4, 8},  {8, 4},  {16, 2},
                    {32, 1}, {4, 4}, {8, 16}, {2, 32}, {64, 4}, {16, 16}};

TEST(RealFft, LayoutMatchesTheDirectTransform) {
  unsigned seed = 1;
  for (const Shape& s : kSmallShapes) {
    const Field f = RandomField(s.w, s.h, seed++);
    double** m = Forward(f);
    ASSERT_NE(m, nullptr) << s.w << " x " << s.h;
    ExpectLayout(m, DirectDft(f), std::to_string(s.w) + " x " + std::to_string(s.h));
    tFreeMatrix(m);
  }
}

// The transforms keep their tables and scratch from one call to the next:
// a call after others of every size, sign and thread count gives the bits
// it gave first.
TEST(RealFft, CallsAfterOthersOfOtherSizesSignsAndThreadsGiveTheSameBits) {
  const auto spectrum = [](const Field& f, int threads) {
    SetKernelThreadCount(threads);
    double** m = Forward(f);
    SetKernelThreadCount(0);
    std::vector<double> bits;
    if (m) bits.assign(m[0], m[0] + static_cast<std::size_t>(f.w) * FrequencyDataHeight(f.w, f.h));
    tFreeMatrix(m);
    return bits;
  };
  const Field field = RandomField(256, 128, 7);
  const std::vector<double> first = spectrum(field, 1);
  ASSERT_FALSE(first.empty());
  const Field others[] = {RandomField(512, 512, 8), RandomField(2, 64, 9), RandomField(128, 256, 10)};
  for (int threads : {0, 1, 3})
    for (const Field& other : others) {
      SetKernelThreadCount(threads);
      double** m = Forward(other);
      ASSERT_NE(m, nullptr);
      ASSERT_EQ(RealFft2D(m, m[other.h], other.h, other.w, -1), FftDone);
      tFreeMatrix(m);
      for (int again : {1, 2, 0})
        EXPECT_EQ(0, std::memcmp(spectrum(field, again).data(), first.data(),
                                 first.size() * sizeof(double)))
            << "after " << other.w << " x " << other.h << " on " << threads << " threads, again on "
            << again;
    }
  SetKernelThreadCount(0);
}

TEST(RealFft, LayoutMatchesNumpyRfft2) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  // Rows and columns of every length from 1 to 1024, rows of 2048 and
  // columns of 4096, so that every way of splitting a transform into stages
  // runs.
  const Shape shapes[] = {{2, 16},  {4, 8},     {8, 4},     {16, 2},  {16, 1},   {64, 32},
                          {8, 128}, {256, 128}, {128, 256}, {512, 2}, {1024, 4}, {2048, 1},
                          {4, 1024}, {2, 512}, {16, 4096}};
  testfiles::TempDir dir;
  std::vector<Field> fields;
  std::string files;
  for (const Shape& s : shapes) {
    fields.push_back(RandomField(s.w, s.h, 100 + static_cast<unsigned>(fields.size())));
    const std::string path = dir.File("f" + std::to_string(fields.size()) + ".bin");
    WriteDoubles(path, fields.back().v);
    files += "('" + path + "', " + std::to_string(s.h) + ", " + std::to_string(s.w) + "),";
  }
  // numpy's forward transform has the negative exponent: its conjugate is ours.
  const std::string out = testfiles::RunPython(
      "import numpy as np\n"
      "for path, h, w in [" + files + "]:\n"
      "    F = np.conj(np.fft.rfft2(np.fromfile(path, dtype='=f8').reshape(h, w)))\n"
      "    print(' '.join('%.17g %.17g' % (c.real, c.imag) for c in F.ravel()))\n");
  std::istringstream lines(out);
  for (const Field& f : fields) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const std::vector<double> numbers = ParseNumbers(line);
    const int columns = f.w / 2 + 1;
    ASSERT_EQ(numbers.size(), 2u * columns * f.h);
    HalfSpectrum expected{f.w, f.h, {}};
    for (std::size_t i = 0; i < numbers.size(); i += 2)
      expected.c.emplace_back(numbers[i], numbers[i + 1]);
    double** m = Forward(f);
    ASSERT_NE(m, nullptr);
    ExpectLayout(m, expected, "numpy " + std::to_string(f.w) + " x " + std::to_string(f.h));
    tFreeMatrix(m);
  }
}

TEST(RealFft, ConstantFieldHasOnlyTheZeroFrequency) {
  for (const Shape& s : kSmallShapes) {
    Field f{s.w, s.h, std::vector<double>(static_cast<std::size_t>(s.w) * s.h, 2.5)};
    HalfSpectrum expected{s.w, s.h, {}};
    expected.c.resize(static_cast<std::size_t>(s.h) * (s.w / 2 + 1));
    expected.at(0, 0) = 2.5L * s.w * s.h;
    double** m = Forward(f);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m[0][0], 2.5 * s.w * s.h);
    ExpectLayout(m, expected, "constant " + std::to_string(s.w) + " x " + std::to_string(s.h));
    tFreeMatrix(m);
  }
}

TEST(RealFft, CheckerboardHasOnlyTheDoubleNyquistFrequency) {
  for (const Shape& s : kSmallShapes) {
    Field f{s.w, s.h, {}};
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) f.v.push_back((x + y) % 2 == 0 ? 1.0 : -1.0);
    double** m = Forward(f);
    ASSERT_NE(m, nullptr);
    // One value w h at Nyquist position 2 (h/2); for h = 1 position 0, value w.
    const double* nyquist = m[s.h];
    for (int i = 0; i < 2 * s.h; ++i)
      EXPECT_NEAR(nyquist[i], i == 2 * (s.h / 2) ? s.w * s.h : 0.0, 1e-12 * s.w * s.h)
          << s.w << " x " << s.h << " position " << i;
    for (int r = 0; r < s.h; ++r)
      for (int x = 0; x < s.w; ++x)
        EXPECT_NEAR(m[r][x], 0.0, 1e-12 * s.w * s.h) << s.w << " x " << s.h;
    tFreeMatrix(m);
  }
}

TEST(RealFft, WidthOneAndOtherSizesWithoutTransformAreRefused) {
  const Shape refused[] = {{1, 1}, {1, 8}, {6, 4}, {8, 6}, {3, 3}};
  for (const Shape& s : refused) {
    const Field f = RandomField(s.w, s.h, 7);
    EXPECT_EQ(Forward(f), nullptr) << s.w << " x " << s.h;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(s.w) * s.h, 9);
    std::vector<const unsigned char*> rows;
    for (int y = 0; y < s.h; ++y) rows.push_back(pixels.data() + static_cast<std::size_t>(y) * s.w);
    EXPECT_EQ(ForwardFftOfImage(rows.data(), s.w, s.h), nullptr) << s.w << " x " << s.h;
  }
  EXPECT_EQ(ForwardFftOfData(nullptr, 8, 8), nullptr);
  EXPECT_EQ(ForwardFftOfImage(nullptr, 8, 8), nullptr);

  // The transform itself refuses a width of 1 and leaves the values alone.
  double** m = tMatrix<double>(16, 1);
  for (int y = 0; y < 16; ++y) m[y][0] = y;
  EXPECT_EQ(RealFft2D(m, m[8], 8, 1, 1), FftRefused);
  EXPECT_EQ(RealFft2D(m, m[8], 8, 1, -1), FftRefused);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(m[y][0], y);
  tFreeMatrix(m);
}

TEST(RealFft, ImageOfSeparateRowsMatchesTheDirectTransform) {
  const int w = 16, h = 8;
  std::mt19937 engine(5);
  std::vector<std::vector<unsigned char>> storage(h, std::vector<unsigned char>(w));
  Field f{w, h, {}};
  for (auto& row : storage)
    for (auto& p : row) {
      p = static_cast<unsigned char>(engine() & 0xff);
      f.v.push_back(p);
    }
  std::vector<const unsigned char*> rows;
  for (auto& row : storage) rows.push_back(row.data());
  double** m = ForwardFftOfImage(rows.data(), w, h);
  ASSERT_NE(m, nullptr);
  ExpectLayout(m, DirectDft(f), "image");
  EXPECT_EQ(storage[0][0], static_cast<unsigned char>(f.v[0]));
  tFreeMatrix(m);
}

TEST(RealFft, InvalidValuesSpreadThroughTheSpectrum) {
  Field f = RandomField(8, 4, 3);
  f.v[13] = InvalidValue;
  double** m = Forward(f);
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(IsValidValue(m[0][0]));
  EXPECT_FALSE(IsValidValue(m[2][5]));
  EXPECT_FALSE(IsValidValue(m[4][3]));  // a Nyquist value
  tFreeMatrix(m);
}

// --- Inverse real transform --------------------------------------------------

TEST(RealFft, ForwardInverseAndScaleReproduceTheInput) {
  const Shape shapes[] = {{2, 1},  {2, 4},  {4, 1},   {4, 8},   {8, 4},    {16, 2},
                          {2, 64}, {64, 2}, {32, 32}, {128, 8}, {16, 256}, {256, 64}};
  unsigned seed = 40;
  for (const Shape& s : shapes) {
    Field f = RandomField(s.w, s.h, seed++);
    // Strong content at both Nyquist frequencies.
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        f.v[static_cast<std::size_t>(y) * s.w + x] += ((x + 2 * y) % 4) - 1.5;
    double** m = PaddedMatrix(f);
    ASSERT_EQ(RealFft2D(m, m[s.h], s.h, s.w, 1), FftDone);
    ASSERT_EQ(RealFft2D(m, m[s.h], s.h, s.w, -1), FftDone);
    const double scale = 2.0 / (static_cast<double>(s.w) * s.h);
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        ASSERT_NEAR(m[y][x] * scale, f.at(y, x), 1e-12 * 12) << s.w << " x " << s.h;
    tFreeMatrix(m);
  }
}

// The inverse as the textbook scheme defines it, by the definition of each
// step: pair F(r, k) with F(-r, w/2 - k) (for k = 0 the Nyquist value of row
// -r), h1 = (a + conj b)/2, h2 = (i/2)(a - conj b), Z(r, k) = h1 + W^-k h2
// with W = exp(2 pi i / w); then the inverse complex DFT of the h x w/2 array
// Z, read as interleaved reals. It is defined for any frequency data, also
// for data that are no spectrum of a real field.
Field ReferenceInverse(const HalfSpectrum& s) {
  const int w = s.w, h = s.h, n = w / 2;
  std::vector<Complex> z(static_cast<std::size_t>(h) * n);
  for (int r = 0; r < h; ++r)
    for (int k = 0; k < n; ++k) {
      const Complex a = s.at(r, k), b = s.at((h - r) % h, n - k);
      const Complex h1 = 0.5L * (a + std::conj(b));
      const Complex h2 = Complex(0, 0.5L) * (a - std::conj(b));
      z[static_cast<std::size_t>(r) * n + k] = h1 + Turn(k, w, -1) * h2;
    }
  Field f{w, h, std::vector<double>(static_cast<std::size_t>(w) * h)};
  for (int y = 0; y < h; ++y)
    for (int m = 0; m < n; ++m) {
      Complex sum = 0;
      for (int r = 0; r < h; ++r)
        for (int k = 0; k < n; ++k)
          sum += z[static_cast<std::size_t>(r) * n + k] *
                 Turn(static_cast<long long>(r) * y * n + static_cast<long long>(k) * m * h,
                      static_cast<long long>(h) * n, -1);
      f.v[static_cast<std::size_t>(y) * w + 2 * m] = static_cast<double>(sum.real());
      f.v[static_cast<std::size_t>(y) * w + 2 * m + 1] = static_cast<double>(sum.imag());
    }
  return f;
}

TEST(RealFft, InverseOfArbitraryFrequencyDataFollowsTheTextbookScheme) {
  // Random values everywhere: neither column 0 nor the Nyquist column is the
  // spectrum of a real sequence, as after filtering with a one-sided mask.
  const Shape shapes[] = {{2, 1}, {2, 8}, {4, 1}, {4, 4}, {8, 4}, {4, 8}, {16, 2}, {32, 16}};
  unsigned seed = 70;
  for (const Shape& s : shapes) {
    std::mt19937_64 engine(seed++);
    std::uniform_real_distribution<double> value(-5.0, 5.0);
    HalfSpectrum spectrum{s.w, s.h, {}};
    for (int i = 0; i < s.h * (s.w / 2 + 1); ++i)
      spectrum.c.emplace_back(value(engine), value(engine));
    double** m = tMatrix<double>(FrequencyDataHeight(s.w, s.h), s.w);
    for (int r = 0; r < s.h; ++r)
      for (int k = 0; k <= s.w / 2; ++k) {
        double* c = FrequencyCoefficient(m, s.w, s.h, r, k);
        c[0] = static_cast<double>(spectrum.at(r, k).real());
        c[1] = static_cast<double>(spectrum.at(r, k).imag());
      }
    ASSERT_EQ(RealFft2D(m, m[s.h], s.h, s.w, -1), FftDone);
    const Field expected = ReferenceInverse(spectrum);
    double largest = 0;
    for (double v : expected.v) largest = std::max(largest, std::fabs(v));
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        ASSERT_NEAR(m[y][x], expected.at(y, x), 1e-12 * largest)
            << s.w << " x " << s.h << " at " << x << ", " << y;
    tFreeMatrix(m);
  }
}

TEST(RealFft, RefusesBadArgumentsAndLeavesTheDataAlone) {
  double** m = tMatrix<double>(6, 8);
  for (int i = 0; i < 48; ++i) m[0][i] = i;
  double separate[8] = {};
  EXPECT_EQ(RealFft2D(nullptr, m[4], 4, 8, 1), FftRefused);
  EXPECT_EQ(RealFft2D(m, nullptr, 4, 8, 1), FftRefused);
  EXPECT_EQ(RealFft2D(m, m[4], 4, 8, 0), FftRefused);
  EXPECT_EQ(RealFft2D(m, m[4], 4, 8, 2), FftRefused);
  EXPECT_EQ(RealFft2D(m, m[4], 3, 8, 1), FftRefused);
  EXPECT_EQ(RealFft2D(m, m[4], 4, 6, 1), FftRefused);
  EXPECT_EQ(RealFft2D(m, m[4], 0, 8, 1), FftRefused);
  // The Nyquist sequence must not overlap the data rows.
  EXPECT_EQ(RealFft2D(m, m[3], 4, 8, 1), FftRefused);
  EXPECT_EQ(RealFft2D(m, m[3] + 7, 4, 8, 1), FftRefused);
  // Rows out of order are not one contiguous block.
  std::swap(m[1], m[2]);
  EXPECT_EQ(RealFft2D(m, m[4], 4, 8, 1), FftRefused);
  std::swap(m[1], m[2]);
  for (int i = 0; i < 48; ++i) ASSERT_EQ(m[0][i], i);
  // A Nyquist sequence outside the block is fine.
  Field f{8, 4, std::vector<double>(m[0], m[0] + 32)};
  EXPECT_EQ(RealFft2D(m, separate, 4, 8, 1), FftDone);
  const HalfSpectrum expected = DirectDft(f);
  for (int r = 0; r < 4; ++r) {
    EXPECT_NEAR(separate[2 * r], static_cast<double>(expected.at(r, 4).real()), 1e-12 * 1000);
    EXPECT_NEAR(separate[2 * r + 1], static_cast<double>(expected.at(r, 4).imag()), 1e-12 * 1000);
  }
  tFreeMatrix(m);
}

// --- Complex transform -------------------------------------------------------

std::string SizeList(const std::vector<int>& sizes) {
  std::string s = "(";
  for (int n : sizes) s += std::to_string(n) + ",";
  return s + ")";
}

TEST(ComplexFft, MatchesNumpyFftnInBothDirections) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  const std::vector<std::vector<int>> shapes = {
      {16},      {4, 8},     {8, 2},      {1, 8},       {8, 1},   {64, 128},
      {2, 4, 8}, {4, 1, 2},  {8, 16, 32}, {2, 2, 2, 4}, {2048},   {4096},
      {2, 1024}, {512, 4},   {1024, 2, 2}};
  testfiles::TempDir dir;
  std::vector<std::vector<double>> inputs;
  std::string files;
  for (const auto& sizes : shapes) {
    std::size_t count = 1;
    for (int n : sizes) count *= static_cast<std::size_t>(n);
    std::mt19937_64 engine(200 + inputs.size());
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    std::vector<double> data(2 * count);
    for (double& d : data) d = value(engine);
    const std::string path = dir.File("c" + std::to_string(inputs.size()) + ".bin");
    WriteDoubles(path, data);
    inputs.push_back(data);
    files += "('" + path + "', " + SizeList(sizes) + "),";
  }
  // Ours forward: sum x exp(+...) = conj(fftn(conj x)); ours inverse: fftn(x).
  const std::string out = testfiles::RunPython(
      "import numpy as np\n"
      "for path, shape in [" + files + "]:\n"
      "    x = np.fromfile(path, dtype='=f8').view(np.complex128).reshape(shape)\n"
      "    for F in (np.conj(np.fft.fftn(np.conj(x))), np.fft.fftn(x)):\n"
      "        print(' '.join('%.17g %.17g' % (c.real, c.imag) for c in F.ravel()))\n");
  std::istringstream lines(out);
  for (std::size_t s = 0; s < shapes.size(); ++s) {
    for (int sign : {1, -1}) {
      std::string line;
      ASSERT_TRUE(std::getline(lines, line));
      const std::vector<double> expected = ParseNumbers(line);
      ASSERT_EQ(expected.size(), inputs[s].size());
      std::vector<double> data = inputs[s];
      const int dims = static_cast<int>(shapes[s].size());
      ASSERT_EQ(ComplexFft2D(data.data(), shapes[s].data(), dims, sign), FftDone);
      double largest = 0;
      for (double v : expected) largest = std::max(largest, std::fabs(v));
      for (std::size_t i = 0; i < data.size(); ++i)
        ASSERT_NEAR(data[i], expected[i], 1e-12 * largest)
            << "shape " << SizeList(shapes[s]) << " sign " << sign << " at " << i;
    }
  }
}

TEST(ComplexFft, ForwardThenInverseMultipliesByTheElementCount) {
  const std::vector<std::vector<int>> shapes = {{1}, {2}, {32, 16}, {1, 1}, {4, 2, 8}, {256, 4}};
  for (const auto& sizes : shapes) {
    std::size_t count = 1;
    for (int n : sizes) count *= static_cast<std::size_t>(n);
    std::mt19937_64 engine(count);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> input(2 * count);
    for (double& d : input) d = value(engine);
    std::vector<double> data = input;
    const int dims = static_cast<int>(sizes.size());
    ASSERT_EQ(ComplexFft2D(data.data(), sizes.data(), dims, 1), FftDone);
    ASSERT_EQ(ComplexFft2D(data.data(), sizes.data(), dims, -1), FftDone);
    for (std::size_t i = 0; i < data.size(); ++i)
      ASSERT_NEAR(data[i] / static_cast<double>(count), input[i], 1e-13) << SizeList(sizes);
  }
}

TEST(ComplexFft, RefusesBadArgumentsAndLeavesTheDataAlone) {
  std::vector<double> data(2 * 24);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<double>(i);
  const std::vector<double> original = data;
  const int good[] = {4, 4};
  const int notPowerOfTwo[] = {4, 6};
  const int zero[] = {0, 4};
  const int negative[] = {4, -4};
  EXPECT_EQ(ComplexFft2D(data.data(), notPowerOfTwo, 2, 1), FftRefused);
  EXPECT_EQ(ComplexFft2D(data.data(), zero, 2, 1), FftRefused);
  EXPECT_EQ(ComplexFft2D(data.data(), negative, 2, 1), FftRefused);
  EXPECT_EQ(ComplexFft2D(data.data(), good, 0, 1), FftRefused);
  EXPECT_EQ(ComplexFft2D(data.data(), nullptr, 2, 1), FftRefused);
  EXPECT_EQ(ComplexFft2D(nullptr, good, 2, 1), FftRefused);
  EXPECT_EQ(ComplexFft2D(data.data(), good, 2, 0), FftRefused);
  EXPECT_EQ(ComplexFft2D(data.data(), good, 2, -2), FftRefused);
  // Sizes whose product overflows are refused before anything is touched.
  const int huge[] = {1 << 30, 1 << 30, 1 << 30};
  EXPECT_EQ(ComplexFft2D(data.data(), huge, 3, 1), FftRefused);
  EXPECT_EQ(data, original);
}

TEST(ComplexFft, RunsOnAComplexFieldDirectly) {
  // A 4 x 2 complex field (width 4 doubles, 2 rows) with a single 1 at (1, 1):
  // its transform is exp(+2 pi i (v / 2 + u / 2)) = (-1)^(v + u).
  ComplexField field(4, 2, true);
  ASSERT_TRUE(field.IsOk());
  field[1][2] = 1.0;
  const int sizes[] = {field.Height(), ComplexColumnCount(field.Width())};
  ASSERT_EQ(ComplexFft2D(field.Rows()[0], sizes, 2, 1), FftDone);
  for (int v = 0; v < 2; ++v)
    for (int u = 0; u < 2; ++u) {
      EXPECT_DOUBLE_EQ(field[v][2 * u], (v + u) % 2 == 0 ? 1.0 : -1.0);
      EXPECT_EQ(field[v][2 * u + 1], 0.0);
    }
}

}  // namespace
