// The texts of the status line of a picture window: field 1 the selection,
// field 2 the picture size with the canvas's mode text, field 3 the pointer
// position with the value there. Coordinates are passed as the user sees
// them (already converted by the canvas).
#pragma once

#include <string>

#include "documents/SelectionModel.h"

// Field 1 for the selection of the mode, whose corners are given in picture
// pixels (to see whether there is a selection) and as the user sees them
// (x1, y1), (x2, y2) (to be shown):
// - crosshair with a history whose newest entry has a value: the three
//   remembered points with their values, "[x:y, v]  [x:y, v]  [x:y, v]";
// - crosshair otherwise: "[x2:y2]" and the value at the point when there is
//   one;
// - line: "(x1:y1) (x2:y2)    (cx:cy) wxh", centre and size of the line;
// - every other mode: "[x1:y1] [x2:y2]    [cx:cy] wxh".
// Empty while there is no selection (a picture corner of -1).
std::string SelectionStatusText(DrawMode mode, const SelectionCorners& pictureCorners,
                                const SelectionCorners& userCorners, const CanvasReadout& readout);

// Field 2: "<width>x<height><mode text>".
std::string PictureStatusText(int width, int height, const std::string& modeText);

// printf into a string (texts up to 255 characters; the format is the
// program's own).
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A value as the status line shows it: printed with "%.<precision>g" when
// it is valid, else "+Infinity", "-Infinity" or "Invalid" (not a number and
// denormals).
std::string ValueName(double value, int precision);

// Field 3: "(x:y)", followed by the value unless it is a min/max marker
// (no value): "%.6g", "+Infinity", "-Infinity" or "Invalid".
std::string PointerStatusText(int x, int y, double value);
