// The folder dialog: an existing folder is taken without its trailing
// separator, a missing one refused with the dialog left open, an empty text
// only where the caller accepts it.
#include <gtest/gtest.h>

#include "data/Services.h"
#include "forms/FormScript.h"
#include "forms/SelectFolderDialog.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;

TEST(SelectFolderDialogTest, TakesExistingFoldersAndRefusesOthers) {
  headless::Reset();
  testfiles::TempDir dir;
  Script script;
  script.Then([&](Form& f) {
    EXPECT_EQ(f.State(SelectFolderText).text, "/start");
    f.Type(SelectFolderText, dir.File("missing"));
    f.Press(1);
    EXPECT_FALSE(f.Ended());
    f.Type(SelectFolderText, dir.Path() + "/");
    f.Press(1);
  });
  const NewString chosen = SelectFolderDialog(nullptr, "/start", "Set Output Folder", true);
  EXPECT_EQ(std::string(chosen.CStr()), dir.Path());
  EXPECT_EQ(script.Titles(), std::vector<std::string>{"Set Output Folder"});
  EXPECT_EQ(formscript::ShownErrors(),
            std::vector<std::string>{"Select Folder: Invalid Folder \"" + dir.File("missing") +
                                     "\" Selected"});

  // An empty text: accepted only when the caller says so.
  script.Then([](Form& f) {
    f.Type(SelectFolderText, "");
    f.Press(1);
  });
  const NewString empty = SelectFolderDialog(nullptr, "/x", "Set Output Folder", true);
  EXPECT_FALSE(empty.IsNull());
  EXPECT_STREQ(empty.CStr(), "");
  script.Then([](Form& f) {
    f.Type(SelectFolderText, "");
    f.Press(1);
    EXPECT_FALSE(f.Ended());
    f.Press(4);
  });
  EXPECT_TRUE(SelectFolderDialog(nullptr, "/x", "Set Working Folder", false).IsNull());
}

}  // namespace
