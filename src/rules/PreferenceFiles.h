// The two small text files that the program keeps beside itself: the
// preferences ("phax.cfg": the check states of the Preferences menu) and the
// recent files ("phax.ini"), and the list of recent files. No display is
// needed; the shell supplies the menu's labels and check states.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// A preference that "phax.cfg" keeps: its command id and its menu label as
// the menu holds it (with the "&" markers).
struct PreferenceItem {
  int id;
  const char* label;
};

// One line of "phax.cfg": the label padded with blanks to 60 characters,
// two blanks, "Checked" or "Not Checked", a line feed.
std::string PreferenceLine(const char* label, bool checked);

// Writes one line per item, in the order of the items; false when a write
// fails.
bool WritePreferenceLines(FILE* file, const std::vector<PreferenceItem>& items,
                          const std::function<bool(int id)>& isChecked);

// Reads every line of the file, whatever its length. In each line the first
// item (in the order of the items) whose label occurs in it is set: "Not
// Checked" in the line unchecks it, else "Checked" checks it, else the
// protocol gets "\nInvalid Entry \"<label>\" Encountered" and the item stays.
// Lines without a label are ignored, so a damaged or foreign file changes
// nothing it does not name. False only when the file cannot be read.
bool ReadPreferenceLines(FILE* file, const std::vector<PreferenceItem>& items,
                         const std::function<void(int id, bool checked)>& check);

// The recent files, newest first, at most four.
class RecentFileList {
 public:
  static constexpr int kSlots = 4;

  // Puts the path at the top. Nothing when it is not an existing absolute
  // file or is listed already (a listed file keeps its place); the oldest
  // entry drops out of a full list. True when the list changed.
  bool Add(const char* path);
  // Drops the entries whose files are gone; true when one was dropped.
  bool DropMissing();
  const std::vector<std::string>& Paths() const { return paths_; }
  // The path of slot index (0 the newest), null for an empty slot.
  const char* Path(int index) const;

  // "phax.ini": the paths oldest first, one per line. A path that holds a
  // line feed cannot be kept as a line and is left out. False when a write
  // fails.
  bool Write(FILE* file) const;

 private:
  std::vector<std::string> paths_;
};

// Reads "phax.ini": at most four lines, oldest first, each handed to add; a
// line without its line feed ends the reading.
void ReadRecentFileLines(FILE* file, const std::function<void(const char* path)>& add);
