// What the brightness and contrast dialogs compute for their live preview:
// the area previewed, the brightness offset of a slider position, and the
// grey palettes through which the image is shown while the user chooses.
// The image itself never changes while a dialog is open. Also the parts
// that the image window and the file pool share once a value is chosen.
#pragma once

#include "data/Palette.h"

class ByteField;
class wxWindow;
class DoubleArray;

// The previewed rectangle: a negative first corner stands for 0, a negative
// second corner for the image's last column or row.
struct PreviewArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
PreviewArea CompletePreviewArea(int imageWidth, int imageHeight, int x0, int y0, int x1, int y1);

// The brightness slider (0 to 100 %) over the grey values minimum..maximum
// of the area: 0 % turns the brightest pixel black, 100 % the darkest
// white; the span is 255 - minimum + maximum.
class BrightnessScale {
 public:
  BrightnessScale(int minimum, int maximum);
  // The position whose offset is 0 or a few levels below (truncation).
  int StartPosition() const;
  // (span * position) div 100 - maximum.
  int Offset(int position) const;
  int Span() const { return span_; }

 private:
  int maximum_;
  int span_;
};

// The grey ramp shifted by the offset (limited to 0..255).
Palette BrightnessPalette(int offset);
// The grey ramp with black below low, white above high and the ramp between.
Palette ContrastPalette(int low, int high);
// The threshold of a slider position: position % of the histogram's largest
// relative frequency.
double ThresholdOfPosition(int position, double histogramMaximum);
// The contrast ramp between the first and the last grey value whose relative
// frequency reaches the threshold.
Palette ThresholdPalette(const DoubleArray& histogram, double threshold);

// The three dialogs that preview on a picture, and what each answers.
enum class IntensityPreviewKind { Brightness, ContrastManually, ContrastThreshold };
struct IntensityChoice {
  int offset = 0;          // brightness
  int low = 0;             // manual contrast
  int high = 255;
  double threshold = 0.0;  // contrast threshold, a relative frequency
};
// The chosen value applied to the image in the rectangle (inclusive
// corners): brightness, contrast or contrast threshold. False when the
// operation declines (nothing changed).
bool ApplyIntensityChoice(ByteField& image, IntensityPreviewKind kind,
                          const IntensityChoice& choice, int x0, int y0, int x1, int y1);

// A bound of the intensity remapping as entered: own (the image's own
// smallest or largest grey value) for either marker, MIN or MAX, else the
// entry truncated toward zero.
unsigned char RemapBoundOfEntry(double entry, int own);

// The new range of the intensity remapping as accepted last (a marker kept
// as entered), the start values of the next question.
struct RemapRange {
  double minimum = 0.0;
  double maximum = 255.0;
};

// Asks for the new range under the title; false on Cancel.
bool AskRemapRange(wxWindow* parent, RemapRange* range, const char* title);
