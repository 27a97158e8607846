// The kinds of data window and what each kind decides without a display:
// the title prefix and default extension of its documents and the display
// range and mapping it starts with.
//
// A data window keeps up to three fields: the 2D data, the 8-bit image data
// and the display picture. Its kind follows from which of them hold data and,
// for 2D data, from the data's kind; it changes only when a command replaces
// the fields.
#pragma once

#include <cstdint>

class DoubleField;

enum class WindowKind {
  Frequency,       // 2D data of the forward FFT
  PhaseMod2Pi,     // wrapped phase
  Phase,           // unwrapped phase
  Reconstruction,  // tomographic reconstruction
  Data2D,          // general 2D data
  Other2D,         // 2D data of a kind not named above
  Image,           // 8-bit image data
  Picture,         // a 256-colour picture: the display picture alone
  StepFunction,    // wrapped phase with its fringe orders as image data
  Error,           // any other combination of fields
};

// The kind of a window whose data, image data and display picture are
// present (not empty) or not; dataKind is the DataKind2D of the data.
WindowKind WindowKindOf(bool hasData, std::uint32_t dataKind, bool hasImage, bool hasDisplay);

// "Phase:  ", "Image:  ", ... and ".pha", ".img", ...
const char* KindTitlePrefix(WindowKind kind);
const char* KindDefaultExtension(WindowKind kind);

// The kinds whose commands work on the 2D data (frequency data included),
// and the same without frequency data.
bool IsData2DKind(WindowKind kind);
bool IsNonFrequencyData2DKind(WindowKind kind);

// How 2D data are turned into grey values.
enum DisplayMapping : int {
  MappingLinear = 0,      // the ramp of the display range
  MappingLogarithm = 1,   // sign(z) ln(1 + |z|) over the data's own range
  MappingFourthRoot = 2,  // sign(z) |z|^0.25 over the data's own range
};

// The display range and mapping a window starts with.
struct DisplaySettings {
  double low = 0.0;
  double high = 0.0;
  int mapping = MappingLinear;
};

// By kind: frequency data from the smallest to the largest power of the
// valid coefficients (zero frequency left out, Nyquist row included) with
// the fourth-root mapping; wrapped phase -pi..pi; the other 2D kinds the
// range of their valid values (InvalidValue for both when there is none);
// images and pictures 0..255. A step function and an error window keep
// 0..0 (they never come into being with these fields).
DisplaySettings InitialDisplaySettings(WindowKind kind, const DoubleField& data);
