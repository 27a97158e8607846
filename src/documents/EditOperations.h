// The Edit menu's operations on images and 2D data that a data window's
// command and the file pool's batch of the same command share: the
// constant that shifts a field's minimum, maximum or middle of its range to
// zero, the substitution of invalid values as the substitution dialog
// chose it, and the rescaling of a picture by factors or to a new size; and
// what Remove Fitted Linear Tilt tells the user when no plane comes out.
#pragma once

#include "data/ByteField.h"
#include "data/DoubleField.h"

class ProgressFrame;

// --- Shifts to zero ------------------------------------------------------------------------

enum class ZeroShift { Minimum, Maximum, Average };

// The constant whose addition brings the minimum, the maximum or the middle
// of the range (not the mean) of the field's valid values to zero; invalid
// for a field without a valid value, which the addition refuses.
double ZeroShiftConstant(const DoubleField& field, ZeroShift shift);

// --- Substitution of invalid values --------------------------------------------------------

// The answer of the substitution dialog (SubstituteInvalidValuesDialog).
struct InvalidSubstitution {
  double plus = 0.0, minus = 0.0, nan = 0.0;
  int width = 3, height = 3, iterations = 1, minimum = 1;
  int mode = 0;  // SubstitutionMode2D
};

// The field with the invalid values in the area (x0, y0)-(x1, y1)
// (inclusive corners in any order) substituted by the mean (mode
// SubstituteByMean) or the median (SubstituteByMedian) of each pixel's
// filter neighbourhood, iterated. Empty when the operation refuses its
// input, for the fixed-value mode (a change in place:
// DoubleField::SubstituteInvalidValues) and when the user aborted; a
// failed mean says so in the protocol, and so does a corner outside the
// field in either mode.
DoubleField NeighbourhoodSubstitution(const DoubleField& field, const InvalidSubstitution& s,
                                      int x0, int y0, int x1, int y1,
                                      ProgressFrame** progress = nullptr);

// --- Rescaling pictures -------------------------------------------------------------------

// The answer of the scaling dialog (ScalingValuesDialog): two factors
// (method 0), or the new width and height (method 1).
struct Scaling {
  double horizontal = 1.0;
  double vertical = 1.0;
  int method = 0;
  bool interpolate = true;
};

// A new size as entered, truncated toward zero; 0 (which the rescaling
// refuses) for a value beyond any size, such as the marker MAX.
int SizeOfEntry(double value);

// The picture rescaled as the scaling says, with or without interpolation
// (a display picture is rescaled without, so that its indices stay what
// they mean). Empty when the rescaling refuses a factor or a size.
ByteField Rescaled(const ByteField& picture, const Scaling& scaling, bool interpolate);

// --- Remove Fitted Linear Tilt ----------------------------------------------------------

// The message of a fit that found no plane (DoubleField::TiltFitStatus).
const char* FittedTiltError(int status);
