// Zero padding of 2D data to power-of-two sides for the Fourier methods.
#include <algorithm>
#include <utility>

#include "data/DoubleField.h"
#include "data/ImageSize.h"
#include "data/Numbers.h"

bool DoubleField::ZeroPad(int minWidth, int minHeight) {
  // Padding would tear the rows of frequency data from their Nyquist rows.
  if (IsEmpty() || kind == Kind2DFrequency) return false;
  int newW = 0, newH = 0;
  if (!PowerOfTwoPaddedSize(width, height, minWidth, minHeight, &newW, &newH)) return false;
  if (newW == width && newH == height) return true;
  DoubleField padded(newW, newH, true);
  if (!padded.IsOk()) return false;
  const int x0 = (newW - width) / 2;
  const int y0 = (newH - height) / 2;
  for (int y = 0; y < height; ++y) std::copy_n(rows[y], width, padded.rows[y0 + y] + x0);
  padded.kind = kind;
  padded.SetFormat(format.Get());
  *this = std::move(padded);
  return true;
}

bool DoubleField::ZeroPad() { return ZeroPad(width, height); }
