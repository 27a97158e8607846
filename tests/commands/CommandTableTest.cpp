// The one command table: the groups, the main frame's commands, the tools
// and their mirrors, and the phase-shifting items that the table takes from
// the methods' own table.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "commands/CommandTable.h"
#include "commands/CommandIds.h"
#include "commands/MenuModel.h"
#include "phase/PhaseShifting.h"

namespace {

// The members of a group as SetMenuGroupEnabled reaches them (nested groups
// opened), command items only.
std::set<int> SwitchedItems(int group) {
  // A fresh MenuModel serves as the baseline: every id it reports as enabled is a candidate, and
  // the group's members are exactly those that DisableMenuGroup turns grey.
  MenuModel model;  // everything enabled
  DisableMenuGroup(model, group);
  // Taking the ids from a second, untouched model keeps the baseline independent of the one being
  // switched, so an id the default model leaves disabled can never show up as switched.
  const std::set<int> all = MenuModel().EnabledItems();
  // Submenu ids do not appear here, since a fresh model's EnabledItems holds command items only,
  // as the header comment requires.
  std::set<int> switched;
  for (int id : all)
    if (!model.IsEnabled(id)) switched.insert(id);
  return switched;
}

// Turns a brace list into a set, so comparisons ignore order and duplicates, and an expected list
// can be written in any order.
std::set<int> Ids(std::initializer_list<int> ids) { return std::set<int>(ids); }

// Each group is named by a menu id, or by a single item such as Open, and must switch exactly the
// listed items once its nested groups are opened.
TEST(CommandTable, GroupsAreTheShellsGroups) {
  // The groups with the command items they switch, nested groups included,
  // as the shell lists them.
  const std::map<int, std::set<int>> groups = {
      {kMenuNew,
       Ids({kCmdNewFilePool, kCmdNewTomographicInputFile, kCmdNew1DIntegralDataTomography,
            kCmdNew1DIntegralDataAbelTransform, kCmdNew1DAbelReconstruction, kCmdNewSlideShow,
            kCmdNewMultilineGraph, kCmdNewScaleBar, kCmdNewSimulatedInterferogram})},
      {kCmdFileOpen, Ids({kCmdFileOpen})},
      {kMenuType, Ids({kCmdType2DPhaseData, kCmdType2DMod2PiData, kCmdType2DReconstruction,
                       kCmdType2DGeneralData, kCmdType1DIntegralDataTomography,
                       kCmdType1DIntegralDataAbelTransform, kCmdType1DAbelReconstruction})},
      {kMenuProtocol, Ids({kCmdProtocolLoad, kCmdProtocolSaveAs, kCmdProtocolUserEditModeDisabled,
                           kCmdProtocolWindowVisible, kCmdProtocolClearAll})},
      {kMenuImage,
       Ids({kCmdImageBrightness, kCmdImageContrastManually, kCmdImageContrastThreshold,
            kCmdImageHistogramEquivalisation, kCmdImageSquareIntensity, kCmdImageInvertIntensity,
            kCmdImageRemapIntensity, kCmdImageExtractInterlaceField1,
            kCmdImageExtractInterlaceField2, kCmdImageMeanIntensity})},
      {kMenuRotate, Ids({kCmdRotate90DegLeft, kCmdRotate90DegRight, kCmdRotate180Deg})},
      {kMenuMirror, Ids({kCmdMirrorHorizontal, kCmdMirrorVertical})},
      {kMenuFft,
       Ids({kCmdFftForward, kCmdFftBackToImage, kCmdFftBackTo2DMod2PiData, kCmdFftBackTo2DRealData,
            kCmdFftRecalculateImage, kCmdFftCalculate2DMod2PiData, kCmdFftCalculate2DPhaseData,
            kCmdFftRecalculate2DData, kCmdFftGerchbergFringeExtrapolation, kCmdFftZeroPadding,
            kCmdFftShowAmplitude, kCmdFftShowPhase, kCmdFftShowRealPartOnly,
            kCmdFftShowImaginaryPartOnly, kCmdFftFresnelTransformationOfComplexAmplitude,
            kCmdFftFresnelTransformationOfHologram})},
      {kMenuAbel, Ids({kCmdAbelGetIntegralData, kCmdAbelInversionFInterpolation,
                       kCmdAbelInversionFourierMethod, kCmdAbelInversionBackusGilbertMethod,
                       kCmdAbelInversionProblemAnalysis, kCmdAbelRadialDataConvolution,
                       kCmdAbelRadialDataArt, kCmdAbelCreateRadial2DData})},
      {kMenuPhaseShift,
       Ids({kCmdPhaseShiftThreeFrame90, kCmdPhaseShiftThreeFrame120, kCmdPhaseShiftFourFrame,
            kCmdPhaseShiftFourPlusOneFrame, kCmdPhaseShiftSixPlusOneFrame, kCmdPhaseShiftCarre,
            kCmdPhaseShiftSixFrameNonlinearity, kCmdPhaseShiftSpatial120, kCmdPhaseShiftSpatial90,
            kCmdPhaseShiftSpecklePhaseOfDifference, kCmdPhaseShiftSpeckle4Frame,
            kCmdPhaseShiftSpeckle4Plus1Frame})},
      {kMenuPhase,
       Ids({kCmdPhase2DScanMethod, kCmdPhaseSpiralScanMethod,
            kCmdPhaseOneStepUnwrappingBySpiralScan, kCmdPhaseSetPhaseJumpValueForScanMethods,
            kCmdPhaseSubScan2DEnabled, kCmdPhaseSubScanSpiralEnabled, kCmdPhaseAddStepFunction,
            kCmdPhaseRemoveStepFunction, kCmdPhaseInterferogramFrom2DMod2PiData,
            kCmdPhaseInterferogramFrom2DPhaseData, kCmdPhaseMod2PiFrom2DPhaseData,
            kCmdPhaseRemoveFittedLinearPhaseShift, kCmdPhaseUnwrapWithStepFunction,
            kCmdPhaseUnwrapWithDct, kCmdBranchCutNearestNeighbourBranchcuts,
            kCmdBranchCutMinimumCostMatchingBranchcuts,
            kCmdBranchCutLocalMinimumCostMatchingBranchcuts, kCmdPhaseRemoveLinearPhaseShift})},
      {kMenuHelp, Ids({kCmdHelpAbout})},
      {kMenuHooks, Ids({kCmdHooksDetermineLineCenters, kCmdHooksLoadLineCenterFile,
                        kCmdHooksSellmeierLineFit, kCmdHooksSellmeierAreaFit})},
      {kMenuGnuplot, Ids({kCmdGnuplot})},
      {kMenuMask, Ids({kCmdMaskCopyMask,
                       kCmdMaskAddMaskFile,
                       kCmdMaskSaveMask,
                       kCmdMaskRemoveMask,
                       kCmdMaskInvertMask,
                       kCmdMaskSquarePenEnabled,
                       kCmdMaskCircularPenEnabled,
                       kCmdMaskPenWidth,
                       kCmdMaskSelectedPoints,
                       kCmdMaskLine,
                       kCmdMaskOutsideArea,
                       kCmdMaskInsideArea,
                       kCmdMaskPolygon,
                       kCmdMaskCircle,
                       kCmdMaskMinimalValues,
                       kCmdMaskMaximalValues,
                       kCmdMaskInvalidValues,
                       kCmdMaskInterval,
                       kCmdMaskZeroFrequency,
                       kCmdMaskNyquistFrequencies,
                       kCmdMaskSubstituteMaskedValues,
                       kCmdMaskMirrorHMaskPriority,
                       kCmdMaskMirrorHImagePriority,
                       kCmdMaskMirrorVMaskPriority,
                       kCmdMaskMirrorVImagePriority,
                       kCmdMaskSymmetrizeMaskPriority,
                       kCmdMaskSymmetrizeImagePriority})},
      {kMenuVoigt, Ids({kCmdVoigtFitPreferences, kCmdVoigtStartFit})},
  };
  // Each group is tested twice: it must be registered as a group, and disabling it must grey
  // exactly its listed items, no more and no fewer.
  for (const auto& [group, items] : groups) {
    EXPECT_TRUE(IsCommandGroup(group)) << group;
    // SwitchedItems builds a fresh model on every call, so one group's result never leaks into the
    // next.
    EXPECT_EQ(SwitchedItems(group), items) << group;
  }
  // File holds its submenus and Open, but not Exit.
  std::set<int> file = Ids({kCmdFileClose, kCmdFileSave, kCmdFileSaveAs, kCmdFileConvertCopyToImage,
                            kCmdFileConvertCopyToPicture, kCmdFileConvertCopyTo2DData});
  // File's expectation is built from the nested groups' own results, including kMenuPref, which
  // the map above does not list; a change to New, Type, Protocol or Pref therefore flows into
  // File's set instead of breaking it twice.
  for (int nested : {kMenuNew, kCmdFileOpen, kMenuType, kMenuProtocol, kMenuPref})
    for (int id : SwitchedItems(nested)) file.insert(id);
  // Exit is in none of the sets merged above, so this check fails if the File group ever greys
  // Exit.
  EXPECT_EQ(SwitchedItems(kMenuFile), file);
  EXPECT_FALSE(IsCommandGroup(kMenuBranchCut)) << "the branch-cut items stand in the Phase group";
  // An ordinary item that File switches is not a group of its own; only Open gets that treatment.
  EXPECT_FALSE(IsCommandGroup(kCmdFileClose));
}

// Each non-separator entry must be routed either to the main frame or elsewhere, and the
// main-frame set must match this list exactly.
TEST(CommandTable, TheMainFrameRunsItsOwnCommandsAndPassesTheRest) {
  // Filled from the table alone, so a new entry that targets MainFrame without being added below
  // makes the comparison fail.
  std::set<int> mainFrame;
  for (const CommandEntry& entry : CommandEntries())
    if (entry.kind != MenuEntryKind::Separator && entry.target == CommandTarget::MainFrame)
      mainFrame.insert(entry.id);
  // The New items, the Open and recent-file items, Protocol, the draw modes, the temporal and
  // speckle phase shifting, About, and two Hooks items run on the main frame.
  std::set<int> expected = Ids({kCmdFileExit,
                                kCmdNewFilePool,
                                kCmdNewTomographicInputFile,
                                kCmdNew1DIntegralDataTomography,
                                kCmdNew1DIntegralDataAbelTransform,
                                kCmdNew1DAbelReconstruction,
                                kCmdNewSlideShow,
                                kCmdNewMultilineGraph,
                                kCmdNewScaleBar,
                                kCmdNewSimulatedInterferogram,
                                kCmdFileOpen,
                                kCmdOpenImage,
                                kCmdOpen2DData,
                                kCmdOpen1DData,
                                kCmdOpenTomographicInput,
                                kCmdOpenFilePool,
                                kCmdOpenGraphicFile,
                                kCmdProtocolLoad,
                                kCmdProtocolSaveAs,
                                kCmdProtocolUserEditModeDisabled,
                                kCmdProtocolWindowVisible,
                                kCmdProtocolClearAll,
                                kCmdPrefSetWorkingFolder,
                                kCmdRecentFile1,
                                kCmdRecentFile2,
                                kCmdRecentFile3,
                                kCmdRecentFile4,
                                kCmdEditDrawLine,
                                kCmdEditDrawRectangle,
                                kCmdEditDrawPolygon,
                                kCmdEditSelectMultiplePoints,
                                kCmdEditDrawCrosshairs,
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
                                kCmdHelpAbout,
                                kCmdHooksCombineAndAverage1DData,
                                kCmdHooksFitPreferences});
  // The preferences: items kCmdPrefImageCreateNewWindow to kCmdPrefSaveLittleEndian only carry
  // their check mark.
  for (int id = kCmdPrefImageCreateNewWindow; id <= kCmdPrefFastWorking; ++id) expected.insert(id);
  // The range loop above walks every integer from kCmdPrefImageCreateNewWindow to
  // kCmdPrefFastWorking, so it assumes those preference ids are numbered consecutively with no
  // foreign id between them.
  EXPECT_EQ(mainFrame, expected);
  // The narrower range ends at kCmdPrefSaveLittleEndian. Ids after it, up to kCmdPrefFastWorking,
  // go to the main frame but are not required to be CheckOnly. FindCommand is dereferenced
  // unchecked, so any gap in the range crashes the test rather than failing it.
  for (int id = kCmdPrefImageCreateNewWindow; id <= kCmdPrefSaveLittleEndian; ++id)
    EXPECT_EQ(FindCommand(id)->main, MainFamily::CheckOnly);
  // GnuPlot and Voigt go to the active frame, which does nothing with them.
  for (int id : {kCmdGnuplot, kCmdGnuplotPreferences, kCmdVoigtFitPreferences, kCmdVoigtStartFit,
                 kCmdFileSave, kCmdRedraw, kCmdToolAdd})
    EXPECT_EQ(FindCommand(id)->target, CommandTarget::ActiveFrame) << id;
}

// Pins the full button-bar order, which toggle tools exist, how many tools fit at a narrow width,
// and which menu ids drive each tool's enabled state and check mark.
TEST(CommandTable, TheToolsAndTheMenuIdsTheyFollow) {
  std::vector<int> order;
  std::set<int> toggles;
  // ButtonBarTools yields pointers to table entries in bar order, so the vector below fixes both
  // membership and sequence.
  for (const CommandEntry* tool : ButtonBarTools()) {
    order.push_back(tool->id);
    // A toggle tool can show a pressed state; the remaining tools are plain push buttons.
    if (tool->toggleTool) toggles.insert(tool->id);
  }
  EXPECT_EQ(order, (std::vector<int>{kCmdFileOpen,
                                     kCmdFileSave,
                                     kCmdEditCopy,
                                     kCmdEditPaste,
                                     kCmdNewFilePool,
                                     kCmdToolAdd,
                                     kCmdToolRemove,
                                     kCmdToolSort,
                                     kCmdViewRefresh,
                                     kCmdEditDrawLine,
                                     kCmdEditDrawRectangle,
                                     kCmdEditDrawPolygon,
                                     kCmdEditSelectMultiplePoints,
                                     kCmdEditDrawCrosshairs,
                                     kCmdEditClip,
                                     kCmdEditSubtractImage2DData,
                                     kCmdEditInsertImagePicture2DData,
                                     kCmdEditCopySelection,
                                     kCmdViewChangeColourPalette,
                                     kCmdViewExtendPalette,
                                     kCmdViewCopyPalette,
                                     kCmdViewInvertPalette,
                                     kCmdMaskCopyMask,
                                     kCmdMaskAddMaskFile,
                                     kCmdMaskSaveMask,
                                     kCmdMaskRemoveMask,
                                     kCmdMaskInvertMask,
                                     kCmdMaskLine,
                                     kCmdMaskOutsideArea,
                                     kCmdMaskInsideArea,
                                     kCmdMaskPolygon,
                                     kCmdMaskSymmetrizeImagePriority,
                                     kCmdMaskSymmetrizeMaskPriority,
                                     kCmdMaskMirrorHImagePriority,
                                     kCmdMaskMirrorHMaskPriority,
                                     kCmdMaskMirrorVImagePriority,
                                     kCmdMaskMirrorVMaskPriority,
                                     kCmdInfoLineData,
                                     kCmdInfoLineGraph,
                                     kCmdGnuplot,
                                     kCmdInfoExtremeValues}));
  // The eleven toggles are the Add tool, the five draw modes, the armed edit commands, copy
  // palette and copy mask.
  EXPECT_EQ(toggles, Ids({kCmdToolAdd, kCmdEditDrawLine, kCmdEditDrawRectangle, kCmdEditDrawPolygon,
                          kCmdEditSelectMultiplePoints, kCmdEditDrawCrosshairs,
                          kCmdEditSubtractImage2DData, kCmdEditInsertImagePicture2DData,
                          kCmdEditCopySelection, kCmdViewCopyPalette, kCmdMaskCopyMask}));
  // The full bar holds 41 tools. At 800 pixels four of them drop out, leaving 37, and the message
  // names the tools that need 1024.
  EXPECT_EQ(MainButtonBarToolIds(800).size(), 37u) << "the mirror-mask tools need 1024 pixels";

  // The tools that follow another menu id's enabled state, and those that
  // show another id's check mark.
  const std::map<int, int> enabledWith = {
      {kCmdData1DSubtractDistribution, kCmdEditSubtractImage2DData},
      {kCmdData1DClip, kCmdEditClip},
      {kCmdPoolUpdate, kCmdViewRefresh},
      {kCmdPoolAddFiles, kCmdToolAdd},
      {kCmdTomoInputAddSingleProjection, kCmdToolAdd},
      {kCmdSlideAddPicture, kCmdToolAdd},
      {kCmdMultiLineAddSingle, kCmdToolAdd},
      {kCmdPoolRemoveMarkedFiles, kCmdToolRemove},
      {kCmdTomoInputRemoveMarkedProjections, kCmdToolRemove},
      {kCmdSlideRemovePicture, kCmdToolRemove},
      {kCmdPoolSortAlphabetically, kCmdToolSort},
      {kCmdTomoInputSortAlphabetically, kCmdToolSort}};
  // ToolsEnabledWith returns the id itself first and then the tool it drives. For example,
  // kCmdPoolAddFiles gives {kCmdPoolAddFiles, kCmdToolAdd}, so enabling the pool item lights the
  // Add tool.
  for (const auto& [id, tool] : enabledWith)
    EXPECT_EQ(ToolsEnabledWith(id), (std::vector<int>{id, tool})) << id;
  // An id that is itself a tool and that no other menu id follows gives back only itself.
  EXPECT_EQ(ToolsEnabledWith(kCmdViewChangeColourPalette),
            (std::vector<int>{kCmdViewChangeColourPalette}));
  // Toggle tools carry their own menu item's check mark.
  for (int id : {kCmdEditSubtractImage2DData, kCmdEditInsertImagePicture2DData, kCmdEditDrawLine,
                 kCmdEditDrawRectangle, kCmdEditDrawPolygon, kCmdEditSelectMultiplePoints,
                 kCmdEditDrawCrosshairs, kCmdEditCopySelection, kCmdViewCopyPalette,
                 kCmdMaskCopyMask, kCmdToolAdd})
    EXPECT_EQ(ToolsCheckedWith(id), (std::vector<int>{id})) << id;
  // These add modes press the shared Add tool, and the list holds only kCmdToolAdd and not the
  // item itself, since the item has no tool of its own.
  for (int id : {kCmdTomoInputAddSingleProjection, kCmdSlideAddPicture, kCmdMultiLineAddSingle})
    EXPECT_EQ(ToolsCheckedWith(id), (std::vector<int>{kCmdToolAdd}));
  // The 1D subtraction shows its check on the 2D Subtract tool, the same pairing as its enabled
  // state.
  EXPECT_EQ(ToolsCheckedWith(kCmdData1DSubtractDistribution),
            (std::vector<int>{kCmdEditSubtractImage2DData}));
  // Save is no check item. Pool Add and 1D Clip drive a tool's enabled state but not its check
  // mark. The sub-scan switch is a check item with no tool, so all four give an empty list.
  for (int id : {kCmdFileSave, kCmdPoolAddFiles, kCmdData1DClip, kCmdPhaseSubScan2DEnabled})
    EXPECT_TRUE(ToolsCheckedWith(id).empty()) << id;
}

// Ties each phase-shifting menu item to the methods' own table through the item's method code, so
// label and help text cannot drift apart.
TEST(CommandTable, PhaseShiftingItemsRunTheMethodsOfTheirLabels) {
  // The method list holds the seven temporal items in menu order. The two spatial items are absent
  // from it but are still tied to a method in the loop below.
  EXPECT_EQ(PhaseShiftMethodList(),
            (std::vector<int>{kCmdPhaseShiftThreeFrame90, kCmdPhaseShiftThreeFrame120,
                              kCmdPhaseShiftFourFrame, kCmdPhaseShiftFourPlusOneFrame,
                              kCmdPhaseShiftSixPlusOneFrame, kCmdPhaseShiftCarre,
                              kCmdPhaseShiftSixFrameNonlinearity}));
  for (int id :
       {kCmdPhaseShiftThreeFrame90, kCmdPhaseShiftThreeFrame120, kCmdPhaseShiftFourFrame,
        kCmdPhaseShiftFourPlusOneFrame, kCmdPhaseShiftSixPlusOneFrame, kCmdPhaseShiftCarre,
        kCmdPhaseShiftSixFrameNonlinearity, kCmdPhaseShiftSpatial120, kCmdPhaseShiftSpatial90}) {
    const CommandEntry* item = FindCommand(id);
    ASSERT_NE(item, nullptr);
    // The item's method field is a code looked up in the phase module's table. A null result means
    // the item names no known method.
    const PhaseShiftMethodInfo* method = FindPhaseShiftMethod(item->method);
    ASSERT_NE(method, nullptr) << id;
    // The label is compared with the method's menuLabel unchanged, mnemonics included, so both
    // tables must spell it identically.
    EXPECT_EQ(item->label, method->menuLabel);
    EXPECT_EQ(item->help, method->helpText);
  }
  // Speckle phase of difference has no temporal method, which its code of 0 marks.
  EXPECT_EQ(FindCommand(kCmdPhaseShiftSpecklePhaseOfDifference)->method, 0)
      << "the speckle items run no temporal method";
  // Stripping the mnemonics from the first listed item's label must leave the plain text ending in
  // a degree sign (U+00B0).
  EXPECT_EQ(LabelWithoutMnemonics(FindCommand(PhaseShiftMethodList()[0])->label),
            "Three Frame Technique 90\u00B0");
}

}  // namespace
