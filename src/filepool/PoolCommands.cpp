#include "filepool/PoolCommands.h"

#include <algorithm>

#include "app/commands/CommandTable.h"
#include "app/rules/ServiceRules.h"
#include "data/Paths.h"
#include "data/Services.h"

int PoolInsertPosition(int usedCount, const std::vector<int>& selected) {
  if (selected.empty()) return usedCount;
  return std::min(*std::min_element(selected.begin(), selected.end()), usedCount);
}

int AddPoolFiles(PoolEntries& entries, const std::vector<std::string>& names, int position,
                 const char* poolFolder) {
  int added = 0;
  for (const std::string& name : names) {
    FileTypeCode code = 0;
    int size1 = 0, size2 = 0;
    if (!GetPoolFileInfo(name.c_str(), &code, &size1, &size2)) continue;
    const int before = entries.GetUsedCount();
    entries.Insert(position);
    if (entries.GetUsedCount() < before) continue;
    poolFile& e = entries.At(position);
    e.size1 = size1;
    e.size2 = size2;
    e.type = code;
    e.name = MakeRelativePath(name.c_str(), poolFolder);
    ++position;
    ++added;
  }
  return added;
}

void RemovePoolEntries(PoolEntries& entries, std::vector<int> selected) {
  std::sort(selected.rbegin(), selected.rend());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  for (int index : selected)
    if (index >= 0 && index < entries.GetUsedCount()) entries.Erase(index);
}

void SortPoolEntries(PoolEntries& entries, const std::vector<int>& selected) {
  const int n = entries.GetUsedCount();
  if (n < 1) return;
  if (selected.empty()) {
    entries.Sort(0, n - 1);
    return;
  }
  const auto [lo, hi] = std::minmax_element(selected.begin(), selected.end());
  const int last = selected.size() == 1 ? n - 1 : std::min(*hi, n - 1);
  if (*lo < last) entries.Sort(*lo, last);
}

PoolEntries ExtractPoolEntries(const PoolEntries& entries, std::vector<int> selected,
                               FileTypeCode mask) {
  const int n = entries.GetUsedCount();
  if (selected.empty())
    for (int i = 0; i < n; ++i) selected.push_back(i);
  std::sort(selected.begin(), selected.end());
  PoolEntries copies;
  int k = 0;
  for (int index : selected)
    if (index >= 0 && index < n && (mask == 0 || (entries[index].type & mask)))
      copies.At(k++) = CopyPoolFile(entries[index]);
  return copies;
}

PoolEntries EveryIthPoolEntry(const PoolEntries& entries, int step) {
  PoolEntries copies;
  if (step < 1) return copies;
  int k = 0;
  for (int i = 0; i < entries.GetUsedCount(); i += step) copies.At(k++) = CopyPoolFile(entries[i]);
  return copies;
}

void ShowExtractedPool(BatchHost& host, const char* stem, PoolEntries& copies) {
  if (copies.GetUsedCount() == 0) return;
  BatchOperation op;
  op.stem = stem;
  BatchRun run(host, op);
  for (int i = 0; i < copies.GetUsedCount(); ++i) run.AddResultEntry(std::move(copies[i]));
  run.End();
}

void ChangeFileCounters(BatchHost& host, int delta) {
  BatchOperation op;
  op.commandId = 25625;
  op.stem = "NewCounter";
  op.family = PoolFamily::Pool;
  if (!*host.OutputFolder() &&
      ShowMessage(host.DialogParent(),
                  "No Output Folder Defined - Danger of Recursive Overwriting.\nContinue Anyway?",
                  "Warning", MessageQuestionYesNo) != AnswerYes)
    return;
  BatchRun run(host, op);
  run.saving = SavingOptionsRecord{SaveAsNewFile, SaveSameFormat, StarAfterName, ImagePlain};
  for (int i = 0; i < run.Count(); ++i) {
    const poolFile& entry = run.Entries()[i];
    const NewString src = run.SourcePath(i);
    ProtocolPrintf("\n tempname1 = %s", src.CStr());
    const int counter = GetTrailingNumber(src.CStr());
    NewString shifted = counter >= 0 ? NumberedFileName(src.CStr(), counter + delta, 0, true)
                                     : NewString::Copy(src.CStr());
    // A shifted number wider than the name leaves the name as it is.
    if (shifted.IsNull()) shifted = NewString::Copy(src.CStr());
    ProtocolPrintf("\n counter = %d, tempname = %s", counter, shifted.CStr());
    poolFile named = CopyPoolFile(entry);
    named.name = NewString::Copy(shifted.CStr());
    const NewString out =
        MakeBatchOutputName(named, run.PoolFolder().c_str(), host.OutputFolder(), SaveAsNewFile,
                            SaveSameFormat, StarAfterName, ImagePlain, "", 0, "",
                            host.DialogParent());
    const FileTypeCode code = entry.type;
    ProtocolPrintf("\n oldname = %s, newname = %s", shifted.CStr(), out.CStr());
    NewString name = NewString::Copy(src.CStr());
    BatchData data;
    const char* what = nullptr;
    if (code & FileCode::Image) {
      data = ByteField(name);
      what = "Image";
    } else if (code & FileCode::Data1D) {
      data = DoubleArray(&name, nullptr);
      what = "1D-Data";
    } else if (code & FileCode::Data2D) {
      data = DoubleField(&name, nullptr);
      what = "2D-Data";
    } else {
      ProtocolPrintf("\n Type Error");
      continue;
    }
    if (IsEmptyData(data)) {
      ProtocolPrintf("\n  Invalid %s \"%s\"", what, out.CStr());
      continue;
    }
    run.WriteResult(data, out.Get(), code);
    if (run.WriteFailed()) break;
  }
  ProtocolPrintf("\n renaming loop finished \n\n\n");
  run.End();
}
