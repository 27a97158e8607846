// Arming the two-window operations: a command in one window makes it the
// armed window of its operation (a check mark and a prompt in its status
// line); the next left click into another data window completes the
// operation there. The same command in the armed window disarms it.
#include "wxkit/Shell.h"
#include "commands/CommandIds.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"

namespace {

bool AnyData(WindowKind kind) { return IsData2DKind(kind); }
bool Data(WindowKind kind) { return IsNonFrequencyData2DKind(kind); }
bool ImageOrData(WindowKind kind) { return kind == WindowKind::Image || Data(kind); }
bool ImagePictureOrData(WindowKind kind) {
  return kind == WindowKind::Picture || ImageOrData(kind);
}
bool ImageOrAnyData(WindowKind kind) { return kind == WindowKind::Image || AnyData(kind); }
bool EveryWindow(WindowKind) { return true; }

struct ArmingRow {
  int id;
  DataBitmapWindow** armed;
  bool (*fits)(WindowKind kind);
  const char* prompt;
};

// clang-format off
const ArmingRow kArmingRows[] = {
    {kCmdEditSubtractImage2DData,      &PendingSubtractSource, ImageOrData,        "Click on Image/2D-Data to Subtract"},
    {kCmdData2DAdd2DData,              &PendingAddSource,      Data,               "Click on 2D-Data to Add"},
    {kCmdData2DMultiplyBy2DData,       &PendingMultiplySource, Data,               "Click on 2D-Data to Multiply"},
    {kCmdData2DDivideBy2DData,         &PendingDivideSource,   Data,               "Click on 2D-Data to Divide"},
    {kCmdEditInsertImagePicture2DData, &PendingInsertSource,   ImagePictureOrData, "Click on Image/Picture/2D-Data to Insert"},
    {kCmdMaskCopyMask, &PendingCopyMaskSource,    ImageOrAnyData,
     "Click on Image/2D-Data from which to Copy the Mask"},
    {kCmdViewCopyPalette,  &PendingCopyPaletteSource, EveryWindow,
     "Click on Window from which to Copy the Palette"},
};
// clang-format on

// Arms the operation of the id in the window, or disarms it there.
void Arm(CommandOutcome& outcome, int id) {
  DataBitmapWindow& window = outcome.window;
  const ArmingRow& row = *FindRow(kArmingRows, id);
  if (!row.fits(window.Kind())) return;
  // Only the arming window's status line shows the prompt; a window that
  // was armed before keeps its text.
  const bool disarm = *row.armed == &window;
  *row.armed = disarm ? nullptr : &window;
  CheckMenuItem(id, !disarm);
  window.SetStatusText(disarm ? "" : row.prompt, 0);
}

}  // namespace

DataCommandRun TwoWindowArmingCommand(int id) { return FindRow(kArmingRows, id) ? Arm : nullptr; }
