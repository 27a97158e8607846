#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/ByteArray.h"
#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fieldtest::FromRows;
using fieldtest::Grid;
using fieldtest::MaskOf;
using fieldtest::Values;

namespace {

// w x h samples of z = 2 + 3x - y.
DoubleField TiltedPlane(int w, int h) {
  DoubleField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = 2.0 + 3.0 * x - y;
  return f;
}

const double kNaN = 0.0 / 0.0;
const double kInf = 1.0 / 0.0;

// --- Three-point tilt removal ----------------------------------------------------

TEST(DoubleFieldEditing, ThreePointTiltOfAPlaneLeavesZeros) {
  DoubleField f = TiltedPlane(5, 4);
  f.SetKind(0x848);
  f.SetFormat("%.3f");
  f[3][4] = kNaN;
  const DoubleField r = f.RemoveLinearTilt(0, 0, 4, 1, 2, 3);
  ASSERT_TRUE(r.IsOk());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      if (x == 4 && y == 3) continue;
      EXPECT_EQ(r[y][x], 0.0) << x << "," << y;
    }
  EXPECT_TRUE(std::isnan(r[3][4]));  // an invalid value stays invalid
  EXPECT_EQ(r.Kind(), 0x848u);
  EXPECT_STREQ(r.GetFormat(), "%.3f");
  EXPECT_EQ(f[1][1], 4.0);  // the source is unchanged
}

TEST(DoubleFieldEditing, ThreePointTiltInsideAnAreaOnly) {
  // Values 10 * y + x; the plane through (0,0)=0, (2,0)=2, (0,2)=20 is the
  // field itself. The area is given with its corners reversed.
  Grid g(3, std::vector<double>(4));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) g[y][x] = 10.0 * y + x;
  g[1][2] = 40.0;  // off the plane: keeps its distance to it
  const DoubleField f = FromRows(g);
  const DoubleField r = f.RemoveLinearTilt(0, 0, 2, 0, 0, 2, 3, 1, 1, 2);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(Values(r), (Grid{{0, 1, 2, 3}, {10, 0, 28, 0}, {20, 0, 0, 0}}));
}

TEST(DoubleFieldEditing, ThreePointTiltRefusals) {
  DoubleField f = TiltedPlane(4, 4);
  f[2][2] = kInf;
  struct Case {
    const char* name;
    int x1, y1, x2, y2, x3, y3;
  };
  const Case cases[] = {
      {"one row", 0, 1, 2, 1, 3, 1},          {"one diagonal", 0, 0, 1, 1, 3, 3},
      {"two equal pixels", 0, 0, 0, 0, 3, 1}, {"an invalid value", 0, 0, 2, 2, 3, 0},
      {"a pixel outside", 0, 0, 4, 0, 0, 3},  {"a negative pixel", 0, -1, 3, 0, 0, 3},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(f.RemoveLinearTilt(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3).IsOk()) << c.name;
  EXPECT_FALSE(f.RemoveLinearTilt(0, 0, 3, 0, 0, 3, 0, 0, 4, 3).IsOk()) << "area too wide";
  EXPECT_TRUE(f.RemoveLinearTilt(0, 0, 3, 0, 0, 3).IsOk());
  f.SetKind(0x2048);
  EXPECT_FALSE(f.RemoveLinearTilt(0, 0, 3, 0, 0, 3).IsOk()) << "frequency data";
  EXPECT_FALSE(DoubleField().RemoveLinearTilt(0, 0, 3, 0, 0, 3).IsOk());
}

// --- Fitted tilt removal --------------------------------------------------------

TEST(DoubleFieldEditing, FittedTiltOfAPlaneLeavesZeros) {
  DoubleField f = TiltedPlane(6, 5);
  f.SetKind(0x848);
  f[0][0] = kNaN;  // masked but invalid: not used for the fit
  f[4][5] = -kInf;
  const ByteArray mask = MaskOf(6, 5, {{0, 0}, {1, 0}, {5, 0}, {2, 2}, {0, 4}, {4, 4}, {5, 4}});
  int status = -7;
  const DoubleField r = f.RemoveFittedLinearTilt(mask, &status);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(headless::ProtocolText(), "\nPlanar Regression from 5 Points: Z =  2 + 3 X + -1 Y");
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      if ((x == 0 && y == 0) || (x == 5 && y == 4)) continue;
      EXPECT_NEAR(r[y][x], 0.0, 1e-12) << x << "," << y;
    }
  EXPECT_TRUE(std::isnan(r[0][0]));
  EXPECT_EQ(r[4][5], -kInf);
  EXPECT_EQ(r.Kind(), 0x848u);
}

TEST(DoubleFieldEditing, FittedTiltIsSubtractedInsideTheAreaOnly) {
  // The fit uses masked pixels of the whole field, also outside the area.
  const DoubleField f = TiltedPlane(5, 4);
  const ByteArray mask = MaskOf(5, 4, {{0, 0}, {4, 0}, {0, 3}});
  int status = -7;
  const DoubleField r = f.RemoveFittedLinearTilt(mask, 3, 2, 2, 1, &status);  // corners reversed
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(status, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const bool inside = x >= 2 && x <= 3 && y >= 1 && y <= 2;
      EXPECT_NEAR(r[y][x], inside ? 0.0 : f[y][x], 1e-12) << x << "," << y;
    }
}

TEST(DoubleFieldEditing, FittedTiltAgreesWithNumpyLeastSquares) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy is not installed";
  // A rough surface, its masked pixels chosen by a fixed rule.
  const int w = 9, h = 7;
  DoubleField f(w, h, false);
  std::vector<std::pair<int, int>> pixels;
  std::ostringstream points;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      f[y][x] = 0.7 - 0.25 * x + 1.5 * y + std::sin(1.3 * x * y + x) + 0.01 * x * x;
      if ((x * 7 + y * 3) % 5 != 0) continue;
      pixels.push_back({x, y});
      points << "(" << x << "," << y << "),";
    }
  int status = -7;
  const DoubleField r = f.RemoveFittedLinearTilt(MaskOf(w, h, pixels), &status);
  ASSERT_TRUE(r.IsOk());
  ASSERT_EQ(status, 0);
  std::ostringstream script;
  script.precision(17);
  script << "import numpy as np, math\n"
         << "w, h = " << w << ", " << h << "\n"
         << "f = np.array([[0.7 - 0.25 * x + 1.5 * y + math.sin(1.3 * x * y + x) + 0.01 * x * x"
         << " for x in range(w)] for y in range(h)])\n"
         << "pts = [" << points.str() << "]\n"
         << "A = np.array([[1.0, x, y] for x, y in pts])\n"
         << "z = np.array([f[y][x] for x, y in pts])\n"
         << "a, b, c = np.linalg.lstsq(A, z, rcond=None)[0]\n"
         << "for y in range(h):\n"
         << "    print(' '.join(repr(float(f[y][x] - (a + b * x + c * y))) for x in range(w)))\n";
  std::istringstream in(testfiles::RunPython(script.str()));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double expected;
      ASSERT_TRUE(in >> expected);
      EXPECT_NEAR(r[y][x], expected, 1e-12) << x << "," << y;
    }
}

TEST(DoubleFieldEditing, FittedTiltStatuses) {
  DoubleField f = TiltedPlane(5, 5);
  f[1][1] = kNaN;
  f[2][2] = kNaN;
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> pixels;
    int status;
    const char* protocol;
  };
  const Case cases[] = {
      {"two masked pixels",
       {{0, 0}, {4, 4}},
       1,
       "\nPlanar Regression failed: Less than 3 pixels masked"},
      {"two of three masked pixels valid",
       {{0, 0}, {1, 1}, {3, 0}},
       2,
       "\nPlanar Regression failed: Less than 3 valid pixels masked"},
      {"three valid on a diagonal",
       {{0, 0}, {1, 1}, {3, 3}, {4, 4}},
       3,
       "\nPlanar Regression failed: The 3 masked pixels are on a line"},
      {"three valid on a column",
       {{2, 0}, {2, 3}, {2, 4}},
       3,
       "\nPlanar Regression failed: The 3 masked pixels are on a line"},
      {"three on a diagonal and one off it",
       {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {0, 4}, {2, 2}},
       0,
       nullptr},
      {"four on a line",
       {{0, 4}, {1, 3}, {3, 1}, {4, 0}},
       4,
       "\n Invalid pixel selection - plane could not be calculated."},
      {"five on a row",
       {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}},
       4,
       "\n Invalid pixel selection - plane could not be calculated."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::Reset();
    int status = -7;
    const DoubleField r = f.RemoveFittedLinearTilt(MaskOf(5, 5, c.pixels), &status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(r.IsOk(), c.status == 0);
    if (c.protocol) {
      EXPECT_EQ(headless::ProtocolText(), c.protocol);
    }
  }
}

TEST(DoubleFieldEditing, FittedTiltRefusesUnusableInputAndABadArea) {
  DoubleField f = TiltedPlane(5, 5);
  const ByteArray mask = MaskOf(5, 5, {{0, 0}, {4, 0}, {0, 4}});
  int status = -7;
  EXPECT_FALSE(f.RemoveFittedLinearTilt(ByteArray(3, true), &status).IsOk());
  EXPECT_EQ(status, 5) << "a mask one byte short";
  EXPECT_FALSE(f.RemoveFittedLinearTilt(ByteArray(), &status).IsOk());
  EXPECT_EQ(status, 5);
  EXPECT_FALSE(DoubleField().RemoveFittedLinearTilt(mask, &status).IsOk());
  EXPECT_EQ(status, 5);
  // A bad area is a failure of its own, not a success.
  EXPECT_FALSE(f.RemoveFittedLinearTilt(mask, 0, 0, 5, 4, &status).IsOk());
  EXPECT_EQ(status, DoubleField::TiltFitBadArea);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(f.RemoveFittedLinearTilt(mask, -1, 0, 4, 4, nullptr).IsOk());  // status optional
  EXPECT_TRUE(headless::ProtocolText().empty());
  f.SetKind(0x2048);
  EXPECT_FALSE(f.RemoveFittedLinearTilt(mask, &status).IsOk());
  EXPECT_EQ(status, 5);
}

// --- Resize ---------------------------------------------------------------------

TEST(DoubleFieldEditing, ResizeEnlargesByRepeatingValues) {
  DoubleField f(4, 5, false);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 4; ++x) f[y][x] = 10 * y + x;
  f.SetKind(0xC048);
  f.SetFormat("%.1f");
  ASSERT_TRUE(f.Resize(2, 3));
  ASSERT_EQ(f.Width(), 8);
  ASSERT_EQ(f.Height(), 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(f[y][x], 10 * (y / 3) + x / 2) << x << "," << y;
  EXPECT_EQ(f.Kind(), 0xC048u);
  EXPECT_STREQ(f.GetFormat(), "%.1f");
}

TEST(DoubleFieldEditing, ResizeShrinksToBlockMeans) {
  DoubleField f(5, 5, false);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) f[y][x] = 5 * y + x;
  f[4][4] = kNaN;  // in the dropped last row and column
  ASSERT_TRUE(f.Resize(-2, -2));
  // The means of the 2 x 2 blocks of the top-left 4 x 4 values.
  EXPECT_EQ(Values(f), (Grid{{3, 5}, {13, 15}}));

  DoubleField g = FromRows({{1, kNaN, 3, 4, 5, 6}});
  ASSERT_TRUE(g.Resize(-3, -1));
  EXPECT_TRUE(std::isnan(g[0][0]));  // an invalid value spoils its block
  EXPECT_EQ(g[0][1], 5.0);
}

TEST(DoubleFieldEditing, ResizeRefusalsLeaveTheFieldUnchanged) {
  const Grid original = {{1, 2, 3}, {4, 5, 6}};
  struct Case {
    const char* name;
    int fx, fy;
    bool protocol;
  };
  const Case cases[] = {
      {"mixed signs", 2, -2, false},
      {"mixed signs", -1, 1, false},
      {"a zero factor", 0, 2, false},
      {"shrunk to nothing", -4, -1, true},
      {"too large", 10001, 1, true},
      {"beyond int", INT_MAX, INT_MAX, true},
      {"the most negative int", INT_MIN, INT_MIN, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::Reset();
    DoubleField f = FromRows(original);
    EXPECT_FALSE(f.Resize(c.fx, c.fy));
    EXPECT_EQ(Values(f), original);
    EXPECT_EQ(!headless::ProtocolText().empty(), c.protocol) << headless::ProtocolText();
  }
  headless::Reset();
  DoubleField f = FromRows(original);
  EXPECT_FALSE(f.Resize(-4, -1));
  EXPECT_EQ(headless::ProtocolText(),
            "\nInvalid Dimension Encountered for 2D Data (width = 0, height = 2");
  f.SetKind(0x2048);
  EXPECT_FALSE(f.Resize(2, 2));
  EXPECT_FALSE(f.Resize(1, 1));
  EXPECT_FALSE(DoubleField().Resize(1, 1));
}

// --- Setting and transforming values ------------------------------------------

TEST(DoubleFieldEditing, SetValueWithMarkers) {
  const Grid original = {{1, 9, 3}, {kNaN, 5, -2}};
  DoubleField f = FromRows(original);
  ASSERT_TRUE(f.SetValue(MaxMarker, 1, 1, 2, 1));  // the rectangle's largest valid value
  EXPECT_TRUE(std::isnan(f[1][0]));
  EXPECT_EQ(f[1][1], 5.0);
  EXPECT_EQ(f[1][2], 5.0);
  EXPECT_EQ(f[0][1], 9.0);
  ASSERT_TRUE(f.SetValue(MinMarker, 0, 0, 3, 1));
  EXPECT_EQ(Values(f)[0], (std::vector<double>{1, 1, 1}));
  // No valid value in the rectangle: it is filled with the invalid value.
  ASSERT_TRUE(f.SetValue(MaxMarker, 0, 1, 1, 1));
  EXPECT_TRUE(std::isnan(f[1][0]));
  ASSERT_TRUE(f.SetValue(7.5));
  EXPECT_EQ(Values(f), (Grid{{7.5, 7.5, 7.5}, {7.5, 7.5, 7.5}}));
  EXPECT_FALSE(f.SetValue(0, 1, 0, 3, 1));
  EXPECT_FALSE(f.SetValue(0, 0, 0, 0, 1));
  EXPECT_FALSE(f.SetValue(0, -1, 0, 1, 1));
  EXPECT_FALSE(DoubleField().SetValue(0));
  EXPECT_EQ(Values(f), (Grid{{7.5, 7.5, 7.5}, {7.5, 7.5, 7.5}}));
}

double Square(double v) { return v * v; }

TEST(DoubleFieldEditing, ApplyFunctionAndModulus) {
  DoubleField f = FromRows({{-2, 3, -4}, {-kInf, -0.5, kNaN}});
  ASSERT_TRUE(f.ApplyFunction(Square, 1, 1, 0, 0));  // corners reversed
  EXPECT_EQ(f[0][0], 4.0);
  EXPECT_EQ(f[0][1], 9.0);
  EXPECT_EQ(f[1][0], kInf);
  EXPECT_EQ(f[1][1], 0.25);
  EXPECT_EQ(f[0][2], -4.0);
  ASSERT_TRUE(f.Modulus());
  EXPECT_EQ(f[0][2], 4.0);
  EXPECT_TRUE(std::isnan(f[1][2]));
  ASSERT_TRUE(f.ApplyFunction([](double v) { return std::sqrt(v); }));
  EXPECT_EQ(f[0][1], 3.0);
  EXPECT_FALSE(f.ApplyFunction(nullptr));
  EXPECT_FALSE(f.ApplyFunction(Square, 0, 0, 3, 1));
  EXPECT_FALSE(f.Modulus(0, 0, 0, 2));
  EXPECT_FALSE(DoubleField().Modulus());

  DoubleField g = FromRows({{-1, -2}, {-3, -4}});
  ASSERT_TRUE(g.Modulus(1, 1, 1, 0));
  EXPECT_EQ(Values(g), (Grid{{-1, 2}, {-3, 4}}));
}

TEST(DoubleFieldEditing, GetRowData) {
  DoubleField f = FromRows({{1, 2, 3}, {4, kNaN, 6}}, 0x1048);
  f.SetFormat("%.2e");
  const DoubleArray row = f.GetRowData(1);
  ASSERT_EQ(row.Length(), 3);
  EXPECT_EQ(row[0], 4.0);
  EXPECT_TRUE(std::isnan(row[1]));
  EXPECT_EQ(row[2], 6.0);
  EXPECT_EQ(row.Kind(), 0x88u);
  EXPECT_STREQ(row.Format().Get(), "%.2e");
  EXPECT_FALSE(f.GetRowData(2).IsOk());
  EXPECT_FALSE(f.GetRowData(-1).IsOk());
  EXPECT_FALSE(DoubleField().GetRowData(0).IsOk());
}

}  // namespace
