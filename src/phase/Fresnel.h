// Numerical reconstruction of digital holograms by the Fresnel transform, and
// the small operations on complex fields (phase/Fft.h) that it uses.
//
// Two forms propagate a wave field over the reconstruction distance:
//   - the single-FFT form multiplies the field by the quadratic phase
//     (x^2 + y^2) pi / (DRec Lambda) and Fourier-transforms it once; the
//     pixel of the result is DRec Lambda / (W DetectDX) wide and
//     DRec Lambda / (H DetectDY) high;
//   - the convolution form convolves the field with the impulse response of
//     free space by three complex FFTs; its result keeps the camera's pixel.
// W x H is the size after zero padding (complex columns x rows), a pixel
// (ix, iy) lies at x = ix DetectDX, y = iy DetectDY from the top-left pixel,
// and k = 2 pi / Lambda.
//
// Every transform returns a ComplexField of W x H values, empty on failure.
// The parameters must be finite, with Lambda > 0 and DRec, DetectDX and
// DetectDY not 0; others are refused with the protocol line
// "\n Fresnel Transform: Invalid Parameters".
#pragma once

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "phase/Fft.h"

class ProgressFrame;

// Lengths in metres, angles in radians.
struct FresnelParameters {
  int RefType = 0;     // reference wave: 0 plane, 1 spherical from a point source
  int XShift = 0;      // shift of the impulse response in columns (convolution form)
  int YShift = 0;      // shift of the impulse response in rows (convolution form)
  int NewWidth = 0;    // minimum width for zero padding
  int NewHeigth = 0;   // minimum height for zero padding
  double Angle = 0;    // angle of the plane reference wave to the optical axis
  double SourceZ = 0;  // distance of the point source from the hologram plane
  double SourceX = 0;  // x of the point source from the hologram centre
  double SourceY = 0;  // y of the point source from the hologram centre, upward
  double Amplitude = 1;
  double DetectDX = 0;             // pixel width of the camera
  double DetectDY = 0;             // pixel height of the camera
  double DRec = 0;                 // reconstruction distance
  double Lambda = 0;               // wavelength
  bool PhaOut = false;             // the caller makes the phase field of the result
  bool ImgOut = false;             // the caller makes the intensity image of the result
  bool SuppressZeroOrder = false;  // subtract the hologram's mean first
};

// The pixel size of a reconstructed field of W x H complex values in metres:
// DRec Lambda / (W DetectDX) by DRec Lambda / (H DetectDY) for the single-FFT
// form, the camera's DetectDX by DetectDY for the convolution form.
void FresnelPixelSize(const FresnelParameters& p, int W, int H, bool singleFft, double* dx,
                      double* dy);

// --- Single-FFT form ----------------------------------------------------------

// The hologram as 2D data, zero-padded to powers of two of at least NewWidth x
// NewHeigth, with SuppressZeroOrder its mean (padding included) subtracted;
// each pixel times Amplitude and exp(i (quadratic phase + reference phase));
// the forward complex FFT; the quadrants swapped. Without a reference wave
// (RefType 0 and Angle 0) the reference phase is 0, otherwise
// ReferenceWavePhase.
DoubleField FresnelTransformHologram(const ByteField& hologram, const FresnelParameters& p);
// sqrt(intensity) exp(i (phase + quadratic phase)) of the image and the phase
// field, both zero-padded as above; the forward FFT; the quadrants swapped.
// The reference-wave parameters, Amplitude and the shifts are not used. The
// inputs are not changed; image and phase of different sizes are refused.
DoubleField FresnelTransformComplexAmplitude(const ByteField& intensity, const DoubleField& phase,
                                             const FresnelParameters& p);
// W x H phases of the reference wave: RefType 0, the plane wave
// k sin(Angle) ix DetectDX (zero at the left edge); RefType 1, k r with r the
// distance from the point source to the pixel measured from the centre of the
// field with y upward; any other RefType, 0. Empty for a refused size.
DoubleField ReferenceWavePhase(const FresnelParameters& p, int W, int H);

// --- Convolution form -------------------------------------------------------------
// Progress goes to the caller's open window (progress and *progress not null)
// in the steps "Calculating Impulse Response Function ...", "FFT of the
// Impulse Response Function ...", ..., "Ready."; an abort gives the empty
// result.

// The padded hologram (as in the single-FFT form), without a reference wave
// as it is, otherwise times ReferenceWave, convolved with the impulse
// response g(ix, iy) = exp(i (pi/4 - k r)) / (Lambda r), r the distance to the
// pixel (ix + XShift, iy + YShift) at DRec. The values are W H times the
// convolution, and no quadrant swap moves them.
DoubleField FresnelTransformHologramByConvolution(const ByteField& hologram,
                                                  const FresnelParameters& p,
                                                  ProgressFrame** progress);
// CombineAmplitudePhase of the image and the phase field, zero-padded in whole
// complex values and convolved as above. Writes "\n Error in Complex
// Multiplication" when the product is refused.
DoubleField FresnelTransformComplexAmplitudeByConvolution(const ByteField& intensity,
                                                          const DoubleField& phase,
                                                          const FresnelParameters& p,
                                                          ProgressFrame** progress);
// W x H values of the reference wave Amplitude exp(i phase) with the phases of
// ReferenceWavePhase for RefType 0 and 1; empty for any other RefType.
DoubleField ReferenceWave(const FresnelParameters& p, int W, int H);
// The spherical wave Amplitude exp(i k r) of RefType 1.
DoubleField SphericalReferenceWave(const FresnelParameters& p, int W, int H);

// --- Complex fields ---------------------------------------------------------------

// A ComplexField of the image's size: sqrt(intensity) (cos phase, sin phase);
// empty when either is not OK or their sizes differ.
DoubleField CombineAmplitudePhase(const ByteField& intensity, const DoubleField& phase);
// a becomes the element-wise product a b; false, a unchanged, when either is
// not a complex field or their sizes differ.
bool ComplexMultiply(ComplexField& a, const ComplexField& b);
// Exchanges the top-left W/2 x H/2 block of complex values with the
// bottom-right one and the top-right with the bottom-left, which moves the
// zero frequency of a transform to the centre; with an odd side the middle
// column or row stays. Its own inverse. False when f is not a complex field.
bool SwapQuadrants(ComplexField& f);
