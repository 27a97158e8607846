// The window of a computed 2D field: the 2D-data window that the Abel
// commands and the tomographic reconstructions open for their results.
#pragma once

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/Palette.h"

class ChildWindow;

// Makes the 2D-data window of the field (taken over) with its display
// picture (taken over) in the palette, named name (a folder gives a
// "Noname" there); with a range, the window's display range is set to it.
// Shown when it is OK and returned; deleted otherwise (null). Null for an
// empty field or picture.
ChildWindow* ShowFieldWindow(DoubleField&& field, ByteField&& display, const char* name,
                             const Palette& palette, const double* range = nullptr);

// The field a window made by ShowFieldWindow holds; null for other windows.
const DoubleField* FieldOfWindow(const ChildWindow* window);
