// The tables of batch operations, one per family. Each family's table is a
// function returning its rows; AllBatchOperations lists every table.
#pragma once

#include <vector>

#include "filepool/BatchRun.h"

// The operations on 2D data (constants, shifts, modulus, ...).
std::vector<BatchOperation> Batch2DOperations();
// Rotations, mirrors, clip and substitution under a mask of images and 2D
// data; their filters; their subtractions.
std::vector<BatchOperation> GeometryBatchOperations();
// A row of that family: refuses 1D data and tomographic input, needs an
// image or 2D data, offers every saving choice.
BatchOperation ImageAndDataRow(int id, const char* title, const char* stem, const char* token);
std::vector<BatchOperation> FilterBatchOperations();
std::vector<BatchOperation> SubtractionBatchOperations();
// The pool's own batch: Convert Files.
std::vector<BatchOperation> PoolBatchOperations();

// Every row of every family, in family order.
const std::vector<BatchOperation>& AllBatchOperations();
