/*
 * Collects the rows of every family table into one list, built once on first use, and finds a row
 * by its command id through an index over that list. FamilyRow copies a family's shared values
 * into a new row and leaves its steps to the caller.
 */
#include "filepool/BatchOperations.h"

#include <unordered_map>

BatchOperation FamilyRow(const FamilyValues& values, int id, const char* title, const char* stem,
                         const char* token) {
  BatchOperation row;
  row.commandId = id;
  row.errorTitle = title;
  row.stem = stem;
  row.refused = values.refused;
  row.needed = values.needed;
  row.offer = values.offer;
  row.token = token;
  row.family = values.family;
  return row;
}

const std::vector<BatchOperation>& AllBatchOperations() {
  // The static local is built on the first call only, and each table's rows are moved in.
  static const std::vector<BatchOperation> all = [] {
    std::vector<BatchOperation> rows;
    for (auto table : {PoolBatchOperations, Batch2DOperations, BatchFftOperations,
                        BatchUnwrapOperations, BatchImageOperations, BatchSlideShowOperations,
                        BatchPhaseOperations, GeometryBatchOperations, FilterBatchOperations,
                        SubtractionBatchOperations, AbelBatchOperations, TomographyBatchOperations})
      for (BatchOperation& row : table()) rows.push_back(std::move(row));
    // The 1D rows come last, after every other table.
    for (BatchOperation& row : Batch1DOperations()) rows.push_back(std::move(row));
    return rows;
  }();
  return all;
}

const BatchOperation* FindBatchOperation(int commandId) {
  // The index points into the static list, which never changes after it is built. emplace keeps
  // the first row of a command id, so a later duplicate is ignored.
  static const std::unordered_map<int, const BatchOperation*> index = [] {
    std::unordered_map<int, const BatchOperation*> map;
    for (const BatchOperation& row : AllBatchOperations()) map.emplace(row.commandId, &row);
    return map;
  }();
  const auto it = index.find(commandId);
  // An unknown command id gives nullptr.
  return it == index.end() ? nullptr : it->second;
}
