#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/NumericUtils.h"
#include "data/Services.h"
#include "phase/Assignment.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using Matrix = std::vector<std::vector<std::int64_t>>;

CostMatrix FromRows(const Matrix& m) {
  CostMatrix c(static_cast<int>(m[0].size()), static_cast<int>(m.size()), false);
  for (int i = 0; i < c.Height(); ++i)
    for (int j = 0; j < c.Width(); ++j) c[i][j] = m[i][j];
  return c;
}

// The assigned column of every row, -1 for a row without one; fails the
// test when a row or a column holds more than one mark or a mark is not 1.
std::vector<int> Columns(const ByteField& marks) {
  const int n = marks.Height();
  std::vector<int> column(n, -1);
  std::vector<int> used(n, 0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (marks[i][j] == 0) continue;
      EXPECT_EQ(marks[i][j], 1) << i << "," << j;
      EXPECT_EQ(column[i], -1) << "row " << i << " twice";
      EXPECT_EQ(used[j]++, 0) << "column " << j << " twice";
      column[i] = j;
    }
  }
  return column;
}

std::int64_t Total(const Matrix& m, const std::vector<int>& column) {
  std::int64_t t = 0;
  for (std::size_t i = 0; i < m.size(); ++i) t += m[i][column[i]];
  return t;
}

TEST(MunkresAssignment, HandCases) {
  const struct {
    const char* name;
    Matrix costs;
    std::vector<int> expected;
  } cases[] = {
      {"1x1", {{7}}, {0}},
      {"4 1 / 2 3", {{4, 1}, {2, 3}}, {1, 0}},
      // (i+1)(j+1): the anti-diagonal 3 + 4 + 3 is the only minimum.
      {"products", {{1, 2, 3}, {2, 4, 6}, {3, 6, 9}}, {2, 1, 0}},
      // Every row prefers column 0: the second best decides.
      {"one column wanted", {{0, 10, 20}, {0, 3, 30}, {0, 40, 5}}, {0, 1, 2}},
      // Negative costs are reduced like any other.
      {"negative", {{-5, -1}, {-4, -9}}, {0, 1}},
      // Costs beyond 32 bits.
      {"large", {{4'000'000'000'000LL, 1}, {2, 5'000'000'000'000LL}}, {1, 0}},
  };
  for (const auto& c : cases) {
    CostMatrix costs = FromRows(c.costs);
    const ByteField marks = MunkresAssignment(costs, nullptr);
    ASSERT_TRUE(marks.IsOk()) << c.name;
    EXPECT_EQ(Columns(marks), c.expected) << c.name;
  }
}

TEST(MunkresAssignment, AllEqualCostsGiveTheDiagonal) {
  for (int n : {2, 5, 17}) {
    CostMatrix costs(n, n, false);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) costs[i][j] = 42;
    const ByteField marks = MunkresAssignment(costs, nullptr);
    ASSERT_TRUE(marks.IsOk());
    std::vector<int> diagonal(n);
    for (int i = 0; i < n; ++i) diagonal[i] = i;
    EXPECT_EQ(Columns(marks), diagonal) << n;
  }
}

TEST(MunkresAssignment, RefusesNonSquareAndOutOfRangeMatrices) {
  headless::Reset();
  CostMatrix wide(3, 2, true);
  EXPECT_TRUE(MunkresAssignment(wide, nullptr).IsEmpty());
  EXPECT_EQ(headless::ProtocolText(), "\n Cost-Matrix must be square!");

  headless::Reset();
  CostMatrix empty;
  EXPECT_TRUE(MunkresAssignment(empty, nullptr).IsEmpty());
  EXPECT_EQ(headless::ProtocolText(), "\n Cost-Matrix must be square!");

  headless::Reset();
  CostMatrix huge = FromRows({{0, MaxAssignmentCost(2) + 1}, {1, 2}});
  EXPECT_TRUE(MunkresAssignment(huge, nullptr).IsEmpty());
  EXPECT_EQ(headless::ProtocolText(), "\n Cost-Matrix values out of range!");
  CostMatrix atLimit = FromRows({{0, MaxAssignmentCost(2)}, {-MaxAssignmentCost(2), 2}});
  EXPECT_TRUE(MunkresAssignment(atLimit, nullptr).IsOk());
}

// Random matrices from numpy, solved by scipy's linear_sum_assignment: the
// totals must agree (ties may be broken differently), and the reduced
// matrix must certify the optimum: no negative entry, zeros at the marks.
TEST(MunkresAssignment, TotalsEqualScipyOnRandomMatrices) {
  if (!testfiles::PythonHas("numpy, scipy.optimize")) GTEST_SKIP() << "no numpy/scipy";
  const struct {
    int n;
    long long high;  // costs drawn from 0 .. high - 1
    int seed;
  } cases[] = {{10, 1000, 1}, {37, 10, 2},      {100, 1000000, 3},
               {250, 5, 4},   {500, 100000, 5}, {60, 1LL << 40, 6}};
  for (const auto& c : cases) {
    const std::string script =
        "import numpy as np\n"
        "from scipy.optimize import linear_sum_assignment\n"
        "r = np.random.RandomState(" +
        std::to_string(c.seed) +
        ")\n"
        "n = " +
        std::to_string(c.n) +
        "\n"
        "c = r.randint(0, " +
        std::to_string(c.high) +
        ", size=(n, n), dtype=np.int64)\n"
        "i, j = linear_sum_assignment(c)\n"
        "print(int(c[i, j].sum()))\n"
        "print(' '.join(str(int(v)) for v in c.ravel()))\n";
    const std::string out = testfiles::RunPython(script);
    const std::size_t eol = out.find('\n');
    ASSERT_NE(eol, std::string::npos);
    const long long expected = std::stoll(out.substr(0, eol));
    // Every cost is below 2^53: exact as a double.
    const std::vector<double> values = fieldtest::ParseNumbers(out.substr(eol + 1));
    ASSERT_EQ(values.size(), static_cast<std::size_t>(c.n) * c.n) << c.n;
    Matrix m(c.n, std::vector<std::int64_t>(c.n));
    for (int i = 0; i < c.n; ++i)
      for (int j = 0; j < c.n; ++j)
        m[i][j] = static_cast<std::int64_t>(values[static_cast<std::size_t>(i) * c.n + j]);
    CostMatrix costs = FromRows(m);
    const ByteField marks = MunkresAssignment(costs, nullptr);
    ASSERT_TRUE(marks.IsOk()) << c.n;
    const std::vector<int> column = Columns(marks);
    for (int i = 0; i < c.n; ++i) ASSERT_GE(column[i], 0) << "row " << i << " unassigned";
    EXPECT_EQ(Total(m, column), expected) << "n = " << c.n << ", seed " << c.seed;
    int negative = 0;
    int nonZeroMark = 0;
    for (int i = 0; i < c.n; ++i) {
      for (int j = 0; j < c.n; ++j) negative += costs[i][j] < 0;
      nonZeroMark += costs[i][column[i]] != 0;
    }
    EXPECT_EQ(negative, 0) << c.n;
    EXPECT_EQ(nonZeroMark, 0) << c.n;
  }
}

// The step form written out plainly, the whole matrix updated at every
// adjustment: the reference for the tie-breaks (rows in order, the last
// uncovered zero of the first row that has one).
std::vector<int> PlainStepForm(Matrix c) {
  const int n = static_cast<int>(c.size());
  std::vector<int> star(n, -1), prime(n, -1);
  std::vector<bool> rowCov(n, false), colCov(n, false);
  for (auto& row : c) {
    const std::int64_t low = *std::min_element(row.begin(), row.end());
    for (auto& v : row) v -= low;
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (c[i][j] == 0 && !rowCov[i] && !colCov[j]) {
        star[i] = j;
        rowCov[i] = colCov[j] = true;
      }
  auto starInColumn = [&](int j) {
    for (int i = 0; i < n; ++i)
      if (star[i] == j) return i;
    return -1;
  };
  for (;;) {
    std::fill(rowCov.begin(), rowCov.end(), false);
    std::fill(colCov.begin(), colCov.end(), false);
    std::fill(prime.begin(), prime.end(), -1);
    int k = 0;
    for (int i = 0; i < n; ++i)
      if (star[i] >= 0) colCov[star[i]] = true, ++k;
    if (k == n) return star;
    int r = -1, col = -1;
    for (;;) {
      r = -1;
      for (int i = 0; i < n && r < 0; ++i) {
        if (rowCov[i]) continue;
        for (int j = 0; j < n; ++j)
          if (!colCov[j] && c[i][j] == 0) r = i, col = j;
      }
      if (r < 0) {
        std::int64_t m = INT64_MAX;
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n; ++j)
            if (!rowCov[i] && !colCov[j]) m = std::min(m, c[i][j]);
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n; ++j) c[i][j] += (rowCov[i] ? m : 0) - (colCov[j] ? 0 : m);
        continue;
      }
      prime[r] = col;
      if (star[r] < 0) break;
      rowCov[r] = true;
      colCov[star[r]] = false;
    }
    for (;;) {
      const int s = starInColumn(col);
      star[r] = col;
      if (s < 0) break;
      r = s;
      col = prime[s];
    }
  }
}

TEST(MunkresAssignment, TieBreaksAreThoseOfThePlainStepForm) {
  int seed = -3;
  for (int trial = 0; trial < 60; ++trial) {
    const int n = 2 + trial % 23;
    const int levels = 1 + trial % 4;  // few cost levels: many ties
    Matrix m(n, std::vector<std::int64_t>(n));
    for (auto& row : m)
      for (auto& v : row) v = static_cast<std::int64_t>(RandomUniformLong(&seed) * levels);
    CostMatrix costs = FromRows(m);
    const ByteField marks = MunkresAssignment(costs, nullptr);
    ASSERT_TRUE(marks.IsOk());
    EXPECT_EQ(Columns(marks), PlainStepForm(m)) << "trial " << trial << ", n = " << n;
  }
}

// The number of rows that steps 1 and 2 alone assign: row minima
// subtracted, then the first zero of each row in a column still free.
int GreedyStars(const Matrix& m) {
  const int n = static_cast<int>(m.size());
  std::vector<bool> taken(n, false);
  int stars = 0;
  for (int i = 0; i < n; ++i) {
    std::int64_t low = m[i][0];
    for (int j = 1; j < n; ++j) low = std::min(low, m[i][j]);
    for (int j = 0; j < n; ++j) {
      if (m[i][j] == low && !taken[j]) {
        taken[j] = true;
        ++stars;
        break;
      }
    }
  }
  return stars;
}

TEST(MunkresAssignment, ProgressAndAbortGiveThePartialAssignment) {
  const int n = 40;
  Matrix m(n, std::vector<std::int64_t>(n));
  int seed = -11;
  for (auto& row : m)
    for (auto& v : row) v = static_cast<std::int64_t>(RandomUniformLong(&seed) * 1000);
  const int greedy = GreedyStars(m);
  ASSERT_LT(greedy, n);

  // Without an abort: one update per augmentation from 0 %, then finished.
  headless::Reset();
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Branchcut Minimum Cost Matching", 0, 0, 0);
  CostMatrix costs = FromRows(m);
  ASSERT_TRUE(MunkresAssignment(costs, &frame).IsOk());
  EXPECT_EQ(frame, nullptr);
  const auto& calls = headless::ProgressCalls();
  ASSERT_EQ(calls.size(), static_cast<std::size_t>(n - greedy + 3));
  EXPECT_EQ(calls[1].mode, 1);
  EXPECT_EQ(calls[1].percent, 0);
  EXPECT_EQ(calls[calls.size() - 2].percent, 100);
  EXPECT_EQ(calls.back().mode, 2);
  EXPECT_EQ(calls.back().percent, 100);
  for (std::size_t k = 2; k + 1 < calls.size(); ++k)
    EXPECT_GE(calls[k].percent, calls[k - 1].percent);
  EXPECT_NE(headless::ProtocolText().find("Calculation Finished"), std::string::npos);

  // An abort at the k-th update keeps the stars of the first k - 1
  // augmentations: one assignment more per augmentation.
  for (int k : {1, 2, 5}) {
    headless::Reset();
    frame = nullptr;
    ShowProgress(&frame, "Branchcut Minimum Cost Matching", 0, 0, 0);
    headless::AbortAtUpdate(k);
    CostMatrix again = FromRows(m);
    const ByteField marks = MunkresAssignment(again, &frame);
    ASSERT_TRUE(marks.IsOk()) << k;
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(headless::OpenProgressWindows(), 0);
    int assigned = 0;
    for (int c : Columns(marks)) assigned += c >= 0;
    EXPECT_EQ(assigned, greedy + k - 1) << k;
    EXPECT_NE(headless::ProtocolText().find("Calculation Aborted"), std::string::npos);
  }
}

// The passes over the whole matrix (the range check, the row reduction, the
// starring, the transposes and the reduced matrix at the end) test the
// progress window once per AbortPoll::kAbortPollWork elements, so that an
// abort stops a large matrix there rather than after every pass.
TEST(MunkresAssignment, AnAbortActsWithinThePassesOverTheWholeMatrix) {
  const int n = 2048;
  const long long polls = static_cast<long long>(n) * n / AbortPoll::kAbortPollWork;
  auto modeOneCalls = [] {
    int count = 0;
    for (const headless::ProgressRecord& p : headless::ProgressCalls()) count += p.mode == 1;
    return count;
  };
  // Equal costs: the starring assigns every row, no augmentation reports.
  headless::Reset();
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Branchcut Minimum Cost Matching", 0, 0, 0);
  CostMatrix costs(n, n, true);
  bool aborted = true;
  const ByteField marks = MunkresAssignment(costs, &frame, &aborted);
  EXPECT_FALSE(aborted);
  std::vector<int> diagonal(n);
  for (int i = 0; i < n; ++i) diagonal[i] = i;
  EXPECT_EQ(Columns(marks), diagonal);
  // The range check, the reduction, the starring with the transpose (half
  // a pass each) and the reduced matrix with its transpose.
  EXPECT_GE(modeOneCalls(), 4 * polls);
  EXPECT_EQ(headless::ProgressCalls().back().mode, 2);

  for (int k : {1, 2, 9, 15}) {
    SCOPED_TRACE(k);
    headless::Reset();
    frame = nullptr;
    ShowProgress(&frame, "Branchcut Minimum Cost Matching", 0, 0, 0);
    headless::AbortAtUpdate(k);
    CostMatrix again(n, n, true);
    aborted = false;
    const ByteField partial = MunkresAssignment(again, &frame, &aborted);
    EXPECT_TRUE(aborted);
    // Nothing after the update that found the abort.
    EXPECT_EQ(modeOneCalls(), k);
    EXPECT_EQ(headless::ProgressCalls().back().mode, 1);
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(headless::OpenProgressWindows(), 0);
    ASSERT_TRUE(partial.IsOk());
    int assigned = 0;
    for (int c : Columns(partial)) assigned += c >= 0;
    // Aborted in the range check: no assignment yet.
    if (k == 1) {
      EXPECT_EQ(assigned, 0);
    }
  }
}

}  // namespace
