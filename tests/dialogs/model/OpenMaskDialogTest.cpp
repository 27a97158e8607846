// The mask file dialog with real files: the choice between using a mask and
// none, the mask handed over at OK, files that keep the box open, Browse,
// and the name remembered from the last accepted OK.
#include <gtest/gtest.h>

#include <string>

#include "data/ByteArray.h"
#include "data/OwnedTypes.h"
#include "dialogs/model/FormScript.h"
#include "dialogs/model/OpenMaskDialog.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;

class OpenMaskTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    OMD = OpenMaskRecord();
  }
  // A mask file of n bytes whose first byte is first.
  std::string Mask(const std::string& name, int n, unsigned char first) {
    ByteArray mask(n, true);
    mask[0] = first;
    const std::string path = dir.File(name);
    EXPECT_TRUE(testfiles::WriteFile(path, [&](FILE* f) { return mask.Write(f); }));
    return path;
  }
  testfiles::TempDir dir;
};

TEST_F(OpenMaskTest, UseMaskHandsTheFileOverAndRemembersItsName) {
  const std::string path = Mask("a.msk", 3, 0x5A);
  Script script;
  script.Then([&](Form& f) {
    EXPECT_EQ(f.Title(), "Mask Dialog");
    EXPECT_EQ(f.State(OpenMaskUse).selection, 0);
    EXPECT_EQ(f.ItemOf(OpenMaskUse).choices,
              (std::vector<std::string>{"Use Mask", "Don't use Mask"}));
    EXPECT_TRUE(f.State(OpenMaskFile).enabled);
    f.Type(OpenMaskFile, path);
    f.Press(1);
  });
  ByteArray mask;
  ASSERT_EQ(OpenMaskDialog(nullptr, &mask, 0, 0, false, "Mask Dialog"), 1);
  ASSERT_EQ(mask.Length(), 3);
  EXPECT_EQ(mask[0], 0x5A);
  EXPECT_TRUE(OMD.mask.IsEmpty());

  // The next call shows the name; "Don't use Mask" hands an empty mask and
  // keeps the name, whatever the field holds.
  script.Then([&](Form& f) {
    EXPECT_EQ(f.State(OpenMaskFile).text, path);
    f.Select(OpenMaskUse, 1);
    EXPECT_FALSE(f.State(OpenMaskFile).enabled);
    EXPECT_FALSE(f.State(OpenMaskBrowse).enabled);
    f.Type(OpenMaskFile, "/no/such.msk");
    f.Press(1);
  });
  ASSERT_EQ(OpenMaskDialog(nullptr, &mask, 0, 0, false, "Mask Dialog"), 1);
  EXPECT_TRUE(mask.IsEmpty());
  EXPECT_EQ(OMD.maskFileName, path);
  EXPECT_EQ(OMD.useMask, 1);
  EXPECT_TRUE(headless::Messages().empty());
}

TEST_F(OpenMaskTest, AFileWithoutAMaskKeepsTheBoxOpenSilently) {
  const std::string text = dir.File("data.txt");
  testfiles::WriteText(text, "PH 1 1\n0\n");
  ByteArray mask(2, true);
  Script script;
  script.Then([&](Form& f) {
    f.Type(OpenMaskFile, text);
    f.Press(1);
    EXPECT_FALSE(f.Ended());
    EXPECT_TRUE(headless::Messages().empty());
    // An empty field asks in the selector; cancelling it keeps the box open.
    f.Type(OpenMaskFile, "");
    f.Press(1);
    EXPECT_FALSE(f.Ended());
    EXPECT_EQ(headless::SelectorCalls().size(), 1u);
    f.Press(4);
  });
  EXPECT_EQ(OpenMaskDialog(nullptr, &mask, 0, 0, false, "Mask Dialog"), 0);
  EXPECT_EQ(mask.Length(), 2);  // untouched
  EXPECT_TRUE(OMD.maskFileName.empty());
}

TEST_F(OpenMaskTest, ARequiredMaskHasNoChoiceAndBrowseFillsTheField) {
  const std::string path = Mask("b.msk", 4, 0x01);
  Script script;
  script.Then([&](Form& f) {
    EXPECT_FALSE(f.Has(OpenMaskUse));
    headless::QueueOpenFileAnswer(path.c_str());
    f.Press(OpenMaskBrowse);
    EXPECT_EQ(f.State(OpenMaskFile).text, path);
    f.Press(1);
  });
  ByteArray mask;
  ASSERT_EQ(OpenMaskDialog(nullptr, &mask, 5, 5, true, "Common Mask for Unwrapping"), 1);
  EXPECT_EQ(mask.Length(), 4);
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, "Binary Mask (*.msk)|*.msk");
  EXPECT_EQ(OMD.maskFileName, path);
}

}  // namespace
