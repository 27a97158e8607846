// Stand-ins of dialogs that are being built elsewhere (two values, the
// file list, the point list, two points); each answers without a box.
#pragma once

#include "data/DoubleArray.h"
#include "data/IntField.h"
#include "data/OwnedTypes.h"

class wxWindow;

enum SelectFilesKind : unsigned {
  SelectFiles1D = 0x80,
};

int TwoValuesDialog(wxWindow* parent, double* value1, double* value2, double min1, double max1,
                    double min2, double max2, const char* label1, const char* label2,
                    const char* title);
int SelectFilesDialog(wxWindow* parent, int count, NewString* names, unsigned kindMask,
                      int* offsets);
int MultiplePointSelectionDialog(wxWindow* parent, PointList& points, DoubleArray& values,
                                 bool imageValues, bool editable, int x0, int y0, int x1, int y1);
int PointCoordinatesDialog(wxWindow* parent, int* x1, int* y1, int* x2, int* y2);
