/*
 * Builds and runs the parameter dialog of an algebraic reconstruction technique (ART) run, keeping
 * the answers in the global record AID between openings. ArtInputTable binds every field, rule,
 * check and button to a record taken by reference, so that record must outlive the table.
 * ARTInputDialog passes AID, shows the table and, only after OK, hands each remembered value to
 * the caller's outputs and writes ArtProtocolText to the protocol. The window title is read before
 * the dialog opens, and the default precalculated file name is made only once, from the first
 * caller's document.
 */
#include "forms/ArtDialog.h"

#include <cstdio>

#include "rules/FileChecks.h"
#include "data/FileTypes.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

// The one record every opening shares; its values at OK are the start values of the next opening.
ArtInputRecord AID;

// Sets the reconstruction parameters the first opening starts from; the other members start from
// their initializers.
ArtInputRecord::ArtInputRecord() {
  parameters.relaxation = 0.05;
  parameters.relaxationFixedUpTo = 100;
  parameters.smoothingSize = 0;
  parameters.smoothingPercent = 10.0;
  parameters.limitCorrection = 0;
  parameters.lower = -1000.0;
  parameters.upper = 1000.0;
  parameters.zeroCorrection = 0;
  parameters.weighting = 0.75;
}

namespace {

// Used by both the OK check and the Browse button, so the two refusals read alike.
constexpr const char* kNoPrecalculatedFile = "The Specified Precalculated File does not Exist";
// The labels of the text fields take one column this many blanks wide.
constexpr int kLabelColumn = 37;
// One width for every text field, the file-name entry included, so that all entries end at the
// same place.
constexpr int kFieldWidth = 370;

// A negative gap leaves the layout's own spacing, as for the first field.
Item Field(int id, const char* label, int gap) {
  Item item = TextItem(id, label).LabelColumn(kLabelColumn).Width(kFieldWidth);
  if (gap >= 0) item.Gap(gap);
  return item;
}

// Negating >= makes NaN count as below, since every comparison with NaN is false: NaNOrBelow(NaN,
// 0) and NaNOrBelow(-0.1, 0) are true, NaNOrBelow(0, 0) is false.
bool NaNOrBelow(double value, double limit) { return !(value >= limit); }

}  // namespace

DialogTable ArtInputTable(ArtInputRecord& r, int callerSize, bool sizeEditable,
                          const std::string& documentName) {
  DialogTable t;
  t.title = "Algebraic Reconstruction Technique";
  t.errorCaption = "Error in ART";
  // callerSize and documentName are copied into the lambda because it runs when the dialog opens;
  // only r is held by reference.
  t.beforeOpen = [&r, callerSize, documentName] {
    // The size always starts from the caller's.
    r.size = callerSize;
    // After the first opening hasFileName stays true, so later document names are ignored and a
    // file typed or browsed is kept.
    if (!r.hasFileName) {
      r.fileName = std::string(StripExtension(SlashPath(documentName).c_str()).CStr()) + ".tor";
      r.hasFileName = true;
    }
  };
  t.items = {
      Field(ArtSize, "Size of Reconstructed 2D-Data", -1).Int(&r.size),
      Field(ArtIterations, "Maximum Number of Iterations", 5).Int(&r.maxIterations),
      Field(ArtRelaxation, "Relaxation Parameter RP", 5).Real(&r.parameters.relaxation, Shown::G8),
      Field(ArtAdjustment, "RP Adjustment after Iteration Number", 5).Int(&r.parameters.relaxationFixedUpTo),
      Field(ArtMinCorrection, "Minimum Correction (Break off Condition)", 5)
          .Real(&r.minCorrection, Shown::G8),
      Field(ArtMinError, "Minimum Iteration Error (Break off Condition)", 5)
          .Real(&r.minIterationError, Shown::G8),
      Field(ArtSmoothingSize, "Size of Smoothing Matrix", 5).Int(&r.parameters.smoothingSize),
      Field(ArtSmoothingPercent, "Selective Smoothing Parameter (%)", 5)
          .Real(&r.parameters.smoothingPercent, Shown::G8),
      Field(ArtWeighting, "Weighting Faktor for Restrictions [0,1]", 5)
          .Real(&r.parameters.weighting, Shown::G8),
      CheckItem(ArtZeroCorrection, "Apply Zero Correction")
          .Keeps(&r.parameters.zeroCorrection)
          .RememberOnClick()
          .Gap(5),
      CheckItem(ArtLimitCorrection, "Apply Limit Correction")
          .Keeps(&r.parameters.limitCorrection)
          .RememberOnClick()
          .Gap(5),
      Field(ArtLowerLimit, "Lower Limit of Reconstructed Values", 5).Real(&r.parameters.lower, Shown::G8),
      Field(ArtUpperLimit, "Upper Limit of Reconstructed Values", 2).Real(&r.parameters.upper, Shown::G8),
      CheckItem(ArtPrecalculated, "Initialize with Precalculated Data")
          .Keeps(&r.precalculated)
          .RememberOnClick()
          .Gap(12),
      ButtonItem(ArtBrowse, "Browse ...").SameRow().AlignRight(),
      // Taken over at every OK, before the checks, whatever its state.
      TextItem(ArtFileName, "")
          .PathName(&r.fileName)
          .Width(kFieldWidth)
          .Gap(6)
          .ReadWhenDisabled()
          .StoreAtOk(),
  };
  t.okRowGap = 5;
  // Each rule's predicate decides its item's state from the form, and its list names the items
  // whose change it follows; the size rule follows none, so sizeEditable fixes it for the whole
  // opening.
  t.rules = {
      {ArtSize, -1, [sizeEditable](const Form&) { return sizeEditable; }, {}},
      {ArtLowerLimit,
       -1,
       [](const Form& f) { return f.State(ArtLimitCorrection).checked; },
       {ArtLimitCorrection}},
      {ArtUpperLimit,
       -1,
       [](const Form& f) { return f.State(ArtLimitCorrection).checked; },
       {ArtLimitCorrection}},
      {ArtFileName,
       -1,
       [](const Form& f) { return f.State(ArtPrecalculated).checked; },
       {ArtPrecalculated}},
      {ArtBrowse,
       -1,
       [](const Form& f) { return f.State(ArtPrecalculated).checked; },
       {ArtPrecalculated}},
  };
  // With a caller size of 256, sizes 1, 3, ..., 255 pass; 256 fails the first check as even and
  // 257 the second as too large.
  t.checks = {
      Require(
          ArtSize, [](const Values& v) { return v.Int(ArtSize) > 0 && v.Int(ArtSize) % 2 == 1; },
          "Size of Reconstructed 2D-Data must be Odd and > 0"),
      Require(
          ArtSize, [callerSize](const Values& v) { return v.Int(ArtSize) <= callerSize; },
          "Size of Reconstructed 2D-Data Exceeds Size of Projection File"),
      Require(
          ArtRelaxation,
          [](const Values& v) { return v.Real(ArtRelaxation) > 0 && v.Real(ArtRelaxation) <= 1; },
          "Relaxation Parameter must be > 0 and <= 1"),
      IntAtLeast(ArtIterations, 1, "Number of Iterations must be > 0"),
      IntAtLeast(ArtAdjustment, 0, "RP Adjustment after Iteration Number must be >= 0"),
      // Shown as it stands, the doubled percent sign included.
      RealWithin(ArtSmoothingPercent, 0, 100,
                 "Selective Smoothing Parameter must be in the Range 0-100%%"),
      IntAtLeast(ArtSmoothingSize, 0, "Size of Smoothing Matrix must be 0 or >=3"),
      Require(
          ArtSmoothingSize,
          [](const Values& v) {
            // The size is read again here, so the bound follows whatever size was typed.
            const int s = v.Int(ArtSmoothingSize);
            // With size 31 the matrix may be 0 or 3, 5, ..., 29; 1, 4 and 31 are refused.
            return s == 0 || (s >= 3 && s % 2 == 1 && s <= v.Int(ArtSize) - 2);
          },
          MessageText([](const Values& v) {
            // Widening to long long keeps the subtraction in the shown number from overflowing
            // int.
            return FillIn("Size of Smoothing Matrix must be Odd and >= 3 and <= %d",
                          {ShowInt(static_cast<long long>(v.Int(ArtSize)) - 2)});
          })),
      Require(
          ArtMinCorrection,
          [](const Values& v) { return !NaNOrBelow(v.Real(ArtMinCorrection), 0); },
          "Minimum Correction Sum must be >= 0"),
      Require(
          ArtMinError, [](const Values& v) { return !NaNOrBelow(v.Real(ArtMinError), 0); },
          "Minimum Iteration Error must be >= 0"),
      RealWithin(ArtWeighting, 0, 1, "Weighting Faktor for Restrictions must be >= 0 and <= 1"),
      Custom([&r](Form& f, const Values&) {
        // Passes when no precalculated start is asked for; otherwise r.fileName, already taken
        // from its field at OK, must name an existing absolute file.
        if (!r.precalculated || IsExistingAbsoluteFile(r.fileName.c_str())) return true;
        return f.Refuse(kNoPrecalculatedFile);
      }),
  };
  t.onButton[ArtBrowse] = [&r](Form& f) {
    // Static, so the filter picked in the selector is offered again at the next Browse of this
    // run.
    static int filterIndex = 1;
    // The selector starts in the folder of the current file name and proposes that name.
    const NewString folder = GetDirectory(r.fileName.c_str());
    const NewString chosen = OpenSaveFileSelector(f.Parent(), "Please Specify a Precalculated File",
                                                  &filterIndex, folder.CStr(), Data2DFileFilter(),
                                                  FileSelectorOpen, r.fileName.c_str());
    // A null result means the selector was cancelled; record and field stay as they were.
    if (chosen.IsNull()) return;
    const std::string name = SlashPath(chosen.Get());
    // A nonexistent choice is refused and leaves both record and field unchanged.
    if (!IsExistingAbsoluteFile(name.c_str())) {
      f.Refuse(kNoPrecalculatedFile);
      return;
    }
    r.fileName = name;
    // The field is typed as well, because its text is stored into r.fileName again at OK.
    f.Type(ArtFileName, name);
  };
  return t;
}

std::string ArtProtocolText(const ArtInputRecord& r, const std::string& title) {
  const ArtParameters& p = r.parameters;
  // Held for the whole function, so every snprintf below formats under it.
  CNumericLocale locale;
  char line[512];
  // For a title run the text starts with a newline, then "run" in quotes, two blanks and ART; each
  // optional part below adds a clause led by a comma and newline, and the full stop closes the
  // last.
  std::string text = "\n\"" + title + "\"  ART\n";
  std::snprintf(line, sizeof line,
                "  Size %dx%d,  Relaxation Parameter %.6g, fixed up to %d,\n"
                "  Maximum Number of Iterations %d,  Weighting Factor %g",
                r.size, r.size, p.relaxation, p.relaxationFixedUpTo, r.maxIterations, p.weighting);
  text += line;
  // Smoothing is reported only when a matrix is used; size 0 means none.
  if (p.smoothingSize != 0) {
    std::snprintf(line, sizeof line, ",\n  Smoothing matrix %dx%d, Smoothing parameter %.6g",
                  p.smoothingSize, p.smoothingSize, p.smoothingPercent);
    text += line;
  }
  if (p.limitCorrection) {
    std::snprintf(line, sizeof line, ",\n  Reconstructed data limited between %.6g and %.6g",
                  p.lower, p.upper);
    text += line;
  }
  if (p.zeroCorrection) text += ",\n  Zero correction activated";
  return text + ".";
}

int ARTInputDialog(wxWindow* parent, int* size, double* relaxation, int* fixedUpTo,
                   int* maxIterations, double* minCorrection, double* minIterationError,
                   int* smoothingSize, double* smoothingPercent, int* limitCorrection,
                   double* lowerLimit, double* upperLimit, int* zeroCorrection, double* weighting,
                   int* precalculated, const char** fileName, bool sizeEditable) {
  // The protocol names the window; the file proposed is named after its
  // document, not after the title with its kind's prefix.
  const std::string title = WindowTitle(parent);
  // A null size pointer gives a caller size of 0; on Cancel the function returns before any output
  // is written.
  if (!ShowDialog(parent,
                  ArtInputTable(AID, size ? *size : 0, sizeEditable, DocumentNameOf(parent))))
    return 0;
  const ArtParameters& p = AID.parameters;
  Hand(size, AID.size);
  Hand(relaxation, p.relaxation);
  Hand(fixedUpTo, p.relaxationFixedUpTo);
  Hand(maxIterations, AID.maxIterations);
  Hand(minCorrection, AID.minCorrection);
  Hand(minIterationError, AID.minIterationError);
  Hand(smoothingSize, p.smoothingSize);
  Hand(smoothingPercent, p.smoothingPercent);
  Hand(limitCorrection, p.limitCorrection);
  Hand(lowerLimit, p.lower);
  Hand(upperLimit, p.upper);
  Hand(zeroCorrection, p.zeroCorrection);
  Hand(weighting, p.weighting);
  Hand(precalculated, AID.precalculated);
  // The pointer refers to AID's own string, so it holds only until that string changes at a later
  // Browse or OK.
  if (fileName) *fileName = AID.fileName.c_str();
  // Passing the text as an argument of "%s" keeps a percent sign in the title from being read as a
  // format.
  ProtocolPrintf("%s", ArtProtocolText(AID, title).c_str());
  return 1;
}
