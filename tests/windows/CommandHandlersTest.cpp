// Every command the program offers reaches the code that runs it: a walk
// over the command table, for every kind of data window through the
// enabling the window's activation applies, and for the main frame's own
// commands. An item without a handler fails here; only the items that the
// table itself marks as running nothing (the preference items whose check
// mark is the preference, the GnuPlot and Voigt items) are let through.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ProtocolWindow.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "commands/MenuModel.h"
#include "windows/BitmapFrame.h"
#include "windows/CommandWalk.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/DataCommandTestSupport.h"
#include "documents/DataCommands.h"
#include "documents/DocumentFrame.h"
#include "filepool/BatchRun.h"
#include "filepool/PoolMenus.h"

namespace {

using guitest::RunsNothingByTable;

bool MainFrameRuns(const CommandEntry& entry) {
  return RunsNothingByTable(entry) || HasMainCommandHandler(entry.id);
}

// Whether the id, chosen while a data window is the active frame, reaches
// the code that runs it: the main frame's handler, the family of the data
// window's command, or the picture-window and document frames below it.
bool ReachesHandlerInDataWindow(int id) {
  const CommandEntry* entry = FindCommand(id);
  if (!entry) return false;
  if (entry->target == CommandTarget::MainFrame) return MainFrameRuns(*entry);
  if (RunsNothingByTable(*entry)) return true;
  switch (entry->data) {
    case DataCommandFamily::None:
      return false;  // a command of other windows
    case DataCommandFamily::PictureWindow:
      return BitmapFrame::RunsCommand(id);
    case DataCommandFamily::Document:
      return DocumentFrame::RunsCommand(id);
    default:
      return FindFamilyCommand(entry->data, id) != nullptr;
  }
}

std::vector<int> WithoutHandler(const std::set<int>& enabled) {
  std::vector<int> missing;
  for (int id : enabled)
    if (!ReachesHandlerInDataWindow(id)) missing.push_back(id);
  return missing;
}

// The items enabled while a data window of that state is active: the
// neutral state, then the data window's commands as its activation sets
// them.
std::set<int> EnabledIn(const DataWindowState& state) {
  MenuModel model;
  ResetMenus(model);
  for (const auto& [id, enabled] : DataCommandStates(state)) model.Enable(id, enabled);
  return model.EnabledItems();
}

class CommandHandlersTest : public guitest::DataCommandTest {};

TEST_F(CommandHandlersTest, EveryCommandADataWindowOffersReachesItsHandler) {
  const WindowKind kinds[] = {WindowKind::Frequency, WindowKind::PhaseMod2Pi, WindowKind::Phase,
                              WindowKind::Reconstruction, WindowKind::Data2D, WindowKind::Other2D,
                              WindowKind::Image, WindowKind::Picture, WindowKind::StepFunction,
                              WindowKind::Error};
  std::set<unsigned> kindBits;
  for (WindowKind kind : kinds)
    for (bool hooksOpen : {false, true})
      for (int side : {8, 6})  // powers of two and not
        for (int mapping : {MappingLinear, MappingLogarithm})
          for (bool canSave : {true, false}) {
            DataWindowState state;
            state.kind = kind;
            state.hooksOpen = hooksOpen;
            state.width = side;
            state.height = side;
            state.mapping = mapping;
            state.canSave = canSave;
            kindBits.insert(KindBitOf(state));
            const std::set<int> enabled = EnabledIn(state);
            EXPECT_FALSE(enabled.empty());
            EXPECT_EQ(WithoutHandler(enabled), std::vector<int>{})
                << "kind bit " << KindBitOf(state);
          }
  EXPECT_EQ(kindBits.size(), 11u) << "every kind of data window was walked";

  // Every command of a data-window family reaches its run, whichever kinds
  // offer it, and only its own family runs it.
  for (const CommandEntry& entry : CommandEntries()) {
    if (entry.kind == MenuEntryKind::Separator || entry.data == DataCommandFamily::None) continue;
    SCOPED_TRACE(entry.id);
    EXPECT_NE(entry.dataKinds, 0u);
    EXPECT_TRUE(ReachesHandlerInDataWindow(entry.id));
    if (entry.data != DataCommandFamily::Filters) {
      EXPECT_EQ(FindFamilyCommand(DataCommandFamily::Filters, entry.id), nullptr);
    }
  }
}

TEST_F(CommandHandlersTest, TheOpenWindowsMenusOfferOnlyCommandsWithAHandler) {
  // The menu bar as the real activation leaves it, for windows of a few
  // kinds (the walk above covers every kind through the same enabling).
  DataBitmapWindow* image = OpenImage("a.img", fieldtest::Ramp(8, 4));
  ASSERT_NE(image, nullptr);
  std::set<int> enabled = TheMenuBar()->Model().EnabledItems();
  EXPECT_EQ(enabled.count(kCmdEditRescaleImagePicture), 1u);
  EXPECT_EQ(WithoutHandler(enabled), std::vector<int>{});
  guitest::ExpectEnabledItemsRun("image");

  DataBitmapWindow* phase = OpenData("p.pha", fieldtest::FromRows({{0, 1, 2}, {3, 4, 5}}, Kind2DPhase));
  ASSERT_NE(phase, nullptr);
  ASSERT_EQ(phase->Kind(), WindowKind::Phase);
  enabled = TheMenuBar()->Model().EnabledItems();
  EXPECT_EQ(enabled.count(kCmdPhaseRemoveLinearPhaseShift), 1u);
  EXPECT_EQ(WithoutHandler(enabled), std::vector<int>{});
  guitest::ExpectEnabledItemsRun("phase");

  RunIn(image, kCmdFftForward);  // the transform is frequency data
  ASSERT_NE(ActiveDataWindow(), nullptr);
  ASSERT_EQ(ActiveDataWindow()->Kind(), WindowKind::Frequency);
  enabled = TheMenuBar()->Model().EnabledItems();
  EXPECT_EQ(enabled.count(kCmdData2DAddConstant), 0u);
  EXPECT_EQ(WithoutHandler(enabled), std::vector<int>{});
  guitest::ExpectEnabledItemsRun("frequency");
}

// Whether the id, chosen while a file-pool window is the active frame,
// reaches the code that runs it: the pool's list commands, a batch
// operation of its family, the main frame's handler or the document frame.
bool ReachesHandlerInPoolWindow(int id) {
  const CommandEntry* entry = FindCommand(id);
  if (!entry) return false;
  if (RunsNothingByTable(*entry)) return true;
  switch (entry->pool) {
    case PoolFamily::Pool:
    case PoolFamily::Ignored:
      return true;
    case PoolFamily::None:
      if (entry->target == CommandTarget::MainFrame) return MainFrameRuns(*entry);
      return DocumentFrame::RunsCommand(id);
    default:
      return FindBatchOperation(id) != nullptr;
  }
}

TEST_F(CommandHandlersTest, EveryCommandAFilePoolOffersReachesItsHandler) {
  // A pool of each kind of file, and of all kinds at once.
  const FileTypeCode masks[] = {0,
                                FileCode::Image,
                                FileCode::ColourPicture,
                                Kind2DGeneral,
                                Kind2DPhase,
                                Kind2DPhaseMod2Pi,
                                Kind2DFrequency,
                                FileCode::Data1D,
                                FileCode::TomoInput,
                                FileCode::Image | Kind2DPhaseMod2Pi | FileCode::Data1D |
                                    FileCode::TomoInput | FileCode::ColourPicture};
  for (FileTypeCode mask : masks) {
    MenuModel model;
    ResetMenus(model);
    EnablePoolMenus(model, mask);
    std::vector<int> missing;
    for (int id : model.EnabledItems()) {
      const CommandEntry* entry = FindCommand(id);
      ASSERT_NE(entry, nullptr) << id;
      // A menu is no command: its items are walked by themselves.
      if (entry->kind == MenuEntryKind::Top || entry->kind == MenuEntryKind::Submenu) continue;
      if (!ReachesHandlerInPoolWindow(id)) missing.push_back(id);
    }
    EXPECT_EQ(missing, std::vector<int>{}) << "pool of kinds 0x" << std::hex << mask;
  }
  // Every command the table routes to a batch family has its operation.
  for (const CommandEntry& entry : CommandEntries()) {
    if (entry.kind == MenuEntryKind::Separator) continue;
    if (entry.pool == PoolFamily::None || entry.pool == PoolFamily::Pool ||
        entry.pool == PoolFamily::Ignored)
      continue;
    EXPECT_NE(FindBatchOperation(entry.id), nullptr) << entry.id;
  }
}

TEST_F(CommandHandlersTest, EveryCommandOfTheMainFrameHasAHandler) {
  std::vector<int> missing;
  int checkOnly = 0;
  for (const CommandEntry& entry : CommandEntries()) {
    if (entry.kind == MenuEntryKind::Separator || entry.target != CommandTarget::MainFrame)
      continue;
    if (entry.main == MainFamily::CheckOnly) {
      // Only a check item can carry its state without a handler.
      EXPECT_EQ(entry.kind, MenuEntryKind::Check) << entry.id;
      ++checkOnly;
    }
    if (!MainFrameRuns(entry)) missing.push_back(entry.id);
  }
  EXPECT_EQ(missing, std::vector<int>{});
  EXPECT_EQ(checkOnly, 10) << "the ten preference items from kCmdPrefImageCreateNewWindow on";

  // The walk sees a handler that goes missing.
  RegisterMainCommand(kCmdProtocolClearAll, {});
  EXPECT_FALSE(MainFrameRuns(*FindCommand(kCmdProtocolClearAll)));
  EXPECT_FALSE(ReachesHandlerInDataWindow(kCmdProtocolClearAll));
  RegisterProtocolCommands();
  EXPECT_TRUE(MainFrameRuns(*FindCommand(kCmdProtocolClearAll)));
}

TEST_F(CommandHandlersTest, OnlyTheTablesMarkedItemsRunNothing) {
  std::set<int> inert;
  for (const CommandEntry& entry : CommandEntries())
    if (entry.kind != MenuEntryKind::Separator && RunsNothingByTable(entry)) inert.insert(entry.id);
  std::set<int> expected = {kCmdGnuplot, kCmdGnuplotPreferences, kCmdVoigtFitPreferences,
                            kCmdVoigtStartFit};
  for (int id = kCmdPrefImageCreateNewWindow; id <= kCmdPrefSaveLittleEndian; ++id)
    expected.insert(id);
  EXPECT_EQ(inert, expected);
  // Choosing one changes nothing and shows nothing.
  DataBitmapWindow* image = OpenImage("a.img", fieldtest::Ramp(8, 4));
  ASSERT_NE(image, nullptr);
  const size_t windows = guitest::OpenWindowCount();
  guitest::ModalScript script;
  for (int id : {kCmdGnuplot, kCmdGnuplotPreferences, kCmdVoigtFitPreferences, kCmdVoigtStartFit})
    Run(id);
  EXPECT_TRUE(script.Seen().empty());
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
  EXPECT_TRUE(image->IsSaved());
}

}  // namespace
