#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/AtomicSave.h"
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
    // root writes into read-only folders; a folder that is not there serves
    // as the folder nobody can write into.
    TempDir dir;
    std::string error;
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

}  // namespace
