// The frame shared by every area filter (convolutions, median-type filters,
// selective smoothing, substitution of invalid values, local enhancement).
//
// A filter works on a rectangle of a field with a window of kw x kh points
// (odd sides) centred on each point. The rows and columns of the rectangle
// whose window would reach outside the field form the border band: within
// hy = (kh-1)/2 rows of the field's top or bottom edge and hx = (kw-1)/2
// columns of its left or right edge, the band takes the whole hy rows or hx
// columns of the rectangle and is copied unchanged. The rest, the interior,
// is filtered pass by pass; between passes the filtered interior becomes the
// source of the next pass, while the band keeps the source values.
//
// The kernel routines write the filtered rectangle into a result field of
// the source's size, at the rectangle's own position; the result's pixels
// outside the rectangle are not touched, and interior rows that are never
// reached (an abort) are left 0. They return kFilterOk, kFilterNoMemory or
// kFilterTooSmall (the rectangle is narrower or lower than the window), or
// kFilterBadArgument for arguments that the data classes refuse beforehand.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "data/KernelThreads.h"
#include "data/Services.h"

constexpr int kFilterOk = 0;
constexpr int kFilterNoMemory = -1;
constexpr int kFilterBadArgument = -2;
constexpr int kFilterTooSmall = -9;

// A rectangle (x, y, w, h) of a width x height field.
struct FieldRect {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

namespace areafilter {

// The rectangle, its border band and its interior (absolute coordinates).
struct Plan {
  int x0 = 0, y0 = 0, w = 0, h = 0;    // the rectangle
  int hx = 0, hy = 0;                  // half window
  int ix = 0, iy = 0, iw = 0, ih = 0;  // the interior
};

// Lays out the rectangle for a kw x kh window; kFilterTooSmall when the
// rectangle is narrower or lower than the window, kFilterBadArgument for a
// rectangle outside the field or a window side that is not odd and positive.
inline int MakePlan(const FieldRect& r, int kw, int kh, Plan* plan) {
  if (r.width < 1 || r.height < 1 || r.x < 0 || r.y < 0 || r.w < 1 || r.h < 1 ||
      r.w > r.width - r.x || r.h > r.height - r.y || kw < 1 || kh < 1 || kw % 2 == 0 || kh % 2 == 0)
    return kFilterBadArgument;
  if (r.w < kw || r.h < kh) return kFilterTooSmall;
  Plan p;
  p.x0 = r.x;
  p.y0 = r.y;
  p.w = r.w;
  p.h = r.h;
  p.hx = (kw - 1) / 2;
  p.hy = (kh - 1) / 2;
  const int top = r.y < p.hy ? p.hy : 0;
  const int bottom = r.y + r.h > r.height - p.hy ? p.hy : 0;
  const int left = r.x < p.hx ? p.hx : 0;
  const int right = r.x + r.w > r.width - p.hx ? p.hx : 0;
  p.ix = r.x + left;
  p.iy = r.y + top;
  p.iw = r.w - left - right;
  p.ih = r.h - top - bottom;
  *plan = p;
  return kFilterOk;
}

// A buffer of n elements from new (std::nothrow); null when memory is short.
template <class T>
std::unique_ptr<T[]> NewBuffer(std::size_t n) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[n == 0 ? 1 : n]);
}

// Copies the border band of the rectangle from source to result.
template <class T>
void CopyAreaBorder(const T* const* source, T** result, const Plan& p) {
  const std::size_t rowBytes = sizeof(T) * static_cast<std::size_t>(p.w);
  for (int y = p.y0; y < p.y0 + p.h; ++y) {
    if (y < p.iy || y >= p.iy + p.ih) {
      std::memcpy(result[y] + p.x0, source[y] + p.x0, rowBytes);
      continue;
    }
    std::memcpy(result[y] + p.x0, source[y] + p.x0, sizeof(T) * (p.ix - p.x0));
    const int end = p.ix + p.iw;
    std::memcpy(result[y] + end, source[y] + end, sizeof(T) * (p.x0 + p.w - end));
  }
}

// How the percentage of a progress update is counted: over all passes
// (((pass * ih + row) * 100 + 100) / (ih * passes)), or over the rows of one
// pass (row * 100 / (ih - 1), 100 for a single row).
enum class ProgressRule { Passes, Rows };

inline int ProgressPercent(ProgressRule rule, int pass, int passes, int row, int rows) {
  if (rule == ProgressRule::Rows) {
    if (rows <= 1) return 100;
    return static_cast<int>(static_cast<long long>(row) * 100 / (rows - 1));
  }
  const long long done = static_cast<long long>(pass) * rows + row;
  return static_cast<int>((done * 100 + 100) / (static_cast<long long>(rows) * passes));
}

// The threads worth using for a filter over the interior that costs about
// `cost` operations per point and pass.
inline int FilterThreads(const Plan& p, long long cost) {
  return ThreadsFor(static_cast<long long>(p.iw) * p.ih * cost, p.ih);
}

// Runs the passes of an area filter. filterRow (const T* const* window, int
// y, T* out[, int thread, bool continues]) filters interior row y: window[j]
// points to column ix - hx of field row y - hy + j (j = 0..kh-1) and out to
// column ix of the result row; the row has iw points. thread names the
// scratch space of the thread that runs the row, and continues says that
// the same thread filtered row y - 1 of the same pass just before (so that
// a filter may carry state from row to row). With more than one pass the
// window rows come from a work copy into which each pass's interior is
// copied back.
//
// With one thread the rows run in order and the caller's progress window,
// when open, is updated after every row. With more, a pass is split into
// bands of neighbouring rows, one task per band, taken in order by the
// threads (thread names the running thread's scratch space, and the rows of
// a band run in order on one thread); the calling thread updates the
// progress window after each band of its own, with the rows finished so
// far. Either way an abort ends the filtering once the rows begun are done,
// the interior rows not reached in the first pass are left 0, and unless
// aborted the window is finished at 100. kFilterOk (also after an abort)
// or kFilterNoMemory.
template <class T, class RowFilter>
int RunPasses(const T* const* source, T** result, const Plan& p, int kh, int passes,
              ProgressRule rule, ProgressFrame** progress, RowFilter&& filterRow, int threads = 1) {
  CopyAreaBorder(source, result, p);
  threads = std::max(1, std::min(threads, p.ih));
  auto window =
      NewBuffer<const T*>(static_cast<std::size_t>(kh) * static_cast<std::size_t>(threads));
  if (!window) return kFilterNoMemory;

  // The work copy covers the windows of all interior points.
  const int gx = p.ix - p.hx, gy = p.iy - p.hy;
  const int gw = p.iw + 2 * p.hx, gh = p.ih + 2 * p.hy;
  std::unique_ptr<T[]> work;
  if (passes > 1) {
    work = NewBuffer<T>(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh));
    if (!work) return kFilterNoMemory;
    for (int r = 0; r < gh; ++r)
      std::memcpy(&work[static_cast<std::size_t>(r) * gw], source[gy + r] + gx,
                  sizeof(T) * static_cast<std::size_t>(gw));
  }
  auto windowRow = [&](int fieldRow) -> const T* {
    if (!work) return source[fieldRow] + gx;
    return &work[static_cast<std::size_t>(fieldRow - gy) * gw];
  };
  auto runRow = [&](int r, int thread, bool continues) {
    const int y = p.iy + r;
    const T** rows = window.get() + static_cast<std::size_t>(thread) * kh;
    for (int j = 0; j < kh; ++j) rows[j] = windowRow(y - p.hy + j);
    T* out = result[y] + p.ix;
    if constexpr (std::is_invocable_v<RowFilter&, const T* const*, int, T*, int, bool>)
      filterRow(rows, y, out, thread, continues);
    else
      filterRow(rows, y, out);
  };
  // Rows not reached in the first pass are 0.
  auto clearFrom = [&](int r) {
    for (; r < p.ih; ++r) std::fill(result[p.iy + r] + p.ix, result[p.iy + r] + p.ix + p.iw, T());
  };

  // Bands of neighbouring rows, about sixteen per thread and pass; one row
  // each with one thread, so that every row is reported.
  const int bandRows = threads == 1 ? 1 : std::max(2, (p.ih + 16 * threads - 1) / (16 * threads));
  const int bands = (p.ih + bandRows - 1) / bandRows;
  const bool reporting = progress && *progress;
  for (int pass = 0; pass < passes; ++pass) {
    std::atomic<int> rowsDone{0};
    bool aborted = false;
    const int run = ParallelForReporting(
        bands, threads,
        [&](int band, int thread) {
          const int first = band * bandRows;
          const int end = std::min(p.ih, first + bandRows);
          for (int r = first; r < end; ++r) runRow(r, thread, r > first || (threads == 1 && r > 0));
          rowsDone.fetch_add(end - first);
        },
        [&](int) {
          if (!reporting) return false;
          const int percent = ProgressPercent(rule, pass, passes, rowsDone.load() - 1, p.ih);
          aborted = ShowProgress(progress, "", 1, percent, 0) != 0;
          return aborted;
        });
    if (aborted) {
      if (pass == 0) clearFrom(std::min(p.ih, run * bandRows));
      return kFilterOk;
    }
    if (work && pass + 1 < passes)
      for (int r = 0; r < p.ih; ++r)
        std::memcpy(&work[static_cast<std::size_t>(r + p.hy) * gw + p.hx], result[p.iy + r] + p.ix,
                    sizeof(T) * static_cast<std::size_t>(p.iw));
  }
  if (reporting) ShowProgress(progress, "", 2, 100, 0);
  return kFilterOk;
}

// A copy of field whose rectangle (x0, y0, w, h) routine (source rows,
// result rows, FieldRect) has filtered; empty when the copy or the routine
// fails.
template <class Field, class Routine>
Field FilteredCopy(const Field& field, int x0, int y0, int w, int h, Routine&& routine) {
  Field result = field.Copy();
  if (result.IsEmpty()) return Field();
  const FieldRect rect{field.Width(), field.Height(), x0, y0, w, h};
  if (routine(field.Rows(), result.Rows(), rect) != kFilterOk) return Field();
  return result;
}

}  // namespace areafilter
