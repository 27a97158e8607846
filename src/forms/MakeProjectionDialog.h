// The projections that Calculate Projection Data computes from a square
// field: their length (odd, at most the field's size) and their number,
// spread evenly over 180 degrees.
#pragma once

#include "data/DoubleArray.h"
#include "forms/FormKit.h"

class wxWindow;

// The number of projections is remembered for the whole run; the size
// always starts from the caller's.
struct MakeProjectionRecord {
  int size = 0;
  int count = 6;
};
extern MakeProjectionRecord MakeProjectionValues;

enum MakeProjectionItem : int {
  MakeProjectionSize = 1,
  MakeProjectionCount,
};

// The table for one call: the size starts at largestSize, which is also its
// bound.
dialogkit::DialogTable MakeProjectionTable(MakeProjectionRecord& record, int largestSize);

// 1 for OK, 0 for Cancel. In, *size is the start value and the largest size
// allowed; after OK it holds the accepted size, *count the number of
// projections and angles their angles k 180 / count degrees (k = 0 ..
// count - 1), and the protocol the line of the calculation. On Cancel the
// angles are emptied and size and count are not written.
int MakeProjectionDialog(wxWindow* parent, int* size, int* count, DoubleArray* angles);
