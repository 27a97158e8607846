// The tables of batch operations, one per family. Each family's table is a
// function returning its rows; AllBatchOperations lists every table.
#pragma once

#include <vector>

#include "filepool/BatchRun.h"

// The operations on 2D data (constants, shifts, modulus, ...).
std::vector<BatchOperation> Batch2DOperations();
// The operations of the 2D-FFT menu (zero padding, Gerchberg, filtering).
std::vector<BatchOperation> BatchFftOperations();
// The unwrapping operations of the Phase menu (DCT, spiral scan, branch cuts).
std::vector<BatchOperation> BatchUnwrapOperations();
// The Abel inversions of Abel integral profiles.
std::vector<BatchOperation> AbelBatchOperations();
// The tomography batches: interpolation, reconstructions, projection data.
std::vector<BatchOperation> TomographyBatchOperations();
// The pool's own batch: Convert Files.
std::vector<BatchOperation> PoolBatchOperations();

// Every row of every family, in family order.
const std::vector<BatchOperation>& AllBatchOperations();
