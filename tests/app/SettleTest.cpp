// How the GUI tests wait for the program: a settle runs every step the
// program deferred (queued calls, one-shot timers, deferred deletions) to
// the end of the chain, also when a step takes longer than the loop's own
// waits; the count of open windows leaves out hidden and destroyed ones; a
// scripted dialog its action left open fails at once.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <chrono>
#include <string>

#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "wxkit/ValueDialogs.h"

namespace {

using guitest::TestDocumentFrame;

// The timer and the count live in the fixture: a step that a faulty
// settle left pending still finds them when the program ends.
class SettleTest : public guitest::StartedProgram {
 protected:
  wxTimer timer_;
  int steps_ = 0;
};

// Keeps the processor for a while, as a long computation does, or as a
// busy machine does when it runs another process meanwhile.
void BusyFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
  }
}

TEST_F(SettleTest, RunsTheProgramsDeferredStepsToTheEndOfTheirChain) {
  // The close road in small: a queued call starts a one-shot timer of
  // 1 ms, whose event queues the destruction; wx deletes the frame in idle
  // time.
  auto* frame = new TestDocumentFrame(true);
  frame->Show();
  wxWeakRef<wxFrame> alive(frame);
  timer_.Bind(wxEVT_TIMER, [this, alive](wxTimerEvent&) {
    ++steps_;
    if (alive) alive->CallAfter([this, alive] {
      ++steps_;
      if (alive) alive->Destroy();
    });
  });
  frame->CallAfter([this] {
    ++steps_;
    timer_.StartOnce(1);
  });
  guitest::Settle();
  EXPECT_EQ(steps_, 3);
  EXPECT_FALSE(alive) << "the destroyed frame is deleted";
}

TEST_F(SettleTest, ASlowStepStarvesNoIdleTime) {
  // A deferred close that keeps the processor longer than any wait of the
  // loop: when it ends, every timer of the loop is due at once, and glib
  // runs timers before wx's idle time. The deletion still comes.
  auto* frame = new TestDocumentFrame(true);
  frame->Show();
  wxWeakRef<wxFrame> alive(frame);
  timer_.Bind(wxEVT_TIMER, [alive](wxTimerEvent&) {
    BusyFor(std::chrono::milliseconds(60));
    if (alive) alive->Destroy();
  });
  timer_.StartOnce(1);
  guitest::Settle();
  EXPECT_FALSE(alive);
}

TEST_F(SettleTest, PumpUntilWaitsForALaterTimer) {
  timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ++steps_; });
  timer_.StartOnce(50);
  EXPECT_TRUE(guitest::PumpUntil([this] { return steps_ == 1; }));
  // A condition that never holds ends with the timeout, and says so.
  EXPECT_FALSE(guitest::PumpUntil([] { return false; }, 30));
}

TEST_F(SettleTest, OpenWindowsAreTheShownOnesThatAreNotGoing) {
  const std::size_t before = guitest::OpenWindowCount();
  auto* hidden = new TestDocumentFrame(true);
  EXPECT_EQ(guitest::OpenWindowCount(), before) << "a hidden frame is not open";
  hidden->Show();
  auto* other = new TestDocumentFrame(true);
  other->Show();
  EXPECT_EQ(guitest::OpenWindowCount(), before + 2);
  wxWeakRef<wxFrame> alive(other);
  other->Destroy();
  EXPECT_EQ(guitest::OpenWindowCount(), before + 1);
  EXPECT_FALSE(alive) << "counted after the deletion";
  hidden->Destroy();
  EXPECT_EQ(guitest::OpenWindowCount(), before);
}

TEST_F(SettleTest, ADialogItsActionLeftOpenFailsAndIsCancelled) {
  testing::TestPartResultArray failures;
  NewString text;
  {
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    guitest::ModalScript script;
    script.Dialog([](guitest::DialogDriver& d) { d.SetText(0, "typed, never confirmed"); });
    text = ThisGetTextFromUser(MainFrameOrNull(), "Value", "T", "default", 3);
  }
  EXPECT_TRUE(text.IsNull()) << "ended as cancelled";
  ASSERT_EQ(failures.size(), 1);
  EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("still open after its action"),
            std::string::npos)
      << failures.GetTestPartResult(0).message();
}

}  // namespace
