/*
 * Finds the run of a data-window command from its family and id. A fixed table pairs each family
 * with its finder function. FindFamilyCommand takes the first row whose family matches and returns
 * whatever that finder gives for the id. RunFamilyCommand reads the family from a command entry,
 * finds the run the same way, and calls it with the outcome and the id.
 */
#include "windows/DataCommandFamilies.h"

#include "commands/CommandTable.h"

namespace {

using DataCommandFinder = DataCommandRun (*)(int id);

struct FamilyRow {
  DataCommandFamily family;
  DataCommandFinder find;
};

// clang-format off
const FamilyRow kFamilies[] = {
    {DataCommandFamily::Filters,              FilterCommand},
    {DataCommandFamily::ImageIntensity,       ImageIntensityCommand},
    {DataCommandFamily::RescaleAndPoints,     RescaleAndPointsCommand},
    {DataCommandFamily::Conversion,           ConversionCommand},
    {DataCommandFamily::TwoWindowArming,      TwoWindowArmingCommand},
    {DataCommandFamily::Arithmetic2D,         Arithmetic2DCommand},
    {DataCommandFamily::ClipPaletteGeometry,  ClipPaletteGeometryCommand},
    {DataCommandFamily::Mask,                 MaskCommand},
    {DataCommandFamily::FourierTransform,     FourierTransformCommand},
    {DataCommandFamily::FresnelProjection,    FresnelProjectionCommand},
    {DataCommandFamily::SpatialPhaseShifting, SpatialPhaseShiftingCommand},
    {DataCommandFamily::Unwrapping,           UnwrappingCommand},
    {DataCommandFamily::LineData,             LineDataCommand},
    {DataCommandFamily::Hooks,                HooksCommand},
    {DataCommandFamily::Information,          InformationCommand},
};
// clang-format on

}  // namespace

// The scan is linear over the fifteen rows. A family with no row gives null, and so does a row
// whose finder does not know the id.
DataCommandRun FindFamilyCommand(DataCommandFamily family, int id) {
  for (const FamilyRow& row : kFamilies)
    if (row.family == family) return row.find(id);
  return nullptr;
}

// The entry's data field is read as the family. When no run is found, nothing runs and the outcome
// is left as it was.
void RunFamilyCommand(const CommandEntry& command, CommandOutcome& outcome) {
  if (DataCommandRun run = FindFamilyCommand(command.data, command.id)) run(outcome, command.id);
}
