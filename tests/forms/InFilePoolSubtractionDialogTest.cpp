// The group size and argument position of the subtraction within groups of
// a pool: the refusal of a size below 2 and what each opening starts with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/FormScript.h"
#include "forms/InFilePoolSubtractionDialog.h"
#include "support/HeadlessServices.h"

namespace {

using dialogkit::Form;
using formscript::Script;

class InFilePoolSubtractionDialogTest : public testing::Test {
 protected:
  // Resets the remembered entries and the recorded boxes, so the size starts at 2.
  void SetUp() override {
    InFilePoolSubtractionEntries = InFilePoolSubtractionRecord();
    headless::Reset();
  }
};

TEST_F(InFilePoolSubtractionDialogTest, GroupSizesBelowTwoAreRefused) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "In-FilePool Subtraction");
    EXPECT_EQ(f.State(SubtractionGroupSize).text, "2");
    EXPECT_EQ(f.State(SubtractionArgument).selection, 0);
    EXPECT_EQ(f.ItemOf(SubtractionArgument).choices,
              (std::vector<std::string>{"Argument is Leading File in Group",
                                        "Argument is Last File in Group"}));
    // Each refused OK shows a box and leaves the form open; four refusals give the four boxes
    // checked below.
    for (const char* bad : {"1", "0", "-4", "many"}) {
      f.Type(SubtractionGroupSize, bad);
      f.Press(1);
      EXPECT_FALSE(f.Ended()) << bad;
    }
    f.Type(SubtractionGroupSize, "3");
    f.Select(SubtractionArgument, 1);
    f.Press(1);
  });
  int size = 0;
  bool last = false;
  ASSERT_EQ(InFilePoolSubtractionDialog(nullptr, &size, &last), 1);
  EXPECT_EQ(size, 3);
  EXPECT_TRUE(last);
  ASSERT_EQ(headless::Messages().size(), 4u);
  for (const auto& m : headless::Messages()) {
    EXPECT_EQ(m.title, "Error in Filepool Subtract");
    EXPECT_EQ(m.text, "Increment must be > 1.");
  }
}

TEST_F(InFilePoolSubtractionDialogTest, EachOpeningStartsAtTheLeadingFileWithTheLastSize) {
  Script script;
  script.Then([](Form& f) {
    f.Type(SubtractionGroupSize, "5");
    f.Select(SubtractionArgument, 1);
    f.Press(1);
  });
  // The second opening shows the size from the last OK, but the argument is back at the leading
  // file.
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(SubtractionGroupSize).text, "5");
    EXPECT_EQ(f.State(SubtractionArgument).selection, 0);
    f.Press(4);
  });
  script.Then([](Form& f) {
    // The third call passes no size pointer, so the form has no size field and OK has nothing to
    // check.
    EXPECT_FALSE(f.Has(SubtractionGroupSize));
    f.Press(1);  // nothing to refuse
  });
  int size = 0;
  bool last = false;
  ASSERT_EQ(InFilePoolSubtractionDialog(nullptr, &size, &last), 1);
  int untouched = 9;
  bool stays = true;
  // Cancel leaves both outputs as they were.
  EXPECT_EQ(InFilePoolSubtractionDialog(nullptr, &untouched, &stays), 0);
  EXPECT_EQ(untouched, 9);
  EXPECT_TRUE(stays);
  ASSERT_EQ(InFilePoolSubtractionDialog(nullptr, nullptr, &stays), 1);
  // The argument selection starts at the leading file, so OK writes false.
  EXPECT_FALSE(stays);
  // Only the first OK stored a size; the cancelled call and the call without a size field leave
  // the 5.
  EXPECT_EQ(InFilePoolSubtractionEntries.groupSize, 5);
}

}  // namespace
