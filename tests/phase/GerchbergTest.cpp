// Zero padding of 2D data and the Gerchberg fringe extrapolation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "phase/FftOperations.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

DoubleField Numbered(int w, int h) {
  DoubleField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = 1.0 + x + 1000.0 * y;
  return f;
}

// The padded field holds the numbered values at (x0, y0) and 0 elsewhere.
void ExpectPadded(const DoubleField& f, int w, int h, int x0, int y0) {
  for (int y = 0; y < f.Height(); ++y)
    for (int x = 0; x < f.Width(); ++x) {
      const bool inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
      const double expected = inside ? 1.0 + (x - x0) + 1000.0 * (y - y0) : 0.0;
      ASSERT_EQ(f[y][x], expected) << x << "," << y;
    }
}

TEST(ZeroPad, CentresTheFieldInPowersOfTwo) {
  const struct {
    int w, h, minW, minH, newW, newH, x0, y0;
  } cases[] = {
      {100, 60, 0, 0, 128, 64, 14, 2}, {128, 64, 256, 256, 256, 256, 64, 96},
      {99, 50, 0, 0, 128, 64, 14, 7},  {1, 1, 5, 0, 8, 1, 3, 0},
      {3, 2, -7, 3, 4, 4, 0, 1},       {128, 64, 100, 60, 128, 64, 0, 0},
  };
  for (const auto& c : cases) {
    DoubleField f = Numbered(c.w, c.h);
    f.SetKind(Kind2DPhase);
    f.SetFormat("%.2f");
    ASSERT_TRUE(c.minW == 0 && c.minH == 0 ? f.ZeroPad() : f.ZeroPad(c.minW, c.minH));
    ASSERT_EQ(f.Width(), c.newW);
    ASSERT_EQ(f.Height(), c.newH);
    EXPECT_EQ(f.Kind(), Kind2DPhase);
    EXPECT_STREQ(f.GetFormat(), "%.2f");
    ExpectPadded(f, c.w, c.h, c.x0, c.y0);
  }
  // A power-of-two size is left as it is, storage and all.
  DoubleField same = Numbered(128, 64);
  double** rows = same.Rows();
  EXPECT_TRUE(same.ZeroPad());
  EXPECT_EQ(same.Rows(), rows);
  EXPECT_TRUE(headless::ProtocolText().empty());
}

TEST(ZeroPad, RefusesAndLeavesTheFieldUnchanged) {
  // Beyond the side limit of 30000.
  DoubleField wide = Numbered(16385, 1);
  EXPECT_FALSE(wide.ZeroPad());
  EXPECT_EQ(wide.Width(), 16385);
  EXPECT_NE(headless::ProtocolText().find("Invalid Dimension"), std::string::npos);
  DoubleField tall = Numbered(2, 3);
  EXPECT_FALSE(tall.ZeroPad(1, 40000));
  EXPECT_EQ(tall.Height(), 3);
  EXPECT_FALSE(tall.ZeroPad(1, 2147483647));
  ExpectPadded(tall, 2, 3, 0, 0);
  // Frequency data: padding would separate the rows from their Nyquist rows.
  DoubleField spectrum = Numbered(8, 8).ForwardFft();
  ASSERT_TRUE(spectrum.IsOk());
  const double dc = spectrum[0][0];
  EXPECT_FALSE(spectrum.ZeroPad(16, 16));
  EXPECT_EQ(spectrum.Width(), 8);
  EXPECT_EQ(spectrum.Height(), 10);
  EXPECT_EQ(spectrum[0][0], dc);
  EXPECT_FALSE(DoubleField().ZeroPad());
}

// --- Gerchberg fringe extrapolation ---------------------------------------------

ByteField Image(int w, int h, const std::function<double(int, int)>& f) {
  ByteField image(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image[y][x] = static_cast<unsigned char>(std::lround(f(x, y)));
  return image;
}

ByteArray ClearBits(int w, int h) { return ByteArray(static_cast<int>(MaskByteCount(w, h)), true); }

void SetRect(ByteArray& mask, int w, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) SetMaskBit(mask.Data(), static_cast<unsigned>(y * w + x));
}

// A margin +1 frequency mask of a w x h image letting |u| <= bu and |v| <= bv
// through (bu, bv < 0: everything).
ByteArray LowPass(int w, int h, int bu, int bv) {
  const int M = w + 1, N = h + 1;
  ByteArray mask(static_cast<int>(MaskByteCount(M, N)), true);
  if (bu < 0) return mask;
  for (int m = 0; m < N; ++m)
    for (int c = 0; c < M; ++c)
      if (std::abs(c - M / 2) > bu || std::abs(m - N / 2) > bv)
        SetMaskBit(mask.Data(), static_cast<unsigned>(m * M + c));
  return mask;
}

// The test fringes: 4 periods along x and 2 along y on 64 x 64, well inside
// a low pass of 6 x 6 frequencies.
double Fringe(int x, int y) { return std::cos(2 * kPi * (4.0 * x + 2.0 * y) / 64.0); }

TEST(Gerchberg, ContinuesBandLimitedFringesIntoAHole) {
  const int n = 64;
  const ByteField image = Image(n, n, [](int x, int y) { return 128.0 + 100.0 * Fringe(x, y); });
  ByteArray hole = ClearBits(n, n);
  SetRect(hole, n, 28, 28, 35, 35);
  const ByteArray band = LowPass(n, n, 6, 6);
  // The fringes as a greyscale image over their own range -1..1.
  const auto expected = [](int x, int y) {
    return std::min(255.0, std::trunc((Fringe(x, y) + 1.0) * 128.0));
  };
  const auto holeError = [&](int iterations) {
    const ByteField result = image.GerchbergFringeExtrapolation(hole, band, iterations, nullptr);
    EXPECT_TRUE(result.IsOk());
    double worst = 0.0;
    for (int y = 28; y <= 35; ++y)
      for (int x = 28; x <= 35; ++x)
        worst = std::max(worst, std::fabs(result[y][x] - expected(x, y)));
    return worst;
  };
  const double first = holeError(1);
  const double some = holeError(20);
  const double many = holeError(200);
  // One pass only smooths the zero-filled hole (an error of about 116 grey
  // levels); the iterations pull it toward the fringes (about 18 after 20).
  // What is left after 200 is what no band limit can undo: the rounding of
  // the input to whole grey levels, whose in-band part moves the field by
  // about 0.13 of the amplitude 100, shifts the output range by about one
  // grey level, and the output is truncated: at most 2 grey levels.
  EXPECT_GT(first, 40.0);
  EXPECT_LT(some, first);
  EXPECT_LT(many, some);
  EXPECT_LE(many, 2.0);
}

TEST(Gerchberg, OneIterationIsTheBandLimitedFieldAsNumpyMakesIt) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  const int w = 32, h = 16;
  const ByteField image =
      Image(w, h, [](int x, int y) { return 90.0 + 60.0 * std::sin(0.45 * x + 0.3 * y) + 2 * x; });
  ByteArray hole = ClearBits(w, h);
  SetRect(hole, w, 10, 4, 17, 9);
  const ByteArray band = LowPass(w, h, 5, 3);
  const ByteField result = image.GerchbergFringeExtrapolation(hole, band, 1, nullptr);
  ASSERT_TRUE(result.IsOk());
  std::ostringstream script;
  script << "import numpy as np\nimg = np.array([";
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) script << int(image[y][x]) << ",";
  script << "], dtype=float).reshape(" << h << ", " << w << ")\n"
         << "hole = np.zeros((" << h << ", " << w << "), dtype=bool)\n"
         << "hole[4:10, 10:18] = True\n"
            "d = img - img[~hole].mean()\n"
            "d[hole] = 0\n"
            "u = np.fft.fftfreq("
         << w << ") * " << w
         << "\n"
            "v = np.fft.fftfreq("
         << h << ") * " << h
         << "\n"
            "keep = (np.abs(v)[:, None] <= 3) & (np.abs(u)[None, :] <= 5)\n"
            "d = np.real(np.fft.ifft2(np.fft.fft2(d) * keep))\n"
            "lo, hi = d.min(), d.max()\n"
            "g = np.clip(np.trunc((d - lo) * 256 / (hi - lo)), 0, 255)\n"
            "g[d <= lo] = 0\n"
            "g[d >= hi] = 255\n"
            "print(' '.join(str(int(x)) for x in g.ravel()))\n";
  std::istringstream expected(testfiles::RunPython(script.str()));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int grey;
      ASSERT_TRUE(expected >> grey);
      // Truncation may fall either side of a whole grey level.
      EXPECT_NEAR(result[y][x], grey, 1) << x << "," << y;
    }
}

TEST(Gerchberg, NothingMaskedAndEverythingPassing) {
  // The mean-free image over its own range is the image when it spans 0..255.
  const ByteField image = Image(16, 8, [](int x, int y) { return (x * 53 + y * 97) % 256; });
  ByteField full = image.Copy();
  full[0][0] = 0;
  full[7][15] = 255;
  const ByteField result =
      full.GerchbergFringeExtrapolation(ClearBits(16, 8), LowPass(16, 8, -1, -1), 3, nullptr);
  ASSERT_TRUE(result.IsOk());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(result[y][x], full[y][x]) << x << "," << y;
  // 16 x 2 and 16 x 8 images are accepted; so is a mask that removes the
  // zero frequency.
  ByteArray noMean = LowPass(16, 2, -1, -1);
  SetMaskBit(noMean.Data(), 1 * 17 + 8);  // the central bit of the 17 x 3 mask
  ASSERT_EQ(CheckFrequencyMask(16, 3, noMean.Data(), noMean.Length(), 1), -123);
  EXPECT_TRUE(Image(16, 2, [](int x, int) { return x; })
                  .GerchbergFringeExtrapolation(ClearBits(16, 2), noMean, 1, nullptr)
                  .IsOk());
}

TEST(Gerchberg, Refusals) {
  const ByteField image = Image(8, 8, [](int x, int y) { return 10 * x + y; });
  const ByteArray fringe = ClearBits(8, 8);
  const ByteArray band = LowPass(8, 8, 2, 2);
  // A frequency mask that is not symmetric (code 9) or of no geometry (3).
  ByteArray lopsided = LowPass(8, 8, 2, 2);
  ClearMaskBit(lopsided.Data(), 4 * 9 + 7);  // (v, u) = (0, 3) passes, (0, -3) not
  ASSERT_EQ(CheckFrequencyMask(8, 10, lopsided.Data(), lopsided.Length(), 1), 9);
  EXPECT_FALSE(image.GerchbergFringeExtrapolation(fringe, lopsided, 3, nullptr).IsOk());
  const ByteArray tooShort(2, true);
  EXPECT_FALSE(image.GerchbergFringeExtrapolation(fringe, tooShort, 3, nullptr).IsOk());
  // No power of two, no iteration, masks that are missing or too short.
  const ByteField six = Image(6, 8, [](int x, int) { return x; });
  EXPECT_FALSE(six.GerchbergFringeExtrapolation(ClearBits(6, 8), band, 3, nullptr).IsOk());
  EXPECT_FALSE(image.GerchbergFringeExtrapolation(fringe, band, 0, nullptr).IsOk());
  EXPECT_FALSE(image.GerchbergFringeExtrapolation(ByteArray(), band, 3, nullptr).IsOk());
  EXPECT_FALSE(image.GerchbergFringeExtrapolation(fringe, ByteArray(), 3, nullptr).IsOk());
  EXPECT_FALSE(image.GerchbergFringeExtrapolation(ClearBits(8, 7), band, 3, nullptr).IsOk());
  // Nothing measured: nothing to continue.
  ByteArray all = ClearBits(8, 8);
  SetRect(all, 8, 0, 0, 7, 7);
  EXPECT_FALSE(image.GerchbergFringeExtrapolation(all, band, 3, nullptr).IsOk());
  EXPECT_FALSE(ByteField().GerchbergFringeExtrapolation(fringe, band, 3, nullptr).IsOk());
  EXPECT_TRUE(headless::ProgressCalls().empty());
  EXPECT_TRUE(headless::ProtocolText().empty());
}

TEST(Gerchberg, ReportsProgressIntoAnOpenFrame) {
  const ByteField image = Image(8, 8, [](int x, int y) { return 10 * x + y; });
  ByteArray hole = ClearBits(8, 8);
  SetRect(hole, 8, 3, 3, 4, 4);
  const ByteArray band = LowPass(8, 8, 2, 2);

  // No frame, or a frame pointer that is null: no progress at all.
  ProgressFrame* frame = nullptr;
  EXPECT_TRUE(image.GerchbergFringeExtrapolation(hole, band, 4, &frame).IsOk());
  EXPECT_TRUE(image.GerchbergFringeExtrapolation(hole, band, 4, nullptr).IsOk());
  EXPECT_TRUE(headless::ProgressCalls().empty());

  ShowProgress(&frame, "Gerchberg Fringe Extrapolation", 0, 0, 3, "", "", "");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(image.GerchbergFringeExtrapolation(hole, band, 4, &frame).IsOk());
  EXPECT_EQ(frame, nullptr);
  const auto& calls = headless::ProgressCalls();
  ASSERT_EQ(calls.size(), 6u);  // the opening, four iterations, the finish
  for (int i = 0; i < 4; ++i) {
    const auto& call = calls[1 + i];
    EXPECT_EQ(call.mode, 1);
    EXPECT_EQ(call.title, "");
    EXPECT_EQ(call.percent, 25 * (i + 1));
    ASSERT_EQ(call.lines.size(), 3u);
    char line[64];
    std::snprintf(line, sizeof line, "Working  at  Iteration Nr.:  %8d", i + 1);
    EXPECT_EQ(call.lines[0], line);
    EXPECT_EQ(call.lines[1].rfind("Elapsed  Calculation  Time:  00:00:0", 0), 0u) << call.lines[1];
  }
  // Before the first iteration nothing can be estimated.
  EXPECT_EQ(calls[1].lines[2], "Remaining Calculation Time:  99:59:59");
  EXPECT_EQ(calls[5].mode, 2);
  EXPECT_EQ(calls[5].percent, 100);
  EXPECT_NE(headless::ProtocolText().find("Calculation Finished"), std::string::npos);
}

TEST(Gerchberg, AbortEndsTheIterationsEarly) {
  const ByteField image = Image(8, 8, [](int x, int y) { return 10 * x + y; });
  ByteArray hole = ClearBits(8, 8);
  SetRect(hole, 8, 3, 3, 4, 4);
  const ByteArray band = LowPass(8, 8, 2, 2);
  headless::AbortAtUpdate(3);
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Gerchberg Fringe Extrapolation", 0, 0, 3, "", "", "");
  const ByteField result = image.GerchbergFringeExtrapolation(hole, band, 10, &frame);
  // The image of the field reached after two iterations.
  ASSERT_TRUE(result.IsOk());
  EXPECT_EQ(frame, nullptr);
  const auto& calls = headless::ProgressCalls();
  ASSERT_EQ(calls.size(), 4u);  // the opening and three updates, no finish
  EXPECT_EQ(calls.back().mode, 1);
  EXPECT_EQ(calls.back().percent, 30);
  EXPECT_NE(headless::ProtocolText().find("Calculation Aborted (30%)"), std::string::npos);
  EXPECT_EQ(headless::OpenProgressWindows(), 0);
}

}  // namespace
