// The pool's own batch operation: Convert Files writes every file unchanged
// in the chosen format and under a new name.
#include "commands/CommandTable.h"
#include "commands/CommandIds.h"
#include "filepool/BatchOperations.h"

std::vector<BatchOperation> PoolBatchOperations() {
  std::vector<BatchOperation> rows;
  BatchOperation convert;
  convert.commandId = kCmdPoolConvertFiles;
  convert.errorTitle = "Convert Files";
  convert.runTitle = "Convert";
  convert.stem = "Convert";
  convert.refused = FileCode::TomoInput;
  convert.needed = FileCode::Image | FileCode::Data2D | FileCode::Data1D;
  // Every format and the image type, never overwriting.
  convert.offer = OfferSameFormat | OfferAscii | OfferImageType | OfferRawBinary;
  convert.token = "Converted";
  convert.family = PoolFamily::Pool;
  convert.kernel = [](BatchRun&, int, BatchData&& loaded) { return std::move(loaded); };
  rows.push_back(std::move(convert));
  return rows;
}
