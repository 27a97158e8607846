#include "windows/DataCommandFamilies.h"

#include <string>

#include "app/commands/CommandTable.h"
#include "data/Services.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"

namespace {

struct FamilyRow {
  DataCommandFamily family;
  DataCommandHandler handler;  // null: not built yet
};

// clang-format off
const FamilyRow kFamilies[] = {
    {DataCommandFamily::Filters,              RunFilterCommand},
    {DataCommandFamily::ImageIntensity,       RunImageIntensityCommand},
    {DataCommandFamily::RescaleAndPoints,     RunRescaleAndPointsCommand},
    {DataCommandFamily::Conversion,           RunConversionCommand},
    {DataCommandFamily::TwoWindowArming,      RunTwoWindowArmingCommand},
    {DataCommandFamily::Arithmetic2D,         RunArithmetic2DCommand},
    {DataCommandFamily::ClipPaletteGeometry,  RunClipPaletteGeometryCommand},
    {DataCommandFamily::Mask,                 RunMaskCommand},
    {DataCommandFamily::FourierTransform,     RunFourierTransformCommand},
    {DataCommandFamily::FresnelProjection,    RunFresnelProjectionCommand},
    {DataCommandFamily::SpatialPhaseShifting, RunSpatialPhaseShiftingCommand},
    {DataCommandFamily::Unwrapping,           RunUnwrappingCommand},
    {DataCommandFamily::LineData,             RunLineDataCommand},
    {DataCommandFamily::Hooks,                RunHooksCommand},
    {DataCommandFamily::Information,          RunInformationCommand},
};
// clang-format on

}  // namespace

DataCommandHandler FamilyHandler(DataCommandFamily family) {
  for (const FamilyRow& row : kFamilies)
    if (row.family == family) return row.handler;
  return nullptr;
}

void RunFamilyCommand(const CommandEntry& command, CommandOutcome& outcome) {
  if (command.data == DataCommandFamily::NoCommand) return;
  if (DataCommandHandler handler = FamilyHandler(command.data))
    handler(outcome, command.id);
  else
    ReportCommandNotAvailable(outcome, command.id);
}

void ReportCommandNotAvailable(CommandOutcome& outcome, int id) {
  const CommandEntry* entry = FindCommand(id);
  const std::string label = entry ? LabelWithoutMnemonics(entry->label) : std::to_string(id);
  const std::string text = "\"" + label + "\" is not yet Available.";
  ShowMessage(outcome.window.DataFrame(), text.c_str(), outcome.window.DisplayTitle().c_str(),
              MessageWarning);
}
