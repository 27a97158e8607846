#include "windows/CommandWalk.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/GuiTestSupport.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandTable.h"
#include "commands/MenuModel.h"
#include "windows/ChildFrame.h"
#include "wxkit/OwnedFrame.h"
#include "wxkit/Shell.h"

namespace guitest {

bool RunsNothingByTable(const CommandEntry& entry) {
  return entry.runsNothing ||
         (entry.main == MainFamily::CheckOnly && entry.kind == MenuEntryKind::Check);
}

bool ReachesHandler(const ChildFrame& frame, int id) {
  const CommandEntry* entry = FindCommand(id);
  if (!entry) return false;
  if (RunsNothingByTable(*entry)) return true;
  // The main frame runs its own commands whichever frame is active.
  if (entry->target == CommandTarget::MainFrame) return HasMainCommandHandler(id);
  return frame.HandlesCommand(id);
}

std::vector<int> EnabledWithoutHandler(const ChildFrame& frame) {
  std::vector<int> missing;
  for (int id : TheMenuBar()->Model().EnabledItems()) {
    const CommandEntry* entry = FindCommand(id);
    if (entry && (entry->kind == MenuEntryKind::Top || entry->kind == MenuEntryKind::Submenu))
      continue;
    if (!ReachesHandler(frame, id)) missing.push_back(id);
  }
  return missing;
}

ChildFrame* ActiveDocumentFrame() { return dynamic_cast<ChildFrame*>(ActiveChildFrame()); }

void ExpectEnabledItemsRun(const char* state) {
  Settle();
  const ChildFrame* frame = ActiveDocumentFrame();
  ASSERT_NE(frame, nullptr) << state << ": no active document frame";
  ASSERT_FALSE(TheMenuBar()->Model().EnabledItems().empty()) << state;
  EXPECT_EQ(EnabledWithoutHandler(*frame), std::vector<int>{}) << state;
  // On request, every state walked is captured, so that each kind of window
  // can be looked at as its user sees it.
  std::string name = "walk-";
  for (const char* c = state; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '-';
  Screenshot(name);
}

}  // namespace guitest
