/*
 * Checks the removal of a least-squares plane Z = a + b X + c Y fitted to the masked, valid pixels
 * of a field. The outcome comes back through an optional status, 0 on success, and one protocol
 * line; a failed fit yields a field that is not IsOk. Invalid pixels are left out of the fit and
 * pass through unchanged. With an area, the plane is still fitted over the whole mask but
 * subtracted only inside that area. One test compares the residuals with numpy's lstsq, and the
 * others cover the failure statuses and the refused inputs.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/ByteArray.h"
#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fieldtest::MaskOf;
using fieldtest::TiltedPlane;

namespace {

// IEEE division gives NaN and infinity, the two kinds of invalid pixel the tests plant.
const double kNaN = 0.0 / 0.0;
const double kInf = 1.0 / 0.0;

TEST(FieldTilt, OfAPlaneLeavesZeros) {
  DoubleField f = TiltedPlane(6, 5);
  // Kind 0x848 is accepted and must come through to the result; kind 0x2048 is refused in the last
  // test.
  f.SetKind(0x848);
  f[0][0] = kNaN;  // masked but invalid: not used for the fit
  f[4][5] = -kInf;
  // Seven masked pixels, given as (x, y). The NaN at (0, 0) and the -inf at (5, 4) drop out, which
  // leaves the five points named in the protocol.
  const ByteArray mask = MaskOf(6, 5, {{0, 0}, {1, 0}, {5, 0}, {2, 2}, {0, 4}, {4, 4}, {5, 4}});
  // Starting at -7 shows that the call wrote the status.
  int status = -7;
  const DoubleField r = f.RemoveFittedLinearTilt(mask, &status);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(headless::ProtocolText(), "\nPlanar Regression from 5 Points: Z =  2 + 3 X + -1 Y");
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      // The two invalid pixels are checked below: they keep their values instead of having the
      // plane subtracted.
      if ((x == 0 && y == 0) || (x == 5 && y == 4)) continue;
      EXPECT_NEAR(r[y][x], 0.0, 1e-12) << x << "," << y;
    }
  EXPECT_TRUE(std::isnan(r[0][0]));
  EXPECT_EQ(r[4][5], -kInf);
  EXPECT_EQ(r.Kind(), 0x848u);
}

TEST(FieldTilt, IsSubtractedInsideTheAreaOnly) {
  // The fit uses masked pixels of the whole field, also outside the area.
  const DoubleField f = TiltedPlane(5, 4);
  const ByteArray mask = MaskOf(5, 4, {{0, 0}, {4, 0}, {0, 3}});
  int status = -7;
  // The corners (3, 2) and (2, 1) are given in reverse and make the area x 2..3, y 1..2. All three
  // masked pixels lie outside it.
  const DoubleField r = f.RemoveFittedLinearTilt(mask, 3, 2, 2, 1, &status);  // corners reversed
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(status, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const bool inside = x >= 2 && x <= 3 && y >= 1 && y <= 2;
      // Outside the area the field is left untouched.
      EXPECT_NEAR(r[y][x], inside ? 0.0 : f[y][x], 1e-12) << x << "," << y;
    }
}

TEST(FieldTilt, AgreesWithNumpyLeastSquares) {
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy is not installed";
  // A rough surface, its masked pixels chosen by a fixed rule.
  const int w = 9, h = 7;
  DoubleField f(w, h, false);
  std::vector<std::pair<int, int>> pixels;
  std::ostringstream points;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      f[y][x] = 0.7 - 0.25 * x + 1.5 * y + std::sin(1.3 * x * y + x) + 0.01 * x * x;
      // Pixels with (7x + 3y) mod 5 == 0 are masked, and the same pixels go into the script as
      // pts, in the same order.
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
  // The script prints the residuals row by row with x fastest, which is the order they are read
  // back in.
  std::istringstream in(testfiles::RunPython(script.str()));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double expected;
      ASSERT_TRUE(in >> expected);
      EXPECT_NEAR(r[y][x], expected, 1e-12) << x << "," << y;
    }
}

TEST(FieldTilt, Statuses) {
  DoubleField f = TiltedPlane(5, 5);
  // NaN at (1, 1) and (2, 2) makes those pixels masked but not valid wherever a case selects them.
  f[1][1] = kNaN;
  f[2][2] = kNaN;
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> pixels;
    int status;
    const char* protocol;
  };
  // Status 1 means fewer than three masked pixels and 2 fewer than three valid ones. Status 3
  // means exactly three valid pixels on a line, 4 more than three valid pixels all on a line, and
  // 0 a usable fit.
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

TEST(FieldTilt, RefusesUnusableInputAndABadArea) {
  DoubleField f = TiltedPlane(5, 5);
  const ByteArray mask = MaskOf(5, 5, {{0, 0}, {4, 0}, {0, 4}});
  int status = -7;
  // Status 5 covers input that cannot be used at all: a mask of the wrong size, an empty mask, an
  // empty field or a refused kind.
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
  // A negative corner is refused as well, and a null status pointer is allowed.
  EXPECT_FALSE(f.RemoveFittedLinearTilt(mask, -1, 0, 4, 4, nullptr).IsOk());  // status optional
  // None of these refusals writes to the protocol.
  EXPECT_TRUE(headless::ProtocolText().empty());
  f.SetKind(0x2048);
  EXPECT_FALSE(f.RemoveFittedLinearTilt(mask, &status).IsOk());
  EXPECT_EQ(status, 5);
}

}  // namespace
