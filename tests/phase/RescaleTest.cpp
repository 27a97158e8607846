/*
 * Tests ByteField rescaling by factor and by target size, with nearest-pixel and bilinear
 * sampling, then its refusals and the extraction of the two interlace fields. The hand-computed
 * cases pin down the rounding rule. The output size is trunc(size * factor + 0.5), and destination
 * index i samples source position i / factor, truncated for the base pixel. A numpy script
 * rebuilds the bilinear formula on its own, including the last column and row that copy their
 * source pixel. The refusal test also calls the RescaleImage kernel directly, which must leave the
 * sizes alone when it returns null.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "data/ByteField.h"
#include "phase/Rescale.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fieldtest::ImageFromRows;
using fieldtest::Pixels;
using fieldtest::PixelsOf;
using fieldtest::Ramp;

namespace {

// Nearest-pixel sampling takes source pixel (trunc(x / fx), trunc(y / fy)). For example,
// {{1,2},{3,4}} by 2 x 1.5 has 4 columns and trunc(2 * 1.5 + 0.5) = 3 rows. Rows 0 and 1 come from
// source row 0, since trunc(1 / 1.5) = 0, and row 2 comes from source row 1.
TEST(Rescale, NearestPixelHandComputed) {
  const struct {
    Pixels in;
    double fx, fy;
    Pixels out;
  } cases[] = {
      // 5 x 5 by 0.5: 3 x 3 (trunc(2.5 + 0.5)); column c samples source column 2c
      {PixelsOf(Ramp(5, 5)), 0.5, 0.5, {{0, 2, 4}, {20, 22, 24}, {40, 42, 44}}},
      {{{1, 2}, {3, 4}}, 2.0, 1.5, {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}}},
      // 1.5: source columns trunc(c / 1.5) = 0, 0, 1, 2, 2
      {{{1, 2, 3}}, 1.5, 1.0, {{1, 1, 2, 3, 3}}},
  };
  for (const auto& c : cases) {
    ByteField f = ImageFromRows(c.in).Rescale(c.fx, c.fy, false);
    ASSERT_TRUE(f.IsOk());
    EXPECT_EQ(PixelsOf(f), c.out) << c.fx << " x " << c.fy;
  }
}

TEST(Rescale, BilinearHandComputed) {
  // Between 0 and 255 at dx = 0.5 in the same row: trunc(127.5 + 0.5) = 128.
  // The last column and the last row copy their source pixel.
  ByteField two = ImageFromRows({{0, 255}, {0, 255}}).Rescale(2.0, 1.0, true);
  // The second row is the last source row, so it copies even at dx = 0.5 and gives 0 where the
  // first row gives 128.
  EXPECT_EQ(PixelsOf(two), (Pixels{{0, 128, 255, 255}, {0, 0, 255, 255}}));

  // 3 x 3 by 1.5 gives 5 x 5; positions 0, 2/3, 4/3, 2, 8/3.
  const ByteField source = ImageFromRows({{0, 60, 120}, {30, 90, 150}, {90, 30, 210}});
  ByteField f = source.Rescale(1.5, 1.5, true);
  ASSERT_EQ(f.Width(), 5);
  ASSERT_EQ(f.Height(), 5);
  const struct {
    int x, y, value;
  } pixels[] = {
      {0, 0, 0},   {1, 0, 40},  // 0 + 60 * 2/3
      {1, 1, 60},               // top 40, bottom 70, 30 * 2/3 + 0.5 + 40 = 60.5
      {2, 1, 100},              // top 80, bottom 110: 100.5
      {2, 2, 103},              // top 110, bottom 90: 110 - 20/3 + 0.5 = 103.8
      {0, 1, 20},               // column 0: 0 + 30 * 2/3 + 0.5 = 20.5
      {3, 1, 120},              // last column: copied
      {1, 3, 90},               // last row: copied
      {4, 4, 210},
  };
  // The field is indexed row first, so p.y selects the row.
  for (const auto& p : pixels) EXPECT_EQ(f[p.y][p.x], p.value) << p.x << "," << p.y;
}

// Random pixels and three factor pairs, covering shrinking, mixed and enlarging. Every output
// pixel must equal the numpy result exactly, so any change in rounding or edge handling shows
// here.
TEST(Rescale, BilinearAgreesWithAnIndependentReference) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  const int w = 13, h = 7;
  ByteField source(w, h, false);
  unsigned state = 12345;
  std::ostringstream list;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A fixed linear congruential sequence keeps the image the same on every run; its top byte
      // becomes the pixel.
      state = state * 1103515245u + 12345u;
      source[y][x] = static_cast<unsigned char>(state >> 24);
      // Builds the comma-separated list that numpy reshapes into the h x w source.
      list << (x || y ? "," : "") << int(source[y][x]);
    }
  const struct { double fx, fy; } factors[] = {{1.7, 0.6}, {0.45, 2.3}, {3.0, 3.0}};
  for (const auto& fac : factors) {
    char args[64];
    // %.17g prints enough digits for Python to read back the same double, so both sides compute
    // from identical factors.
    std::snprintf(args, sizeof args, "%.17g, %.17g", fac.fx, fac.fy);
    const std::string out = testfiles::RunPython(
        "import numpy as np\n"
        "src = np.array([" +
        list.str() + "], dtype=float).reshape(" + std::to_string(h) + ", " + std::to_string(w) +
        ")\n"
        "fx, fy = " +
        args +
        "\n"
        "h, w = src.shape\n"
        "W, H = int(np.trunc(w * fx + 0.5)), int(np.trunc(h * fy + 0.5))\n"
        "px = np.arange(W) / fx; sx = np.trunc(px).astype(int); dx = px - sx\n"
        "py = np.arange(H) / fy; sy = np.trunc(py).astype(int); dy = py - sy\n"
        "SX, SY = np.meshgrid(sx, sy); DX, DY = np.meshgrid(dx, dy)\n"
        "inner = (SX + 1 < w) & (SY + 1 < h)\n"
        "X1 = np.where(inner, SX + 1, SX); Y1 = np.where(inner, SY + 1, SY)\n"
        "a = src[SY, SX]; b = src[SY, X1]; d = src[Y1, SX]; e = src[Y1, X1]\n"
        "top = a + (b - a) * DX; bottom = d + DX * (e - d)\n"
        "out = np.trunc((bottom - top) * DY + 0.5 + top).astype(int)\n"
        "print(W, H)\n"
        "print(' '.join(str(v) for v in out.ravel()))\n");
    std::istringstream in(out);
    int W = 0, H = 0;
    in >> W >> H;
    ByteField f = source.Rescale(fac.fx, fac.fy, true);
    // Sizes are asserted first so that the pixel loop never reads outside f.
    ASSERT_EQ(f.Width(), W);
    ASSERT_EQ(f.Height(), H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        int v = -1;
        in >> v;
        ASSERT_EQ(f[y][x], v) << fac.fx << " x " << fac.fy << " at " << x << "," << y;
      }
  }
}

// Rescaling to a size must give exactly the requested width and height and copy the print format.
// A width of 30000 is accepted here, while 30001 is refused below.
TEST(Rescale, BySizeAndFormat) {
  const struct {
    int w, h, newW, newH;
  } cases[] = {{100, 50, 200, 100}, {7, 3, 10, 11}, {3, 7, 1, 1}, {9, 9, 30000, 2}};
  for (const auto& c : cases) {
    ByteField source = Ramp(c.w, c.h);
    source.SetFormat("%4d");
    for (bool interpolate : {false, true}) {
      ByteField f = source.Rescale(c.newW, c.newH, interpolate);
      ASSERT_TRUE(f.IsOk());
      EXPECT_EQ(f.Width(), c.newW);
      EXPECT_EQ(f.Height(), c.newH);
      EXPECT_STREQ(f.GetFormat(), "%4d");
    }
  }
}

// Zero, negative, non-finite and denormal factors are refused. So are factors whose rounded size
// is 0 or exceeds 30000, for example 6001 * 5 = 30005 columns. Explicit sizes follow the same
// limits, and an empty field is refused as well.
TEST(Rescale, RefusesBadFactorsAndSizes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const ByteField f = Ramp(5, 5);
  const struct {
    double fx, fy;
  } factors[] = {{0, 1},    {1, -1},     {nan, 1},  {1, inf},
                 {-inf, 1}, {1e-310, 1}, {0.05, 1},  // 5 * 0.05 + 0.5 truncates to 0
                 {6001, 1},                          // 30005 columns
                 {1, 1e300}};
  for (const auto& c : factors)
    for (bool interpolate : {false, true})
      EXPECT_FALSE(f.Rescale(c.fx, c.fy, interpolate).IsOk()) << c.fx << " x " << c.fy;
  for (const auto& size : {std::pair<int, int>{0, 5}, {5, -1}, {30001, 5}, {5, INT_MAX}})
    EXPECT_FALSE(f.Rescale(size.first, size.second, false).IsOk());
  EXPECT_FALSE(ByteField().Rescale(2.0, 2.0, false).IsOk());
  // The protocol text stays empty, so none of these refusals writes a message.
  EXPECT_EQ(headless::ProtocolText(), "");  // refusals are silent

  // The kernel leaves the sizes alone when it refuses.
  int w = 5, h = 5;
  // 7000 * 5 = 35000 columns is over the limit, so the kernel returns null. The checks below
  // confirm that w and h still hold 5.
  EXPECT_EQ(RescaleImage(f.Rows(), &w, &h, 7000.0, 1.0, true), nullptr);
  EXPECT_EQ(RescaleImage(nullptr, &w, &h, 1.0, 1.0, true), nullptr);
  EXPECT_EQ(RescaleImage(f.Rows(), nullptr, &h, 1.0, 1.0, true), nullptr);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 5);
  // 5 * 0.5 + 0.5 = 3.0 gives 3 columns, and 5 * 2 + 0.5 truncates to 10 rows. The kernel writes
  // the new sizes through the pointers.
  unsigned char** rows = RescaleImage(f.Rows(), &w, &h, 0.5, 2.0, false);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 10);
  // A ByteField built from the returned rows and the updated sizes must be valid.
  ByteField taken(rows, w, h);
  EXPECT_TRUE(taken.IsOk());
}

// Field 1 holds the even source rows and field 2 the odd ones, in order. A single-row image has no
// second field, and the result is then not ok.
TEST(InterlaceFields, OddAndEvenHeights) {
  const struct {
    int h;
    std::vector<int> field1, field2;  // source rows
  } cases[] = {
      {5, {0, 2, 4}, {1, 3}},
      {4, {0, 2}, {1, 3}},
      {2, {0}, {1}},
      {1, {0}, {}},
  };
  for (const auto& c : cases) {
    ByteField source = Ramp(3, c.h);
    source.SetFormat("%3d");
    const ByteField one = source.ExtractInterlaceField1();
    const ByteField two = source.ExtractInterlaceField2();
    const std::pair<const ByteField*, const std::vector<int>*> fields[] = {{&one, &c.field1},
                                                                           {&two, &c.field2}};
    for (const auto& [field, rowsWanted] : fields) {
      if (rowsWanted->empty()) {
        EXPECT_FALSE(field->IsOk());
        continue;
      }
      ASSERT_EQ(field->Height(), static_cast<int>(rowsWanted->size())) << c.h;
      ASSERT_EQ(field->Width(), 3);
      for (int i = 0; i < field->Height(); ++i)
        for (int x = 0; x < 3; ++x) EXPECT_EQ((*field)[i][x], source[(*rowsWanted)[i]][x]);
      // Each extracted field has the default "%d" format even though the source was set to "%3d".
      EXPECT_STREQ(field->GetFormat(), "%d");  // the format is not taken over
    }
  }
  EXPECT_EQ(headless::ProtocolText(), "");  // a single row's second field is silently empty
  EXPECT_FALSE(ByteField().ExtractInterlaceField1().IsOk());
  EXPECT_FALSE(ByteField().ExtractInterlaceField2().IsOk());
}

}  // namespace
