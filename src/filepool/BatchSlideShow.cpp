// "Add File(s)" of the slide show in a pool window: every picture of the
// pool, in pool order, in one new slide show. It writes no file: after the
// kind tests the pool window builds the show from the absolute names.
#include "commands/CommandTable.h"
#include "commands/CommandIds.h"
#include "filepool/BatchOperations.h"

std::vector<BatchOperation> BatchSlideShowOperations() {
  BatchOperation row;
  row.commandId = kCmdSlideAddFiles;
  row.errorTitle = "Add to Flipping Window";
  row.refused = FileCode::Data1D | FileCode::TomoInput;
  row.needed = FileCode::Image | FileCode::Data2D;
  row.family = PoolFamily::Geometry;
  row.whole = [](BatchRun& run) {
    std::vector<std::string> names;
    for (int i = 0; i < run.Count(); ++i) names.emplace_back(run.SourcePath(i).CStr());
    run.Host().ShowSlideShow(names);
  };
  return {row};
}
