#include "data/MathConstants.h"
#include "phase/Fft.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "data/KernelThreads.h"
#include "data/NumericUtils.h"
#include "phase/VectorClones.h"
#include "phase/VectorQuads.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// How the transforms work. A multi-dimensional complex FFT is a 1D FFT along
// every axis in turn. Along an axis, kLanes sequences at a time are copied
// into a work buffer with their elements side by side (the kLanes values of
// one position next to each other, real and imaginary parts in two arrays),
// already in bit-reversed order; a radix-4 decimation-in-time transform (with one
// radix-2 stage when the length is an odd power of two) runs on all lanes at
// once, so that every butterfly is one loop over the lanes that the compiler
// turns into vector code; the results go back in natural order. Reading a
// column pass this way takes whole cache lines of the matrix instead of one
// value per row. The twiddle factors come from one table per call.
//
// The groups of an axis are independent tasks: they run on all cores, each
// thread with lanes of its own, and every value is computed by the same
// operations in the same order whichever thread transforms it. The copies
// and the butterflies are compiled for the vector units of the CPU they run
// on (phase/VectorClones.h); none of them fuses a multiply and an add, so
// every variant gives the same bits.
//
// The real 2D FFT transforms the rows first: each row of w reals is read as
// w/2 complex values, transformed, and split into the row spectrum G(y, k),
// k = 0 .. w/2, while it is still in the work buffer (long rows one at a
// time, in a buffer of their own; see RowForward). Columns 0 .. w/2-1 of
// the spectrum stay in the rows, column w/2 goes to the Nyquist sequence,
// which is itself a contiguous column of h complex values; then both are
// transformed along y. The inverse runs the same steps backwards. Since the
// transform along y commutes with the pairing of row r and row -r, this is
// the same linear map as the textbook scheme that transforms the h x w/2
// complex array first and pairs rows afterwards, also for frequency data that
// are not the spectrum of any real field (a filtered spectrum, for example).

namespace {
constexpr int kLanes = 8;

int Log2(std::size_t n) {
  int k = 0;
  while ((std::size_t{1} << k) < n) ++k;
  return k;
}

// exp(sign 2 pi i t / n) = cosine[t] + i sine[t] for t = 0 .. n-1, n a power
// of two. Only the first octant comes from the library's sine and cosine; the
// rest follows by exact symmetries, so that the table is exactly symmetric.
// Entry t depends on t / n only, so tables of different lengths agree.
void FillTwiddles(double* cosine, double* sine, int n, int sign) {
  if (n < 4) {
    for (int t = 0; t < n; ++t) {
      cosine[t] = t == 0 ? 1.0 : -1.0;  // n = 2: t = 1 is half a turn
      sine[t] = 0.0;
    }
    return;
  }
  const int quarter = n / 4;
  for (int t = 0; t <= quarter; ++t) {
    if (2 * t <= quarter) {
      const double angle = kTwoPi * (static_cast<double>(t) / n);
      cosine[t] = std::cos(angle);
      sine[t] = std::sin(angle);
    } else {
      const double angle = kTwoPi * (static_cast<double>(quarter - t) / n);
      cosine[t] = std::sin(angle);
      sine[t] = std::cos(angle);
    }
  }
  // A quarter turn further: exp(i (a + pi/2)) = i exp(i a).
  for (int t = quarter + 1; t < n; ++t) {
    cosine[t] = -sine[t - quarter];
    sine[t] = cosine[t - quarter];
  }
  if (sign < 0)
    for (int t = 0; t < n; ++t) sine[t] = -sine[t];
}

// The lanes of one position occupy one slot of kLanes doubles in each of the
// two arrays (real, imaginary). A spare slot after every kBlock positions
// keeps positions that lie a power of two >= kBlock apart from falling into
// one set of the first-level cache, which the late stages would thrash.
constexpr int kBlock = 64;
inline std::size_t Slot(int position) {
  const std::size_t p = static_cast<unsigned>(position);  // never negative
  return (p + p / kBlock) * kLanes;
}
// The slots of a transform of length n, with room for position n (the real
// transform keeps the Nyquist value of each row there).
inline std::size_t SlotCount(int n) { return static_cast<std::size_t>(n + n / kBlock + 2); }

// The read-only tables of one call, shared by all its threads: the twiddle
// factors of the longest length and its bit reversal. The bit reversal of a
// length n = longest >> shift is Reversed(s) >> shift. Allocating again for
// the same lengths and sign keeps the tables as they are.
class FftTables {
 public:
  // tableLength: a power of two that every transform length (and, for the
  // real transform, the width) divides; longest: the longest transform.
  bool Allocate(int tableLength, int longest, int sign) {
    if (twiddles_ && tableLength_ == tableLength && longest_ == longest && sign_ == sign)
      return true;
    tableLength_ = 0;
    rowLength_ = 0;
    twiddles_.reset(new (std::nothrow) double[2 * static_cast<std::size_t>(tableLength)]);
    reversed_.reset(new (std::nothrow) int[static_cast<std::size_t>(longest)]);
    if (!twiddles_ || !reversed_) return false;
    tableLength_ = tableLength;
    longest_ = longest;
    sign_ = sign;
    longestBits_ = Log2(static_cast<std::size_t>(longest));
    FillTwiddles(twiddles_.get(), twiddles_.get() + tableLength, tableLength, sign);
    reversed_[0] = 0;
    for (int s = 1; s < longest; ++s)
      reversed_[s] = (reversed_[s >> 1] >> 1) | ((s & 1) << (longestBits_ - 1));
    return true;
  }

  // The twiddles of the one-row kernel (below) for rows of n complex values,
  // copied from the table into the order in which it reads them: for each
  // stage after the first two, of span s, the six arrays W^k, W^2k, W^3k
  // (real, imaginary) of s values; then the pairing step's cosines and
  // sines of n/2 values each. Once the table is allocated.
  bool AllocateRows(int n) {
    if (rowLength_ == n) return true;
    rowLength_ = 0;
    std::size_t count = static_cast<std::size_t>(n);
    for (int s = RowFirstSpan(n); s < n; s *= 4) count += 6 * static_cast<std::size_t>(s);
    rowTwiddles_.reset(new (std::nothrow) double[count]);
    if (!rowTwiddles_) return false;
    const double* const cosine = Cosine();
    const double* const sine = Sine();
    double* w = rowTwiddles_.get();
    for (int s = RowFirstSpan(n); s < n; s *= 4) {
      const int step = tableLength_ / (4 * s);
      for (int k = 0; k < s; ++k) {
        const int t = k * step;
        w[k] = cosine[t];
        w[s + k] = sine[t];
        w[2 * s + k] = cosine[2 * t];
        w[3 * s + k] = sine[2 * t];
        w[4 * s + k] = cosine[3 * t];
        w[5 * s + k] = sine[3 * t];
      }
      w += 6 * s;
    }
    rowPair_ = w;
    const int halfStep = tableLength_ / (2 * n);
    for (int k = 0; 2 * k < n; ++k) {
      w[k] = cosine[k * halfStep];
      w[n / 2 + k] = sine[k * halfStep];
    }
    rowLength_ = n;
    return true;
  }
  const double* RowStageTwiddles() const { return rowTwiddles_.get(); }
  const double* RowPairTwiddles() const { return rowPair_; }

  // The span after the one-row kernel's first two stages, which run in
  // registers: 8 for odd powers of two (a radix-2 and a radix-4 stage), 16
  // for even ones (two radix-4 stages).
  static int RowFirstSpan(int n) { return Log2(static_cast<std::size_t>(n)) % 2 == 1 ? 8 : 16; }

  int TableLength() const { return tableLength_; }
  const double* Cosine() const { return twiddles_.get(); }
  const double* Sine() const { return twiddles_.get() + tableLength_; }
  // The shift that turns the longest length's reversal into that of n.
  int ShiftFor(int n) const { return longestBits_ - Log2(static_cast<std::size_t>(n)); }
  const int* Reversed() const { return reversed_.get(); }

 private:
  std::unique_ptr<double[]> twiddles_;
  std::unique_ptr<int[]> reversed_;
  std::unique_ptr<double[]> rowTwiddles_;
  const double* rowPair_ = nullptr;
  int rowLength_ = 0;    // 0 until a complete AllocateRows for the table
  int tableLength_ = 0;  // 0 until a complete Allocate
  int longest_ = 0;
  int sign_ = 0;
  int longestBits_ = 0;
};

// The lanes of one thread: the real and imaginary slots of the longest
// transform, aligned to whole cache lines.
class FftLanes {
 public:
  bool Allocate(int longest) {
    // The imaginary lanes start a few slots further than the real ones end,
    // so that the two parts of a position do not share a cache set.
    const std::size_t laneValues = (SlotCount(longest) + 3) * kLanes;
    memory_.reset(new (std::nothrow) double[2 * laneValues + kLanes]);
    if (!memory_) return false;
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(memory_.get());
    const std::size_t misalignment = (address / sizeof(double)) % kLanes;
    re_ = memory_.get() + (misalignment ? kLanes - misalignment : 0);
    im_ = re_ + laneValues;
    return true;
  }

  double* Re() const { return re_; }
  double* Im() const { return im_; }

  // Clears the lanes of a transform of length n (before a group of fewer
  // than kLanes sequences, so that the unused lanes hold zeros, not garbage).
  void Clear(int n) const {
    std::fill(re_, re_ + SlotCount(n) * kLanes, 0.0);
    std::fill(im_, im_ + SlotCount(n) * kLanes, 0.0);
  }

 private:
  std::unique_ptr<double[]> memory_;
  double* re_ = nullptr;
  double* im_ = nullptr;
};

// What one transform of a group works with: the shared tables, the thread's
// lanes, and the reversal of its length.
struct LaneWork {
  const FftTables& tables;
  const FftLanes& lanes;
  int shift;  // Reversed(s) >> shift is the reversal of s for this length

  int Reversed(int s) const { return tables.Reversed()[s] >> shift; }
  double* Re() const { return lanes.Re(); }
  double* Im() const { return lanes.Im(); }
};

using vector_quads::Deinterleave;
using vector_quads::Interleave;
using vector_quads::Load;
using vector_quads::Quad;
using vector_quads::Store;
using vector_quads::Transpose;

// The kLanes values of one position as one value of the compiler's vector
// extension: every butterfly below is a few operations on such values, so
// that it runs on the vector units whatever the compiler's vectoriser makes
// of the surrounding code (on a CPU with narrower vectors the compiler splits
// each operation; every lane still sees the same operations in the same
// order). Like vector_quads, the helpers are always inlined.
typedef double LaneValues __attribute__((vector_size(kLanes * sizeof(double))));

PHAX_ALWAYS_INLINE void LoadLanes(LaneValues& v, const double* p) { std::memcpy(&v, p, sizeof v); }
PHAX_ALWAYS_INLINE void StoreLanes(double* p, const LaneValues& v) { std::memcpy(p, &v, sizeof v); }

// One radix-2 butterfly on all lanes: (a, b) <- (a + b, a - b).
PHAX_ALWAYS_INLINE void Radix2Lanes(double* r0, double* i0, double* r1, double* i1) {
  LaneValues ar, ai, br, bi;
  LoadLanes(ar, r0);
  LoadLanes(ai, i0);
  LoadLanes(br, r1);
  LoadLanes(bi, i1);
  StoreLanes(r0, ar + br);
  StoreLanes(i0, ai + bi);
  StoreLanes(r1, ar - br);
  StoreLanes(i1, ai - bi);
}

// The twiddles of one radix-4 butterfly: W^k, W^2k, W^3k.
struct Twiddles {
  double w1r, w1i, w2r, w2i, w3r, w3i;
  Twiddles(const FftTables& tables, int t)
      : w1r(tables.Cosine()[t]), w1i(tables.Sine()[t]), w2r(tables.Cosine()[2 * t]),
        w2i(tables.Sine()[2 * t]), w3r(tables.Cosine()[3 * t]), w3i(tables.Sine()[3 * t]) {}
};

// One radix-4 butterfly on eight values of each input. The four inputs are
// the transforms of length span of the indices 0, 2, 1 and 3 modulo 4 (the
// order in which they lie after bit reversal); with W = exp(Sign 2 pi i /
// (4 span)) and the twiddles of k they become the values k, k + span,
// k + 2 span and k + 3 span of the transform of length 4 span (W^span =
// Sign i). The twiddles are one value for all eight (double) or one each
// (LaneValues); every butterfly of every transform is this one formula.
template <int Sign, class W>
PHAX_ALWAYS_INLINE void Radix4Values(LaneValues& x0r, LaneValues& x0i, LaneValues& x1r,
                                     LaneValues& x1i, LaneValues& x2r, LaneValues& x2i,
                                     LaneValues& x3r, LaneValues& x3i, const W& w1r, const W& w1i,
                                     const W& w2r, const W& w2i, const W& w3r, const W& w3i) {
  const LaneValues b2r = w2r * x1r - w2i * x1i, b2i = w2r * x1i + w2i * x1r;
  const LaneValues b1r = w1r * x2r - w1i * x2i, b1i = w1r * x2i + w1i * x2r;
  const LaneValues b3r = w3r * x3r - w3i * x3i, b3i = w3r * x3i + w3i * x3r;
  const LaneValues t0r = x0r + b2r, t0i = x0i + b2i;
  const LaneValues t1r = x0r - b2r, t1i = x0i - b2i;
  const LaneValues t2r = b1r + b3r, t2i = b1i + b3i;
  // Sign i (b1 - b3)
  const LaneValues t3r = static_cast<double>(Sign) * (b3i - b1i);
  const LaneValues t3i = static_cast<double>(Sign) * (b1r - b3r);
  x0r = t0r + t2r;
  x0i = t0i + t2i;
  x1r = t1r + t3r;
  x1i = t1i + t3i;
  x2r = t0r - t2r;
  x2i = t0i - t2i;
  x3r = t1r - t3r;
  x3i = t1i - t3i;
}

// The same butterfly on all lanes of four positions in memory.
template <int Sign>
PHAX_ALWAYS_INLINE void Radix4Lanes(double* r0, double* i0, double* r1, double* i1, double* r2,
                                    double* i2, double* r3, double* i3, const Twiddles& w) {
  LaneValues x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i;
  LoadLanes(x0r, r0);
  LoadLanes(x0i, i0);
  LoadLanes(x1r, r1);
  LoadLanes(x1i, i1);
  LoadLanes(x2r, r2);
  LoadLanes(x2i, i2);
  LoadLanes(x3r, r3);
  LoadLanes(x3i, i3);
  Radix4Values<Sign>(x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i, w.w1r, w.w1i, w.w2r, w.w2i, w.w3r,
                     w.w3i);
  StoreLanes(r0, x0r);
  StoreLanes(i0, x0i);
  StoreLanes(r1, x1r);
  StoreLanes(i1, x1i);
  StoreLanes(r2, x2r);
  StoreLanes(i2, x2i);
  StoreLanes(r3, x3r);
  StoreLanes(i3, x3i);
}

// The radix-4 butterfly of span `span` whose first position is p. The four
// positions never straddle a spare slot unevenly: either all lie in one
// block of kBlock positions (span < kBlock, the early stages), or the span
// is a multiple of kBlock, or (span kBlock / 2) p lies in the first half of
// its block; so Slot(p + m span) = Slot(p) + Slot(m span), and the offsets
// stay the same along a stage.
template <int Sign>
PHAX_ALWAYS_INLINE void Radix4At(const LaneWork& work, int p, int span, const Twiddles& w) {
  const std::size_t s0 = Slot(p);
  double* const re = work.Re() + s0;
  double* const im = work.Im() + s0;
  const std::size_t d1 = Slot(span), d2 = Slot(2 * span), d3 = Slot(3 * span);
  Radix4Lanes<Sign>(re, im, re + d1, im + d1, re + d2, im + d2, re + d3, im + d3, w);
}

// The FFT of length n of all lanes, in place, from bit-reversed input to
// natural output, with the exponent's sign Sign, runs in three parts. The
// early stages combine neighbouring positions only; they run block by block
// (BlockStages), each block of kBlock positions through all of them while
// it stays in the first-level cache. The later stages (LaterStage) run in
// pairs, sixteen positions through two stages at a time, so that each of
// their passes over the lanes does the work of two; a last single stage
// when the stages left are odd. The final one of them may hand its outputs
// on position by position (FinalStageAt), so that they leave the lanes
// while they are at hand.

// The span (length of the transforms finished) after the block stages.
inline int BlockSpan(int n) {
  const int block = std::min(n, kBlock);
  int span = Log2(static_cast<std::size_t>(n)) % 2 == 1 ? 2 : 1;
  while (4 * span <= block) span *= 4;
  return std::min(span, n);
}

// The early stages of the block of positions first .. first + block - 1.
template <int Sign>
PHAX_ALWAYS_INLINE void BlockStages(const LaneWork& work, int n, int first) {
  const FftTables& tables = work.tables;
  const int block = std::min(n, kBlock);
  int span = 1;
  if (Log2(static_cast<std::size_t>(n)) % 2 == 1) {
    for (int p = first; p < first + block; p += 2) {
      double* r0 = work.Re() + Slot(p);
      double* i0 = work.Im() + Slot(p);
      Radix2Lanes(r0, i0, r0 + kLanes, i0 + kLanes);  // p and p + 1 share a block
    }
    span = 2;
  }
  for (; 4 * span <= block; span *= 4) {
    const int step = tables.TableLength() / (4 * span);
    for (int k = 0; k < span; ++k) {
      const Twiddles w(tables, k * step);
      for (int p = first + k; p < first + block; p += 4 * span) Radix4At<Sign>(work, p, span, w);
    }
  }
}

// The span after the later stage that starts at span s: two stages at once
// while they fit, else one.
inline int NextSpan(int s, int n) { return 16 * s <= n ? 16 * s : 4 * s; }

// Index k (0 .. s-1) of the later stage that starts at span s, for the
// blocks of 16 s (or 4 s) positions from base: the positions base + k + m s.
template <int Sign>
PHAX_ALWAYS_INLINE void LaterStageAt(const LaneWork& work, int n, int s, int k, int base) {
  const FftTables& tables = work.tables;
  if (16 * s <= n) {
    const int step1 = tables.TableLength() / (4 * s);
    const int step2 = tables.TableLength() / (16 * s);
    const Twiddles w1(tables, k * step1);
    for (int q = 0; q < 4; ++q) Radix4At<Sign>(work, base + q * 4 * s + k, s, w1);
    for (int q = 0; q < 4; ++q)
      Radix4At<Sign>(work, base + k + q * s, 4 * s, Twiddles(tables, (k + q * s) * step2));
  } else {
    const int step = tables.TableLength() / (4 * s);
    Radix4At<Sign>(work, base + k, s, Twiddles(tables, k * step));
  }
}

// The later stage that starts at span s, over all positions.
template <int Sign>
PHAX_ALWAYS_INLINE void LaterStage(const LaneWork& work, int n, int s) {
  const int width = NextSpan(s, n);
  for (int k = 0; k < s; ++k)
    for (int base = 0; base < n; base += width) LaterStageAt<Sign>(work, n, s, k, base);
}

// The whole transform of the lanes.
template <int Sign>
PHAX_ALWAYS_INLINE void TransformLanes(const LaneWork& work, int n) {
  if (n < 2) return;
  const int block = std::min(n, kBlock);
  for (int first = 0; first < n; first += block) BlockStages<Sign>(work, n, first);
  for (int span = BlockSpan(n); span < n; span = NextSpan(span, n)) LaterStage<Sign>(work, n, span);
}

// How far ahead the strided copies prefetch, in positions.
constexpr int kPrefetchDistance = 8;
// Neighbouring groups of kLanes columns that one task copies together, so
// that every row of the matrix is read in runs of whole cache lines (four
// groups: 512 bytes). Wider tasks read longer runs but their lanes no longer
// stay in the first-level cache between the copy of a block and its stages,
// which costs more than the runs gain.
constexpr int kWide = 4;
// The groups of a task when several threads share a pass. Their lanes are
// half as large (half a megabyte for columns of 2048) and stay in the
// core's second-level cache while the cores share the outer caches and the
// memory: the column passes of a 2048 x 2048 real transform took a seventh
// to over a quarter less time on two, four and eight threads, those of
// 512 x 512 to 4096 x 4096 on four threads a fourteenth to a third less. On
// one thread, tasks of four groups were an eighth faster. Each column is
// transformed the same way in a task of either width.
constexpr int kSharedWide = 2;

// The neighbouring columns of a task: `wide` groups of kLanes sequences of
// n complex values, element s of sequence l of group j at source + s *
// stride + 2 (j kLanes + l) (in doubles), so each position is one run of
// 2 kLanes wide doubles of the matrix. `stream`: the runs start on cache
// lines and the results are written past the caches (see TransformAxis).
struct Neighbours {
  double* source;
  std::ptrdiff_t stride;
  int n;
  int wide;
  bool stream;

  double* Row(int s) const { return source + s * stride; }
  int Run() const { return 2 * kLanes * wide; }
};

// Copies element s of every sequence into position p of the lanes of its
// group (works[j] for group j).
PHAX_ALWAYS_INLINE void LoadPosition(const Neighbours& columns, int s, int p,
                                     const LaneWork* works) {
  const double* in = columns.Row(s);
  const std::size_t slot = Slot(p);
  for (int j = 0; j < columns.wide; ++j) {
    double* const re = works[j].Re() + slot;
    double* const im = works[j].Im() + slot;
    const double* group = in + 2 * kLanes * j;
    for (int half = 0; half < kLanes; half += 4) {
      Quad a, b, r, i;
      Load(a, group + 2 * half);
      Load(b, group + 2 * half + 4);
      Deinterleave(a, b, r, i);
      Store(re + half, r);
      Store(im + half, i);
    }
  }
}

// Writes q to p (16-byte aligned) past the caches where the processor can;
// the same bits as Store.
PHAX_ALWAYS_INLINE void StreamStore(double* p, const Quad& q) {
#if defined(__SSE2__)
  __m128d low, high;
  std::memcpy(&low, &q, sizeof low);
  std::memcpy(&high, reinterpret_cast<const char*>(&q) + sizeof low, sizeof high);
  _mm_stream_pd(p, low);
  _mm_stream_pd(p + 2, high);
#else
  Store(p, q);
#endif
}

// Makes the streamed stores of this thread visible before whatever it
// writes next (the task's completion, which another thread waits for).
PHAX_ALWAYS_INLINE void StreamFence() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

// Copies position p of the lanes back into element p of every sequence.
PHAX_ALWAYS_INLINE void StorePosition(const LaneWork* works, int p, const Neighbours& columns) {
  double* out = columns.Row(p);
  const std::size_t slot = Slot(p);
  for (int j = 0; j < columns.wide; ++j) {
    const double* const re = works[j].Re() + slot;
    const double* const im = works[j].Im() + slot;
    double* group = out + 2 * kLanes * j;
    for (int half = 0; half < kLanes; half += 4) {
      Quad r, i, a, b;
      Load(r, re + half);
      Load(i, im + half);
      Interleave(r, i, a, b);
      if (columns.stream) {
        StreamStore(group + 2 * half, a);
        StreamStore(group + 2 * half + 4, b);
      } else {
        Store(group + 2 * half, a);
        Store(group + 2 * half + 4, b);
      }
    }
  }
}

// Prefetches the run of element s for writing (not when the stores go past
// the caches: a line fetched for them would only be thrown out again).
PHAX_ALWAYS_INLINE void PrefetchRowForWriting(const Neighbours& columns, int s) {
  if (columns.stream) return;
  const double* row = columns.Row(s);
  const int run = columns.Run();
  for (int d = 0; d < run; d += 8) __builtin_prefetch(row + d, 1);
  __builtin_prefetch(row + run - 1, 1);
}

// Prefetches the doubles [begin, end) of a row for reading, a line at a time.
PHAX_ALWAYS_INLINE void PrefetchRowPart(const double* row, int begin, int end) {
  for (int d = begin; d < end; d += 8) __builtin_prefetch(row + d);
}

// Prefetches every line of the run of element s for reading. The elements
// are read in bit-reversed order, each run on a page of its own, where the
// processor's stream prefetcher has no stream to follow: with the start of
// each run alone prefetched, a 2048 x 2048 column pass took about a tenth
// more time, on one thread as on four.
PHAX_ALWAYS_INLINE void PrefetchRun(const Neighbours& columns, int s) {
  PrefetchRowPart(columns.Row(s), 0, columns.Run());
}

// Prefetches for writing share `share` of `shares` of the runs of the four
// rows k + q span + m 4 span, m < 4 (a quarter of a final double stage);
// not when the stores go past the caches.
PHAX_ALWAYS_INLINE void PrefetchQuarterShare(const Neighbours& columns, int span, int k, int q,
                                             int share, int shares) {
  if (columns.stream) return;
  const int linesPerRun = columns.Run() / 8;
  const int lines = 4 * linesPerRun;
  for (int line = share * lines / shares; line < (share + 1) * lines / shares; ++line) {
    const int m = line / linesPerRun;
    __builtin_prefetch(columns.Row(k + q * span + m * 4 * span) + 8 * (line % linesPerRun), 1);
  }
}

// The final stage when it is two radix-4 stages at once (n = 16 span), as
// LaterStageAt does them: for each k, the first stage for all groups, then
// the second a quarter at a time (its butterfly q completes the positions
// k + q span + m 4 span), whose four rows are stored as soon as every group
// has them; meanwhile the rows of the next quarter are fetched for writing,
// a share per butterfly, so that the stores find their lines at hand.
template <int Sign>
PHAX_ALWAYS_INLINE void FinalDoubleStage(const Neighbours& columns, const LaneWork* works,
                                         int span) {
  const FftTables& tables = works[0].tables;
  const int wide = columns.wide;
  const int step1 = tables.TableLength() / (4 * span);
  const int step2 = tables.TableLength() / (16 * span);
  for (int k = 0; k < span; ++k) {
    const Twiddles w1(tables, k * step1);
    for (int j = 0; j < wide; ++j)
      for (int q = 0; q < 4; ++q) Radix4At<Sign>(works[j], q * 4 * span + k, span, w1);
    for (int q = 0; q < 4; ++q) {
      const int nextK = q < 3 ? k : k + 1;
      const int nextQ = q < 3 ? q + 1 : 0;
      const Twiddles w2(tables, (k + q * span) * step2);
      for (int j = 0; j < wide; ++j) {
        Radix4At<Sign>(works[j], k + q * span, 4 * span, w2);
        if (nextK < span) PrefetchQuarterShare(columns, span, nextK, nextQ, j, wide);
      }
      for (int m = 0; m < 4; ++m) StorePosition(works, k + q * span + m * 4 * span, columns);
    }
  }
}

// A later double stage from span s (LaterStageAt) and the final single one
// from span 16 s (n = 64 s) at once: index k of the double stage, over every
// block, completes the positions k + m s, m < 64, which are all the final
// stage's indices k + q s, q < 16, need. Those are stored as soon as they
// are done. The lanes are read once from the outer caches instead of
// twice, the same butterflies in another order: the column passes of a
// 2048 x 2048 transform took between a hundredth and a tenth less time on
// four threads, about a fiftieth on one.
template <int Sign>
PHAX_ALWAYS_INLINE void FinalTripleStage(const Neighbours& columns, const LaneWork* works, int s) {
  const int n = columns.n;
  const int wide = columns.wide;
  const int last = 16 * s;
  for (int k = 0; k < s; ++k) {
    for (int j = 0; j < wide; ++j)
      for (int base = 0; base < n; base += last) LaterStageAt<Sign>(works[j], n, s, k, base);
    for (int q = 0; q < 16; ++q) {
      const int index = k + q * s;
      // The rows the next index stores, fetched for writing meanwhile.
      const int next = q < 15 ? index + s : k + 1;
      if (next < s || q < 15)
        for (int m = 0; m < 4; ++m) PrefetchRowForWriting(columns, next + m * last);
      for (int j = 0; j < wide; ++j) LaterStageAt<Sign>(works[j], n, last, index, 0);
      for (int m = 0; m < 4; ++m) StorePosition(works, index + m * last, columns);
    }
  }
}

// Transforms the neighbouring columns of a task. Each block of positions is
// loaded from the matrix (element Reversed(p) to position p) right before
// its early stages, and the final later stage stores its outputs into the
// matrix as soon as they are done, all groups together, so that most of the
// lanes' traffic stays in the first-level cache.
template <int Sign>
PHAX_ALWAYS_INLINE void TransformNeighbours(const Neighbours& columns, const LaneWork* works) {
  const int n = columns.n;
  const int wide = columns.wide;
  const int block = std::min(n, kBlock);
  for (int first = 0; first < n; first += block) {
    for (int p = first; p < first + block; ++p) {
      if (p + kPrefetchDistance < n)
        PrefetchRun(columns, works[0].Reversed(p + kPrefetchDistance));
      LoadPosition(columns, works[0].Reversed(p), p, works);
    }
    for (int j = 0; j < wide; ++j) BlockStages<Sign>(works[j], n, first);
  }
  int span = BlockSpan(n);
  if (span == n) {
    for (int p = 0; p < n; ++p) StorePosition(works, p, columns);
    return;
  }
  for (int next = NextSpan(span, n); next < n; span = next, next = NextSpan(span, n)) {
    if (next == 16 * span && n == 4 * next) {
      FinalTripleStage<Sign>(columns, works, span);
      return;
    }
    for (int j = 0; j < wide; ++j) LaterStage<Sign>(works[j], n, span);
  }
  // The final stage: index k completes the positions k + m span.
  const int count = n / span;
  if (count == 16) {
    FinalDoubleStage<Sign>(columns, works, span);
    return;
  }
  for (int k = 0; k < span; ++k) {
    if (k + 1 < span)
      for (int m = 0; m < count; ++m) PrefetchRowForWriting(columns, k + 1 + m * span);
    for (int j = 0; j < wide; ++j) LaterStageAt<Sign>(works[j], n, span, k, 0);
    for (int m = 0; m < count; ++m) StorePosition(works, k + m * span, columns);
  }
}

// The transposed copy of positions p and p + 1 of the lanes into the rows.
PHAX_ALWAYS_INLINE void StoreRowPair(const LaneWork& work, int p, double* const* rows) {
  const std::size_t slot0 = Slot(p);
  const std::size_t slot1 = Slot(p + 1);
  for (int l = 0; l < kLanes; l += 4) {
    Quad a, b, c, d;
    Load(a, work.Re() + slot0 + l);
    Load(b, work.Im() + slot0 + l);
    Load(c, work.Re() + slot1 + l);
    Load(d, work.Im() + slot1 + l);
    Transpose(a, b, c, d);
    Store(rows[l] + 2 * p, a);
    Store(rows[l + 1] + 2 * p, b);
    Store(rows[l + 2] + 2 * p, c);
    Store(rows[l + 3] + 2 * p, d);
  }
}

// The transposed copy of positions p and p + 1 of the rows into the slots
// of Reversed(p) and Reversed(p + 1).
PHAX_ALWAYS_INLINE void LoadRowPair(double* const* rows, int p, const LaneWork& work) {
  const std::size_t slot0 = Slot(work.Reversed(p));
  const std::size_t slot1 = Slot(work.Reversed(p + 1));
  for (int l = 0; l < kLanes; l += 4) {
    Quad a, b, c, d;
    Load(a, rows[l] + 2 * p);
    Load(b, rows[l + 1] + 2 * p);
    Load(c, rows[l + 2] + 2 * p);
    Load(d, rows[l + 3] + 2 * p);
    Transpose(a, b, c, d);
    Store(work.Re() + slot0 + l, a);
    Store(work.Im() + slot0 + l, b);
    Store(work.Re() + slot1 + l, c);
    Store(work.Im() + slot1 + l, d);
  }
}

// Copies kLanes sequences of n contiguous complex values each (sequence l
// from rows[l]) into the lanes, element s to position Reversed(s); two
// elements of four sequences at a time form a 4 x 4 block to transpose.
PHAX_ALWAYS_INLINE void GatherRows(double* const* rows, int n, const LaneWork& work) {
  int s = 0;
  for (; s + 2 <= n; s += 2) LoadRowPair(rows, s, work);
  for (; s < n; ++s) {
    const std::size_t slot = Slot(work.Reversed(s));
    for (int l = 0; l < kLanes; ++l) {
      work.Re()[slot + l] = rows[l][2 * s];
      work.Im()[slot + l] = rows[l][2 * s + 1];
    }
  }
}

// The lanes back into the rows, in natural order.
PHAX_ALWAYS_INLINE void ScatterRows(double* const* rows, int n, const LaneWork& work) {
  int s = 0;
  for (; s + 2 <= n; s += 2) StoreRowPair(work, s, rows);
  for (; s < n; ++s) {
    const std::size_t slot = Slot(s);
    for (int l = 0; l < kLanes; ++l) {
      rows[l][2 * s] = work.Re()[slot + l];
      rows[l][2 * s + 1] = work.Im()[slot + l];
    }
  }
}

// Copies `lanes` sequences of n complex values, element s of sequence l at
// source[l] + s * stride (in doubles), into the lanes, element s to position
// Reversed(s); the lanes beyond `lanes` are cleared.
PHAX_ALWAYS_INLINE void GatherAny(double* const* source, int lanes, std::ptrdiff_t stride, int n,
                                  const LaneWork& work) {
  double* const re = work.Re();
  double* const im = work.Im();
  if (lanes < kLanes) work.lanes.Clear(n);
  for (int s = 0; s < n; ++s) {
    const std::ptrdiff_t offset = s * stride;
    const std::size_t slot = Slot(work.Reversed(s));
    for (int l = 0; l < lanes; ++l) {
      re[slot + l] = source[l][offset];
      im[slot + l] = source[l][offset + 1];
    }
  }
}

// The lanes back, in natural order; the layout as for GatherAny.
PHAX_ALWAYS_INLINE void ScatterAny(double* const* target, int lanes, std::ptrdiff_t stride, int n,
                                   const LaneWork& work) {
  const double* const re = work.Re();
  const double* const im = work.Im();
  for (int s = 0; s < n; ++s) {
    const std::ptrdiff_t offset = s * stride;
    const std::size_t slot = Slot(s);
    for (int l = 0; l < lanes; ++l) {
      target[l][offset] = re[slot + l];
      target[l][offset + 1] = im[slot + l];
    }
  }
}

// One axis of a block of outer x n x inner complex values (the axis has
// length n; inner is the product of the faster sizes, outer of the slower
// ones): its sequences, kLanes at a time, form the groups of the axis. When
// the axis is not the fastest and inner is a multiple of kLanes, a group is
// kLanes neighbouring columns, and the tasks take Wide() neighbouring
// groups at once (widest or fewer); otherwise a task is one group.
struct Axis {
  double* data;
  std::size_t outer;
  int n;
  std::size_t inner;
  int widest = kWide;

  std::size_t Count() const { return outer * inner; }
  int Groups() const { return static_cast<int>((Count() + kLanes - 1) / kLanes); }
  bool Neighbours() const { return inner % kLanes == 0; }
  int Wide() const {
    if (!Neighbours()) return 1;
    int wide = widest;
    while ((inner / kLanes) % static_cast<std::size_t>(wide) != 0) wide /= 2;
    return wide;
  }
  int Tasks() const { return n < 2 ? 0 : Groups() / Wide() + (Groups() % Wide() != 0); }
  // The axis as a pass on `threads` threads cuts it into tasks.
  Axis SharedBy(int threads) const {
    Axis shared = *this;
    if (threads > 1) shared.widest = kSharedWide;
    return shared;
  }
  double* Sequence(std::size_t p) const {
    return data + 2 * ((p / inner) * static_cast<std::size_t>(n) * inner + p % inner);
  }
};

// The work of the groups j < wide of a task, group j with lanes[j] (the
// entries from wide on repeat the last one and stay unused).
template <std::size_t... J>
PHAX_ALWAYS_INLINE std::array<LaneWork, sizeof...(J)> LaneWorks(const FftTables& tables,
                                                                const FftLanes* lanes, int wide,
                                                                int shift,
                                                                std::index_sequence<J...>) {
  return {{LaneWork{tables, lanes[std::min(static_cast<int>(J), wide - 1)], shift}...}};
}

// Transforms the groups of task t of the axis; lanes[j] serves its group j.
// `stream`: neighbouring columns are written past the caches (the caller
// has checked that their runs start on cache lines).
template <int Sign>
__attribute__((flatten)) PHAX_VECTOR_CLONES void TransformAxisTask(const Axis& axis, int t,
                                                                   const FftTables& tables,
                                                                   const FftLanes* lanes,
                                                                   bool stream = false) {
  const int shift = tables.ShiftFor(axis.n);
  const std::ptrdiff_t stride = 2 * static_cast<std::ptrdiff_t>(axis.inner);
  if (axis.Neighbours()) {
    const int wide = axis.Wide();
    const std::array<LaneWork, kWide> works =
        LaneWorks(tables, lanes, wide, shift, std::make_index_sequence<kWide>());
    double* const source = axis.Sequence(static_cast<std::size_t>(t) * wide * kLanes);
    // The width as a constant in each copy, so that the loops over the
    // groups have a known count.
    static_assert(kWide == 4 && kSharedWide == 2, "a copy for every width");
    if (wide == 4)
      TransformNeighbours<Sign>(Neighbours{source, stride, axis.n, 4, stream}, works.data());
    else if (wide == 2)
      TransformNeighbours<Sign>(Neighbours{source, stride, axis.n, 2, stream}, works.data());
    else
      TransformNeighbours<Sign>(Neighbours{source, stride, axis.n, 1, stream}, works.data());
    if (stream) StreamFence();
    return;
  }
  const LaneWork work{tables, lanes[0], shift};
  const std::size_t first = static_cast<std::size_t>(t) * kLanes;
  const int count = static_cast<int>(std::min<std::size_t>(kLanes, axis.Count() - first));
  double* sequence[kLanes];
  for (int l = 0; l < count; ++l) sequence[l] = axis.Sequence(first + static_cast<std::size_t>(l));
  if (axis.inner == 1 && count == kLanes) {
    GatherRows(sequence, axis.n, work);
    TransformLanes<Sign>(work, axis.n);
    ScatterRows(sequence, axis.n, work);
  } else {
    GatherAny(sequence, count, stride, axis.n, work);
    TransformLanes<Sign>(work, axis.n);
    ScatterAny(sequence, count, stride, axis.n, work);
  }
}

// The per-thread lanes of one call: one set for each group of the widest
// task of its axes (the narrower tasks of a shared pass use the first).
class LaneSet {
 public:
  // Keeps the lanes it has when they serve: as many threads or more, the
  // same width and length (the lanes' layout depends on the length).
  bool Allocate(int threads, int wide, int longest) {
    if (lanes_ && threads <= threads_ && wide == wide_ && longest == longest_) return true;
    Release();
    const int sets = threads * wide;
    std::unique_ptr<FftLanes[]> lanes(new (std::nothrow) FftLanes[static_cast<std::size_t>(sets)]);
    if (!lanes) return false;
    for (int t = 0; t < sets; ++t)
      if (!lanes[t].Allocate(longest)) return false;
    lanes_ = std::move(lanes);
    threads_ = threads;
    wide_ = wide;
    longest_ = longest;
    return true;
  }
  const FftLanes* operator[](int thread) const { return &lanes_[thread * wide_]; }

  std::size_t Bytes() const {
    if (!lanes_) return 0;
    return static_cast<std::size_t>(threads_) * static_cast<std::size_t>(wide_) * 2 *
           (SlotCount(longest_) + 4) * kLanes * sizeof(double);
  }
  void Release() {
    lanes_.reset();
    threads_ = 0;
  }

 private:
  std::unique_ptr<FftLanes[]> lanes_;
  int threads_ = 0;
  int wide_ = 1;
  int longest_ = 0;
};

// The tables and lanes of the transforms called from one thread, kept from
// one call to the next: made anew for every call they cost fresh memory
// whose pages the system must map and clear on first touch, which in a
// 2048 x 2048 transform on all cores took a good part of its time. One table
// per sign, since forward and inverse transforms often alternate. Lanes of
// more than kKeptLaneBytes are given back after their call.
class FftWorkspace {
 public:
  FftTables& Tables(int sign) { return sign == 1 ? forward_ : inverse_; }
  LaneSet& Lanes() { return lanes_; }

  // After a call: gives back lanes too large to keep.
  void Trim() {
    if (lanes_.Bytes() > kKeptLaneBytes) lanes_.Release();
  }

 private:
  static constexpr std::size_t kKeptLaneBytes = std::size_t{64} << 20;
  FftTables forward_;
  FftTables inverse_;
  LaneSet lanes_;
};

FftWorkspace& CallerWorkspace() {
  thread_local FftWorkspace workspace;
  return workspace;
}

// Trims the caller's workspace when the call ends, whichever way.
struct WorkspaceTrim {
  FftWorkspace& workspace;
  ~WorkspaceTrim() { workspace.Trim(); }
};

// The task that the c-th claim of a column pass takes when several threads
// share it: claims that follow one another take columns a quarter of a row
// apart, not side by side. Threads that run at the same time then read and
// write other pages of each row than their neighbours do; side by side they
// got in one another's way, and their column tasks took about a tenth more
// time on four cores. One thread keeps the order of the matrix, which suits
// it better. Which thread takes a task never changes what it computes.
constexpr int kSpreadQuarters = 4;
inline int SpreadTask(int claim, int tasks) {
  if (tasks % kSpreadQuarters != 0) return claim;
  return (claim % kSpreadQuarters) * (tasks / kSpreadQuarters) + claim / kSpreadQuarters;
}

// Whether the runs of neighbouring columns of the axis start on cache lines:
// its data does, and every run starts a whole number of lines further.
bool RunsStartOnLines(const Axis& axis) {
  constexpr std::uintptr_t kLine = 64;
  static_assert(2 * kLanes * sizeof(double) % kLine == 0, "a group is whole lines wide");
  return reinterpret_cast<std::uintptr_t>(axis.data) % kLine == 0 &&
         2 * axis.inner * sizeof(double) % kLine == 0;
}

// Transforms every sequence along one axis, the tasks spread over the
// threads; extra(thread) runs as one more task beside them.
//
// On several threads the column tasks write their results past the caches.
// The next pass (the rows, or the caller) reads them on other cores, and a
// line still held in another core's cache costs more to fetch from there
// than from memory: where the cores do not share their last-level cache,
// the handover of the matrix from one pass to the next took more time than
// the butterflies (a column task ran at half its one-thread speed, while
// four threads on four matrices of their own lost nothing). Written past the
// caches, the 4-thread 1024 x 1024 real transform took a sixth less time,
// 2048 x 2048 a twentieth, 4096 x 4096 a fourteenth. One thread keeps the
// caches: its next pass finds the matrix in its own.
template <int Sign, class Extra>
void TransformAxis(const Axis& whole, const FftTables& tables, const LaneSet& lanes, int threads,
                   Extra extra) {
  const Axis axis = whole.SharedBy(threads);
  const int tasks = axis.Tasks();
  const bool spread = threads > 1 && axis.Neighbours();
  const bool stream = spread && RunsStartOnLines(axis);
  ParallelFor(tasks + 1, threads, [&](int t, int thread) {
    if (t < tasks)
      TransformAxisTask<Sign>(axis, spread ? SpreadTask(t, tasks) : t, tables, lanes[thread],
                              stream);
    else
      extra(thread);
  });
}

// The pairing step of the real transform on all lanes, for the frequencies
// k and n - k of a row (n = w/2), with tw = exp(Sign 2 pi i k / w):
//   h1 = (a + conj b) / 2,  h2 = -Sign i (a - conj b) / 2,
//   a <- h1 + tw h2,  b <- conj(h1 - tw h2).
// Forward, a and b are values of the transform of the row read as complex
// numbers and become the row spectrum G(k) and G(n - k); inverse, the reverse.
// The twiddle is one value for all eight pairs (double) or one each.
template <int Sign, class W>
PHAX_ALWAYS_INLINE void RecombineValues(LaneValues& ar, LaneValues& ai, LaneValues& br,
                                        LaneValues& bi, const W& twr, const W& twi) {
  const LaneValues h1r = 0.5 * (ar + br), h1i = 0.5 * (ai - bi);
  const LaneValues h2r = (0.5 * Sign) * (ai + bi), h2i = (-0.5 * Sign) * (ar - br);
  const LaneValues tr = twr * h2r - twi * h2i, ti = twr * h2i + twi * h2r;
  ar = h1r + tr;
  ai = h1i + ti;
  br = h1r - tr;
  bi = ti - h1i;
}

template <int Sign>
PHAX_ALWAYS_INLINE void RecombineLanes(double* ar, double* ai, double* br, double* bi, double twr,
                                       double twi) {
  LaneValues xar, xai, xbr, xbi;
  LoadLanes(xar, ar);
  LoadLanes(xai, ai);
  LoadLanes(xbr, br);
  LoadLanes(xbi, bi);
  RecombineValues<Sign>(xar, xai, xbr, xbi, twr, twi);
  StoreLanes(ar, xar);
  StoreLanes(ai, xai);
  StoreLanes(br, xbr);
  StoreLanes(bi, xbi);
}

// ---- Long rows of the real transform, one at a time ----
// A row of n >= kRowKernelMin complex values is transformed on its own, in
// the first-level cache: row and scratch fit there, and the row is read
// and written once, in order (eight rows side by side in the lanes would
// not fit, and every pass over them would go to the second level). The
// first two stages run in registers, eight sub-sequences side by side,
// straight from the row in natural order into a split scratch in
// bit-reversed order; the later stages run over the scratch, eight
// neighbouring butterflies of a stage side by side; then the pairing step.
// Every butterfly is the formula the lanes use, on the same values in the
// same order, so the bits are those of the lanes.
constexpr int kRowKernelMin = 128;

// Lane l of out is lane I_l of (a, b), lanes 8 .. 15 being those of b.
template <int... I>
PHAX_ALWAYS_INLINE void Shuffle(LaneValues& out, const LaneValues& a, const LaneValues& b) {
  static_assert(sizeof...(I) == kLanes, "one index per lane");
  out = __builtin_shufflevector(a, b, I...);
}
PHAX_ALWAYS_INLINE void Reverse(LaneValues& a) { Shuffle<7, 6, 5, 4, 3, 2, 1, 0>(a, a, a); }

// Transposes the 8 x 8 matrix whose rows are r[0 .. 7].
PHAX_ALWAYS_INLINE void Transpose8(LaneValues* r) {
  LaneValues t[8], u[8];
  for (int i = 0; i < 8; i += 2) {
    Shuffle<0, 8, 2, 10, 4, 12, 6, 14>(t[i], r[i], r[i + 1]);
    Shuffle<1, 9, 3, 11, 5, 13, 7, 15>(t[i + 1], r[i], r[i + 1]);
  }
  for (int i = 0; i < 8; i += 4)
    for (int h = 0; h < 2; ++h) {
      Shuffle<0, 1, 8, 9, 4, 5, 12, 13>(u[i + h], t[i + h], t[i + h + 2]);
      Shuffle<2, 3, 10, 11, 6, 7, 14, 15>(u[i + h + 2], t[i + h], t[i + h + 2]);
    }
  for (int i = 0; i < 4; ++i) {
    Shuffle<0, 1, 2, 3, 8, 9, 10, 11>(r[i], u[i], u[i + 4]);
    Shuffle<4, 5, 6, 7, 12, 13, 14, 15>(r[i + 4], u[i], u[i + 4]);
  }
}

// Eight consecutive complex values of interleaved storage, and back.
PHAX_ALWAYS_INLINE void LoadComplex8(const double* p, LaneValues& re, LaneValues& im) {
  LaneValues a, b;
  LoadLanes(a, p);
  LoadLanes(b, p + kLanes);
  Shuffle<0, 2, 4, 6, 8, 10, 12, 14>(re, a, b);
  Shuffle<1, 3, 5, 7, 9, 11, 13, 15>(im, a, b);
}
PHAX_ALWAYS_INLINE void StoreComplex8(double* p, const LaneValues& re, const LaneValues& im) {
  LaneValues a, b;
  Shuffle<0, 8, 1, 9, 2, 10, 3, 11>(a, re, im);
  Shuffle<4, 12, 5, 13, 6, 14, 7, 15>(b, re, im);
  StoreLanes(p, a);
  StoreLanes(p + kLanes, b);
}

// The butterfly of Radix4Lanes on the registers a, a + s, a + 2s, a + 3s.
template <int Sign>
PHAX_ALWAYS_INLINE void Radix4Registers(LaneValues* r, LaneValues* i, int a, int s,
                                        const Twiddles& w) {
  Radix4Values<Sign>(r[a], i[a], r[a + s], i[a + s], r[a + 2 * s], i[a + 2 * s], r[a + 3 * s],
                     i[a + 3 * s], w.w1r, w.w1i, w.w2r, w.w2i, w.w3r, w.w3i);
}

// The first two stages of the transform of the row at `row` (interleaved,
// natural order), for the positions F j + m, m < F = RowFirstSpan(n), of
// the eight sub-sequences j = Reversed(t0 + l), l < 8: position F j + m
// holds element Rev(m) n / F + t0 + l after bit reversal, so the eight
// lanes of each m are eight neighbours in the row. The results go to the
// scratch at F j + m, a transposition per eight m.
template <int Sign, int F>
PHAX_ALWAYS_INLINE void RowFirstStages(const double* row, int n, int t0, const FftTables& tables,
                                       double* re, double* im) {
  static_assert(F == 8 || F == 16, "two stages span 8 or 16 positions");
  LaneValues r[F], i[F];
  for (int m = 0; m < F; ++m) {
    int reversed = 0;  // m with its log2(F) bits reversed
    for (int b = 1, c = F / 2; b < F; b *= 2, c /= 2)
      if (m & b) reversed += c;
    LoadComplex8(row + 2 * (static_cast<std::ptrdiff_t>(reversed) * (n / F) + t0), r[m], i[m]);
  }
  if (F == 8) {
    for (int m = 0; m < 8; m += 2) {
      const LaneValues ar = r[m], ai = i[m];
      r[m] = ar + r[m + 1];
      i[m] = ai + i[m + 1];
      r[m + 1] = ar - r[m + 1];
      i[m + 1] = ai - i[m + 1];
    }
    const int step = tables.TableLength() / 8;
    for (int k = 0; k < 2; ++k) Radix4Registers<Sign>(r, i, k, 2, Twiddles(tables, k * step));
  } else {
    const Twiddles one(tables, 0);
    for (int a = 0; a < 16; a += 4) Radix4Registers<Sign>(r, i, a, 1, one);
    const int step = tables.TableLength() / 16;
    for (int k = 0; k < 4; ++k) Radix4Registers<Sign>(r, i, k, 4, Twiddles(tables, k * step));
  }
  for (int m = 0; m < F; m += 8) {
    Transpose8(r + m);
    Transpose8(i + m);
  }
  const int shift = tables.ShiftFor(n / F);
  for (int l = 0; l < kLanes; ++l) {
    const std::size_t j = static_cast<std::size_t>(tables.Reversed()[t0 + l] >> shift);
    for (int m = 0; m < F; m += 8) {
      StoreLanes(re + F * j + m, r[m + l]);
      StoreLanes(im + F * j + m, i[m + l]);
    }
  }
}

// The transform of a row (interleaved, natural order) into the scratch
// (split, natural order). `next` (or null): the row that comes after this
// one, prefetched a part at a time while the first stages read this one.
// They read the row 16 places apart, which the processor's stream
// prefetcher does not follow; the next row fetched meanwhile took nearly a
// third off the forward row pass of a 2048 x 2048 transform on four threads
// and a tenth on one. The whole row prefetched at once gained less, and
// cost time where the matrix was still in the caches.
template <int Sign>
PHAX_ALWAYS_INLINE void RowTransform(const double* row, int n, const FftTables& tables, double* re,
                                     double* im, const double* next = nullptr) {
  const int first = FftTables::RowFirstSpan(n);
  for (int t0 = 0; t0 < n / first; t0 += kLanes) {
    // This call's share of the next row: its 2n doubles over n / (first
    // kLanes) calls.
    if (next) PrefetchRowPart(next, 2 * first * t0, 2 * first * (t0 + kLanes));
    if (first == 8)
      RowFirstStages<Sign, 8>(row, n, t0, tables, re, im);
    else
      RowFirstStages<Sign, 16>(row, n, t0, tables, re, im);
  }
  const double* w = tables.RowStageTwiddles();
  for (int s = first; s < n; s *= 4) {
    for (int base = 0; base < n; base += 4 * s)
      for (int k = 0; k < s; k += kLanes) {
        double* const r0 = re + base + k;
        double* const i0 = im + base + k;
        LaneValues x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i, w1r, w1i, w2r, w2i, w3r, w3i;
        LoadLanes(x0r, r0);
        LoadLanes(x0i, i0);
        LoadLanes(x1r, r0 + s);
        LoadLanes(x1i, i0 + s);
        LoadLanes(x2r, r0 + 2 * s);
        LoadLanes(x2i, i0 + 2 * s);
        LoadLanes(x3r, r0 + 3 * s);
        LoadLanes(x3i, i0 + 3 * s);
        LoadLanes(w1r, w + k);
        LoadLanes(w1i, w + s + k);
        LoadLanes(w2r, w + 2 * s + k);
        LoadLanes(w2i, w + 3 * s + k);
        LoadLanes(w3r, w + 4 * s + k);
        LoadLanes(w3i, w + 5 * s + k);
        Radix4Values<Sign>(x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i, w1r, w1i, w2r, w2i, w3r, w3i);
        StoreLanes(r0, x0r);
        StoreLanes(i0, x0i);
        StoreLanes(r0 + s, x1r);
        StoreLanes(i0 + s, x1i);
        StoreLanes(r0 + 2 * s, x2r);
        StoreLanes(i0 + 2 * s, x2i);
        StoreLanes(r0 + 3 * s, x3r);
        StoreLanes(i0 + 3 * s, x3i);
      }
    w += 6 * s;
  }
}

// Where the pairing step finds a row's values and puts them back: the
// scratch (split) with position n in the scratch too, or the row
// (interleaved) with position n in the Nyquist value.
struct SplitValues {
  double* re;
  double* im;

  PHAX_ALWAYS_INLINE void Load(int p, LaneValues& r, LaneValues& i) const {
    LoadLanes(r, re + p);
    LoadLanes(i, im + p);
  }
  PHAX_ALWAYS_INLINE void Store(int p, const LaneValues& r, const LaneValues& i) const {
    StoreLanes(re + p, r);
    StoreLanes(im + p, i);
  }
};
struct RowValues {
  double* row;
  double* nyquist;
  int n;

  PHAX_ALWAYS_INLINE void Load(int p, LaneValues& r, LaneValues& i) const {
    if (p + kLanes <= n) {
      LoadComplex8(row + 2 * p, r, i);
      return;
    }
    double values[2 * kLanes];
    std::memcpy(values, row + 2 * p, 2 * (kLanes - 1) * sizeof(double));
    values[2 * kLanes - 2] = nyquist[0];
    values[2 * kLanes - 1] = nyquist[1];
    LoadComplex8(values, r, i);
  }
  PHAX_ALWAYS_INLINE void Store(int p, const LaneValues& r, const LaneValues& i) const {
    if (p + kLanes <= n) {
      StoreComplex8(row + 2 * p, r, i);
      return;
    }
    double values[2 * kLanes];
    StoreComplex8(values, r, i);
    std::memcpy(row + 2 * p, values, 2 * (kLanes - 1) * sizeof(double));
    if (nyquist) {
      nyquist[0] = values[2 * kLanes - 2];
      nyquist[1] = values[2 * kLanes - 1];
    }
  }
};

// The pairing step of a row of positions 0 .. n in natural order, read
// from `in` and written to `out`: k < n/2 with n - k (k = 0 with position
// n); position n/2 pairs with itself and is neither read nor written.
// Eight k at a time, with the reversed eight partners.
template <int Sign, class In, class Out>
PHAX_ALWAYS_INLINE void RowPairing(const In& in, const Out& out, int n, const FftTables& tables) {
  const double* const twr = tables.RowPairTwiddles();
  const double* const twi = twr + n / 2;
  for (int k = 0; 2 * k < n; k += kLanes) {
    const int partners = n - k - (kLanes - 1);
    LaneValues ar, ai, br, bi, wr, wi;
    in.Load(k, ar, ai);
    in.Load(partners, br, bi);
    Reverse(br);
    Reverse(bi);
    LoadLanes(wr, twr + k);
    LoadLanes(wi, twi + k);
    RecombineValues<Sign>(ar, ai, br, bi, wr, wi);
    Reverse(br);
    Reverse(bi);
    out.Store(k, ar, ai);
    out.Store(partners, br, bi);
  }
}

// The scratch of one row: split arrays of n + 1 positions.
PHAX_ALWAYS_INLINE SplitValues RowScratch(const FftLanes& lanes, int n) {
  return SplitValues{lanes.Re(), lanes.Re() + n + 2 * kLanes};
}

// Forward: a row of 2n reals, read as n complex values, becomes its
// spectrum G(k), k < n, with G(n) in nyquist[0], nyquist[1]. `next` (or
// null): the row the caller transforms next, prefetched meanwhile.
PHAX_ALWAYS_INLINE void RowForward(double* row, double* nyquist, int n, const FftTables& tables,
                                   const FftLanes& lanes, const double* next) {
  const SplitValues scratch = RowScratch(lanes, n);
  RowTransform<1>(row, n, tables, scratch.re, scratch.im, next);
  // The row's zero frequency pairs with itself: both a and b are value 0.
  scratch.re[n] = scratch.re[0];
  scratch.im[n] = scratch.im[0];
  RowPairing<1>(scratch, RowValues{row, nyquist, n}, n, tables);
  row[n] = scratch.re[n / 2];
  row[n + 1] = scratch.im[n / 2];
}

// Inverse: the row spectrum (G(n) from nyquist, which stays as it is)
// becomes w/2 times the row, the pairing step done in the row itself.
PHAX_ALWAYS_INLINE void RowInverse(double* row, const double* nyquist, int n,
                                   const FftTables& tables, const FftLanes& lanes) {
  double nyquistValue[2] = {nyquist[0], nyquist[1]};
  RowPairing<-1>(RowValues{row, nyquistValue, n}, RowValues{row, nullptr, n}, n, tables);
  const SplitValues scratch = RowScratch(lanes, n);
  RowTransform<-1>(row, n, tables, scratch.re, scratch.im);
  for (int p = 0; p < n; p += kLanes) {
    LaneValues r, i;
    scratch.Load(p, r, i);
    StoreComplex8(row + 2 * p, r, i);
  }
}

// The pairing step for a whole row of positions 0 .. n in the lanes; position
// p lies in the slot of Reversed(p) when `reversedOrder` (the inverse works
// before the transform), except position n, the row's Nyquist value, which
// always lies in slot n. For k = 0, a is position 0 and b the Nyquist value;
// k = n/2 pairs with itself and stays as it is.
template <int Sign>
PHAX_ALWAYS_INLINE void RecombineRow(const LaneWork& work, int n, bool reversedOrder) {
  auto slot = [&](int p) { return Slot(reversedOrder ? work.Reversed(p) : p); };
  double* const re = work.Re();
  double* const im = work.Im();
  const FftTables& tables = work.tables;
  const int halfStep = tables.TableLength() / (2 * n);
  for (int k = 0; 2 * k < n; ++k) {
    const std::size_t a = slot(k);
    const std::size_t b = k == 0 ? Slot(n) : slot(n - k);
    RecombineLanes<Sign>(re + a, im + a, re + b, im + b, tables.Cosine()[k * halfStep],
                         tables.Sine()[k * halfStep]);
  }
}

// The rows of a real field of w columns, kLanes at a time: each group's rows,
// read as w/2 complex values, go into the lanes and back.
struct RealRows {
  double* data;
  double* nyquist;  // G(y, w/2) at positions 2y, 2y + 1
  int h;
  int w;

  int Groups() const { return (h + kLanes - 1) / kLanes; }
  double* Row(int y) const { return data + static_cast<std::size_t>(y) * w; }
  double* Nyquist(int y) const { return nyquist + 2 * static_cast<std::size_t>(y); }
};

// Group g of the rows; transform() works on the lanes between the copies.
template <class Transform>
PHAX_ALWAYS_INLINE void RowGroup(const RealRows& rows, int g, const LaneWork& work,
                                 Transform transform) {
  const int n = rows.w / 2;
  const int first = g * kLanes;
  const int count = std::min(kLanes, rows.h - first);
  double* row[kLanes];
  for (int l = 0; l < count; ++l) row[l] = rows.data + static_cast<std::size_t>(first + l) * rows.w;
  if (count == kLanes)
    GatherRows(row, n, work);
  else
    GatherAny(row, count, 2, n, work);
  transform(first, count);
  if (count == kLanes)
    ScatterRows(row, n, work);
  else
    ScatterAny(row, count, 2, n, work);
}

// The pairing step of one position p < n/2 of a row (in natural order) with
// its partner n - p, or with the Nyquist value in slot n for p = 0.
template <int Sign>
PHAX_ALWAYS_INLINE void RecombinePosition(const LaneWork& work, int n, int p) {
  double* const re = work.Re();
  double* const im = work.Im();
  const FftTables& tables = work.tables;
  const int halfStep = tables.TableLength() / (2 * n);
  const std::size_t a = Slot(p);
  const std::size_t b = Slot(p == 0 ? n : n - p);
  RecombineLanes<Sign>(re + a, im + a, re + b, im + b, tables.Cosine()[p * halfStep],
                       tables.Sine()[p * halfStep]);
}

// The rows of a full group whose transform has later stages: the copies,
// the pairing step and the last stage share their passes over the lanes.
// Forward, the final stage's index k and its mirror s - k complete every
// pair of partners among their positions, which are paired at once.
PHAX_ALWAYS_INLINE void ForwardFullGroup(double* const* row, int n, const LaneWork& work) {
  GatherRows(row, n, work);
  for (int first = 0; first < n; first += kBlock) BlockStages<1>(work, n, first);
  int span = BlockSpan(n);
  for (; NextSpan(span, n) < n; span = NextSpan(span, n)) LaterStage<1>(work, n, span);
  const int count = n / span;
  const auto pairPositions = [&](int k) {
    for (int m = 0; m < count; ++m) {
      const int p = k + m * span;
      if (2 * p < n) RecombinePosition<1>(work, n, p);
    }
  };
  for (int k = 0; 2 * k <= span; ++k) {
    LaterStageAt<1>(work, n, span, k, 0);
    if (k == 0) {
      // The row's zero frequency pairs with itself: both a and b are value 0.
      std::copy(work.Re(), work.Re() + kLanes, work.Re() + Slot(n));
      std::copy(work.Im(), work.Im() + kLanes, work.Im() + Slot(n));
      pairPositions(0);
      continue;
    }
    if (2 * k < span) LaterStageAt<1>(work, n, span, span - k, 0);
    pairPositions(k);
    if (2 * k < span) pairPositions(span - k);
  }
  ScatterRows(row, n, work);
}

// Inverse, the rows are read from both ends at once, so that partners are
// paired as soon as both are in; after the transform the lanes go back into
// the rows in order. (Handing the final stage's scattered positions to the
// rows at once would write each cache line of the rows in two visits far
// apart, and the lines of eight rows a power of two apart share too few
// cache sets to stay in between.)
PHAX_ALWAYS_INLINE void InverseFullGroup(double* const* row, int n, const LaneWork& work) {
  for (int p = 0; 2 * p < n; p += 2) {
    LoadRowPair(row, p, work);
    LoadRowPair(row, n - p - 2, work);
    // Slots of Reversed(p): the pairs (p, n - p) (n - p came in before; 0
    // pairs with the Nyquist value) and (p + 1, n - p - 1).
    for (int q = p; q < p + 2; ++q) {
      double* const re = work.Re();
      double* const im = work.Im();
      const FftTables& tables = work.tables;
      const int halfStep = tables.TableLength() / (2 * n);
      const std::size_t a = Slot(work.Reversed(q));
      const std::size_t b = q == 0 ? Slot(n) : Slot(work.Reversed(n - q));
      RecombineLanes<-1>(re + a, im + a, re + b, im + b, tables.Cosine()[q * halfStep],
                         tables.Sine()[q * halfStep]);
    }
  }
  TransformLanes<-1>(work, n);
  ScatterRows(row, n, work);
}

// Forward: the rows of group g become their spectra G(y, k), k < w/2 in the
// rows, G(y, w/2) at Nyquist positions 2y, 2y + 1.
__attribute__((flatten)) PHAX_VECTOR_CLONES void RealRowsForward(const RealRows& rows, int g,
                                                                 const FftTables& tables,
                                                                 const FftLanes& lanes) {
  const int n = rows.w / 2;
  const LaneWork work{tables, lanes, tables.ShiftFor(n)};
  double* const re = work.Re();
  double* const im = work.Im();
  if (n >= kRowKernelMin) {
    // Each row prefetches the next of the group; the group's first row has
    // no row before it to do so and is prefetched whole.
    const int end = std::min(rows.h, g * kLanes + kLanes);
    PrefetchRowPart(rows.Row(g * kLanes), 0, rows.w);
    for (int y = g * kLanes; y < end; ++y)
      RowForward(rows.Row(y), rows.Nyquist(y), n, tables, lanes,
                 y + 1 < end ? rows.Row(y + 1) : nullptr);
    return;
  }
  const std::size_t last = Slot(n);
  const auto nyquistOut = [&](int first, int count) {
    for (int l = 0; l < count; ++l) {
      double* nyq = rows.nyquist + 2 * static_cast<std::size_t>(first + l);
      nyq[0] = re[last + l];
      nyq[1] = im[last + l];
    }
  };
  if (g * kLanes + kLanes <= rows.h && n > kBlock) {
    double* row[kLanes];
    for (int l = 0; l < kLanes; ++l)
      row[l] = rows.data + static_cast<std::size_t>(g * kLanes + l) * rows.w;
    ForwardFullGroup(row, n, work);
    nyquistOut(g * kLanes, kLanes);
    return;
  }
  RowGroup(rows, g, work, [&](int first, int count) {
    TransformLanes<1>(work, n);
    // The row's zero frequency pairs with itself: both a and b are value 0.
    std::copy(re, re + kLanes, re + last);
    std::copy(im, im + kLanes, im + last);
    RecombineRow<1>(work, n, false);
    nyquistOut(first, count);
  });
}

// Inverse: the row spectra of group g (k < w/2 in the rows, w/2 in the
// Nyquist sequence) become w/2 times the real rows.
__attribute__((flatten)) PHAX_VECTOR_CLONES void RealRowsInverse(const RealRows& rows, int g,
                                                                 const FftTables& tables,
                                                                 const FftLanes& lanes) {
  const int n = rows.w / 2;
  const LaneWork work{tables, lanes, tables.ShiftFor(n)};
  double* const re = work.Re();
  double* const im = work.Im();
  if (n >= kRowKernelMin) {
    for (int y = g * kLanes; y < std::min(rows.h, g * kLanes + kLanes); ++y)
      RowInverse(rows.Row(y), rows.Nyquist(y), n, tables, lanes);
    return;
  }
  const std::size_t last = Slot(n);
  const auto nyquistIn = [&](int first, int count) {
    for (int l = 0; l < count; ++l) {
      const double* nyq = rows.nyquist + 2 * static_cast<std::size_t>(first + l);
      re[last + l] = nyq[0];
      im[last + l] = nyq[1];
    }
  };
  if (g * kLanes + kLanes <= rows.h && n > kBlock) {
    double* row[kLanes];
    for (int l = 0; l < kLanes; ++l)
      row[l] = rows.data + static_cast<std::size_t>(g * kLanes + l) * rows.w;
    nyquistIn(g * kLanes, kLanes);
    InverseFullGroup(row, n, work);
    return;
  }
  RowGroup(rows, g, work, [&](int first, int count) {
    nyquistIn(first, count);
    RecombineRow<-1>(work, n, true);
    TransformLanes<-1>(work, n);
  });
}

// True when the rows lie one after the other in one block.
bool RowsAreContiguous(double* const* rows, int height, int width) {
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(rows[0]);
  const std::uintptr_t rowBytes = static_cast<std::uintptr_t>(width) * sizeof(double);
  for (int y = 1; y < height; ++y) {
    const std::uintptr_t expected = start + static_cast<std::uintptr_t>(y) * rowBytes;
    if (reinterpret_cast<std::uintptr_t>(rows[y]) != expected) return false;
  }
  return true;
}

template <class T>
double** ForwardFftOfRows(const T* const* rows, int width, int height) {
  if (!rows) return nullptr;
  const int frequencyHeight = FrequencyDataHeight(width, height);
  if (frequencyHeight == 1) return nullptr;
  double** matrix = tMatrix<double>(frequencyHeight, width);
  if (!matrix) return nullptr;
  for (int y = 0; y < height; ++y) {
    const T* in = rows[y];
    double* out = matrix[y];
    for (int x = 0; x < width; ++x) out[x] = static_cast<double>(in[x]);
  }
  if (RealFft2D(matrix, matrix[height], height, width, 1) != FftDone) {
    tFreeMatrix(matrix);
    return nullptr;
  }
  return matrix;
}

}  // namespace

int FrequencyDataHeight(int width, int height) {
  // Width 1 is a power of two, but the real transform reads each row as
  // width/2 complex values and so needs at least two columns: refused here,
  // where every caller tests the size.
  if (width < 2 || !IsPowerOfTwo(width) || !IsPowerOfTwo(height)) return 1;
  const long long h = height;
  const long long result = h + (2 * h + width - 1) / width;
  return result <= INT_MAX ? static_cast<int>(result) : 1;
}

int ComplexFft2D(double* data, const int* sizes, int dimensions, int sign) {
  if (!data || !sizes || dimensions < 1 || (sign != 1 && sign != -1)) return FftRefused;
  std::size_t count = 1;
  int longest = 1;
  for (int d = 0; d < dimensions; ++d) {
    if (!IsPowerOfTwo(sizes[d])) return FftRefused;
    if (MatrixElementCount(static_cast<long long>(count), sizes[d], 2 * sizeof(double)) == 0)
      return FftRefused;
    count *= static_cast<std::size_t>(sizes[d]);
    longest = std::max(longest, sizes[d]);
  }
  // The axis of dimension d.
  const auto axisOf = [&](int d) {
    std::size_t outer = 1, inner = 1;
    for (int i = 0; i < d; ++i) outer *= static_cast<std::size_t>(sizes[i]);
    for (int i = d + 1; i < dimensions; ++i) inner *= static_cast<std::size_t>(sizes[i]);
    return Axis{data, outer, sizes[d], inner};
  };
  int threads = 1;
  int wide = 1;
  for (int d = 0; d < dimensions; ++d) {
    threads = std::max(threads, ThreadsFor(static_cast<long long>(count), axisOf(d).Tasks()));
    wide = std::max(wide, axisOf(d).Wide());
  }
  FftWorkspace& workspace = CallerWorkspace();
  const WorkspaceTrim trim{workspace};
  FftTables& tables = workspace.Tables(sign);
  LaneSet& lanes = workspace.Lanes();
  if (!tables.Allocate(longest, longest, sign) || !lanes.Allocate(threads, wide, longest))
    return FftOutOfMemory;
  const auto nothingElse = [](int) {};
  for (int d = dimensions - 1; d >= 0; --d) {
    if (sign == 1)
      TransformAxis<1>(axisOf(d), tables, lanes, threads, nothingElse);
    else
      TransformAxis<-1>(axisOf(d), tables, lanes, threads, nothingElse);
  }
  return FftDone;
}

int RealFft2D(double** rows, double* nyquist, int height, int width, int sign) {
  if (!rows || !rows[0] || !nyquist || (sign != 1 && sign != -1)) return FftRefused;
  if (FrequencyDataHeight(width, height) == 1) return FftRefused;
  if (!RowsAreContiguous(rows, height, width)) return FftRefused;
  const std::size_t values = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::uintptr_t dataStart = reinterpret_cast<std::uintptr_t>(rows[0]);
  const std::uintptr_t dataEnd = dataStart + values * sizeof(double);
  const std::uintptr_t nyquistStart = reinterpret_cast<std::uintptr_t>(nyquist);
  const std::uintptr_t nyquistEnd =
      nyquistStart + 2 * static_cast<std::size_t>(height) * sizeof(double);
  if (nyquistStart < dataEnd && dataStart < nyquistEnd) return FftRefused;

  const int n = width / 2;
  const RealRows realRows{rows[0], nyquist, height, width};
  const Axis columns{rows[0], 1, height, static_cast<std::size_t>(n)};
  const Axis nyquistColumn{nyquist, 1, height, 1};
  // Counted in complex values, as in ComplexFft2D: a 256 x 256 real
  // transform ran slower on two threads than on one.
  const int threads = ThreadsFor(static_cast<long long>(values / 2),
                                 std::max(realRows.Groups(), columns.Tasks() + 1));
  FftWorkspace& workspace = CallerWorkspace();
  const WorkspaceTrim trim{workspace};
  FftTables& tables = workspace.Tables(sign);
  LaneSet& lanes = workspace.Lanes();
  if (!tables.Allocate(std::max(width, height), std::max(n, height), sign) ||
      (n >= kRowKernelMin && !tables.AllocateRows(n)) ||
      !lanes.Allocate(threads, columns.Wide(), std::max(n, height)))
    return FftOutOfMemory;
  if (sign == 1) {
    ParallelFor(realRows.Groups(), threads,
                [&](int g, int thread) { RealRowsForward(realRows, g, tables, lanes[thread][0]); });
    TransformAxis<1>(columns, tables, lanes, threads, [&](int thread) {
      TransformAxisTask<1>(nyquistColumn, 0, tables, lanes[thread]);
    });
  } else {
    TransformAxis<-1>(columns, tables, lanes, threads, [&](int thread) {
      TransformAxisTask<-1>(nyquistColumn, 0, tables, lanes[thread]);
    });
    ParallelFor(realRows.Groups(), threads,
                [&](int g, int thread) { RealRowsInverse(realRows, g, tables, lanes[thread][0]); });
  }
  return FftDone;
}

double** ForwardFftOfImage(const unsigned char* const* rows, int width, int height) {
  return ForwardFftOfRows(rows, width, height);
}

double** ForwardFftOfData(const double* const* rows, int width, int height) {
  return ForwardFftOfRows(rows, width, height);
}
