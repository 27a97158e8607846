/*
 * Formats and parses the two text files line by line, and ReadLine serves both readers.
 * RecentFileList keeps its paths newest first, while Write puts them oldest first. Handing each
 * line from ReadRecentFileLines to Add in turn therefore leaves the newest on top again. The
 * preference reader matches lines to items by label, not by position, so the file's lines may come
 * in any order.
 */
#include "rules/PreferenceFiles.h"

#include <algorithm>

#include "data/Services.h"

namespace {

// Reads one line without its line feed; false at the end of the file when
// nothing was read. *complete tells whether the line feed was there.
bool ReadLine(FILE* file, std::string* line, bool* complete) {
  line->clear();
  int c;
  while ((c = std::fgetc(file)) != EOF && c != '\n') line->push_back(static_cast<char>(c));
  *complete = c == '\n';
  // An empty line still returns true because its line feed was read. A last line without a line
  // feed also counts, and only end of file with nothing read stops the loop.
  return c != EOF || !line->empty();
}

}  // namespace

std::string PreferenceLine(const char* label, bool checked) {
  std::string line = label ? label : "";
  // Labels of 60 characters or more are not cut; they just get the two blanks. A 10-character
  // label gets 50 blanks, so the state starts in column 63.
  if (line.size() < 60) line.append(60 - line.size(), ' ');
  line += "  ";
  line += checked ? "Checked" : "Not Checked";
  line += '\n';
  return line;
}

bool WritePreferenceLines(FILE* file, const std::vector<PreferenceItem>& items,
                          const std::function<bool(int id)>& isChecked) {
  if (!file) return false;
  for (const PreferenceItem& item : items) {
    const std::string line = PreferenceLine(item.label, isChecked(item.id));
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) return false;
  }
  return true;
}

bool ReadPreferenceLines(FILE* file, const std::vector<PreferenceItem>& items,
                         const std::function<void(int id, bool checked)>& check) {
  if (!file) return false;
  std::string line;
  bool complete = false;
  while (ReadLine(file, &line, &complete)) {
    const auto item = std::find_if(items.begin(), items.end(), [&](const PreferenceItem& i) {
      // A null or empty label is skipped, since an empty label would be found in every line.
      return i.label && *i.label && line.find(i.label) != std::string::npos;
    });
    if (item == items.end()) continue;
    // "Not Checked" is tested first because it contains "Checked"; in the other order every
    // unchecked item would be checked.
    if (line.find("Not Checked") != std::string::npos)
      check(item->id, false);
    else if (line.find("Checked") != std::string::npos)
      check(item->id, true);
    else
      ProtocolPrintf("\nInvalid Entry \"%s\" Encountered", item->label);
  }
  // Unknown and invalid lines do not fail the read; only a stream error does.
  return !std::ferror(file);
}

bool RecentFileList::Add(const char* path) {
  if (!IsExistingAbsoluteFile(path)) return false;
  // Duplicates are found by exact string comparison, and a listed entry keeps its place.
  if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) return false;
  // The oldest entry is dropped before the insert, so the list never holds more than kSlots paths.
  if (static_cast<int>(paths_.size()) == kSlots) paths_.pop_back();
  paths_.insert(paths_.begin(), path);
  return true;
}

bool RecentFileList::DropMissing() {
  // remove_if keeps the remaining entries in their order, so the list stays newest first after
  // dropping.
  const auto gone = std::remove_if(paths_.begin(), paths_.end(), [](const std::string& path) {
    return !IsExistingAbsoluteFile(path.c_str());
  });
  const bool dropped = gone != paths_.end();
  paths_.erase(gone, paths_.end());
  return dropped;
}

const char* RecentFileList::Path(int index) const {
  if (index < 0 || index >= static_cast<int>(paths_.size())) return nullptr;
  return paths_[static_cast<std::size_t>(index)].c_str();
}

bool RecentFileList::Write(FILE* file) const {
  if (!file) return false;
  // Walking backwards writes the oldest entry first.
  for (auto path = paths_.rbegin(); path != paths_.rend(); ++path) {
    if (path->find('\n') != std::string::npos) continue;
    if (std::fprintf(file, "%s\n", path->c_str()) < 0) return false;
  }
  return true;
}

void ReadRecentFileLines(FILE* file, const std::function<void(const char* path)>& add) {
  if (!file) return;
  std::string line;
  bool complete = false;
  for (int i = 0; i < RecentFileList::kSlots; ++i) {
    // Reading stops at the end of the file, at a line without its line feed (which is not added),
    // or after kSlots lines.
    if (!ReadLine(file, &line, &complete) || !complete) return;
    add(line.c_str());
  }
}
