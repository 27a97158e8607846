/*
 * Builds the Interferogram table in a full or a short form over the remembered record and a phase
 * shift held outside it, and shows it. The onOpen handler fills the fields the record does not
 * bind directly (phase shift, width, height), the checks run at OK, and onAccept writes those same
 * fields back. InterferogramDialog chooses the form by whether a fringe pointer is given, works on
 * a local copy of the phase shift and hands the accepted values to the caller's pointers.
 */
#include "forms/InterferogramDialog.h"

#include <cstdio>
#include <cstdlib>

#include "forms/FormSeam.h"

using namespace dialogkit;

InterferogramRecord InterferogramValues;

namespace {

constexpr const char* kCaption = "Error in Interferogram";
// The labels line up in a column this many characters wide.
constexpr int kLabelColumn = 33;
// The short form's rows of label and field.
constexpr int kShortRowWidth = 355;

// Sixteen significant digits instead of the six of a plain %g, so pi shows as 3.141592653589793
// rather than 3.14159.
std::string AllDigits(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.16g", value);
  return text;
}

}  // namespace

DialogTable InterferogramTable(InterferogramRecord& r, double& phaseShift, bool fullForm) {
  DialogTable t;
  t.title = "Interferogram";
  t.errorCaption = kCaption;
  // Every text row shares the label column; only the short form fixes the total width of a row.
  auto text = [&](int id, const char* label) {
    Item item = TextItem(id, label).LabelColumn(kLabelColumn);
    if (!fullForm) item.TotalWidth(kShortRowWidth);
    return item;
  };
  if (fullForm) {
    t.items.push_back(text(FringesText, "Number of Fringes").Real(&r.fringes, Shown::G6));
    // Width and height are read as integers without a binding; onOpen shows them and onAccept
    // stores their absolute values.
    t.items.push_back(text(WidthText, "Width of Interferogram").ReadsInt());
    t.items.push_back(text(HeightText, "Height of Interferogram").ReadsInt());
  }
  t.items.push_back(text(MinimumText, "Minimum Intensity Imin  [0-254]").Int(&r.minimum));
  t.items.push_back(text(MaximumText, "Maximum Intensity Imax  (Imin-255]").Int(&r.maximum));
  // The phase shift has no binding either: it comes from and goes back to the caller's variable.
  t.items.push_back(text(PhaseShiftText, "Phi Shift  ( ° )").ReadsReal());
  if (fullForm) {
    t.items.push_back(text(DensityText, "Noise Density  (0-1]").Real(&r.noiseDensity, Shown::G6));
    t.items.push_back(
        text(AmplitudeText, "(Relative/Absolute)  Noise Amplitude").Real(&r.noiseAmplitude, Shown::G6));
    t.items.push_back(CheckItem(AbsoluteNoiseCheck, "Use Absolute Noise Level").Keeps(&r.absoluteNoise));
    t.items.push_back(
        RadioItem(ShapeBox, "Fringe Shape", {"  Vertical", "  Horizontal   ", "  Circular"})
            .Keeps(&r.shape)
            .RadioRows(1));
  }

  // The phase shift is the caller's, shown with all its digits; the size is
  // remembered as a positive number.
  t.onOpen = [&r, &phaseShift, fullForm](Form& f) {
    f.State(PhaseShiftText).text = AllDigits(phaseShift);
    // The short form has no width or height fields, so it stops before touching them.
    if (!fullForm) return;
    f.State(WidthText).text = ShowInt(r.width);
    f.State(HeightText).text = ShowInt(r.height);
  };

  if (fullForm) {
    // The full-form checks are assigned first; the two intensity checks below are appended after
    // them in both forms.
    t.checks = {
        Require(FringesText, [](const Values& v) { return v.Real(FringesText) > 0.0; },
                "Number of Fringes Must be > 0"),
        Require(
            DensityText,
            [](const Values& v) { return v.Real(DensityText) > 0.0 && v.Real(DensityText) <= 1.0; },
            "Noise Density Must be > 0 and <= 1"),
        Require(AmplitudeText, [](const Values& v) { return v.Real(AmplitudeText) >= 0.0; },
                "Noise Amplitude Must be >= 0"),
        Require(
            AmplitudeText,
            [](const Values& v) {
              // With the check box off the amplitude is relative and must stay at most 1; with
              // absolute noise any amplitude passes this check, the one above having already
              // refused negatives.
              return v.Int(AbsoluteNoiseCheck) != 0 || v.Real(AmplitudeText) <= 1.0;
            },
            "Relative Noise Amplitude Must be <= 1"),
    };
  }
  t.checks.push_back(Require(
      MinimumText,
      [](const Values& v) { return v.Int(MinimumText) >= 0 && v.Int(MinimumText) <= 254; },
      "Minimum Intensity must be >= 0 and <= 254"));
  t.checks.push_back(Require(
      MaximumText,
      [](const Values& v) {
        // Example: minimum 100 allows a maximum of 101 to 255, and the message then reads "Maximum
        // Intensity must be > 100 and <= 255".
        return v.Int(MaximumText) > v.Int(MinimumText) && v.Int(MaximumText) <= 255;
      },
      [](const Values& v) {
        return FillIn("Maximum Intensity must be > %d and <= 255", {ShowInt(v.Int(MinimumText))});
      }));

  t.onAccept = [&r, &phaseShift, fullForm](Form&, const Values& v) {
    // The phase shift goes to the referenced variable, not to the record.
    phaseShift = v.Real(PhaseShiftText);
    if (!fullForm) return;
    // Example: a width typed as -300 is stored as 300.
    r.width = std::abs(v.Int(WidthText));
    r.height = std::abs(v.Int(HeightText));
  };
  return t;
}

int InterferogramDialog(wxWindow* parent, int* minimum, int* maximum, double* phaseShift,
                        double* fringes, int* width, int* height, int* shape,
                        double* noiseAmplitude, double* noiseDensity, int* absoluteNoise) {
  const bool fullForm = fringes != nullptr;
  // A null phaseShift pointer starts the field at 0.
  double shift = phaseShift ? *phaseShift : 0.0;
  // The table's handlers hold a reference to shift, which stays alive as a local for the whole
  // call of ShowDialog.
  if (!ShowDialog(parent, InterferogramTable(InterferogramValues, shift, fullForm))) return 0;
  const InterferogramRecord& r = InterferogramValues;
  Hand(minimum, r.minimum);
  Hand(maximum, r.maximum);
  Hand(phaseShift, shift);
  // In the short form the other six pointers are not touched, even when given.
  if (fullForm) {
    Hand(fringes, r.fringes);
    Hand(width, r.width);
    Hand(height, r.height);
    Hand(shape, r.shape);
    Hand(noiseAmplitude, r.noiseAmplitude);
    Hand(noiseDensity, r.noiseDensity);
    Hand(absoluteNoise, r.absoluteNoise);
  }
  return 1;
}
