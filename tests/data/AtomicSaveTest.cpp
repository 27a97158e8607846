#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/AtomicSave.h"
#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/ImageFiles.h"
#include "data/Palette.h"
#include "support/TestFiles.h"

namespace {

using testfiles::ReadText;
using testfiles::TempDir;
using testfiles::WriteText;

bool WriteHello(FILE* file) { return std::fputs("new contents\n", file) >= 0; }

int FilesIn(const std::string& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(AtomicSave, ReplacesTheFileAndLeavesNothingBehind) {
  TempDir dir;
  const std::string path = dir.File("a.dat");
  WriteText(path, "old");
  chmod(path.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(SaveFileAtomically(path.c_str(), WriteHello, &error)) << error;
  EXPECT_EQ(ReadText(path), "new contents\n");
  EXPECT_EQ(FilesIn(dir.Path()), 1);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's permissions are kept
  // A new file is created too.
  ASSERT_TRUE(SaveFileAtomically(dir.File("b.dat").c_str(), WriteHello, &error)) << error;
  EXPECT_EQ(ReadText(dir.File("b.dat")), "new contents\n");
}

TEST(AtomicSave, AFailingWriterKeepsTheOldBytes) {
  TempDir dir;
  const std::string path = dir.File("a.dat");
  WriteText(path, "old bytes");
  std::string error;
  EXPECT_FALSE(SaveFileAtomically(
      path.c_str(),
      [](FILE* file) {
        std::fputs("half of it", file);
        return false;  // the writer gives up midway
      },
      &error));
  EXPECT_EQ(ReadText(path), "old bytes");
  EXPECT_EQ(FilesIn(dir.Path()), 1);
  EXPECT_FALSE(error.empty());
}

TEST(AtomicSave, AReadOnlyFolderKeepsTheOldBytes) {
  if (geteuid() == 0) {
    // root writes into read-only folders, not into a read-only file system.
    testfiles::SmallDisk disk(testfiles::SmallDisk::kReadOnly);
    if (!disk.Mounted() || !disk.Reason().empty()) GTEST_SKIP() << disk.Reason();
    std::string error;
    EXPECT_FALSE(SaveFileAtomically(disk.Target().c_str(), WriteHello, &error));
    EXPECT_NE(error.find("Read-only file system"), std::string::npos) << error;
    EXPECT_EQ(ReadText(disk.Target()), "old bytes");
    EXPECT_EQ(disk.Files(), 1);
    // A folder that is not there is no better.
    TempDir dir;
    EXPECT_FALSE(SaveFileAtomically(dir.File("missing/a.dat").c_str(), WriteHello, &error));
    EXPECT_FALSE(error.empty());
    return;
  }
  TempDir dir;
  const std::string path = dir.File("a.dat");
  WriteText(path, "old bytes");
  chmod(dir.Path().c_str(), 0500);
  std::string error;
  EXPECT_FALSE(SaveFileAtomically(path.c_str(), WriteHello, &error));
  chmod(dir.Path().c_str(), 0700);
  EXPECT_EQ(ReadText(path), "old bytes");
}

TEST(AtomicSave, AFullDiskIsAFailure) {
  // /dev/full accepts the open and fails every flush: the writer alone can't
  // see it; the save must.
  FILE* full = std::fopen("/dev/full", "wb");
  if (!full) GTEST_SKIP() << "no /dev/full";
  std::fputs("data", full);
  const bool flushed = std::fflush(full) == 0;
  std::fclose(full);
  EXPECT_FALSE(flushed);
  // A device is not a file the save may replace.
  std::string error;
  EXPECT_FALSE(SaveFileAtomically("/dev/full", WriteHello, &error));
  EXPECT_FALSE(error.empty());
}

TEST(AtomicSave, RefusesNamesItCannotReplace) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(SaveFileAtomically("", WriteHello, &error));
  EXPECT_FALSE(SaveFileAtomically(nullptr, WriteHello, &error));
  EXPECT_FALSE(SaveFileAtomically(dir.Path().c_str(), WriteHello, &error));  // a folder
  EXPECT_EQ(FilesIn(dir.Path()), 0);
}

TEST(AtomicSave, ASymbolicLinkKeepsPointingAtTheNewContents) {
  TempDir dir;
  const std::string target = dir.File("real.dat");
  const std::string link = dir.File("link.dat");
  WriteText(target, "old");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_TRUE(SaveFileAtomically(link.c_str(), WriteHello));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadText(target), "new contents\n");
}

// The names in the folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Whether name is a temporary of a save of target: "." target, the mark and
// a number.
bool IsTemporaryOf(const std::string& name, const std::string& target) {
  const std::string prefix = "." + target + kSaveTemporaryMark;
  return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

std::string Temporary(const std::string& target, const std::string& ending) {
  return "." + target + kSaveTemporaryMark + ending;
}

// A save of path in a child process that is killed while it writes: what a
// crash or a kill -9 leaves behind.
void KilledSave(const std::string& path) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SaveFileAtomically(path.c_str(), [](FILE* file) {
      const std::vector<char> block(100000, 'k');
      std::fwrite(block.data(), 1, block.size(), file);
      std::fflush(file);
      raise(SIGKILL);
      return true;
    });
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(AtomicSave, TheNextSaveOfATargetRemovesWhatKilledSavesOfItLeft) {
  TempDir dir;
  const std::string path = dir.File("a.dat");
  WriteText(path, "old bytes");
  KilledSave(path);
  // The killed save left its temporary, recognisable by its name.
  std::vector<std::string> names = NamesIn(dir.Path());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(IsTemporaryOf(names[0], "a.dat")) << names[0];
  // Each save removes what the killed one before it left: however many
  // are killed, one temporary is all there is.
  for (int i = 0; i < 3; ++i) KilledSave(path);
  EXPECT_EQ(NamesIn(dir.Path()).size(), 2u);
  EXPECT_EQ(ReadText(path), "old bytes");

  // Files that are not temporaries of this target stay: another target's,
  // and names that only look alike.
  const std::vector<std::string> others = {
      Temporary("b.dat", "0"), Temporary("a.da", "0"), Temporary("a.dat", "00"),
      Temporary("a.dat", "x"), std::string("a.dat") + kSaveTemporaryMark + "0",
  };
  for (const std::string& other : others) WriteText(dir.File(other), "not stale");
  ASSERT_TRUE(SaveFileAtomically(path.c_str(), WriteHello));
  EXPECT_EQ(ReadText(path), "new contents\n");
  names = NamesIn(dir.Path());
  std::vector<std::string> expected = others;
  expected.push_back("a.dat");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);

  // A save killed while another save of the target ran, and the other one
  // killed too: the next save removes both.
  const std::string running = dir.File(Temporary("a.dat", "0"));
  WriteText(running, "running");
  const int fd = open(running.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  KilledSave(path);
  EXPECT_EQ(FilesIn(dir.Path()), static_cast<int>(expected.size()) + 2);
  close(fd);
  ASSERT_TRUE(SaveFileAtomically(path.c_str(), WriteHello));
  EXPECT_EQ(NamesIn(dir.Path()), expected);
}

TEST(AtomicSave, ARunningSaveKeepsItsTemporaryWhileAnotherSaveOfTheTargetRuns) {
  TempDir dir;
  const std::string path = dir.File("a.dat");
  WriteText(path, "old bytes");
  bool innerSaved = false;
  std::vector<std::string> during;
  // A second save of the same target while the first writes (another
  // window, another program) looks for stale temporaries: the first one's
  // is held, so it stays and the first save ends well.
  ASSERT_TRUE(SaveFileAtomically(path.c_str(), [&](FILE* file) {
    during = NamesIn(dir.Path());
    innerSaved = SaveFileAtomically(path.c_str(), WriteHello);
    return std::fputs("outer contents\n", file) >= 0;
  }));
  EXPECT_TRUE(innerSaved);
  ASSERT_EQ(during.size(), 2u);
  EXPECT_TRUE(IsTemporaryOf(during[0], "a.dat")) << during[0];
  EXPECT_EQ(ReadText(path), "outer contents\n");
  EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"a.dat"});

  // A temporary that a live process holds locked is no stale one either;
  // however many saves of the target run, each finds a temporary of its own.
  std::vector<int> holds;
  for (int i = 0; i < 12; ++i) {
    const std::string held = dir.File(Temporary("a.dat", std::to_string(i)));
    WriteText(held, "being written");
    holds.push_back(open(held.c_str(), O_RDONLY));
    ASSERT_GE(holds.back(), 0);
    ASSERT_EQ(flock(holds.back(), LOCK_EX), 0);
  }
  std::string error;
  ASSERT_TRUE(SaveFileAtomically(path.c_str(), WriteHello, &error)) << error;
  EXPECT_EQ(ReadText(path), "new contents\n");
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(ReadText(dir.File(Temporary("a.dat", std::to_string(i)))), "being written") << i;
  EXPECT_EQ(FilesIn(dir.Path()), 13);
  for (int fd : holds) close(fd);
}

TEST(AtomicSave, NamesAsLongAsTheFolderAllowsCanBeSaved) {
  TempDir dir;
  // The temporary's name is longer than the target's: it is cut to fit.
  for (std::size_t length : {200u, 240u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n');
    std::string error;
    ASSERT_TRUE(SaveFileAtomically(dir.File(name).c_str(), WriteHello, &error)) << error;
    EXPECT_EQ(ReadText(dir.File(name)), "new contents\n");
    // Killed saves of it are cleaned up as well.
    KilledSave(dir.File(name));
    ASSERT_TRUE(SaveFileAtomically(dir.File(name).c_str(), WriteHello, &error)) << error;
    EXPECT_EQ(FilesIn(dir.Path()), 1);
    std::remove(dir.File(name).c_str());
  }
}

TEST(AtomicSave, SaveTargetPathIsOneSpellingOfTheFileASaveWrites) {
  TempDir dir;
  const std::string real = dir.File("real");
  ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
  ASSERT_EQ(symlink(real.c_str(), dir.File("link").c_str()), 0);
  WriteText(real + "/x.dat", "x");
  ASSERT_EQ(symlink((real + "/x.dat").c_str(), dir.File("alias.dat").c_str()), 0);
  const std::string root = SaveTargetPath(dir.Path().c_str());
  const struct {
    std::string path;
    std::string target;
  } cases[] = {
      {real + "/x.dat", root + "/real/x.dat"},
      {dir.File("link/x.dat"), root + "/real/x.dat"},         // a linked folder
      {dir.File("real/../link/./x.dat"), root + "/real/x.dat"},
      {dir.File("alias.dat"), root + "/real/x.dat"},          // a linked file
      {dir.File("link/new.dat"), root + "/real/new.dat"},     // not there yet
      {dir.File("missing/new.dat"), dir.File("missing/new.dat")},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveTargetPath(c.path.c_str()), c.target) << c.path;
  EXPECT_EQ(SaveTargetPath(""), "");
}

// Saves on a disk that is full to its last byte (testfiles::SmallDisk).
class FullDiskSave : public testing::Test {
 protected:
  void SetUp() override {
    if (!disk_.Mounted()) GTEST_SKIP() << disk_.Reason();
    // The disk did run full: one more byte does not fit.
    FILE* probe = std::fopen((disk_.Folder() + "/probe").c_str(), "wb");
    ASSERT_NE(probe, nullptr);
    std::fputc('x', probe);
    ASSERT_NE(std::fclose(probe), 0);
    std::remove((disk_.Folder() + "/probe").c_str());
  }
  // The save of the target through the writer fails, says why, and leaves
  // the old bytes and the filler as all that the disk holds.
  void ExpectRefusedKeepingTheOldBytes(const std::function<bool(FILE*)>& writer,
                                       const char* what) {
    SCOPED_TRACE(what);
    std::string error;
    EXPECT_FALSE(SaveFileAtomically(disk_.Target().c_str(), writer, &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(ReadText(disk_.Target()), "old bytes");
    EXPECT_EQ(disk_.Files(), 2);
  }

  testfiles::SmallDisk disk_{testfiles::SmallDisk::kFull};
};

TEST_F(FullDiskSave, ASmallWriteFailsAtTheFlushAndKeepsTheOldFile) {
  // The writer's few bytes stay in the stream's buffer: only the flush can
  // see that the disk is full; a writer alone reports success.
  bool writerAnswered = false;
  ExpectRefusedKeepingTheOldBytes(
      [&](FILE* file) {
        writerAnswered = std::fputs("new contents\n", file) >= 0;
        return writerAnswered;
      },
      "small write");
  EXPECT_TRUE(writerAnswered);
  // A write larger than the buffer fails inside the writer.
  ExpectRefusedKeepingTheOldBytes(
      [](FILE* file) {
        const std::vector<char> block(100000, 'y');
        return std::fwrite(block.data(), 1, block.size(), file) == block.size();
      },
      "large write");
}

TEST_F(FullDiskSave, EveryWriterOfTheProgramsFilesKeepsTheOldFile) {
  DoubleArray line(3, true);
  line[1] = 2.5;
  DoubleField field(3, 2, true);
  ByteField image(4, 3, true);
  ByteArray mask(2, true);
  const FilterKernel kernel = PredefinedFilterKernels()[1]->Copy();
  const struct {
    const char* what;
    std::function<bool(FILE*)> writer;
  } writers[] = {
      {"1D binary", [&](FILE* f) { return line.Write(f, Kind1DGeneral | 1, "%g"); }},
      {"1D ASCII", [&](FILE* f) { return line.Write(f, Kind1DGeneral | 2, "%g"); }},
      {"2D binary", [&](FILE* f) { return field.Write(f, Kind2DPhase | 1, "%g"); }},
      {"2D ASCII", [&](FILE* f) { return field.Write(f, Kind2DPhase | 2, "%g"); }},
      {"2D raw ASCII", [&](FILE* f) { return field.Write(f, 0x4000040, "%g"); }},
      {"ITEX image", [&](FILE* f) { return image.Write(f, 0x80011, "%d"); }},
      {"ASCII image", [&](FILE* f) { return image.Write(f, 0x12, "%d"); }},
      {"BMP", [&](FILE* f) { return WriteBmpFile(f, image, DefaultGreyPalette()); }},
      {"mask", [&](FILE* f) { return mask.Write(f); }},
      {"kernel", [&](FILE* f) { return kernel.Write(f); }},
  };
  for (const auto& w : writers) ExpectRefusedKeepingTheOldBytes(w.writer, w.what);

  // With room on the disk, the same saves succeed.
  disk_.MakeRoom();
  for (const auto& w : writers) {
    std::string error;
    EXPECT_TRUE(SaveFileAtomically(disk_.Target().c_str(), w.writer, &error))
        << w.what << ": " << error;
    EXPECT_NE(ReadText(disk_.Target()), "old bytes") << w.what;
  }
}

}  // namespace
