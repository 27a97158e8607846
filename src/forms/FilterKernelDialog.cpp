/*
 * Builds the filter kernel dialog over the shared record FKD and runs it. ShowKernel copies a
 * kernel into r.editing and writes its coefficients as text, centred in the 13 by 13 grid.
 * ReadKernel parses those cells back into r.editing before Save, Set Value and OK. The choice list
 * picks a predefined, remembered or new kernel through KernelOfChoice, and only OK copies the
 * edited kernel into r.remembered, which the next opening shows. FilterKernelDialog hands the
 * accepted kernel and the filter settings to the caller, and FilterOffset turns the offset into an
 * int.
 */
#include "forms/FilterKernelDialog.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "rules/FileChecks.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

// Every opening of the dialog uses this one record, so the accepted kernel and settings carry over
// to the next opening.
FilterKernelRecord FKD;

namespace {

constexpr const char* kInvalidKernelFile = "Invalid Filter Kernel File Selected";
constexpr int kSpacing = 8;
constexpr int kColumnWidth = 200;
// (200 - 8) / 2 = 96 pixels, so two buttons and the gap between them fill one column.
constexpr int kHalfColumn = (kColumnWidth - kSpacing) / 2;

// ShowKernel and ReadKernel both stop on a kernel that fails this, so the index from CellOf never
// leaves the grid.
bool FitsTheGrid(const FilterKernel& kernel) {
  return !kernel.IsEmpty() && kernel.Width() <= kKernelGridSide &&
         kernel.Height() <= kKernelGridSide;
}

// The cell of the grid at (row, column) of a kernel centred in it.
std::size_t CellOf(const FilterKernel& kernel, int row, int column) {
  // Example: a 3x3 kernel has top = left = (13 - 3) / 2 = 5, so its cell (0, 0) is grid cell 5 *
  // 13 + 5 = 70 and its cell (2, 2) is 96.
  const int top = (kKernelGridSide - kernel.Height()) / 2;
  const int left = (kKernelGridSide - kernel.Width()) / 2;
  return static_cast<std::size_t>((row + top) * kKernelGridSide + column + left);
}

std::vector<std::string> KernelNames() {
  // A name's position in this list is the entry that KernelOfChoice later receives as the
  // selection.
  return std::vector<std::string>(FilterKernelNames, FilterKernelNames + kFilterKernelChoiceCount);
}

}  // namespace

FilterKernelRecord::FilterKernelRecord() {
  remembered = FilterKernel(3, 3);
  remembered.SetAll(1.0);
  remembered.SetFactors(1.0, 9.0);
}

FilterKernel KernelOfChoice(const FilterKernelRecord& r, int entry) {
  if (entry >= 0 && entry < kPredefinedFilterKernelCount)
    return PredefinedFilterKernels()[entry]->Copy();
  if (entry == kUserDefinedKernel) return r.remembered.Copy();
  if (entry > kUserDefinedKernel && entry < kFilterKernelChoiceCount)
    return FilterKernel(2 * entry - 51, 2 * entry - 51);
  // An empty kernel makes ShowKernel do nothing, so the grid keeps the kernel it showed before.
  return FilterKernel();
}

void ShowKernel(Form& f, FilterKernelRecord& r, const FilterKernel& kernel) {
  if (!FitsTheGrid(kernel)) return;
  // The copy becomes the kernel being edited, and ReadKernel later fills it using its own size.
  r.editing = kernel.Copy();
  ItemState& grid = f.State(KernelGrid);
  // Every cell is hidden and cleared first, so a smaller kernel leaves no stale cells of a larger
  // one around it.
  grid.cellShown.assign(grid.cells.size(), false);
  for (std::string& cell : grid.cells) cell.clear();
  for (int row = 0; row < kernel.Height(); ++row)
    for (int column = 0; column < kernel.Width(); ++column) {
      const std::size_t cell = CellOf(kernel, row, column);
      grid.cellShown[cell] = true;
      grid.cells[cell] = kernel.GetValueText(row, column).CStr();
    }
  // The predefined kernels are shown, not edited.
  const bool editable = f.State(KernelChoice).selection >= kUserDefinedKernel;
  grid.editable = editable;
  f.State(KernelFactor).editable = editable;
  f.State(KernelSetValueText).enabled = editable;
  f.State(KernelSetValue).enabled = editable;
  // Factor shows the kernel's scale text, which ReadKernel gives back through SetScaleText.
  f.Type(KernelFactor, kernel.GetScaleText().CStr());
}

void ReadKernel(const Form& f, FilterKernelRecord& r) {
  FilterKernel& kernel = r.editing;
  if (!FitsTheGrid(kernel)) return;
  const ItemState& grid = f.State(KernelGrid);
  for (int row = 0; row < kernel.Height(); ++row)
    for (int column = 0; column < kernel.Width(); ++column)
      kernel[row][column] = Atod(grid.cells[CellOf(kernel, row, column)].c_str());
  kernel.SetScaleText(f.State(KernelFactor).text.c_str());
}

DialogTable FilterKernelTable(FilterKernelRecord& r) {
  DialogTable t;
  t.title = "Filter Kernel";
  t.errorCaption = "Error in Filter Kernel";
  // The dialog lays out its own OK and Cancel buttons at the end, so the shared row is turned off.
  t.okCancelRow = false;
  t.items = {
      GroupItem("Filter Mask"),
      GridItem(KernelGrid, kKernelGridSide, kKernelGridSide, 44, 4),
      GroupEndItem(),
      ChoiceItem(KernelChoice, "Filter Kernel", KernelNames())
          .Keeps(&r.kernelIndex)
          .LabelAbove()
          .Width(kColumnWidth)
          .Column(),
      TextItem(KernelFactor, "Factor").LabelColumn(6).TotalWidth(kColumnWidth).Gap(2 * kSpacing),
      TextItem(KernelRepeat, "Repeat")
          .Int(&r.repeat)
          .LabelColumn(6)
          .TotalWidth(kColumnWidth)
          .Gap(3 * kSpacing),
      TextItem(KernelOffset, "Offset")
          .Real(&r.offset, Shown::G6)
          .LabelColumn(6)
          .TotalWidth(kColumnWidth)
          .Gap(kSpacing),
      CheckItem(KernelAbsolute, "Use Absolute Value of Sum")
          .Keeps(&r.useAbsolute)
          .Gap(2 * kSpacing),
      // Its start value is always 1; it is read only by "Set Value".
      TextItem(KernelSetValueText, "").Width(kHalfColumn).Gap(4 * kSpacing),
      ButtonItem(KernelSetValue, "Set Value").Width(kHalfColumn).SameRow(),
      ButtonItem(KernelLoad, "Load Kernel").Width(kHalfColumn).Height(28).Gap(4 * kSpacing),
      ButtonItem(KernelSave, "Save Kernel").Width(kHalfColumn).Height(28).SameRow(),
      ButtonItem(1, "OK").Width(kHalfColumn).Height(28).Gap(kSpacing),
      ButtonItem(4, "Cancel").Width(kHalfColumn).Height(28).SameRow(),
  };
  // Open runs this after it has set the choice from r.kernelIndex, so ShowKernel sees that
  // selection when it decides whether the grid is editable.
  t.onOpen = [&r](Form& f) {
    f.Type(KernelSetValueText, ShowNumber(r.setValue, Shown::G6));
    ShowKernel(f, r, r.remembered);
  };
  // Edits of the grid before a change of the choice are lost.
  t.onClick[KernelChoice] = [&r](Form& f) {
    ShowKernel(f, r, KernelOfChoice(r, f.State(KernelChoice).selection));
  };
  t.onButton[KernelLoad] = [&r](Form& f) {
    NewString name;
    FilterKernel loaded(&name);
    if (loaded.IsEmpty()) {
      // An empty kernel with no name passes silently, while one with a name is refused.
      if (!name.IsEmptyText()) f.Refuse(kInvalidKernelFile);
      return;
    }
    // The grid cannot show it: refused like any other invalid kernel file.
    if (!FitsTheGrid(loaded)) {
      f.Refuse(kInvalidKernelFile);
      return;
    }
    // A loaded kernel is edited as User Defined, and the selection is set before ShowKernel so
    // that the grid becomes editable.
    f.State(KernelChoice).selection = kUserDefinedKernel;
    ShowKernel(f, r, loaded);
  };
  t.onButton[KernelSave] = [&r](Form& f) {
    // Grid edits are read first, so the file holds what the grid shows.
    ReadKernel(f, r);
    NewString name;
    const SaveResult saved =
        SaveFileCheck(f.Parent(), &name, FilterKernelSaveFilter(r.editing),
                      [&r](FILE* file, const char*) { return r.editing.Write(file); });
    // Only a failed write is reported; any other result passes silently.
    if (saved == SaveResult::WriteFailed) f.Refuse("An Error Occurred While Saving the File!");
  };
  t.onButton[KernelSetValue] = [&r](Form& f) {
    // The value is read before ReadKernel, and then every coefficient of the edited kernel takes
    // it.
    const double value = Atod(f.State(KernelSetValueText).text.c_str());
    ReadKernel(f, r);
    r.editing.SetAll(value);
    // ShowKernel assigns a copy of its argument to r.editing, so r.editing is copied out first
    // instead of being passed to it directly.
    const FilterKernel shown = r.editing.Copy();
    ShowKernel(f, r, shown);
  };
  // Repeat must be at least 1; a failed check keeps the dialog open, and onAccept does not run.
  t.checks = {IntAtLeast(KernelRepeat, 1, "Number of Iterations must be > 0.")};
  t.onAccept = [&r](Form& f, const Values&) {
    ReadKernel(f, r);
    // Only here does the edited kernel become the remembered one, so Cancel leaves r.remembered as
    // it was.
    r.remembered = r.editing.Copy();
  };
  return t;
}

int FilterKernelDialog(wxWindow* parent, FilterKernel& kernel, int* repeat, double* offset,
                       bool* useAbsolute) {
  // The table holds references to FKD, which outlives the form.
  Form form(parent, FilterKernelTable(FKD));
  // This is set before the dialog runs, so on Cancel the caller receives the remembered kernel.
  kernel = FKD.remembered.Copy();
  form.Open();
  if (!RunForm(form)) return 0;
  // After OK, onAccept has already made editing and remembered the same kernel.
  kernel = FKD.editing.Copy();
  Hand(repeat, FKD.repeat);
  Hand(offset, FKD.offset);
  // useAbsolute is an int kept by the check box, and any nonzero value counts as true.
  if (useAbsolute) *useAbsolute = FKD.useAbsolute != 0;
  return 1;
}

int FilterOffset(double offset) {
  // NaN fails every comparison, so it is tested first; the two bounds then keep the cast inside
  // the int range.
  if (std::isnan(offset)) return 0;
  if (offset >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (offset <= static_cast<double>(INT_MIN)) return INT_MIN;
  // Example: 2.9 gives 2, -2.9 gives -2, and 3e10 gives INT_MAX.
  return static_cast<int>(std::trunc(offset));
}
