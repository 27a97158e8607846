// What the canvas of a data window computes without a display: the
// coordinates the user sees (centred on the zero frequency for frequency
// data), the mode text and the values of the status line by kind, the
// crosshair history, and the mask shapes painted into the display picture.
#pragma once

#include <string>

#include "documents/DataWindowKind.h"
#include "documents/SelectionModel.h"
#include "documents/SelectionOverlay.h"

class ByteField;
class DoubleField;

// --- Coordinates ------------------------------------------------------------------
// Frequency data show pixel (width / 2, height / 2), the zero frequency, as
// (0:0); every other kind shows picture pixels. In place.
void PictureToUserCoordinates(WindowKind kind, int width, int height, int* x, int* y);
void UserToPictureCoordinates(WindowKind kind, int width, int height, int* x, int* y);

// --- The fields a canvas reads ---------------------------------------------------------
struct DataCanvasFields {
  WindowKind kind = WindowKind::Error;
  const DoubleField* data = nullptr;
  const ByteField* image = nullptr;
  const ByteField* display = nullptr;
};

// --- The mode text ------------------------------------------------------------------------
// The letter of the draw mode: R, L, C, P, M, or a blank for none.
char DrawModeLetter(DrawMode mode);

struct MaskPen {
  bool square = true;
  // Odd and positive; the disc's radius is width / 2.
  int width = 13;
};
// The widest pen that paints: twice the largest side of a picture, plus 1.
constexpr int kMaxMaskPenWidth = 2 * 30000 + 1;

// The text after the picture size: images and 2D data "  <letter>  S<w>"
// (square pen) or "  <letter>  C<w>" (circular), "  Hooks" while a Hooks
// window is attached; step functions "  <letter>  2D" or "  <letter>  SP"
// by the sub-scan; pictures "  <letter>".
std::string DataCanvasModeText(WindowKind kind, DrawMode mode, const MaskPen& pen,
                               bool hooksAttached, bool subScan2D);

// --- Values ---------------------------------------------------------------------------------
// True for the windows that keep a crosshair history: images and 2D data.
bool KeepsCrosshairHistory(WindowKind kind);

// The readout of a new canvas: for images and 2D data a history of three
// entries at (0, 0) with the value there (frequency data: none).
CanvasReadout InitialDataReadout(const DataCanvasFields& fields);

// Refreshes the values of the readout: the history values at their
// (clamped) points and, for a pointer on the picture (null: no position),
// the value under the pointer and at the selection point (x2, y2 of the
// current selection), by kind:
// - image and 2D data: the image byte or data value at both points;
// - step function: the phase under the pointer, the fringe order (image
//   data) at the selection point;
// - frequency data: the display index at both points (the history too);
// - picture: the palette index under the pointer, no selection value.
// A point outside the field has no value (MaxMarker).
void UpdateDataReadout(CanvasReadout& readout, const DataCanvasFields& fields,
                       const PixelPoint* pointer, PixelPoint selectionPoint);

// --- Mask shapes ----------------------------------------------------------------------------
// Each paints the mask index 255 into the display picture and gives the
// rectangle of pixels it may have changed; false, with nothing painted,
// when it refuses.
//
// The rectangle (x, y, w, h), clipped to the picture; refused when it lies
// wholly outside.
bool MaskSquare(ByteField& display, int x, int y, int w, int h, PixelSpan* changed);
// The disc of radius r about (x, y); refused unless the whole disc lies
// inside the picture (a pen near the edge paints nothing).
bool MaskDisc(ByteField& display, int x, int y, int r, PixelSpan* changed);
// The disc through three points; its centre and radius are given back.
bool MaskCircleThroughPoints(ByteField& display, int x1, int y1, int x2, int y2, int x3, int y3,
                             int* cx, int* cy, int* r, PixelSpan* changed);
// The inside of the closed polygon through the points (the list's last row
// is the point the fill starts from).
bool MaskPolygon(ByteField& display, const PointList& points, PixelSpan* changed);
// The mask pen at (x, y): a square of the pen's width centred there, or the
// disc of radius width / 2; a width outside 1..kMaxMaskPenWidth is taken as
// the nearest of them.
bool PaintMaskPen(ByteField& display, const MaskPen& pen, int x, int y, PixelSpan* changed);
