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

// Runs a filter that ranks the values of each kw x kh window: the window
// is kept sorted as it slides along a row, and rank(sorted, window, i) gives
// output point i (window[j] points to the row's first window column).
template <class Rank>
int RunSortedWindows(const double* const* source, double** result, const Plan& p, int kw, int kh,
                     int passes, ProgressFrame** progress, Rank rank) {
  auto buffer = NewBuffer<double>(static_cast<std::size_t>(kw) * kh);
  if (!buffer) return kFilterNoMemory;
  SortedWindow sorted(buffer.get(), kw, kh);
  const int iw = p.iw;
  return RunPasses(source, result, p, kh, passes, ProgressRule::Passes, progress,
                   [&](const double* const* window, int, double* out) {
                     for (int i = 0; i < iw; ++i) {
                       sorted.MoveTo(window, i);
                       out[i] = rank(sorted, window, i);
                     }
                   });
}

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
