#include "app/GuiTestSupport.h"

#include <wx/evtloop.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <chrono>
#include <vector>

#include "app/App.h"
#include "app/MainFrame.h"
#include "app/ProtocolWindow.h"
#include "app/SharedObjects.h"

namespace guitest {

int TestDocumentFrame::alive = 0;

void Pump(int ms) {
  wxGUIEventLoop loop;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
  timer.StartOnce(ms);
  loop.Run();
}

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto start = std::chrono::steady_clock::now();
  while (!condition()) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    if (elapsed.count() > timeoutMs) return false;
    Pump(10);
  }
  return true;
}

std::string ProtocolContents() {
  return ProtocolText ? std::string(ProtocolText->GetValue().utf8_str()) : std::string();
}

void EndProgram() {
  std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
  for (wxWindow* window : windows)
    if (!window->IsBeingDeleted()) window->Destroy();
  PumpUntil([] { return wxTopLevelWindows.empty(); });
  wxGetApp().activeChildFrame = nullptr;
  ReleaseSharedObjects();
}

void StartedProgram::SetUp() { ASSERT_TRUE(wxGetApp().OnInit()); }
void StartedProgram::TearDown() { EndProgram(); }

TestDocumentFrame::TestDocumentFrame(bool accept)
    : OwnedFrame("Document", 20, 20, 200, 100), acceptClose(accept) {
  ++alive;
}

void TestDocumentFrame::OnMenuCommand(int id) { commands.push_back(id); }

bool TestDocumentFrame::CloseFrame() {
  ++closeRequests;
  if (acceptClose) Destroy();
  return acceptClose;
}

void TestDocumentFrame::OnChildActivate(bool active) {
  SetActiveChildFrame(active ? this : nullptr);
}

}  // namespace guitest
