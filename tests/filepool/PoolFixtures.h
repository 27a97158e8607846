// Files and pools for the file-pool tests: data files of each kind written
// into a private folder, a pool of entries as the window holds them, and a
// stand-in for the pool window that records what a run asks of it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/Paths.h"
#include "forms/FormScript.h"
#include "forms/SavingOptionsDialog.h"
#include "filepool/BatchRun.h"
#include "filepool/PoolList.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace pooltest {

// Writes data under path with the code; fails the test when it cannot.
template <class Data>
void WriteData(const std::string& path, const Data& data, FileTypeCode code,
               const char* format = "%.6g") {
  ASSERT_TRUE(testfiles::WriteFile(path, [&](FILE* f) { return data.Write(f, code, format); }))
      << path;
}

inline DoubleField ReadField(const std::string& path) {
  NewString name = NewString::Copy(path.c_str());
  return DoubleField(&name, nullptr);
}

inline DoubleArray ReadArray(const std::string& path) {
  NewString name = NewString::Copy(path.c_str());
  return DoubleArray(&name, nullptr);
}

// The entries of a pool in the folder, one per file (names relative to
// the folder), with their codes and sizes from the probe.
inline PoolEntries PoolOf(const std::string& folder, const std::vector<std::string>& files) {
  PoolEntries entries;
  int k = 0;
  for (const std::string& file : files) {
    poolFile& e = entries.At(k++);
    const std::string path = folder + "/" + file;
    GetPoolFileInfo(path.c_str(), &e.type, &e.size1, &e.size2);
    e.name = MakeRelativePath(path.c_str(), folder.c_str());
  }
  return entries;
}

inline ByteField ReadImage(const std::string& path) {
  NewString name = NewString::Copy(path.c_str());
  return ByteField(name);
}

// The answer to the saving options: new files "name<token>.ext" in the
// format, beside their inputs (null token: the remembered one).
inline formscript::Action NewFiles(const char* token, int format = SaveSameFormat) {
  return [token, format](dialogkit::Form& f) {
    f.Select(SavingModeBox, SaveAsNewFile);
    f.Select(SavingNameBox, StarAfterName);
    f.Select(SavingFormatBox, format);
    if (token) f.Type(SavingStarText, token);
    f.Press(1);
  };
}

// The answer of the saving options that overwrites the inputs.
inline void Overwrite(dialogkit::Form& f) {
  f.Select(SavingModeBox, SaveOverwrite);
  f.Press(1);
}

inline std::vector<std::string> Names(const PoolEntries& entries) {
  std::vector<std::string> names;
  for (int i = 0; i < entries.GetUsedCount(); ++i) names.push_back(entries[i].name.CStr());
  return names;
}

// The percentages of the run's progress calls of the mode (1 update, 2 end).
inline std::vector<int> Percents(int mode = 1) {
  std::vector<int> percents;
  for (const headless::ProgressRecord& p : headless::ProgressCalls())
    if (p.mode == mode) percents.push_back(p.percent);
  return percents;
}

// The pool window as a run sees it.
class FakePool : public BatchHost {
 public:
  FakePool(std::string listFile, PoolEntries entries)
      : listFile_(std::move(listFile)), entries_(std::move(entries)) {}
  const PoolEntries& Entries() const override { return entries_; }
  const char* PoolFileName() const override { return listFile_.c_str(); }
  const char* OutputFolder() const override { return outputFolder.c_str(); }
  wxWindow* DialogParent() override { return nullptr; }
  void SelectOnly(int index) override { selected.push_back(index); }
  bool IsFrameEnabled() const override { return enabled; }
  void EnableFrame(bool enable) override {
    enabled = enable;
    enableCalls.push_back(enable);
  }
  void BeginBusyCursor() override { ++busy; }
  void ShowResultPool(PoolEntries& results, const char* fileName) override {
    resultNames.push_back(fileName);
    resultPools.push_back(std::move(results));
  }
  void Show1DWindow(DoubleArray& data, const char* name, bool graph) override {
    windows.push_back({name, graph, std::move(data)});
  }
  void ShowMultiLineGraph(std::vector<std::pair<std::string, DoubleArray>>& curves) override {
    graphs.push_back(std::move(curves));
  }
  void CheckMenuItem(int id, bool check) override { checks.emplace_back(id, check); }
  bool AbelStrictSymmetry() const override { return strictSymmetry; }

  int FirstMarkedEntry() const override { return marked; }
  // The preview answers choice, or Cancel when previewAccepts is false.
  bool AskIntensityOnEntry(int index, IntensityPreviewKind kind,
                           IntensityChoice* answer) override {
    previews.push_back({index, kind});
    if (previewAccepts) *answer = choice;
    return previewAccepts;
  }

  void ShowResultWindow(BatchData&& data, ByteField&& display, const char* name,
                        const Palette& palette) override {
    shownWindows.push_back({std::move(data), std::move(display), name, palette});
  }

  void ShowSlideShow(const std::vector<std::string>& names) override {
    slideShows.push_back(names);
  }

  std::string outputFolder;
  // The preference "Abel Inversion:  Strict Symmetry Checking".
  bool strictSymmetry = true;
  std::vector<std::vector<std::string>> slideShows;
  int marked = -1;
  struct ShownWindow {
    BatchData data;
    ByteField display;
    std::string name;
    Palette palette;
  };
  std::vector<ShownWindow> shownWindows;
  struct Preview {
    int index;
    IntensityPreviewKind kind;
  };
  std::vector<Preview> previews;
  bool previewAccepts = true;
  IntensityChoice choice;
  std::vector<int> selected;
  bool enabled = true;
  std::vector<bool> enableCalls;
  int busy = 0;
  std::vector<std::string> resultNames;
  std::vector<PoolEntries> resultPools;
  // The windows of 1D data opened (graph: a line graph, else a projection
  // window), the multi-line graphs and the check marks set.
  struct Window1D {
    std::string name;
    bool graph;
    DoubleArray data;
  };
  std::vector<Window1D> windows;
  std::vector<std::vector<std::pair<std::string, DoubleArray>>> graphs;
  std::vector<std::pair<int, bool>> checks;

 private:
  std::string listFile_;
  PoolEntries entries_;
};

// Writes a mask file; its path.
inline std::string WriteMask(const std::string& path, const ByteArray& mask) {
  EXPECT_TRUE(testfiles::WriteFile(path, [&](FILE* f) { return mask.Write(f); })) << path;
  return path;
}

// A run refused before any dialog: its one message box, the entry marked
// alone, no result pool.
inline void ExpectRefusal(const FakePool& pool, const std::string& caption,
                          const std::string& text, int marked) {
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, caption);
  EXPECT_EQ(headless::Messages()[0].text, text);
  EXPECT_EQ(pool.selected, std::vector<int>{marked});
  EXPECT_TRUE(pool.resultPools.empty());
}

// A run over two files aborted within the first file's computation: the
// abort line at the first file's share and no line of a result, the second
// file not started, nothing in the folder but the files given, no pool, the
// counter as it was and no window left open.
inline void ExpectAbortedWithinTheFirstOfTwo(const FakePool& pool, const testfiles::TempDir& dir,
                                             const std::string& second,
                                             std::vector<std::string> folder, int counter) {
  const std::string& protocol = headless::ProtocolText();
  EXPECT_NE(protocol.find("\nCalculation Aborted (50%)"), std::string::npos) << protocol;
  for (const char* text : {"Calculation Finished", "Created File", "Invalid", "Error"})
    EXPECT_EQ(protocol.find(text), std::string::npos) << text << protocol;
  EXPECT_EQ(protocol.find(dir.File(second)), std::string::npos) << protocol;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  std::sort(folder.begin(), folder.end());
  EXPECT_EQ(files, folder);
  EXPECT_TRUE(pool.resultPools.empty());
  EXPECT_EQ(ResultPoolCounter, counter);
  EXPECT_EQ(headless::OpenProgressWindows(), 0);
}

}  // namespace pooltest
