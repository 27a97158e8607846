// The batches that take values along lines placed on one picture of the
// pool: the line dialog itself, Abel integral data cut along the lines, and
// tomographic inputs built from one line of every file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/FormScript.h"
#include "commands/CommandIds.h"
#include "forms/SelectLinesDialog.h"
#include "filepool/BatchOperations.h"
#include "filepool/LinePoolFixture.h"

namespace {

using dialogkit::Form;
using formscript::Script;
using pooltest::LinePool;
using pooltest::Names;
using pooltest::PoolOf;
using testfiles::TempDir;

// Converts the points to pairs so that EXPECT_EQ can compare and print them.
std::vector<std::pair<int, int>> Centres(const LineSelection& s) {
  std::vector<std::pair<int, int>> out;
  for (const point& p : s.centres) out.emplace_back(p.x, p.y);
  return out;
}

formscript::Action TypeLines(int x1, int y1, int x2, int y2, int dx, int dy, int separation,
                             int button = 1) {
  // Captures by value, so the action still holds the numbers when the script runs it later.
  return [=](Form& f) {
    const std::pair<int, int> values[] = {{LinesX1, x1}, {LinesY1, y1}, {LinesX2, x2},
                                          {LinesY2, y2}, {LinesDx, dx}, {LinesDy, dy},
                                          {LinesSeparation, separation}};
    for (const auto& [id, v] : values) f.Type(id, std::to_string(v));
    // Presses the given button after typing, 1 unless another is named.
    f.Press(button);
  };
}

class SelectLinesTest : public testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  std::vector<LineSelection> previews;
  // Records every selection the dialog sends to its preview; it is declared after previews, which
  // it pushes to.
  LinesPreview preview = [this](const LineSelection& s) { previews.push_back(s); };
};

TEST_F(SelectLinesTest, StartsWithOneLineThroughTheMiddle) {
  Script script;
  script.Then([](Form& f) {
    // For a 9 x 7 picture the start centre is (4, 3); the 12 x 10 pictures below start at (5, 4),
    // and both fit (size - 1) / 2.
    EXPECT_EQ(f.State(LinesX1).text, "4");
    EXPECT_EQ(f.State(LinesX2).text, "4");
    EXPECT_EQ(f.State(LinesY1).text, "3");
    EXPECT_EQ(f.State(LinesDx).text, "-4");
    EXPECT_EQ(f.State(LinesDy).text, "0");
    EXPECT_EQ(f.State(LinesSeparation).text, "0");
    f.Press(1);
  });
  LineSelection lines;
  // Arguments: no parent, the recording preview, width 9, height 7, the output selection and true;
  // OK returns 1.
  ASSERT_EQ(SelectLinesDialog(nullptr, preview, 9, 7, &lines, true), 1);
  EXPECT_EQ(Centres(lines), (std::vector<std::pair<int, int>>{{4, 3}}));
  EXPECT_EQ(lines.dx, -4);
  EXPECT_EQ(lines.dy, 0);
  // The start line was shown when the dialog opened.
  ASSERT_EQ(previews.size(), 1u);
  // The preview sent when the dialog opens shows the same single line that OK returns.
  EXPECT_EQ(Centres(previews[0]), Centres(lines));
  // Accepting writes the line coordinates to the protocol.
  EXPECT_NE(headless::ProtocolText().find("\n  Projection Line Coordinates\n  Centerline (4,3) -> "
                                          "(4,3),  dx = -4,  dy = 0,  Separation = 0"),
            std::string::npos)
      << headless::ProtocolText();
}

TEST_F(SelectLinesTest, CentresAreEveryStepOfTheCentreLine) {
  const struct {
    int separation;
    // The centre line runs from (10, 10) to (20, 10), and the centres are spaced separation + 1
    // apart: 4 gives 10, 15, 20; 3 gives 10, 14, 18, stopping short of 20; -2 reads as 0 and gives
    // all eleven.
    std::vector<std::pair<int, int>> centres;
  } cases[] = {{4, {{10, 10}, {15, 10}, {20, 10}}},
               {3, {{10, 10}, {14, 10}, {18, 10}}},
               {-2, {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}, {16, 10},
                     {17, 10}, {18, 10}, {19, 10}, {20, 10}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.separation);
    Script script;
    script.Then([&](Form& f) {
      // Presses Show first, so a second preview appears before OK closes the dialog.
      TypeLines(10, 10, 20, 10, 0, 5, c.separation, LinesShow)(f);
      if (c.separation < 0) {
        // A negative separation is shown back as 0.
        EXPECT_EQ(f.State(LinesSeparation).text, "0");
      }
      f.Press(1);
    });
    previews.clear();
    LineSelection lines;
    ASSERT_EQ(SelectLinesDialog(nullptr, preview, 30, 30, &lines, true), 1);
    EXPECT_EQ(Centres(lines), c.centres);
    ASSERT_EQ(previews.size(), 2u);  // the opening and "Show"
    EXPECT_EQ(Centres(previews[1]), c.centres);
    // The preview carries the typed dy as well as the centres.
    EXPECT_EQ(previews[1].dy, 5);
  }
}

TEST_F(SelectLinesTest, LineEndsOffThePictureAreRefused) {
  LineSelection lines;
  {
    Script script;
    // x reaches 10 = width: refused; 9 = width - 1 passes.
    script.Then([](Form& f) {
      // The ends lie at x ± dx, and 5 + 5 = 10 falls off a 10-wide picture.
      TypeLines(5, 2, 5, 4, -5, 0, 0)(f);
      // A refused entry leaves the dialog open for new values.
      EXPECT_FALSE(f.Ended());
      TypeLines(5, 2, 5, 4, -4, 0, 0)(f);
    });
    ASSERT_EQ(SelectLinesDialog(nullptr, preview, 10, 6, &lines, true), 1);
  }
  // Only the refused attempt raised a message, and it shows the valid ranges 0..width-1 and
  // 0..height-1.
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Invalid Points");
  EXPECT_EQ(headless::Messages()[0].text,
            "Invalid Endpoints of the Line(s)\nValid Range:   X [0,9],  Y [0,5]");
  // The accepted lines have centres (5, 2), (5, 3) and (5, 4).
  EXPECT_EQ(lines.centres.size(), 3u);

  // Ends far outside are refused without listing their centres; Cancel
  // leaves no lines.
  headless::Reset();
  Script far;
  far.Then([](Form& f) {
    TypeLines(0, 0, 2000000000, 2000000000, 0, 0, 0)(f);
    // Button 4 cancels the dialog.
    f.Press(4);
  });
  ASSERT_EQ(SelectLinesDialog(nullptr, preview, 10, 6, &lines, true), 0);
  // Cancel empties the selection even though the previous call had filled it with three centres.
  EXPECT_TRUE(lines.centres.empty());
}

// --- The batches ---------------------------------------------------------------------------------

class BatchLinesTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    // Each test starts from the default saving options.
    FilePoolSaving = SavingOptionsRecord();
  }

  // f<i>.pha: a 12 x 10 field whose value at (x, y) is 100 i + 10 y + x.
  LinePool FieldPool(int n) {
    std::vector<std::string> files;
    for (int i = 0; i < n; ++i) {
      fieldtest::Grid rows(10, std::vector<double>(12));
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) rows[y][x] = 100.0 * i + 10.0 * y + x;
      const std::string name = "f" + std::to_string(i) + ".pha";
      pooltest::WriteData(dir.File(name), fieldtest::FromRows(rows, Kind2DPhase), 0x849);
      files.push_back(name);
    }
    return LinePool(dir.File("pool.fpl"), PoolOf(dir.Path(), files));
  }

  // By default the token goes after each file's stem; StarBeforeName puts it in front.
  static formscript::Action NewFiles(const char* token, int nameMode = StarAfterName) {
    return [=](Form& f) {
      f.Select(SavingModeBox, SaveAsNewFile);
      f.Select(SavingNameBox, nameMode);
      f.Type(SavingStarText, token);
      f.Press(1);
    };
  }

  static void Run(LinePool& pool, int id) { RunBatchOperation(pool, *FindBatchOperation(id)); }

  DoubleArray ReadProfile(const std::string& name) const {
    NewString path = NewString::Copy(dir.File(name).c_str());
    // Loads a one-dimensional result file from dir.
    return DoubleArray(&path, nullptr);
  }

  TempDir dir;
};

TEST_F(BatchLinesTest, IntegralDataAreCutAlongEveryLineOfEveryFile) {
  LinePool pool = FieldPool(2);
  // Entry 1 is marked, so it is the picture opened for placing the lines.
  pool.marked = 1;
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles("Abel")).Then([](Form& f) {
    // Within the smallest picture: 12 x 10.
    EXPECT_EQ(f.State(LinesX1).text, "5");
    EXPECT_EQ(f.State(LinesY1).text, "4");
    TypeLines(5, 2, 5, 4, -3, 0, 0)(f);
  });
  Run(pool, kCmdAbelGetIntegralData);
  // The marked entry, and only that one, is opened for the line dialog.
  EXPECT_EQ(pool.record.opened, std::vector<int>{1});
  EXPECT_EQ(pool.record.open, 0);  // closed before the run
  ASSERT_EQ(pool.resultPools.size(), 1u);
  // The result pool is named after the Integral-Abel stem and the counter read before the run.
  EXPECT_EQ(pool.resultNames[0], dir.File("Integral-Abel" + std::to_string(counter) + ".fpl"));
  // Each of the two files yields one profile per centre, named by the centre's x and y in four
  // digits: (5, 2), (5, 3) and (5, 4).
  EXPECT_EQ(Names(pool.resultPools[0]),
            (std::vector<std::string>{"f0Abel0005-0002.abl", "f0Abel0005-0003.abl",
                                      "f0Abel0005-0004.abl", "f1Abel0005-0002.abl",
                                      "f1Abel0005-0003.abl", "f1Abel0005-0004.abl"}));
  EXPECT_EQ(pool.resultPools[0][0].type, 0x10089u);
  // dx = -3 gives ends at 5 - 3 = 2 and 5 + 3 = 8, which is 7 samples.
  EXPECT_EQ(pool.resultPools[0][0].size1, 7);
  // From (x + dx, y) = (2, y) to (8, y).
  const DoubleArray profile = ReadProfile("f1Abel0005-0003.abl");
  EXPECT_EQ(profile.Kind(), Kind1DAbelIntegral);
  // In f1 at y = 3 the values are 100 + 30 + x for x from 2 to 8.
  EXPECT_EQ(fieldtest::Values(profile),
            (std::vector<double>{132, 133, 134, 135, 136, 137, 138}));
}

TEST_F(BatchLinesTest, IntegralDataWithoutAPictureOrLinesDoNothing) {
  LinePool pool = FieldPool(1);
  // The fake picture fails to open, so the first run must stop before the line dialog.
  pool.pictureOpens = false;
  const int counter = ResultPoolCounter;
  {
    Script script;
    script.Then(NewFiles("Abel"));
    Run(pool, kCmdAbelGetIntegralData);
  }
  pool.pictureOpens = true;
  Script script;
  // The second run opens the picture but cancels the line dialog with button 4.
  script.Then(NewFiles("Abel")).Then([](Form& f) { f.Press(4); });
  Run(pool, kCmdAbelGetIntegralData);
  // Neither run makes a pool, takes a counter value or works on any file.
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  EXPECT_EQ(headless::ProtocolText().find("Working on File"), std::string::npos);
}

TEST_F(BatchLinesTest, TomographicInputsTakeOneProjectionPerFileAtItsAngle) {
  LinePool pool = FieldPool(3);
  // A file that cannot be read leaves its projection out.
  pooltest::WriteData(dir.File("gone.pha"), fieldtest::FromRows({{1, 2}}, Kind2DPhase), 0x849);
  PoolEntries entries = PoolOf(dir.Path(), {"f0.pha", "f1.pha", "gone.pha", "f2.pha"});
  // The recorded size matches the other files, so the size check passes and only loading the
  // removed file fails.
  entries.At(2).size1 = 12;  // recorded as large as the others
  entries.At(2).size2 = 10;
  std::remove(dir.File("gone.pha").c_str());
  LinePool withGone(dir.File("pool.fpl"), std::move(entries));
  // Descending angles: the projections come out in reverse pool order.
  withGone.newAngles = {150, 100, 50, 10};
  // Read before the run because the result pool's name carries this counter value.
  const int counter = ResultPoolCounter;
  Script script;
  // Two centres, (6, 2) and (6, 3), with ends at 6 ± 4.
  script.Then(NewFiles("Tomo")).Then(TypeLines(6, 2, 6, 3, -4, 0, 0));
  Run(withGone, kCmdTomoBuildInputFile);
  // The angles shown before the answer: four entries, 45 degrees apart.
  EXPECT_EQ(withGone.shownAngles, (std::vector<double>{0, 45, 90, 135}));
  ASSERT_EQ(withGone.resultPools.size(), 1u);
  EXPECT_EQ(withGone.resultNames[0],
            dir.File("Tomographic-Input" + std::to_string(counter) + ".fpl"));
  // One input file per centre, numbered 0000 and 0001 after the first file's stem.
  EXPECT_EQ(Names(withGone.resultPools[0]),
            (std::vector<std::string>{"f0Tomo0000.tom", "f0Tomo0001.tom"}));
  EXPECT_EQ(withGone.resultPools[0][0].type, FileCode::TomoInputFile);
  // 9 samples from x = 2 to 10, and 3 projections, since the removed file is left out.
  EXPECT_EQ(withGone.resultPools[0][0].size1, 9);
  EXPECT_EQ(withGone.resultPools[0][0].size2, 3);

  NewString path = NewString::Copy(dir.File("f0Tomo0001.tom").c_str());
  const TomoData set(&path);
  ASSERT_EQ(set.GetUsedCount(), 3);
  EXPECT_STREQ(set.Title().CStr(),
               "Created by Filepool:  Center (6,3),  Line (2,3) - (10,3)");
  // The projections are ordered by ascending angle, so f2 at 10 comes first and f0 at 150 last;
  // the removed file's angle of 50 is dropped.
  const double angles[] = {10, 100, 150};
  const int files[] = {2, 1, 0};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const tomoProjection& p = set.Projections()[k];
    EXPECT_EQ(p.angle, angles[k]);
    EXPECT_EQ(std::string(p.name.CStr()), "f" + std::to_string(files[k]) + ".pjn");
    std::vector<double> row;
    // The second input file samples row 3, giving 100 * file + 30 + x.
    for (int x = 2; x <= 10; ++x) row.push_back(100.0 * files[k] + 30.0 + x);
    EXPECT_EQ(fieldtest::Values(p.data), row);
  }
  const std::string& protocol = headless::ProtocolText();
  EXPECT_NE(protocol.find("\nGet Multiple Projections: Working on File \"" + dir.File("f1.pha")),
            std::string::npos);
  // The result's name stands on its own protocol line before its "Created File" line.
  EXPECT_NE(protocol.find("\n" + dir.File("f0Tomo0000.tom") + "\n  Created File: \"" +
                          dir.File("f0Tomo0000.tom") + "\""),
            std::string::npos)
      << protocol;
}

TEST_F(BatchLinesTest, TomographicInputNamesWithTheTokenBeforeAndAbortWritesNothing) {
  LinePool pool = FieldPool(2);
  {
    Script script;
    // The token goes before the stem: "Tomo" + "f0" + "0000".
    script.Then(NewFiles("Tomo", StarBeforeName)).Then(TypeLines(5, 4, 5, 4, -5, 0, 0));
    Run(pool, kCmdTomoBuildInputFile);
  }
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"Tomof00000.tom"});

  headless::Reset();
  const int counter = ResultPoolCounter;
  {
    Script script;
    script.Then(NewFiles("Tomo")).Then(TypeLines(5, 4, 5, 4, -5, 0, 0));
    // The abort is triggered at the third progress update.
    headless::AbortAtUpdate(3);
    Run(pool, kCmdTomoBuildInputFile);
  }
  // The one pool is still the one from the first run; the aborted run adds none and takes no
  // counter value.
  EXPECT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(ResultPoolCounter, counter);
  // No file is created during the aborted run.
  EXPECT_EQ(headless::ProtocolText().find("Created File"), std::string::npos);

  // Cancel among the angles: nothing is opened.
  headless::Reset();
  // The fake angle dialog answers Cancel.
  pool.acceptAngles = false;
  // Cleared so that only this run's openings count.
  pool.record.opened.clear();
  Script cancel;
  cancel.Then(NewFiles("Tomo"));
  Run(pool, kCmdTomoBuildInputFile);
  EXPECT_TRUE(pool.record.opened.empty());
}

}  // namespace
