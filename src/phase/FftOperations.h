// Frequency masks and the filtered back transforms of frequency data.
//
// A frequency mask is a bit mask (data/NumericUtils.h) over the centred
// spectrum of frequency data of width w over a field of h rows. Its byte
// count alone tells its geometry:
//   margin +1: (w + 1) x (h + 1) bits, horizontal frequencies -w/2 .. w/2,
//              vertical -h/2 .. h/2 (the Nyquist frequencies included);
//   margin -1: (w - 1) x (h - 1) bits, horizontal -(w/2 - 1) .. w/2 - 1,
//              vertical -(h/2 - 1) .. h/2 - 1.
// Bit (m, c) of an M x N mask is bit m M + c; with cr = (N - 1) / 2 and
// cc = (M - 1) / 2 it stands for the vertical frequency m - cr and the
// horizontal frequency c - cc, so the zero frequency is the central bit. A
// set bit removes its frequency, a clear bit lets it through.
//
// Back to real values (an image or real 2D data) the mask must be
// point-symmetric to its central bit, and only its right half is read. Back
// to phase, the frequencies that pass must lie in one half-plane and exclude
// the zero frequency, so that the filtered field is complex and its phase is
// the phase of one sideband.
#pragma once

#include "data/FileTypes.h"
#include "data/Services.h"

// The results of CheckFrequencyMask and of the FFT dialogs; IsFftErrorCode
// (data/FileTypes.h) tells which of them stop a back transformation.
enum FftMaskCode : FftErrorCode {
  FftMaskAccepted = 0,
  FftMaskRemovesZeroFrequency = -123,  // accepted for a back transform to real values
  FftNoPowerOfTwo = 1,                 // or no frequency data at all
  FftMaskDoesNotFit = 3,               // the byte count fits neither geometry
  FftMaskDoesNotFitMod2Pi = -12000,    // set by the dialogs
  FftZeroFrequencyNotMasked = 5,       // back to phase
  FftSymmetricQuadrants = 7,           // back to phase: passes in opposite quadrants
  FftMaskNotSymmetric = 9,             // back to real values
  FftMaskDoesNotFitImage = 11,         // set by the dialogs
};

// +1 when the byte count is that of the margin +1 geometry for frequency data
// of width x frequencyHeight, else -1.
int FrequencyMaskMargin(int width, int frequencyHeight, long long byteCount);

// Tests a mask against frequency data of width x frequencyHeight: 1 unless
// that is a size a forward transform makes, 3 when the byte count fits
// neither geometry; then mode 1 (back to real values): 9 unless the mask is
// point-symmetric to its central bit, else -123 when the central bit is set
// and 0 when it is clear; any other mode (back to phase): 5 when the central
// bit is clear, 7 when clear bits lie in two opposite quadrants or in three
// or four, else 0.
FftErrorCode CheckFrequencyMask(int width, int frequencyHeight, const unsigned char* bits,
                                long long byteCount, int mode);

// The kernels. Each returns a new zero-filled matrix in kernel form (free it
// with tFreeMatrix, or let a DoubleField adopt it), or null when an argument
// is refused or memory is short. The frequency rows must lie in one block.

// A copy of the frequency data (width x frequencyHeight) holding only the
// coefficients whose bits in the right half of the mask (of the given
// margin; the caller guarantees its length) are clear. With margin -1 the
// mask does not reach the Nyquist row and column, which pass unfiltered.
double** MaskFrequencyData(double* const* rows, int width, int frequencyHeight,
                           const unsigned char* bits, int margin);
// MaskFrequencyData followed by the inverse real transform: rows 0 .. h-1
// hold w h / 2 times the filtered real field. Null also when the mask fits
// neither geometry.
double** BackFftOfMaskedData(double* const* rows, int width, int frequencyHeight,
                             const unsigned char* bits, long long byteCount);
// The whole spectrum that the mask lets through, as h rows of width complex
// values (2 width doubles) in the order of the complex transform: column j
// stands for the horizontal frequency j below width / 2, j - width above
// it; negative frequencies are the conjugates of stored ones. No frequency
// enters without its own clear bit.
double** MaskFrequencyDataComplex(double* const* rows, int width, int h, const unsigned char* bits,
                                  int margin);
// MaskFrequencyDataComplex, the inverse complex transform, and the phase
// atan2(imaginary, real) of each value: an h x width matrix. Null also when
// the mask fits neither geometry.
double** BackFftToPhase(double* const* rows, int width, int frequencyHeight,
                        const unsigned char* bits, long long byteCount);
