// The file pool's list at 10k to 100k entries: reading a ".fpl" list,
// adding files to a new pool, removing every other (marked) entry, and the
// update of a pool whose files are gone. Each reports the time per entry
// ("per_entry"), which stays flat when the work grows linearly. Beside
// each runs a reference for the same entries: the lines of the list read
// into a std::vector, the pool's probe of every file alone, the marked names
// dropped from a std::vector by remove_if, and one stat of every gone file.
// The files (1D projections of one value) and the lists are written once,
// before any timing, into a temporary folder removed at exit; every timed
// operation gets a fresh pool while the timing is paused. Adding is the
// probe of every file and little else: its reference shows how little.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/Paths.h"
#include "filepool/PoolCommands.h"
#include "filepool/PoolList.h"
#include "support/HeadlessServices.h"

namespace {

constexpr int kMostEntries = 100000;

// The folder with kMostEntries projection files p000000.pjn ..., and the
// lists of the first n of them.
class PoolFiles {
 public:
  static PoolFiles& Get() {
    static PoolFiles files;
    return files;
  }
  bool Ok() const { return ok_; }
  const std::string& Folder() const { return folder_; }
  // The absolute names of the first n files.
  std::vector<std::string> Names(int n) const {
    return std::vector<std::string>(names_.begin(), names_.begin() + n);
  }
  // A relative ".fpl" list of the first n files in the folder.
  std::string List(int n) {
    const std::string path = folder_ + "/list" + std::to_string(n) + ".fpl";
    std::ofstream out(path, std::ios::binary);
    out << "PO relative";
    for (int i = 0; i < n; ++i) out << '\n' << GetBaseName(names_[i].c_str()).CStr();
    return path;
  }

 private:
  PoolFiles() {
    char pattern[] = "/tmp/phax-bench-pool-XXXXXX";
    if (!mkdtemp(pattern)) return;
    folder_ = pattern;
    std::atexit([] { std::filesystem::remove_all(Get().folder_); });
    DoubleArray value(1, true);
    value.SetKind(Kind1DProjection);
    for (int i = 0; i < kMostEntries; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/p%06d.pjn", i);
      names_.push_back(folder_ + name);
      FILE* file = std::fopen(names_.back().c_str(), "wb");
      const bool written = file && value.WriteBinary(file);
      if (!file || std::fclose(file) != 0 || !written) return;
    }
    ok_ = true;
  }

  std::string folder_;
  std::vector<std::string> names_;
  bool ok_ = false;
};

void PerEntry(benchmark::State& state, int n) {
  state.counters["per_entry"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A pool of the first n files as adding them leaves it (names relative to
// the folder, the probe's code and sizes), built without probing them.
PoolEntries PoolOfFirst(int n) {
  PoolEntries entries;
  const std::vector<std::string> names = PoolFiles::Get().Names(n);
  for (int i = 0; i < n; ++i) {
    poolFile& e = entries.At(i);
    e.name = NewString::Copy(GetBaseName(names[static_cast<std::size_t>(i)].c_str()).CStr());
    e.type = Kind1DProjection | FileCode::Binary;
    e.size1 = 1;
  }
  return entries;
}

void BM_ReadPoolList(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PoolFiles& files = PoolFiles::Get();
  if (!files.Ok()) return state.SkipWithError("cannot write the files");
  const std::string list = files.List(n);
  for (auto _ : state) {
    PoolEntries entries;
    std::string error;
    if (!ReadPoolList(list.c_str(), &entries, &error)) return state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(entries.GetUsedCount());
    state.PauseTiming();
    entries = PoolEntries();
    state.ResumeTiming();
  }
  PerEntry(state, n);
}

void BM_ReadLinesReference(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PoolFiles& files = PoolFiles::Get();
  if (!files.Ok()) return state.SkipWithError("cannot write the files");
  const std::string list = files.List(n);
  for (auto _ : state) {
    std::vector<std::string> lines;
    std::ifstream in(list, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    benchmark::DoNotOptimize(lines.data());
    state.PauseTiming();
    lines = std::vector<std::string>();
    state.ResumeTiming();
  }
  PerEntry(state, n);
}

void BM_AddPoolFiles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PoolFiles& files = PoolFiles::Get();
  if (!files.Ok()) return state.SkipWithError("cannot write the files");
  const std::vector<std::string> names = files.Names(n);
  for (auto _ : state) {
    state.PauseTiming();
    PoolEntries entries;
    entries.At(499);  // a new pool's room
    state.ResumeTiming();
    if (AddPoolFiles(entries, names, 0, files.Folder().c_str()) != n)
      return state.SkipWithError("a file was not added");
    state.PauseTiming();
    entries = PoolEntries();
    state.ResumeTiming();
  }
  PerEntry(state, n);
}

void BM_ProbeFilesReference(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PoolFiles& files = PoolFiles::Get();
  if (!files.Ok()) return state.SkipWithError("cannot write the files");
  const std::vector<std::string> names = files.Names(n);
  for (auto _ : state) {
    int taken = 0;
    for (const std::string& name : names) {
      poolFile e;
      taken += GetPoolFileInfo(name.c_str(), &e.type, &e.size1, &e.size2);
    }
    if (taken != n) return state.SkipWithError("a file was not taken");
  }
  PerEntry(state, n);
}

std::vector<int> EveryOther(int n) {
  std::vector<int> marked;
  for (int i = 0; i < n; i += 2) marked.push_back(i);
  return marked;
}

void BM_RemoveMarked(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!PoolFiles::Get().Ok()) return state.SkipWithError("cannot write the files");
  const std::vector<int> marked = EveryOther(n);
  for (auto _ : state) {
    state.PauseTiming();
    PoolEntries entries = PoolOfFirst(n);
    state.ResumeTiming();
    RemovePoolEntries(entries, marked);
    benchmark::DoNotOptimize(entries.GetUsedCount());
    state.PauseTiming();
    entries = PoolEntries();
    state.ResumeTiming();
  }
  PerEntry(state, n);
}

void BM_RemoveMarkedReference(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!PoolFiles::Get().Ok()) return state.SkipWithError("cannot write the files");
  const std::vector<int> marked = EveryOther(n);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> names = PoolFiles::Get().Names(n);
    std::vector<char> drop(names.size(), 0);
    state.ResumeTiming();
    for (int index : marked) drop[static_cast<std::size_t>(index)] = 1;
    std::size_t i = 0;
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::string&) { return drop[i++] != 0; }),
                names.end());
    benchmark::DoNotOptimize(names.data());
    state.PauseTiming();
    names = std::vector<std::string>();
    state.ResumeTiming();
  }
  PerEntry(state, n);
}

// The names of the first n files, resolved against a folder that does not
// exist: every file of the pool is gone.
std::string GoneFolder() { return PoolFiles::Get().Folder() + "/gone"; }

void BM_UpdateGonePool(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!PoolFiles::Get().Ok()) return state.SkipWithError("cannot write the files");
  const std::string gone = GoneFolder();
  for (auto _ : state) {
    state.PauseTiming();
    PoolEntries entries = PoolOfFirst(n);
    headless::Reset();
    state.ResumeTiming();
    UpdatePoolEntries(entries, gone.c_str());
    if (entries.GetUsedCount() != 0) return state.SkipWithError("an entry stayed");
    state.PauseTiming();
    entries = PoolEntries();
    state.ResumeTiming();
  }
  headless::Reset();
  PerEntry(state, n);
}

void BM_StatGoneFilesReference(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!PoolFiles::Get().Ok()) return state.SkipWithError("cannot write the files");
  std::vector<std::string> paths;
  for (const std::string& name : PoolFiles::Get().Names(n))
    paths.push_back(GoneFolder() + "/" + GetBaseName(name.c_str()).CStr());
  for (auto _ : state) {
    int found = 0;
    struct stat status;
    for (const std::string& path : paths) found += stat(path.c_str(), &status) == 0;
    if (found != 0) return state.SkipWithError("a gone file exists");
  }
  PerEntry(state, n);
}

#define POOL_SIZES Arg(10000)->Arg(20000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ReadPoolList)->POOL_SIZES;
BENCHMARK(BM_ReadLinesReference)->POOL_SIZES;
BENCHMARK(BM_AddPoolFiles)->POOL_SIZES;
BENCHMARK(BM_ProbeFilesReference)->POOL_SIZES;
BENCHMARK(BM_RemoveMarked)->POOL_SIZES;
BENCHMARK(BM_RemoveMarkedReference)->POOL_SIZES;
BENCHMARK(BM_UpdateGonePool)->POOL_SIZES;
BENCHMARK(BM_StatGoneFilesReference)->POOL_SIZES;

}  // namespace
