// What the batches share that take the values along lines placed on one
// picture of the pool (Abel integral data, tomographic input): the smallest
// sizes of the pool, the dialog over the reference picture, and the values
// of a loaded file along one of the lines.
#pragma once

#include "forms/SelectLinesDialog.h"
#include "filepool/BatchRun.h"

// The smallest first (width, length) or second size (height) of the
// pool's entries; 0 for an empty pool.
int SmallestEntrySize(const PoolEntries& entries, bool second);

// Lines placed on the pool's reference picture, within the smallest width
// and height of the pool; false when the picture cannot be opened, on
// Cancel, or without lines. *reference receives the entry drawn on.
bool AskLinesOnReference(BatchRun& run, LineSelection* lines, int* reference);

// The values along the line about centre from (x + dx, y + dy) to
// (x - dx, y - dy), both ends included, of a loaded image or 2D data;
// empty for anything else.
DoubleArray ValuesAlongLine(const BatchData& loaded, const point& centre, int dx, int dy);
