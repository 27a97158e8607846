// Zero padding of 2D data to power-of-two sides for the Fourier methods.
#include <algorithm>
#include <utility>

#include "data/DoubleField.h"
#include "data/ImageSize.h"
#include "data/Numbers.h"

bool DoubleField::ZeroPad(int minWidth, int minHeight) {
  // Padding would tear the rows of frequency data from their Nyquist rows.
  if (IsEmpty() || kind == Kind2DFrequency) return false;
  const int wantW = std::max(width, minWidth);
  const int wantH = std::max(height, minHeight);
  if (wantW == width && wantH == height && IsPowerOfTwoSize(width, height)) return true;
  const long long newW = NextPowerOfTwo(static_cast<unsigned>(wantW));
  const long long newH = NextPowerOfTwo(static_cast<unsigned>(wantH));
  if (!CheckNewImageSize(newW, newH)) return false;
  DoubleField padded(static_cast<int>(newW), static_cast<int>(newH), true);
  if (!padded.IsOk()) return false;
  const int x0 = static_cast<int>((newW - width) / 2);
  const int y0 = static_cast<int>((newH - height) / 2);
  for (int y = 0; y < height; ++y) std::copy_n(rows[y], width, padded.rows[y0 + y] + x0);
  padded.kind = kind;
  padded.SetFormat(format.Get());
  *this = std::move(padded);
  return true;
}

bool DoubleField::ZeroPad() { return ZeroPad(width, height); }
