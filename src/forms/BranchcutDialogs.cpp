/*
 * Builds the parameter dialogs of three branch-cut unwrapping methods over the global records BCL,
 * BCG and BCN, which keep accepted values between openings. Every table gets the same error
 * caption from Family, the same labelled fields, the same three check boxes from AddCheckBoxes and
 * the shared substitute check; the nearest-neighbour table also fits its scan start to the data
 * size when it opens. Each dialog function shows its table and, only after OK, hands the record's
 * values out, the common four through HandFamily. BranchcutChoiceDialog picks the dialog by method
 * and turns the integer flags into the bools of a BranchcutChoice.
 */
#include "data/MathConstants.h"
#include "forms/BranchcutDialogs.h"

#include "forms/FormSeam.h"

using namespace dialogkit;

// One record per dialog for the whole run; a table holds addresses into it, so each must outlive
// its table.
BranchcutLocalRecord BCL;
BranchcutGlobalRecord BCG;
BranchcutNearestRecord BCN;

namespace {
constexpr int kLabelColumn = 24;
constexpr const char* kCaption = "Error in Branchcut Unwrap";

// The part shared by all three tables: title and error caption.
DialogTable Family(const char* title) {
  DialogTable table;
  table.title = title;
  table.errorCaption = kCaption;
  return table;
}

// Each dialog passes one width for all its fields, so they line up.
Item Field(int id, const char* label, int totalWidth) {
  return TextItem(id, label).LabelColumn(kLabelColumn).TotalWidth(totalWidth);
}

// The three check boxes of the family, in their order; in a file-pool run
// the two that would open extra windows are disabled.
template <class Record>
void AddCheckBoxes(DialogTable& table, Record& r, bool inFilePool) {
  // Appended after the fields in each table, so the boxes follow them, in the order invalid,
  // residues, mask.
  table.items.push_back(
      CheckItem(BranchcutSetInvalid, "Set Branchcuts to Invalid").Keeps(&r.setInvalid));
  table.items.push_back(
      CheckItem(BranchcutShowResidues, "Show Residues in Extra Image").Keeps(&r.showResidues));
  table.items.push_back(
      CheckItem(BranchcutCreateMask, "Create Mask to Show Branchcuts").Keeps(&r.createMask));
  if (inFilePool) {
    // An always-false predicate that follows no item keeps the box off for the whole opening.
    table.rules.push_back({BranchcutShowResidues, -1, [](const Form&) { return false; }, {}});
    table.rules.push_back({BranchcutCreateMask, -1, [](const Form&) { return false; }, {}});
  }
}

// Shared by all three tables; refuses a substitute outside -pi to +pi.
Check SubstituteCheck() {
  return RealWithin(BranchcutSubstitute, -kPi, kPi,
                    "The Substitution Value for Invalids must be between -Pi and +Pi");
}

Check CostFactorCheck() {
  return IntAtLeast(BranchcutCostFactor, 1, "The Cost Factor for Connection to Border Must be >0");
}

// The values every member of the family hands back.
template <class Record>
void HandFamily(const Record& r, double* substitute, int* setInvalid, int* createMask,
                int* showResidues) {
  // Writes the four outputs all three dialogs share.
  Hand(substitute, r.substitute);
  Hand(setInvalid, r.setInvalid);
  Hand(createMask, r.createMask);
  Hand(showResidues, r.showResidues);
}

// The text for a button without a handler; the local dialog has its own, the other two share the
// second.
constexpr const char* kStrayLocal = "\n BC Local Button Callback Error";
constexpr const char* kStrayOther = "\n BCUnwrap Global Button Callback error";

}  // namespace

DialogTable BranchcutLocalTable(BranchcutLocalRecord& r, bool inFilePool) {
  DialogTable table = Family("Branchcut: Local Minimum Cost Matching");
  table.strayButtonLine = kStrayLocal;
  constexpr int w = 290;
  table.items = {
      Field(BranchcutSubstitute, "Invalids Substitute", w).Real(&r.substitute, Shown::G6),
      Field(BranchcutPartners, "Number of Partners", w).Int(&r.partners),
      Field(BranchcutCostFactor, "Border-Costfactor", w).Int(&r.costFactor),
  };
  // Called after the fields are set, since it appends to the item list.
  AddCheckBoxes(table, r, inFilePool);
  table.checks = {
      IntAtLeast(BranchcutPartners, 1, "The Number of Partners to Scan for Must be >0"),
      CostFactorCheck(),
      SubstituteCheck(),
  };
  return table;
}

DialogTable BranchcutGlobalTable(BranchcutGlobalRecord& r, bool inFilePool) {
  DialogTable table = Family("Branchcut: Minimum Cost Matching");
  table.strayButtonLine = kStrayOther;
  constexpr int w = 310;
  table.items = {
      Field(BranchcutSubstitute, "Invalids Substitute ", w).Real(&r.substitute, Shown::G6),
      Field(BranchcutCostFactor, "Border-Costfactor ", w).Int(&r.costFactor),
      RadioItem(BranchcutReductionMode, "Border Reduction Mode",
                {"Keep Borderpixels within Neighbourhood of any Residuum",
                 "Keep Nearest Borderpixels to any Residuum", "Keep all Borderpixels"})
          .Keeps(&r.reductionMode)
          .Width(w),
      // Read, checked and stored only while the mode is 0.
      Field(BranchcutNeighbours, "Number of Neighbours ", w).Int(&r.neighbours),
  };
  AddCheckBoxes(table, r, inFilePool);
  // The neighbour count applies only to reduction mode 0 and follows the radio choice.
  table.rules.push_back(
      {BranchcutNeighbours,
       -1,
       [](const Form& f) { return f.State(BranchcutReductionMode).selection == 0; },
       {BranchcutReductionMode}});
  table.checks = {
      CostFactorCheck(),
      SubstituteCheck(),
      IntAtLeast(BranchcutNeighbours, 1, "The Number of Border Pixels to Scan for Must be >0"),
  };
  return table;
}

DialogTable BranchcutNearestTable(BranchcutNearestRecord& r, int width, int height, int points,
                                  bool inFilePool) {
  DialogTable table = Family("Branchcut: Nearest Neighbour");
  table.strayButtonLine = kStrayOther;
  constexpr int w = 260;
  // A remembered start outside the data starts at 0.
  auto fitStart = [&r] {
    // With width 100 a remembered scanX of 150 becomes 0 while 99 is kept; negative values are
    // left for the check to refuse.
    if (r.scanX > r.width - 1) r.scanX = 0;
    if (r.scanY > r.height - 1) r.scanY = 0;
  };
  // The size is stored before fitStart runs, because fitStart reads r.width and r.height.
  table.beforeOpen = [&r, width, height, points, fitStart] {
    r.width = width;
    r.height = height;
    // Fewer than two points give no last point, so the choice is cleared; the rule below also
    // disables its box.
    if (points < 2) r.lastPoint = 0;
    // A remembered last-point choice leaves the coordinates unfitted, since their fields are
    // disabled then.
    if (r.lastPoint == 0) fitStart();
  };
  table.items = {
      Field(BranchcutSubstitute, "Invalids Substitute ", w).Real(&r.substitute, Shown::G6),
      CheckItem(BranchcutLastPoint, "Scan-Startpoint is Last in Multiple Points Selection")
          .Keeps(&r.lastPoint),
      // Read, checked and stored only while the start is not the last point.
      Field(BranchcutScanX, "Scan Start X ", w).Int(&r.scanX),
      Field(BranchcutScanY, "Scan Start Y ", w).Int(&r.scanY),
  };
  AddCheckBoxes(table, r, inFilePool);
  // The coordinate fields follow the last-point box and count only while it is unchecked.
  auto typedStart = [](const Form& f) { return !f.State(BranchcutLastPoint).checked; };
  table.rules.push_back(
      {BranchcutLastPoint, -1, [points](const Form&) { return points >= 2; }, {}});
  table.rules.push_back({BranchcutScanX, -1, typedStart, {BranchcutLastPoint}});
  table.rules.push_back({BranchcutScanY, -1, typedStart, {BranchcutLastPoint}});
  // Unchecking shows the remembered start again (fitted to the data); what
  // was typed there before is replaced.
  table.onClick[BranchcutLastPoint] = [&r, fitStart](Form& f) {
    // Checking the box leaves the coordinate fields as they stand.
    if (f.State(BranchcutLastPoint).checked) return;
    fitStart();
    f.Type(BranchcutScanX, ShowInt(r.scanX));
    f.Type(BranchcutScanY, ShowInt(r.scanY));
  };
  table.checks = {
      SubstituteCheck(),
      Require(
          BranchcutScanX,
          [width](const Values& v) {
            // With width 512, x from 0 to 511 passes; the y check works the same with height.
            return v.Int(BranchcutScanX) >= 0 && v.Int(BranchcutScanX) <= width - 1;
          },
          MessageText([width](const Values&) {
            return FillIn("Scan Start Point Coordinate x must be >0 and <%d", {ShowInt(width)});
          })),
      Require(
          BranchcutScanY,
          [height](const Values& v) {
            return v.Int(BranchcutScanY) >= 0 && v.Int(BranchcutScanY) <= height - 1;
          },
          MessageText([height](const Values&) {
            return FillIn("Scan Start Point Coordinate y must be >0 and <%d", {ShowInt(height)});
          })),
  };
  return table;
}

int BranchcutLocalDialog(wxWindow* parent, double* substitute, int* partners, int* costFactor,
                         int* setInvalid, int* createMask, int* showResidues, bool inFilePool) {
  // Cancel returns before any output is written; the same holds for the other two dialogs.
  if (!ShowDialog(parent, BranchcutLocalTable(BCL, inFilePool))) return 0;
  Hand(partners, BCL.partners);
  Hand(costFactor, BCL.costFactor);
  HandFamily(BCL, substitute, setInvalid, createMask, showResidues);
  return 1;
}

int BranchcutGlobalDialog(wxWindow* parent, double* substitute, int* costFactor, int* reductionMode,
                          int* neighbours, int* setInvalid, int* createMask, int* showResidues,
                          bool inFilePool) {
  if (!ShowDialog(parent, BranchcutGlobalTable(BCG, inFilePool))) return 0;
  Hand(costFactor, BCG.costFactor);
  Hand(reductionMode, BCG.reductionMode);
  Hand(neighbours, BCG.neighbours);
  HandFamily(BCG, substitute, setInvalid, createMask, showResidues);
  return 1;
}

int BranchcutNearestDialog(wxWindow* parent, double* substitute, int* lastPoint, int* scanX,
                           int* scanY, int* setInvalid, int* createMask, int* showResidues,
                           int width, int height, int points, bool inFilePool) {
  if (!ShowDialog(parent, BranchcutNearestTable(BCN, width, height, points, inFilePool))) return 0;
  Hand(lastPoint, BCN.lastPoint);
  Hand(scanX, BCN.scanX);
  Hand(scanY, BCN.scanY);
  HandFamily(BCN, substitute, setInvalid, createMask, showResidues);
  return 1;
}

int BranchcutChoiceDialog(wxWindow* parent, int width, int height, int points, bool inFilePool,
                          BranchcutChoice* c, bool* lastPoint) {
  // The flags start at 0; last stays 0 unless the nearest-neighbour dialog sets it.
  int setInvalid = 0, createMask = 0, showResidues = 0, last = 0;
  switch (c->method) {
    case UnwrapLocalMinimumCostMatching:
      // The dialogs write straight into c's fields, and only after OK.
      if (!BranchcutLocalDialog(parent, &c->substitute, &c->partners, &c->costFactor, &setInvalid,
                                &createMask, &showResidues, inFilePool))
        return 0;
      break;
    case UnwrapMinimumCostMatching:
      if (!BranchcutGlobalDialog(parent, &c->substitute, &c->costFactor, &c->reductionMode,
                                 &c->neighbours, &setInvalid, &createMask, &showResidues,
                                 inFilePool))
        return 0;
      break;
    case UnwrapNearestNeighbour:
      if (!BranchcutNearestDialog(parent, &c->substitute, &last, &c->scanX, &c->scanY, &setInvalid,
                                  &createMask, &showResidues, width, height, points, inFilePool))
        return 0;
      break;
    // A method with no branch-cut dialog returns 0 without touching c or lastPoint.
    default:
      return 0;
  }
  // Only the nearest-neighbour dialog can make this true.
  Hand(lastPoint, last != 0);
  // The cuts are unwrapped only when "Set Branchcuts to Invalid" stayed unchecked.
  c->unwrapCuts = setInvalid == 0;
  c->residues = showResidues != 0;
  c->cutMask = createMask != 0;
  return 1;
}
