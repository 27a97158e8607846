// The linear assignment problem on a square matrix of integer costs, solved
// by the Hungarian method in its classic step form: row reduction, starring,
// covering, priming, augmenting paths and the adjustment by the smallest
// uncovered value. The branch-cut methods pair negative with positive
// residues and border pixels with it.
//
// Costs are 64-bit: the branch-cut costs (squared distances times a border
// factor, and a dummy cost above every assignment of real costs) do not fit
// in 32 bits.
#pragma once

#include <cstdint>

#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/TypedField.h"

class ProgressFrame;

// An n x n matrix of 64-bit costs: row i is left entry i, column j right
// entry j.
class CostMatrix : public TypedField<std::int64_t, CostMatrix> {
 public:
  CostMatrix() = default;
  // width x height costs, all 0 when zero; empty for a size that fails the
  // dimension check or when memory is short.
  CostMatrix(int width, int height, bool zero) { Allocate(width, height, zero); }
  CostMatrix(CostMatrix&& source) noexcept { TakeFrom(source); }
  CostMatrix& operator=(CostMatrix&& source) noexcept {
    TakeFrom(source);
    return *this;
  }
  void TakeFrom(CostMatrix& source) { TakeStorage(source); }
  DoubleArray GetLineData(int x1, int y1, int x2, int y2) const override;
};

// Tests the caller's progress window (opened by the caller; null: none) for
// an abort during the long loops over a whole matrix, which show no progress
// of their own: once per kAbortPollWork units of work counted (an element
// each, about a millisecond between tests), in mode 1 with the percentage
// given. Once aborted it stays aborted (ShowProgress has then closed the
// window).
class AbortPoll {
 public:
  static constexpr long long kAbortPollWork = 1LL << 20;
  explicit AbortPoll(ProgressFrame** progress, int percent = 0)
      : progress_(progress), percent_(percent) {}
  // Counts units of work done; true when the user has aborted.
  bool Aborted(long long units);
  bool Aborted() const { return aborted_; }
  void SetPercent(int percent) { percent_ = percent; }

 private:
  ProgressFrame** progress_;
  int percent_;
  long long work_ = 0;
  bool aborted_ = false;
};

// The largest magnitude of a cost that MunkresAssignment accepts for an
// n x n matrix: the reductions and adjustments of the method then stay far
// inside 64 bits.
std::int64_t MaxAssignmentCost(int n);

// Solves the assignment problem in place: the matrix ends as the reduced
// matrix. The result is the n x n mark image with exactly one 1 in each row
// and column, the assigned column of each row. With a progress window
// (already opened by the caller) the share of assigned rows is shown after
// every augmentation, and the passes over the whole matrix before and after
// the augmentations test it for an abort (AbortPoll); an abort ends the
// method with the assignments found so far (some rows without a 1, none
// before the first assignments) and leaves the matrix in an unspecified
// state; *aborted (when given) tells whether it happened. Empty, with a
// protocol line, for a
// matrix that is not square ("Cost-Matrix must be square!"), costs beyond
// MaxAssignmentCost ("Cost-Matrix values out of range!") or short memory
// ("Error allocating help files!"). Unless the user aborted, the progress
// window is finished. Ties are broken in a fixed way: the same input always
// gives the same assignment.
ByteField MunkresAssignment(CostMatrix& costs, ProgressFrame** progress,
                            bool* aborted = nullptr);
