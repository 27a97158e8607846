// Curves through support nodes: straight lines sampled pixel by pixel, the
// not-a-knot spline against scipy on the chord-length parameter, the row
// lookup, and the refusals that keep the sample records intact.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/Curves.h"
#include "support/FieldBuilders.h"
#include "support/TestFiles.h"

using fieldtest::ParseNumbers;
using fieldtest::PyList;

namespace {

using Nodes = std::vector<std::pair<int, int>>;

CurvePoints Curve(const Nodes& nodes) {
  CurvePoints c;
  c.nodes = static_cast<int>(nodes.size());
  for (int i = 0; i < c.nodes && i < kMaxCurveNodes; ++i) {
    c.x[i] = nodes[i].first;
    c.y[i] = nodes[i].second;
  }
  return c;
}

// SplinePoints is large; tests keep it on the heap.
std::unique_ptr<SplinePoints> Sampled(const Nodes& nodes, bool* ok = nullptr) {
  auto out = std::make_unique<SplinePoints>();
  out->count = -7;
  const bool result = SampleCurve(Curve(nodes), out.get());
  if (ok) *ok = result;
  return out;
}

// The chord-length parameter as the sampler builds it (single precision).
std::vector<float> ChordParameter(const Nodes& nodes) {
  std::vector<float> t{0.0f};
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    const double dx = nodes[i].first - nodes[i - 1].first;
    const double dy = nodes[i].second - nodes[i - 1].second;
    t.push_back(t.back() + static_cast<float>(std::sqrt(dx * dx + dy * dy)));
  }
  return t;
}

// A truncated sample agrees with the exact value v: equal to trunc(v), or
// one off where v lies within 1e-3 of an integer (single precision decides).
::testing::AssertionResult TruncatedMatches(int sample, double v) {
  const double whole = std::trunc(v);
  if (sample == static_cast<int>(whole)) return ::testing::AssertionSuccess();
  if (std::fabs(v - std::round(v)) < 1e-3 && std::abs(sample - static_cast<int>(whole)) == 1)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "sample " << sample << " for value " << v;
}

}  // namespace

// Collinear nodes: the spline is the straight line itself, so every sample
// is the straight line's point truncated; m pixel steps give m + 1 samples
// ending at the last node, neighbours at most one step (plus rounding) apart.
TEST(CurvesTest, CollinearNodesSampleTheStraightLine) {
  struct Case {
    Nodes nodes;
    int steps;
  };
  const std::vector<Case> cases = {
      {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 30},              // the even horizontal line
      {{{5, 2}, {5, 9}, {5, 20}, {5, 40}}, 38},               // vertical, uneven spacing
      {{{0, 0}, {6, 3}, {12, 6}, {20, 10}, {40, 20}}, 40},    // shallow diagonal
      {{{-3, 50}, {-9, 38}, {-15, 26}, {-30, -4}}, 54},       // steep, towards negative x and y
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    bool ok = false;
    const auto s = Sampled(c.nodes, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(s->count, c.steps + 1);
    const auto [x0, y0] = c.nodes.front();
    const auto [x1, y1] = c.nodes.back();
    for (int j = 0; j < c.steps; ++j) {
      const double f = static_cast<double>(j) / (c.steps - 1);
      EXPECT_TRUE(TruncatedMatches(s->x[j], x0 + f * (x1 - x0))) << "x of sample " << j;
      EXPECT_TRUE(TruncatedMatches(s->y[j], y0 + f * (y1 - y0))) << "y of sample " << j;
    }
    EXPECT_EQ(s->x[c.steps], x1);
    EXPECT_EQ(s->y[c.steps], y1);
    for (int j = 1; j <= c.steps; ++j) {
      EXPECT_LE(std::abs(s->x[j] - s->x[j - 1]), 2) << j;
      EXPECT_LE(std::abs(s->y[j] - s->y[j - 1]), 2) << j;
    }
  }
}

// The spline of each coordinate against scipy's not-a-knot cubic spline on
// the same chord-length parameter, before and after truncation.
TEST(CurvesTest, SplineMatchesScipyNotAKnot) {
  if (!testfiles::PythonHas("numpy, scipy")) GTEST_SKIP() << "numpy or scipy missing";
  const std::vector<Nodes> curves = {
      {{10, 0}, {14, 12}, {12, 25}, {20, 40}},
      {{0, 0}, {30, 5}, {45, 40}, {20, 70}, {-10, 60}, {-25, 20}},
      {{100, 100}, {101, 130}, {140, 131}, {141, 170}, {200, 171}, {201, 230}, {260, 231},
       {300, 300}, {310, 305}, {500, 301}},
      {{0, 0}, {1, 1}, {2, 0}, {50, 3}},  // very uneven chords
  };
  for (const Nodes& nodes : curves) {
    SCOPED_TRACE(nodes.size());
    const std::vector<float> t = ChordParameter(nodes);
    const int n = static_cast<int>(nodes.size());
    std::vector<int> xs, ys;
    std::vector<double> td;
    int steps = 0;
    for (int i = 0; i < n; ++i) {
      xs.push_back(nodes[i].first);
      ys.push_back(nodes[i].second);
      td.push_back(t[i]);
      if (i > 0)
        steps += std::max(std::abs(xs[i] - xs[i - 1]), std::abs(ys[i] - ys[i - 1]));
    }
    const int m = std::min(steps, kMaxCurveSamples - 1);
    std::vector<double> vx(m), vy(m);
    ASSERT_TRUE(SplineInterpolateValues(xs.data(), t.data(), n, m, vx.data()));
    ASSERT_TRUE(SplineInterpolateValues(ys.data(), t.data(), n, m, vy.data()));

    std::string script =
        "import numpy as np\nfrom scipy.interpolate import CubicSpline\n"
        "t = np.array(" + PyList(td) + ")\n"
        "tau = np.linspace(0.0, t[-1], " + std::to_string(m) + ")\n";
    std::vector<double> xd(xs.begin(), xs.end()), yd(ys.begin(), ys.end());
    script += "for v in (" + PyList(xd) + ", " + PyList(yd) + "):\n"
              "    print(' '.join('%.17g' % s for s in CubicSpline(t, v, bc_type='not-a-knot')(tau)))\n";
    const std::vector<double> ref = ParseNumbers(testfiles::RunPython(script));
    ASSERT_EQ(ref.size(), static_cast<std::size_t>(2 * m));

    const auto s = Sampled(nodes);
    ASSERT_EQ(s->count, m + 1);
    for (int j = 0; j < m; ++j) {
      // Single precision on coordinates of a few hundred pixels.
      EXPECT_NEAR(vx[j], ref[j], 2e-3) << j;
      EXPECT_NEAR(vy[j], ref[m + j], 2e-3) << j;
      EXPECT_TRUE(TruncatedMatches(s->x[j], ref[j])) << j;
      EXPECT_TRUE(TruncatedMatches(s->y[j], ref[m + j])) << j;
    }
  }
}

// Every row from the first to the last node is found: with the tolerance
// of one row that the fits use for any curve, and exactly for a curve that
// never climbs more than one row per step.
TEST(CurvesTest, CrossingsForEveryRowBetweenFirstAndLastNode) {
  struct Case {
    Nodes nodes;
    int tolerance;
  };
  const std::vector<Case> cases = {
      {{{10, 0}, {14, 12}, {12, 25}, {20, 40}}, 1},
      {{{50, 80}, {52, 60}, {47, 30}, {55, 3}}, 1},    // drawn upwards
      {{{0, 5}, {30, 10}, {60, 12}, {90, 20}}, 0},     // shallow: a sample on every row
  };
  for (const Case& c : cases) {
    const auto s = Sampled(c.nodes);
    ASSERT_GT(s->count, 0);
    const int first = std::min(c.nodes.front().second, c.nodes.back().second);
    const int last = std::max(c.nodes.front().second, c.nodes.back().second);
    for (int row = first; row <= last; ++row) {
      int tolerance = c.tolerance;
      const int x = FindCurveX(*s, row, &tolerance);
      ASSERT_GE(x, 0) << "row " << row;
      EXPECT_LE(tolerance, c.tolerance);
      // The column found is that of a sample on the row found.
      bool seen = false;
      for (int j = 0; j < s->count && !seen; ++j)
        seen = s->x[j] == x && std::abs(s->y[j] - row) == tolerance;
      EXPECT_TRUE(seen) << "row " << row;
    }
  }
}

TEST(CurvesTest, FindCurveXTakesTheNearestRowAndTheLowestIndex) {
  SplinePoints s;
  s.count = 6;
  const int xs[] = {11, 12, 13, 14, 15, 16};
  const int ys[] = {9, 5, 3, 5, 9, 3};
  for (int j = 0; j < 6; ++j) {
    s.x[j] = xs[j];
    s.y[j] = ys[j];
  }
  struct Case {
    int row;
    int tolerance;
    int column;
    int found;  // the tolerance afterwards
  };
  const std::vector<Case> cases = {
      {3, 0, 13, 0},         // exact: the first of two samples on the row
      {5, -4, 12, 0},        // an exact row needs no tolerance
      {7, 3, 11, 2},         // missed by 2 both ways: the lower index (row 9) wins
      {7, 1, -1, INT_MIN},   // nothing within one row
      {4, 1, 12, 1},         // rows 3 and 5: sample 1 (row 5) comes first
      {0, 2, -1, INT_MIN},
      {20, 0, -1, INT_MIN},
  };
  for (const Case& c : cases) {
    int tolerance = c.tolerance;
    EXPECT_EQ(FindCurveX(s, c.row, &tolerance), c.column) << c.row;
    EXPECT_EQ(tolerance, c.found) << c.row;
  }
  int tolerance = 5;
  EXPECT_EQ(FindCurveX(s, -1, &tolerance), -1);
  EXPECT_EQ(tolerance, 5);  // unchanged for a negative row
  EXPECT_EQ(FindCurveX(s, 9, nullptr), 11);
  s.count = 0;
  EXPECT_EQ(FindCurveX(s, 9, nullptr), -1);
}

// Repeated nodes add no chord: the curve is that of the distinct nodes and
// holds no meaningless sample; too few distinct nodes are refused.
TEST(CurvesTest, CoincidentNodesArePassedOver) {
  const Nodes distinct = {{0, 0}, {10, 4}, {20, 5}, {30, 0}};
  const Nodes repeated = {{0, 0}, {0, 0}, {10, 4}, {10, 4}, {10, 4}, {20, 5}, {30, 0}, {30, 0}};
  bool ok = false;
  const auto a = Sampled(distinct, &ok);
  ASSERT_TRUE(ok);
  const auto b = Sampled(repeated, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(a->count, b->count);
  for (int j = 0; j < a->count; ++j) {
    EXPECT_EQ(a->x[j], b->x[j]) << j;
    EXPECT_EQ(a->y[j], b->y[j]) << j;
  }
  // A curve that returns to an earlier node is fine; only neighbours coincide.
  EXPECT_TRUE(Sampled({{0, 0}, {10, 10}, {20, 0}, {0, 0}})->count > 0);

  const auto c = Sampled({{0, 0}, {0, 0}, {10, 0}, {20, 3}}, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(c->count, 0);
}

TEST(CurvesTest, RefusedCurvesLeaveNoSamples) {
  Nodes eleven;
  for (int i = 0; i < 11; ++i) eleven.push_back({3 * i, i});
  const std::vector<std::pair<const char*, CurvePoints>> cases = {
      {"three nodes", Curve({{0, 0}, {10, 0}, {20, 0}})},
      {"three pixel steps", Curve({{0, 0}, {1, 0}, {2, 0}, {3, 0}})},
      {"eleven nodes", [&] {
         CurvePoints c = Curve(eleven);
         c.nodes = 11;
         return c;
       }()},
      {"negative node count", [] {
         CurvePoints c = Curve({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
         c.nodes = -1;
         return c;
       }()},
      {"a node beyond the coordinate limit",
       Curve({{0, 0}, {10, 0}, {20, 0}, {kMaxCurveCoordinate + 1, 0}})},
      {"int extremes", Curve({{INT_MIN, 0}, {0, INT_MAX}, {INT_MAX, 0}, {0, INT_MIN}})},
  };
  for (const auto& [name, curve] : cases) {
    auto out = std::make_unique<SplinePoints>();
    out->count = 99;
    EXPECT_FALSE(SampleCurve(curve, out.get())) << name;
    EXPECT_EQ(out->count, 0) << name;
  }
  EXPECT_FALSE(SampleCurve(Curve({{0, 0}, {10, 0}, {20, 0}, {30, 0}}), nullptr));
}

// More pixel steps than samples: 1999 samples along the whole curve and the
// last node as sample 1999, nothing beyond the record.
TEST(CurvesTest, LongCurvesAreCappedAtTheRecordSize) {
  const Nodes nodes = {{0, 0}, {1500, 100}, {3000, 0}, {4500, 100}};
  bool ok = false;
  const auto s = Sampled(nodes, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(s->count, kMaxCurveSamples);
  EXPECT_EQ(s->x[kMaxCurveSamples - 1], 4500);
  EXPECT_EQ(s->y[kMaxCurveSamples - 1], 100);
  EXPECT_LE(s->x[kMaxCurveSamples - 2], 4500);
  EXPECT_GE(s->x[kMaxCurveSamples - 2], 4497);
  for (int j = 1; j < kMaxCurveSamples - 1; ++j) EXPECT_GT(s->x[j], s->x[j - 1]) << j;
}

// Steps longer than an interval: every knot passed moves the evaluation on,
// so a coarse sampling lies on the same spline as a fine one.
TEST(CurvesTest, CoarseSamplingStaysOnTheSpline) {
  const int values[] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 50};
  const float t[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100};
  double coarse[4];
  std::vector<double> fine(100);
  ASSERT_TRUE(SplineInterpolateValues(values, t, 11, 4, coarse));
  ASSERT_TRUE(SplineInterpolateValues(values, t, 11, 100, fine.data()));
  // Both sample the parameters 0, 100/3, 200/3 and 100.
  EXPECT_NEAR(coarse[0], fine[0], 1e-9);
  EXPECT_NEAR(coarse[1], fine[33], 1e-6 * std::fabs(fine[33]) + 1e-6);
  EXPECT_NEAR(coarse[2], fine[66], 1e-6 * std::fabs(fine[66]) + 1e-6);
  EXPECT_NEAR(coarse[3], fine[99], 1e-6 * std::fabs(fine[99]) + 1e-6);
  EXPECT_NEAR(coarse[3], 50.0, 1e-3);
}

TEST(CurvesTest, SplineInterpolateRefusesAndWritesNothing) {
  const int values[] = {0, 10, 20, 30, 40};
  const float good[] = {0, 10, 20, 30, 40};
  const float flat[] = {0, 10, 10, 30, 40};
  const float late[] = {1, 10, 20, 30, 40};
  const float down[] = {0, 10, 5, 30, 40};
  struct Case {
    const char* name;
    const float* t;
    int n;
    int m;
  };
  const std::vector<Case> cases = {
      {"three nodes", good, 3, 10},   {"three samples", good, 5, 3},
      {"equal parameters", flat, 5, 10}, {"parameter not from 0", late, 5, 10},
      {"decreasing parameters", down, 5, 10},
  };
  for (const Case& c : cases) {
    std::vector<int> out(10, -123);
    EXPECT_FALSE(SplineInterpolate(values, c.t, c.n, c.m, out.data())) << c.name;
    for (int v : out) EXPECT_EQ(v, -123) << c.name;
  }
  std::vector<int> big(2000);
  std::vector<int> many(2000);
  std::vector<float> tt(2000);
  for (int i = 0; i < 2000; ++i) tt[i] = static_cast<float>(i);
  EXPECT_FALSE(SplineInterpolate(many.data(), tt.data(), 2000, 10, big.data()));
  EXPECT_TRUE(SplineInterpolate(many.data(), tt.data(), 1999, 10, big.data()));
}
