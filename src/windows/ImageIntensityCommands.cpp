// The Image submenu of the Edit menu: the grey values of an image window in
// its operation area changed by brightness, contrast (by hand, with the
// histogram, or by a threshold on it), histogram equalisation, inversion
// and a linear remapping; the squared intensities as 2D data; and one field
// of an interlaced image. Brightness and contrast preview their effect on
// the window while their dialog is open.
#include <wx/utils.h>

#include "windows/IntensityDialogs.h"
#include "forms/IntensityPreview.h"
#include "commands/CommandIds.h"
#include "forms/TwoValuesDialog.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/FamilyCommands.h"

namespace {

// The new range of the remapping, kept for the whole run.
RemapRange windowRemap;

// An image window's operation area; false for any other window and when the
// user cancels the question.
bool ImageArea(DataBitmapWindow& window, AreaCorners* c) {
  return window.Kind() == WindowKind::Image && AskOperationArea(window, c);
}

// kCmdImageBrightness, kCmdImageContrastManually, kCmdImageContrastThreshold: the value chosen with
// the preview, applied to the area of the outcome's image.
template <IntensityPreviewKind kind>
void WithPreview(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  AreaCorners c;
  if (!ImageArea(window, &c)) return;
  IntensityChoice choice;
  const bool accepted = AskIntensityChoice(window.DataFrame(), window, window.ImageData(), kind,
                                           &choice, c.x1, c.y1, c.x2, c.y2) != 0;
  wxBusyCursor busy;
  // The window shows its own picture again, unless the result goes in
  // place, where the tail rebuilds it.
  if (!accepted || o.imageNewWindow) window.RebuildBitmap(false);
  if (!accepted) return;
  ApplyIntensityChoice(o.StartFromWindowImage(), kind, choice, c.x1, c.y1, c.x2, c.y2);
}

// kCmdImageHistogramEquivalisation, kCmdImageInvertIntensity.
void ChangeInPlace(CommandOutcome& o, int id) {
  AreaCorners c;
  if (!ImageArea(o.window, &c)) return;
  wxBusyCursor busy;
  ByteField& image = o.StartFromWindowImage();
  if (id == kCmdImageHistogramEquivalisation)
    image.HistogramEquivalisation(c.x1, c.y1, c.x2, c.y2);
  else
    image.InvertIntensity(c.x1, c.y1, c.x2, c.y2);
}

void Remap(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  AreaCorners c;
  if (!ImageArea(window, &c)) return;
  if (!AskRemapRange(window.DataFrame(), &windowRemap, "Remap Intensity")) return;
  wxBusyCursor busy;
  const ByteField& image = window.ImageData();
  const unsigned char newMin =
      RemapBoundOfEntry(windowRemap.minimum, image.GetMinimum(c.x1, c.y1, c.x2, c.y2, nullptr, nullptr));
  const unsigned char newMax =
      RemapBoundOfEntry(windowRemap.maximum, image.GetMaximum(c.x1, c.y1, c.x2, c.y2, nullptr, nullptr));
  // The next call shows the numbers found, not the markers.
  windowRemap = {static_cast<double>(newMin), static_cast<double>(newMax)};
  o.image = image.RemapIntensity(newMin, newMax, c.x1, c.y1, c.x2, c.y2);
}

// The squares as 2D data, shown over the image's own display range with
// its mask: always a new window.
void Square(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  AreaCorners c;
  if (!ImageArea(window, &c)) return;
  wxBusyCursor busy;
  o.data = window.ImageData().SquareIntensity(c.x1, c.y1, c.x2, c.y2);
  if (!o.data.IsOk()) return;
  const DataWindowSettings& settings = window.Settings();
  o.image = o.data.ToDisplayImage(settings.displayLow, settings.displayHigh);
  if (o.image.IsOk()) window.CarryMask(o.image, nullptr);
}

// The field is always taken from the whole image; the area question is
// asked all the same.
void InterlaceField(CommandOutcome& o, int id) {
  DataBitmapWindow& window = o.window;
  AreaCorners c;
  if (!ImageArea(window, &c)) return;
  wxBusyCursor busy;
  o.image = id == kCmdImageExtractInterlaceField1 ? window.ImageData().ExtractInterlaceField1()
                                                  : window.ImageData().ExtractInterlaceField2();
  o.refit = true;
}

// clang-format off
const DataCommandRow kCommands[] = {
    {kCmdImageBrightness,              WithPreview<IntensityPreviewKind::Brightness>},
    {kCmdImageContrastManually,        WithPreview<IntensityPreviewKind::ContrastManually>},
    {kCmdImageContrastThreshold,       WithPreview<IntensityPreviewKind::ContrastThreshold>},
    {kCmdImageHistogramEquivalisation, ChangeInPlace},
    {kCmdImageInvertIntensity,         ChangeInPlace},
    {kCmdImageRemapIntensity,          Remap},
    {kCmdImageSquareIntensity,         Square},
    {kCmdImageExtractInterlaceField1,  InterlaceField},
    {kCmdImageExtractInterlaceField2,  InterlaceField},
};
// clang-format on

}  // namespace

DataCommandRun ImageIntensityCommand(int id) { return FindRun(kCommands, id); }
