// Colour to grey with three integer weights: grey = (R r + G g + B b) /
// (R + G + B), the division truncated. The colour picture window and the
// 256-colour picture both convert through GreyOfColour.
#pragma once

#include "data/ByteField.h"
#include "data/Palette.h"

struct GreyWeights {
  int red = 77;
  int green = 151;
  int blue = 28;
  long long Sum() const { return static_cast<long long>(red) + green + blue; }
};

// The grey value of one colour. Weights that add up to 0 give 0. Negative
// weights are allowed: the quotient is taken in signed arithmetic and
// limited to 0..255, so that no colour wraps around to the other end of the
// grey scale.
unsigned char GreyOfColour(unsigned char r, unsigned char g, unsigned char b,
                           const GreyWeights& weights);

// The greyscale image of a 256-colour picture: every pixel, a palette index,
// becomes the grey value of its palette colour. Empty for an empty picture,
// weights that add up to 0 or when memory is short.
ByteField GreyscaleOfPicture(const ByteField& picture, const Palette& palette,
                             const GreyWeights& weights);
