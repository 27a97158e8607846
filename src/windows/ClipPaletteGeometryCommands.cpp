// Clip, palette, rotation and mirror (Edit and View menus): commands that
// change what is shown or cut a piece out without computing new values.
// Clip opens the selected rectangle in a new window; the palette commands
// recolour the picture or draw it anew over another display range; the
// rotations and mirrors turn data, image data and picture (mask included)
// together. The zoom commands only choose the factor: the result tail opens
// the zoom window.
#include <wx/utils.h>

#include "commands/CommandIds.h"
#include "commands/GeometryTurns.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/SelectPaletteDialog.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "documents/Data1DModel.h"

namespace {

// --- Clip ----------------------------------------------------------------------------

// The window of the clipped fields, by the source's kind; null when the
// clips needed are missing.
DataBitmapWindow* ClipWindow(DataBitmapWindow& source, DoubleField& data, ByteField& image,
                             ByteField& display) {
  const WindowKind kind = source.Kind();
  const Palette& palette = source.DisplayPalette();
  if (kind == WindowKind::StepFunction) {
    if (!data.IsOk() || !image.IsOk() || !display.IsOk()) return nullptr;
    auto* made = new DataBitmapWindow(std::move(data), std::move(display), nullptr, palette);
    // The fringe orders make it a step function too.
    if (made->IsOk()) made->ImageData() = std::move(image);
    return made;
  }
  if (IsNonFrequencyData2DKind(kind) && data.IsOk() && display.IsOk())
    return new DataBitmapWindow(std::move(data), std::move(display), nullptr, palette);
  if (kind == WindowKind::Image && image.IsOk() && display.IsOk())
    return new DataBitmapWindow(std::move(image), std::move(display), nullptr, palette);
  if (kind == WindowKind::Picture && display.IsOk())
    return new DataBitmapWindow(ByteField(), std::move(display), nullptr, palette);
  return nullptr;
}

void Clip(CommandOutcome& outcome, int) {
  DataBitmapWindow& source = outcome.window;
  if (source.Kind() == WindowKind::Frequency || !outcome.canvas) return;
  int x1, y1, x2, y2;
  if (!outcome.canvas->GetRectangleOrAsk(&x1, &y1, &x2, &y2)) return;
  const int w = x2 - x1 + 1;
  const int h = y2 - y1 + 1;
  wxBusyCursor busy;
  // Each clip is empty when its field is (or the rectangle does not fit).
  DoubleField data = source.Data().IsOk() ? source.Data().Clip(x1, y1, w, h) : DoubleField();
  ByteField image = source.ImageData().IsOk() ? source.ImageData().Clip(x1, y1, w, h) : ByteField();
  ByteField display = source.DisplayPicture().Clip(x1, y1, w, h);
  DataBitmapWindow* made = ClipWindow(source, data, image, display);
  if (!made) return;
  if (made->IsOk()) {
    // An unnamed file beside the source, with the extension of its kind.
    made->SetFileName(GetDirectory(source.FileName()).CStr(), true);
    made->Settings().displayLow = source.Settings().displayLow;
    made->Settings().displayHigh = source.Settings().displayHigh;
  }
  outcome.newDataWindow = made;
}

// --- Palette -----------------------------------------------------------------------------
// What is shown is no part of the document: a new palette or display range
// leaves the window's saved flag as it was, so that changes not yet saved
// are still asked about when the window closes.

// The picture shown through another palette; the window's own palette is
// left as it was.
void PreviewPalette(DataBitmapWindow& window, const Palette& palette) {
  const Palette own = window.DisplayPalette();
  window.DisplayPalette() = palette;
  window.RebuildBitmap(false);
  window.DisplayPalette() = own;
}

// The mapping range is asked only where the picture follows the linear
// ramp of the display range.
bool OffersMapping(const DataBitmapWindow& window) {
  const WindowKind kind = window.Kind();
  if (kind == WindowKind::Image) return true;
  return IsNonFrequencyData2DKind(kind) && window.Settings().mapping == MappingLinear;
}

// The display range of 2D data after the user's mapping values: the MIN
// and MAX markers stand for the data's extremes; a minimum above the
// maximum falls back to the full range.
void SettleDataRange(const DoubleField& data, double* low, double* high) {
  if (IsMinMarker(*low)) *low = data.GetMinimum();
  if (IsMaxMarker(*high)) *high = data.GetMaximum();
  if (!IsMaxMarker(*low) && !IsMinMarker(*high) && *low > *high) {
    *low = data.GetMinimum();
    *high = data.GetMaximum();
  }
}

// The same for an image, whose range is limited to the grey values.
void SettleImageRange(const ByteField& image, double* low, double* high) {
  const double smallest = image.GetMinimum(nullptr, nullptr);
  const double largest = image.GetMaximum(nullptr, nullptr);
  if (IsMinMarker(*low)) *low = smallest;
  if (IsMaxMarker(*high)) *high = largest;
  if (*low < 0.0) *low = 0.0;
  if (*high > 255.0) *high = 255.0;
  if (*low > *high) {
    *low = smallest;
    *high = largest;
  }
}

// kCmdViewChangeColourPalette asks for the palette (and the display range); kCmdRedraw, which
// the canvas sends after a copied palette, only shows it.
void ChangePalette(CommandOutcome& outcome, int id) {
  const bool ask = id == kCmdViewChangeColourPalette;
  DataBitmapWindow& window = outcome.window;
  DataWindowSettings& settings = window.Settings();
  double low = settings.displayLow;
  double high = settings.displayHigh;
  const bool mapping = OffersMapping(window);
  if (ask) {
    const PalettePreview preview = [&window](const Palette& p) { PreviewPalette(window, p); };
    const bool accepted =
        SelectPaletteDialog(window.DataFrame(), preview, &window.DisplayPalette(),
                            mapping ? &low : nullptr, mapping ? &high : nullptr) == 1;
    if (!accepted) {
      // The picture through the window's own palette again.
      wxBusyCursor busy;
      window.RebuildBitmap(false);
      return;
    }
  }
  wxBusyCursor busy;
  const bool sameRange = low == settings.displayLow && high == settings.displayHigh;
  if (!mapping || (ask && sameRange)) {
    window.RebuildBitmap(false);
    return;
  }
  if (window.Kind() == WindowKind::Image) {
    SettleImageRange(window.ImageData(), &low, &high);
    settings.displayLow = low;
    settings.displayHigh = high;
    window.UpdateImageDisplay();
  } else {
    SettleDataRange(window.Data(), &low, &high);
    settings.displayLow = low;
    settings.displayHigh = high;
    window.UpdateDataDisplay();
  }
}

void ExtendPalette(CommandOutcome& outcome, int) {
  DataBitmapWindow& window = outcome.window;
  DataWindowSettings& settings = window.Settings();
  wxBusyCursor busy;
  if (window.Kind() == WindowKind::Image) {
    settings.displayLow = window.ImageData().GetMinimum(nullptr, nullptr);
    settings.displayHigh = window.ImageData().GetMaximum(nullptr, nullptr);
    window.UpdateImageDisplay();
  } else if (IsNonFrequencyData2DKind(window.Kind())) {
    settings.displayLow = window.Data().GetMinimum();
    settings.displayHigh = window.Data().GetMaximum();
    window.UpdateDataDisplay();
  }
}

void InvertPalette(CommandOutcome& outcome, int) {
  DataBitmapWindow& window = outcome.window;
  if (window.Kind() == WindowKind::Image) return;
  wxBusyCursor busy;
  if (window.DisplayPicture().InvertPalette()) window.RebuildBitmap(false);
}

// --- Rotation and mirror ------------------------------------------------------------------

// Data, image data and picture (with its mask) turned by the same
// operation. The new fields are made first and put in only when every one
// of them succeeded, so a window short of memory keeps all of its fields.
void TurnWindow(CommandOutcome& outcome, int id) {
  const GeometryTurn& row = *FindGeometryTurn(id);
  DataBitmapWindow& window = outcome.window;
  if (window.Kind() == WindowKind::Frequency) return;
  if (row.commandId == kCmdRotate90DegLeft) ProtocolPrintf("\n Rotating");
  wxBusyCursor busy;
  DoubleField data = window.Data().Copy();
  ByteField image = window.ImageData().Copy();
  ByteField display = window.DisplayPicture().Copy();
  if (window.Data().IsOk() && !(data.IsOk() && (data.*row.data)())) return;
  if (window.ImageData().IsOk() && !(image.IsOk() && (image.*row.bytes)())) return;
  if (!display.IsOk() || !(display.*row.bytes)()) return;
  const bool refit = row.swapsSides && window.Width() != window.Height();
  window.Data() = std::move(data);
  window.ImageData() = std::move(image);
  window.DisplayPicture() = std::move(display);
  window.RebuildBitmap(refit);
  window.SetSaved(false);
}

// --- Zoom -----------------------------------------------------------------------------------

// The zoom window itself is opened by the result tail.
void ChooseZoom(CommandOutcome& outcome, int id) { outcome.zoomFactor = ZoomFactorOfCommand(id); }

// clang-format off
const DataCommandRow kCommands[] = {
    {kCmdEditClip,                Clip},
    {kCmdViewChangeColourPalette, ChangePalette},
    {kCmdRedraw,                  ChangePalette},
    {kCmdViewExtendPalette,       ExtendPalette},
    {kCmdViewInvertPalette,       InvertPalette},
};
// clang-format on

}  // namespace

DataCommandRun ClipPaletteGeometryCommand(int id) {
  if (ZoomFactorOfCommand(id) > 0) return ChooseZoom;
  if (FindGeometryTurn(id)) return TurnWindow;
  return FindRun(kCommands, id);
}
