// Cosine transforms and the least-squares unwrapping that rests on them.
//
// The 1-based routines (Fft1DComplex, Fft1DReal, CosineTransform) are the
// plain one-dimensional transforms. The 2D transforms of a field run a
// faster scheme of the same mathematics: each length-N cosine transform is a
// complex FFT of length N/2 (a real FFT of the even/odd reordered values with
// a post-twiddle), computed on blocks of kLanes rows or columns at once so
// that every butterfly works on contiguous lanes and the columns never need
// a transpose.
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "phase/Dct.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = kPi + kPi;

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

// Cosine transforms of one length n (a power of two, at least 2) on kLanes
// sequences at once, through a complex FFT of length m = n / 2: the values
// reordered as v = (x0, x2, x4, ..., x5, x3, x1) are packed in pairs into m
// complex values; the FFT of v follows from theirs by symmetry, and the
// cosine coefficients from it by a quarter-sample turn,
// X(k) = Re(e^(-i pi k / 2n) V(k)), X(n-k) = -Im(e^(-i pi k / 2n) V(k)).
// The inverse runs the steps backwards and leaves m times the values.
class LaneDct {
 public:
  bool Init(int n) {
    n_ = n;
    m_ = n / 2;
    const std::size_t buffer = static_cast<std::size_t>(n) * kLanes;
    const std::size_t doubles = 2 * buffer + 2 * static_cast<std::size_t>(m_) +
                                4 * (static_cast<std::size_t>(m_) + 1);
    memory_.reset(new (std::nothrow) double[doubles]);
    pack_.reset(new (std::nothrow) int[static_cast<std::size_t>(n)]);
    if (!memory_ || !pack_) return false;
    a_ = memory_.get();
    b_ = a_ + buffer;
    cos_ = b_ + buffer;
    sin_ = cos_ + m_;
    post_ = sin_ + m_;
    for (int k = 0; k < m_; ++k) {
      cos_[k] = std::cos(kTwoPi * k / m_);
      sin_[k] = std::sin(kTwoPi * k / m_);
    }
    for (int k = 0; k <= m_; ++k) {
      post_[4 * k + 0] = std::cos(kPi * k / m_);         // e^(-2 pi i k / n)
      post_[4 * k + 1] = std::sin(kPi * k / m_);
      post_[4 * k + 2] = std::cos(kPi * k / (2.0 * n));  // e^(-i pi k / 2n)
      post_[4 * k + 3] = std::sin(kPi * k / (2.0 * n));
    }
    for (int j = 0; j < n; ++j) {
      const int p = (j % 2 == 0) ? j / 2 : n - 1 - (j - 1) / 2;
      pack_[j] = (p % 2 == 0) ? p / 2 : m_ + (p - 1) / 2;
    }
    x_ = b_;
    return true;
  }

  // Where the forward transform takes the kLanes values of sample j.
  double* ForwardSlot(int j) { return a_ + static_cast<std::size_t>(pack_[j]) * kLanes; }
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
  double* InverseInput() { return x_; }
  void RunInverse() {
    double* z = x_ == a_ ? b_ : a_;
    PreTwiddle(x_, z);
    out_ = Fft<true>(z, x_);
  }
  // The kLanes values of sample j after RunInverse.
  const double* InverseSample(int j) const {
    return out_ + static_cast<std::size_t>(pack_[j]) * kLanes;
  }

 private:
  // The FFT of the m complex values in `from` (real block, then imaginary
  // block), using `other` as the second buffer; returns where it ends.
  template <bool kInverse>
  double* Fft(double* from, double* other) {
    const std::size_t block = static_cast<std::size_t>(m_) * kLanes;
    double* x = from;
    double* y = other;
    int n = m_;
    int s = 1;
    if (n > 1 && (__builtin_ctz(static_cast<unsigned>(n)) & 1)) {
      Radix2Pass<kInverse>(x, x + block, y, y + block, n, s, m_ / n, cos_, sin_);
      std::swap(x, y);
      n /= 2;
      s *= 2;
    }
    while (n >= 4) {
      Radix4Pass<kInverse>(x, x + block, y, y + block, n, s, m_ / n, cos_, sin_);
      std::swap(x, y);
      n /= 4;
      s *= 4;
    }
    return x;
  }

  void PostTwiddle(const double* __restrict z, double* __restrict x) const {
    const std::size_t block = static_cast<std::size_t>(m_) * kLanes;
    const double* zr = z;
    const double* zi = z + block;
    const int m = m_;
    const int n = n_;
    const double c4 = post_[4 * m + 2];
    for (int l = 0; l < kLanes; ++l) {
      x[l] = zr[l] + zi[l];
      x[m * kLanes + l] = (zr[l] - zi[l]) * c4;
    }
    for (int k = 1; k < m; ++k) {
      const double wc = post_[4 * k + 0];
      const double ws = post_[4 * k + 1];
      const double qc = post_[4 * k + 2];
      const double qs = post_[4 * k + 3];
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
    const std::size_t block = static_cast<std::size_t>(m_) * kLanes;
    double* zr = z;
    double* zi = z + block;
    const int m = m_;
    const int n = n_;
    const double root2 = post_[4 * m + 2] + post_[4 * m + 3];  // V(m) = sqrt 2 X(m)
    for (int l = 0; l < kLanes; ++l) {
      const double v0 = x[l];
      const double vm = root2 * x[m * kLanes + l];
      zr[l] = 0.5 * (v0 + vm);
      zi[l] = 0.5 * (v0 - vm);
    }
    for (int k = 1; k < m; ++k) {
      const int j = m - k;
      const double wc = post_[4 * k + 0];
      const double ws = post_[4 * k + 1];
      const double qc = post_[4 * k + 2];
      const double qs = post_[4 * k + 3];
      const double qcj = post_[4 * j + 2];
      const double qsj = post_[4 * j + 3];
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

  int n_ = 0;
  int m_ = 0;
  std::unique_ptr<double[]> memory_;
  std::unique_ptr<int[]> pack_;
  double* a_ = nullptr;
  double* b_ = nullptr;
  double* cos_ = nullptr;
  double* sin_ = nullptr;
  double* post_ = nullptr;
  double* x_ = nullptr;
  const double* out_ = nullptr;
};

bool IsDctSize(int width, int height) {
  return width >= 2 && height >= 2 && IsPowerOfTwoAtLeast(static_cast<unsigned>(width), 2) &&
         IsPowerOfTwoAtLeast(static_cast<unsigned>(height), 2);
}

// Forward or inverse transforms of every row, kLanes rows at a time; the
// results are multiplied by scale.
void TransformRows(double** rows, int width, int height, LaneDct& dct, bool inverse,
                   double scale) {
  for (int y0 = 0; y0 < height; y0 += kLanes) {
    const int lanes = height - y0 < kLanes ? height - y0 : kLanes;
    double* const* r = rows + y0;
    if (!inverse) {
      for (int j = 0; j < width; ++j) {
        double* slot = dct.ForwardSlot(j);
        for (int l = 0; l < kLanes; ++l) slot[l] = l < lanes ? r[l][j] : 0.0;
      }
      const double* x = dct.RunForward();
      for (int k = 0; k < width; ++k)
        for (int l = 0; l < lanes; ++l) r[l][k] = x[k * kLanes + l] * scale;
    } else {
      double* x = dct.InverseInput();
      for (int k = 0; k < width; ++k)
        for (int l = 0; l < kLanes; ++l) x[k * kLanes + l] = l < lanes ? r[l][k] : 0.0;
      dct.RunInverse();
      for (int j = 0; j < width; ++j) {
        const double* v = dct.InverseSample(j);
        for (int l = 0; l < lanes; ++l) r[l][j] = v[l] * scale;
      }
    }
  }
}

// Loads the columns x0 .. x0 + kLanes - 1 (zeros past the last column) into
// the forward transform.
void LoadColumns(double* const* rows, int width, int height, int x0, LaneDct& dct) {
  const int lanes = width - x0 < kLanes ? width - x0 : kLanes;
  for (int j = 0; j < height; ++j) {
    double* slot = dct.ForwardSlot(j);
    const double* src = rows[j] + x0;
    for (int l = 0; l < kLanes; ++l) slot[l] = l < lanes ? src[l] : 0.0;
  }
}

void TransformColumns(double** rows, int width, int height, LaneDct& dct, bool inverse,
                      double scale) {
  for (int x0 = 0; x0 < width; x0 += kLanes) {
    const int lanes = width - x0 < kLanes ? width - x0 : kLanes;
    if (!inverse) {
      LoadColumns(rows, width, height, x0, dct);
      const double* x = dct.RunForward();
      for (int k = 0; k < height; ++k) {
        double* dst = rows[k] + x0;
        for (int l = 0; l < lanes; ++l) dst[l] = x[k * kLanes + l] * scale;
      }
    } else {
      double* x = dct.InverseInput();
      for (int k = 0; k < height; ++k) {
        const double* src = rows[k] + x0;
        for (int l = 0; l < kLanes; ++l) x[k * kLanes + l] = l < lanes ? src[l] : 0.0;
      }
      dct.RunInverse();
      for (int j = 0; j < height; ++j) {
        const double* v = dct.InverseSample(j);
        double* dst = rows[j] + x0;
        for (int l = 0; l < lanes; ++l) dst[l] = v[l] * scale;
      }
    }
  }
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

}  // namespace

bool DoubleField::Dct2D() {
  if (!IsOk() || !IsDctSize(width, height)) return false;
  LaneDct rowDct;
  LaneDct columnDct;
  if (!rowDct.Init(width) || !columnDct.Init(height)) return false;
  TransformRows(rows, width, height, rowDct, false, 1.0);
  TransformColumns(rows, width, height, columnDct, false, 1.0);
  return true;
}

bool DoubleField::InverseDct2D() {
  if (!IsOk() || !IsDctSize(width, height)) return false;
  LaneDct rowDct;
  LaneDct columnDct;
  if (!rowDct.Init(width) || !columnDct.Init(height)) return false;
  // Each direction leaves half its length times the values; 4 / (W H)
  // makes the pair the exact inverse of Dct2D.
  TransformRows(rows, width, height, rowDct, true, 1.0);
  const double scale = 4.0 / (static_cast<double>(width) * height);
  TransformColumns(rows, width, height, columnDct, true, scale);
  return true;
}

int LeastSquaresUnwrap(double* const* phase, double** result, int width, int height) {
  if (!phase || !result || !IsDctSize(width, height)) return -2;
  const int w = width;
  const int h = height;
  LaneDct rowDct;
  LaneDct columnDct;
  std::unique_ptr<double[]> tables(new (std::nothrow) double[2 * static_cast<std::size_t>(w) + h]);
  if (!tables || !rowDct.Init(w) || !columnDct.Init(h)) return -1;
  double* dyAbove = tables.get();  // wrapped y differences of the row above
  double* cy = dyAbove + w;        // eigenvalues of the columns
  double* cx = cy + h;             // eigenvalues of the rows

  // The divergence of the wrapped gradient: rho = (Dx(x) - Dx(x-1)) +
  // (Dy(y) - Dy(y-1)), a difference with index -1, or across the last
  // column or row, being 0. Row y of the phase is last read before row y of
  // the result is complete, so the two may be the same rows.
  for (int x = 0; x < w; ++x) dyAbove[x] = 0.0;
  for (int y = 0; y < h; ++y) {
    const double* p = phase[y];
    const double* below = y + 1 < h ? phase[y + 1] : nullptr;
    double* r = result[y];
    double dxLeft = 0.0;
    double here = p[0];
    for (int x = 0; x < w; ++x) {
      const double right = x + 1 < w ? p[x + 1] : 0.0;
      const double dx = x + 1 < w ? WrappedDifference(here, right) : 0.0;
      const double dy = below ? WrappedDifference(here, below[x]) : 0.0;
      r[x] = (dx - dxLeft) + (dy - dyAbove[x]);
      dxLeft = dx;
      dyAbove[x] = dy;
      here = right;
    }
  }

  // Solve the Neumann Poisson equation in cosine space: coefficient (u, v)
  // divided by the eigenvalue Cx(u) + Cy(v) of the discrete Laplacian, the
  // constant (0, 0) kept. Row transforms first; then each block of columns
  // is transformed, divided and transformed back while it is at hand
  // (transforms of rows and of columns commute); the inverse row transforms
  // last. The scale 4 / (W H) of the inverse is applied with the division.
  for (int v = 0; v < h; ++v) cy[v] = (std::cos(kPi * v / h) - 1.0) * 2.0;
  for (int u = 0; u < w; ++u) cx[u] = (std::cos(kPi * u / w) - 1.0) * 2.0;
  const double scale = 4.0 / (static_cast<double>(w) * h);
  TransformRows(result, w, h, rowDct, false, 1.0);
  for (int x0 = 0; x0 < w; x0 += kLanes) {
    const int lanes = w - x0 < kLanes ? w - x0 : kLanes;
    LoadColumns(result, w, h, x0, columnDct);
    double* c = columnDct.RunForward();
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
    columnDct.RunInverse();
    for (int j = 0; j < h; ++j) {
      const double* s = columnDct.InverseSample(j);
      double* dst = result[j] + x0;
      for (int l = 0; l < lanes; ++l) dst[l] = s[l];
    }
  }
  TransformRows(result, w, h, rowDct, true, 1.0);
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
