// The tomography batches of the file pool on a uniform disc: its projections
// (known in closed form), reconstructions from them by convolution and ART
// and their interpolation onto new angles; each result equals the core
// method applied to the same input.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "data/MathConstants.h"
#include "forms/ArtDialog.h"
#include "commands/CommandIds.h"
#include "forms/ConvolutionDialog.h"
#include "forms/FormScript.h"
#include "forms/MakeProjectionDialog.h"
#include "filepool/BatchOperations.h"
#include "filepool/PoolFixtures.h"

namespace {

using dialogkit::Form;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::PoolOf;
using testfiles::TempDir;


// A size x size field of 1 inside the radius about the centre pixel, 0
// outside.
DoubleField Disc(int size, double radius, std::uint32_t kind = Kind2DPhase) {
  // c = size / 2 is the centre pixel for odd sizes. For size 21 and radius 8, c = 10, and the
  // centre row has the 17 pixels x = 2..18.
  fieldtest::Grid rows(size, std::vector<double>(size, 0.0));
  const int c = size / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      rows[y][x] = std::hypot(x - c, y - c) <= radius ? 1.0 : 0.0;
  return fieldtest::FromRows(rows, kind);
}

DoubleArray RadiansOf(int count) {
  DoubleArray angles(count, false);
  // Spreads count angles evenly over half a turn, in radians. For count 6 they are 0, 30, ..., 150
  // degrees.
  for (int k = 0; k < count; ++k) angles[k] = k * (180.0 / count) * kPi / 180.0;
  return angles;
}

class BatchTomographyTest : public testing::Test {
 protected:
  // Resets the global saving options so that each test's saving dialog starts from the defaults.
  void SetUp() override {
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
  }

  // A tomographic input of the disc's projections: count at k 180 / count
  // degrees, samples values each.
  void WriteTomo(const std::string& name, int count, int samples, double radius) {
    // Projects a samples x samples disc at count angles with samples values each, through the same
    // core method the batch uses.
    const TomoData t = Disc(samples, radius).CalculateProjectionData(count, samples,
                                                                   RadiansOf(count), nullptr);
    ASSERT_TRUE(t.IsOk());
    ASSERT_TRUE(testfiles::WriteFile(dir.File(name), [&](FILE* f) { return t.Write(f); }));
  }

  // Loads tomography data from a file in the temporary folder through a NewString path.
  TomoData ReadTomo(const std::string& name) const {
    NewString path = NewString::Copy(dir.File(name).c_str());
    return TomoData(&path);
  }

  FakePool Pool(const std::vector<std::string>& files) {
    return FakePool(dir.File("pool.fpl"), PoolOf(dir.Path(), files));
  }

  // Chooses "save as new file" with the token placed after the name, so d.pha with token "Proc"
  // yields dProc.tom.
  static formscript::Action NewFiles(const char* token) {
    return [token](Form& f) {
      f.Select(SavingModeBox, SaveAsNewFile);
      f.Select(SavingNameBox, StarAfterName);
      f.Type(SavingStarText, token);
      f.Press(1);
    };
  }

  // Asserts that the command id has a registered operation before dereferencing it; a failing
  // assert returns from Run only.
  static void Run(FakePool& pool, int id) {
    const BatchOperation* operation = FindBatchOperation(id);
    ASSERT_NE(operation, nullptr);
    RunBatchOperation(pool, *operation);
  }

  TempDir dir;
};

TEST_F(BatchTomographyTest, ProjectionDataOfADiscAreItsChords) {
  pooltest::WriteData(dir.File("d.pha"), Disc(21, 8.0), 0x849);
  FakePool pool = Pool({"d.pha"});
  const int counter = ResultPoolCounter;
  Script script;
  // The saving dialog comes first, then the projection dialog. The projection dialog's size starts
  // at the data width of 21, and the count is set to 6.
  script.Then(NewFiles("Proc")).Then([](Form& f) {
    EXPECT_EQ(f.State(MakeProjectionSize).text, "21");
    f.Type(MakeProjectionCount, "6");
    f.Press(1);
  });
  Run(pool, kCmdTomoCalculateProjectionData);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(pool.resultNames[0], dir.File("Tomo-Process" + std::to_string(counter) + ".fpl"));
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"dProc.tom"});
  const poolFile& entry = pool.resultPools[0][0];
  EXPECT_EQ(entry.type, FileCode::TomoInputFile);
  // size1 is the number of samples per projection (21) and size2 the number of projections (6).
  EXPECT_EQ(entry.size1, 21);
  EXPECT_EQ(entry.size2, 6);

  // Counts the disc's pixels, the mass that each projection's sum must match within 2%.
  double pixels = 0.0;
  for (const auto& row : fieldtest::Values(Disc(21, 8.0)))
    for (double v : row) pixels += v;
  const TomoData written = ReadTomo("dProc.tom");
  const TomoData expected =
      Disc(21, 8.0).CalculateProjectionData(6, 21, RadiansOf(6), nullptr);
  ASSERT_EQ(written.GetUsedCount(), 6);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const tomoProjection& p = written.Projections()[k];
    // The stored angles are in degrees, 30 * k for six projections.
    EXPECT_NEAR(p.angle, 30.0 * k, 1e-9);
    ASSERT_EQ(p.data.Length(), 21);
    double sum = 0.0;
    for (int x = 0; x < 21; ++x) {
      // Exact equality holds only if the batch calls the core method with the same arguments as
      // the line that computes expected.
      EXPECT_EQ(p.data[x], expected.Projections()[k].data[x]) << x;
      sum += p.data[x];
    }
    // Every projection carries the disc's mass: its pixel count.
    EXPECT_NEAR(sum, pixels, 0.02 * pixels);
  }
  // Along a row the central ray meets the 17 pixels of the diameter.
  EXPECT_NEAR(written.Projections()[0].data[10], 17.0, 1e-9);
  // The protocol names the operation "Process" and quotes the absolute name of the input file.
  EXPECT_NE(headless::ProtocolText().find("\nProcess: Working on File \"" + dir.File("d.pha")),
            std::string::npos);
}

// Each pool starts with a valid file and has an invalid second one: an 8 x 6 field, or phase
// modulo 2 pi. Both runs share the message log, so messages[1] comes from the wrapped pool.
TEST_F(BatchTomographyTest, ProjectionDataRefusesNonSquareDataAndPhaseModulo2Pi) {
  pooltest::WriteData(dir.File("d.pha"), Disc(5, 2.0), 0x849);
  pooltest::WriteData(dir.File("wide.bin"), DoubleField(8, 6, true), 0x49);
  pooltest::WriteData(dir.File("m.m2p"), Disc(5, 2.0, Kind2DPhaseMod2Pi), 0x1049);
  FakePool wide = Pool({"d.pha", "wide.bin"});
  FakePool wrapped = Pool({"d.pha", "m.m2p"});
  Script script;
  Run(wide, kCmdTomoCalculateProjectionData);
  Run(wrapped, kCmdTomoCalculateProjectionData);
  const auto& messages = headless::Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].title, "Filepool Error: Process");
  EXPECT_EQ(messages[0].text,
            "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid File "
            "is  \"wide.bin\".\n\n2D-Data has Different Width and Height");
  EXPECT_EQ(wide.selected, std::vector<int>{1});
  EXPECT_NE(messages[1].text.find("\"m.m2p\""), std::string::npos);
  EXPECT_TRUE(wide.resultPools.empty());
}

// The inputs have 31 and 41 samples, so the size starts at 31. A size of 29 is entered, and both
// results must be 29 wide.
TEST_F(BatchTomographyTest, ConvolutionReconstructsEveryFileAtTheSizeChosen) {
  WriteTomo("a.tom", 36, 31, 10.0);
  WriteTomo("b.tom", 36, 41, 14.0);
  FakePool pool = Pool({"a.tom", "b.tom"});
  Script script;
  script.Then(NewFiles("Conv")).Then([](Form& f) {
    // The size starts at the shortest projection.
    EXPECT_EQ(f.State(ConvolutionSize).text, "31");
    f.Type(ConvolutionSize, "29");
    f.Type(ConvolutionHanning, "1");
    f.Type(ConvolutionLengthUnit, "1");
    f.Press(1);
  });
  Run(pool, kCmdTomoConvolution);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"aConv.tor", "bConv.tor"}));
  // The result entries carry the reconstruction type code.
  EXPECT_EQ(pool.resultPools[0][0].type, 0xC049u);
  for (const char* name : {"a", "b"}) {
    SCOPED_TRACE(name);
    const DoubleField expected =
        ReadTomo(std::string(name) + ".tom").ConvolutionBackProjection(29, 1.0, 1, nullptr);
    const DoubleField written = pooltest::ReadField(dir.File(std::string(name) + "Conv.tor"));
    ASSERT_EQ(written.Width(), 29);
    EXPECT_EQ(written.Kind(), Kind2DTomoReconstruction);
    EXPECT_EQ(fieldtest::Values(written), fieldtest::Values(expected));
    // Inside the disc the reconstruction is close to 1, well outside near 0.
    EXPECT_NEAR(written.GetRowData(14)[14], 1.0, 0.1);
    EXPECT_NEAR(written.GetRowData(14)[14 + 3], 1.0, 0.1);
  }
  // Column 1 of a's result lies well outside its radius-10 disc.
  EXPECT_NEAR(pooltest::ReadField(dir.File("aConv.tor")).GetRowData(14)[1], 0.0, 0.2);
}

// With the precalculated start unchecked, each file starts from a zero 15 x 15 field with 3
// iterations. The expected run takes its stop limits and parameters from the dialog's record, AID.
TEST_F(BatchTomographyTest, ArtStartsEveryFileFromTheDialogsValues) {
  WriteTomo("a.tom", 12, 15, 5.0);
  WriteTomo("b.tom", 12, 15, 3.0);
  FakePool pool = Pool({"a.tom", "b.tom"});
  Script script;
  script.Then(NewFiles("ART")).Then([](Form& f) {
    EXPECT_EQ(f.State(ArtSize).text, "15");
    f.Type(ArtIterations, "3");
    f.SetCheck(ArtPrecalculated, false);
    f.Press(1);
  });
  Run(pool, kCmdTomoArt);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"aART.tor", "bART.tor"}));
  for (const char* name : {"a", "b"}) {
    SCOPED_TRACE(name);
    // A fresh set of limits for each file, because AlgebraicReconstruction takes them by pointer
    // and may change them.
    int iterations = 3;
    double minCorrection = AID.minCorrection, minError = AID.minIterationError;
    const DoubleField expected = ReadTomo(std::string(name) + ".tom")
                                     .AlgebraicReconstruction(15, AID.parameters, &iterations,
                                                              &minCorrection, &minError,
                                                              DoubleField(15, 15, true), nullptr);
    ASSERT_FALSE(expected.IsEmpty());
    EXPECT_EQ(fieldtest::Values(pooltest::ReadField(dir.File(std::string(name) + "ART.tor"))),
              fieldtest::Values(expected));
  }
}

// Six projections at 0..150 degrees are interpolated to four, at 0, 45, 90 and 135. Answer
// supplies the count typed into the text prompt.
TEST_F(BatchTomographyTest, InterpolationTakesTheCountAsEnteredAndRemembersTheText) {
  WriteTomo("a.tom", 6, 15, 5.0);
  FakePool pool = Pool({"a.tom"});
  {
    Script script;
    script.Then(NewFiles("Interpolated")).Answer("4");
    Run(pool, kCmdTomoInterpolateProjections);
  }
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"aInterpolated.tom"});
  const TomoData written = ReadTomo("aInterpolated.tom");
  const TomoData expected = ReadTomo("a.tom").Interpolate(4);
  ASSERT_EQ(written.GetUsedCount(), 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(written.Projections()[k].angle, 45.0 * k, 1e-9);
    EXPECT_EQ(fieldtest::Values(written.Projections()[k].data),
              fieldtest::Values(expected.Projections()[k].data));
  }
  EXPECT_EQ(pool.resultPools[0][0].size2, 4);

  // A count below 1 or no number: nothing happens, and the text entered is
  // offered next time.
  for (const char* text : {"0", "-3", "many"}) {
    headless::Reset();
    Script again;
    again.Then(NewFiles("Interpolated")).Answer(text);
    Run(pool, kCmdTomoInterpolateProjections);
    EXPECT_TRUE(headless::ProtocolText().empty()) << text;
    EXPECT_TRUE(headless::Messages().empty());
  }
  EXPECT_EQ(pool.resultPools.size(), 1u);
}

TEST_F(BatchTomographyTest, TomographyKindTestsAndUnreadableFiles) {
  WriteTomo("a.tom", 6, 15, 5.0);
  pooltest::WriteData(dir.File("d.pha"), Disc(5, 2.0), 0x849);
  FakePool mixed = Pool({"a.tom", "d.pha"});
  FakePool empty(dir.File("pool.fpl"), PoolEntries());
  {
    Script script;
    // Both runs share one script and the message log. The mixed pool is refused for d.pha,
    // selected at index 1. The empty pool gets the "No Files" text.
    Run(mixed, kCmdTomoConvolution);
    Run(empty, kCmdTomoArt);
  }
  ASSERT_EQ(headless::Messages().size(), 2u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Convolution");
  EXPECT_EQ(mixed.selected, std::vector<int>{1});
  EXPECT_EQ(headless::Messages()[1].text, "No Files in Filepool on which  \"ART\"  Can be Applied.");

  // A tomographic input that turned unreadable is reported and skipped.
  headless::Reset();
  WriteTomo("b.tom", 6, 15, 5.0);
  FakePool pool = Pool({"b.tom", "a.tom"});
  // Overwrites b.tom after the pool is built with text that cannot be read as tomography. b.tom is
  // then reported in the protocol and skipped, while a.tom is still interpolated.
  testfiles::WriteText(dir.File("b.tom"), "TO garbage");
  Script script;
  script.Then(NewFiles("Interpolated")).Answer("3");
  Run(pool, kCmdTomoInterpolateProjections);
  EXPECT_NE(headless::ProtocolText().find("\n  Invalid Tomography File \"" +
                                          dir.File("b.tom") + "\""),
            std::string::npos)
      << headless::ProtocolText();
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"aInterpolated.tom"});
}

// The run lends its progress window to each file's reconstruction: an abort
// stops the method at its next report (ART: the end of an iteration; the
// convolution: the next band of rows) instead of before the next file. The
// file is not written, the next one not started, and no pool is made.
TEST_F(BatchTomographyTest, AnAbortStopsTheReconstructionAtItsNextStepAndWritesNothing) {
  WriteTomo("a.tom", 12, 15, 5.0);
  WriteTomo("b.tom", 12, 15, 3.0);
  struct Case {
    int id;
    formscript::Action dialog;
    int kernelUpdates;  // the method's mode-1 updates until the abort
    const char* stepLine;
  };
  // ART is stopped at its third iteration report; the convolution at its first band report.
  const Case cases[] = {
      {kCmdTomoArt,
       [](Form& f) {
         f.Type(ArtIterations, "50");
         f.SetCheck(ArtPrecalculated, false);
         f.Press(1);
       },
       3, "Iteration:"},
      {kCmdTomoConvolution,
       [](Form& f) {
         f.Type(ConvolutionHanning, "1");
         f.Type(ConvolutionLengthUnit, "1");
         f.Press(1);
       },
       1, "Projection:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    headless::Reset();
    FakePool pool = Pool({"a.tom", "b.tom"});
    const int counter = ResultPoolCounter;
    {
      Script script;
      script.Then(NewFiles("Stopped")).Then(c.dialog);
      // The run opens its window and shows the first file (two updates);
      // the method's updates follow.
      headless::AbortAtUpdate(2 + c.kernelUpdates);
      Run(pool, c.id);
    }
    // The method's reports, and where the abort was seen.
    const auto& calls = headless::ProgressCalls();
    int methodUpdates = 0;
    int lastIteration = 0;
    std::size_t aborting = calls.size();
    for (std::size_t k = 0; k < calls.size(); ++k) {
      const headless::ProgressRecord& p = calls[k];
      // The method's reports are recognised by an empty title and a first line that starts with
      // the step word; rfind(prefix, 0) == 0 is a prefix test.
      if (p.title.empty() && !p.lines.empty() && p.lines[0].rfind(c.stepLine, 0) == 0) {
        // substr(10) skips the ten characters of "Iteration:" to read the iteration number.
        if (c.id == kCmdTomoArt) lastIteration = std::stoi(p.lines[0].substr(10));
        if (p.mode == 1 && ++methodUpdates == c.kernelUpdates) aborting = k;
      }
    }
    EXPECT_EQ(methodUpdates, c.kernelUpdates);
    if (c.id == kCmdTomoArt) {
      EXPECT_EQ(lastIteration, c.kernelUpdates);
    }
    // After it only the run's own closing call.
    ASSERT_EQ(aborting + 2, calls.size());
    EXPECT_EQ(calls.back().mode, 1);
    EXPECT_TRUE(calls.back().lines.empty());
    pooltest::ExpectAbortedWithinTheFirstOfTwo(pool, dir, "b.tom", {"a.tom", "b.tom"}, counter);
    EXPECT_TRUE(pool.enabled);
  }
}

// Projections of an even number of points have no central sample: such a
// file is reported with the reason, the others are reconstructed.
TEST_F(BatchTomographyTest, ProjectionsOfAnEvenLengthAreReportedWithTheirReason) {
  // Twelve projections of 100 points, the chords of a centred disc.
  tEntry<tomoProjection> list;
  // Builds twelve projections at 15 degree steps, each with 100 points. Each holds the chord 2 *
  // sqrt(900 - s * s) of a radius-30 disc, with s measured from 49.5, the midpoint of points
  // 0..99.
  for (int k = 0; k < 12; ++k) {
    list.At(k).angle = k * 15.0;
    DoubleArray chords(100, true);
    for (int t = 0; t < 100; ++t) {
      const double s = t - 49.5;
      chords[t] = std::fabs(s) < 30 ? 2.0 * std::sqrt(900.0 - s * s) : 0.0;
    }
    list.At(k).data = std::move(chords);
  }
  const TomoData even(list);
  ASSERT_TRUE(testfiles::WriteFile(dir.File("even.tom"), [&](FILE* f) { return even.Write(f); }));
  // The same disc, with 101 points per projection, forms the odd-length file that must still be
  // reconstructed.
  WriteTomo("odd.tom", 12, 101, 30.0);
  for (int id : {kCmdTomoConvolution, kCmdTomoArt}) {
    SCOPED_TRACE(id);
    headless::Reset();
    FakePool pool = Pool({"even.tom", "odd.tom"});
    {
      Script script;
      script.Then(NewFiles("R")).Then([id](Form& f) {
        // 100 starts the size, which must be odd.
        if (id == kCmdTomoArt) {
          f.Type(ArtSize, "99");
          f.Type(ArtIterations, "1");
          f.SetCheck(ArtPrecalculated, false);
        } else {
          f.Type(ConvolutionSize, "99");
          f.Type(ConvolutionLengthUnit, "1");
        }
        f.Press(1);
      });
      Run(pool, id);
    }
    const std::string& protocol = headless::ProtocolText();
    // The protocol names the result file that would have been written, gives the reason and the
    // shortest length, and the file is never created.
    EXPECT_NE(protocol.find("\n  Invalid 2D-Data \"" + dir.File("evenR.tor") +
                            "\"\n  Projections must have an Odd Number of Points.\n  The "
                            "Shortest Projection has 100 Points."),
              std::string::npos)
        << protocol;
    EXPECT_FALSE(std::filesystem::exists(dir.File("evenR.tor")));
    ASSERT_EQ(pool.resultPools.size(), 1u);
    // Only the odd-length input appears in the result pool.
    EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"oddR.tor"});
  }
}

}  // namespace
