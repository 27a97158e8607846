/*
 * Implements the test file helpers on POSIX calls. SmallDisk and ReadOnlyFolder each own a
 * TempDir, made by mkdtemp and removed with its whole tree on destruction, and build their mounts
 * or folders inside it. ReadOnlyFolder uses a read-only SmallDisk when run as root and a mode 0500
 * folder otherwise. The rest reads and writes whole files, builds mask and BMP bytes and runs
 * Python scripts through popen.
 */
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace testfiles {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "phax-test-XXXXXX").string();
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

// dir_ is declared before folder_, so it already exists when folder_ names a file in it; a failed
// mkdir or mount leaves mounted_ false with errno's text in reason_.
SmallDisk::SmallDisk(State state, std::string targetName)
    : folder_(dir_.File("disk")), targetName_(std::move(targetName)) {
  if (::mkdir(folder_.c_str(), 0700) != 0 ||
      ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") != 0) {
    reason_ = std::string("cannot mount a small file system: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
  WriteText(Target(), "old bytes");
  if (state == kReadOnly) {
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") != 0)
      reason_ = std::string("cannot make the file system read-only: ") + std::strerror(errno);
    return;
  }
  // Page by page, unbuffered, until the disk says it is full.
  FILE* filler = std::fopen((folder_ + "/filler").c_str(), "wb");
  if (!filler) return;
  std::setvbuf(filler, nullptr, _IONBF, 0);
  const std::string page(4096, 'x');
  // Unbuffered, each short fwrite marks the moment the disk is full; 100 pages of 4096 bytes
  // exceed the 64 KiB mount, so the loop ends on that short write.
  for (int i = 0; i < 100 && std::fwrite(page.data(), 1, page.size(), filler) == page.size(); ++i) {
  }
  std::fclose(filler);
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH unmounts at once even with files still open, leaving a plain folder for dir_'s
  // removal, which runs after this body.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

int SmallDisk::Files() const {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++n;
  return n;
}

void SmallDisk::MakeRoom() { std::remove((folder_ + "/filler").c_str()); }

ReadOnlyFolder::ReadOnlyFolder() {
  // Root writes into folders whose mode forbids it, so for root only a read-only mount refuses new
  // files.
  if (::geteuid() == 0) {
    disk_ = std::make_unique<SmallDisk>(SmallDisk::kReadOnly);
    reason_ = disk_->Reason();
    path_ = disk_->Folder();
    return;
  }
  path_ = dir_.File("readonly");
  if (::mkdir(path_.c_str(), 0500) != 0)
    reason_ = std::string("cannot make a read-only folder: ") + std::strerror(errno);
}

// dir_ is destroyed after this body, so write permission is restored first for it to delete the
// folder; disk_, declared after dir_, is unmounted before that.
ReadOnlyFolder::~ReadOnlyFolder() {
  // The temporary folder removes what it holds.
  if (!disk_) ::chmod(path_.c_str(), 0700);
}

const char* ReadOnlyFolder::Refusal() const {
  return disk_ ? std::strerror(EROFS) : std::strerror(EACCES);
}

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string WriteMaskFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::string text = "ms " + std::to_string(bytes.size()) + "\n";
  text.append(bytes.begin(), bytes.end());
  WriteText(path, text);
  return path;
}

std::vector<unsigned char> BlankBmp(int bits, int width, int height) {
  const int colours = bits <= 8 ? 1 << bits : 0;
  const int offset = 54 + 4 * colours;
  // For 8 bits and width 3: (24 + 31) / 32 * 4 = 4 bytes a row, so 3 by 2 pixels give the size 54
  // + 1024 + 8 = 1086.
  const int row = (bits * width + 31) / 32 * 4;  // padded to 4 bytes
  const int size = offset + row * height;
  std::vector<unsigned char> b(static_cast<std::size_t>(size), 0);
  auto put = [&b](int at, int value, int bytes) {
    // Little-endian, lowest byte first, as BMP stores its integers.
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, size, 4);
  put(10, offset, 4);
  put(14, 40, 4);
  put(18, width, 4);
  put(22, height, 4);
  put(26, 1, 2);
  put(28, bits, 2);
  put(34, row * height, 4);
  put(46, colours, 4);
  return b;
}

namespace {
// Runs the script through a file; answers the exit status and the output.
int Run(const std::string& script, std::string* output) {
  TempDir dir;
  const std::string file = dir.File("script.py");
  WriteText(file, script);
  const std::string command = std::string(PHAX_PYTHON3) + " " + file + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
  const int status = ::pclose(pipe);
  // A failed popen or a run not ended by exit gives -1, which no exit status equals.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

bool PythonHas(const std::string& modules) {
  std::string output;
  return Run("import " + modules + "\n", &output) == 0;
}

std::string RunPython(const std::string& script) {
  std::string output;
  const int status = Run(script, &output);
  EXPECT_EQ(status, 0) << "python reference failed:\n" << output;
  return output;
}

}  // namespace testfiles
