// The boundary coordinates dialog: the fields a call shows with their start
// values, the bounds of each field (above the field before it, at most the
// maximum), what OK and Cancel hand back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/CoordinatesDialog.h"
#include "forms/FormScript.h"
#include "support/HeadlessServices.h"

namespace {

using dialogkit::Form;
using formscript::Script;
using formscript::ShownErrors;

using formscript::kCancel;
using formscript::kOk;

// Each test starts from a fresh headless state, so the errors one dialog shows never reach the
// next test's ShownErrors.
class CoordinatesDialogTest : public testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
};

TEST_F(CoordinatesDialogTest, ShowsTheGivenFieldsAndHandsBackTheAcceptedOnes) {
  // The scripted step runs while the dialog is open; every dialog opened afterwards in this test
  // takes the next queued step.
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "File Pool: Clip");
    ASSERT_EQ(f.Count(), 2u);
    EXPECT_EQ(f.ItemAt(0).label, "Left Coordinate  ");
    EXPECT_EQ(f.ItemAt(1).label, "Right Coordinate ");
    EXPECT_EQ(f.ItemAt(0).layout.totalWidth, 300);
    EXPECT_EQ(f.State(LeftCoordinateItem).text, "0");
    EXPECT_EQ(f.State(RightCoordinateItem).text, "99");
    // Both fields at 10 are refused, because the right field must be at least the left plus one.
    // That gives the range 11 to 99 in the message below.
    f.Type(LeftCoordinateItem, "10");
    f.Type(RightCoordinateItem, "10");
    f.Press(kOk);
    // A refused OK leaves the dialog open, so the same step can correct the value and press OK
    // again.
    EXPECT_FALSE(f.Ended());
    f.Type(RightCoordinateItem, "42");
    f.Press(kOk);
  });
  int left = 0, right = 99, untouched = -5;
  // A null centre pointer leaves that field out, so only two fields are shown. 99 is the maximum
  // each field is bounded by, and 1 is the answer for OK.
  EXPECT_EQ(ThreeCoordinatesDialog(nullptr, &left, nullptr, &right, 99, "File Pool: Clip"), 1);
  // Only one message appears: the second OK, with 42 inside 11..99, is accepted silently.
  EXPECT_EQ(ShownErrors(),
            std::vector<std::string>{"Invalid Value: Right Coordinate must be >= 11 and <= 99"});
  EXPECT_EQ(left, 10);
  EXPECT_EQ(right, 42);
  EXPECT_EQ(untouched, -5);
}

TEST_F(CoordinatesDialogTest, EachFieldIsBoundedByTheOneShownBeforeIt) {
  struct Case {
    bool left, centre, right;
    std::vector<const char*> typed;  // in the order of the shown fields
    const char* refusal;             // "" when accepted
  };
  const Case cases[] = {
      {true, true, true, {"0", "4", "9"}, ""},
      {true, false, false, {"10"}, "Left Coordinate must be >= 0 and <= 9"},
      {true, false, false, {"-1"}, "Left Coordinate must be >= 0 and <= 9"},
      // A text without digits reads as 0.
      {true, false, false, {"abc"}, ""},
      {true, true, false, {"3", "x"}, "Center Coordinate must be >= 4 and <= 9"},
      {true, true, true, {"2", "2", "9"}, "Center Coordinate must be >= 3 and <= 9"},
      {true, true, true, {"2", "5", "5"}, "Right Coordinate must be >= 6 and <= 9"},
      // Without the left field the centre may be 0; the right exceeds it.
      {false, true, true, {"0", "1"}, ""},
      {false, true, true, {"0", "0"}, "Right Coordinate must be >= 1 and <= 9"},
      {true, false, true, {"4", "4"}, "Right Coordinate must be >= 5 and <= 9"},
  };
  for (const Case& c : cases) {
    // The trace names the three flags and the first typed text, so a failing row can be found
    // among the cases.
    SCOPED_TRACE(testing::Message() << c.left << c.centre << c.right << " " << c.typed[0]);
    // ShownErrors collects across dialog calls, so it is cleared for each row.
    headless::Reset();
    Script script;
    bool ended = false;
    script.Then([&](Form& f) {
      // ItemAt(k) counts only the fields shown, so typed[k] reaches the k-th present field
      // whichever pointers are null.
      for (std::size_t k = 0; k < c.typed.size(); ++k)
        f.Type(f.ItemAt(k).id, c.typed[k]);
      f.Press(kOk);
      ended = f.Ended();
      // A refused OK is followed by Cancel, so the call returns 0 instead of waiting.
      if (!ended) f.Press(kCancel);
    });
    int left = 0, centre = 0, right = 0;
    // With maximum 9, the row {"2", "2", "9"} fails on the centre, whose lower bound is the left
    // value 2 plus 1, giving 3.
    const int answer = ThreeCoordinatesDialog(nullptr, c.left ? &left : nullptr,
                                              c.centre ? &centre : nullptr,
                                              c.right ? &right : nullptr, 9, "T");
    const std::string refusal = c.refusal;
    EXPECT_EQ(ended, refusal.empty());
    EXPECT_EQ(answer, refusal.empty() ? 1 : 0);
    if (refusal.empty())
      EXPECT_TRUE(ShownErrors().empty());
    else
      EXPECT_EQ(ShownErrors(), std::vector<std::string>{"Invalid Value: " + refusal});
  }
}

TEST_F(CoordinatesDialogTest, OneValueAcceptsNoInputAndCancelWritesNothing) {
  Script script;
  script.Then([](Form& f) {
    // With maximum 0, no pair fits: the right needs at least 1 but may be at most 0.
    f.Press(kOk);  // 0 and 0: the right must exceed the left
    EXPECT_FALSE(f.Ended());
    f.Press(kCancel);
  });
  int left = 0, right = 0;
  EXPECT_EQ(ThreeCoordinatesDialog(nullptr, &left, nullptr, &right, 0, "T"), 0);
  EXPECT_EQ(ShownErrors(),
            std::vector<std::string>{"Invalid Value: Right Coordinate must be >= 1 and <= 0"});
  script.Then([](Form& f) {
    f.Type(LeftCoordinateItem, "3");
    // The close box after typing writes nothing back and answers 0, as Cancel does; left keeps 7.
    f.Close();
  });
  left = 7;
  EXPECT_EQ(ThreeCoordinatesDialog(nullptr, &left, nullptr, nullptr, 9, "T"), 0);
  EXPECT_EQ(left, 7);
}

}  // namespace
