/*
 * Checks the path and name helpers: relative and absolute conversion, splitting a name into
 * folder, base and extension, numbered file names, file lists built from a selection answer or a
 * pattern, and discrete lines between two points. Text results come back as NewString and are
 * turned into std::string by S for comparison. In the cases, "<null>" marks a missing result, as
 * opposed to an empty one. The file-list tests build a temporary folder in SetUp, including a
 * hidden file, a name with ".." inside it and a subfolder with a picture extension. The line tests
 * compare BresenhamLine with the ideal line through random end points and at the edges of the int
 * range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/Paths.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

using fieldtest::S;

namespace {

// The shared leading folders are dropped, and each remaining base component adds one "../". For
// example, "/data/run1/img.pic" from "/data/work" shares "/data", leaves "work", and gives
// "../run1/img.pic". A null argument on either side gives an empty result.
TEST(Paths, RelativePaths) {
  const struct {
    const char* path;
    const char* base;
    const char* relative;
  } cases[] = {
      {"/data/run1/img.pic", "/data/work", "../run1/img.pic"},
      {"/data/work/a.pic", "/data/work", "a.pic"},
      {"/data/work/a.pic", "/data/work/", "a.pic"},
      {"/data/work/sub/a.pic", "/data/work", "sub/a.pic"},
      {"/other/a.pic", "/data/work", "../../other/a.pic"},
      {"/data/Work/a.pic", "/data/work", "../Work/a.pic"},  // names compare case-sensitively
      {"/data/a..b.dat", "/data/x", "../a..b.dat"},
      {"/data/work", "/data/work", ""},
      {"/a.pic", "/", "a.pic"},
      {"a.pic", "/data", "a.pic"},  // only one of them absolute: unchanged
      {"/data/a.pic", "work", "/data/a.pic"},
      {"", "/data", ""},
      {"/data/a.pic", nullptr, ""},
      {nullptr, "/data", ""},
  };
  // A null path or base is printed as "null" in the failure message.
  for (const auto& c : cases)
    EXPECT_EQ(S(MakeRelativePath(c.path, c.base)), c.relative)
        << (c.path ? c.path : "null") << " from " << (c.base ? c.base : "null");
}

// Only whole ".." components climb a level, and climbing stops at "/". Backslashes are accepted as
// separators here, although the name-splitting helpers below treat '\' as an ordinary character.
TEST(Paths, AbsolutePathsCountWholeUpLevelComponentsAndStopAtTheRoot) {
  const struct {
    const char* path;
    const char* base;
    const char* absolute;
  } cases[] = {
      {"../run1/img.pic", "/data/work", "/data/run1/img.pic"},
      {"a.pic", "/w", "/w/a.pic"},
      {"a.pic", "/w/", "/w/a.pic"},
      {"a..b.dat", "/data/work", "/data/work/a..b.dat"},  // dots inside a name climb nothing
      {"../a..b.dat", "/data/work", "/data/a..b.dat"},
      {"sub..x/..y/f", "/d", "/d/sub..x/..y/f"},
      {"../../../../x.pic", "/data/work", "/x.pic"},  // never above the root
      {"../x.pic", "/", "/x.pic"},
      {"x", "/", "/x"},
      {"./sub/x", "/d", "/d/sub/x"},
      {"sub/../x", "/d", "/d/x"},
      {"..\\run1\\img.pic", "/data/work", "/data/run1/img.pic"},  // written on another system
      {"/abs/x.pic", "/data", "/abs/x.pic"},
      {"", "/data", ""},
      {"a.pic", "", ""},
      {"a.pic", nullptr, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(S(MakeAbsolutePath(c.path, c.base)), c.absolute) << c.path << " in " << c.base;
}

// Converting to relative and back returns the original path for every pair, including a base
// deeper than the path. "/x.pic" from the six-level base needs six "../" and then "x.pic".
TEST(Paths, RelativeAndAbsoluteAreInverse) {
  const char* paths[] = {"/data/run1/img.pic", "/data/work/a..b.dat", "/x.pic",
                         "/data/work/deep/er/f", "/other/place/f.dat"};
  const char* bases[] = {"/data/work", "/data", "/", "/data/work/deep/er/still/deeper"};
  for (const char* path : paths)
    for (const char* base : bases) {
      const NewString relative = MakeRelativePath(path, base);
      EXPECT_EQ(S(MakeAbsolutePath(relative.Get(), base)), path) << path << " from " << base;
    }
}

// The extension is searched for only in the last component. "/a.b/c" has none, which gives
// "<null>", while "name." has an empty one. The directory of a file at the root keeps the "/".
TEST(Paths, NameParts) {
  const struct {
    const char* path;
    const char* stripped;
    const char* extension;
    const char* directory;
    const char* baseName;
  } cases[] = {
      {"/a.b/c", "/a.b/c", "<null>", "/a.b", "c"},
      {"c.pic", "c", "pic", "", "c.pic"},
      {"/data/a..b.dat", "/data/a..b", "dat", "/data", "a..b.dat"},
      {"/data/run.1/img", "/data/run.1/img", "<null>", "/data/run.1", "img"},
      {"/data/img.tar.gz", "/data/img.tar", "gz", "/data", "img.tar.gz"},
      {"name.", "name", "", "", "name."},
      {"/x.dat", "/x", "dat", "/", "x.dat"},
      {"/", "/", "<null>", "/", ""},
      {"/data/", "/data/", "<null>", "/data", ""},
      {"a\\b.dat", "a\\b", "dat", "", "a\\b.dat"},  // '\' is a name character here
      {"", "", "<null>", "", ""},
      {nullptr, "", "<null>", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "null");
    EXPECT_EQ(S(StripExtension(c.path)), c.stripped);
    EXPECT_EQ(S(GetExtension(c.path)), c.extension);
    EXPECT_EQ(S(GetDirectory(c.path)), c.directory);
    EXPECT_EQ(S(GetBaseName(c.path)), c.baseName);
  }
}

// The leading '.' of the new extension is optional. An empty or null extension leaves the name
// unchanged, and a null name gives just ".pha".
TEST(Paths, ReplaceExtensionAndMakeFileName) {
  EXPECT_EQ(S(ReplaceExtension("x.dat", ".pha")), "x.pha");
  EXPECT_EQ(S(ReplaceExtension("x.dat", "pha")), "x.pha");
  EXPECT_EQ(S(ReplaceExtension("x.dat", "")), "x.dat");
  EXPECT_EQ(S(ReplaceExtension("x.dat", nullptr)), "x.dat");
  EXPECT_EQ(S(ReplaceExtension("/d.d/x", "pha")), "/d.d/x.pha");
  EXPECT_EQ(S(ReplaceExtension(nullptr, "pha")), ".pha");

  // A separator is added only when the folder does not already end in one. An empty or null folder
  // gives the bare name.
  EXPECT_EQ(S(MakeFileName("/d/", "f", "pic")), "/d/f.pic");
  EXPECT_EQ(S(MakeFileName("/d", "f", nullptr)), "/d/f");
  EXPECT_EQ(S(MakeFileName("/", "a", "dat")), "/a.dat");
  EXPECT_EQ(S(MakeFileName("", "f.x", nullptr)), "f.x");
  EXPECT_EQ(S(MakeFileName(nullptr, "f", "")), "f.");  // an empty extension leaves the '.'
  // The folder of a name and its base name make the name again.
  for (const char* path : {"/data/a..b.dat", "/x.dat", "/a.b/c"})
    EXPECT_EQ(S(MakeFileName(GetDirectory(path).Get(), GetBaseName(path).Get(), nullptr)), path);
}

// At most one trailing '/' is removed, and the root "/" is kept. The result is true whenever the
// text is not empty or null, even if nothing was removed.
TEST(Paths, InPlaceEdits) {
  const struct {
    const char* before;
    const char* after;
  } strips[] = {{"/d/", "/d"}, {"/d", "/d"}, {"/d//", "/d/"}, {"/", "/"}, {"a\\", "a\\"}};
  for (const auto& c : strips) {
    std::string text = c.before;
    EXPECT_TRUE(StripTrailingSeparator(text.data()));
    EXPECT_STREQ(text.c_str(), c.after);
  }
  char empty[] = "";
  EXPECT_FALSE(StripTrailingSeparator(empty));
  EXPECT_FALSE(StripTrailingSeparator(nullptr));

  char list[] = ",a,b,,c,";
  // The return value is the number of characters removed: ",a,b,,c," holds five commas.
  EXPECT_EQ(RemoveChar(list, ','), 5);
  EXPECT_STREQ(list, "abc");
  char none[] = "abc";
  EXPECT_EQ(RemoveChar(none, 'x'), 0);
  EXPECT_STREQ(none, "abc");
  EXPECT_EQ(RemoveChar(nullptr, 'x'), 0);
}

// The number is the run of digits ending the base name before its extension. Leading zeros are
// dropped, digits in folders are ignored, and a value above 2147483647 gives -1.
TEST(NumberedNames, TrailingNumbers) {
  const struct {
    const char* path;
    int number;
  } cases[] = {{"img0123.pic", 123},
               {"a7", 7},
               {"42", 42},
               {"img.pic", -1},
               {"/d1/img.pic", -1},
               {"/data/a..b7.dat", 7},
               {"x2147483647", 2147483647},
               {"x2147483648.dat", -1},
               {"", -1},
               {nullptr, -1}};
  for (const auto& c : cases) EXPECT_EQ(GetTrailingNumber(c.path), c.number) << c.path;
}

// The digits are counted up as text and keep their width unless a carry needs one more digit. That
// is why twenty nines do not overflow. A name without trailing digits gives an empty result.
TEST(NumberedNames, NextNumberedName) {
  const struct {
    const char* path;
    const char* next;
  } cases[] = {
      {"run9.dat", "run10.dat"},
      {"/data/img09.pic", "/data/img10.pic"},
      {"img99", "img100"},
      {"img0099.pic", "img0100.pic"},
      {"/d.1/a..b0.dat", "/d.1/a..b1.dat"},
      {"x99999999999999999999.dat", "x100000000000000000000.dat"},  // no overflow
      {"run.dat", ""},
      {"/d1/run.dat", ""},
      {nullptr, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(S(NextNumberedFileName(c.path)), c.next) << c.path;
}

// Without overwrite, the number is appended, padded to the given digits, and refused if it is
// longer than that. With overwrite, the number replaces the last characters of the base name,
// keeping the existing digit width: "img12" with 3 gives "img03". It is refused when the base name
// is too short to hold it.
TEST(NumberedNames, NumberedFileName) {
  const struct {
    const char* path;
    int number;
    int digits;
    bool overwrite;
    const char* result;
  } cases[] = {
      {"img.pic", 5, 3, false, "img005.pic"},
      {"img.pic", 12345, 3, false, "<null>"},
      {"img.pic", 123, 3, false, "img123.pic"},
      {"img.pic", 5, 0, false, "img5.pic"},
      {"/data/img", 5, 2, false, "/data/img05."},  // no extension: a trailing '.'
      {"img0123.pic", 7, 3, true, "img0007.pic"},
      {"/d/img12.pic", 3, 0, true, "/d/img03.pic"},
      {"/data/abcde.pic", 12345, 0, true, "/data/12345.pic"},
      // A number longer than the name would run into the folder or before
      // the text: refused.
      {"/data/ab.pic", 12345, 0, true, "<null>"},
      {"7.pic", 123, 0, true, "<null>"},
      {"", 1, 0, true, "<null>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(S(NumberedFileName(c.path, c.number, c.digits, c.overwrite)), c.result)
        << c.path << " " << c.number;
}

// Only the elements below GetUsedCount are collected, so the spare unused elements of a list do
// not show up.
std::vector<std::string> Used(tEntry<NewString>& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.GetUsedCount(); ++i) names.push_back(S(list[i]));
  return names;
}

class FileListTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.dat", "a.pic", "c.pic", ".hidden.pic", "a..b.dat"})
      testfiles::WriteText(dir_.File(name), "x");
    // A folder whose name looks like a picture checks that folders are left out of the file lists.
    std::filesystem::create_directory(dir_.File("sub.pic"));
    testfiles::WriteText(dir_.File("sub.pic/inner.pic"), "x");
  }
  testfiles::TempDir dir_;
};

TEST_F(FileListTest, SplitFileSelectionOfOneFile) {
  NewString folder;
  const std::string file = dir_.File("a.pic");
  // A single existing absolute file gives one entry. The list still has room for at least 100, and
  // the folder output receives the file's directory.
  tEntry<NewString> list = SplitFileSelection(file.c_str(), &folder);
  EXPECT_EQ(Used(list), std::vector<std::string>{file});
  EXPECT_GE(list.Count(), 100);
  EXPECT_EQ(S(folder), dir_.Path());

  NewString untouched = NewString::Copy("keep");
  // A missing file gives no entries and does not touch the folder output. A relative name is
  // refused in the same way.
  tEntry<NewString> missing = SplitFileSelection(dir_.File("missing.pic").c_str(), &untouched);
  EXPECT_EQ(missing.GetUsedCount(), 0);
  EXPECT_EQ(S(untouched), "keep");
  tEntry<NewString> relative = SplitFileSelection("a.pic", nullptr);
  EXPECT_EQ(relative.GetUsedCount(), 0);

  tEntry<NewString> none = SplitFileSelection(nullptr, nullptr);
  EXPECT_EQ(none.Count(), 0);
}

TEST_F(FileListTest, SplitFileSelectionOfAFolderAndNames) {
  // The selection answer is the folder followed by names, each after a NUL, and ended by an empty
  // name. Missing names and folders are dropped, and the rest keep their order.
  std::string answer = dir_.Path();
  for (const char* name : {"a.pic", "missing.pic", "a..b.dat", "sub.pic"})
    answer += std::string(1, '\0') + name;
  answer += std::string(2, '\0');
  NewString folder;
  tEntry<NewString> list = SplitFileSelection(answer.c_str(), &folder);
  EXPECT_EQ(Used(list), (std::vector<std::string>{dir_.File("a.pic"), dir_.File("a..b.dat")}));
  EXPECT_EQ(S(folder), dir_.Path());
}

TEST_F(FileListTest, LongSelectionsGrowTheList) {
  std::string answer = dir_.Path();
  std::vector<std::string> expected;
  // 125 names are more than the initial room of 100, so this checks that the list grows to hold
  // them all.
  for (int i = 0; i < 125; ++i) {
    const std::string name = "f" + std::to_string(i) + ".dat";
    testfiles::WriteText(dir_.File(name), "x");
    answer += std::string(1, '\0') + name;
    expected.push_back(dir_.File(name));
  }
  answer += std::string(2, '\0');
  tEntry<NewString> list = SplitFileSelection(answer.c_str(), nullptr);
  EXPECT_EQ(Used(list), expected);
  EXPECT_GE(list.Count(), 125);
}

TEST_F(FileListTest, FindFilesOfAFolderAndOfPatterns) {
  std::string folder = dir_.Path() + "/";
  // The text must be writable, because the trailing separator is removed from the caller's own
  // buffer.
  tEntry<NewString> all = FindFiles(folder.data());
  EXPECT_STREQ(folder.c_str(), dir_.Path().c_str());  // the separator left the caller's text
  // Results are sorted bytewise: "a..b.dat" comes before "a.pic" because '.' sorts below 'p'.
  // Hidden files and the folder are left out.
  EXPECT_EQ(Used(all), (std::vector<std::string>{dir_.File("a..b.dat"), dir_.File("a.pic"),
                                                 dir_.File("b.dat"), dir_.File("c.pic")}));
  EXPECT_GE(all.Count(), 100);

  std::string pictures = dir_.File("*.pic");
  tEntry<NewString> pics = FindFiles(pictures.data());
  EXPECT_EQ(Used(pics), (std::vector<std::string>{dir_.File("a.pic"), dir_.File("c.pic")}));

  std::string single = dir_.File("?.dat");
  tEntry<NewString> one = FindFiles(single.data());
  EXPECT_EQ(Used(one), std::vector<std::string>{dir_.File("b.dat")});

  // Hidden files appear only when the pattern itself begins with '.'.
  std::string hidden = dir_.File(".*");
  tEntry<NewString> dot = FindFiles(hidden.data());
  EXPECT_EQ(Used(dot), std::vector<std::string>{dir_.File(".hidden.pic")});

  std::string missing = dir_.File("nothing");
  EXPECT_EQ(FindFiles(missing.data()).GetUsedCount(), 0);
  std::string relative = "*.pic";
  // A relative pattern finds nothing. A null pattern gives a list with no elements at all.
  EXPECT_EQ(FindFiles(relative.data()).GetUsedCount(), 0);
  EXPECT_EQ(FindFiles(nullptr).Count(), 0);
}

std::vector<std::pair<int, int>> Points(const txVector<point>& line) {
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < line.count; ++i) v.emplace_back(line.data[i].x, line.data[i].y);
  return v;
}

using PointList = std::vector<std::pair<int, int>>;

TEST(DiscreteLines, KnownLines) {
  // Both end points are included, and the walk may run in either direction along each axis.
  EXPECT_EQ(Points(BresenhamLine(0, 0, 3, 1)), (PointList{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
  EXPECT_EQ(Points(BresenhamLine(2, 2, 2, 2)), (PointList{{2, 2}}));
  EXPECT_EQ(Points(BresenhamLine(0, 0, -2, -2)), (PointList{{0, 0}, {-1, -1}, {-2, -2}}));
  EXPECT_EQ(Points(BresenhamLine(0, 0, 1, 3)), (PointList{{0, 0}, {0, 1}, {1, 2}, {1, 3}}));
  EXPECT_EQ(Points(BresenhamLine(5, 1, 2, 1)), (PointList{{5, 1}, {4, 1}, {3, 1}, {2, 1}}));
}

TEST(DiscreteLines, EveryPointLiesNextToTheIdealLine) {
  // A fixed seed keeps the 500 random lines the same on every run.
  std::srand(7);
  for (int trial = 0; trial < 500; ++trial) {
    const int x1 = std::rand() % 61 - 30, y1 = std::rand() % 61 - 30;
    const int x2 = std::rand() % 61 - 30, y2 = std::rand() % 61 - 30;
    const txVector<point> line = BresenhamLine(x1, y1, x2, y2);
    const int dx = x2 - x1, dy = y2 - y1;
    // One point per step along the longer axis, plus the start point.
    const int n = std::max(std::abs(dx), std::abs(dy)) + 1;
    ASSERT_EQ(line.count, n);
    EXPECT_EQ(line.data[0].x, x1);
    EXPECT_EQ(line.data[0].y, y1);
    EXPECT_EQ(line.data[n - 1].x, x2);
    EXPECT_EQ(line.data[n - 1].y, y2);
    for (int i = 0; i < n; ++i) {
      // Along the longer axis one step per point; across it, at most half a
      // pixel from the exact line.
      const double t = n == 1 ? 0.0 : static_cast<double>(i) / (n - 1);
      EXPECT_LE(std::fabs(line.data[i].x - (x1 + t * dx)), 0.5 + 1e-9);
      EXPECT_LE(std::fabs(line.data[i].y - (y1 + t * dy)), 0.5 + 1e-9);
    }
  }
}

TEST(DiscreteLines, StepsTakeEveryNthPoint) {
  // A step of k keeps every (|k| + 1)th point from the start, and the sign of k is ignored. The
  // end point is kept only when it falls on that stride: 0..9 in strides of 4 ends at 8.
  EXPECT_EQ(Points(BresenhamLineStep(0, 0, 9, 0, 2)), (PointList{{0, 0}, {3, 0}, {6, 0}, {9, 0}}));
  EXPECT_EQ(Points(BresenhamLineStep(0, 0, 9, 0, -2)), Points(BresenhamLineStep(0, 0, 9, 0, 2)));
  EXPECT_EQ(Points(BresenhamLineStep(0, 0, 0, 9, 3)), (PointList{{0, 0}, {0, 4}, {0, 8}}));
  EXPECT_EQ(Points(BresenhamLineStep(0, 0, 3, 1, 0)), Points(BresenhamLine(0, 0, 3, 1)));
  // A step of the int extremes keeps only the start point, including -2147483648, whose absolute
  // value does not fit in an int.
  EXPECT_EQ(BresenhamLineStep(0, 0, 5, 5, 2147483647).count, 1);
  EXPECT_EQ(BresenhamLineStep(0, 0, 5, 5, -2147483647 - 1).count, 1);
}

TEST(DiscreteLines, EndsAtTheEdgeOfTheIntRange) {
  // Lines that end at 2147483647 or start at -2147483648 are drawn without overflowing the
  // coordinates.
  EXPECT_EQ(Points(BresenhamLine(2147483647 - 3, 0, 2147483647, 1)),
            (PointList{{2147483644, 0}, {2147483645, 0}, {2147483646, 1}, {2147483647, 1}}));
  EXPECT_EQ(Points(BresenhamLine(0, -2147483647 - 1, 0, -2147483647 + 1)),
            (PointList{{0, -2147483647 - 1}, {0, -2147483647}, {0, -2147483647 + 1}}));
}

TEST(DiscreteLines, AbsurdLengthsAreRefused) {
  // This line would need 2^32 points, more than an int count can hold, so it comes back empty.
  EXPECT_EQ(BresenhamLine(-2147483647 - 1, 0, 2147483647, 0).count, 0);
}

}  // namespace
