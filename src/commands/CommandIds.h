// The names of the command ids: one constant for every entry of the command
// table (src/commands/CommandTable.cpp), named after its menu and label. Code
// names a command by these constants, never by its number. The list below
// makes both the enum and the table of names that a test holds against the
// command table (every entry named, every name an entry, none twice).
#pragma once

#include <cstddef>

#include "phase/PhaseShifting.h"
#include "phase/SpecklePhaseShifting.h"

// X(name, id) for every command id, in the order of the command table.
#define PHAX_COMMAND_IDS(X)                                             \
  /* File */                                                            \
  X(kMenuFile, 1000)                                                    \
  X(kMenuNew, 1100)                                                     \
  X(kCmdNewFilePool, 1110)                                              \
  X(kCmdNewTomographicInputFile, 1120)                                  \
  X(kCmdNewSlideShow, 1140)                                             \
  X(kCmdNewMultilineGraph, 1150)                                        \
  X(kCmdNew1DIntegralDataTomography, 1131)                              \
  X(kCmdNew1DIntegralDataAbelTransform, 1132)                           \
  X(kCmdNew1DAbelReconstruction, 1133)                                  \
  X(kCmdNewScaleBar, 1160)                                              \
  X(kCmdNewSimulatedInterferogram, 1170)                                \
  X(kCmdFileOpen, 1200)                                                 \
  X(kCmdFileClose, 1300)                                                \
  X(kCmdFileSave, 1400)                                                 \
  X(kCmdFileSaveAs, 1500)                                               \
  X(kCmdFileConvertCopyToImage, 1610)                                   \
  X(kCmdFileConvertCopyToPicture, 1620)                                 \
  X(kCmdFileConvertCopyTo2DData, 1630)                                  \
  X(kMenuType, 1700)                                                    \
  X(kCmdType2DPhaseData, 1701)                                          \
  X(kCmdType2DMod2PiData, 1702)                                         \
  X(kCmdType2DReconstruction, 1703)                                     \
  X(kCmdType2DGeneralData, 1704)                                        \
  X(kCmdType1DIntegralDataTomography, 1706)                             \
  X(kCmdType1DIntegralDataAbelTransform, 1707)                          \
  X(kCmdType1DAbelReconstruction, 1708)                                 \
  X(kMenuProtocol, 1800)                                                \
  X(kCmdProtocolLoad, 1810)                                             \
  X(kCmdProtocolSaveAs, 1820)                                           \
  X(kCmdProtocolUserEditModeDisabled, 1830)                             \
  X(kCmdProtocolWindowVisible, 1840)                                    \
  X(kCmdProtocolClearAll, 1850)                                         \
  X(kMenuPref, 1900)                                                    \
  X(kCmdPrefSetWorkingFolder, 1910)                                     \
  X(kCmdPrefImageCreateNewWindow, 1920)                                 \
  X(kCmdPref2DDataCreateNewWindow, 1921)                                \
  X(kCmdPref1DDataCreateNewWindow, 1922)                                \
  X(kCmdPrefFilePoolAutoUpdate, 1923)                                   \
  X(kCmdPrefZoomWindowAutoUpdate, 1924)                                 \
  X(kCmdPrefDataOperationsInSelectedArea, 1927)                         \
  X(kCmdPrefMaskOperationsInSelectedArea, 1926)                         \
  X(kCmdPrefAbelStrictSymmetry, 1925)                                   \
  X(kCmdPrefOpenLittleEndian, 1928)                                     \
  X(kCmdPrefSaveLittleEndian, 1929)                                     \
  X(kCmdPrefAsciiInvalidSubstitute, 1930)                               \
  X(kCmdPrefAsciiTabDelimiter, 1931)                                    \
  X(kCmdPrefLoad, 1932)                                                 \
  X(kCmdPrefSave, 1933)                                                 \
  X(kCmdPrefDefaults, 1934)                                             \
  X(kCmdPrefFastWorking, 1935)                                          \
  X(kCmdFileExit, 666)                                                  \
  /* File-Pool */                                                       \
  X(kMenuPool, 25000)                                                   \
  X(kCmdPoolAddFiles, 25110)                                            \
  X(kCmdPoolAddNFiles, 25120)                                           \
  X(kCmdPoolAddFilesInFolder, 25130)                                    \
  X(kCmdPoolRemoveMarkedFiles, 25200)                                   \
  X(kCmdPoolClearAll, 25310)                                            \
  X(kCmdPoolDeleteMarkedFilesFromDisk, 25320)                           \
  X(kCmdPoolOpenMarkedFiles, 25400)                                     \
  X(kCmdPoolSortAlphabetically, 25500)                                  \
  X(kCmdPoolExtractEveryIthFile, 25620)                                 \
  X(kCmdPoolExtractMarkedFiles, 25610)                                  \
  X(kCmdPoolExtractMarkedImages, 25630)                                 \
  X(kCmdPoolExtractMarked2DData, 25640)                                 \
  X(kCmdPoolExtractMarkedModulo2PiData, 25650)                          \
  X(kCmdPoolExtractMarked1DData, 25660)                                 \
  X(kCmdPoolExtractMarkedTomographicInput, 25670)                       \
  X(kCmdPoolSubtractEveryIthFile, 25621)                                \
  X(kCmdPoolChangeFileCounters, 25625)                                  \
  X(kCmdPoolConvertFiles, 25700)                                        \
  X(kCmdPoolUpdate, 25810)                                              \
  X(kCmdPoolSetOutputFolder, 25900)                                     \
  /* Edit */                                                            \
  X(kMenuEdit, 2000)                                                    \
  X(kCmdEditCopy, 2010)                                                 \
  X(kCmdEditPaste, 2020)                                                \
  X(kCmdEditClip, 2700)                                                 \
  X(kMenuImage, 2100)                                                   \
  X(kCmdImageBrightness, 2110)                                          \
  X(kCmdImageContrastManually, 2121)                                    \
  X(kCmdImageContrastThreshold, 2122)                                   \
  X(kCmdImageHistogramEquivalisation, 2123)                             \
  X(kCmdImageSquareIntensity, 2160)                                     \
  X(kCmdImageInvertIntensity, 2130)                                     \
  X(kCmdImageRemapIntensity, 2140)                                      \
  X(kCmdImageMeanIntensity, 2150)                                       \
  X(kCmdImageExtractInterlaceField1, 2170)                              \
  X(kCmdImageExtractInterlaceField2, 2180)                              \
  X(kMenuData2D, 2200)                                                  \
  X(kCmdData2DAddConstant, 2211)                                        \
  X(kCmdData2DMultiplyByConstant, 2212)                                 \
  X(kCmdData2DSubstituteInvalidValues, 2213)                            \
  X(kCmdData2DModulus, 2214)                                            \
  X(kCmdData2DShiftMinimumTo0, 2221)                                    \
  X(kCmdData2DShiftMaximumTo0, 2222)                                    \
  X(kCmdData2DShiftAverageTo0, 2223)                                    \
  X(kCmdData2DResize, 2240)                                             \
  X(kCmdData2DRemoveLinearTilt, 2231)                                   \
  X(kCmdData2DRemoveFittedLinearTilt, 2232)                             \
  X(kCmdData2DAdd2DData, 2251)                                          \
  X(kCmdData2DMultiplyBy2DData, 2252)                                   \
  X(kCmdData2DDivideBy2DData, 2253)                                     \
  X(kCmdData2DMeanValue, 2260)                                          \
  X(kMenuData1D, 2300)                                                  \
  X(kCmdData1DAddConstant, 2310)                                        \
  X(kCmdData1DMultiplyByConstant, 2320)                                 \
  X(kCmdData1DSubstituteInvalidValues, 2330)                            \
  X(kCmdData1DShiftMinimumTo0, 2341)                                    \
  X(kCmdData1DShiftMaximumTo0, 2342)                                    \
  X(kCmdData1DShiftAverageTo0, 2343)                                    \
  X(kCmdData1DClip, 2364)                                               \
  X(kCmdData1DRescale, 2365)                                            \
  X(kCmdData1DMirror, 2350)                                             \
  X(kCmdData1DDetermineCenter, 2382)                                    \
  X(kCmdData1DRemoveLinearTilt, 2360)                                   \
  X(kCmdData1DRemoveFittedLinearTilt, 2363)                             \
  X(kCmdData1DLeftSideOnly, 2371)                                       \
  X(kCmdData1DRightSideOnly, 2372)                                      \
  X(kCmdData1DAverageLeftAndRight, 2381)                                \
  X(kCmdData1DSubtractDistribution, 2385)                               \
  X(kCmdData1DEditValuesManually, 2390)                                 \
  X(kCmdData1DMeanValue, 2395)                                          \
  X(kCmdEditSubtractImage2DData, 2551)                                  \
  X(kCmdEditInsertImagePicture2DData, 2552)                             \
  X(kCmdEditRescaleImagePicture, 2553)                                  \
  X(kCmdEditDataAtPoints, 2560)                                         \
  X(kCmdEditDrawCrosshairs, 2630)                                       \
  X(kCmdEditDrawLine, 2610)                                             \
  X(kCmdEditDrawRectangle, 2620)                                        \
  X(kCmdEditDrawPolygon, 2625)                                          \
  X(kCmdEditSelectMultiplePoints, 2627)                                 \
  X(kCmdEditDrawSelectionByCoordinates, 2635)                           \
  X(kCmdEditCopySelection, 2640)                                        \
  /* View */                                                            \
  X(kMenuView, 3000)                                                    \
  X(kMenuZoom, 3100)                                                    \
  X(kCmdZoom1To1, 3101)                                                 \
  X(kCmdZoom2To1, 3102)                                                 \
  X(kCmdZoom3To1, 3103)                                                 \
  X(kCmdZoom4To1, 3104)                                                 \
  X(kCmdZoom5To1, 3105)                                                 \
  X(kCmdZoom6To1, 3106)                                                 \
  X(kCmdZoom8To1, 3108)                                                 \
  X(kCmdZoom10To1, 3110)                                                \
  X(kCmdZoom12To1, 3112)                                                \
  X(kCmdZoom16To1, 3116)                                                \
  X(kCmdZoom20To1, 3120)                                                \
  X(kMenuRotate, 3300)                                                  \
  X(kCmdRotate90DegLeft, 3310)                                          \
  X(kCmdRotate90DegRight, 3320)                                         \
  X(kCmdRotate180Deg, 3330)                                             \
  X(kMenuMirror, 3400)                                                  \
  X(kCmdMirrorHorizontal, 3410)                                         \
  X(kCmdMirrorVertical, 3420)                                           \
  X(kCmdViewDisplayMode, 3500)                                          \
  X(kCmdViewChangeColourPalette, 3510)                                  \
  X(kCmdViewExtendPalette, 3520)                                        \
  X(kCmdViewCopyPalette, 3530)                                          \
  X(kCmdViewInvertPalette, 3540)                                        \
  X(kCmdViewRefresh, 3600)                                              \
  X(kMenuSlide, 3700)                                                   \
  X(kCmdSlideAddPicture, 3701)                                          \
  X(kCmdSlideAddFiles, 3702)                                            \
  X(kCmdSlideAddNFiles, 3703)                                           \
  X(kCmdSlideRemovePicture, 3704)                                       \
  X(kCmdSlideClearAll, 3705)                                            \
  X(kCmdSlideStartSlideShowForward, 3710)                               \
  X(kCmdSlideStartSlideShowBackward, 3720)                              \
  X(kCmdSlideStopSlideShow, 3730)                                       \
  X(kCmdSlideTimerInterval, 3740)                                       \
  /* Filtering */                                                       \
  X(kMenuFilter, 14000)                                                 \
  X(kMenuLowPass, 14100)                                                \
  X(kCmdLowPass3x3, 14110)                                              \
  X(kCmdLowPass5x5Blur, 14120)                                          \
  X(kCmdLowPass7x7, 14130)                                              \
  X(kCmdLowPassGauss3x3, 14140)                                         \
  X(kCmdLowPassPillbox5x5, 14150)                                       \
  X(kCmdFilterHighPass3x3, 14200)                                       \
  X(kCmdFilterUserKernel, 14300)                                        \
  X(kCmdFilterMedian, 14400)                                            \
  X(kCmdFilterSelectiveMedian, 14500)                                   \
  X(kCmdFilterAdaptiveMedian, 14550)                                    \
  X(kCmdFilterTrigonometricFilter, 14560)                               \
  X(kCmdFilterSelectiveSmoothing, 14600)                                \
  X(kCmdFilterLocalEnhancement, 14700)                                  \
  /* Abel-Inversion */                                                  \
  X(kMenuAbel, 7000)                                                    \
  X(kCmdAbelGetIntegralData, 7100)                                      \
  X(kCmdAbelInversionFInterpolation, 7210)                              \
  X(kCmdAbelInversionFourierMethod, 7220)                               \
  X(kCmdAbelInversionBackusGilbertMethod, 7230)                         \
  X(kCmdAbelInversionProblemAnalysis, 7300)                             \
  X(kCmdAbelRadialDataConvolution, 7400)                                \
  X(kCmdAbelRadialDataArt, 7500)                                        \
  X(kCmdAbelCreateRadial2DData, 7600)                                   \
  /* Tomography */                                                      \
  X(kMenuTomo, 5000)                                                    \
  X(kCmdTomoGetSingleProjection, 5100)                                  \
  X(kCmdTomoBuildInputFile, 5200)                                       \
  X(kMenuTomoInput, 2400)                                               \
  X(kCmdTomoInputAddSingleProjection, 2415)                             \
  X(kCmdTomoInputAddProjectionFiles, 2410)                              \
  X(kCmdTomoInputAddNProjectionFiles, 2411)                             \
  X(kCmdTomoInputRemoveMarkedProjections, 2420)                         \
  X(kCmdTomoInputClearAll, 2430)                                        \
  X(kCmdTomoInputOpenMarkedProjections, 2470)                           \
  X(kCmdTomoInputSortAlphabetically, 2440)                              \
  X(kCmdTomoInputEditProjectionAngles, 2450)                            \
  X(kCmdTomoInputEditMarkedProjections, 2460)                           \
  X(kCmdTomoInterpolateProjections, 5300)                               \
  X(kCmdTomoConvolution, 5400)                                          \
  X(kCmdTomoArt, 5500)                                                  \
  X(kCmdTomoCalculateProjectionData, 5600)                              \
  /* 2D-FFT */                                                          \
  X(kMenuFft, 6000)                                                     \
  X(kCmdFftZeroPadding, 6700)                                           \
  X(kCmdFftGerchbergFringeExtrapolation, 6605)                          \
  X(kCmdFftForward, 6100)                                               \
  X(kCmdFftBackTo2DMod2PiData, 6300)                                    \
  X(kCmdFftBackToImage, 6210)                                           \
  X(kCmdFftBackTo2DRealData, 6220)                                      \
  X(kCmdFftCalculate2DMod2PiData, 6420)                                 \
  X(kCmdFftCalculate2DPhaseData, 6430)                                  \
  X(kCmdFftRecalculateImage, 6410)                                      \
  X(kCmdFftRecalculate2DData, 6440)                                     \
  X(kCmdFftShowRealPartOnly, 6820)                                      \
  X(kCmdFftShowImaginaryPartOnly, 6830)                                 \
  X(kCmdFftShowAmplitude, 6810)                                         \
  X(kCmdFftShowPhase, 6815)                                             \
  X(kCmdFftFresnelTransformationOfHologram, 6940)                       \
  X(kCmdFftFresnelTransformationOfComplexAmplitude, 6930)               \
  /* Phase-Shift */                                                     \
  X(kMenuPhaseShift, 8000)                                              \
  X(kCmdPhaseShiftThreeFrame90, kPhaseThreeFrame90)                     \
  X(kCmdPhaseShiftThreeFrame120, kPhaseThreeFrame120)                   \
  X(kCmdPhaseShiftFourFrame, kPhaseFourFrame)                           \
  X(kCmdPhaseShiftFourPlusOneFrame, kPhaseFourPlusOneFrame)             \
  X(kCmdPhaseShiftSixPlusOneFrame, kPhaseSixPlusOneFrame)               \
  X(kCmdPhaseShiftCarre, kPhaseCarre)                                   \
  X(kCmdPhaseShiftSixFrameNonlinearity, kPhaseSixFrameNonlinearity)     \
  X(kCmdPhaseShiftSpatial120, kPhaseSpatial120)                         \
  X(kCmdPhaseShiftSpatial90, kPhaseSpatial90)                           \
  X(kCmdPhaseShiftSpecklePhaseOfDifference, kPhaseSpeckleOfDifference)  \
  X(kCmdPhaseShiftSpeckle4Frame, kPhaseSpeckleSubtractionFringes)       \
  X(kCmdPhaseShiftSpeckle4Plus1Frame, kPhaseSpeckle4Plus1Frame)         \
  /* Phase */                                                           \
  X(kMenuPhase, 9000)                                                   \
  X(kCmdPhase2DScanMethod, 9110)                                        \
  X(kCmdPhaseSpiralScanMethod, 9120)                                    \
  X(kCmdPhaseOneStepUnwrappingBySpiralScan, 9130)                       \
  X(kCmdPhaseSetPhaseJumpValueForScanMethods, 9200)                     \
  X(kCmdPhaseSubScan2DEnabled, 9310)                                    \
  X(kCmdPhaseSubScanSpiralEnabled, 9320)                                \
  X(kCmdPhaseAddStepFunction, 9410)                                     \
  X(kCmdPhaseRemoveStepFunction, 9420)                                  \
  X(kCmdPhaseUnwrapWithStepFunction, 9530)                              \
  X(kMenuBranchCut, 9600)                                               \
  X(kCmdBranchCutNearestNeighbourBranchcuts, 9610)                      \
  X(kCmdBranchCutMinimumCostMatchingBranchcuts, 9620)                   \
  X(kCmdBranchCutLocalMinimumCostMatchingBranchcuts, 9630)              \
  X(kCmdPhaseUnwrapWithDct, 9700)                                       \
  X(kCmdPhaseInterferogramFrom2DMod2PiData, 9500)                       \
  X(kCmdPhaseInterferogramFrom2DPhaseData, 9510)                        \
  X(kCmdPhaseMod2PiFrom2DPhaseData, 9520)                               \
  X(kCmdPhaseRemoveLinearPhaseShift, 9800)                              \
  X(kCmdPhaseRemoveFittedLinearPhaseShift, 9900)                        \
  /* Mask */                                                            \
  X(kMenuMask, 24000)                                                   \
  X(kCmdMaskCopyMask, 24105)                                            \
  X(kCmdMaskAddMaskFile, 24110)                                         \
  X(kCmdMaskSaveMask, 24120)                                            \
  X(kCmdMaskRemoveMask, 24130)                                          \
  X(kCmdMaskInvertMask, 24140)                                          \
  X(kCmdMaskSquarePenEnabled, 24210)                                    \
  X(kCmdMaskCircularPenEnabled, 24220)                                  \
  X(kCmdMaskPenWidth, 24230)                                            \
  X(kCmdMaskSelectedPoints, 24315)                                      \
  X(kCmdMaskLine, 24310)                                                \
  X(kCmdMaskOutsideArea, 24320)                                         \
  X(kCmdMaskInsideArea, 24330)                                          \
  X(kCmdMaskPolygon, 24340)                                             \
  X(kCmdMaskCircle, 24350)                                              \
  X(kCmdMaskMinimalValues, 24410)                                       \
  X(kCmdMaskMaximalValues, 24420)                                       \
  X(kCmdMaskInvalidValues, 24430)                                       \
  X(kCmdMaskInterval, 24440)                                            \
  X(kCmdMaskZeroFrequency, 24450)                                       \
  X(kCmdMaskNyquistFrequencies, 24460)                                  \
  X(kCmdMaskSubstituteMaskedValues, 24520)                              \
  X(kMenuMaskSymmetrize, 24800)                                         \
  X(kCmdMaskSymmetrizeMaskPriority, 24810)                              \
  X(kCmdMaskSymmetrizeImagePriority, 24820)                             \
  X(kMenuMaskMirrorH, 24600)                                            \
  X(kCmdMaskMirrorHMaskPriority, 24610)                                 \
  X(kCmdMaskMirrorHImagePriority, 24620)                                \
  X(kMenuMaskMirrorV, 24700)                                            \
  X(kCmdMaskMirrorVMaskPriority, 24710)                                 \
  X(kCmdMaskMirrorVImagePriority, 24720)                                \
  /* Information */                                                     \
  X(kMenuInfo, 10000)                                                   \
  X(kCmdInfoLineData, 10110)                                            \
  X(kCmdInfoLineGraph, 10120)                                           \
  X(kMenuMultiLine, 10200)                                              \
  X(kCmdMultiLineAddSingle, 10211)                                      \
  X(kCmdMultiLineAdd1DDataFiles, 10212)                                 \
  X(kCmdMultiLineAddN1DDataFiles, 10213)                                \
  X(kCmdMultiLineClearAll, 10220)                                       \
  X(kCmdInfoHistogram, 10600)                                           \
  X(kCmdInfoDataAtPoints, 10650)                                        \
  X(kCmdInfoSum, 10400)                                                 \
  X(kCmdInfoSumOfRows, 10420)                                           \
  X(kCmdInfoSumOfColumns, 10410)                                        \
  X(kCmdInfoExtremeValues, 10300)                                       \
  X(kCmdInfoAverageValue, 10500)                                        \
  X(kCmdInfoNumberOfMaskedPoints, 10700)                                \
  X(kCmdInfoNumberOfResidues, 10800)                                    \
  /* Hooks */                                                           \
  X(kMenuHooks, 16000)                                                  \
  X(kCmdHooksDetermineLineCenters, 16100)                               \
  X(kCmdHooksLoadLineCenterFile, 16200)                                 \
  X(kCmdHooksSellmeierLineFit, 16300)                                   \
  X(kCmdHooksSellmeierAreaFit, 16400)                                   \
  X(kCmdHooksFitPreferences, 16600)                                     \
  X(kCmdHooksCombineAndAverage1DData, 16500)                            \
  /* Voigt */                                                           \
  X(kMenuVoigt, 26000)                                                  \
  X(kCmdVoigtFitPreferences, 26100)                                     \
  X(kCmdVoigtStartFit, 26200)                                           \
  /* GnuPlot */                                                         \
  X(kMenuGnuplot, 17000)                                                \
  X(kCmdGnuplot, 17100)                                                 \
  X(kCmdGnuplotPreferences, 17200)                                      \
  /* Help */                                                            \
  X(kMenuHelp, 12000)                                                   \
  X(kCmdHelpAbout, 12200)                                               \
  /* Without a menu item: the openers by kind, the recent files, the */ \
  /* redraw and re-title a window sends itself, the list tools. */      \
  X(kCmdOpenImage, 1210)                                                \
  X(kCmdOpen2DData, 1220)                                               \
  X(kCmdOpen1DData, 1230)                                               \
  X(kCmdOpenTomographicInput, 1240)                                     \
  X(kCmdOpenFilePool, 1250)                                             \
  X(kCmdOpenGraphicFile, 1260)                                          \
  X(kCmdRecentFile1, 1951)                                              \
  X(kCmdRecentFile2, 1952)                                              \
  X(kCmdRecentFile3, 1953)                                              \
  X(kCmdRecentFile4, 1954)                                              \
  X(kCmdRedraw, 13000)                                                  \
  X(kCmdRetitle, 13050)                                                 \
  X(kCmdToolAdd, 13100)                                                 \
  X(kCmdToolRemove, 13200)                                              \
  X(kCmdToolClear, 13300)                                               \
  X(kCmdToolSort, 13400)

// Each X(name, id) becomes one enumerator with the same value, so the enumerators follow table
// order and not numeric order. The phase-shift entries take their values from constants in the
// phase headers. The compiler accepts two names with equal values, so the enum alone does not
// catch a repeated number.
enum CommandId : int {
#define PHAX_COMMAND_ID_ENUM(name, id) name = id,
  PHAX_COMMAND_IDS(PHAX_COMMAND_ID_ENUM)
#undef PHAX_COMMAND_ID_ENUM
};

struct CommandIdName {
  // The command id as a plain int, matching the enumerator value.
  int id;
  // The enumerator's identifier as a string, made by #name; for example, X(kMenuFile, 1000) gives
  // {1000, "kMenuFile"}.
  const char* name;
};

// Every command id with its name, in the order of the list above.
inline constexpr CommandIdName kCommandIdNames[] = {
#define PHAX_COMMAND_ID_NAME(name, id) {name, #name},
    PHAX_COMMAND_IDS(PHAX_COMMAND_ID_NAME)
#undef PHAX_COMMAND_ID_NAME
};
