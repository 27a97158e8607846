#include "phase/MedianFilters.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/Numbers.h"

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

// Gathers the window of output point i into buffer; with skipNaN only the
// values that are numbers. The count gathered.
inline int Gather(const double* const* window, int i, int kw, int kh, bool skipNaN,
                  double* buffer) {
  int n = 0;
  for (int j = 0; j < kh; ++j) {
    const double* s = window[j] + i;
    for (int dx = 0; dx < kw; ++dx) {
      const double v = s[dx];
      if (skipNaN && IsNotANumber(v)) continue;
      buffer[n++] = v;
    }
  }
  return n;
}

// One row of the byte median: a histogram of the window slides along the
// row, and the value of rank N / 2 is tracked with the count below it.
struct ByteMedianRow {
  int kw, kh, iw;

  void operator()(const unsigned char* const* window, int /*y*/, unsigned char* out) const {
    const int rank = kw * kh / 2;
    int histogram[256] = {};
    for (int j = 0; j < kh; ++j)
      for (int dx = 0; dx < kw; ++dx) ++histogram[window[j][dx]];
    int median = 0, below = 0;
    while (below + histogram[median] <= rank) below += histogram[median++];
    out[0] = static_cast<unsigned char>(median);
    for (int i = 1; i < iw; ++i) {
      for (int j = 0; j < kh; ++j) {
        const int leaving = window[j][i - 1];
        const int entering = window[j][i - 1 + kw];
        --histogram[leaving];
        if (leaving < median) --below;
        ++histogram[entering];
        if (entering < median) ++below;
      }
      while (below > rank) below -= histogram[--median];
      while (below + histogram[median] <= rank) below += histogram[median++];
      out[i] = static_cast<unsigned char>(median);
    }
  }
};

}  // namespace

int MedianByteArea(const unsigned char* const* source, unsigned char** result,
                   const FieldRect& rect, int kw, int kh, int passes, ProgressFrame** progress) {
  if (!source || !result || passes < 1) return kFilterBadArgument;
  Plan p;
  const int code = MakePlan(rect, kw, kh, &p);
  if (code != kFilterOk) return code;
  return RunPasses(source, result, p, kh, passes, ProgressRule::Passes, progress,
                   ByteMedianRow{kw, kh, p.iw});
}

int MedianDoubleArea(const double* const* source, double** result, const FieldRect& rect, int kw,
                     int kh, int passes, ProgressFrame** progress) {
  Plan p;
  const int code = PlanWindow(source, result, rect, kw, kh, passes, &p);
  if (code != kFilterOk) return code;
  const int n = kw * kh;
  auto buffer = NewBuffer<double>(static_cast<std::size_t>(n));
  if (!buffer) return kFilterNoMemory;
  double* v = buffer.get();
  return RunPasses(source, result, p, kh, passes, ProgressRule::Passes, progress,
                   [&](const double* const* window, int, double* out) {
                     for (int i = 0; i < p.iw; ++i)
                       out[i] = Gather(window, i, kw, kh, true, v) < n ? InvalidValuePositive
                                                                       : MedianOf(v, n);
                   });
}

int FlexibleMedianDoubleArea(const double* const* source, double** result, const FieldRect& rect,
                             int kw, int kh, int passes, bool keepInvalid, int minValid,
                             ProgressFrame** progress) {
  Plan p;
  const int code = PlanWindow(source, result, rect, kw, kh, passes, &p);
  if (code != kFilterOk) return code;
  auto buffer = NewBuffer<double>(static_cast<std::size_t>(kw) * kh);
  if (!buffer) return kFilterNoMemory;
  double* v = buffer.get();
  return RunPasses(source, result, p, kh, passes, ProgressRule::Passes, progress,
                   [&](const double* const* window, int, double* out) {
                     for (int i = 0; i < p.iw; ++i) {
                       if (keepInvalid && IsNotANumber(window[p.hy][i + p.hx])) {
                         out[i] = InvalidValuePositive;
                         continue;
                       }
                       const int n = Gather(window, i, kw, kh, true, v);
                       out[i] = (n < minValid || n < 1) ? InvalidValuePositive : MedianOf(v, n);
                     }
                   });
}

int SelectiveMedianDoubleArea(const double* const* source, double** result, const FieldRect& rect,
                              int size, double limit, bool relativeLimit, int passes,
                              ProgressFrame** progress) {
  Plan p;
  const int code = PlanWindow(source, result, rect, size, size, passes, &p);
  if (code != kFilterOk) return code;
  const int n = size * size;
  auto buffer = NewBuffer<double>(static_cast<std::size_t>(n));
  if (!buffer) return kFilterNoMemory;
  double* v = buffer.get();
  const double bound = relativeLimit ? limit * InteriorRange(source, p, true) : limit;
  const int q = n / 4, low = q, middle = n / 2, high = n - 1 - q;
  return RunPasses(source, result, p, size, passes, ProgressRule::Passes, progress,
                   [&](const double* const* window, int, double* out) {
                     for (int i = 0; i < p.iw; ++i) {
                       // The numbers only: an invalid value sorts above all of them. Each
                       // selection leaves the positions below it partitioned off.
                       const int numbers = Gather(window, i, size, size, true, v);
                       auto at = [&](int position, int from) {
                         if (position >= numbers) return InvalidValuePositive;
                         std::nth_element(v + std::min(from, position), v + position, v + numbers);
                         return v[position];
                       };
                       const double a = at(low, 0);
                       const double m = at(middle, low + 1);
                       const double b = at(high, middle + 1);
                       out[i] = (b - a < bound) ? m : window[p.hy][i + p.hx];
                     }
                   });
}

int AdaptiveMedianDoubleArea(const double* const* source, double** result, const FieldRect& rect,
                             int size, double centreWidth, double beta, double gamma, int minValid,
                             double requiredDeviation, int passes, ProgressFrame** progress) {
  Plan p;
  const int code = PlanWindow(source, result, rect, size, size, passes, &p);
  if (code != kFilterOk) return code;
  auto buffer = NewBuffer<double>(static_cast<std::size_t>(size) * size);
  if (!buffer) return kFilterNoMemory;
  double* v = buffer.get();
  const double c = centreWidth;
  return RunPasses(source, result, p, size, passes, ProgressRule::Passes, progress,
                   [&](const double* const* window, int, double* out) {
                     for (int i = 0; i < p.iw; ++i) {
                       const int n = Gather(window, i, size, size, true, v);
                       if (n < minValid || n < 1) {
                         out[i] = InvalidValuePositive;
                         continue;
                       }
                       std::sort(v, v + n);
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
                         candidate = (nH < g && nL < nC) ? MedianOfSorted(v, nL, n)
                                                         : MedianOfSorted(v, nL + nC, n);
                       else
                         candidate = (nL < g && nH < nC) ? MedianOfSorted(v, 0, nL + nC)
                                                         : MedianOfSorted(v, 0, nL);
                       const double own = window[p.hy][i + p.hx];
                       out[i] =
                           (IsNotANumber(own) || std::fabs(candidate - own) >= requiredDeviation)
                               ? candidate
                               : own;
                     }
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
  return RunPasses(source, result, p, size, 1, ProgressRule::Rows, progress,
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
                   });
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
  auto buffer = NewBuffer<double>(static_cast<std::size_t>(kw) * kh);
  if (!buffer) return kFilterNoMemory;
  double* v = buffer.get();
  return RunPasses(source, result, p, kh, iterations, ProgressRule::Passes, progress,
                   [&](const double* const* window, int, double* out) {
                     for (int i = 0; i < p.iw; ++i) {
                       const double own = window[p.hy][i + p.hx];
                       out[i] = own;
                       if (IsValidValue(own)) continue;
                       int n = 0;
                       for (int j = 0; j < kh; ++j)
                         for (int dx = 0; dx < kw; ++dx) {
                           const double value = window[j][i + dx];
                           if (IsValidValue(value)) v[n++] = value;
                         }
                       if (n >= minValid && n >= 1) out[i] = fill(v, n);
                     }
                   });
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
