// The Hungarian method in its classic step form, with the matrix kept
// lazily: the value of element (i, j) is its reduced cost plus the amounts
// that the adjustments added to row i and to column j. An adjustment then
// costs O(n) instead of O(n^2), and for every uncovered row the smallest
// value over the uncovered columns (and the last column holding it) is kept
// up to date, so that finding the next uncovered zero costs O(n). The
// choices are exactly those of the step form: rows in order, the last
// uncovered zero of the first row that has one.
//
// After the first two steps the matrix is transposed in place (and back at
// the end): the work of the later steps runs down columns, which are then
// contiguous.
#include "phase/Assignment.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "data/LineWalk.h"
#include "data/Services.h"
#include "phase/VectorClones.h"

namespace {

using Cost = std::int64_t;
constexpr Cost kCostMax = std::numeric_limits<Cost>::max();
// The row and column amounts stay within this magnitude; with costs within
// MaxAssignmentCost, value = cost + row amount + column amount cannot
// overflow.
constexpr Cost kAmountLimit = kCostMax / 4;
// The smallest uncovered value of a covered row: below every value.
constexpr Cost kCovered = -1;

// Lowers rowMin[i] to column[i] + rowAdd[i] + add for every row i where
// that is smaller, or equal with column j later than rowArg[i], and sets
// rowArg[i] = j there. Written for the vectoriser: integer lanes give the
// same result at every width.
PHAX_VECTOR_CLONES void OfferColumnRun(const Cost* __restrict column, const Cost* __restrict rowAdd,
                                       Cost add, Cost j, Cost* __restrict rowMin,
                                       Cost* __restrict rowArg, int n) {
  for (int i = 0; i < n; ++i) {
    const Cost a = column[i] + rowAdd[i] + add;
    const bool take = (a < rowMin[i]) | ((a == rowMin[i]) & (j > rowArg[i]));
    rowMin[i] = take ? a : rowMin[i];
    rowArg[i] = take ? j : rowArg[i];
  }
}

template <class T>
std::unique_ptr<T[]> NewArray(int n) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<std::size_t>(n)]);
}

class Hungarian {
 public:
  Hungarian(Cost* const* c, int n) : c_(c), n_(n) {}

  bool Allocate() {
    starCol_ = NewArray<int>(n_);
    starRow_ = NewArray<int>(n_);
    primeCol_ = NewArray<int>(n_);
    rowAdd_ = NewArray<Cost>(n_);
    colAdd_ = NewArray<Cost>(n_);
    rowMin_ = NewArray<Cost>(n_);
    rowArg_ = NewArray<Cost>(n_);
    uncovered_ = NewArray<int>(n_);
    return starCol_ && starRow_ && primeCol_ && rowAdd_ && colAdd_ && rowMin_ && rowArg_ &&
           uncovered_;
  }

  // Steps 1 to 6; false when an adjustment would leave the safe range.
  // aborted tells whether the progress window stopped the method; the
  // passes over the whole matrix test it through poll.
  bool Run(ProgressFrame** progress, AbortPoll& poll, bool* aborted) {
    *aborted = false;
    for (int i = 0; i < n_; ++i) {
      starCol_[i] = starRow_[i] = primeCol_[i] = -1;
      rowAdd_[i] = colAdd_[i] = 0;
    }
    if (!ReduceRows(poll) || !StarGreedily(poll) || !Transpose(poll)) {
      *aborted = true;
      return true;
    }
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
      poll.SetPercent(percent);
      int row = 0;
      int col = 0;
      switch (FindAugmentingPrime(poll, &row, &col)) {
        case Search::Found:
          break;
        case Search::Aborted:
          *aborted = true;
          return true;
        case Search::OutOfRange:
          return false;
      }
      Augment(row, col);
    }
  }

  // The reduced matrix written back into the costs, in its own orientation;
  // false when the user aborted first.
  bool StoreReducedMatrix(AbortPoll& poll) const {
    if (!Transpose(poll)) return false;
    for (int i = 0; i < n_; ++i) {
      for (int j = 0; j < n_; ++j) c_[i][j] += rowAdd_[i] + colAdd_[j];
      if (poll.Aborted(n_)) return false;
    }
    return true;
  }

  int StarColumn(int row) const { return starCol_[row]; }

 private:
  // False when the user aborted before the end.
  bool Transpose(AbortPoll& poll) const {
    for (int i = 0; i < n_; ++i) {
      for (int j = i + 1; j < n_; ++j) std::swap(c_[i][j], c_[j][i]);
      if (poll.Aborted(n_ - i)) return false;
    }
    return true;
  }

  // Step 1: from every row its minimum is subtracted.
  bool ReduceRows(AbortPoll& poll) {
    for (int i = 0; i < n_; ++i) {
      Cost* row = c_[i];
      Cost m = row[0];
      for (int j = 1; j < n_; ++j)
        if (row[j] < m) m = row[j];
      for (int j = 0; j < n_; ++j) row[j] -= m;
      if (poll.Aborted(n_)) return false;
    }
    return true;
  }

  // Step 2: rows in order, columns in order, a zero in an uncovered row and
  // column is starred (its row is then covered, so the row is done).
  bool StarGreedily(AbortPoll& poll) {
    for (int i = 0; i < n_; ++i) {
      int j = 0;
      for (; j < n_; ++j) {
        if (c_[i][j] == 0 && starRow_[j] < 0) {
          starCol_[i] = j;
          starRow_[j] = i;
          break;
        }
      }
      if (poll.Aborted(j + 1)) return false;
    }
    return true;
  }

  // Lowers the smallest uncovered value of every uncovered row by its
  // element of the newly uncovered column j (the matrix is transposed:
  // column j is a row); among equal values the last column counts. A
  // covered row holds kCovered, which no element undercuts.
  void OfferColumn(int j) {
    OfferColumnRun(c_[j], rowAdd_.get(), colAdd_[j], j, rowMin_.get(), rowArg_.get(), n_);
  }

  enum class Search { Found, Aborted, OutOfRange };

  // Steps 4 and 6 of one phase, from the covers of step 3 until a primed
  // zero whose row holds no star is found. An abort leaves the stars as
  // they were.
  Search FindAugmentingPrime(AbortPoll& poll, int* primeRow, int* primeColumn) {
    int uncoveredCount = 0;
    for (int j = 0; j < n_; ++j)
      if (starRow_[j] < 0) uncovered_[uncoveredCount++] = j;
    for (int i = 0; i < n_; ++i) {
      primeCol_[i] = -1;
      rowMin_[i] = kCostMax;
      rowArg_[i] = -1;
    }
    for (int t = 0; t < uncoveredCount; ++t) {
      OfferColumn(uncovered_[t]);
      if (poll.Aborted(n_)) return Search::Aborted;
    }
    for (;;) {
      // Step 4: the first row with an uncovered zero, its last such column.
      int row = 0;
      while (row < n_ && rowMin_[row] != 0) ++row;
      if (row == n_) row = -1;
      if (row < 0) {
        if (!Adjust(uncoveredCount)) return Search::OutOfRange;
        if (poll.Aborted(n_ + uncoveredCount)) return Search::Aborted;
        continue;
      }
      const int col = static_cast<int>(rowArg_[row]);
      primeCol_[row] = col;
      const int starred = starCol_[row];
      if (starred < 0) {
        *primeRow = row;
        *primeColumn = col;
        return Search::Found;
      }
      rowMin_[row] = kCovered;
      uncovered_[uncoveredCount++] = starred;
      OfferColumn(starred);
      if (poll.Aborted(n_)) return Search::Aborted;
    }
  }

  // Step 6: m, the smallest uncovered value, is added to the covered rows
  // and subtracted from the uncovered columns.
  bool Adjust(int uncoveredCount) {
    Cost m = kCostMax;
    for (int i = 0; i < n_; ++i)
      if (rowMin_[i] != kCovered && rowMin_[i] < m) m = rowMin_[i];
    for (int i = 0; i < n_; ++i) {
      if (rowMin_[i] == kCovered) {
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
  std::unique_ptr<int[]> starCol_, starRow_, primeCol_, uncovered_;
  std::unique_ptr<Cost[]> rowAdd_, colAdd_, rowMin_, rowArg_;
};

}  // namespace

DoubleArray CostMatrix::GetLineData(int x1, int y1, int x2, int y2) const {
  if (!IsOk()) return DoubleArray();
  return LineValues(*this, rows, x1, y1, x2, y2, nullptr);
}

bool AbortPoll::Aborted(long long units) {
  if (aborted_) return true;
  if (!progress_ || !*progress_) return false;
  work_ += units;
  if (work_ < kAbortPollWork) return false;
  work_ = 0;
  aborted_ = ShowProgress(progress_, "", 1, percent_, 0) != 0;
  return aborted_;
}

std::int64_t MaxAssignmentCost(int n) {
  if (n < 1) return 0;
  return kCostMax / 16 / (static_cast<Cost>(n) + 1);
}

ByteField MunkresAssignment(CostMatrix& costs, ProgressFrame** progress, bool* aborted) {
  ByteField marks;
  bool stopped = false;
  if (!aborted) aborted = &stopped;
  *aborted = false;
  if (!costs.IsOk() || costs.Width() != costs.Height()) {
    ProtocolPrintf("\n Cost-Matrix must be square!");
    return marks;
  }
  const int n = costs.Width();
  Hungarian method(costs.Rows(), n);
  if (!marks.Allocate(n, n, true).IsOk() || !method.Allocate()) {
    marks.Reset();
    ProtocolPrintf("\n Error allocating help files!");
    return marks;
  }
  const Cost limit = MaxAssignmentCost(n);
  AbortPoll poll(progress, 0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (costs[i][j] > limit || costs[i][j] < -limit) {
        marks.Reset();
        ProtocolPrintf("\n Cost-Matrix values out of range!");
        return marks;
      }
    }
    // An abort here leaves no assignment at all.
    if (poll.Aborted(n)) {
      *aborted = true;
      return marks;
    }
  }
  if (!method.Run(progress, poll, aborted)) {
    marks.Reset();
    ProtocolPrintf("\n Cost-Matrix values out of range!");
    return marks;
  }
  // Every row is assigned now unless the user aborted: what remains is the
  // reduced matrix, which an abort leaves undone.
  poll.SetPercent(100);
  if (!*aborted && !method.StoreReducedMatrix(poll)) *aborted = true;
  for (int i = 0; i < n; ++i)
    if (method.StarColumn(i) >= 0) marks[i][method.StarColumn(i)] = 1;
  if (!*aborted && progress && *progress) ShowProgress(progress, "", 2, 100, 0);
  return marks;
}
