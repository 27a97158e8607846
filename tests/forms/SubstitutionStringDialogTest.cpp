// The substitution text for invalids: blanks alone and overlong texts are
// refused with the dialog left open, anything else (the empty text
// included) is accepted as typed and becomes the next start value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/FormScript.h"
#include "forms/SubstitutionStringDialog.h"
#include "support/HeadlessServices.h"

namespace {

using dialogkit::Form;
using formscript::Script;

constexpr const char* kCaption = "Error in Preferences - Substitution of Invalids";

class SubstitutionStringDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    SubstitutionString = SubstitutionStringRecord();
  }
};

TEST_F(SubstitutionStringDialogTest, AcceptsWhatIsTypedAndRefusesBlanksAndOverlongTexts) {
  struct Case {
    std::string typed;
    const char* refusal;  // null: accepted as typed
  };
  const Case cases[] = {
      {"n/a", nullptr},
      {" NaN", nullptr},  // a blank before other characters stays
      {"", nullptr},      // no substitution: the caller unchecks its item
      {std::string(255, '-'), nullptr},
      {"   ", "String must not exit only of Spaces."},
      {" ", "String must not exit only of Spaces."},
      {std::string(256, '-'), "String must not be longer than 255 Characters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.typed + "\"");
    headless::Reset();
    SubstitutionString.text = "old";
    Script script;
    script.Then([&](Form& f) {
      EXPECT_EQ(f.Title(), "Substitution String for Invalids");
      EXPECT_EQ(f.State(formscript::Id(f, "Substitution String")).text, "old");
      f.Type(SubstitutionStringText, c.typed);
      f.Press(formscript::kOk);
      if (c.refusal) {
        EXPECT_FALSE(f.Ended()) << "a refused text leaves the dialog open";
        f.Press(formscript::kCancel);
      }
    });
    std::string text = "untouched";
    const int result = SubstitutionStringDialog(nullptr, &text);
    if (c.refusal) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(text, "untouched");
      EXPECT_EQ(SubstitutionString.text, "old");
      EXPECT_EQ(formscript::ShownErrors(),
                std::vector<std::string>{std::string(kCaption) + ": " + c.refusal});
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(text, c.typed);
      EXPECT_EQ(SubstitutionString.text, c.typed);
      EXPECT_TRUE(formscript::ShownErrors().empty());
    }
  }
}

TEST_F(SubstitutionStringDialogTest, StartsFromTheLastAcceptedTextAfterACancel) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(SubstitutionStringText).text, "");  // empty at program start
    f.Type(SubstitutionStringText, "-999");
    f.Press(formscript::kOk);
  });
  EXPECT_EQ(SubstitutionStringDialog(nullptr, nullptr), 1);  // no buffer: nothing written
  script.Then([](Form& f) {
    f.Type(SubstitutionStringText, "typed, then cancelled");
    f.Press(formscript::kCancel);
  });
  std::string text = "untouched";
  EXPECT_EQ(SubstitutionStringDialog(nullptr, &text), 0);
  EXPECT_EQ(text, "untouched");
  // The window's close button counts as Cancel.
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(SubstitutionStringText).text, "-999");
    f.Type(SubstitutionStringText, "closed");
    f.Close();
  });
  EXPECT_EQ(SubstitutionStringDialog(nullptr, &text), 0);
  EXPECT_EQ(SubstitutionString.text, "-999");
}

}  // namespace
