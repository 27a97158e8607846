#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace testfiles {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "phax-test-XXXXXX").string();
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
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
