// The tables of batch operations, one per family. Each family's table is a
// function returning its rows; AllBatchOperations lists every table.
#pragma once

#include <vector>

#include "filepool/BatchRun.h"

// The operations on 2D data (constants, shifts, modulus, ...).
std::vector<BatchOperation> Batch2DOperations();
// The operations on the grey values of images.
std::vector<BatchOperation> BatchImageOperations();
// Their mean intensity and standard deviation over the whole pool.
BatchOperation MeanIntensityOperation();
// The pool's pictures in a new slide show.
std::vector<BatchOperation> BatchSlideShowOperations();
// The pool's own batch: Convert Files.
std::vector<BatchOperation> PoolBatchOperations();

// Every row of every family, in family order.
const std::vector<BatchOperation>& AllBatchOperations();
