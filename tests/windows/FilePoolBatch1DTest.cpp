// The 1D batch operations of the file pool that open windows in the running
// program: Mean Value (a projection window of the mean and a line graph of
// the deviation), Add 1D Data Files (one multi-line graph), and Subtract
// Distribution, whose check mark the pool leaves cleared.
#include <gtest/gtest.h>
#include <wx/listbox.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "data/Services.h"
#include "dialogs/model/SavingOptionsDialog.h"
#include "windows/FilePoolWindow.h"
#include "windows/Graph1DTestSupport.h"
#include "windows/LineGraphWindow.h"
#include "windows/MultiLineWindow.h"
#include "windows/ProjectionWindow.h"

namespace {

using guitest::ModalScript;

// Fixture for the 1D batch runs: each test starts with default pool saving options and ends with
// no pool, projection, line-info or multi-line window left open.
class FilePoolBatch1DTest : public graphtest::Graph1DTest {
 protected:
  void SetUp() override {
    Graph1DTest::SetUp();
    // FilePoolSaving is shared state, so resetting it to a default-constructed record keeps one
    // test's saving choices out of the next.
    FilePoolSaving = SavingOptionsRecord();
  }
  void TearDown() override {
    for (FilePoolWindow* pool : OpenWindows<FilePoolFrame>()) {
      // Marking the pool saved before Close keeps the save-before-closing question from appearing
      // with no script to answer it.
      pool->SetSaved(true);
      pool->Close();
    }
    for (ProjectionWindow* w : OpenWindows<ProjectionFrame>()) w->SetSaved(true), w->Close();
    for (LineInfoWindow* w : OpenWindows<LineInfoFrame>()) w->SetSaved(true), w->Close();
    for (MultiLineWindow* w : OpenWindows<MultiLineFrame>()) w->SetSaved(true), w->Close();
    // Closed frames can stay listed until events are processed, so events are pumped until all
    // four kinds are gone; otherwise the next test would count them.
    guitest::PumpUntil([] {
      return OpenWindows<FilePoolFrame>().empty() && OpenWindows<ProjectionFrame>().empty() &&
             OpenWindows<LineInfoFrame>().empty() && OpenWindows<MultiLineFrame>().empty();
    });
    Graph1DTest::TearDown();
  }
  // A pool of projection files with the values.
  FilePoolWindow* PoolOf(const std::vector<std::vector<double>>& files) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < files.size(); ++i)
      paths.push_back(graphtest::WriteDataFile(PathOf("p" + std::to_string(i) + ".pjn"), files[i],
                                               Kind1DProjection, FileCode::Binary));
    // The pool is taken from the back of the open pools after this command; null is returned when
    // none opened, and the test's ASSERT stops there.
    MainFrameOrNull()->OnMenuCommand(1110);
    std::vector<FilePoolWindow*> pools = OpenWindows<FilePoolFrame>();
    if (pools.empty()) return nullptr;
    // The script must exist before the command runs, so that the file selector the command shows
    // is answered with the written paths.
    ModalScript script;
    script.Files(paths);
    pools.back()->PoolFrame()->OnMenuCommand(25110);
    return pools.back();
  }
};

TEST_F(FilePoolBatch1DTest, MeanValueOpensTheMeanAndTheDeviation) {
  // Per index the mean is (1+3)/2=2, (2+4)/2=3, (3+5)/2=4; each pair differs by 2, so the squared
  // deviations sum to 2, and dividing by n-1=1 gives a deviation of sqrt(2) at every index.
  FilePoolWindow* pool = PoolOf({{1, 2, 3}, {3, 4, 5}});
  ASSERT_NE(pool, nullptr);
  pool->PoolFrame()->OnMenuCommand(2395);
  EXPECT_FALSE(InFilePoolRun);
  EXPECT_TRUE(pool->PoolFrame()->IsEnabled());
  const std::vector<ProjectionWindow*> means = OpenWindows<ProjectionFrame>();
  ASSERT_EQ(means.size(), 1u);
  // The mean window is named after the first file, with "-Mean" before the extension.
  EXPECT_EQ(std::string(means[0]->FileName()), PathOf("p0-Mean.pjn"));
  graphtest::ExpectSameValues(means[0]->Data(), {2, 3, 4});
  const std::vector<LineInfoWindow*> sigmas = OpenWindows<LineInfoFrame>();
  ASSERT_EQ(sigmas.size(), 1u);
  EXPECT_NE(std::string(sigmas[0]->FileName()).find("p0-Sigma"), std::string::npos);
  const double root2 = std::sqrt(2.0);
  graphtest::ExpectSameValues(sigmas[0]->Data(), {root2, root2, root2});
  EXPECT_EQ(OpenWindows<FilePoolFrame>().size(), 1u) << "no result pool";
}

TEST_F(FilePoolBatch1DTest, AddFilesShowsThePoolAsCurvesOfOneGraph) {
  // Files of unequal length (3 and 2 values) still become one curve each.
  FilePoolWindow* pool = PoolOf({{1, 2, 3}, {3, 4}});
  ASSERT_NE(pool, nullptr);
  pool->PoolFrame()->OnMenuCommand(10212);
  const std::vector<MultiLineWindow*> graphs = OpenWindows<MultiLineFrame>();
  ASSERT_EQ(graphs.size(), 1u);
  ASSERT_EQ(graphs[0]->Graph().Count(), 2);
  EXPECT_EQ(graphs[0]->Graph().CurveAt(1).name, PathOf("p1.pjn"));
  graphtest::ExpectSameValues(graphs[0]->Graph().CurveAt(0).data, {1, 2, 3});
  EXPECT_TRUE(graphs[0]->GraphFrame()->IsShown());
}

TEST_F(FilePoolBatch1DTest, SubtractLeavesItsCheckMarkCleared) {
  FilePoolWindow* pool = PoolOf({{5, 7}, {1, 1}});
  ASSERT_NE(pool, nullptr);
  ThisMenuBar* bar = TheMenuBar();
  // The check is set first, so the final assertion shows that the pool cleared it and it was not
  // simply never set.
  bar->Check(2385, true);
  {
    ModalScript script;
    // Cancelling the file selector ends the run before any result window or pool opens.
    script.CancelFile();
    pool->PoolFrame()->OnMenuCommand(2385);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_FALSE(bar->IsChecked(2385));
  EXPECT_EQ(OpenWindows<FilePoolFrame>().size(), 1u);
}

}  // namespace
