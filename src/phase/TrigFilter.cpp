/*
 * Local contrast enhancement of 8-bit fields and circular smoothing of phase fields. The
 * enhancement slides a square window along each row, keeping running column sums of values and
 * squares, and pushes every pixel away from its window mean in proportion to factor times the
 * area's global mean over the window's standard deviation. The trigonometric filter turns phase
 * into sine and cosine fields, filters both with the kernel's convolution or median (the flexible
 * variants for invalid neighbours), and recombines them with Atan2 inside the rectangle, once per
 * iteration.
 */
#include "phase/TrigFilter.h"

#include <cmath>
#include <cstdint>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"

using areafilter::MakePlan;
using areafilter::NewBuffer;
using areafilter::Plan;
using areafilter::ProgressRule;
using areafilter::RunPasses;

// --- Local enhancement ---------------------------------------------------------

int LocalEnhanceByteArea(const unsigned char* const* source, unsigned char** result,
                         const FieldRect& rect, int size, double factor, ProgressFrame** progress) {
  if (!source || !result || size < 3 || !IsValidValue(factor)) return kFilterBadArgument;
  Plan p;
  const int code = MakePlan(rect, size, size, &p);
  if (code != kFilterOk) return code;
  const int h = p.hx;
  // With an interior 100 wide and size 5 (h = 2), the windows of a row cover 104 columns.
  const int columns = p.iw + 2 * h;  // the columns the windows of a row cover

  // The mean of everything the windows of the interior cover.
  std::int64_t total = 0;
  // The global mean covers the interior plus the half-window border, the same area the windows
  // read.
  for (int y = p.iy - h; y < p.iy + p.ih + h; ++y)
    for (int x = p.ix - h; x < p.ix + p.iw + h; ++x) total += source[y][x];
  const double globalMean =
      static_cast<double>(total) / (static_cast<double>(columns) * (p.ih + 2 * h));

  // Column sums of the values and their squares over the window's rows, one
  // pair of rows of them per thread.
  const int threads = areafilter::FilterThreads(p, 2 * static_cast<long long>(size) + 16);
  // Each thread owns one slice: columns sums followed by columns squares, so threads never share a
  // row of sums.
  const std::size_t perThread = 2 * static_cast<std::size_t>(columns);
  auto sums = NewBuffer<std::int64_t>(perThread * static_cast<std::size_t>(threads));
  if (!sums) return kFilterNoMemory;
  const std::int64_t n = static_cast<std::int64_t>(size) * size;

  return RunPasses(
      source, result, p, size, 1, ProgressRule::Rows, progress,
      [&](const unsigned char* const* window, int, unsigned char* out, int thread, bool) {
        std::int64_t* colSum = sums.get() + perThread * static_cast<std::size_t>(thread);
        std::int64_t* colSquares = colSum + columns;
        // Column sums are rebuilt from the window's size rows for every output row; c counts from
        // the leftmost covered column.
        for (int c = 0; c < columns; ++c) {
          std::int64_t s = 0, q = 0;
          for (int j = 0; j < size; ++j) {
            const std::int64_t v = window[j][c];
            s += v;
            q += v * v;
          }
          colSum[c] = s;
          colSquares[c] = q;
        }
        std::int64_t sum = 0, squares = 0;
        for (int c = 0; c < size; ++c) {
          sum += colSum[c];
          squares += colSquares[c];
        }
        for (int i = 0; i < p.iw; ++i) {
          // Sliding one column: for size 5 at i = 1, column 5 enters and column 0 leaves.
          if (i > 0) {
            sum += colSum[i + size - 1] - colSum[i - 1];
            squares += colSquares[i + size - 1] - colSquares[i - 1];
          }
          const int v = window[h][i + h];
          // m is the mean truncated to an integer.
          const std::int64_t m = sum / n;
          // sum of (value - m)^2, exactly
          const std::int64_t q = squares - 2 * m * sum + n * m * m;
          // A flat window copies the pixel unchanged and avoids dividing by a zero sigma.
          if (q == 0) {
            out[i] = static_cast<unsigned char>(v);
            continue;
          }
          const double sigma = std::sqrt(static_cast<double>(q) / static_cast<double>(n - 1));
          const double md = static_cast<double>(m);
          const double o = md + (v - md) * factor * globalMean / sigma;
          // Clamped to 0..255; the negated test also sends a NaN to 0.
          out[i] = !(o > 0.0) ? 0 : (o > 255.0 ? 255 : static_cast<unsigned char>(o));
        }
      },
      threads);
}

ByteField ByteField::LocalEnhancement(int size, double factor, int x0, int y0, int w, int h,
                                      ProgressFrame** progress) const {
  // The window must be odd, at least 3, and fit in a rectangle lying inside the field.
  if (IsEmpty() || size < 3 || size % 2 == 0 || !IsValidValue(factor) ||
      !ContainsRect(x0, y0, w, h) || w < size || h < size)
    return ByteField();
  return areafilter::FilteredCopy(*this, x0, y0, w, h, [&](auto source, auto out, auto& rect) {
    return LocalEnhanceByteArea(source, out, rect, size, factor, progress);
  });
}

ByteField ByteField::LocalEnhancement(int size, double factor, ProgressFrame** progress) const {
  return LocalEnhancement(size, factor, 0, 0, width, height, progress);
}

// --- Trigonometric filter --------------------------------------------------------

DoubleField DoubleField::TrigonometricFilter(const FilterKernel& kernel, int x0, int y0, int w,
                                             int h, int iterations, bool flexible,
                                             int minValidNeighbours, bool keepInvalid,
                                             bool replaceInLastIteration,
                                             ProgressFrame** progress) const {
  // Only phase modulo 2 pi is accepted.
  if (IsEmpty() || kernel.IsEmpty() || iterations < 1 || kind != Kind2DPhaseMod2Pi ||
      !ContainsRect(x0, y0, w, h))
    return DoubleField();
  const int kw = kernel.Width(), kh = kernel.Height();
  double factor = 1.0, divisor = 1.0;
  kernel.GetFactors(&factor, &divisor);
  // A marker as factor or divisor selects the median of the kernel's size.
  const bool median = IsMaxMarker(factor) || IsMaxMarker(divisor);
  // Refuse here what the filters of the sine and cosine would refuse.
  if (w < kw || h < kh || (median && (kw < 3 || kh < 3))) return DoubleField();
  // Only the mean and the median adapt to invalid neighbours.
  const bool adaptive = flexible && (median || kernel.IsUnit());

  // Values outside the rectangle pass through unchanged in the copy; sine and cosine are rebuilt
  // from it each iteration.
  DoubleField work = Copy();
  DoubleField sine(width, height, false), cosine(width, height, false);
  if (work.IsEmpty() || sine.IsEmpty() || cosine.IsEmpty()) return DoubleField();

  auto filter = [&](const DoubleField& f, bool keep) {
    if (median)
      return adaptive ? f.FlexibleMedianFilter(kw, kh, x0, y0, w, h, 1, keep, minValidNeighbours)
                      : f.MedianFilter(kw, kh, x0, y0, w, h, 1);
    return adaptive ? f.FlexibleConvolutionFilter(kernel, x0, y0, w, h, 0, false, 6, keep,
                                                  minValidNeighbours)
                    : f.ConvolutionFilter(kernel, x0, y0, w, h, 0, false, 6);
  };
  const bool reporting = progress && *progress;
  // Four steps of 25 / iterations per iteration add up to 100; with 2 iterations the reports read
  // 13, 25, 38, 50 and so on.
  const double step = 25.0 / iterations;
  double total = 0.0;
  // Adds a quarter iteration to the progress; true when the user aborted.
  auto aborted = [&]() {
    total += step;
    return reporting &&
           ShowProgress(progress, "", 1, static_cast<int>(std::trunc(total + 0.5)), 0) != 0;
  };

  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (int k = 0; k < iterations; ++k) {
    const bool last = k == iterations - 1;
    // Only the flexible last iteration with replaceInLastIteration lets the filters fill invalid
    // pixels.
    const bool keep = keepInvalid && !(last && flexible && replaceInLastIteration);
    const double* phase = work.rows[0];
    // The whole field is indexed through rows[0], so its rows must lie one after another.
    for (std::size_t i = 0; i < count; ++i) {
      const bool valid = IsValidValue(phase[i]) != 0;
      sine.rows[0][i] = valid ? std::sin(phase[i]) : InvalidValue;
      cosine.rows[0][i] = valid ? std::cos(phase[i]) : InvalidValue;
    }
    // An abort returns the phase of the last completed iteration, or the input when none
    // completed.
    if (aborted()) return work;
    const DoubleField s = filter(sine, keep);
    // A filter that refuses empties the whole result, not just this iteration.
    if (s.IsEmpty()) return DoubleField();
    if (aborted()) return work;
    const DoubleField c = filter(cosine, keep);
    if (c.IsEmpty()) return DoubleField();
    if (aborted()) return work;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const double sv = s.rows[y][x], cv = c.rows[y][x];
        // The angle of the filtered sine and cosine is their circular mean, free of the jump at
        // plus or minus pi that a plain average of phases would smear.
        work.rows[y][x] = (IsValidValue(sv) && IsValidValue(cv)) ? Atan2(sv, cv) : InvalidValue;
      }
    if (aborted()) return work;
  }
  if (reporting) ShowProgress(progress, "", 2, 100, 0);
  return work;
}

DoubleField DoubleField::TrigonometricFilter(const FilterKernel& kernel, int iterations,
                                             bool flexible, int minValidNeighbours,
                                             bool keepInvalid, bool replaceInLastIteration,
                                             ProgressFrame** progress) const {
  return TrigonometricFilter(kernel, 0, 0, width, height, iterations, flexible, minValidNeighbours,
                             keepInvalid, replaceInLastIteration, progress);
}
