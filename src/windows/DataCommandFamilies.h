// The families of data-window commands. Each family keeps the rows of its
// commands: the id and the function that runs it on the outcome's window
// and leaves its results in the outcome. The frame's dispatch finds a
// command's run through the family the command table names for it, and so
// does the test that every command a window offers reaches its run.
#pragma once

#include <cstddef>

#include "data/DoubleArray.h"
#include "data/IntField.h"
#include "documents/DataCommands.h"

class BaseField;
class ByteArray;
class ChildWindow;
class CommandOutcome;
class DataBitmapCanvas;
class DataBitmapWindow;
class wxWindow;

using DataCommandRun = void (*)(CommandOutcome& outcome, int id);

struct DataCommandRow {
  int id;
  DataCommandRun run;
};

// The run of the row with the id, null when none has it.
template <std::size_t N>
DataCommandRun FindRun(const DataCommandRow (&rows)[N], int id) {
  const DataCommandRow* row = FindRow(rows, id);
  return row ? row->run : nullptr;
}

// The run of the id in a family; null when the family has no command of
// that id, and for the entries that no family of the data window runs
// (picture window, document, no command: the base frames take the first
// two, the last runs nothing).
DataCommandRun FindFamilyCommand(DataCommandFamily family, int id);

// Runs the command of an entry that belongs to a family of its own.
void RunFamilyCommand(const CommandEntry& command, CommandOutcome& outcome);

// The run of one of a family's ids, null for any other id.
DataCommandRun Arithmetic2DCommand(int id);
DataCommandRun ClipPaletteGeometryCommand(int id);
DataCommandRun ConversionCommand(int id);
DataCommandRun FilterCommand(int id);
DataCommandRun FourierTransformCommand(int id);
DataCommandRun FresnelProjectionCommand(int id);
DataCommandRun HooksCommand(int id);
DataCommandRun ImageIntensityCommand(int id);
DataCommandRun InformationCommand(int id);
DataCommandRun LineDataCommand(int id);
DataCommandRun MaskCommand(int id);
DataCommandRun RescaleAndPointsCommand(int id);
DataCommandRun SpatialPhaseShiftingCommand(int id);
DataCommandRun TwoWindowArmingCommand(int id);
DataCommandRun UnwrappingCommand(int id);

// The line-data commands (kCmdTomoGetSingleProjection single projection, kCmdAbelGetIntegralData
// Abel integral data, kCmdInfoLineData table, kCmdInfoLineGraph line graph), shared with the zoom
// window: the field whose values lie along a line (2D data, image data, or the display picture of
// pictures and step functions), and the window of the id for the values (tomographic projection
// kind), named after the source.
const BaseField& LineValuesOf(const DataBitmapWindow& window);
ChildWindow* LineDataWindow(int id, DoubleArray& values, const char* name);

// The bits of a mask by value over the ordered area (x1, y1)-(x2, y2) of an
// image or 2D-data window, shared with the zoom window: kCmdMaskMinimalValues the area's
// smallest and kCmdMaskMaximalValues its largest values, kCmdMaskInvalidValues the non-finite
// values the user chooses, kCmdMaskInterval the values inside or outside the limits the user
// enters. False, with nothing written, on Cancel or for another id.
bool ValueMaskBits(wxWindow* parent, const DataBitmapWindow& window, int id, int x1, int y1,
                   int x2, int y2, ByteArray* bits);

// The points of the canvas's selection that the point commands (kCmdInfoDataAtPoints
// values at the points, kCmdEditDataAtPoints editing them) work on: the four corners of a
// rectangle ((x1, y1), (x2, y1), (x1, y2), (x2, y2)), else the two ends of
// a line, else the crosshair point, else the polygon or the multiple
// points, which the user enters when there are none (empty on Cancel).
PointList SelectedPointsOf(DataBitmapCanvas& canvas);
// The values of the window's image (grey values) or 2D data at the points,
// in the form the point dialog takes; empty when a point lies outside.
DoubleArray ValuesAtPoints(const DataBitmapWindow& window, const PointList& points);
