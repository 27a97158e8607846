// The progress window of long computations: updates, the finish line in the
// protocol, an abort pressed by the user, and the blocked main frame.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/gauge.h>

#include <string>

#include "app/Blocking.h"
#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "app/ProgressWindow.h"
#include "data/Services.h"

namespace {

class ProgressTest : public guitest::StartedProgram {
 protected:
  static bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
};

// A computation in the pattern of the core: mode 1 each round with its
// percentage, stop when it answers 1, mode 2 at the end unless aborted. The
// user presses Abort while the update of round pressAt takes input (never
// when negative).
int Compute(ProgressFrame** progress, int rounds, int pressAt) {
  int done = 0;
  for (int i = 0; i < rounds; ++i) {
    const int percent = 100 * i / rounds;
    char line[32];
    std::snprintf(line, sizeof line, "Round %d", i);
    if (i == pressAt && *progress) {
      // Queued now, delivered by this round's update.
      wxCommandEvent click(wxEVT_BUTTON, (*progress)->AbortButton()->GetId());
      click.SetEventObject((*progress)->AbortButton());
      wxPostEvent((*progress)->AbortButton(), click);
    }
    if (ShowProgress(progress, "", 1, percent, 1, line)) return done;
    ++done;
  }
  if (*progress) ShowProgress(progress, "", 2, 100, 0);
  return done;
}

TEST_F(ProgressTest, ModeZeroIgnoresAnAbortUntilModeOneOrTheFinish) {
  ProgressFrame* progress = nullptr;
  ShowProgress(&progress, "T", 0, 0, 0);
  wxCommandEvent click(wxEVT_BUTTON, progress->AbortButton()->GetId());
  wxPostEvent(progress->AbortButton(), click);
  EXPECT_EQ(ShowProgress(&progress, "", 0, 10, 0), 0);
  ASSERT_TRUE(progress->IsAborted());
  EXPECT_EQ(ShowProgress(&progress, "", 0, 20, 0), 0);
  EXPECT_EQ(ShowProgress(&progress, "", 1, 30, 0), 1);
  EXPECT_EQ(progress, nullptr);
  EXPECT_TRUE(EndsWith(guitest::ProtocolContents(), "\nCalculation Aborted (30%)"));
  guitest::PumpUntil([] { return ProgressFrame::Count() == 0; });
}

TEST_F(ProgressTest, NullAddressDoesNothing) {
  for (int mode : {0, 1, 2}) EXPECT_EQ(ShowProgress(nullptr, "T", mode, 5, 0), 0);
  EXPECT_EQ(ProgressFrame::Count(), 0);
}

TEST_F(ProgressTest, FinishedComputationWritesTheLineAndUnblocksTheMainFrame) {
  MainFrame* main = MainFrameOrNull();
  ProgressFrame* progress = nullptr;
  ASSERT_EQ(ShowProgress(&progress, "Testing", 1, 5, 3, "first line", "second", "third"), 0);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->GetTitle(), "Testing");
  EXPECT_EQ(progress->LineCount(), 3);
  EXPECT_EQ(progress->LineText(1), "second");
  EXPECT_GE(progress->GetSize().GetWidth(), 400);
  EXPECT_TRUE(IsBlocked(main));
  // 150 % shows as 99 while the computation runs.
  EXPECT_EQ(ShowProgress(&progress, "", 1, 150, 1, "new first"), 0);
  EXPECT_EQ(progress->Gauge()->GetValue(), 99);
  EXPECT_EQ(progress->LineText(0), "new first");
  EXPECT_EQ(progress->LineText(1), "second");
  // More lines than the window was made with: the extra ones are ignored.
  EXPECT_EQ(ShowProgress(&progress, "", 1, 20, 5, "a", "b", "c", "d", "e"), 0);
  EXPECT_EQ(progress->LineText(2), "c");

  EXPECT_EQ(ShowProgress(&progress, "", 2, 100, 0), 1);
  EXPECT_EQ(progress, nullptr);
  EXPECT_TRUE(EndsWith(guitest::ProtocolContents(), "\nCalculation Finished"));
  // Unblocked when the window is deleted, after the current event.
  EXPECT_TRUE(guitest::PumpUntil([] { return ProgressFrame::Count() == 0; }));
  EXPECT_FALSE(IsBlocked(main));
}

TEST_F(ProgressTest, AbortReachesTheComputationAtTheNextUpdate) {
  ProgressFrame* progress = nullptr;
  ShowProgress(&progress, "Aborting", 0, 0, 1, "start");
  // Pressed during the update at 36 %, seen by the next mode-1 call at 37 %.
  const int done = Compute(&progress, 100, 36);
  EXPECT_EQ(done, 37);
  EXPECT_EQ(progress, nullptr);
  EXPECT_TRUE(EndsWith(guitest::ProtocolContents(), "\nCalculation Aborted (37%)"));
  EXPECT_TRUE(guitest::PumpUntil([] { return ProgressFrame::Count() == 0; }));
  EXPECT_FALSE(IsBlocked(MainFrameOrNull()));
}

TEST_F(ProgressTest, AbortSeenOnlyByTheFinishReportsItsPercent) {
  ProgressFrame* progress = nullptr;
  ShowProgress(&progress, "T", 0, 0, 0);
  const int done = Compute(&progress, 10, 9);  // pressed during the last update
  EXPECT_EQ(done, 10);
  EXPECT_TRUE(EndsWith(guitest::ProtocolContents(), "\nCalculation Aborted (100%)"));
  guitest::PumpUntil([] { return ProgressFrame::Count() == 0; });
}

TEST_F(ProgressTest, TwoProgressWindowsInARowAndNestedLeaveTheMainFrameUnblocked) {
  MainFrame* main = MainFrameOrNull();
  for (int file = 0; file < 2; ++file) {
    ProgressFrame* progress = nullptr;
    ShowProgress(&progress, "File", 0, 0, 1, "file");
    EXPECT_EQ(Compute(&progress, 5, -1), 5);
    EXPECT_TRUE(EndsWith(guitest::ProtocolContents(), "\nCalculation Finished"));
  }
  // Two windows at once (a batch showing one per file inside its own).
  ProgressFrame* outer = nullptr;
  ProgressFrame* inner = nullptr;
  ShowProgress(&outer, "Batch", 0, 0, 0);
  ShowProgress(&inner, "File", 0, 0, 0);
  ShowProgress(&inner, "", 2, 100, 0);
  EXPECT_TRUE(guitest::PumpUntil([] { return ProgressFrame::Count() == 1; }));
  EXPECT_TRUE(IsBlocked(main));
  ShowProgress(&outer, "", 2, 100, 0);
  EXPECT_TRUE(guitest::PumpUntil([] { return ProgressFrame::Count() == 0; }));
  EXPECT_FALSE(IsBlocked(main));
}

TEST_F(ProgressTest, ClosingTheMainFrameDuringAComputationIsRefused) {
  ProgressFrame* progress = nullptr;
  ShowProgress(&progress, "T", 0, 0, 0);
  MainFrameOrNull()->Close();
  guitest::Settle();
  EXPECT_NE(MainFrameOrNull(), nullptr);
  EXPECT_NE(guitest::ProtocolContents().find("\nCannot Close Inactive Window"), std::string::npos);
  ShowProgress(&progress, "", 2, 100, 0);
  guitest::PumpUntil([] { return ProgressFrame::Count() == 0; });
}

}  // namespace
