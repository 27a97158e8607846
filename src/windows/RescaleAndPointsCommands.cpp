// The geometry and point commands of the Edit menu (Rescale Image/Picture,
// Edit Data at Selected Point(s), Draw Selection by Coordinates).
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataCommandFamilies.h"
#include "windows/SelectionByCoordinates.h"

namespace {
enum : int { kDrawSelectionByCoordinates = 2635 };
}  // namespace

void RunRescaleAndPointsCommand(CommandOutcome& outcome, int id) {
  switch (id) {
    case kDrawSelectionByCoordinates:
      // The selection is the whole result: the tail has nothing to do.
      if (outcome.canvas) DrawSelectionByCoordinates(*outcome.canvas);
      break;
    default:
      ReportCommandNotAvailable(outcome, id);
      break;
  }
}
