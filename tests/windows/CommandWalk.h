// The walk over the command table for a live window: every item the menu
// bar enables while a document frame is active must reach the code that
// runs it. Menus themselves are no commands; an item the table marks as
// running nothing (a preference whose check mark is the whole command, the
// Gnuplot and Voigt items that only follow their group) is let through.
#pragma once

#include <vector>

class ChildFrame;
struct CommandEntry;

namespace guitest {

// The table says the item runs nothing.
bool RunsNothingByTable(const CommandEntry& entry);

// Whether choosing the id while the frame is active reaches a handler: the
// main frame's for its own commands, the frame's rows otherwise.
bool ReachesHandler(const ChildFrame& frame, int id);

// The ids the menu bar enables now, with the frame active, that reach no
// handler (empty when every enabled item is run somewhere).
std::vector<int> EnabledWithoutHandler(const ChildFrame& frame);

// The active document frame as a ChildFrame, null when none.
ChildFrame* ActiveDocumentFrame();

// With the program settled, the active document frame's enabled items all
// reach a handler; a failure names the state walked and the ids without one.
// With PHAX_SCREENSHOTS naming a folder, the screen is captured there as
// walk-<state>.png.
void ExpectEnabledItemsRun(const char* state);

}  // namespace guitest
