// The values of 2D data (Edit, 2D Data, and the two tilt commands of the
// Phase menu): a constant added or multiplied, invalid values substituted,
// magnitudes, shifts to zero, integer resizing, and the removal of a linear
// tilt through three pixels or fitted to the masked pixels. Each asks for
// its area and parameters, runs the data operation the file pool's batch
// of the same command runs, and leaves the result to the result tail, in a
// new window or in place as the preference says. Frequency data take none
// of them.
#include <wx/utils.h>

#include <cstdlib>
#include <string>

#include "wxkit/ValueDialogs.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/Data2DDialogs.h"
#include "forms/PointDialogs.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/FamilyCommands.h"
#include "windows/Reconstructions.h"
#include "documents/EditOperations.h"

namespace {

// --- Constants -----------------------------------------------------------------------------

// The texts last accepted in the entry boxes, as typed, for the program run.
std::string AddendText = "0";
std::string FactorText = "1";

void WithConstant(CommandOutcome& o, int id) {
  DataBitmapWindow& window = o.window;
  AreaCorners a;
  if (!AskOperationArea(window, &a)) return;
  const bool add = id == kCmdData2DAddConstant;
  std::string& remembered = add ? AddendText : FactorText;
  const std::string title = window.DisplayTitle();
  const NewString text =
      ThisGetTextFromUser(window.DataFrame(), add ? "Enter a Constant to Add" : "Enter a Factor to Multiply",
                          title.c_str(), remembered.c_str(), kValueDialogWithCancel | 1);
  if (text.IsNull()) return;
  remembered = text.CStr();
  // MIN and MAX stand for the area's extremes; a text that is no number is
  // reported here and refused by the operation.
  const double value = vmAtod(text.CStr());
  wxBusyCursor busy;
  DoubleField& working = o.StartFromWindowData();
  o.success = add ? working.AddConstant(value, a.x1, a.y1, a.x2, a.y2)
                  : working.MultiplyByConstant(value, a.x1, a.y1, a.x2, a.y2);
}

// --- Magnitudes and shifts -------------------------------------------------------------------

void Modulus(CommandOutcome& o, int) {
  AreaCorners a;
  if (!AskOperationArea(o.window, &a)) return;
  wxBusyCursor busy;
  o.success = o.StartFromWindowData().Modulus(a.x1, a.y1, a.x2, a.y2);
}

// The extremes are those of the whole field, even when only a selected
// area is shifted.
template <ZeroShift shift>
void ShiftToZero(CommandOutcome& o, int) {
  AreaCorners a;
  if (!AskOperationArea(o.window, &a)) return;
  wxBusyCursor busy;
  const double constant = ZeroShiftConstant(o.window.Data(), shift);
  o.success = o.StartFromWindowData().AddConstant(constant, a.x1, a.y1, a.x2, a.y2);
}

// --- Invalid values ----------------------------------------------------------------------

// The fixed values change the working field in place; a neighbourhood makes
// a new field from the window's, which stays as it was when that fails.
void SubstituteInvalid(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  AreaCorners a;
  if (!AskOperationArea(window, &a)) return;
  InvalidSubstitution s;
  if (!SubstituteInvalidValuesDialog(window.DataFrame(), &s.plus, &s.minus, &s.nan, &s.width,
                                     &s.height, &s.iterations, &s.minimum, &s.mode))
    return;
  wxBusyCursor busy;
  if (s.mode == SubstituteByFixedValues) {
    o.success = o.StartFromWindowData().SubstituteInvalidValues(s.plus, s.minus, s.nan, a.x1, a.y1,
                                                                a.x2, a.y2);
    return;
  }
  FrameDisabled disabled(*window.DataFrame());
  ComputationProgress progress("Substitute Invalid Values", 0);
  o.data = NeighbourhoodSubstitution(window.Data(), s, a.x1, a.y1, a.x2, a.y2, progress.Address());
}

// --- Resize ------------------------------------------------------------------------------

// The mask follows the data: enlarged, every masked pixel becomes a masked
// block; shrunk, a pixel stays masked only when its whole block was.
void Resize(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  int fx = 1, fy = 1;
  if (!Resize2DDataDialog(window.DataFrame(), &fx, &fy)) return;
  wxBusyCursor busy;
  o.refit = true;
  o.data = window.Data().Copy();
  o.success = o.data.Resize(fx, fy);
  ByteField picture = window.DisplayPicture().Copy();
  if (o.success && picture.Resize(fx, fy, false))
    o.mask = picture.ExtractMask(DisplayMasked, DisplayMasked, true);
}

// --- Tilts ---------------------------------------------------------------------------------

// The plane through three pixels, proposed from the last three crosshairs
// (the dialog's remembered points without crosshair mode).
void RemoveTilt(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  int p[6] = {-1, -1, -1, -1, -1, -1};
  if (o.canvas) o.canvas->GetCrosshairHistoryPoints(&p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
  AreaCorners a;
  if (!AskOperationArea(window, &a)) return;
  if (!ThreePointSelectionDialog(window.DataFrame(), &p[0], &p[1], &p[2], &p[3], &p[4], &p[5],
                                 window.Width() - 1, window.Height() - 1, false))
    return;
  wxBusyCursor busy;
  o.data = window.Data().RemoveLinearTilt(p[0], p[1], p[2], p[3], p[4], p[5], a.x1, a.y1, a.x2,
                                          a.y2);
}

// The plane fitted to every masked pixel of the field, subtracted in the
// area only.
void RemoveFittedTilt(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  const ByteArray mask = window.CurrentMask();
  AreaCorners a;
  if (!AskOperationArea(window, &a)) return;
  wxBusyCursor busy;
  int status = DoubleField::TiltFitOk;
  o.data = window.Data().RemoveFittedLinearTilt(mask, a.x1, a.y1, a.x2, a.y2, &status);
  if (status != DoubleField::TiltFitOk)
    ShowMessage(nullptr, FittedTiltError(status), "Error in Remove Fitted Ramp", MessageError);
}

// Frequency data take none of the commands: nothing happens there.
template <DataCommandRun run>
void OnData(CommandOutcome& o, int id) {
  if (IsNonFrequencyData2DKind(o.window.Kind())) run(o, id);
}

// clang-format off
const DataCommandRow kCommands[] = {
    {kCmdData2DAddConstant,                 OnData<WithConstant>},
    {kCmdData2DMultiplyByConstant,          OnData<WithConstant>},
    {kCmdData2DSubstituteInvalidValues,     OnData<SubstituteInvalid>},
    {kCmdData2DModulus,                     OnData<Modulus>},
    {kCmdData2DShiftMinimumTo0,             OnData<ShiftToZero<ZeroShift::Minimum>>},
    {kCmdData2DShiftMaximumTo0,             OnData<ShiftToZero<ZeroShift::Maximum>>},
    {kCmdData2DShiftAverageTo0,             OnData<ShiftToZero<ZeroShift::Average>>},
    {kCmdData2DResize,                      OnData<Resize>},
    {kCmdData2DRemoveLinearTilt,            OnData<RemoveTilt>},
    {kCmdPhaseRemoveLinearPhaseShift,       OnData<RemoveTilt>},
    {kCmdData2DRemoveFittedLinearTilt,      OnData<RemoveFittedTilt>},
    {kCmdPhaseRemoveFittedLinearPhaseShift, OnData<RemoveFittedTilt>},
};
// clang-format on

}  // namespace

DataCommandRun Arithmetic2DCommand(int id) { return FindRun(kCommands, id); }
