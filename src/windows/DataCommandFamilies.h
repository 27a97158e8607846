// The handlers of the families of data-window commands. Each family is one
// function that runs the commands of its ids on the outcome's window and
// leaves its results in the outcome; a family that is not built yet tells
// the user so instead of doing nothing.
#pragma once

#include "windows/model/DataCommands.h"

class BaseField;
class ByteArray;
class ChildWindow;
class CommandOutcome;
class DataBitmapWindow;
class DoubleArray;
class wxWindow;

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
void RunFilterCommand(CommandOutcome& outcome, int id);
void RunFourierTransformCommand(CommandOutcome& outcome, int id);
void RunFresnelProjectionCommand(CommandOutcome& outcome, int id);
void RunHooksCommand(CommandOutcome& outcome, int id);
void RunImageIntensityCommand(CommandOutcome& outcome, int id);
void RunInformationCommand(CommandOutcome& outcome, int id);
void RunLineDataCommand(CommandOutcome& outcome, int id);
void RunMaskCommand(CommandOutcome& outcome, int id);
void RunRescaleAndPointsCommand(CommandOutcome& outcome, int id);
void RunSpatialPhaseShiftingCommand(CommandOutcome& outcome, int id);
void RunTwoWindowArmingCommand(CommandOutcome& outcome, int id);
void RunUnwrappingCommand(CommandOutcome& outcome, int id);

// The line-data commands (5100 single projection, 7100 Abel integral data,
// 10110 table, 10120 line graph), shared with the zoom window: the field
// whose values lie along a line (2D data, image data, or the display
// picture of pictures and step functions), and the window of the id for
// the values (tomographic projection kind), named after the source.
const BaseField& LineValuesOf(const DataBitmapWindow& window);
ChildWindow* LineDataWindow(int id, DoubleArray& values, const char* name);

// The bits of a mask by value over the ordered area (x1, y1)-(x2, y2) of an
// image or 2D-data window, shared with the zoom window: 24410 the area's
// smallest and 24420 its largest values, 24430 the non-finite values the
// user chooses, 24440 the values inside or outside the limits the user
// enters. False, with nothing written, on Cancel or for another id.
bool ValueMaskBits(wxWindow* parent, const DataBitmapWindow& window, int id, int x1, int y1,
                   int x2, int y2, ByteArray* bits);
