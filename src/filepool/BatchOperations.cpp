#include "filepool/BatchOperations.h"

#include <unordered_map>

const std::vector<BatchOperation>& AllBatchOperations() {
  static const std::vector<BatchOperation> all = [] {
    std::vector<BatchOperation> rows;
    for (auto table : {PoolBatchOperations, Batch2DOperations, GeometryBatchOperations,
                       FilterBatchOperations, SubtractionBatchOperations})
      for (BatchOperation& row : table()) rows.push_back(std::move(row));
    return rows;
  }();
  return all;
}

const BatchOperation* FindBatchOperation(int commandId) {
  static const std::unordered_map<int, const BatchOperation*> index = [] {
    std::unordered_map<int, const BatchOperation*> map;
    for (const BatchOperation& row : AllBatchOperations()) map.emplace(row.commandId, &row);
    return map;
  }();
  const auto it = index.find(commandId);
  return it == index.end() ? nullptr : it->second;
}
