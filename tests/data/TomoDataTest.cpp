/*
 * Tests TomoData, a list of angled 1D projections with a title, and its .tom file format. The
 * helpers build projections with known values, pack them into a data set in argument order, and
 * write or read them through temporary files. The tests cover the used count, the minimum length,
 * moves, the central projection field and the evenly spread angles. For the files they cover the
 * round trip in both angle forms, byte-swapped binary angles, title and name limits and line ends,
 * and refused files that leave the data set as it was. They also cover Load, the file-info probe
 * and Save. One test switches the headless byte-swap preferences around single writes and reads.
 */
#include "data/TomoData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/Numbers.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/ReaderAgreement.h"
#include "support/TestFiles.h"

namespace {

using fieldtest::S;
using testfiles::TempDir;

// Builds an array of v's length, copies the values in and tags it Kind1DProjection, the kind
// ExpectSameProjections requires of read-back data.
DoubleArray Values(const std::vector<double>& v) {
  DoubleArray a(static_cast<int>(v.size()), false);
  std::copy(v.begin(), v.end(), a.Data());
  a.SetKind(Kind1DProjection);
  return a;
}

// A projection of the given length whose values are start, start + 1, ...
tomoProjection Projection(double angle, const char* name, int length, double start = 0.0) {
  tomoProjection p;
  p.angle = angle;
  p.name = NewString::CopyOrNull(name);
  std::vector<double> v(length);
  // Each value has a fractional part of 0.125, which is exact in binary, so expected grids can be
  // written as literals. For example, start 100 and i = 1 give 101.125.
  for (int i = 0; i < length; ++i) v[i] = start + i + 0.125;
  p.data = Values(v);
  return p;
}

// Assigns the projections to entries 0, 1, 2, … with a fold expression, forwarding each one. A
// null title leaves the title unset, and such a set reads back with an empty title.
template <class... Projections>
TomoData Data(const char* title, Projections&&... projections) {
  tEntry<tomoProjection> list;
  int i = 0;
  ((list.At(i++) = std::forward<Projections>(projections)), ...);
  TomoData data(list);
  if (title) data.SetTitle(title);
  return data;
}

// Passes TomoData::Write as the body that testfiles::WriteFile runs on the opened file.
bool WriteTo(const std::string& path, const TomoData& data, TomoAngleForm form) {
  return testfiles::WriteFile(path, [&](FILE* f) { return data.Write(f, form); });
}

// Opens in binary mode so value blocks and binary angles come back byte for byte. If the file
// cannot be opened, it returns false before data is touched.
bool ReadFrom(const std::string& path, TomoData& data, TomoAngleForm form) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const bool ok = data.Read(f, form);
  std::fclose(f);
  return ok;
}

// Asserts equal counts first so the loop never indexes past b. Angles are compared by bit pattern,
// so -0.0 against 0.0, or a one-ulp difference, fails where == would not.
void ExpectSameProjections(const TomoData& a, const TomoData& b) {
  ASSERT_EQ(a.GetUsedCount(), b.GetUsedCount());
  for (int i = 0; i < a.GetUsedCount(); ++i) {
    const tomoProjection& p = a.Projections()[i];
    const tomoProjection& q = b.Projections()[i];
    EXPECT_EQ(fieldtest::Bits(p.angle), fieldtest::Bits(q.angle)) << i;
    EXPECT_EQ(S(p.name), S(q.name)) << i;
    EXPECT_EQ(fieldtest::Values(p.data), fieldtest::Values(q.data)) << i;
    EXPECT_EQ(q.data.Kind(), Kind1DProjection);
  }
}

// --- The list and the data set ------------------------------------------------

TEST(TomoData, UsedProjectionsAndMinimumLength) {
  // An empty set is not OK and has minimum length 0. A default projection carries the angle 360.
  TomoData empty;
  EXPECT_FALSE(empty.IsOk());
  EXPECT_EQ(empty.GetMinimumLength(), 0);
  EXPECT_EQ(tomoProjection().angle, 360.0);

  // Lengths 7, 5 and 9 give a minimum length of 5.
  TomoData data = Data("t", Projection(0, "a", 7), Projection(10, "b", 5), Projection(20, "c", 9));
  EXPECT_TRUE(data.IsOk());
  EXPECT_EQ(data.GetUsedCount(), 3);
  EXPECT_EQ(data.GetMinimumLength(), 5);
  // Free entries after the last used one do not count; one between used
  // ones does, with length 0, so the set is no longer OK.
  data.Projections().At(5);
  // Growing the list with At(5) leaves the used count at 3.
  EXPECT_EQ(data.GetUsedCount(), 3);
  // Inserting a free entry at index 1 shifts b and c down. The used count becomes 4 and the
  // minimum length 0.
  data.Projections().Insert(1);
  EXPECT_EQ(data.GetUsedCount(), 4);
  EXPECT_EQ(data.GetMinimumLength(), 0);
  EXPECT_FALSE(data.IsOk());
  // No save filter is offered for a set that is not OK.
  EXPECT_EQ(TomographicInputSaveFilter(data), nullptr);
}

TEST(TomoData, MovesLeaveTheSourceEmpty) {
  TomoData a = Data("title", Projection(0, "a", 3));
  // Move construction leaves the source with no projections and a null title.
  TomoData b(std::move(a));
  EXPECT_EQ(a.GetUsedCount(), 0);
  EXPECT_TRUE(a.Title().IsNull());
  EXPECT_EQ(S(b.Title()), "title");
  TomoData c;
  // TakeFrom empties b the same way.
  c.TakeFrom(b);
  EXPECT_EQ(b.GetUsedCount(), 0);
  EXPECT_EQ(c.GetUsedCount(), 1);
  tEntry<tomoProjection> list;
  list.At(0) = Projection(5, "x", 3);
  // Adopting takes the list's entries, leaving it empty, and leaves the title empty.
  c.AdoptProjections(list);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(S(c.Title()), "");
  EXPECT_EQ(S(c.Projections()[0].name), "x");
  // Clear drops the projections, and the title reads back as empty.
  c.Clear();
  EXPECT_EQ(c.GetUsedCount(), 0);
  EXPECT_EQ(S(c.Title()), "");
}

TEST(TomoData, ProjectionFieldHoldsTheCentralValues) {
  const TomoData data = Data(nullptr, Projection(0, "a", 7, 0), Projection(1, "b", 5, 100), Projection(2, "c", 8, 200));
  // Asks for 5 samples from each of 3 projections. Every row is taken from the middle of its
  // projection, as the comment below works out.
  const DoubleField f = data.GetProjectionField(5, 3);
  ASSERT_TRUE(f.IsOk());
  // Starts at (7 - 5) / 2 = 1, 0 and (8 - 5) / 2 = 1.
  EXPECT_EQ(fieldtest::Values(f), (fieldtest::Grid{{1.125, 2.125, 3.125, 4.125, 5.125},
                                                   {100.125, 101.125, 102.125, 103.125, 104.125},
                                                   {201.125, 202.125, 203.125, 204.125, 205.125}}));
  // The request is refused for a width of 6, above the shortest length 5, for 4 rows from 3
  // projections, and for a width of 0.
  EXPECT_FALSE(data.GetProjectionField(6, 3).IsOk());
  EXPECT_FALSE(data.GetProjectionField(5, 4).IsOk());
  EXPECT_FALSE(data.GetProjectionField(0, 1).IsOk());
}

TEST(TomoData, SpreadAnglesEvenlySortsByName) {
  TomoData data = Data(nullptr, Projection(50, "b", 3), Projection(7, "c", 3), Projection(90, "a", 3));
  // The names sort to a, b, c, and the angles become i · 180 / 3, that is 0, 60 and 120, whatever
  // they were before.
  data.SpreadAnglesEvenly();
  const char* names[] = {"a", "b", "c"};
  const double angles[] = {0.0, 60.0, 120.0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(S(data.Projections()[i].name), names[i]);
    EXPECT_EQ(data.Projections()[i].angle, angles[i]);
  }
}

// --- Files ---------------------------------------------------------------------

TEST(TomoDataFile, RoundTripKeepsLengthsNamesAnglesAndTitle) {
  // Lengths 101, 99 and 103: the header holds the minimum 99 and the count
  // 3, every block its own length. Angles that "%.16g" carries exactly are
  // written as such; 180/7 needs a 17th digit, which is written too.
  TempDir dir;
  // The second projection has an empty name, and its block must still read back with the right
  // angle and length. The starts of -50 and 1e6 give negative and large values.
  const TomoData data =
      Data("Three Projections", Projection(0.1, "first.pjn", 101, -50), Projection(180.0 / 7, "", 99, 3),
            Projection(-12.5, "/data/x.pjn", 103, 1e6));
  // The same data set goes through both angle forms, each time overwriting the same path.
  for (TomoAngleForm form : {TomoAngleForm::Text, TomoAngleForm::Binary}) {
    const std::string path = dir.File("a.tom");
    ASSERT_TRUE(WriteTo(path, data, form));
    TomoData back;
    ASSERT_TRUE(ReadFrom(path, back, form));
    EXPECT_EQ(S(back.Title()), "Three Projections");
    ExpectSameProjections(data, back);
    EXPECT_EQ(back.Projections()[0].data.Length(), 101);
    EXPECT_EQ(back.Projections()[1].data.Length(), 99);
    EXPECT_EQ(back.Projections()[2].data.Length(), 103);
    const std::string text = testfiles::ReadText(path);
    // rfind with position 0 is a prefix test. It checks for the header, then the title, then all
    // three name lines (the empty one included) before any angle.
    EXPECT_EQ(text.rfind("to 99 3\nThree Projections\nfirst.pjn\n\n/data/x.pjn\n", 0), 0u);
    // In the text form each angle line is followed by a line holding a space and the length. The
    // binary form must contain none of these angle lines.
    const bool hasTextAngles = text.find("\n0.1\n 101\n") != std::string::npos &&
                               text.find("25.714285714285715\n 99\n") != std::string::npos &&
                               text.find("-12.5\n 103\n") != std::string::npos;
    EXPECT_EQ(hasTextAngles, form == TomoAngleForm::Text);
  }
}

TEST(TomoDataFile, BinaryAnglesFollowTheBytePreferences) {
  // The compatibility form: 8 bytes instead of each angle line, byte
  // reversed when the preference asks for it; the rest of the file is
  // unchanged.
  TempDir dir;
  // One projection named "p" with angle 33.25 keeps the three files easy to compare.
  const TomoData data = Data("T", Projection(33.25, "p", 3));
  ASSERT_TRUE(WriteTo(dir.File("text.tom"), data, TomoAngleForm::Text));
  ASSERT_TRUE(WriteTo(dir.File("plain.tom"), data, TomoAngleForm::Binary));
  // The swap preference is on only for the write of swapped.tom and is turned off again straight
  // after.
  headless::SetSwapBytesOnSave(true);
  ASSERT_TRUE(WriteTo(dir.File("swapped.tom"), data, TomoAngleForm::Binary));
  headless::SetSwapBytesOnSave(false);
  const std::string text = testfiles::ReadText(dir.File("text.tom"));
  const std::string plain = testfiles::ReadText(dir.File("plain.tom"));
  const std::string swapped = testfiles::ReadText(dir.File("swapped.tom"));
  const std::string head = "to 3 1\nT\np\n";
  double angle = 33.25;
  // "33.25\n" is 6 characters. The binary form replaces it with the 8 raw bytes of the double in
  // host order.
  EXPECT_EQ(text.substr(0, head.size() + 6), head + "33.25\n");
  EXPECT_EQ(plain.substr(0, head.size() + 8), head + std::string(reinterpret_cast<char*>(&angle), 8));
  angle = fieldtest::Swapped(angle);
  EXPECT_EQ(swapped.substr(0, head.size() + 8), head + std::string(reinterpret_cast<char*>(&angle), 8));
  // After the angle, the binary file's bytes equal the text file's bytes.
  EXPECT_EQ(plain.substr(head.size() + 8), text.substr(head.size() + 6));
  TomoData back;
  // The read preference is set so the byte-reversed angle decodes back to 33.25.
  headless::SetSwapBytesOnRead(true);
  ASSERT_TRUE(ReadFrom(dir.File("swapped.tom"), back, TomoAngleForm::Binary));
  EXPECT_EQ(back.Projections()[0].angle, 33.25);
}

TEST(TomoDataFile, TitlesNamesAndLineEnds) {
  TempDir dir;
  const std::string path = dir.File("t.tom");
  {
    // A title of exactly 1024 characters is read back whole; a longer one is
    // written cut to 1024. The first name line is still the first name.
    for (int length : {1024, 1500}) {
      // Both the 1024 and the 1500 character titles must come back as exactly 1024 x's.
      const std::string title(length, 'x');
      ASSERT_TRUE(WriteTo(path, Data(title.c_str(), Projection(1, "n1", 3)), TomoAngleForm::Text));
      TomoData back;
      ASSERT_TRUE(ReadFrom(path, back, TomoAngleForm::Text));
      EXPECT_EQ(S(back.Title()), std::string(1024, 'x'));
      EXPECT_EQ(S(back.Projections()[0].name), "n1");
    }
  }
  {
    // Backslashes in names become slashes.
    ASSERT_TRUE(WriteTo(path, Data(nullptr, Projection(1, "C:\\data\\p.pjn", 3)), TomoAngleForm::Text));
    TomoData back;
    ASSERT_TRUE(ReadFrom(path, back, TomoAngleForm::Text));
    EXPECT_EQ(S(back.Projections()[0].name), "C:/data/p.pjn");
    EXPECT_EQ(S(back.Title()), "");
  }
  {
    // Carriage returns before the line feeds stay in the title and names.
    double values[2] = {1.5, 2.5};
    // A file written by hand with CRLF line ends: the header, title, name and angle lines end in
    // "\r\n". It then holds the length line and the 16 raw bytes of two doubles.
    std::string file = "to 2 1\r\nTitle\r\nname\r\n45\r\n 2\n";
    file.append(reinterpret_cast<char*>(values), sizeof values);
    testfiles::WriteText(path, file);
    TomoData back;
    ASSERT_TRUE(ReadFrom(path, back, TomoAngleForm::Text));
    EXPECT_EQ(S(back.Title()), "Title\r");
    EXPECT_EQ(S(back.Projections()[0].name), "name\r");
    // The angle line "45\r" still parses as 45.
    EXPECT_EQ(back.Projections()[0].angle, 45.0);
    EXPECT_EQ(fieldtest::Values(back.Projections()[0].data), (std::vector<double>{1.5, 2.5}));
  }
}

// A valid file with the given header line, two projections of length 2.
std::string FileWithHeader(const std::string& header) {
  // For example, the header " 2 2" gives "to 2 2\ntitle\na\nb\n10\n 2\n", 16 value bytes, then
  // "20\n 2\n" and 16 more bytes.
  double values[2] = {1.0, 2.0};
  std::string file = "to" + header + "\ntitle\na\nb\n10\n 2\n";
  file.append(reinterpret_cast<char*>(values), sizeof values);
  file += "20\n 2\n";
  file.append(reinterpret_cast<char*>(values), sizeof values);
  return file;
}

TEST(TomoDataFile, RefusesBadFilesAndKeepsTheDataSet) {
  TempDir dir;
  const std::string path = dir.File("bad.tom");
  // This unmodified file, 2 projections of 2 values, must be accepted; it is the base for the tag
  // case and the truncations.
  const std::string good = FileWithHeader(" 2 2");
  struct Case {
    const char* what;
    std::string bytes;
  };
  // 2049 characters, one more than the longest accepted name.
  const std::string longName(2049, 'n');
  // Each case differs from a valid file in one respect, named by its what text.
  const Case cases[] = {
      {"another tag", "TO" + good.substr(2)},
      {"a count of 0", FileWithHeader(" 2 0")},
      {"a negative count", FileWithHeader(" 2 -2")},
      {"one number", FileWithHeader(" 2")},
      {"a count beyond what the file holds", FileWithHeader(" 2 1000")},
      {"the largest count", FileWithHeader(" 2 2147483647")},
      {"a name over 2048 characters", "to 2 1\nt\n" + longName + "\n1\n 2\n" + std::string(16, '\0')},
      {"an angle that is no number", "to 2 1\nt\na\nabc\n 2\n" + std::string(16, '\0')},
      {"an angle that is not finite", "to 2 1\nt\na\ninf\n 2\n" + std::string(16, '\0')},
      {"a projection of length 0", "to 2 1\nt\na\n1\n 0\n" + std::string(16, '\0')},
      {"a projection longer than the file", "to 2 1\nt\na\n1\n 3\n" + std::string(16, '\0')},
  };
  // The reference the refused reads are compared with. Each case reads into a fresh copy, because
  // a refused read must leave the title and projections untouched.
  const TomoData original = Data("kept", Projection(5, "keep", 3));
  for (const Case& c : cases) {
    testfiles::WriteText(path, c.bytes);
    TomoData data = Data("kept", Projection(5, "keep", 3));
    EXPECT_FALSE(ReadFrom(path, data, TomoAngleForm::Text)) << c.what;
    EXPECT_EQ(S(data.Title()), "kept") << c.what;
    ExpectSameProjections(original, data);
  }
  // Every truncation of a good file is refused.
  for (std::size_t n = 0; n < good.size(); ++n) {
    // Every prefix, from 0 bytes up to one byte short of the whole file.
    testfiles::WriteText(path, good.substr(0, n));
    TomoData data = Data("kept", Projection(5, "keep", 3));
    EXPECT_FALSE(ReadFrom(path, data, TomoAngleForm::Text)) << "cut at " << n;
    EXPECT_EQ(S(data.Title()), "kept");
  }
  testfiles::WriteText(path, good);
  TomoData data;
  EXPECT_TRUE(ReadFrom(path, data, TomoAngleForm::Text));
  EXPECT_EQ(data.GetUsedCount(), 2);
  // A header whose first number is 0 is accepted by the reader.
  testfiles::WriteText(path, FileWithHeader(" 0 2"));
  EXPECT_TRUE(ReadFrom(path, data, TomoAngleForm::Text));
}

TEST(TomoDataFile, LoadClearsTheNameOfARefusedFile) {
  TempDir dir;
  const std::string good = dir.File("good.tom");
  const std::string bad = dir.File("bad.tom");
  testfiles::WriteText(good, FileWithHeader(" 2 2"));
  testfiles::WriteText(bad, FileWithHeader(" 2 0"));
  NewString name = NewString::Copy(good.c_str());
  // Constructing with a name pointer loads that file; the good file gives 2 projections.
  TomoData data(&name);
  EXPECT_EQ(data.GetUsedCount(), 2);
  EXPECT_EQ(S(name), good);
  name = NewString::Copy(bad.c_str());
  // A refused file sets the name to null but keeps the projections loaded before.
  EXPECT_FALSE(data.Load(&name));
  EXPECT_TRUE(name.IsNull());
  EXPECT_EQ(data.GetUsedCount(), 2);  // unchanged
  // A file that cannot be opened clears the projections and keeps the name.
  name = NewString::Copy(dir.File("missing.tom").c_str());
  EXPECT_FALSE(data.Load(&name));
  EXPECT_EQ(data.GetUsedCount(), 0);
  EXPECT_EQ(S(name), dir.File("missing.tom"));
}

// The probe that the file pool takes a tomographic input by answers for
// exactly the files that load, with the sizes they load with: the length of
// the shortest projection (not the header's first number, which the loader
// never used) and the number of projections.
TEST(TomoDataFile, FileInfoTakesExactlyTheFilesThatLoad) {
  TempDir dir;
  const std::string path = dir.File("i.tom");
  // Eight zero bytes hold one double of value 0.0 in a value block.
  const std::string eight(8, '\0');
  // A crafted file: 80,000 projections announced, empty names, then 1 MiB
  // of nothing that reads as an angle.
  std::string announced = "to 1 80000\n\n" + std::string(80000, '\n');
  // Pads the crafted file with 'x' to exactly 1 << 20 = 1,048,576 bytes.
  announced += std::string((1 << 20) - announced.size(), 'x');
  const struct {
    const char* what;
    std::string bytes;
    // The expected length and count; 0 and 0 mean the file is refused.
    int length, count;  // 0, 0: refused
  } cases[] = {
      {"a good file", FileWithHeader(" 2 2"), 2, 2},
      {"a first number of 0", FileWithHeader(" 0 2"), 2, 2},
      {"a first number above the shortest", "to 3 1\nt\na\n0\n 1\n" + eight, 1, 1},
      {"the largest first number", FileWithHeader(" 900000032 2"), 2, 2},
      {"projections of 3 and 1 values",
       "to 1 2\nt\na\nb\n0\n 3\n" + eight + eight + eight + "90\n 1\n" + eight, 1, 2},
      {"a count beyond what the file holds", FileWithHeader(" 2 1000"), 0, 0},
      {"a projection longer than the file", "to 2 1\nt\na\n1\n 3\n" + eight + eight, 0, 0},
      {"an angle that is no number", "to 2 1\nt\na\nabc\n 2\n" + eight + eight, 0, 0},
      {"a name over 2048 characters", "to 2 1\nt\n" + std::string(2049, 'n') + "\n1\n 2\n" +
                                          eight + eight, 0, 0},
      {"80000 announced projections of no values", announced, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testfiles::WriteText(path, c.bytes);
    // The -1 starting values show whether the probe writes both outputs, which it must do even on
    // refusal.
    int length = -1, count = -1;
    EXPECT_EQ(ReadTomoDataFileInfo(path.c_str(), &length, &count),
              c.count > 0 ? FileCode::TomoInputFile : 0u);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(agreement::Tomo(path), "");
  }
  // A file cut anywhere loads nowhere, and the probe says so.
  const std::string good = FileWithHeader(" 2 2");
  for (std::size_t n = 0; n < good.size(); ++n) {
    testfiles::WriteText(path, good.substr(0, n));
    int length = -1, count = -1;
    EXPECT_EQ(ReadTomoDataFileInfo(path.c_str(), &length, &count), 0u) << "cut at " << n;
    EXPECT_EQ(agreement::Tomo(path), "") << "cut at " << n;
  }
  int length = -1, count = -1;
  // A null path is refused and still sets both outputs to 0.
  EXPECT_EQ(ReadTomoDataFileInfo(nullptr, &length, &count), 0u);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(count, 0);
}

TEST(TomoDataFile, WriteRefusesDataThatIsNotOk) {
  TempDir dir;
  TomoData data = Data(nullptr, Projection(1, "a", 3), Projection(2, "b", 3));
  // The free entry at index 1 makes the set not OK, so Write must fail.
  data.Projections().Insert(1);  // a free entry between used ones
  EXPECT_FALSE(WriteTo(dir.File("x.tom"), data, TomoAngleForm::Text));
  // An empty set with a null FILE is refused too.
  EXPECT_FALSE(TomoData().Write(nullptr, TomoAngleForm::Text));
}

TEST(TomoDataFile, SaveNeverLosesTheOldFile) {
  TempDir dir;
  const std::string path = dir.File("s.tom");
  const TomoData data = Data("saved", Projection(1, "a", 5));
  std::string error;
  // Save reports a failure through the error string, which the assertion prints.
  ASSERT_TRUE(data.Save(path.c_str(), &error)) << error;
  TomoData back;
  ASSERT_TRUE(ReadFrom(path, back, TomoAngleForm::Text));
  ExpectSameProjections(data, back);
  const std::string before = testfiles::ReadText(path);
  TomoData broken = Data(nullptr, Projection(1, "a", 5), Projection(2, "b", 5));
  // A free entry between used ones makes this set not OK.
  broken.Projections().Insert(1);
  // The failed Save must fill in an error and leave the file's bytes as they were before.
  EXPECT_FALSE(broken.Save(path.c_str(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(testfiles::ReadText(path), before);
}

}  // namespace
