// The commands of the data window, without a display: for every command id
// that reaches a data window, the family of commands that handles it and
// the windows in which it is available. The frame's activation enables
// exactly the available ones, and the frame runs a command only where it is
// available, so menus and dispatch cannot disagree.
#pragma once

#include <map>
#include <vector>

#include "windows/model/DataWindowKind.h"

// The families of the data window's commands.
enum class DataCommandFamily {
  Filters,               // convolution, median and selective filters
  ImageIntensity,        // brightness, contrast and intensity of images
  RescaleAndPoints,      // rescaling, point values, selection by coordinates
  Conversion,            // conversions, change of type, histogram
  TwoWindowArming,       // arming subtract, add, ..., copy palette
  Arithmetic2D,          // values of 2D data
  ClipPaletteGeometry,   // clip, palette, zoom, rotation, mirror
  Mask,                  // the mask commands
  FourierTransform,      // 2D FFT, Gerchberg, display mode
  FresnelProjection,     // Fresnel transformations, projection data
  SpatialPhaseShifting,  // phase of one image
  Unwrapping,            // phase unwrapping and phase conversions
  LineData,              // line data and projections
  Hooks,                 // the Hooks spectral-line method
  Information,           // extreme values, sums, counts
  PictureWindow,         // copy, copy selection, refresh (every picture window)
  Document,              // close, save, save as, re-title (every document)
  NoCommand,             // items that only follow their group (Gnuplot)
};

// What the availability of a command depends on besides the window's kind.
enum class DataCommandCondition {
  Always,
  PowerOfTwoSize,     // both sides of the picture are powers of two
  NotPowerOfTwoSize,  // at least one side is not
  LinearMapping,      // the display mapping is linear
  SquareData,         // width equal to height
  Saveable,           // the window's file can be written back
};

// The kinds as bits. An image window with an open Hooks window counts as a
// kind of its own: it offers nothing that would change the image under the
// Hooks window.
enum DataKindBit : unsigned {
  BitFrequency = 1u << 0,
  BitPhaseMod2Pi = 1u << 1,
  BitPhase = 1u << 2,
  BitReconstruction = 1u << 3,
  BitData2D = 1u << 4,
  BitOther2D = 1u << 5,
  BitImage = 1u << 6,
  BitPicture = 1u << 7,
  BitStepFunction = 1u << 8,
  BitImageWithHooks = 1u << 9,
  BitError = 1u << 10,
};

struct DataCommand {
  int id;
  DataCommandFamily family;
  unsigned kinds;  // DataKindBit
  DataCommandCondition condition;
};

// Every command id a data window handles or enables, in menu order.
const std::vector<DataCommand>& DataCommands();
// The row of an id, null when the data window has no such command.
const DataCommand* FindDataCommand(int id);

// The state of a window that its commands' availability depends on.
struct DataWindowState {
  WindowKind kind = WindowKind::Error;
  bool hooksOpen = false;
  int width = 0;
  int height = 0;
  int mapping = MappingLinear;
  bool canSave = true;
};

unsigned KindBitOf(const DataWindowState& state);
bool IsDataCommandAvailable(const DataCommand& command, const DataWindowState& state);

// The enabled state of every command of the table in a window of that state.
std::map<int, bool> DataCommandStates(const DataWindowState& state);

// The check items a data window shows from its own settings and the
// two-window operations armed in it.
struct DataWindowChecks {
  bool squarePen = true;
  bool subScan2D = true;
  // The arming commands whose operation waits in this window.
  std::vector<int> armed;
};
// Every check item the activation sets, with its state.
std::map<int, bool> DataCheckStates(const DataWindowChecks& checks);
