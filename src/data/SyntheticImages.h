// Synthetic test images: cosine fringe patterns of known phase and random
// noise, on raw 8-bit row-pointer matrices.
//
// Grey mapping of the fringe patterns: with Imax != 0 the fringes run from
// Imin to Imax (mean (Imin + Imax) / 2, amplitude (Imax - Imin) / 2). With
// Imax == 0 they are given by their minimum and their visibility V:
// base = Imin / (1 - V), amplitude = V * base, mean = base, so that the
// minimum is Imin and (max - min) / (max + min) = V. A grey value is computed
// in double, truncated toward zero to a 64-bit integer, and its low 8 bits
// are stored (a value above 255 wraps).
#pragma once

// A new width x height matrix (kernel form, freed with tFreeMatrix or
// adopted by a ByteField) of straight fringes with phase shift phiShift
// (degrees). Direction 0: vertical fringes, `fringes` periods across the
// width; direction 1: horizontal fringes, `fringes` periods across the
// height; any other direction leaves the matrix all zero. Null when a side
// lies outside 1..30000, when the parameters give no finite grey value within
// the range of a 64-bit integer, or when memory is short.
unsigned char** StraightFringePattern(int width, int height, double fringes, unsigned char Imin,
                                      unsigned char Imax, double visibility, double phiShift,
                                      int direction);

// As above with concentric circular fringes about the image centre: the phase
// grows by pi * fringes from the centre to a corner, and each pixel is
// rounded (not truncated). A 1 x 1 image holds its centre value.
unsigned char** CircularFringePattern(int width, int height, double fringes, unsigned char Imin,
                                      unsigned char Imax, double visibility, double phiShift);

// Adds uniform random noise in place: each pixel is touched with probability
// density and moves by n uniform in [-amplitude, amplitude), times the pixel
// value for relative noise (absolute = 0); the result is clamped to 0..255
// and rounded. 0 on success; -1 (image unchanged) unless 0 < density <= 1,
// 0 <= amplitude (finite), amplitude <= 1 for relative noise, and the image
// has rows and a valid size. The generator is seeded once per run from the
// clock.
int AddRandomNoise(unsigned char** rows, int width, int height, double density, double amplitude,
                   int absolute);
