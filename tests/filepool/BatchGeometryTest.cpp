// The geometry batch operations over pools of images and 2D data: each
// result file read back against the pixels turned, mirrored, clipped or
// substituted by hand; the kinds, sizes and names of the result pool; the
// refusals and the dialogs' parts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "forms/FormScript.h"
#include "commands/CommandIds.h"
#include "forms/MaskDialogs.h"
#include "forms/PointDialogs.h"
#include "filepool/BatchOperations.h"
#include "filepool/PoolFixtures.h"

namespace {

using dialogkit::Form;
using fieldtest::Grid;
using fieldtest::Pixels;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::NewFiles;
using pooltest::ReadImage;
using pooltest::PoolOf;
using pooltest::ReadField;
using pooltest::WriteData;

class BatchGeometryTest : public testing::Test {
 protected:
  // Resets the recorder, the saving and point records, and the substitution dialog's value and
  // mask file, so each test starts from the same dialog defaults.
  void SetUp() override {
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
    PointCoordinatesEntries = PointCoordinatesRecord();
    SMD.valueText = "invalid";
    SMD.maskFile.clear();
  }

  // An image i.img and phase data p.pha, both 3 x 2 with the values 1..6.
  FakePool ImageAndPhase() {
    WriteData(dir.File("i.img"), fieldtest::ImageFromRows({{1, 2, 3}, {4, 5, 6}}),
              FileCode::BinaryImage, "%d");
    WriteData(dir.File("p.pha"), fieldtest::FromRows({{1, 2, 3}, {4, 5, 6}}, Kind2DPhase), 0x849);
    return FakePool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"i.img", "p.pha"}));
  }

  // The command id must name a registered operation, because the lookup result is dereferenced
  // without a check.
  void Run(FakePool& pool, int id) { RunBatchOperation(pool, *FindBatchOperation(id)); }

  // Returns the path that the substitution dialog is given as its mask file.
  std::string MaskFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    return testfiles::WriteMaskFile(dir.File(name), bytes);
  }

  testfiles::TempDir dir;
};

// The pixel rows are converted to doubles so that the 2D data result can be compared against the
// same expected table as the image.
Grid AsGrid(const Pixels& p) {
  Grid g;
  for (const auto& row : p) g.emplace_back(row.begin(), row.end());
  return g;
}

TEST_F(BatchGeometryTest, TurnsAndMirrorsMoveEveryPixelOfImagesAndData) {
  // The expected table uses width = row length and height = row count, so the 90-degree turns of
  // the 3 x 2 input give 2 wide by 3 high; turning right puts the first column, read bottom to
  // top, into the first row (4 1).
  const struct {
    int id;
    const char* stem;
    const char* token;
    Pixels expected;
  } cases[] = {
      // Counter-clockwise: the last column becomes the first row.
      {kCmdRotate90DegLeft, "Rotate-Left", "Rotate", {{3, 6}, {2, 5}, {1, 4}}},
      {kCmdRotate90DegRight, "Rotate-Right", "Rotate", {{4, 1}, {5, 2}, {6, 3}}},
      {kCmdRotate180Deg, "Rotate-180", "Rotate", {{6, 5, 4}, {3, 2, 1}}},
      {kCmdMirrorHorizontal, "Mirror-Horizontal", "Mirror", {{4, 5, 6}, {1, 2, 3}}},
      {kCmdMirrorVertical, "Mirror-Vertical", "Mirror", {{3, 2, 1}, {6, 5, 4}}},
  };
  FakePool pool = ImageAndPhase();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // The counter is read before each run because the result pool name carries its current value.
    const int counter = ResultPoolCounter;
    Script script;
    script.Then(NewFiles(nullptr));
    Run(pool, c.id);
    ASSERT_EQ(pool.resultNames.size(), 1u);
    EXPECT_EQ(pool.resultNames.back(), dir.File(c.stem + std::to_string(counter) + ".fpl"));
    const PoolEntries& results = pool.resultPools.back();
    const std::string token = c.token;
    ASSERT_EQ(Names(results), (std::vector<std::string>{"i" + token + ".img", "p" + token + ".pha"}));
    const int w = static_cast<int>(c.expected[0].size()), h = static_cast<int>(c.expected.size());
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(results[k].size1, w);
      EXPECT_EQ(results[k].size2, h);
    }
    EXPECT_EQ(results[0].type, FileCode::BinaryImage);
    // The data result keeps the input's type code and, as checked below, its phase kind.
    EXPECT_EQ(results[1].type, 0x849u);
    EXPECT_EQ(fieldtest::PixelsOf(ReadImage(dir.File(results[0].name.CStr()))), c.expected);
    const DoubleField data = ReadField(dir.File(results[1].name.CStr()));
    EXPECT_EQ(data.Kind(), Kind2DPhase);
    EXPECT_EQ(fieldtest::Values(data), AsGrid(c.expected));
    EXPECT_NE(headless::ProtocolText().find(std::string("\n") + FindBatchOperation(c.id)->errorTitle +
                                            ": Working on File \"" + dir.File("p.pha") + "\""),
              std::string::npos);
    // The pool is reused for all cases, so its results and the recorder are cleared so that each
    // case finds exactly one result pool.
    pool.resultNames.clear();
    pool.resultPools.clear();
    headless::Reset();
  }
}

TEST_F(BatchGeometryTest, RotatingBackGivesTheInput) {
  // The input is 2 wide by 3 high, with a fraction and a negative value, so a wrong transpose or
  // rounding would show in the final comparison.
  WriteData(dir.File("q.dat"), fieldtest::FromRows({{1.5, -2}, {3, 4}, {5, 6}}), 0x4A);
  FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"q.dat"}));
  Script script;
  script.Then(NewFiles(nullptr));
  Run(pool, kCmdRotate90DegLeft);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  // The first run's result pool becomes the input of the second run, so the right turn reads the
  // file written by the left turn.
  FakePool turned(dir.File("pool.fpl"), std::move(pool.resultPools[0]));
  script.Then(NewFiles(nullptr));
  Run(turned, kCmdRotate90DegRight);
  ASSERT_EQ(turned.resultPools.size(), 1u);
  EXPECT_EQ(fieldtest::Values(ReadField(dir.File(turned.resultPools[0][0].name.CStr()))),
            (Grid{{1.5, -2}, {3, 4}, {5, 6}}));
}

TEST_F(BatchGeometryTest, ClipTakesOneRectangleInsideTheSmallestSizes) {
  // The smallest sizes are 60 wide (tall) and 50 high (wide), which the dialog shows as the bounds
  // [0:0] [59:49].
  ByteField wide(100, 50, false), tall(60, 80, false);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) wide[y][x] = static_cast<unsigned char>(x + y);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 60; ++x) tall[y][x] = static_cast<unsigned char>(2 * x + y);
  WriteData(dir.File("w.img"), wide, FileCode::BinaryImage, "%d");
  WriteData(dir.File("t.img"), tall, FileCode::BinaryImage, "%d");
  FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"w.img", "t.img"}));
  Script script;
  script.Then(NewFiles(nullptr));
  std::string bounds;
  script.Then([&bounds](Form& f) {
    for (std::size_t i = 0; i < f.Count(); ++i)
      if (f.ItemAt(i).kind == dialogkit::ItemKind::Static) bounds = f.ItemAt(i).label;
    f.Type(PointX1, "10");
    f.Type(PointY1, "5");
    f.Type(PointX2, "60");  // beyond the narrower file
    f.Type(PointY2, "24");
    f.Press(1);
    // X2 = 60 lies past the last column, 59, so pressing leaves the dialog open; after X2 is
    // changed to 19 the rectangle is columns 10..19 and rows 5..24 inclusive, which gives 10 x 20.
    EXPECT_FALSE(f.Ended());
    f.Type(PointX2, "19");
    f.Press(1);
  });
  Run(pool, kCmdEditClip);
  EXPECT_NE(bounds.find("[0:0] [59:49]"), std::string::npos) << bounds;
  ASSERT_EQ(pool.resultPools.size(), 1u);
  const PoolEntries& results = pool.resultPools[0];
  ASSERT_EQ(Names(results), (std::vector<std::string>{"wClip.img", "tClip.img"}));
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(results[k].size1, 10);
    EXPECT_EQ(results[k].size2, 20);
    const Pixels p = fieldtest::PixelsOf(ReadImage(dir.File(results[k].name.CStr())));
    ASSERT_EQ(p.size(), 20u);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 10; ++x)
        ASSERT_EQ(p[y][x], (k == 0 ? 1 : 2) * (x + 10) + y + 5) << k << " " << x << " " << y;
  }
}

TEST_F(BatchGeometryTest, ClipOutOfOrderOrBeyondAFileIsReportedInvalid) {
  WriteData(dir.File("a.img"), fieldtest::Filled(4, 4, 9), FileCode::BinaryImage, "%d");
  WriteData(dir.File("b.img"), fieldtest::Filled(4, 4, 7), FileCode::BinaryImage, "%d");
  PoolEntries entries = PoolOf(dir.Path(), {"a.img", "b.img"});
  FakePool pool(dir.File("pool.fpl"), std::move(entries));
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles(nullptr));
  // X1 = 3 lies right of X2 = 1, so the rectangle is out of order; nothing is written and the
  // result counter does not advance.
  script.Then([](Form& f) {
    f.Type(PointX1, "3");
    f.Type(PointY1, "0");
    f.Type(PointX2, "1");
    f.Type(PointY2, "2");
    f.Press(1);
  });
  Run(pool, kCmdEditClip);
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  EXPECT_NE(headless::ProtocolText().find("\n  Invalid Image \"" + dir.File("b.img") + "\""),
            std::string::npos);

  // The list promises 8 x 8 for b, which holds 4 x 4: only b is invalid.
  headless::Reset();
  PoolEntries promised = PoolOf(dir.Path(), {"a.img", "b.img"});
  // Both entries claim 8 x 8, but only a.img is rewritten at that size; the 2..6 rectangle fits
  // the claim but not b's real 4 x 4, so only a produces a result.
  promised.At(0).size1 = promised.At(0).size2 = 8;
  promised.At(1).size1 = promised.At(1).size2 = 8;
  WriteData(dir.File("a.img"), fieldtest::Filled(8, 8, 9), FileCode::BinaryImage, "%d");
  FakePool liar(dir.File("pool.fpl"), std::move(promised));
  script.Then(NewFiles(nullptr));
  script.Then([](Form& f) {
    f.Type(PointX1, "2");
    f.Type(PointY1, "2");
    f.Type(PointX2, "6");
    f.Type(PointY2, "6");
    f.Press(1);
  });
  Run(liar, kCmdEditClip);
  ASSERT_EQ(liar.resultPools.size(), 1u);
  EXPECT_EQ(Names(liar.resultPools[0]), std::vector<std::string>{"aClip.img"});
  EXPECT_NE(headless::ProtocolText().find("\n  Invalid Image \"" + dir.File("b.img") + "\""),
            std::string::npos);
}

TEST_F(BatchGeometryTest, SubstitutionPutsTheValueUnderTheMaskOfEveryFile) {
  WriteData(dir.File("i.img"), fieldtest::ImageFromRows({{10, 20, 30}, {40, 50, 60}}),
            FileCode::BinaryImage, "%d");
  WriteData(dir.File("d.bin"), fieldtest::FromRows({{1, -2, 3}, {4, 5, -6}}), 0x49);
  FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"i.img", "d.bin"}));
  // Pixels 0 and 4 (bits 0 and 4), one byte for 3 x 2.
  const std::string mask = MaskFile("m.msk", {0x11});
  const struct {
    const char* value;
    Pixels image;
    Grid data;  // NaN for invalid
  } cases[] = {
      {"invalid", {{0, 20, 30}, {40, 0, 60}}, {{NAN, -2, 3}, {4, NAN, -6}}},
      {"MAX", {{60, 20, 30}, {40, 60, 60}}, {{5, -2, 3}, {4, 5, -6}}},
      {"2.5", {{2, 20, 30}, {40, 2, 60}}, {{2.5, -2, 3}, {4, 2.5, -6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Script script;
    script.Then(NewFiles(nullptr));
    script.Then([&](Form& f) {
      f.Type(SubstituteValue, c.value);
      f.Type(SubstituteMaskFile, mask);
      f.Press(1);
    });
    Run(pool, kCmdMaskSubstituteMaskedValues);
    ASSERT_EQ(pool.resultPools.size(), 1u);
    EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"iSubst.img", "dSubst.bin"}));
    EXPECT_EQ(fieldtest::PixelsOf(ReadImage(dir.File("iSubst.img"))), c.image);
    const Grid got = fieldtest::Values(ReadField(dir.File("dSubst.bin")));
    ASSERT_EQ(got.size(), 2u);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        // Where the expected cell is invalid, any non-finite result value is accepted.
        if (std::isnan(c.data[y][x]))
          EXPECT_FALSE(std::isfinite(got[y][x])) << x << " " << y;
        else
          EXPECT_EQ(got[y][x], c.data[y][x]) << x << " " << y;
      }
    // The pool is reused across cases, so the results are cleared so that each case sees one
    // result pool.
    pool.resultPools.clear();
  }
}

TEST_F(BatchGeometryTest, SubstitutionRefusesFilesOfAnotherSizeBeforeAnyDialog) {
  WriteData(dir.File("a.img"), fieldtest::Filled(3, 2, 1), FileCode::BinaryImage, "%d");
  WriteData(dir.File("b.img"), fieldtest::Filled(2, 3, 1), FileCode::BinaryImage, "%d");
  // The entry list holds a.img twice with b.img between them, so the refusal must name b.img as
  // the first invalid file and select entry 1.
  FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"a.img", "b.img", "a.img"}));
  Script script;  // a dialog shown would fail the test
  Run(pool, kCmdMaskSubstituteMaskedValues);
  pooltest::ExpectRefusal(pool, "Filepool Error: Substitute Masked Values",
                          "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st "
                          "Invalid File is  \"b.img\".\nThe Images/2D-Data do not have all the "
                          "Same Size",
                          1);
  // The refusal comes before any file is worked on, so the protocol stays empty.
  EXPECT_TRUE(headless::ProtocolText().empty());
}

TEST_F(BatchGeometryTest, EveryGeometryOperationRefusesOneDimensionalOrTomographicFiles) {
  WriteData(dir.File("a.img"), fieldtest::Filled(3, 2, 1), FileCode::BinaryImage, "%d");
  WriteData(dir.File("l.pjn"), fieldtest::FromValues({1, 2, 3}), 0x81);
  for (int id : {kCmdRotate90DegLeft, kCmdRotate90DegRight, kCmdRotate180Deg, kCmdMirrorHorizontal,
                 kCmdMirrorVertical, kCmdEditClip, kCmdMaskSubstituteMaskedValues}) {
    SCOPED_TRACE(id);
    headless::Reset();
    FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"a.img", "l.pjn"}));
    Script script;
    Run(pool, id);
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].title,
              std::string("Filepool Error: ") + FindBatchOperation(id)->errorTitle);
    EXPECT_NE(headless::Messages()[0].text.find("\"l.pjn\""), std::string::npos);
    EXPECT_EQ(pool.selected, std::vector<int>{1});
  }
}

}  // namespace
