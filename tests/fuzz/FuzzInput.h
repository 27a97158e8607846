// The fuzz input as the readers want it: a read-only stream over the bytes,
// or a file for the readers that take a name (one per process and suffix,
// rewritten for every input and removed when the fuzzer exits).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace fuzzinput {

// A read-only stream over the input; null for an empty input.
inline FILE* Stream(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return nullptr;
  return fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
}

// The absolute name of a file that holds exactly the input.
inline std::string File(const std::uint8_t* data, std::size_t size, const char* suffix) {
  static std::map<std::string, std::string> paths;
  std::string& path = paths[suffix];
  if (path.empty()) {
    path = "/tmp/phax_fuzz_" + std::to_string(getpid()) + suffix;
    static const bool cleanup = std::atexit([] {
      for (const auto& entry : paths) std::remove(entry.second.c_str());
    }) == 0;
    (void)cleanup;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  const bool ok = std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !ok) std::abort();
  return path;
}

}  // namespace fuzzinput
