// The Filtering menu of the data window: convolutions with the predefined
// low-pass and high-pass kernels or with a kernel of the user's choice, the
// median, selective median and selective smoothing, the adaptive median
// and the trigonometric filter of wrapped phase, and the local enhancement
// of images. Each filter works on the operation area of the window's image
// or 2D data with the frame disabled and a progress window open; the
// result goes to the result tail, in a new window or in place as the
// preferences say.
#include <wx/utils.h>

#include <cmath>

#include "commands/CommandIds.h"
#include "data/FilterKernel.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/FilterDialogs.h"
#include "forms/FilterKernelDialog.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/Reconstructions.h"

namespace {

// The menu's predefined kernels by their place among the built-in ones.
struct PredefinedKernelRow {
  int id;
  int tableIndex;
};
const PredefinedKernelRow kPredefinedKernels[] = {
    {kCmdLowPass3x3, 0},         // "Lowpass 1 (3x3)"
    {kCmdLowPass5x5Blur, 3},     // "Lowpass (Blur) (5x5)"
    {kCmdLowPass7x7, 4},         // "Lowpass (7x7)"
    {kCmdLowPassGauss3x3, 5},    // "Lowpass Gauss (3x3)"
    {kCmdLowPassPillbox5x5, 6},  // "Pillbox Blur (5x5)"
    {kCmdFilterHighPass3x3, 7},  // "Highpass 1 (3x3)"
};

// Which windows a filter takes.
enum class Takes {
  ImageOrData,  // an image or 2D data other than frequency data
  Data,         // 2D data other than frequency data
  WrappedPhase,  // phase modulo 2 pi
  Image,
};

bool WindowFits(const DataBitmapWindow& window, Takes takes) {
  const WindowKind kind = window.Kind();
  switch (takes) {
    case Takes::ImageOrData:
      return kind == WindowKind::Image || IsNonFrequencyData2DKind(kind);
    case Takes::Data:
      return IsNonFrequencyData2DKind(kind);
    case Takes::WrappedPhase:
      return kind == WindowKind::PhaseMod2Pi;
    case Takes::Image:
      return kind == WindowKind::Image;
  }
  return false;
}

// The operation area as origin and size.
struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

bool AskArea(DataBitmapWindow& window, Area* area) {
  int x1, y1, x2, y2;
  if (!window.GetOperationArea(&x1, &y1, &x2, &y2)) return false;
  area->x = std::min(x1, x2);
  area->y = std::min(y1, y2);
  area->width = std::abs(x2 - x1) + 1;
  area->height = std::abs(y2 - y1) + 1;
  return true;
}

// The operation area of a window that the filter takes; false for any
// other window (nothing is asked then) and when the user cancels.
bool FilterArea(DataBitmapWindow& window, Takes takes, Area* area) {
  return WindowFits(window, takes) && AskArea(window, area);
}

// Runs a filter with the frame disabled under a progress window of the
// title, which the filter updates and closes.
template <class Filter>
auto Filtered(DataBitmapWindow& window, const char* title, Filter&& filter) {
  wxBusyCursor busy;
  FrameDisabled disabled(*window.DataFrame());
  ComputationProgress progress(title, 0);
  return filter(progress.Address());
}

// --- Convolutions --------------------------------------------------------------------------

void Convolution(CommandOutcome& o, int id, const FilterKernel* predefined) {
  FilterKernel& kernel = o.kernel;
  if (predefined) kernel = predefined->Copy();
  DataBitmapWindow& window = o.window;
  Area a;
  if (!FilterArea(window, Takes::ImageOrData, &a)) return;
  int repeat = 1;
  double offset = 0.0;
  bool absolute = false;
  if (kernel.IsEmpty() &&
      !FilterKernelDialog(window.DataFrame(), kernel, &repeat, &offset, &absolute))
    return;
  const int shift = FilterOffset(offset);
  if (window.Kind() == WindowKind::Image) {
    // Edges of either sign show on an image only as their magnitude.
    if (id == kCmdFilterHighPass3x3) absolute = true;
    o.image = Filtered(window, "Convolution Filter", [&](ProgressFrame** progress) {
      return window.ImageData().ConvolutionFilter(kernel, a.x, a.y, a.width, a.height, shift,
                                                  absolute, repeat, progress);
    });
    return;
  }
  const DoubleField& data = window.Data();
  InvalidTreatment t;
  if (kernel.IsUnit() && data.HasInvalidValues() &&
      !AskInvalidTreatment(window.DataFrame(), kernel.Width() * kernel.Height(), &t))
    return;
  o.data = Filtered(window, "Convolution Filter", [&](ProgressFrame** progress) {
    return t.flexible ? data.FlexibleConvolutionFilter(kernel, a.x, a.y, a.width, a.height, shift,
                                                       absolute, repeat, t.keepInvalid, t.minimum,
                                                       progress)
                      : data.ConvolutionFilter(kernel, a.x, a.y, a.width, a.height, shift,
                                               absolute, repeat, progress);
  });
}

// --- Median-type filters ---------------------------------------------------------------------

void Median(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  Area a;
  if (!FilterArea(window, Takes::ImageOrData, &a)) return;
  int size = 0, repeat = 0;
  if (!FilterOptionsDialog(window.DataFrame(), &size, &repeat)) return;
  if (window.Kind() == WindowKind::Image) {
    o.image = Filtered(window, "Median Filter", [&](ProgressFrame** progress) {
      return window.ImageData().MedianFilter(size, size, a.x, a.y, a.width, a.height, repeat,
                                             progress);
    });
    return;
  }
  const DoubleField& data = window.Data();
  InvalidTreatment t;
  if (data.HasInvalidValues() && !AskInvalidTreatment(window.DataFrame(), size * size, &t)) return;
  o.data = Filtered(window, "Median Filter", [&](ProgressFrame** progress) {
    return t.flexible ? data.FlexibleMedianFilter(size, size, a.x, a.y, a.width, a.height, repeat,
                                                  t.keepInvalid, t.minimum, progress)
                      : data.MedianFilter(size, size, a.x, a.y, a.width, a.height, repeat,
                                          progress);
  });
}

void SelectiveMedian(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  Area a;
  if (!FilterArea(window, Takes::Data, &a)) return;
  int size = 0, repeat = 0, relative = 0;
  double limit = 0.0;
  if (!FilterOptionsDialog(window.DataFrame(), &size, &repeat, &limit, &relative)) return;
  o.data = Filtered(window, "Selective Median Filter", [&](ProgressFrame** progress) {
    return window.Data().SelectiveMedianFilter(size, a.x, a.y, a.width, a.height, limit,
                                               relative != 0, repeat, progress);
  });
}

void AdaptiveMedian(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  Area a;
  if (!FilterArea(window, Takes::WrappedPhase, &a)) return;
  int size = 0, repeat = 0, minimumValid = 0;
  double centreWidth = 0.0, beta = 0.0, gamma = 0.0, deviation = 0.0;
  if (!AdaptiveMedianFilterDialog(window.DataFrame(), &size, &repeat, &centreWidth, &beta, &gamma,
                                  &minimumValid, &deviation))
    return;
  o.data = Filtered(window, "Adaptive Median Filter", [&](ProgressFrame** progress) {
    return window.Data().AdaptiveMedianFilter(size, a.x, a.y, a.width, a.height,
                                              centreWidth * 0.5, beta, gamma, minimumValid,
                                              deviation, repeat, progress);
  });
}

void SelectiveSmoothing(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  Area a;
  if (!FilterArea(window, Takes::Data, &a)) return;
  int size = 0, relative = 0, strict = 0;
  double limit = 0.0;
  if (!FilterOptionsDialog(window.DataFrame(), &size, nullptr, &limit, &relative, &strict))
    return;
  o.data = Filtered(window, "Selective Smoothing Filter", [&](ProgressFrame** progress) {
    return window.Data().SelectiveSmoothingFilter(size, a.x, a.y, a.width, a.height, limit,
                                                  relative != 0, strict != 0, progress);
  });
}

void LocalEnhancement(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  Area a;
  if (!FilterArea(window, Takes::Image, &a)) return;
  int size = 0;
  double factor = 0.0;
  if (!FilterOptionsDialog(window.DataFrame(), &size, nullptr, &factor)) return;
  o.image = Filtered(window, "Local Pixel Enhancement", [&](ProgressFrame** progress) {
    return window.ImageData().LocalEnhancement(size, factor, a.x, a.y, a.width, a.height,
                                               progress);
  });
}

// --- Trigonometric filter ----------------------------------------------------------------------

void Trigonometric(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  Area a;
  if (!FilterArea(window, Takes::WrappedPhase, &a)) return;
  int selection = 0, width = 0, height = 0, iterations = 0, treatment = 0, minimum = 0;
  int always = 0, lastOnly = 0;
  if (!TrigonometricFilterDialog(window.DataFrame(), &selection, &width, &height, &iterations,
                                 &treatment, &minimum, &always, &lastOnly))
    return;
  bool keepInvalid = always != 1;
  const bool lastIteration = lastOnly == 1;
  FilterKernel kernel;
  if (selection == TrigonometricUserKernel) {
    ProtocolPrintf("\n entered mode2");
    double offset = 0.0;
    bool absolute = false;
    // The kernel dialog's repeat count is the number of iterations.
    if (!FilterKernelDialog(window.DataFrame(), kernel, &iterations, &offset, &absolute)) return;
    if (kernel.IsUnit() && window.Data().HasInvalidValues()) {
      ProtocolPrintf("\n entered al11");
      if (!InvalidDataTreatmentDialog(window.DataFrame(), kernel.Width() * kernel.Height(),
                                      &always, &treatment, &minimum))
        return;
      keepInvalid = always == 0;
    }
  } else {
    kernel = selection == TrigonometricMedian ? NeighbourhoodMedianKernel(width, height)
                                              : NeighbourhoodMeanKernel(width, height);
  }
  o.data = Filtered(window, "Trigonometric Filter", [&](ProgressFrame** progress) {
    return window.Data().TrigonometricFilter(kernel, a.x, a.y, a.width, a.height, iterations,
                                             treatment != 0, minimum, keepInvalid, lastIteration,
                                             progress);
  });
}

// --- The table ------------------------------------------------------------------------

void PredefinedConvolution(CommandOutcome& o, int id) {
  Convolution(o, id, PredefinedFilterKernels()[FindRow(kPredefinedKernels, id)->tableIndex]);
}

void UserKernelConvolution(CommandOutcome& o, int id) { Convolution(o, id, nullptr); }

// clang-format off
const DataCommandRow kCommands[] = {
    {kCmdFilterUserKernel,          UserKernelConvolution},
    {kCmdFilterMedian,              Median},
    {kCmdFilterSelectiveMedian,     SelectiveMedian},
    {kCmdFilterAdaptiveMedian,      AdaptiveMedian},
    {kCmdFilterTrigonometricFilter, Trigonometric},
    {kCmdFilterSelectiveSmoothing,  SelectiveSmoothing},
    {kCmdFilterLocalEnhancement,    LocalEnhancement},
};
// clang-format on

}  // namespace

DataCommandRun FilterCommand(int id) {
  return FindRow(kPredefinedKernels, id) ? PredefinedConvolution : FindRun(kCommands, id);
}
