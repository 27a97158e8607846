/*
 * Owns the program-wide drawing objects held in the globals that SharedObjects.h declares.
 * CreateSharedObjects first releases whatever exists, then takes the four fonts and the pens and
 * brushes from wxWidgets' shared lists, and allocates the colours, cursors and folder bitmap
 * itself. ReleaseSharedObjects deletes only what was allocated here and just nulls the list-owned
 * pointers. Pens and brushes are built from SharedColours, so the colours must be made before
 * them.
 */
#include "wxkit/SharedObjects.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

wxFont* LabelFont = nullptr;
wxFont* TextFont = nullptr;
wxFont* ProtocolFont = nullptr;
wxFont* FixedFont = nullptr;
// Zero-initialised, so every slot is null until CreateSharedObjects fills it and again after
// ReleaseSharedObjects empties it.
wxColour* SharedColours[SharedColourCount] = {};
const wxPen* SharedPens[SharedPenCount] = {};
const wxBrush* SharedBrushes[SharedPenCount] = {};
wxCursor* ArrowCursor = nullptr;
wxCursor* CrossCursor = nullptr;
wxCursor* HandCursor = nullptr;
wxCursor* MagnifierCursor = nullptr;
wxCursor* NoEntryCursor = nullptr;
wxCursor* PencilCursor = nullptr;
wxCursor* SizeWECursor = nullptr;
wxCursor* WatchCursor = nullptr;
wxCursor* WaitCursor = nullptr;
wxCursor* PointLeftCursor = nullptr;
wxBitmap* FolderBitmap = nullptr;

namespace {

// An open folder: black outline, yellow front, olive back, grey and white
// highlights.
const char* const kFolderXpm[] = {
    "16 15 6 1",
    "  c None",
    ". c #000000",
    "g c #C0C0C0",
    "w c #FFFFFF",
    "y c #FFFF00",
    "o c #808000",
    "                ",
    "          ...   ",
    "         .   . .",
    "              ..",
    " ...         ...",
    ".wyw.......     ",
    ".ywywywywy.     ",
    ".wywywywyw.     ",
    ".ywyw...........",
    ".wyw.ooooooooo. ",
    ".yw.ooooooooo.  ",
    ".w.ooooooooo.   ",
    "..ooooooooo.    ",
    "...........     ",
    "                ",
};

// The program icon: a fringe pattern in a frame.
const char* const kProgramIconXpm[] = {
    "32 32 4 1",
    "  c None",
    ". c #000000",
    "b c #0000C0",
    "w c #FFFFFF",
    "................................",
    ".wwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
    ".wbbwwbbbwwbbbbwwbbbbwwbbbwwbbw.",
    ".wbbwwbbbwwbbbbwwbbbbwwbbbwwbbw.",
    ".wbwwwbbwwwbbbwwwbbbwwwbbwwwbww.",
    ".wbwwbbbwwbbbbwwbbbbwwbbbwwbbbw.",
    ".wbwwbbwwwbbbwwwbbbwwwbbwwwbbww.",
    ".wwwbbbwwbbbbwwbbbbwwbbbwwbbbww.",
    ".wwwbbwwwbbbwwwbbbwwwbbwwwbbwww.",
    ".wwbbbwwbbbbwwbbbbwwbbbwwbbbwww.",
    ".wwbbwwwbbbwwwbbbwwwbbwwwbbwwbw.",
    ".wbbbwwbbbbwwbbbbwwbbbwwbbbwwbw.",
    ".wbbwwwbbbwwwbbbwwwbbwwwbbwwbbw.",
    ".bbbwwbbbbwwbbbbwwbbbwwbbbwwbbw.",
    ".bbwwwbbbwwwbbbwwwbbwwwbbwwbbbw.",
    ".bbwwbbbbwwbbbbwwbbbwwbbbwwbbww.",
    ".bwwwbbbwwwbbbwwwbbwwwbbwwbbbww.",
    ".bwwbbbbwwbbbbwwbbbwwbbbwwbbwww.",
    ".wwwbbbwwwbbbwwwbbwwwbbwwbbbwww.",
    ".wwbbbbwwbbbbwwbbbwwbbbwwbbwwww.",
    ".wwbbbwwwbbbwwwbbwwwbbwwbbbwwbw.",
    ".wbbbbwwbbbbwwbbbwwbbbwwbbwwwbw.",
    ".wbbbwwwbbbwwwbbwwwbbwwbbbwwbbw.",
    ".bbbbwwbbbbwwbbbwwbbbwwbbwwwbbw.",
    ".bbbwwwbbbwwwbbwwwbbwwbbbwwbbbw.",
    ".bbbwwbbbbwwbbbwwbbbwwbbwwwbbww.",
    ".bbwwwbbbwwwbbwwwbbwwbbbwwbbbww.",
    ".bbwwbbbbwwbbbwwbbbwwbbwwwbbwww.",
    ".bwwwbbbwwwbbwwwbbwwbbbwwbbbwww.",
    ".bwwbbbbwwbbbwwbbbwwbbwwwbbwwww.",
    ".wwwwwwwwwwwwwwwwwwwwwwwwwwwwww.",
    "................................",
};

// The cross-hair cursor: two 21-pixel lines, one pixel wide with a white
// border, crossing at the hot spot (15, 15) of a 32 x 32 cursor.
wxCursor* MakeCrossCursor() {
  wxImage image(32, 32);
  image.SetRGB(wxRect(0, 0, 32, 32), 255, 0, 255);  // transparent
  // Magenta becomes the mask colour, so every pixel the lines below leave unpainted stays
  // see-through.
  image.SetMaskColour(255, 0, 255);
  auto paint = [&](int x, int y, unsigned char v) {
    // Coordinates outside the 32 x 32 image are skipped rather than written.
    if (x >= 0 && x < 32 && y >= 0 && y < 32) image.SetRGB(x, y, v, v, v);
  };
  for (int i = 5; i <= 25; ++i) {  // white border first, then the black line
    paint(i, 14, 255), paint(i, 16, 255), paint(14, i, 255), paint(16, i, 255);
  }
  // End caps: one white pixel past each end of the 21-pixel lines, at 4 and 26, closes the border
  // around the tips.
  paint(4, 15, 255), paint(26, 15, 255), paint(15, 4, 255), paint(15, 26, 255);
  // Drawn last, the black lines overwrite the white border where the lines cross: paint(14, 15,
  // 255) from the vertical border is turned black again by paint(14, 15, 0) here.
  for (int i = 5; i <= 25; ++i) paint(i, 15, 0), paint(15, i, 0);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 15);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 15);
  return new wxCursor(image);
}

// Deletes and then nulls the pointer, so releasing twice, or before anything was made, deletes
// nothing a second time.
template <typename T>
void Free(T*& object) {
  delete object;
  object = nullptr;
}

}  // namespace

// A width of 1200 or less gives 11 points; 1201 and more gives 12.
int SharedFontSize(int displayWidth) { return displayWidth <= 1200 ? 11 : 12; }

void CreateSharedObjects(int displayWidth) {
  // Releasing first lets a second call replace the objects instead of leaking the earlier ones.
  ReleaseSharedObjects();
  const int size = SharedFontSize(displayWidth);
  // The fonts, pens and brushes belong to the library's lists.
  LabelFont = wxTheFontList->FindOrCreateFont(size, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                                              wxFONTWEIGHT_NORMAL);
  // Asked for with the same arguments as LabelFont, so the list can hand back the very same object
  // for both.
  TextFont = wxTheFontList->FindOrCreateFont(size, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                                             wxFONTWEIGHT_NORMAL);
  ProtocolFont = wxTheFontList->FindOrCreateFont(size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                                 wxFONTWEIGHT_NORMAL);
  FixedFont = wxTheFontList->FindOrCreateFont(size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                              wxFONTWEIGHT_NORMAL);

  // One RGB triple per SharedColourIndex entry, in the enum's order; the last, ColourPink, is 255,
  // 0, 127.
  static const unsigned char kRgb[SharedColourCount][3] = {
      {255, 0, 0},   {0, 255, 0},     {0, 0, 255}, {0, 255, 255}, {255, 0, 255},
      {255, 255, 0}, {0, 0, 0},       {255, 255, 255}, {128, 128, 128}, {127, 0, 0},
      {0, 127, 0},   {0, 0, 127},     {255, 0, 127}};
  for (int i = 0; i < SharedColourCount; ++i)
    SharedColours[i] = new wxColour(kRgb[i][0], kRgb[i][1], kRgb[i][2]);

  ArrowCursor = new wxCursor(wxCURSOR_ARROW);
  CrossCursor = MakeCrossCursor();
  HandCursor = new wxCursor(wxCURSOR_HAND);
  MagnifierCursor = new wxCursor(wxCURSOR_MAGNIFIER);
  NoEntryCursor = new wxCursor(wxCURSOR_NO_ENTRY);
  PencilCursor = new wxCursor(wxCURSOR_PENCIL);
  SizeWECursor = new wxCursor(wxCURSOR_SIZEWE);
  WatchCursor = new wxCursor(wxCURSOR_WATCH);
  WaitCursor = new wxCursor(wxCURSOR_WAIT);
  PointLeftCursor = new wxCursor(wxCURSOR_POINT_LEFT);

  // Maps each pen slot to a colour index: slot 9 takes ColourPink, index 12, so SharedPens[9] and
  // SharedBrushes[9] draw in 255, 0, 127.
  static const int kPenColours[SharedPenCount] = {ColourRed,    ColourGreen,   ColourBlue,
                                                  ColourCyan,   ColourMagenta, ColourYellow,
                                                  ColourBlack,  ColourWhite,   ColourGrey,
                                                  ColourPink};
  for (int i = 0; i < SharedPenCount; ++i) {
    // One pixel wide and solid; the pens and brushes live in the library's lists, so nothing here
    // deletes them.
    SharedPens[i] = wxThePenList->FindOrCreatePen(*SharedColours[kPenColours[i]], 1,
                                                  wxPENSTYLE_SOLID);
    SharedBrushes[i] =
        wxTheBrushList->FindOrCreateBrush(*SharedColours[kPenColours[i]], wxBRUSHSTYLE_SOLID);
  }
  FolderBitmap = new wxBitmap(kFolderXpm);
}

void ReleaseSharedObjects() {
  // Colours, cursors and the bitmap came from new and are deleted; fonts, pens and brushes belong
  // to the library's lists and are only forgotten.
  for (wxColour*& colour : SharedColours) Free(colour);
  for (wxCursor** cursor : {&ArrowCursor, &CrossCursor, &HandCursor, &MagnifierCursor,
                            &NoEntryCursor, &PencilCursor, &SizeWECursor, &WatchCursor,
                            &WaitCursor, &PointLeftCursor})
    Free(*cursor);
  Free(FolderBitmap);
  LabelFont = TextFont = ProtocolFont = FixedFont = nullptr;
  for (int i = 0; i < SharedPenCount; ++i) SharedPens[i] = nullptr, SharedBrushes[i] = nullptr;
}

// Builds a fresh icon from the picture on every call instead of keeping one.
wxIcon ProgramIcon() { return wxIcon(kProgramIconXpm); }
