// Every reader that is handed a file name reads regular files only: a FIFO
// would block the open until something writes to it (the program would hang
// for good), a device may never end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/FileTypes.h"
#include "data/FilterKernel.h"
#include "data/ImageFiles.h"
#include "data/OwnedTypes.h"
#include "data/Palette.h"
#include "recon/Hooks.h"
#include "support/HeadlessServices.h"
#include "support/ReaderAgreement.h"
#include "support/TestFiles.h"

namespace {

// The exact message a checked open shows when it refuses a path that is not a regular file; the
// FIFO test compares the single headless message with it, and the message's title with the path.
constexpr char kRefusal[] = "Cannot Open the Specified File: Not a Regular File.";

// A regular file passes IsRegularFile and reads. A FIFO, a folder, a device, a missing path and an
// empty name are each refused by IsRegularFile, OpenRegularFileForReading and FilePtr alike.
TEST(RegularFiles, OnlyRegularFilesOpenForReading) {
  testfiles::TempDir dir;
  const std::string regular = dir.File("a.dat");
  testfiles::WriteText(regular, "1d");
  const std::string fifo = dir.File("pipe");
  // The assert stops the test if no FIFO can be made, since the FIFO case below depends on it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  EXPECT_TRUE(IsRegularFile(regular.c_str()));
  FilePtr file(regular.c_str(), "rb");
  ASSERT_NE(file.Get(), nullptr);
  EXPECT_EQ(std::fgetc(file.Get()), '1');  // reads normally (blocking again)

  struct Case {
    const char* what;
    std::string path;
  } cases[] = {{"FIFO", fifo},         {"folder", dir.Path()},    {"device", "/dev/zero"},
               {"missing", dir.File("missing")}, {"empty name", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(IsRegularFile(c.path.c_str()));
    EXPECT_EQ(OpenRegularFileForReading(c.path.c_str()), nullptr);
    // FilePtr built from a name keeps the same rule: Get() is null for every one of these paths.
    EXPECT_EQ(FilePtr(c.path.c_str(), "rb").Get(), nullptr);
  }
  // A null name can't sit in a std::string case, so it is checked here; both helpers must answer
  // "not regular" for it.
  EXPECT_EQ(OpenRegularFileForReading(nullptr), nullptr);
  EXPECT_FALSE(IsRegularFile(nullptr));
}

// One reader called by name; true when it claims to have read something.
struct Reader {
  const char* name;
  bool checkedOpen;  // goes through OpenFileCheck, which tells the user
  // Takes the path and returns the reader's success; the FIFO test runs it on its own thread so a
  // blocking open can be timed.
  std::function<bool(const std::string&)> read;
};

// Object readers get the path as a NewString copy and plain functions get the C string. Each
// lambda turns the reader's own success signal into a bool: IsOk, a non-empty kernel, a true
// return, non-null rows or a non-zero file code.
std::vector<Reader> ByNameReaders() {
  auto named = [](const std::string& path) { return NewString::Copy(path.c_str()); };
  return {
      {"ByteField", true,
       [=](const std::string& p) {
         NewString n = named(p);
         return ByteField(n).IsOk();
       }},
      {"DoubleArray", true,
       [=](const std::string& p) {
         NewString n = named(p);
         return DoubleArray(&n, nullptr).IsOk();
       }},
      {"DoubleField", true,
       [=](const std::string& p) {
         NewString n = named(p);
         return DoubleField(&n, nullptr).IsOk();
       }},
      {"mask", true,
       [=](const std::string& p) {
         NewString n = named(p);
         return ByteArray(&n, nullptr).IsOk();
       }},
      {"kernel", true,
       [=](const std::string& p) {
         NewString n = named(p);
         // Here an empty kernel stands for a failed read.
         return !FilterKernel(&n).IsEmpty();
       }},
      {"palette", true,
       [=](const std::string& p) {
         NewString n = named(p);
         Palette palette;
         return ReadPaletteFile(palette, &n);
       }},
      {"line centres", true,
       [=](const std::string& p) {
         NewString n = named(p);
         return Hooks(&n, nullptr).IsOk();
       }},
      {"ReadBmpFile", true,
       [](const std::string& p) {
         int w, h;
         bool grey;
         Palette palette;
         unsigned char** rows = ReadBmpFile(p.c_str(), &w, &h, &grey, &palette);
         // The result is taken before freeing, so the answer does not depend on what tFreeMatrix
         // leaves in rows.
         const bool read = rows != nullptr;
         tFreeMatrix(&rows);
         return read;
       }},
      {"ReadXpmFile", false,
       [](const std::string& p) {
         int w, h;
         bool grey;
         Palette palette;
         unsigned char** rows = ReadXpmFile(p.c_str(), &w, &h, &grey, &palette);
         const bool read = rows != nullptr;
         tFreeMatrix(&rows);
         return read;
       }},
      {"ReadImageFileInfo", true,
       [](const std::string& p) {
         int w, h;
         // The info readers return a FileTypeCode, where non-zero means the header was recognised.
         return ReadImageFileInfo(p.c_str(), &w, &h) != 0;
       }},
      {"ReadDoubleArrayFileInfo", true,
       [](const std::string& p) {
         int n;
         return ReadDoubleArrayFileInfo(p.c_str(), &n) != 0;
       }},
      {"ReadDoubleFieldFileInfo", true,
       [](const std::string& p) {
         int w, h;
         return ReadDoubleFieldFileInfo(p.c_str(), &w, &h) != 0;
       }},
      {"ReadMaskFileInfo", true,
       [](const std::string& p) {
         int n;
         return ReadMaskFileInfo(p.c_str(), &n) != 0;
       }},
      {"ProbeBmpFile", false,
       [](const std::string& p) {
         int w, h;
         return ProbeBmpFile(p.c_str(), &w, &h) != 0;
       }},
      {"ProbeB16File", false,
       [](const std::string& p) {
         int w, h;
         return ProbeB16File(p.c_str(), &w, &h) != 0;
       }},
      {"ReadFileIdByName", false,
       [](const std::string& p) { return ReadFileIdByName(p.c_str()) != 0; }},
      {"ReadImageFileIdByName", false,
       [](const std::string& p) { return ReadImageFileIdByName(p.c_str()) != 0; }},
  };
}

// Every by-name reader must return false on a FIFO within 20 seconds. Readers with checkedOpen
// must leave exactly one message, and the others none.
TEST(RegularFiles, EveryReaderByNameRefusesAFifoAtOnce) {
  testfiles::TempDir dir;
  const std::string fifo = dir.File("pipe.dat");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const Reader& reader : ByNameReaders()) {
    SCOPED_TRACE(reader.name);
    // Clears the previous reader's messages, so the count below belongs to this reader alone.
    headless::Reset();
    // std::launch::async forces a separate thread, so a reader stuck in open can be timed out
    // instead of stopping the whole run.
    auto result = std::async(std::launch::async, reader.read, fifo);
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "the reader hangs on the FIFO";
      // Let it go: a writer that closes at once ends its wait.
      const int fd = ::open(fifo.c_str(), O_WRONLY);
      if (fd >= 0) ::close(fd);
    }
    // get() waits for the thread. After the writer above has opened and closed, a hung reader
    // returns, so the run goes on and the hang is recorded as a failure.
    EXPECT_FALSE(result.get());
    if (reader.checkedOpen) {
      EXPECT_EQ(headless::Messages().size(), 1u);
      if (!headless::Messages().empty()) {
        EXPECT_EQ(headless::Messages()[0].text, kRefusal);
        // The title is the path exactly as it was handed to the reader.
        EXPECT_EQ(headless::Messages()[0].title, fifo);
      }
    } else {
      // Readers that don't go through OpenFileCheck must refuse without telling the user.
      EXPECT_TRUE(headless::Messages().empty());
    }
  }
}

// The info readers read a header as the loaders read it: text files with
// any line ends, the number format on the header line or the next one.
TEST(InfoReaders, AcceptWhatTheLoadersLoad) {
  testfiles::TempDir dir;
  const std::string path = dir.File("a.dat");
  const struct {
    const char* what;
    const char* text;
    FileTypeCode code;  // what the info reader of the kind says; 0 refused
    // Expected sizes in a and b; the second stays 0 for one-dimensional data and for refused
    // files.
    int sizes[2];
    // Whether any of the three loaders below accepts the text. For example, "1D 40 %g\r1 2\r"
    // declares 40 values with too few characters, so code, sizes and loads are all 0 or false.
    bool loads;
  } cases[] = {
      {"1D, CR line ends", "1D 3 %g\r1\r2\r3\r", 0x8A, {3, 0}, true},
      {"1D, CR LF line ends", "AB 3\r\n1 2 3\r\n", 0x1008A, {3, 0}, true},
      {"1D, LF line ends", "PJ 2 %.3f\n1\n2\n", 0x808A, {2, 0}, true},
      {"2D, CR line ends", "2D 2 2\r1 2\r3 4\r", 0x4A, {2, 2}, true},
      {"2D, format on the next line", "PH 2 1\r%.3f\r1 2\r", 0x84A, {2, 1}, true},
      {"image, CR line ends", "IG 2 2 %d\r1 2\r3 4\r", 0x12, {2, 2}, true},
      {"1D, fewer characters than values", "1D 40 %g\r1 2\r", 0, {0, 0}, false},
      {"2D, fewer characters than values", "2D 100 100\r1 2 3", 0, {0, 0}, false},
      {"image, side beyond the limit", "IG 30001 1\r1\r", 0, {0, 0}, false},
      {"binary 1D without a line feed", "1d 1\r12345678", 0, {0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testfiles::WriteText(path, c.text);
    EXPECT_EQ(agreement::AllKinds(path), "");
    int a = 0, b = 0;
    FileTypeCode info = 0;
    const char* name = path.c_str();
    // For a refused case (code 0), all three info readers run and their codes are ORed, so any
    // reader that claims the file makes info non-zero. For an accepted case, only the reader whose
    // kind bit is in the expected code runs, so another reader can't overwrite a and b.
    if (c.code == 0 || (c.code & FileCode::Data1D)) info |= ReadDoubleArrayFileInfo(name, &a);
    if (c.code == 0 || (c.code & FileCode::Data2D)) info |= ReadDoubleFieldFileInfo(name, &a, &b);
    if (c.code == 0 || (c.code & FileCode::Image)) info |= ReadImageFileInfo(name, &a, &b);
    EXPECT_EQ(info, c.code);
    EXPECT_EQ(a, c.sizes[0]);
    EXPECT_EQ(b, c.sizes[1]);
    // Each loader is given its own copy of the name.
    NewString n1 = NewString::Copy(path.c_str()), n2 = NewString::Copy(path.c_str());
    NewString n3 = NewString::Copy(path.c_str());
    // || stops at the first loader that accepts, so loads is true when any of the three kinds
    // loads the file.
    const bool loads = DoubleArray(&n1, nullptr).IsOk() || DoubleField(&n2, nullptr).IsOk() ||
                       ByteField(n3).IsOk();
    EXPECT_EQ(loads, c.loads);
  }
}

}  // namespace
