// The filter kernel editor: what the grid shows for each kind of kernel, the
// editing and reading of coefficients and scale, Set Value, loading and
// saving kernel files, the repeat check, and what OK and Cancel hand back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/FilterKernel.h"
#include "data/Services.h"
#include "forms/FilterKernelDialog.h"
#include "forms/FormScript.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;

// The grid is square and a 13x13 new kernel fills it from row 0, column 0, so every smaller kernel
// is placed somewhere inside it.
constexpr int kSide = kKernelGridSide;

// Cells are stored row by row, so the centre cell (6, 6) is index 6 * 13 + 6 = 84.
std::size_t Cell(int row, int column) { return static_cast<std::size_t>(row * kSide + column); }

// The shown cells as a picture: '.' hidden, else the first character.
std::vector<std::string> Picture(const Form& f) {
  const dialogkit::ItemState& grid = f.State(KernelGrid);
  std::vector<std::string> rows;
  for (int row = 0; row < kSide; ++row) {
    std::string line;
    for (int column = 0; column < kSide; ++column) {
      const std::size_t cell = Cell(row, column);
      // An empty but shown cell prints '?' so it cannot pass for a hidden cell. Only the first
      // character is kept, so "-1" shows as '-' and "0.25" as '0'.
      line += grid.cellShown[cell] ? (grid.cells[cell].empty() ? '?' : grid.cells[cell][0]) : '.';
    }
    rows.push_back(line);
  }
  return rows;
}

// The rectangle of shown cells: first row, first column, rows, columns.
std::vector<int> ShownRectangle(const Form& f) {
  const dialogkit::ItemState& grid = f.State(KernelGrid);
  // The bounds start inverted, with top and left past the grid and bottom and right before it, so
  // the first shown cell sets all four.
  int top = kSide, left = kSide, bottom = -1, right = -1, count = 0;
  for (int row = 0; row < kSide; ++row)
    for (int column = 0; column < kSide; ++column)
      if (grid.cellShown[Cell(row, column)]) {
        top = std::min(top, row);
        left = std::min(left, column);
        bottom = std::max(bottom, row);
        right = std::max(right, column);
        ++count;
      }
  // A ragged set of shown cells has fewer cells than its bounding box. For example, a centred 3x3
  // block gives count 9 and a box of 3 * 3 = 9, so it passes.
  EXPECT_EQ(count, (bottom - top + 1) * (right - left + 1)) << "the shown cells form a block";
  // Rows and columns are returned rather than bottom and right, so a centred 3x3 kernel reads {5,
  // 5, 3, 3}.
  return {top, left, bottom - top + 1, right - left + 1};
}

class FilterKernelDialogTest : public testing::Test {
 protected:
  // FKD is shared by every dialog opening and keeps the remembered kernel and entry. Resetting it
  // here stops one test's accepted kernel from leaking into the next.
  void SetUp() override { FKD = FilterKernelRecord(); }
  // This holds the kernel files written by the load and save tests.
  testfiles::TempDir dir;
};

TEST_F(FilterKernelDialogTest, FirstOpeningShowsTheNeighbourhoodMean) {
  Form f(nullptr, FilterKernelTable(FKD));
  f.Open();
  EXPECT_EQ(f.Title(), "Filter Kernel");
  EXPECT_EQ(f.State(KernelChoice).selection, 0);
  EXPECT_EQ(f.ItemOf(KernelChoice).choices[0], "Lowpass 1 (3x3)");
  EXPECT_EQ(f.ItemOf(KernelChoice).choices[32], "New Kernel (13x13)");
  // The default 3x3 mean is centred at (13 - 3) / 2 = 5 for both top and left.
  EXPECT_EQ(ShownRectangle(f), (std::vector<int>{5, 5, 3, 3}));
  EXPECT_EQ(Picture(f)[6], ".....111.....");
  // The kernel and scale of a predefined entry can be looked at but not typed into.
  EXPECT_FALSE(f.State(KernelGrid).editable);
  EXPECT_FALSE(f.State(KernelFactor).editable);
  EXPECT_EQ(f.State(KernelFactor).text, "1/9");
  EXPECT_EQ(f.State(KernelRepeat).text, "1");
  EXPECT_EQ(f.State(KernelOffset).text, "0");
  EXPECT_TRUE(f.State(KernelAbsolute).checked);
  EXPECT_EQ(f.State(KernelSetValueText).text, "1");
  EXPECT_FALSE(f.State(KernelSetValueText).enabled);
  EXPECT_FALSE(f.State(KernelSetValue).enabled);
}

TEST_F(FilterKernelDialogTest, EachChoiceShowsItsKernelCentred) {
  const struct {
    int entry;
    std::vector<int> rectangle;  // top, left, rows, columns
    bool editable;
    const char* factor;
  } cases[] = {
      {32, {0, 0, 13, 13}, true, "1"},     // New Kernel (13x13)
      {27, {5, 5, 3, 3}, true, "1"},       // New Kernel (3x3)
      {30, {2, 2, 9, 9}, true, "1"},       // New Kernel (9x9)
      {13, {4, 5, 5, 3}, false, nullptr},  // Match Edge Enh. Vert. (3x5): 3 wide, 5 high
      {14, {5, 4, 3, 5}, false, nullptr},  // Match Edge Enh. Horiz. (5x3)
      {4, {3, 3, 7, 7}, false, nullptr},   // Lowpass (7x7)
      {26, {5, 5, 3, 3}, true, "1/9"},     // User Defined: the remembered kernel
  };
  // FKD is not reset inside this loop. No case presses OK, so the remembered kernel behind entry
  // 26 stays the default 3x3 mean.
  for (const auto& c : cases) {
    SCOPED_TRACE(FilterKernelNames[c.entry]);
    Form f(nullptr, FilterKernelTable(FKD));
    f.Open();
    f.Select(KernelChoice, c.entry);
    EXPECT_EQ(ShownRectangle(f), c.rectangle);
    EXPECT_EQ(f.State(KernelGrid).editable, c.editable);
    EXPECT_EQ(f.State(KernelFactor).editable, c.editable);
    EXPECT_EQ(f.State(KernelSetValue).enabled, c.editable);
    if (c.factor) {
      EXPECT_EQ(f.State(KernelFactor).text, c.factor);
    }
    // Width counts columns and height counts rows. For the 3-wide, 5-high kernel, top is (13 - 5)
    // / 2 = 4 and left is (13 - 3) / 2 = 5.
    EXPECT_EQ(FKD.editing.Width(), c.rectangle[3]);
    EXPECT_EQ(FKD.editing.Height(), c.rectangle[2]);
  }
  // A new kernel holds zeros; edits are lost when the choice changes.
  Form f(nullptr, FilterKernelTable(FKD));
  f.Open();
  f.Select(KernelChoice, 32);
  EXPECT_EQ(Picture(f)[0], "0000000000000");
  // The cell is written straight into the grid state. It is read back only when the form reads the
  // grid.
  f.State(KernelGrid).cells[Cell(6, 6)] = "5";
  f.Select(KernelChoice, 28);
  f.Select(KernelChoice, 32);
  EXPECT_EQ(f.State(KernelGrid).cells[Cell(6, 6)], "0");
}

TEST_F(FilterKernelDialogTest, AnEditedKernelIsReturnedAndRemembered) {
  // Each Then runs inside the next FilterKernelDialog call, in the order queued.
  Script script;
  script.Then([](Form& f) {
    f.Select(KernelChoice, 27);
    auto& cells = f.State(KernelGrid).cells;
    cells[Cell(5, 5)] = "-1";
    cells[Cell(5, 7)] = "1";
    cells[Cell(6, 6)] = "2*2";
    cells[Cell(7, 6)] = "x";  // no number: 0
    // "2/0" gives factor 2 over divisor 0, which is read as divisor 1.
    f.Type(KernelFactor, "2/0");
    // Repeat keeps only the leading integer, so "2.7" becomes 2.
    f.Type(KernelRepeat, "2.7");
    f.Type(KernelOffset, "-12.5");
    f.SetCheck(KernelAbsolute, false);
    f.Press(1);
  });
  FilterKernel kernel;
  int repeat = -1;
  double offset = -1;
  bool absolute = true;
  ASSERT_EQ(FilterKernelDialog(nullptr, kernel, &repeat, &offset, &absolute), 1);
  ASSERT_EQ(kernel.Width(), 3);
  EXPECT_EQ(kernel[0][0], -1);
  EXPECT_EQ(kernel[0][2], 1);
  // The 3x3 kernel sits at grid offset 5, so grid cell (6, 6) is kernel[1][1], where "2*2" was
  // read as 4.
  EXPECT_EQ(kernel[1][1], 4);
  EXPECT_EQ(kernel[2][1], 0);
  // A divisor of 0 is 1.
  EXPECT_EQ(kernel.Factor(), 2);
  EXPECT_EQ(kernel.Divisor(), 1);
  EXPECT_EQ(repeat, 2);
  EXPECT_EQ(offset, -12.5);
  EXPECT_FALSE(absolute);
  // OK stores the chosen entry as well as the kernel, so the next opening returns to it.
  EXPECT_EQ(FKD.kernelIndex, 27);

  // The next opening shows it on its entry; "Factor" prints 2.
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(KernelChoice).selection, 27);
    EXPECT_EQ(f.State(KernelFactor).text, "2");
    EXPECT_EQ(f.State(KernelGrid).cells[Cell(6, 6)], "4");
    EXPECT_EQ(f.State(KernelRepeat).text, "2");
    EXPECT_EQ(f.State(KernelOffset).text, "-12.5");
    EXPECT_FALSE(f.State(KernelAbsolute).checked);
    f.Type(KernelFactor, "0.5");
    f.Press(4);
  });
  FilterKernel cancelled;
  repeat = -1;
  // Offset and absolute may be null. Cancel returns 0 and leaves repeat untouched.
  EXPECT_EQ(FilterKernelDialog(nullptr, cancelled, &repeat, nullptr, nullptr), 0);
  EXPECT_EQ(repeat, -1);
  // Cancel hands back the remembered kernel.
  ASSERT_EQ(cancelled.Width(), 3);
  EXPECT_EQ(cancelled[1][1], 4);
  // The typed "0.5" was discarded by Cancel, so the factor stays 2.
  EXPECT_EQ(cancelled.Factor(), 2);
}

TEST_F(FilterKernelDialogTest, APredefinedKernelIsShownThenEditedAsUserDefined) {
  Script script;
  script.Then([](Form& f) {
    f.Select(KernelChoice, 7);  // Highpass 1 (3x3)
    f.Press(1);
  });
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(KernelChoice).selection, 7);
    EXPECT_FALSE(f.State(KernelGrid).editable);
    const std::vector<std::string> shown = Picture(f);
    // Switching to User Defined keeps the predefined cells as they are and only makes them
    // editable.
    f.Select(KernelChoice, kUserDefinedKernel);
    EXPECT_TRUE(f.State(KernelGrid).editable);
    EXPECT_EQ(Picture(f), shown);
    f.Press(4);
  });
  FilterKernel kernel;
  ASSERT_EQ(FilterKernelDialog(nullptr, kernel, nullptr, nullptr, nullptr), 1);
  const FilterKernel& highpass = *PredefinedFilterKernels()[7];
  ASSERT_EQ(kernel.Width(), highpass.Width());
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(kernel[row][column], highpass[row][column]);
  // The second queued step ends with Cancel, so this call returns 0.
  EXPECT_EQ(FilterKernelDialog(nullptr, kernel, nullptr, nullptr, nullptr), 0);
}

TEST_F(FilterKernelDialogTest, RepeatMustBePositive) {
  const struct {
    const char* repeat;
    bool accepted;
  } cases[] = {{"0", false}, {"-3", false}, {"many", false},    {"", false},
               {"1", true},  {"2.7", true}, {" 40 times", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.repeat);
    // Both the message log and FKD are cleared so each case sees exactly one refusal and a fresh
    // record.
    headless::Reset();
    FKD = FilterKernelRecord();
    Form f(nullptr, FilterKernelTable(FKD));
    f.Open();
    f.Select(KernelChoice, 28);
    f.Type(KernelRepeat, c.repeat);
    f.Press(1);
    EXPECT_EQ(f.Accepted(), c.accepted);
    if (c.accepted) continue;
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].text, "Number of Iterations must be > 0.");
    EXPECT_EQ(headless::Messages()[0].title, "Error in Filter Kernel");
    EXPECT_EQ(headless::Messages()[0].type, MessageError);
    // Nothing stored: neither the kernel nor its entry.
    EXPECT_EQ(FKD.kernelIndex, 0);
    // The remembered kernel is still the default 3x3, not the 5x5 chosen in the form.
    EXPECT_EQ(FKD.remembered.Width(), 3);
  }
}

TEST_F(FilterKernelDialogTest, SetValueFillsTheKernelAndKeepsItsScale) {
  Form f(nullptr, FilterKernelTable(FKD));
  f.Open();
  f.Select(KernelChoice, 28);  // 5x5
  f.Type(KernelFactor, "3/4");
  // This value is written into every cell of the editing kernel, while the factor typed above
  // stays as it is.
  f.Type(KernelSetValueText, "0.25");
  f.Press(KernelSetValue);
  ASSERT_EQ(FKD.editing.Width(), 5);
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 5; ++column) EXPECT_EQ(FKD.editing[row][column], 0.25);
  EXPECT_EQ(f.State(KernelGrid).cells[Cell(4, 4)], "0.25");
  EXPECT_EQ(f.State(KernelFactor).text, "3/4");
  // Not remembered.
  EXPECT_EQ(FKD.setValue, 1.0);
  EXPECT_EQ(FKD.remembered.Width(), 3);
}

TEST_F(FilterKernelDialogTest, LoadingKernelFiles) {
  const std::string fiveByFive = dir.File("five.flt");
  // The header gives two sizes, then the factor's numerator and divisor; the dialog shows this
  // one's factor as "1/25".
  testfiles::WriteText(fiveByFive,
                       "FL 5 5 1 25\n 1 1 1 1 1\n 1 1 1 1 1\n 1 1 7 1 1\n 1 1 1 1 1\n 1 1 1 1 1");
  // A 15x15 kernel is larger than the 13-cell grid.
  std::string big = "FL 15 15 1 1";
  for (int row = 0; row < 15; ++row) {
    big += "\n";
    for (int column = 0; column < 15; ++column) big += " 1";
  }
  const std::string tooBig = dir.File("big.flt");
  testfiles::WriteText(tooBig, big);
  const std::string notKernel = dir.File("mask.flt");
  // This file has a header of another kind, so it must be refused as not being a kernel file.
  testfiles::WriteText(notKernel, "ms 2\n\x01\x02");

  Form f(nullptr, FilterKernelTable(FKD));
  f.Open();
  // Cancelled selection: nothing, no message.
  headless::QueueOpenFileAnswer(nullptr);
  f.Press(KernelLoad);
  EXPECT_TRUE(headless::Messages().empty());
  // Larger than the grid: refused, nothing changes.
  headless::QueueOpenFileAnswer(tooBig.c_str());
  f.Press(KernelLoad);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text, "Invalid Filter Kernel File Selected");
  EXPECT_EQ(headless::Messages()[0].title, "Error in Filter Kernel");
  EXPECT_EQ(f.State(KernelChoice).selection, 0);
  EXPECT_EQ(FKD.editing.Width(), 3);
  // Not a kernel file.
  headless::QueueOpenFileAnswer(notKernel.c_str());
  f.Press(KernelLoad);
  ASSERT_EQ(headless::Messages().size(), 2u);
  EXPECT_EQ(headless::Messages()[1].text, "Invalid Filter Kernel File Selected");
  // A good one becomes the kernel being edited, as "User Defined".
  headless::QueueOpenFileAnswer(fiveByFive.c_str());
  f.Press(KernelLoad);
  EXPECT_EQ(headless::Messages().size(), 2u);
  EXPECT_EQ(f.State(KernelChoice).selection, kUserDefinedKernel);
  EXPECT_TRUE(f.State(KernelGrid).editable);
  // A 5x5 kernel is placed at (4, 4), so its centre value 7 lands in grid cell (6, 6).
  EXPECT_EQ(f.State(KernelGrid).cells[Cell(6, 6)], "7");
  EXPECT_EQ(f.State(KernelFactor).text, "1/25");
  // Loading replaces only the kernel being edited; the remembered kernel waits for OK.
  EXPECT_EQ(FKD.remembered.Width(), 3);
  ASSERT_GE(headless::SelectorCalls().size(), 1u);
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, "Filter Kernel (*.flt)|*.flt");
}

TEST_F(FilterKernelDialogTest, SaveWritesTheKernelAsShownInTheGrid) {
  const std::string path = dir.File("edited.flt");
  Form f(nullptr, FilterKernelTable(FKD));
  f.Open();
  f.Select(KernelChoice, kUserDefinedKernel);
  f.State(KernelGrid).cells[Cell(6, 6)] = "-8";
  f.Type(KernelFactor, "1/2");
  headless::QueueOpenFileAnswer(path.c_str());
  f.Press(KernelSave);
  // Saving writes the grid's current cells and factor in the same layout that loading reads.
  EXPECT_EQ(testfiles::ReadText(path), "FL 3 3 1 2\n 1 1 1\n 1 -8 1\n 1 1 1");
  // The remembered kernel is not changed by saving.
  EXPECT_EQ(FKD.remembered[1][1], 1);
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, "Filter Kernel (*.flt)|*.flt");
  // Saving does not close the dialog.
  EXPECT_FALSE(f.Ended());
}

}  // namespace
