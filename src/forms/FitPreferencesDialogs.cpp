/*
 * Builds the Hooks and Voigt fit preference dialogs from one template over their global records
 * and runs them. Each item is bound to a record field by pointer, so Form::Ok writes the accepted
 * values into the record and the next opening shows them. The dialog functions then copy the
 * record to the caller's pointers. VoigtPreferencesDialog does this through GetVoigtPreferences,
 * which callers can also use without opening the dialog.
 */
#include "forms/FitPreferencesDialogs.h"

#include "data/Numbers.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

HooksPreferencesRecord HooksPreferences;
VoigtPreferencesRecord VoigtPreferences;

namespace {

// These are the inclusive bounds of the iteration check, and the refusal message shows the same
// numbers.
constexpr int kMinIterations = 5;
constexpr int kMaxIterations = 200;

// The three numbers of both twins over one record; the check boxes follow.
template <class Record>
DialogTable FitPreferencesTable(Record& r, const char* title, const char* caption) {
  // This works for any record with iterations, epsilon and standardDeviation fields; the caller
  // appends its check boxes after these items.
  DialogTable t;
  t.title = title;
  t.errorCaption = caption;
  // Enter is taken as OK only when the form offers OK, either as its row or as a button (see
  // Form::Enter).
  t.enterIsOk = true;
  // The labels are padded to 20 characters, so that the fields line up.
  t.items.push_back(TextItem(FitIterations, "Number of Iterations").Int(&r.iterations).Width(230));
  t.items.push_back(
      TextItem(FitEpsilon, "Relative Epsilon    ").Real(&r.epsilon, Shown::G).Width(230));
  t.items.push_back(TextItem(FitStandardDeviation, "Standard Devation   ")
                        .Real(&r.standardDeviation, Shown::G)
                        .Width(230));
  t.okRowGap = 15 - 8;
  t.checks = {
      // Both numbers are converted, and a value that is no number reported,
      // before any test.
      Custom([](Form&, const Values& v) {
        vAtod(v.Text(FitEpsilon).c_str());
        vAtod(v.Text(FitStandardDeviation).c_str());
        return true;
      }),
      Require(FitIterations,
              [](const Values& v) {
                return v.Int(FitIterations) >= kMinIterations &&
                       v.Int(FitIterations) <= kMaxIterations;
              },
              [](const Values&) {
                // FillIn puts the two bounds in for the %d markers, giving "Number of Iterations
                // be >= 5 and <= 200".
                return FillIn("Number of Iterations be >= %d and <= %d",
                              {ShowInt(kMinIterations), ShowInt(kMaxIterations)});
              }),
      Require(FitEpsilon, [](const Values& v) { return v.Real(FitEpsilon) > 0.0; },
              "Epsilon must be > 0"),
      Require(FitStandardDeviation,
              [](const Values& v) { return v.Real(FitStandardDeviation) > 0.0; },
              "Standard Deviation must be > 0"),
  };
  return t;
}

}  // namespace

DialogTable HooksPreferencesTable(HooksPreferencesRecord& r) {
  // The shared items come first, so the check box lands below them.
  DialogTable t = FitPreferencesTable(r, "Hooks Preferences", "Error in Hooks Preferences");
  t.items.push_back(
      CheckItem(FitErrorPropagation, "Use Error Propagation").Keeps(&r.errorPropagation));
  return t;
}

DialogTable VoigtPreferencesTable(VoigtPreferencesRecord& r) {
  DialogTable t = FitPreferencesTable(r, "Voigt Preferences", "Error in Voigt Preferences");
  t.items.push_back(CheckItem(FitPreciseMode, "Use Precise Fit Mode").Keeps(&r.preciseFitMode));
  t.items.push_back(
      CheckItem(FitUpdateFirstGuess, "Update First Guess Values").Keeps(&r.updateFirstGuess));
  return t;
}

int HooksPreferencesDialog(wxWindow* parent, int* iterations, double* epsilon,
                           double* standardDeviation, int* errorPropagation) {
  // The record is written by Form::Ok before ShowDialog returns, so after OK it already holds the
  // accepted values.
  if (!ShowDialog(parent, HooksPreferencesTable(HooksPreferences))) return 0;
  const HooksPreferencesRecord& r = HooksPreferences;
  Hand(iterations, r.iterations);
  Hand(epsilon, r.epsilon);
  Hand(standardDeviation, r.standardDeviation);
  Hand(errorPropagation, r.errorPropagation);
  return 1;
}

int VoigtPreferencesDialog(wxWindow* parent, int* iterations, double* epsilon,
                           double* standardDeviation, int* preciseFitMode, int* updateFirstGuess) {
  if (!ShowDialog(parent, VoigtPreferencesTable(VoigtPreferences))) return 0;
  // This reads the record that Form::Ok has just updated.
  GetVoigtPreferences(iterations, epsilon, standardDeviation, preciseFitMode, updateFirstGuess);
  return 1;
}

void GetVoigtPreferences(int* iterations, double* epsilon, double* standardDeviation,
                         int* preciseFitMode, int* updateFirstGuess) {
  // Gives the remembered values without opening the dialog; before any OK they are the record's
  // defaults.
  const VoigtPreferencesRecord& r = VoigtPreferences;
  Hand(iterations, r.iterations);
  Hand(epsilon, r.epsilon);
  Hand(standardDeviation, r.standardDeviation);
  Hand(preciseFitMode, r.preciseFitMode);
  Hand(updateFirstGuess, r.updateFirstGuess);
}
