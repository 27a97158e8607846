#include "phase/Convolution.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/IntField.h"
#include "data/Numbers.h"

using areafilter::MakePlan;
using areafilter::NewBuffer;
using areafilter::Plan;
using areafilter::ProgressRule;
using areafilter::RunPasses;

namespace {

// The kernel's coefficients row by row in one block, as doubles and, when
// every one is a whole 16-bit number, as integers.
struct FlatKernel {
  int kw = 0, kh = 0;
  std::size_t n = 0;
  double factor = 1.0;
  double divisor = 1.0;  // 0: no divisor
  std::unique_ptr<double[]> values;
  std::unique_ptr<int[]> whole;  // null when a coefficient is not a 16-bit whole number
  double total = 0.0;            // sum of the coefficients, row by row
  double absoluteTotal = 0.0;    // sum of their magnitudes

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
      }
    const ShortArray shorts = kernel.GetShortValues();
    if (shorts.IsOk()) {
      whole = NewBuffer<int>(n);
      if (!whole) return kFilterNoMemory;
      for (std::size_t k = 0; k < n; ++k) whole[k] = shorts[static_cast<int>(k)];
    }
    return kFilterOk;
  }

  // sum * factor / divisor: the scale applied so that a whole sum divides
  // exactly (the mean of a constant image stays that constant).
  double Scaled(double sum) const { return divisor == 0.0 ? sum * factor : sum * factor / divisor; }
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

// One row of the rigorous double convolution. The products are added into
// one accumulator per output point in the order of the definition (kernel
// row by row, left to right), so the result equals the direct sum bit for
// bit while the inner loop runs along the row.
struct DoubleRow {
  const FlatKernel& k;
  double* acc;
  int iw;
  int offset;
  bool absoluteSum;

  void operator()(const double* const* window, int /*y*/, double* out) const {
    std::fill(acc, acc + iw, 0.0);
    for (int j = 0; j < k.kh; ++j)
      for (int dx = 0; dx < k.kw; ++dx) {
        const double w = k.values[static_cast<std::size_t>(j) * k.kw + dx];
        const double* s = window[j] + dx;
        for (int i = 0; i < iw; ++i) acc[i] += w * s[i];
      }
    for (int i = 0; i < iw; ++i) {
      const double sum = absoluteSum ? std::fabs(acc[i]) : acc[i];
      out[i] = k.Scaled(sum) + offset;
    }
  }
};

// One row of the image convolution with whole kernel values, accumulated
// exactly in Acc (chosen wide enough for the kernel).
template <class Acc>
struct WholeByteRow {
  const FlatKernel& k;
  Acc* acc;
  int iw;
  int offset;
  bool absoluteSum;

  void operator()(const unsigned char* const* window, int /*y*/, unsigned char* out) const {
    std::fill(acc, acc + iw, Acc(0));
    for (int j = 0; j < k.kh; ++j)
      for (int dx = 0; dx < k.kw; ++dx) {
        // 16-bit factors: the product is a widening 16 x 16 -> 32-bit multiply.
        const short w = static_cast<short>(k.whole[static_cast<std::size_t>(j) * k.kw + dx]);
        const unsigned char* s = window[j] + dx;
        for (int i = 0; i < iw; ++i) acc[i] += static_cast<Acc>(w * static_cast<short>(s[i]));
      }
    for (int i = 0; i < iw; ++i) {
      Acc sum = acc[i];
      if (absoluteSum && sum < 0) sum = -sum;
      out[i] = LimitedOutput<unsigned char>(k.Scaled(static_cast<double>(sum)), offset, 255.0);
    }
  }
};

// One row of the image convolution with other kernel values: each product
// is truncated to a whole number before it is added.
struct TruncatedByteRow {
  const FlatKernel& k;
  double* acc;
  int iw;
  int offset;
  bool absoluteSum;

  void operator()(const unsigned char* const* window, int /*y*/, unsigned char* out) const {
    std::fill(acc, acc + iw, 0.0);
    for (int j = 0; j < k.kh; ++j)
      for (int dx = 0; dx < k.kw; ++dx) {
        const double w = k.values[static_cast<std::size_t>(j) * k.kw + dx];
        const unsigned char* s = window[j] + dx;
        for (int i = 0; i < iw; ++i) acc[i] += std::trunc(w * s[i]);
      }
    for (int i = 0; i < iw; ++i) {
      const double sum = absoluteSum ? std::fabs(acc[i]) : acc[i];
      out[i] = LimitedOutput<unsigned char>(k.Scaled(sum), offset, 255.0);
    }
  }
};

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
  if (k.absoluteTotal <= kInt64SafeTotal) {
    MaskedRow<T, std::int64_t> row{k,        p,      rect.width,  maskBits,
                                   minValid, offset, absoluteSum, upper};
    return RunPasses(source, result, p, k.kh, passes, ProgressRule::Passes, progress, row);
  }
  MaskedRow<T, double> row{k, p, rect.width, maskBits, minValid, offset, absoluteSum, upper};
  return RunPasses(source, result, p, k.kh, passes, ProgressRule::Passes, progress, row);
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
  auto acc = NewBuffer<double>(static_cast<std::size_t>(p.iw));
  if (!acc) return kFilterNoMemory;
  return RunPasses(source, result, p, k.kh, passes, ProgressRule::Passes, progress,
                   DoubleRow{k, acc.get(), p.iw, offset, absoluteSum});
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
                   FlexibleRow{k, p, offset, absoluteSum, keepInvalid, minValid});
}

int ConvolveByteArea(const unsigned char* const* source, unsigned char** result,
                     const FieldRect& rect, const FilterKernel& kernel, int offset,
                     bool absoluteSum, int passes, ProgressFrame** progress) {
  if (!source || !result) return kFilterBadArgument;
  FlatKernel k;
  Plan p;
  const int code = Prepare(rect, kernel, passes, &k, &p);
  if (code != kFilterOk) return code;
  const std::size_t iw = static_cast<std::size_t>(p.iw);
  if (!k.whole) {
    auto acc = NewBuffer<double>(iw);
    if (!acc) return kFilterNoMemory;
    return RunPasses(source, result, p, k.kh, passes, ProgressRule::Passes, progress,
                     TruncatedByteRow{k, acc.get(), p.iw, offset, absoluteSum});
  }
  // 32-bit sums where the kernel cannot overflow them, else 64-bit ones.
  if (k.absoluteTotal * 255.0 <= INT_MAX) {
    auto acc = NewBuffer<std::int32_t>(iw);
    if (!acc) return kFilterNoMemory;
    return RunPasses(source, result, p, k.kh, passes, ProgressRule::Passes, progress,
                     WholeByteRow<std::int32_t>{k, acc.get(), p.iw, offset, absoluteSum});
  }
  auto acc = NewBuffer<std::int64_t>(iw);
  if (!acc) return kFilterNoMemory;
  return RunPasses(source, result, p, k.kh, passes, ProgressRule::Passes, progress,
                   WholeByteRow<std::int64_t>{k, acc.get(), p.iw, offset, absoluteSum});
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
