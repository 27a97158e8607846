// The geometry of frequency data (kind Kind2DFrequency), the half spectrum that the
// forward 2D FFT makes of a real field of w columns and h rows: w columns,
// h + ceil(2h / w) rows, the coefficients F(r, k) of k < w / 2 in rows
// 0 .. h-1 as (real, imaginary) pairs, and the Nyquist coefficients F(r, w/2)
// as one sequence of pairs from row h, column 0 on.
#pragma once

namespace frequency_layout_detail {
constexpr bool IsPowerOfTwo(long long n) { return n > 0 && (n & (n - 1)) == 0; }
}  // namespace frequency_layout_detail

// The height h of the transformed field when width x height is the size of
// frequency data that a forward transform makes (width >= 2 and h powers of
// two, height = h + ceil(2h / width)); 0 for every other size, which no
// operation on frequency data may address.
constexpr int FrequencyFieldHeight(int width, int height) {
  using frequency_layout_detail::IsPowerOfTwo;
  if (width < 2 || height < 2 || !IsPowerOfTwo(width)) return 0;
  const long long h = static_cast<long long>(height) * width / (width + 2);
  if (!IsPowerOfTwo(h)) return 0;
  if (h + (2 * h + width - 1) / width != height) return 0;
  return static_cast<int>(h);
}

// The place of the Nyquist coefficient F(r, w/2) in frequency data of the
// given width over a field of h rows: its real part at (row, index), the
// imaginary part beside it (the width is even, so a pair never wraps).
struct NyquistPlace {
  int row;
  int index;
};
constexpr NyquistPlace NyquistCoefficientPlace(int width, int h, int r) {
  return NyquistPlace{h + 2 * r / width, 2 * r % width};
}
