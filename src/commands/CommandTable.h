// The one table of the program's commands. Every CommandId has one entry:
// where it stands in the menu bar (top menu, submenu, item, check item or
// separator, or no menu item at all), its label and help text, the command
// group it is switched with, who runs it (the main frame, by family, or the
// active document frame: for a data window, the family of commands and the
// windows in which it is available), the button-bar tool that shows it, and
// for the phase-shifting items the method they run.
//
// The menu bar and the button bar are built from it, the menu model takes
// its items and groups from it, the main frame routes by it and the data
// window enables and dispatches by it. Nothing here needs a display.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// --- Who runs a command ----------------------------------------------------------------

enum class CommandTarget {
  MainFrame,    // the main frame's handler, by MainFamily
  ActiveFrame,  // the active document frame (ignored when none takes it)
};

// The main frame's own commands. Each family's handlers stand in one table
// of {id, handler} rows (a MainCommandRow table, or for the draw modes and
// the phase-shifting methods one handler over the family's entries),
// registered at start-up; the comment names it.
enum class MainFamily {
  None,
  Exit,         // kMainFrameCommands, app/MainFrame.cpp
  About,        // kMainFrameCommands, app/MainFrame.cpp
  DrawMode,     // kDrawModes, app/MainFrame.cpp
  Protocol,     // kProtocolCommands, app/ProtocolWindow.cpp
  Preferences,  // kPreferenceCommands, app/Preferences.cpp
  // A preference item: choosing it only toggles its check mark.
  CheckOnly,
  WorkingFolder,  // kMainFrameCommands, app/MainFrame.cpp
  // Open, the openers by kind, the recent files and New: kDocumentCommands,
  // windows/OpenDocuments.cpp.
  Documents,
  // Every method item: RunPhaseShiftingMethod, windows/MainEvaluationCommands.cpp.
  PhaseShiftingFromFiles,
  Hooks,  // kHooksCommands, windows/MainEvaluationCommands.cpp
};

// The families of the data window's commands. kFamilies
// (windows/DataCommandFamilies.cpp) names each family's lookup, which finds
// the command's row in the family's one table of {id, run} rows in its own
// file (FourierTransform: windows/FftCommands.cpp, FresnelProjection:
// FresnelCommands.cpp, SpatialPhaseShifting: SpatialPhaseCommands.cpp,
// Unwrapping: UnwrapCommands.cpp, the others by their names); the
// picture-window and document commands run in the rows of BitmapFrame and
// DocumentFrame.
enum class DataCommandFamily {
  None,                  // not a command of the data window
  Filters,               // convolution, median and selective filters
  ImageIntensity,        // brightness, contrast and intensity of images
  RescaleAndPoints,      // rescaling, point values, selection by coordinates
  Conversion,            // conversions, change of type, histogram
  TwoWindowArming,       // arming subtract, add, ..., copy palette
  Arithmetic2D,          // values of 2D data
  ClipPaletteGeometry,   // clip, palette, zoom, rotation, mirror
  Mask,                  // the mask commands
  FourierTransform,      // 2D FFT, Gerchberg, display mode
  FresnelProjection,     // Fresnel transformations, projection data
  SpatialPhaseShifting,  // phase of one image
  Unwrapping,            // phase unwrapping and phase conversions
  LineData,              // line data and projections
  Hooks,                 // the Hooks spectral-line method
  Information,           // extreme values, sums, counts
  PictureWindow,         // copy, copy selection, refresh (every picture window)
  Document,              // close, save, save as, re-title (every document)
  NoCommand,             // items that only follow their group (Gnuplot)
};

// Who runs a command in a file-pool window: the pool's own list commands
// (the rows of the pool window's frame), the batch operations by family
// (one row per command in the family's table, found by FindBatchOperation,
// src/filepool/BatchOperations.cpp), or nobody (the 1D-data-changed
// notice); the other ids go to the document frame.
enum class PoolFamily {
  None,
  Pool,
  Batch1D,
  Batch2D,
  Image,
  Geometry,
  Abel,
  Fft,
  Phase,
  Tomography,
  Ignored,
};

// What a data-window command's availability depends on besides the kind.
enum class DataCommandCondition {
  Always,
  PowerOfTwoSize,     // both sides of the picture are powers of two
  NotPowerOfTwoSize,  // at least one side is not
  LinearMapping,      // the display mapping is linear
  SquareData,         // width equal to height
  Saveable,           // the window's file can be written back
};

// The kinds of data window as bits. An image window with an open Hooks
// window counts as a kind of its own: it offers nothing that would change
// the image under the Hooks window.
enum DataKindBit : unsigned {
  BitFrequency = 1u << 0,
  BitPhaseMod2Pi = 1u << 1,
  BitPhase = 1u << 2,
  BitReconstruction = 1u << 3,
  BitData2D = 1u << 4,
  BitOther2D = 1u << 5,
  BitImage = 1u << 6,
  BitPicture = 1u << 7,
  BitStepFunction = 1u << 8,
  BitImageWithHooks = 1u << 9,
  BitError = 1u << 10,
};

// --- The entries --------------------------------------------------------------------------

enum class MenuEntryKind {
  Top,
  Submenu,
  Item,
  Check,
  Separator,
  Internal,  // a command without a menu item (sent by code or a tool)
};

struct CommandEntry {
  MenuEntryKind kind = MenuEntryKind::Item;
  int id = 0;          // 0 for separators
  int parent = 0;      // the top menu or submenu that holds it; 0 for top menus
  const char* label = nullptr;
  const char* help = nullptr;  // null: the label without its "&" markers

  // --- Groups ---
  // Top menus and submenus name the group of their entries; Open is a
  // group of its one item; the branch-cut submenu names none.
  bool isGroup = false;
  // False for the entries that their menu's group leaves alone.
  bool inGroup = true;

  // --- Who runs it ---
  CommandTarget target = CommandTarget::ActiveFrame;
  MainFamily main = MainFamily::None;
  DataCommandFamily data = DataCommandFamily::None;
  unsigned dataKinds = 0;  // DataKindBit
  DataCommandCondition condition = DataCommandCondition::Always;
  // The phase-shifting method an item runs, 0 for none.
  int method = 0;
  // Who runs it in a file-pool window.
  PoolFamily pool = PoolFamily::None;
  // An item that runs no command: it follows the enabling of its group,
  // and choosing it changes nothing (the GnuPlot and Voigt menus).
  bool runsNothing = false;

  // --- The button bar ---
  // The tool of another id whose state follows this entry.
  int mirrorTool = 0;
  // A tool of its own: its place on the bar (from 1), tooltip, the
  // separator before it, whether it shows a pressed state, and whether a
  // display narrower than 1024 pixels leaves it out.
  int toolOrder = 0;
  const char* tooltip = nullptr;
  bool separatorBeforeTool = false;
  bool toggleTool = false;
  bool wideDisplayOnly = false;

  // --- Declaration, in the style of a table row ---
  CommandEntry& Main(MainFamily family);
  CommandEntry& Data(DataCommandFamily family, unsigned kinds,
                     DataCommandCondition when = DataCommandCondition::Always);
  CommandEntry& Method(int code);
  CommandEntry& RunsNothing();
  CommandEntry& OutsideGroup();
  CommandEntry& OwnGroup();
  CommandEntry& NoGroupOfItsOwn();
  CommandEntry& Mirrors(int tool);
  CommandEntry& Tool(int order, const char* tooltip, bool separatorBefore = false);
  CommandEntry& ToggleTool(int order, const char* tooltip, bool separatorBefore = false);
  CommandEntry& WideDisplayOnly();
};

// Every entry: the menu bar in the order of construction (a top menu, then
// its entries; a submenu entry stands where it is appended, followed by its
// own entries), then the commands without a menu item.
const std::vector<CommandEntry>& CommandEntries();

// The entry with that id (not a separator), null when none.
const CommandEntry* FindCommand(int id);

// The row with the id in a handler's table of its commands (rows with an
// `id`), null when none has it.
template <class Row, std::size_t N>
const Row* FindRow(const Row (&rows)[N], int id) {
  for (const Row& row : rows)
    if (row.id == id) return &row;
  return nullptr;
}
// A row of a frame's own commands: the id beside the function that runs it,
// so that where the code of a menu item lives is one lookup, and the frame's
// OnMenuCommand only routes. The function gets the id, for rows that share
// one function.
template <class Target>
struct CommandRow {
  int id;
  void (*run)(Target& target, int id);
};

// Runs the row with the id on the target; false when no row has it.
template <class Target, std::size_t N>
bool RunCommandRow(const CommandRow<Target> (&rows)[N], Target& target, int id) {
  const CommandRow<Target>* row = FindRow(rows, id);
  if (!row) return false;
  row->run(target, id);
  return true;
}

// Who runs the id in a file-pool window (None for an unknown id).
PoolFamily PoolFamilyOf(int id);

// The help text of an entry: its own, or the label without "&" and trailing
// blanks or dots.
std::string MenuHelpText(const CommandEntry& entry);

// A label without its "&" markers ("&&" stays one "&").
std::string LabelWithoutMnemonics(const char* label);

// A file path as a menu label: every "&" doubled, so that it shows as
// itself, and control characters (tab, line feed) shown as blanks.
std::string PathAsMenuLabel(const char* path);

// The top menus in bar order (kind ids kMenuFile, kMenuPool, kMenuEdit, ...).
std::vector<int> TopMenuKinds();

// The temporal phase-shifting methods in Phase-Shift menu order (their
// command ids, which choosers show by their labels).
const std::vector<int>& PhaseShiftMethodList();

// The group an entry is switched with: the nearest menu above it that is a
// group, 0 for none.
int GroupOf(const CommandEntry& entry);

// The tools of the main button bar, in bar order.
std::vector<const CommandEntry*> ButtonBarTools();
// A display narrower than 1024 pixels leaves the four mirror-mask tools out.
bool IsNarrowDisplay(int displayWidth);
bool ShowsTool(const CommandEntry& tool, int displayWidth);
// The ids of the tools that a display of that width shows.
std::vector<int> MainButtonBarToolIds(int displayWidth);
