// The batch operations of the 2D-FFT menu: zero padding to powers of two,
// Gerchberg fringe extrapolation, and the Fourier filtering chain (padding
// to one common size, forward transform, back transform through a
// frequency mask) ending in an image, real 2D data, phase modulo 2 pi or
// unwrapped phase. The masks and settings are asked once per run and serve
// every file.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/FftDialogs.h"
#include "forms/RadioChoiceDialog.h"
#include "filepool/BatchOperations.h"
#include "documents/PhaseUnwrapping.h"

namespace {

// The unwrap methods of the filter-mask dialog.
enum FftUnwrap : int {
  Fft2DScan = 0,
  FftSpiralScan = 1,
  FftDctWithoutMask = 2,
  FftDctWithMask = 3,
};

constexpr FileTypeCode kRefuseFft = FileCode::Data1D | FileCode::TomoInput;
constexpr unsigned kOfferAll =
    OfferOverwrite | OfferSameFormat | OfferAscii | OfferImageType | OfferRawBinary;
constexpr unsigned kOfferImage = OfferAscii | OfferImageType | OfferRawBinary;
constexpr unsigned kOfferData = OfferAscii | OfferRawBinary;

// What the dialogs of a run answered.
struct FftRunParameters {
  // Zero padding: 0 each file to its own next size, 1 all to one size.
  int padMode = 0;
  // The largest stored width and height over the pool.
  int largestWidth = 0;
  int largestHeight = 0;
  ByteArray filter;
  // Gerchberg: the pixels to fill.
  int iterations = 0;
  ByteArray imageMask;
  // Calculate 2D Phase Data.
  ByteArray unwrapMask;
  int method = FftDctWithoutMask;
  int startX = 0, startY = 0;
  int zeroX = 0, zeroY = 0;
  double jump = 0.0;
};

// The state of the run with the largest stored sizes of the pool.
FftRunParameters& StateWithPoolSizes(BatchRun& run) {
  FftRunParameters& p = RunState<FftRunParameters>(run);
  const PoolEntries& entries = run.Entries();
  for (int i = 0; i < run.Count(); ++i) {
    p.largestWidth = std::max(p.largestWidth, entries[i].size1);
    p.largestHeight = std::max(p.largestHeight, entries[i].size2);
  }
  return p;
}

int PowerOfTwoAbove(int size) {
  return static_cast<int>(NextPowerOfTwo(static_cast<unsigned>(std::max(size, 1))));
}

BatchOperation FftRow(int id, const char* title, const char* runTitle, const char* stem,
                      const char* token, unsigned offer, FileTypeCode forced) {
  BatchOperation row;
  row.commandId = id;
  row.errorTitle = title;
  row.runTitle = runTitle;
  row.stem = stem;
  row.refused = kRefuseFft;
  row.needed = FileCode::Image | FileCode::Data2D;
  row.offer = offer;
  row.token = token;
  row.family = PoolFamily::Fft;
  row.forcedType = forced;
  return row;
}

// --- Zero padding -----------------------------------------------------------------------------

int RememberedPadMode = 0;

bool AskPadMode(BatchRun& run) {
  FftRunParameters& p = StateWithPoolSizes(run);
  const int mode = RadioChoiceDialog(run.Parent(), "Zero Padding", "Padding Mode",
                                     {" Zero Pad Each File to NEXT Matching Size",
                                      " Zero Pad all Files to SAME Size"},
                                     &RememberedPadMode);
  if (mode < 0) return false;
  p.padMode = mode;
  return true;
}

// Pads to the next powers of two of its own size, or of the largest size of
// the pool; a field that cannot be padded is given up.
template <class Field>
BatchData Padded(Field&& field, const FftRunParameters& p) {
  const bool done =
      p.padMode == 1 ? field.ZeroPad(p.largestWidth, p.largestHeight) : field.ZeroPad();
  if (!done) return BatchData();
  return BatchData(std::move(field));
}

BatchData ZeroPadKernel(BatchRun& run, int, BatchData&& loaded) {
  const FftRunParameters& p = RunState<FftRunParameters>(run);
  if (auto* image = std::get_if<ByteField>(&loaded)) return Padded(std::move(*image), p);
  if (auto* data = std::get_if<DoubleField>(&loaded)) return Padded(std::move(*data), p);
  return BatchData();
}

// --- Gerchberg ------------------------------------------------------------------------------

// Every file must have the size of the first: the masks are drawn for it.
bool SameSizeAsFirst(BatchRun& run) {
  return EntriesOfTheFirstSize(run, "\nThe Images/2D-Data do not have all the Same Size.");
}

bool AskGerchberg(BatchRun& run) {
  FftRunParameters& p = StateWithPoolSizes(run);
  const poolFile& first = run.Entries()[0];
  return GerchbergAlgorithmDialog(run.Parent(), first.size1, first.size2, &p.iterations,
                                  &p.filter, &p.imageMask, true) != 0;
}

BatchData GerchbergKernel(BatchRun& run, int, BatchData&& loaded) {
  const FftRunParameters& p = RunState<FftRunParameters>(run);
  const auto* image = std::get_if<ByteField>(&loaded);
  if (!image) return BatchData();
  // The iterations test the run's abort.
  return run.WithRunProgress([&](ProgressFrame** progress) {
    return image->GerchbergFringeExtrapolation(p.imageMask, p.filter, p.iterations, progress);
  });
}

// --- The filtering chain --------------------------------------------------------------------

// The filter mask (and for the phase the unwrapping) for the common size.
bool AskFilter(BatchRun& run, int checkMode, bool withUnwrap) {
  FftRunParameters& p = StateWithPoolSizes(run);
  const int w2 = PowerOfTwoAbove(p.largestWidth);
  const int h2 = PowerOfTwoAbove(p.largestHeight);
  FftUnwrapOutputs unwrap;
  if (withUnwrap) {
    unwrap.method = &p.method;
    unwrap.startX = &p.startX;
    unwrap.startY = &p.startY;
    unwrap.jump = &p.jump;
    unwrap.zeroX = &p.zeroX;
    unwrap.zeroY = &p.zeroY;
  }
  return FastFourierTransformDialog(run.Parent(), checkMode, w2, h2, &p.filter, &p.unwrapMask,
                                    unwrap) != 0;
}

// The spectrum of the field padded to the pool's common power-of-two size.
template <class Field>
DoubleField CommonSizeSpectrum(Field& field, const FftRunParameters& p) {
  ProtocolPrintf("Zero Pad, ");
  if (!field.ZeroPad(p.largestWidth, p.largestHeight)) return DoubleField();
  ProtocolPrintf("Forward FFT, ");
  return field.ForwardFft();
}

DoubleField SpectrumOf(BatchData& loaded, const FftRunParameters& p) {
  if (auto* image = std::get_if<ByteField>(&loaded)) {
    ProtocolPrintf("\n  Image:  ");
    return CommonSizeSpectrum(*image, p);
  }
  if (auto* data = std::get_if<DoubleField>(&loaded)) {
    ProtocolPrintf("\n  2D-Data:  ");
    return CommonSizeSpectrum(*data, p);
  }
  return DoubleField();
}

BatchData BackToImageKernel(BatchRun& run, int, BatchData&& loaded) {
  const FftRunParameters& p = RunState<FftRunParameters>(run);
  const DoubleField spectrum = SpectrumOf(loaded, p);
  if (spectrum.IsEmpty()) return BatchData();
  ProtocolPrintf("Back FFT to Image");
  return spectrum.FilteredBackFftToImage(p.filter, nullptr, nullptr);
}

BatchData BackTo2DDataKernel(BatchRun& run, int, BatchData&& loaded) {
  const FftRunParameters& p = RunState<FftRunParameters>(run);
  const DoubleField spectrum = SpectrumOf(loaded, p);
  if (spectrum.IsEmpty()) return BatchData();
  ProtocolPrintf("Back FFT to 2D-Data");
  return spectrum.FilteredBackFftTo2DData(p.filter, nullptr, nullptr);
}

// The phase of the sideband the filter mask passes. The points where it is
// undefined (0/0) join a per-file copy of the unwrap mask, so that no file
// inherits another's.
DoubleField WrappedPhase(const DoubleField& spectrum, const FftRunParameters& p,
                         ByteArray& unwrapMask) {
  unwrapMask = p.unwrapMask.IsOk() ? p.unwrapMask.Copy() : ByteArray();
  DoubleField wrapped = spectrum.FilteredBackFftToMod2Pi(p.filter, unwrapMask);
  if (wrapped.IsOk()) wrapped.SetKind(Kind2DPhaseMod2Pi);
  return wrapped;
}

BatchData BackToMod2PiKernel(BatchRun& run, int, BatchData&& loaded) {
  const FftRunParameters& p = RunState<FftRunParameters>(run);
  const DoubleField spectrum = SpectrumOf(loaded, p);
  if (spectrum.IsEmpty()) return BatchData();
  ProtocolPrintf("Back FFT to M2P");
  ByteArray undefined;
  return WrappedPhase(spectrum, p, undefined);
}

// The fringe orders of a scan from the start point, applied; empty when
// the scan refuses (the file then gets no result line).
DoubleField ScanUnwrapped(BatchRun& run, const DoubleField& wrapped, const ByteArray& mask,
                          const FftRunParameters& p) {
  ByteField orders(wrapped.Width(), wrapped.Height(), true);
  if (!orders.IsOk()) {
    run.ReportedByKernel();
    return DoubleField();
  }
  bool scanned;
  if (p.method == FftSpiralScan) {
    ProtocolPrintf("Spiral Scan, ");
    scanned = wrapped.UnwrapSpiralScan(orders, mask, p.startX, p.startY, p.jump);
  } else {
    ProtocolPrintf("2D Scan, ");
    scanned = wrapped.Unwrap2DScan(orders, mask, p.startX, p.startY, p.jump);
  }
  if (!scanned) {
    run.ReportedByKernel();
    return DoubleField();
  }
  ProtocolPrintf("Unwrap Order");
  return wrapped.UnwrapWithStepFunction(orders);
}

BatchData BackToPhaseKernel(BatchRun& run, int, BatchData&& loaded) {
  const FftRunParameters& p = RunState<FftRunParameters>(run);
  const DoubleField spectrum = SpectrumOf(loaded, p);
  if (spectrum.IsEmpty()) return BatchData();
  ProtocolPrintf("Back FFT to M2P, ");
  ByteArray mask;
  const DoubleField wrapped = WrappedPhase(spectrum, p, mask);
  if (wrapped.IsEmpty()) return BatchData();
  DoubleField phase;
  if (p.method == FftDctWithoutMask || p.method == FftDctWithMask) {
    ProtocolPrintf("Unwrap DCT");
    phase = wrapped.UnwrapWithDct();
    if (phase.IsOk() && p.method == FftDctWithMask &&
        !phase.SubstituteMaskedValues(mask, InvalidValuePositive))
      return BatchData();
  } else {
    phase = ScanUnwrapped(run, wrapped, mask, p);
  }
  // The zero-phase point gets the phase 0 when its value is valid there.
  if (phase.IsOk()) OffsetToStartPhase(phase, p.zeroX, p.zeroY, 0.0);
  return phase;
}

// The operations of the filtering chain: their texts, the result, the check
// of the filter mask and whether the unwrapping is asked.
struct ChainRow {
  int id;
  const char *title, *runTitle, *stem, *token;
  unsigned offer;
  FileTypeCode result;
  int checkMode;
  bool withUnwrap;
  BatchData (*kernel)(BatchRun&, int, BatchData&&);
};
const ChainRow kChain[] = {
    {kCmdFftRecalculateImage, "2D FFT and Back Transformation", "Back FFT", "2D-FFT", "FFT",
     kOfferImage, FileCode::Image, FftBackToRealValues, false, BackToImageKernel},
    {kCmdFftRecalculate2DData, "2D FFT and Back Transformation", "Back FFT", "2D-FFT", "FFT",
     kOfferData, Kind2DGeneral, FftBackToRealValues, false, BackTo2DDataKernel},
    {kCmdFftCalculate2DMod2PiData, "2D FFT and Back Transformation to M2P", "FFT Back to Mod 2Pi",
     "2D-FFT-M2P", "M2P", kOfferData, Kind2DPhaseMod2Pi, FftBackToPhase, false, BackToMod2PiKernel},
    {kCmdFftCalculate2DPhaseData, "2D FFT and Back Transformation to Phase", "FFT Back to Phase",
     "2D-FFT-Phase", "Phase", kOfferData, Kind2DPhase, FftBackToPhase, true, BackToPhaseKernel},
};

}  // namespace

std::vector<BatchOperation> BatchFftOperations() {
  std::vector<BatchOperation> rows;

  BatchOperation pad =
      FftRow(kCmdFftZeroPadding, "Zero Padding", nullptr, "Zero-Pad", "Pad", kOfferAll, 0);
  pad.askParameters = AskPadMode;
  pad.kernel = ZeroPadKernel;
  rows.push_back(std::move(pad));

  BatchOperation gerchberg =
      FftRow(kCmdFftGerchbergFringeExtrapolation, "Gerchberg Fringe Extrapolation", nullptr,
             "Gerchberg", "Gerchberg", kOfferAll, 0);
  gerchberg.refused = kRefuseFft | FileCode::Data2D;
  gerchberg.needed = FileCode::Image;
  gerchberg.check = SameSizeAsFirst;
  gerchberg.askParameters = AskGerchberg;
  gerchberg.kernel = GerchbergKernel;
  rows.push_back(std::move(gerchberg));

  for (const ChainRow& c : kChain) {
    BatchOperation row = FftRow(c.id, c.title, c.runTitle, c.stem, c.token, c.offer, c.result);
    const int checkMode = c.checkMode;
    const bool withUnwrap = c.withUnwrap;
    row.askParameters = [checkMode, withUnwrap](BatchRun& run) {
      return AskFilter(run, checkMode, withUnwrap);
    };
    row.kernel = c.kernel;
    rows.push_back(std::move(row));
  }
  return rows;
}
