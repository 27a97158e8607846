// What the command families of the data window share: the kinds they test,
// the operation area they ask for, the built-in palettes they give their
// results and the display picture of a result over its own range.
#pragma once

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/Palette.h"
#include "documents/DataWindowKind.h"

class DataBitmapWindow;

// An image window or a window of 2D data other than frequency data: the
// windows whose values a command transforms.
bool IsValuesKind(WindowKind kind);

// The area of a data operation with ordered, inclusive corners.
struct AreaCorners {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};
// The window's operation area (DataBitmapWindow::GetOperationArea); false
// when the user cancelled.
bool AskOperationArea(DataBitmapWindow& window, AreaCorners* area);

// The built-in palettes by number.
constexpr int kGreyPaletteNumber = 0;
constexpr int kPhaxPaletteNumber = 4;
const Palette& PredefinedPalette(int number);

// The display picture of 2D data over their own range (-pi .. pi for
// wrapped phase). Data without a valid value show every pixel invalid; no
// limit that is not a number is handed to the conversion.
ByteField DisplayOverOwnRange(const DoubleField& data);
