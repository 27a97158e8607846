// The commands of the data window, without a display: which entries of the
// command table a data window runs, and in which windows each is available.
// The frame's activation enables exactly the available ones, and the frame
// runs a command only where it is available, so menus and dispatch cannot
// disagree.
#pragma once

#include <map>
#include <vector>

#include "commands/CommandTable.h"
#include "documents/DataWindowKind.h"

// The entry of an id when a data window runs it, null otherwise.
const CommandEntry* FindDataCommand(int id);

// The state of a window that its commands' availability depends on.
struct DataWindowState {
  WindowKind kind = WindowKind::Error;
  bool hooksOpen = false;
  int width = 0;
  int height = 0;
  int mapping = MappingLinear;
  bool canSave = true;
};

unsigned KindBitOf(const DataWindowState& state);
bool IsDataCommandAvailable(const CommandEntry& command, const DataWindowState& state);

// The enabled state of every data-window command in a window of that state.
std::map<int, bool> DataCommandStates(const DataWindowState& state);

// The check items a data window shows from its own settings and the
// two-window operations armed in it.
struct DataWindowChecks {
  bool squarePen = true;
  bool subScan2D = true;
  // The arming commands whose operation waits in this window.
  std::vector<int> armed;
};
// Every check item the activation sets, with its state.
std::map<int, bool> DataCheckStates(const DataWindowChecks& checks);
