// The tomographic input without a display: the angles of projections added
// from files or by a click, a file that does not load, sorting by name,
// the summary line, the question before a convolution on uneven angles, and
// the names rebased when the input is saved into another folder and read
// back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/DoubleField.h"
#include "data/Services.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"
#include "documents/TomoInputModel.h"

namespace {

// A projection file of n samples, all value, in the folder.
std::string WriteProjection(const std::string& path, int n, double value,
                            std::uint32_t kind = Kind1DProjection) {
  DoubleArray data(value, n);
  data.SetKind(kind);
  FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr) << path;
  EXPECT_TRUE(data.Write(file, FileCode::Binary, nullptr));
  std::fclose(file);
  return path;
}

// An input of projections named after their angles.
TomoData InputAt(const std::vector<double>& angles) {
  TomoData data;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    DoubleArray values(1.0, 5);
    InsertProjection(data, static_cast<int>(i), values,
                     ("/f/" + std::to_string(angles[i])).c_str(), "/f", angles[i]);
  }
  return data;
}

std::vector<double> Angles(const TomoData& data) {
  std::vector<double> angles;
  for (int i = 0; i < data.GetUsedCount(); ++i) angles.push_back(data.Projections()[i].angle);
  return angles;
}

std::vector<std::string> Names(const TomoData& data) { return StoredNames(data); }

class TomoInputModelTest : public testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  std::string File(const std::string& name) const { return dir_.File(name); }
  testfiles::TempDir dir_;
};

TEST_F(TomoInputModelTest, AddedFilesShareTheGapTheyGoInto) {
  const std::vector<std::string> three = {WriteProjection(File("a.pjn"), 11, 1),
                                          WriteProjection(File("b.pjn"), 11, 2),
                                          WriteProjection(File("c.pjn"), 11, 3)};
  // Three files into an empty input: 0, 60, 120, named relative to the
  // input's folder.
  TomoData data;
  EXPECT_EQ(AddProjectionFiles(data, three, TomoInsertPosition(0, -1), dir_.Path().c_str()), 3);
  EXPECT_EQ(Angles(data), (std::vector<double>{0, 60, 120}));
  EXPECT_EQ(Names(data), (std::vector<std::string>{"a.pjn", "b.pjn", "c.pjn"}));
  EXPECT_EQ(data.Projections()[2].data[0], 3.0);

  // Two files before the 90 degree entry of 0, 90: 30 and 60.
  TomoData two = InputAt({0, 90});
  const int before = TomoInsertPosition(2, 1);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(AddProjectionFiles(two, {three[0], three[1]}, before, dir_.Path().c_str()), 2);
  EXPECT_EQ(Angles(two), (std::vector<double>{0, 30, 60, 90}));

  // One file appended to 0, 90: halfway to 180.
  TomoData appended = InputAt({0, 90});
  EXPECT_EQ(AddProjectionFiles(appended, {three[2]}, TomoInsertPosition(2, -1), "/"), 1);
  EXPECT_EQ(Angles(appended), (std::vector<double>{0, 90, 135}));
  EXPECT_EQ(Names(appended)[2], three[2].substr(1)) << "relative to the root";

  // At the front of 40, 90: the gap from 0 to 40.
  TomoData front = InputAt({40, 90});
  EXPECT_EQ(AddProjectionFiles(front, three, TomoInsertPosition(2, 0), "/"), 3);
  EXPECT_EQ(Angles(front), (std::vector<double>{10, 20, 30, 40, 90}));
}

TEST_F(TomoInputModelTest, AFileThatDoesNotLoadIsNeverInserted) {
  const std::string good = WriteProjection(File("good.pjn"), 7, 1);
  // The tag and header of 1D data promise 7 values; 2 follow.
  const std::string truncated = WriteProjection(File("short.pjn"), 7, 1);
  {
    FILE* file = std::fopen(truncated.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    ASSERT_EQ(::truncate(truncated.c_str(), size - 5 * 8), 0);
  }
  DoubleField field(3, 3, true);
  FILE* file = std::fopen(File("f.bin").c_str(), "wb");
  ASSERT_TRUE(field.Write(file, FileCode::Binary, "%g"));
  std::fclose(file);
  const std::string good2 = WriteProjection(File("abel.abl"), 7, 2, Kind1DAbelIntegral);

  TomoData data;
  EXPECT_EQ(AddProjectionFiles(data, {truncated, File("f.bin"), good, File("gone.pjn"), good2}, 0,
                               dir_.Path().c_str()),
            2);
  // The step stays that of five names; the files added take its first two
  // angles, and every projection is a tomographic projection.
  EXPECT_EQ(Names(data), (std::vector<std::string>{"good.pjn", "abel.abl"}));
  EXPECT_EQ(Angles(data), (std::vector<double>{0, 36}));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(data.Projections()[i].data.Length(), 7);
    EXPECT_EQ(data.Projections()[i].data.Kind(), Kind1DProjection);
  }
  EXPECT_EQ(data.GetUsedCount(), 2) << "no empty projection left behind";
}

TEST_F(TomoInputModelTest, ClickedProjectionsSplitTheGapTheyGoInto) {
  struct Case {
    std::vector<double> angles;
    int lastSelected;
    double angle;
  };
  const Case cases[] = {
      {{}, -1, 0},
      {{0, 90}, -1, 180},  // the mean of 90 and the free 360, at most 180
      {{0, 150}, -1, 180},  // the mean of 150 and 360, at most 180
      {{0, 90}, 1, 45},
      {{20, 90}, 0, 0},
  };
  for (const Case& c : cases) {
    TomoData data = InputAt(c.angles);
    const int position = TomoInsertPosition(data.GetUsedCount(), c.lastSelected);
    EXPECT_EQ(ClickedProjectionAngle(data, position), c.angle) << c.angles.size();
    DoubleArray values(4.0, 3);
    ASSERT_TRUE(InsertProjection(data, position, values, "/w/clicked.pjn", "/w", c.angle));
    EXPECT_TRUE(values.IsEmpty()) << "taken over";
    EXPECT_EQ(data.Projections()[position].name.CStr(), std::string("clicked.pjn"));
  }
  TomoData data;
  DoubleArray empty;
  EXPECT_FALSE(InsertProjection(data, 0, empty, "/x", "/", 0));
  EXPECT_EQ(data.GetUsedCount(), 0);
}

TEST_F(TomoInputModelTest, SortingByNameSpreadsTheAngles) {
  TomoData data;
  const std::pair<const char*, double> entries[] = {{"c", 10}, {"a", 20}, {"b", 30}};
  for (int i = 0; i < 3; ++i) {
    DoubleArray values(1.0, 3);
    InsertProjection(data, i, values, entries[i].first, "", entries[i].second);
  }
  data.SpreadAnglesEvenly();
  EXPECT_EQ(Names(data), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Angles(data), (std::vector<double>{0, 60, 120}));
}

TEST_F(TomoInputModelTest, SummaryLine) {
  tomoProjection one;
  one.angle = 33.3333333;
  one.data = DoubleArray(0.0, 101);
  EXPECT_EQ(TomoSummaryLine(4, 1, &one), " 4 File(s):   1 selected   33.333\xC2\xB0   101 points");
  EXPECT_EQ(TomoSummaryLine(4, 2, nullptr),
            " 4 File(s):   2 selected" + std::string(30, ' '));
  EXPECT_EQ(TomoSummaryLine(0, 0, nullptr), " 0 File(s):   0 selected" + std::string(30, ' '));
}

TEST_F(TomoInputModelTest, UnevenAnglesAreQuestionedOnce) {
  EXPECT_TRUE(AnglesEquidistant(InputAt({0, 60, 120})));
  EXPECT_TRUE(AnglesEquidistant(InputAt({0, 60.0000005, 120})));
  EXPECT_FALSE(AnglesEquidistant(InputAt({0, 60, 121})));
  EXPECT_FALSE(AnglesEquidistant(InputAt({0, 70, 120})));

  headless::QueueMessageAnswer(AnswerYes);
  EXPECT_TRUE(ConfirmAngles(nullptr, InputAt({0, 60, 121})));
  ASSERT_EQ(headless::Messages().size(), 1u) << "one question, not one per angle";
  EXPECT_EQ(headless::Messages()[0].title, "Convolution");
  EXPECT_EQ(headless::Messages()[0].text,
            "The Angles are not Equidistant. Should the Calculation Still Proceed?");
  EXPECT_EQ(headless::Messages()[0].type, MessageQuestionYesNo);
  headless::Reset();
  headless::QueueMessageAnswer(AnswerNo);
  EXPECT_FALSE(ConfirmAngles(nullptr, InputAt({0, 50, 100, 179})));
  EXPECT_EQ(headless::Messages().size(), 1u);
  headless::Reset();
  EXPECT_TRUE(ConfirmAngles(nullptr, InputAt({0, 45, 90, 135})));
  EXPECT_TRUE(headless::Messages().empty());
}

TEST_F(TomoInputModelTest, SavedIntoAnotherFolderTheNamesFollowAndReadBack) {
  // The input lives in in/, its projections in in/p/ and data/.
  for (const char* folder : {"in", "in/p", "data", "out", "out/deep"})
    ASSERT_EQ(::mkdir(File(folder).c_str(), 0755), 0);
  const std::string first = WriteProjection(File("in/p/one.pjn"), 5, 1);
  const std::string second = WriteProjection(File("data/two.pjn"), 5, 2);
  const std::string inFolder = File("in");
  TomoData data;
  ASSERT_EQ(AddProjectionFiles(data, {first, second}, 0, inFolder.c_str()), 2);
  EXPECT_EQ(Names(data), (std::vector<std::string>{"p/one.pjn", "../data/two.pjn"}));

  // Saved into out/deep: rebased, written, read back and resolved there.
  const std::string outFolder = File("out/deep");
  const std::vector<std::string> before = StoredNames(data);
  EXPECT_TRUE(RebaseProjectionNames(data, inFolder.c_str(), outFolder.c_str()));
  EXPECT_EQ(Names(data), (std::vector<std::string>{"../../in/p/one.pjn", "../../data/two.pjn"}));
  const std::string tom = outFolder + "/set.tom";
  ASSERT_TRUE(data.Save(tom.c_str()));
  NewString name = NewString::Copy(tom.c_str());
  TomoData read(&name);
  ASSERT_EQ(read.GetUsedCount(), 2);
  EXPECT_EQ(Names(read), Names(data));
  EXPECT_EQ(ProjectionFileName(read.Projections()[0].name.CStr(), outFolder.c_str()).CStr(), first);
  EXPECT_EQ(ProjectionFileName(read.Projections()[1].name.CStr(), outFolder.c_str()).CStr(),
            second);

  // A failed save gives the old names back; the same folder changes nothing.
  RestoreNames(data, before);
  EXPECT_EQ(Names(data), before);
  EXPECT_FALSE(RebaseProjectionNames(data, inFolder.c_str(), inFolder.c_str()));
  EXPECT_EQ(Names(data), before);
}

TEST_F(TomoInputModelTest, InterpolatedProjectionsAreWrittenBesideTheInput) {
  TomoData data = InputAt({0, 60, 120});
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 5; ++k) data.Projections()[i].data[k] = 10 * i + k;
  TomoData interpolated = data.Interpolate(6);
  ASSERT_EQ(interpolated.GetUsedCount(), 6);
  std::string error;
  ASSERT_TRUE(WriteProjectionFiles(interpolated, dir_.Path().c_str(), &error)) << error;
  for (int i = 0; i < 6; ++i) {
    const tomoProjection& p = interpolated.Projections()[i];
    NewString file = ProjectionFileName(p.name.CStr(), dir_.Path().c_str());
    char expected[32];
    std::snprintf(expected, sizeof expected, "/interpolated%04d.pjn", i);
    EXPECT_EQ(file.CStr(), dir_.Path() + expected);
    DoubleArray read(&file, nullptr);
    ASSERT_EQ(read.Length(), 5) << i;
    EXPECT_EQ(read.Kind(), Kind1DProjection);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(read[k], p.data[k]);
  }
  // A folder that cannot take the files: false with the reason.
  EXPECT_FALSE(WriteProjectionFiles(interpolated, File("missing").c_str(), &error));
  EXPECT_NE(error.find("interpolated0000.pjn"), std::string::npos) << error;
}

}  // namespace
