// Colour palettes: the 256 colours through which every 8-bit picture is
// shown, the built-in palettes and the ASCII palette file ".pal".
//
// Display convention: entries 0..251 carry the colour ramp of the display
// range, 252 the colour of values below it, 253 above it, 254 of invalid
// values and 255 of masked pixels.
#pragma once

class DoubleArray;
class NewString;

// A plain 769-byte value: the type (1 grey, 0 colour) and the red, green and
// blue tables; entry i is (red[i], green[i], blue[i]). The display uses the
// three tables as they are; the type only selects how Shift and
// SetContrastRange behave.
class Palette {
 public:
  // Type 1 with all 768 entries 0.
  Palette();
  // Copies 768 bytes (red, green, blue tables in this order) and the type.
  Palette(const unsigned char* tables, unsigned char type);

  bool operator==(const Palette& other) const;
  bool operator!=(const Palette& other) const { return !(*this == other); }

  // Brightness shift. A grey palette becomes the grey ramp i + offset
  // (limited to 0..255); in a colour palette each entry moves by offset, and
  // an entry that would leave 0..255 takes the current value of the table's
  // entry 0 or 255.
  void Shift(int offset);
  // Contrast ramp of a grey palette: 0 below first, 255 above last, and the
  // ramp 0..255 between them. Nothing happens unless 0 <= first <= last <=
  // 255 and the palette is grey.
  void SetContrastRange(int first, int last);
  // SetContrastRange between the first and the last index of a profile of
  // grey-level values (at most 256) whose value reaches the threshold.
  // Nothing happens for an empty profile, a threshold outside 0..1 or when
  // no value reaches it.
  void SetContrastByThreshold(const DoubleArray& values, double threshold);

  unsigned char type;
  unsigned char red[256];
  unsigned char green[256];
  unsigned char blue[256];
};
static_assert(sizeof(Palette) == 769, "a palette is a 769-byte record");

// Reads a ".pal" file: 256 triples of unsigned decimal numbers (red, green,
// blue), each number followed by any run of blanks, line ends, tabs, ':', ';'
// or ','; each number is stored as its low byte. The file opens through the
// checked open (the selector asks when the name has no text). False when the
// file cannot be opened (palette unchanged), or when it ends or holds
// something other than a number before the 256th triple (the palette keeps
// the entries read so far, zeros after them). The type becomes 0 when any
// entry is not grey.
bool ReadPaletteFile(Palette& palette, NewString* fileName);

// "ASCII 256 Colour Palette (*.pal)|*.pal"
const char* PaletteFileFilter();

// The built-in palettes, in the order of PaletteNames.
constexpr int kPredefinedPaletteCount = 22;
// The 22 names of the built-in palettes followed by "Read File".
extern const char* const PaletteNames[kPredefinedPaletteCount + 1];
// Builds the built-in palettes; the accessors below build them on first use
// too, so calling it at start-up only moves the work there.
void InitPredefinedPalettes();
// The table of the 22 built-in palettes followed by a null pointer.
const Palette* const* PredefinedPalettes();
// The numbers of the built-in palettes that results are given by name.
enum BuiltInPaletteNumber : int {
  PaletteGrey = 0,
  PaletteOrder = 1,
  PaletteDiff = 3,
  PalettePhax = 4,
};
// The built-in palette of a number (0 to 21).
const Palette& BuiltInPalette(int number);
// Type 1 and entry i = (i, i, i): the palette of grey images.
const Palette& DefaultGreyPalette();
