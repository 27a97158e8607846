// The rotations and mirrors of the View menu as the operations they run on
// a field's pixel grid: the same method for 2D data and for an image, which
// keeps the data kind and number format. The data window turns its data,
// image data and picture with them; the file pool turns each file.
#pragma once

#include "data/ByteField.h"
#include "data/DoubleField.h"

struct GeometryTurn {
  int commandId;
  bool (DoubleField::*data)();
  bool (ByteField::*bytes)();
  bool swapsSides;  // width and height change places
};

// The turn of a command id; null for any other id.
const GeometryTurn* FindGeometryTurn(int commandId);
