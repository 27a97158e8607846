// Temporal phase shifting: the wrapped phase of a series of 3 to 7
// interferograms recorded with known phase steps, pixel by pixel, and the
// modulation test that marks pixels whose fringes are too weak. The spatial
// methods (one image whose carrier advances the phase from pixel to pixel)
// are methods of ByteField.
//
// The stored phase is the arc tangent of the method's numerator and
// denominator by FastAtan2 (within 2 ulp of the C library's atan2). Every
// formula is evaluated in double from the frame values, so integer frames of
// any 32-bit value give the exact integer sums that the formulas call for.
#pragma once

#include <cstdint>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/IntField.h"

// The code of a phase-shifting method; it is also the command id of the
// method's menu item.
using PhaseShiftMethod = int;

constexpr PhaseShiftMethod kPhaseThreeFrame90 = 8100;
constexpr PhaseShiftMethod kPhaseThreeFrame120 = 8200;
constexpr PhaseShiftMethod kPhaseFourFrame = 8300;
constexpr PhaseShiftMethod kPhaseFourPlusOneFrame = 8400;
constexpr PhaseShiftMethod kPhaseSixPlusOneFrame = 8500;
constexpr PhaseShiftMethod kPhaseCarre = 8600;
constexpr PhaseShiftMethod kPhaseSixFrameNonlinearity = 8700;
constexpr PhaseShiftMethod kPhaseSpatial120 = 8900;
constexpr PhaseShiftMethod kPhaseSpatial90 = 8910;

struct PhaseShiftMethodInfo {
  PhaseShiftMethod code;
  const char* menuLabel;
  const char* helpText;
  int frames;  // frames a temporal method reads; 1 for a spatial method
};

// The temporal methods, then the spatial ones, in menu order; null for any
// other code.
const PhaseShiftMethodInfo* FindPhaseShiftMethod(PhaseShiftMethod code);
// The number of frames of a temporal method; 0 for any other code.
int TemporalPhaseShiftFrames(PhaseShiftMethod code);

// The wrapped phase (kind Kind2DPhaseMod2Pi, the first frame's size) of the frames
// frames[0..n-1], n the method's frame count. Masked pixels (when useMask)
// receive maskedValue; the pixels that fail the modulation test are added to
// the mask, whether it is in use or not. A pixel passes when its modulation m
// (the method's estimate of Imax - Imin) is at least minModulation, its
// weighted frame sum S is not 0 and its visibility k*m/S is at least
// minVisibility percent (more than that for the 6+1 method).
// Empty, with the mask unchanged, for an unknown method, a null array, a
// frame that is empty or not of the first frame's size, a mask shorter than
// the frame's bit mask, or when memory runs out.
DoubleField PhaseShifting(PhaseShiftMethod method, const ByteField* frames, ByteArray& mask,
                          bool useMask, double maskedValue, double minVisibility,
                          int minModulation);
DoubleField PhaseShifting(PhaseShiftMethod method, const IntField* frames, ByteArray& mask,
                          bool useMask, double maskedValue, double minVisibility,
                          int minModulation);

// The row tables of a method's frames, as the kernels take them.
using ByteFrameRows = const unsigned char* const*;
using IntFrameRows = const int* const*;

// The per-pixel loop behind the kernels, into the caller's height x width
// matrix: frames[k] is the row table of frame k+1, maskBits the frame's bit
// mask. False, with nothing changed, for a code that is not a temporal
// method, a null argument or a side below 1.
bool PhaseShiftInto(PhaseShiftMethod method, const ByteFrameRows* frames, unsigned char* maskBits,
                    bool useMask, double maskedValue, int width, int height, double minVisibility,
                    int minModulation, double** result);
bool PhaseShiftInto(PhaseShiftMethod method, const IntFrameRows* frames, unsigned char* maskBits,
                    bool useMask, double maskedValue, int width, int height, double minVisibility,
                    int minModulation, double** result);

// The kernels: the frames' row tables in order, the bit mask, and the
// thresholds; a new zero-filled height x width matrix (kernel form) holding
// the phase, or null when an argument is null, a side is below 1 or memory
// runs out. Byte and integer frames share each name.
double** PhaseThreeFrame90(ByteFrameRows f1, ByteFrameRows f2, ByteFrameRows f3,
                           unsigned char* maskBits, bool useMask, double maskedValue, int width,
                           int height, double minVisibility, int minModulation);
double** PhaseThreeFrame90(IntFrameRows f1, IntFrameRows f2, IntFrameRows f3,
                           unsigned char* maskBits, bool useMask, double maskedValue, int width,
                           int height, double minVisibility, int minModulation);
double** PhaseThreeFrame120(ByteFrameRows f1, ByteFrameRows f2, ByteFrameRows f3,
                            unsigned char* maskBits, bool useMask, double maskedValue, int width,
                            int height, double minVisibility, int minModulation);
double** PhaseThreeFrame120(IntFrameRows f1, IntFrameRows f2, IntFrameRows f3,
                            unsigned char* maskBits, bool useMask, double maskedValue, int width,
                            int height, double minVisibility, int minModulation);
double** PhaseFourFrame(ByteFrameRows f1, ByteFrameRows f2, ByteFrameRows f3, ByteFrameRows f4,
                        unsigned char* maskBits, bool useMask, double maskedValue, int width,
                        int height, double minVisibility, int minModulation);
double** PhaseFourFrame(IntFrameRows f1, IntFrameRows f2, IntFrameRows f3, IntFrameRows f4,
                        unsigned char* maskBits, bool useMask, double maskedValue, int width,
                        int height, double minVisibility, int minModulation);
double** PhaseFourPlusOneFrame(ByteFrameRows f1, ByteFrameRows f2, ByteFrameRows f3,
                               ByteFrameRows f4, ByteFrameRows f5, unsigned char* maskBits,
                               bool useMask, double maskedValue, int width, int height,
                               double minVisibility, int minModulation);
double** PhaseFourPlusOneFrame(IntFrameRows f1, IntFrameRows f2, IntFrameRows f3, IntFrameRows f4,
                               IntFrameRows f5, unsigned char* maskBits, bool useMask,
                               double maskedValue, int width, int height, double minVisibility,
                               int minModulation);
double** PhaseSixPlusOneFrame(ByteFrameRows f1, ByteFrameRows f2, ByteFrameRows f3,
                              ByteFrameRows f4, ByteFrameRows f5, ByteFrameRows f6,
                              ByteFrameRows f7, unsigned char* maskBits, bool useMask,
                              double maskedValue, int width, int height, double minVisibility,
                              int minModulation);
double** PhaseSixPlusOneFrame(IntFrameRows f1, IntFrameRows f2, IntFrameRows f3, IntFrameRows f4,
                              IntFrameRows f5, IntFrameRows f6, IntFrameRows f7,
                              unsigned char* maskBits, bool useMask, double maskedValue, int width,
                              int height, double minVisibility, int minModulation);
double** PhaseCarre(ByteFrameRows f1, ByteFrameRows f2, ByteFrameRows f3, ByteFrameRows f4,
                    unsigned char* maskBits, bool useMask, double maskedValue, int width,
                    int height, double minVisibility, int minModulation);
double** PhaseCarre(IntFrameRows f1, IntFrameRows f2, IntFrameRows f3, IntFrameRows f4,
                    unsigned char* maskBits, bool useMask, double maskedValue, int width,
                    int height, double minVisibility, int minModulation);
double** PhaseSixFrameNonlinearityCorrection(ByteFrameRows f1, ByteFrameRows f2, ByteFrameRows f3,
                                             ByteFrameRows f4, ByteFrameRows f5, ByteFrameRows f6,
                                             unsigned char* maskBits, bool useMask,
                                             double maskedValue, int width, int height,
                                             double minVisibility, int minModulation);
double** PhaseSixFrameNonlinearityCorrection(IntFrameRows f1, IntFrameRows f2, IntFrameRows f3,
                                             IntFrameRows f4, IntFrameRows f5, IntFrameRows f6,
                                             unsigned char* maskBits, bool useMask,
                                             double maskedValue, int width, int height,
                                             double minVisibility, int minModulation);

// The quadrant rule of the Carre formula for one pixel, with
// a = I2 - I3, sum = a + b, difference = 3a - b (b = I1 - I4) and
// d = (I2 + I3) - (I1 + I4): the Carre phase shifted by pi,
// atan2(-sign(a) * sqrt|sum * difference|, -d). When both the product and d
// vanish the pixel has no phase: its mask bit is set and the masked value
// returned.
double CarreStepPhase(double a, double sum, double difference, double d, unsigned index,
                      unsigned char* maskBits, double maskedValue);

// The spatial method of a code on an image (8900: 120 degrees, 8910: 90
// degrees between neighbouring pixels), as ByteField::SpatialPhaseShifting120
// and 90; empty, with invalidMask unchanged, for any other code.
DoubleField SpatialPhaseShiftingOf(PhaseShiftMethod method, const ByteField& image,
                                   const ByteArray& mask, double maskedValue, double minVisibility,
                                   int minModulation, ByteArray& invalidMask);

// The spatial kernels: the image rows, the input mask (read only, used when
// useMask), the thresholds and a cleared bit mask that receives the pixels
// failing the modulation test. A new height x width matrix, or null when an
// argument is null, a side is below 1 or memory runs out. Columns without a
// full neighbourhood hold InvalidValuePositive.
double** PhaseSpatial120(const unsigned char* const* rows, const unsigned char* maskBits,
                         bool useMask, double maskedValue, int width, int height,
                         double minVisibility, int minModulation, unsigned char* invalidBits);
double** PhaseSpatial90(const unsigned char* const* rows, const unsigned char* maskBits,
                        bool useMask, double maskedValue, int width, int height,
                        double minVisibility, int minModulation, unsigned char* invalidBits);
