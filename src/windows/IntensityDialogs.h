// The brightness and contrast dialogs of an image: a slider or the image's
// histogram with two markers, whose effect the picture window shows live in
// the operation area through a changed grey palette. The image never
// changes; after Cancel the caller rebuilds the window's picture, after OK
// it applies the operation with the value chosen.
#pragma once

#include "forms/IntensityPreview.h"

class BitmapWindow;
class ByteField;
class DoubleArray;
class wxWindow;

// The corners are inclusive; a negative first corner stands for 0, a
// negative second corner for the last column or row. Each returns 1 for OK,
// after writing its value, and 0 for Cancel or the close box.

// "Brightness": the grey-value offset of the slider "Brightness (%)".
int BrightnessDialog(wxWindow* parent, BitmapWindow& window, const ByteField& image, int* offset,
                     int x0, int y0, int x1, int y1);
// "Adjust Contrast Manually": the grey values at the two markers of the
// histogram (taken over: the caller's array is left empty), mapped onto
// black and white.
int AdjustContrastManuallyDialog(wxWindow* parent, BitmapWindow& window, const ByteField& image,
                                 DoubleArray& histogram, int* low, int* high, int x0, int y0,
                                 int x1, int y1);
// "Contrast": the threshold of the slider "Threshold (%)" on the relative
// frequencies of the histogram (taken over).
int ContrastThresholdDialog(wxWindow* parent, BitmapWindow& window, const ByteField& image,
                            DoubleArray& histogram, double* threshold, int x0, int y0, int x1,
                            int y1);

// One of the three dialogs by its kind, previewing on the window's picture
// of the image; the contrast dialogs get the histogram of the rectangle.
// 1 for OK, after the chosen value was written into choice; 0 for Cancel.
int AskIntensityChoice(wxWindow* parent, BitmapWindow& window, const ByteField& image,
                       IntensityPreviewKind kind, IntensityChoice* choice, int x0, int y0, int x1,
                       int y1);
