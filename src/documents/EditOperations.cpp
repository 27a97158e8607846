/*
 * Helpers shared by a data window's Edit commands and their batch runs. Each returns an empty
 * field or a plain value instead of failing, and writes to the protocol where the user needs a
 * reason.
 */
#include "documents/EditOperations.h"

#include <cmath>
#include <limits>

#include "data/FilterKernel.h"
#include "data/Services.h"
#include "forms/Data2DDialogs.h"

double ZeroShiftConstant(const DoubleField& field, ZeroShift shift) {
  const double minimum = field.GetMinimum();
  const double maximum = field.GetMaximum();
  switch (shift) {
    case ZeroShift::Minimum:
      return -minimum;
    case ZeroShift::Maximum:
      return -maximum;
    case ZeroShift::Average:
      break;
  }
  // Average: minimum 2 and maximum 10 give -(12 * 0.5) = -6.
  return -((minimum + maximum) * 0.5);
}

DoubleField NeighbourhoodSubstitution(const DoubleField& field, const InvalidSubstitution& s,
                                      int x0, int y0, int x1, int y1, ProgressFrame** progress) {
  // The fixed-value mode and any unknown mode give an empty field without protocol text.
  if (s.mode != SubstituteByMedian && s.mode != SubstituteByMean) return DoubleField();
  // Corners outside the field are refused, in the words of the filters'
  // own check, before any size is formed from them (for corners far apart
  // it would not fit an int).
  if (!field.NormalizeRect(x0, y0, x1, y1)) {
    ProtocolPrintf("\n Input Check Error");
    if (s.mode == SubstituteByMean) ProtocolPrintf("\n Mean Field Creation error");
    return DoubleField();
  }
  // The corners are now in order and inside the field: corners 5 and 2 give w = 5 - 2 + 1 = 4.
  const int w = x1 - x0 + 1;
  const int h = y1 - y0 + 1;
  if (s.mode == SubstituteByMedian)
    return field.SubstituteInvalidByNeighbourhoodMedian(s.width, s.height, x0, y0, w, h,
                                                        s.iterations, s.minimum, progress);
  const FilterKernel kernel = NeighbourhoodMeanKernel(s.width, s.height);
  // A kernel refused for that neighbourhood size ends the mean without a protocol line.
  if (kernel.IsEmpty()) return DoubleField();
  DoubleField result = field.SubstituteInvalidByNeighbourhoodMean(kernel, x0, y0, w, h,
                                                                  s.iterations, s.minimum, progress);
  if (result.IsEmpty()) ProtocolPrintf("\n Mean Field Creation error");
  return result;
}

int SizeOfEntry(double value) {
  // The negated test also sends NaN to 0; 640.9 gives 640 and -0.5 gives 0.
  if (!(value > -1.0 && value < static_cast<double>(std::numeric_limits<int>::max()))) return 0;
  return static_cast<int>(std::trunc(value));
}

ByteField Rescaled(const ByteField& picture, const Scaling& scaling, bool interpolate) {
  // Method 0 passes the factors as doubles; any other method passes them as whole sizes.
  if (scaling.method == 0) return picture.Rescale(scaling.horizontal, scaling.vertical, interpolate);
  return picture.Rescale(SizeOfEntry(scaling.horizontal), SizeOfEntry(scaling.vertical),
                         interpolate);
}

const char* FittedTiltError(int status) {
  switch (status) {
    case DoubleField::TiltFitTooFewMasked:
      return "Less than three pixels masked.";
    case DoubleField::TiltFitTooFewValid:
      return "Less than three valid pixels masked.";
    case DoubleField::TiltFitCollinear:
      return "The three masked pixels are on a line.";
    case DoubleField::TiltFitNoPlane:
      return "Invalid pixel selection - plane parameters could not be calculated.";
    default:
      // Every other status gets the generic text.
      return "Unspecified error occured.";
  }
}
