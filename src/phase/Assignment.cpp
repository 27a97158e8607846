// The Hungarian method in its classic step form, with the matrix kept
// lazily: the value of element (i, j) is its reduced cost plus the amounts
// that the adjustments added to row i and to column j. An adjustment then
// costs O(n) instead of O(n^2), and for every uncovered row the smallest
// value over the uncovered columns (and the last column holding it) is kept
// up to date, so that finding the next uncovered zero costs O(n). The
// choices are exactly those of the step form: rows in order, the last
// uncovered zero of the first row that has one.
#include "phase/Assignment.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <new>

#include "data/LineWalk.h"
#include "data/Services.h"

namespace {

using Cost = std::int64_t;
constexpr Cost kCostMax = std::numeric_limits<Cost>::max();
// The row and column amounts stay within this magnitude; with costs within
// MaxAssignmentCost, value = cost + row amount + column amount cannot
// overflow.
constexpr Cost kAmountLimit = kCostMax / 4;

template <class T>
std::unique_ptr<T[]> NewArray(int n) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<std::size_t>(n)]);
}

class Hungarian {
 public:
  Hungarian(Cost* const* c, int n) : c_(c), n_(n) {}

  bool Allocate() {
    rowCovered_ = NewArray<unsigned char>(n_);
    starCol_ = NewArray<int>(n_);
    starRow_ = NewArray<int>(n_);
    primeCol_ = NewArray<int>(n_);
    rowAdd_ = NewArray<Cost>(n_);
    colAdd_ = NewArray<Cost>(n_);
    rowMin_ = NewArray<Cost>(n_);
    rowArg_ = NewArray<int>(n_);
    uncovered_ = NewArray<int>(n_);
    return rowCovered_ && starCol_ && starRow_ && primeCol_ && rowAdd_ && colAdd_ && rowMin_ &&
           rowArg_ && uncovered_;
  }

  // Steps 1 to 6; false when an adjustment would leave the safe range.
  // aborted tells whether the progress window stopped the method.
  bool Run(ProgressFrame** progress, bool* aborted) {
    *aborted = false;
    for (int i = 0; i < n_; ++i) {
      starCol_[i] = starRow_[i] = primeCol_[i] = -1;
      rowAdd_[i] = colAdd_[i] = 0;
    }
    ReduceRows();
    StarGreedily();
    int k0 = -1;
    for (;;) {
      // Step 3: the columns holding a star are covered.
      int k = 0;
      for (int j = 0; j < n_; ++j) k += starRow_[j] >= 0;
      if (k0 < 0) k0 = k;
      const int percent = n_ == k0 ? 100 : 100 - (n_ - k) * 100 / (n_ - k0);
      if (progress && *progress && ShowProgress(progress, "", 1, percent, 0) != 0) {
        *aborted = true;
        return true;
      }
      if (k == n_) return true;
      int row = 0;
      int col = 0;
      if (!FindAugmentingPrime(&row, &col)) return false;
      Augment(row, col);
    }
  }

  // The reduced matrix written back into the costs.
  void StoreReducedMatrix() const {
    for (int i = 0; i < n_; ++i)
      for (int j = 0; j < n_; ++j) c_[i][j] += rowAdd_[i] + colAdd_[j];
  }

  int StarColumn(int row) const { return starCol_[row]; }

 private:
  Cost Value(int i, int j) const { return c_[i][j] + rowAdd_[i] + colAdd_[j]; }

  // Step 1: from every row its minimum is subtracted.
  void ReduceRows() {
    for (int i = 0; i < n_; ++i) {
      Cost* row = c_[i];
      Cost m = row[0];
      for (int j = 1; j < n_; ++j)
        if (row[j] < m) m = row[j];
      for (int j = 0; j < n_; ++j) row[j] -= m;
    }
  }

  // Step 2: rows in order, columns in order, a zero in an uncovered row and
  // column is starred (its row is then covered, so the row is done).
  void StarGreedily() {
    for (int i = 0; i < n_; ++i) {
      for (int j = 0; j < n_; ++j) {
        if (c_[i][j] == 0 && starRow_[j] < 0) {
          starCol_[i] = j;
          starRow_[j] = i;
          break;
        }
      }
    }
  }

  // Lowers the smallest uncovered value of row r by the element of the
  // newly uncovered column j; among equal values the last column counts.
  void Offer(int r, int j) {
    const Cost a = Value(r, j);
    if (a < rowMin_[r] || (a == rowMin_[r] && j > rowArg_[r])) {
      rowMin_[r] = a;
      rowArg_[r] = j;
    }
  }

  // Steps 4 and 6 of one phase, from the covers of step 3 until a primed
  // zero whose row holds no star is found.
  bool FindAugmentingPrime(int* primeRow, int* primeColumn) {
    int uncoveredCount = 0;
    for (int j = 0; j < n_; ++j)
      if (starRow_[j] < 0) uncovered_[uncoveredCount++] = j;
    for (int i = 0; i < n_; ++i) {
      rowCovered_[i] = 0;
      primeCol_[i] = -1;
      rowMin_[i] = kCostMax;
      rowArg_[i] = -1;
      for (int t = 0; t < uncoveredCount; ++t) Offer(i, uncovered_[t]);
    }
    for (;;) {
      // Step 4: the first row with an uncovered zero, its last such column.
      int row = -1;
      for (int i = 0; i < n_; ++i) {
        if (!rowCovered_[i] && rowMin_[i] == 0) {
          row = i;
          break;
        }
      }
      if (row < 0) {
        if (!Adjust(uncoveredCount)) return false;
        continue;
      }
      const int col = rowArg_[row];
      primeCol_[row] = col;
      const int starred = starCol_[row];
      if (starred < 0) {
        *primeRow = row;
        *primeColumn = col;
        return true;
      }
      rowCovered_[row] = 1;
      uncovered_[uncoveredCount++] = starred;
      for (int i = 0; i < n_; ++i)
        if (!rowCovered_[i]) Offer(i, starred);
    }
  }

  // Step 6: m, the smallest uncovered value, is added to the covered rows
  // and subtracted from the uncovered columns.
  bool Adjust(int uncoveredCount) {
    Cost m = kCostMax;
    for (int i = 0; i < n_; ++i)
      if (!rowCovered_[i] && rowMin_[i] < m) m = rowMin_[i];
    for (int i = 0; i < n_; ++i) {
      if (rowCovered_[i]) {
        if (rowAdd_[i] > kAmountLimit - m) return false;
        rowAdd_[i] += m;
      } else {
        rowMin_[i] -= m;
      }
    }
    for (int t = 0; t < uncoveredCount; ++t) {
      Cost& a = colAdd_[uncovered_[t]];
      if (a < -kAmountLimit + m) return false;
      a -= m;
    }
    return true;
  }

  // Step 5: along the alternating path from the primed zero, every primed
  // zero becomes a star and every star on it is removed.
  void Augment(int row, int col) {
    for (;;) {
      const int next = starRow_[col];
      starRow_[col] = row;
      starCol_[row] = col;
      if (next < 0) return;
      row = next;
      col = primeCol_[next];
    }
  }

  Cost* const* c_;
  int n_;
  std::unique_ptr<unsigned char[]> rowCovered_;
  std::unique_ptr<int[]> starCol_, starRow_, primeCol_, rowArg_, uncovered_;
  std::unique_ptr<Cost[]> rowAdd_, colAdd_, rowMin_;
};

}  // namespace

DoubleArray CostMatrix::GetLineData(int x1, int y1, int x2, int y2) const {
  if (!IsOk()) return DoubleArray();
  return LineValues(*this, rows, x1, y1, x2, y2, nullptr);
}

std::int64_t MaxAssignmentCost(int n) {
  if (n < 1) return 0;
  return kCostMax / 16 / (static_cast<Cost>(n) + 1);
}

ByteField MunkresAssignment(CostMatrix& costs, ProgressFrame** progress) {
  ByteField marks;
  if (!costs.IsOk() || costs.Width() != costs.Height()) {
    ProtocolPrintf("\n Cost-Matrix must be square!");
    return marks;
  }
  const int n = costs.Width();
  const Cost limit = MaxAssignmentCost(n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (costs[i][j] > limit || costs[i][j] < -limit) {
        ProtocolPrintf("\n Cost-Matrix values out of range!");
        return marks;
      }
    }
  }
  Hungarian method(costs.Rows(), n);
  if (!marks.Allocate(n, n, true).IsOk() || !method.Allocate()) {
    marks.Reset();
    ProtocolPrintf("\n Error allocating help files!");
    return marks;
  }
  bool aborted = false;
  if (!method.Run(progress, &aborted)) {
    marks.Reset();
    ProtocolPrintf("\n Cost-Matrix values out of range!");
    return marks;
  }
  method.StoreReducedMatrix();
  for (int i = 0; i < n; ++i)
    if (method.StarColumn(i) >= 0) marks[i][method.StarColumn(i)] = 1;
  if (!aborted && progress && *progress) ShowProgress(progress, "", 2, 100, 0);
  return marks;
}
