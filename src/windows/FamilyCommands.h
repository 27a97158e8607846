// What the command families of the data window share: the kinds they test,
// the built-in palettes they give their results, the display picture of a
// result over its own range, and a long computation's frame and progress
// window.
#pragma once

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/Palette.h"
#include "windows/model/DataWindowKind.h"

class ChildWindow;
class ProgressFrame;

// An image window or a window of 2D data other than frequency data: the
// windows whose values a command transforms.
bool IsValuesKind(WindowKind kind);

// The built-in palettes by number.
constexpr int kGreyPaletteNumber = 0;
constexpr int kOrderPaletteNumber = 1;
constexpr int kDiffPaletteNumber = 3;
constexpr int kPhaxPaletteNumber = 4;
const Palette& BuiltInPalette(int number);

// The display picture of 2D data over their own range (-pi .. pi for
// wrapped phase). Data without a valid value show every pixel invalid; no
// limit that is not a number is handed to the conversion.
ByteField DisplayOverOwnRange(const DoubleField& data);

// The window takes no input while a computation runs; enabled again when
// the computation ends, whichever way.
class FrameDisabled {
 public:
  explicit FrameDisabled(ChildWindow& window);
  ~FrameDisabled();
  FrameDisabled(const FrameDisabled&) = delete;
  FrameDisabled& operator=(const FrameDisabled&) = delete;

 private:
  ChildWindow& window_;
};

// A progress window opened with lines blank lines (1 to 3) for a
// computation that finishes it; closed here when the computation did not.
class ComputationProgress {
 public:
  ComputationProgress(const char* title, int lines);
  ~ComputationProgress();
  ComputationProgress(const ComputationProgress&) = delete;
  ComputationProgress& operator=(const ComputationProgress&) = delete;
  ProgressFrame** Address() { return &frame_; }

 private:
  ProgressFrame* frame_ = nullptr;
};
