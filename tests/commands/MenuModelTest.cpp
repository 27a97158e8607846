// Command groups, the neutral state and the mirror onto the tools, on the
// menu model alone (no display needed).
#include <gtest/gtest.h>

#include <set>

#include "commands/MenuModel.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"

namespace {

std::set<int> Range(std::initializer_list<int> ids) { return std::set<int>(ids); }

std::set<int> Union(std::set<int> a, const std::set<int>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// The command items of one menu or submenu (recursively), from the table.
std::set<int> ItemsUnder(int menu) {
  std::set<int> ids;
  for (const CommandEntry& entry : CommandEntries()) {
    if (entry.parent != menu) continue;
    if (entry.kind == MenuEntryKind::Item || entry.kind == MenuEntryKind::Check)
      ids.insert(entry.id);
    if (entry.kind == MenuEntryKind::Submenu) ids = Union(ids, ItemsUnder(entry.id));
  }
  return ids;
}

// The neutral state as the shell describes it: New, Open, the Protocol and
// Preferences submenus, the phase shifting from files, the draw modes, the
// Hooks items of the main frame, the Voigt items, GnuPlot preferences, Help
// and Exit.
std::set<int> NeutralEnabledItems() {
  std::set<int> ids = Union(ItemsUnder(kMenuNew), ItemsUnder(kMenuProtocol));
  ids = Union(ids, ItemsUnder(kMenuPref));
  ids = Union(ids, Range({kCmdFileOpen,
                          kCmdPhaseShiftThreeFrame90,
                          kCmdPhaseShiftThreeFrame120,
                          kCmdPhaseShiftFourFrame,
                          kCmdPhaseShiftFourPlusOneFrame,
                          kCmdPhaseShiftSixPlusOneFrame,
                          kCmdPhaseShiftCarre,
                          kCmdPhaseShiftSixFrameNonlinearity,
                          kCmdPhaseShiftSpecklePhaseOfDifference,
                          kCmdPhaseShiftSpeckle4Frame,
                          kCmdPhaseShiftSpeckle4Plus1Frame,
                          kCmdEditDrawLine,
                          kCmdEditDrawRectangle,
                          kCmdEditDrawPolygon,
                          kCmdEditSelectMultiplePoints,
                          kCmdEditDrawCrosshairs,
                          kCmdHooksCombineAndAverage1DData,
                          kCmdHooksFitPreferences,
                          kCmdVoigtFitPreferences,
                          kCmdVoigtStartFit,
                          kCmdGnuplotPreferences,
                          kCmdHelpAbout,
                          kCmdFileExit}));
  return ids;
}

class MenuModelTest : public testing::Test {
 protected:
  void SetUp() override {
    model.SetTools(MainButtonBarToolIds(1280));
    ResetMenus(model);
  }
  MenuModel model;
};

TEST_F(MenuModelTest, NeutralStateEnablesExactlyTheCommandsThatNeedNoDocument) {
  EXPECT_EQ(model.EnabledItems(), NeutralEnabledItems());
  EXPECT_EQ(model.EnabledTools(),
            Range({kCmdFileOpen, kCmdNewFilePool, kCmdEditDrawLine, kCmdEditDrawRectangle,
                   kCmdEditDrawPolygon, kCmdEditSelectMultiplePoints, kCmdEditDrawCrosshairs}));
  EXPECT_TRUE(model.CheckedItems().empty());
  EXPECT_TRUE(model.CheckedTools().empty());
}

TEST_F(MenuModelTest, NeutralStateUnchecksArmedItemsButKeepsPreferencesAndDrawModes) {
  for (int id : {kCmdEditSubtractImage2DData, kCmdData1DSubtractDistribution, kCmdSlideAddPicture,
                 kCmdMaskCopyMask, kCmdPhaseSubScan2DEnabled, kCmdMaskSquarePenEnabled,
                 kCmdEditCopySelection, kCmdViewCopyPalette, kCmdProtocolUserEditModeDisabled,
                 kCmdProtocolWindowVisible, kCmdPrefOpenLittleEndian, kCmdEditDrawRectangle})
    model.Check(id, true);
  ResetMenus(model);
  EXPECT_EQ(model.CheckedItems(),
            Range({kCmdProtocolUserEditModeDisabled, kCmdProtocolWindowVisible,
                   kCmdPrefOpenLittleEndian, kCmdEditDrawRectangle}));
  EXPECT_EQ(model.CheckedTools(), Range({kCmdEditDrawRectangle}));
}

TEST_F(MenuModelTest, ActivationEnablesExactlyTheFramesGroups) {
  // A frame of 2D data: close, the 2D data submenu, the FFT and the mask.
  ResetMenus(model);
  EnableMenuGroup(model, kCmdFileClose);
  for (int group : {kMenuData2D, kMenuFft, kMenuMask}) EnableMenuGroup(model, group);
  DisableMenuGroup(model, kCmdMaskZeroFrequency);
  std::set<int> expected = Union(NeutralEnabledItems(), ItemsUnder(kMenuData2D));
  expected = Union(expected, ItemsUnder(kMenuFft));
  expected = Union(expected, ItemsUnder(kMenuMask));
  expected.insert(kCmdFileClose);
  expected.erase(kCmdMaskZeroFrequency);
  EXPECT_EQ(model.EnabledItems(), expected);
  // Tools follow their items: the mask tools, not the palette tools.
  EXPECT_TRUE(model.IsToolEnabled(kCmdMaskPolygon));
  EXPECT_TRUE(model.IsToolEnabled(kCmdMaskMirrorVMaskPriority));
  EXPECT_FALSE(model.IsToolEnabled(kCmdViewChangeColourPalette));
  // The next activation starts from the neutral state again.
  ResetMenus(model);
  EXPECT_EQ(model.EnabledItems(), NeutralEnabledItems());
}

TEST_F(MenuModelTest, GroupsSwitchNestedGroupsButNeverTheDrawModesOrExit) {
  EnableMenuGroup(model, kMenuEdit);
  EXPECT_TRUE(model.IsEnabled(kCmdImageBrightness));  // the Image submenu, nested
  EXPECT_TRUE(model.IsEnabled(kCmdData1DMeanValue));  // the 1D Data submenu, nested
  DisableMenuGroup(model, kMenuEdit);
  EXPECT_FALSE(model.IsEnabled(kCmdImageBrightness));
  EXPECT_FALSE(model.IsEnabled(kCmdData2DMultiplyByConstant));
  for (int drawMode : {kCmdEditDrawLine, kCmdEditDrawRectangle, kCmdEditDrawPolygon,
                       kCmdEditSelectMultiplePoints, kCmdEditDrawCrosshairs})
    EXPECT_TRUE(model.IsEnabled(drawMode));
  DisableMenuGroup(model, kMenuFile);
  EXPECT_TRUE(model.IsEnabled(kCmdFileExit));
  DisableMenuGroup(model, kMenuMask);
  EXPECT_FALSE(model.IsEnabled(kCmdMaskCircle));
  // Submenu ids are members but switch nothing.
  EXPECT_FALSE(model.IsEnabled(kMenuImage));
}

TEST_F(MenuModelTest, MirrorOntoTheTools) {
  // The 1D subtraction enables and presses the Subtract tool while the 2D
  // item stays grey and unchecked.
  EnableMenuGroup(model, kCmdData1DSubtractDistribution);
  EXPECT_TRUE(model.IsEnabled(kCmdData1DSubtractDistribution));
  EXPECT_FALSE(model.IsEnabled(kCmdEditSubtractImage2DData));
  EXPECT_TRUE(model.IsToolEnabled(kCmdEditSubtractImage2DData));
  model.Check(kCmdEditSubtractImage2DData, true);
  model.Check(kCmdData1DSubtractDistribution, true);
  EXPECT_FALSE(model.IsChecked(kCmdEditSubtractImage2DData));
  EXPECT_TRUE(model.IsToolChecked(kCmdEditSubtractImage2DData));

  struct Case {
    int menuId;
    int tool;
  };
  for (const Case& c :
       {Case{kCmdData1DClip, kCmdEditClip}, Case{kCmdPoolUpdate, kCmdViewRefresh},
        Case{kCmdPoolAddFiles, kCmdToolAdd}, Case{kCmdTomoInputAddSingleProjection, kCmdToolAdd},
        Case{kCmdSlideAddPicture, kCmdToolAdd}, Case{kCmdMultiLineAddSingle, kCmdToolAdd},
        Case{kCmdPoolRemoveMarkedFiles, kCmdToolRemove},
        Case{kCmdTomoInputRemoveMarkedProjections, kCmdToolRemove},
        Case{kCmdSlideRemovePicture, kCmdToolRemove},
        Case{kCmdPoolSortAlphabetically, kCmdToolSort},
        Case{kCmdTomoInputSortAlphabetically, kCmdToolSort}}) {
    SCOPED_TRACE(c.menuId);
    ResetMenus(model);
    EXPECT_FALSE(model.IsToolEnabled(c.tool));
    model.Enable(c.menuId, true);
    EXPECT_TRUE(model.IsToolEnabled(c.tool));
  }
  for (int addMode :
       {kCmdTomoInputAddSingleProjection, kCmdSlideAddPicture, kCmdMultiLineAddSingle}) {
    ResetMenus(model);
    model.Check(addMode, true);
    EXPECT_TRUE(model.IsToolChecked(kCmdToolAdd));
  }
  // Save is no check item and shows on no tool.
  const std::set<int> before = model.CheckedTools();
  model.Check(kCmdFileSave, true);
  EXPECT_FALSE(model.IsChecked(kCmdFileSave));
  EXPECT_EQ(model.CheckedTools(), before);
}

TEST(MenuModelWithoutButtonBar, ActsOnTheMenuAlone) {
  MenuModel model;
  model.Check(kCmdData1DSubtractDistribution, true);
  model.Check(kCmdEditSubtractImage2DData, true);
  EXPECT_TRUE(model.IsChecked(kCmdEditSubtractImage2DData));  // no button bar: no mirror at all
  EXPECT_TRUE(model.CheckedTools().empty());
}

TEST(MenuTable, EveryEntryHangsUnderAMenuBuiltBeforeIt) {
  std::set<int> ids;
  std::set<int> menus;
  std::vector<int> tops;
  for (const CommandEntry& entry : CommandEntries()) {
    SCOPED_TRACE(entry.id);
    if (entry.kind == MenuEntryKind::Internal) {
      EXPECT_EQ(entry.parent, 0) << "no menu holds it";
      EXPECT_TRUE(ids.insert(entry.id).second) << "a second entry with this id";
      continue;
    }
    if (entry.kind == MenuEntryKind::Top) {
      EXPECT_EQ(entry.parent, 0);
      tops.push_back(entry.id);
    } else {
      EXPECT_EQ(menus.count(entry.parent), 1u) << "parent " << entry.parent;
    }
    if (entry.kind == MenuEntryKind::Top || entry.kind == MenuEntryKind::Submenu)
      menus.insert(entry.id);
    if (entry.kind != MenuEntryKind::Separator) {
      EXPECT_TRUE(ids.insert(entry.id).second) << "a second entry with this id";
      EXPECT_EQ(FindCommand(entry.id), &entry);
    }
  }
  EXPECT_EQ(tops, TopMenuKinds());
  EXPECT_EQ(TopMenuKinds(),
            (std::vector<int>{kMenuFile, kMenuPool, kMenuEdit, kMenuView, kMenuFilter, kMenuAbel,
                              kMenuTomo, kMenuFft, kMenuPhaseShift, kMenuPhase, kMenuMask,
                              kMenuInfo, kMenuHooks, kMenuVoigt, kMenuGnuplot, kMenuHelp}));
}

// The items of a menu that its group leaves alone: Exit stays usable, the
// draw modes work without a document, and the Hooks and GnuPlot preferences
// too.
std::set<int> ItemsOutsideTheGroup(int menu) {
  switch (menu) {
    case kMenuFile:
      return {kCmdFileExit};
    case kMenuEdit:
      return {kCmdEditDrawLine, kCmdEditDrawRectangle, kCmdEditDrawPolygon,
              kCmdEditSelectMultiplePoints, kCmdEditDrawCrosshairs};
    case kMenuHooks:
      return {kCmdHooksCombineAndAverage1DData, kCmdHooksFitPreferences};
    case kMenuGnuplot:
      return {kCmdGnuplotPreferences};
    default:
      return {};
  }
}

TEST(MenuGroups, EachGroupSwitchesExactlyTheItemsOfItsMenu) {
  int groups = 0;
  for (const CommandEntry& entry : CommandEntries()) {
    if (entry.kind != MenuEntryKind::Top && entry.kind != MenuEntryKind::Submenu) continue;
    SCOPED_TRACE(entry.id);
    // The branch-cut submenu is the one menu without a group: the Phase
    // group lists its items directly.
    if (entry.id == kMenuBranchCut) {
      EXPECT_FALSE(IsCommandGroup(kMenuBranchCut));
      continue;
    }
    ASSERT_TRUE(IsCommandGroup(entry.id));
    ++groups;
    std::set<int> expected = ItemsUnder(entry.id);
    for (int id : ItemsOutsideTheGroup(entry.id)) expected.erase(id);
    MenuModel model;  // every item enabled
    DisableMenuGroup(model, entry.id);
    std::set<int> greyed;
    for (const CommandEntry& item : CommandEntries())
      if (item.kind == MenuEntryKind::Item || item.kind == MenuEntryKind::Check)
        if (!model.IsEnabled(item.id)) greyed.insert(item.id);
    EXPECT_EQ(greyed, expected);
    EnableMenuGroup(model, entry.id);
    EXPECT_EQ(model.EnabledItems(), MenuModel().EnabledItems());
  }
  EXPECT_GT(groups, 0);
  // Open is a group of its own item, so that File can switch it apart.
  EXPECT_TRUE(IsCommandGroup(kCmdFileOpen));
  MenuModel model;
  DisableMenuGroup(model, kCmdFileOpen);
  EXPECT_EQ(Union(model.EnabledItems(), {kCmdFileOpen}), MenuModel().EnabledItems());
}

TEST(MenuChecks, CheckItemsAreTheArmedCommandsTheSwitchesTheDrawModesAndThePreferences) {
  const std::set<int> armed = {kCmdData2DAdd2DData,
                               kCmdData2DMultiplyBy2DData,
                               kCmdData2DDivideBy2DData,
                               kCmdData1DSubtractDistribution,
                               kCmdEditSubtractImage2DData,
                               kCmdEditInsertImagePicture2DData,
                               kCmdTomoInputAddSingleProjection,
                               kCmdViewCopyPalette,
                               kCmdSlideAddPicture,
                               kCmdMultiLineAddSingle,
                               kCmdMaskCopyMask,
                               kCmdEditCopySelection};
  const std::set<int> switches = {kCmdPhaseSubScan2DEnabled, kCmdPhaseSubScanSpiralEnabled,
                                  kCmdMaskSquarePenEnabled, kCmdMaskCircularPenEnabled};
  const std::set<int> drawModes = {kCmdEditDrawLine, kCmdEditDrawRectangle, kCmdEditDrawPolygon,
                                   kCmdEditSelectMultiplePoints, kCmdEditDrawCrosshairs};
  const std::set<int> kept = Union(Union(drawModes, ItemsUnder(kMenuPref)),
                                   {kCmdProtocolUserEditModeDisabled, kCmdProtocolWindowVisible});
  std::set<int> checks;
  for (const CommandEntry& entry : CommandEntries())
    if (entry.kind == MenuEntryKind::Check) checks.insert(entry.id);
  // The preferences' commands (load, save, defaults, working folder) are
  // plain items.
  std::set<int> keptChecks = kept;
  for (int id : {kCmdPrefSetWorkingFolder, kCmdPrefLoad, kCmdPrefSave, kCmdPrefDefaults,
                 kCmdPrefFastWorking})
    keptChecks.erase(id);
  EXPECT_EQ(checks, Union(Union(armed, switches), keptChecks));

  // The neutral state disarms every armed command and switch, and keeps the
  // draw mode, the preferences and the protocol's check marks.
  MenuModel model;
  for (int id : checks) model.Check(id, true);
  EXPECT_EQ(model.CheckedItems(), checks);
  ResetMenus(model);
  EXPECT_EQ(model.CheckedItems(), keptChecks);
  // Plain items take no check mark.
  model.Check(kCmdFileSave, true);
  model.Check(kCmdPrefLoad, true);
  EXPECT_FALSE(model.IsChecked(kCmdFileSave));
  EXPECT_FALSE(model.IsChecked(kCmdPrefLoad));
}

TEST(MenuTable, LabelsAsMenuTextAndHelp) {
  EXPECT_EQ(LabelWithoutMnemonics("Remove &Fitted Linear &Tilt"), "Remove Fitted Linear Tilt");
  EXPECT_EQ(LabelWithoutMnemonics("Three Frame Technique &90°"), "Three Frame Technique 90°");
  EXPECT_EQ(PathAsMenuLabel("/data/A&B/x&&y.pha"), "/data/A&&B/x&&&&y.pha");
  EXPECT_EQ(LabelWithoutMnemonics(PathAsMenuLabel("/a&b").c_str()), "/a&b");
  EXPECT_EQ(MenuHelpText(*FindCommand(kMenuNew)), "New");
  EXPECT_EQ(MenuHelpText(*FindCommand(kCmdType2DReconstruction)),
            "Change Type to Tomographic Reconstruction");
  EXPECT_EQ(MenuHelpText(*FindCommand(kCmdMultiLineClearAll)), "Clear All");
}

}  // namespace
