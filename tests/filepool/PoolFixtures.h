// Files and pools for the file-pool tests: data files of each kind written
// into a private folder, a pool of entries as the window holds them, and a
// stand-in for the pool window that records what a run asks of it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/Paths.h"
#include "dialogs/model/FormScript.h"
#include "dialogs/model/SavingOptionsDialog.h"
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

inline ByteField ReadImage(const std::string& path) {
  NewString name = NewString::Copy(path.c_str());
  return ByteField(name);
}

// The answer of the saving options: new files named "name<token>.ext" in
// the format, beside their inputs (null token: the remembered one).
inline formscript::Action NewFiles(const char* token, int format = SaveSameFormat) {
  return [token, format](dialogkit::Form& f) {
    f.Select(SavingModeBox, SaveAsNewFile);
    f.Select(SavingNameBox, StarAfterName);
    f.Select(SavingFormatBox, format);
    if (token) f.Type(SavingStarText, token);
    f.Press(1);
  };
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

inline std::vector<std::string> Names(const PoolEntries& entries) {
  std::vector<std::string> names;
  for (int i = 0; i < entries.GetUsedCount(); ++i) names.push_back(entries[i].name.CStr());
  return names;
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

  std::string outputFolder;
  std::vector<int> selected;
  bool enabled = true;
  std::vector<bool> enableCalls;
  int busy = 0;
  std::vector<std::string> resultNames;
  std::vector<PoolEntries> resultPools;

 private:
  std::string listFile_;
  PoolEntries entries_;
};

}  // namespace pooltest
