// The phase-shifting batches on pools of interferograms synthesised from a
// known phase with known steps: each result read back is that phase modulo
// 2 pi (up to the frames' 8-bit rounding) and bit for bit the core's result
// on the same frames; the grouping of the pool, the mask files beside the
// results, the refusals with their texts, a read error and an abort.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "data/ByteArray.h"
#include "data/MathConstants.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "forms/FormScript.h"
#include "forms/OpenMaskDialog.h"
#include "forms/PhaseDialogs.h"
#include "forms/PhaseShiftingDialog.h"
#include "filepool/BatchOperations.h"
#include "filepool/PoolFixtures.h"
#include "phase/PhaseShifting.h"
#include "phase/SpecklePhaseShifting.h"

namespace {

using dialogkit::Form;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::NewFiles;
using pooltest::Percents;
using pooltest::PoolOf;
using pooltest::ReadField;
using pooltest::WriteData;
using testfiles::TempDir;
// phase psi + (k - reference) * step, and the method answers psi + offset.
struct Method {
  PhaseShiftMethod code;
  int frames;
  double step;
  double reference;
  double offset;
};
const Method kMethods[] = {
    {kPhaseThreeFrame90, 3, kPi / 2, 1, -kPi / 4},
    {kPhaseThreeFrame120, 3, 2 * kPi / 3, 1, 0},
    {kPhaseFourFrame, 4, kPi / 2, 1, 0},
    {kPhaseFourPlusOneFrame, 5, kPi / 2, 3, 0},
    {kPhaseSixPlusOneFrame, 7, kPi / 3, 4, 0},
    {kPhaseCarre, 4, 1.3, 2.5, kPi},
    {kPhaseSixFrameNonlinearity, 6, kPi / 3, 3.5, 0},
};
const Method& MethodOf(PhaseShiftMethod code) {
  for (const Method& m : kMethods)
    if (m.code == code) return m;
  return kMethods[0];
}

// The known phase of pixel (x, y) of group g: a tilted plane, shifted per
// group so that every group has its own answer.
double Psi(int g, int x, int y) { return 0.45 * x - 0.3 * y + 0.2 + 0.7 * g; }

// Frame k (0-based) of group g: 128 + 100 cos(psi + (k + 1 - reference) step),
// rounded to grey levels.
ByteField Frame(const Method& m, int g, int k, int w, int h) {
  ByteField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      f[y][x] = static_cast<unsigned char>(
          std::lround(128 + 100 * std::cos(Psi(g, x, y) + (k + 1 - m.reference) * m.step)));
  return f;
}

std::vector<int> MaskBytes(const ByteArray& mask) {
  std::vector<int> bytes;
  for (int i = 0; i < mask.Length(); ++i) bytes.push_back(mask[i]);
  return bytes;
}
std::vector<int> MaskBytes(const std::string& path) {
  NewString name = NewString::Copy(path.c_str());
  const ByteArray mask(&name, nullptr);
  EXPECT_TRUE(mask.IsOk()) << path;
  return mask.IsOk() ? MaskBytes(mask) : std::vector<int>();
}

double AngleBetween(double a, double b) { return std::fabs(std::remainder(a - b, 2 * kPi)); }

// The saving options: new binary files named "<name><token>.m2p".
formscript::Action BinaryFilesWith(const char* token) { return NewFiles(token, SaveBinary); }
void BinaryFiles(Form& f) { BinaryFilesWith("PSI")(f); }

// The frames dialog with no thresholds and the mask file, if any.
formscript::Action Frames(const std::string& maskFile = "") {
  return [maskFile](Form& f) {
    EXPECT_EQ(f.Title(), "Phase-Shift");
    EXPECT_EQ(f.ItemOf(PhaseRow).label, "Images taken from Filepool");
    EXPECT_FALSE(f.State(PhaseRow).enabled);
    f.Type(PhaseVisibility, "0");
    f.Type(PhaseImaxImin, "0");
    if (f.State(PhaseApplyMask).enabled) f.SetCheck(PhaseApplyMask, !maskFile.empty());
    if (!maskFile.empty()) f.Type(PhaseMaskFile, maskFile);
    f.Press(1);
  };
}


class BatchPhaseTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
    SFD = PhaseShiftingRecord();
    SPS = SpatialPhaseShiftingRecord();
    OMD = OpenMaskRecord();
  }

  // Writes the frames of `groups` groups of the method, then `extra` more
  // frames, as images f00.img, f01.img, ...; group g of size sizes[g].
  std::vector<std::string> WriteFrames(const Method& m, int groups, int extra, int w = 9, int h = 7,
                                       std::vector<int> widths = {}) {
    std::vector<std::string> files;
    const int total = groups * m.frames + extra;
    for (int i = 0; i < total; ++i) {
      const int g = i / m.frames;
      const int width = g < static_cast<int>(widths.size()) ? widths[g] : w;
      char name[32];
      std::snprintf(name, sizeof name, "f%02d.img", i);
      WriteData(dir.File(name), Frame(m, g, i % m.frames, width, h), FileCode::BinaryImage);
      files.push_back(name);
    }
    return files;
  }

  FakePool Pool(const std::vector<std::string>& files) {
    return FakePool(dir.File("pool.fpl"), PoolOf(dir.Path(), files));
  }

  // The core's answer on frames first .. first + n - 1 of the folder.
  DoubleField CoreResult(PhaseShiftMethod method, int first, int n, ByteArray& mask) {
    std::vector<ByteField> frames(7);
    for (int k = 0; k < n; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "f%02d.img", first + k);
      NewString path = NewString::Copy(dir.File(name).c_str());
      EXPECT_TRUE(frames[static_cast<std::size_t>(k)].Load(path));
    }
    return PhaseShifting(method, frames.data(), mask, false, InvalidValuePositive, 0.0, 0);
  }

  void Run(FakePool& pool, int id) { RunBatchOperation(pool, *FindBatchOperation(id)); }

  std::string WriteMask(const std::string& name, const ByteArray& mask) {
    return pooltest::WriteMask(dir.File(name), mask);
  }

  // The mask file beside a result (named relative to the folder).
  std::string MaskFileOf(const std::string& result) {
    return dir.File(result.substr(0, result.rfind('.')) + ".msk");
  }

  TempDir dir;
};

TEST_F(BatchPhaseTest, EveryTemporalMethodGivesTheKnownPhaseOfEachGroup) {
  for (const Method& m : kMethods) {
    SCOPED_TRACE(m.code);
    headless::Reset();
    // Two groups and one file too few for a third: it is left alone.
    const std::vector<std::string> files = WriteFrames(m, 2, m.frames - 1);
    FakePool pool = Pool(files);
    const int counter = ResultPoolCounter;
    Script script;
    script.Then(BinaryFiles).Then(Frames());
    Run(pool, m.code);

    ASSERT_EQ(pool.resultPools.size(), 1u);
    EXPECT_EQ(pool.resultNames[0], dir.File("PSI-M2P" + std::to_string(counter) + ".fpl"));
    const std::string second = files[static_cast<std::size_t>(m.frames)];
    const std::string secondStem = second.substr(0, second.size() - 4);
    EXPECT_EQ(Names(pool.resultPools[0]),
              (std::vector<std::string>{"f00PSI.m2p", secondStem + "PSI.m2p"}));
    for (int g = 0; g < 2; ++g) {
      SCOPED_TRACE(g);
      const poolFile& entry = pool.resultPools[0][g];
      EXPECT_EQ(entry.type, FileCode::Binary | Kind2DPhaseMod2Pi);
      EXPECT_EQ(entry.size1, 9);
      EXPECT_EQ(entry.size2, 7);
      const DoubleField phase = ReadField(dir.File(entry.name.CStr()));
      ASSERT_FALSE(phase.IsEmpty());
      EXPECT_EQ(phase.Kind(), Kind2DPhaseMod2Pi);
      double worst = 0;
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
          const double d = AngleBetween(phase[y][x], Psi(g, x, y) + m.offset);
          worst = std::isnan(d) ? INFINITY : std::max(worst, d);
        }
      EXPECT_LT(worst, 0.03);
      ByteArray mask = fieldtest::ClearMask(9, 7);
      const DoubleField core = CoreResult(m.code, g * m.frames, m.frames, mask);
      EXPECT_TRUE(fieldtest::SameBits(phase, core));
      // The mask file beside the result holds what the core rejected.
      EXPECT_EQ(MaskBytes(MaskFileOf(entry.name.CStr())), MaskBytes(mask));
    }
    EXPECT_EQ(headless::ProtocolText().find(files.back()), std::string::npos);
  }
}

TEST_F(BatchPhaseTest, ProtocolAndProgressFollowTheGroups) {
  const Method& m = MethodOf(kPhaseThreeFrame120);
  FakePool pool = Pool(WriteFrames(m, 3, 0));
  Script script;
  script.Then(BinaryFilesWith("Grp")).Then(Frames());
  Run(pool, m.code);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(pool.resultPools[0].GetUsedCount(), 3);
  // The seven temporal methods remember one name token.
  EXPECT_EQ(RememberedToken(*FindBatchOperation(kPhaseSixFrameNonlinearity)), "Grp");
  RememberedToken(*FindBatchOperation(kPhaseThreeFrame90)) = "PSI";
  // One line naming the output, then the group's frames in list order.
  const std::string expected =
      "\n\nPhase Shift: Working on File \"" + dir.File("f03Grp.m2p") + "\"\n  Adding File: \"" +
      dir.File("f03.img") + "\"\n  Adding File: \"" + dir.File("f04.img") +
      "\"\n  Adding File: \"" + dir.File("f05.img") + "\"\n  Created File: \"" +
      dir.File("f03Grp.m2p") + "\"\n  Created Mask: \"" + dir.File("f03Grp.msk") + "\"";
  EXPECT_NE(headless::ProtocolText().find(expected), std::string::npos) << headless::ProtocolText();
  // The share of the files up to each group's first: (100 b + 100) / 9.
  EXPECT_EQ(Percents(), (std::vector<int>{0, 11, 44, 77}));
  const headless::ProgressRecord& first = headless::ProgressCalls()[1];
  EXPECT_EQ(first.title, "Filepool: \nPhase Shift");
  EXPECT_EQ(first.lines[2], "Working on File:               f00Grp.m2p");
  EXPECT_EQ(headless::OpenProgressWindows(), 0);
  EXPECT_TRUE(pool.enabled);
}

TEST_F(BatchPhaseTest, PoolTestsComeBeforeAnyDialog) {
  const Method& m = MethodOf(kPhaseFourPlusOneFrame);
  std::vector<std::string> three = WriteFrames(m, 0, 3);
  WriteData(dir.File("d.pha"), fieldtest::FromRows({{1.0, 2.0}}, Kind2DPhase), 0x849);
  WriteData(dir.File("small.img"), fieldtest::Filled(4, 4, 9), FileCode::BinaryImage);
  const struct {
    std::vector<std::string> files;
    int id;
    const char* caption;
    const char* text;
    std::vector<int> selected;
  } cases[] = {
      {three,
       kPhaseFourPlusOneFrame,
       "Filepool Error: Phase-Shift",
       "Not Enough Files in Filepool for Phase-Shift",
       {}},
      {{},
       kPhaseThreeFrame90,
       "Filepool Error: Phase-Shift",
       "Not Enough Files in Filepool for Phase-Shift",
       {}},
      {{"f00.img", "d.pha", "f01.img"},
       kPhaseThreeFrame90,
       "Filepool Error: Phase Shift",
       "Selected Operation cannot be Applied to all Files in Filepool.\nThe "
       "1st Invalid File is  "
       "\"d.pha\".\n",
       {1}},
      // The second group's last frame differs; the files after it are in no
      // group.
      {{"f00.img", "f01.img", "f02.img", "f00.img", "f01.img", "small.img", "small.img"},
       kPhaseThreeFrame90,
       "Filepool Error: Phase-Shift",
       "Image \"small.img\" has Different Size",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    headless::Reset();
    FakePool pool = Pool(c.files);
    const int counter = ResultPoolCounter;
    Script script;  // a dialog shown fails the test
    Run(pool, c.id);
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].title, c.caption);
    EXPECT_EQ(headless::Messages()[0].text, c.text);
    EXPECT_EQ(pool.selected, c.selected);
    EXPECT_TRUE(pool.resultPools.empty());
    EXPECT_EQ(ResultPoolCounter, counter);
  }
  // Files that belong to no group are not tested.
  headless::Reset();
  FakePool pool = Pool({"f00.img", "f01.img", "f02.img", "small.img"});
  Script script;
  script.Then(BinaryFiles).Then(Frames());
  Run(pool, kPhaseThreeFrame90);
  EXPECT_TRUE(headless::Messages().empty());
  EXPECT_EQ(pool.resultPools.size(), 1u);
}

TEST_F(BatchPhaseTest, MaskFileIsAppliedToEveryGroupAndMustCoverTheFrames) {
  const Method& m = MethodOf(kPhaseFourFrame);
  FakePool pool = Pool(WriteFrames(m, 2, 0));
  // Columns 2 and 3 of rows 1 to 4 masked; a mask one byte longer passes.
  ByteArray user = fieldtest::ClearMask(9, 7);
  for (int y = 1; y <= 4; ++y)
    for (int x = 2; x <= 3; ++x)
      user[(y * 9 + x) >> 3] |= static_cast<unsigned char>(1 << ((y * 9 + x) & 7));
  ByteArray longer(user.Length() + 1, true);
  for (int i = 0; i < user.Length(); ++i) longer[i] = user[i];
  const std::string maskFile = WriteMask("user.msk", longer);
  Script script;
  script.Then(BinaryFiles).Then(Frames(maskFile));
  Run(pool, m.code);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  for (int g = 0; g < 2; ++g) {
    SCOPED_TRACE(g);
    const std::string name = pool.resultPools[0][g].name.CStr();
    const DoubleField phase = ReadField(dir.File(name));
    ByteArray mask = longer.Copy();
    DoubleField core;
    {
      std::vector<ByteField> f(7);
      for (int k = 0; k < 4; ++k) f[static_cast<std::size_t>(k)] = Frame(m, g, k, 9, 7);
      core = PhaseShifting(m.code, f.data(), mask, true, InvalidValuePositive, 0.0, 0);
    }
    EXPECT_TRUE(fieldtest::SameBits(phase, core));
    EXPECT_EQ(fieldtest::Bits(phase[1][2]), fieldtest::Bits(InvalidValuePositive));
    EXPECT_EQ(fieldtest::Bits(phase[4][3]), fieldtest::Bits(InvalidValuePositive));
    EXPECT_LT(AngleBetween(phase[0][2], Psi(g, 2, 0)), 0.03);
    // Each group starts from the user's mask, not from the group before.
    EXPECT_EQ(MaskBytes(MaskFileOf(name)), MaskBytes(mask));
  }

  // One byte short of the frames' mask: refused after both dialogs.
  headless::Reset();
  ByteArray shorter(user.Length() - 1, true);
  const std::string shortFile = WriteMask("short.msk", shorter);
  const int counter = ResultPoolCounter;
  script.Then(BinaryFiles).Then(Frames(shortFile));
  Run(pool, m.code);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text, "The Selected Mask File is too Small");
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Phase-Shift");
  EXPECT_EQ(ResultPoolCounter, counter);
  EXPECT_TRUE(headless::ProgressCalls().empty());
}

TEST_F(BatchPhaseTest, GroupsOfDifferentSizesOfferNoMaskFile) {
  const Method& m = MethodOf(kPhaseFourFrame);
  // Seven files: one group; the mask file is offered only when file 5 has
  // the first file's size.
  FakePool same = Pool(WriteFrames(m, 1, 3));
  Script script;
  script.Then(BinaryFiles).Then([](Form& f) {
    EXPECT_TRUE(f.State(PhaseApplyMask).enabled);
    f.Press(4);
  });
  Run(same, m.code);
  EXPECT_TRUE(same.resultPools.empty());

  FakePool mixed = Pool(WriteFrames(m, 2, 0, 9, 7, {9, 6}));
  SFD.applyMask = 1;
  script.Then(BinaryFiles).Then([](Form& f) {
    EXPECT_FALSE(f.State(PhaseApplyMask).enabled);
    EXPECT_FALSE(f.State(PhaseApplyMask).checked);
    f.Press(1);
  });
  Run(mixed, m.code);
  ASSERT_EQ(mixed.resultPools.size(), 1u);
  ASSERT_EQ(mixed.resultPools[0].GetUsedCount(), 2);
  EXPECT_EQ(mixed.resultPools[0][1].size1, 6);
  const DoubleField second = ReadField(dir.File(mixed.resultPools[0][1].name.CStr()));
  EXPECT_LT(AngleBetween(second[3][5], Psi(1, 5, 3)), 0.03);
  // Each group's mask has its own size.
  EXPECT_EQ(MaskBytes(MaskFileOf(mixed.resultPools[0][0].name.CStr())).size(), MaskLength(9, 7));
  EXPECT_EQ(MaskBytes(MaskFileOf(mixed.resultPools[0][1].name.CStr())).size(), MaskLength(6, 7));
}

TEST_F(BatchPhaseTest, UnreadableFrameEndsTheRunWithTheGroupsDone) {
  const Method& m = MethodOf(kPhaseThreeFrame90);
  FakePool pool = Pool(WriteFrames(m, 3, 0));
  std::remove(dir.File("f07.img").c_str());
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(BinaryFiles).Then(Frames());
  Run(pool, m.code);
  ASSERT_FALSE(headless::Messages().empty());
  EXPECT_EQ(headless::Messages().back().text,
            "Error Reading Image \"" + dir.File("f07.img") + "\" into Memory");
  EXPECT_EQ(headless::Messages().back().title, "Filepool Error: Phase-Shift");
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(pool.resultNames[0], dir.File("PSI-M2P" + std::to_string(counter) + ".fpl"));
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"f00PSI.m2p", "f03PSI.m2p"}));
  // The rest of the group is not read, and nothing is written for it.
  const std::string& protocol = headless::ProtocolText();
  EXPECT_EQ(protocol.find("f08.img"), std::string::npos);
  EXPECT_TRUE(testfiles::ReadAll(dir.File("f06PSI.msk")).empty());
  EXPECT_NE(protocol.find("\nCalculation Finished"), std::string::npos);
  EXPECT_TRUE(pool.enabled);
  EXPECT_EQ(headless::OpenProgressWindows(), 0);
}

TEST_F(BatchPhaseTest, AbortKeepsTheGroupsWritten) {
  const Method& m = MethodOf(kPhaseCarre);
  FakePool pool = Pool(WriteFrames(m, 3, 0));
  Script script;
  script.Then(BinaryFiles).Then(Frames());
  // Opening, group 1, then group 2 finds the abort pressed.
  headless::AbortAtUpdate(3);
  Run(pool, m.code);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), std::vector<std::string>{"f00PSI.m2p"});
  EXPECT_FALSE(testfiles::ReadAll(dir.File("f00PSI.msk")).empty());
  EXPECT_NE(headless::ProtocolText().find("\nCalculation Aborted (41%)"), std::string::npos);
  EXPECT_EQ(headless::ProtocolText().find("f04.img"), std::string::npos);
}

// --- Spatial phase shifting --------------------------------------------------------------

// The carrier image of method: 128 + 100 cos(psi + x step), psi changing
// from row to row only (the methods take it as constant along their pixels).
double SpatialStep(PhaseShiftMethod method) {
  return method == kPhaseSpatial120 ? 2 * kPi / 3 : kPi / 2;
}
double Carrier(PhaseShiftMethod method, int x, int y) {
  return 0.7 * y - 2.0 + x * SpatialStep(method);
}
ByteField CarrierImage(PhaseShiftMethod method, int w, int h) {
  ByteField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      f[y][x] =
          static_cast<unsigned char>(std::lround(128 + 100 * std::cos(Carrier(method, x, y))));
  return f;
}

// The spatial dialogs: no thresholds, then the mask file or none.
formscript::Action NoThresholds() {
  return [](Form& f) {
    f.Type(SpatialVisibility, "0");
    f.Type(SpatialImaxImin, "0");
    f.Press(1);
  };
}
formscript::Action MaskChoice(const std::string& maskFile) {
  return [maskFile](Form& f) {
    EXPECT_EQ(f.Title(), "Mask Dialog");
    f.Select(OpenMaskUse, maskFile.empty() ? 1 : 0);
    if (!maskFile.empty()) f.Type(OpenMaskFile, maskFile);
    f.Press(1);
  };
}

class SpatialBatchTest : public BatchPhaseTest {
 protected:
  // Carrier images of the method, named s0.img ..., of the given widths.
  FakePool CarrierPool(PhaseShiftMethod method, const std::vector<int>& widths, int h = 5) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      const std::string name = "s" + std::to_string(i) + ".img";
      WriteData(dir.File(name), CarrierImage(method, widths[i], h), FileCode::BinaryImage);
      files.push_back(name);
    }
    return Pool(files);
  }
};

TEST_F(SpatialBatchTest, EachImageGivesItsKnownPhaseWithoutAMaskFile) {
  for (PhaseShiftMethod method : {kPhaseSpatial120, kPhaseSpatial90}) {
    SCOPED_TRACE(method);
    headless::Reset();
    FakePool pool = CarrierPool(method, {30, 24, 17});
    const int counter = ResultPoolCounter;
    Script script;
    script.Then(BinaryFilesWith("SPS")).Then(NoThresholds()).Then(MaskChoice(""));
    Run(pool, method);
    ASSERT_EQ(pool.resultPools.size(), 1u);
    EXPECT_EQ(pool.resultNames[0], dir.File("SpatialPSI-M2P" + std::to_string(counter) + ".fpl"));
    EXPECT_EQ(Names(pool.resultPools[0]),
              (std::vector<std::string>{"s0SPS.m2p", "s1SPS.m2p", "s2SPS.m2p"}));
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const std::string name = pool.resultPools[0][i].name.CStr();
      const DoubleField phase = ReadField(dir.File(name));
      ASSERT_FALSE(phase.IsEmpty());
      EXPECT_EQ(phase.Kind(), Kind2DPhaseMod2Pi);
      // The core on the same image, with a clear mask of its size.
      const ByteField image = CarrierImage(method, phase.Width(), 5);
      ByteArray rejected;
      const DoubleField core =
          SpatialPhaseShiftingOf(method, image, fieldtest::ClearMask(image.Width(), 5),
                                 InvalidValuePositive, 0.0, 0, rejected);
      EXPECT_TRUE(fieldtest::SameBits(phase, core));
      // Away from the edge columns, the known phase.
      for (int y = 0; y < 5; ++y)
        for (int x = 2; x < phase.Width() - 3; ++x)
          EXPECT_LT(AngleBetween(phase[y][x], Carrier(method, x, y)), 0.03) << x << " " << y;
      EXPECT_TRUE(testfiles::ReadAll(MaskFileOf(name)).empty());
    }
    const std::string source = dir.File("s1.img");
    EXPECT_NE(headless::ProtocolText().find("\nSPATIAL PHASE SHIFT: Working on File \"" + source +
                                            "\"\n filename = " + source + "\n  Created File"),
              std::string::npos)
        << headless::ProtocolText();
    EXPECT_EQ(headless::ProtocolText().find("Mask"), std::string::npos);
    EXPECT_EQ(headless::ProgressCalls()[1].title, "Filepool: SPATIAL PHASE SHIFT");
    EXPECT_EQ(headless::ProgressCalls()[1].lines[2], "Working on File:                   s0.img");
    EXPECT_EQ(Percents(), (std::vector<int>{0, 33, 66, 100}));
  }
}

TEST_F(SpatialBatchTest, ACommonMaskIsAppliedAndItsFilesHoldOnlyTheRejectedPixels) {
  const PhaseShiftMethod method = kPhaseSpatial90;
  FakePool pool = CarrierPool(method, {20, 20});
  // A dark square makes pixels fail Imax - Imin of 50.
  ByteField dark = CarrierImage(method, 20, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 12; x < 16; ++x) dark[y][x] = 3;
  WriteData(dir.File("s1.img"), dark, FileCode::BinaryImage);
  ByteArray user = fieldtest::ClearMask(20, 5);
  user[(2 * 20 + 5) >> 3] |= static_cast<unsigned char>(1 << ((2 * 20 + 5) & 7));
  const std::string maskFile = WriteMask("user.msk", user);
  Script script;
  script.Then(BinaryFiles).Then([](Form& f) {
    f.Type(SpatialVisibility, "0");
    f.Type(SpatialImaxImin, "50");
    f.Press(1);
  });
  script.Then(MaskChoice(maskFile));
  Run(pool, method);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  const ByteField images[] = {CarrierImage(method, 20, 5), dark.Copy()};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::string name = pool.resultPools[0][i].name.CStr();
    const DoubleField phase = ReadField(dir.File(name));
    ByteArray rejected;
    const DoubleField core =
        SpatialPhaseShiftingOf(method, images[i], user, InvalidValuePositive, 0.0, 50, rejected);
    EXPECT_TRUE(fieldtest::SameBits(phase, core));
    EXPECT_EQ(fieldtest::Bits(phase[2][5]), fieldtest::Bits(InvalidValuePositive));
    // The user's pixel is not in the mask file; the failing ones are.
    const std::vector<int> written = MaskBytes(MaskFileOf(name));
    EXPECT_EQ(written, MaskBytes(rejected));
    ASSERT_EQ(written.size(), MaskLength(20, 5));
    EXPECT_FALSE(fieldtest::MaskBit(rejected, 20, 5, 2));
    EXPECT_EQ(fieldtest::MaskBit(rejected, 20, 12, 2), i == 1);
    EXPECT_NE(headless::ProtocolText().find("\n  Created Mask: \"" + MaskFileOf(name) + "\""),
              std::string::npos);
  }
}

TEST_F(SpatialBatchTest, TheMaskMustFitEveryFileExactly) {
  const PhaseShiftMethod method = kPhaseSpatial120;
  ByteArray longer(static_cast<int>(MaskLength(20, 5)) + 1, true);
  const std::string longFile = WriteMask("long.msk", longer);
  const std::string fitFile = WriteMask("fit.msk", fieldtest::ClearMask(20, 5));
  const struct {
    std::vector<int> widths;
    std::string mask;
    const char* caption;
    const char* text;
    std::vector<int> selected;
  } cases[] = {
      {{20, 20}, longFile, "File Pool: Mask Size Error", "Mask has to fit to all Files", {}},
      {{20, 20, 16, 12},
       fitFile,
       "Filepool Error: ",
       "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid File is  "
       "\"s2.img\".\nSize Does not Match to Mask and Other Files in Pool",
       {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    headless::Reset();
    FakePool pool = CarrierPool(method, c.widths);
    const int counter = ResultPoolCounter;
    Script script;
    script.Then(BinaryFiles).Then(NoThresholds()).Then(MaskChoice(c.mask));
    Run(pool, method);
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].title, c.caption);
    EXPECT_EQ(headless::Messages()[0].text, c.text);
    EXPECT_EQ(pool.selected, c.selected);
    EXPECT_EQ(ResultPoolCounter, counter);
    EXPECT_TRUE(headless::ProgressCalls().empty());
  }
}

TEST_F(SpatialBatchTest, UnreadableFilesEmptyPoolsAndRefusedKinds) {
  const PhaseShiftMethod method = kPhaseSpatial120;
  FakePool pool = CarrierPool(method, {20, 20, 20});
  std::remove(dir.File("s1.img").c_str());
  const std::string fitFile = WriteMask("fit.msk", fieldtest::ClearMask(20, 5));
  Script script;
  script.Then(BinaryFiles).Then(NoThresholds()).Then(MaskChoice(fitFile));
  Run(pool, method);
  const std::string& protocol = headless::ProtocolText();
  EXPECT_NE(protocol.find("\n  Invalid Image \"" + dir.File("s1.img") +
                          "\"\n  Error Creating Mask File: \"" + dir.File("s1PSI.msk") + "\""),
            std::string::npos)
      << protocol;
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"s0PSI.m2p", "s2PSI.m2p"}));

  // An empty pool: the dialogs are shown, nothing else happens.
  headless::Reset();
  FakePool empty(dir.File("pool.fpl"), PoolEntries());
  const int counter = ResultPoolCounter;
  script.Then(BinaryFiles).Then(NoThresholds()).Then(MaskChoice(fitFile));
  Run(empty, method);
  EXPECT_TRUE(empty.resultPools.empty());
  EXPECT_TRUE(headless::Messages().empty());
  EXPECT_EQ(ResultPoolCounter, counter);

  WriteData(dir.File("d.pha"), fieldtest::FromRows({{1.0, 2.0}}, Kind2DPhase), 0x849);
  FakePool mixed = Pool({"s0.img", "d.pha"});
  Run(mixed, kPhaseSpatial90);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Spatial Phase Shift");
  EXPECT_EQ(mixed.selected, std::vector<int>{1});
}

// --- Speckle phase shifting --------------------------------------------------------------

// A speckle scene of 24 x 24 pixels: a random speckle phase psi and
// modulation b per pixel on the mean 128; a deformed state adds the known
// phase difference Delta + 0.5 j for object j.
struct SpeckleScene {
  static constexpr int kSide = 24;
  std::vector<double> psi, b;
  SpeckleScene() {
    std::mt19937_64 engine(4711);
    for (int i = 0; i < kSide * kSide; ++i) {
      psi.push_back(2 * kPi * static_cast<double>(engine() >> 11) * 0x1p-53);
      b.push_back(40.0 + 80.0 * static_cast<double>(engine() >> 11) * 0x1p-53);
    }
  }
  static double Delta(int j, int x, int y) { return 0.08 * x + 0.05 * y + 0.5 * j; }
  // The frame with the shift; object j deformed (j < 0: undeformed).
  ByteField Frame(double shift, int j) const {
    ByteField f(kSide, kSide, false);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const int i = y * kSide + x;
        const double change = j >= 0 ? Delta(j, x, y) : 0.0;
        f[y][x] =
            static_cast<unsigned char>(std::lround(128 + b[i] * std::cos(psi[i] + change + shift)));
      }
    return f;
  }
};

// The circular mean of (result - expected) over the valid pixels.
double MeanError(const DoubleField& phase, const std::function<double(int, int)>& expected) {
  double sn = 0, cs = 0;
  for (int y = 0; y < phase.Height(); ++y)
    for (int x = 0; x < phase.Width(); ++x)
      if (std::isfinite(phase[y][x])) {
        sn += std::sin(phase[y][x] - expected(x, y));
        cs += std::cos(phase[y][x] - expected(x, y));
      }
  return std::atan2(sn, cs);
}

// The speckle frames dialog: no thresholds, and for kCmdPhaseShiftSpeckle4Plus1Frame the layout.
formscript::Action SpeckleFrames(int layout = -1) {
  return [layout](Form& f) {
    EXPECT_EQ(f.Title(), "Phase Shifting for Speckle Interferometry");
    f.Type(PhaseVisibility, "0");
    f.Type(PhaseImaxImin, "0");
    if (layout >= 0) f.Select(PhaseFilePoolMode, layout);
    f.Press(1);
  };
}
// The filter options: the method's index, the mean of 5 x 5, the layout.
formscript::Action FilterOptions(int methodIndex, int layout) {
  return [methodIndex, layout](Form& f) {
    if (f.State(DifferenceMethod).enabled) f.Select(DifferenceMethod, methodIndex);
    f.Select(DifferenceFilterMode, 0);
    f.Select(DifferenceWidth, 1);
    f.Select(DifferenceHeight, 1);
    f.Type(DifferenceRepeats, "1");
    f.Type(DifferenceIterations, "1");
    f.Select(DifferenceFilePoolMode, layout);
    f.Press(1);
  };
}

class SpeckleBatchTest : public BatchPhaseTest {
 protected:
  void SetUp() override {
    BatchPhaseTest::SetUp();
    PHOD = PhaseOfDifferenceRecord();
  }
  // Writes the frames as k0.img, k1.img, ... in order.
  FakePool FramePool(const std::vector<ByteField>& frames) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const std::string name = "k" + std::to_string(i) + ".img";
      WriteData(dir.File(name), frames[i], FileCode::BinaryImage);
      files.push_back(name);
    }
    return Pool(files);
  }
  // The core on the given frames with a clear mask.
  DoubleField Core(const SpeckleSettings& settings, std::vector<ByteField> frames, bool subtract) {
    ByteArray mask = fieldtest::ClearMask(SpeckleScene::kSide, SpeckleScene::kSide);
    frames.resize(8);
    return SpecklePhase(settings, frames.data(), subtract, &mask, false, InvalidValuePositive, 0.0,
                        0, nullptr);
  }
  SpeckleScene scene;
};

TEST_F(SpeckleBatchTest, FourPlusOneEvaluatesEachObjectAgainstTheReferenceFrames) {
  std::vector<ByteField> references;
  for (int k = 0; k < 4; ++k) references.push_back(scene.Frame(k * kPi / 2, -1));
  SpeckleSettings settings;
  settings.command = kPhaseSpeckle4Plus1Frame;
  for (int layout : {0, 1}) {
    SCOPED_TRACE(layout);
    headless::Reset();
    // Layout 0: the references first, then two objects; layout 1 the other way.
    std::vector<ByteField> frames;
    if (layout == 1)
      for (int j = 0; j < 2; ++j) frames.push_back(scene.Frame(0.0, j));
    for (const ByteField& r : references) frames.push_back(r.Copy());
    if (layout == 0)
      for (int j = 0; j < 2; ++j) frames.push_back(scene.Frame(0.0, j));
    FakePool pool = FramePool(frames);
    const int counter = ResultPoolCounter;
    Script script;
    script.Then(BinaryFiles).Then(SpeckleFrames(layout));
    Run(pool, kPhaseSpeckle4Plus1Frame);
    ASSERT_EQ(pool.resultPools.size(), 1u);
    EXPECT_EQ(pool.resultNames[0], dir.File("PSI-SPECKLE-M2P" + std::to_string(counter) + ".fpl"));
    const std::vector<std::string> expected =
        layout == 0 ? std::vector<std::string>{"k4PSI.m2p", "k5PSI.m2p"}
                    : std::vector<std::string>{"k0PSI.m2p", "k1PSI.m2p"};
    EXPECT_EQ(Names(pool.resultPools[0]), expected);
    for (int j = 0; j < 2; ++j) {
      SCOPED_TRACE(j);
      const DoubleField phase = ReadField(dir.File(pool.resultPools[0][j].name.CStr()));
      std::vector<ByteField> set;
      for (const ByteField& r : references) set.push_back(r.Copy());
      set.push_back(scene.Frame(0.0, j));
      EXPECT_TRUE(fieldtest::SameBits(phase, Core(settings, std::move(set), true)));
      EXPECT_LT(
          std::fabs(MeanError(phase, [j](int x, int y) { return SpeckleScene::Delta(j, x, y); })),
          0.05);
    }
    // One object per run: the progress goes by the runs.
    EXPECT_EQ(Percents(), (std::vector<int>{0, 50, 100}));
    const std::string object = dir.File(layout == 0 ? "k5.img" : "k1.img");
    EXPECT_NE(headless::ProtocolText().find("\n  Adding File: \"" + object + "\""),
              std::string::npos);
  }
}

TEST_F(SpeckleBatchTest, PhaseOfDifferenceFiltersEachObjectsDifferences) {
  // Method kCmdPhaseShiftThreeFrame90: three stepped frames of the undeformed state at the top,
  // then two deformed objects.
  std::vector<ByteField> frames;
  for (int k = 0; k < 3; ++k) frames.push_back(scene.Frame(k * kPi / 2, -1));
  for (int j = 0; j < 2; ++j) frames.push_back(scene.Frame(0.0, j));
  FakePool pool = FramePool(frames);
  Script script;
  script.Then(FilterOptions(0, 0)).Then(BinaryFiles).Then(SpeckleFrames());
  Run(pool, kPhaseSpeckleOfDifference);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"k3PSI.m2p", "k4PSI.m2p"}));
  SpeckleSettings settings;
  settings.command = kPhaseSpeckleOfDifference;
  settings.method = kPhaseThreeFrame90;
  settings.kernel = FilterKernel(5, 5);
  settings.kernel.SetAll(1.0);
  settings.kernel.SetFactors(1.0, 25.0);
  for (int j = 0; j < 2; ++j) {
    SCOPED_TRACE(j);
    const std::string name = pool.resultPools[0][j].name.CStr();
    const DoubleField phase = ReadField(dir.File(name));
    std::vector<ByteField> set;
    for (int k = 0; k < 3; ++k) set.push_back(frames[static_cast<std::size_t>(k)].Copy());
    set.push_back(frames[static_cast<std::size_t>(3 + j)].Copy());
    EXPECT_TRUE(fieldtest::SameBits(phase, Core(settings, std::move(set), true)));
    // The stepped frames against the object: the method's offset plus Delta.
    EXPECT_LT(
        std::fabs(MeanError(
            phase, [j](int x, int y) { return -3 * kPi / 4 + SpeckleScene::Delta(j, x, y); })),
        0.1);
    // The filter's border is masked; the second object's mask file holds
    // only its own marks.
    ByteArray own = fieldtest::ClearMask(SpeckleScene::kSide, SpeckleScene::kSide);
    {
      std::vector<ByteField> again;
      for (int k = 0; k < 3; ++k) again.push_back(frames[static_cast<std::size_t>(k)].Copy());
      again.push_back(frames[static_cast<std::size_t>(3 + j)].Copy());
      again.resize(8);
      SpecklePhase(settings, again.data(), true, &own, false, InvalidValuePositive, 0.0, 0,
                   nullptr);
    }
    EXPECT_EQ(MaskBytes(MaskFileOf(name)), MaskBytes(own));
  }
}

TEST_F(SpeckleBatchTest, SubtractionFringeGroupsLeaveTheRestAlone) {
  // Layout 2 with the four-frame method of kCmdPhaseShiftSpeckle4Frame: nine files, two groups.
  std::vector<ByteField> frames;
  for (int i = 0; i < 9; ++i) frames.push_back(scene.Frame(i * 0.3, i % 2));
  FakePool pool = FramePool(frames);
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Filter Options for Reference Phase Field");
    EXPECT_FALSE(f.State(DifferenceMethod).enabled);
    FilterOptions(0, 2)(f);
  });
  script.Then(BinaryFiles).Then(SpeckleFrames());
  Run(pool, kPhaseSpeckleSubtractionFringes);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"k0PSI.m2p", "k4PSI.m2p"}));
  EXPECT_EQ(Percents(), (std::vector<int>{0, 50, 100}));
  EXPECT_EQ(headless::ProtocolText().find("k8.img"), std::string::npos);
  SpeckleSettings settings;
  settings.command = kPhaseSpeckleSubtractionFringes;
  settings.kernel = FilterKernel(5, 5);
  settings.kernel.SetAll(1.0);
  settings.kernel.SetFactors(1.0, 25.0);
  std::vector<ByteField> group;
  for (int k = 4; k < 8; ++k) group.push_back(frames[static_cast<std::size_t>(k)].Copy());
  EXPECT_TRUE(fieldtest::SameBits(ReadField(dir.File("k4PSI.m2p")),
                                  Core(settings, std::move(group), false)));
}

TEST_F(SpeckleBatchTest, RefusalsAndAMethodTheFilterCannotTake) {
  std::vector<ByteField> four;
  for (int k = 0; k < 4; ++k) four.push_back(scene.Frame(k * kPi / 2, -1));
  FakePool tooFew = FramePool(four);
  {
    Script script;  // kCmdPhaseShiftSpeckle4Plus1Frame asks nothing before its pool tests
    Run(tooFew, kPhaseSpeckle4Plus1Frame);
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].text, "Not Enough Files in Filepool for Phase-Shift");
    EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Phase-Shift");
  }
  // A file of another size in layout 0: named and marked.
  headless::Reset();
  WriteData(dir.File("small.img"), fieldtest::Filled(8, 8, 100), FileCode::BinaryImage);
  FakePool mixed = Pool({"k0.img", "k1.img", "k2.img", "k3.img", "small.img"});
  {
    Script script;
    Run(mixed, kPhaseSpeckle4Plus1Frame);
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: ");
    EXPECT_EQ(headless::Messages()[0].text,
              "Selected Operation cannot be Applied to all Files in Filepool.\nThe 1st Invalid "
              "File is  \"small.img\".\nSize Does not Match to Other Files in Pool");
    EXPECT_EQ(mixed.selected, std::vector<int>{4});
  }
  // Cancel in the filter options: nothing else is asked or written.
  headless::Reset();
  {
    Script script;
    script.Then([](Form& f) { f.Press(4); });
    Run(tooFew, kPhaseSpeckleOfDifference);
    EXPECT_TRUE(headless::Messages().empty());
    EXPECT_TRUE(tooFew.resultPools.empty());
  }
  // The six-frame method with nonlinearity correction cannot be filtered:
  // every run is invalid, its mask file still written.
  headless::Reset();
  std::vector<ByteField> seven;
  for (int k = 0; k < 7; ++k) seven.push_back(scene.Frame(k * kPi / 3, k == 6 ? 0 : -1));
  FakePool sixPlusObject = FramePool(seven);
  {
    Script script;
    script.Then(FilterOptions(6, 0)).Then(BinaryFiles).Then(SpeckleFrames());
    Run(sixPlusObject, kPhaseSpeckleOfDifference);
    const std::string& protocol = headless::ProtocolText();
    EXPECT_NE(protocol.find("\n mode error\n  Invalid 2D-Data \"" + dir.File("k6PSI.m2p") +
                            "\"\n  Created Mask: \"" + dir.File("k6PSI.msk") + "\""),
              std::string::npos)
        << protocol;
    EXPECT_TRUE(sixPlusObject.resultPools.empty());
  }
}

}  // namespace
