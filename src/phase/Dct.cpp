// Cosine transforms and the least-squares unwrapping that rests on them.
//
// The 1-based routines (Fft1DComplex, Fft1DReal, CosineTransform) are the
// plain one-dimensional transforms. The 2D transforms of a field run a
// faster scheme of the same mathematics: each length-N cosine transform is a
// complex FFT of length N/2 (a real FFT of the even/odd reordered values with
// a post-twiddle), computed on blocks of kLanes rows or columns at once so
// that every butterfly works on contiguous lanes and the columns never need
// a transpose. The blocks are independent tasks on all cores (each thread
// with buffers of its own, the tables shared), compiled for the vector units
// of the CPU they run on; every variant and every thread count gives the
// same bits.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "data/DoubleField.h"
#include "data/KernelThreads.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "phase/Dct.h"
#include "phase/VectorClones.h"
#include "phase/VectorQuads.h"

namespace {
bool IsPowerOfTwoAtLeast(unsigned n, unsigned least) { return n >= least && (n & (n - 1)) == 0; }

}  // namespace

// --- One-dimensional transforms on 1-based arrays ----------------------------

bool Fft1DComplex(double* data, unsigned nn, int isign) {
  if (!data || !IsPowerOfTwoAtLeast(nn, 1) || (isign != 1 && isign != -1)) return false;
  // Bit-reversed order of the complex values (value k at positions 2k+1, 2k+2).
  unsigned bits = 0;
  while ((1u << bits) < nn) ++bits;
  for (unsigned i = 0; i < nn; ++i) {
    unsigned r = 0;
    for (unsigned b = 0; b < bits; ++b) r |= ((i >> b) & 1u) << (bits - 1 - b);
    if (r > i) {
      std::swap(data[2 * i + 1], data[2 * r + 1]);
      std::swap(data[2 * i + 2], data[2 * r + 2]);
    }
  }
  // Butterflies: transforms of length len / 2 combine into length len; the
  // twiddle e^(i theta p) advances by a trigonometric recurrence.
  for (unsigned len = 2; len <= nn; len <<= 1) {
    const double theta = isign * kTwoPi / len;
    const double s = std::sin(0.5 * theta);
    const double wpr = -2.0 * s * s;
    const double wpi = std::sin(theta);
    double wr = 1.0;
    double wi = 0.0;
    const unsigned half = len / 2;
    for (unsigned p = 0; p < half; ++p) {
      for (unsigned start = 0; start < nn; start += len) {
        const unsigned i = 2 * (start + p) + 1;
        const unsigned j = i + 2 * half;
        const double tr = wr * data[j] - wi * data[j + 1];
        const double ti = wr * data[j + 1] + wi * data[j];
        data[j] = data[i] - tr;
        data[j + 1] = data[i + 1] - ti;
        data[i] += tr;
        data[i + 1] += ti;
      }
      const double t = wr;
      wr += wr * wpr - wi * wpi;
      wi += wi * wpr + t * wpi;
    }
  }
  return true;
}

bool Fft1DReal(double* data, unsigned n, int isign) {
  if (!data || !IsPowerOfTwoAtLeast(n, 2) || (isign != 1 && isign != -1)) return false;
  const unsigned half = n / 2;
  // The n real values are half complex values h; the transforms of their
  // even and odd parts, E and O, are separated from H = FFT(h) by symmetry:
  // E(k) = (H(k) + conj H(n/2-k)) / 2, O(k) = -i (H(k) - conj H(n/2-k)) / 2,
  // F(k) = E(k) + e^(2 pi i k / n) O(k). The inverse runs the same steps
  // backwards.
  if (isign == 1) Fft1DComplex(data, half, 1);
  const double theta = isign * kPi / half;
  const double s = std::sin(0.5 * theta);
  const double wpr = -2.0 * s * s;
  const double wpi = std::sin(theta);
  double wr = 1.0 + wpr;
  double wi = wpi;
  for (unsigned k = 1; k <= half / 2; ++k) {
    const unsigned a = 2 * k + 1;           // value k
    const unsigned b = 2 * (half - k) + 1;  // value n/2 - k
    // e = (X(k) + conj X(n/2-k)) / 2 and d = (X(k) - conj X(n/2-k)) / 2.
    const double er = 0.5 * (data[a] + data[b]);
    const double ei = 0.5 * (data[a + 1] - data[b + 1]);
    const double dr = 0.5 * (data[a] - data[b]);
    const double di = 0.5 * (data[a + 1] + data[b + 1]);
    // Forward: t = e^(i theta k) (-i d); inverse: t = i e^(-i theta k) d. In
    // both the result is X'(k) = e + t and X'(n/2-k) = conj(e - t).
    double tr;
    double ti;
    if (isign == 1) {
      tr = wr * di + wi * dr;
      ti = wi * di - wr * dr;
    } else {
      tr = -(wr * di + wi * dr);
      ti = wr * dr - wi * di;
    }
    data[a] = er + tr;
    data[a + 1] = ei + ti;
    data[b] = er - tr;
    data[b + 1] = -(ei - ti);
    const double t = wr;
    wr += wr * wpr - wi * wpi;
    wi += wi * wpr + t * wpi;
  }
  const double h0r = data[1];
  const double h0i = data[2];
  if (isign == 1) {
    data[1] = h0r + h0i;
    data[2] = h0r - h0i;
  } else {
    data[1] = 0.5 * (h0r + h0i);
    data[2] = 0.5 * (h0r - h0i);
    Fft1DComplex(data, half, -1);
  }
  return true;
}

bool CosineTransform(double* y, int n, int isign) {
  if (!y || n < 2 || !IsPowerOfTwoAtLeast(static_cast<unsigned>(n), 2) ||
      (isign != 1 && isign != -1))
    return false;
  const int half = n / 2;
  const double theta = 0.5 * kPi / n;
  // Angle steps of 2 theta by recurrence.
  const double wpr = -2.0 * std::sin(theta) * std::sin(theta);
  const double wpi = std::sin(2.0 * theta);
  auto advance = [&](double& wr, double& wi) {
    const double t = wr;
    wr += wr * wpr - wi * wpi;
    wi += wi * wpr + t * wpi;
  };

  if (isign == 1) {
    // Fold the values into a sequence whose real FFT holds the even
    // coefficients and the differences of neighbouring odd ones:
    // z(j) = (y(j) + y(n-1-j)) / 2 + sin((2j+1) theta) (y(j) - y(n-1-j)).
    double wr = std::cos(theta);
    double wi = std::sin(theta);
    for (int i = 1; i <= half; ++i) {
      const double a = y[i];
      const double b = y[n - i + 1];
      const double sum = 0.5 * (a + b);
      const double diff = wi * (a - b);
      y[i] = sum + diff;
      y[n - i + 1] = sum - diff;
      advance(wr, wi);
    }
    Fft1DReal(y, static_cast<unsigned>(n), 1);
    // e^(i pi k / n) R(k) = F(2k) + i (F(2k-1) - F(2k+1)).
    wr = std::cos(2.0 * theta);
    wi = std::sin(2.0 * theta);
    for (int k = 1; k < half; ++k) {
      const double re = y[2 * k + 1];
      const double im = y[2 * k + 2];
      y[2 * k + 1] = wr * re - wi * im;
      y[2 * k + 2] = wi * re + wr * im;
      advance(wr, wi);
    }
    // F(n-1) = R(n/2) / 2; the other odd coefficients follow downwards.
    double sum = 0.5 * y[2];
    for (int k = half - 1; k >= 1; --k) {
      const double difference = y[2 * k + 2];
      y[2 * k + 2] = sum;
      sum += difference;
    }
    y[2] = sum;
    return true;
  }

  // Inverse: rebuild R from the coefficients, then undo the real FFT and
  // the folding.
  const double last = y[n];
  for (int k = half - 1; k >= 1; --k) y[2 * k + 2] = y[2 * k] - y[2 * k + 2];
  y[2] = 2.0 * last;
  double wr = std::cos(2.0 * theta);
  double wi = std::sin(2.0 * theta);
  for (int k = 1; k < half; ++k) {
    const double re = y[2 * k + 1];
    const double im = y[2 * k + 2];
    y[2 * k + 1] = wr * re + wi * im;
    y[2 * k + 2] = wr * im - wi * re;
    advance(wr, wi);
  }
  Fft1DReal(y, static_cast<unsigned>(n), -1);
  wr = std::cos(theta);
  wi = std::sin(theta);
  for (int i = 1; i <= half; ++i) {
    const double a = y[i];
    const double b = y[n - i + 1];
    const double sum = a + b;
    const double diff = (0.5 / wi) * (a - b);
    y[i] = 0.5 * (sum + diff);
    y[n - i + 1] = 0.5 * (sum - diff);
    advance(wr, wi);
  }
  return true;
}

// --- Cosine transforms of whole fields ---------------------------------------

namespace {

// The number of rows or columns transformed together. Every butterfly loops
// over the lanes of consecutive samples, which lie next to each other.
constexpr int kLanes = 8;

// Stockham radix-2 and radix-4 passes of a complex FFT of length m over
// lanes: sample k of a sequence occupies the kLanes doubles at k * kLanes of
// the real and of the imaginary block. A pass turns length n at stride s
// into n / radix transforms at stride s * radix; the order sorts itself out.
// Forward is e^(-2 pi i j k / m), inverse e^(+...), both unnormalised.
template <bool kInverse>
void Radix2Pass(const double* __restrict xr, const double* __restrict xi, double* __restrict yr,
                double* __restrict yi, int n, int s, int step, const double* cosTable,
                const double* sinTable) {
  const int half = n / 2;
  const int span = s * kLanes;
  for (int p = 0; p < half; ++p) {
    const double wr = cosTable[p * step];
    const double wi = kInverse ? sinTable[p * step] : -sinTable[p * step];
    const double* ar = xr + p * span;
    const double* ai = xi + p * span;
    const double* br = xr + (p + half) * span;
    const double* bi = xi + (p + half) * span;
    double* y0r = yr + 2 * p * span;
    double* y0i = yi + 2 * p * span;
    double* y1r = y0r + span;
    double* y1i = y0i + span;
    for (int i = 0; i < span; ++i) {
      const double dr = ar[i] - br[i];
      const double di = ai[i] - bi[i];
      y0r[i] = ar[i] + br[i];
      y0i[i] = ai[i] + bi[i];
      y1r[i] = dr * wr - di * wi;
      y1i[i] = dr * wi + di * wr;
    }
  }
}

template <bool kInverse>
void Radix4Pass(const double* __restrict xr, const double* __restrict xi, double* __restrict yr,
                double* __restrict yi, int n, int s, int step, const double* cosTable,
                const double* sinTable) {
  const int quarter = n / 4;
  const int span = s * kLanes;
  const double sign = kInverse ? 1.0 : -1.0;
  for (int p = 0; p < quarter; ++p) {
    const double w1r = cosTable[p * step];
    const double w1i = sign * sinTable[p * step];
    const double w2r = cosTable[2 * p * step];
    const double w2i = sign * sinTable[2 * p * step];
    const double w3r = cosTable[3 * p * step];
    const double w3i = sign * sinTable[3 * p * step];
    const double* ar = xr + p * span;
    const double* ai = xi + p * span;
    const double* br = ar + quarter * span;
    const double* bi = ai + quarter * span;
    const double* cr = br + quarter * span;
    const double* ci = bi + quarter * span;
    const double* dr = cr + quarter * span;
    const double* di = ci + quarter * span;
    double* y0r = yr + 4 * p * span;
    double* y0i = yi + 4 * p * span;
    double* y1r = y0r + span;
    double* y1i = y0i + span;
    double* y2r = y1r + span;
    double* y2i = y1i + span;
    double* y3r = y2r + span;
    double* y3i = y2i + span;
    for (int i = 0; i < span; ++i) {
      const double apcR = ar[i] + cr[i];
      const double apcI = ai[i] + ci[i];
      const double amcR = ar[i] - cr[i];
      const double amcI = ai[i] - ci[i];
      const double bpdR = br[i] + dr[i];
      const double bpdI = bi[i] + di[i];
      // (b - d) turned by a quarter: -i (b - d) forward, +i (b - d) inverse.
      const double jR = -sign * (bi[i] - di[i]);
      const double jI = sign * (br[i] - dr[i]);
      const double t1r = amcR + jR;
      const double t1i = amcI + jI;
      const double t2r = apcR - bpdR;
      const double t2i = apcI - bpdI;
      const double t3r = amcR - jR;
      const double t3i = amcI - jI;
      y0r[i] = apcR + bpdR;
      y0i[i] = apcI + bpdI;
      y1r[i] = t1r * w1r - t1i * w1i;
      y1i[i] = t1r * w1i + t1i * w1r;
      y2r[i] = t2r * w2r - t2i * w2i;
      y2i[i] = t2r * w2i + t2i * w2r;
      y3r[i] = t3r * w3r - t3i * w3i;
      y3i[i] = t3r * w3i + t3i * w3r;
    }
  }
}

// The tables of the cosine transforms of one length n (a power of two, at
// least 2), shared by every thread: the twiddles of the complex FFT of
// length m = n / 2, the post-twiddles and the packing order of the samples.
class DctTables {
 public:
  bool Init(int n) {
    n_ = n;
    m_ = n / 2;
    const std::size_t doubles =
        2 * static_cast<std::size_t>(m_) + 4 * (static_cast<std::size_t>(m_) + 1);
    memory_.reset(new (std::nothrow) double[doubles]);
    pack_.reset(new (std::nothrow) int[static_cast<std::size_t>(n)]);
    if (!memory_ || !pack_) return false;
    cos_ = memory_.get();
    sin_ = cos_ + m_;
    post_ = sin_ + m_;
    for (int k = 0; k < m_; ++k) {
      cos_[k] = std::cos(kTwoPi * k / m_);
      sin_[k] = std::sin(kTwoPi * k / m_);
    }
    for (int k = 0; k <= m_; ++k) {
      post_[4 * k + 0] = std::cos(kPi * k / m_);  // e^(-2 pi i k / n)
      post_[4 * k + 1] = std::sin(kPi * k / m_);
      post_[4 * k + 2] = std::cos(kPi * k / (2.0 * n));  // e^(-i pi k / 2n)
      post_[4 * k + 3] = std::sin(kPi * k / (2.0 * n));
    }
    for (int j = 0; j < n; ++j) {
      const int p = (j % 2 == 0) ? j / 2 : n - 1 - (j - 1) / 2;
      pack_[j] = (p % 2 == 0) ? p / 2 : m_ + (p - 1) / 2;
    }
    return true;
  }

  int N() const { return n_; }
  int M() const { return m_; }
  const double* Cos() const { return cos_; }
  const double* Sin() const { return sin_; }
  const double* Post() const { return post_; }
  int Pack(int j) const { return pack_[j]; }

 private:
  int n_ = 0;
  int m_ = 0;
  std::unique_ptr<double[]> memory_;
  std::unique_ptr<int[]> pack_;
  double* cos_ = nullptr;
  double* sin_ = nullptr;
  double* post_ = nullptr;
};

// Cosine transforms of one length n on kLanes sequences at once, through a
// complex FFT of length m = n / 2: the values reordered as v = (x0, x2, x4,
// ..., x5, x3, x1) are packed in pairs into m complex values; the FFT of v
// follows from theirs by symmetry, and the cosine coefficients from it by a
// quarter-sample turn,
// X(k) = Re(e^(-i pi k / 2n) V(k)), X(n-k) = -Im(e^(-i pi k / 2n) V(k)).
// The inverse runs the steps backwards and leaves m times the values. Each
// thread has its own; the tables are shared.
class LaneDct {
 public:
  bool Init(const DctTables& tables) {
    tables_ = &tables;
    const std::size_t buffer = static_cast<std::size_t>(tables.N()) * kLanes;
    memory_.reset(new (std::nothrow) double[2 * buffer]);
    if (!memory_) return false;
    a_ = memory_.get();
    b_ = a_ + buffer;
    x_ = b_;
    return true;
  }

  // Where the forward transform takes the kLanes values of sample j.
  double* ForwardSlot(int j) const {
    return a_ + static_cast<std::size_t>(tables_->Pack(j)) * kLanes;
  }
  // Transforms the samples; returns the coefficients, kLanes per index k.
  double* RunForward() {
    double* z = Fft<false>(a_, b_);
    double* x = z == a_ ? b_ : a_;
    PostTwiddle(z, x);
    x_ = x;
    return x;
  }
  // Where the inverse transform takes its coefficients, kLanes per index k
  // (after RunForward: its coefficients, which may be changed in place).
  double* InverseInput() const { return x_; }
  void RunInverse() {
    double* z = x_ == a_ ? b_ : a_;
    PreTwiddle(x_, z);
    out_ = Fft<true>(z, x_);
  }
  // The kLanes values of sample j after RunInverse.
  const double* InverseSample(int j) const {
    return out_ + static_cast<std::size_t>(tables_->Pack(j)) * kLanes;
  }

 private:
  // The FFT of the m complex values in `from` (real block, then imaginary
  // block), using `other` as the second buffer; returns where it ends.
  template <bool kInverse>
  double* Fft(double* from, double* other) const {
    const int m = tables_->M();
    const std::size_t block = static_cast<std::size_t>(m) * kLanes;
    double* x = from;
    double* y = other;
    int n = m;
    int s = 1;
    if (n > 1 && (__builtin_ctz(static_cast<unsigned>(n)) & 1)) {
      Radix2Pass<kInverse>(x, x + block, y, y + block, n, s, m / n, tables_->Cos(), tables_->Sin());
      std::swap(x, y);
      n /= 2;
      s *= 2;
    }
    while (n >= 4) {
      Radix4Pass<kInverse>(x, x + block, y, y + block, n, s, m / n, tables_->Cos(), tables_->Sin());
      std::swap(x, y);
      n /= 4;
      s *= 4;
    }
    return x;
  }

  void PostTwiddle(const double* __restrict z, double* __restrict x) const {
    const int m = tables_->M();
    const int n = tables_->N();
    const double* post = tables_->Post();
    const std::size_t block = static_cast<std::size_t>(m) * kLanes;
    const double* zr = z;
    const double* zi = z + block;
    const double c4 = post[4 * m + 2];
    for (int l = 0; l < kLanes; ++l) {
      x[l] = zr[l] + zi[l];
      x[m * kLanes + l] = (zr[l] - zi[l]) * c4;
    }
    for (int k = 1; k < m; ++k) {
      const double wc = post[4 * k + 0];
      const double ws = post[4 * k + 1];
      const double qc = post[4 * k + 2];
      const double qs = post[4 * k + 3];
      const double* akr = zr + k * kLanes;
      const double* aki = zi + k * kLanes;
      const double* bkr = zr + (m - k) * kLanes;
      const double* bki = zi + (m - k) * kLanes;
      double* lo = x + k * kLanes;
      double* hi = x + (n - k) * kLanes;
      for (int l = 0; l < kLanes; ++l) {
        // E = (Z(k) + conj Z(m-k)) / 2, O = -i (Z(k) - conj Z(m-k)) / 2.
        const double er = 0.5 * (akr[l] + bkr[l]);
        const double ei = 0.5 * (aki[l] - bki[l]);
        const double orr = 0.5 * (aki[l] + bki[l]);
        const double oi = -0.5 * (akr[l] - bkr[l]);
        // V = E + e^(-2 pi i k / n) O.
        const double vr = er + wc * orr + ws * oi;
        const double vi = ei + wc * oi - ws * orr;
        // t = e^(-i pi k / 2n) V.
        lo[l] = qc * vr + qs * vi;
        hi[l] = qs * vr - qc * vi;
      }
    }
  }

  void PreTwiddle(const double* __restrict x, double* __restrict z) const {
    const int m = tables_->M();
    const int n = tables_->N();
    const double* post = tables_->Post();
    const std::size_t block = static_cast<std::size_t>(m) * kLanes;
    double* zr = z;
    double* zi = z + block;
    const double root2 = post[4 * m + 2] + post[4 * m + 3];  // V(m) = sqrt 2 X(m)
    for (int l = 0; l < kLanes; ++l) {
      const double v0 = x[l];
      const double vm = root2 * x[m * kLanes + l];
      zr[l] = 0.5 * (v0 + vm);
      zi[l] = 0.5 * (v0 - vm);
    }
    for (int k = 1; k < m; ++k) {
      const int j = m - k;
      const double wc = post[4 * k + 0];
      const double ws = post[4 * k + 1];
      const double qc = post[4 * k + 2];
      const double qs = post[4 * k + 3];
      const double qcj = post[4 * j + 2];
      const double qsj = post[4 * j + 3];
      const double* pk = x + k * kLanes;
      const double* qk = x + (n - k) * kLanes;
      const double* pj = x + j * kLanes;
      const double* qj = x + (n - j) * kLanes;
      double* outr = zr + k * kLanes;
      double* outi = zi + k * kLanes;
      for (int l = 0; l < kLanes; ++l) {
        // V(k) = e^(i pi k / 2n) (X(k) - i X(n-k)), and V(m-k) likewise.
        const double vkr = qc * pk[l] + qs * qk[l];
        const double vki = qs * pk[l] - qc * qk[l];
        const double vjr = qcj * pj[l] + qsj * qj[l];
        const double vji = qsj * pj[l] - qcj * qj[l];
        // E = (V(k) + conj V(m-k)) / 2, D = (V(k) - conj V(m-k)) / 2,
        // Z = E + i e^(2 pi i k / n) D.
        const double er = 0.5 * (vkr + vjr);
        const double ei = 0.5 * (vki - vji);
        const double dr = 0.5 * (vkr - vjr);
        const double di = 0.5 * (vki + vji);
        outr[l] = er - (wc * di + ws * dr);
        outi[l] = ei + (wc * dr - ws * di);
      }
    }
  }

  const DctTables* tables_ = nullptr;
  std::unique_ptr<double[]> memory_;
  double* a_ = nullptr;
  double* b_ = nullptr;
  double* x_ = nullptr;
  const double* out_ = nullptr;
};

bool IsDctSize(int width, int height) {
  return width >= 2 && height >= 2 && IsPowerOfTwoAtLeast(static_cast<unsigned>(width), 2) &&
         IsPowerOfTwoAtLeast(static_cast<unsigned>(height), 2);
}

// Neighbouring groups of kLanes columns that one task transforms together,
// so that every row of the field is read in longer runs.
constexpr int kWide = 4;
// The groups of a column task when several threads share the pass, whose
// transforms then take half as much of a core's second-level cache: the
// least-squares unwrapping of 1024 x 1024 took a ninth less time on four
// threads, a thirteenth on two, a seventh on eight. Each column is
// transformed the same way in a task of either width.
constexpr int kSharedWide = 2;

// The transforms of a field: the tables of both lengths and, per thread, one
// row transform and kWide column transforms.
class FieldDct {
 public:
  bool Init(int width, int height) {
    width_ = width;
    height_ = height;
    threads_ =
        ThreadsFor(static_cast<long long>(width) * height, std::max(RowGroups(), TasksOf(kWide)));
    if (!rowTables_.Init(width) || !columnTables_.Init(height)) return false;
    rows_.reset(new (std::nothrow) LaneDct[static_cast<std::size_t>(threads_)]);
    columns_.reset(new (std::nothrow) LaneDct[static_cast<std::size_t>(threads_) * kWide]);
    if (!rows_ || !columns_) return false;
    for (int t = 0; t < threads_; ++t) {
      if (!rows_[t].Init(rowTables_)) return false;
      for (int j = 0; j < kWide; ++j)
        if (!columns_[t * kWide + j].Init(columnTables_)) return false;
    }
    return true;
  }

  int Threads() const { return threads_; }
  int Width() const { return width_; }
  int RowGroups() const { return (height_ + kLanes - 1) / kLanes; }
  int ColumnGroups() const { return (width_ + kLanes - 1) / kLanes; }
  int ColumnWide() const { return threads_ > 1 ? kSharedWide : kWide; }
  int ColumnTasks() const { return TasksOf(ColumnWide()); }
  LaneDct& Row(int thread) { return rows_[thread]; }
  LaneDct* Columns(int thread) { return &columns_[static_cast<std::size_t>(thread) * kWide]; }

 private:
  int TasksOf(int wide) const { return (ColumnGroups() + wide - 1) / wide; }

  int width_ = 0;
  int height_ = 0;
  int threads_ = 1;
  DctTables rowTables_;
  DctTables columnTables_;
  std::unique_ptr<LaneDct[]> rows_;
  std::unique_ptr<LaneDct[]> columns_;
};

using vector_quads::TransposeBlock;

// Copies the values of `count` <= kLanes rows r[0 ..] into the lanes, value
// j of row l to lane l of slot(j), lanes beyond count cleared; four rows by
// four values at a time when all lanes are rows.
template <class Slot>
PHAX_ALWAYS_INLINE void RowsToLanes(const double* const* r, int count, int width, Slot slot) {
  int j = 0;
  if (count == kLanes)
    for (; j + 4 <= width; j += 4)
      for (int l = 0; l < kLanes; l += 4) {
        double* to[4] = {slot(j) + l, slot(j + 1) + l, slot(j + 2) + l, slot(j + 3) + l};
        TransposeBlock(r + l, j, to);
      }
  for (; j < width; ++j) {
    double* s = slot(j);
    for (int l = 0; l < kLanes; ++l) s[l] = l < count ? r[l][j] : 0.0;
  }
}

// The lanes back into the rows: value j of row l = lane l of slot(j) times
// scale.
template <class Slot>
PHAX_ALWAYS_INLINE void LanesToRows(Slot slot, int width, double scale, double* const* r,
                                    int count) {
  int j = 0;
  if (count == kLanes)
    for (; j + 4 <= width; j += 4)
      for (int l = 0; l < kLanes; l += 4) {
        const double* from[4] = {slot(j) + l, slot(j + 1) + l, slot(j + 2) + l, slot(j + 3) + l};
        double scaled[4][4];
        double* to[4] = {scaled[0], scaled[1], scaled[2], scaled[3]};
        TransposeBlock(from, 0, to);
        for (int i = 0; i < 4; ++i)
          for (int q = 0; q < 4; ++q) r[l + i][j + q] = scaled[i][q] * scale;
      }
  for (; j < width; ++j) {
    const double* s = slot(j);
    for (int l = 0; l < count; ++l) r[l][j] = s[l] * scale;
  }
}

// The forward or inverse transform of the rows y0 .. y0 + kLanes - 1 (those
// that exist); the results are multiplied by scale.
__attribute__((flatten)) PHAX_VECTOR_CLONES void TransformRowGroup(double** rows, int width,
                                                                   int height, int y0, LaneDct& dct,
                                                                   bool inverse, double scale) {
  const int count = std::min(kLanes, height - y0);
  double* const* r = rows + y0;
  if (!inverse) {
    RowsToLanes(r, count, width, [&](int j) { return dct.ForwardSlot(j); });
    const double* x = dct.RunForward();
    LanesToRows([&](int k) { return x + static_cast<std::size_t>(k) * kLanes; }, width, scale, r,
                count);
  } else {
    double* x = dct.InverseInput();
    RowsToLanes(r, count, width, [&](int k) { return x + static_cast<std::size_t>(k) * kLanes; });
    dct.RunInverse();
    LanesToRows([&](int j) { return dct.InverseSample(j); }, width, scale, r, count);
  }
}

// Forward or inverse transforms of every row, kLanes rows at a time on all
// threads; the results are multiplied by scale.
void TransformRows(double** rows, int width, int height, FieldDct& dct, bool inverse,
                   double scale) {
  ParallelFor(dct.RowGroups(), dct.Threads(), [&](int g, int thread) {
    TransformRowGroup(rows, width, height, g * kLanes, dct.Row(thread), inverse, scale);
  });
}

// The columns of column task `task` of a field: groups of kLanes columns
// from x0, `wide` groups, the last one `lanes` wide (zeros past the last
// column).
struct ColumnTask {
  int x0;
  int wide;
  int lastLanes;

  ColumnTask(const FieldDct& dct, int task) {
    const int taskWide = dct.ColumnWide();
    x0 = task * taskWide * kLanes;
    const int columns = std::min(taskWide * kLanes, dct.Width() - x0);
    wide = (columns + kLanes - 1) / kLanes;
    lastLanes = columns - (wide - 1) * kLanes;
  }
  int Lanes(int j) const { return j + 1 < wide ? kLanes : lastLanes; }
};

// How far ahead the column copies prefetch, in rows.
constexpr int kPrefetchRows = 8;

// Loads the task's columns into the forward transforms.
PHAX_ALWAYS_INLINE void LoadColumns(double* const* rows, int height, const ColumnTask& task,
                                    LaneDct* dct) {
  for (int j = 0; j < height; ++j) {
    if (j + kPrefetchRows < height) __builtin_prefetch(rows[j + kPrefetchRows] + task.x0);
    const double* src = rows[j] + task.x0;
    for (int g = 0; g < task.wide; ++g) {
      double* slot = dct[g].ForwardSlot(j);
      const int lanes = task.Lanes(g);
      const double* s = src + g * kLanes;
      for (int l = 0; l < kLanes; ++l) slot[l] = l < lanes ? s[l] : 0.0;
    }
  }
}

// The values of sample(g, j) (kLanes of group g at row j), times scale,
// back into the task's columns.
template <class Sample>
PHAX_ALWAYS_INLINE void StoreColumns(Sample sample, double scale, double* const* rows, int height,
                                     const ColumnTask& task) {
  for (int j = 0; j < height; ++j) {
    double* dst = rows[j] + task.x0;
    for (int g = 0; g < task.wide; ++g) {
      const double* v = sample(g, j);
      const int lanes = task.Lanes(g);
      for (int l = 0; l < lanes; ++l) dst[g * kLanes + l] = v[l] * scale;
    }
  }
}

__attribute__((flatten)) PHAX_VECTOR_CLONES void TransformColumnTask(double** rows, int height,
                                                                     const ColumnTask& task,
                                                                     LaneDct* dct, bool inverse,
                                                                     double scale) {
  if (!inverse) {
    LoadColumns(rows, height, task, dct);
    const double* x[kWide];
    for (int g = 0; g < task.wide; ++g) x[g] = dct[g].RunForward();
    StoreColumns([&](int g, int k) { return x[g] + static_cast<std::size_t>(k) * kLanes; }, scale,
                 rows, height, task);
  } else {
    for (int k = 0; k < height; ++k) {
      if (k + kPrefetchRows < height) __builtin_prefetch(rows[k + kPrefetchRows] + task.x0);
      const double* src = rows[k] + task.x0;
      for (int g = 0; g < task.wide; ++g) {
        double* x = dct[g].InverseInput() + static_cast<std::size_t>(k) * kLanes;
        const int lanes = task.Lanes(g);
        for (int l = 0; l < kLanes; ++l) x[l] = l < lanes ? src[g * kLanes + l] : 0.0;
      }
    }
    for (int g = 0; g < task.wide; ++g) dct[g].RunInverse();
    StoreColumns([&](int g, int j) { return dct[g].InverseSample(j); }, scale, rows, height, task);
  }
}

void TransformColumns(double** rows, int height, FieldDct& dct, bool inverse, double scale) {
  ParallelFor(dct.ColumnTasks(), dct.Threads(), [&](int t, int thread) {
    TransformColumnTask(rows, height, ColumnTask(dct, t), dct.Columns(thread), inverse, scale);
  });
}

// The wrapped difference a -> b in (-pi, pi]; 0 when it is not a valid value
// or more than a whole turn.
inline double WrappedDifference(double a, double b) {
  const double d = b - a;
  if (!IsValidValue(d) || d > kTwoPi || d < -kTwoPi) return 0.0;
  if (d > kPi) return d - kTwoPi;
  if (d <= -kPi) return d + kTwoPi;
  return d;
}

// The divergence of the wrapped gradient of the phase rows y0 .. y1-1 into
// the result rows: rho = (Dx(x) - Dx(x-1)) + (Dy(y) - Dy(y-1)), a difference
// with index -1, or across the last column or row, being 0. dyAbove holds
// Dy(y0 - 1) on entry (zeros for the first row) and is work space; dyLast,
// when not null, is Dy(y1 - 1), taken by the caller before any band ran.
// Row y of the phase is last read before row y of the result is complete,
// and no band reads another band's rows, so the result may be the phase.
__attribute__((flatten)) PHAX_VECTOR_CLONES void DivergenceBand(const double* const* phase,
                                                                double** result, int w, int y0,
                                                                int y1, double* dyAbove,
                                                                const double* dyLast) {
  for (int y = y0; y < y1; ++y) {
    const double* p = phase[y];
    const double* below = y + 1 < y1 ? phase[y + 1] : nullptr;
    const double* givenDy = y + 1 == y1 ? dyLast : nullptr;
    double* r = result[y];
    double dxLeft = 0.0;
    double here = p[0];
    for (int x = 0; x < w; ++x) {
      const double right = x + 1 < w ? p[x + 1] : 0.0;
      const double dx = x + 1 < w ? WrappedDifference(here, right) : 0.0;
      const double dy = below ? WrappedDifference(here, below[x]) : givenDy ? givenDy[x] : 0.0;
      r[x] = (dx - dxLeft) + (dy - dyAbove[x]);
      dxLeft = dx;
      dyAbove[x] = dy;
      here = right;
    }
  }
}

// The Poisson solution of the columns of one task in cosine space: after
// the row transforms, the column transforms, the division of coefficient
// (u, v) by the eigenvalue cx(u) + cy(v) (the constant (0, 0) kept), the
// scale and the inverse column transforms.
__attribute__((flatten)) PHAX_VECTOR_CLONES void SolveColumnTask(double** result, int h,
                                                                 const ColumnTask& task,
                                                                 LaneDct* dct, const double* cx,
                                                                 const double* cy, double scale) {
  LoadColumns(result, h, task, dct);
  for (int g = 0; g < task.wide; ++g) {
    double* c = dct[g].RunForward();
    const int x0 = task.x0 + g * kLanes;
    const int lanes = task.Lanes(g);
    for (int v = 0; v < h; ++v) {
      double* cv = c + static_cast<std::size_t>(v) * kLanes;
      for (int l = 0; l < lanes; ++l) {
        const int u = x0 + l;
        if (u == 0 && v == 0)
          cv[l] *= scale;
        else
          cv[l] = cv[l] / (cx[u] + cy[v]) * scale;
      }
      for (int l = lanes; l < kLanes; ++l) cv[l] = 0.0;
    }
    dct[g].RunInverse();
  }
  StoreColumns([&](int g, int j) { return dct[g].InverseSample(j); }, 1.0, result, h, task);
}

}  // namespace

bool DoubleField::Dct2D() {
  if (!IsOk() || !IsDctSize(width, height)) return false;
  FieldDct dct;
  if (!dct.Init(width, height)) return false;
  TransformRows(rows, width, height, dct, false, 1.0);
  TransformColumns(rows, height, dct, false, 1.0);
  return true;
}

bool DoubleField::InverseDct2D() {
  if (!IsOk() || !IsDctSize(width, height)) return false;
  FieldDct dct;
  if (!dct.Init(width, height)) return false;
  // Each direction leaves half its length times the values; 4 / (W H)
  // makes the pair the exact inverse of Dct2D.
  TransformRows(rows, width, height, dct, true, 1.0);
  const double scale = 4.0 / (static_cast<double>(width) * height);
  TransformColumns(rows, height, dct, true, scale);
  return true;
}

int LeastSquaresUnwrap(double* const* phase, double** result, int width, int height) {
  if (!phase || !result || !IsDctSize(width, height)) return -2;
  const int w = width;
  const int h = height;
  FieldDct dct;
  if (!dct.Init(w, h)) return -1;
  // The divergence runs in bands of rows, several per thread, so that a
  // thread held up by other work leaves its share to the others.
  const int threads = dct.Threads();
  const int bands = threads == 1 ? 1 : std::min(h, 8 * threads);
  const std::size_t bandValues = static_cast<std::size_t>(bands) * static_cast<std::size_t>(w);
  std::unique_ptr<double[]> tables(
      new (std::nothrow) double[static_cast<std::size_t>(w) + h + 2 * bandValues]);
  if (!tables) return -1;
  double* cy = tables.get();                // eigenvalues of the columns
  double* cx = cy + h;                      // eigenvalues of the rows
  double* dyAbove = cx + w;                 // per band: Dy of the row above it
  double* dyBefore = dyAbove + bandValues;  // per band: Dy of the band's first row - 1
  const auto bandStart = [&](int b) {
    return static_cast<int>(static_cast<long long>(h) * b / bands);
  };
  for (int b = 0; b < bands; ++b) {
    double* d = dyBefore + static_cast<std::size_t>(b) * w;
    const int y = bandStart(b);
    for (int x = 0; x < w; ++x)
      d[x] = y == 0 ? 0.0 : WrappedDifference(phase[y - 1][x], phase[y][x]);
  }
  ParallelFor(bands, threads, [&](int b, int) {
    double* above = dyAbove + static_cast<std::size_t>(b) * w;
    const double* before = dyBefore + static_cast<std::size_t>(b) * w;
    std::copy(before, before + w, above);
    const double* last = b + 1 < bands ? dyBefore + static_cast<std::size_t>(b + 1) * w : nullptr;
    DivergenceBand(phase, result, w, bandStart(b), bandStart(b + 1), above, last);
  });

  // Solve the Neumann Poisson equation in cosine space: coefficient (u, v)
  // divided by the eigenvalue Cx(u) + Cy(v) of the discrete Laplacian, the
  // constant (0, 0) kept. Row transforms first; then each block of columns
  // is transformed, divided and transformed back while it is at hand
  // (transforms of rows and of columns commute); the inverse row transforms
  // last. The scale 4 / (W H) of the inverse is applied with the division.
  for (int v = 0; v < h; ++v) cy[v] = (std::cos(kPi * v / h) - 1.0) * 2.0;
  for (int u = 0; u < w; ++u) cx[u] = (std::cos(kPi * u / w) - 1.0) * 2.0;
  const double scale = 4.0 / (static_cast<double>(w) * h);
  TransformRows(result, w, h, dct, false, 1.0);
  ParallelFor(dct.ColumnTasks(), threads, [&](int t, int thread) {
    SolveColumnTask(result, h, ColumnTask(dct, t), dct.Columns(thread), cx, cy, scale);
  });
  TransformRows(result, w, h, dct, true, 1.0);
  return 0;
}

DoubleField DoubleField::UnwrapWithDct() const {
  DoubleField result;
  if (!IsOk() || kind != Kind2DPhaseMod2Pi || !IsDctSize(width, height)) return result;
  result.Allocate(width, height, false);
  if (!result.IsOk()) return result;
  if (LeastSquaresUnwrap(rows, result.rows, width, height) != 0) {
    result.Reset();
    return result;
  }
  result.kind = Kind2DPhase;
  return result;
}
