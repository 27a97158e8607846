/*
 * Checks and runs the Scaling Values dialog over ScalingValuesEntries, the record that keeps the
 * last accepted entries for the run. ScalingRefusal judges one value under the selected method.
 * The table's single OK check applies it to the horizontal value and, only when that passes, to
 * the vertical one. ScalingValuesDialog hands the record's four values out after OK.
 */
#include "forms/ScalingDialogs.h"

#include "forms/FormSeam.h"

using namespace dialogkit;

ScalingValuesRecord ScalingValuesEntries;

namespace {
// The labels take one column nine blanks wide, so the fields line up.
constexpr int kLabelColumn = 9;
}  // namespace

std::string ScalingRefusal(double value, int method, const char* factorName,
                           const char* sizeName) {
  // Written so that NaN fails both checks.
  if (method == 0)
    return value >= 0.1 && value <= 10.0 ? "" : std::string(factorName) + " must be >= 0.1 and <= 10";
  // Every method other than 0 is judged as a size, and 0 itself is refused: 0.0 gives "New Width
  // in x-Direction must be > 0".
  return value > 0.0 ? "" : std::string(sizeName) + " must be > 0";
}

DialogTable ScalingValuesTable(ScalingValuesRecord& r) {
  DialogTable table;
  table.title = "Scaling Values";
  table.errorCaption = "Invalid Value";
  table.items = {
      RadioItem(ScalingValuesMethod, "Scaling Method",
                {"Rescale Using Scale-Factor", "Rescale to Total Width/Height"})
          .Keeps(&r.method),
      TextItem(ScalingValuesHorizontal, "Horizontal")
          .Real(&r.horizontal, Shown::G)
          .LabelColumn(kLabelColumn)
          .Gap(20),
      TextItem(ScalingValuesVertical, "Vertical").Real(&r.vertical, Shown::G).LabelColumn(kLabelColumn),
      CheckItem(ScalingValuesInterpolate, "Apply Interpolation").Keeps(&r.interpolate).Gap(20),
  };
  table.okRowGap = 5;
  table.checks = {Custom([](Form& form, const Values& values) {
    const int method = values.Int(ScalingValuesMethod);
    std::string refusal =
        ScalingRefusal(values.Real(ScalingValuesHorizontal), method,
                       "Scale Factor in x-Direction", "New Width in x-Direction");
    // The vertical value is checked only once the horizontal one passed, so at most one message is
    // shown per OK.
    if (refusal.empty())
      refusal = ScalingRefusal(values.Real(ScalingValuesVertical), method,
                               "Scale Factor in y-Direction", "New Width in y-Direction");
    // An empty refusal accepts. Otherwise the check's result is whatever Refuse returns after
    // showing the message.
    return refusal.empty() || form.Refuse(refusal);
  })};
  return table;
}

int ScalingValuesDialog(wxWindow* parent, double* horizontal, double* vertical, int* method,
                        int* interpolate) {
  if (!ShowDialog(parent, ScalingValuesTable(ScalingValuesEntries))) return 0;
  Hand(horizontal, ScalingValuesEntries.horizontal);
  Hand(vertical, ScalingValuesEntries.vertical);
  Hand(method, ScalingValuesEntries.method);
  Hand(interpolate, ScalingValuesEntries.interpolate);
  return 1;
}
