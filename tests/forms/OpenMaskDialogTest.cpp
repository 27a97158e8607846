// The mask file dialog: the choice between a mask and none, the mask file
// loaded at OK and handed over, a file that gives no mask keeping the box
// open, the remembered name, the required form and the Browse button.
#include <gtest/gtest.h>

#include <string>

#include "data/NumericUtils.h"
#include "forms/FormScript.h"
#include "forms/OpenMaskDialog.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;

using formscript::kCancel;
using formscript::kOk;

class OpenMaskDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    OMD = OpenMaskRecord();
    // A 4 x 4 mask with pixels 0 and 9 set.
    mask = ByteArray(2, true);
    SetMaskBit(mask.Data(), 0);
    SetMaskBit(mask.Data(), 9);
    EXPECT_TRUE(testfiles::WriteFile(dir.File("m.msk"), [&](FILE* f) { return mask.Write(f); }));
    testfiles::WriteText(dir.File("text.msk"), "not a mask");
  }

  // A mask standing in the caller's array before a call.
  static ByteArray Marker() {
    ByteArray marker(3, true);
    marker[0] = 7;
    return marker;
  }

  ByteArray mask;
  testfiles::TempDir dir;
};

TEST_F(OpenMaskDialogTest, UseMaskLoadsTheFileAndTheNextCallShowsItsName) {
  ByteArray received = Marker();
  Script script;
  script.Then([&](Form& f) {
    EXPECT_EQ(f.Title(), "Common Mask for Unwrapping");
    EXPECT_EQ(f.ItemOf(OpenMaskUse).choices,
              (std::vector<std::string>{"Use Mask", "Don't use Mask"}));
    EXPECT_EQ(f.State(OpenMaskUse).selection, 0);
    EXPECT_EQ(f.ItemOf(OpenMaskFile).label, "Mask File");
    EXPECT_TRUE(f.State(OpenMaskFile).enabled);
    EXPECT_EQ(f.State(OpenMaskFile).text, "");
    // A file that holds no mask keeps the box open without a message.
    f.Type(OpenMaskFile, dir.File("text.msk"));
    f.Press(kOk);
    EXPECT_FALSE(f.Ended());
    EXPECT_TRUE(headless::Messages().empty());
    f.Type(OpenMaskFile, dir.File("m.msk"));
    f.Press(kOk);
  });
  ASSERT_EQ(OpenMaskDialog(nullptr, &received, 4, 4, false, "Common Mask for Unwrapping"), 1);
  ASSERT_EQ(received.Length(), 2);
  EXPECT_EQ(received[0], mask[0]);
  EXPECT_EQ(received[1], mask[1]);
  EXPECT_EQ(OMD.maskFile, dir.File("m.msk"));

  // "Don't use Mask": an empty mask whatever the field holds; the name stays.
  script.Then([&](Form& f) {
    EXPECT_EQ(f.State(OpenMaskFile).text, dir.File("m.msk"));
    f.Select(OpenMaskUse, 1);
    EXPECT_FALSE(f.State(OpenMaskFile).enabled);
    EXPECT_FALSE(f.State(OpenMaskBrowse).enabled);
    f.Press(kOk);
  });
  ASSERT_EQ(OpenMaskDialog(nullptr, &received, 4, 4, false, "Mask Dialog"), 1);
  EXPECT_FALSE(received.IsOk());
  EXPECT_EQ(OMD.maskFile, dir.File("m.msk"));
  EXPECT_EQ(OMD.useMask, 1);
  EXPECT_TRUE(headless::SelectorCalls().empty());
}

TEST_F(OpenMaskDialogTest, AnEmptyFieldAsksForTheFileAndCancelLeavesTheCallersMask) {
  ByteArray received = Marker();
  Script script;
  script.Then([&](Form& f) {
    // The selector of the open check is cancelled: the box stays open.
    f.Press(kOk);
    EXPECT_FALSE(f.Ended());
    ASSERT_EQ(headless::SelectorCalls().size(), 1u);
    // Picked in that selector: the name loaded is remembered.
    headless::QueueOpenFileAnswer(dir.File("m.msk").c_str());
    f.Press(kOk);
  });
  ASSERT_EQ(OpenMaskDialog(nullptr, &received, 0, 0, false, "Mask Dialog"), 1);
  EXPECT_EQ(received.Length(), 2);
  EXPECT_EQ(OMD.maskFile, dir.File("m.msk"));

  script.Then([](Form& f) { f.Press(kCancel); });
  ByteArray untouched = Marker();
  EXPECT_EQ(OpenMaskDialog(nullptr, &untouched, 0, 0, false, "Mask Dialog"), 0);
  ASSERT_EQ(untouched.Length(), 3);
  EXPECT_EQ(untouched[0], 7);
}

TEST_F(OpenMaskDialogTest, ARequiredMaskHasNoChoiceAndBrowseFillsTheField) {
  OMD.useMask = 1;  // not consulted when a mask is required
  ByteArray received;
  Script script;
  script.Then([&](Form& f) {
    EXPECT_FALSE(f.Has(OpenMaskUse));
    EXPECT_TRUE(f.State(OpenMaskFile).enabled);
    headless::QueueOpenFileAnswer(dir.File("missing.msk").c_str());
    f.Press(OpenMaskBrowse);
    EXPECT_EQ(f.State(OpenMaskFile).text, "") << "no existing file: the field stays";
    headless::QueueOpenFileAnswer(dir.File("m.msk").c_str());
    f.Press(OpenMaskBrowse);
    EXPECT_EQ(f.State(OpenMaskFile).text, dir.File("m.msk"));
    f.Press(kOk);
  });
  ASSERT_EQ(OpenMaskDialog(nullptr, &received, 4, 4, true, "Mask"), 1);
  EXPECT_EQ(received.Length(), 2);
  ASSERT_EQ(headless::SelectorCalls().size(), 2u);
  EXPECT_EQ(headless::SelectorCalls()[0].title, "Specify a Mask File");
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, "Binary Mask (*.msk)|*.msk");
}

}  // namespace
