/*
 * Turns colours into grey values with three integer weights and converts a palette-indexed picture
 * into a grey image. GreyscaleOfPicture computes one grey value per palette entry through
 * GreyOfColour, then maps each pixel through that table.
 */
#include "data/GreyConversion.h"

unsigned char GreyOfColour(unsigned char r, unsigned char g, unsigned char b,
                           const GreyWeights& weights) {
  const long long sum = weights.Sum();
  if (sum == 0) return 0;
  // Products are taken in long long so large weights times 255 cannot overflow int.
  const long long weighted = static_cast<long long>(weights.red) * r +
                             static_cast<long long>(weights.green) * g +
                             static_cast<long long>(weights.blue) * b;
  // Truncates: with the default weights, sum 256, pure red (255, 0, 0) gives 19635 / 256 = 76, and
  // white gives 255.
  const long long grey = weighted / sum;
  // Negative weights can push the quotient below 0 or above 255; clamping keeps dark colours dark
  // instead of wrapping to white.
  if (grey < 0) return 0;
  if (grey > 255) return 255;
  return static_cast<unsigned char>(grey);
}

ByteField GreyscaleOfPicture(const ByteField& picture, const Palette& palette,
                             const GreyWeights& weights) {
  if (!picture.IsOk() || weights.Sum() == 0) return ByteField();
  // One grey value per palette entry, then a table look-up per pixel.
  unsigned char grey[256];
  // The table covers all 256 palette entries, so every byte a pixel can hold indexes a valid grey.
  for (int p = 0; p < 256; ++p)
    grey[p] = GreyOfColour(palette.red[p], palette.green[p], palette.blue[p], weights);
  ByteField image(picture.Width(), picture.Height(), false);
  if (!image.IsOk()) return image;
  for (int y = 0; y < picture.Height(); ++y) {
    const unsigned char* from = picture[y];
    unsigned char* to = image[y];
    for (int x = 0; x < picture.Width(); ++x) to[x] = grey[from[x]];
  }
  return image;
}
