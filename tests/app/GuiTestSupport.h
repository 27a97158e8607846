// Helpers of the GUI tests: running the event loop for a while, starting and
// ending the program, and a document frame whose close answer is scripted.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/OwnedFrame.h"

namespace guitest {

// Runs the event loop (timers, idle passes, deferred deletions) for ms.
void Pump(int ms);
// Runs the event loop until the condition holds (true) or the time is up.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 3000);

// The text of the protocol window ("" when there is none).
std::string ProtocolContents();

// The program started as by the library, ended (every frame deleted) at the
// end of each test.
class StartedProgram : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Deletes every top-level window and releases the shared objects.
void EndProgram();

// A document frame whose guarded close accepts or refuses as told, and that
// records the commands it receives.
class TestDocumentFrame : public OwnedFrame {
 public:
  explicit TestDocumentFrame(bool acceptClose);
  void OnMenuCommand(int id) override;
  bool CloseFrame() override;

  bool acceptClose;
  int closeRequests = 0;
  std::vector<int> commands;
  static int alive;
  ~TestDocumentFrame() override { --alive; }

 protected:
  void OnChildActivate(bool active) override;
};

}  // namespace guitest
