// The Mask menu of a data window: mask files, removing and inverting the
// mask, the mask pen, masking shapes, masking pixels by their values or as
// frequencies, writing a value into the masked pixels, and mirroring the
// mask onto itself.
//
// The mask lives in the display picture (index 255). A command that only
// adds pixels paints them into the picture at once; one that takes pixels
// away leaves a display picture made anew from the data, with the mask it
// is to receive, to the result tail.
#include <wx/utils.h>

#include <cfloat>
#include <string>
#include <vector>

#include "commands/MenuModel.h"
#include "wxkit/Shell.h"
#include "commands/CommandIds.h"
#include "rules/FileChecks.h"
#include "wxkit/ValueDialogs.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/MaskDialogs.h"
#include "forms/PointDialogs.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "documents/MaskModel.h"

namespace {

constexpr const char* kWrongMaskSize = "Cannot set Mask File. Mask File has wrong size.";
constexpr const char* kNoMaskFile = "Cannot set Mask File. The File is not a Valid Mask File.";
constexpr const char* kSaveError = "An Error Occurred while Saving the File";
constexpr const char* kPenWidthPrompt = "Please Enter a Pen Width for the Mask (Must be >0 and odd)";
constexpr const char* kBadPenWidth = "Invalid Pen Width for the Mask Entered! Must be >0 and odd!";
constexpr const char* kImageValuePrompt =
    "Please Enter the Mask Value to Write into the Image (0<=value<=255)";
constexpr const char* kDataValuePrompt = "Please Enter the Mask Value to Write into the 2D-Data";
constexpr const char* kBadImageValue = "Invalid Mask Value Entered. Value Must be >=0 and <=255";

// The texts last accepted by Substitute Masked Values, for the program run.
std::string RememberedImageValue = "255";
std::string RememberedDataValue = "invalid";

// The error is titled with the window's title and parented to its data frame.
void Refuse(DataBitmapWindow& window, const char* text) {
  ShowMessage(window.DataFrame(), text, window.DisplayTitle().c_str(), MessageError);
}

// Adds the bits to the mask of the display picture and shows it.
void AddToMask(DataBitmapWindow& window, const ByteArray& bits) {
  // ApplyMask marks pixels as masked, so this path suits commands that only add pixels. The bitmap
  // is rebuilt only when the bits are valid and applying succeeded.
  if (bits.IsOk() && window.DisplayPicture().ApplyMask(bits, DisplayMasked))
    window.RebuildBitmap(false);
}

// A display picture made anew from the window's data, without a mask.
ByteField FreshDisplay(const DataBitmapWindow& window) {
  // Image windows use their image data; other windows use their 2D data through the window's
  // mapping setting.
  if (window.Kind() == WindowKind::Image) return window.DisplayOfImage(window.ImageData());
  return window.DisplayOfData(window.Data(), window.Settings().mapping);
}

// The mask becomes the bits: the tail puts a fresh display picture with
// them into the window (a mask that loses pixels cannot be painted).
void ReplaceMask(CommandOutcome& o, ByteArray&& bits) {
  // If the fresh display cannot be made, neither display nor mask is set, and the window keeps its
  // old mask.
  ByteField display = FreshDisplay(o.window);
  if (!display.IsOk()) return;
  o.display = std::move(display);
  o.mask = std::move(bits);
}

// The pen's footprint at every point, shown at once.
void PaintPen(DataBitmapWindow& window, const point* points, int count) {
  PixelSpan changed;
  // Only the span that PaintPenAlong reports as changed is redrawn, and nothing is redrawn when it
  // reports no change.
  if (PaintPenAlong(window.DisplayPicture(), window.Settings().pen, points, count, &changed))
    window.UpdateBitmapRect(changed.x, changed.y, changed.w, changed.h);
}

std::vector<point> PointsOf(const PointList& list) {
  std::vector<point> points;
  // An invalid list gives no points; otherwise the first two entries of each row are x and y.
  for (int i = 0; list.IsOk() && i < list.Height(); ++i) points.push_back({list[i][0], list[i][1]});
  return points;
}

// --- Mask files --------------------------------------------------------------------------

void AddMaskFile(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  NewString name;  // no name: the selector asks
  // The window's file name is handed to the constructor along with the empty name.
  ByteArray bits(&name, window.FileName());
  if (!bits.IsOk()) {
    // A file was opened but held no mask (cancel and refused names keep
    // their text, the refusal has been shown).
    if (name.IsNull()) Refuse(window, kNoMaskFile);
    return;
  }
  wxBusyCursor busy;
  // A mask of another size, or one the picture refuses, is reported as having the wrong size.
  if (!bits.FitsSize(window.Width(), window.Height()) ||
      !window.DisplayPicture().ApplyMask(bits, DisplayMasked)) {
    Refuse(window, kWrongMaskSize);
    return;
  }
  window.RebuildBitmap(false);
}

void SaveMask(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  // The current mask is written through SaveFileCheck, starting from the window's file name and
  // using a filter chosen from the bits. Only a failed write is reported, titled by the file's
  // base name; other results end silently.
  const ByteArray bits = window.CurrentMask();
  NewString name = NewString::Copy(window.FileName());
  const SaveResult result = SaveFileCheck(window.DataFrame(), &name, MaskSaveFilter(bits),
                                          [&bits](FILE* file, const char*) { return bits.Write(file); });
  // The old file under the name is kept when writing failed.
  if (result == SaveResult::WriteFailed)
    ShowMessage(window.DataFrame(), kSaveError, GetBaseName(name.CStr()).CStr(), MessageError);
}

// --- Taking pixels away ----------------------------------------------------------------

void RemoveOrInvert(CommandOutcome& o, int id) {
  DataBitmapWindow& window = o.window;
  int x1, y1, x2, y2;
  // Nothing happens when the window supplies no mask area. Clearing or inverting inside the
  // inclusive rectangle can take pixels away, so the changed copy goes through ReplaceMask rather
  // than being painted. The window width is passed as the row length.
  if (!window.GetMaskArea(&x1, &y1, &x2, &y2)) return;
  wxBusyCursor busy;
  ByteArray bits = window.CurrentMask();
  const bool done = id == kCmdMaskRemoveMask ? bits.ClearRect(x1, y1, x2, y2, window.Width())
                                             : bits.InvertRect(x1, y1, x2, y2, window.Width());
  if (done) ReplaceMask(o, std::move(bits));
}

// --- The mask pen ----------------------------------------------------------------------

void ShowPenSettings(CommandOutcome& o) {
  if (o.canvas) o.canvas->RefreshStatus();
}

void ChoosePenShape(CommandOutcome& o, int id) {
  // The shape is stored in the window's settings, and the two menu check marks are kept opposite;
  // the canvas status then shows the new pen.
  const bool square = id == kCmdMaskSquarePenEnabled;
  o.window.Settings().pen.square = square;
  if (MenuSwitch* bar = ShellMenuBar()) {
    bar->Check(kCmdMaskSquarePenEnabled, square);
    bar->Check(kCmdMaskCircularPenEnabled, !square);
  }
  ShowPenSettings(o);
}

void ChoosePenWidth(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  const std::string title = window.DisplayTitle();
  // The current width is offered as the starting text. Cancel leaves it unchanged, and text that
  // PenWidthFromText rejects is refused while the width stays.
  const std::string start = std::to_string(window.Settings().pen.width);
  const NewString text = ThisGetTextFromUser(window.DataFrame(), kPenWidthPrompt, title.c_str(),
                                             start.c_str(), kValueDialogWithCancel | 1);
  if (text.IsNull()) return;
  const std::optional<int> width = PenWidthFromText(text.CStr());
  if (!width) {
    Refuse(window, kBadPenWidth);
    return;
  }
  window.Settings().pen.width = *width;
  ShowPenSettings(o);
}

// --- Shapes ------------------------------------------------------------------------------

void MaskLine(CommandOutcome& o, int) {
  int x1, y1, x2, y2;
  // The line comes from the canvas or is asked for; the pen is stamped at each Bresenham point
  // from one end to the other.
  if (!o.canvas || !o.canvas->GetLineOrAsk(&x1, &y1, &x2, &y2)) return;
  wxBusyCursor busy;
  const txVector<point> line = BresenhamLine(x1, y1, x2, y2);
  PaintPen(o.window, line.data, line.count);
}

void MaskSelectedPoints(CommandOutcome& o, int) {
  if (!o.canvas) return;
  const SelectionModel& selection = o.canvas->Selection();
  std::vector<point> points;
  // In crosshair mode with a point set, only that point is painted; otherwise every selected point
  // is painted, possibly none.
  if (selection.Mode() == DrawMode::Crosshair && selection.HasCrosshairPoint()) {
    point p;
    selection.GetCrosshairPoint(&p.x, &p.y);
    points.push_back(p);
  } else {
    points = PointsOf(o.canvas->GetSelectedPoints());
  }
  PaintPen(o.window, points.data(), static_cast<int>(points.size()));
}

void MaskArea(CommandOutcome& o, int id) {
  int x1, y1, x2, y2;
  if (!o.canvas || !o.canvas->GetRectangleOrAsk(&x1, &y1, &x2, &y2)) return;
  // The rectangle is inclusive: x1 = 10 and x2 = 19 mask a square 10 pixels wide. Outside masks
  // the squares that OutsideAreaSquares returns for the rest of the picture.
  if (id == kCmdMaskInsideArea) {
    o.canvas->MaskSquare(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    return;
  }
  for (const PixelSpan& s : OutsideAreaSquares(o.window.Width(), o.window.Height(), x1, y1, x2, y2))
    o.canvas->MaskSquare(s.x, s.y, s.w, s.h);
}

void MaskPolygon(CommandOutcome& o, int) {
  if (!o.canvas) return;
  const PointList points = o.canvas->GetSelectedPoints();
  // A polygon is masked only when at least one point is selected.
  if (points.IsOk() && points.Height() > 0) o.canvas->MaskPolygon(points);
}

void MaskCircle(CommandOutcome& o, int) {
  DataBitmapCanvas* canvas = o.canvas;
  if (!canvas) return;
  DataBitmapWindow& window = o.window;
  int c[6];
  // The three points of the crosshair history are the dialog's starting values, given as six
  // coordinates, x then y for each point.
  canvas->GetCrosshairHistoryPoints(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
  // Frequency data are shown and entered about the zero frequency.
  const bool centred = window.Kind() == WindowKind::Frequency;
  int xmax = window.Width() - 1;
  int ymax = window.Height() - 1;
  // For frequency windows the points are converted to user coordinates and bounded by half the
  // size, so a width of 256 gives xmax 128. After OK they are converted back before the canvas
  // draws the circle.
  if (centred) {
    for (int i = 0; i < 6; i += 2) canvas->ToUserCoordinates(&c[i], &c[i + 1]);
    xmax = window.Width() / 2;
    ymax = window.Height() / 2;
  }
  if (!ThreePointSelectionDialog(window.DataFrame(), &c[0], &c[1], &c[2], &c[3], &c[4], &c[5],
                                 xmax, ymax, centred))
    return;
  if (centred)
    for (int i = 0; i < 6; i += 2) canvas->FromUserCoordinates(&c[i], &c[i + 1]);
  canvas->MaskCircleThroughPoints(c[0], c[1], c[2], c[3], c[4], c[5]);
}

// --- Frequencies ---------------------------------------------------------------------

void MaskZeroFrequency(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  // The zero frequency is the centre pixel, so a 256 × 128 picture gives (128, 64). Only that
  // pixel is redrawn, and only when MaskPixel reports a change.
  const int x = window.Width() / 2;
  const int y = window.Height() / 2;
  if (window.DisplayPicture().MaskPixel(x, y)) window.UpdateBitmapRect(x, y, 1, 1);
}

void MaskNyquistFrequencies(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  ByteField& picture = window.DisplayPicture();
  const int w = window.Width();
  const int h = window.Height();
  // The outermost rows and columns are masked, and the whole picture is redrawn once afterwards.
  for (int x = 0; x < w; ++x) {
    picture.MaskPixel(x, 0);
    picture.MaskPixel(x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    picture.MaskPixel(0, y);
    picture.MaskPixel(w - 1, y);
  }
  window.UpdateBitmapRect(0, 0, w, h);
}

// --- Masking by value ------------------------------------------------------------------

const ByteField* ImageOf(const DataBitmapWindow& window) {
  // Null for non-image windows, so ValueMaskBits takes the 2D-data branches for them.
  return window.Kind() == WindowKind::Image ? &window.ImageData() : nullptr;
}

void MaskByValue(CommandOutcome& o, int id) {
  DataBitmapWindow& window = o.window;
  int x1, y1, x2, y2;
  if (!window.GetMaskArea(&x1, &y1, &x2, &y2)) return;
  ByteArray bits;
  // Masking by value only adds pixels, so the bits are painted at once; a cancelled dialog changes
  // nothing.
  if (ValueMaskBits(window.DataFrame(), window, id, x1, y1, x2, y2, &bits)) AddToMask(window, bits);
}

void SubstituteMaskedValues(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  int x1, y1, x2, y2;
  if (!window.GetMaskArea(&x1, &y1, &x2, &y2)) return;
  const bool isImage = window.Kind() == WindowKind::Image;
  // Images and 2D data each keep their own last text, which is offered as the starting value.
  std::string& remembered = isImage ? RememberedImageValue : RememberedDataValue;
  const std::string title = window.DisplayTitle();
  const NewString text =
      ThisGetTextFromUser(window.DataFrame(), isImage ? kImageValuePrompt : kDataValuePrompt,
                          title.c_str(), remembered.c_str(), kValueDialogWithCancel | 1);
  if (text.IsNull()) return;
  wxBusyCursor busy;
  // The masked pixels inside the mask area.
  const ByteArray bits =
      window.DisplayPicture().ExtractMask(x1, y1, x2, y2, DisplayMasked, DisplayMasked, true);
  // An image value that ImageMaskValue rejects is refused and not remembered. An accepted text is
  // remembered, and the outcome records whether the substitution succeeded.
  if (isImage) {
    const std::optional<double> value = ImageMaskValue(text.CStr());
    if (!value) {
      Refuse(window, kBadImageValue);
      return;
    }
    remembered = text.CStr();
    o.success = o.StartFromWindowImage().SubstituteMaskedValues(bits, *value);
    return;
  }
  // "invalid" is a value here: no report of an invalid conversion.
  const double value = Atod(text.CStr());
  // For 2D data any text is accepted and remembered, and the result of Atod is used as it is.
  remembered = text.CStr();
  o.success = o.StartFromWindowData().SubstituteMaskedValues(bits, value);
}

// --- Mirroring the mask --------------------------------------------------------------

using Pairing = bool (ByteArray::*)(int width, int height, bool maskPriority);

// Each row names the ByteArray member that pairs mask pixels by width and height, and whether the
// mask or the image wins.
struct MirrorRow {
  int id;
  Pairing pairing;
  bool maskPriority;
};

const MirrorRow kMirrors[] = {
    {kCmdMaskMirrorHMaskPriority, &ByteArray::MirrorMaskHorizontally, true},
    {kCmdMaskMirrorHImagePriority, &ByteArray::MirrorMaskHorizontally, false},
    {kCmdMaskMirrorVMaskPriority, &ByteArray::MirrorMaskVertically, true},
    {kCmdMaskMirrorVImagePriority, &ByteArray::MirrorMaskVertically, false},
    {kCmdMaskSymmetrizeMaskPriority, &ByteArray::SymmetrizeMask, true},
    {kCmdMaskSymmetrizeImagePriority, &ByteArray::SymmetrizeMask, false},
};

void MirrorMask(CommandOutcome& o, int id) {
  for (const MirrorRow& row : kMirrors) {
    if (row.id != id) continue;
    DataBitmapWindow& window = o.window;
    ByteArray bits = window.CurrentMask();
    if (row.maskPriority) {
      // Only pixels are added: painted at once.
      if ((bits.*row.pairing)(window.Width(), window.Height(), true)) AddToMask(window, bits);
      return;
    }
    // With image priority, pixels may leave the mask, so the result goes through ReplaceMask; an
    // id that is not in kMirrors does nothing.
    wxBusyCursor busy;
    if ((bits.*row.pairing)(window.Width(), window.Height(), false))
      ReplaceMask(o, std::move(bits));
    return;
  }
}

// --- The table -----------------------------------------------------------------------

using MaskRun = void (*)(CommandOutcome& o, int id);

struct MaskRow {
  int id;
  // The window kinds that the command serves; RunMaskRow checks it before running.
  MaskWindows windows;
  MaskRun run;
};

// clang-format off
const MaskRow kRows[] = {
    {kCmdMaskAddMaskFile,             MaskWindows::ImagesAndData,    AddMaskFile},
    {kCmdMaskSaveMask,                MaskWindows::ImagesAndData,    SaveMask},
    {kCmdMaskRemoveMask,              MaskWindows::ImagesAndData,    RemoveOrInvert},
    {kCmdMaskInvertMask,              MaskWindows::ImagesAndData,    RemoveOrInvert},
    {kCmdMaskSquarePenEnabled,        MaskWindows::ImagesAndData,    ChoosePenShape},
    {kCmdMaskCircularPenEnabled,      MaskWindows::ImagesAndData,    ChoosePenShape},
    {kCmdMaskPenWidth,                MaskWindows::ImagesAndData,    ChoosePenWidth},
    {kCmdMaskLine,                    MaskWindows::ImagesAndData,    MaskLine},
    {kCmdMaskSelectedPoints,          MaskWindows::ImagesAndData,    MaskSelectedPoints},
    {kCmdMaskOutsideArea,             MaskWindows::ImagesAndData,    MaskArea},
    {kCmdMaskInsideArea,              MaskWindows::ImagesAndData,    MaskArea},
    {kCmdMaskPolygon,                 MaskWindows::ImagesAndData,    MaskPolygon},
    {kCmdMaskCircle,                  MaskWindows::ImagesAndData,    MaskCircle},
    {kCmdMaskMinimalValues,           MaskWindows::Values,           MaskByValue},
    {kCmdMaskMaximalValues,           MaskWindows::Values,           MaskByValue},
    {kCmdMaskInvalidValues,           MaskWindows::NonFrequencyData, MaskByValue},
    {kCmdMaskInterval,                MaskWindows::Values,           MaskByValue},
    {kCmdMaskZeroFrequency,           MaskWindows::FrequencyData,    MaskZeroFrequency},
    {kCmdMaskNyquistFrequencies,      MaskWindows::FrequencyData,    MaskNyquistFrequencies},
    {kCmdMaskSubstituteMaskedValues,  MaskWindows::Values,           SubstituteMaskedValues},
    {kCmdMaskMirrorHMaskPriority,     MaskWindows::ImagesAndData,    MirrorMask},
    {kCmdMaskMirrorHImagePriority,    MaskWindows::ImagesAndData,    MirrorMask},
    {kCmdMaskMirrorVMaskPriority,     MaskWindows::ImagesAndData,    MirrorMask},
    {kCmdMaskMirrorVImagePriority,    MaskWindows::ImagesAndData,    MirrorMask},
    {kCmdMaskSymmetrizeMaskPriority,  MaskWindows::ImagesAndData,    MirrorMask},
    {kCmdMaskSymmetrizeImagePriority, MaskWindows::ImagesAndData,    MirrorMask},
};
// clang-format on

}  // namespace

// Fills *bits from the rectangle for the three value commands and returns true. It returns false
// on Cancel in a dialog and for any other id, leaving *bits untouched.
bool ValueMaskBits(wxWindow* parent, const DataBitmapWindow& window, int id, int x1, int y1,
                   int x2, int y2, ByteArray* bits) {
  const ByteField* image = ImageOf(window);
  // Minimal and maximal values use the image when there is one, and the 2D data otherwise.
  if (id == kCmdMaskMinimalValues || id == kCmdMaskMaximalValues) {
    wxBusyCursor busy;
    *bits = ExtremeValueMask(image, &window.Data(), x1, y1, x2, y2, id == kCmdMaskMaximalValues);
  } else if (id == kCmdMaskInvalidValues) {
    int plus = 0, minus = 0, nan = 0;
    if (!MaskInvalidValuesDialog(parent, &plus, &minus, &nan)) return false;
    wxBusyCursor busy;
    *bits = window.Data().MaskInvalidValues(x1, y1, x2, y2, plus != 0, minus != 0, nan != 0);
  } else if (id == kCmdMaskInterval) {
    double first = 0.0, second = 0.0;
    int mode = 0;
    // The interval dialog is bounded by 0 to 255 for images and by ±DBL_MAX for 2D data; mode 1 is
    // passed on as a flag.
    const double low = image ? 0.0 : -DBL_MAX;
    const double high = image ? 255.0 : DBL_MAX;
    if (!MaskIntervalDialog(parent, &first, &second, &mode, low, high)) return false;
    wxBusyCursor busy;
    *bits = image ? ImageIntervalMask(*image, x1, y1, x2, y2, first, second, mode == 1)
                  : window.Data().MaskInterval(x1, y1, x2, y2, first, second, mode == 1);
  } else {
    return false;
  }
  return true;
}

namespace {

// Runs the row of the id in a window the command serves; nothing happens
// in any other.
void RunMaskRow(CommandOutcome& outcome, int id) {
  // The row is dereferenced unchecked, which relies on MaskCommand handing out RunMaskRow only for
  // ids present in kRows. In a window kind the row does not serve, the command does nothing.
  const MaskRow& row = *FindRow(kRows, id);
  if (ServesWindow(row.windows, outcome.window.Kind())) row.run(outcome, id);
}

}  // namespace

// Null for ids outside kRows.
DataCommandRun MaskCommand(int id) { return FindRow(kRows, id) ? RunMaskRow : nullptr; }
