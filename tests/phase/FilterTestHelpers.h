// Fields filled with reproducible values, numbers exchanged with the Python
// reference, and the rectangle bookkeeping of the area-filter tests.
#pragma once

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/IntField.h"
#include "data/Numbers.h"
#include "phase/Fft.h"
#include "support/FieldBuilders.h"

namespace filtertest {

using fieldtest::Filled;
using fieldtest::ParseNumbers;

// A small linear congruential generator: the same values on every run.
class Lcg {
 public:
  explicit Lcg(unsigned seed) : state_(seed) {}
  unsigned Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  // Uniform in [lo, hi).
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() % 1000003) / 1000003.0; }
  int Below(int n) { return static_cast<int>(Next() % static_cast<unsigned>(n)); }

 private:
  unsigned state_;
};

inline DoubleField RandomField(int w, int h, unsigned seed, double lo = -10, double hi = 10) {
  DoubleField f(w, h, false);
  Lcg g(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = g.Uniform(lo, hi);
  return f;
}

// The input of the real FFT of RandomField(w, h, seed): a matrix with the
// frequency data's FrequencyDataHeight(w, h) rows, the field in the first h
// and zeros after.
inline DoubleField RandomRealFftInput(int w, int h, unsigned seed) {
  const DoubleField f = RandomField(w, h, seed);
  DoubleField data(w, FrequencyDataHeight(w, h), true);
  for (int y = 0; y < h; ++y) std::memcpy(data.Rows()[y], f.Rows()[y], sizeof(double) * w);
  return data;
}

inline ByteField RandomImage(int w, int h, unsigned seed) {
  ByteField f(w, h, false);
  Lcg g(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = static_cast<unsigned char>(g.Below(256));
  return f;
}

inline FilterKernel Kernel(std::vector<int> values, int w, int h, double factor = 1,
                           double divisor = 1) {
  return FilterKernel(values.data(), w, h, factor, divisor);
}

// The field's values as a numpy expression.
template <class Field>
std::string PyArray(const Field& f) {
  std::ostringstream out;
  out.precision(17);
  out << "np.array([";
  for (int y = 0; y < f.Height(); ++y)
    for (int x = 0; x < f.Width(); ++x) out << static_cast<double>(f[y][x]) << ",";
  out << "], dtype=float).reshape(" << f.Height() << "," << f.Width() << ")";
  return out.str();
}

inline std::string PyKernel(const FilterKernel& k) {
  std::ostringstream out;
  out.precision(17);
  out << "np.array([";
  for (int y = 0; y < k.Height(); ++y)
    for (int x = 0; x < k.Width(); ++x) out << k[y][x] << ",";
  out << "]).reshape(" << k.Height() << "," << k.Width() << ")";
  return out.str();
}

// The part of a rectangle that an odd kw x kh window filters (absolute
// coordinates), with the same border-band rule as the filters.
struct Interior {
  int x0, y0, x1, y1;  // inclusive..exclusive
  bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

inline Interior InteriorOf(int width, int height, int x, int y, int w, int h, int kw, int kh) {
  const int hx = (kw - 1) / 2, hy = (kh - 1) / 2;
  Interior r{x, y, x + w, y + h};
  if (y < hy) r.y0 += hy;
  if (y + h > height - hy) r.y1 -= hy;
  if (x < hx) r.x0 += hx;
  if (x + w > width - hx) r.x1 -= hx;
  return r;
}

}  // namespace filtertest
