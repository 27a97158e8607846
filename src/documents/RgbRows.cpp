/*
 * Allocates, clips and frees true-colour row matrices of three bytes per pixel through the shared
 * tMatrix and tFreeMatrix helpers, and reduces such rows to an 8-bit greyscale ByteField with
 * integer weights. ClipRgbRows allocates its copy through AllocateRgbRows, so FreeRgbRows releases
 * a clip like any other matrix.
 */
#include "documents/RgbRows.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "data/Bases.h"

namespace {

constexpr int kBytesPerPixel = 3;

}  // namespace

unsigned char** AllocateRgbRows(unsigned char*** rows, int width, int height) {
  *rows = nullptr;
  // The same matrix as the readers of true-colour files make, so that one
  // free serves both.
  if (width < 1 || height < 1 || width > INT_MAX / kBytesPerPixel) return nullptr;
  return tMatrix(rows, width * kBytesPerPixel, height);
}

unsigned char** ClipRgbRows(unsigned char** rows, int x0, int y0, int width, int height) {
  if (!rows) return nullptr;
  unsigned char** clip = nullptr;
  if (!AllocateRgbRows(&clip, width, height)) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(width) * kBytesPerPixel;
  for (int y = 0; y < height; ++y)
    std::memcpy(clip[y], rows[y0 + y] + static_cast<std::size_t>(x0) * kBytesPerPixel, bytes);
  return clip;
}

void FreeRgbRows(unsigned char*** rows) { tFreeMatrix(rows); }

ByteField RgbToGrey(unsigned char* const* rows, int width, int height, int wr, int wg, int wb) {
  // Sum and products are formed in long long so that large weights cannot overflow; weights 30,
  // 59, 11 on pixel (200, 100, 50) give (6000 + 5900 + 550) / 100 = 124.
  const long long sum = static_cast<long long>(wr) + wg + wb;
  if (!rows || sum <= 0) return ByteField();
  ByteField grey(width, height, true);
  if (!grey.IsOk()) return grey;
  for (int y = 0; y < height; ++y) {
    const unsigned char* p = rows[y];
    for (int x = 0; x < width; ++x, p += kBytesPerPixel) {
      const long long value =
          (static_cast<long long>(p[0]) * wr + static_cast<long long>(p[1]) * wg +
           static_cast<long long>(p[2]) * wb) / sum;
      grey[y][x] = static_cast<unsigned char>(std::clamp(value, 0LL, 255LL));
    }
  }
  return grey;
}
