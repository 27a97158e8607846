// The three dialogs of the 2D data commands: the substitution's modes, its
// checks and what each mode hands back; the resize factors with their sign;
// the fit mask loaded, checked against the field it must cover and handed
// over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Numbers.h"
#include "commands/CommandIds.h"
#include "forms/Data2DDialogs.h"
#include "forms/FormScript.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Id;
using formscript::Script;

using formscript::kCancel;
using formscript::kOk;

// Each headless message is flattened to "title: text", so a test compares whole messages in the
// order they appeared.
std::vector<std::string> Shown() {
  std::vector<std::string> shown;
  for (const auto& m : headless::Messages()) shown.push_back(m.title + ": " + m.text);
  return shown;
}

class Data2DDialogsTest : public testing::Test {
 protected:
  // The dialogs remember entries between calls, so each test resets those records to their
  // defaults. Otherwise a test's starting values would depend on the tests run before it.
  void SetUp() override {
    RIV = Substitution2DRecord();
    Resize2DEntries = Resize2DRecord();
    RRD.fileName.clear();
    RRD.mask = ByteArray();
    headless::Reset();
  }

  // What a substitution call hands back; -7 where nothing was written.
  struct Substitution {
    // -7 marks a slot the dialog never wrote, so a test can tell which outputs a mode hands back.
    double plus = -7, minus = -7, nan = -7;
    int width = -7, height = -7, iterations = -7, minimum = -7, mode = -7;
    int Call() {
      // Every output slot is passed, so the dialog chooses which of them to fill by its mode.
      return SubstituteInvalidValuesDialog(nullptr, &plus, &minus, &nan, &width, &height,
                                           &iterations, &minimum, &mode);
    }
  };

  // A mask file of n bytes, every bit set.
  std::string MaskFile(const std::string& name, int n) {
    // The file holds a header giving the byte count, then n bytes of 0xff. 1250 bytes hold 10000
    // bits, which covers a 100 x 100 field.
    std::string text = "ms " + std::to_string(n) + "\n";
    text.append(static_cast<std::size_t>(n), '\xff');
    testfiles::WriteText(dir.File(name), text);
    return dir.File(name);
  }

  // The temporary directory holds the mask files; the Browse check compares the selector's folder
  // with its path.
  testfiles::TempDir dir;
};

// --- Substitution ----------------------------------------------------------------------------

TEST_F(Data2DDialogsTest, SubstitutionStartsWithTheMeanAndItsFilterParameters) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Substitute Invalid Values");
    EXPECT_EQ(f.State(Substitution2DMode).selection, SubstituteByMean);
    EXPECT_EQ(f.State(Id(f, "Filter Width ")).selection, 0);
    EXPECT_EQ(f.State(Id(f, "Filter Height")).selection, 0);
    EXPECT_EQ(f.State(Id(f, "Iterations ")).text, "1");
    EXPECT_EQ(f.State(Id(f, "Minimum Number of Valid Neighbours ")).text, "5");
    const char* const fixed[3] = {"Substitution for  \"+Infinity\"   ",
                                  "Substitution for  \"-Infinity\"   ",
                                  "Substitution for  \"Not a Number\""};
    const char* const texts[3] = {"max", "min", "0"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(f.State(Id(f, fixed[i])).text, texts[i]);
      EXPECT_FALSE(f.State(Id(f, fixed[i])).enabled);
    }
    EXPECT_TRUE(f.State(Substitution2DIterations).enabled);
    // The sizes run 3, 5, ..., 31.
    EXPECT_EQ(f.ItemOf(Substitution2DWidth).choices.size(), 15u);
    EXPECT_EQ(f.ItemOf(Substitution2DWidth).choices.back(), "31");
    // Choice index 2 in the list 3, 5, 7 is the size 7.
    f.Select(Substitution2DWidth, 2);   // 7
    f.Select(Substitution2DHeight, 1);  // 5
    f.Type(Substitution2DIterations, "4");
    // A minimum of 35 equals the 7 x 5 = 35 filter elements and is accepted.
    f.Type(Substitution2DMinimum, "35");
    f.Press(kOk);
  });
  Substitution out;
  EXPECT_EQ(out.Call(), 1);
  EXPECT_EQ(out.mode, SubstituteByMean);
  EXPECT_EQ(out.width, 7);
  EXPECT_EQ(out.height, 5);
  EXPECT_EQ(out.iterations, 4);
  EXPECT_EQ(out.minimum, 35);
  // The mean mode writes only the filter values; the fixed-value slots stay at -7.
  EXPECT_EQ(out.plus, -7) << "the fixed values belong to the other mode";
  EXPECT_TRUE(Shown().empty());
}

TEST_F(Data2DDialogsTest, SubstitutionRefusesIterationsAndNeighboursInTheFilterModes) {
  const struct {
    const char* iterations;
    const char* minimum;
    const char* refusal;
  } cases[] = {
      {"0", "5", "Error in Filter Kernel: Number of Iterations must be > 0."},
      {"x", "5", "Error in Filter Kernel: Number of Iterations must be > 0."},
      {"1", "0", "Error in Invalid Treatment: Number of valid Neighbours must be > 0."},
      {"1", "10",
       "Error in Invalid Data Treatment: Number of Valid Neighbours must be <= 9 (Number of "
       "Filter Elements)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    headless::Reset();
    Script script;
    script.Then([&](Form& f) {
      // The filter size is left at its default of 3 x 3, so the neighbour bound in the last case
      // is 9.
      f.Select(Substitution2DMode, SubstituteByMedian);
      f.Type(Substitution2DIterations, c.iterations);
      f.Type(Substitution2DMinimum, c.minimum);
      f.Press(kOk);
      // After the refusal the values are corrected and accepted, so each case ends with exactly
      // one message and an answer of 1.
      EXPECT_FALSE(f.Ended());
      f.Type(Substitution2DIterations, "1");
      f.Type(Substitution2DMinimum, "9");  // all 9 elements of 3 x 3
      f.Press(kOk);
    });
    Substitution out;
    EXPECT_EQ(out.Call(), 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{c.refusal});
    EXPECT_EQ(out.mode, SubstituteByMedian);
    EXPECT_EQ(out.minimum, 9);
  }
}

TEST_F(Data2DDialogsTest, FixedValuesAreNeverRefusedAndKeepTheirTexts) {
  Script script;
  // A bad iteration count typed before the switch is not read any more.
  script.Then([](Form& f) {
    // This 0 would be refused in a filter mode, but in the fixed-value mode the iterations are
    // neither read nor stored.
    f.Type(Substitution2DIterations, "0");
    f.Select(Substitution2DMode, SubstituteByFixedValues);
    EXPECT_FALSE(f.State(Substitution2DIterations).enabled);
    EXPECT_FALSE(f.State(Substitution2DWidth).enabled);
    EXPECT_TRUE(f.State(Substitution2DPlus).enabled);
    f.Type(Substitution2DPlus, "2.5");
    f.Type(Substitution2DMinus, "min");
    // "abc" has no number and comes back as 0.0, with no message.
    f.Type(Substitution2DNaN, "abc");
    f.Press(kOk);
  });
  Substitution out;
  EXPECT_EQ(out.Call(), 1);
  EXPECT_EQ(out.mode, SubstituteByFixedValues);
  EXPECT_EQ(out.plus, 2.5);
  EXPECT_EQ(out.minus, MinMarker);
  EXPECT_EQ(out.nan, 0.0);
  EXPECT_EQ(out.iterations, -7) << "the filter values belong to the other modes";
  EXPECT_TRUE(Shown().empty());
  // The remembered iteration count stays at its default, since the typed 0 was never taken.
  EXPECT_EQ(RIV.iterations, 1);

  // The texts come back; a mode clicked and then cancelled is remembered,
  // nothing else.
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(Substitution2DMode).selection, SubstituteByFixedValues);
    EXPECT_EQ(f.State(Substitution2DPlus).text, "2.5");
    EXPECT_EQ(f.State(Substitution2DNaN).text, "abc");
    // Switching back to median before Cancel shows that the mode is remembered even though nothing
    // is written.
    f.Select(Substitution2DMode, SubstituteByMedian);
    f.Type(Substitution2DPlus, "9");
    f.Press(kCancel);
  });
  Substitution cancelled;
  EXPECT_EQ(cancelled.Call(), 0);
  EXPECT_EQ(cancelled.mode, -7);
  EXPECT_EQ(RIV.mode, SubstituteByMedian);
  // The plus text remembered is the accepted "2.5", not the "9" typed before Cancel.
  EXPECT_EQ(RIV.texts[0], "2.5");
}

// --- Resize ----------------------------------------------------------------------------------

TEST_F(Data2DDialogsTest, ResizeHandsBackSignedFactorsAndRemembersTheChoice) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Resize 2D Data");
    EXPECT_EQ(f.ItemOf(Resize2DMode).choices,
              (std::vector<std::string>{"  Enlarge  (Zoom in by f:1)   ",
                                        "  Shrink  (Zoom out by 1:f)"}));
    EXPECT_EQ(f.ItemOf(Resize2DHorizontal).choices,
              (std::vector<std::string>{" 1", " 2", " 3", " 4", " 5"}));
    f.Press(kOk);
  });
  int fx = 0, fy = 0;
  // The first choice of each factor list is 1, and enlarging keeps the sign positive.
  EXPECT_EQ(Resize2DDataDialog(nullptr, &fx, &fy), 1);
  EXPECT_EQ(fx, 1);
  EXPECT_EQ(fy, 1);

  script.Then([](Form& f) {
    // Shrink makes the factors negative. Index 1 is the factor 2 and index 2 is 3, so the call
    // hands back -2 and -3.
    f.Select(Resize2DMode, 1);
    f.Select(Resize2DHorizontal, 1);
    f.Select(Resize2DVertical, 2);
    f.Press(kOk);
  });
  EXPECT_EQ(Resize2DDataDialog(nullptr, &fx, &fy), 1);
  EXPECT_EQ(fx, -2);
  EXPECT_EQ(fy, -3);

  // The close box writes nothing and keeps the choice.
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(Resize2DMode).selection, 1);
    EXPECT_EQ(f.State(Resize2DVertical).selection, 2);
    f.Select(Resize2DMode, 0);
    // Unlike the substitution dialog, the mode switched before the close box is not remembered
    // here; the stored mode stays 1.
    f.Close();
  });
  fx = fy = 9;
  EXPECT_EQ(Resize2DDataDialog(nullptr, &fx, &fy), 0);
  EXPECT_EQ(fx, 9);
  EXPECT_EQ(Resize2DEntries.mode, 1);
}

// --- Fit mask ----------------------------------------------------------------------------------

TEST_F(Data2DDialogsTest, TheFitMaskMustCoverTheField) {
  const std::string mask = MaskFile("m100.msk", 1250);  // a 100 x 100 field
  testfiles::WriteText(dir.File("text.msk"), "not a mask");
  Script script;
  // The text file is refused as no mask. The 1250-byte mask, checked against a 101 x 100 field, is
  // refused for lacking overlap. Cancel then ends the call.
  script.Then([&](Form& f) {
    EXPECT_EQ(f.Title(), "Remove Fitted Ramp");
    EXPECT_EQ(f.State(FittedRampMask).text, "");
    f.Type(FittedRampMask, dir.File("text.msk"));
    f.Press(kOk);
    f.Type(FittedRampMask, mask);
    f.Press(kOk);
    EXPECT_FALSE(f.Ended());
    f.Press(kCancel);
  });
  ByteArray out;
  EXPECT_EQ(RemoveFittedRampDialog(nullptr, &out, 101, 100), 0);
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "Error in Remove Fitted Ramp Dialog: Fit Mask File is not Valid",
                         "Error in Remove Fitted Ramp Dialog: No Overlap with Mask"}));
  // Cancel stores no file name, not even one that loaded.
  EXPECT_EQ(RRD.fileName, "");

  script.Then([&](Form& f) {
    f.Type(FittedRampMask, mask);
    f.Press(kOk);
  });
  EXPECT_EQ(RemoveFittedRampDialog(nullptr, &out, 100, 100), 1);
  EXPECT_EQ(out.Length(), 1250);
  EXPECT_EQ(out.Data()[1249], 0xff);
  // On acceptance the loaded mask is moved into the caller's array, leaving the remembered record
  // empty.
  EXPECT_TRUE(RRD.mask.IsEmpty()) << "the mask went to the caller";

  // The next call offers the accepted name; Browse replaces the text, but
  // Cancel keeps the remembered name.
  const std::string other = MaskFile("other.msk", 2);
  // The queued answer is what the file selector returns when Browse is pressed.
  headless::QueueOpenFileAnswer(other.c_str());
  script.Then([&](Form& f) {
    EXPECT_EQ(f.State(FittedRampMask).text, mask);
    f.Press(FittedRampBrowse);
    EXPECT_EQ(f.State(FittedRampMask).text, other);
    f.Press(kCancel);
  });
  EXPECT_EQ(RemoveFittedRampDialog(nullptr, &out, 100, 100), 0);
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  EXPECT_EQ(headless::SelectorCalls()[0].title, "Please Specify a Fit Mask File");
  // The selector opens in the folder of the remembered mask name.
  EXPECT_EQ(headless::SelectorCalls()[0].folder, dir.Path());
  EXPECT_EQ(RRD.fileName, mask);
}

TEST_F(Data2DDialogsTest, AnEmptyNameLetsTheLoaderAskForTheFile) {
  const std::string mask = MaskFile("asked.msk", 2);  // 4 x 4
  Script script;
  // An empty name makes the loader ask for a file. The first answer is a cancel, which is reported
  // as an invalid mask and keeps the dialog open; the second supplies the 2-byte mask for the 4 x
  // 4 field.
  headless::QueueOpenFileAnswer(nullptr);  // first: cancelled
  headless::QueueOpenFileAnswer(mask.c_str());
  script.Then([](Form& f) {
    f.Press(kOk);
    EXPECT_FALSE(f.Ended());
    f.Press(kOk);
  });
  ByteArray out;
  EXPECT_EQ(RemoveFittedRampDialog(nullptr, &out, 4, 4), 1);
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown().back(), "Error in Remove Fitted Ramp Dialog: Fit Mask File is not Valid");
  EXPECT_EQ(out.Length(), 2);
  EXPECT_EQ(RRD.fileName, mask) << "the name the loader ended with";
}

}  // namespace
