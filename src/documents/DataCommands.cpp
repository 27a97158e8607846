/*
 * Decides which data-window commands are enabled and which check items are ticked, given a
 * window's state. Each command-table entry carries a bitmask of window kinds and one size or
 * mapping condition. KindBitOf turns the state into a single bit, and IsDataCommandAvailable
 * requires both that bit and the condition. DataCommandStates applies this to every data-window
 * entry of the table.
 */
#include "documents/DataCommands.h"
#include "commands/CommandIds.h"

namespace {
// n & (n - 1) clears the lowest set bit. For 64 this is 64 & 63 = 0; for 48 it is 48 & 47 = 32,
// which is nonzero. n > 0 excludes 0 and negative values.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
}  // namespace

const CommandEntry* FindDataCommand(int id) {
  const CommandEntry* entry = FindCommand(id);
  // Unknown ids and entries with family None both give null.
  return entry && entry->data != DataCommandFamily::None ? entry : nullptr;
}

unsigned KindBitOf(const DataWindowState& state) {
  switch (state.kind) {
    case WindowKind::Frequency:
      return BitFrequency;
    case WindowKind::PhaseMod2Pi:
      return BitPhaseMod2Pi;
    case WindowKind::Phase:
      return BitPhase;
    case WindowKind::Reconstruction:
      return BitReconstruction;
    case WindowKind::Data2D:
      return BitData2D;
    case WindowKind::Other2D:
      return BitOther2D;
    case WindowKind::Image:
      // An image gets one of two bits depending on whether a Hooks window is open, so commands can
      // be enabled for either case alone.
      return state.hooksOpen ? BitImageWithHooks : BitImage;
    case WindowKind::Picture:
      return BitPicture;
    case WindowKind::StepFunction:
      return BitStepFunction;
    case WindowKind::Error:
      break;
  }
  // The Error kind and any value outside the enumerators map to BitError.
  return BitError;
}

bool IsDataCommandAvailable(const CommandEntry& command, const DataWindowState& state) {
  if (command.data == DataCommandFamily::None || (command.dataKinds & KindBitOf(state)) == 0)
    return false;
  // Both sides must be powers of two. A 256 x 100 window fails this, so PowerOfTwoSize commands
  // are disabled there and NotPowerOfTwoSize commands are enabled.
  const bool powerOfTwo = IsPowerOfTwo(state.width) && IsPowerOfTwo(state.height);
  switch (command.condition) {
    case DataCommandCondition::Always:
      return true;
    case DataCommandCondition::PowerOfTwoSize:
      return powerOfTwo;
    case DataCommandCondition::NotPowerOfTwoSize:
      return !powerOfTwo;
    case DataCommandCondition::LinearMapping:
      return state.mapping == MappingLinear;
    case DataCommandCondition::SquareData:
      return state.width == state.height;
    case DataCommandCondition::Saveable:
      return state.canSave;
  }
  // A condition value outside the enumerators disables the command.
  return false;
}

std::map<int, bool> DataCommandStates(const DataWindowState& state) {
  std::map<int, bool> states;
  for (const CommandEntry& command : CommandEntries())
    if (command.data != DataCommandFamily::None)
      states[command.id] = IsDataCommandAvailable(command, state);
  return states;
}

std::map<int, bool> DataCheckStates(const DataWindowChecks& checks) {
  // Each pair of check items is kept complementary: exactly one of the two pen items and one of
  // the two sub-scan items is ticked.
  std::map<int, bool> states{{kCmdMaskSquarePenEnabled, checks.squarePen},
                             {kCmdMaskCircularPenEnabled, !checks.squarePen},
                             {kCmdPhaseSubScan2DEnabled, checks.subScan2D},
                             {kCmdPhaseSubScanSpiralEnabled, !checks.subScan2D}};
  // Armed ids are only ever set to true. An arming command that is not armed gets no key at all,
  // unless it is one of the four items above.
  for (int id : checks.armed) states[id] = true;
  return states;
}
