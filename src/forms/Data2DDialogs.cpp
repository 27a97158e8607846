/*
 * Builds and runs three 2D parameter dialogs, each bound to a global record (RIV, Resize2DEntries,
 * RRD) that keeps what was accepted last for the next call. The substitution table builds its
 * optional fields only for the pointers the caller gives, and enable rules switch between the
 * filter group and the fixed-value group by mode; after OK only the active group's values are
 * handed. The resize dialog turns two radio indices and a mode into signed factors. The
 * fitted-ramp dialog loads its mask inside the OK check, parks it in the record and then moves it
 * to the caller.
 */
#include "forms/Data2DDialogs.h"

#include <utility>

#include "forms/FilterDialogs.h"
#include "forms/FormSeam.h"
#include "forms/MaskFileFields.h"

using namespace dialogkit;

Substitution2DRecord RIV;
Resize2DRecord Resize2DEntries;
FittedRampRecord RRD;

namespace {

// --- Substitution ------------------------------------------------------------------------------

constexpr int kSubstitutionWidth = 340;
// The labels of the fixed values take one column this many blanks wide.
constexpr int kFixedLabelColumn = 30;

// True for the mean and median modes (selections 0 and 1); used directly as the enable rule of the
// filter fields and negated for the fixed-value fields.
bool FilterMode(const Form& f) {
  return f.State(Substitution2DMode).selection != SubstituteByFixedValues;
}

// A choice that, disabled, is not read: its remembered size stands.
Item SizeChoice(int id, const char* label, int* index, int* size) {
  // Integer arithmetic gives 340 * 5 / 18 = 94 pixels for the choice.
  Item item = OddSizeChoice(id, label, index, size).LabelAbove().Width(kSubstitutionWidth * 5 / 18);
  item.readWhenDisabled = false;
  return item;
}

// Sits on the same row as the size choice before it; its width 340 * 13 / 18 = 245 fills the rest
// of the row.
Item FilterField(int id, const char* label, int* value) {
  return TextItem(id, label).Int(value).LabelAbove().SameRow().Width(
      kSubstitutionWidth * 13 / 18);
}

}  // namespace

DialogTable Substitution2DTable(Substitution2DRecord& r, const Substitution2DAsked& asked) {
  DialogTable t;
  t.title = "Substitute Invalid Values";
  t.errorCaption = "Error in Filter Kernel";
  t.items.push_back(RadioItem(Substitution2DMode, "Substitution Mode",
                              {"Substitute by Neighbourhood Mean",
                               "Substitute by Neighbourhood Median", "Substitute by Fixed Values"})
                        .Keeps(&r.mode)
                        .RememberOnClick()
                        .Width(kSubstitutionWidth));
  t.items.push_back(GroupItem("Filter Parameters").FullWidth());
  t.items.push_back(SizeChoice(Substitution2DWidth, "Filter Width ", &r.widthIndex, &r.width));
  // The iterations and minimum fields exist only when the caller gave their pointers, as told by
  // asked.
  if (asked.iterations)
    t.items.push_back(FilterField(Substitution2DIterations, "Iterations ", &r.iterations));
  t.items.push_back(SizeChoice(Substitution2DHeight, "Filter Height", &r.heightIndex, &r.height));
  if (asked.minimum)
    t.items.push_back(
        FilterField(Substitution2DMinimum, "Minimum Number of Valid Neighbours ", &r.minimum));
  t.items.push_back(GroupEndItem());
  t.items.push_back(GroupItem("Fixed Value Substitution").FullWidth());
  const char* const labels[3] = {"Substitution for  \"+Infinity\"   ",
                                 "Substitution for  \"-Infinity\"   ",
                                 "Substitution for  \"Not a Number\""};
  const int ids[3] = {Substitution2DPlus, Substitution2DMinus, Substitution2DNaN};
  // A fixed-value field is built only for a value pointer the caller gave.
  for (int i = 0; i < 3; ++i)
    if (asked.values[i])
      t.items.push_back(TextItem(ids[i], labels[i])
                            .Words(&r.texts[i])
                            .Real(&r.values[i], Shown::G)
                            .LabelColumn(kFixedLabelColumn));
  t.items.push_back(GroupEndItem());
  t.okRowGap = 8 + 5;
  // The complement of FilterMode, so at any selection exactly one of the two groups is enabled.
  const auto fixed = [](const Form& f) { return !FilterMode(f); };
  for (int id : {Substitution2DWidth, Substitution2DHeight, Substitution2DIterations,
                 Substitution2DMinimum})
    t.rules.push_back({id, -1, FilterMode, {Substitution2DMode}});
  for (int id : ids) t.rules.push_back({id, -1, fixed, {Substitution2DMode}});
  // The filter fields are read (and checked) in the filter modes only: a
  // disabled field is not read, so the fixed-value mode checks nothing.
  t.checks = {IntAtLeast(Substitution2DIterations, 1, "Number of Iterations must be > 0.")};
  // The neighbour checks, which compare the minimum with the width and height choices, are
  // appended after the iteration check.
  for (Check& check :
       ValidNeighbourChecks(Substitution2DMinimum, Substitution2DWidth, Substitution2DHeight))
    t.checks.push_back(std::move(check));
  return t;
}

int SubstituteInvalidValuesDialog(wxWindow* parent, double* forPlusInfinity,
                                  double* forMinusInfinity, double* forNaN, int* filterWidth,
                                  int* filterHeight, int* iterations, int* minimumValid,
                                  int* mode) {
  Substitution2DRecord& r = RIV;
  // Every flag of asked starts true; each is set from whether its pointer is non-null, so a null
  // pointer drops its field from the table.
  Substitution2DAsked asked;
  asked.values[0] = forPlusInfinity != nullptr;
  asked.values[1] = forMinusInfinity != nullptr;
  asked.values[2] = forNaN != nullptr;
  asked.iterations = iterations != nullptr;
  asked.minimum = minimumValid != nullptr;
  if (!ShowDialog(parent, Substitution2DTable(r, asked))) return 0;
  Hand(mode, r.mode);
  // Only the group of the accepted mode is handed: in mode 2 the three values, else the four
  // filter parameters; the other group's pointers keep their contents.
  if (r.mode == SubstituteByFixedValues) {
    Hand(forPlusInfinity, r.values[0]);
    Hand(forMinusInfinity, r.values[1]);
    Hand(forNaN, r.values[2]);
  } else {
    Hand(iterations, r.iterations);
    Hand(minimumValid, r.minimum);
    Hand(filterWidth, r.width);
    Hand(filterHeight, r.height);
  }
  return 1;
}

// --- Resize ------------------------------------------------------------------------------------

DialogTable Resize2DTable(Resize2DRecord& r) {
  // Radio index i stands for factor i + 1, so these five labels cover the factors 1 to 5.
  const std::vector<std::string> factors = {" 1", " 2", " 3", " 4", " 5"};
  DialogTable t;
  t.title = "Resize 2D Data";
  t.items = {
      RadioItem(Resize2DMode, "Resize Mode",
                {"  Enlarge  (Zoom in by f:1)   ", "  Shrink  (Zoom out by 1:f)"})
          .Keeps(&r.mode),
      RadioItem(Resize2DHorizontal, "Horizontal Factor", factors)
          .Keeps(&r.horizontalIndex)
          .RadioRows(1),
      RadioItem(Resize2DVertical, "Vertical Factor", factors).Keeps(&r.verticalIndex).RadioRows(1),
  };
  return t;
}

int Resize2DDataDialog(wxWindow* parent, int* factorX, int* factorY) {
  Resize2DRecord& r = Resize2DEntries;
  if (!ShowDialog(parent, Resize2DTable(r))) return 0;
  // Shrinking negates both factors: shrink with horizontal index 2 and vertical index 0 hands -3
  // and -1, enlarge with the same indices 3 and 1.
  const int sign = r.mode == 1 ? -1 : 1;
  Hand(factorX, sign * (r.horizontalIndex + 1));
  Hand(factorY, sign * (r.verticalIndex + 1));
  return 1;
}

// --- Fit mask of a fitted ramp -----------------------------------------------------------------

DialogTable FittedRampTable(FittedRampRecord& r, int width, int height) {
  DialogTable t;
  t.title = "Remove Fitted Ramp";
  t.errorCaption = "Error in Remove Fitted Ramp Dialog";
  AddMaskField(t, FittedRampMask, "Fit Mask", 420, FittedRampBrowse);
  BrowseForMask(t, FittedRampBrowse, FittedRampMask, "Please Specify a Fit Mask File",
                &r.fileName);
  // At open the field shows the file of the last accepted mask from the record.
  t.onOpen = [&r](Form& f) { f.State(FittedRampMask).text = r.fileName; };
  // The check loads the mask from the typed name; the name the loader actually used is stored as
  // the next start text, and the mask is moved into the record only after both tests pass. A
  // refused OK leaves the record's file name unchanged.
  t.checks = {Custom([&r, width, height](Form& f, const Values& v) {
    std::string used;
    ByteArray mask = LoadMaskFile(v.Text(FittedRampMask), &used, true);
    if (mask.IsEmpty()) return f.Refuse("Fit Mask File is not Valid");
    // Counts set bits over the rectangle 0,0 to width-1,height-1 of a width x height field; a
    // negative count is refused as no overlap.
    if (mask.CountSetBits(0, 0, width - 1, height - 1, width, height) < 0)
      return f.Refuse("No Overlap with Mask");
    r.fileName = used;
    r.mask = std::move(mask);
    return true;
  })};
  return t;
}

int RemoveFittedRampDialog(wxWindow* parent, ByteArray* mask, int width, int height) {
  FittedRampRecord& r = RRD;
  // The mask reaches the caller only when the dialog was accepted and a target pointer was given.
  const bool accepted = ShowDialog(parent, FittedRampTable(r, width, height));
  if (accepted && mask) *mask = std::move(r.mask);
  // Reset on every path, so the loaded bytes never stay in the global record between calls.
  r.mask = ByteArray();
  return accepted ? 1 : 0;
}
