// The values of 2D data (Edit, 2D Data): the commands that change the
// values of the window's data in its operation area and leave the result to
// the result tail, in a new window or in place as the preference says.
#include <wx/utils.h>

#include "data/Numbers.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"

namespace {

enum : int {
  kModulus = 2214,
  kShiftMinimum = 2221,
  kShiftMaximum = 2222,
  kShiftAverage = 2223,
};

// The constant a shift adds: minus the minimum, the maximum or the middle
// of the range of the whole field's valid values (invalid when there is
// none, which the addition refuses).
double ShiftOf(const DoubleField& data, int id) {
  const double minimum = data.GetMinimum();
  const double maximum = data.GetMaximum();
  if (id == kShiftMinimum) return -minimum;
  if (id == kShiftMaximum) return -maximum;
  return -((minimum + maximum) * 0.5);
}

}  // namespace

void RunArithmetic2DCommand(CommandOutcome& outcome, int id) {
  DataBitmapWindow& window = outcome.window;
  if (!IsNonFrequencyData2DKind(window.Kind())) return;
  switch (id) {
    case kModulus:
    case kShiftMinimum:
    case kShiftMaximum:
    case kShiftAverage: {
      int x1, y1, x2, y2;
      if (!window.GetOperationArea(&x1, &y1, &x2, &y2)) return;
      wxBusyCursor busy;
      const double shift = id == kModulus ? 0.0 : ShiftOf(window.Data(), id);
      DoubleField& working = outcome.StartFromWindowData();
      outcome.success = id == kModulus ? working.Modulus(x1, y1, x2, y2)
                                       : working.AddConstant(shift, x1, y1, x2, y2);
      break;
    }
    default:
      ReportCommandNotAvailable(outcome, id);
      break;
  }
}
