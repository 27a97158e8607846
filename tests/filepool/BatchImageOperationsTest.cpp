// The batch operations on the grey values of images: each result file read
// back holds hand-computed grey values (or the core operation's answer for
// that input, where the arithmetic is the core's own), under the names,
// kinds, sizes and pool stems of the operation; the kind tests with their
// captions, the preview entry, Cancel, the remembered answers, declined and
// invalid images, and an abort.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "commands/CommandTable.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "forms/FilterDialogs.h"
#include "forms/FormScript.h"
#include "forms/ScalingDialogs.h"
#include "forms/TwoValuesDialog.h"
#include "filepool/BatchOperations.h"
#include "filepool/PoolFixtures.h"

namespace {

using dialogkit::Form;
using fieldtest::ImageFromRows;
using fieldtest::Pixels;
using fieldtest::PixelsOf;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::NewFiles;
using pooltest::PoolOf;
using pooltest::ReadField;
using pooltest::WriteData;
using testfiles::TempDir;

using formscript::kCancel;
using formscript::kOk;

// The scaling dialog's answer: a new total size.
formscript::Action ToSize(const char* width, const char* height) {
  // The two pointers are captured by value, not the texts, so the strings must outlive the script
  // run; every caller here passes string literals.
  return [width, height](Form& f) {
    // Method 1 gives a total size; the first run of RescalingByFactorsOrToASize leaves the method
    // unselected and its two values act as factors.
    f.Select(ScalingValuesMethod, 1);
    f.Type(ScalingValuesHorizontal, width);
    f.Type(ScalingValuesVertical, height);
    f.Press(kOk);
  };
}

// True only when the file opens for reading, so an existing but unreadable file also counts as
// absent.
bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

ByteField ReadImage(const std::string& path) {
  // ByteField loads from a NewString path; a file that fails to load yields an empty field, which
  // ResultImages reports through IsEmpty.
  NewString name = NewString::Copy(path.c_str());
  return ByteField(name);
}

class BatchImageTest : public testing::Test {
 protected:
  // Every test starts from a fresh headless state and default saving, scaling and filter records,
  // so answers typed in one test never reach the next.
  void SetUp() override {
    headless::Reset();
    // FamilyNumberFormat is not reset here, which is why TheAsciiFormatIsSharedByTheFamily sets it
    // back itself.
    FilePoolSaving = SavingOptionsRecord();
    ScalingValuesEntries = ScalingValuesRecord();
    FOD = FilterOptionsRecord();
  }

  // Images i0.img, i1.img ... (binary images) of the pixels given.
  FakePool ImagePool(const std::vector<Pixels>& images) {
    // Images are written in the order given, so entry k of the pool is always i<k>.img.
    std::vector<std::string> files;
    for (std::size_t i = 0; i < images.size(); ++i) {
      const std::string name = "i" + std::to_string(i) + ".img";
      // A second ImagePool call in the same test rewrites the same i<k>.img files and pool.fpl in
      // dir.
      WriteData(dir.File(name), ImageFromRows(images[i]), FileCode::BinaryImage, "%d");
      files.push_back(name);
    }
    return FakePool(dir.File("pool.fpl"), PoolOf(dir.Path(), files));
  }

  // The result of FindBatchOperation is dereferenced without a check, so only ids that have an
  // operation may be passed.
  void Run(FakePool& pool, int id) { RunBatchOperation(pool, *FindBatchOperation(id)); }

  // The image results of the run's one pool, read back.
  std::vector<Pixels> ResultImages(const FakePool& pool) {
    std::vector<Pixels> images;
    // No pool, or more than one, gives an empty list, so the comparison with the expected images
    // fails instead of indexing a missing pool.
    if (pool.resultPools.size() != 1) return images;
    const PoolEntries& results = pool.resultPools[0];
    // For each entry, the size recorded in the pool must equal the width and height of the file
    // read back, and an unloadable file fails with its name.
    for (int i = 0; i < results.GetUsedCount(); ++i) {
      const ByteField image = ReadImage(dir.File(results[i].name.CStr()));
      EXPECT_FALSE(image.IsEmpty()) << results[i].name.CStr();
      EXPECT_EQ(results[i].size1, image.Width());
      EXPECT_EQ(results[i].size2, image.Height());
      images.push_back(PixelsOf(image));
    }
    return images;
  }

  bool ProtocolHas(const std::string& text) const {
    // The search covers all protocol text since the last headless::Reset, so tests reset between
    // runs to keep earlier lines from matching.
    return headless::ProtocolText().find(text) != std::string::npos;
  }

  // Each test gets its own temporary directory, and all image, result and pool paths are built
  // from it with File.
  TempDir dir;
};

// A 3 x 2 and a 2 x 2 image; kB spans 0 to 250, which exercises the clamping and stretching cases
// below.
const Pixels kA = {{10, 20, 30}, {40, 50, 60}};
const Pixels kB = {{0, 100}, {200, 250}};

TEST_F(BatchImageTest, TheRowsCarryTheirTitlesStemsTokensAndOffers) {
  // One row per command: its expected error title, run title, pool stem, file-name token and offer
  // mask.
  const struct {
    int id;
    const char* title;
    const char* runTitle;
    const char* stem;
    const char* token;
    unsigned offer;
  } rows[] = {
      {kCmdEditRescaleImagePicture, "Rescale Image", "Rescale Image", "Rescaled-Images", "Scale",
       0x1f},
      {kCmdImageBrightness, "Brightness", "Brightness", "Brightness", "Brightness", 0x1f},
      {kCmdImageContrastManually, "Contrast Manually", "Contrast Manually", "Contrast-Manually",
       "Contrast", 0x1f},
      {kCmdImageContrastThreshold, "Contrast Threshold", "Contrast Threshold", "Contrast-Threshold",
       "Contrast", 0x1f},
      {kCmdImageHistogramEquivalisation, "Contrast Histogram Equivalisation",
       "Contrast Histogram Equivalisation", "Contrast", "Contrast", 0x1f},
      {kCmdImageRemapIntensity, "Remap Intensity", "Remap Intensity", "Remap-Intensity", "Remap",
       0x1f},
      {kCmdImageInvertIntensity, "Invert Intensity", "Invert Intensity", "Invert", "Invert", 0x1f},
      {kCmdImageSquareIntensity, "Square Intensity", "Square Intensity", "Square", "Square", 0x16},
      {kCmdImageExtractInterlaceField1, "Interlace Field_1", "Extract Interlace Field_1",
       "Interlace1", "Itl1", 0x1f},
      {kCmdImageExtractInterlaceField2, "Interlace Field_2", "Extract Interlace Field_2",
       "Interlace2", "Itl2", 0x1f},
      {kCmdFilterLocalEnhancement, "Local Enhance Filter", "Local Enhance Filter", "Local-Enhance",
       "Filter", 0x1f},
  };
  for (const auto& r : rows) {
    // Labels any failure inside the loop with the command id of the row.
    SCOPED_TRACE(r.id);
    const BatchOperation* op = FindBatchOperation(r.id);
    ASSERT_NE(op, nullptr);
    EXPECT_STREQ(op->errorTitle, r.title);
    // The run title differs from the error title only in the two interlace rows, where it gains
    // "Extract".
    EXPECT_STREQ(op->RunTitle(), r.runTitle);
    EXPECT_STREQ(op->stem, r.stem);
    EXPECT_STREQ(op->token, r.token);
    EXPECT_EQ(op->offer, r.offer);
    // Every operation in the table shares the same refused and needed masks and the image family;
    // only the offer of Square Intensity differs.
    EXPECT_EQ(op->refused, 0x1c0u);
    EXPECT_EQ(op->needed, 0x10u);
    EXPECT_EQ(op->family, PoolFamily::Image);
  }
}

TEST_F(BatchImageTest, InversionWritesEveryImageAndOpensItsPool) {
  FakePool pool = ImagePool({kA, kB});
  // Read before the run because the result pool's name carries the counter value in force when it
  // is made.
  const int counter = ResultPoolCounter;
  Script script;
  // Answers the saving dialog; the token "Inv" is placed after each file's stem, giving i0Inv.img
  // and i1Inv.img.
  script.Then(NewFiles("Inv"));
  Run(pool, kCmdImageInvertIntensity);

  ASSERT_EQ(pool.resultNames.size(), 1u);
  // The pool file is named after the operation's stem "Invert" plus the counter read above, in the
  // directory of the source pool.
  EXPECT_EQ(pool.resultNames[0], dir.File("Invert" + std::to_string(counter) + ".fpl"));
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"i0Inv.img", "i1Inv.img"}));
  EXPECT_EQ(pool.resultPools[0][0].type, FileCode::BinaryImage);
  // Inversion is 255 - v for each pixel: 10 becomes 245 and 250 becomes 5.
  EXPECT_EQ(ResultImages(pool), (std::vector<Pixels>{{{245, 235, 225}, {215, 205, 195}},
                                                     {{255, 155}, {55, 5}}}));
  // Each file gets a "Working on File" line followed by its "Created File" line; this checks the
  // pair for the second file.
  EXPECT_TRUE(ProtocolHas("\nInvert Intensity: Working on File \"" + dir.File("i1.img") +
                          "\"\n  Created File: \"" + dir.File("i1Inv.img") + "\""));
  // The progress window's title is the run title prefixed with "Filepool: ".
  EXPECT_EQ(headless::ProgressCalls()[0].title, "Filepool: Invert Intensity");
}

TEST_F(BatchImageTest, EqualisationStretchesEachImageByItsOwnHistogram) {
  // Level v becomes trunc(255 * share of pixels at or below v).
  FakePool pool = ImagePool({{{10, 20, 30, 40}}, {{7, 7, 9, 9}}});
  Script script;
  script.Then(NewFiles("Eq"));
  Run(pool, kCmdImageHistogramEquivalisation);
  // The first image has four distinct levels, so 10 gives trunc(255 * 1/4) = 63 and 30 gives
  // trunc(191.25) = 191; in the second, 7 covers half the pixels and gives trunc(127.5) = 127.
  EXPECT_EQ(ResultImages(pool), (std::vector<Pixels>{{{63, 127, 191, 255}}, {{127, 127, 255, 255}}}));
  // Both images go into one result pool for the whole run.
  EXPECT_EQ(pool.resultNames.size(), 1u);
}

TEST_F(BatchImageTest, SquaresAreWrittenAsGeneral2DData) {
  // Each pixel of 16 squares to 256, one above the largest grey value, and the result is read back
  // as a DoubleField with ReadField, not as an image.
  FakePool pool = ImagePool({std::vector<std::vector<int>>(10, std::vector<int>(10, 16))});
  Script script;
  script.Then(NewFiles("Sq"));
  Run(pool, kCmdImageSquareIntensity);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  const poolFile& result = pool.resultPools[0][0];
  // A binary image as input: binary general 2D data.
  EXPECT_EQ(result.type, 0x49u);
  EXPECT_EQ(result.size1, 10);
  EXPECT_EQ(result.size2, 10);
  const DoubleField field = ReadField(dir.File(result.name.CStr()));
  ASSERT_FALSE(field.IsEmpty());
  EXPECT_EQ(field.Kind(), Kind2DGeneral);
  // Every one of the 10 x 10 values must be exactly 256.
  EXPECT_EQ(fieldtest::Values(field), fieldtest::Grid(10, std::vector<double>(10, 256.0)));
}

TEST_F(BatchImageTest, InterlaceFieldsTakeEveryOtherRow) {
  Pixels frame(5, std::vector<int>(64));
  // Each pixel is 10 y + x % 3, so the tens digit names the row and any mix-up of rows shows in
  // the values.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 64; ++x) frame[y][x] = 10 * y + x % 3;
  // A single row has a first field (itself) but no second.
  const Pixels oneRow = {{1, 2, 3}};
  {
    FakePool pool = ImagePool({frame, oneRow});
    Script script;
    script.Then(NewFiles("Itl1"));
    Run(pool, kCmdImageExtractInterlaceField1);
    const std::vector<Pixels> images = ResultImages(pool);
    ASSERT_EQ(images.size(), 2u);
    // Field 1 keeps rows 0, 2 and 4 of the five-row frame.
    EXPECT_EQ(images[0], (Pixels{frame[0], frame[2], frame[4]}));
    // The one-row image passes through field 1 unchanged.
    EXPECT_EQ(images[1], oneRow);
    EXPECT_EQ(headless::ProgressCalls()[0].title, "Filepool: Extract Interlace Field_1");
    EXPECT_TRUE(ProtocolHas("\nExtract Interlace Field_1: Working on File"));
  }
  // Clears the first run's protocol and progress calls; the ImagePool call below rewrites the same
  // files.
  headless::Reset();
  FakePool pool = ImagePool({frame, oneRow});
  Script script;
  script.Then(NewFiles("Itl2"));
  Run(pool, kCmdImageExtractInterlaceField2);
  const std::vector<Pixels> images = ResultImages(pool);
  // Only the frame yields field 2, so the pool holds one image.
  ASSERT_EQ(images.size(), 1u);
  // Field 2 keeps rows 1 and 3.
  EXPECT_EQ(images[0], (Pixels{frame[1], frame[3]}));
  // A single row has no second field.
  EXPECT_TRUE(ProtocolHas("\n  Invalid Image \"" + dir.File("i1.img") + "\""));
}

TEST_F(BatchImageTest, RescalingByFactorsOrToASize) {
  // A uniform image, so any resampling keeps every pixel at 77 and only the size is tested.
  const Pixels square(100, std::vector<int>(100, 77));
  FakePool pool = ImagePool({square});
  Script script;
  script.Then(NewFiles("Scale")).Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Scaling Values");
    // As factors: 100 * 2 = 200 wide and 100 * 0.5 = 50 high.
    f.Type(ScalingValuesHorizontal, "2");
    f.Type(ScalingValuesVertical, "0.5");
    f.Press(kOk);
  });
  Run(pool, kCmdEditRescaleImagePicture);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(pool.resultPools[0][0].size1, 200);
  EXPECT_EQ(pool.resultPools[0][0].size2, 50);
  // Pixels lists rows first: 50 rows of 200 values.
  EXPECT_EQ(ResultImages(pool)[0], Pixels(50, std::vector<int>(200, 77)));

  // A total size of 0.5 passes the dialog and truncates to 0: invalid.
  headless::Reset();
  FakePool again = ImagePool({square, square});
  // Read before the run to show that a run whose images are all invalid takes no counter value.
  const int counter = ResultPoolCounter;
  // The same Script receives further actions for the next run.
  script.Then(NewFiles("Scale")).Then(ToSize("0.5", "0.5"));
  Run(again, kCmdEditRescaleImagePicture);
  EXPECT_TRUE(again.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  // The second image is reported as well, not just the first.
  EXPECT_TRUE(ProtocolHas("\n  Invalid Image \"" + dir.File("i1.img") + "\""));

  // "max" as a size is no size at all.
  headless::Reset();
  script.Then(NewFiles("Scale")).Then(ToSize("max", "3"));
  Run(again, kCmdEditRescaleImagePicture);
  EXPECT_TRUE(again.resultPools.empty());
  // Here the first image is the one reported.
  EXPECT_TRUE(ProtocolHas("\n  Invalid Image \"" + dir.File("i0.img") + "\""));

  // To a size of 3.9 x 2: every image 3 x 2.
  headless::Reset();
  script.Then(NewFiles("Scale")).Then(ToSize("3.9", "2"));
  Run(again, kCmdEditRescaleImagePicture);
  // 3.9 truncates to 3, as 0.5 truncated to 0 above, and both images come out 3 wide and 2 high.
  EXPECT_EQ(ResultImages(again), (std::vector<Pixels>(2, Pixels(2, std::vector<int>(3, 77)))));
}

TEST_F(BatchImageTest, BrightnessFromThePreviewGoesToEveryImage) {
  FakePool pool = ImagePool({kA, kB, {{250, 0}}});
  // The fake preview answers with a brightness offset of 10, which is then applied to every image.
  pool.choice.offset = 10;
  Script script;
  script.Then(NewFiles("B"));
  Run(pool, kCmdImageBrightness);
  // No entry marked: the first one is the preview.
  ASSERT_EQ(pool.previews.size(), 1u);
  EXPECT_EQ(pool.previews[0].index, 0);
  EXPECT_EQ(pool.previews[0].kind, IntensityPreviewKind::Brightness);
  // Each value gains 10 and clamps at 255: 250 becomes 255 and 0 becomes 10.
  EXPECT_EQ(ResultImages(pool), (std::vector<Pixels>{{{20, 30, 40}, {50, 60, 70}},
                                                     {{10, 110}, {210, 255}},
                                                     {{255, 10}}}));
}

TEST_F(BatchImageTest, TheMarkedEntryIsThePreviewAndCancelEndsTheCommand) {
  FakePool pool = ImagePool({kA, kB, kA});
  // Marks entry 2, the second copy of kA, so the preview must use it rather than entry 0.
  pool.marked = 2;
  // The fake preview answers Cancel.
  pool.previewAccepts = false;
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles("C"));
  Run(pool, kCmdImageContrastManually);
  ASSERT_EQ(pool.previews.size(), 1u);
  EXPECT_EQ(pool.previews[0].index, 2);
  EXPECT_EQ(pool.previews[0].kind, IntensityPreviewKind::ContrastManually);
  // After the Cancel, no pool is made and the counter is unchanged.
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  // Nothing reaches the protocol, no progress window opens and no image file is written.
  EXPECT_TRUE(headless::ProtocolText().empty());
  EXPECT_TRUE(headless::ProgressCalls().empty());
  EXPECT_FALSE(FileExists(dir.File("i0C.img")));
}

TEST_F(BatchImageTest, ManualContrastAppliesTheSameLimitsToEveryImage) {
  // Below 20 black, above 60 white, between the ramp of the core's contrast.
  FakePool pool = ImagePool({kA, kB});
  // The preview answers with the limits 20 and 60.
  pool.choice.low = 20;
  pool.choice.high = 60;
  Script script;
  script.Then(NewFiles("C"));
  Run(pool, kCmdImageContrastManually);
  std::vector<Pixels> expected;
  // The expected images come from the core's own Contrast on copies of the inputs, so the test
  // checks that the batch passes the same limits, not the ramp arithmetic.
  for (const Pixels& p : {kA, kB}) {
    ByteField image = ImageFromRows(p);
    ASSERT_TRUE(image.Contrast(20, 60));
    expected.push_back(PixelsOf(image));
  }
  EXPECT_EQ(ResultImages(pool), expected);
  // 10 lies below the lower limit 20 and becomes black.
  EXPECT_EQ(expected[0][0][0], 0);
  // The ramp climbs 256 / 41 per level from 20: 60 is 40 steps up.
  EXPECT_EQ(expected[0][1][2], 249);
  // In kB, 0 lies below 20 and 100, 200 and 250 lie above 60.
  EXPECT_EQ(expected[1], (Pixels{{0, 255}, {255, 255}}));
}

TEST_F(BatchImageTest, ThresholdFindsTheLimitsOfEachImageFromItsOwnHistogram) {
  // One threshold (a share of 0.2): the first image reaches it at 10 and
  // 30 only, the flatter second one nowhere, so it is not written.
  const Pixels steep = {{10, 10, 20, 30, 30}};
  const Pixels flat = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
  const Pixels broad = {{50, 50, 50, 90, 90, 90, 200}};
  FakePool pool = ImagePool({steep, flat, broad});
  // The preview answers with a threshold share of 0.2.
  pool.choice.threshold = 0.2;
  Script script;
  script.Then(NewFiles("T"));
  Run(pool, kCmdImageContrastThreshold);
  std::vector<Pixels> expected;
  // Only steep and broad are expected, because flat is not written.
  for (const Pixels& p : {steep, broad}) {
    ByteField image = ImageFromRows(p);
    ASSERT_TRUE(image.ContrastThreshold(0.2));
    expected.push_back(PixelsOf(image));
  }
  // For steep, 20 is 10 levels above 10 (10 * 256 / 21 = 121.9, giving 121), and 30 is 20 levels
  // up (243.8, giving 243).
  EXPECT_EQ(ResultImages(pool), expected);
  // The limits differ: 10..30 for the first (a ramp of 256 / 21 per
  // level), 50..90 for the third (256 / 41 per level).
  EXPECT_EQ(expected[0], (Pixels{{0, 0, 121, 243, 243}}));
  // This is the third image, broad, since flat was left out: 90 is 40 levels above 50 and gives
  // 249, and 200 above the upper limit gives 255.
  EXPECT_EQ(expected[1], (Pixels{{0, 0, 0, 249, 249, 249, 255}}));
  EXPECT_TRUE(ProtocolHas("\n  Invalid Image \"" + dir.File("i1.img") + "\""));
}

TEST_F(BatchImageTest, RemappingByNumbersOrMarkersIsRememberedForTheNextRun) {
  FakePool pool = ImagePool({kA, kB});
  Script script;
  script.Then(NewFiles("R")).Then([](Form& f) {
    EXPECT_EQ(f.Title(), "File Pool: Remap Intensity");
    // The first run shows the default limits 0 and 255.
    EXPECT_EQ(f.State(TwoValuesFirst).text, "0");
    EXPECT_EQ(f.State(TwoValuesSecond).text, "255");
    f.Press(kOk);
  });
  // In kA the range is 10..60, so 20 maps to 10 * 255 / 50 = 51; in kB it is 0..250, so 100 maps
  // to 102 and 200 to 204.
  Run(pool, kCmdImageRemapIntensity);
  // Each image's own range onto 0..255: (v - min) * 255 / (max - min).
  EXPECT_EQ(ResultImages(pool), (std::vector<Pixels>{{{0, 51, 102}, {153, 204, 255}},
                                                     {{0, 102}, {204, 255}}}));

  // MIN and MAX: every image onto its own range, that is, unchanged.
  headless::Reset();
  FakePool again = ImagePool({kA, kB});
  script.Then(NewFiles("R")).Then([](Form& f) {
    f.Type(TwoValuesFirst, "MIN");
    f.Type(TwoValuesSecond, "MAX");
    f.Press(kOk);
  });
  Run(again, kCmdImageRemapIntensity);
  EXPECT_EQ(ResultImages(again), (std::vector<Pixels>{kA, kB}));

  // The next run starts from the markers; MAX as the minimum keeps each
  // image's own minimum.
  headless::Reset();
  FakePool third = ImagePool({kA, kB});
  script.Then(NewFiles("R")).Then([](Form& f) {
    // The dialog reopens with the markers typed in the previous run, even after headless::Reset
    // and a new pool.
    EXPECT_EQ(f.State(TwoValuesFirst).text, "MIN");
    EXPECT_EQ(f.State(TwoValuesSecond).text, "MAX");
    f.Type(TwoValuesFirst, "MAX");
    f.Type(TwoValuesSecond, "250");
    f.Press(kOk);
  });
  Run(third, kCmdImageRemapIntensity);
  // kA keeps its minimum 10 with a new maximum of 250, so 20 maps to 10 + 10 * 240 / 50 = 58; kB
  // already spans 0..250 and stays unchanged.
  EXPECT_EQ(ResultImages(third), (std::vector<Pixels>{{{10, 58, 106}, {154, 202, 250}},
                                                      {{0, 100}, {200, 250}}}));
}

TEST_F(BatchImageTest, LocalEnhancementWithTheFilterDialogsAnswers) {
  const Pixels ramp = PixelsOf(fieldtest::Ramp(8, 6));
  // A flat 7 x 7 image with one brighter centre pixel, which local enhancement must change.
  Pixels spot(7, std::vector<int>(7, 100));
  spot[3][3] = 140;
  FakePool pool = ImagePool({ramp, spot});
  Script script;
  script.Then(NewFiles("F")).Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Local Enhance Pixel Filter");
    // The typed limit 2 is the factor 2.0 passed to the core below.
    f.Type(FilterLimit, "2");
    f.Press(kOk);
  });
  Run(pool, kCmdFilterLocalEnhancement);
  std::vector<Pixels> expected;
  for (const Pixels& p : {ramp, spot})
    expected.push_back(PixelsOf(ImageFromRows(p).LocalEnhancement(3, 2.0)));
  // Guards against an empty core result, which would let two empty image lists compare equal.
  ASSERT_FALSE(expected[1].empty());
  EXPECT_EQ(ResultImages(pool), expected);

  // A factor that is no number: every image is invalid, no pool.
  headless::Reset();
  FakePool again = ImagePool({ramp, spot});
  script.Then(NewFiles("F")).Then([](Form& f) {
    // A limit that is not a number still closes the dialog with OK, and every image is then
    // reported invalid.
    f.Type(FilterLimit, "INVALID");
    f.Press(kOk);
  });
  Run(again, kCmdFilterLocalEnhancement);
  EXPECT_TRUE(again.resultPools.empty());
  EXPECT_TRUE(ProtocolHas("\n  Invalid Image \"" + dir.File("i0.img") + "\""));
  EXPECT_TRUE(ProtocolHas("\n  Invalid Image \"" + dir.File("i1.img") + "\""));
}

TEST_F(BatchImageTest, APoolHoldingOtherKindsIsRefusedByEveryOperation) {
  FakePool pool = ImagePool({kA, kB});
  // A third entry of phase data.
  WriteData(dir.File("p.pha"), fieldtest::FromRows({{1.0}}, Kind2DPhase), 0x849);
  // Three entries, the third being the phase file written above.
  PoolEntries entries = PoolOf(dir.Path(), {"i0.img", "i1.img", "p.pha"});
  FakePool mixed(dir.File("pool.fpl"), std::move(entries));
  // The twelve image operations, Mean Intensity included, each checked against the same mixed
  // pool.
  for (int id : {kCmdEditRescaleImagePicture, kCmdImageBrightness, kCmdImageContrastManually,
                 kCmdImageContrastThreshold, kCmdImageHistogramEquivalisation,
                 kCmdImageRemapIntensity, kCmdImageInvertIntensity, kCmdImageSquareIntensity,
                 kCmdImageMeanIntensity, kCmdImageExtractInterlaceField1,
                 kCmdImageExtractInterlaceField2, kCmdFilterLocalEnhancement}) {
    SCOPED_TRACE(id);
    headless::Reset();
    // Cleared so that each run's selection is checked on its own.
    mixed.selected.clear();
    Script script;  // no dialog may open
    Run(mixed, id);
    // Exactly one error message per run, titled with the operation's error title.
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].title,
              std::string("Filepool Error: ") + FindBatchOperation(id)->errorTitle);
    // The expected text has two spaces before the quoted name, and it names the first entry that
    // does not fit.
    EXPECT_EQ(headless::Messages()[0].text,
              "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid File "
              "is  \"p.pha\".\n");
    // The offending entry, index 2, is left selected.
    EXPECT_EQ(mixed.selected, std::vector<int>{2});
    // The run stops before any preview opens.
    EXPECT_TRUE(mixed.previews.empty());
  }
  // An empty pool: the need message.
  headless::Reset();
  // An empty pool gets the "no files" message, also with two spaces around the quoted title.
  FakePool empty(dir.File("pool.fpl"), PoolEntries());
  Run(empty, kCmdImageInvertIntensity);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Invert Intensity");
  EXPECT_EQ(headless::Messages()[0].text,
            "No Files in Filepool on which  \"Invert Intensity\"  Can be Applied.");
}

TEST_F(BatchImageTest, TheAsciiFormatIsSharedByTheFamily) {
  FakePool pool = ImagePool({kA});
  Script script;
  script.Then([](Form& f) {
    // The ASCII format field starts from the format shared by the image family.
    EXPECT_EQ(f.State(SavingAsciiText).text, FamilyNumberFormat(PoolFamily::Image));
    // Saves the results as new ASCII files with the token "A" and fields four wide.
    f.Select(SavingModeBox, SaveAsNewFile);
    f.Select(SavingFormatBox, SaveAscii);
    f.Type(SavingStarText, "A");
    f.Type(SavingAsciiText, "%4d");
    f.Press(kOk);
  });
  Run(pool, kCmdImageInvertIntensity);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  // The result entries carry the ASCII image code, yet read back with the same inverted values.
  EXPECT_EQ(pool.resultPools[0][0].type, FileCode::AsciiImage);
  EXPECT_EQ(ResultImages(pool)[0], (Pixels{{245, 235, 225}, {215, 205, 195}}));
  // The values in fields four wide.
  EXPECT_NE(testfiles::ReadText(dir.File("i0A.dat")).find(" 245"), std::string::npos);

  headless::Reset();
  script.Then([](Form& f) {
    // Square Intensity, a different operation, opens with the "%4d" typed for Invert, so the
    // format is held per family.
    EXPECT_EQ(f.State(SavingAsciiText).text, "%4d");
    f.Press(kCancel);
  });
  Run(pool, kCmdImageSquareIntensity);
  // FamilyNumberFormat returns an assignable reference; it is set to "%3d" here rather than
  // leaving "%4d" for the tests after this one.
  FamilyNumberFormat(PoolFamily::Image) = "%3d";
}

TEST_F(BatchImageTest, AbortKeepsTheImagesDoneAndStillMakesThePool) {
  FakePool pool = ImagePool({kA, kB, kA, kB});
  // The abort is triggered at the fourth progress update; with four images, two are written before
  // it.
  headless::AbortAtUpdate(4);
  Script script;
  script.Then(NewFiles("Ab"));
  Run(pool, kCmdImageInvertIntensity);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  // The pool is still made, holding only the files finished before the abort.
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"i0Ab.img", "i1Ab.img"}));
  EXPECT_FALSE(FileExists(dir.File("i2Ab.img")));
  // The protocol reports the abort together with a percentage.
  EXPECT_TRUE(ProtocolHas("\nCalculation Aborted (75%)"));
}

TEST_F(BatchImageTest, AFileThatDoesNotLoadIsReportedAndTheRunGoesOn) {
  FakePool pool = ImagePool({kA, kB});
  // Overwrites the first image after the pool lists it, so the entry stays but its file no longer
  // loads.
  testfiles::WriteText(dir.File("i0.img"), "garbage");
  Script script;
  script.Then(NewFiles("X"));
  Run(pool, kCmdImageInvertIntensity);
  EXPECT_TRUE(ProtocolHas("\n  Invalid Image \"" + dir.File("i0.img") + "\""));
  ASSERT_EQ(pool.resultPools.size(), 1u);
  // The run goes on past the failed file and writes the second image alone.
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"i1X.img"});
}


// --- Mean intensity ------------------------------------------------------------------------

class MeanIntensityTest : public BatchImageTest {
 protected:
  // The images shown: the mean image and the standard-deviation field.
  static const ByteField& MeanImage(const FakePool& pool) {
    // at() throws if fewer windows were shown, and std::get throws if the window holds the other
    // type; tests check the window count first.
    return std::get<ByteField>(pool.shownWindows.at(0).data);
  }
  static const DoubleField& Sigma(const FakePool& pool) {
    return std::get<DoubleField>(pool.shownWindows.at(1).data);
  }
  static int WorkingLines() {
    const std::string& p = headless::ProtocolText();
    int count = 0;
    // Each search starts one past the last hit, so every "Working on File" line is counted once.
    for (std::size_t at = p.find("\nMean Intensity: Working on File"); at != std::string::npos;
         at = p.find("\nMean Intensity: Working on File", at + 1))
      ++count;
    return count;
  }
};

// Three 5 x 4 images of scattered grey values; pixel (0, 0) holds 10, 20
// and 30, pixel (1, 1) 77 in all three.
std::vector<Pixels> ThreeImages() {
  std::vector<Pixels> images(3, Pixels(4, std::vector<int>(5)));
  for (int k = 0; k < 3; ++k)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) images[k][y][x] = (37 * k + 53 * y * y + 29 * x + 11 * k * x) % 256;
  for (int k = 0; k < 3; ++k) {
    // Pixel (0, 0) gets 10, 20 and 30, giving a mean of 20 and a sample deviation of 10.
    images[k][0][0] = 10 * (k + 1);
    // Pixel (1, 1) is equal in all three images, giving a deviation of 0.
    images[k][1][1] = 77;
  }
  return images;
}

TEST_F(MeanIntensityTest, MeanAndSampleDeviationAgreeWithNumpy) {
  // The reference values come from numpy through Python, so the test is skipped where numpy is not
  // installed.
  if (!testfiles::PythonHas("numpy")) GTEST_SKIP() << "numpy missing";
  const std::vector<Pixels> images = ThreeImages();
  FakePool pool = ImagePool(images);
  const int counter = ResultPoolCounter;
  Script script;  // no saving options, no dialog
  Run(pool, kCmdImageMeanIntensity);

  std::string stack;
  for (const Pixels& image : images) {
    // Builds a nested Python list literal of the three images; Python accepts the trailing commas.
    stack += "[";
    for (const auto& row : image) {
      std::vector<double> values(row.begin(), row.end());
      stack += fieldtest::PyList(values) + ",";
    }
    stack += "],";
  }
  // Prints the 20 per-pixel means and then the 20 sample deviations (ddof=1), each row by row.
  const std::vector<double> reference = fieldtest::ParseNumbers(testfiles::RunPython(
      "import numpy as np\n"
      "a = np.array([" + stack + "], dtype=float)\n"
      "for v in a.mean(axis=0).ravel(): print(repr(float(v)))\n"
      "for v in a.std(axis=0, ddof=1).ravel(): print(repr(float(v)))\n"));
  // 2 * 5 * 4 = 40 values.
  ASSERT_EQ(reference.size(), 40u);

  ASSERT_EQ(pool.shownWindows.size(), 2u);
  // Both windows are named after the first entry's stem, with -Mean.img and -Sigma.bin.
  EXPECT_EQ(pool.shownWindows[0].name, dir.File("i0-Mean.img"));
  EXPECT_EQ(pool.shownWindows[1].name, dir.File("i0-Sigma.bin"));
  // The mean stretched between its own extremes, as the core converts the
  // reference mean.
  DoubleField mean(5, 4, true);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) mean[y][x] = reference[y * 5 + x];
  // Compared with the core's own conversion of the reference mean, not with hand-stretched values.
  EXPECT_EQ(PixelsOf(MeanImage(pool)), PixelsOf(mean.ConvertToImage(MinMarker, MaxMarker)));
  const DoubleField& sigma = Sigma(pool);
  EXPECT_EQ(sigma.Kind(), Kind2DGeneral);
  ASSERT_EQ(sigma.Width(), 5);
  ASSERT_EQ(sigma.Height(), 4);
  // Each deviation must match numpy within 1e-9.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_NEAR(sigma[y][x], reference[20 + y * 5 + x], 1e-9) << x << "," << y;
  // sum 60, squares 1400: (1400 - 3 * 400) / 2 = 100.
  EXPECT_NEAR(sigma[0][0], 10.0, 1e-12);
  // Where all agree, no square root of a rounding below zero.
  EXPECT_FALSE(std::isnan(sigma[1][1]));
  EXPECT_NEAR(sigma[1][1], 0.0, 1e-6);
  EXPECT_FALSE(pool.shownWindows[0].display.IsEmpty());
  EXPECT_FALSE(pool.shownWindows[1].display.IsEmpty());

  // Nothing written, no pool, the counter untouched.
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  // One "Working on File" line per image.
  EXPECT_EQ(WorkingLines(), 3);
  EXPECT_EQ(headless::ProgressCalls().at(0).title, "Filepool: Mean Intensity");
  EXPECT_TRUE(ProtocolHas("\nCalculation Finished"));
  // No "Created" line appears, since nothing is written.
  EXPECT_EQ(headless::ProtocolText().find("Created"), std::string::npos);
}

TEST_F(MeanIntensityTest, UniformImagesAndASingleImage) {
  // Two 3 x 2 images, 0 and 100: the mean is 50 and the sample deviation is sqrt((2500 + 2500) /
  // 1) = sqrt(5000) at every pixel.
  FakePool pool = ImagePool({Pixels(2, std::vector<int>(3, 0)), Pixels(2, std::vector<int>(3, 100))});
  Run(pool, kCmdImageMeanIntensity);
  ASSERT_EQ(pool.shownWindows.size(), 2u);
  // A flat mean of 50 stays 50.
  EXPECT_EQ(PixelsOf(MeanImage(pool)), Pixels(2, std::vector<int>(3, 50)));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_NEAR(Sigma(pool)[y][x], std::sqrt(5000.0), 1e-12);

  // One image: itself stretched to 0..255 (256 steps over 20..60: 40 is
  // step 128), and no deviation at all.
  headless::Reset();
  FakePool single = ImagePool({{{20, 40, 60}}});
  Run(single, kCmdImageMeanIntensity);
  // With a single image the test accepts either no deviation window or one holding
  // PositiveInfinity at each pixel.
  ASSERT_GE(single.shownWindows.size(), 1u);
  EXPECT_EQ(PixelsOf(MeanImage(single)), (Pixels{{0, 128, 255}}));
  if (single.shownWindows.size() == 2) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Sigma(single)[0][x], PositiveInfinity);
  }
}

TEST_F(MeanIntensityTest, ImagesOfAnotherSizeAreRefusedBeforeAnyIsLoaded) {
  // The second image is 100 wide but only 50 high.
  FakePool pool = ImagePool({Pixels(100, std::vector<int>(100, 1)), Pixels(50, std::vector<int>(100, 1))});
  Script script;
  Run(pool, kCmdImageMeanIntensity);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Mean Intensity");
  EXPECT_EQ(headless::Messages()[0].text,
            "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid File is "
            " \"i1.img\".\nThe Images do not have all the Same Size");
  // The first image of a differing size, index 1, is selected.
  EXPECT_EQ(pool.selected, std::vector<int>{1});
  // The sizes are checked before any file is loaded, so no protocol line or window appears.
  EXPECT_TRUE(headless::ProtocolText().empty());
  EXPECT_TRUE(pool.shownWindows.empty());
}

TEST_F(MeanIntensityTest, AMissingFileIsPassedOverAndTheNameComesFromTheFirstEntry) {
  // The pool's entries lie in a folder below the pool file.
  ASSERT_EQ(mkdir(dir.File("data").c_str(), 0700), 0);
  const std::vector<std::string> files = {"data/img001.img", "data/img002.img", "data/img003.img"};
  const Pixels values[] = {{{10, 0}}, {{99, 99}}, {{30, 4}}};
  for (int i = 0; i < 3; ++i)
    WriteData(dir.File(files[i]), ImageFromRows(values[i]), FileCode::BinaryImage, "%d");
  FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), files));
  // Removed after the pool lists it, so only the load of the second entry fails.
  std::remove(dir.File(files[1]).c_str());
  Run(pool, kCmdImageMeanIntensity);
  // The missing file still gets a "Working on File" line but no "Invalid" line.
  EXPECT_EQ(WorkingLines(), 3);
  EXPECT_EQ(headless::ProtocolText().find("Invalid"), std::string::npos);
  ASSERT_EQ(pool.shownWindows.size(), 2u);
  // The names come from the first entry and stay in its folder.
  EXPECT_EQ(pool.shownWindows[0].name, dir.File("data/img001-Mean.img"));
  EXPECT_EQ(pool.shownWindows[1].name, dir.File("data/img001-Sigma.bin"));
  // Of 10 and 30, and of 0 and 4: means 20 and 2, deviations sqrt(200), sqrt(8).
  EXPECT_EQ(PixelsOf(MeanImage(pool)), (Pixels{{255, 0}}));
  // Only the two loaded images count: 10 and 30 give (10^2 + 10^2) / 1 = 200.
  EXPECT_NEAR(Sigma(pool)[0][0], std::sqrt(200.0), 1e-12);
  EXPECT_NEAR(Sigma(pool)[0][1], std::sqrt(8.0), 1e-12);
}

TEST_F(MeanIntensityTest, AnAbortDiscardsTheSums) {
  FakePool pool = ImagePool(ThreeImages());
  // With three images, the abort is triggered at the third progress update.
  headless::AbortAtUpdate(3);
  Run(pool, kCmdImageMeanIntensity);
  // After an abort no window is shown, and the sums are not kept.
  EXPECT_TRUE(pool.shownWindows.empty());
  EXPECT_TRUE(ProtocolHas("\nCalculation Aborted (66%)"));
  // The progress window is closed after the abort.
  EXPECT_EQ(headless::OpenProgressWindows(), 0);
}

}  // namespace
