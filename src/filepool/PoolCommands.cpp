/*
 * Runs the file pool's list commands on PoolEntries: where added files go, inserting them in one
 * shift, removing marked entries, sorting a range by name, and copying entries out for a new pool.
 * ShowExtractedPool and ChangeFileCounters both open a BatchRun on the host and call End on it,
 * which yields the new pool. Change File Counters loads each image, 1D or 2D file, computes a name
 * with its trailing number shifted, and writes the data through the run under the output name
 * built from that name.
 */
#include "filepool/PoolCommands.h"

#include <algorithm>
#include <climits>

#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "rules/ServiceRules.h"
#include "data/Paths.h"
#include "data/Services.h"

int PoolInsertPosition(int usedCount, const std::vector<int>& selected) {
  // For used 5 and selected {7, 3}, the smallest index 3 is the position; for selected {9} it is
  // capped at 5, which appends.
  if (selected.empty()) return usedCount;
  return std::min(*std::min_element(selected.begin(), selected.end()), usedCount);
}

int AddPoolFiles(PoolEntries& entries, const std::vector<std::string>& names, int position,
                 const char* poolFolder) {
  std::vector<poolFile> taken;
  std::vector<std::string> passedOver;
  for (const std::string& name : names) {
    poolFile e;
    if (!GetPoolFileInfo(name.c_str(), &e.type, &e.size1, &e.size2)) {
      passedOver.push_back(name);
      continue;
    }
    e.name = PoolEntryName(name.c_str(), poolFolder);
    taken.push_back(std::move(e));
  }
  ProtocolFileList("File(s) not Added to File Pool (Missing, not Readable or not Usable)",
                   passedOver);
  const int k = static_cast<int>(taken.size());
  if (k == 0) return 0;
  // Room for all first, then one shift of the entries behind the position.
  const int used = entries.GetUsedCount();
  // A position past the used entries appends, and a negative one inserts at the front.
  position = std::clamp(position, 0, used);
  // Rejects the sum before used + k - 1 is computed, so that index cannot overflow.
  if (static_cast<long long>(used) + k > INT_MAX) return 0;
  entries.At(used + k - 1);
  // At grows the store to reach the last new slot; if the count is still short, the growth failed
  // and the entries stay unchanged. For used 10 and k 3, At(12) must leave a count of at least 13.
  if (entries.Count() < used + k) {
    ProtocolPrintf("\n  File Pool Full: %d File(s) not Added", k);
    return 0;
  }
  entries.Insert(position, k);
  for (int j = 0; j < k; ++j) entries[position + j] = std::move(taken[static_cast<std::size_t>(j)]);
  return k;
}

void RemovePoolEntries(PoolEntries& entries, const std::vector<int>& selected) {
  const int n = entries.GetUsedCount();
  // Marks refer to the positions before any removal; out-of-range indices are ignored, and a
  // duplicate marks only once.
  std::vector<char> marked(static_cast<std::size_t>(n), 0);
  for (int index : selected)
    if (index >= 0 && index < n) marked[static_cast<std::size_t>(index)] = 1;
  entries.EraseWhere([&](int i) { return i < n && marked[static_cast<std::size_t>(i)]; });
}

void SortPoolEntries(PoolEntries& entries, const std::vector<int>& selected) {
  const int n = entries.GetUsedCount();
  if (n < 1) return;
  if (selected.empty()) {
    entries.Sort(0, n - 1);
    return;
  }
  const auto [lo, hi] = std::minmax_element(selected.begin(), selected.end());
  // For n 5 and selected {2, 6}, last is 4 and entries 2 to 4 are sorted.
  const int last = selected.size() == 1 ? n - 1 : std::min(*hi, n - 1);
  // A range of one entry is not sorted: with n 5 and only entry 4 selected, lo and last are both
  // 4.
  if (*lo < last) entries.Sort(*lo, last);
}

PoolEntries ExtractPoolEntries(const PoolEntries& entries, std::vector<int> selected,
                               FileTypeCode mask) {
  const int n = entries.GetUsedCount();
  if (selected.empty())
    for (int i = 0; i < n; ++i) selected.push_back(i);
  // Sorting puts the copies in ascending index order; an index given twice is copied twice.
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
  const int n = entries.GetUsedCount();
  // For step 3 and seven entries, the copies are of entries 0, 3 and 6.
  for (int i = 0; i < n; i += step) copies.At(k++) = CopyPoolFile(entries[i]);
  return copies;
}

void ShowExtractedPool(BatchHost& host, const char* stem, PoolEntries& copies) {
  if (copies.GetUsedCount() == 0) return;
  BatchOperation op;
  op.stem = stem;
  BatchRun run(host, op);
  const int n = copies.GetUsedCount();
  // The entries are moved out of copies into the run, so copies is left holding moved-from
  // entries.
  for (int i = 0; i < n; ++i) run.AddResultEntry(std::move(copies[i]));
  run.End();
}

void ChangeFileCounters(BatchHost& host, int delta) {
  BatchOperation op;
  op.commandId = kCmdPoolChangeFileCounters;
  op.stem = "NewCounter";
  op.family = PoolFamily::Pool;
  // The question comes only when the output folder string is empty; any answer but Yes returns
  // before a run is opened.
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
    // A name without a trailing number (negative counter) keeps its name; for counter 7 and delta
    // 2 the number becomes 9.
    const int counter = GetTrailingNumber(src.CStr());
    NewString shifted = counter >= 0 ? NumberedFileName(src.CStr(), counter + delta, 0, true)
                                     : NewString::Copy(src.CStr());
    // A shifted number wider than the name leaves the name as it is.
    if (shifted.IsNull()) shifted = NewString::Copy(src.CStr());
    ProtocolPrintf("\n counter = %d, tempname = %s", counter, shifted.CStr());
    // The copy carries the shifted name, so the output name is built from it rather than from the
    // source.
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
    // The type bits are tested in this order, so a code with several bits is loaded as the first
    // that matches.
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
      ProtocolPrintf("\n  Invalid %s \"%s\"", what, src.CStr());
      continue;
    }
    run.WriteResult(data, out.Get(), code);
    // The first failed write ends the loop; End still runs on the run.
    if (run.WriteFailed()) break;
  }
  ProtocolPrintf("\n renaming loop finished \n\n\n");
  run.End();
}
