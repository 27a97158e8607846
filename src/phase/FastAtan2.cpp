/*
 * Computes FastAtan2 over a row: a branch-free pass of Core over every element, then, only when
 * some argument needs the C library, a second pass that overwrites those entries with std::atan2.
 */
#include "phase/FastAtan2.h"

#include <cmath>

#include "phase/VectorClones.h"

namespace {

PHAX_VECTOR_CLONES void FastAtan2Run(const double* __restrict y, const double* __restrict x,
                                     double* __restrict out, int n) {
  unsigned long outside = 0;
  for (int i = 0; i < n; ++i) {
    out[i] = fast_atan2::Core(y[i], x[i]);
    // Or-ing a flag instead of branching keeps this loop free of control flow, so it can be
    // vectorised.
    outside |= fast_atan2::NeedsLibrary(y[i], x[i]) ? 1ul : 0ul;
  }
  if (!outside) return;
  for (int i = 0; i < n; ++i)
    if (fast_atan2::NeedsLibrary(y[i], x[i])) out[i] = std::atan2(y[i], x[i]);
}

}  // namespace

void FastAtan2Row(const double* y, const double* x, double* out, int n) {
  FastAtan2Run(y, x, out, n);
}
