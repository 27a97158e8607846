/*
 * Builds and runs the palette dialog over the shared record SPD. SelectPaletteTable offers the
 * built-in palettes plus a final read-file entry, optional mapping fields, a file-name field and
 * Browse. A click on a built-in palette, or a successful Browse, puts the new palette into
 * SPD.working and passes it at once to the preview. The OK check stores the typed file name and,
 * for the read-file entry, reads that file into SPD.working, refusing OK when it cannot be read.
 * SelectPaletteDialog copies SPD.working, and the mapping values caught in onAccept, back to the
 * caller only after OK.
 */
#include "data/MathConstants.h"
#include "forms/SelectPaletteDialog.h"

#include <memory>

#include "rules/FileChecks.h"
#include "rules/ServiceRules.h"
#include "data/Numbers.h"
#include "data/OwnedTypes.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

SelectPaletteRecord SPD;

namespace {

constexpr const char* kReadError = "Cannot Read the Specified Palette File";
constexpr const char* kReadErrorCaption = "Error in Select Palette";
// Compares the palette with each built-in palette in order and returns the first match. A palette
// equal to none of them, such as one read from a file, selects the read-file entry.
int EntryOf(const Palette& palette) {
  for (int i = 0; i < kPredefinedPaletteCount; ++i)
    if (BuiltInPalette(i) == palette) return i;
  return kReadPaletteFile;
}

// The limits of the ramp as the fields show them: exactly +-pi by name, so
// that Atod reads them back exactly.
std::string MappingText(double value, double pi, const char* name) {
  // Only exact equality with the given pi gives the name. Any other value is written with up to 12
  // significant digits, so -3.14 shows as "-3.14" and not as "-Pi".
  return value == pi ? std::string(name) : ShowNumber(value, Shown::G12);
}

// Reads the palette file into the palette; a file that cannot be read
// leaves the palette as it was.
bool ReadInto(Palette& palette, const std::string& name) {
  // A name that is not an existing absolute file fails before any reading, and the palette is left
  // as it was.
  if (!IsExistingAbsoluteFile(name.c_str())) return false;
  // The file is read into a copy, which is assigned only after ReadPaletteFile succeeds. A failed
  // read therefore never leaves a half-filled palette behind.
  Palette read = palette;
  NewString file = NewString::Copy(name.c_str());
  if (!ReadPaletteFile(read, &file)) return false;
  palette = read;
  return true;
}

}  // namespace

DialogTable SelectPaletteTable(SelectPaletteRecord& r, const Palette& palette, bool withMapping,
                               double minimum, double maximum, PalettePreview preview) {
  DialogTable t;
  t.title = "Select Palette";
  t.errorCaption = kReadErrorCaption;
  t.okCancelRow = false;
  // The built-in names plus one more. The extra last name is the read-file entry, at index
  // kPredefinedPaletteCount.
  std::vector<std::string> names(PaletteNames, PaletteNames + kPredefinedPaletteCount + 1);
  // The selection starts from the caller's palette at every opening.
  auto selection = std::make_shared<int>(EntryOf(palette));
  t.items.push_back(RadioItem(PaletteChoice, "Palette", names).Keeps(selection.get()).RadioRows(6));
  if (withMapping) {
    t.items.push_back(
        TextItem(PaletteMappingMinimum, "Mapping Minimum").ReadsReal().LabelAbove().Width(120));
    t.items.push_back(TextItem(PaletteMappingMaximum, "Mapping Maximum")
                          .ReadsReal()
                          .LabelAbove()
                          .Width(120)
                          .SameRow());
  }
  t.items.push_back(TextItem(PaletteFileName, "Filename").ReadsPath().ReadWhenDisabled().Width(420));
  t.items.push_back(ButtonItem(1, "OK").Height(28).Width(140));
  t.items.push_back(ButtonItem(4, "Cancel").Height(28).Width(140).SameRow());
  t.items.push_back(ButtonItem(PaletteBrowse, "Browse ...").Height(28).Width(140).SameRow());

  auto readFile = [](const Form& f) {
    return f.State(PaletteChoice).selection == kReadPaletteFile;
  };
  // The file-name field and Browse are enabled only while the read-file entry is selected, and the
  // rule is evaluated again whenever PaletteChoice changes.
  t.rules = {{PaletteFileName, -1, readFile, {PaletteChoice}},
             {PaletteBrowse, -1, readFile, {PaletteChoice}}};

  // The table keeps the selection alive.
  t.beforeOpen = [&r, palette, selection] {
    r.working = palette;
    *selection = EntryOf(palette);
    if (r.fileName.empty())
      r.fileName = MakeFileName(WorkingFolder.c_str(), "palette/jet.pal", nullptr).Get();
  };
  t.onOpen = [&r, withMapping, minimum, maximum](Form& f) {
    f.Type(PaletteFileName, r.fileName);
    if (withMapping) {
      f.Type(PaletteMappingMinimum, MappingText(minimum, -kPi, "-Pi"));
      f.Type(PaletteMappingMaximum, MappingText(maximum, kPi, "Pi"));
    }
  };
  t.onClick[PaletteChoice] = [&r, preview](Form& f) {
    const int entry = f.State(PaletteChoice).selection;
    // Picking the read-file entry by itself changes neither the working palette nor the preview;
    // only Browse or OK reads a file.
    if (entry == kReadPaletteFile) return;
    r.working = BuiltInPalette(entry);
    if (preview) preview(r.working);
  };
  t.onButton[PaletteBrowse] = [&r, preview](Form& f) {
    const NewString folder = GetDirectory(r.fileName.c_str());
    const NewString chosen =
        ThisFileSelector(f.BoxOrParent(), "Please Specify a Ascii Palette", folder.CStr(),
                         PaletteFileFilter(), FileSelectorOpen, r.fileName.c_str(), nullptr);
    // A cancelled selector, or a name that is not an existing absolute file, leaves the field, the
    // remembered name and the palette untouched.
    if (chosen.IsNull() || !IsExistingAbsoluteFile(chosen.Get())) return;
    r.fileName = chosen.Get();
    f.Type(PaletteFileName, r.fileName);
    // The name is kept and typed into the field even when reading fails, so the user sees which
    // file was refused.
    if (!ReadInto(r.working, r.fileName)) {
      f.Refuse(kReadError, kReadErrorCaption);
      return;
    }
    if (preview) preview(r.working);
  };
  // The file named in the field is remembered at every OK, read or not.
  t.checks.push_back(Custom([&r](Form& f, const Values& v) {
    // The name is stored before the choice is tested, so even an OK on a built-in palette
    // remembers the typed file.
    r.fileName = v.Text(PaletteFileName);
    if (v.Int(PaletteChoice) != kReadPaletteFile) return true;
    // A file that cannot be read makes the check end in Refuse, whose result then decides whether
    // OK goes through.
    return ReadInto(r.working, r.fileName) || f.Refuse(kReadError, kReadErrorCaption);
  }));
  return t;
}

int SelectPaletteDialog(wxWindow* parent, PalettePreview preview, Palette* palette,
                        double* mappingMinimum, double* mappingMaximum) {
  // Without a palette to write into, no dialog opens and the answer is 0.
  if (!palette) return 0;
  // The mapping fields appear only when both pointers are given; otherwise the 0.0 start values
  // are never shown.
  const bool withMapping = mappingMinimum && mappingMaximum;
  DialogTable table =
      SelectPaletteTable(SPD, *palette, withMapping, withMapping ? *mappingMinimum : 0.0,
                         withMapping ? *mappingMaximum : 0.0, std::move(preview));
  double minimum = 0.0;
  double maximum = 0.0;
  // The values are caught in locals and written to the caller only after ShowDialog reports OK, so
  // a Cancel leaves the caller's mapping values untouched.
  table.onAccept = [&minimum, &maximum, withMapping](Form&, const Values& v) {
    if (!withMapping) return;
    minimum = v.Real(PaletteMappingMinimum);
    maximum = v.Real(PaletteMappingMaximum);
  };
  // On Cancel, SPD.working may still hold the last previewed palette; the next opening's
  // beforeOpen resets it.
  if (!ShowDialog(parent, std::move(table))) return 0;
  *palette = SPD.working;
  if (withMapping) {
    *mappingMinimum = minimum;
    *mappingMaximum = maximum;
  }
  return 1;
}
