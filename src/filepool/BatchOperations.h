// The tables of batch operations, one per family. Each family's table is a
// function returning its rows; AllBatchOperations lists every table.
#pragma once

#include <utility>
#include <variant>
#include <vector>

#include "filepool/BatchRun.h"

// The operations on 1D data (constants, shifts, rescale, mirror, ...).
std::vector<BatchOperation> Batch1DOperations();
// The operations on 2D data (constants, shifts, modulus, ...).
std::vector<BatchOperation> Batch2DOperations();
// The operations of the 2D-FFT menu (zero padding, Gerchberg, filtering).
std::vector<BatchOperation> BatchFftOperations();
// The unwrapping operations of the Phase menu (DCT, spiral scan, branch cuts).
std::vector<BatchOperation> BatchUnwrapOperations();
// The operations on the grey values of images.
std::vector<BatchOperation> BatchImageOperations();
// Their mean intensity and standard deviation over the whole pool.
BatchOperation MeanIntensityOperation();
// The pool's pictures in a new slide show.
std::vector<BatchOperation> BatchSlideShowOperations();
// The phase-shifting operations on the pool's images.
std::vector<BatchOperation> BatchPhaseOperations();
// Rotations, mirrors, clip and substitution under a mask of images and 2D
// data; their filters; their subtractions.
std::vector<BatchOperation> GeometryBatchOperations();
// A row of that family: refuses 1D data and tomographic input, needs an
// image or 2D data, offers every saving choice.
BatchOperation ImageAndDataRow(int id, const char* title, const char* stem, const char* token);
std::vector<BatchOperation> FilterBatchOperations();
std::vector<BatchOperation> SubtractionBatchOperations();
// The Abel inversions of Abel integral profiles.
std::vector<BatchOperation> AbelBatchOperations();
// The tomography batches: interpolation, reconstructions, projection data.
std::vector<BatchOperation> TomographyBatchOperations();
// The pool's own batch: Convert Files.
std::vector<BatchOperation> PoolBatchOperations();

// What every operation of a family shares: the kinds it refuses and
// needs, the saving options it offers, its number format.
struct FamilyValues {
  PoolFamily family;
  FileTypeCode refused;
  FileTypeCode needed;
  unsigned offer;
};
// A row of the family with the operation's command id, title, result-pool
// stem and '*' token; its steps are the caller's.
BatchOperation FamilyRow(const FamilyValues& values, int id, const char* title, const char* stem,
                         const char* token);

// The kernel of a method that changes the loaded file in place and answers
// whether it could: change(run, data) runs on data loaded as one of the
// types Data. A refusal (a value, parameter or size the method declines,
// memory it could not get) leaves nothing to write: the file gets the
// loop's "Invalid ..." line of its kind and no result, as an empty result
// does, and the run goes on with the next file. A file loaded as none of
// the types is invalid too.
template <class... Data, class Change>
auto InPlaceKernel(Change change) {
  return [change](BatchRun& run, int, BatchData&& loaded) -> BatchData {
    bool changed = false;
    auto tryOne = [&](auto* data) {
      if (data) changed = change(run, *data);
    };
    (tryOne(std::get_if<Data>(&loaded)), ...);
    return changed ? std::move(loaded) : BatchData();
  };
}

// Every row of every family, in family order.
const std::vector<BatchOperation>& AllBatchOperations();
