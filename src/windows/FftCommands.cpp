// The 2D-FFT menu of the data window and its Display Mode: images and 2D
// data go into frequency data and back through a frequency mask (the
// window's own mask, or a mask file named in a dialog for the commands that
// transform, filter and transform back in one step), spectra are shown by
// component and by display mapping, fringes are extrapolated into the
// masked pixels of an image, and fields are zero-padded to powers of two.
// The forward transforms of the one-step commands work on a padded copy:
// the window itself changes only by Zero Padding in place and by Display
// Mode.
#include <wx/utils.h>

#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Palette.h"
#include "data/Services.h"
#include "forms/FftDialogs.h"
#include "phase/FftOperations.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/FamilyCommands.h"
#include "windows/Reconstructions.h"
#include "windows/UnwrapDriver.h"

namespace {

// The ways back from a spectrum.
enum class BackTo { Image, RealData, Mod2Pi };

struct BackTransformRow {
  int id;
  BackTo to;
  // The window's own mask (the frequency-data window), or a mask file (an
  // image or 2D data transformed on the way).
  bool fromSpectrumWindow;
};
const BackTransformRow kBackTransforms[] = {
    {kCmdFftBackToImage, BackTo::Image, true},
    {kCmdFftBackTo2DRealData, BackTo::RealData, true},
    {kCmdFftBackTo2DMod2PiData, BackTo::Mod2Pi, true},
    {kCmdFftRecalculateImage, BackTo::Image, false},
    {kCmdFftRecalculate2DData, BackTo::RealData, false},
    {kCmdFftCalculate2DMod2PiData, BackTo::Mod2Pi, false},
};

struct ComponentRow {
  int id;
  int component;  // 1 amplitude, 2 real part, 3 imaginary part, 4 phase
  const char* namePart;
};
const ComponentRow kComponents[] = {
    {kCmdFftShowAmplitude, 1, "-Abs"},
    {kCmdFftShowRealPartOnly, 2, "-Real"},
    {kCmdFftShowImaginaryPartOnly, 3, "-Imag"},
    {kCmdFftShowPhase, 4, "-Pha"},
};

int CheckMode(BackTo to) {
  return to == BackTo::Mod2Pi ? FftBackToPhase : FftBackToRealValues;
}

int NyquistOption(const DataBitmapWindow& window) { return window.Settings().nyquist ? 1 : -1; }

// --- The way back ----------------------------------------------------------------------------

// What a back transformation leaves in the outcome: an image shown over 0
// to 255 with the range of the real field in the protocol (the window's
// own transform closes the line, the one-step one does not), real 2D data
// shown over their range, or wrapped phase shown over -pi to pi with the
// points of undefined phase masked.
void TransformBack(CommandOutcome& o, const DoubleField& spectrum, const ByteArray& mask,
                   const BackTransformRow& row, ByteArray& undefined) {
  o.mapping = MappingLinear;
  switch (row.to) {
    case BackTo::Image: {
      double min = MinMarker;
      double max = MaxMarker;
      o.image = spectrum.FilteredBackFftToImage(mask, &min, &max);
      if (!o.image.IsOk()) return;
      o.display = o.image.ToDisplayImage(0, 255);
      ProtocolPrintf(row.fromSpectrumWindow ? "\n  Reconstructed Data: Min = %g, Max = %g\n"
                                            : "\n  Reconstructed Data: Min = %g, Max = %g",
                     min, max);
      return;
    }
    case BackTo::RealData:
      o.data = spectrum.FilteredBackFftTo2DData(mask, nullptr, nullptr);
      if (!o.data.IsOk()) return;
      o.display = DisplayOverOwnRange(o.data);
      if (row.fromSpectrumWindow) o.palette = PredefinedPalette(kPhaxPaletteNumber);
      return;
    case BackTo::Mod2Pi:
      o.data = spectrum.FilteredBackFftToMod2Pi(mask, undefined);
      if (!o.data.IsOk()) return;
      o.display = DisplayOverOwnRange(o.data);
      o.display.ApplyMask(undefined, DisplayMasked);
      if (!row.fromSpectrumWindow) o.palette = PredefinedPalette(kGreyPaletteNumber);
      return;
  }
}

bool AnyBitSet(const ByteArray& mask) {
  for (int i = 0; i < mask.Length(); ++i)
    if (mask[i]) return true;
  return false;
}

// kCmdFftBackToImage, kCmdFftBackTo2DRealData, kCmdFftBackTo2DMod2PiData: the spectrum of the
// window through the window's mask.
void BackTransformOfSpectrum(CommandOutcome& o, const BackTransformRow& row) {
  DataBitmapWindow& window = o.window;
  if (window.Kind() != WindowKind::Frequency) return;
  const DoubleField& spectrum = window.Data();
  const ByteArray mask = window.CurrentMask();
  const FftErrorCode code = CheckFrequencyMask(spectrum.Width(), spectrum.Height(), mask.Data(),
                                               mask.Length(), CheckMode(row.to));
  if (ShowFftError(window.DataFrame(), code)) return;
  ByteArray undefined;
  {
    wxBusyCursor busy;
    TransformBack(o, spectrum, mask, row, undefined);
  }
  if (row.to == BackTo::Mod2Pi && o.data.IsOk() && AnyBitSet(undefined))
    ShowMessage(window.DataFrame(),
                "In at least one Point Phase modulo 2 Pi could not be Calculated Due to "
                "Division\nZero by Zero. There the Phase is Set to Zero and a Mask is Set.",
                window.DisplayTitle().c_str(), MessageWarning);
}

// The size a forward transform of the window's picture pads to.
void PaddedSize(const DataBitmapWindow& window, int* width, int* height) {
  *width = static_cast<int>(NextPowerOfTwo(static_cast<unsigned>(window.Width())));
  *height = static_cast<int>(NextPowerOfTwo(static_cast<unsigned>(window.Height())));
}

// The spectrum of a zero-padded copy of the window's image or data.
DoubleField PaddedSpectrum(const DataBitmapWindow& window) {
  if (window.Kind() == WindowKind::Image) {
    ByteField copy = window.ImageData().Copy();
    return copy.ZeroPad() ? copy.ForwardFft() : DoubleField();
  }
  DoubleField copy = window.Data().Copy();
  return copy.ZeroPad() ? copy.ForwardFft() : DoubleField();
}

// kCmdFftRecalculateImage, kCmdFftRecalculate2DData, kCmdFftCalculate2DMod2PiData: transformed,
// filtered through a mask file and transformed back in one step.
void RecalculateWithMaskFile(CommandOutcome& o, const BackTransformRow& row) {
  DataBitmapWindow& window = o.window;
  if (!IsValuesKind(window.Kind())) return;
  int width, height;
  PaddedSize(window, &width, &height);
  ByteArray filter, undefined;
  if (!FastFourierTransformDialog(window.DataFrame(), CheckMode(row.to), width, height, &filter,
                                  &undefined))
    return;
  wxBusyCursor busy;
  const DoubleField spectrum = PaddedSpectrum(window);
  TransformBack(o, spectrum, filter, row, undefined);
}

// kCmdFftCalculate2DPhaseData: the wrapped phase of one sideband of a padded copy of the image,
// unwrapped at once by the method the dialog names. The back transform
// hands back the unwrap mask (a clear one of the field's size when the
// method takes none), which the driver then uses; it takes the phase
// explicitly, so the window stays an image window throughout.
void CalculatePhase(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  if (window.Kind() != WindowKind::Image) return;
  int width, height;
  PaddedSize(window, &width, &height);
  ByteArray filter, unwrapMask;
  int method = 0;
  if (!FastFourierTransformPhaseDialog(window.DataFrame(), width, height, &filter, &unwrapMask,
                                       &method))
    return;
  DoubleField phase;
  {
    wxBusyCursor busy;
    phase = PaddedSpectrum(window).FilteredBackFftToMod2Pi(filter, unwrapMask);
  }
  if (!phase.IsOk()) return;
  phase.SetKind(Kind2DPhaseMod2Pi);
  const bool useMask = unwrapMask.IsOk();
  if (!UnwrapPhaseByMethod(window.DataFrame(), useMask, unwrapMask, method, phase, o.display,
                           o.palette)) {
    ProtocolPrintf("\n Fehler im System");
    o.data = DoubleField();
    o.display = ByteField();
    o.success = false;
    return;
  }
  o.data = std::move(phase);
}

// --- Forward, padding, components, display --------------------------------------------------

void ForwardFft(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  if (!IsValuesKind(window.Kind())) return;
  if (!IsPowerOfTwoSize(window.Width(), window.Height())) {
    ShowFftError(window.DataFrame(), FftNoPowerOfTwo);
    return;
  }
  wxBusyCursor busy;
  o.data = window.Kind() == WindowKind::Image ? window.ImageData().ForwardFft()
                                              : window.Data().ForwardFft();
  if (!o.data.IsOk()) return;
  o.mapping = MappingFourthRoot;
  o.display = o.data.FrequencyDataToImage(MappingFourthRoot, 1);
  o.palette = PredefinedPalette(kGreyPaletteNumber);
}

// The field padded to powers of two of its own size, the padding masked;
// in a new window or in place as the preference says.
void ZeroPadding(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  if (!IsValuesKind(window.Kind())) return;
  wxBusyCursor busy;
  if (window.Kind() == WindowKind::Image)
    o.success = o.StartFromWindowImage().ZeroPad();
  else
    o.success = o.StartFromWindowData().ZeroPad();
  ByteField display = window.DisplayPicture().Copy();
  if (display.PadMasked()) o.mask = display.ExtractMask(DisplayMasked, DisplayMasked, true);
  o.refit = true;
}

void ShowComponent(CommandOutcome& o, const ComponentRow& row) {
  DataBitmapWindow& window = o.window;
  if (window.Kind() != WindowKind::Frequency) return;
  o.fftComponent = row.component;
  o.namePart = row.namePart;
  wxBusyCursor busy;
  o.data = window.Data().GetFrequencyComponent(row.component, NyquistOption(window));
  if (!o.data.IsOk()) return;
  o.display = row.component == 4 ? DisplayOverOwnRange(o.data)
                                 : o.data.ToDisplayImageWithFunction(window.Settings().mapping);
  window.CarryMask(o.display, nullptr);
}

// The Nyquist frequencies and the mapping function of the window's display;
// frequency data are never shown linearly.
void DisplayMode(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  if (!IsData2DKind(window.Kind())) return;
  DataWindowSettings& settings = window.Settings();
  int nyquist = settings.nyquist ? 1 : -1;
  int code = settings.mapping;
  if (window.Kind() == WindowKind::Frequency) code = -code;
  if (!DisplayModeDialog(window.DataFrame(), "Display Mode", &nyquist, &code)) return;
  settings.nyquist = nyquist == 1;
  settings.mapping = code < 0 ? -code : code;
  o.mapping = settings.mapping;
  wxBusyCursor busy;
  o.display = window.DisplayOfData(window.Data(), settings.mapping);
}

// --- Gerchberg ----------------------------------------------------------------------------------

// Fringes continued into the masked pixels of the image; the result masks
// the pixels that held fringes before.
void GerchbergFringeExtrapolation(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  if (window.Kind() != WindowKind::Image) return;
  int width, height;
  PaddedSize(window, &width, &height);
  int iterations = 0;
  ByteArray filter;
  if (!GerchbergAlgorithmDialog(window.DataFrame(), width, height, &iterations, &filter, nullptr,
                                false))
    return;
  wxBusyCursor busy;
  ByteArray fringeMask = window.CurrentMask();
  {
    FrameDisabled disabled(*window.DataFrame());
    ComputationProgress progress("Gerchberg Fringe Extrapolation", 3);
    o.image = window.ImageData().GerchbergFringeExtrapolation(fringeMask, filter, iterations,
                                                              progress.Address());
  }
  if (fringeMask.Invert()) o.mask = std::move(fringeMask);
}

void BackTransform(CommandOutcome& o, int id) {
  const BackTransformRow& row = *FindRow(kBackTransforms, id);
  if (row.fromSpectrumWindow)
    BackTransformOfSpectrum(o, row);
  else
    RecalculateWithMaskFile(o, row);
}

void ShowComponentOf(CommandOutcome& o, int id) { ShowComponent(o, *FindRow(kComponents, id)); }

// clang-format off
const DataCommandRow kCommands[] = {
    {kCmdFftForward,                      ForwardFft},
    {kCmdFftZeroPadding,                  ZeroPadding},
    {kCmdViewDisplayMode,                 DisplayMode},
    {kCmdFftGerchbergFringeExtrapolation, GerchbergFringeExtrapolation},
    {kCmdFftCalculate2DPhaseData,         CalculatePhase},
};
// clang-format on

}  // namespace

DataCommandRun FourierTransformCommand(int id) {
  if (FindRow(kBackTransforms, id)) return BackTransform;
  if (FindRow(kComponents, id)) return ShowComponentOf;
  return FindRun(kCommands, id);
}
