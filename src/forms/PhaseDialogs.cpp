/*
 * Builds three small dialogs as dialogkit tables and shows them. Each dialog function builds its
 * table from a global record (SPS, UID or PHOD), and the order dialog also uses a per-call
 * DetermineOrdersCall; it then calls ShowDialog. Values are copied out through Hand only when
 * ShowDialog returns true; a false return gives 0. The tables bind their items to record fields by
 * reference, so the records hold whatever they contain when the next call builds its table. Checks
 * run at OK and refuse through Form::Refuse.
 */
#include "forms/PhaseDialogs.h"

#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "forms/FilterDialogs.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

// These global records outlive every call, and the tables below hold references to them.
SpatialPhaseShiftingRecord SPS;
DetermineOrdersRecord UID;
PhaseOfDifferenceRecord PHOD;

namespace {

// The single spacing unit: the first row's indent is two of it, and the OK row gap and the
// half-width fields are derived from it.
constexpr int kSpacing = 8;

}  // namespace

// --- Spatial phase shifting -----------------------------------------------------------

DialogTable SpatialPhaseShiftingTable(SpatialPhaseShiftingRecord& r) {
  DialogTable t;
  t.title = "Spatial Phase Shifting";
  t.errorCaption = "Phase-Shift: Mask";
  // Two rows of 300 pixels, label and field, indented by two spacings; the
  // labels take one column 28 characters wide.
  t.items.push_back(TextItem(SpatialVisibility, "Minimal Required Visibilility (%)")
                        .Real(&r.minVisibility, Shown::G)
                        .LabelColumn(28)
                        .TotalWidth(300)
                        .Column(2 * kSpacing));
  t.items.push_back(TextItem(SpatialImaxImin, "Minimal Value for Imax-Imin")
                        .Int(&r.minImaxImin)
                        .LabelColumn(28)
                        .TotalWidth(300));
  t.items.push_back(BlankItem());
  t.okRowGap = kSpacing;
  // Both values are tested, and each refusal shown, before the box stays
  // open.
  t.checks.push_back(Custom([](Form& f, const Values& v) {
    // The refusal's result is stored rather than returned at once, so the Imax-Imin test still
    // runs after a bad visibility.
    bool passed = true;
    const double visibility = v.Real(SpatialVisibility);
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    if (!(visibility >= 0.0 && visibility <= 100.0))
      passed = f.Refuse("The Minimal Visibility must be in the Range 0-100%", nullptr,
                        SpatialVisibility);
    // Only negative values are refused here; 0 passes.
    if (v.Int(SpatialImaxImin) < 0)
      passed = f.Refuse("The Minimal Value for Imax-Imin must be > 0", nullptr, SpatialImaxImin);
    return passed;
  }));
  return t;
}

int SpatialPhaseShiftingDialog(wxWindow* parent, double* minVisibility, int* minImaxImin) {
  // Cancel returns before any Hand call, so the caller's outputs keep their values.
  if (!ShowDialog(parent, SpatialPhaseShiftingTable(SPS))) return 0;
  Hand(minVisibility, SPS.minVisibility);
  Hand(minImaxImin, SPS.minImaxImin);
  return 1;
}

// --- Determine orders -------------------------------------------------------------------

DialogTable DetermineOrdersTable(DetermineOrdersRecord& r, DetermineOrdersCall& call) {
  DialogTable t;
  // The title follows the zero-phase x request only; a zero-phase y alone keeps "Determine
  // Orders".
  t.title = call.withZeroX ? "Unwrap with Step Function" : "Determine Orders";
  t.errorCaption = "Invalid Point";
  auto row = [](int id, const char* label) { return TextItem(id, label).TotalWidth(200); };
  // The jump row is bound to both the typed text and its parsed value.
  t.items.push_back(row(OrdersJump, "Phase  Jump    ").Words(&r.jumpText).Real(&r.jump, Shown::G));
  t.items.push_back(row(OrdersStartX, "Unwrap Start  x").Int(&call.startX));
  t.items.push_back(row(OrdersStartY, "Unwrap Start  y").Int(&call.startY));
  // The zero-phase rows exist only when the caller passed the matching pointer, but their checks
  // below are added regardless.
  if (call.withZeroX) t.items.push_back(row(OrdersZeroX, "Zero Phase  x  ").Int(&call.zeroX));
  if (call.withZeroY) t.items.push_back(row(OrdersZeroY, "Zero Phase  y  ").Int(&call.zeroY));
  // With kSpacing at 8, this gap comes out as -3.
  t.okRowGap = 5 - kSpacing;

  // Each coordinate is a pixel of the field; a row that is not shown reads
  // as 0.
  struct Coordinate {
    int id;
    const char* name;
    bool horizontal;
  };
  // horizontal picks the limit: x coordinates are tested against width, and y coordinates against
  // height.
  const Coordinate coordinates[] = {
      {OrdersStartX, "Unwrap Start x", true},
      {OrdersStartY, "Unwrap Start y", false},
      {OrdersZeroX, "Zero Phase x", true},
      {OrdersZeroY, "Zero Phase y", false},
  };
  for (const Coordinate& c : coordinates) {
    // c is copied into each closure because the loop variable changes. call is captured by
    // reference, so the table must not outlive DetermineOrdersDialog's local call.
    t.checks.push_back(Custom([c, &call](Form& f, const Values& v) {
      // A row that was not shown reads as 0, which passes whenever its limit is at least 1.
      const int value = v.WasRead(c.id) ? v.Int(c.id) : 0;
      const int limit = c.horizontal ? call.width : call.height;
      // Example with width 512: values 0 to 511 pass, and 512 is refused with "must be >= 0 and <=
      // 511". A width or height of 0 refuses every value, even the 0 of a hidden row.
      if (value >= 0 && value < limit) return true;
      return f.Refuse(FillIn("Value of %s must be >= 0 and <= %d", {c.name, ShowInt(limit - 1)}));
    }));
  }
  return t;
}

int DetermineOrdersDialog(wxWindow* parent, int* startX, int* startY, double* jump, int* zeroX,
                          int* zeroY, int width, int height) {
  DetermineOrdersCall call;
  // A null input pointer starts its row at 0.
  call.startX = startX ? *startX : 0;
  call.startY = startY ? *startY : 0;
  // Whether each zero pointer is null decides which zero-phase rows appear and which title is
  // used.
  call.withZeroX = zeroX != nullptr;
  call.withZeroY = zeroY != nullptr;
  call.zeroX = zeroX ? *zeroX : 0;
  call.zeroY = zeroY ? *zeroY : 0;
  call.width = width;
  call.height = height;
  // The jump goes to the global UID, so it carries over to the next call; the coordinates live
  // only in this call.
  if (!ShowDialog(parent, DetermineOrdersTable(UID, call))) return 0;
  Hand(startX, call.startX);
  Hand(startY, call.startY);
  Hand(jump, UID.jump);
  Hand(zeroX, call.zeroX);
  Hand(zeroY, call.zeroY);
  return 1;
}

// --- Speckle phase-of-difference filter options -------------------------------------------

std::vector<std::string> TemporalMethodLabels() {
  std::vector<std::string> labels;
  // Each command id in PhaseShiftMethodList gives one label, in list order. An id that FindCommand
  // does not know gets an empty label, so the indices still line up with the list.
  for (int id : PhaseShiftMethodList()) {
    const CommandEntry* entry = FindCommand(id);
    labels.push_back(entry ? LabelWithoutMnemonics(entry->label) : std::string());
  }
  return labels;
}

namespace {

// A label counts as Carre when it contains "Carre". An index outside the list, including a
// negative one, is never Carre.
bool IsCarre(const std::vector<std::string>& labels, int index) {
  return index >= 0 && index < static_cast<int>(labels.size()) &&
         labels[index].find("Carre") != std::string::npos;
}


// The items that the filter mode switches.
constexpr int kFilterItems[] = {DifferenceWidth, DifferenceHeight, DifferenceRepeats,
                                DifferenceIterations};

}  // namespace

DialogTable PhaseOfDifferenceTable(PhaseOfDifferenceRecord& r, int mode, bool inFilePool) {
  // The four-frame speckle command is the reference-field case; any other mode, including 0 from a
  // null pointer, takes the phase-of-difference path.
  const bool referenceField = mode == kCmdPhaseShiftSpeckle4Frame;
  // Computed once and captured by value in the closures below, so they remain usable after this
  // function returns.
  const std::vector<std::string> methods = TemporalMethodLabels();
  constexpr int kWidth = 340;
  // 170 - 8 = 162 pixels, so the two half-width fields of a row and their gap fit within 340.
  constexpr int kHalf = kWidth / 2 - kSpacing;

  DialogTable t;
  t.title = referenceField ? "Filter Options for Reference Phase Field"
                           : "Speckle Phase-Of-Difference Filter Options";
  t.okLabel = "Continue ->";
  t.items.push_back(ChoiceItem(DifferenceMethod, "Phase Shift Mode   ", methods)
                        .Keeps(&r.startSelection)
                        .TotalWidth(kWidth));
  t.items.push_back(RadioItem(DifferenceFilterMode, "Filter Mode",
                              {"  Convolution with Unit Kernel (Neighbourhood Mean)                   ",
                               "  Convolution with User Kernel"})
                        .Keeps(&r.filterMode)
                        .RememberOnClick()
                        .Width(kWidth));
  t.items.push_back(
      OddSizeChoice(DifferenceWidth, "Filter Width    ", &r.widthIndex, &r.filterWidth)
          .TotalWidth(kHalf));
  t.items.push_back(
      OddSizeChoice(DifferenceHeight, "Filter Height   ", &r.heightIndex, &r.filterHeight)
          .TotalWidth(kHalf)
          .SameRow());
  t.items.push_back(TextItem(DifferenceRepeats, "Filter Repeats")
                        .Int(&r.repeats)
                        .ReadWhenDisabled()
                        .TotalWidth(kHalf));
  t.items.push_back(TextItem(DifferenceIterations, "Iterations       ")
                        .Int(&r.iterations)
                        .ReadWhenDisabled()
                        .TotalWidth(kHalf)
                        .SameRow());
  // This row exists only in a file-pool run, and the dialog function hands out its value only
  // then.
  if (inFilePool)
    t.items.push_back(RadioItem(DifferenceFilePoolMode, "File Pool Mode",
                                {"  Phase Stepped Reference Interferograms are at Top",
                                 "  Phase Stepped Reference Interferograms are at Bottom",
                                 "  File Pool Includes Subtraction Fringe Interferograms"})
                          .Keeps(&r.filePoolMode)
                          .Width(kWidth));

  // Carre allows one pass only: with it remembered the iterations open as
  // 1 and disabled. The filter mode's enabling is not applied at the
  // opening.
  t.beforeOpen = [&r, methods] {
    // Writes 1 into the record itself, not just the field, before the form opens.
    if (IsCarre(methods, r.startSelection)) r.iterations = 1;
  };
  t.onOpen = [&r, methods, referenceField](Form& f) {
    if (IsCarre(methods, r.startSelection)) f.State(DifferenceIterations).enabled = false;
    // The method choice is disabled for the reference field, whose method is fixed by the command.
    if (referenceField) f.State(DifferenceMethod).enabled = false;
  };
  t.onClick[DifferenceMethod] = [methods](Form& f) {
    // Re-evaluated on every method click, so moving off Carre re-enables the iterations.
    f.State(DifferenceIterations).enabled = !IsCarre(methods, f.State(DifferenceMethod).selection);
  };
  t.onClick[DifferenceFilterMode] = [](Form& f) {
    const bool unitKernel = f.State(DifferenceFilterMode).selection == 0;
    // Iterations is among the four items, so whichever of the two click handlers ran last decides
    // its state.
    for (int id : kFilterItems) f.State(id).enabled = unitKernel;
  };
  t.checks = {
      Require(DifferenceRepeats, [](const Values& v) { return v.Int(DifferenceRepeats) >= 1; },
              "At least 1 Filter Turn would make Sense", "Error in Filter Repeats"),
      Require(DifferenceIterations, [](const Values& v) { return v.Int(DifferenceIterations) >= 1; },
              "At least 1 Phaser Reconstruction Iteration would make Sense",
              "Error in Iteration Number"),
  };
  // The chosen method is remembered as the next opening's selection too; the
  // reference field's disabled choice is not read.
  t.onAccept = [&r, referenceField](Form&, const Values& v) {
    // For the reference field, chosenMode keeps its previous value, and the dialog function does
    // not write *mode then.
    if (!referenceField) r.chosenMode = v.Int(DifferenceMethod);
  };
  return t;
}

int PhaseOfDifferenceFilterDialog(wxWindow* parent, bool inFilePool, int* mode, int* repeats,
                                  int* filterWidth, int* filterHeight, int* filterMode,
                                  int* iterations, int* filePoolMode) {
  // A null mode pointer reads as command 0, which takes the phase-of-difference path.
  const int command = mode ? *mode : 0;
  if (!ShowDialog(parent, PhaseOfDifferenceTable(PHOD, command, inFilePool))) return 0;
  const PhaseOfDifferenceRecord& r = PHOD;
  if (command != kCmdPhaseShiftSpeckle4Frame) Hand(mode, r.chosenMode);
  Hand(repeats, r.repeats);
  Hand(filterWidth, r.filterWidth);
  Hand(filterHeight, r.filterHeight);
  Hand(filterMode, r.filterMode);
  Hand(iterations, r.iterations);
  // Outside a file pool, filePoolMode is left untouched, since its row was never shown.
  if (inFilePool) Hand(filePoolMode, r.filePoolMode);
  return 1;
}
