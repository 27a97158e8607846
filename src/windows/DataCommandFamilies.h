// The handlers of the families of data-window commands. Each family is one
// function that runs the commands of its ids on the outcome's window and
// leaves its results in the outcome; a family that is not built yet tells
// the user so instead of doing nothing.
#pragma once

#include "windows/model/DataCommands.h"

class CommandOutcome;

using DataCommandHandler = void (*)(CommandOutcome& outcome, int id);

// The handler of a family, null while the family is not available.
DataCommandHandler FamilyHandler(DataCommandFamily family);

// Runs the command of a row that belongs to a family of its own (not the
// picture-window and document commands of the base frames).
void RunFamilyCommand(const CommandEntry& command, CommandOutcome& outcome);

// Tells the user that the command of the id is not available yet.
void ReportCommandNotAvailable(CommandOutcome& outcome, int id);

// The families built so far.
void RunArithmetic2DCommand(CommandOutcome& outcome, int id);
void RunClipPaletteGeometryCommand(CommandOutcome& outcome, int id);
void RunConversionCommand(CommandOutcome& outcome, int id);
void RunFourierTransformCommand(CommandOutcome& outcome, int id);
void RunFresnelProjectionCommand(CommandOutcome& outcome, int id);
void RunHooksCommand(CommandOutcome& outcome, int id);
void RunInformationCommand(CommandOutcome& outcome, int id);
void RunLineDataCommand(CommandOutcome& outcome, int id);
void RunMaskCommand(CommandOutcome& outcome, int id);
void RunRescaleAndPointsCommand(CommandOutcome& outcome, int id);
void RunSpatialPhaseShiftingCommand(CommandOutcome& outcome, int id);
void RunTwoWindowArmingCommand(CommandOutcome& outcome, int id);
void RunUnwrappingCommand(CommandOutcome& outcome, int id);
