/*
 * Preview dialogs for the intensity commands: brightness by a percentage slider, a contrast
 * threshold by a slider over the histogram's frequencies, and manual contrast by two histogram
 * markers. Each dialog redraws the window's preview of the area through a palette built from the
 * current setting whenever that setting changes, and hands the setting back only when it ends with
 * OK. AskIntensityChoice picks the dialog by kind, and for both contrast kinds it first takes the
 * area's histogram and passes it on. Each dialog returns 1 for OK and 0 for Cancel.
 */
#include "windows/IntensityDialogs.h"

#include <wx/slider.h>

#include <algorithm>
#include <functional>

#include "wxkit/DialogBox.h"
#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "forms/IntensityPreview.h"
#include "windows/BitmapWindow.h"
#include "windows/HistogramWindow.h"

namespace {

constexpr int kSliderLength = 150;
constexpr int kHistogramWidth = 360;
constexpr int kHistogramHeight = 270;
constexpr int kButtonDistance = 10;

PreviewArea AreaOf(const ByteField& image, int x0, int y0, int x1, int y1) {
  return CompletePreviewArea(image.Width(), image.Height(), x0, y0, x1, y1);
}

// Shows the area of the image through the palette in the window.
void Preview(BitmapWindow& window, const ByteField& image, const PreviewArea& area,
             const Palette& palette) {
  window.PreviewRect(image, palette, area.x, area.y, area.width, area.height);
}

// OK and Cancel below the items; true when the dialog ended with OK.
bool ShowWithButtons(ThisDialogBox& box) {
  box.AddOkCancelRow(true, kButtonDistance);
  bool accepted = false;
  // The callback captures the local flag by reference, which holds because it runs only while
  // ShowModal blocks below; any button other than OK counts as a refusal.
  box.SetButtonCallback([&](int code) {
    accepted = code == DialogOk;
    box.EndDialogWith(code);
  });
  box.ShowModal();
  return accepted;
}

// A dialog of one slider of 0 to 100 % under its label (the slider is named
// after the label); every change runs the preview. The position at OK, or
// -1 after Cancel.
int SliderDialog(wxWindow* parent, const char* title, const char* label, int start,
                 bool previewAtStart, const std::function<void(int)>& preview) {
  ThisDialogBox box(parent, title, true);
  box.AddLabel(label);
  box.NewLine();
  auto* slider = new wxSlider(&box, wxID_ANY, start, 0, 100, wxDefaultPosition,
                              wxSize(kSliderLength, -1),
                              wxSL_HORIZONTAL | wxSL_VALUE_LABEL | wxSL_MIN_MAX_LABELS);
  slider->SetName(label);
  const wxSize best = slider->GetBestSize();
  // This keeps the slider at least kSliderLength wide. For example, a best width of 120 is widened
  // to 150, while a best width of 180 is kept.
  slider->CacheBestSize(wxSize(std::max(kSliderLength, best.GetWidth()), best.GetHeight()));
  box.Place(slider);
  // The references to slider and preview stay valid because events arrive only during the modal
  // loop inside this function.
  slider->Bind(wxEVT_SLIDER, [&](wxCommandEvent&) { preview(slider->GetValue()); });
  if (previewAtStart) preview(start);
  // Positions run from 0 to 100, so -1 cannot be mistaken for a choice.
  return ShowWithButtons(box) ? slider->GetValue() : -1;
}

}  // namespace

int BrightnessDialog(wxWindow* parent, BitmapWindow& window, const ByteField& image, int* offset,
                     int x0, int y0, int x1, int y1) {
  const PreviewArea area = AreaOf(image, x0, y0, x1, y1);
  // Right and bottom are inclusive: an area at x 10 with width 5 covers columns 10 to 14.
  const int right = area.x + area.width - 1;
  const int bottom = area.y + area.height - 1;
  // The scale is built from the area's own minimum and maximum; the slider position becomes a grey
  // offset only through it.
  const BrightnessScale scale(image.GetMinimum(area.x, area.y, right, bottom, nullptr, nullptr),
                              image.GetMaximum(area.x, area.y, right, bottom, nullptr, nullptr));
  const int position = SliderDialog(
      parent, "Brightness", "Brightness (%)", scale.StartPosition(), true, [&](int v) {
        Preview(window, image, area, BrightnessPalette(scale.Offset(v)));
      });
  if (position < 0) return 0;
  if (offset) *offset = scale.Offset(position);
  return 1;
}

int ContrastThresholdDialog(wxWindow* parent, BitmapWindow& window, const ByteField& image,
                            DoubleArray& histogram, double* threshold, int x0, int y0, int x1,
                            int y1) {
  const PreviewArea area = AreaOf(image, x0, y0, x1, y1);
  // The caller's histogram is moved from and left empty; the preview lambda reads this local copy
  // by reference.
  const DoubleArray frequencies = std::move(histogram);
  // An empty histogram gives a maximum of 0 instead of asking it for its maximum.
  const double maximum = frequencies.IsEmpty() ? 0.0 : frequencies.GetMaximum();
  const int position =
      SliderDialog(parent, "Contrast", "Threshold (%)", 0, false, [&](int v) {
        Preview(window, image, area,
                ThresholdPalette(frequencies, ThresholdOfPosition(v, maximum)));
      });
  if (position < 0) return 0;
  // The same conversion as the preview is used, so OK gives the threshold that was last seen.
  if (threshold) *threshold = ThresholdOfPosition(position, maximum);
  return 1;
}

int AdjustContrastManuallyDialog(wxWindow* parent, BitmapWindow& window, const ByteField& image,
                                 DoubleArray& histogram, int* low, int* high, int x0, int y0,
                                 int x1, int y1) {
  const PreviewArea area = AreaOf(image, x0, y0, x1, y1);
  ThisDialogBox box(parent, "Adjust Contrast Manually", true);
  box.AddLabel("Histogram");
  box.NewLine();
  // These bins stay at 0 and 255 when the panel has no canvas, since follow then leaves them
  // unread and shows no preview.
  int lowBin = 0, highBin = 255;
  const auto follow = [&](HistogramPanel* panel) {
    if (!panel->Canvas()) return;
    lowBin = panel->Canvas()->Markers().Left();
    highBin = panel->Canvas()->Markers().Right();
    Preview(window, image, area, ContrastPalette(lowBin, highBin));
  };
  auto* panel = new HistogramPanel(&box, histogram, follow);
  panel->SetName("Histogram");
  panel->CacheBestSize(wxSize(kHistogramWidth, std::max(kHistogramHeight, panel->NeededHeight())));
  box.Place(panel);
  // One call before the dialog opens reads the markers' starting bins and shows their preview.
  follow(panel);
  if (!ShowWithButtons(box)) return 0;
  if (low) *low = lowBin;
  if (high) *high = highBin;
  return 1;
}

int AskIntensityChoice(wxWindow* parent, BitmapWindow& window, const ByteField& image,
                       IntensityPreviewKind kind, IntensityChoice* choice, int x0, int y0, int x1,
                       int y1) {
  if (kind == IntensityPreviewKind::Brightness)
    return BrightnessDialog(parent, window, image, &choice->offset, x0, y0, x1, y1);
  // The histogram is taken over the raw corners, while the dialogs preview the area that AreaOf
  // completes.
  DoubleArray histogram = image.Histogram(x0, y0, x1, y1);
  if (kind == IntensityPreviewKind::ContrastManually)
    return AdjustContrastManuallyDialog(parent, window, image, histogram, &choice->low,
                                        &choice->high, x0, y0, x1, y1);
  return ContrastThresholdDialog(parent, window, image, histogram, &choice->threshold, x0, y0, x1,
                                 y1);
}
