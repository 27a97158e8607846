#include "phase/Convolution.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/IntField.h"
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

// The kernel's coefficients row by row in one block, as doubles and, when
// every one is a whole 16-bit number, as integers; for an integer kernel of
// rank one also its two factors.
struct FlatKernel {
  int kw = 0, kh = 0;
  std::size_t n = 0;
  double factor = 1.0;
  double divisor = 1.0;  // 0: no divisor
  std::unique_ptr<double[]> values;
  std::unique_ptr<int[]> whole;  // null when a coefficient is not a 16-bit whole number
  double total = 0.0;            // sum of the coefficients, row by row
  double absoluteTotal = 0.0;    // sum of their magnitudes
  double positiveTotal = 0.0;    // sum of the positive coefficients
  // whole[j][i] = column[j] * row[i] for every j, i (null when no such
  // integer factors exist).
  std::unique_ptr<int[]> column;  // kh factors
  std::unique_ptr<int[]> row;     // kw factors

  // kFilterOk, kFilterBadArgument for an empty kernel, kFilterNoMemory.
  int Make(const FilterKernel& kernel) {
    if (kernel.IsEmpty()) return kFilterBadArgument;
    kw = kernel.Width();
    kh = kernel.Height();
    n = static_cast<std::size_t>(kw) * static_cast<std::size_t>(kh);
    factor = kernel.Factor();
    divisor = kernel.Divisor();
    values = NewBuffer<double>(n);
    if (!values) return kFilterNoMemory;
    for (int j = 0; j < kh; ++j)
      for (int i = 0; i < kw; ++i) {
        const double v = kernel[j][i];
        values[static_cast<std::size_t>(j) * kw + i] = v;
        total += v;
        absoluteTotal += std::fabs(v);
        if (v > 0.0) positiveTotal += v;
      }
    const ShortArray shorts = kernel.GetShortValues();
    if (shorts.IsOk()) {
      whole = NewBuffer<int>(n);
      if (!whole) return kFilterNoMemory;
      for (std::size_t k = 0; k < n; ++k) whole[k] = shorts[static_cast<int>(k)];
      if (!Factorise()) return kFilterNoMemory;
    }
    return kFilterOk;
  }

  int Whole(int j, int i) const { return whole[static_cast<std::size_t>(j) * kw + i]; }

  // sum * factor / divisor: the scale applied so that a whole sum divides
  // exactly (the mean of a constant image stays that constant).
  double Scaled(double sum) const { return divisor == 0.0 ? sum * factor : sum * factor / divisor; }

 private:
  // Finds integer factors of a rank-one integer kernel: with a pivot
  // whole[p][q] != 0, the kernel has rank one exactly when every
  // whole[j][i] * whole[p][q] = whole[j][q] * whole[p][i]; then row[i] =
  // whole[p][i] / g with g the greatest common divisor of that row, and
  // column[j] = whole[j][q] * g / whole[p][q], a whole number (because the
  // row factors have no common divisor). False only when memory is short.
  bool Factorise() {
    int p = -1, q = -1;
    for (int j = 0; j < kh && p < 0; ++j)
      for (int i = 0; i < kw; ++i)
        if (Whole(j, i) != 0) {
          p = j;
          q = i;
          break;
        }
    if (p < 0) return true;  // all zero: no use for factors
    const long long pivot = Whole(p, q);
    for (int j = 0; j < kh; ++j)
      for (int i = 0; i < kw; ++i)
        if (static_cast<long long>(Whole(j, i)) * pivot !=
            static_cast<long long>(Whole(j, q)) * Whole(p, i))
          return true;
    long long g = 0;
    for (int i = 0; i < kw; ++i) g = std::gcd(g, static_cast<long long>(Whole(p, i)));
    if (pivot < 0) g = -g;
    column = NewBuffer<int>(static_cast<std::size_t>(kh));
    row = NewBuffer<int>(static_cast<std::size_t>(kw));
    if (!column || !row) return false;
    for (int i = 0; i < kw; ++i) row[i] = static_cast<int>(Whole(p, i) / g);
    for (int j = 0; j < kh; ++j) column[j] = static_cast<int>(Whole(j, q) * g / pivot);
    return true;
  }
};

inline bool MaskBit(const unsigned char* bits, std::size_t index) {
  return (bits[index >> 3] >> (index & 7u)) & 1u;
}

// trunc(scaled sum) + offset, limited to 0..upper (a result that is not a
// number gives 0).
template <class Out>
Out LimitedOutput(double scaled, int offset, double upper) {
  double t = std::trunc(scaled) + offset;
  t = t > 0.0 ? t : 0.0;  // selects, not branches: the loops stay vector loops
  t = t < upper ? t : upper;
  return static_cast<Out>(t);
}

// The scale and offset of a sum, in the arithmetic of the definition.
struct SumScale {
  double factor;
  double divisor;  // 0: none
  int offset;
  bool absoluteSum;
};

// --- Rows of 2D data ---------------------------------------------------------

// One row of the rigorous double convolution. The products are added into
// one accumulator per output point in the order of the definition (kernel
// row by row, left to right), so the result equals the direct sum bit for
// bit while the inner loop runs along the row.
__attribute__((flatten)) PHAX_VECTOR_CLONES void DoubleRow(const double* const* window,
                                                           const double* values, int kw, int kh,
                                                           int iw, const SumScale& scale,
                                                           double* __restrict acc,
                                                           double* __restrict out) {
  std::fill(acc, acc + iw, 0.0);
  for (int j = 0; j < kh; ++j)
    for (int dx = 0; dx < kw; ++dx) {
      const double w = values[static_cast<std::size_t>(j) * kw + dx];
      const double* s = window[j] + dx;
      for (int i = 0; i < iw; ++i) acc[i] += w * s[i];
    }
  const double factor = scale.factor, divisor = scale.divisor;
  const double offset = scale.offset;
  if (divisor == 0.0)
    for (int i = 0; i < iw; ++i) {
      const double sum = scale.absoluteSum ? std::fabs(acc[i]) : acc[i];
      out[i] = sum * factor + offset;
    }
  else
    for (int i = 0; i < iw; ++i) {
      const double sum = scale.absoluteSum ? std::fabs(acc[i]) : acc[i];
      out[i] = sum * factor / divisor + offset;
    }
}

// --- Rows of images ----------------------------------------------------------

// The final step of the image convolution: each whole sum becomes
// LimitedOutput of its scaled value. Over a moderate range of sums the
// results come from a table that holds that very function for every sum.
struct ByteOutput {
  SumScale scale;
  std::unique_ptr<unsigned char[]> table;
  long long lowest = 0;  // the sum at table[0]

  // The table for the sums lowest .. highest when that range is at most
  // `limit` sums (and memory suffices).
  void Make(const SumScale& s, long long low, long long high, long long limit) {
    scale = s;
    if (high - low + 1 > limit) return;
    table = NewBuffer<unsigned char>(static_cast<std::size_t>(high - low + 1));
    if (!table) return;
    lowest = low;
    for (long long sum = low; sum <= high; ++sum)
      table[static_cast<std::size_t>(sum - low)] = Compute(sum);
  }

  unsigned char Compute(long long sum) const {
    if (scale.absoluteSum && sum < 0) sum = -sum;
    const double v = static_cast<double>(sum);
    const double scaled =
        scale.divisor == 0.0 ? v * scale.factor : v * scale.factor / scale.divisor;
    return LimitedOutput<unsigned char>(scaled, scale.offset, 255.0);
  }
};

// out[i] = the output of the sum acc[i].
template <class Acc>
PHAX_ALWAYS_INLINE void MapSums(const Acc* __restrict acc, int n, const ByteOutput& output,
                                unsigned char* __restrict out) {
  if (output.table) {
    const unsigned char* table = output.table.get() - output.lowest;
    for (int i = 0; i < n; ++i) out[i] = table[acc[i]];
    return;
  }
  for (int i = 0; i < n; ++i) out[i] = output.Compute(acc[i]);
}

// acc[i] (+)= w * s[i] for i < n: the first term of a sum sets, the others
// add. Factors of 1 and -1 add and subtract.
template <class Acc, class Value>
PHAX_ALWAYS_INLINE void AddTerm(int w, const Value* __restrict s, int n, bool first,
                                Acc* __restrict acc) {
  const Acc wa = static_cast<Acc>(w);
  if (first) {
    for (int i = 0; i < n; ++i) acc[i] = static_cast<Acc>(wa * static_cast<Acc>(s[i]));
  } else if (w == 1) {
    for (int i = 0; i < n; ++i) acc[i] = static_cast<Acc>(acc[i] + static_cast<Acc>(s[i]));
  } else if (w == -1) {
    for (int i = 0; i < n; ++i) acc[i] = static_cast<Acc>(acc[i] - static_cast<Acc>(s[i]));
  } else {
    for (int i = 0; i < n; ++i) acc[i] = static_cast<Acc>(acc[i] + wa * static_cast<Acc>(s[i]));
  }
}

// One row of the image convolution with whole kernel values, the sums exact
// in Acc (chosen wide enough for every partial sum): term by term, or, for a
// kernel of rank one, the column factors down each column of the window
// first and then the row factors along the row. Integer sums do not depend
// on their order, so both give the sum of the definition.
template <class Acc>
__attribute__((flatten)) PHAX_VECTOR_CLONES void WholeByteRow(
    const unsigned char* const* window, const FlatKernel& k, int iw, const ByteOutput& output,
    Acc* __restrict acc, Acc* __restrict columns, unsigned char* __restrict out) {
  bool first = true;
  if (k.column) {
    const int gw = iw + k.kw - 1;
    for (int j = 0; j < k.kh; ++j) {
      if (k.column[j] == 0) continue;
      AddTerm(k.column[j], window[j], gw, first, columns);
      first = false;
    }
    first = true;
    for (int dx = 0; dx < k.kw; ++dx) {
      if (k.row[dx] == 0) continue;
      AddTerm(k.row[dx], columns + dx, iw, first, acc);
      first = false;
    }
  } else {
    for (int j = 0; j < k.kh; ++j)
      for (int dx = 0; dx < k.kw; ++dx) {
        const int w = k.Whole(j, dx);
        if (w == 0) continue;
        AddTerm(w, window[j] + dx, iw, first, acc);
        first = false;
      }
  }
  if (first) std::fill(acc, acc + iw, Acc(0));  // an all-zero kernel
  MapSums(acc, iw, output, out);
}

// One row of the image convolution with other kernel values: each product
// is truncated to a whole number before it is added.
__attribute__((flatten)) PHAX_VECTOR_CLONES void TruncatedByteRow(
    const unsigned char* const* window, const FlatKernel& k, int iw, const SumScale& scale,
    double* __restrict acc, unsigned char* __restrict out) {
  std::fill(acc, acc + iw, 0.0);
  for (int j = 0; j < k.kh; ++j)
    for (int dx = 0; dx < k.kw; ++dx) {
      const double w = k.values[static_cast<std::size_t>(j) * k.kw + dx];
      const unsigned char* s = window[j] + dx;
      for (int i = 0; i < iw; ++i) acc[i] += std::trunc(w * s[i]);
    }
  for (int i = 0; i < iw; ++i) {
    const double sum = scale.absoluteSum ? std::fabs(acc[i]) : acc[i];
    const double scaled =
        scale.divisor == 0.0 ? sum * scale.factor : sum * scale.factor / scale.divisor;
    out[i] = LimitedOutput<unsigned char>(scaled, scale.offset, 255.0);
  }
}

// The masked convolution of images and integer frames; Acc holds the sum.
template <class T, class Acc>
struct MaskedRow {
  const FlatKernel& k;
  const Plan& p;
  int fieldWidth;
  const unsigned char* bits;
  int minValid;
  int offset;
  bool absoluteSum;
  double upper;

  void operator()(const T* const* window, int y, T* out) const {
    for (int i = 0; i < p.iw; ++i) {
      const int x = p.ix + i;
      out[i] = 0;
      if (MaskBit(bits, static_cast<std::size_t>(y) * fieldWidth + x)) continue;
      Acc sum = 0;
      int n = 0;
      for (int j = 0; j < k.kh; ++j) {
        const std::size_t first = static_cast<std::size_t>(y - p.hy + j) * fieldWidth + (x - p.hx);
        const T* s = window[j] + i;
        for (int dx = 0; dx < k.kw; ++dx)
          if (!MaskBit(bits, first + dx)) sum += static_cast<Acc>(k.whole[n++]) * s[dx];
      }
      if (n < minValid) continue;
      if (absoluteSum && sum < 0) sum = -sum;
      out[i] = LimitedOutput<T>(k.Scaled(static_cast<double>(sum)), offset, upper);
    }
  }
};

// One row of the flexible 2D-data convolution.
struct FlexibleRow {
  const FlatKernel& k;
  const Plan& p;
  int offset;
  bool absoluteSum;
  bool keepInvalid;
  int minValid;

  void operator()(const double* const* window, int /*y*/, double* out) const {
    const double front = k.Scaled(k.total);
    for (int i = 0; i < p.iw; ++i) {
      if (keepInvalid && !IsValidValue(window[p.hy][i + p.hx])) {
        out[i] = InvalidValuePositive;
        continue;
      }
      double sv = 0.0, sw = 0.0;
      int n = 0;
      for (int j = 0; j < k.kh; ++j) {
        const double* s = window[j] + i;
        for (int dx = 0; dx < k.kw; ++dx) {
          const double v = s[dx];
          if (!IsValidValue(v)) continue;
          const double w = k.values[n++];
          sv += w * v;
          sw += w;
        }
      }
      if (n < minValid || sw == 0.0) {
        out[i] = InvalidValuePositive;
        continue;
      }
      if (absoluteSum) sv = std::fabs(sv);
      out[i] = front * sv / sw + offset;
    }
  }
};

// Plan and kernel of a convolution routine.
int Prepare(const FieldRect& rect, const FilterKernel& kernel, int passes, FlatKernel* k,
            Plan* plan) {
  if (passes < 1 || kernel.IsEmpty()) return kFilterBadArgument;
  const int code = MakePlan(rect, kernel.Width(), kernel.Height(), plan);
  if (code != kFilterOk) return code;
  return k->Make(kernel);
}

// The largest kernel magnitude total for which a sum of weight * value stays
// below 2^62 in 64 bits with 32-bit values.
constexpr double kInt64SafeTotal = 2147483648.0;

template <class T>
int ConvolveMasked(const T* const* source, T** result, const FieldRect& rect,
                   const FilterKernel& kernel, int offset, bool absoluteSum, int passes,
                   const unsigned char* maskBits, int minValid, ProgressFrame** progress,
                   double upper) {
  if (!source || !result || !maskBits) return kFilterBadArgument;
  FlatKernel k;
  Plan p;
  const int code = Prepare(rect, kernel, passes, &k, &p);
  if (code != kFilterOk) return code;
  if (!k.whole) return kFilterBadArgument;
  const int threads = FilterThreads(p, 2 * static_cast<long long>(k.n));
  if (k.absoluteTotal <= kInt64SafeTotal) {
    MaskedRow<T, std::int64_t> row{k,        p,      rect.width,  maskBits,
                                   minValid, offset, absoluteSum, upper};
    return RunPasses(source, result, p, k.kh, passes, ProgressRule::Passes, progress, row, threads);
  }
  MaskedRow<T, double> row{k, p, rect.width, maskBits, minValid, offset, absoluteSum, upper};
  return RunPasses(source, result, p, k.kh, passes, ProgressRule::Passes, progress, row, threads);
}

// The whole-number image convolution with accumulators of type Acc: one
// accumulator row and one row of column sums per thread.
template <class Acc>
int ConvolveWholeBytes(const unsigned char* const* source, unsigned char** result, const Plan& p,
                       const FlatKernel& k, const SumScale& scale, int passes,
                       ProgressFrame** progress) {
  const int threads = FilterThreads(p, k.column ? k.kw + k.kh : static_cast<long long>(k.n));
  const std::size_t iw = static_cast<std::size_t>(p.iw);
  const std::size_t gw = iw + static_cast<std::size_t>(k.kw) - 1;
  auto scratch = NewBuffer<Acc>((iw + gw) * static_cast<std::size_t>(threads));
  if (!scratch) return kFilterNoMemory;
  // The sums lie within -negative total .. positive total times 255; a table
  // of the outputs pays when it is no longer than the points filtered.
  ByteOutput output;
  const long long high = static_cast<long long>(k.positiveTotal) * 255;
  const long long low = -static_cast<long long>(k.absoluteTotal - k.positiveTotal) * 255;
  const long long points = static_cast<long long>(p.iw) * p.ih * passes;
  output.Make(scale, low, high, std::min<long long>(points, 1 << 20));
  return RunPasses(
      source, result, p, k.kh, passes, ProgressRule::Passes, progress,
      [&](const unsigned char* const* window, int, unsigned char* out, int thread, bool) {
        Acc* acc = scratch.get() + (iw + gw) * static_cast<std::size_t>(thread);
        WholeByteRow<Acc>(window, k, p.iw, output, acc, acc + iw, out);
      },
      threads);
}

}  // namespace

int ConvolveDoubleArea(const double* const* source, double** result, const FieldRect& rect,
                       const FilterKernel& kernel, int offset, bool absoluteSum, int passes,
                       ProgressFrame** progress) {
  if (!source || !result) return kFilterBadArgument;
  FlatKernel k;
  Plan p;
  const int code = Prepare(rect, kernel, passes, &k, &p);
  if (code != kFilterOk) return code;
  const int threads = FilterThreads(p, static_cast<long long>(k.n));
  const std::size_t iw = static_cast<std::size_t>(p.iw);
  auto acc = NewBuffer<double>(iw * static_cast<std::size_t>(threads));
  if (!acc) return kFilterNoMemory;
  const SumScale scale{k.factor, k.divisor, offset, absoluteSum};
  return RunPasses(
      source, result, p, k.kh, passes, ProgressRule::Passes, progress,
      [&](const double* const* window, int, double* out, int thread, bool) {
        DoubleRow(window, k.values.get(), k.kw, k.kh, p.iw, scale,
                  acc.get() + iw * static_cast<std::size_t>(thread), out);
      },
      threads);
}

int ConvolveDoubleAreaValidOnly(const double* const* source, double** result, const FieldRect& rect,
                                const FilterKernel& kernel, int offset, bool absoluteSum,
                                int passes, bool keepInvalid, int minValid,
                                ProgressFrame** progress) {
  if (!source || !result) return kFilterBadArgument;
  FlatKernel k;
  Plan p;
  const int code = Prepare(rect, kernel, passes, &k, &p);
  if (code != kFilterOk) return code;
  return RunPasses(source, result, p, k.kh, passes, ProgressRule::Passes, progress,
                   FlexibleRow{k, p, offset, absoluteSum, keepInvalid, minValid},
                   FilterThreads(p, 2 * static_cast<long long>(k.n)));
}

int ConvolveByteArea(const unsigned char* const* source, unsigned char** result,
                     const FieldRect& rect, const FilterKernel& kernel, int offset,
                     bool absoluteSum, int passes, ProgressFrame** progress) {
  if (!source || !result) return kFilterBadArgument;
  FlatKernel k;
  Plan p;
  const int code = Prepare(rect, kernel, passes, &k, &p);
  if (code != kFilterOk) return code;
  const SumScale scale{k.factor, k.divisor, offset, absoluteSum};
  if (!k.whole) {
    const int threads = FilterThreads(p, static_cast<long long>(k.n));
    const std::size_t iw = static_cast<std::size_t>(p.iw);
    auto acc = NewBuffer<double>(iw * static_cast<std::size_t>(threads));
    if (!acc) return kFilterNoMemory;
    return RunPasses(
        source, result, p, k.kh, passes, ProgressRule::Passes, progress,
        [&](const unsigned char* const* window, int, unsigned char* out, int thread, bool) {
          TruncatedByteRow(window, k, p.iw, scale,
                           acc.get() + iw * static_cast<std::size_t>(thread), out);
        },
        threads);
  }
  // 16-bit sums where no partial sum can leave their range, 32-bit ones
  // where the kernel cannot overflow them, else 64-bit ones.
  if (k.absoluteTotal * 255.0 <= 32767.0)
    return ConvolveWholeBytes<std::int16_t>(source, result, p, k, scale, passes, progress);
  if (k.absoluteTotal * 255.0 <= INT_MAX)
    return ConvolveWholeBytes<std::int32_t>(source, result, p, k, scale, passes, progress);
  return ConvolveWholeBytes<std::int64_t>(source, result, p, k, scale, passes, progress);
}

int ConvolveByteAreaValidOnly(const unsigned char* const* source, unsigned char** result,
                              const FieldRect& rect, const FilterKernel& kernel, int offset,
                              bool absoluteSum, int passes, const unsigned char* maskBits,
                              int minValid, ProgressFrame** progress) {
  return ConvolveMasked(source, result, rect, kernel, offset, absoluteSum, passes, maskBits,
                        minValid, progress, 255.0);
}

int ConvolveIntAreaValidOnly(const int* const* source, int** result, const FieldRect& rect,
                             const FilterKernel& kernel, int offset, bool absoluteSum, int passes,
                             const unsigned char* maskBits, int minValid,
                             ProgressFrame** progress) {
  return ConvolveMasked(source, result, rect, kernel, offset, absoluteSum, passes, maskBits,
                        minValid, progress, static_cast<double>(INT_MAX));
}

// --- The data classes' convolution filters -----------------------------------

namespace {

// The checks every convolution member makes before it runs.
bool ConvolutionArgumentsOk(const BaseField& field, const FilterKernel& kernel, int x0, int y0,
                            int w, int h, int repeat) {
  return !kernel.IsEmpty() && repeat >= 1 && field.ContainsRect(x0, y0, w, h) &&
         w >= kernel.Width() && h >= kernel.Height();
}

bool MaskCoversField(const ByteArray& mask, const BaseField& field) {
  return mask.IsOk() && static_cast<unsigned long long>(mask.Length()) >=
                            MaskLength(field.Width(), field.Height());
}

// The masked convolution of images and integer fields: the checks of every
// convolution, a mask that covers the field and a kernel of whole 16-bit
// values, then the filter (convolve, the area routine of the field's type)
// on a copy.
template <class Field, class T>
Field MaskedConvolution(const Field& field, const FilterKernel& kernel, int x0, int y0, int w,
                        int h, int offset, bool useAbsoluteSum, int repeat, const ByteArray& mask,
                        int minValidNeighbours, ProgressFrame** progress,
                        int (*convolve)(const T* const*, T**, const FieldRect&, const FilterKernel&,
                                        int, bool, int, const unsigned char*, int,
                                        ProgressFrame**)) {
  if (field.IsEmpty() || !ConvolutionArgumentsOk(field, kernel, x0, y0, w, h, repeat) ||
      !MaskCoversField(mask, field) || !kernel.GetShortValues().IsOk())
    return Field();
  return areafilter::FilteredCopy(field, x0, y0, w, h, [&](auto source, auto out, auto& rect) {
    return convolve(source, out, rect, kernel, offset, useAbsoluteSum, repeat, mask.Data(),
                    minValidNeighbours, progress);
  });
}

}  // namespace

DoubleField DoubleField::ConvolutionFilter(const FilterKernel& kernel, int x0, int y0, int w, int h,
                                           int offset, bool useAbsoluteSum, int repeat,
                                           ProgressFrame** progress) const {
  if (IsEmpty() || kind == Kind2DFrequency ||
      !ConvolutionArgumentsOk(*this, kernel, x0, y0, w, h, repeat))
    return DoubleField();
  return areafilter::FilteredCopy(*this, x0, y0, w, h, [&](auto source, auto out, auto& rect) {
    return ConvolveDoubleArea(source, out, rect, kernel, offset, useAbsoluteSum, repeat, progress);
  });
}

DoubleField DoubleField::ConvolutionFilter(const FilterKernel& kernel, int offset,
                                           bool useAbsoluteSum, int repeat,
                                           ProgressFrame** progress) const {
  return ConvolutionFilter(kernel, 0, 0, width, height, offset, useAbsoluteSum, repeat, progress);
}

DoubleField DoubleField::FlexibleConvolutionFilter(const FilterKernel& kernel, int x0, int y0,
                                                   int w, int h, int offset, bool useAbsoluteSum,
                                                   int repeat, bool keepInvalid,
                                                   int minValidNeighbours,
                                                   ProgressFrame** progress) const {
  if (IsEmpty() || kind == Kind2DFrequency ||
      !ConvolutionArgumentsOk(*this, kernel, x0, y0, w, h, repeat))
    return DoubleField();
  return areafilter::FilteredCopy(*this, x0, y0, w, h, [&](auto source, auto out, auto& rect) {
    return ConvolveDoubleAreaValidOnly(source, out, rect, kernel, offset, useAbsoluteSum, repeat,
                                       keepInvalid, minValidNeighbours, progress);
  });
}

DoubleField DoubleField::FlexibleConvolutionFilter(const FilterKernel& kernel, int offset,
                                                   bool useAbsoluteSum, int repeat,
                                                   bool keepInvalid, int minValidNeighbours,
                                                   ProgressFrame** progress) const {
  return FlexibleConvolutionFilter(kernel, 0, 0, width, height, offset, useAbsoluteSum, repeat,
                                   keepInvalid, minValidNeighbours, progress);
}

ByteField ByteField::ConvolutionFilter(const FilterKernel& kernel, int x0, int y0, int w, int h,
                                       int offset, bool useAbsoluteSum, int repeat,
                                       ProgressFrame** progress) const {
  if (IsEmpty() || !ConvolutionArgumentsOk(*this, kernel, x0, y0, w, h, repeat)) return ByteField();
  return areafilter::FilteredCopy(*this, x0, y0, w, h, [&](auto source, auto out, auto& rect) {
    return ConvolveByteArea(source, out, rect, kernel, offset, useAbsoluteSum, repeat, progress);
  });
}

ByteField ByteField::ConvolutionFilter(const FilterKernel& kernel, int offset, bool useAbsoluteSum,
                                       int repeat, ProgressFrame** progress) const {
  return ConvolutionFilter(kernel, 0, 0, width, height, offset, useAbsoluteSum, repeat, progress);
}

ByteField ByteField::ConvolutionFilterWithMask(const FilterKernel& kernel, int x0, int y0, int w,
                                               int h, int offset, bool useAbsoluteSum, int repeat,
                                               const ByteArray& mask, int minValidNeighbours,
                                               ProgressFrame** progress) const {
  return MaskedConvolution(*this, kernel, x0, y0, w, h, offset, useAbsoluteSum, repeat, mask,
                           minValidNeighbours, progress, ConvolveByteAreaValidOnly);
}

ByteField ByteField::ConvolutionFilterWithMask(const FilterKernel& kernel, int offset,
                                               bool useAbsoluteSum, int repeat,
                                               const ByteArray& mask, int minValidNeighbours,
                                               ProgressFrame** progress) const {
  return ConvolutionFilterWithMask(kernel, 0, 0, width, height, offset, useAbsoluteSum, repeat,
                                   mask, minValidNeighbours, progress);
}

IntField IntField::ConvolutionFilterWithMask(const FilterKernel& kernel, int x0, int y0, int w,
                                             int h, int offset, bool useAbsoluteSum, int repeat,
                                             const ByteArray& mask, int minValidNeighbours,
                                             ProgressFrame** progress) const {
  return MaskedConvolution(*this, kernel, x0, y0, w, h, offset, useAbsoluteSum, repeat, mask,
                           minValidNeighbours, progress, ConvolveIntAreaValidOnly);
}

IntField IntField::ConvolutionFilterWithMask(const FilterKernel& kernel, int offset,
                                             bool useAbsoluteSum, int repeat, const ByteArray& mask,
                                             int minValidNeighbours,
                                             ProgressFrame** progress) const {
  return ConvolutionFilterWithMask(kernel, 0, 0, width, height, offset, useAbsoluteSum, repeat,
                                   mask, minValidNeighbours, progress);
}
