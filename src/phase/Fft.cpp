#include "phase/Fft.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "data/NumericUtils.h"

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
// The real 2D FFT transforms the rows first: each row of w reals is read as
// w/2 complex values, transformed, and split into the row spectrum G(y, k),
// k = 0 .. w/2, while it is still in the work buffer. Columns 0 .. w/2-1 of
// the spectrum stay in the rows, column w/2 goes to the Nyquist sequence,
// which is itself a contiguous column of h complex values; then both are
// transformed along y. The inverse runs the same steps backwards. Since the
// transform along y commutes with the pairing of row r and row -r, this is
// the same linear map as the textbook scheme that transforms the h x w/2
// complex array first and pairs rows afterwards, also for frequency data that
// are not the spectrum of any real field (a filtered spectrum, for example).

namespace {

constexpr double kPi = 3.141592653589793;
// Every angle of the transforms derives from this one value of 2 pi.
constexpr double kTwoPi = kPi + kPi;

// Sequences transformed side by side (a power of two).
constexpr int kLanes = 8;

int Log2(std::size_t n) {
  int k = 0;
  while ((std::size_t{1} << k) < n) ++k;
  return k;
}

// exp(sign 2 pi i t / n) = cosine[t] + i sine[t] for t = 0 .. n-1, n a power
// of two. Only the first octant comes from the library's sine and cosine; the
// rest follows by exact symmetries, so that the table is exactly symmetric.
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
  return static_cast<std::size_t>(position + (position / kBlock)) * kLanes;
}
// The slots of a transform of length n, with room for position n (the real
// transform keeps the Nyquist value of each row there).
inline std::size_t SlotCount(int n) { return static_cast<std::size_t>(n + n / kBlock + 2); }

// The work buffer of one call: the twiddle table, the lanes and the
// bit-reversal table of the current length. Allocated once per call, so that
// no transform along an axis allocates anything.
class FftWork {
 public:
  // tableLength: a power of two that every transform length (and, for the
  // real transform, the width) divides; longest: the longest transform.
  bool Allocate(int tableLength, int longest, int sign) {
    // The imaginary lanes start a few slots further than the real ones end,
    // so that the two parts of a position do not share a cache set.
    const std::size_t laneValues = (SlotCount(longest) + 3) * kLanes;
    doubles_.reset(new (std::nothrow) double[2 * static_cast<std::size_t>(tableLength) +
                                              2 * laneValues]);
    reversed_.reset(new (std::nothrow) int[static_cast<std::size_t>(longest)]);
    if (!doubles_ || !reversed_) return false;
    tableLength_ = tableLength;
    cosine_ = doubles_.get();
    sine_ = cosine_ + tableLength;
    re_ = sine_ + tableLength;
    im_ = re_ + laneValues;
    FillTwiddles(cosine_, sine_, tableLength, sign);
    return true;
  }

  // Makes Reversed()[s] the bit reversal of s for sequences of length n.
  void SetLength(int n) {
    if (n == length_) return;
    const int bits = Log2(static_cast<std::size_t>(n));
    reversed_[0] = 0;
    for (int s = 1; s < n; ++s) reversed_[s] = (reversed_[s >> 1] >> 1) | ((s & 1) << (bits - 1));
    length_ = n;
  }

  int TableLength() const { return tableLength_; }
  const double* Cosine() const { return cosine_; }
  const double* Sine() const { return sine_; }
  double* Re() { return re_; }
  double* Im() { return im_; }
  const int* Reversed() const { return reversed_.get(); }

  // Clears the lanes of a transform of length n (before a group of fewer
  // than kLanes sequences, so that the unused lanes hold zeros, not garbage).
  void ClearLanes(int n) {
    std::fill(re_, re_ + SlotCount(n) * kLanes, 0.0);
    std::fill(im_, im_ + SlotCount(n) * kLanes, 0.0);
  }

 private:
  std::unique_ptr<double[]> doubles_;
  std::unique_ptr<int[]> reversed_;
  int tableLength_ = 0;
  int length_ = 0;
  double* cosine_ = nullptr;
  double* sine_ = nullptr;
  double* re_ = nullptr;
  double* im_ = nullptr;
};

// One radix-2 butterfly on all lanes: (a, b) <- (a + b, a - b). The
// restrict-qualified parameters tell the compiler that the rows of lanes do
// not overlap, so that it vectorises the loop.
inline void Radix2Lanes(double* __restrict r0, double* __restrict i0, double* __restrict r1,
                        double* __restrict i1) {
  for (int l = 0; l < kLanes; ++l) {
    const double ar = r0[l], ai = i0[l], br = r1[l], bi = i1[l];
    r0[l] = ar + br;
    i0[l] = ai + bi;
    r1[l] = ar - br;
    i1[l] = ai - bi;
  }
}

// The twiddles of one radix-4 butterfly: W^k, W^2k, W^3k.
struct Twiddles {
  double w1r, w1i, w2r, w2i, w3r, w3i;
  Twiddles(const FftWork& work, int t)
      : w1r(work.Cosine()[t]), w1i(work.Sine()[t]), w2r(work.Cosine()[2 * t]),
        w2i(work.Sine()[2 * t]), w3r(work.Cosine()[3 * t]), w3i(work.Sine()[3 * t]) {}
};

// One radix-4 butterfly on all lanes. The four inputs are the transforms of
// length span of the indices 0, 2, 1 and 3 modulo 4 (the order in which they
// lie after bit reversal); with W = exp(Sign 2 pi i / (4 span)) and the
// twiddles of k they become the values k, k + span, k + 2 span and k + 3 span
// of the transform of length 4 span (W^span = Sign i).
template <int Sign>
inline void Radix4Lanes(double* __restrict r0, double* __restrict i0, double* __restrict r1,
                        double* __restrict i1, double* __restrict r2, double* __restrict i2,
                        double* __restrict r3, double* __restrict i3, const Twiddles& w) {
  const double w1r = w.w1r, w1i = w.w1i, w2r = w.w2r, w2i = w.w2i, w3r = w.w3r, w3i = w.w3i;
  for (int l = 0; l < kLanes; ++l) {
    const double a0r = r0[l], a0i = i0[l];
    const double b2r = w2r * r1[l] - w2i * i1[l], b2i = w2r * i1[l] + w2i * r1[l];
    const double b1r = w1r * r2[l] - w1i * i2[l], b1i = w1r * i2[l] + w1i * r2[l];
    const double b3r = w3r * r3[l] - w3i * i3[l], b3i = w3r * i3[l] + w3i * r3[l];
    const double t0r = a0r + b2r, t0i = a0i + b2i;
    const double t1r = a0r - b2r, t1i = a0i - b2i;
    const double t2r = b1r + b3r, t2i = b1i + b3i;
    const double t3r = Sign * (b3i - b1i), t3i = Sign * (b1r - b3r);  // Sign i (b1 - b3)
    r0[l] = t0r + t2r;
    i0[l] = t0i + t2i;
    r1[l] = t1r + t3r;
    i1[l] = t1i + t3i;
    r2[l] = t0r - t2r;
    i2[l] = t0i - t2i;
    r3[l] = t1r - t3r;
    i3[l] = t1i - t3i;
  }
}

// The radix-4 butterfly of span `span` whose first position is p.
template <int Sign>
inline void Radix4At(FftWork& work, int p, int span, const Twiddles& w) {
  double* const re = work.Re();
  double* const im = work.Im();
  const std::size_t s0 = Slot(p), s1 = Slot(p + span), s2 = Slot(p + 2 * span),
                    s3 = Slot(p + 3 * span);
  Radix4Lanes<Sign>(re + s0, im + s0, re + s1, im + s1, re + s2, im + s2, re + s3, im + s3, w);
}

// The FFT of length n of all lanes, in place, from bit-reversed input to
// natural output, with the exponent's sign Sign. The early stages combine
// neighbouring positions only; they run block by block, each block of kBlock
// positions through all of them while it stays in the first-level cache. The
// later stages run in pairs, sixteen positions through two stages at a time,
// so that each of their passes over the lanes does the work of two.
template <int Sign>
void TransformLanes(FftWork& work, int n) {
  if (n < 2) return;
  const bool radix2First = Log2(static_cast<std::size_t>(n)) % 2 == 1;
  const int block = std::min(n, kBlock);
  int span = 1;  // length of the transforms finished so far
  for (int first = 0; first < n; first += block) {
    span = 1;
    if (radix2First) {
      for (int p = first; p < first + block; p += 2) {
        double* r0 = work.Re() + Slot(p);
        double* i0 = work.Im() + Slot(p);
        Radix2Lanes(r0, i0, r0 + kLanes, i0 + kLanes);  // p and p + 1 share a block
      }
      span = 2;
    }
    for (; 4 * span <= block; span *= 4) {
      const int step = work.TableLength() / (4 * span);
      for (int k = 0; k < span; ++k) {
        const Twiddles w(work, k * step);
        for (int p = first + k; p < first + block; p += 4 * span) Radix4At<Sign>(work, p, span, w);
      }
    }
  }
  while (span < n) {
    if (16 * span <= n) {
      // Stage one (span s): for each Q the butterfly at base + Q 4s + k with
      // the twiddles of k over 4s; stage two (span 4s): for each q the
      // butterfly at base + k + q s with the twiddles of k + q s over 16s.
      const int s = span;
      const int step1 = work.TableLength() / (4 * s);
      const int step2 = work.TableLength() / (16 * s);
      for (int k = 0; k < s; ++k) {
        const Twiddles w1(work, k * step1);
        const Twiddles w2[4] = {{work, k * step2},
                                {work, (k + s) * step2},
                                {work, (k + 2 * s) * step2},
                                {work, (k + 3 * s) * step2}};
        for (int base = 0; base < n; base += 16 * s) {
          for (int q = 0; q < 4; ++q) Radix4At<Sign>(work, base + q * 4 * s + k, s, w1);
          for (int q = 0; q < 4; ++q) Radix4At<Sign>(work, base + k + q * s, 4 * s, w2[q]);
        }
      }
      span *= 16;
    } else {
      const int step = work.TableLength() / (4 * span);
      for (int k = 0; k < span; ++k) {
        const Twiddles w(work, k * step);
        for (int p = k; p < n; p += 4 * span) Radix4At<Sign>(work, p, span, w);
      }
      span *= 4;
    }
  }
}

// Copies `lanes` sequences of n complex values into the lanes, element s to
// position Reversed()[s]. Element s of sequence l lies at source[l] + s * stride
// (in doubles); `consecutive` says that source[l] = source[0] + 2 l for all
// kLanes lanes. Lanes beyond `lanes` are cleared.
void Gather(double* const* source, int lanes, std::ptrdiff_t stride, int n, bool consecutive,
            FftWork& work) {
  double* const re = work.Re();
  double* const im = work.Im();
  const int* const reversed = work.Reversed();
  if (consecutive) {
    const double* in = source[0];
    for (int s = 0; s < n; ++s, in += stride) {
      double* __restrict r = re + Slot(reversed[s]);
      double* __restrict i = im + Slot(reversed[s]);
      for (int l = 0; l < kLanes; ++l) {
        r[l] = in[2 * l];
        i[l] = in[2 * l + 1];
      }
    }
    return;
  }
  if (lanes == kLanes) {
    // The same with a fixed lane count, which the compiler unrolls.
    for (int s = 0; s < n; ++s) {
      const std::ptrdiff_t offset = s * stride;
      double* __restrict r = re + Slot(reversed[s]);
      double* __restrict i = im + Slot(reversed[s]);
      for (int l = 0; l < kLanes; ++l) {
        r[l] = source[l][offset];
        i[l] = source[l][offset + 1];
      }
    }
    return;
  }
  work.ClearLanes(n);
  for (int s = 0; s < n; ++s) {
    const std::ptrdiff_t offset = s * stride;
    double* r = re + Slot(reversed[s]);
    double* i = im + Slot(reversed[s]);
    for (int l = 0; l < lanes; ++l) {
      r[l] = source[l][offset];
      i[l] = source[l][offset + 1];
    }
  }
}

// Copies the lanes back, in natural order; the layout as for Gather.
void Scatter(double* const* target, int lanes, std::ptrdiff_t stride, int n, bool consecutive,
             FftWork& work) {
  const double* const re = work.Re();
  const double* const im = work.Im();
  if (consecutive) {
    double* out = target[0];
    for (int s = 0; s < n; ++s, out += stride) {
      const double* __restrict r = re + Slot(s);
      const double* __restrict i = im + Slot(s);
      for (int l = 0; l < kLanes; ++l) {
        out[2 * l] = r[l];
        out[2 * l + 1] = i[l];
      }
    }
    return;
  }
  if (lanes == kLanes) {
    for (int s = 0; s < n; ++s) {
      const std::ptrdiff_t offset = s * stride;
      const double* r = re + Slot(s);
      const double* i = im + Slot(s);
      for (int l = 0; l < kLanes; ++l) {
        target[l][offset] = r[l];
        target[l][offset + 1] = i[l];
      }
    }
    return;
  }
  for (int s = 0; s < n; ++s) {
    const std::ptrdiff_t offset = s * stride;
    const double* r = re + Slot(s);
    const double* i = im + Slot(s);
    for (int l = 0; l < lanes; ++l) {
      target[l][offset] = r[l];
      target[l][offset + 1] = i[l];
    }
  }
}

// Transforms every sequence along one axis of a block of outer x n x inner
// complex values (the axis has length n; inner is the product of the faster
// sizes, outer of the slower ones).
template <int Sign>
void TransformAxis(double* data, std::size_t outer, int n, std::size_t inner, FftWork& work) {
  if (n < 2) return;
  work.SetLength(n);
  const std::size_t count = outer * inner;
  const std::ptrdiff_t stride = 2 * static_cast<std::ptrdiff_t>(inner);
  // Groups of kLanes neighbouring columns when the axis is not the fastest
  // (inner is then a multiple of kLanes); otherwise any kLanes sequences.
  const bool consecutive = inner % kLanes == 0;
  double* sequence[kLanes];
  for (std::size_t first = 0; first < count; first += kLanes) {
    const int lanes = static_cast<int>(std::min<std::size_t>(kLanes, count - first));
    for (int l = 0; l < lanes; ++l) {
      const std::size_t p = first + static_cast<std::size_t>(l);
      sequence[l] = data + 2 * ((p / inner) * static_cast<std::size_t>(n) * inner + p % inner);
    }
    Gather(sequence, lanes, stride, n, consecutive, work);
    TransformLanes<Sign>(work, n);
    Scatter(sequence, lanes, stride, n, consecutive, work);
  }
}

template <int Sign>
void ComplexTransform(double* data, const int* sizes, int dimensions, FftWork& work) {
  for (int d = dimensions - 1; d >= 0; --d) {
    std::size_t outer = 1, inner = 1;
    for (int i = 0; i < d; ++i) outer *= static_cast<std::size_t>(sizes[i]);
    for (int i = d + 1; i < dimensions; ++i) inner *= static_cast<std::size_t>(sizes[i]);
    TransformAxis<Sign>(data, outer, sizes[d], inner, work);
  }
}

// The pairing step of the real transform on all lanes, for the frequencies
// k and n - k of a row (n = w/2), with tw = exp(Sign 2 pi i k / w):
//   h1 = (a + conj b) / 2,  h2 = -Sign i (a - conj b) / 2,
//   a <- h1 + tw h2,  b <- conj(h1 - tw h2).
// Forward, a and b are values of the transform of the row read as complex
// numbers and become the row spectrum G(k) and G(n - k); inverse, the reverse.
template <int Sign>
inline void RecombineLanes(double* __restrict ar, double* __restrict ai, double* __restrict br,
                           double* __restrict bi, double twr, double twi) {
  for (int l = 0; l < kLanes; ++l) {
    const double h1r = 0.5 * (ar[l] + br[l]), h1i = 0.5 * (ai[l] - bi[l]);
    const double h2r = (0.5 * Sign) * (ai[l] + bi[l]), h2i = (-0.5 * Sign) * (ar[l] - br[l]);
    const double tr = twr * h2r - twi * h2i, ti = twr * h2i + twi * h2r;
    ar[l] = h1r + tr;
    ai[l] = h1i + ti;
    br[l] = h1r - tr;
    bi[l] = ti - h1i;
  }
}

// The pairing step for a whole row of positions 0 .. n in the lanes; position
// p lies in the slot of Reversed()[p] when `reversedOrder` (the inverse works
// before the transform), except position n, the row's Nyquist value, which
// always lies in slot n. For k = 0, a is position 0 and b the Nyquist value;
// k = n/2 pairs with itself and stays as it is.
template <int Sign>
void RecombineRow(FftWork& work, int n, bool reversedOrder) {
  const int* const reversed = work.Reversed();
  auto slot = [&](int p) { return Slot(reversedOrder ? reversed[p] : p); };
  double* const re = work.Re();
  double* const im = work.Im();
  const int halfStep = work.TableLength() / (2 * n);
  for (int k = 0; 2 * k < n; ++k) {
    const std::size_t a = slot(k);
    const std::size_t b = k == 0 ? Slot(n) : slot(n - k);
    RecombineLanes<Sign>(re + a, im + a, re + b, im + b, work.Cosine()[k * halfStep],
                         work.Sine()[k * halfStep]);
  }
}

// Runs the row transform on groups of up to kLanes of the h rows of w reals:
// each group's rows, read as w/2 complex values, are gathered into the lanes,
// transform(first, lanes) works on them, and they are scattered back.
template <class Transform>
void TransformRowGroups(double* data, int h, int w, FftWork& work, Transform transform) {
  const int n = w / 2;
  work.SetLength(n);
  double* row[kLanes];
  for (int first = 0; first < h; first += kLanes) {
    const int lanes = std::min(kLanes, h - first);
    for (int l = 0; l < lanes; ++l) row[l] = data + static_cast<std::size_t>(first + l) * w;
    Gather(row, lanes, 2, n, false, work);
    transform(first, lanes);
    Scatter(row, lanes, 2, n, false, work);
  }
}

// Forward: the h rows of w reals become their spectra G(y, k), k < w/2 in the
// rows, G(y, w/2) at Nyquist positions 2y, 2y + 1.
void RealRowsForward(double* data, double* nyquist, int h, int w, FftWork& work) {
  const int n = w / 2;
  double* const re = work.Re();
  double* const im = work.Im();
  const std::size_t last = Slot(n);
  TransformRowGroups(data, h, w, work, [&](int first, int lanes) {
    TransformLanes<1>(work, n);
    // The row's zero frequency pairs with itself: both a and b are value 0.
    std::copy(re, re + kLanes, re + last);
    std::copy(im, im + kLanes, im + last);
    RecombineRow<1>(work, n, false);
    for (int l = 0; l < lanes; ++l) {
      double* nyq = nyquist + 2 * static_cast<std::size_t>(first + l);
      nyq[0] = re[last + l];
      nyq[1] = im[last + l];
    }
  });
}

// Inverse: the row spectra (k < w/2 in the rows, w/2 in the Nyquist sequence)
// become w/2 times the real rows.
void RealRowsInverse(double* data, const double* nyquist, int h, int w, FftWork& work) {
  const int n = w / 2;
  double* const re = work.Re();
  double* const im = work.Im();
  const std::size_t last = Slot(n);
  TransformRowGroups(data, h, w, work, [&](int first, int lanes) {
    for (int l = 0; l < lanes; ++l) {
      const double* nyq = nyquist + 2 * static_cast<std::size_t>(first + l);
      re[last + l] = nyq[0];
      im[last + l] = nyq[1];
    }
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
  FftWork work;
  if (!work.Allocate(longest, longest, sign)) return FftOutOfMemory;
  if (sign == 1)
    ComplexTransform<1>(data, sizes, dimensions, work);
  else
    ComplexTransform<-1>(data, sizes, dimensions, work);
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
  FftWork work;
  if (!work.Allocate(std::max(width, height), std::max(n, height), sign)) return FftOutOfMemory;
  double* data = rows[0];
  if (sign == 1) {
    RealRowsForward(data, nyquist, height, width, work);
    TransformAxis<1>(data, 1, height, static_cast<std::size_t>(n), work);
    TransformAxis<1>(nyquist, 1, height, 1, work);
  } else {
    TransformAxis<-1>(data, 1, height, static_cast<std::size_t>(n), work);
    TransformAxis<-1>(nyquist, 1, height, 1, work);
    RealRowsInverse(data, nyquist, height, width, work);
  }
  return FftDone;
}

double** ForwardFftOfImage(const unsigned char* const* rows, int width, int height) {
  return ForwardFftOfRows(rows, width, height);
}

double** ForwardFftOfData(const double* const* rows, int width, int height) {
  return ForwardFftOfRows(rows, width, height);
}
