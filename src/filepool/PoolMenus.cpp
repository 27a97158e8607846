/*
 * Sets the menu state for an active file pool from the OR of its entries' codes. EnablePoolMenus
 * runs a fixed sequence. First the pool commands that are always on, then a blanket disable of the
 * batch groups and per-kind extract items. Next come the list commands, when the pool is not
 * empty. Last, one block runs for each kind bit present, enabling its groups and commands. Each
 * Groups or Items call applies one flag to every id it names, so a later call overrides earlier
 * ones for those ids.
 */
#include "filepool/PoolMenus.h"
#include "commands/CommandIds.h"

#include <initializer_list>

namespace {

using Ids = std::initializer_list<int>;

// The kind bit of phase modulo 2 pi.
constexpr FileTypeCode kMod2PiBit = 0x1000;

void Groups(MenuSwitch& bar, Ids ids, bool flag) {
  for (int id : ids) SetMenuGroupEnabled(bar, id, flag);
}
void Items(MenuSwitch& bar, Ids ids, bool flag) {
  for (int id : ids) bar.Enable(id, flag);
}

}  // namespace

// In the order below, a later line overriding an earlier one: with images
// and 2D data, the 2D line enables the whole Filtering group again. A group
// id acts on its whole group; the submenus kMenuSlide and kMenuMultiLine and the File-Pool
// menu kMenuPool are named as single ids (their items follow their groups).
void EnablePoolMenus(MenuSwitch& bar, FileTypeCode mask) {
  Items(bar,
        {kCmdFileSave, kCmdFileSaveAs, kMenuPool, kCmdPoolAddFiles, kCmdPoolAddNFiles,
         kCmdPoolAddFilesInFolder, kCmdPoolSetOutputFolder},
        true);
  // Everything kind-specific starts disabled, so only the kinds present turn their commands back
  // on.
  Groups(bar,
         {kMenuEdit, kMenuView, kMenuFilter, kMenuAbel, kMenuTomo, kMenuFft, kMenuPhaseShift,
          kMenuPhase, kMenuMask, kMenuInfo},
         false);
  Items(bar,
        {kCmdPoolExtractMarkedFiles, kCmdPoolExtractMarkedImages, kCmdPoolExtractMarked2DData,
         kCmdPoolExtractMarkedModulo2PiData, kCmdPoolExtractMarked1DData,
         kCmdPoolExtractMarkedTomographicInput},
        false);
  // With an empty pool (mask 0), only the always-on pool and file commands above stay enabled.
  Items(bar,
        {kCmdPoolExtractEveryIthFile, kCmdPoolSubtractEveryIthFile, kCmdPoolChangeFileCounters,
         kCmdPoolExtractMarkedFiles, kCmdPoolRemoveMarkedFiles, kCmdPoolClearAll,
         kCmdPoolDeleteMarkedFilesFromDisk, kCmdPoolOpenMarkedFiles, kCmdPoolSortAlphabetically,
         kCmdPoolConvertFiles, kCmdPoolUpdate},
        mask != 0);
  if (mask & FileCode::Image) {
    Items(bar,
          {kCmdPoolExtractMarkedImages, kCmdFftGerchbergFringeExtrapolation, kCmdEditClip,
           kCmdEditRescaleImagePicture},
          true);
    Groups(bar, {kMenuImage, kMenuFilter, kMenuPhaseShift}, true);
    // These two must follow the group line, which would otherwise leave them enabled.
    Items(bar, {kCmdFilterSelectiveMedian, kCmdFilterSelectiveSmoothing}, false);
  }
  if (mask & FileCode::Data2D) {
    Items(bar,
          {kCmdPoolExtractMarked2DData, kCmdPhaseRemoveLinearPhaseShift,
           kCmdPhaseRemoveFittedLinearPhaseShift, kCmdTomoCalculateProjectionData, kCmdEditClip},
          true);
    Groups(bar, {kMenuData2D, kMenuFilter}, true);
    Items(bar, {kCmdFilterLocalEnhancement}, false);
  }
  // This bit enables single commands only, no group.
  if (mask & kMod2PiBit)
    Items(bar,
          {kCmdPoolExtractMarkedModulo2PiData, kCmdPhaseUnwrapWithDct,
           kCmdBranchCutNearestNeighbourBranchcuts, kCmdBranchCutLocalMinimumCostMatchingBranchcuts,
           kCmdBranchCutMinimumCostMatchingBranchcuts, kCmdPhaseOneStepUnwrappingBySpiralScan},
          true);
  if (mask & FileCode::Data1D) {
    Items(bar,
          {kCmdPoolExtractMarked1DData, kCmdAbelInversionFInterpolation,
           kCmdAbelInversionFourierMethod, kCmdAbelInversionBackusGilbertMethod,
           kCmdAbelRadialDataConvolution, kCmdAbelRadialDataArt, kMenuMultiLine,
           kCmdMultiLineAdd1DDataFiles},
          true);
    Groups(bar, {kMenuData1D}, true);
    // The Data1D group is enabled as a whole, then two of its commands are taken back.
    Items(bar, {kCmdData1DDetermineCenter, kCmdData1DEditValuesManually}, false);
  }
  if (mask & FileCode::TomoInput)
    Items(bar,
          {kCmdPoolExtractMarkedTomographicInput, kCmdTomoArt, kCmdTomoConvolution,
           kCmdTomoInterpolateProjections},
          true);
  // Commands shared by images and 2D data are enabled when either bit is present.
  if (mask & (FileCode::Image | FileCode::Data2D)) {
    Items(bar,
          {kCmdEditSubtractImage2DData, kMenuSlide, kCmdSlideAddFiles, kCmdTomoBuildInputFile,
           kCmdAbelGetIntegralData, kCmdFftZeroPadding, kCmdFftCalculate2DMod2PiData,
           kCmdFftCalculate2DPhaseData, kCmdFftRecalculateImage, kCmdFftRecalculate2DData,
           kCmdMaskSubstituteMaskedValues},
          true);
    Groups(bar, {kMenuRotate, kMenuMirror}, true);
  }
}
