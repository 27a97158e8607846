// The fonts, colours, pens, brushes, cursors and pictures that every window
// shares. They are made once at start-up (CreateSharedObjects) and released
// when the application exits.
#pragma once

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/font.h>
#include <wx/icon.h>
#include <wx/pen.h>

// The fonts of dialogs and the progress window (labels, buttons), of the
// protocol and of the progress window's text lines.
extern wxFont* LabelFont;
extern wxFont* TextFont;
extern wxFont* ProtocolFont;
extern wxFont* FixedFont;

enum SharedColourIndex {
  ColourRed, ColourGreen, ColourBlue, ColourCyan, ColourMagenta, ColourYellow, ColourBlack,
  ColourWhite, ColourGrey, ColourDarkRed, ColourDarkGreen, ColourDarkBlue, ColourPink,
  SharedColourCount
};
extern wxColour* SharedColours[SharedColourCount];

// Pens and brushes in red, green, blue, cyan, magenta, yellow, black, white,
// grey and pink, in this order.
constexpr int SharedPenCount = 10;
extern const wxPen* SharedPens[SharedPenCount];
extern const wxBrush* SharedBrushes[SharedPenCount];

extern wxCursor* ArrowCursor;
extern wxCursor* CrossCursor;
extern wxCursor* HandCursor;
extern wxCursor* MagnifierCursor;
extern wxCursor* NoEntryCursor;
extern wxCursor* PencilCursor;
extern wxCursor* SizeWECursor;
extern wxCursor* WatchCursor;
extern wxCursor* WaitCursor;
extern wxCursor* PointLeftCursor;

// The 16 x 15 open folder on the Browse buttons of the parameter dialogs.
extern wxBitmap* FolderBitmap;

// The point size of the shared fonts for a display of that width.
int SharedFontSize(int displayWidth);

// Makes every shared object (again, after ReleaseSharedObjects).
void CreateSharedObjects(int displayWidth);
void ReleaseSharedObjects();

// The program's icon.
wxIcon ProgramIcon();
