// Files for tests: a private temporary folder, whole-file reads and writes,
// and the independent Python reference (Debian's python3 with numpy/scipy).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace testfiles {

// A fresh folder removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  // The absolute path of a file in the folder.
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A real file system of 64 KiB for saves that the disk refuses: a tmpfs
// mounted in a private folder (the tests run as root in CI; elsewhere
// Mounted() is false and Reason() says why), holding one file with the text
// "old bytes" (Target(), named targetName). Full: a filler takes every byte
// left; otherwise it is mounted read-only, which stops root too.
class SmallDisk {
 public:
  enum State { kFull, kReadOnly };
  explicit SmallDisk(State state, std::string targetName = "a.dat");
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return mounted_; }
  const std::string& Reason() const { return reason_; }
  const std::string& Folder() const { return folder_; }
  std::string Target() const { return folder_ + "/" + targetName_; }
  // The number of files on the disk.
  int Files() const;
  // Removes the filler of a full disk: it has room again.
  void MakeRoom();

 private:
  TempDir dir_;
  std::string folder_;
  std::string targetName_;
  std::string reason_;
  bool mounted_ = false;
};

// A folder in which no file can be created: as root (who writes into
// read-only folders) a read-only SmallDisk, otherwise a folder without
// write permission. Ok() is false, with Reason(), when it cannot be made.
class ReadOnlyFolder {
 public:
  ReadOnlyFolder();
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  bool Ok() const { return reason_.empty(); }
  const std::string& Reason() const { return reason_; }
  const std::string& Path() const { return path_; }
  // How the system refuses a new file there (strerror's text).
  const char* Refusal() const;

 private:
  TempDir dir_;
  std::unique_ptr<SmallDisk> disk_;
  std::string path_;
  std::string reason_;
};

std::vector<unsigned char> ReadAll(const std::string& path);
std::string ReadText(const std::string& path);
void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes);
void WriteText(const std::string& path, const std::string& text);
// A mask file of the bytes (tag, byte count, bytes); its path.
std::string WriteMaskFile(const std::string& path, const std::vector<unsigned char>& bytes);

// The bytes of an uncompressed BMP of width x height pixels with the given
// bits per pixel (up to 8: a colour table of 2^bits black entries; 24: true
// colour), every pixel 0.
std::vector<unsigned char> BlankBmp(int bits, int width, int height);

// Writes a file with the given writer (a function of the open FILE* that
// answers whether it wrote); the file is closed (and flushed) before the
// answer is returned.
template <class Writer>
bool WriteFile(const std::string& path, Writer writer) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = writer(file);
  return std::fclose(file) == 0 && ok;
}

// True when Debian's python3 can import the given modules (e.g. "numpy").
bool PythonHas(const std::string& modules);
// Runs a Python script with Debian's python3 and returns what it printed;
// fails the current test when the script fails.
std::string RunPython(const std::string& script);

}  // namespace testfiles
