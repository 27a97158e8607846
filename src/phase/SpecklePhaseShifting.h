// Speckle phase shifting: the phase difference between two speckle states.
//
// A speckle interferogram carries the measured phase only as the change of a
// random speckle phase psi between a reference state and a deformed one; a
// single frame a + b*cos(psi + phi) is noise. Three methods get phi out:
//
// - Phase of difference: the deformed frames, phase-shifted, have the
//   reference frame subtracted (|I_k - I_ref|, squared in integer mode); a
//   low-pass filter averages the speckle out, so that the filtered
//   differences are fringes b^2*(1 - cos(phi + shift_k)) (squared) and a
//   temporal phase-shifting formula gives their phase. Optionally the phase
//   is refined by regenerating clean fringes from it and filtering again.
// - Subtraction fringes: the four squared differences of one pixel give the
//   phase without any filter, up to an ambiguity between at most four
//   solutions; the filtered phase of difference picks the nearest.
// - 4+1 frames: four frames of the reference state (90 degree steps) give
//   d1 = I4 - I2 = 2b*sin(psi) and d2 = I1 - I3 = 2b*cos(psi) at every pixel;
//   one frame of the deformed state gives e = I5 - a = b*cos(psi + phi), which
//   is e = A*d1 + B*d2 with (A, B) = (-sin phi, cos phi)/2. The least-squares
//   fit of A and B over a neighbourhood gives phi = atan2(-A, B).
//
// Every method returns phase modulo 2 pi (kind Kind2DPhaseMod2Pi) of the frames' size,
// or an empty field when it refuses, and adds the pixels it finds invalid to
// the caller's bit mask.
#pragma once

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "phase/PhaseShifting.h"

class ProgressFrame;

constexpr PhaseShiftMethod kPhaseSpeckleOfDifference = 8800;
constexpr PhaseShiftMethod kPhaseSpeckleSubtractionFringes = 8810;
constexpr PhaseShiftMethod kPhaseSpeckle4Plus1Frame = 8820;

// The phase of the low-pass filtered difference frames.
//
// method is the temporal formula: 8100, 8200, 8300, 8400, 8500 or 8600
// (Carre, which allows one pass only); its n frames are frames[0..n-1] and,
// when subtractReference is set, frames[n] is the reference. With both
// subtractReference and squareIntensities the squared differences are
// filtered and evaluated as 32-bit integers (integer mode); otherwise the
// 8-bit frames are.
//
// Each pass filters the n frames with the kernel (the masked convolution:
// filterOffset, useAbsoluteSum, filterRepeats, minValidNeighbours) and runs
// the formula with the thresholds (minVisibility in percent, minModulation
// an estimate of Imax - Imin; masked pixels get maskedValue when useMask is
// set). Between passes, when iterations > 1, the frames are regenerated as
// noise-free fringes of the phase just found, in the formula's own phase
// reference, so that every pass reproduces the phase it was given. After the
// passes the border that the kernel cannot reach (kernel width / 2 columns,
// height / 2 rows) is made invalid and masked.
//
// The returned phase is the negative of the filtered frames' phase: for
// frames I_k = a + b*cos(psi + phi + (k-1)*step) against the reference
// a + b*cos(psi) it is the method's offset minus phi (pi - phi for 8200 and
// 8300, -phi for 8400 and 8500, -phi - 3 pi / 4 for 8100).
//
// The frames are changed in place (subtracted, filtered, regenerated), and
// the mask gains the invalid pixels of every pass and the border. With
// iterations < 1 no pass runs and every value is invalid. Progress goes to
// the caller's open progress window; an abort ends the passes and returns
// the phase of the last completed pass.
//
// Refusals (empty result, frames and mask unchanged): an unknown method
// ("\n mode error"); an empty frame or frames of different sizes ("\n Image
// Array Error"); a null mask or one shorter than the frames' mask ("\n Mask
// Error"); a reference that is empty or of another size ("\n Subtraction
// failed"); a null or empty kernel, one whose values are not 16-bit
// integers, filterRepeats < 1, a kernel larger than the frames, or
// iterations > 1 with Carre (no line).
DoubleField SpecklePhaseOfDifference(ByteField* frames, bool subtractReference,
                                     bool squareIntensities, PhaseShiftMethod method,
                                     ByteArray* mask, bool useMask, double maskedValue,
                                     double minVisibility, int minModulation,
                                     const FilterKernel* kernel, int filterRepeats,
                                     int filterOffset, bool useAbsoluteSum, int minValidNeighbours,
                                     int iterations, ProgressFrame** progress);

// The phase of unfiltered subtraction fringes, pixel by pixel.
//
// frames[0..3] are the deformed state with 90 degree steps and, when
// subtractReference is set, frames[4] the reference; the subtraction is done
// in place. With Q_k the squared (subtracted) value of frame k at a pixel,
// the four values determine cos of the pixel's speckle phase up to two roots
// u1 <= u2 with u1 * u2 = 1/2, each giving two candidate phases. The
// candidate nearest to the reference (SpecklePhaseOfDifference with the
// four-frame formula, turned by -pi/2 so that it estimates the same
// quantity, pi/2 - phi) is stored. The reference receives the visibility
// threshold minVisibility * 0.01, that is a hundredth of the caller's
// percentage: the filtered subtraction fringes of real speckle have a far
// lower visibility than the thresholds meant for the unfiltered frames.
//
// A pixel is valid when the modulation sqrt(N / (4u)) of its chosen root
// (the speckle modulation b) reaches minModulation, the frame sum is not 0
// and a reference phase was there to choose by; otherwise its bit is set. A
// pixel whose four values admit no solution (all differences 0) receives
// maskedValue without a mask bit. Refusals as for SpecklePhaseOfDifference
// with the method 8300, checked before anything is changed.
DoubleField Speckle4FrameSubtractionFringes(ByteField* frames, bool subtractReference,
                                            bool squareIntensities, ByteArray* mask, bool useMask,
                                            double maskedValue, double minVisibility,
                                            int minModulation, const FilterKernel* kernel,
                                            int filterRepeats, int filterOffset,
                                            bool useAbsoluteSum, int minValidNeighbours,
                                            int iterations, ProgressFrame** progress);

// The phase difference phi between the four-frame reference state
// frames[0..3] (90 degree steps) and frame frames[4], fitted over a
// windowWidth x windowHeight neighbourhood of every pixel (columns x - w/2 ..
// x - w/2 + w - 1, rows likewise). A window pixel takes part when its
// four-frame modulation m = sqrt(d1^2 + d2^2) reaches minModulation, its
// frame sum S is not 0 and its visibility 2m/S reaches minVisibility
// percent; a pixel with fewer than minValidPhases such window pixels is
// added to the mask (its phase is kept). Pixels whose window does not fit
// hold InvalidValuePositive without a mask bit; masked pixels get
// maskedValue when useMask is set. The mask gains the new bits only when the
// run completes; an abort returns the rows finished so far.
//
// Empty for an empty frame, frames of different sizes, a null mask or one
// shorter than the frames' mask, a window side below 1 or a window larger
// than the frames.
DoubleField Speckle4Plus1Frame(const ByteField* frames, ByteArray* mask, bool useMask,
                               double maskedValue, double minVisibility, int minModulation,
                               int windowWidth, int windowHeight, int minValidPhases,
                               ProgressFrame** progress);

// Stores InvalidValuePositive and sets the mask bit in the first and last
// halfHeight rows and, in the rows between, the first and last halfWidth
// columns (each band limited to the field). False, nothing changed, for an
// empty field, a null mask or one shorter than the field's mask.
bool MaskPhaseBorder(DoubleField& phase, ByteArray* mask, int halfWidth, int halfHeight);

// What the dialogs of a speckle command chose: the command (8800, 8810 or
// 8820), the temporal formula of 8800, the filter of 8800 and 8810 and the
// neighbourhood fit of 8820.
struct SpeckleSettings {
  PhaseShiftMethod command = kPhaseSpeckleOfDifference;
  PhaseShiftMethod method = kPhaseFourFrame;
  FilterKernel kernel;
  int repeats = 1;
  int offset = 0;
  bool absolute = false;
  int iterations = 1;
  int neighbourhoodWidth = 5;
  int neighbourhoodHeight = 5;
  int minValidPhases = 5;
};

// The number of phase-stepped frames of the command (the method's for
// 8800, 4 for the others); 0 for an unknown command.
int SpeckleFrameCount(const SpeckleSettings& settings);

// The command's computation on frames: for 8800 and 8810 the object frame
// follows the stepped frames and is subtracted when subtractObject is set
// (the squared differences are evaluated); 8820 always reads its object
// frame. Empty for an unknown command or when the method refuses.
DoubleField SpecklePhase(const SpeckleSettings& settings, ByteField* frames, bool subtractObject,
                         ByteArray* mask, bool useMask, double maskedValue, double minVisibility,
                         int minModulation, ProgressFrame** progress);
