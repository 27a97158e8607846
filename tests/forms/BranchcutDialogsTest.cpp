// The three branch-cut dialogs: entries against accepted outputs or the
// exact message, remembered values, enabling of the neighbours and of the
// scan start, the file-pool run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/MathConstants.h"
#include "data/Numbers.h"
#include "forms/BranchcutDialogs.h"
#include "forms/FormScript.h"
#include "support/HeadlessServices.h"

namespace {

using dialogkit::Form;
using dialogkit::LeadingInt;
using formscript::Id;
using formscript::Script;
// All three dialogs show their refusals under this one caption.
constexpr const char* kCaption = "Error in Branchcut Unwrap";

using Texts = std::vector<std::pair<std::string, std::string>>;

class BranchcutDialogsTest : public testing::Test {
 protected:
  // Each dialog remembers its entries in its own global record. Resetting all three gives every
  // test the start values.
  void SetUp() override {
    BCL = BranchcutLocalRecord();
    BCG = BranchcutGlobalRecord();
    BCN = BranchcutNearestRecord();
  }
  // The messages shown, as "caption: text".
  static std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    for (const auto& m : headless::Messages()) shown.push_back(m.title + ": " + m.text);
    return shown;
  }
};

TEST_F(BranchcutDialogsTest, FirstOpeningsShowTheStartValues) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Branchcut: Local Minimum Cost Matching");
    // Id finds an item by its exact label, so the lookups depend on the labels as the dialog
    // spells them.
    EXPECT_EQ(f.State(Id(f, "Invalids Substitute")).text, "0");
    EXPECT_EQ(f.State(Id(f, "Number of Partners")).text, "7");
    EXPECT_EQ(f.State(Id(f, "Border-Costfactor")).text, "2");
    EXPECT_TRUE(f.State(Id(f, "Set Branchcuts to Invalid")).checked);
    EXPECT_FALSE(f.State(Id(f, "Show Residues in Extra Image")).checked);
    EXPECT_FALSE(f.State(Id(f, "Create Mask to Show Branchcuts")).checked);
    // Button 4 cancels, so each of the three calls below returns 0.
    f.Press(4);
  });
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Branchcut: Minimum Cost Matching");
    // The labels keep their trailing blanks.
    EXPECT_EQ(f.State(Id(f, "Invalids Substitute ")).text, "0");
    EXPECT_EQ(f.State(Id(f, "Border-Costfactor ")).text, "2");
    EXPECT_EQ(f.State(Id(f, "Number of Neighbours ")).text, "7");
    EXPECT_TRUE(f.State(Id(f, "Number of Neighbours ")).enabled);
    const int mode = Id(f, "Border Reduction Mode");
    // Mode 0 selects the first of the three choices, and the neighbours field is enabled with it.
    EXPECT_EQ(f.State(mode).selection, 0);
    EXPECT_EQ(f.ItemOf(mode).choices,
              (std::vector<std::string>{"Keep Borderpixels within Neighbourhood of any Residuum",
                                        "Keep Nearest Borderpixels to any Residuum",
                                        "Keep all Borderpixels"}));
    f.Press(4);
  });
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Branchcut: Nearest Neighbour");
    EXPECT_EQ(f.State(Id(f, "Scan Start X ")).text, "0");
    EXPECT_EQ(f.State(Id(f, "Scan Start Y ")).text, "0");
    EXPECT_FALSE(f.State(Id(f, "Scan-Startpoint is Last in Multiple Points Selection")).checked);
    f.Close();
  });
  // All output pointers are null and the last argument is false. The nearest dialog also gets data
  // of 10 by 10 and 0 selected points.
  EXPECT_EQ(
      BranchcutLocalDialog(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false),
      0);
  EXPECT_EQ(BranchcutGlobalDialog(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, false),
            0);
  EXPECT_EQ(BranchcutNearestDialog(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, 10, 10, 0, false),
            0);
}

TEST_F(BranchcutDialogsTest, LocalEntriesAgainstOutputsOrTheFirstMessage) {
  // The checks run in the order partners, cost factor, substitute. The substitute must lie within
  // [-π, π], so 3.14159 passes, while 3.1416 is above π and is refused.
  const char* partners = "The Number of Partners to Scan for Must be >0";
  const char* cost = "The Cost Factor for Connection to Border Must be >0";
  const char* substitute = "The Substitution Value for Invalids must be between -Pi and +Pi";
  const struct {
    Texts texts;
    const char* message;  // null: accepted
    double substitute;
    int partners, cost;
  } cases[] = {
      {{{"Number of Partners", "0"}}, partners, 0, 0, 0},
      {{{"Number of Partners", "-3"}}, partners, 0, 0, 0},
      {{{"Number of Partners", "many"}}, partners, 0, 0, 0},
      {{{"Number of Partners", "7.9"}}, nullptr, 0.0, 7, 2},
      {{{"Number of Partners", " 1"}}, nullptr, 0.0, 1, 2},
      // The first failure in the order of the checks, not of the rows.
      {{{"Number of Partners", "0"}, {"Border-Costfactor", "0"}, {"Invalids Substitute", "9"}},
       partners,
       0,
       0,
       0},
      {{{"Border-Costfactor", "0"}, {"Invalids Substitute", "9"}}, cost, 0, 0, 0},
      {{{"Border-Costfactor", "1"}}, nullptr, 0.0, 7, 1},
      {{{"Invalids Substitute", "PI"}}, nullptr, kPi, 7, 2},
      {{{"Invalids Substitute", "-pi"}}, nullptr, -kPi, 7, 2},
      {{{"Invalids Substitute", "pi/2"}}, nullptr, kPi / 2, 7, 2},
      {{{"Invalids Substitute", "3.14159"}}, nullptr, 3.14159, 7, 2},
      {{{"Invalids Substitute", "3.1416"}}, substitute, 0, 0, 0},
      {{{"Invalids Substitute", "4"}}, substitute, 0, 0, 0},
      {{{"Invalids Substitute", "nan"}}, substitute, 0, 0, 0},
      {{{"Invalids Substitute", "invalid"}}, substitute, 0, 0, 0},
      {{{"Invalids Substitute", "max"}}, substitute, 0, 0, 0},
      {{{"Invalids Substitute", "-inf"}}, substitute, 0, 0, 0},
      // A text without a number reads as 0.
      {{{"Invalids Substitute", "none"}}, nullptr, 0.0, 7, 2},
  };
  // Each case resets the messages and BCL, so a refusal can be checked against the start values 7,
  // 2 and 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts.front().first + " = " + c.texts.front().second);
    headless::Reset();
    BCL = BranchcutLocalRecord();
    // Every output starts at -99, so an output that is not written stays visibly at its mark.
    double outSubstitute = -99;
    int outPartners = -99, outCost = -99, outInvalid = -99, outMask = -99, outResidues = -99;
    Script script;
    script.Then([&](Form& f) {
      formscript::TypeAll(f, c.texts);
      if (!f.Ended()) f.Press(4);
    });
    const int result = BranchcutLocalDialog(nullptr, &outSubstitute, &outPartners, &outCost,
                                            &outInvalid, &outMask, &outResidues, false);
    // A refusal writes no output and leaves the record at its start values.
    if (c.message) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(Shown(), std::vector<std::string>{std::string(kCaption) + ": " + c.message});
      // Nothing written, nothing remembered.
      EXPECT_EQ(outSubstitute, -99);
      EXPECT_EQ(outPartners, -99);
      EXPECT_EQ(BCL.partners, 7);
      EXPECT_EQ(BCL.costFactor, 2);
      EXPECT_EQ(BCL.substitute, 0.0);
      continue;
    }
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(outSubstitute, c.substitute);
    EXPECT_EQ(outPartners, c.partners);
    EXPECT_EQ(outCost, c.cost);
    // The three boxes keep their start states: invalid set, mask and residues clear.
    EXPECT_EQ(outInvalid, 1);
    EXPECT_EQ(outMask, 0);
    EXPECT_EQ(outResidues, 0);
    // The accepted number of partners is remembered, e.g. 7 for "7.9" and 1 for " 1".
    EXPECT_EQ(BCL.partners, c.partners);
  }
}

TEST_F(BranchcutDialogsTest, AcceptedValuesAreTheNextStartValuesAndOnlyGivenPointersAreWritten) {
  Script script;
  script.Then([](Form& f) {
    f.SetCheck(Id(f, "Set Branchcuts to Invalid"), false);
    f.SetCheck(Id(f, "Create Mask to Show Branchcuts"), true);
    // TypeAll presses OK, so the first call returns 1 with partners 3.
    formscript::TypeAll(f, {{"Invalids Substitute", "-1.5"}, {"Number of Partners", "3"}});
  });
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(Id(f, "Invalids Substitute")).text, "-1.5");
    EXPECT_EQ(f.State(Id(f, "Number of Partners")).text, "3");
    EXPECT_FALSE(f.State(Id(f, "Set Branchcuts to Invalid")).checked);
    EXPECT_TRUE(f.State(Id(f, "Create Mask to Show Branchcuts")).checked);
    // A refused OK, then Cancel: the values stay those of the last OK.
    formscript::TypeAll(f, {{"Number of Partners", "0"}});
    // Button 4 cancels after the refused OK, so the second call returns 0 and leaves partners at
    // -1.
    f.Press(4);
  });
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(Id(f, "Number of Partners")).text, "3");
    // Button 1 is OK. The mask box remembered from the first call is then handed back as 1.
    f.Press(1);
  });
  int partners = -1;
  EXPECT_EQ(
      BranchcutLocalDialog(nullptr, nullptr, &partners, nullptr, nullptr, nullptr, nullptr, false),
      1);
  EXPECT_EQ(partners, 3);
  partners = -1;
  EXPECT_EQ(
      BranchcutLocalDialog(nullptr, nullptr, &partners, nullptr, nullptr, nullptr, nullptr, false),
      0);
  EXPECT_EQ(partners, -1);
  int createMask = -1;
  EXPECT_EQ(BranchcutLocalDialog(nullptr, nullptr, nullptr, nullptr, nullptr, &createMask, nullptr,
                                 false),
            1);
  EXPECT_EQ(createMask, 1);
}

TEST_F(BranchcutDialogsTest, GlobalNeighboursCountOnlyWithModeZero) {
  const char* neighbours = "The Number of Border Pixels to Scan for Must be >0";
  // Per case: mode 0 requires at least one neighbour, while modes 1 and 2 ignore the field. With
  // several wrong fields the cost factor is reported before the substitute.
  const struct {
    int mode;
    Texts texts;
    const char* message;
    int neighbours;  // remembered afterwards
  } cases[] = {
      {0, {{"Number of Neighbours ", "0"}}, neighbours, 7},
      {0, {{"Number of Neighbours ", "12"}}, nullptr, 12},
      // Disabled: neither read nor checked nor stored.
      {1, {{"Number of Neighbours ", "0"}}, nullptr, 7},
      {2, {{"Number of Neighbours ", "-5"}}, nullptr, 7},
      // Order: cost factor, substitute, neighbours.
      {0,
       {{"Number of Neighbours ", "0"}, {"Invalids Substitute ", "7"}, {"Border-Costfactor ", "0"}},
       "The Cost Factor for Connection to Border Must be >0",
       7},
      {0,
       {{"Number of Neighbours ", "0"}, {"Invalids Substitute ", "7"}},
       "The Substitution Value for Invalids must be between -Pi and +Pi",
       7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    headless::Reset();
    BCG = BranchcutGlobalRecord();
    int outMode = -1, outNeighbours = -1;
    Script script;
    script.Then([&](Form& f) {
      const int box = Id(f, "Border Reduction Mode");
      // Selecting a mode changes the neighbours field's enabling at once, before OK.
      f.Select(box, c.mode);
      EXPECT_EQ(f.State(Id(f, "Number of Neighbours ")).enabled, c.mode == 0);
      formscript::TypeAll(f, c.texts);
      if (!f.Ended()) f.Press(4);
    });
    const int result = BranchcutGlobalDialog(nullptr, nullptr, nullptr, &outMode, &outNeighbours,
                                             nullptr, nullptr, nullptr, false);
    EXPECT_EQ(result, c.message ? 0 : 1);
    if (c.message) {
      EXPECT_EQ(Shown(), std::vector<std::string>{std::string(kCaption) + ": " + c.message});
      // A refused OK does not remember the selected mode, so the record keeps mode 0.
      EXPECT_EQ(BCG.reductionMode, 0);
    } else {
      EXPECT_EQ(outMode, c.mode);
      EXPECT_EQ(outNeighbours, c.neighbours);
    }
    // Only an accepted OK with mode 0 stores the neighbours, e.g. 12. Every other case leaves the
    // start value of 7.
    EXPECT_EQ(BCG.neighbours, c.neighbours);
  }
  // A remembered mode other than 0 opens with the neighbours disabled.
  BCG.reductionMode = 2;
  // Builds the form straight from the table, without the dialog function, to check the enabling at
  // opening and after reselecting mode 0.
  Form f(nullptr, BranchcutGlobalTable(BCG, false));
  f.Open();
  EXPECT_FALSE(f.State(BranchcutNeighbours).enabled);
  f.Select(BranchcutReductionMode, 0);
  EXPECT_TRUE(f.State(BranchcutNeighbours).enabled);
}

TEST_F(BranchcutDialogsTest, NearestScanStartWithinTheData) {
  const struct {
    const char* x;
    const char* y;
    const char* message;
  } cases[] = {
      {"0", "0", nullptr},
      {"99", "49", nullptr},
      {"100", "0", "Scan Start Point Coordinate x must be >0 and <100"},
      {"-1", "0", "Scan Start Point Coordinate x must be >0 and <100"},
      {"x", "0", nullptr},  // no digits: 0
      {"0", "50", "Scan Start Point Coordinate y must be >0 and <50"},
      {"100", "50", "Scan Start Point Coordinate x must be >0 and <100"},
      {"12.7", "3", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.x) + "," + c.y);
    headless::Reset();
    BCN = BranchcutNearestRecord();
    int x = -1, y = -1;
    Script script;
    script.Then([&](Form& f) {
      formscript::TypeAll(f, {{"Scan Start X ", c.x}, {"Scan Start Y ", c.y}});
      if (!f.Ended()) f.Press(4);
    });
    const int result = BranchcutNearestDialog(nullptr, nullptr, nullptr, &x, &y, nullptr, nullptr,
                                              nullptr, 100, 50, 0, false);
    if (c.message) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(Shown(), std::vector<std::string>{std::string(kCaption) + ": " + c.message});
    } else {
      EXPECT_EQ(result, 1);
      // The expected values come from the same leading-digit reading, so "12.7" gives 12.
      EXPECT_EQ(x, LeadingInt(c.x));
      EXPECT_EQ(y, LeadingInt(c.y));
    }
  }
}

TEST_F(BranchcutDialogsTest, NearestLastPointOfTheSelection) {
  const int last = BranchcutLastPoint;
  // Fewer than two points: the box is disabled and its remembered state
  // cleared.
  BCN.lastPoint = 1;
  {
    // With 1 selected point the last-point box is disabled and unchecked at opening, and the
    // record's lastPoint is cleared to 0.
    Form f(nullptr, BranchcutNearestTable(BCN, 100, 100, 1, false));
    f.Open();
    EXPECT_FALSE(f.State(last).enabled);
    EXPECT_FALSE(f.State(last).checked);
    EXPECT_EQ(BCN.lastPoint, 0);
    EXPECT_TRUE(f.State(BranchcutScanX).enabled);
  }
  // With the box on, x and y are neither read nor tested; the remembered
  // ones are returned.
  BCN.scanX = 70;
  BCN.scanY = 20;
  Script script;
  script.Then([&](Form& f) {
    EXPECT_TRUE(f.State(last).enabled);
    f.SetCheck(last, true);
    EXPECT_FALSE(f.State(BranchcutScanX).enabled);
    EXPECT_FALSE(f.State(BranchcutScanY).enabled);
    // The typed 500 and -4 lie outside the data, but with the box on they are neither read nor
    // checked.
    formscript::TypeAll(f, {{"Scan Start X ", "500"}, {"Scan Start Y ", "-4"}});
  });
  int outLast = -1, x = -1, y = -1;
  // With 3 selected points the box is enabled. OK returns 1 with the remembered 70 and 20.
  EXPECT_EQ(BranchcutNearestDialog(nullptr, nullptr, &outLast, &x, &y, nullptr, nullptr, nullptr,
                                   100, 100, 3, false),
            1);
  EXPECT_EQ(outLast, 1);
  EXPECT_EQ(x, 70);
  EXPECT_EQ(y, 20);
  // Remembered on: the fields start disabled, also when the remembered start
  // lies outside smaller data.
  Form f(nullptr, BranchcutNearestTable(BCN, 50, 10, 3, false));
  f.Open();
  EXPECT_TRUE(f.State(last).checked);
  EXPECT_FALSE(f.State(BranchcutScanX).enabled);
  EXPECT_EQ(f.State(BranchcutScanX).text, "70");
  // Unchecking fits the remembered start to the data and shows it again,
  // replacing what was typed.
  f.Type(BranchcutScanY, "9");
  // Unchecking fits the start to the data: 70 is not below 50 and 20 is not below 10, so both
  // become 0. This replaces the typed 9 and rewrites scanX in the record.
  f.SetCheck(last, false);
  EXPECT_TRUE(f.State(BranchcutScanX).enabled);
  EXPECT_EQ(f.State(BranchcutScanX).text, "0");
  EXPECT_EQ(f.State(BranchcutScanY).text, "0");
  EXPECT_EQ(BCN.scanX, 0);
  EXPECT_EQ(BCN.lastPoint, 1);  // changed only by OK
  // Cancel, so lastPoint stays as set by the earlier OK.
  f.Press(4);
}

TEST_F(BranchcutDialogsTest, NearestRememberedStartOutsideTheDataStartsAtZero) {
  BCN.scanX = 80;
  BCN.scanY = 30;
  // With data of 81 by 30, x 80 is below 81 and kept, while y 30 is not below 30 and starts at 0.
  Form f(nullptr, BranchcutNearestTable(BCN, 81, 30, 0, false));
  f.Open();
  EXPECT_EQ(f.State(BranchcutScanX).text, "80");
  EXPECT_EQ(f.State(BranchcutScanY).text, "0");
  // Opening stores the data size in the record as width and height.
  EXPECT_EQ(BCN.width, 81);
  EXPECT_EQ(BCN.height, 30);
}

TEST_F(BranchcutDialogsTest, FilePoolRunKeepsTheWindowCheckBoxesAsRemembered) {
  BCL.showResidues = 1;
  BCL.createMask = 0;
  Script script;
  // In a file-pool run the residues and mask boxes are disabled, while the invalid box stays
  // enabled.
  script.Then([](Form& f) {
    EXPECT_FALSE(f.State(Id(f, "Show Residues in Extra Image")).enabled);
    EXPECT_FALSE(f.State(Id(f, "Create Mask to Show Branchcuts")).enabled);
    EXPECT_TRUE(f.State(Id(f, "Set Branchcuts to Invalid")).enabled);
    f.Press(1);
  });
  int residues = -1, mask = -1;
  // OK returns the remembered residues 1 and mask 0, since the disabled boxes cannot change them.
  EXPECT_EQ(
      BranchcutLocalDialog(nullptr, nullptr, nullptr, nullptr, nullptr, &mask, &residues, true), 1);
  EXPECT_EQ(residues, 1);
  EXPECT_EQ(mask, 0);
}

TEST_F(BranchcutDialogsTest, AStrayButtonIsReportedInTheProtocol) {
  // Pressing id 7, a button neither table handles, writes one error line per form to the protocol.
  // Each line starts on a new line.
  Form local(nullptr, BranchcutLocalTable(BCL, false));
  local.Open();
  local.Press(7);
  Form global(nullptr, BranchcutGlobalTable(BCG, false));
  global.Open();
  global.Press(7);
  EXPECT_EQ(headless::ProtocolText(),
            "\n BC Local Button Callback Error\n BCUnwrap Global Button Callback error");
}

}  // namespace
