// The weights with which a colour picture becomes a greyscale image: grey =
// (R r + G g + B b) / (R + G + B). Four converters fix the weights, the
// fifth ("Customize") lets the user type them. The converter chosen last is
// remembered at every click, the weights only with an accepted OK.
#pragma once

#include "forms/FormKit.h"

class wxWindow;

struct GreyscaleConverterRecord {
  // The Standard weights add up to 256.
  int red = 77;
  int green = 151;
  int blue = 28;
  // The position in GreyscaleConverterNames.
  int converter = 0;
};
extern GreyscaleConverterRecord GCD;

enum GreyscaleConverterItem : int {
  GreyscaleConverters = 1,
  GreyscaleRed = 2,
  GreyscaleGreen = 3,
  GreyscaleBlue = 4,
};

enum GreyscaleConverterIndex : int {
  ConverterStandard = 0,
  ConverterRed = 1,
  ConverterGreen = 2,
  ConverterBlue = 3,
  ConverterCustomize = 4,
};

extern const char* const GreyscaleConverterNames[5];

dialogkit::DialogTable GreyscaleConverterTable(GreyscaleConverterRecord& record);

// 1 for OK with the three weights written (the dialog checks nothing: a sum
// of 0 or negative weights reach the caller); 0 for Cancel or the close box.
int GreyscaleConverterDialog(wxWindow* parent, int* red, int* green, int* blue);
