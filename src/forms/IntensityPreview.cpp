/*
 * Small helpers for the brightness and contrast previews: the rectangle to preview, the mapping
 * from a slider position to a brightness offset, grey palettes built from the default ramp for
 * each preview kind, and the step that applies the chosen value to the image. Also converts a
 * remap bound as entered and asks for the new remap range.
 */
#include "forms/IntensityPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/Numbers.h"
#include "forms/TwoValuesDialog.h"

PreviewArea CompletePreviewArea(int imageWidth, int imageHeight, int x0, int y0, int x1, int y1) {
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 < 0) x1 = imageWidth - 1;
  if (y1 < 0) y1 = imageHeight - 1;
  PreviewArea area;
  area.x = std::min(x0, x1);
  area.y = std::min(y0, y1);
  // Example: corners (10, 5) and (3, -1) in a 20 x 8 image give y1 = 7, then x = 3, y = 5, width 8
  // and height 3, so the corners may come in either order.
  area.width = std::abs(x1 - x0) + 1;
  area.height = std::abs(y1 - y0) + 1;
  return area;
}

BrightnessScale::BrightnessScale(int minimum, int maximum)
    : maximum_(maximum), span_(255 - minimum + maximum) {}

// Example: minimum 20 and maximum 200 give span 435 and start position 100 * 200 / 435 = 45 by
// integer division; Offset(45) = 435 * 45 / 100 - 200 = -5. A span of 0 or less gives position 0
// instead of dividing.
int BrightnessScale::StartPosition() const { return span_ > 0 ? 100 * maximum_ / span_ : 0; }

int BrightnessScale::Offset(int position) const { return span_ * position / 100 - maximum_; }

Palette BrightnessPalette(int offset) {
  Palette palette = DefaultGreyPalette();
  palette.Shift(offset);
  return palette;
}

Palette ContrastPalette(int low, int high) {
  Palette palette = DefaultGreyPalette();
  palette.SetContrastRange(low, high);
  return palette;
}

double ThresholdOfPosition(int position, double histogramMaximum) {
  return position * 0.01 * histogramMaximum;
}

Palette ThresholdPalette(const DoubleArray& histogram, double threshold) {
  Palette palette = DefaultGreyPalette();
  palette.SetContrastByThreshold(histogram, threshold);
  return palette;
}

bool ApplyIntensityChoice(ByteField& image, IntensityPreviewKind kind,
                          const IntensityChoice& choice, int x0, int y0, int x1, int y1) {
  switch (kind) {
    case IntensityPreviewKind::Brightness:
      return image.Brightness(choice.offset, x0, y0, x1, y1);
    case IntensityPreviewKind::ContrastManually:
      return image.Contrast(choice.low, choice.high, x0, y0, x1, y1);
    case IntensityPreviewKind::ContrastThreshold:
      return image.ContrastThreshold(choice.threshold, x0, y0, x1, y1);
  }
  // Reached only for a kind value outside the three enumerators.
  return false;
}

unsigned char RemapBoundOfEntry(double entry, int own) {
  if (IsMinMaxMarker(entry)) return static_cast<unsigned char>(own);
  return static_cast<unsigned char>(std::trunc(entry));
}

// Both fields of range are passed by address, so they are the start values and receive the answer;
// a return of 0 from TwoValuesDialog becomes false.
bool AskRemapRange(wxWindow* parent, RemapRange* range, const char* title) {
  return TwoValuesDialog(parent, &range->minimum, &range->maximum, 0, 255, 0, 255,
                         "New Minimum    ", "New Maximum    ", title) != 0;
}
