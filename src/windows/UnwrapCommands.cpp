// The Phase menu of the data window: fringe orders by a scan or from a
// file (the window becomes a step function), the settings of the
// interactive sub-scans, the step function applied, the one-step unwrapping
// through the unwrap driver, and the conversions between phase, wrapped
// phase and fringe images.
#include <wx/utils.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "wxkit/Shell.h"
#include "wxkit/ValueDialogs.h"
#include "commands/CommandIds.h"
#include "data/FileTypes.h"
#include "data/ImageFiles.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/InterferogramDialog.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/UnwrapDriver.h"
#include "documents/PhaseUnwrapping.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// --- The window's kind changes ------------------------------------------------------

// After fringe orders came or went: title prefix and extension follow the
// kind, the window counts as a new unsaved document, the status line and
// the menus follow.
void AfterKindChange(DataBitmapWindow& window) {
  const NewString name = NewString::Copy(window.FileName());
  window.SetFileName(name.CStr(), true);
  window.SetSaved(false);
  window.SetNamed(false);
  window.DataCanvas()->RefreshStatus();
  window.DataFrame()->RefreshMenus();
}

// The orders become the window's image data, shown with the mask and the
// palette: the window is a step function.
void ShowFringeOrders(DataBitmapWindow& window, ByteField&& orders, const ByteArray& mask,
                      const Palette& palette) {
  ByteField display = orders.Copy();
  if (!display.IsOk()) return;
  display.ApplyMask(mask, DisplayMasked);
  window.ImageData() = std::move(orders);
  window.DisplayPicture() = std::move(display);
  window.DisplayPalette() = palette;
  window.RebuildBitmap(false);
  AfterKindChange(window);
}

void ScanFringeOrdersCommand(CommandOutcome& o, int id) {
  DataBitmapWindow& window = o.window;
  const bool spiral = id == kCmdPhaseSpiralScanMethod;
  const PointList points = window.GetScanStartPoints();
  if (PointCount(points) == 0) return;
  wxBusyCursor busy;
  const ByteArray mask = ScanMask(window.Data(), window.CurrentMask());
  ByteField orders = ScanFringeOrders(window.Data(), points, mask, PhaseJumpValue, spiral);
  if (!orders.IsOk()) return;
  ShowFringeOrders(window, std::move(orders), mask, BuiltInPalette(PaletteOrder));
}

void AddStepFunction(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  static int filterIndex = 0;
  NewString name;
  DataBitmapFrame* frame = window.DataFrame();
  FilePtr file(OpenFileCheck(frame, &name, &filterIndex, "256 Colour Palette Bitmap (*.bmp)|*.bmp",
                             "rb", window.FileName()));
  if (!file.Get()) return;
  wxBusyCursor busy;
  const NewString shortName = GetBaseName(name.CStr());
  if (ThisFileReadId(file.Get()) != FileCode::BmpFile) {
    ShowMessage(frame, "Filetype Not Supported", shortName.CStr(), MessageError);
    return;
  }
  std::rewind(file.Get());
  int width = 0, height = 0;
  bool grey = false;
  Palette palette;  // grey (type 1) until the file brings colours
  unsigned char** rows = ReadBmpStream(file.Get(), &width, &height, &grey, &palette);
  if (!rows) {
    ShowMessage(frame, "Cannot Open BMP-File", shortName.CStr(), MessageError);
    return;
  }
  // An 8-bit file has a grey or a colour table; a true-colour one leaves
  // the palette alone.
  const bool eightBit = grey || palette.type == 0;
  ByteField orders(rows, width, height);
  tFreeMatrix(&rows);
  if (!eightBit || !orders.IsOk() || width != window.Width() || height != window.Height()) {
    ShowMessage(frame, "Selected Order File Cannot be Applied to Data Field",
                window.DisplayTitle().c_str(), MessageError);
    return;
  }
  // The pixel values are the orders as they stand; the file's palette only
  // shows them.
  ShowFringeOrders(window, std::move(orders), window.CurrentMask(), palette);
}

void RemoveStepFunction(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  wxBusyCursor busy;
  window.ImageData().Reset();
  window.DisplayPalette() = BuiltInPalette(PaletteGrey);
  window.UpdateDataDisplay();
  AfterKindChange(window);
}

// A jump value that is no usable number is reported and leaves the old one.
void SetJumpValue(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  char current[40];
  if (PhaseJumpValue == kPi)
    std::snprintf(current, sizeof current, "Pi");
  else
    std::snprintf(current, sizeof current, "%.16g", PhaseJumpValue);
  const NewString text =
      ThisGetTextFromUser(window.DataFrame(), "Enter a New Jump Value for Phase Order Determination",
                          window.DisplayTitle().c_str(), current, 1 | kValueDialogWithCancel);
  if (text.IsNull()) return;
  const double value = vAtod(text.CStr());
  if (IsValidValue(value) && !IsMinMaxMarker(value)) PhaseJumpValue = value;
}

void ChooseSubScan(CommandOutcome& o, int id) {
  DataBitmapWindow& window = o.window;
  const bool scan2D = id == kCmdPhaseSubScan2DEnabled;
  window.Settings().subScan2D = scan2D;
  CheckMenuItem(kCmdPhaseSubScan2DEnabled, scan2D);
  CheckMenuItem(kCmdPhaseSubScanSpiralEnabled, !scan2D);
  window.DataCanvas()->RefreshStatus();
}

// --- Results for the tail -------------------------------------------------------------

// A picture of 2D data over a fixed range with the window's mask.
ByteField MaskedDisplay(const DataBitmapWindow& window, const DoubleField& data, double low,
                        double high) {
  ByteField display = data.ToDisplayImage(low, high);
  window.CarryMask(display, nullptr);
  return display;
}

void UnwrapWithStepFunction(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  PointList points = window.GetScanStartPoints();
  const int n = PointCount(points);
  if (n == 0) return;
  DoubleArray phases(0.0, n);
  if (!window.EditPointValues(points, phases)) return;
  if (PointCount(points) == 0) return;
  if (const int bad = FirstInvalidStartPhase(points, phases)) {
    const std::string text = "Invalid Phase z at Startpoint " + std::to_string(bad);
    ShowMessage(window.DataFrame(), text.c_str(), "Unwrap Startpoint Error", MessageError);
    return;
  }
  wxBusyCursor busy;
  bool shifted = false;
  DoubleField phase =
      UnwrapWithOrders(window.Data(), window.ImageData(), points, phases, &shifted);
  // A single start point without an order cannot give the phase its value:
  // nothing is shown but the error.
  if (!phase.IsOk() || !shifted) {
    o.success = false;
    return;
  }
  o.display = UnwrappedPhaseDisplay(phase, nullptr);
  o.data = std::move(phase);
  o.palette = BuiltInPalette(PalettePhax);
}

void InterferogramFromMod2Pi(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  const DoubleField& data = window.Data();
  // The phase shift starts at the value under a placed crosshair.
  double shift = 0.0;
  int x = -1, y = -1;
  if (window.Canvas()->Selection().GetCrosshairPoint(&x, &y) && data.ContainsPoint(x, y) &&
      IsValidValue(data[y][x]))
    shift = data[y][x] / kRadiansPerDegree;
  int low = 0, high = 255;
  if (!InterferogramDialog(window.DataFrame(), &low, &high, &shift, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr))
    return;
  wxBusyCursor busy;
  o.image = data.InterferogramFromMod2Pi(low, high, 1.0, shift);
  o.display = o.image.ToDisplayImage(0, 255);
  window.CarryMask(o.display, nullptr);
  o.palette = BuiltInPalette(PaletteGrey);
}

void InterferogramFromPhase(CommandOutcome& o, int) {
  wxBusyCursor busy;
  ByteArray invalid;
  o.image = o.window.Data().InterferogramFromPhase(0, invalid);
  o.display = o.image.ToDisplayImage(0, 255);
  o.window.CarryMask(o.display, nullptr);
  if (o.display.IsOk() && invalid.IsOk()) o.display.ApplyMask(invalid, DisplayMasked);
  o.palette = BuiltInPalette(PaletteGrey);
}

void Mod2PiFromPhase(CommandOutcome& o, int) {
  int x = 0, y = 0;
  if (!o.window.GetZeroPhasePoint(&x, &y)) return;
  wxBusyCursor busy;
  o.data = o.window.Data().Mod2PiFromPhase(x, y);
  o.display = MaskedDisplay(o.window, o.data, -kPi, kPi);
  o.palette = BuiltInPalette(PaletteGrey);
}

// The one-step methods leave the result to the tail; a failure has been
// told where there is something to tell. The driver refuses a window
// without wrapped phase itself.
void UnwrapInOneStep(CommandOutcome& o, int method) {
  ByteArray noMask;
  UnwrapPhaseByMethod(o.window.DataFrame(), true, noMask, method, o.data, o.display, o.palette);
}

// A command of the windows of one kind: nothing in any other.
template <WindowKind kind, DataCommandRun run>
void In(CommandOutcome& o, int id) {
  if (o.window.Kind() == kind) run(o, id);
}

constexpr WindowKind kMod2Pi = WindowKind::PhaseMod2Pi;
constexpr WindowKind kSteps = WindowKind::StepFunction;
constexpr WindowKind kPhase = WindowKind::Phase;

// clang-format off
const DataCommandRow kCommands[] = {
    {kCmdPhase2DScanMethod,                    In<kMod2Pi, ScanFringeOrdersCommand>},
    {kCmdPhaseSpiralScanMethod,                In<kMod2Pi, ScanFringeOrdersCommand>},
    {UnwrapSpiralInOneStep,                    UnwrapInOneStep},
    {kCmdPhaseSetPhaseJumpValueForScanMethods, In<kSteps, SetJumpValue>},
    {kCmdPhaseSubScan2DEnabled,                ChooseSubScan},
    {kCmdPhaseSubScanSpiralEnabled,            ChooseSubScan},
    {kCmdPhaseAddStepFunction,                 In<kMod2Pi, AddStepFunction>},
    {kCmdPhaseRemoveStepFunction,              In<kSteps, RemoveStepFunction>},
    {kCmdPhaseUnwrapWithStepFunction,          In<kSteps, UnwrapWithStepFunction>},
    {UnwrapNearestNeighbour,                   UnwrapInOneStep},
    {UnwrapMinimumCostMatching,                UnwrapInOneStep},
    {UnwrapLocalMinimumCostMatching,           UnwrapInOneStep},
    {UnwrapLeastSquaresDct,                    UnwrapInOneStep},
    {kCmdPhaseInterferogramFrom2DMod2PiData,   In<kMod2Pi, InterferogramFromMod2Pi>},
    {kCmdPhaseInterferogramFrom2DPhaseData,    In<kPhase, InterferogramFromPhase>},
    {kCmdPhaseMod2PiFrom2DPhaseData,           In<kPhase, Mod2PiFromPhase>},
};
// clang-format on

}  // namespace

DataCommandRun UnwrappingCommand(int id) { return FindRun(kCommands, id); }
