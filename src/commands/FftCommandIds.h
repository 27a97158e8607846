// The command ids of the 2D-FFT menu, handled by the data window and, for a
// pool of files, by the file pool's batch operations.
#pragma once

enum FftCommandId : int {
  kDisplayMode = 3500,
  kForwardFft = 6100,
  kBackToImage = 6210,
  kBackTo2DData = 6220,
  kBackToMod2Pi = 6300,
  kRecalculateImage = 6410,
  kCalculateMod2Pi = 6420,
  kCalculatePhase = 6430,
  kRecalculate2DData = 6440,
  kGerchberg = 6605,
  kZeroPadding = 6700,
  kShowAmplitude = 6810,
  kShowPhase = 6815,
  kShowRealPart = 6820,
  kShowImaginaryPart = 6830,
};
