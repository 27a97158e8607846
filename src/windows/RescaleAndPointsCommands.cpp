// The geometry and point commands of the Edit menu: Rescale Image/Picture
// resamples the whole picture to new factors or a new size, Edit Data at
// Selected Point(s) lets the user change the values at the selected points,
// Draw Selection by Coordinates sets the selection from typed coordinates.
#include <wx/utils.h>

#include <algorithm>

#include "commands/CommandIds.h"
#include "data/Paths.h"
#include "forms/MultiplePointDialog.h"
#include "forms/ScalingDialogs.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/FamilyCommands.h"
#include "windows/SelectionByCoordinates.h"
#include "documents/EditOperations.h"

namespace {

// --- Rescale Image/Picture ------------------------------------------------------------------

// An image is rescaled as asked and its display picture without
// interpolation, whose masked pixels become the result's mask; the tail
// puts the image in place or in a new window. A picture always becomes a
// new picture window beside its file.
void Rescale(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  const WindowKind kind = window.Kind();
  if (kind != WindowKind::Image && kind != WindowKind::Picture) return;
  Scaling s;
  int interpolate = 1;
  if (!ScalingValuesDialog(window.DataFrame(), &s.horizontal, &s.vertical, &s.method, &interpolate))
    return;
  s.interpolate = interpolate != 0;
  wxBusyCursor busy;
  o.refit = true;
  if (kind == WindowKind::Image) {
    o.image = Rescaled(window.ImageData(), s, s.interpolate);
    const ByteField display = Rescaled(window.DisplayPicture(), s, false);
    if (o.image.IsOk() && display.IsOk())
      o.mask = display.ExtractMask(DisplayMasked, DisplayMasked, true);
    return;
  }
  ByteField picture = Rescaled(window.DisplayPicture(), s, s.interpolate);
  if (!picture.IsOk()) return;
  auto* made =
      new DataBitmapWindow(ByteField(), std::move(picture), nullptr, window.DisplayPalette());
  if (made->IsOk()) made->SetFileName(GetDirectory(window.FileName()).CStr(), true);
  o.newDataWindow = made;
}

// --- Edit Data at Selected Point(s) -----------------------------------------------------------

// The values at the selected points shown for editing; the changed values
// go into the image (grey values, whole numbers 0 to 255 by the dialog) or
// the 2D data, in place or in a new window as the preference says.
void EditPointData(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  if (!IsValuesKind(window.Kind()) || !o.canvas) return;
  PointList points = SelectedPointsOf(*o.canvas);
  DoubleArray values = ValuesAtPoints(window, points);
  if (!values.IsOk()) return;
  const bool isImage = window.Kind() == WindowKind::Image;
  if (!MultiplePointSelectionDialog(window.DataFrame(), points, values, isImage, true, 0, 0,
                                    window.Width() - 1, window.Height() - 1))
    return;
  wxBusyCursor busy;
  const int n = std::min(points.IsOk() ? points.Height() : 0, values.Length());
  if (isImage) {
    ByteField& image = o.StartFromWindowImage();
    for (int i = 0; i < n; ++i)
      if (image.ContainsPoint(points[i][0], points[i][1]) && values[i] >= 0.0 && values[i] < 256.0)
        image[points[i][1]][points[i][0]] = static_cast<unsigned char>(values[i]);
    return;
  }
  DoubleField& data = o.StartFromWindowData();
  for (int i = 0; i < n; ++i)
    if (data.ContainsPoint(points[i][0], points[i][1])) data[points[i][1]][points[i][0]] = values[i];
}

// --- Draw Selection by Coordinates ----------------------------------------------------------

// The selection is the whole result: the tail has nothing to do.
void DrawSelection(CommandOutcome& o, int) {
  if (o.canvas) DrawSelectionByCoordinates(*o.canvas);
}

// clang-format off
const DataCommandRow kCommands[] = {
    {kCmdEditRescaleImagePicture,        Rescale},
    {kCmdEditDataAtPoints,               EditPointData},
    {kCmdEditDrawSelectionByCoordinates, DrawSelection},
};
// clang-format on

}  // namespace

DataCommandRun RescaleAndPointsCommand(int id) { return FindRun(kCommands, id); }
