/*
 * Builds one static table that describes every command: the menus, their items, check items and
 * separators, plus internal commands that have no menu item. Each entry is made by a small factory
 * and then refined by chained builder calls. These calls choose who runs the command (a main-frame
 * family, or a data family limited to a bit mask of window kinds and a condition) and set its
 * grouping, its mirrored tool and its button-bar place. On first use the table is built once and a
 * second pass writes the file-pool family of each listed id into the matching entries. Lookups by
 * id go through a hash index built from that same table. The remaining helpers derive display
 * text, menu group ids, the phase-shift method list and the ordered button-bar tools, all from the
 * one table.
 */
#include "commands/CommandTable.h"

#include <algorithm>
#include <unordered_map>

#include "phase/PhaseShifting.h"

// --- Declaring entries ---------------------------------------------------------------------

CommandEntry& CommandEntry::Main(MainFamily family) {
  // Marks the entry as run by the main frame and records which main family handles it; the
  // data-side fields are left as they were.
  target = CommandTarget::MainFrame;
  main = family;
  return *this;
}

// Records the data family, the bit mask of window kinds the command applies to, and the condition
// it also needs. Many calls in this file pass only two arguments, so the declaration must give the
// condition a default. Unlike Main, this leaves target unchanged.
CommandEntry& CommandEntry::Data(DataCommandFamily family, unsigned kinds,
                                 DataCommandCondition when) {
  data = family;
  dataKinds = kinds;
  condition = when;
  return *this;
}

// Stores the phase-shift method code. PhaseShiftMethodList treats any nonzero value as marking a
// method entry, so zero means the entry runs no method.
CommandEntry& CommandEntry::Method(int code) {
  method = code;
  return *this;
}

// Sets the flag that marks the command as running nothing; the Voigt and Gnuplot entries below use
// it.
CommandEntry& CommandEntry::RunsNothing() {
  runsNothing = true;
  return *this;
}

// Takes the entry out of menu grouping: GroupOf returns 0 for any entry with inGroup false,
// whatever its ancestors are. The draw-mode checks and Exit use this.
CommandEntry& CommandEntry::OutsideGroup() {
  inGroup = false;
  return *this;
}

// Makes the entry count as a group. Entry otherwise sets isGroup only for Top and Submenu kinds.
// Here it is applied to the Open item.
CommandEntry& CommandEntry::OwnGroup() {
  isGroup = true;
  return *this;
}

// Clears isGroup on a submenu so that GroupOf walks past it to the next grouping ancestor. For
// example, 9610 has parent 9600; with this flag set on 9600, the walk continues to top menu 9000
// and returns 9000.
CommandEntry& CommandEntry::NoGroupOfItsOwn() {
  isGroup = false;
  return *this;
}

// Records the id of the tool command that this menu entry corresponds to. For example, the Add
// File(s) item 25110 mirrors internal tool 13100.
CommandEntry& CommandEntry::Mirrors(int tool) {
  mirrorTool = tool;
  return *this;
}

// Places the entry on the button bar. A positive order includes it in ButtonBarTools, which sorts
// by this number. The tooltip text is kept as a pointer and is not copied. separatorBefore asks
// for a gap before the button; calls with two arguments rely on its default.
CommandEntry& CommandEntry::Tool(int order, const char* text, bool separatorBefore) {
  toolOrder = order;
  tooltip = text;
  separatorBeforeTool = separatorBefore;
  return *this;
}

// Marks the tool as a toggle button, then sets the remaining tool fields through Tool so both
// paths store them the same way.
CommandEntry& CommandEntry::ToggleTool(int order, const char* text, bool separatorBefore) {
  toggleTool = true;
  return Tool(order, text, separatorBefore);
}

// Hides this tool on narrow displays: ShowsTool drops it when the width is under 1024. Only the
// mask-mirroring tools set it.
CommandEntry& CommandEntry::WideDisplayOnly() {
  wideDisplayOnly = true;
  return *this;
}

namespace {

// Common factory behind every entry kind. The fields it does not set keep the defaults from the
// CommandEntry declaration. Only Top and Submenu entries start out as groups, which is what
// GroupOf looks for when it walks up the parents.
CommandEntry Entry(MenuEntryKind kind, int id, int parent, const char* label, const char* help) {
  CommandEntry entry;
  entry.kind = kind;
  entry.id = id;
  entry.parent = parent;
  entry.label = label;
  entry.help = help;
  entry.isGroup = kind == MenuEntryKind::Top || kind == MenuEntryKind::Submenu;
  return entry;
}

// Top menus have parent 0, which ends the parent walk in GroupOf. They carry no help text.
CommandEntry MenuTop(int id, const char* label) {
  return Entry(MenuEntryKind::Top, id, 0, label, nullptr);
}
// A submenu's help defaults to null, so MenuHelpText falls back to its label.
CommandEntry MenuSub(int id, int parent, const char* label, const char* help = nullptr) {
  return Entry(MenuEntryKind::Submenu, id, parent, label, help);
}
// A plain command item. The id is also the command code that FindCommand looks up.
CommandEntry MenuItem(int id, int parent, const char* label, const char* help = nullptr) {
  return Entry(MenuEntryKind::Item, id, parent, label, help);
}
// A check item; apart from its kind it is built the same way as MenuItem.
CommandEntry MenuCheck(int id, int parent, const char* label, const char* help = nullptr) {
  return Entry(MenuEntryKind::Check, id, parent, label, help);
}
// Every separator has id 0. FindCommand's index and the pool pass both skip separators, so these
// shared zeros never collide with a real command or with each other.
CommandEntry MenuSeparator(int parent) {
  return Entry(MenuEntryKind::Separator, 0, parent, nullptr, nullptr);
}
// A command reachable only by id: no label, no help, and parent 0. GroupOf therefore returns 0 for
// it.
CommandEntry Internal(int id) { return Entry(MenuEntryKind::Internal, id, 0, nullptr, nullptr); }

// A phase-shifting item: its label and help text are those of the method it
// runs, from the methods' own table.
CommandEntry PhaseMethodItem(PhaseShiftMethod code, int parent) {
  // The method's own table supplies the label and help text. Method(code) then tags the entry so
  // PhaseShiftMethodList can find it. The method code doubles as the command id.
  const PhaseShiftMethodInfo* method = FindPhaseShiftMethod(code);
  return MenuItem(code, parent, method->menuLabel, method->helpText).Method(code);
}

using F = DataCommandFamily;
using M = MainFamily;
using W = DataCommandCondition;

// The data windows by kind.
constexpr unsigned kFrequency = BitFrequency;
// Single-kind masks are named aliases of the window-kind bits, so the combinations below read as
// sets of windows.
constexpr unsigned kMod2Pi = BitPhaseMod2Pi;
constexpr unsigned kPhase = BitPhase;
constexpr unsigned kImage = BitImage;
constexpr unsigned kPicture = BitPicture;
constexpr unsigned kStepFunction = BitStepFunction;
// Unwrapped phase, reconstructions and general 2D data.
constexpr unsigned kOtherData = BitPhase | BitReconstruction | BitData2D | BitOther2D;
// Every 2D window kind except frequency data: mod 2Pi data plus the kinds in kOtherData.
constexpr unsigned kNonFrequency2D = kMod2Pi | kOtherData;
// Sets every bit from bit 0 up to and including BitError. For example, if BitError were 1 << 4,
// this would give 0b11111. Every window kind below that bit is therefore covered.
constexpr unsigned kEvery = (BitError << 1) - 1;
// All window kinds except the image window carrying hooks. Copy Selection, palette changes, zoom
// and Convert to Picture use this mask.
constexpr unsigned kNotUnderHooks = kEvery & ~BitImageWithHooks;
// The windows that keep a mask.
constexpr unsigned kMasked = kImage | kFrequency | kNonFrequency2D;
// Same as kMasked without frequency data; the value-based mask operations (minimal, maximal,
// interval, substitute) use it.
constexpr unsigned kMaskedNotFrequency = kImage | kNonFrequency2D;
// Images and 2D data but frequency data: the values the general operations
// work on.
constexpr unsigned kValues = kImage | kNonFrequency2D;
// Kinds that the rotate and mirror items apply to: images, pictures, step functions and
// non-frequency 2D data.
constexpr unsigned kGeometry = kImage | kPicture | kStepFunction | kNonFrequency2D;

// clang-format off
std::vector<CommandEntry> BuildEntries() {
  // The list is in display order: each top menu comes before its items, and each submenu's
  // children follow it. TopMenuKinds reports top menus in this same order. Ids must be unique
  // apart from the separators' 0, because FindCommand keeps only the first entry for an id. The
  // internal entries at the end share no menu and take part only by id.
  return {
      MenuTop(1000, "&File"),
      MenuSub(1100, 1000, "&New ..."),
      MenuItem(1110, 1100, "File &Pool").Main(M::Documents).Tool(5, "New File Pool", true),
      MenuItem(1120, 1100, "T&omographic Input File").Main(M::Documents),
      MenuItem(1140, 1100, "&Slide Show").Main(M::Documents),
      MenuItem(1150, 1100, "&Multiline Graph").Main(M::Documents),
      MenuSeparator(1100),
      MenuItem(1131, 1100, "1D Integral Data - &Tomography",
          "Create a New Empty File With Arbitrary Integral Data").Main(M::Documents),
      MenuItem(1132, 1100, "1D Integral Data - &Abel Transform",
          "Create a New Empty File With Radially Symmetric Data").Main(M::Documents),
      MenuItem(1133, 1100, "1D Abel &Reconstruction",
          "Create a New Empty File for Abel Reconstructed Data").Main(M::Documents),
      MenuSeparator(1100),
      MenuItem(1160, 1100, "Scale &Bar", "Create a New Scale Bar (256 Colour)").Main(M::Documents),
      MenuItem(1170, 1100, "Simulated &Interferogram",
          "Create a New Interferogram With Random Noise")
          .Main(M::Documents),
      MenuItem(1200, 1000, "&Open ...").Main(M::Documents).OwnGroup().Tool(1, "Open File", true),
      MenuItem(1300, 1000, "&Close").Data(F::Document, kEvery),
      MenuItem(1400, 1000, "&Save").Data(F::Document, kEvery, W::Saveable).Tool(2, "Save File"),
      MenuItem(1500, 1000, "Save &As ...").Data(F::Document, kEvery, W::Saveable),
      MenuSeparator(1000),
      MenuItem(1610, 1000, "Convert/Copy to &Image",
          "Convert/Copy Selected Image/Picture/2D-Data to Greyscale-Image")
          .Data(F::Conversion, kImage | kPicture | kNonFrequency2D),
      MenuItem(1620, 1000, "Convert/Copy to &Picture",
          "Convert/Copy Selected Image/Picture/2D-Data to 256 Colour Palette Bitmap")
          .Data(F::Conversion, kNotUnderHooks),
      MenuItem(1630, 1000, "Convert/Copy to &2D-Data",
          "Convert/Copy Selected Image/2D-Data to 2D-Data")
          .Data(F::Conversion, kImage | kFrequency | kNonFrequency2D),
      MenuSub(1700, 1000, "Change File&type ..."),
      MenuItem(1701, 1700, "2D &Phase Data").Data(F::Conversion, kNonFrequency2D),
      MenuItem(1702, 1700, "2D &Mod 2Pi Data").Data(F::Conversion, kNonFrequency2D),
      MenuItem(1703, 1700, "2D Re&construction ", "Change Type to Tomographic Reconstruction")
          .Data(F::Conversion, kNonFrequency2D),
      MenuItem(1704, 1700, "&2D General Data").Data(F::Conversion, kNonFrequency2D),
      MenuSeparator(1700),
      MenuItem(1706, 1700, "1D Integral Data - &Tomography",
          "Change Type to Tomographic Projection"),
      MenuItem(1707, 1700, "1D Integral Data - &Abel Transform"),
      MenuItem(1708, 1700, "1D Abel &Reconstruction"),
      MenuSeparator(1000),
      MenuSub(1800, 1000, "&Protocol"),
      MenuItem(1810, 1800, "&Load Protocol File").Main(M::Protocol),
      MenuItem(1820, 1800, "&Save As ...").Main(M::Protocol),
      MenuSeparator(1800),
      MenuCheck(1830, 1800, "&User Edit Mode Disabled",
          "Check/Unchek to Disable/Enable User Edit Mode").Main(M::Protocol),
      MenuCheck(1840, 1800, "Window &Visible", "Check/Uncheck to Show/Hide Protocol Window")
          .Main(M::Protocol),
      MenuSeparator(1800),
      MenuItem(1850, 1800, "&Clear All").Main(M::Protocol),
      MenuSub(1900, 1000, "&Preferences"),
      MenuItem(1910, 1900, "Set Working &Folder",
          "Change the Working Folder Used for Relative Pathnames").Main(M::WorkingFolder),
      MenuSeparator(1900),
      MenuCheck(1920, 1900, "&Image:  Create New Window",
          "Create New Window after each Image Operation").Main(M::CheckOnly),
      MenuCheck(1921, 1900, "&2D-Data:  Create New Window",
          "Create New Window after each 2D Data Operation").Main(M::CheckOnly),
      MenuCheck(1922, 1900, "&1D-Data:  Create New Window",
          "Create New Window after each 1D Data Operation").Main(M::CheckOnly),
      MenuSeparator(1900),
      MenuCheck(1923, 1900, "File &Pool:  Automatically Update",
          "Update File Pool if Window is Activated").Main(M::CheckOnly),
      MenuCheck(1924, 1900, "&Zoom Window:  Automatically Update",
          "Update Zoom Window if it is Activated").Main(M::CheckOnly),
      MenuSeparator(1900),
      MenuCheck(1927, 1900, "Image/2&D-Data:  Enable Operations in Selected Area",
          "Show Dialog to Apply Data Operation to Sub Area").Main(M::CheckOnly),
      MenuCheck(1926, 1900, "&Mask:  Enable Operations in Selected Area",
          "Show Dialog to Apply Mask Operation to Sub Area").Main(M::CheckOnly),
      MenuCheck(1925, 1900, "&Abel Inversion:  Strict Symmetry Checking",
          "Strict Check of Data for Radial Symmetry").Main(M::CheckOnly),
      MenuSeparator(1900),
      MenuCheck(1928, 1900, "&Open File Assuming Little Endian Byte Order",
          "Open Binary Data Files Assuming Little Endian Byte Order").Main(M::CheckOnly),
      MenuCheck(1929, 1900, "Sa&ve File with Little Endian Byte Order",
          "Save Binary Data Files with Little Endian Byte Order").Main(M::CheckOnly),
      MenuCheck(1930, 1900, "Substitute Invalid Data for Raw ASCII Export",
          "Set a String Substituting all Invalid Data for Raw ASCII Export").Main(M::Preferences),
      MenuCheck(1931, 1900, "Set Tabulator as Delimiter for ASCII Export",
          "Set Tabulator instead of Space as Delimiter for ASCII Export").Main(M::Preferences),
      MenuSeparator(1900),
      MenuItem(1932, 1900, "&Load Preferences").Main(M::Preferences),
      MenuItem(1933, 1900, "&Save Preferences").Main(M::Preferences),
      MenuItem(1934, 1900, "Set &Default Preferences",
          "Set Preferences to their Default Save Values")
          .Main(M::Preferences),
      MenuItem(1935, 1900, "Set Preferences for &Fast Working",
          "Set Preferences to Values Enabling Fast Working").Main(M::Preferences),
      MenuSeparator(1000),
      MenuItem(666, 1000, "E&xit").Main(M::Exit).OutsideGroup(),
      MenuTop(25000, "File-P&ool"),
      MenuItem(25110, 25000, "Add &File(s)").Mirrors(13100),
      MenuItem(25120, 25000, "Add &n File(s)"),
      MenuItem(25130, 25000, "&Add Files in Folder"),
      MenuSeparator(25000),
      MenuItem(25200, 25000, "&Remove Marked File(s)").Mirrors(13200),
      MenuItem(25310, 25000, "&Clear All"),
      MenuSeparator(25000),
      MenuItem(25320, 25000, "&Delete (Marked) Files From Disk",
          "Erase the (Marked) Files from the Disk"),
      MenuSeparator(25000),
      MenuItem(25400, 25000, "&Open Marked File(s)"),
      MenuItem(25500, 25000, "&Sort Alphabetically").Mirrors(13400),
      MenuSeparator(25000),
      MenuItem(25620, 25000, "E&xtract Every ith File"),
      MenuItem(25610, 25000, "Extract (Marked) F&iles"),
      MenuItem(25630, 25000, "Extract (Marked) I&mages"),
      MenuItem(25640, 25000, "Extract (Marked) &2D-Data"),
      MenuItem(25650, 25000, "Extract (Marked) Modulo 2&Pi Data"),
      MenuItem(25660, 25000, "Extract (Marked) &1D-Data"),
      MenuItem(25670, 25000, "Extract (Marked) &Tomographic Input"),
      MenuSeparator(25000),
      MenuItem(25621, 25000, "S&ubtract Every ith File",
          "Create New Filepool Containing Differences to Every ith File"),
      MenuItem(25625, 25000, "Chan&ge File Counters", "Add Constant to All File Counters"),
      MenuItem(25700, 25000, "Con&vert Files"),
      MenuItem(25810, 25000, "&Update", "Check Validity of Files").Mirrors(3600),
      MenuSeparator(25000),
      MenuItem(25900, 25000, "Set Out&put Folder",
          "Change the Output Folder Used for Storing Files"),
      MenuTop(2000, "&Edit"),
      MenuItem(2010, 2000, "&Copy").Data(F::PictureWindow, kEvery).Tool(3, "Copy Data", true),
      MenuItem(2020, 2000, "&Paste").Tool(4, "Paste Data"),
      MenuItem(2700, 2000, "Cli&p",
          "Clip Selected Area and Create New Image/Picture/2D-Data/1D-Data")
          .Data(F::ClipPaletteGeometry, kNotUnderHooks & ~kFrequency).Tool(15, "Clip", true),
      MenuSeparator(2000),
      MenuSub(2100, 2000, "&Image ..."),
      MenuItem(2110, 2100, "&Brightness").Data(F::ImageIntensity, kImage),
      MenuSeparator(2100),
      MenuItem(2121, 2100, "Contrast (&Manually)").Data(F::ImageIntensity, kImage),
      MenuItem(2122, 2100, "Contrast (&Threshold)").Data(F::ImageIntensity, kImage),
      MenuItem(2123, 2100, "&Histogram Equivalisation").Data(F::ImageIntensity, kImage),
      MenuSeparator(2100),
      MenuItem(2160, 2100, "S&quare Intensity").Data(F::ImageIntensity, kImage),
      MenuItem(2130, 2100, "In&vert Intensity").Data(F::ImageIntensity, kImage),
      MenuItem(2140, 2100, "Re&map Intensity").Data(F::ImageIntensity, kImage),
      MenuSeparator(2100),
      MenuItem(2150, 2100, "Mean &Intensity", "Calculate Mean Intensity of Images in File Pool"),
      MenuSeparator(2100),
      MenuItem(2170, 2100, "Extract Interlace Field &1",
          "Extract Odd Rows from Image Acquired in Interlaced Mode")
          .Data(F::ImageIntensity, kImage),
      MenuItem(2180, 2100, "Extract Interlace Field &2",
          "Extract Even Rows from Image Acquired in Interlaced Mode")
          .Data(F::ImageIntensity, kImage),
      MenuSub(2200, 2000, "&2D Data ..."),
      MenuItem(2211, 2200, "&Add Constant Value").Data(F::Arithmetic2D, kNonFrequency2D),
      MenuItem(2212, 2200, "&Multiply by Constant Value").Data(F::Arithmetic2D, kNonFrequency2D),
      MenuItem(2213, 2200, "&Substitute Invalid Values").Data(F::Arithmetic2D, kNonFrequency2D),
      MenuItem(2214, 2200, "Mod&ulus").Data(F::Arithmetic2D, kNonFrequency2D),
      MenuSeparator(2200),
      MenuItem(2221, 2200, "Shift M&inimum To 0").Data(F::Arithmetic2D, kNonFrequency2D),
      MenuItem(2222, 2200, "Shift Ma&ximum To 0").Data(F::Arithmetic2D, kNonFrequency2D),
      MenuItem(2223, 2200, "Shift A&verage To 0").Data(F::Arithmetic2D, kNonFrequency2D),
      MenuSeparator(2200),
      MenuItem(2240, 2200, "&Resize", "Resize 2D-Data by an Integer Zoom Factor")
          .Data(F::Arithmetic2D, kNonFrequency2D),
      MenuSeparator(2200),
      MenuItem(2231, 2200, "Remove Linear &Tilt", "Remove Linear Tilt Defined by three Points")
          .Data(F::Arithmetic2D, kNonFrequency2D),
      MenuItem(2232, 2200, "Remove &Fitted Linear &Tilt",
          "Remove Linear Tilt Defined by Fit through Masked Points")
          .Data(F::Arithmetic2D, kNonFrequency2D),
      MenuSeparator(2200),
      MenuCheck(2251, 2200, "Add 2D&-Data").Data(F::TwoWindowArming, kNonFrequency2D),
      MenuCheck(2252, 2200, "Multiply by 2D-Da&ta").Data(F::TwoWindowArming, kNonFrequency2D),
      MenuCheck(2253, 2200, "&Divide by 2D-Data").Data(F::TwoWindowArming, kNonFrequency2D),
      MenuSeparator(2200),
      MenuItem(2260, 2200, "Mean &Value", "Calculate Mean Value of 2D-Data in File Pool"),
      MenuSub(2300, 2000, "&1D Data ..."),
      MenuItem(2310, 2300, "&Add Constant Value"),
      MenuItem(2320, 2300, "&Multiply by Constant Value"),
      MenuItem(2330, 2300, "&Substitute Invalid Values"),
      MenuSeparator(2300),
      MenuItem(2341, 2300, "Shift M&inimum To 0"),
      MenuItem(2342, 2300, "Shift Ma&ximum To 0"),
      MenuItem(2343, 2300, "S&hift Average To 0"),
      MenuSeparator(2300),
      MenuItem(2364, 2300, "&Clip", "Clip Data between Left and Right Border Line").Mirrors(2700),
      MenuItem(2365, 2300, "&Rescale"),
      MenuSeparator(2300),
      MenuItem(2350, 2300, "Mirr&or"),
      MenuItem(2382, 2300, "&Determine Center",
          "Determine Center of Distribution Between Boundaries by Weighting Data"),
      MenuSeparator(2300),
      MenuItem(2360, 2300, "Remove Linear &Tilt", "Remove Linear Tilt Defined by Boundaries"),
      MenuItem(2363, 2300, "Remove &Fitted Linear Tilt",
          "Remove Linear Tilt fitted from Data Outside of Boundaries"),
      MenuItem(2371, 2300, "&Left Side Only", "Use Only Left Side of Distribution within Boundary"),
      MenuItem(2372, 2300, "Ri&ght Side Only",
          "Use Only Right Side of Distribution within Boundary"),
      MenuItem(2381, 2300, "Average Left a&nd Right",
          "Average Left and Corresponding Right Side within Boundaries"),
      MenuSeparator(2300),
      MenuCheck(2385, 2300, "S&ubtract Distribution").Mirrors(2551),
      MenuSeparator(2300),
      MenuItem(2390, 2300, "&Edit Values Manually"),
      MenuSeparator(2300),
      MenuItem(2395, 2300, "Mean &Value", "Calculate Mean Value of 1D-Data in File Pool"),
      MenuSeparator(2000),
      MenuCheck(2551, 2000, "&Subtract Image/2D-Data",
          "Subtract Another Image or 2D-Data of Same Size").Data(F::TwoWindowArming, kValues)
          .ToggleTool(16, "Subtract Image/2D-Data/1D-Data"),
      MenuCheck(2552, 2000, "Ins&ert Image/Picture/2D-Data")
          .Data(F::TwoWindowArming, kValues | kPicture)
          .ToggleTool(17, "Insert Image/Picture/2D-Data"),
      MenuItem(2553, 2000, "&Rescale Image/Picture").Data(F::RescaleAndPoints, kImage | kPicture),
      MenuItem(2560, 2000, "Edi&t Data at Selected Point(s)").Data(F::RescaleAndPoints, kValues),
      MenuSeparator(2000),
      MenuCheck(2630, 2000, "Draw Cross&hairs").Main(M::DrawMode).OutsideGroup()
          .ToggleTool(14, "Draw Crosshairs"),
      MenuCheck(2610, 2000, "Draw &Line").Main(M::DrawMode).OutsideGroup()
          .ToggleTool(10, "Draw Line", true),
      MenuCheck(2620, 2000, "Draw &Rectangle").Main(M::DrawMode).OutsideGroup()
          .ToggleTool(11, "Draw Rectangle"),
      MenuCheck(2625, 2000, "Draw &Polygon").Main(M::DrawMode).OutsideGroup()
          .ToggleTool(12, "Draw Polygon"),
      MenuCheck(2627, 2000, "Select M&ultiple Points").Main(M::DrawMode).OutsideGroup()
          .ToggleTool(13, "Select Multiple Points"),
      MenuItem(2635, 2000, "Draw Selection by Coordinates",
          "Define Coordinates to Draw According to Set Drawmode").Data(F::RescaleAndPoints, kEvery),
      MenuSeparator(2000),
      MenuCheck(2640, 2000, "Cop&y Selection").Data(F::PictureWindow, kNotUnderHooks)
          .ToggleTool(18, "Copy Selection"),
      MenuTop(3000, "&View"),
      MenuSub(3100, 3000, "&Zoom Selected Area ..."),
      MenuItem(3101, 3100, "&1:1").Data(F::ClipPaletteGeometry, kNotUnderHooks),
      MenuItem(3102, 3100, "&2:1").Data(F::ClipPaletteGeometry, kNotUnderHooks),
      MenuItem(3103, 3100, "&3:1").Data(F::ClipPaletteGeometry, kNotUnderHooks),
      MenuItem(3104, 3100, "&4:1").Data(F::ClipPaletteGeometry, kNotUnderHooks),
      MenuItem(3105, 3100, "&5:1").Data(F::ClipPaletteGeometry, kNotUnderHooks),
      MenuItem(3106, 3100, "&6:1").Data(F::ClipPaletteGeometry, kNotUnderHooks),
      MenuItem(3108, 3100, "&8:1").Data(F::ClipPaletteGeometry, kNotUnderHooks),
      MenuItem(3110, 3100, "1&0:1").Data(F::ClipPaletteGeometry, kNotUnderHooks),
      MenuItem(3112, 3100, "12&:1").Data(F::ClipPaletteGeometry, kNotUnderHooks),
      MenuItem(3116, 3100, "1&6:1").Data(F::ClipPaletteGeometry, kNotUnderHooks),
      MenuItem(3120, 3100, "2&0:1").Data(F::ClipPaletteGeometry, kNotUnderHooks),
      MenuSeparator(3000),
      MenuSub(3300, 3000, "&Rotate ..."),
      MenuItem(3310, 3300, "90° &Left").Data(F::ClipPaletteGeometry, kGeometry),
      MenuItem(3320, 3300, "90° &Right").Data(F::ClipPaletteGeometry, kGeometry),
      MenuItem(3330, 3300, "&180°").Data(F::ClipPaletteGeometry, kGeometry),
      MenuSub(3400, 3000, "&Mirror ..."),
      MenuItem(3410, 3400, "&Horizontal").Data(F::ClipPaletteGeometry, kGeometry),
      MenuItem(3420, 3400, "&Vertical").Data(F::ClipPaletteGeometry, kGeometry),
      MenuSeparator(3000),
      MenuItem(3500, 3000, "&Display Mode", "Choose a Function to Display 2D-Data")
          .Data(F::FourierTransform, kFrequency | kNonFrequency2D),
      MenuItem(3510, 3000, "Change C&olour Palette").Data(F::ClipPaletteGeometry, kNotUnderHooks)
          .Tool(19, "Change Palette", true),
      MenuItem(3520, 3000, "&Extend Palette", "Apply Palette to Full Data Range")
          .Data(F::ClipPaletteGeometry, kValues, W::LinearMapping).Tool(20, "Extend Palette"),
      MenuCheck(3530, 3000, "Copy Pale&tte").Data(F::TwoWindowArming, kNotUnderHooks)
          .ToggleTool(21, "Copy Palette"),
      MenuItem(3540, 3000, "In&vert Palette")
          .Data(F::ClipPaletteGeometry, kFrequency | kPicture | kStepFunction | kNonFrequency2D)
          .Tool(22, "Invert Palette"),
      MenuSeparator(3000),
      MenuItem(3600, 3000, "&Refresh").Data(F::PictureWindow, kEvery)
          .Tool(9, "Update/Refresh", true),
      MenuSub(3700, 3000, "&Slide Show"),
      MenuCheck(3701, 3700, "&Add Picture").Mirrors(13100),
      MenuItem(3702, 3700, "Add &File(s)"),
      MenuItem(3703, 3700, "Add &n File(s)"),
      MenuSeparator(3700),
      MenuItem(3704, 3700, "&Remove Picture").Mirrors(13200),
      MenuItem(3705, 3700, "&Clear All"),
      MenuSeparator(3700),
      MenuItem(3710, 3700, "&Start Slide Show - Forward"),
      MenuItem(3720, 3700, "Start Slide Show - &Backward"),
      MenuItem(3730, 3700, "Sto&p Slide Show"),
      MenuItem(3740, 3700, "&Timer Interval"),
      MenuTop(14000, "Fi&ltering"),
      MenuSub(14100, 14000, "&Low-Pass"),
      MenuItem(14110, 14100, "&3x3").Data(F::Filters, kValues),
      MenuItem(14120, 14100, "&5x5 (Blur)").Data(F::Filters, kValues),
      MenuItem(14130, 14100, "&7x7").Data(F::Filters, kValues),
      MenuItem(14140, 14100, "&Gauss (3x3)").Data(F::Filters, kValues),
      MenuItem(14150, 14100, "&Pillbox (5x5)").Data(F::Filters, kValues),
      MenuItem(14200, 14000, "&High-Pass (3x3)").Data(F::Filters, kValues),
      MenuItem(14300, 14000, "User &Kernel").Data(F::Filters, kValues),
      MenuSeparator(14000),
      MenuItem(14400, 14000, "&Median").Data(F::Filters, kValues),
      MenuItem(14500, 14000, "&Selective Median", "Simple Edge Preserving Median Filtering")
          .Data(F::Filters, kNonFrequency2D),
      MenuItem(14550, 14000, "&Adaptive Median",
          "Advanced Edge-Preseving Median Filtering for mod 2PI Data").Data(F::Filters, kMod2Pi),
      MenuItem(14560, 14000, "&Trigonometric Filter",
          "Low-Pass Filter applied to sin- and cos-component of mod 2PI Data")
          .Data(F::Filters, kMod2Pi),
      MenuItem(14600, 14000, "Selective Sm&oothing", "Edge Preserving Smoothing")
          .Data(F::Filters, kNonFrequency2D),
      MenuItem(14700, 14000, "Lo&cal Enhancement", "Pixel-Wise Local Enhancement")
          .Data(F::Filters, kImage),
      MenuTop(7000, "&Abel-Inversion"),
      MenuItem(7100, 7000, "Get Integral &Data").Data(F::LineData, kValues),
      MenuSeparator(7000),
      MenuItem(7210, 7000, "Abel Inversion - f-&Interpolation",
          "Abel Inversion by Interpolation of Radial Data Through Cubic Polynoms"),
      MenuItem(7220, 7000, "Abel Inversion - &Fourier-Method",
          "Abel Inversion by Interpolation of Radial Data Through Cosine Functions"),
      MenuItem(7230, 7000, "Abel Inversion - &Backus-Gilbert-Method",
          "Abel Inversion by Applying Inverse Theory"),
      MenuSeparator(7000),
      MenuItem(7300, 7000, "Abel Inversion - Problem Anal&ysis",
          "Analyze and Compare Results of f-Interpolation and Fourier Method"),
      MenuSeparator(7000),
      MenuItem(7400, 7000, "Radial Data - &Convolution",
          "Filtered Backprojection for Radially Symmetric Data"),
      MenuItem(7500, 7000, "Radial Data - &ART ",
          "Algebraic Reconstrucion Technique for Radially Symmetric Data"),
      MenuSeparator(7000),
      MenuItem(7600, 7000, "Create &Radial 2D-Data"),
      MenuTop(5000, "&Tomography"),
      MenuItem(5100, 5000, "Get &Single Projection").Data(F::LineData, kValues),
      MenuSeparator(5000),
      MenuItem(5200, 5000, "&Build Tomographic Input File",
          "Melt Projection Data from all Directions into one File"),
      MenuSub(2400, 5000, "&Edit Tomographic Input File ..."),
      MenuCheck(2415, 2400, "&Add Single Projection").Mirrors(13100),
      MenuItem(2410, 2400, "Add Projection &File(s)"),
      MenuItem(2411, 2400, "Add &n Projection File(s)"),
      MenuSeparator(2400),
      MenuItem(2420, 2400, "&Remove Marked Projection(s)").Mirrors(13200),
      MenuItem(2430, 2400, "&Clear All"),
      MenuSeparator(2400),
      MenuItem(2470, 2400, "Open &Marked Projection(s)"),
      MenuItem(2440, 2400, "&Sort Alphabetically").Mirrors(13400),
      MenuSeparator(2400),
      MenuItem(2450, 2400, "Edit &Projection Angles"),
      MenuItem(2460, 2400, "&Edit Marked Projection(s)"),
      MenuSeparator(5000),
      MenuItem(5300, 5000, "&Interpolate Projections",
          "Interpolate Missing or Additional Projections (Mainly for Convolution Method)"),
      MenuItem(5400, 5000, "&Convolution"),
      MenuItem(5500, 5000, "&ART"),
      MenuSeparator(5000),
      MenuItem(5600, 5000, "Calculate &Projection Data")
          .Data(F::FresnelProjection, kOtherData, W::SquareData),
      MenuTop(6000, "&2D-FFT"),
      MenuItem(6700, 6000, "&Zero Padding",
          "Zero Padding of Image to Size (2^n x 2^m) for Forward FFT")
          .Data(F::FourierTransform, kValues, W::NotPowerOfTwoSize),
      MenuItem(6605, 6000, "&Gerchberg Fringe Extrapolation")
          .Data(F::FourierTransform, kImage, W::PowerOfTwoSize),
      MenuItem(6100, 6000, "&Forward FFT", "2D-Fouriertransformation of Image/2D Data (2^n x 2^m)")
          .Data(F::FourierTransform, kValues, W::PowerOfTwoSize),
      MenuSeparator(6000),
      MenuItem(6300, 6000, "Filtered Back-FFT to 2D &Mod 2Pi Data")
          .Data(F::FourierTransform, kFrequency),
      MenuItem(6210, 6000, "Filtered Back-FFT to &Image").Data(F::FourierTransform, kFrequency),
      MenuItem(6220, 6000, "Filtered Back-FFT to 2D Rea&l Data")
          .Data(F::FourierTransform, kFrequency),
      MenuSeparator(6000),
      MenuItem(6420, 6000, "Calculate 2D Mod &2Pi Data").Data(F::FourierTransform, kValues),
      MenuItem(6430, 6000, "Calculate 2D &Phase Data",
          "2D-FFT and Back-FFT to Phase Data (all in one)").Data(F::FourierTransform, kImage),
      MenuItem(6410, 6000, "&Recalculate Image").Data(F::FourierTransform, kValues),
      MenuItem(6440, 6000, "Re&calculate 2D-Data").Data(F::FourierTransform, kValues),
      MenuSeparator(6000),
      MenuItem(6820, 6000, "Show Real &Part Only").Data(F::FourierTransform, kFrequency),
      MenuItem(6830, 6000, "Show I&maginary Part Only").Data(F::FourierTransform, kFrequency),
      MenuItem(6810, 6000, "Show &Amplitude").Data(F::FourierTransform, kFrequency),
      MenuItem(6815, 6000, "Sho&w Phase").Data(F::FourierTransform, kFrequency),
      MenuSeparator(6000),
      MenuItem(6940, 6000, "Fresnel Transformation of &Hologram")
          .Data(F::FresnelProjection, kImage, W::PowerOfTwoSize),
      MenuItem(6930, 6000, "Fresnel Transformation of &Complex Amplitude")
          .Data(F::FresnelProjection, kNonFrequency2D, W::PowerOfTwoSize),
      MenuTop(8000, "&Phase-Shift"),
      PhaseMethodItem(kPhaseThreeFrame90, 8000).Main(M::PhaseShiftingFromFiles),
      PhaseMethodItem(kPhaseThreeFrame120, 8000).Main(M::PhaseShiftingFromFiles),
      PhaseMethodItem(kPhaseFourFrame, 8000).Main(M::PhaseShiftingFromFiles),
      PhaseMethodItem(kPhaseFourPlusOneFrame, 8000).Main(M::PhaseShiftingFromFiles),
      PhaseMethodItem(kPhaseSixPlusOneFrame, 8000).Main(M::PhaseShiftingFromFiles),
      PhaseMethodItem(kPhaseCarre, 8000).Main(M::PhaseShiftingFromFiles),
      PhaseMethodItem(kPhaseSixFrameNonlinearity, 8000).Main(M::PhaseShiftingFromFiles),
      MenuSeparator(8000),
      MenuItem(8800, 8000, "Speckle Phase-Of-&Difference",
          "Phase Shifting for Low-Pass Filtered Speckle Subtraction Fringes")
          .Main(M::PhaseShiftingFromFiles),
      MenuItem(8810, 8000, "Speckle 4 Frame for Speckle Subtraction Fringes",
          "Phase Shifting for Unfiltered Speckle Subtraction Fringes")
          .Main(M::PhaseShiftingFromFiles),
      MenuItem(8820, 8000, "Speckle 4+1 Frame",
          "Phase Shifting for Speckle Interferograms by Neighbourhood Phase Fit")
          .Main(M::PhaseShiftingFromFiles),
      MenuSeparator(8000),
      PhaseMethodItem(kPhaseSpatial120, 8000).Data(F::SpatialPhaseShifting, kImage),
      PhaseMethodItem(kPhaseSpatial90, 8000).Data(F::SpatialPhaseShifting, kImage),
      MenuTop(9000, "Pha&se"),
      MenuItem(9110, 9000, "&2D Scan Method", "Determine Step Function using 2D Scan Method")
          .Data(F::Unwrapping, kMod2Pi),
      MenuItem(9120, 9000, "&Spiral Scan Method",
          "Determine Step Function using Spiral Scan Method")
          .Data(F::Unwrapping, kMod2Pi),
      MenuItem(9130, 9000, "&One-Step Unwrapping by Spiral Scan",
          "Unwrap mod 2Pi Data by Spiral Scan Method in One Step").Data(F::Unwrapping, kMod2Pi),
      MenuSeparator(9000),
      MenuItem(9200, 9000, "Set Phase &Jump Value for Scan Methods",
          "Minimum Threshold Accepted as Phase Jump").Data(F::Unwrapping, kStepFunction),
      MenuCheck(9310, 9000, "S&ub Scan 2D Enabled", "2D Scan for Selected Area")
          .Data(F::Unwrapping, kStepFunction),
      MenuCheck(9320, 9000, "Sub Scan S&piral Enabled", "Spiral Scan for Selected Area")
          .Data(F::Unwrapping, kStepFunction),
      MenuSeparator(9000),
      MenuItem(9410, 9000, "&Add Step Function", "Add Step Function Overlay to mod 2Pi Data")
          .Data(F::Unwrapping, kMod2Pi),
      MenuItem(9420, 9000, "&Remove Step Function").Data(F::Unwrapping, kStepFunction),
      MenuSeparator(9000),
      MenuItem(9530, 9000, "Unwrap with &Step Function").Data(F::Unwrapping, kStepFunction),
      MenuSub(9600, 9000, "Unwrap with &Branchcut Method").NoGroupOfItsOwn(),
      MenuItem(9610, 9600, "&Nearest Neighbour Branchcuts",
          "Set Branchcuts between Nearest Neighbours").Data(F::Unwrapping, kMod2Pi),
      MenuItem(9620, 9600, "&Minimum Cost Matching Branchcuts",
          "Find Branchcut by Minimum Cost Matching Algorithm").Data(F::Unwrapping, kMod2Pi),
      MenuItem(9630, 9600, "&Local Minimum Cost Matching Branchcuts",
          "Find Nearest Neighbour Branchcuts by Minimum Cost Matching Algorithm")
          .Data(F::Unwrapping, kMod2Pi),
      MenuItem(9700, 9000, "Unwrap with &DCT").Data(F::Unwrapping, kMod2Pi, W::PowerOfTwoSize),
      MenuSeparator(9000),
      MenuItem(9500, 9000, "&Interferogram from 2D mod 2Pi Data").Data(F::Unwrapping, kMod2Pi),
      MenuItem(9510, 9000, "I&nterferogram from 2D Phase Data").Data(F::Unwrapping, kPhase),
      MenuItem(9520, 9000, "&Mod 2Pi from 2D Phase Data").Data(F::Unwrapping, kPhase),
      MenuSeparator(9000),
      MenuItem(9800, 9000, "Remove Linear &Phase Shift").Data(F::Arithmetic2D, kPhase),
      MenuItem(9900, 9000, "Remove &Fitted Linear Phase Shift").Data(F::Arithmetic2D, kPhase),
      MenuTop(24000, "&Mask"),
      MenuCheck(24105, 24000, "Cop&y Mask", "Add Whole Mask from other Window (at Selected Pixel)")
          .Data(F::TwoWindowArming, kMasked).ToggleTool(23, "Copy Mask", true),
      MenuItem(24110, 24000, "Add &Mask File").Data(F::Mask, kMasked).Tool(24, "Add Mask File"),
      MenuItem(24120, 24000, "&Save Mask").Data(F::Mask, kMasked).Tool(25, "Save Mask"),
      MenuSeparator(24000),
      MenuItem(24130, 24000, "Remove Mas&k").Data(F::Mask, kMasked).Tool(26, "Remove Mask"),
      MenuItem(24140, 24000, "In&vert Mask").Data(F::Mask, kMasked).Tool(27, "Invert Mask"),
      MenuSeparator(24000),
      MenuCheck(24210, 24000, "S&quare Pen Enabled").Data(F::Mask, kMasked),
      MenuCheck(24220, 24000, "&Circular Pen Enabled").Data(F::Mask, kMasked),
      MenuItem(24230, 24000, "Mask Pen &Width").Data(F::Mask, kMasked),
      MenuSeparator(24000),
      MenuItem(24315, 24000, "Mask Selected Poi&nts").Data(F::Mask, kMasked),
      MenuItem(24310, 24000, "Mask &Line").Data(F::Mask, kMasked).Tool(28, "Mask Along Line"),
      MenuItem(24320, 24000, "Mask &Outside Area").Data(F::Mask, kMasked)
          .Tool(29, "Mask Outside Area"),
      MenuItem(24330, 24000, "Mask Inside &Area").Data(F::Mask, kMasked)
          .Tool(30, "Mask Inside Area"),
      MenuItem(24340, 24000, "Mask Poly&gon", "Mask by Filling Polygon Starting at x-Shaped Cross")
          .Data(F::Mask, kMasked).Tool(31, "Fill Polygon with Mask Starting at x-Shaped Cross"),
      MenuItem(24350, 24000, "Mask Ci&rcle",
          "Mask Circle Defined by Three Points Selected with Crosshairs").Data(F::Mask, kMasked),
      MenuSeparator(24000),
      MenuItem(24410, 24000, "Mask M&inimal Values").Data(F::Mask, kMaskedNotFrequency),
      MenuItem(24420, 24000, "Mask Ma&ximal Values").Data(F::Mask, kMaskedNotFrequency),
      MenuItem(24430, 24000, "Mask Invali&d Values").Data(F::Mask, kNonFrequency2D),
      MenuItem(24440, 24000, "Mask In&terval").Data(F::Mask, kMaskedNotFrequency),
      MenuSeparator(24000),
      MenuItem(24450, 24000, "Mask &Zero Frequency", "Mask Zero Frequency in FRQ Files")
          .Data(F::Mask, kFrequency),
      MenuItem(24460, 24000, "Mask &Nyquist Frequencies",
          "Mask the Nyquist Frequencies in FRQ Files")
          .Data(F::Mask, kFrequency),
      MenuSeparator(24000),
      MenuItem(24520, 24000, "S&ubstitute Masked Values").Data(F::Mask, kMaskedNotFrequency),
      MenuSeparator(24000),
      MenuSub(24800, 24000, "&Symmetrize Mask ..."),
      MenuItem(24810, 24800, "&Mask Priority", "Symmetrize Mask - Mask Priority")
          .Data(F::Mask, kMasked).Tool(33, "Symmetrize Mask With Mask Priority"),
      MenuItem(24820, 24800, "&Image Priority", "Symmetrize Mask - Image Priority")
          .Data(F::Mask, kMasked).Tool(32, "Symmetrize Mask With Image Priority"),
      MenuSub(24600, 24000, "&Mirror Mask Horizontally ..."),
      MenuItem(24610, 24600, "&Mask Priority", "Mirror Around Horizontal Axis - Mask Priority")
          .Data(F::Mask, kMasked).Tool(35, "Mirror Mask Horizontal With Mask Priority")
          .WideDisplayOnly(),
      MenuItem(24620, 24600, "&Image Priority", "Mirror Around Horizontal Axis - Image Priority")
          .Data(F::Mask, kMasked).Tool(34, "Mirror Mask Horizontal With Image Priority")
          .WideDisplayOnly(),
      MenuSub(24700, 24000, "&Mirror Mask Vertically ..."),
      MenuItem(24710, 24700, "&Mask Priority", "Mirror Around Vertical Axis - Mask Priority")
          .Data(F::Mask, kMasked).Tool(37, "Mirror Mask Vertical With Mask Priority")
          .WideDisplayOnly(),
      MenuItem(24720, 24700, "&Image Priority", "Mirror Around Vertical Axis - Image Priority")
          .Data(F::Mask, kMasked).Tool(36, "Mirror Mask Vertical With Image Priority")
          .WideDisplayOnly(),
      MenuTop(10000, "&Information"),
      MenuItem(10110, 10000, "Line &Data", "Data Along Line - Tabular")
          .Data(F::LineData, kValues | kPicture | kStepFunction).Tool(38, "Line Data", true),
      MenuItem(10120, 10000, "Line &Graph", "Data Along Line - Graph")
          .Data(F::LineData, kValues | kPicture | kStepFunction).Tool(39, "Line Graph"),
      MenuSub(10200, 10000, "Edit M&ultiline Graph"),
      MenuCheck(10211, 10200, "&Add Single 1D Data").Mirrors(13100),
      MenuItem(10212, 10200, "Add 1D Data &Files "),
      MenuItem(10213, 10200, "Add &n 1D Data Files"),
      MenuSeparator(10200),
      MenuItem(10220, 10200, "&Clear All "),
      MenuItem(10600, 10000, "&Histogram").Data(F::Conversion, kImage),
      MenuSeparator(10000),
      MenuItem(10650, 10000, "Data at (Selected) &Point(s)").Data(F::Information, kValues),
      MenuSeparator(10000),
      MenuItem(10400, 10000, "&Sum").Data(F::Information, kValues),
      MenuItem(10420, 10000, "Sum of &Rows", "Show Sum of Rows as 1D Integral Abel Data")
          .Data(F::Information, kValues),
      MenuItem(10410, 10000, "Sum of &Columns", "Show Sum of Columns as 1D Integral Abel Data")
          .Data(F::Information, kValues),
      MenuSeparator(10000),
      MenuItem(10300, 10000, "&Extreme Values").Data(F::Information, kMasked)
          .Tool(41, "Extreme Values"),
      MenuItem(10500, 10000, "&Average Value").Data(F::Information, kValues),
      MenuItem(10700, 10000, "Number of &Masked Points").Data(F::Information, kMasked),
      MenuItem(10800, 10000, "&Number of Residues",
          "Count Number of + and -Residues in Mod. 2Pi Data").Data(F::Information, kMod2Pi),
      MenuTop(16000, "&Hooks"),
      MenuItem(16100, 16000, "Determine &Linecenters",
          "Determine Center Coordinates of Spectral Lines").Data(F::Hooks, kImage),
      MenuItem(16200, 16000, "Load Line Center File").Data(F::Hooks, kImage),
      MenuSeparator(16000),
      MenuItem(16300, 16000, "Sellmeier &Line Fit").Data(F::Hooks, kPhase),
      MenuItem(16400, 16000, "Sellmeier &Area Fit").Data(F::Hooks, kPhase),
      MenuItem(16600, 16000, "Fit &Preferences").Main(M::Hooks).OutsideGroup(),
      MenuSeparator(16000),
      MenuItem(16500, 16000, "Combine and A&verage 1D-Data",
          "Combine Multiple 1D Data Files and calculate Average").Main(M::Hooks).OutsideGroup(),
      MenuTop(26000, "&Voigt"),
      MenuItem(26100, 26000, "Fit &Preferences").RunsNothing(),
      MenuItem(26200, 26000, "&Start Fit", "Start the Calculation of the Voigt Profile Parameters")
          .RunsNothing(),
      MenuTop(17000, "&GnuPlot"),
      MenuItem(17100, 17000, "&Gnuplot", "Exchange Data with Gnuplot").Data(F::NoCommand, kValues)
          .RunsNothing().Tool(40, "Gnuplot Data Exchange"),
      MenuItem(17200, 17000, "&Preferences").OutsideGroup().RunsNothing(),
      MenuTop(12000, "&Help"),
      MenuItem(12200, 12000, "&About PHAX").Main(M::About),
      // Commands without a menu item: the openers by kind that Open and the
      // recent files hand their file to, the recent files, the redraw a data
      // window sends itself, the re-title after a change of the working folder,
      // and the list commands of the Add, Remove, Clear and Sort tools.
      Internal(1210).Main(M::Documents),
      Internal(1220).Main(M::Documents),
      Internal(1230).Main(M::Documents),
      Internal(1240).Main(M::Documents),
      Internal(1250).Main(M::Documents),
      Internal(1260).Main(M::Documents),
      Internal(1951).Main(M::Documents),
      Internal(1952).Main(M::Documents),
      Internal(1953).Main(M::Documents),
      Internal(1954).Main(M::Documents),
      Internal(13000).Data(F::ClipPaletteGeometry, kEvery),
      Internal(13050).Data(F::Document, kEvery),
      Internal(13100).ToggleTool(6, "Add"),
      Internal(13200).Tool(7, "Remove"),
      Internal(13300),
      Internal(13400).Tool(8, "Sort"),
  };
}
// clang-format on

// Who runs each command in a file-pool window.
struct PoolRoute {
  // The pool family written into every entry whose id appears in ids.
  PoolFamily family;
  // Command ids that this family runs in a file-pool window. An id listed under two routes ends up
  // with the later route's family, because Entries applies the routes in order.
  std::vector<int> ids;
};
// clang-format off
const std::vector<PoolRoute>& PoolRoutes() {
  using P = PoolFamily;
  // Built once, on the first call, and kept for the rest of the program. Entries reads it only
  // while building the table.
  static const std::vector<PoolRoute> routes = {
      {P::Pool, {25110, 25120, 25130, 25200, 25310, 25320, 25400, 25500, 25610, 25620, 25625,
                 25630, 25640, 25650, 25660, 25670, 25700, 25810, 25900, 3600, 13100, 13200,
                 13400}},
      {P::Batch1D, {2310, 2320, 2330, 2341, 2342, 2343, 2350, 2360, 2363, 2364, 2365, 2371, 2372,
                    2381, 2385, 2395, 10212}},
      {P::Batch2D, {2211, 2212, 2213, 2214, 2221, 2222, 2223, 2231, 2232, 2240, 2251, 2252, 2253,
                    2260, 9800, 9900, 14500, 14550, 14560, 14600}},
      {P::Image, {2110, 2121, 2122, 2123, 2130, 2140, 2150, 2160, 2170, 2180, 2553, 14700}},
      {P::Geometry, {2551, 2700, 3310, 3320, 3330, 3410, 3420, 3702, 14110, 14120, 14130, 14140,
                     14150, 14200, 14300, 14400, 24520, 25621}},
      {P::Abel, {7100, 7210, 7220, 7230, 7400, 7500}},
      {P::Fft, {6410, 6420, 6430, 6440, 6605, 6700}},
      {P::Phase, {8100, 8200, 8300, 8400, 8500, 8600, 8700, 8800, 8810, 8820, 8900, 8910, 9130,
                  9610, 9620, 9630, 9700}},
      {P::Tomography, {5200, 5300, 5400, 5500, 5600}},
      {P::Ignored, {13000}},
  };
  // Returns a reference to the static vector, so no copy is made per call.
  return routes;
}
// clang-format on

const std::vector<CommandEntry>& Entries() {
  // The table is built exactly once, on first use, and the language makes that initialisation
  // thread-safe. The pool pass runs over every route, every id and every entry, once. Separators
  // are skipped so that no route with id 0 could tag them. Entries whose ids appear in no route
  // keep the pool value set by their declaration.
  static const std::vector<CommandEntry> entries = [] {
    std::vector<CommandEntry> built = BuildEntries();
    for (const PoolRoute& route : PoolRoutes())
      for (int id : route.ids)
        for (CommandEntry& entry : built)
          if (entry.id == id && entry.kind != MenuEntryKind::Separator) entry.pool = route.family;
    // After this return the vector is never changed. Pointers into it, such as those stored by
    // FindCommand and ButtonBarTools, stay valid for the life of the program.
    return built;
  }();
  return entries;
}

}  // namespace

// Public read-only access to the same static table that the lookups in this file use.
const std::vector<CommandEntry>& CommandEntries() { return Entries(); }

// An unknown id gives PoolFamily::None instead of failing. A known entry gives whatever pool value
// the route pass left on it.
PoolFamily PoolFamilyOf(int id) {
  const CommandEntry* entry = FindCommand(id);
  return entry ? entry->pool : PoolFamily::None;
}

const CommandEntry* FindCommand(int id) {
  // The index is built on first call from the finished table, so the pool families are already in
  // place. emplace keeps the first entry for an id and ignores any later one. Separators are left
  // out because they all share id 0.
  static const std::unordered_map<int, const CommandEntry*> index = [] {
    std::unordered_map<int, const CommandEntry*> map;
    for (const CommandEntry& entry : Entries())
      if (entry.kind != MenuEntryKind::Separator) map.emplace(entry.id, &entry);
    return map;
  }();
  // Returns null for an id not in the table, including 0.
  const auto it = index.find(id);
  return it == index.end() ? nullptr : it->second;
}

// Removes the mnemonic markers from a menu label. A single & is dropped and && becomes one literal
// &. For example, "Save &As ..." gives "Save As ..." and "A&&B" gives "A&B". A null label gives an
// empty string. A lone trailing & is dropped: its next character is the terminator, so the loop
// ends there.
std::string LabelWithoutMnemonics(const char* label) {
  std::string text;
  for (const char* c = label ? label : ""; *c; ++c) {
    if (*c == '&') {
      // Skips this & when the next character is not a second &. Otherwise the pointer steps past
      // the first & so that the second one is copied.
      if (c[1] != '&') continue;
      ++c;
    }
    text.push_back(*c);
  }
  return text;
}

// Explicit help text wins. Otherwise the label is used with its mnemonics removed and its trailing
// spaces and dots trimmed. For example, "&Open ..." becomes "Open", and "Add 1D Data &Files "
// becomes "Add 1D Data Files". A label with no text left gives an empty string.
std::string MenuHelpText(const CommandEntry& entry) {
  if (entry.help) return entry.help;
  std::string text = LabelWithoutMnemonics(entry.label);
  while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
  return text;
}

// Makes a file path safe to show as a menu label. Each control character becomes a space and each
// & is doubled so it shows as itself. For example, "a&b" followed by a tab and "c" gives "a&&b c".
// A null path gives an empty label.
std::string PathAsMenuLabel(const char* path) {
  std::string label;
  for (const char* c = path ? path : ""; *c; ++c) {
    // A tab would start an accelerator, a line feed a second line.
    const bool control = static_cast<unsigned char>(*c) < 0x20;
    label.push_back(control ? ' ' : *c);
    if (*c == '&') label.push_back('&');
  }
  return label;
}

// The ids of the top-level menus, in table order: 1000 (File) first, then 25000, 2000 and so on. A
// new vector is built on each call.
std::vector<int> TopMenuKinds() {
  std::vector<int> kinds;
  for (const CommandEntry& entry : Entries())
    if (entry.kind == MenuEntryKind::Top) kinds.push_back(entry.id);
  return kinds;
}

// Entries that carry a method code and for which TemporalPhaseShiftFrames reports more than zero
// frames, in table order. Methods that report zero or fewer frames are left out even though they
// have a code. The list is computed once and cached.
const std::vector<int>& PhaseShiftMethodList() {
  static const std::vector<int> methods = [] {
    std::vector<int> list;
    for (const CommandEntry& entry : Entries())
      if (entry.method != 0 && TemporalPhaseShiftFrames(entry.method) > 0) list.push_back(entry.id);
    return list;
  }();
  return methods;
}

// Returns the id of the nearest ancestor that is a group, or 0. Top menus and entries marked
// OutsideGroup give 0 at once. For example, 1110 goes to parent 1100, a submenu and so a group,
// which gives 1100. 9610 goes to 9600, which is not a group, then to 9000, giving 9000. Internal
// entries have parent 0 and give 0.
int GroupOf(const CommandEntry& entry) {
  if (!entry.inGroup || entry.kind == MenuEntryKind::Top) return 0;
  int parent = entry.parent;
  while (parent != 0) {
    const CommandEntry* menu = FindCommand(parent);
    // A parent id missing from the table ends the walk with 0 instead of following a null pointer.
    if (!menu) return 0;
    if (menu->isGroup) return parent;
    parent = menu->parent;
  }
  return 0;
}

// Every entry with a positive tool order, sorted by that order. The sort is not stable, so entries
// with equal orders would come out in no fixed order. For example, Open (order 1) comes first and
// Save (order 2) second, then Copy (3); the internal Add, Remove and Sort tools take orders 6, 7
// and 8. The pointers refer into the static table.
std::vector<const CommandEntry*> ButtonBarTools() {
  std::vector<const CommandEntry*> tools;
  for (const CommandEntry& entry : Entries())
    if (entry.toolOrder > 0) tools.push_back(&entry);
  std::sort(tools.begin(), tools.end(), [](const CommandEntry* a, const CommandEntry* b) {
    return a->toolOrder < b->toolOrder;
  });
  return tools;
}

// Any width below 1024 counts as narrow, so exactly 1024 is wide.
bool IsNarrowDisplay(int displayWidth) { return displayWidth < 1024; }

// A tool is hidden only when both are true: the display is narrow and the tool is marked
// WideDisplayOnly. For example, at width 800 the mask-mirror tools such as 24610 are dropped,
// while Open still shows.
bool ShowsTool(const CommandEntry& tool, int displayWidth) {
  return !(IsNarrowDisplay(displayWidth) && tool.wideDisplayOnly);
}

// The button-bar ids for the given width, in tool order, after the narrow-display tools are
// removed. ButtonBarTools is rebuilt and sorted again on each call.
std::vector<int> MainButtonBarToolIds(int displayWidth) {
  std::vector<int> ids;
  for (const CommandEntry* tool : ButtonBarTools())
    if (ShowsTool(*tool, displayWidth)) ids.push_back(tool->id);
  return ids;
}
