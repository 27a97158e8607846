/*
 * Builds and shows three mask dialogs over records kept between calls. Mask Invalid Values offers
 * one check box per kind of non-finite value the caller asks about. Interval Ranges for Mask takes
 * a mode and two limits, each a MIN or MAX marker or a number within the caller's range.
 * Substitute Masked Values takes an optional value and a mask file, and loads and length-checks
 * the mask during OK; each dialog function hands the accepted values to the pointers given and
 * returns 1, or 0 on Cancel.
 */
#include "forms/MaskDialogs.h"

#include "data/Numbers.h"
#include "forms/FormSeam.h"
#include "forms/MaskFileFields.h"

using namespace dialogkit;

MaskInvalidValuesRecord MaskInvalidValuesEntries;
MaskIntervalRecord MaskIntervalEntries;
SubstituteMaskedValuesRecord SMD;

namespace {

// The width of the radio box, which the two limit rows share.
constexpr int kIntervalWidth = 300;

// A limit is a marker, which the caller replaces by the area's extreme, or
// a number inside the allowed range (a value that is no number fails).
Check LimitWithin(int id, const char* label, double low, double high) {
  return Require(
      id,
      [id, low, high](const Values& v) {
        const double value = v.Real(id);
        // A marker passes before the range is tested, whatever its numeric value. Example: with
        // the range 0 to 100, 50 passes and 120 is refused with a message that names the label and
        // both bounds.
        return IsMinMaxMarker(value) != 0 || (value >= low && value <= high);
      },
      MessageText([label, low, high](const Values&) {
        return FillIn("Value of %s must be >= %g and <= %g", {label, ShowG(low), ShowG(high)});
      }),
      "Invalid Range");
}

}  // namespace

DialogTable MaskInvalidValuesTable(MaskInvalidValuesRecord& r, bool plusInfinity,
                                   bool minusInfinity, bool notANumber) {
  DialogTable t;
  t.title = "Mask Invalid Values";
  if (plusInfinity)
    t.items.push_back(CheckItem(MaskPlusInfinity, "Mask  \"+Infinity\"  Values").Keeps(&r.plusInfinity));
  if (minusInfinity)
    t.items.push_back(
        CheckItem(MaskMinusInfinity, "Mask  \"-Infinity\"  Values").Keeps(&r.minusInfinity));
  if (notANumber)
    t.items.push_back(
        CheckItem(MaskNotANumber, "Mask  \"Not a Number\"  Values").Keeps(&r.notANumber));
  t.okRowGap = 5;
  return t;
}

int MaskInvalidValuesDialog(wxWindow* parent, int* plusInfinity, int* minusInfinity,
                            int* notANumber) {
  MaskInvalidValuesRecord& r = MaskInvalidValuesEntries;
  // Each null pointer leaves its check box out of the table.
  if (!ShowDialog(parent, MaskInvalidValuesTable(r, plusInfinity != nullptr,
                                                 minusInfinity != nullptr, notANumber != nullptr)))
    return 0;
  Hand(plusInfinity, r.plusInfinity);
  Hand(minusInfinity, r.minusInfinity);
  Hand(notANumber, r.notANumber);
  return 1;
}

DialogTable MaskIntervalTable(MaskIntervalRecord& r, double allowedMinimum, double allowedMaximum) {
  DialogTable t;
  t.title = "Interval Ranges for Mask";
  t.errorCaption = "Invalid Range";
  t.items.push_back(RadioItem(MaskIntervalMode, "Mask Mode",
                              {"Mask Values OUTSIDE of Range", "Mask Values WITHIN the Range"})
                        .Keeps(&r.mode)
                        .Width(kIntervalWidth));
  t.items.push_back(
      TextItem(MaskIntervalFirst, "1st Limit").ReadsReal().LabelColumn(10).TotalWidth(kIntervalWidth));
  t.items.push_back(
      TextItem(MaskIntervalSecond, "2nd Limit").ReadsReal().LabelColumn(10).TotalWidth(kIntervalWidth));
  t.okRowGap = 8;
  // The limit fields start from the remembered texts, not the numbers, so a marker entered last
  // time shows again as it was typed.
  t.onOpen = [&r](Form& f) {
    f.Type(MaskIntervalFirst, r.firstText);
    f.Type(MaskIntervalSecond, r.secondText);
  };
  t.checks = {LimitWithin(MaskIntervalFirst, "1st Limit", allowedMinimum, allowedMaximum),
              LimitWithin(MaskIntervalSecond, "2nd Limit", allowedMinimum, allowedMaximum)};
  // Both the numbers and the raw texts are kept: the numbers go to the caller, the texts fill the
  // fields at the next opening.
  t.onAccept = [&r](Form&, const Values& v) {
    r.firstLimit = v.Real(MaskIntervalFirst);
    r.secondLimit = v.Real(MaskIntervalSecond);
    r.firstText = v.Text(MaskIntervalFirst);
    r.secondText = v.Text(MaskIntervalSecond);
  };
  return t;
}

int MaskIntervalDialog(wxWindow* parent, double* firstLimit, double* secondLimit, int* mode,
                       double allowedMinimum, double allowedMaximum) {
  MaskIntervalRecord& r = MaskIntervalEntries;
  if (!ShowDialog(parent, MaskIntervalTable(r, allowedMinimum, allowedMaximum))) return 0;
  Hand(firstLimit, r.firstLimit);
  Hand(secondLimit, r.secondLimit);
  Hand(mode, r.mode);
  return 1;
}

DialogTable SubstituteMaskedValuesTable(SubstituteMaskedValuesRecord& r, int requiredLength,
                                        bool withValue) {
  DialogTable t;
  t.title = "Substitute Masked Values";
  t.errorCaption = "Error in Substitute Masked Values";
  // The value text is kept even by an OK that is refused.
  if (withValue)
    t.items.push_back(
        TextItem(SubstituteValue, "Substitution Value").Words(&r.valueText).StoreAtOk().Width(400));
  t.items.push_back(TextItem(SubstituteMaskFile, "Mask File         ").ReadsPath().Width(400));
  t.items.push_back(BrowseItem(SubstituteBrowse));
  t.okRowGap = 8;
  // The mask field starts from the file of the last accepted OK.
  t.onOpen = [&r](Form& f) { f.Type(SubstituteMaskFile, r.maskFile); };
  BrowseForMask(t, SubstituteBrowse, SubstituteMaskFile, "Please Specify a Mask File", &r.maskFile);
  // This check does the loading at OK. A refused OK keeps the dialog open and leaves r.mask and
  // r.maskFile as they were, but r.value has already been set from the typed text.
  t.checks.push_back(Custom([&r, requiredLength](Form& f, const Values& v) {
    // Only a value field that was read is parsed, so without the value field r.value keeps its
    // earlier number.
    if (v.WasRead(SubstituteValue)) r.value = Atod(v.Text(SubstituteValue).c_str());
    // An empty field asks for the file first.
    std::string used;
    ByteArray mask = LoadMaskFile(v.Text(SubstituteMaskFile), &used, true);
    // Example: requiredLength 65536 refuses a mask of 65535 bytes just as it refuses an empty one.
    if (mask.IsEmpty() || mask.Length() != requiredLength)
      return f.Refuse("Mask File is not Valid or has Invalid Length");
    // used holds the path the mask was actually loaded from; it is remembered in slash form as the
    // next start file.
    r.maskFile = SlashPath(used);
    r.mask = std::move(mask);
    return true;
  }));
  return t;
}

int SubstituteMaskedValuesDialog(wxWindow* parent, ByteArray* mask, int requiredLength,
                                 double* value) {
  SubstituteMaskedValuesRecord& r = SMD;
  // On Cancel any mask left in the record is dropped, so no mask is held between calls.
  if (!ShowDialog(parent, SubstituteMaskedValuesTable(r, requiredLength, value != nullptr))) {
    r.mask = ByteArray();
    return 0;
  }
  Hand(value, r.value);
  // The mask is moved out and the record's mask is then reset explicitly, also when no mask
  // pointer is given, so the record keeps no mask after the call.
  if (mask) *mask = std::move(r.mask);
  r.mask = ByteArray();
  return 1;
}
