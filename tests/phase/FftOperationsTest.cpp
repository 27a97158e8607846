// The forward FFT of images and 2D data, the frequency-mask check and the
// filtered back transforms to images, real 2D data and phase modulo 2 pi.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "phase/Fft.h"
#include "phase/FftOperations.h"
#include "support/HeadlessServices.h"

namespace {
using Surface = std::function<double(int x, int y)>;

DoubleField Sample(const Surface& f, int w, int h) {
  DoubleField field(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) field[y][x] = f(x, y);
  return field;
}

double Irregular(int x, int y) { return std::sin(1.3 * x + 0.7 * y * y + 0.2) + 0.1 * x * y - 0.5; }

// A frequency mask over frequency data of w columns over h rows: margin +1
// or -1, every bit clear; bits are addressed by frequency (v, u).
class FrequencyMask {
 public:
  FrequencyMask(int w, int h, int margin)
      : M(w + margin), N(h + margin), bits(static_cast<int>(MaskByteCount(M, N)), true) {}
  // Builders on a temporary: FrequencyMask(w, h, 1).SetAll().Clear(0, 3).
  FrequencyMask&& Set(int v, int u) && {
    SetMaskBit(bits.Data(), Index(v, u));
    return std::move(*this);
  }
  FrequencyMask&& Clear(int v, int u) && {
    ClearMaskBit(bits.Data(), Index(v, u));
    return std::move(*this);
  }
  FrequencyMask&& SetAll() && {
    for (int i = 0; i < bits.Length(); ++i) bits[i] = 0xFF;
    return std::move(*this);
  }
  // Clears (keeps) every frequency for which keep(v, u) is true.
  FrequencyMask&& Keep(const std::function<bool(int v, int u)>& keep) && {
    for (int m = 0; m < N; ++m)
      for (int c = 0; c < M; ++c)
        if (keep(m - (N - 1) / 2, c - (M - 1) / 2))
          ClearMaskBit(bits.Data(), static_cast<unsigned>(m * M + c));
    return std::move(*this);
  }
  FftErrorCode Check(int w, int frequencyHeight, int mode) const {
    return CheckFrequencyMask(w, frequencyHeight, bits.Data(), bits.Length(), mode);
  }
  const ByteArray& Bits() const { return bits; }

 private:
  unsigned Index(int v, int u) const {
    return static_cast<unsigned>((v + (N - 1) / 2) * M + u + (M - 1) / 2);
  }
  int M, N;
  ByteArray bits;
};

double MaxRelativeDifference(const DoubleField& a, const DoubleField& b) {
  double scale = 0.0, diff = 0.0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      scale = std::max(scale, std::fabs(b[y][x]));
      diff = std::max(diff, std::fabs(a[y][x] - b[y][x]));
    }
  return diff / scale;
}

TEST(FrequencyMaskCheck, CodesOfTheTable) {
  // 8 x 8 data: frequency height 10; masks of 9 x 9 (11 bytes) or 7 x 7 (7 bytes).
  const int w = 8, H = 10;
  const struct {
    const char* what;
    FrequencyMask mask;
    int mode;
    FftErrorCode code;
  } cases[] = {
      {"all clear", FrequencyMask(8, 8, 1), 1, 0},
      {"all clear, margin -1", FrequencyMask(8, 8, -1), 1, 0},
      {"centre set", FrequencyMask(8, 8, 1).Set(0, 0), 1, -123},
      {"centre set, margin -1", FrequencyMask(8, 8, -1).Set(0, 0), 1, -123},
      {"symmetric pair", FrequencyMask(8, 8, 1).Set(2, 3).Set(-2, -3), 1, 0},
      {"corner pair", FrequencyMask(8, 8, 1).Set(-4, -4).Set(4, 4), 1, 0},
      {"one of a pair", FrequencyMask(8, 8, 1).Set(2, 3), 1, 9},
      {"left half only", FrequencyMask(8, 8, 1).Set(1, -2), 1, 9},
      {"centre column", FrequencyMask(8, 8, -1).Set(3, 0), 1, 9},
      {"phase: centre clear", FrequencyMask(8, 8, 1), 2, 5},
      {"phase: centre clear, rest set", FrequencyMask(8, 8, 1).SetAll().Clear(0, 0), 2, 5},
      {"phase: only the centre set", FrequencyMask(8, 8, 1).Set(0, 0), 2, 7},
      {"phase: one bit right", FrequencyMask(8, 8, 1).SetAll().Clear(0, 3), 2, 0},
      {"phase: opposite quadrants", FrequencyMask(8, 8, 1).SetAll().Clear(-2, -2).Clear(2, 2), 2,
       7},
      {"phase: other diagonal", FrequencyMask(8, 8, 1).SetAll().Clear(2, -2).Clear(-2, 2), 2, 7},
      {"phase: left half", FrequencyMask(8, 8, 1).SetAll().Clear(-2, -2).Clear(2, -2), 2, 0},
      {"phase: upper half", FrequencyMask(8, 8, 1).SetAll().Clear(-2, -2).Clear(-2, 2), 2, 0},
      {"phase: lower half", FrequencyMask(8, 8, 1).SetAll().Clear(2, -2).Clear(2, 2), 2, 0},
      {"phase: three quadrants",
       FrequencyMask(8, 8, 1).SetAll().Clear(-2, -2).Clear(2, -2).Clear(2, 2), 2, 7},
      {"phase: all set", FrequencyMask(8, 8, 1).SetAll(), 2, 0},
      {"phase: margin -1 right half", FrequencyMask(8, 8, -1).SetAll().Keep([](int v, int u) {
         return u > 0 || (u == 0 && v < 0);
       }),
       3, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.mask.Check(w, H, c.mode), c.code) << c.what;

  // Sizes: no power of two, a width of 1, a height that no transform makes.
  const FrequencyMask any(8, 8, 1);
  EXPECT_EQ(CheckFrequencyMask(6, 8, any.Bits().Data(), any.Bits().Length(), 1), 1);
  EXPECT_EQ(CheckFrequencyMask(1, 3, any.Bits().Data(), any.Bits().Length(), 1), 1);
  EXPECT_EQ(CheckFrequencyMask(8, 11, any.Bits().Data(), any.Bits().Length(), 1), 1);
  EXPECT_EQ(CheckFrequencyMask(8, 1, any.Bits().Data(), any.Bits().Length(), 1), 1);
  // Byte counts: a 4 x 4 mask (2 bytes) fits neither 9 x 9 nor 7 x 7.
  const FrequencyMask small(3, 3, 1);
  EXPECT_EQ(small.Check(w, H, 1), 3);
  EXPECT_EQ(CheckFrequencyMask(w, H, nullptr, 11, 1), 3);
  EXPECT_EQ(CheckFrequencyMask(w, H, any.Bits().Data(), 0, 2), 3);
  // A single transformed row has only the margin +1 geometry.
  const FrequencyMask row(8, 1, 1);
  EXPECT_EQ(row.Check(8, FrequencyDataHeight(8, 1), 1), 0);
  unsigned char one = 0;
  EXPECT_EQ(CheckFrequencyMask(8, 2, &one, 0, 1), 3);

  EXPECT_EQ(FrequencyMaskMargin(8, 10, 11), 1);
  EXPECT_EQ(FrequencyMaskMargin(8, 10, 7), -1);
  EXPECT_EQ(FrequencyMaskMargin(8, 10, 2), -1);
}

TEST(FrequencyMaskCheck, WhichCodesStopABackTransform) {
  const struct {
    int code;
    bool stops;
  } table[] = {{0, false}, {-123, false}, {1, true},  {3, true},  {-12000, true}, {5, false},
               {7, false}, {9, true},     {11, true}, {2, false}, {-1, false}};
  for (const auto& t : table) EXPECT_EQ(IsFftErrorCode(t.code), t.stops) << t.code;
}

TEST(ForwardFft, OfDataAndOfImages) {
  DoubleField field = Sample([](int x, int y) { return (x * 37 + y * 11) % 256; }, 8, 4);
  field.SetFormat("%.3f");
  const DoubleField spectrum = field.ForwardFft();
  ASSERT_TRUE(spectrum.IsOk());
  EXPECT_EQ(spectrum.Kind(), 0x2048u);
  EXPECT_EQ(spectrum.Width(), 8);
  EXPECT_EQ(spectrum.Height(), 5);
  EXPECT_STREQ(spectrum.GetFormat(), "%.3f");
  EXPECT_EQ(field.Kind(), 0x48u);  // the source is unchanged
  // The zero frequency is the sum of the values.
  EXPECT_DOUBLE_EQ(spectrum[0][0], field.GetSum());

  // An image with the same pixel values has the same spectrum.
  ByteField image(8, 4, false);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) image[y][x] = static_cast<unsigned char>(field[y][x]);
  const DoubleField imageSpectrum = image.ForwardFft();
  ASSERT_TRUE(imageSpectrum.IsOk());
  EXPECT_EQ(imageSpectrum.Kind(), 0x2048u);
  EXPECT_TRUE(imageSpectrum.Format().IsEmptyText());
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(imageSpectrum[y][x], spectrum[y][x]);

  // Refusals: frequency data, sides that are no power of two, a width of 1,
  // frequency data taller than a field may be.
  EXPECT_FALSE(spectrum.ForwardFft().IsOk());
  EXPECT_FALSE(DoubleField(1.0, 6, 4).ForwardFft().IsOk());
  EXPECT_FALSE(DoubleField(1.0, 1, 8).ForwardFft().IsOk());
  EXPECT_FALSE(DoubleField(1.0, 2, 16384).ForwardFft().IsOk());
  EXPECT_FALSE(DoubleField().ForwardFft().IsOk());
  EXPECT_FALSE(ByteField(6, 4, true).ForwardFft().IsOk());
  EXPECT_FALSE(ByteField().ForwardFft().IsOk());
  EXPECT_TRUE(ByteField(2, 8192, true).ForwardFft().IsOk());
  EXPECT_TRUE(headless::ProtocolText().empty());
}

TEST(FilteredBackFft, AllClearMaskIsTheIdentity) {
  const std::pair<int, int> sizes[] = {{2, 1}, {2, 4},   {8, 8}, {16, 2},
                                       {4, 8}, {64, 32}, {8, 1}, {32, 64}};
  for (auto [w, h] : sizes) {
    DoubleField field = Sample(Irregular, w, h);
    field.SetFormat("%.4e");
    const DoubleField spectrum = field.ForwardFft();
    ASSERT_TRUE(spectrum.IsOk());
    for (int margin : {1, -1}) {
      if (margin == -1 && h < 2) continue;
      const FrequencyMask mask(w, h, margin);
      ASSERT_EQ(mask.Check(w, spectrum.Height(), 1), 0);
      double min = 5.0, max = 5.0;
      const DoubleField back = spectrum.FilteredBackFftTo2DData(mask.Bits(), &min, &max);
      ASSERT_TRUE(back.IsOk()) << w << "x" << h;
      EXPECT_EQ(back.Width(), w);
      EXPECT_EQ(back.Height(), h);
      EXPECT_EQ(back.Kind(), 0x48u);
      EXPECT_STREQ(back.GetFormat(), "%.4e");
      EXPECT_EQ(min, 0.0);
      EXPECT_EQ(max, 0.0);
      EXPECT_LT(MaxRelativeDifference(back, field), 1e-12) << w << "x" << h << " margin " << margin;
    }
  }
}

TEST(FilteredBackFft, MasksRemoveTheirFrequencies) {
  const int w = 16, h = 8;
  // A mean, a carrier along x, the horizontal and the vertical Nyquist
  // frequencies.
  const auto mean = [](int, int) { return 3.0; };
  const auto carrier = [](int x, int y) { return std::cos(kTwoPi * (2.0 * x / 16 + 1.0 * y / 8)); };
  const auto nyquist = [](int x, int y) { return (x % 2 ? -1.0 : 1.0) + (y % 2 ? -0.5 : 0.5); };
  const DoubleField field =
      Sample([&](int x, int y) { return mean(x, y) + carrier(x, y) + nyquist(x, y); }, w, h);
  const DoubleField spectrum = field.ForwardFft();

  // Only the zero frequency removed: the input less its mean.
  const FrequencyMask noMean = FrequencyMask(w, h, 1).Set(0, 0);
  ASSERT_EQ(noMean.Check(w, spectrum.Height(), 1), -123);
  const DoubleField meanFree = spectrum.FilteredBackFftTo2DData(noMean.Bits(), nullptr, nullptr);
  ASSERT_TRUE(meanFree.IsOk());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) EXPECT_NEAR(meanFree[y][x], field[y][x] - 3.0, 1e-12);

  // Margin -1 with every bit set but the centre: the mean, and the Nyquist
  // row and column, which that mask does not reach.
  const FrequencyMask onlyMean = FrequencyMask(w, h, -1).SetAll().Clear(0, 0);
  ASSERT_EQ(onlyMean.Check(w, spectrum.Height(), 1), 0);
  const DoubleField kept = spectrum.FilteredBackFftTo2DData(onlyMean.Bits(), nullptr, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) EXPECT_NEAR(kept[y][x], 3.0 + nyquist(x, y), 1e-12);

  // Margin +1 keeping the carrier's pair (v, u) = (1, 2) and (-1, -2) only.
  const FrequencyMask band = FrequencyMask(w, h, 1).SetAll().Clear(1, 2).Clear(-1, -2);
  ASSERT_EQ(band.Check(w, spectrum.Height(), 1), -123);
  const DoubleField carried = spectrum.FilteredBackFftTo2DData(band.Bits(), nullptr, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) EXPECT_NEAR(carried[y][x], carrier(x, y), 1e-12);

  // Margin +1 on the Nyquist frequencies: v = -h/2 and +h/2 are one row.
  const FrequencyMask vertical = FrequencyMask(w, h, 1).SetAll().Clear(-4, 0);
  const DoubleField rows = spectrum.FilteredBackFftTo2DData(vertical.Bits(), nullptr, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) EXPECT_NEAR(rows[y][x], y % 2 ? -0.5 : 0.5, 1e-12);
}

TEST(FilteredBackFft, ToAnImage) {
  // Pixel values that span 0..255 come back exactly.
  ByteField image(16, 8, false);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) image[y][x] = static_cast<unsigned char>((x * 53 + y * 97) % 256);
  image[0][0] = 0;
  image[7][15] = 255;
  const DoubleField spectrum = image.ForwardFft();
  const FrequencyMask clear(16, 8, 1);
  double min = 0.0, max = 0.0;
  const ByteField back = spectrum.FilteredBackFftToImage(clear.Bits(), &min, &max);
  ASSERT_TRUE(back.IsOk());
  EXPECT_NEAR(min, 0.0, 1e-10);
  EXPECT_NEAR(max, 255.0, 1e-10);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(back[y][x], image[y][x]) << x << "," << y;

  // A cosine fringe filtered to itself: its own range -1..1 becomes 0..255.
  const DoubleField cosine =
      Sample([](int x, int) { return std::cos(kTwoPi * x / 8.0); }, 8, 4).ForwardFft();
  const FrequencyMask band = FrequencyMask(8, 4, 1).SetAll().Clear(0, 1).Clear(0, -1);
  const ByteField fringes = cosine.FilteredBackFftToImage(band.Bits(), &min, &max);
  ASSERT_TRUE(fringes.IsOk());
  EXPECT_NEAR(min, -1.0, 1e-12);
  EXPECT_NEAR(max, 1.0, 1e-12);
  EXPECT_EQ(fringes[0][0], 255);
  EXPECT_EQ(fringes[2][4], 0);
  EXPECT_EQ(fringes[1][1], 218);  // trunc((cos(pi/4) + 1) * 128)
  // The outputs may be left out.
  EXPECT_TRUE(cosine.FilteredBackFftToImage(band.Bits(), nullptr, nullptr).IsOk());
}

TEST(FilteredBackFft, Refusals) {
  const DoubleField field = Sample(Irregular, 8, 8);
  const DoubleField spectrum = field.ForwardFft();
  const FrequencyMask mask(8, 8, 1);
  ByteArray invalid;
  double min = 7.0, max = 7.0;
  // Not frequency data: empty, outputs untouched.
  EXPECT_FALSE(field.FilteredBackFftTo2DData(mask.Bits(), &min, &max).IsOk());
  EXPECT_EQ(min, 7.0);
  EXPECT_EQ(max, 7.0);
  EXPECT_FALSE(field.FilteredBackFftToImage(mask.Bits(), &min, &max).IsOk());
  EXPECT_FALSE(field.FilteredBackFftToMod2Pi(mask.Bits(), invalid).IsOk());
  EXPECT_FALSE(invalid.IsOk());
  // A mask that fits neither geometry is never read past its end.
  const FrequencyMask small(3, 3, 1);
  EXPECT_FALSE(spectrum.FilteredBackFftTo2DData(small.Bits(), &min, &max).IsOk());
  EXPECT_FALSE(spectrum.FilteredBackFftToImage(small.Bits(), &min, &max).IsOk());
  EXPECT_FALSE(spectrum.FilteredBackFftToMod2Pi(small.Bits(), invalid).IsOk());
  EXPECT_EQ(min, 7.0);
  EXPECT_FALSE(spectrum.FilteredBackFftTo2DData(ByteArray(), &min, &max).IsOk());
  // Frequency data of a size no transform makes.
  DoubleField odd(0.0, 8, 6);
  odd.SetKind(Kind2DFrequency);
  EXPECT_FALSE(odd.FilteredBackFftTo2DData(mask.Bits(), nullptr, nullptr).IsOk());
  EXPECT_FALSE(DoubleField().FilteredBackFftTo2DData(mask.Bits(), nullptr, nullptr).IsOk());
  // The kernels refuse what they cannot address.
  EXPECT_EQ(BackFftOfMaskedData(spectrum.Rows(), 8, 10, small.Bits().Data(), 2), nullptr);
  EXPECT_EQ(BackFftToPhase(spectrum.Rows(), 8, 10, mask.Bits().Data(), 2), nullptr);
  EXPECT_EQ(MaskFrequencyData(spectrum.Rows(), 8, 10, mask.Bits().Data(), 0), nullptr);
  EXPECT_EQ(MaskFrequencyDataComplex(spectrum.Rows(), 8, 6, mask.Bits().Data(), 1), nullptr);
  EXPECT_TRUE(headless::ProtocolText().empty());
}

TEST(FilteredBackFftToMod2Pi, OneSidebandGivesTheWrappedPhaseOfTheCarrier) {
  // Fringes with a carrier of 4 periods along x and 1 along y plus a
  // constant phase: integer frequencies, so each sideband is one coefficient.
  // With the forward transform's positive exponent the sideband at +u gives
  // the negated phase, the one at -u the phase itself.
  const int w = 32, h = 16;
  const auto phase = [&](int x, int y) { return kTwoPi * (4.0 * x / w + 1.0 * y / h) + 0.7; };
  DoubleField field(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) field[y][x] = 128.0 + 100.0 * std::cos(phase(x, y));
  field.SetFormat("%.5f");
  const DoubleField spectrum = field.ForwardFft();

  const auto rightHalf = [](int v, int u) { return u > 0 || (u == 0 && v < 0); };
  const auto leftHalf = [](int v, int u) { return u < 0 && v > -8 && v < 8; };
  const FrequencyMask right = FrequencyMask(w, h, 1).SetAll().Keep(rightHalf);
  const FrequencyMask left = FrequencyMask(w, h, 1).SetAll().Keep(leftHalf);
  const FrequencyMask rightInner = FrequencyMask(w, h, -1).SetAll().Keep(rightHalf);
  const FrequencyMask leftInner = FrequencyMask(w, h, -1).SetAll().Keep(leftHalf);
  const std::pair<const FrequencyMask*, double> masks[] = {
      {&right, -1.0}, {&left, 1.0}, {&rightInner, -1.0}, {&leftInner, 1.0}};
  for (const auto& [mask, sign] : masks) {
    ASSERT_EQ(mask->Check(w, spectrum.Height(), 2), 0);
    ByteArray invalid;
    const DoubleField wrapped = spectrum.FilteredBackFftToMod2Pi(mask->Bits(), invalid);
    ASSERT_TRUE(wrapped.IsOk());
    EXPECT_EQ(wrapped.Kind(), 0x1048u);
    EXPECT_EQ(wrapped.Width(), w);
    EXPECT_EQ(wrapped.Height(), h);
    EXPECT_STREQ(wrapped.GetFormat(), "%.5f");
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        EXPECT_LE(std::fabs(wrapped[y][x]), kPi);
        EXPECT_NEAR(std::remainder(wrapped[y][x] - sign * phase(x, y), kTwoPi), 0.0, 1e-10)
            << x << "," << y;
      }
    // The invalid-point mask comes back sized to the field and clear.
    EXPECT_EQ(invalid.Length(), w * h / 8);
    for (int i = 0; i < invalid.Length(); ++i) EXPECT_EQ(invalid[i], 0);
  }
}

TEST(FilteredBackFftToMod2Pi, SmoothPhaseOnACarrier) {
  // A phase bump of 3 rad on a carrier of 8 periods: the sideband around
  // (0, -8) recovers it up to what the band limit cuts off.
  const int w = 64, h = 64;
  const auto bump = [](int x, int y) {
    const double dx = (x - 32) / 12.0, dy = (y - 30) / 14.0;
    return 3.0 * std::exp(-(dx * dx + dy * dy));
  };
  const auto total = [&](int x, int y) { return kTwoPi * 8.0 * x / w + bump(x, y); };
  ByteField image(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image[y][x] = static_cast<unsigned char>(std::lround(127.5 + 120.0 * std::cos(total(x, y))));
  const DoubleField spectrum = image.ForwardFft();
  const FrequencyMask band = FrequencyMask(w, h, 1).SetAll().Keep(
      [](int v, int u) { return u <= -2 && u >= -14 && v >= -8 && v <= 8; });
  ASSERT_EQ(band.Check(w, spectrum.Height(), 2), 0);
  ByteArray invalid;
  const DoubleField wrapped = spectrum.FilteredBackFftToMod2Pi(band.Bits(), invalid);
  ASSERT_TRUE(wrapped.IsOk());
  double worst = 0.0;
  for (int y = 8; y < h - 8; ++y)
    for (int x = 8; x < w - 8; ++x)
      worst = std::max(worst, std::fabs(std::remainder(wrapped[y][x] - total(x, y), kTwoPi)));
  // About 0.01 rad: rounding to 8 bits (half a grey level of an amplitude
  // of 120 moves the phase by up to 0.004 rad) and the cut band.
  EXPECT_LT(worst, 0.02);
}

TEST(FilteredBackFftToMod2Pi, InvalidPointMaskHasTheMaskSizeOfTheField) {
  const FrequencyMask oneSided = FrequencyMask(8, 4, 1).SetAll().Clear(0, 1);
  for (auto [w, h, bytes] :
       {std::tuple<int, int, int>{8, 4, 4}, {4, 4, 2}, {2, 2, 1}, {16, 1, 2}}) {
    const DoubleField spectrum = Sample(Irregular, w, h).ForwardFft();
    const FrequencyMask mask = FrequencyMask(w, h, 1).SetAll().Clear(0, 1);
    ByteArray invalid;
    ASSERT_TRUE(spectrum.FilteredBackFftToMod2Pi(mask.Bits(), invalid).IsOk()) << w << "x" << h;
    EXPECT_EQ(invalid.Length(), bytes) << w << "x" << h;
    EXPECT_TRUE(invalid.FitsSize(w, h));
  }
  // A mask the caller already has is left as it is.
  const DoubleField spectrum = Sample(Irregular, 8, 4).ForwardFft();
  ByteArray mine(9, false);
  for (int i = 0; i < 9; ++i) mine[i] = static_cast<unsigned char>(i);
  ASSERT_TRUE(spectrum.FilteredBackFftToMod2Pi(oneSided.Bits(), mine).IsOk());
  EXPECT_EQ(mine.Length(), 9);
  EXPECT_EQ(mine[8], 8);
}

}  // namespace
