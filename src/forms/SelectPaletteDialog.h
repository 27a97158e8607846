// The choice of the palette through which a picture is shown: one of the
// built-in palettes or a palette file, and for greyscale images and 2D data
// the mapping range, the two values shown at the ends of the grey ramp.
// Every palette picked is shown at once through the caller's preview; the
// dialog never undoes a preview (the caller shows its picture again after
// Cancel). The palette file's name is remembered for the run.
#pragma once

#include <functional>
#include <string>

#include "data/Palette.h"
#include "forms/FormKit.h"

class wxWindow;

struct SelectPaletteRecord {
  // The palette being chosen: the caller's at every opening.
  Palette working;
  // The palette file; "palette/jet.pal" in the working folder at first.
  std::string fileName;
};
extern SelectPaletteRecord SPD;

enum SelectPaletteItem : int {
  // Apart from the codes of OK (1) and Cancel (4).
  PaletteChoice = 10,
  PaletteMappingMinimum = 11,
  PaletteMappingMaximum = 12,
  PaletteFileName = 13,
  PaletteBrowse = 33333,
};

// The entry "Read File" after the built-in palettes.
constexpr int kReadPaletteFile = kPredefinedPaletteCount;

// Shows the picture through the palette (may be empty: no preview).
using PalettePreview = std::function<void(const Palette&)>;

// The dialog for the caller's palette, with the mapping fields when
// withMapping is set (start values minimum and maximum).
dialogkit::DialogTable SelectPaletteTable(SelectPaletteRecord& record, const Palette& palette,
                                          bool withMapping, double minimum, double maximum,
                                          PalettePreview preview);

// 1 for OK: the chosen palette is in *palette and, when both mapping
// pointers are given, the two values as Atod reads them (MIN, MAX, PI ...;
// nothing is checked, a minimum above the maximum is the caller's to
// handle). 0 for Cancel or the close box, nothing written.
int SelectPaletteDialog(wxWindow* parent, PalettePreview preview, Palette* palette,
                        double* mappingMinimum, double* mappingMaximum);
