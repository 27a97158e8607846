// Change of type, conversion and histogram (File and Information menus):
// 2D data relabelled as another kind in place; the window's content copied
// into a new image, 256-colour picture or 2D-data window; the histogram of
// an image area in a histogram window. The source window is never changed
// by a conversion.
#include <wx/utils.h>

#include <cstring>

#include "commands/CommandIds.h"
#include "data/FileTypes.h"
#include "data/GreyConversion.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "forms/GreyscaleConverterDialog.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/HistogramWindow.h"

namespace {

// Names whose extension says nothing about the kind keep it.
bool KeepsExtension(const char* fileName) {
  const NewString extension = GetExtension(fileName);
  if (extension.IsNull()) return false;
  for (const char* kept : {"dat", "asc", "b2d", "bmp"})
    if (std::strcmp(extension.CStr(), kept) == 0) return true;
  return false;
}

// The data keep their values, picture and display range; the window takes
// the title, extension and commands of the new kind and counts as a new,
// unsaved document.
template <DataKind2D kind>
void ChangeKind(CommandOutcome& outcome, int) {
  DataBitmapWindow& window = outcome.window;
  if (!IsData2DKind(window.Kind())) return;
  if (!window.Data().SetKind(kind)) return;
  const NewString name = NewString::Copy(window.FileName());
  window.SetFileName(name.CStr(), !KeepsExtension(name.CStr()));
  window.SetNamed(false);
  window.SetSaved(false);
  window.DataFrame()->RefreshMenus();
}

// The window's mask written into a new picture of its size.
void CarryWindowMask(const DataBitmapWindow& window, ByteField& picture) {
  window.CarryMask(picture, nullptr);
}

void ConvertToImage(CommandOutcome& outcome, int) {
  DataBitmapWindow& window = outcome.window;
  const WindowKind kind = window.Kind();
  if (kind == WindowKind::Picture) {
    GreyWeights weights;
    if (!GreyscaleConverterDialog(window.DataFrame(), &weights.red, &weights.green,
                                  &weights.blue))
      return;
    if (weights.Sum() == 0) return;
    wxBusyCursor busy;
    outcome.image = GreyscaleOfPicture(window.DisplayPicture(), window.DisplayPalette(), weights);
    if (!outcome.image.IsOk()) return;
    outcome.display = outcome.image.ToDisplayImage(0, 255);
    outcome.palette = BuiltInPalette(PaletteGrey);
    return;
  }
  wxBusyCursor busy;
  if (IsNonFrequencyData2DKind(kind)) {
    outcome.image = window.Data().ConvertToImage(MinMarker, MaxMarker);
    if (!outcome.image.IsOk()) return;
    outcome.display = outcome.image.ToDisplayImage(0, 255);
    CarryWindowMask(window, outcome.display);
    outcome.palette = BuiltInPalette(PaletteGrey);
  } else if (kind == WindowKind::Image) {
    outcome.image = window.ImageData().Copy();
    outcome.display = window.DisplayPicture().Copy();
    outcome.resultName = GetDirectory(window.FileName());
  }
}

void ConvertToPicture(CommandOutcome& outcome, int) {
  DataBitmapWindow& window = outcome.window;
  wxBusyCursor busy;
  ByteField picture = window.DisplayPicture().Copy();
  if (!picture.IsOk()) return;
  auto* made = new DataBitmapWindow(ByteField(), std::move(picture), nullptr,
                                    window.DisplayPalette());
  if (made->IsOk()) {
    // A picture of a picture is a new document beside it; a picture of
    // data takes the name of its source.
    if (window.Kind() == WindowKind::Picture)
      made->SetFileName(GetDirectory(window.FileName()).CStr(), true);
    else
      made->SetFileName(window.FileName(), true);
  }
  outcome.newDataWindow = made;
}

void ConvertTo2DData(CommandOutcome& outcome, int) {
  DataBitmapWindow& window = outcome.window;
  const WindowKind kind = window.Kind();
  wxBusyCursor busy;
  if (kind == WindowKind::Image) {
    outcome.data = window.ImageData().ConvertTo2DData();
    if (!outcome.data.IsOk()) return;
    outcome.image =
        outcome.data.ToDisplayImage(window.Settings().displayLow, window.Settings().displayHigh);
    CarryWindowMask(window, outcome.image);
  } else if (IsData2DKind(kind)) {
    outcome.data = window.Data().Copy();
    outcome.image = window.DisplayPicture().Copy();
    outcome.resultName = GetDirectory(window.FileName());
  }
}

void OpenHistogram(CommandOutcome& outcome, int) {
  DataBitmapWindow& window = outcome.window;
  if (window.Kind() != WindowKind::Image) return;
  int x1, y1, x2, y2;
  if (!window.GetOperationArea(&x1, &y1, &x2, &y2)) return;
  DoubleArray histogram = window.ImageData().Histogram(x1, y1, x2, y2);
  if (!histogram.IsOk()) return;
  outcome.openedWindow = new HistogramWindow(histogram, window.FileName());
}

// clang-format off
const DataCommandRow kCommands[] = {
    {kCmdFileConvertCopyToImage,   ConvertToImage},
    {kCmdFileConvertCopyToPicture, ConvertToPicture},
    {kCmdFileConvertCopyTo2DData,  ConvertTo2DData},
    // Change Filetype: each item gives its kind.
    {kCmdType2DPhaseData,      ChangeKind<Kind2DPhase>},
    {kCmdType2DMod2PiData,     ChangeKind<Kind2DPhaseMod2Pi>},
    {kCmdType2DReconstruction, ChangeKind<Kind2DTomoReconstruction>},
    {kCmdType2DGeneralData,    ChangeKind<Kind2DGeneral>},
    {kCmdInfoHistogram,        OpenHistogram},
};
// clang-format on

}  // namespace

DataCommandRun ConversionCommand(int id) { return FindRun(kCommands, id); }
