#include "phase/MedianFilters.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/Numbers.h"
#include "phase/VectorClones.h"
#include "phase/VectorQuads.h"

using areafilter::FilterThreads;
using areafilter::MakePlan;
using areafilter::NewBuffer;
using areafilter::Plan;
using areafilter::ProgressRule;
using areafilter::RunPasses;

namespace {

inline bool IsNotANumber(double v) { return v != v; }

// The mean of two values, also when their sum would overflow.
inline double Midpoint(double a, double b) {
  const double sum = a + b;
  if (std::isinf(sum) && std::isfinite(a) && std::isfinite(b)) return a * 0.5 + b * 0.5;
  return sum * 0.5;
}

// The median of n >= 1 values without NaN (the values are reordered).
double MedianOf(double* v, int n) {
  const int half = n / 2;
  std::nth_element(v, v + half, v + n);
  if (n % 2 == 1) return v[half];
  return Midpoint(*std::max_element(v, v + half), v[half]);
}

// The median of the sorted values first..last-1 (none: invalid).
double MedianOfSorted(const double* v, int first, int last) {
  const int n = last - first;
  if (n < 1) return InvalidValuePositive;
  const int half = first + n / 2;
  if (n % 2 == 1) return v[half];
  return Midpoint(v[half - 1], v[half]);
}

// The plan of a window filter with the window and pass count checked.
int PlanWindow(const double* const* source, double** result, const FieldRect& rect, int kw, int kh,
               int passes, Plan* p) {
  if (!source || !result || passes < 1) return kFilterBadArgument;
  return MakePlan(rect, kw, kh, p);
}

// Minimum and maximum of the interior values of the source; with
// invalidAsLargest an invalid value counts as the largest double, otherwise
// invalid values are skipped. max - min, NaN when nothing counted.
double InteriorRange(const double* const* source, const Plan& p, bool invalidAsLargest) {
  double lo = 0.0, hi = 0.0;
  bool any = false;
  for (int y = p.iy; y < p.iy + p.ih; ++y)
    for (int x = p.ix; x < p.ix + p.iw; ++x) {
      double v = source[y][x];
      if (invalidAsLargest ? IsNotANumber(v) : !IsValidValue(v)) {
        if (!invalidAsLargest) continue;
        v = DBL_MAX;
      }
      if (!any) {
        lo = hi = v;
        any = true;
      } else {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
  return any ? hi - lo : InvalidValuePositive;
}

// The numbers of a kw x kh window that slides along a row, kept in
// ascending order; NaNs are only counted (they sort above every number).
// Sliding by one point removes the leaving column and inserts the entering
// one, so every rank of the window is at hand without a sort per point.
class SortedWindow {
 public:
  SortedWindow(double* storage, int kw, int kh) : v_(storage), kw_(kw), kh_(kh) {}

  // Output point i of the row; window[j] points to the row's first window
  // column. Point 0 fills the window, every later one slides it from i - 1.
  void MoveTo(const double* const* window, int i) {
    if (i > 0) {
      for (int j = 0; j < kh_; ++j) Replace(window[j][i - 1], window[j][i - 1 + kw_]);
      return;
    }
    n_ = nans_ = 0;
    for (int j = 0; j < kh_; ++j)
      for (int dx = 0; dx < kw_; ++dx) {
        const double x = window[j][dx];
        if (IsNotANumber(x))
          ++nans_;
        else
          v_[n_++] = x;
      }
    std::sort(v_, v_ + n_);
  }

  const double* Values() const { return v_; }
  int Numbers() const { return n_; }
  int NaNs() const { return nans_; }
  // The value at a position of the whole window (NaN beyond the numbers).
  double At(int position) const { return position < n_ ? v_[position] : InvalidValuePositive; }

 private:
  // The number of values below x (or not above it): counted without
  // branches, since the window's order is unpredictable.
  int CountBelow(double x) const {
    int count = 0;
    for (int k = 0; k < n_; ++k) count += v_[k] < x;
    return count;
  }
  int CountNotAbove(double x) const {
    int count = 0;
    for (int k = 0; k < n_; ++k) count += v_[k] <= x;
    return count;
  }

  // The value leaving is replaced by the value entering, with the values
  // between their places shifted by one.
  void Replace(double leaving, double entering) {
    const bool out = !IsNotANumber(leaving), in = !IsNotANumber(entering);
    if (out && in) {
      int from = 0, to = 0;  // the leaving value's place, the entering one's
      for (int k = 0; k < n_; ++k) {
        from += v_[k] < leaving;
        to += v_[k] <= entering;
      }
      if (to > from) {
        for (int k = from; k < to - 1; ++k) v_[k] = v_[k + 1];
        v_[to - 1] = entering;
      } else {
        for (int k = from; k > to; --k) v_[k] = v_[k - 1];
        v_[to] = entering;
      }
      return;
    }
    if (out) {
      const int from = CountBelow(leaving);
      for (int k = from; k < n_ - 1; ++k) v_[k] = v_[k + 1];
      --n_;
      ++nans_;
    } else if (in) {
      const int to = CountNotAbove(entering);
      for (int k = n_; k > to; --k) v_[k] = v_[k - 1];
      v_[to] = entering;
      ++n_;
      --nans_;
    }
  }

  double* v_;
  int kw_, kh_;
  int n_ = 0, nans_ = 0;
};

// --- The 8-bit median --------------------------------------------------------
//
// Small windows go through a selection network, many pixels at a time: the
// window values of kChunk neighbouring output points form one row of bytes
// per window position, and every comparator of the network is a minimum and
// a maximum of two such rows, which the compiler makes vector instructions.
// Larger windows take a histogram method whose cost per point does not grow
// with the window. Both give the value of rank N / 2 exactly.

// Output points per network run: one 512-bit vector of bytes.
constexpr int kChunk = 64;
// Windows of up to this many points take the network.
constexpr int kNetworkLimit = 49;
// The comparators of the sort of 64 inputs, the most any network needs.
constexpr int kNetworkCapacity = 543;

// A comparator of a selection network: slot lo receives the minimum of the
// two slots, hi the maximum, or only one of them when the other is not
// needed.
enum NetworkKind : unsigned char { kBoth, kMinOnly, kMaxOnly };
struct NetworkOp {
  short lo, hi;
  NetworkKind kind;
};

// The comparators of a network that selects the value of rank n / 2 of n
// <= kNetworkLimit inputs: Batcher's odd-even merge sort of the next power
// of two, the missing inputs taken as larger than every value (which turns
// their comparators into renamings), and only the comparators whose outputs
// lead to the selected value kept. Inputs and results live in n slots; the
// value sought ends in slot `median`. Built at compile time for the common
// windows and at run time for the others.
struct Network {
  NetworkOp ops[kNetworkCapacity] = {};
  int count = 0;
  int median = 0;
};

constexpr Network MakeNetwork(int n) {
  int size = 1;
  while (size < n) size *= 2;
  // Forward through the sort's comparators (i, j), i < j, the minimum to
  // wire i: the slot each wire holds (-1: a missing input); a comparator
  // with a missing maximum does nothing, one with a missing minimum swaps
  // the wires. events[e] is the comparator, swap[e] its kind.
  int slot[64] = {};
  for (int w = 0; w < size; ++w) slot[w] = w < n ? w : -1;
  int eventI[kNetworkCapacity] = {}, eventJ[kNetworkCapacity] = {};
  int eventLo[kNetworkCapacity] = {}, eventHi[kNetworkCapacity] = {};
  bool swap[kNetworkCapacity] = {};
  int events = 0;
  for (int p = 1; p < size; p *= 2)
    for (int k = p; k >= 1; k /= 2)
      for (int j = k % p; j + k < size; j += 2 * k)
        for (int i = 0; i < k && i < size - j - k; ++i) {
          if ((i + j) / (2 * p) != (i + j + k) / (2 * p)) continue;
          const int a = i + j, b = i + j + k;
          if (slot[b] < 0) continue;
          eventI[events] = a;
          eventJ[events] = b;
          swap[events] = slot[a] < 0;
          eventLo[events] = slot[a];
          eventHi[events] = slot[b];
          if (slot[a] < 0) {
            slot[a] = slot[b];
            slot[b] = -1;
          }
          ++events;
        }
  Network network;
  network.median = slot[n / 2];
  // Backward: keep what the selected wire depends on, then reverse.
  bool needed[64] = {};
  needed[n / 2] = true;
  for (int e = events - 1; e >= 0; --e) {
    const int a = eventI[e], b = eventJ[e];
    if (swap[e]) {
      needed[b] = needed[a];
      needed[a] = false;
      continue;
    }
    if (!needed[a] && !needed[b]) continue;
    const NetworkKind kind = needed[a] && needed[b] ? kBoth : (needed[a] ? kMinOnly : kMaxOnly);
    network.ops[network.count++] = {static_cast<short>(eventLo[e]), static_cast<short>(eventHi[e]),
                                    kind};
    needed[a] = needed[b] = true;
  }
  for (int lo = 0, hi = network.count - 1; lo < hi; ++lo, --hi) {
    const NetworkOp t = network.ops[lo];
    network.ops[lo] = network.ops[hi];
    network.ops[hi] = t;
  }
  return network;
}

// kChunk bytes as one value of the compiler's vector extension (kept inside
// the vector clones: never an argument or a result).
typedef unsigned char ByteChunk __attribute__((vector_size(kChunk)));

template <int N>
constexpr Network kFixedNetwork = MakeNetwork(N);

template <int N, int K>
PHAX_ALWAYS_INLINE void FixedCompare(ByteChunk* v) {
  constexpr NetworkOp op = kFixedNetwork<N>.ops[K];
  const ByteChunk a = v[op.lo], b = v[op.hi];
  if constexpr (op.kind != kMaxOnly) v[op.lo] = a < b ? a : b;
  if constexpr (op.kind != kMinOnly) v[op.hi] = a < b ? b : a;
}

template <int N, int... K>
PHAX_ALWAYS_INLINE void FixedNetworkRun(ByteChunk* v, std::integer_sequence<int, K...>) {
  (FixedCompare<N, K>(v), ...);
}

// One row of the median of an N-point window through the network built at
// compile time: every value stays in a register. A row shorter than a chunk
// goes through a padded copy; the last chunk of a longer row overlaps the
// one before it.
template <int N>
__attribute__((flatten)) PHAX_VECTOR_CLONES void FixedNetworkRow(const unsigned char* const* window,
                                                                 int kw, int kh, int iw,
                                                                 unsigned char* out) {
  ByteChunk v[N];
  for (int i0 = 0; i0 < iw; i0 += kChunk) {
    const int first = iw >= kChunk ? std::min(i0, iw - kChunk) : 0;
    const int n = std::min(kChunk, iw);
    for (int j = 0; j < kh; ++j)
      for (int dx = 0; dx < kw; ++dx) {
        unsigned char bytes[kChunk] = {};
        const unsigned char* from = window[j] + dx + first;
        if (n == kChunk)
          std::memcpy(&v[j * kw + dx], from, kChunk);
        else {
          std::memcpy(bytes, from, static_cast<std::size_t>(n));
          std::memcpy(&v[j * kw + dx], bytes, kChunk);
        }
      }
    FixedNetworkRun<N>(v, std::make_integer_sequence<int, kFixedNetwork<N>.count>());
    std::memcpy(out + first, &v[kFixedNetwork<N>.median], static_cast<std::size_t>(n));
  }
}

// One row of the network median for other window sizes: the network from
// the caller, run comparator by comparator over values, kw * kh rows of
// kChunk bytes.
__attribute__((flatten)) PHAX_VECTOR_CLONES void NetworkMedianRow(
    const unsigned char* const* window, int kw, int kh, int iw, const Network& network,
    unsigned char* __restrict values, unsigned char* __restrict out) {
  for (int i0 = 0; i0 < iw; i0 += kChunk) {
    const int first = iw >= kChunk ? std::min(i0, iw - kChunk) : 0;
    const int n = std::min(kChunk, iw);
    for (int j = 0; j < kh; ++j)
      for (int dx = 0; dx < kw; ++dx) {
        unsigned char* to = values + static_cast<std::size_t>(j * kw + dx) * kChunk;
        const unsigned char* from = window[j] + dx + first;
        if (n == kChunk)
          std::memcpy(to, from, kChunk);  // one vector
        else
          std::memcpy(to, from, static_cast<std::size_t>(n));
      }
    for (int k = 0; k < network.count; ++k) {
      const NetworkOp op = network.ops[k];
      unsigned char* __restrict a = values + static_cast<std::size_t>(op.lo) * kChunk;
      unsigned char* __restrict b = values + static_cast<std::size_t>(op.hi) * kChunk;
      switch (op.kind) {
        case kBoth:
          for (int l = 0; l < kChunk; ++l) {
            const unsigned char x = a[l], y = b[l];
            a[l] = x < y ? x : y;
            b[l] = x < y ? y : x;
          }
          break;
        case kMinOnly:
          for (int l = 0; l < kChunk; ++l) a[l] = a[l] < b[l] ? a[l] : b[l];
          break;
        case kMaxOnly:
          for (int l = 0; l < kChunk; ++l) b[l] = a[l] < b[l] ? b[l] : a[l];
          break;
      }
    }
    std::memcpy(out + first, values + static_cast<std::size_t>(network.median) * kChunk,
                static_cast<std::size_t>(n));
  }
}

// The histogram method of the large windows, for one thread's band of rows.
// Every column of the row's windows keeps a histogram of its kh values, in
// 256 fine bins and 16 coarse ones (the upper four bits); moving to the next
// row takes one value out of each column and puts one in. Along the row the
// window's histograms slide by adding the entering column's and subtracting
// the leaving column's, whole vectors of bins at a time; the median is then
// found in two short searches, the coarse bin first and the fine bins within
// it. The cost per point is the same for every window. Count holds the
// counts (16 bits while the window has fewer than 65536 points).
template <class Count>
class HistogramMedian {
 public:
  bool Allocate(int columns) {
    columns_ = columns;
    memory_.reset(new (std::nothrow) Count[static_cast<std::size_t>(columns) * (256 + 16)]);
    return memory_ != nullptr;
  }

  __attribute__((flatten)) PHAX_VECTOR_CLONES void Row(const unsigned char* const* window, int kw,
                                                       int kh, int iw, bool continues,
                                                       unsigned char* out) {
    Count* const fine = memory_.get();
    Count* const coarse = fine + static_cast<std::size_t>(columns_) * 256;
    if (!continues) {
      std::fill(fine, fine + static_cast<std::size_t>(columns_) * (256 + 16), Count(0));
      for (int j = 0; j < kh; ++j)
        for (int c = 0; c < columns_; ++c) Add(fine, coarse, c, window[j][c], 1);
    } else {
      for (int c = 0; c < columns_; ++c) {
        Add(fine, coarse, c, top_[c], -1);
        Add(fine, coarse, c, window[kh - 1][c], 1);
      }
    }
    top_ = window[0];
    const long long rank = static_cast<long long>(kw) * kh / 2;
    Count bins[256] = {};
    Count groups[16] = {};
    for (int c = 0; c < kw; ++c) {
      Slide<256>(bins, fine + 256 * static_cast<std::size_t>(c), nullptr);
      Slide<16>(groups, coarse + 16 * c, nullptr);
    }
    for (int i = 0; i < iw; ++i) {
      if (i > 0) {
        Slide<256>(bins, fine + 256 * static_cast<std::size_t>(i + kw - 1),
                   fine + 256 * static_cast<std::size_t>(i - 1));
        Slide<16>(groups, coarse + 16 * (i + kw - 1), coarse + 16 * (i - 1));
      }
      long long below = 0;
      const int g = Search(groups, 0, rank, below);
      const int f = Search(bins + 16 * g, below, rank, below);
      out[i] = static_cast<unsigned char>(16 * g + f);
    }
  }

 private:
  static void Add(Count* fine, Count* coarse, int c, int value, int sign) {
    Count& bin = fine[256 * static_cast<std::size_t>(c) + value];
    bin = static_cast<Count>(bin + sign);
    Count& group = coarse[16 * c + (value >> 4)];
    group = static_cast<Count>(group + sign);
  }
  // to += entering - leaving (no leaving: null).
  template <int kBins>
  static void Slide(Count* __restrict to, const Count* __restrict entering,
                    const Count* __restrict leaving) {
    if (!leaving)
      for (int k = 0; k < kBins; ++k) to[k] = static_cast<Count>(to[k] + entering[k]);
    else
      for (int k = 0; k < kBins; ++k) to[k] = static_cast<Count>(to[k] + entering[k] - leaving[k]);
  }
  // The first of 16 bins at which the count, from `start`, passes rank;
  // below becomes the count before it. Without branches: the running sums
  // rise, so the bins whose sum does not pass are the leading ones.
  static int Search(const Count* bins, long long start, long long rank, long long& below) {
    long long sums[16];
    long long sum = start;
    for (int k = 0; k < 16; ++k) {
      sum += bins[k];
      sums[k] = sum;
    }
    int index = 0;
    for (int k = 0; k < 16; ++k) index += sums[k] <= rank;
    below = index > 0 ? sums[index - 1] : start;
    return index;
  }

  int columns_ = 0;
  std::unique_ptr<Count[]> memory_;
  const unsigned char* top_ = nullptr;  // the first window row of the last row filtered
};

// The histogram median with per-thread state.
template <class Count>
int HistogramMedianArea(const unsigned char* const* source, unsigned char** result, const Plan& p,
                        int kw, int kh, int passes, ProgressFrame** progress) {
  const int threads = FilterThreads(p, 64);
  std::unique_ptr<HistogramMedian<Count>[]> state(new (std::nothrow)
                                                      HistogramMedian<Count>[threads]);
  if (!state) return kFilterNoMemory;
  for (int t = 0; t < threads; ++t)
    if (!state[t].Allocate(p.iw + kw - 1)) return kFilterNoMemory;
  return RunPasses(
      source, result, p, kh, passes, ProgressRule::Passes, progress,
      [&](const unsigned char* const* window, int, unsigned char* out, int thread, bool continues) {
        state[thread].Row(window, kw, kh, p.iw, continues, out);
      },
      threads);
}

// Runs a filter that ranks the values of each kw x kh window: the window
// is kept sorted as it slides along a row, and rank(sorted, window, i) gives
// output point i (window[j] points to the row's first window column).
template <class Rank>
int RunSortedWindows(const double* const* source, double** result, const Plan& p, int kw, int kh,
                     int passes, ProgressFrame** progress, Rank rank) {
  const std::size_t n = static_cast<std::size_t>(kw) * kh;
  const int threads = FilterThreads(p, 4 * static_cast<long long>(kh));
  auto buffer = NewBuffer<double>(n * static_cast<std::size_t>(threads));
  if (!buffer) return kFilterNoMemory;
  const int iw = p.iw;
  return RunPasses(
      source, result, p, kh, passes, ProgressRule::Passes, progress,
      [&](const double* const* window, int, double* out, int thread, bool) {
        SortedWindow sorted(buffer.get() + n * static_cast<std::size_t>(thread), kw, kh);
        for (int i = 0; i < iw; ++i) {
          sorted.MoveTo(window, i);
          out[i] = rank(sorted, window, i);
        }
      },
      threads);
}

}  // namespace

int MedianByteArea(const unsigned char* const* source, unsigned char** result,
                   const FieldRect& rect, int kw, int kh, int passes, ProgressFrame** progress) {
  if (!source || !result || passes < 1) return kFilterBadArgument;
  Plan p;
  const int code = MakePlan(rect, kw, kh, &p);
  if (code != kFilterOk) return code;
  const int n = kw * kh;
  if (n > kNetworkLimit) {
    if (n < 65536)
      return HistogramMedianArea<std::uint16_t>(source, result, p, kw, kh, passes, progress);
    return HistogramMedianArea<std::uint32_t>(source, result, p, kw, kh, passes, progress);
  }
  // The windows of 3 x 3 and 5 x 5 points (or their like) run networks
  // built at compile time.
  if (n == 9 || n == 25) {
    const int threads = FilterThreads(p, n);
    const auto row = n == 9 ? FixedNetworkRow<9> : FixedNetworkRow<25>;
    return RunPasses(
        source, result, p, kh, passes, ProgressRule::Passes, progress,
        [&](const unsigned char* const* window, int, unsigned char* out) {
          row(window, kw, kh, p.iw, out);
        },
        threads);
  }
  std::unique_ptr<Network> network(new (std::nothrow) Network(MakeNetwork(n)));
  if (!network) return kFilterNoMemory;
  const int threads = FilterThreads(p, network->count / 8 + 1);
  const std::size_t perThread = static_cast<std::size_t>(n) * kChunk;
  auto values = NewBuffer<unsigned char>(perThread * static_cast<std::size_t>(threads));
  if (!values) return kFilterNoMemory;
  std::fill(values.get(), values.get() + perThread * static_cast<std::size_t>(threads), 0);
  return RunPasses(
      source, result, p, kh, passes, ProgressRule::Passes, progress,
      [&](const unsigned char* const* window, int, unsigned char* out, int thread, bool) {
        NetworkMedianRow(window, kw, kh, p.iw, *network,
                         values.get() + perThread * static_cast<std::size_t>(thread), out);
      },
      threads);
}

int MedianDoubleArea(const double* const* source, double** result, const FieldRect& rect, int kw,
                     int kh, int passes, ProgressFrame** progress) {
  Plan p;
  const int code = PlanWindow(source, result, rect, kw, kh, passes, &p);
  if (code != kFilterOk) return code;
  return RunSortedWindows(source, result, p, kw, kh, passes, progress,
                          [](const SortedWindow& sorted, const double* const*, int) {
                            return sorted.NaNs() > 0
                                       ? InvalidValuePositive
                                       : MedianOfSorted(sorted.Values(), 0, sorted.Numbers());
                          });
}

int FlexibleMedianDoubleArea(const double* const* source, double** result, const FieldRect& rect,
                             int kw, int kh, int passes, bool keepInvalid, int minValid,
                             ProgressFrame** progress) {
  Plan p;
  const int code = PlanWindow(source, result, rect, kw, kh, passes, &p);
  if (code != kFilterOk) return code;
  return RunSortedWindows(source, result, p, kw, kh, passes, progress,
                          [&](const SortedWindow& sorted, const double* const* window, int i) {
                            const int n = sorted.Numbers();
                            const bool ownInvalid = IsNotANumber(window[p.hy][i + p.hx]);
                            return ((keepInvalid && ownInvalid) || n < minValid || n < 1)
                                       ? InvalidValuePositive
                                       : MedianOfSorted(sorted.Values(), 0, n);
                          });
}

int SelectiveMedianDoubleArea(const double* const* source, double** result, const FieldRect& rect,
                              int size, double limit, bool relativeLimit, int passes,
                              ProgressFrame** progress) {
  Plan p;
  const int code = PlanWindow(source, result, rect, size, size, passes, &p);
  if (code != kFilterOk) return code;
  const int n = size * size;
  const double bound = relativeLimit ? limit * InteriorRange(source, p, true) : limit;
  const int q = n / 4;
  return RunSortedWindows(source, result, p, size, size, passes, progress,
                          [&](const SortedWindow& sorted, const double* const* window, int i) {
                            const double spread = sorted.At(n - 1 - q) - sorted.At(q);
                            return spread < bound ? sorted.At(n / 2) : window[p.hy][i + p.hx];
                          });
}

int AdaptiveMedianDoubleArea(const double* const* source, double** result, const FieldRect& rect,
                             int size, double centreWidth, double beta, double gamma, int minValid,
                             double requiredDeviation, int passes, ProgressFrame** progress) {
  Plan p;
  const int code = PlanWindow(source, result, rect, size, size, passes, &p);
  if (code != kFilterOk) return code;
  const double c = centreWidth;
  return RunSortedWindows(
      source, result, p, size, size, passes, progress,
      [&](const SortedWindow& sorted, const double* const* window, int i) {
        const double* v = sorted.Values();
        const int n = sorted.Numbers();
        if (n < minValid || n < 1) return InvalidValuePositive;
        // The classes are contiguous runs of the sorted values.
        int nL = 0, nC = 0;
        for (int k = 0; k < n; ++k) {
          if (v[k] <= -c)
            ++nL;
          else if (v[k] <= c)
            ++nC;
        }
        const int nH = n - nL - nC;
        const double b = beta * (nL + nH);
        const double g = gamma * n;
        double candidate;
        if (nC > b)
          candidate = MedianOfSorted(v, 0, n);
        else if (nH > nL)
          candidate =
              (nH < g && nL < nC) ? MedianOfSorted(v, nL, n) : MedianOfSorted(v, nL + nC, n);
        else
          candidate =
              (nL < g && nH < nC) ? MedianOfSorted(v, 0, nL + nC) : MedianOfSorted(v, 0, nL);
        const double own = window[p.hy][i + p.hx];
        return (IsNotANumber(own) || std::fabs(candidate - own) >= requiredDeviation) ? candidate
                                                                                      : own;
      });
}

int SelectiveSmoothingDoubleArea(const double* const* source, double** result,
                                 const FieldRect& rect, int size, double limit, bool relativeLimit,
                                 bool strict, ProgressFrame** progress) {
  Plan p;
  const int code = PlanWindow(source, result, rect, size, size, 1, &p);
  if (code != kFilterOk) return code;
  const int h = (size - 1) / 2;
  auto weights = NewBuffer<double>(static_cast<std::size_t>(size) * size);
  if (!weights) return kFilterNoMemory;
  for (int dj = -h; dj <= h; ++dj)
    for (int di = -h; di <= h; ++di)
      weights[static_cast<std::size_t>(dj + h) * size + (di + h)] =
          (di == 0 && dj == 0) ? 1.5 : 1.0 / std::sqrt(static_cast<double>(di * di + dj * dj));
  const double bound = relativeLimit ? limit * InteriorRange(source, p, false) : limit;
  return RunPasses(
      source, result, p, size, 1, ProgressRule::Rows, progress,
      [&](const double* const* window, int, double* out) {
        for (int i = 0; i < p.iw; ++i) {
          const double own = window[h][i + h];
          out[i] = own;
          if (IsNotANumber(own)) continue;
          double sum = 0.0, weight = 0.0;
          bool kept = false;
          for (int j = 0; j < size && !kept; ++j)
            for (int dx = 0; dx < size; ++dx) {
              const double value = window[j][i + dx];
              const double w = weights[static_cast<std::size_t>(j) * size + dx];
              if (j == h && dx == h) {
                sum += w * value;
                weight += w;
              } else if (std::fabs(value - own) < bound) {
                sum += w * value;
                weight += w;
              } else if (strict) {
                kept = true;
                break;
              }
            }
          if (!kept) out[i] = sum / weight;
        }
      },
      FilterThreads(p, static_cast<long long>(size) * size));
}

namespace {

// The pass of both substitutions; fill (values, n) gives the value of an
// invalid point from its n >= 1 valid neighbours.
template <class Fill>
int Substitute(const double* const* source, double** result, const FieldRect& rect, int kw, int kh,
               int iterations, int minValid, ProgressFrame** progress, Fill fill) {
  Plan p;
  const int code = PlanWindow(source, result, rect, kw, kh, iterations, &p);
  if (code != kFilterOk) return code;
  const std::size_t n = static_cast<std::size_t>(kw) * kh;
  const int threads = FilterThreads(p, 4);
  auto buffer = NewBuffer<double>(n * static_cast<std::size_t>(threads));
  if (!buffer) return kFilterNoMemory;
  return RunPasses(
      source, result, p, kh, iterations, ProgressRule::Passes, progress,
      [&](const double* const* window, int, double* out, int thread, bool) {
        double* v = buffer.get() + n * static_cast<std::size_t>(thread);
        for (int i = 0; i < p.iw; ++i) {
          const double own = window[p.hy][i + p.hx];
          out[i] = own;
          if (IsValidValue(own)) continue;
          int count = 0;
          for (int j = 0; j < kh; ++j)
            for (int dx = 0; dx < kw; ++dx) {
              const double value = window[j][i + dx];
              if (IsValidValue(value)) v[count++] = value;
            }
          if (count >= minValid && count >= 1) out[i] = fill(v, count);
        }
      },
      threads);
}

}  // namespace

int SubstituteByMeanDoubleArea(const double* const* source, double** result, const FieldRect& rect,
                               int kw, int kh, int iterations, int minValid,
                               ProgressFrame** progress) {
  return Substitute(source, result, rect, kw, kh, iterations, minValid, progress,
                    [](const double* v, int n) {
                      double sum = 0.0;
                      for (int k = 0; k < n; ++k) sum += v[k];
                      return sum / n;
                    });
}

int SubstituteByMedianDoubleArea(const double* const* source, double** result,
                                 const FieldRect& rect, int kw, int kh, int iterations,
                                 int minValid, ProgressFrame** progress) {
  return Substitute(source, result, rect, kw, kh, iterations, minValid, progress,
                    [](double* v, int n) { return MedianOf(v, n); });
}

// --- The data classes' median-type filters -----------------------------------

namespace {

bool OddWindow(int kw, int kh, int least) {
  return kw >= least && kh >= least && kw % 2 == 1 && kh % 2 == 1;
}

// The window fits into the rectangle, which lies inside the field.
bool RectFits(const BaseField& field, int x0, int y0, int w, int h, int kw, int kh) {
  return field.ContainsRect(x0, y0, w, h) && w >= kw && h >= kh;
}

}  // namespace

ByteField ByteField::MedianFilter(int kw, int kh, int x0, int y0, int w, int h, int repeat,
                                  ProgressFrame** progress) const {
  if (IsEmpty() || !OddWindow(kw, kh, 3) || repeat < 1 || !RectFits(*this, x0, y0, w, h, kw, kh))
    return ByteField();
  return areafilter::FilteredCopy(*this, x0, y0, w, h, [&](auto source, auto out, auto& rect) {
    return MedianByteArea(source, out, rect, kw, kh, repeat, progress);
  });
}

ByteField ByteField::MedianFilter(int kw, int kh, int repeat, ProgressFrame** progress) const {
  return MedianFilter(kw, kh, 0, 0, width, height, repeat, progress);
}

namespace {

// The checks of the median-type filters of 2D data.
bool MedianArgumentsOk(const DoubleField& field, int kw, int kh, int x0, int y0, int w, int h,
                       int repeat) {
  return !field.IsEmpty() && field.Kind() != Kind2DFrequency && OddWindow(kw, kh, 3) &&
         repeat >= 1 && RectFits(field, x0, y0, w, h, kw, kh);
}

}  // namespace

DoubleField DoubleField::MedianFilter(int kw, int kh, int x0, int y0, int w, int h, int repeat,
                                      ProgressFrame** progress) const {
  if (!MedianArgumentsOk(*this, kw, kh, x0, y0, w, h, repeat)) return DoubleField();
  return areafilter::FilteredCopy(*this, x0, y0, w, h, [&](auto source, auto out, auto& rect) {
    return MedianDoubleArea(source, out, rect, kw, kh, repeat, progress);
  });
}

DoubleField DoubleField::MedianFilter(int kw, int kh, int repeat, ProgressFrame** progress) const {
  return MedianFilter(kw, kh, 0, 0, width, height, repeat, progress);
}

DoubleField DoubleField::FlexibleMedianFilter(int kw, int kh, int x0, int y0, int w, int h,
                                              int repeat, bool keepInvalid, int minValidNeighbours,
                                              ProgressFrame** progress) const {
  if (!MedianArgumentsOk(*this, kw, kh, x0, y0, w, h, repeat)) return DoubleField();
  return areafilter::FilteredCopy(*this, x0, y0, w, h, [&](auto source, auto out, auto& rect) {
    return FlexibleMedianDoubleArea(source, out, rect, kw, kh, repeat, keepInvalid,
                                    minValidNeighbours, progress);
  });
}

DoubleField DoubleField::FlexibleMedianFilter(int kw, int kh, int repeat, bool keepInvalid,
                                              int minValidNeighbours,
                                              ProgressFrame** progress) const {
  return FlexibleMedianFilter(kw, kh, 0, 0, width, height, repeat, keepInvalid, minValidNeighbours,
                              progress);
}

DoubleField DoubleField::SelectiveMedianFilter(int size, int x0, int y0, int w, int h, double limit,
                                               bool relativeLimit, int repeat,
                                               ProgressFrame** progress) const {
  if (!MedianArgumentsOk(*this, size, size, x0, y0, w, h, repeat) || !IsValidValue(limit))
    return DoubleField();
  return areafilter::FilteredCopy(*this, x0, y0, w, h, [&](auto source, auto out, auto& rect) {
    return SelectiveMedianDoubleArea(source, out, rect, size, limit, relativeLimit, repeat,
                                     progress);
  });
}

DoubleField DoubleField::SelectiveMedianFilter(int size, double limit, bool relativeLimit,
                                               int repeat, ProgressFrame** progress) const {
  return SelectiveMedianFilter(size, 0, 0, width, height, limit, relativeLimit, repeat, progress);
}

DoubleField DoubleField::AdaptiveMedianFilter(int size, int x0, int y0, int w, int h,
                                              double centreWidth, double beta, double gamma,
                                              int minValidData, double requiredDeviation,
                                              int repeat, ProgressFrame** progress) const {
  if (!MedianArgumentsOk(*this, size, size, x0, y0, w, h, repeat) || kind != Kind2DPhaseMod2Pi)
    return DoubleField();
  return areafilter::FilteredCopy(*this, x0, y0, w, h, [&](auto source, auto out, auto& rect) {
    return AdaptiveMedianDoubleArea(source, out, rect, size, centreWidth, beta, gamma, minValidData,
                                    requiredDeviation, repeat, progress);
  });
}

DoubleField DoubleField::AdaptiveMedianFilter(int size, double centreWidth, double beta,
                                              double gamma, int minValidData,
                                              double requiredDeviation, int repeat,
                                              ProgressFrame** progress) const {
  return AdaptiveMedianFilter(size, 0, 0, width, height, centreWidth, beta, gamma, minValidData,
                              requiredDeviation, repeat, progress);
}

DoubleField DoubleField::SelectiveSmoothingFilter(int size, int x0, int y0, int w, int h,
                                                  double limit, bool relativeLimit, bool strict,
                                                  ProgressFrame** progress) const {
  if (!MedianArgumentsOk(*this, size, size, x0, y0, w, h, 1) || !IsValidValue(limit))
    return DoubleField();
  return areafilter::FilteredCopy(*this, x0, y0, w, h, [&](auto source, auto out, auto& rect) {
    return SelectiveSmoothingDoubleArea(source, out, rect, size, limit, relativeLimit, strict,
                                        progress);
  });
}

DoubleField DoubleField::SelectiveSmoothingFilter(int size, double limit, bool relativeLimit,
                                                  bool strict, ProgressFrame** progress) const {
  return SelectiveSmoothingFilter(size, 0, 0, width, height, limit, relativeLimit, strict,
                                  progress);
}

DoubleField DoubleField::SubstituteInvalidByNeighbourhoodMean(const FilterKernel& kernel, int x0,
                                                              int y0, int w, int h, int iterations,
                                                              int minValidNeighbours,
                                                              ProgressFrame** progress) const {
  if (kernel.IsEmpty()) {
    ProtocolPrintf("\n Kernel error");
    return DoubleField();
  }
  const int kw = kernel.Width(), kh = kernel.Height();
  if (IsEmpty() || kind == Kind2DFrequency || iterations < 1 ||
      !RectFits(*this, x0, y0, w, h, kw, kh)) {
    ProtocolPrintf("\n Input Check Error");
    return DoubleField();
  }
  return areafilter::FilteredCopy(*this, x0, y0, w, h, [&](auto source, auto out, auto& rect) {
    return SubstituteByMeanDoubleArea(source, out, rect, kw, kh, iterations, minValidNeighbours,
                                      progress);
  });
}

DoubleField DoubleField::SubstituteInvalidByNeighbourhoodMean(const FilterKernel& kernel,
                                                              int iterations,
                                                              int minValidNeighbours,
                                                              ProgressFrame** progress) const {
  return SubstituteInvalidByNeighbourhoodMean(kernel, 0, 0, width, height, iterations,
                                              minValidNeighbours, progress);
}

DoubleField DoubleField::SubstituteInvalidByNeighbourhoodMedian(int kw, int kh, int x0, int y0,
                                                                int w, int h, int iterations,
                                                                int minValidNeighbours,
                                                                ProgressFrame** progress) const {
  if (IsEmpty() || kind == Kind2DFrequency || !OddWindow(kw, kh, 1) || iterations < 1 ||
      !RectFits(*this, x0, y0, w, h, kw, kh))
    return DoubleField();
  return areafilter::FilteredCopy(*this, x0, y0, w, h, [&](auto source, auto out, auto& rect) {
    return SubstituteByMedianDoubleArea(source, out, rect, kw, kh, iterations, minValidNeighbours,
                                        progress);
  });
}

DoubleField DoubleField::SubstituteInvalidByNeighbourhoodMedian(int kw, int kh, int iterations,
                                                                int minValidNeighbours,
                                                                ProgressFrame** progress) const {
  return SubstituteInvalidByNeighbourhoodMedian(kw, kh, 0, 0, width, height, iterations,
                                                minValidNeighbours, progress);
}
