// The commands of the data window: the ids each kind of window enables (the
// menu enabling by kind) and the check marks it shows.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>

#include "documents/DataCommands.h"
#include "commands/CommandIds.h"

namespace {

using Ids = std::set<int>;

// Keeps only the ids DataCommandStates reports as enabled and drops the greyed ones, so the tests
// compare plain sets of enabled ids.
Ids Enabled(const DataWindowState& state) {
  Ids ids;
  for (const auto& [id, on] : DataCommandStates(state))
    if (on) ids.insert(id);
  return ids;
}

// Unites the groups; an id listed in two groups, such as kCmdEditClip in several kinds' own lists,
// appears once.
Ids Join(std::initializer_list<Ids> parts) {
  Ids all;
  for (const Ids& part : parts) all.insert(part.begin(), part.end());
  return all;
}

// Takes the set by value so the shared constants stay intact; erasing an id that is not in the set
// does nothing.
Ids Without(Ids ids, std::initializer_list<int> drop) {
  for (int id : drop) ids.erase(id);
  return ids;
}

// The items of the mask menu's group.
const Ids kMaskGroup = {kCmdMaskCopyMask,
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
                        kCmdMaskSymmetrizeImagePriority};
// The five low-pass kernels, which the image kind and every kind built on commonData enable
// together.
const Ids kLowPass = {kCmdLowPass3x3, kCmdLowPass5x5Blur, kCmdLowPass7x7, kCmdLowPassGauss3x3,
                      kCmdLowPassPillbox5x5};
// All eleven zoom factors; they belong to kNotUnderHooks, so a window without a Hooks window
// offers every one.
const Ids kZoom = {kCmdZoom1To1,  kCmdZoom2To1,  kCmdZoom3To1, kCmdZoom4To1,
                   kCmdZoom5To1,  kCmdZoom6To1,  kCmdZoom8To1, kCmdZoom10To1,
                   kCmdZoom12To1, kCmdZoom16To1, kCmdZoom20To1};
// Rotations and mirrors, enabled by every kind in the table except frequency data.
const Ids kRotateMirror = {kCmdRotate90DegLeft, kCmdRotate90DegRight, kCmdRotate180Deg,
                           kCmdMirrorHorizontal, kCmdMirrorVertical};
// The Image menu, which only the image kind enables.
const Ids kImageMenu = {kCmdImageBrightness,
                        kCmdImageContrastManually,
                        kCmdImageContrastThreshold,
                        kCmdImageHistogramEquivalisation,
                        kCmdImageSquareIntensity,
                        kCmdImageInvertIntensity,
                        kCmdImageRemapIntensity,
                        kCmdImageExtractInterlaceField1,
                        kCmdImageExtractInterlaceField2};
// The 2D data menu, enabled for every kind built on commonData but not for images, frequency data,
// step functions or pictures.
const Ids k2DMenu = {kCmdData2DAddConstant,
                     kCmdData2DMultiplyByConstant,
                     kCmdData2DSubstituteInvalidValues,
                     kCmdData2DModulus,
                     kCmdData2DShiftMinimumTo0,
                     kCmdData2DShiftMaximumTo0,
                     kCmdData2DShiftAverageTo0,
                     kCmdData2DResize,
                     kCmdData2DRemoveLinearTilt,
                     kCmdData2DRemoveFittedLinearTilt,
                     kCmdData2DAdd2DData,
                     kCmdData2DMultiplyBy2DData,
                     kCmdData2DDivideBy2DData};
// The four Change Filetype targets; frequency, step function, image and picture windows offer none
// of them.
const Ids kChangeType = {kCmdType2DPhaseData, kCmdType2DMod2PiData, kCmdType2DReconstruction,
                         kCmdType2DGeneralData};
// What every data window offers: close, save, copy, draw by coordinates,
// refresh and the two internal ids.
const Ids kEvery = {
    kCmdFileClose,   kCmdFileSave, kCmdFileSaveAs, kCmdEditCopy, kCmdEditDrawSelectionByCoordinates,
    kCmdViewRefresh, kCmdRedraw,   kCmdRetitle};
// ... and every window without a Hooks window: convert to picture, copy
// selection, zoom, change and copy palette.
const Ids kNotUnderHooks = Join({{kCmdFileConvertCopyToPicture, kCmdEditCopySelection,
                                  kCmdViewChangeColourPalette, kCmdViewCopyPalette},
                                 kZoom});
// The information items of an image. 2D data take them without the histogram, while frequency data
// keep only the extreme values and the count of masked points.
const Ids kImageInformation = {
    kCmdInfoLineData,     kCmdInfoLineGraph,           kCmdInfoExtremeValues, kCmdInfoSum,
    kCmdInfoSumOfColumns, kCmdInfoSumOfRows,           kCmdInfoAverageValue,  kCmdInfoHistogram,
    kCmdInfoDataAtPoints, kCmdInfoNumberOfMaskedPoints};

// Builds a state of the given kind, 256 x 256 with mapping 0 by default. Every other field keeps
// its default, under which the window can be saved and no Hooks window is open, as the later tests
// show by changing those fields.
DataWindowState State(WindowKind kind, int width = 256, int height = 256, int mapping = 0) {
  DataWindowState state;
  state.kind = kind;
  state.width = width;
  state.height = height;
  state.mapping = mapping;
  return state;
}

// The expected sets are built per kind from the shared groups, so a change to a group shows in
// every kind that uses it.
TEST(DataWindowMenus, EachKindEnablesTheCommandsOfItsKind) {
  // The menus of the groups that every activation starts from cleared
  // (filtering, Abel, tomography, 2D-FFT, phase, mask, information, Hooks),
  // for square power-of-two pictures with a linear mapping, and the Edit,
  // View and File commands each kind adds.
  const Ids image = Join(
      {kEvery,
       kNotUnderHooks,
       kLowPass,
       kImageMenu,
       kRotateMirror,
       {kCmdFilterHighPass3x3, kCmdFilterUserKernel, kCmdFilterMedian,
        kCmdFilterLocalEnhancement},                            // Filtering
       {kCmdAbelGetIntegralData, kCmdTomoGetSingleProjection},  // Abel, Tomography
       {kCmdFftForward, kCmdFftRecalculateImage, kCmdFftCalculate2DMod2PiData,
        kCmdFftCalculate2DPhaseData, kCmdFftRecalculate2DData, kCmdFftGerchbergFringeExtrapolation,
        kCmdFftFresnelTransformationOfHologram},  // 2D-FFT
       Without(kMaskGroup,
               {kCmdMaskInvalidValues, kCmdMaskZeroFrequency, kCmdMaskNyquistFrequencies}),
       kImageInformation,
       {kCmdHooksDetermineLineCenters, kCmdHooksLoadLineCenterFile},  // Hooks
       {kCmdFileConvertCopyToImage, kCmdFileConvertCopyTo2DData, kCmdEditClip,
        kCmdEditSubtractImage2DData, kCmdEditInsertImagePicture2DData, kCmdEditRescaleImagePicture,
        kCmdEditDataAtPoints, kCmdViewExtendPalette, kCmdPhaseShiftSpatial120,
        kCmdPhaseShiftSpatial90, kCmdGnuplot}});
  // Frequency data get the back transforms and the four spectrum displays. Their mask menu lacks
  // the value, interval and substitution items, and they have no filtering, rotation or type
  // change.
  const Ids frequency = Join(
      {kEvery,
       kNotUnderHooks,
       {kCmdFftBackToImage, kCmdFftBackTo2DRealData, kCmdFftBackTo2DMod2PiData,
        kCmdFftShowAmplitude, kCmdFftShowPhase, kCmdFftShowRealPartOnly,
        kCmdFftShowImaginaryPartOnly},
       Without(kMaskGroup, {kCmdMaskMinimalValues, kCmdMaskMaximalValues, kCmdMaskInvalidValues,
                            kCmdMaskInterval, kCmdMaskSubstituteMaskedValues}),
       {kCmdInfoExtremeValues, kCmdInfoNumberOfMaskedPoints},
       {kCmdFileConvertCopyTo2DData, kCmdViewDisplayMode, kCmdViewInvertPalette}});
  // Shared by all kinds of 2D data: the filters including the selective ones, the 2D and type
  // menus, the mask menu without the two frequency items, and the information items without the
  // histogram.
  const Ids commonData =
      Join({kEvery,
            kNotUnderHooks,
            kLowPass,
            kRotateMirror,
            k2DMenu,
            kChangeType,
            {kCmdFilterHighPass3x3, kCmdFilterUserKernel, kCmdFilterMedian,
             kCmdFilterSelectiveMedian, kCmdFilterSelectiveSmoothing},
            {kCmdAbelGetIntegralData, kCmdTomoGetSingleProjection},
            {kCmdFftForward, kCmdFftRecalculateImage, kCmdFftCalculate2DMod2PiData,
             kCmdFftRecalculate2DData, kCmdFftFresnelTransformationOfComplexAmplitude},
            Without(kMaskGroup, {kCmdMaskZeroFrequency, kCmdMaskNyquistFrequencies}),
            Without(kImageInformation, {kCmdInfoHistogram}),
            {kCmdFileConvertCopyToImage, kCmdFileConvertCopyTo2DData, kCmdEditClip,
             kCmdEditSubtractImage2DData, kCmdEditInsertImagePicture2DData, kCmdEditDataAtPoints,
             kCmdViewDisplayMode, kCmdViewExtendPalette, kCmdViewInvertPalette, kCmdGnuplot}});
  // Wrapped phase adds the adaptive and trigonometric filters, scan, branch-cut and DCT unwrapping
  // and the residue count, but not the projection data that otherData adds.
  const Ids mod2Pi = Join(
      {commonData,
       {kCmdFilterAdaptiveMedian, kCmdFilterTrigonometricFilter},
       {kCmdPhase2DScanMethod, kCmdPhaseSpiralScanMethod, kCmdPhaseOneStepUnwrappingBySpiralScan,
        kCmdPhaseAddStepFunction, kCmdPhaseInterferogramFrom2DMod2PiData,
        kCmdBranchCutNearestNeighbourBranchcuts, kCmdBranchCutMinimumCostMatchingBranchcuts,
        kCmdBranchCutLocalMinimumCostMatchingBranchcuts, kCmdPhaseUnwrapWithDct},
       {kCmdInfoNumberOfResidues}});
  // The remaining data kinds add only the projection data, which the default square size allows.
  const Ids otherData = Join({commonData, {kCmdTomoCalculateProjectionData}});  // square data
  // Unwrapped phase builds on otherData and adds its conversions, the removal of a linear phase
  // shift and the Sellmeier fits.
  const Ids phase = Join({otherData,
                          {kCmdPhaseInterferogramFrom2DPhaseData, kCmdPhaseMod2PiFrom2DPhaseData,
                           kCmdPhaseRemoveLinearPhaseShift, kCmdPhaseRemoveFittedLinearPhaseShift},
                          {kCmdHooksSellmeierLineFit, kCmdHooksSellmeierAreaFit}});
  // A step function offers little beyond kEvery: rotation, the scan settings, its removal and
  // unwrapping with it, line data and line graph, clip and inverted palette.
  const Ids stepFunction = Join({kEvery,
                                 kNotUnderHooks,
                                 kRotateMirror,
                                 {kCmdPhaseSetPhaseJumpValueForScanMethods,
                                  kCmdPhaseSubScan2DEnabled, kCmdPhaseSubScanSpiralEnabled,
                                  kCmdPhaseRemoveStepFunction, kCmdPhaseUnwrapWithStepFunction},
                                 {kCmdInfoLineData, kCmdInfoLineGraph},
                                 {kCmdEditClip, kCmdViewInvertPalette}});
  // A picture offers conversion to an image, clip, insert, rescale and inverted palette, besides
  // line data and line graph.
  const Ids picture =
      Join({kEvery,
            kNotUnderHooks,
            kRotateMirror,
            {kCmdInfoLineData, kCmdInfoLineGraph},
            {kCmdFileConvertCopyToImage, kCmdEditClip, kCmdEditInsertImagePicture2DData,
             kCmdEditRescaleImagePicture, kCmdViewInvertPalette}});
  // Each row refers to one of the local sets above, which outlive the loop.
  const struct {
    WindowKind kind;
    const Ids& expected;
  } cases[] = {
      {WindowKind::Image, image},         {WindowKind::Frequency, frequency},
      {WindowKind::PhaseMod2Pi, mod2Pi},  {WindowKind::Phase, phase},
      {WindowKind::Reconstruction, otherData}, {WindowKind::Data2D, otherData},
      {WindowKind::Other2D, otherData},   {WindowKind::StepFunction, stepFunction},
      {WindowKind::Picture, picture},
  };
  // Checking both directions with a message per id names each missing or extra id, which a single
  // set comparison would not.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const Ids enabled = Enabled(State(c.kind));
    for (int id : c.expected) EXPECT_TRUE(enabled.count(id)) << id << " should be enabled";
    for (int id : enabled) EXPECT_TRUE(c.expected.count(id)) << id << " should be greyed";
  }
}

// Size, mapping and saving each change single items; the checks are one-sided, so they do not
// depend on the rest of a kind's set.
TEST(DataWindowMenus, SizeMappingAndSavingChangeWhatIsOffered) {
  // A 300 x 200 phase window: zero padding instead of the forward FFT, no
  // Fresnel transformation, no projection data (not square).
  const Ids phase = Enabled(State(WindowKind::Phase, 300, 200));
  // 300 is not a power of two, so zero padding takes the place of the forward FFT and the Fresnel
  // item goes too; being not square also removes projection data.
  EXPECT_TRUE(phase.count(kCmdFftZeroPadding));
  for (int id : {kCmdFftForward, kCmdFftFresnelTransformationOfComplexAmplitude,
                 kCmdTomoCalculateProjectionData})
    EXPECT_FALSE(phase.count(id)) << id;
  // 256 x 256: forward FFT, Fresnel transformation and projection data.
  const Ids square = Enabled(State(WindowKind::Phase, 256, 256));
  for (int id : {kCmdFftForward, kCmdFftFresnelTransformationOfComplexAmplitude,
                 kCmdTomoCalculateProjectionData})
    EXPECT_TRUE(square.count(id)) << id;
  // At a power-of-two size, zero padding is not offered.
  EXPECT_FALSE(square.count(kCmdFftZeroPadding));
  // 512 x 256 is a power of two but not square.
  const Ids wide = Enabled(State(WindowKind::Phase, 512, 256));
  // Both sides of 512 x 256 are powers of two, so the forward FFT stays, but projection data need
  // a square and go.
  EXPECT_TRUE(wide.count(kCmdFftForward));
  EXPECT_FALSE(wide.count(kCmdTomoCalculateProjectionData));
  // A wrapped phase of another size loses the DCT unwrapping.
  EXPECT_FALSE(Enabled(State(WindowKind::PhaseMod2Pi, 100, 64)).count(kCmdPhaseUnwrapWithDct));
  // An image of another size: zero padding in place of the FFT, Gerchberg
  // and the hologram transformation.
  const Ids image = Enabled(State(WindowKind::Image, 100, 64));
  // A 100 x 64 image gets zero padding in place of the forward FFT, and Gerchberg and the hologram
  // Fresnel transformation go with it.
  EXPECT_TRUE(image.count(kCmdFftZeroPadding));
  for (int id : {kCmdFftForward, kCmdFftGerchbergFringeExtrapolation,
                 kCmdFftFresnelTransformationOfHologram})
    EXPECT_FALSE(image.count(id)) << id;
  // A logarithmic mapping takes Extend Palette away from 2D data.
  EXPECT_FALSE(
      Enabled(State(WindowKind::Phase, 256, 256, MappingLogarithm)).count(kCmdViewExtendPalette));
  // With the linear mapping Extend Palette is back, so here the mapping alone decides it.
  EXPECT_TRUE(
      Enabled(State(WindowKind::Phase, 256, 256, MappingLinear)).count(kCmdViewExtendPalette));
  // A window that cannot be saved offers neither Save nor Save As.
  DataWindowState gif = State(WindowKind::Picture);
  // canSave false removes Save and Save As, while Close stays.
  gif.canSave = false;
  const Ids fromGif = Enabled(gif);
  EXPECT_FALSE(fromGif.count(kCmdFileSave));
  EXPECT_FALSE(fromGif.count(kCmdFileSaveAs));
  EXPECT_TRUE(fromGif.count(kCmdFileClose));
}

TEST(DataWindowMenus, AnImageUnderAHooksWindowOffersNothingThatChangesIt) {
  DataWindowState state = State(WindowKind::Image);
  // With a Hooks window open the image offers only kEvery: Save and Copy remain, but nothing from
  // kNotUnderHooks or the image's own groups.
  state.hooksOpen = true;
  EXPECT_EQ(Enabled(state), kEvery) << "no clip, copy selection, zoom, palette or Hooks command";
}

TEST(DataWindowMenus, FrequencyDataCannotChangeTheirType) {
  const Ids enabled = Enabled(State(WindowKind::Frequency));
  // None of the four type targets is enabled for frequency data.
  for (int id :
       {kCmdType2DPhaseData, kCmdType2DMod2PiData, kCmdType2DReconstruction, kCmdType2DGeneralData})
    EXPECT_FALSE(enabled.count(id)) << id;
}

TEST(DataWindowMenus, CheckMarksShowTheWindowsSettingsAndWhatIsArmedInIt) {
  DataWindowChecks checks;
  // The pen flag drives both pen items: false checks the circular pen and unchecks the square one.
  checks.squarePen = false;
  // The subscan flag likewise checks the 2D item and unchecks the spiral one.
  checks.subScan2D = true;
  // Armed ids get a check mark too.
  checks.armed = {kCmdEditSubtractImage2DData, kCmdViewCopyPalette};
  const std::map<int, bool> states = DataCheckStates(checks);
  const std::map<int, bool> expected = {
      {kCmdMaskSquarePenEnabled, false},   {kCmdMaskCircularPenEnabled, true},
      {kCmdPhaseSubScan2DEnabled, true},   {kCmdPhaseSubScanSpiralEnabled, false},
      {kCmdEditSubtractImage2DData, true}, {kCmdViewCopyPalette, true}};
  // Map equality means DataCheckStates reports exactly these six ids and no others.
  EXPECT_EQ(states, expected);
}

TEST(DataWindowMenus, TheDataWindowRunsExactlyItsOwnCommands) {
  // Every command of the data window's families, and nothing else.
  const Ids expected = Join({kEvery,
                             kNotUnderHooks,
                             kLowPass,
                             kZoom,
                             kRotateMirror,
                             kImageMenu,
                             k2DMenu,
                             kChangeType,
                             kMaskGroup,
                             kImageInformation,
                             {kCmdFileConvertCopyToImage,
                              kCmdFileConvertCopyTo2DData,
                              kCmdEditClip,
                              kCmdData2DAdd2DData,
                              kCmdData2DMultiplyBy2DData,
                              kCmdData2DDivideBy2DData,
                              kCmdEditSubtractImage2DData,
                              kCmdEditInsertImagePicture2DData,
                              kCmdEditRescaleImagePicture,
                              kCmdEditDataAtPoints,
                              kCmdViewDisplayMode,
                              kCmdViewExtendPalette,
                              kCmdViewInvertPalette,
                              kCmdFilterHighPass3x3,
                              kCmdFilterUserKernel,
                              kCmdFilterMedian,
                              kCmdFilterSelectiveMedian,
                              kCmdFilterAdaptiveMedian,
                              kCmdFilterTrigonometricFilter,
                              kCmdFilterSelectiveSmoothing,
                              kCmdFilterLocalEnhancement,
                              kCmdAbelGetIntegralData,
                              kCmdTomoGetSingleProjection,
                              kCmdTomoCalculateProjectionData,
                              kCmdFftForward,
                              kCmdFftBackToImage,
                              kCmdFftBackTo2DRealData,
                              kCmdFftBackTo2DMod2PiData,
                              kCmdFftRecalculateImage,
                              kCmdFftCalculate2DMod2PiData,
                              kCmdFftCalculate2DPhaseData,
                              kCmdFftRecalculate2DData,
                              kCmdFftGerchbergFringeExtrapolation,
                              kCmdFftZeroPadding,
                              kCmdFftShowAmplitude,
                              kCmdFftShowPhase,
                              kCmdFftShowRealPartOnly,
                              kCmdFftShowImaginaryPartOnly,
                              kCmdFftFresnelTransformationOfComplexAmplitude,
                              kCmdFftFresnelTransformationOfHologram,
                              kCmdPhaseShiftSpatial120,
                              kCmdPhaseShiftSpatial90,
                              kCmdPhase2DScanMethod,
                              kCmdPhaseSpiralScanMethod,
                              kCmdPhaseOneStepUnwrappingBySpiralScan,
                              kCmdPhaseSetPhaseJumpValueForScanMethods,
                              kCmdPhaseSubScan2DEnabled,
                              kCmdPhaseSubScanSpiralEnabled,
                              kCmdPhaseAddStepFunction,
                              kCmdPhaseRemoveStepFunction,
                              kCmdPhaseInterferogramFrom2DMod2PiData,
                              kCmdPhaseInterferogramFrom2DPhaseData,
                              kCmdPhaseMod2PiFrom2DPhaseData,
                              kCmdPhaseUnwrapWithStepFunction,
                              kCmdBranchCutNearestNeighbourBranchcuts,
                              kCmdBranchCutMinimumCostMatchingBranchcuts,
                              kCmdBranchCutLocalMinimumCostMatchingBranchcuts,
                              kCmdPhaseUnwrapWithDct,
                              kCmdPhaseRemoveLinearPhaseShift,
                              kCmdPhaseRemoveFittedLinearPhaseShift,
                              kCmdInfoNumberOfResidues,
                              kCmdHooksDetermineLineCenters,
                              kCmdHooksLoadLineCenterFile,
                              kCmdHooksSellmeierLineFit,
                              kCmdHooksSellmeierAreaFit,
                              kCmdGnuplot}});
  Ids runs;
  // Scans every registered command entry and keeps those FindDataCommand resolves, so a
  // data-window handler for an id outside the expected families fails the comparison.
  for (const CommandEntry& entry : CommandEntries())
    if (FindDataCommand(entry.id)) runs.insert(entry.id);
  EXPECT_EQ(runs, expected);
  // Ids of the 1D windows, the main frame and the file pool resolve to no data-window command.
  EXPECT_EQ(FindDataCommand(kCmdData1DAddConstant), nullptr) << "a 1D command";
  EXPECT_EQ(FindDataCommand(kCmdFileOpen), nullptr) << "a main-frame command";
  EXPECT_EQ(FindDataCommand(kCmdImageMeanIntensity), nullptr) << "a file-pool command";
}

}  // namespace
