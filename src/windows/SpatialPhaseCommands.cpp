// Spatial phase shifting of an image window: the wrapped phase of one
// fringe image whose carrier advances by 120 or 90 degrees from pixel to
// pixel, opened in a new window with the unusable pixels masked.
#include <wx/utils.h>

#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "commands/CommandIds.h"
#include "forms/PhaseDialogs.h"
#include "phase/PhaseShifting.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"

namespace {

enum : int { kSpatial120 = kCmdPhaseShiftSpatial120, kSpatial90 = kCmdPhaseShiftSpatial90 };

void SpatialPhaseShifting(CommandOutcome& o, int id) {
  DataBitmapWindow& window = o.window;
  if (window.Kind() != WindowKind::Image) return;
  double minVisibility = 0.0;
  int minImaxImin = 0;
  if (!SpatialPhaseShiftingDialog(window.DataFrame(), &minVisibility, &minImaxImin)) return;
  wxBusyCursor busy;
  const ByteArray mask = window.CurrentMask();
  ByteArray rejected;
  const ByteField& image = window.ImageData();
  o.data = SpatialPhaseShiftingOf(id, image, mask, InvalidValuePositive, minVisibility, minImaxImin,
                                  rejected);
  if (!o.data.IsOk()) return;
  o.display = o.data.ToDisplayImage(-kPi, kPi);
  // The rejected pixels are shown masked with the window's own.
  if (rejected.IsOk() && mask.IsOk() && rejected.Or(mask)) {
    o.display.ApplyMask(rejected, DisplayMasked);
    o.mask = std::move(rejected);
  }
}

}  // namespace

DataCommandRun SpatialPhaseShiftingCommand(int id) {
  return id == kSpatial120 || id == kSpatial90 ? SpatialPhaseShifting : nullptr;
}
