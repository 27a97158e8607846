// What one command of a data window hands to the common result tail: new
// fields to show (2D data, an image, a ready display picture), their name,
// palette, mask and mapping, whether the calculation succeeded, and windows
// the command opened. Made afresh for every command.
#pragma once

#include <cstdint>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/OwnedTypes.h"
#include "data/Palette.h"

class ChildWindow;
class DataBitmapCanvas;
class DataBitmapWindow;
class ProgressFrame;

class CommandOutcome {
 public:
  // Reads the two new-window preferences once: they hold for the whole
  // command.
  explicit CommandOutcome(DataBitmapWindow& source);
  ~CommandOutcome();
  CommandOutcome(const CommandOutcome&) = delete;
  CommandOutcome& operator=(const CommandOutcome&) = delete;

  DataBitmapWindow& window;
  DataBitmapCanvas* canvas;

  // --- Results ------------------------------------------------------------------------
  // 2D data with their kind and number format.
  DoubleField data;
  // 8-bit image data; with data, the display picture of those data.
  ByteField image;
  // A ready display picture (DisplayIndex).
  ByteField display;
  // The palette of the result (the window's at first).
  Palette palette;
  // The mask of a single result's display picture; empty: the window's.
  ByteArray mask;
  // The name of the new window; none: named after the source.
  NewString resultName;
  // Appended to the source's name for an unnamed result ("-Abs").
  const char* namePart = nullptr;
  // The display mapping of the result (the window's at first).
  int mapping;
  // False when the calculation failed: no new window is opened.
  bool success = true;
  // The result has another size: the bitmap is rebuilt with a refit.
  bool refit = false;
  // A data window the command made itself (shown by the tail).
  DataBitmapWindow* newDataWindow = nullptr;
  // Any other window the command opened (shown by the tail).
  ChildWindow* openedWindow = nullptr;

  // --- Parameters of the command families --------------------------------------------
  int zoomFactor = 0;
  int fftComponent = -1;
  std::uint32_t newKind = 0;
  FilterKernel kernel;
  // The progress window of a long calculation.
  ProgressFrame* progress = nullptr;

  // --- The preferences read at the start ----------------------------------------------
  const bool imageNewWindow;
  const bool dataNewWindow;

  // --- Working on the window's own field ----------------------------------------------
  // Commands that change values in place start from the window's field:
  // with results going in place it is lent to `data` (or `image`) and the
  // window holds none until the tail puts the result, or the lent field
  // itself, back; with results going to a new window it is copied.
  DoubleField& StartFromWindowData();
  ByteField& StartFromWindowImage();
  bool LentData() const { return lentData_; }
  bool LentImage() const { return lentImage_; }
  // Gives a lent field back to the window unchanged in meaning (the tail
  // does this whenever the result does not go in place).
  void ReturnLentFields();
  // True when the user aborted a calculation during the command.
  bool Aborted() const;

 private:
  bool lentData_ = false;
  bool lentImage_ = false;
  int abortsAtStart_;
};
