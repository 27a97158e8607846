// The dialogs around the reconstructions: "Convolution" (size, Hanning
// parameter, length unit and its protocol report), the two-value dialog of
// the Abel analysis and the other callers, and "Select Files" with its rows
// checked in order.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/ConvolutionDialog.h"
#include "forms/FormScript.h"
#include "forms/SelectFilesDialog.h"
#include "forms/TwoValuesDialog.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;

using formscript::kCancel;
using formscript::kOk;

// Every message the headless services recorded, as "title: text", in the order shown;
// headless::Reset clears the record.
std::vector<std::string> Errors() {
  std::vector<std::string> shown;
  for (const auto& m : headless::Messages()) shown.push_back(m.title + ": " + m.text);
  return shown;
}

// Each test starts from the default remembered convolution entries and an empty headless record.
class ConvolutionDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ConvolutionInputEntries = ConvolutionInputRecord();
    headless::Reset();
  }
  // The window's title is the path that the protocol report below quotes before "Convolution".
  wxWindow* window = formscript::WindowTitled("/data/flame.tom");
};

TEST_F(ConvolutionDialogTest, ChecksInTheirOrderAndTheReport) {
  struct Case {
    const char* size;
    const char* hanning;
    const char* unit;
    const char* refusal;  // "" when accepted
  };
  // The cases show the order of the checks: size first (odd and > 0, then not above the caller's
  // 101), then the Hanning parameter in [0.5, 1.0] with "nan" refused, then the length unit, which
  // must be above 0 and below the size typed (5 for size 5, 9 for size 9); 101 itself, equal to
  // the projection size, is accepted.
  const Case cases[] = {
      {"0", "0.54", "4", "Size of Reconstructed 2D-Data must be Odd and > 0"},
      {"8", "0.54", "4", "Size of Reconstructed 2D-Data must be Odd and > 0"},
      {"103", "0.54", "4", "Size of Reconstructed 2D-Data Exceeds Size of Projection File"},
      {"5", "0.49", "4", "Hanning Parameter must be >= 0.5 and <= 1.0"},
      {"5", "1.01", "4", "Hanning Parameter must be >= 0.5 and <= 1.0"},
      {"5", "nan", "4", "Hanning Parameter must be >= 0.5 and <= 1.0"},
      {"5", "0.5", "5", "Length Unit for Reconstruction must be > 0 and < 5"},
      {"5", "0.5", "0", "Length Unit for Reconstruction must be > 0 and < 5"},
      {"9", "1.0", "10", "Length Unit for Reconstruction must be > 0 and < 9"},
      {"5", "0.5", "4", ""},
      {"101", "1.0", "1", ""},
  };
  // One Script serves all cases; each Then queues the steps of the next dialog opening.
  Script script;
  for (const Case& c : cases) {
    headless::Reset();
    // Entries are reset for every case so that each opening shows the defaults 101, 0.54 and 10
    // that the step checks.
    ConvolutionInputEntries = ConvolutionInputRecord();
    script.Then([&c](Form& f) {
      EXPECT_EQ(f.Title(), "Convolution");
      EXPECT_EQ(f.State(ConvolutionSize).text, "101");
      EXPECT_EQ(f.State(ConvolutionHanning).text, "0.54");
      EXPECT_EQ(f.State(ConvolutionLengthUnit).text, "10");
      formscript::TypeAll(f, {{"Size of Reconstructed 2D-Data", c.size},
                              {"Parameter for Hanning Window", c.hanning},
                              {"Length Unit for Reconstruction", c.unit}});
      // A refused entry leaves the form open, so Cancel ends it and the dialog returns 0; an
      // accepted one has already ended it.
      if (!f.Ended()) f.Press(kCancel);
    });
    // The caller's size 101 is what "Exceeds Size of Projection File" is measured against (103 is
    // refused); unit and hanning start at -7 so that a refused run can be seen to leave them.
    int size = 101, unit = -7;
    double hanning = -7;
    const int accepted = ConvolutionInputDialog(window, &size, &hanning, &unit, true);
    if (*c.refusal) {
      EXPECT_EQ(accepted, 0) << c.size << " " << c.hanning << " " << c.unit;
      EXPECT_EQ(Errors(), std::vector<std::string>{std::string("Error in Convolution: ") +
                                                   c.refusal});
      EXPECT_EQ(unit, -7);
      // Entries are remembered only on acceptance, so the default Hanning parameter is still there
      // after a refusal.
      EXPECT_EQ(ConvolutionInputEntries.hanning, 0.54) << "nothing remembered";
    } else {
      EXPECT_EQ(accepted, 1);
      // The expected outputs are the typed texts read with the same conversions, LeadingInteger
      // and Atod.
      EXPECT_EQ(size, LeadingInteger(c.size));
      EXPECT_EQ(hanning, Atod(c.hanning));
      EXPECT_EQ(unit, LeadingInteger(c.unit));
      EXPECT_TRUE(Errors().empty());
    }
  }
  // The last accepted: 101, 1.0, 1, reported under the caller's title.
  EXPECT_EQ(headless::ProtocolText(),
            "\n\"/data/flame.tom\"  Convolution\n  Size 101x101,  Hanning Parameter 1,  Length "
            "Unit 1.");
}

TEST_F(ConvolutionDialogTest, AFixedSizeIsTheCallersAndTheOthersAreRemembered) {
  Script script;
  script.Then([](Form& f) {
    // With the last argument false the size is fixed: its field is disabled and shows the caller's
    // 41.
    EXPECT_FALSE(f.State(ConvolutionSize).enabled);
    EXPECT_EQ(f.State(ConvolutionSize).text, "41");
    f.Type(ConvolutionSize, "3");  // not read while disabled
    f.Type(ConvolutionHanning, "0.75");
    f.Type(ConvolutionLengthUnit, "2");
    f.Press(kOk);
  });
  int size = 41, unit = 0;
  double hanning = 0;
  // Accepted: hanning and unit come back as typed and the size stays the caller's 41.
  EXPECT_EQ(ConvolutionInputDialog(window, &size, &hanning, &unit, false), 1);
  EXPECT_EQ(size, 41);
  EXPECT_EQ(hanning, 0.75);
  EXPECT_EQ(unit, 2);
  script.Then([](Form& f) {
    // This time the size is editable, yet the field shows the caller's 7, not the 41 just
    // accepted, while Hanning and unit show what was remembered.
    EXPECT_EQ(f.State(ConvolutionSize).text, "7") << "always the caller's size";
    EXPECT_EQ(f.State(ConvolutionHanning).text, "0.75");
    EXPECT_EQ(f.State(ConvolutionLengthUnit).text, "2");
    f.Press(kCancel);
  });
  size = 7;
  EXPECT_EQ(ConvolutionInputDialog(window, &size, &hanning, &unit, true), 0);
}

// TVD holds what the two-value dialog remembers; it is reset with the headless record before each
// test.
class TwoValuesDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    TVD = TwoValuesRecord();
    headless::Reset();
  }
  // The Abel analysis's call with n splines.
  static int Analysis(double* splines, double* order, double n) {
    // Arguments after the two values are the first field's minimum and maximum (2 and n), then the
    // second's (1 and 40), as the error texts below show.
    return TwoValuesDialog(nullptr, splines, order, 2.0, n, 1.0, 40.0,
                           "f-Interpolation:  Number of Cubic Splines",
                           "Fourier Method: Maximum Order of Function", "Abel Analysis");
  }
};

TEST_F(TwoValuesDialogTest, RangesMarkersAndTheFirstFieldFirst) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Abel Analysis");
    EXPECT_EQ(f.State(TwoValuesFirst).text, "20");
    EXPECT_EQ(f.State(TwoValuesSecond).text, "40");
    EXPECT_EQ(f.IdOfLabel("f-Interpolation:  Number of Cubic Splines"), TwoValuesFirst);
    EXPECT_EQ(f.IdOfLabel("Fourier Method: Maximum Order of Function"), TwoValuesSecond);
    // Both wrong: only the first is named; then the second.
    f.Type(TwoValuesFirst, "1");
    f.Type(TwoValuesSecond, "41");
    // First press: "1" is below 2 and "41" above 40, yet only the first field is named; "nan" is
    // refused for it again; with "Max" the first passes and the second is named; "min" then ends
    // the dialog with 1.
    f.Press(kOk);
    f.Type(TwoValuesFirst, "nan");
    f.Press(kOk);
    f.Type(TwoValuesFirst, "Max");
    // "Max" is taken outside the range as the max marker, as "min" is for the second field; mixed
    // spellings ("Max", "min", "MIN") are all accepted.
    f.Press(kOk);
    f.Type(TwoValuesSecond, "min");
    f.Press(kOk);
  });
  double splines = 20, order = 40;
  EXPECT_EQ(Analysis(&splines, &order, 20), 1);
  EXPECT_TRUE(IsMaxMarker(splines));
  EXPECT_TRUE(IsMinMarker(order));
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Invalid Value: f-Interpolation:  Number of Cubic Splines must be >= 2 "
                          "and <= 20",
                          "Invalid Value: f-Interpolation:  Number of Cubic Splines must be >= 2 "
                          "and <= 20",
                          "Invalid Value: Fourier Method: Maximum Order of Function must be >= 1 "
                          "and <= 40"}));

  // A marker as start value shows the text typed then; a number shows "%g".
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(TwoValuesFirst).text, "Max");
    EXPECT_EQ(f.State(TwoValuesSecond).text, "2.5");
    f.Press(kCancel);
  });
  splines = MaxMarker;
  order = 2.5;
  // Cancel returns 0 and leaves both values as the caller passed them.
  EXPECT_EQ(Analysis(&splines, &order, 20), 0);
  EXPECT_TRUE(IsMaxMarker(splines));
  EXPECT_EQ(order, 2.5);
}

TEST_F(TwoValuesDialogTest, EmptyFieldsAndReversedOrInfiniteRanges) {
  Script script;
  headless::Reset();
  // The first marker call shows empty fields; an empty field reads as 0.
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(TwoValuesFirst).text, "");
    // The empty first field reads as 0, below the minimum 10, so the form stays open; this is the
    // first of the three errors.
    f.Press(kOk);
    EXPECT_FALSE(f.Ended());
    // "300" is above 255 (second error); once the first field holds 255, "inf" in the second is
    // above its maximum 255 (third error), and Cancel ends the dialog with 0.
    f.Type(TwoValuesFirst, "300");
    f.Type(TwoValuesSecond, "inf");
    f.Press(kOk);
    f.Type(TwoValuesFirst, "255");
    f.Press(kOk);
    f.Press(kCancel);
  });
  double low = MinMarker, high = MaxMarker;
  EXPECT_EQ(TwoValuesDialog(nullptr, &low, &high, 10, 255, 0, 255, "New Minimum    ",
                            "New Maximum    ", "Remap Intensity"),
            0);
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Invalid Value: New Minimum     must be >= 10 and <= 255",
                          "Invalid Value: New Minimum     must be >= 10 and <= 255",
                          "Invalid Value: New Maximum     must be >= 0 and <= 255"}));
  // A range with its minimum above its maximum takes the markers only.
  script.Then([](Form& f) {
    // The first range runs from 10 down to 0, so no number such as 5 passes and only "MIN" does;
    // the second range reaches infinity, so 1e308 is accepted.
    f.Type(TwoValuesFirst, "5");
    f.Press(kOk);
    EXPECT_FALSE(f.Ended());
    f.Type(TwoValuesFirst, "MIN");
    f.Type(TwoValuesSecond, "1e308");
    f.Press(kOk);
  });
  double a = 0, b = 0;
  EXPECT_EQ(TwoValuesDialog(nullptr, &a, &b, 10, 0, 0, std::numeric_limits<double>::infinity(), "a", "b", "T"), 1);
  EXPECT_TRUE(IsMinMarker(a));
  EXPECT_EQ(b, 1e308);
}

class SelectFilesDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    // A 1D file numbered 001 and 002, and a 2D file.
    for (const char* name : {"p001.pjn", "p002.pjn"}) {
      // Two five-element 1D projections, numbered 001 and 002, and a 3x3 field, all written in
      // binary; no p003 exists.
      DoubleArray data(5, true);
      data.SetKind(Kind1DProjection);
      FILE* file = std::fopen(dir_.File(name).c_str(), "wb");
      ASSERT_TRUE(data.Write(file, FileCode::Binary, "%g"));
      std::fclose(file);
    }
    DoubleField field(3, 3, true);
    FILE* file = std::fopen(dir_.File("f.pha").c_str(), "wb");
    ASSERT_TRUE(field.Write(file, FileCode::Binary, "%g"));
    std::fclose(file);
  }
  std::string Path(const char* name) const { return dir_.File(name); }
  testfiles::TempDir dir_;
};

TEST_F(SelectFilesDialogTest, RowsAreCheckedInOrderAndKeptUpToTheRefusal) {
  // With zero rows and null arrays the call returns 0.
  EXPECT_EQ(SelectFilesDialog(nullptr, 0, nullptr, SelectFiles1D, nullptr), 0) << "no rows";
  Script script;
  // Each name starts null; the dialog writes back into these NewString slots.
  NewString names[3];
  const std::string first = Path("p001.pjn");
  script.Then([&](Form& f) {
    EXPECT_EQ(f.Title(), "Select Files");
    EXPECT_EQ(f.IdOfLabel("Nr.  1"), SelectFilesName);
    // Row labels are "Nr." and a two-wide row number; row items have consecutive ids starting at
    // SelectFilesName.
    EXPECT_EQ(f.IdOfLabel("Nr.  3"), SelectFilesName + 2);
    // Enter fills the rows below with the names that follow, as far as
    // they have a number.
    f.Type(SelectFilesName, first);
    // Enter on row 1 fills the rows below by counting up the number in the name, giving p002 and
    // p003 whether or not they exist.
    f.Enter(SelectFilesName);
    EXPECT_EQ(f.State(SelectFilesName + 1).text, Path("p002.pjn"));
    EXPECT_EQ(f.State(SelectFilesName + 2).text, Path("p003.pjn"));
    // p003 does not exist.
    f.Press(kOk);
    // Rows are checked in order; rows 1 and 2 pass, and row 3 is named in the error each time it
    // is refused.
    EXPECT_FALSE(f.Ended());
    // A 2D file is not 1D data.
    f.Type(SelectFilesName + 2, Path("f.pha"));
    f.Press(kOk);
    EXPECT_FALSE(f.Ended());
    // A relative name is no file either.
    f.Type(SelectFilesName + 2, "p001.pjn");
    f.Press(kOk);
    f.Press(kCancel);
  });
  // Three refusals of row 3 (missing file, 2D data, relative name), then Cancel: the dialog
  // returns 0.
  EXPECT_EQ(SelectFilesDialog(nullptr, 3, names, SelectFiles1D, nullptr), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>(
                          3, "Select Files: Invalid File Selected for File Nr.  3"));
  // The rows checked stay with the caller, the refused one too.
  EXPECT_STREQ(names[0].CStr(), first.c_str());
  // Even after Cancel the names hold the rows checked, including the refused relative name of row
  // 3.
  EXPECT_STREQ(names[1].CStr(), Path("p002.pjn").c_str());
  EXPECT_STREQ(names[2].CStr(), "p001.pjn");

  // Offsets: a text without a number is 0, a negative one refused.
  headless::Reset();
  // Offsets start at 4 and 0; the first is shown as "4", "-2" in the second row is refused, and
  // "abc" reads as 0 and is accepted.
  int offsets[2] = {4, 0};
  NewString two[2] = {NewString::Copy(first.c_str()), NewString::Copy(Path("p002.pjn").c_str())};
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(SelectFilesOffset).text, "4");
    f.Type(SelectFilesOffset + 1, "-2");
    f.Press(kOk);
    f.Type(SelectFilesOffset + 1, "abc");
    f.Press(kOk);
  });
  EXPECT_EQ(SelectFilesDialog(nullptr, 2, two, SelectFiles1D, offsets), 1);
  EXPECT_EQ(offsets[0], 4);
  EXPECT_EQ(offsets[1], 0);
  EXPECT_EQ(Errors(),
            std::vector<std::string>{"Select Files: Offset for File Nr.  2 must be >= 0"});
}

TEST_F(SelectFilesDialogTest, BrowseStoresAnExistingFileAtOnce) {
  Script script;
  NewString names[2];
  // Each Browse press consumes the next queued answer of the file selector, in queue order.
  headless::QueueOpenFileAnswer(Path("missing.pjn").c_str());
  headless::QueueOpenFileAnswer(Path("p002.pjn").c_str());
  script.Then([](Form& f) {
    f.Press(SelectFilesBrowse + 1);
    EXPECT_EQ(f.State(SelectFilesName + 1).text, "") << "a missing file is ignored";
    // The second Browse returns p002, which is stored in row 2 at once, so it survives the Cancel
    // that follows.
    f.Press(SelectFilesBrowse + 1);
    f.Press(kCancel);
  });
  EXPECT_EQ(SelectFilesDialog(nullptr, 2, names, SelectFiles1D, nullptr), 0);
  EXPECT_TRUE(names[0].IsNull());
  EXPECT_STREQ(names[1].CStr(), Path("p002.pjn").c_str()) << "kept after Cancel";
  // Both presses asked the selector, with the title and the 1D data file filter recorded for each.
  ASSERT_EQ(headless::SelectorCalls().size(), 2u);
  EXPECT_EQ(headless::SelectorCalls()[0].title, "Please Specify a File");
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, Data1DFileFilter());
  // The next Browse starts in the folder of the file chosen.
  headless::QueueOpenFileAnswer(nullptr);
  // The queued null answer stands for a selector closed without a file; Browse on row 1 still
  // records its starting folder.
  script.Then([](Form& f) {
    f.Press(SelectFilesBrowse);
    f.Press(kCancel);
  });
  SelectFilesDialog(nullptr, 1, names, SelectFiles1D, nullptr);
  // The folder of the file chosen in the earlier dialog is where the next Browse starts, across
  // separate dialog calls.
  EXPECT_EQ(headless::SelectorCalls().back().folder, dir_.Path());
}

}  // namespace
