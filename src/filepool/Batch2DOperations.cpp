// The batch operations on 2D data. Every row refuses a pool that holds an
// image, 1D data or a tomographic input, needs 2D data, offers every format
// but the image type, and writes the result in the input's kind.
#include "app/commands/CommandTable.h"
#include "filepool/BatchOperations.h"

namespace {

constexpr FileTypeCode kRefuse2D = FileCode::Image | FileCode::Data1D | FileCode::TomoInput;
constexpr unsigned kOffer2D = OfferOverwrite | OfferSameFormat | OfferAscii | OfferRawBinary;

BatchOperation Row2D(int id, const char* title, const char* stem, const char* token) {
  return FamilyRow({PoolFamily::Batch2D, kRefuse2D, FileCode::Data2D, kOffer2D}, id, title, stem,
                   token);
}

// A kernel that changes the loaded field in place (its answer is not
// examined: a refused value leaves the field as loaded).
template <class Change>
auto InPlace2D(Change change) {
  return [change](BatchRun&, int, BatchData&& loaded) -> BatchData {
    if (auto* field = std::get_if<DoubleField>(&loaded)) change(*field);
    return std::move(loaded);
  };
}

}  // namespace

std::vector<BatchOperation> Batch2DOperations() {
  std::vector<BatchOperation> rows;
  BatchOperation modulus = Row2D(2214, "Modulus", "Modulus", "Mod");
  modulus.kernel = InPlace2D([](DoubleField& field) { field.Modulus(); });
  rows.push_back(std::move(modulus));
  return rows;
}
