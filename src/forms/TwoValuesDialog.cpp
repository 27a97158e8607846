/*
 * Builds a two-field dialog from a TwoValuesCall. Each field's check passes a marker value or a
 * number within that field's own range. TVD keeps the numbers and the typed texts of the last
 * accepted OK. TwoValuesDialog fills a call from its plain arguments and copies TVD's numbers to
 * the caller only on OK.
 */
#include "forms/TwoValuesDialog.h"

#include "data/Numbers.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

TwoValuesRecord TVD;

namespace {

// Label and field of a row together.
constexpr int kRowWidth = 350;

// A minimum or maximum marker is accepted by the range check without being compared with the
// bounds.
bool IsMarker(double value) { return IsMinMarker(value) || IsMaxMarker(value); }

// The check of field i: a marker passes, a number must lie in its range (a
// value that is no number fails).
Check InRange(const TwoValuesCall& call, int i, int id) {
  // The bounds and the label are copied into the check's lambdas, so the check does not refer back
  // to call.
  const double low = call.minimum[i];
  const double high = call.maximum[i];
  const std::string label = call.labels[i];
  return Require(
      id,
      [id, low, high](const Values& v) {
        const double value = v.Real(id);
        return IsMarker(value) || (value >= low && value <= high);
      },
      MessageText([label, low, high](const Values&) {
        return FillIn("%s must be >= %g and <= %g", {label, ShowG(low), ShowG(high)});
      }));
}

}  // namespace

DialogTable TwoValuesTable(TwoValuesRecord& r, const TwoValuesCall& call) {
  DialogTable t;
  t.title = call.title;
  t.errorCaption = "Invalid Value";
  // Both entries start at one x: the label column takes ten elevenths of
  // the first label.
  const int column = static_cast<int>(call.labels[0].size() * 10 / 11);
  const int ids[2] = {TwoValuesFirst, TwoValuesSecond};
  for (int i = 0; i < 2; ++i)
    t.items.push_back(TextItem(ids[i], call.labels[i])
                          .ReadsReal()
                          .LabelColumn(column)
                          .TotalWidth(kRowWidth));
  t.okRowGap = 5;
  const double start[2] = {call.start[0], call.start[1]};
  t.onOpen = [&r, start, ids](Form& f) {
    for (int i = 0; i < 2; ++i)
      f.Type(ids[i], IsMarker(start[i]) ? r.typed[i] : ShowG(start[i]));
  };
  t.checks = {InRange(call, 0, TwoValuesFirst), InRange(call, 1, TwoValuesSecond)};
  t.onAccept = [&r, ids](Form&, const Values& v) {
    for (int i = 0; i < 2; ++i) {
      // Both the number and the raw text are kept, so that a later marker start can show the word
      // typed (such as MIN) and not its value.
      r.values[i] = v.Real(ids[i]);
      r.typed[i] = v.Text(ids[i]);
    }
  };
  return t;
}

int TwoValuesDialog(wxWindow* parent, double* value1, double* value2, double min1, double max1,
                    double min2, double max2, const char* label1, const char* label2,
                    const char* title) {
  TwoValuesCall call;
  call.title = title ? title : "";
  call.labels[0] = label1 ? label1 : "";
  call.labels[1] = label2 ? label2 : "";
  call.minimum[0] = min1;
  call.maximum[0] = max1;
  call.minimum[1] = min2;
  call.maximum[1] = max2;
  // A null pointer starts its field at 0, which must still lie in the range given.
  call.start[0] = value1 ? *value1 : 0.0;
  call.start[1] = value2 ? *value2 : 0.0;
  if (!ShowDialog(parent, TwoValuesTable(TVD, call))) return 0;
  Hand(value1, TVD.values[0]);
  Hand(value2, TVD.values[1]);
  return 1;
}
