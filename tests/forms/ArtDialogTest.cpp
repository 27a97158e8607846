// The ART input dialog: start values, the twelve checks in their order with
// their texts, the check boxes remembered at the click, the precalculated
// file, and the protocol report of accepted parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Services.h"
#include "forms/ArtDialog.h"
#include "forms/FormScript.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;

using Texts = std::vector<std::pair<std::string, std::string>>;

// All outputs of one call, set to marks that no dialog writes.
struct Outputs {
  // Every numeric output starts at -7, which the dialog never produces. fileName starts null, so a
  // write of the name pointer is visible.
  int size = -7;
  double relaxation = -7;
  int fixedUpTo = -7;
  int maxIterations = -7;
  double minCorrection = -7, minError = -7;
  int smoothingSize = -7;
  double smoothingPercent = -7;
  int limit = -7;
  double lower = -7, upper = -7;
  int zero = -7;
  double weighting = -7;
  int precalculated = -7;
  const char* fileName = nullptr;
};

// Passes every output in the dialog's parameter order. sizeEditable false opens the size field
// disabled, as the fixed-size test shows.
int Call(wxWindow* parent, Outputs& o, bool sizeEditable = true) {
  return ARTInputDialog(parent, &o.size, &o.relaxation, &o.fixedUpTo, &o.maxIterations,
                        &o.minCorrection, &o.minError, &o.smoothingSize, &o.smoothingPercent,
                        &o.limit, &o.lower, &o.upper, &o.zero, &o.weighting, &o.precalculated,
                        &o.fileName, sizeEditable);
}

class ArtDialogTest : public testing::Test {
 protected:
  // Resetting AID, the dialog's remembered record, gives each test the start values and cleared
  // boxes.
  void SetUp() override { AID = ArtInputRecord(); }
  // The parent's title is a projection file path. The default file name shown,
  // "/data/run7/flame.tor", and the quoted name in the protocol both come from it.
  wxWindow* window = formscript::WindowTitled("/data/run7/flame.tom");
};

TEST_F(ArtDialogTest, FirstOpeningShowsTheCallersSizeAndTheStartValues) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Algebraic Reconstruction Technique");
    const std::vector<std::pair<int, const char*>> texts = {
        {ArtSize, "101"},        {ArtIterations, "10"},
        {ArtRelaxation, "0.05"}, {ArtAdjustment, "100"},
        {ArtMinCorrection, "0"}, {ArtMinError, "0"},
        {ArtSmoothingSize, "0"}, {ArtSmoothingPercent, "10"},
        {ArtWeighting, "0.75"},  {ArtLowerLimit, "-1000"},
        {ArtUpperLimit, "1000"}, {ArtFileName, "/data/run7/flame.tor"},
    };
    // The item's label is streamed on failure, so a mismatch names the field rather than just an
    // id.
    for (const auto& [id, text] : texts) EXPECT_EQ(f.State(id).text, text) << f.ItemOf(id).label;
    // The label keeps its spelling "Faktor", and lookups must match it exactly.
    EXPECT_EQ(formscript::Id(f, "Weighting Faktor for Restrictions [0,1]"), ArtWeighting);
    EXPECT_FALSE(f.State(ArtZeroCorrection).checked);
    EXPECT_FALSE(f.State(ArtLimitCorrection).checked);
    EXPECT_FALSE(f.State(ArtPrecalculated).checked);
    // Of these items only the size starts enabled. The limits follow the limit box, while the file
    // name and Browse follow the precalculated box, and all three boxes start cleared.
    EXPECT_TRUE(f.State(ArtSize).enabled);
    EXPECT_FALSE(f.State(ArtLowerLimit).enabled);
    EXPECT_FALSE(f.State(ArtUpperLimit).enabled);
    EXPECT_FALSE(f.State(ArtFileName).enabled);
    EXPECT_FALSE(f.State(ArtBrowse).enabled);
    // Button 4 cancels: the call returns 0 and writes no output.
    f.Press(4);
  });
  Outputs o;
  o.size = 101;
  EXPECT_EQ(Call(window, o), 0);
  // Cancel writes nothing, the size included, and reports nothing.
  EXPECT_EQ(o.size, 101);
  EXPECT_EQ(o.relaxation, -7);
  EXPECT_EQ(o.fileName, nullptr);
  EXPECT_EQ(headless::ProtocolText(), "");
}

TEST_F(ArtDialogTest, EntriesAgainstTheFirstFailedCheck) {
  const struct {
    int callerSize;
    Texts texts;
    const char* message;  // null: accepted
  } cases[] = {
      {9,
       {{"Size of Reconstructed 2D-Data", "0"}},
       "Size of Reconstructed 2D-Data must be Odd and > 0"},
      {9,
       {{"Size of Reconstructed 2D-Data", "-3"}},
       "Size of Reconstructed 2D-Data must be Odd and > 0"},
      {9,
       {{"Size of Reconstructed 2D-Data", "8"}},
       "Size of Reconstructed 2D-Data must be Odd and > 0"},
      // Even and too large: the first check speaks.
      {9,
       {{"Size of Reconstructed 2D-Data", "12"}},
       "Size of Reconstructed 2D-Data must be Odd and > 0"},
      {9,
       {{"Size of Reconstructed 2D-Data", "11"}},
       "Size of Reconstructed 2D-Data Exceeds Size of Projection File"},
      {9, {{"Size of Reconstructed 2D-Data", "7.9"}}, nullptr},
      {9, {{"Relaxation Parameter RP", "0"}}, "Relaxation Parameter must be > 0 and <= 1"},
      {9, {{"Relaxation Parameter RP", "1.0000001"}}, "Relaxation Parameter must be > 0 and <= 1"},
      {9, {{"Relaxation Parameter RP", "nan"}}, "Relaxation Parameter must be > 0 and <= 1"},
      {9, {{"Relaxation Parameter RP", "min"}}, "Relaxation Parameter must be > 0 and <= 1"},
      {9, {{"Relaxation Parameter RP", "1"}}, nullptr},
      {9, {{"Relaxation Parameter RP", "1/3"}}, nullptr},
      {9, {{"Maximum Number of Iterations", "0"}}, "Number of Iterations must be > 0"},
      {9, {{"Maximum Number of Iterations", "ten"}}, "Number of Iterations must be > 0"},
      {9,
       {{"RP Adjustment after Iteration Number", "-1"}},
       "RP Adjustment after Iteration Number must be >= 0"},
      {9, {{"RP Adjustment after Iteration Number", "0"}}, nullptr},
      {9,
       {{"Selective Smoothing Parameter (%)", "100.5"}},
       "Selective Smoothing Parameter must be in the Range 0-100%%"},
      {9,
       {{"Selective Smoothing Parameter (%)", "-1"}},
       "Selective Smoothing Parameter must be in the Range 0-100%%"},
      {9,
       {{"Selective Smoothing Parameter (%)", "invalid"}},
       "Selective Smoothing Parameter must be in the Range 0-100%%"},
      {9, {{"Selective Smoothing Parameter (%)", "0"}}, nullptr},
      {9, {{"Selective Smoothing Parameter (%)", "100"}}, nullptr},
      {9, {{"Size of Smoothing Matrix", "-1"}}, "Size of Smoothing Matrix must be 0 or >=3"},
      {9,
       {{"Size of Smoothing Matrix", "1"}},
       "Size of Smoothing Matrix must be Odd and >= 3 and <= 7"},
      {9,
       {{"Size of Smoothing Matrix", "2"}},
       "Size of Smoothing Matrix must be Odd and >= 3 and <= 7"},
      {9,
       {{"Size of Smoothing Matrix", "4"}},
       "Size of Smoothing Matrix must be Odd and >= 3 and <= 7"},
      {9,
       {{"Size of Smoothing Matrix", "9"}},
       "Size of Smoothing Matrix must be Odd and >= 3 and <= 7"},
      {9, {{"Size of Smoothing Matrix", "7"}}, nullptr},
      // The bound follows the entered size.
      {9,
       {{"Size of Reconstructed 2D-Data", "5"}, {"Size of Smoothing Matrix", "5"}},
       "Size of Smoothing Matrix must be Odd and >= 3 and <= 3"},
      {3,
       {{"Size of Smoothing Matrix", "3"}},
       "Size of Smoothing Matrix must be Odd and >= 3 and <= 1"},
      {1, {{"Size of Reconstructed 2D-Data", "1"}, {"Size of Smoothing Matrix", "0"}}, nullptr},
      {9,
       {{"Minimum Correction (Break off Condition)", "-0.001"}},
       "Minimum Correction Sum must be >= 0"},
      {9,
       {{"Minimum Correction (Break off Condition)", "nan"}},
       "Minimum Correction Sum must be >= 0"},
      {9,
       {{"Minimum Iteration Error (Break off Condition)", "-1e-9"}},
       "Minimum Iteration Error must be >= 0"},
      {9, {{"Minimum Iteration Error (Break off Condition)", "inf"}}, nullptr},
      {9,
       {{"Weighting Faktor for Restrictions [0,1]", "1.01"}},
       "Weighting Faktor for Restrictions must be >= 0 and <= 1"},
      {9,
       {{"Weighting Faktor for Restrictions [0,1]", "nan"}},
       "Weighting Faktor for Restrictions must be >= 0 and <= 1"},
      {9, {{"Weighting Faktor for Restrictions [0,1]", "0"}}, nullptr},
      {9, {{"Weighting Faktor for Restrictions [0,1]", "1"}}, nullptr},
      // Several wrong: the order of the checks.
      {9,
       {{"Weighting Faktor for Restrictions [0,1]", "2"},
        {"Maximum Number of Iterations", "0"},
        {"Relaxation Parameter RP", "0"}},
       "Relaxation Parameter must be > 0 and <= 1"},
  };
  // Each case resets the headless services and AID, so the message count and the remembered start
  // values are those of a first opening.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts.front().first + " = " + c.texts.front().second);
    headless::Reset();
    AID = ArtInputRecord();
    Script script;
    script.Then([&](Form& f) {
      // TypeAll enters the rows by label and presses OK. A refusal leaves the dialog open, so the
      // step cancels it to end the call.
      formscript::TypeAll(f, c.texts);
      if (!f.Ended()) f.Press(4);
    });
    Outputs o;
    // The caller's size is both the shown size and the upper bound for a typed size. With 9, "11"
    // is refused as exceeding the projection file, while "7.9" is read as 7 and passes.
    o.size = c.callerSize;
    const int result = Call(window, o);
    EXPECT_EQ(result, c.message ? 0 : 1);
    if (c.message) {
      // Exactly one message is expected, because the checks stop at the first failure. The last
      // case, with three wrong fields, reports the relaxation parameter.
      ASSERT_EQ(headless::Messages().size(), 1u);
      EXPECT_EQ(headless::Messages()[0].text, c.message);
      EXPECT_EQ(headless::Messages()[0].title, "Error in ART");
      EXPECT_EQ(headless::Messages()[0].type, MessageError);
      // A refused OK leaves the record at its start values of 10 iterations and relaxation 0.05.
      EXPECT_EQ(AID.maxIterations, 10);
      EXPECT_EQ(AID.parameters.relaxation, 0.05);
    } else {
      EXPECT_TRUE(headless::Messages().empty());
    }
  }
}

TEST_F(ArtDialogTest, AcceptedParametersAreReturnedRememberedAndReported) {
  Script script;
  script.Then([](Form& f) {
    // The limit box is checked before typing, so the two limit fields are enabled when TypeAll
    // fills them.
    f.SetCheck(ArtLimitCorrection, true);
    f.SetCheck(ArtZeroCorrection, true);
    formscript::TypeAll(f, {{"Size of Reconstructed 2D-Data", "61"},
                            {"Maximum Number of Iterations", "25"},
                            {"Relaxation Parameter RP", "0.125"},
                            {"RP Adjustment after Iteration Number", "12"},
                            {"Minimum Correction (Break off Condition)", "1e-4"},
                            {"Minimum Iteration Error (Break off Condition)", "2e-6"},
                            {"Size of Smoothing Matrix", "5"},
                            {"Selective Smoothing Parameter (%)", "12.5"},
                            {"Weighting Faktor for Restrictions [0,1]", "0.5"},
                            // Neither ordered nor checked.
                            {"Lower Limit of Reconstructed Values", "3"},
                            {"Upper Limit of Reconstructed Values", "-2.25"}});
  });
  script.Then([](Form& f) {
    // The second opening shows the values remembered from the accepted OK.
    EXPECT_EQ(f.State(ArtSize).text, "63");  // the caller's, never the remembered one
    EXPECT_EQ(f.State(ArtIterations).text, "25");
    EXPECT_EQ(f.State(ArtRelaxation).text, "0.125");
    // 1e-4 is shown as 0.0001 on reopening.
    EXPECT_EQ(f.State(ArtMinCorrection).text, "0.0001");
    EXPECT_EQ(f.State(ArtSmoothingPercent).text, "12.5");
    EXPECT_EQ(f.State(ArtUpperLimit).text, "-2.25");
    EXPECT_TRUE(f.State(ArtLimitCorrection).checked);
    EXPECT_TRUE(f.State(ArtUpperLimit).enabled);
    f.Press(4);
  });
  Outputs o;
  o.size = 63;
  ASSERT_EQ(Call(window, o), 1);
  // The typed 61 is returned even though the call opened with 63.
  EXPECT_EQ(o.size, 61);
  EXPECT_EQ(o.maxIterations, 25);
  EXPECT_EQ(o.relaxation, 0.125);
  EXPECT_EQ(o.fixedUpTo, 12);
  EXPECT_EQ(o.minCorrection, 1e-4);
  EXPECT_EQ(o.minError, 2e-6);
  EXPECT_EQ(o.smoothingSize, 5);
  EXPECT_EQ(o.smoothingPercent, 12.5);
  // Checked boxes come back as 1 and the untouched precalculated box as 0.
  EXPECT_EQ(o.limit, 1);
  EXPECT_EQ(o.lower, 3);
  EXPECT_EQ(o.upper, -2.25);
  EXPECT_EQ(o.zero, 1);
  EXPECT_EQ(o.weighting, 0.5);
  EXPECT_EQ(o.precalculated, 0);
  // The file name is handed back even with the precalculated box off. It is the default derived
  // from the window title.
  ASSERT_NE(o.fileName, nullptr);
  EXPECT_STREQ(o.fileName, "/data/run7/flame.tor");
  // Each accepted OK appends one report. The size is shown as 61x61. The smoothing, limit and
  // zero-correction lines appear because each was set, and the last line ends with a period.
  EXPECT_EQ(headless::ProtocolText(),
            "\n\"/data/run7/flame.tom\"  ART\n"
            "  Size 61x61,  Relaxation Parameter 0.125, fixed up to 12,\n"
            "  Maximum Number of Iterations 25,  Weighting Factor 0.5,\n"
            "  Smoothing matrix 5x5, Smoothing parameter 12.5,\n"
            "  Reconstructed data limited between 3 and -2.25,\n"
            "  Zero correction activated.");
  // Clearing the report shows that the cancelled second call adds nothing to it.
  headless::ClearProtocol();
  Outputs again;
  again.size = 63;
  EXPECT_EQ(Call(window, again), 0);
  EXPECT_EQ(headless::ProtocolText(), "");
}

TEST_F(ArtDialogTest, ProtocolOfThePlainParameters) {
  // With the record's start values the size is 0 and only the first two report lines appear. The
  // value 1/3 prints as 0.333333 and 1e-7 as 1e-07, with six significant digits.
  AID.parameters.relaxation = 1.0 / 3;
  AID.parameters.weighting = 1e-7;
  EXPECT_EQ(ArtProtocolText(AID, "proj.abl"),
            "\n\"proj.abl\"  ART\n"
            "  Size 0x0,  Relaxation Parameter 0.333333, fixed up to 100,\n"
            "  Maximum Number of Iterations 10,  Weighting Factor 1e-07.");
  // A title holding printf conversions is printed as it is.
  EXPECT_EQ(ArtProtocolText(AID, "%s%n").substr(0, 12), "\n\"%s%n\"  ART");
}

TEST_F(ArtDialogTest, AFixedSizeIsNeitherEditableNorChecked) {
  Script script;
  script.Then([](Form& f) {
    // With sizeEditable false the size field is disabled and shows the caller's 41.
    EXPECT_FALSE(f.State(ArtSize).enabled);
    EXPECT_EQ(f.State(ArtSize).text, "41");
    formscript::TypeAll(f, {{"Relaxation Parameter RP", "2"}});
    ASSERT_FALSE(f.Ended());
    EXPECT_EQ(headless::Messages().back().text, "Relaxation Parameter must be > 0 and <= 1");
    // A smoothing matrix of 41 is refused with the bound 39, two below the fixed size of 41.
    formscript::TypeAll(f,
                        {{"Relaxation Parameter RP", "0.5"}, {"Size of Smoothing Matrix", "41"}});
    ASSERT_FALSE(f.Ended());
    EXPECT_EQ(headless::Messages().back().text,
              "Size of Smoothing Matrix must be Odd and >= 3 and <= 39");
    // 39 passes, so TypeAll's OK ends the dialog and the call returns 1 with the size unchanged.
    formscript::TypeAll(f, {{"Size of Smoothing Matrix", "39"}});
  });
  Outputs o;
  o.size = 41;
  EXPECT_EQ(Call(window, o, false), 1);
  EXPECT_EQ(o.size, 41);
  EXPECT_EQ(o.smoothingSize, 39);
}

TEST_F(ArtDialogTest, CheckBoxesAreRememberedAtTheClick) {
  Script script;
  script.Then([](Form& f) {
    f.SetCheck(ArtLimitCorrection, true);
    // Checking the limit box enables the limit fields at once, within the same opening.
    EXPECT_TRUE(f.State(ArtLowerLimit).enabled);
    f.SetCheck(ArtPrecalculated, true);
    EXPECT_TRUE(f.State(ArtBrowse).enabled);
    f.SetCheck(ArtPrecalculated, false);
    // Close cancels, yet the record already holds the limit box as checked and the precalculated
    // box as cleared from the clicks.
    f.Close();
  });
  script.Then([](Form& f) {
    EXPECT_TRUE(f.State(ArtLimitCorrection).checked);
    EXPECT_TRUE(f.State(ArtLowerLimit).enabled);
    EXPECT_TRUE(f.State(ArtUpperLimit).enabled);
    EXPECT_FALSE(f.State(ArtPrecalculated).checked);
    f.Press(4);
  });
  Outputs o;
  o.size = 5;
  EXPECT_EQ(Call(window, o), 0);
  // After the first, cancelled call the record shows the limit box as 1 and precalculated as 0.
  // The second opening reflects exactly these states.
  EXPECT_EQ(AID.parameters.limitCorrection, 1);
  EXPECT_EQ(AID.precalculated, 0);
  EXPECT_EQ(Call(window, o), 0);
}

TEST_F(ArtDialogTest, ThePrecalculatedFileMustExistOnlyWhenItIsUsed) {
  testfiles::TempDir dir;
  const std::string existing = dir.File("start.pha");
  testfiles::WriteText(existing, "ph");
  Script script;
  script.Then([&](Form& f) {
    f.SetCheck(ArtPrecalculated, true);
    f.Type(ArtFileName, dir.File("missing.pha"));
    // Button 1 is OK. With the precalculated box checked, the named file must exist, so OK is
    // refused.
    f.Press(1);
    ASSERT_FALSE(f.Ended());
    EXPECT_EQ(headless::Messages().back().text, "The Specified Precalculated File does not Exist");
    // The name was taken over although OK was refused.
    EXPECT_EQ(AID.fileName, dir.File("missing.pha"));
    // With the box cleared the file is no longer tested, and OK is accepted.
    f.SetCheck(ArtPrecalculated, false);
    f.Press(1);
  });
  Outputs o;
  o.size = 5;
  ASSERT_EQ(Call(window, o), 1);
  EXPECT_EQ(o.precalculated, 0);
  // The missing name is still handed back, with precalculated 0.
  EXPECT_EQ(std::string(o.fileName), dir.File("missing.pha"));

  // A typed name with backslashes is kept with slashes.
  script.Then([&](Form& f) {
    f.SetCheck(ArtPrecalculated, true);
    // Turns every slash of the existing path into a backslash to type the name in the other
    // spelling.
    std::string typed = existing;
    for (char& c : typed)
      if (c == '/') c = '\\';
    f.Type(ArtFileName, typed);
    f.Press(1);
  });
  ASSERT_EQ(Call(window, o), 1);
  EXPECT_EQ(o.precalculated, 1);
  // The name handed back has its backslashes turned back into slashes, so it equals the existing
  // path.
  EXPECT_EQ(std::string(o.fileName), existing);
}

TEST_F(ArtDialogTest, BrowseTakesOnlyAnExistingFile) {
  testfiles::TempDir dir;
  const std::string existing = dir.File("field.pha");
  testfiles::WriteText(existing, "ph");
  // The remembered name serves both as the field's start text and as the selector's default.
  AID.hasFileName = true;
  AID.fileName = dir.File("old.tor");
  Script script;
  script.Then([&](Form& f) {
    f.SetCheck(ArtPrecalculated, true);
    // A null answer models a selector closed without a choice. The field keeps the old name and no
    // message is shown.
    headless::QueueOpenFileAnswer(nullptr);
    f.Press(ArtBrowse);
    EXPECT_EQ(f.State(ArtFileName).text, dir.File("old.tor"));
    // A chosen file that does not exist is refused with one error box, and the field is unchanged.
    headless::QueueOpenFileAnswer(dir.File("gone.pha").c_str());
    f.Press(ArtBrowse);
    EXPECT_EQ(f.State(ArtFileName).text, dir.File("old.tor"));
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].text, "The Specified Precalculated File does not Exist");
    EXPECT_EQ(headless::Messages()[0].title, "Error in ART");
    headless::QueueOpenFileAnswer(existing.c_str());
    f.Press(ArtBrowse);
    EXPECT_EQ(f.State(ArtFileName).text, existing);
    f.Press(4);
  });
  Outputs o;
  o.size = 5;
  // Cancel returns 0, yet the valid Browse already changed the record.
  EXPECT_EQ(Call(window, o), 0);
  // A valid Browse is remembered at once.
  EXPECT_EQ(AID.fileName, existing);
  // Each of the three Browse presses opens the selector once, whatever its answer.
  ASSERT_EQ(headless::SelectorCalls().size(), 3u);
  const headless::SelectorRecord& request = headless::SelectorCalls()[0];
  EXPECT_EQ(request.title, "Please Specify a Precalculated File");
  // The selector opens in the folder of the remembered name, with the full remembered path as
  // default. Its filter offers six 2D-data extensions.
  EXPECT_EQ(request.folder, dir.Path());
  EXPECT_EQ(request.defaultName, dir.File("old.tor"));
  EXPECT_EQ(request.wildcard,
            "2D-Data (*.pha,*.m2p,*.frq,*.tor,*.bin,*.dat)|*.pha;*.m2p;*.frq;*.tor;*.bin;*.dat");
}

}  // namespace
