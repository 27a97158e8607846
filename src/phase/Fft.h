// The two-dimensional Fourier transform: a complex FFT over any number of
// dimensions, the real 2D FFT built on it, and the preparation of images and
// 2D data for it. Every routine works on raw row-pointer matrices whose rows
// lie contiguously and in order in one block.
//
// Sign and scale, on which every user of these routines relies:
//   forward  F(v, u) = sum over y, x of f(y, x) exp(+2 pi i (v y / h + u x / w)),
//   inverse  the same sum with the negative exponent.
// Neither direction is normalised: forward then inverse multiplies a complex
// block by its element count and a real w x h field by w h / 2. Callers that
// want the input scale back multiply by 2 / (w h).
//
// Frequency data (kind Kind2DFrequency) of a real field of w columns and h rows,
// both powers of two, w >= 2: a matrix of w columns and FrequencyDataHeight(w, h)
// rows.
//   - Rows 0 .. h-1: row r holds F(r, k) for k = 0 .. w/2-1 as (real, imaginary)
//     pairs, the real part in column 2k, the imaginary part in column 2k+1.
//   - Rows h .. (the Nyquist rows), read as one sequence of doubles from row h,
//     column 0: positions 2r and 2r+1 hold F(r, w/2), the horizontal Nyquist
//     frequency, for r = 0 .. h-1. The rest of the last Nyquist row is 0.
// Row r stands for the vertical frequency r when r < h/2, r - h when r > h/2;
// r = h/2 is the vertical Nyquist frequency. Negative horizontal frequencies
// are not stored: for a real field F(r, -k) = conj F((h - r) mod h, k).
//
// ComplexField: a DoubleField whose width is twice its number n of complex
// columns; element (r, c) has its real part in column 2c and its imaginary part
// in column 2c+1 of row r. The complex FFT runs on its block directly with the
// sizes (rows, n). Its phase is atan2(imaginary, real), its intensity
// real^2 + imaginary^2.
#pragma once

#include "data/DoubleField.h"

using ComplexField = DoubleField;

// The number of complex columns of a ComplexField of the given width; 0 (a
// refusal) for an odd or non-positive width.
constexpr int ComplexColumnCount(int width) { return width >= 2 && width % 2 == 0 ? width / 2 : 0; }

// Results of the transforms. On any result but FftDone the data are unchanged.
constexpr int FftDone = 0;
constexpr int FftOutOfMemory = -1;  // the work buffer could not be allocated
constexpr int FftRefused = 1;       // the arguments are refused (size, sign, pointers)

// True for 1, 2, 4, ...; false for 0, negative numbers and every other size.
constexpr bool IsPowerOfTwo(long long size) { return size > 0 && (size & (size - 1)) == 0; }

// The height of the frequency data of a w x h field: h + ceil(2h / w). Answers
// 1, which no frequency data can have, for every field that has no real
// transform: a side that is no power of two, and also a width of 1 (a power of
// two, but the real transform needs at least two columns). Callers test the
// answer against 1 before they transform.
int FrequencyDataHeight(int width, int height);

// The place of the real part of F(r, k), 0 <= r < h, 0 <= k <= w/2, in the
// frequency data of a w x h field (the imaginary part follows it).
inline double* FrequencyCoefficient(double** rows, int width, int height, int r, int k) {
  return k < width / 2 ? rows[r] + 2 * k : rows[height] + 2 * r;
}

// The complex FFT, in place, of a contiguous block of interleaved (real,
// imaginary) doubles with `dimensions` sizes in complex elements, slowest first
// (for 2D data: rows, then columns). Every size must be a power of two; sign is
// 1 (forward) or -1 (inverse). FftDone, FftOutOfMemory or FftRefused.
int ComplexFft2D(double* data, const int* sizes, int dimensions, int sign);

// The real 2D FFT, in place. Forward (sign 1): the h x w real values of the
// rows become the frequency-data layout above, with the Nyquist sequence of 2h
// doubles written from `nyquist`. Inverse (sign -1): the frequency-data layout
// becomes w h / 2 times the real values; the Nyquist sequence is work space
// and is overwritten. w >= 2 and h >= 1 must be powers of two, the rows
// contiguous and the Nyquist sequence outside them (normally it starts at
// rows[h] of the same block). FftDone, FftOutOfMemory or FftRefused.
int RealFft2D(double** rows, double* nyquist, int height, int width, int sign);

// A new matrix (kernel form, zero-filled before the transform; free it with
// tFreeMatrix or let a DoubleField adopt it) of FrequencyDataHeight(w, h) rows
// and w columns holding the frequency data of the image's pixel values
// 0..255; null when the size has no real transform or memory is short. The
// source rows need not be contiguous.
double** ForwardFftOfImage(const unsigned char* const* rows, int width, int height);
// The same for a field of doubles. Values are copied unchanged: an invalid
// value spreads through the whole spectrum.
double** ForwardFftOfData(const double* const* rows, int width, int height);
