// The byte-order preferences that the core's binary readers and writers ask.
//
// Item 1928 ("&Open File Assuming Little Endian Byte Order") and item 1929
// ("Sa&ve File with Little Endian Byte Order") say in which order files are
// read and written; bytes are swapped when that differs from the host's
// order. Without a menu bar (before start-up) files are in the host's order.
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "data/Numbers.h"
#include "data/Services.h"

namespace {
bool FileOrderDiffersFromHost(int item) {
  if (!TheMenuBar()) return false;
  return IsMenuItemChecked(item) == IsBigEndianHost();
}
}  // namespace

bool MustSwapBytesOnRead() { return FileOrderDiffersFromHost(1928); }
bool MustSwapBytesOnSave() { return FileOrderDiffersFromHost(1929); }
