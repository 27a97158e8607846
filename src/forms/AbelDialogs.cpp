/*
 * Builds and runs the four Abel-inversion parameter dialogs as DialogTables: items bound to a
 * record, checks run on the entered values, and open and accept hooks. Each dialog function turns
 * its pointer arguments into an AbelDialogCall and builds the table from the shared record and
 * that call. It then shows the table and, on OK, hands the record's values and the accepted
 * coordinates back through the pointers. The records are globals, so values accepted in one call
 * are what the next call shows. Coordinates never enter a record; they travel only through the
 * call, filled in by onOpen and read back by onAccept.
 */
#include "forms/AbelDialogs.h"

#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

// One record per dialog for the whole run. Table items are bound to its fields, and the dialog
// functions read it after OK.
AbelFInterpolationRecord AbelFInterpolationEntries;
AbelFourierRecord AbelFourierEntries;
AbelBackusGilbertRecord AbelBackusGilbertEntries;
AbelRadialRecord AbelRadialEntries;

namespace {

constexpr const char* kErrorCaption = "Error in Abel Inversion";
constexpr int kFieldWidth = 290;
// The extra line spacing above the show check boxes.
constexpr int kShowGroupGap = 20;
constexpr int kMaxFourierOrder = 40;

// Every value field gets the same width; only the label column differs per dialog, so that
// dialog's labels line up.
Item Field(int id, const char* label, int labelColumn) {
  return TextItem(id, label).LabelColumn(labelColumn).Width(kFieldWidth);
}

// The coordinate fields of one call (when asked for), after the value
// fields.
void AddCoordinates(DialogTable& t, const AbelDialogCall& call, int labelColumn) {
  // The coordinate fields are integer items bound to no record, which is why coordinates are not
  // remembered.
  if (!call.coordinates) return;
  t.items.push_back(Field(AbelLeftItem, "Left Coordinate", labelColumn).ReadsInt());
  t.items.push_back(Field(AbelCentreItem, "Center Coordinate", labelColumn).ReadsInt());
}

// The coordinates' two checks against twice the centre passed in.
void AddCoordinateChecks(DialogTable& t, const AbelDialogCall& call) {
  if (!call.coordinates) return;
  // The bound comes from the caller's centre when the table is built, not from the field. With
  // centre 100, left must lie in [0, 200) and the centre in (left, 200].
  const int bound = 2 * call.centre;
  t.checks.push_back(Require(
      AbelLeftItem,
      [bound](const Values& v) { return v.Int(AbelLeftItem) >= 0 && v.Int(AbelLeftItem) < bound; },
      MessageText([bound](const Values&) {
        return FillIn("Left Coordinate must be >= 0 and < %d", {ShowInt(bound)});
      })));
  t.checks.push_back(Require(
      AbelCentreItem,
      [bound](const Values& v) {
        // The centre is compared with the left value as entered, so moving left up can make an
        // unchanged centre fail.
        return v.Int(AbelCentreItem) > v.Int(AbelLeftItem) && v.Int(AbelCentreItem) <= bound;
      },
      MessageText([bound](const Values& v) {
        return FillIn("Center Coordinate must be > %d and <= %d",
                      {ShowInt(v.Int(AbelLeftItem)), ShowInt(bound)});
      })));
}

// The check boxes whose flags the caller asked for, each remembered at the
// click; a gap stands before the group.
void AddShowFlags(DialogTable& t, const AbelDialogCall& call, AbelShowFlags& flags) {
  struct Box {
    bool wanted;
    int id;
    const char* label;
    int* flag;
  };
  const Box boxes[] = {
      {call.integral, AbelShowIntegralItem, "Show Integral of Reconstructed Data", &flags.integral},
      {call.deviation, AbelShowDeviationItem, "Show Deviation from Input Data", &flags.deviation},
      {call.field2D, AbelShow2DItem, "Show Radial Symmetric 2D-Data", &flags.field2D},
  };
  // Only the first box actually shown gets the gap; with the integral box absent, the deviation
  // box carries it.
  bool first = true;
  for (const Box& box : boxes) {
    if (!box.wanted) continue;
    // Keeps binds the box to its record flag, and RememberOnClick stores each click at once.
    Item item = CheckItem(box.id, box.label).Keeps(box.flag).RememberOnClick();
    if (first) item.Gap(kShowGroupGap);
    first = false;
    t.items.push_back(item);
  }
}

// An accepted call's coordinates go back to the call.
void TakeCoordinates(AbelDialogCall& call, const Values& v) {
  if (!call.coordinates) return;
  call.left = v.Int(AbelLeftItem);
  call.centre = v.Int(AbelCentreItem);
}

// The opening shows the caller's coordinates.
void ShowCoordinates(Form& f, const AbelDialogCall& call) {
  if (!call.coordinates) return;
  f.Type(AbelLeftItem, ShowInt(call.left));
  f.Type(AbelCentreItem, ShowInt(call.centre));
}

DialogTable AbelTable(const char* title, AbelDialogCall& call) {
  DialogTable t;
  t.title = title;
  t.errorCaption = kErrorCaption;
  // Both hooks capture call by reference, so the call must outlive every use of the table, as the
  // locals in the dialog functions below do.
  t.onOpen = [&call](Form& f) { ShowCoordinates(f, call); };
  t.onAccept = [&call](Form&, const Values& v) { TakeCoordinates(call, v); };
  return t;
}

// The flags and the accepted coordinates to the caller's pointers.
void HandShown(const AbelShowFlags& flags, const AbelDialogCall& call, int* integral,
               int* deviation, int* field2D, int* left, int* centre) {
  Hand(integral, flags.integral);
  Hand(deviation, flags.deviation);
  Hand(field2D, flags.field2D);
  // Coordinates go out only when CallOf found both pointers, so the dereferences below see
  // non-null pointers.
  if (!call.coordinates) return;
  *left = call.left;
  *centre = call.centre;
}

AbelDialogCall CallOf(const int* integral, const int* deviation, const int* field2D,
                      const int* left, const int* centre) {
  AbelDialogCall call;
  // A show box is offered exactly when its output pointer is given.
  call.integral = integral != nullptr;
  call.deviation = deviation != nullptr;
  call.field2D = field2D != nullptr;
  // Both left and centre are needed; either one alone shows no coordinate fields.
  call.coordinates = left && centre;
  if (call.coordinates) {
    call.left = *left;
    call.centre = *centre;
  }
  return call;
}

}  // namespace

DialogTable AbelFInterpolationTable(AbelFInterpolationRecord& r, AbelDialogCall& call) {
  DialogTable t = AbelTable("Abel Inversion: f-Interpolation", call);
  const int limit = call.limit;
  // A remembered number above this caller's largest is lowered for good.
  t.beforeOpen = [&r, limit] {
    if (r.pieces > limit) r.pieces = limit;
  };
  t.items.push_back(Field(AbelFirstValueItem, "Number of Cubic Polynoms", 24).Int(&r.pieces));
  AddCoordinates(t, call, 24);
  AddShowFlags(t, call, r.show);
  t.checks.push_back(Require(
      AbelFirstValueItem,
      [limit](const Values& v) {
        return v.Int(AbelFirstValueItem) >= 2 && v.Int(AbelFirstValueItem) <= limit;
      },
      MessageText([limit](const Values&) {
        return FillIn("Lower Limit for Number of Cubic Polynoms must be >= 2 and <= %d",
                      {ShowInt(limit)});
      })));
  AddCoordinateChecks(t, call);
  if (call.coordinates)
    t.checks.push_back(Require(
        AbelFirstValueItem,
        [](const Values& v) {
          // With coordinates, the span between left and centre also bounds the number of polynoms:
          // left 10 and centre 40 allow at most 30. The message widens to long long before
          // subtracting.
          return v.Int(AbelFirstValueItem) <= v.Int(AbelCentreItem) - v.Int(AbelLeftItem);
        },
        MessageText([](const Values& v) {
          return FillIn("Number of Cubic Polynoms must be <= %d",
                        {ShowInt(static_cast<long long>(v.Int(AbelCentreItem)) -
                                 v.Int(AbelLeftItem))});
        })));
  return t;
}

DialogTable AbelFourierTable(AbelFourierRecord& r, AbelDialogCall& call) {
  DialogTable t = AbelTable("Abel Inversion: Fourier Method", call);
  t.items.push_back(
      Field(AbelFirstValueItem, "Minimum Order of Model Function", 30).Int(&r.minOrder));
  t.items.push_back(
      Field(AbelSecondValueItem, "Maximum Order of Model Function", 30).Int(&r.maxOrder));
  AddCoordinates(t, call, 30);
  AddShowFlags(t, call, r.show);
  t.checks.push_back(Require(
      AbelFirstValueItem,
      [](const Values& v) {
        return v.Int(AbelFirstValueItem) >= 0 && v.Int(AbelFirstValueItem) <= kMaxFourierOrder;
      },
      MessageText([](const Values&) {
        return FillIn("Minimum Order of Model Function must be >= 0 and <= %d",
                      {ShowInt(kMaxFourierOrder)});
      })));
  t.checks.push_back(Require(
      AbelSecondValueItem,
      [](const Values& v) {
        // The maximum is checked against the minimum as entered, so a minimum of 5 with a maximum
        // of 3 fails on this item.
        return v.Int(AbelSecondValueItem) >= v.Int(AbelFirstValueItem) &&
               v.Int(AbelSecondValueItem) <= kMaxFourierOrder;
      },
      MessageText([](const Values& v) {
        return FillIn("Maximum Order of Model Function must be >= %d and <= %d",
                      {ShowInt(v.Int(AbelFirstValueItem)), ShowInt(kMaxFourierOrder)});
      })));
  // Order 0 is allowed once the user has agreed to it.
  t.checks.push_back(Custom([](Form& f, const Values& v) {
    // A non-zero minimum passes silently; zero passes only on a Yes.
    if (v.Int(AbelFirstValueItem) != 0) return true;
    return f.Ask("It is not Recommended to Use 0th Order Model Function.\nContinue Anyway?",
                 kErrorCaption) == AnswerYes;
  }));
  AddCoordinateChecks(t, call);
  return t;
}

DialogTable AbelBackusGilbertTable(AbelBackusGilbertRecord& r, AbelDialogCall& call) {
  DialogTable t = AbelTable("Abel Inversion: Backus-Gilbert Method", call);
  t.items.push_back(
      Field(AbelFirstValueItem, "Tradeoff Parameter [0,1)", 23).Real(&r.tradeoff, Shown::G12));
  AddCoordinates(t, call, 23);
  // The error-model box appears only when the caller gave relativeErrorConstant.
  if (call.relativeError)
    t.items.push_back(CheckItem(AbelRelativeErrorItem, "Relative Error Assumed as Constant")
                          .Keeps(&r.relativeError)
                          .RememberOnClick());
  AddShowFlags(t, call, r.show);
  // Written so that a value that is no number fails.
  t.checks.push_back(Require(
      AbelFirstValueItem,
      [](const Values& v) {
        const double value = v.Real(AbelFirstValueItem);
        return value >= 0.0 && value < 1.0;
      },
      "Tradeoff Parameter must be in the Intervall [0,1)"));
  AddCoordinateChecks(t, call);
  return t;
}

DialogTable AbelRadialTable(AbelRadialRecord& r, AbelDialogCall& call) {
  DialogTable t = AbelTable("Abel Inversion", call);
  t.items.push_back(
      Field(AbelFirstValueItem, "Number of Radial Projections", 24).Int(&r.projections));
  AddCoordinates(t, call, 24);
  AddShowFlags(t, call, r.show);
  t.checks.push_back(IntAtLeast(AbelFirstValueItem, 1, "Number of Projections must be > 0"));
  AddCoordinateChecks(t, call);
  return t;
}

int AbelFInterpolationDialog(wxWindow* parent, int* lower, int* upper, int* showIntegral,
                             int* showDeviation, int* show2D, int* left, int* centre) {
  AbelDialogCall call = CallOf(showIntegral, showDeviation, show2D, left, centre);
  // *upper is read here as the limit, before the dialog, and overwritten after OK.
  call.limit = upper ? *upper : 0;
  AbelFInterpolationRecord& r = AbelFInterpolationEntries;
  if (!ShowDialog(parent, AbelFInterpolationTable(r, call))) return 0;
  // Both bounds receive the single accepted number, so lower equals upper.
  Hand(lower, r.pieces);
  Hand(upper, r.pieces);
  HandShown(r.show, call, showIntegral, showDeviation, show2D, left, centre);
  return 1;
}

int AbelFourierMethodDialog(wxWindow* parent, int* minimumOrder, int* maximumOrder, int* search,
                            int* showIntegral, int* showDeviation, int* show2D, int* left,
                            int* centre) {
  AbelDialogCall call = CallOf(showIntegral, showDeviation, show2D, left, centre);
  AbelFourierRecord& r = AbelFourierEntries;
  if (!ShowDialog(parent, AbelFourierTable(r, call))) return 0;
  Hand(minimumOrder, r.minOrder);
  Hand(maximumOrder, r.maxOrder);
  Hand(search, 0);
  HandShown(r.show, call, showIntegral, showDeviation, show2D, left, centre);
  return 1;
}

int AbelBackusGilbertDialog(wxWindow* parent, double* tradeoff, int* showIntegral,
                            int* showDeviation, int* show2D, int* relativeErrorConstant,
                            int* left, int* centre) {
  AbelDialogCall call = CallOf(showIntegral, showDeviation, show2D, left, centre);
  // Backus-Gilbert alone ties an extra check box to a pointer of its own.
  call.relativeError = relativeErrorConstant != nullptr;
  AbelBackusGilbertRecord& r = AbelBackusGilbertEntries;
  if (!ShowDialog(parent, AbelBackusGilbertTable(r, call))) return 0;
  Hand(tradeoff, r.tradeoff);
  Hand(relativeErrorConstant, r.relativeError);
  HandShown(r.show, call, showIntegral, showDeviation, show2D, left, centre);
  return 1;
}

int AbelInversionDialog(wxWindow* parent, int* numberOfRadialProjections, int* showIntegral,
                        int* showDeviation, int* show2D, int* left, int* centre) {
  AbelDialogCall call = CallOf(showIntegral, showDeviation, show2D, left, centre);
  AbelRadialRecord& r = AbelRadialEntries;
  if (!ShowDialog(parent, AbelRadialTable(r, call))) return 0;
  Hand(numberOfRadialProjections, r.projections);
  HandShown(r.show, call, showIntegral, showDeviation, show2D, left, centre);
  return 1;
}
