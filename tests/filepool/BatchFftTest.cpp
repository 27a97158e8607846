// The batch operations of the 2D-FFT menu over small pools: zero padding
// by its two modes, Gerchberg with its same-size test, and the filtering
// chain through frequency masks back to an image, to real data, to phase
// modulo 2 pi and to unwrapped phase, checked against the analytic answers
// of cosine fringes (an all-pass mask gives the padded input back; one
// sideband of cos(k x + phi) is the phase ramp k x + phi).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "commands/CommandTable.h"
#include "data/MathConstants.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "forms/FftDialogs.h"
#include "forms/FormScript.h"
#include "forms/RadioChoiceDialog.h"
#include "filepool/BatchOperations.h"
#include "filepool/PoolFixtures.h"

namespace {

using dialogkit::Form;
using fieldtest::Grid;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::PoolOf;
using pooltest::ReadField;
using pooltest::WriteData;
using testfiles::TempDir;

// File type code under which every binary 2D data file in these tests is written. Data results are
// expected back as this code with Kind2DGeneral or'd in.
constexpr FileTypeCode kBinaryData = 0x49;

// Frequencies (u horizontal, v vertical) counted from the zero frequency.
using Frequencies = std::vector<std::pair<int, int>>;

// An M x N frequency mask removing every frequency but those that pass;
// bit m M + c stands for (c - (M - 1) / 2, m - (N - 1) / 2).
ByteArray FrequencyMask(int M, int N, const Frequencies& passing) {
  // One bit per frequency, rounded up to whole bytes. For example, 17 x 17 = 289 bits gives (289 +
  // 7) / 8 = 37 bytes.
  ByteArray mask(static_cast<int>((M * N + 7) / 8), true);
  // A set bit removes its frequency, so every bit is set first. Only the passing ones are cleared
  // afterwards.
  for (int i = 0; i < M * N; ++i) SetMaskBit(mask.Data(), static_cast<unsigned>(i));
  // Index traced for M = N = 17 and (u, v) = (2, 0): (0 + 8) * 17 + 2 + 8 = 146. The zero
  // frequency (0, 0) lands at 8 * 17 + 8 = 144.
  for (const auto& [u, v] : passing)
    ClearMaskBit(mask.Data(), static_cast<unsigned>((v + (N - 1) / 2) * M + u + (M - 1) / 2));
  return mask;
}

// Every frequency of the spectrum of a w x h field passes.
ByteArray AllPass(int w, int h) {
  // Sized for the (w + 1) x (h + 1) spectrum that FrequencyMask is given for a w x h field (17 x
  // 17 for 16 x 16). For 8 x 4 that is 9 * 5 = 45 bits in 6 bytes. Unlike FrequencyMask, no bit is
  // set here.
  return ByteArray(static_cast<int>(((w + 1) * (h + 1) + 7) / 8), true);
}

// std::remainder leaves a value in [-pi, pi], so two phases that differ by a whole multiple of 2
// pi compare as 0. For example, 2 pi + 0.1 against 0.1 gives about 0.
double Wrapped(double phase) { return std::remainder(phase, 2 * kPi); }

// w x h data of kind 0x48: a + b cos(2 pi k x / w + phi), constant along y.
DoubleField Fringes(int w, int h, int k, double phi, double a = 1.0, double b = 0.5) {
  DoubleField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = a + b * std::cos(2 * kPi * k * x / w + phi);
  // The kind is set after the values so the operations' kind tests see general 2D data.
  f.SetKind(Kind2DGeneral);
  return f;
}

// The answers of the saving options: new files with the token after the name.
formscript::Action NewFiles(int format = SaveSameFormat) {
  // The format is captured by value because the action runs later, when the script answers the
  // saving dialog.
  return [format](Form& f) {
    f.Select(SavingModeBox, SaveAsNewFile);
    f.Select(SavingNameBox, StarAfterName);
    // The format box is touched only on request; otherwise it keeps its current choice, and
    // results keep their source format.
    if (format != SaveSameFormat) f.Select(SavingFormatBox, format);
    // Button 1 accepts the dialog in every answer of these tests; Cancel below presses button 4
    // instead.
    f.Press(1);
  };
}

void Cancel(Form& f) { f.Press(4); }

class BatchFftTest : public testing::Test {
 protected:
  void SetUp() override {
    // Fresh saving options and FFT and Gerchberg records stop one test's remembered dialog answers
    // from reaching the next. The padding test relies on this, since it checks a mode remembered
    // within its own two runs.
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
    TBD = FftRecord();
    GBD = GerchbergRecord();
  }

  std::string MaskFile(const std::string& name, const ByteArray& mask) {
    // Returns the written path, which the dialogs take as typed text.
    return pooltest::WriteMask(dir.File(name), mask);
  }

  FakePool Pool(const std::vector<std::string>& files) {
    // The pool file lives in the same temporary directory as the entries it lists.
    return FakePool(dir.File("pool.fpl"), PoolOf(dir.Path(), files));
  }

  // Looks up the operation row by its command id. The dialogs it opens are answered by whichever
  // Script is live at the call.
  void Run(FakePool& pool, int id) { RunBatchOperation(pool, *FindBatchOperation(id)); }

  // The filter dialog answered with the mask file (and, for the phase, the
  // unwrapping part).
  formscript::Action Filter(const std::string& file) {
    // Only the filter file is typed, so the other fields of the dialog keep their record's
    // defaults.
    return [file](Form& f) {
      f.Type(FftFilterFile, file);
      f.Press(1);
    };
  }

  // Holds every input, mask and result file a test writes.
  TempDir dir;
};

TEST_F(BatchFftTest, RowsCarryTheirTitlesStemsTokensKindsAndOffers) {
  // One row per FFT command: the titles, name parts, kind bits and offer the operation table must
  // carry. The numbers are checked as they stand.
  const struct {
    int id;
    const char *title, *runTitle, *stem, *token;
    FileTypeCode refused, needed;
    unsigned offer;
    FileTypeCode forced;
  } rows[] = {
      {kCmdFftZeroPadding, "Zero Padding", "Zero Padding", "Zero-Pad", "Pad", 0x180, 0x50, 0x1f, 0},
      {kCmdFftGerchbergFringeExtrapolation, "Gerchberg Fringe Extrapolation",
       "Gerchberg Fringe Extrapolation", "Gerchberg", "Gerchberg", 0x1c0, 0x10, 0x1f, 0},
      {kCmdFftRecalculateImage, "2D FFT and Back Transformation", "Back FFT", "2D-FFT", "FFT",
       0x180, 0x50, 0x1c, 0x10},
      {kCmdFftRecalculate2DData, "2D FFT and Back Transformation", "Back FFT", "2D-FFT", "FFT",
       0x180, 0x50, 0x14, 0x48},
      {kCmdFftCalculate2DMod2PiData, "2D FFT and Back Transformation to M2P", "FFT Back to Mod 2Pi",
       "2D-FFT-M2P", "M2P", 0x180, 0x50, 0x14, 0x1048},
      {kCmdFftCalculate2DPhaseData, "2D FFT and Back Transformation to Phase", "FFT Back to Phase",
       "2D-FFT-Phase", "Phase", 0x180, 0x50, 0x14, 0x848},
  };
  for (const auto& r : rows) {
    // The trace names the command id, so a failure shows which row broke.
    SCOPED_TRACE(r.id);
    const BatchOperation* op = FindBatchOperation(r.id);
    // An assertion, so a missing row stops before it is dereferenced.
    ASSERT_NE(op, nullptr);
    EXPECT_STREQ(op->errorTitle, r.title);
    EXPECT_STREQ(op->RunTitle(), r.runTitle);
    EXPECT_STREQ(op->stem, r.stem);
    EXPECT_STREQ(op->token, r.token);
    EXPECT_EQ(op->refused, r.refused);
    EXPECT_EQ(op->needed, r.needed);
    EXPECT_EQ(op->offer, r.offer);
    // The three back-transformation rows share title, stem and token and differ only in offer and
    // forced type. Padding and Gerchberg force none.
    EXPECT_EQ(op->forcedType, r.forced);
    // All six commands belong to the FFT pool family.
    EXPECT_EQ(PoolFamilyOf(r.id), PoolFamily::Fft);
  }
}

// --- Zero padding -----------------------------------------------------------------------------

TEST_F(BatchFftTest, ZeroPaddingCentresEachFileInItsOwnOrTheCommonPowerOfTwoSize) {
  // 2D data 30 x 20 and an image 60 x 10; a 16 x 16 field is already padded.
  const DoubleField data = fieldtest::TiltedPlane(30, 20);
  // 30 x 20 data, 60 x 10 image at value 200, and a 16 x 16 field whose sides are already powers
  // of two.
  WriteData(dir.File("a.bin"), data, kBinaryData);
  WriteData(dir.File("b.img"), fieldtest::Filled(60, 10, 200), FileCode::BinaryImage);
  WriteData(dir.File("c.bin"), fieldtest::TiltedPlane(16, 16), kBinaryData);
  FakePool pool = Pool({"a.bin", "b.img", "c.bin"});

  // Mode 0 pads each file on its own: 30 x 20 goes to 32 x 32 at ((32-30)/2, (32-20)/2) = (1, 6),
  // and 60 x 10 goes to 64 x 16 at (2, 3). Mode 1 pads all files to the largest sides, 64 x 32, so
  // the data sit at (17, 6) and the image at (2, 11).
  const struct {
    int mode;
    int aw, ah, ax, ay;  // the data's padded size and its place
    int bw, bh, bx, by;  // the image's
    int cw, ch;
  } cases[] = {
      {0, 32, 32, 1, 6, 64, 16, 2, 3, 16, 16},
      {1, 64, 32, 17, 6, 64, 32, 2, 11, 64, 32},
  };
  // The same pool runs once per mode, mode 0 first. The second pass depends on the first having
  // stored its choice.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // The result pool's name is numbered by the counter's value before the run.
    const int counter = ResultPoolCounter;
    Script script;
    // The saving options are answered first, then the padding-mode dialog.
    script.Then(NewFiles()).Then([&c](Form& f) {
      EXPECT_EQ(f.Title(), "Zero Padding");
      EXPECT_EQ(f.ItemOf(RadioChoiceBox).label, "Padding Mode");
      EXPECT_EQ(f.ItemOf(RadioChoiceBox).choices,
                (std::vector<std::string>{" Zero Pad Each File to NEXT Matching Size",
                                          " Zero Pad all Files to SAME Size"}));
      // The mode chosen last time is offered again.
      if (c.mode == 1) {
        // Mode 0 from the first pass is what the dialog offers on the second.
        EXPECT_EQ(f.State(RadioChoiceBox).selection, 0);
      }
      f.Select(RadioChoiceBox, c.mode);
      f.Press(1);
    });
    // Clears the headless state between passes. The pool object keeps its result lists across the
    // reset.
    headless::Reset();
    Run(pool, kCmdFftZeroPadding);
    // Each pass adds one result pool: one after mode 0, two after mode 1.
    ASSERT_EQ(pool.resultNames.size(), c.mode + 1u);
    // Stem plus counter plus .fpl.
    EXPECT_EQ(pool.resultNames.back(), dir.File("Zero-Pad" + std::to_string(counter) + ".fpl"));
    const PoolEntries& results = pool.resultPools.back();
    // The token goes between each file's name and its unchanged extension.
    ASSERT_EQ(Names(results), (std::vector<std::string>{"aPad.bin", "bPad.img", "cPad.bin"}));
    // The data result gains the general-2D kind bit; the image keeps its image code.
    EXPECT_EQ(results[0].type, kBinaryData | Kind2DGeneral);
    EXPECT_EQ(results[1].type, FileCode::BinaryImage);

    const DoubleField a = ReadField(dir.File("aPad.bin"));
    ASSERT_EQ(a.Width(), c.aw);
    ASSERT_EQ(a.Height(), c.ah);
    EXPECT_EQ(results[0].size1, c.aw);
    EXPECT_EQ(results[0].size2, c.ah);
    for (int y = 0; y < c.ah; ++y)
      for (int x = 0; x < c.aw; ++x) {
        // A pixel counts as inside where it falls on the original 30 x 20 block at its offset.
        const bool inside = x >= c.ax && x < c.ax + 30 && y >= c.ay && y < c.ay + 20;
        // An assertion, so one wrong offset stops the loop instead of reporting hundreds of
        // pixels. The padding must be exactly 0.
        ASSERT_EQ(a[y][x], inside ? data[y - c.ay][x - c.ax] : 0.0) << x << "," << y;
      }
    NewString name = NewString::Copy(dir.File("bPad.img").c_str());
    // The padded image is read back as bytes from its file name.
    const ByteField b(name);
    ASSERT_EQ(b.Width(), c.bw);
    ASSERT_EQ(b.Height(), c.bh);
    for (int y = 0; y < c.bh; ++y)
      for (int x = 0; x < c.bw; ++x) {
        const bool inside = x >= c.bx && x < c.bx + 60 && y >= c.by && y < c.by + 10;
        ASSERT_EQ(b[y][x], inside ? 200 : 0) << x << "," << y;
      }
    const DoubleField cField = ReadField(dir.File("cPad.bin"));
    EXPECT_EQ(cField.Width(), c.cw);
    EXPECT_EQ(cField.Height(), c.ch);
    // Only in mode 0 is the already-padded field kept bit for bit; in mode 1 it grows to 64 x 32.
    if (c.mode == 0) {
      EXPECT_TRUE(fieldtest::SameBits(cField, fieldtest::TiltedPlane(16, 16)));
    }
    // Each file's protocol entry has its working line followed at once by its created-file line.
    EXPECT_NE(headless::ProtocolText().find("\nZero Padding: Working on File \"" +
                                            dir.File("b.img") + "\"\n  Created File: \"" +
                                            dir.File("bPad.img") + "\""),
              std::string::npos)
        << headless::ProtocolText();
  }
}

TEST_F(BatchFftTest, CancelOfThePaddingModeWritesNothingAndAnAbortKeepsWhatWasWritten) {
  // Three 3 x 2 fields; each pads to 4 x 2.
  for (const char* name : {"a.bin", "b.bin", "c.bin"})
    WriteData(dir.File(name), fieldtest::TiltedPlane(3, 2), kBinaryData);
  FakePool pool = Pool({"a.bin", "b.bin", "c.bin"});
  const int counter = ResultPoolCounter;
  {
    Script script;
    // The saving options are accepted, then the padding mode is cancelled.
    script.Then(NewFiles()).Then(Cancel);
    Run(pool, kCmdFftZeroPadding);
  }
  // A cancel leaves no result pool, no spent pool number and no written file.
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  EXPECT_TRUE(testfiles::ReadAll(dir.File("aPad.bin")).empty());

  // The window opens (update 1) and file 1 passes (2); file 2 finds the
  // abort pressed.
  Script script;
  // The padding mode is accepted as the fresh record offers it.
  script.Then(NewFiles()).Then([](Form& f) { f.Press(1); });
  headless::AbortAtUpdate(3);
  Run(pool, kCmdFftZeroPadding);
  // The abort still yields a result pool holding just the file written before it.
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"aPad.bin"});
  // Width 3 padded to the next power of two is 4.
  EXPECT_EQ(ReadField(dir.File("aPad.bin")).Width(), 4);
  // The abort note carries the run's progress percentage.
  EXPECT_NE(headless::ProtocolText().find("\nCalculation Aborted (66%)"), std::string::npos);
}

TEST_F(BatchFftTest, KindTestsRefuseOneDimensionalDataAndNeedAPicture) {
  WriteData(dir.File("a.bin"), fieldtest::TiltedPlane(4, 4), kBinaryData);
  // Data written under type code 0x89 with three values, the one-dimensional entry the test name
  // refers to.
  WriteData(dir.File("p.pjn"), fieldtest::FromValues({1, 2, 3}), 0x89);
  FakePool mixed = Pool({"a.bin", "p.pjn"});
  Script script;  // no dialog may open
  // Refused before any dialog: p.pjn is the first entry the M2P operation cannot take.
  Run(mixed, kCmdFftCalculate2DMod2PiData);
  FakePool empty(dir.File("empty.fpl"), PoolEntries());
  // An empty pool has no file to refuse, which yields the separate "No Files" message.
  Run(empty, kCmdFftRecalculateImage);
  // Gerchberg takes images only.
  FakePool data = Pool({"a.bin"});
  Run(data, kCmdFftGerchbergFringeExtrapolation);
  const auto& shown = headless::Messages();
  // One message per refused run and nothing else shown.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].title, "Filepool Error: 2D FFT and Back Transformation to M2P");
  EXPECT_EQ(shown[0].text,
            "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid File "
            "is  \"p.pjn\".\n");
  // The refused entry is selected in the pool: index 1 for p.pjn, and 0 for a.bin under Gerchberg.
  EXPECT_EQ(mixed.selected, std::vector<int>{1});
  EXPECT_EQ(shown[1].title, "Filepool Error: 2D FFT and Back Transformation");
  EXPECT_EQ(shown[1].text,
            "No Files in Filepool on which  \"2D FFT and Back Transformation\"  Can be Applied.");
  EXPECT_EQ(shown[2].title, "Filepool Error: Gerchberg Fringe Extrapolation");
  EXPECT_EQ(data.selected, std::vector<int>{0});
}

// --- Gerchberg --------------------------------------------------------------------------------

TEST_F(BatchFftTest, GerchbergRefusesImagesOfDifferentSizesByTheFirstThatDiffers) {
  WriteData(dir.File("a.img"), fieldtest::Filled(16, 16, 9), FileCode::BinaryImage);
  WriteData(dir.File("b.img"), fieldtest::Filled(16, 16, 9), FileCode::BinaryImage);
  // Only c.img differs, 16 x 8 against 16 x 16, so it is named as the first invalid file, after
  // the two that agree.
  WriteData(dir.File("c.img"), fieldtest::Filled(16, 8, 9), FileCode::BinaryImage);
  FakePool pool = Pool({"a.img", "b.img", "c.img"});
  Script script;
  // The Script has no answers, so the refusal must come before any dialog.
  Run(pool, kCmdFftGerchbergFringeExtrapolation);
  pooltest::ExpectRefusal(pool, "Filepool Error: Gerchberg Fringe Extrapolation",
                          "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st "
                          "Invalid File is  \"c.img\".\n\nThe Images/2D-Data do not have all the "
                          "Same Size.",
                          2);
}

TEST_F(BatchFftTest, GerchbergFillsTheMaskedPixelsOfEveryImageAsTheImageMethodDoes) {
  // Fringes along x with a band of masked columns to fill.
  std::vector<ByteField> images;
  // Two cycles across 16 pixels, shifted by i radians per image, around grey 128 with amplitude
  // 100.
  for (int i = 0; i < 2; ++i) {
    ByteField image(16, 16, true);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        image[y][x] = static_cast<unsigned char>(128 + 100 * std::cos(2 * kPi * 2 * x / 16 + i));
    WriteData(dir.File("g" + std::to_string(i) + ".img"), image, FileCode::BinaryImage);
    // Copies are kept to compute the expected fill with the image's own method.
    images.push_back(std::move(image));
  }
  fieldtest::Positions band;
  for (int y = 0; y < 16; ++y)
    for (int x = 6; x < 9; ++x) band.push_back({x, y});
  const ByteArray imageMask = fieldtest::MaskOf(16, 16, band);
  // The filter passes the zero frequency and the two sidebands at u = +-2, the fringes' own
  // frequency. It is 17 x 17 for the 16 x 16 images.
  const ByteArray filter = FrequencyMask(17, 17, {{0, 0}, {2, 0}, {-2, 0}});
  const std::string imageFile = MaskFile("image.msk", imageMask);
  const std::string filterFile = MaskFile("filter.msk", filter);

  FakePool pool = Pool({"g0.img", "g1.img"});
  Script script;
  script.Then(NewFiles()).Then([&](Form& f) {
    EXPECT_EQ(f.Title(), "Gerchberg Algorithm");
    // Four iterations, the same count the expected result uses below.
    f.Type(FftIterations, "4");
    f.Type(FftImageFile, imageFile);
    f.Type(FftFilterFile, filterFile);
    f.Press(1);
  });
  Run(pool, kCmdFftGerchbergFringeExtrapolation);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  ASSERT_EQ(Names(pool.resultPools[0]),
            (std::vector<std::string>{"g0Gerchberg.img", "g1Gerchberg.img"}));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const ByteField expected =
        images[i].GerchbergFringeExtrapolation(imageMask, filter, 4, nullptr);
    ASSERT_TRUE(expected.IsOk());
    NewString name = NewString::Copy(dir.File("g" + std::to_string(i) + "Gerchberg.img").c_str());
    EXPECT_EQ(fieldtest::PixelsOf(ByteField(name)), fieldtest::PixelsOf(expected));
  }
  EXPECT_NE(headless::ProtocolText().find("\nGerchberg Fringe Extrapolation: Working on File"),
            std::string::npos);
}

// The run lends its progress window to the extrapolation: an abort stops
// it at the next iteration, and nothing of the file is written.
TEST_F(BatchFftTest, GerchbergAbortStopsAtTheNextIterationAndWritesNothing) {
  for (int i = 0; i < 2; ++i)
    WriteData(dir.File("g" + std::to_string(i) + ".img"),
              Fringes(16, 16, 2, i).ConvertToImage(MinMarker, MaxMarker), FileCode::BinaryImage);
  fieldtest::Positions band;
  // One masked column at x = 7.
  for (int y = 0; y < 16; ++y) band.push_back({7, y});
  const std::string imageFile = MaskFile("image.msk", fieldtest::MaskOf(16, 16, band));
  const std::string filterFile =
      MaskFile("filter.msk", FrequencyMask(17, 17, {{0, 0}, {2, 0}, {-2, 0}}));
  FakePool pool = Pool({"g0.img", "g1.img"});
  const int counter = ResultPoolCounter;
  {
    Script script;
    script.Then(NewFiles()).Then([&](Form& f) {
      // Forty iterations, so the abort lands well before the extrapolation could end by itself.
      f.Type(FftIterations, "40");
      f.Type(FftImageFile, imageFile);
      f.Type(FftFilterFile, filterFile);
      f.Press(1);
    });
    // Two updates of the run for the first file, then the iterations'.
    headless::AbortAtUpdate(2 + 3);
    Run(pool, kCmdFftGerchbergFringeExtrapolation);
  }
  int iterations = 0;
  // Counts the progress calls whose first line starts with the iteration text. Updates 3, 4 and 5
  // of the run make three.
  for (const headless::ProgressRecord& p : headless::ProgressCalls())
    if (!p.lines.empty() && p.lines[0].rfind("Working  at  Iteration Nr.:", 0) == 0) ++iterations;
  EXPECT_EQ(iterations, 3);
  pooltest::ExpectAbortedWithinTheFirstOfTwo(
      pool, dir, "g1.img", {"g0.img", "g1.img", "image.msk", "filter.msk"}, counter);
}

// --- The filtering chain ----------------------------------------------------------------------

TEST_F(BatchFftTest, AnAllPassMaskGivesEveryFilePaddedToTheCommonSizeBack) {
  // The largest entry is 8 x 4: the 6 x 3 data are padded to it first.
  const Grid values = {{1, 2, 3, 4, 5, 10}, {0, 7, 6, 5, 4, 3}, {2, 2, 9, 1, 1, 8}};
  WriteData(dir.File("a.bin"), fieldtest::FromRows(values), kBinaryData);
  ByteField image(8, 4, true);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) image[y][x] = static_cast<unsigned char>((37 * (x + 8 * y)) % 256);
  image[0][0] = 0;
  // With minimum 0 and maximum 255, the rescale back to an image maps every pixel to itself.
  image[1][1] = 255;
  WriteData(dir.File("b.img"), image, FileCode::BinaryImage);
  const std::string all = MaskFile("all.msk", AllPass(8, 4));
  FakePool pool = Pool({"a.bin", "b.img"});
  // The data padded to 8 x 4: one column left of them, none above.
  auto padded = [&](int x, int y) {
    // Offsets (8 - 6) / 2 = 1 column and (4 - 3) / 2 = 0 rows.
    return x >= 1 && x < 7 && y < 3 ? values[y][x - 1] : 0.0;
  };

  {  // Back to real 2D data: the values themselves.
    Script script;
    // With binary saving, the image's result also becomes 2D data in a .bin file.
    script.Then(NewFiles(SaveBinary)).Then(Filter(all));
    Run(pool, kCmdFftRecalculate2DData);
    ASSERT_EQ(pool.resultPools.size(), 1u);
    const PoolEntries& results = pool.resultPools.back();
    ASSERT_EQ(Names(results), (std::vector<std::string>{"aFFT.bin", "bFFT.bin"}));
    EXPECT_EQ(results[1].type, kBinaryData | Kind2DGeneral);
    const DoubleField a = ReadField(dir.File("aFFT.bin"));
    const DoubleField b = ReadField(dir.File("bFFT.bin"));
    ASSERT_EQ(a.Width(), 8);
    ASSERT_EQ(a.Height(), 4);
    ASSERT_EQ(b.Width(), 8);
    EXPECT_EQ(a.Kind(), Kind2DGeneral);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        // Tolerance 1e-9 allows for the rounding of the forward and back transforms.
        EXPECT_NEAR(a[y][x], padded(x, y), 1e-9) << x << "," << y;
        EXPECT_NEAR(b[y][x], image[y][x], 1e-9) << x << "," << y;
      }
    // The image's protocol entry names its three steps and the .bin it created.
    const std::string expected = "\nBack FFT: Working on File \"" + dir.File("b.img") +
                                 "\"\n  Image:  Zero Pad, Forward FFT, Back FFT to 2D-Data"
                                 "\n  Created File: \"" + dir.File("bFFT.bin") + "\"";
    EXPECT_NE(headless::ProtocolText().find(expected), std::string::npos)
        << headless::ProtocolText();
  }
  {  // Back to an image: the values over their own range, 0 .. 255.
    headless::Reset();
    Script script;
    script.Then(NewFiles(SaveBinary)).Then(Filter(all));
    Run(pool, kCmdFftRecalculateImage);
    // The same pool object collects a second result pool.
    ASSERT_EQ(pool.resultPools.size(), 2u);
    ASSERT_EQ(Names(pool.resultPools.back()),
              (std::vector<std::string>{"aFFT.img", "bFFT.img"}));
    NewString aName = NewString::Copy(dir.File("aFFT.img").c_str());
    NewString bName = NewString::Copy(dir.File("bFFT.img").c_str());
    const ByteField a(aName), b(bName);
    ASSERT_EQ(a.Width(), 8);
    ASSERT_EQ(b.Height(), 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        // Data from 0 to 10 are stretched over 0 .. 255, so 10 becomes 255 and 1 becomes 25.5. The
        // tolerance of 1 allows for rounding to bytes.
        EXPECT_NEAR(a[y][x], padded(x, y) * 25.5, 1.0) << x << "," << y;
        EXPECT_NEAR(b[y][x], image[y][x], 1.0) << x << "," << y;
      }
    EXPECT_NE(
        headless::ProtocolText().find("\n  2D-Data:  Zero Pad, Forward FFT, Back FFT to Image"),
        std::string::npos);
  }
}

TEST_F(BatchFftTest, TheSidebandOfCosineFringesIsTheirWrappedPhaseRamp) {
  // cos(2 pi 2 x / 16 + phi): the forward transform takes the positive
  // exponent, so the sideband (-2, 0) is exp(i (2 pi 2 x / 16 + phi)).
  const double phis[] = {0.7, -2.0};
  for (int i = 0; i < 2; ++i)
    WriteData(dir.File("f" + std::to_string(i) + ".bin"), Fringes(16, 8, 2, phis[i]), kBinaryData);
  // Only the sideband (-2, 0) passes, in a 17 x 9 mask for the 16 x 8 fields.
  const std::string sideband = MaskFile("side.msk", FrequencyMask(17, 9, {{-2, 0}}));
  FakePool pool = Pool({"f0.bin", "f1.bin"});
  Script script;
  // ASCII saving gives the results .dat names.
  script.Then(NewFiles(SaveAscii)).Then(Filter(sideband));
  Run(pool, kCmdFftCalculate2DMod2PiData);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  const PoolEntries& results = pool.resultPools[0];
  ASSERT_EQ(Names(results), (std::vector<std::string>{"f0M2P.dat", "f1M2P.dat"}));
  EXPECT_EQ(results[0].type, 0x104Au);  // ASCII phase modulo 2 pi
  for (int i = 0; i < 2; ++i) {
    const DoubleField phase = ReadField(dir.File(results[i].name.CStr()));
    ASSERT_EQ(phase.Width(), 16);
    EXPECT_EQ(phase.Kind(), Kind2DPhaseMod2Pi);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x)
        EXPECT_NEAR(Wrapped(phase[y][x] - (2 * kPi * 2 * x / 16 + phis[i])), 0.0, 1e-5)
            << i << ": " << x << "," << y;
  }
}

// The unwrapped phase of the fringes with the zero-phase point at (5, 3):
// 2 pi 2 (x - 5) / 16, by each unwrap method; the DCT with mask and the
// scans leave the masked pixels invalid.
TEST_F(BatchFftTest, EveryUnwrapMethodGivesTheRampWithZeroPhaseAtTheChosenPoint) {
  WriteData(dir.File("f.bin"), Fringes(16, 8, 2, 0.4), kBinaryData);
  const std::string sideband = MaskFile("side.msk", FrequencyMask(17, 9, {{-2, 0}}));
  // Two masked pixels, (2, 1) and (9, 6), to be left invalid by the methods that honour the mask.
  const std::string unwrapMask = MaskFile("unwrap.msk", fieldtest::MaskOf(16, 8, {{2, 1}, {9, 6}}));
  FakePool pool = Pool({"f.bin"});
  // Methods 0 to 3 appear in the protocol as 2D scan, spiral scan, DCT and DCT again.
  for (int method : {0, 1, 2, 3}) {
    SCOPED_TRACE(method);
    headless::Reset();
    Script script;
    script.Then(NewFiles()).Then([&](Form& f) {
      f.Type(FftFilterFile, sideband);
      f.Select(FftMethod, method);
      f.Type(FftUnwrapFile, unwrapMask);
      f.Type(FftStartX, "8");
      f.Type(FftStartY, "4");
      // The jump is typed as text, as the later test's "NAN" answer shows.
      f.Type(FftJump, "Pi");
      f.Type(FftZeroX, "5");
      // The zero point (5, 3) shifts the unwrapped ramp so that it is 0 at x = 5, whatever phi is.
      f.Type(FftZeroY, "3");
      f.Press(1);
    });
    Run(pool, kCmdFftCalculate2DPhaseData);
    ASSERT_FALSE(pool.resultPools.empty());
    EXPECT_EQ(pool.resultPools.back()[0].type, kBinaryData | 0x800u);
    const DoubleField phase = ReadField(dir.File("fPhase.pha"));
    ASSERT_EQ(phase.Width(), 16);
    EXPECT_EQ(phase.Kind(), Kind2DPhase);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        // Method 2 has values at every pixel, masked ones included. Methods 0, 1 and 3 leave the
        // masked pixels invalid.
        const bool masked = (x == 2 && y == 1) || (x == 9 && y == 6);
        if (method == 3 && masked) {
          EXPECT_FALSE(IsValidValue(phase[y][x])) << x << "," << y;
          continue;
        }
        // The spiral decides no order on the outermost ring; a scan gives
        // masked pixels none: they stay invalid.
        const bool ring = x == 0 || y == 0 || x == 15 || y == 7;
        if ((method < 2 && masked) || (method == 1 && ring)) {
          EXPECT_FALSE(IsValidValue(phase[y][x])) << x << "," << y;
          continue;
        }
        // For example, x = 13 gives 2 pi * 2 * 8 / 16 = 2 pi, and x = 1 gives -pi.
        EXPECT_NEAR(phase[y][x], 2 * kPi * 2 * (x - 5) / 16, 1e-5) << x << "," << y;
      }
    const char* words[] = {"Back FFT to M2P, 2D Scan, Unwrap Order",
                           "Back FFT to M2P, Spiral Scan, Unwrap Order",
                           "Back FFT to M2P, Unwrap DCT", "Back FFT to M2P, Unwrap DCT"};
    EXPECT_NE(headless::ProtocolText().find(std::string("\n  2D-Data:  Zero Pad, Forward FFT, ") +
                                            words[method]),
              std::string::npos)
        << headless::ProtocolText();
  }
}

TEST_F(BatchFftTest, AMaskedZeroPhasePointLeavesThePhaseUnshiftedAndAFailedScanWritesNoLine) {
  WriteData(dir.File("f.bin"), Fringes(16, 8, 2, 0.4), kBinaryData);
  WriteData(dir.File("g.bin"), Fringes(16, 8, 2, 1.4), kBinaryData);
  const std::string sideband = MaskFile("side.msk", FrequencyMask(17, 9, {{-2, 0}}));
  // This time the mask covers the zero point itself.
  const std::string unwrapMask = MaskFile("unwrap.msk", fieldtest::MaskOf(16, 8, {{5, 3}}));
  FakePool pool = Pool({"f.bin", "g.bin"});
  auto answer = [&](int method, const char* jump) {
    // method and jump are captured by value because the answer runs later. sideband and unwrapMask
    // live for the whole test.
    return [&, method, jump](Form& f) {
      f.Type(FftFilterFile, sideband);
      f.Select(FftMethod, method);
      f.Type(FftUnwrapFile, unwrapMask);
      f.Type(FftJump, jump);
      f.Type(FftZeroX, "5");
      f.Type(FftZeroY, "3");
      f.Press(1);
    };
  };
  {
    Script script;
    // Method 3 (the second DCT choice) with a jump of Pi.
    script.Then(NewFiles()).Then(answer(3, "Pi"));
    Run(pool, kCmdFftCalculate2DPhaseData);
  }
  const DoubleField phase = ReadField(dir.File("fPhase.pha"));
  ASSERT_EQ(phase.Width(), 16);
  // The masked zero point itself has no valid value.
  EXPECT_FALSE(IsValidValue(phase[3][5]));
  // Unshifted: the ramp holds, but x = 5 is no longer where it is 0.
  EXPECT_NEAR(phase[3][6] - phase[3][4], 2 * 2 * kPi * 2 / 16, 1e-6);
  // Had the phase been shifted to 0 at x = 5, phase[3][4] would be -2 pi * 2 / 16.
  EXPECT_GT(std::fabs(phase[3][4] + 2 * kPi * 2 / 16), 1e-3);

  // A jump value that is no number: the scan refuses each file, which gets
  // no result line, and the run goes on.
  headless::Reset();
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles()).Then(answer(0, "NAN"));
  Run(pool, kCmdFftCalculate2DPhaseData);
  const std::string& protocol = headless::ProtocolText();
  // For g.bin the step list breaks off after "2D Scan, " and "Calculation Finished" follows at
  // once, with no created-file line.
  EXPECT_NE(protocol.find("\nFFT Back to Phase: Working on File \"" + dir.File("g.bin") +
                          "\"\n  2D-Data:  Zero Pad, Forward FFT, Back FFT to M2P, 2D Scan, "
                          "\nCalculation Finished"),
            std::string::npos)
      << protocol;
  // No invalid-value message is shown for the refused files.
  EXPECT_EQ(protocol.find("Invalid"), std::string::npos);
  // No pool number is spent, since no result was written.
  EXPECT_EQ(ResultPoolCounter, counter);
}

}  // namespace
