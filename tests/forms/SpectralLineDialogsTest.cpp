// The two dialogs of the spectral-line evaluation: start values, the node
// count refusal, at least one fit degree, the line-centre file check (only
// an existing absolute ".hlc" file with its tag), Browse remembered even
// when the dialog is then cancelled.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "forms/FormScript.h"
#include "forms/SpectralLineDialogs.h"
#include "recon/Hooks.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;

// Fixture: SetUp resets the headless services and the remembered values of both dialogs, so each
// test opens on the defaults.
class SpectralLineDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    LineCenterValues = LineCenterRecord();
    SellmeierInputValues = SellmeierInputRecord();
  }
  // A valid line-centre file in the test's folder.
  std::string LineCenterFile(const char* name) {
    // Builds a one-line hooks record of four nodes and saves it. A failed save fails the test, but
    // the path is still returned.
    Hooks h;
    h.width = 40;
    h.height = 30;
    h.lines = 1;
    h.line[0].nodes = 4;
    const std::string path = dir_.File(name);
    EXPECT_TRUE(h.Save(path.c_str()));
    return path;
  }
  testfiles::TempDir dir_;
};

TEST_F(SpectralLineDialogsTest, LineCenterStartsWithTwoLinesOfFourNodes) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Determine Line Center");
    EXPECT_EQ(f.State(LineCenterLines).selection, 1);
    EXPECT_EQ(f.ItemOf(LineCenterLines).choices[1], " 2  Spectral Lines ");
    EXPECT_EQ(f.State(LineCenterNodes).text, "4");
    f.Press(1);
  });
  int lines = 0, nodes = 0;
  ASSERT_EQ(DetermineLineCenterDialog(nullptr, &lines, &nodes), 1);
  // The dialog returns a count, not an index: selection 1, " 2  Spectral Lines ", yields 2 lines.
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(nodes, 4);
}

TEST_F(SpectralLineDialogsTest, NodeCountsOutsideFourToTenAreRefused) {
  const struct {
    const char* typed;
    int accepted;  // 0: refused
  } cases[] = {{"3", 0}, {"11", 0}, {"x", 0}, {"7.9", 7}, {"10", 10}, {"4", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    headless::Reset();
    Script script;
    script.Then([&](Form& f) {
      // Index 4 gives 5 lines whenever the node count is accepted.
      f.Select(LineCenterLines, 4);
      f.Type(LineCenterNodes, c.typed);
      f.Press(1);
      // After a refusal the dialog stays open, so button 4 cancels it and the call returns 0.
      if (!f.Ended()) f.Press(4);
    });
    int lines = 0, nodes = 0;
    const int answer = DetermineLineCenterDialog(nullptr, &lines, &nodes);
    if (c.accepted == 0) {
      EXPECT_EQ(answer, 0);
      ASSERT_EQ(headless::Messages().size(), 1u);
      EXPECT_EQ(headless::Messages()[0].text,
                "Number of Support Nodes per Line must be >= 4 and <= 10");
      EXPECT_EQ(headless::Messages()[0].title, "Error in Determine Line Center");
      // lines stays 0, showing that a cancelled dialog writes nothing back.
      EXPECT_EQ(lines, 0);
    } else {
      EXPECT_EQ(answer, 1);
      EXPECT_EQ(lines, 5);
      EXPECT_EQ(nodes, c.accepted);
      EXPECT_TRUE(headless::Messages().empty());
    }
  }
}

TEST_F(SpectralLineDialogsTest, SellmeierInputChecksTheFileAndKeepsADegree) {
  const std::string good = LineCenterFile("a.hlc");
  // Another file under the same extension: not a line-centre file.
  const std::string other = dir_.File("b.hlc");
  // The file has the .hlc extension but was not written by Hooks::Save, so the content check
  // refuses it.
  ASSERT_TRUE(testfiles::WriteFile(other, [](FILE* f) { return std::fputs("BI 2 2\n", f) >= 0; }));
  Script script;
  script.Then([&](Form& f) {
    EXPECT_EQ(f.Title(), "Sellmeier Input");
    for (int id : {SellmeierDegree1, SellmeierDegree2, SellmeierDegree3})
      EXPECT_TRUE(f.State(id).checked);
    EXPECT_EQ(f.IdOfLabel("  Calculate Sellmeier Fit of Degree 2"), SellmeierDegree2);
    EXPECT_EQ(f.State(SellmeierFile).text, "");
    // Unchecking the last checked degree leaves it checked.
    f.SetCheck(SellmeierDegree1, false);
    f.SetCheck(SellmeierDegree3, false);
    f.SetCheck(SellmeierDegree2, false);
    EXPECT_TRUE(f.State(SellmeierDegree2).checked);
    // An empty name, a relative name, a file without the tag and a missing file are each refused
    // with a message while the dialog stays open. These are the four messages counted at the end.
    for (const std::string& refused : {std::string(), std::string("a.hlc"), other,
                                       dir_.File("none.hlc")}) {
      f.Type(SellmeierFile, refused);
      f.Press(1);
      EXPECT_FALSE(f.Ended()) << refused;
    }
    f.Type(SellmeierOffsetX, "-7");
    f.Type(SellmeierOffsetY, "12");
    f.Type(SellmeierFile, good);
    // Pressing Enter in an offset field acts as OK.
    f.Enter(SellmeierOffsetY);
  });
  int ox = 0, oy = 0;
  // Every flag is prefilled with 9. flags[0] keeps 9, so the dialog writes only slots 1 to 3, one
  // per degree, and {0,1,0} means only degree 2 is set.
  int flags[4] = {9, 9, 9, 9};
  const char* name = SellmeierInputDialog(nullptr, &ox, &oy, flags);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), good);
  EXPECT_EQ(ox, -7);
  EXPECT_EQ(oy, 12);
  EXPECT_EQ(std::vector<int>(flags, flags + 4), (std::vector<int>{9, 0, 1, 0}));
  ASSERT_EQ(headless::Messages().size(), 4u);
  for (const headless::MessageRecord& m : headless::Messages()) {
    EXPECT_EQ(m.text, "Invalid Line Center File Selected");
    EXPECT_EQ(m.title, "Sellmeier Input");
  }
}

TEST_F(SpectralLineDialogsTest, BrowsedFileIsRememberedThoughCancelled) {
  const std::string good = LineCenterFile("c.hlc");
  // The queued path is what Browse's file selector hands back.
  headless::QueueOpenFileAnswer(good.c_str());
  Script script;
  script.Then([](Form& f) {
    f.Press(SellmeierBrowse);
    // The first opening browses and then cancels; the second checks that the browsed path still
    // fills the file field.
    f.Press(4);
  });
  script.Then([&](Form& f) {
    EXPECT_EQ(f.State(SellmeierFile).text, good);
    f.Press(1);
  });
  int ox = 1, oy = 1, flags[4] = {};
  // A cancelled dialog returns nullptr instead of a file name.
  EXPECT_EQ(SellmeierInputDialog(nullptr, &ox, &oy, flags), nullptr);
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  const char* name = SellmeierInputDialog(nullptr, &ox, &oy, flags);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), good);
  // ox comes back 0 although 1 was passed in, so the offset field does not start from the caller's
  // value.
  EXPECT_EQ(ox, 0);
  // The folder of the browsed file is remembered for the next Browse.
  EXPECT_EQ(SellmeierInputValues.browseFolder, dir_.Path());
}

}  // namespace
