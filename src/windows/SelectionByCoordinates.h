// Draw Selection by Coordinates: the selection of the draw mode chosen in
// the Edit menu, set from typed coordinates instead of the mouse. Rectangle
// and line modes ask for two points, crosshair mode for one (MIN and MAX
// stand for the ends of its ranges), polygon and multiple-points modes (and
// no mode) for a list that starts from the canvas's own; all inside the
// picture. A polygon needs at least four rows (its vertices and its marked
// point). Cancel changes nothing.
#pragma once

class BitmapCanvas;

void DrawSelectionByCoordinates(BitmapCanvas& canvas);
