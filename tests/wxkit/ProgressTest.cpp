// The progress window of long computations: updates, the finish line in the
// protocol, an abort pressed by the user, and the blocked main frame.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "wxkit/Blocking.h"
#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "wxkit/ProgressWindow.h"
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
  ShellFrame* main = MainFrameOrNull();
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
  ShellFrame* main = MainFrameOrNull();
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

// A run that shows one window over many computations lends it to each: the
// computation's updates show its first line in the window's last line and
// test the run's abort button; its finishing call leaves the window open
// and writes nothing; an abort pressed meanwhile stops the computation and
// is closed with its line by the run.
TEST_F(ProgressTest, ALentWindowOutlivesTheComputationAndPassesTheAbortOn) {
  ProgressFrame* run = nullptr;
  ShowProgress(&run, "Filepool: ART", 1, 50, 4, "Elapsed  Calculation  Time:      00:00:01",
               "Remaining Calculation Time:      00:00:01", "Working on File:                    a.tom",
               " ");
  ASSERT_NE(run, nullptr);
  const std::string before = guitest::ProtocolContents();

  // A computation that finishes.
  LendProgress(run);
  ProgressFrame* lent = run;
  EXPECT_EQ(Compute(&lent, 4, -1), 4);
  EXPECT_EQ(lent, nullptr);
  EXPECT_FALSE(ReturnProgress(run));
  EXPECT_EQ(ProgressFrame::Count(), 1);
  EXPECT_TRUE(run->IsShown());
  EXPECT_EQ(run->LineText(2), "Working on File:                    a.tom");
  EXPECT_EQ(run->LineText(3), "Round 3");
  EXPECT_EQ(run->Gauge()->GetValue(), 50);
  EXPECT_EQ(guitest::ProtocolContents(), before);
  EXPECT_TRUE(IsBlocked(MainFrameOrNull()));

  // A computation aborted at its third round: it stops there, the window
  // stays until the run closes it with the run's percentage.
  LendProgress(run);
  lent = run;
  EXPECT_EQ(Compute(&lent, 100, 2), 2);
  EXPECT_EQ(lent, nullptr);
  EXPECT_TRUE(ReturnProgress(run));
  EXPECT_EQ(ProgressFrame::Count(), 1);
  EXPECT_EQ(guitest::ProtocolContents(), before);
  guitest::Screenshot("progress-lent");
  EXPECT_EQ(ShowProgress(&run, "", 1, 50, 0), 1);
  EXPECT_EQ(run, nullptr);
  EXPECT_TRUE(EndsWith(guitest::ProtocolContents(), "\nCalculation Aborted (50%)"));
  EXPECT_TRUE(guitest::PumpUntil([] { return ProgressFrame::Count() == 0; }));
  EXPECT_FALSE(IsBlocked(MainFrameOrNull()));
}

// The window of a reconstruction: six lines that start blank and fill with
// the figures of each step. GTK's fonts and button borders, not the stated
// pixel sizes, decide what the rows need.
TEST_F(ProgressTest, AbortButtonIsWholeAndAMouseClickOnItStopsARunningComputation) {
  ProgressFrame* progress = nullptr;
  ShowProgress(&progress, "Tomography - ART", 1, 0, 6, " ", " ", " ", " ", " ", " ");
  ASSERT_NE(progress, nullptr);
  ShowProgress(&progress, "", 0, 0, 6, "Iteration:                            1",
               "Projection:                           1", "Duration so far:               0 s",
               "Time to wait:                  0 s", "Actual Correction Value:      1.000E+00",
               "Actual Iteration Error:             n/a");
  guitest::Screenshot("progress-art");
  wxButton* button = progress->AbortButton();
  const wxWindow* panel = button->GetParent();
  // Every row at least as large as it asks for, inside the window.
  EXPECT_GE(button->GetSize().GetHeight(), button->GetBestSize().GetHeight());
  EXPECT_GE(button->GetSize().GetWidth(), button->GetBestSize().GetWidth());
  EXPECT_GE(button->GetSize().GetHeight(), 28);
  EXPECT_GE(progress->Gauge()->GetSize().GetHeight(), 32);
  EXPECT_GE(progress->GetSize().GetWidth(), 400);
  const wxSize needed = panel->GetBestSize();
  EXPECT_GE(progress->GetClientSize().GetWidth(), needed.GetWidth());
  EXPECT_GE(progress->GetClientSize().GetHeight(), needed.GetHeight());
  EXPECT_TRUE(wxRect(panel->GetClientSize()).Contains(button->GetRect()))
      << "button at " << button->GetRect().GetBottom() << ", panel "
      << panel->GetClientSize().GetHeight() << " high";

  // The user clicks the middle of the button while the rounds go on; the
  // click reaches the computation through its updates.
  wxUIActionSimulator mouse;
  const wxPoint middle = button->ClientToScreen(wxRect(button->GetClientSize()).GetPosition() +
                                                button->GetClientSize() / 2);
  const int rounds = 1000000;
  int done = 0;
  for (; done < rounds; ++done) {
    if (done == 1) {
      mouse.MouseMove(middle);
      mouse.MouseClick();
    }
    if (ShowProgress(&progress, "", 1, 100 * done / rounds, 0)) break;
  }
  EXPECT_LT(done, rounds);
  EXPECT_EQ(progress, nullptr);
  EXPECT_NE(guitest::ProtocolContents().find("\nCalculation Aborted ("), std::string::npos);
  if (progress) ShowProgress(&progress, "", 2, 100, 0);
  EXPECT_TRUE(guitest::PumpUntil([] { return ProgressFrame::Count() == 0; }));
}

// A line longer than the window was made for widens the window: GTK would
// cut it at the window's edge.
TEST_F(ProgressTest, LinesLongerThanTheWindowWasMadeForShowWhole) {
  ProgressFrame* progress = nullptr;
  ShowProgress(&progress, "Filepool", 1, 0, 3, " ", " ", " ");
  ASSERT_NE(progress, nullptr);
  const std::string file = "Working on File:    " + std::string(60, 'w') + ".pha";
  ShowProgress(&progress, "", 1, 10, 3, "Iteration:                          10000", file.c_str(),
               "Projection:                         2147483647");
  guitest::Settle();
  const wxWindow* panel = progress->Gauge()->GetParent();
  for (int i = 0; i < 3; ++i) {
    wxStaticText* line = progress->Line(i);
    SCOPED_TRACE(line->GetLabel());
    EXPECT_LE(line->GetTextExtent(line->GetLabel()).GetWidth(), line->GetClientSize().GetWidth());
    EXPECT_TRUE(wxRect(panel->GetClientSize()).Contains(line->GetRect()));
  }
  EXPECT_GE(progress->GetClientSize().GetWidth(), panel->GetBestSize().GetWidth());
  ShowProgress(&progress, "", 2, 100, 0);
  EXPECT_TRUE(guitest::PumpUntil([] { return ProgressFrame::Count() == 0; }));
}

// The rows of the gauge, read back from the screen (by ImageMagick's
// import, as the screenshots), in which the filled part (the left quarter
// at 50 %) differs from the empty part (the right quarter): the height of
// the bar as drawn. 0 when the screen cannot be read.
int DrawnBarHeight(const wxGauge* gauge, const std::string& folder) {
  const wxRect area = gauge->GetScreenRect();
  const std::string file = folder + "/gauge.ppm";
  const std::string command = "import -window root -crop " + std::to_string(area.GetWidth()) +
                              "x" + std::to_string(area.GetHeight()) + "+" +
                              std::to_string(area.GetX()) + "+" + std::to_string(area.GetY()) +
                              " +repage -depth 8 ppm:" + file;
  if (std::system(command.c_str()) != 0) return 0;
  // A binary PPM: "P6", width, height, 255, then RGB triples.
  const std::string ppm = testfiles::ReadText(file);
  int width = 0, height = 0, maximum = 0, header = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &header) != 3)
    return 0;
  const std::size_t start = static_cast<std::size_t>(header) + 1;
  if (width != area.GetWidth() || ppm.size() < start + 3u * width * height) return 0;
  auto pixel = [&](int x, int y) { return ppm.substr(start + 3u * (y * width + x), 3); };
  int rows = 0;
  for (int y = 0; y < height; ++y)
    if (pixel(width / 4, y) != pixel(3 * width / 4, y)) ++rows;
  return rows;
}

// The gauge is 32 pixels high, and so is the bar GTK draws in it (its theme
// would draw a few pixels' line).
TEST_F(ProgressTest, TheGaugeBarFillsTheGaugesHeight) {
  ProgressFrame* progress = nullptr;
  ShowProgress(&progress, "Gauge", 1, 50, 1, "Half done");
  ASSERT_NE(progress, nullptr);
  wxGauge* gauge = progress->Gauge();
  EXPECT_EQ(gauge->GetSize().GetHeight(), 32);
  int rows = 0;
  EXPECT_TRUE(guitest::PumpUntil(
      [&] { return (rows = DrawnBarHeight(gauge, ProgramFolderPath())) > 0; }));
  guitest::Screenshot("progress-gauge");
  // The bar inside the trough's border.
  EXPECT_GE(rows, 32 - 4);
  EXPECT_LE(rows, 32);
  ShowProgress(&progress, "", 2, 100, 0);
  EXPECT_TRUE(guitest::PumpUntil([] { return ProgressFrame::Count() == 0; }));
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
