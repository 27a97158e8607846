// The centred display of frequency data and its real, imaginary, magnitude
// and phase fields: placement checked on a hand-made spectrum, values against
// numpy's FFT of the same fields.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fieldtest::FromRows;
using fieldtest::Grid;
using fieldtest::PixelsOf;
using fieldtest::Values;

namespace {
const double kNaN = std::nan("");

// Frequency data of a 4 x 2 field (3 rows: two data rows, one Nyquist row)
// with chosen coefficients; powers in brackets:
//   F(0,0) = 10      [100, the zero frequency]   F(0,1) = 1  [1]
//   F(1,0) = 4i      [16, vertical Nyquist row]  F(1,1) = 3  [9]
//   Nyquist F(0,2) = 9i [81]                     F(1,2) = 2  [4]
DoubleField HandSpectrum() {
  return FromRows({{10, 0, 1, 0},  //
                   {0, 4, 3, 0},
                   {0, 9, 2, 0}},
                  Kind2DFrequency);
}

TEST(FrequencyDisplay, SpectrumRangeLeavesOutTheZeroFrequency) {
  const DoubleField f = HandSpectrum();
  double min = 0.0, max = 0.0;
  f.GetSpectrumRange(&min, &max, 1);
  EXPECT_EQ(min, 1.0);
  EXPECT_EQ(max, 81.0);
  // Without the Nyquist row and column only F(0,1) is left.
  f.GetSpectrumRange(&min, &max, -1);
  EXPECT_EQ(min, 1.0);
  EXPECT_EQ(max, 1.0);
  DoubleField nothing = FromRows({{kNaN, 0, kNaN, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, Kind2DFrequency);
  nothing.GetSpectrumRange(&min, &max, -1);
  EXPECT_EQ(min, DBL_MAX);
  EXPECT_EQ(max, -DBL_MAX);
  DoubleField().GetSpectrumRange(&min, &max, 1);
  EXPECT_TRUE(std::isnan(min) && std::isnan(max));
}

TEST(FrequencyDisplay, CentredImageOfAHandMadeSpectrum) {
  const DoubleField f = HandSpectrum();
  // Scale mode 1: ln(1 + |F|) over 1..81, so |F| = 4, 3, 2 give trunc(252 ln(5/2) / ln 5) = 143,
  // trunc(252 ln 2 / ln 5) = 108, trunc(252 ln(3/2) / ln 5) = 63. The zero frequency lies
  // above the range (253); the Nyquist row repeats at the top, the Nyquist column at the left.
  const std::vector<std::vector<int>> logScale = {{63, 108, 143, 108, 63},  //
                                                  {251, 0, 253, 0, 251},
                                                  {63, 108, 143, 108, 63}};
  EXPECT_EQ(PixelsOf(f.FrequencyDataToImage(1, 1)), logScale);
  // Scale mode 2: |F|^(1/4) over 1..81: 142, 108, 65. Unknown modes count as 2.
  const std::vector<std::vector<int>> rootScale = {{65, 108, 142, 108, 65},  //
                                                   {251, 0, 253, 0, 251},
                                                   {65, 108, 142, 108, 65}};
  EXPECT_EQ(PixelsOf(f.FrequencyDataToImage(2, 1)), rootScale);
  EXPECT_EQ(PixelsOf(f.FrequencyDataToImage(0, 1)), rootScale);
  EXPECT_EQ(PixelsOf(f.MakeDisplayImage(2, 0.0, 1.0, 1)), rootScale);
  // Without the Nyquist frequencies one row is left and its range is flat:
  // 0 everywhere but 254 at the zero frequency.
  EXPECT_EQ(PixelsOf(f.FrequencyDataToImage(1, -1)), (std::vector<std::vector<int>>{{0, 254, 0}}));

  // An invalid coefficient shows 254 at both of its places.
  DoubleField g = HandSpectrum();
  g[0][2] = kNaN;
  const ByteField image = g.FrequencyDataToImage(1, 1);
  EXPECT_EQ(image[1][3], 254);
  EXPECT_EQ(image[1][1], 254);
}

TEST(FrequencyDisplay, CentredComponentsOfAHandMadeSpectrum) {
  const DoubleField f = HandSpectrum();
  const DoubleField real = f.GetFrequencyComponent(2, 1);
  EXPECT_EQ(Values(real), (Grid{{2, 3, 0, 3, 2}, {0, 1, 10, 1, 0}, {2, 3, 0, 3, 2}}));
  EXPECT_EQ(real.Kind(), 0x48u);
  // The left half holds conjugates: imaginary parts change sign there.
  EXPECT_EQ(Values(f.GetFrequencyComponent(3, 1)),
            (Grid{{0, 0, 4, 0, 0}, {-9, 0, 0, 0, 9}, {0, 0, 4, 0, 0}}));
  EXPECT_EQ(Values(f.GetFrequencyComponent(1, 1)),
            (Grid{{2, 3, 4, 3, 2}, {9, 1, 10, 1, 9}, {2, 3, 4, 3, 2}}));
  const DoubleField phase = f.GetFrequencyComponent(4, 1);
  EXPECT_EQ(phase.Kind(), 0x1048u);
  EXPECT_EQ(Values(phase),
            (Grid{{0, 0, kPi / 2, 0, 0}, {-kPi / 2, 0, 0, 0, kPi / 2}, {0, 0, kPi / 2, 0, 0}}));
  EXPECT_EQ(Values(f.GetFrequencyComponent(2, -1)), (Grid{{1, 10, 1}}));
}

TEST(FrequencyDisplay, OnlyTheZeroFrequency) {
  // A constant field: every coefficient but F(0,0) is exactly 0.
  const DoubleField constant = DoubleField(5.0, 4, 4).ForwardFft();
  ASSERT_TRUE(constant.IsOk());
  for (int option : {1, -1}) {
    const ByteField image = constant.FrequencyDataToImage(1, option);
    ASSERT_EQ(image.Width(), 4 + option);
    ASSERT_EQ(image.Height(), 4 + option);
    const int c = image.Width() / 2;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x)
        EXPECT_EQ(image[y][x], x == c && y == c ? 254 : 0) << option << ": " << x << "," << y;
    // The zero frequency is the centre of the component fields.
    const DoubleField magnitude = constant.GetFrequencyComponent(1, option);
    EXPECT_EQ(magnitude[c][c], 80.0);
  }
  // A spectrum whose imaginary parts are all +0: negative zeros on the left
  // half of the imaginary field, the centre column and the right half +0.
  const DoubleField real = FromRows({{10, 0, 1, 0}, {2, 0, 3, 0}, {5, 0, 2, 0}}, Kind2DFrequency);
  for (int option : {1, -1}) {
    const DoubleField imaginary = real.GetFrequencyComponent(3, option);
    ASSERT_TRUE(imaginary.IsOk());
    const int c = imaginary.Width() / 2;
    for (int y = 0; y < imaginary.Height(); ++y)
      for (int x = 0; x < imaginary.Width(); ++x) {
        EXPECT_EQ(imaginary[y][x], 0.0);
        EXPECT_EQ(std::signbit(imaginary[y][x]), x < c) << option << ": " << x << "," << y;
      }
  }
}

TEST(FrequencyDisplay, SingleCosineGivesTwoSymmetricPeaks) {
  // cos(2 pi 2 x / 8) on 8 x 8: F(0, +-2) = 32, nothing else.
  DoubleField field(8, 8, false);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) field[y][x] = std::cos(2 * kPi * 2 * x / 8);
  const DoubleField spectrum = field.ForwardFft();
  ASSERT_TRUE(spectrum.IsOk());
  for (int option : {1, -1}) {
    const DoubleField magnitude = spectrum.GetFrequencyComponent(1, option);
    ASSERT_EQ(magnitude.Width(), 8 + option);
    const int c = magnitude.Width() / 2;
    const int m = magnitude.Height() / 2;
    for (int y = 0; y < magnitude.Height(); ++y)
      for (int x = 0; x < magnitude.Width(); ++x) {
        const bool peak = y == m && (x == c - 2 || x == c + 2);
        EXPECT_NEAR(magnitude[y][x], peak ? 32.0 : 0.0, 1e-12) << x << "," << y;
      }
    const ByteField image = spectrum.FrequencyDataToImage(1, option);
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) {
        if (x == c && y == m) continue;  // the zero frequency, outside the range
        const bool peak = y == m && (x == c - 2 || x == c + 2);
        EXPECT_EQ(image[y][x], peak ? 251 : 0) << x << "," << y;
      }
  }
}

// A field of w x h values without symmetry.
DoubleField Irregular(int w, int h) {
  DoubleField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = std::sin(1.3 * x + 0.7 * y * y + 0.2) + 0.1 * x * y - 0.5;
  return f;
}

TEST(FrequencyDisplay, ComponentsMatchNumpy) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  struct Shape {
    int w, h;
  };
  const Shape shapes[] = {{8, 4}, {4, 8}, {2, 4}, {16, 2}, {8, 1}, {4, 4}, {32, 16}};
  std::ostringstream script;
  script.precision(17);
  script << "import numpy as np\n"
            "def centred(values, w, h, option):\n"
            "    # our forward transform has the positive exponent\n"
            "    F = np.conj(np.fft.fft2(np.array(values).reshape(h, w)))\n"
            "    W, H = w + option, h + option\n"
            "    c, m = W // 2, H // 2\n"
            "    for y in range(H):\n"
            "        print(' '.join('%.17g %.17g' % (F[(y - m) % h, (x - c) % w].real,\n"
            "                                       F[(y - m) % h, (x - c) % w].imag)\n"
            "                       for x in range(W)))\n";
  for (const Shape& s : shapes) {
    const DoubleField f = Irregular(s.w, s.h);
    script << "v = [";
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) script << f[y][x] << ",";
    script << "]\n";
    for (int option : {1, -1})
      if (option == 1 || s.h > 1)
        script << "centred(v, " << s.w << ", " << s.h << ", " << option << ")\n";
  }
  std::istringstream expected(testfiles::RunPython(script.str()));
  for (const Shape& s : shapes) {
    const DoubleField spectrum = Irregular(s.w, s.h).ForwardFft();
    ASSERT_TRUE(spectrum.IsOk());
    for (int option : {1, -1}) {
      const std::string where =
          std::to_string(s.w) + "x" + std::to_string(s.h) + " option " + std::to_string(option);
      const DoubleField real = spectrum.GetFrequencyComponent(2, option);
      const DoubleField imaginary = spectrum.GetFrequencyComponent(3, option);
      const DoubleField magnitude = spectrum.GetFrequencyComponent(1, option);
      const DoubleField phase = spectrum.GetFrequencyComponent(4, option);
      if (option == -1 && s.h == 1) {
        // Without the Nyquist row a single data row leaves nothing.
        EXPECT_FALSE(real.IsOk()) << where;
        continue;
      }
      ASSERT_TRUE(real.IsOk() && imaginary.IsOk() && magnitude.IsOk() && phase.IsOk()) << where;
      ASSERT_EQ(real.Width(), s.w + option) << where;
      ASSERT_EQ(real.Height(), s.h + option) << where;
      const double tolerance = 1e-12 * s.w * s.h;
      for (int y = 0; y < real.Height(); ++y)
        for (int x = 0; x < real.Width(); ++x) {
          double re, im;
          ASSERT_TRUE(expected >> re >> im) << where;
          const std::string at = where + " at " + std::to_string(x) + "," + std::to_string(y);
          EXPECT_NEAR(real[y][x], re, tolerance) << at;
          EXPECT_NEAR(imaginary[y][x], im, tolerance) << at;
          EXPECT_NEAR(magnitude[y][x], std::hypot(re, im), tolerance) << at;
          if (std::hypot(re, im) > 1e-6) {
            // Phases compared on the circle: pi and -pi are one phase.
            const double d = std::remainder(phase[y][x] - std::atan2(im, re), 2 * kPi);
            EXPECT_NEAR(d, 0.0, 1e-9) << at;
          }
          EXPECT_LE(std::fabs(phase[y][x]), kPi) << at;
        }
      // Without the Nyquist frequencies the magnitude is point-symmetric (to
      // rounding in the centre column, whose two halves are stored apart).
      if (option == -1) {
        for (int y = 0; y < magnitude.Height(); ++y)
          for (int x = 0; x < magnitude.Width(); ++x) {
            EXPECT_NEAR(magnitude[y][x],
                        magnitude[magnitude.Height() - 1 - y][magnitude.Width() - 1 - x],
                        tolerance);
          }
      }
    }
  }
}

TEST(FrequencyDisplay, RefusesWhatIsNoFrequencyData) {
  DoubleField general = Irregular(8, 4);
  EXPECT_FALSE(general.FrequencyDataToImage(1, 1).IsOk());
  EXPECT_FALSE(general.GetFrequencyComponent(2, 1).IsOk());
  // Frequency data of sizes that no transform makes.
  for (auto size : {std::pair<int, int>{6, 5}, {8, 6}, {1, 3}, {8, 1}, {3, 2}}) {
    DoubleField odd(0.0, size.first, size.second);
    odd.SetKind(Kind2DFrequency);
    EXPECT_FALSE(odd.FrequencyDataToImage(1, 1).IsOk()) << size.first << "x" << size.second;
    EXPECT_FALSE(odd.GetFrequencyComponent(1, -1).IsOk()) << size.first << "x" << size.second;
    double min, max;
    odd.GetSpectrumRange(&min, &max, 1);  // reads inside the field whatever its size
  }
  EXPECT_FALSE(DoubleField().FrequencyDataToImage(1, 1).IsOk());
  EXPECT_FALSE(DoubleField().GetFrequencyComponent(1, 1).IsOk());
  // A single transformed row has a Nyquist row only: shown with it, the top
  // row repeats the bottom one.
  const DoubleField single = Irregular(8, 1).ForwardFft();
  EXPECT_FALSE(single.FrequencyDataToImage(1, -1).IsOk());
  const ByteField shown = single.FrequencyDataToImage(1, 1);
  ASSERT_EQ(shown.Height(), 2);
  for (int x = 0; x < shown.Width(); ++x) EXPECT_EQ(shown[0][x], shown[1][x]) << x;
  EXPECT_TRUE(headless::ProtocolText().empty());
}

}  // namespace
