/*
 * Runs the Preferences menu, whose check items are the preferences themselves. Two fixed tables
 * set those items to a default pattern or a fast-working pattern. Load and Save move the items
 * through a configuration file whose path is kept in a function-local record. Each command id maps
 * through a table to a handler that receives the main menu bar, and registration routes every id
 * to PreferencesCommand. The rest of the file keeps the recent-files list on the menu bar,
 * rebuilds its File-menu items from it and writes it to phax.ini beside the program.
 */
#include "app/Preferences.h"

#include <wx/menu.h>

#include "app/App.h"
#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "app/ThisMenuBar.h"
#include "wxkit/WxText.h"
#include "rules/FileChecks.h"
#include "data/AtomicSave.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/SubstitutionStringDialog.h"

namespace {

constexpr const char* kPreferencesFilter =
    "Configuration Files (*.cfg)|*.cfg|All Files (*.*)|*.*";

// The two patterns, in the order in which they set the items.
struct PatternEntry {
  int id;
  bool byDefault;
  bool forFastWorking;
};
// Each row sets one check item in both patterns. For example, zoom-window auto-update is on in
// both, while mask operations in the selected area are on only in the fast pattern.
constexpr PatternEntry kPatterns[] = {
    {kCmdPrefImageCreateNewWindow, true, false},
    {kCmdPref2DDataCreateNewWindow, true, false},
    {kCmdPref1DDataCreateNewWindow, true, false},
    {kCmdPrefFilePoolAutoUpdate, true, false},
    {kCmdPrefZoomWindowAutoUpdate, true, true},
    {kCmdPrefMaskOperationsInSelectedArea, false, true},
    {kCmdPrefDataOperationsInSelectedArea, false, true},
    {kCmdPrefAbelStrictSymmetry, true, false},
};

struct PreferenceFiles {
  std::string path;
  // Empty until the first Save Preferences, which starts from path.
  std::string lastSaved;
  // Passed by pointer to OpenFileCheck, so the filter chosen for one load can carry over to the
  // next.
  int loadFilterIndex = 1;
};
// A function-local static, so the record is created on first use.
PreferenceFiles& Files() {
  static PreferenceFiles files;
  return files;
}

// Null when there is no menu bar or it is not a MainMenuBar; every caller then does nothing.
MainMenuBar* TheMainMenuBar() { return dynamic_cast<MainMenuBar*>(TheMenuBar()); }

void SetPattern(MainMenuBar& bar, bool fast) {
  for (const PatternEntry& entry : kPatterns)
    bar.Check(entry.id, fast ? entry.forFastWorking : entry.byDefault);
  // Byte order is set only once per bar. The first default pattern puts both items into the host's
  // order, so on a little-endian host both become checked. Later patterns keep whatever the user
  // chose.
  if (!fast && !bar.byteOrderPreferencesSet) {
    bar.Check(kCmdPrefOpenLittleEndian, !IsBigEndianHost());
    bar.Check(kCmdPrefSaveLittleEndian, !IsBigEndianHost());
    bar.byteOrderPreferencesSet = true;
  }
  // Only the mark goes: a substitution text that was set stays in use until
  // the item is checked and unchecked again.
  bar.Check(kCmdPrefAsciiInvalidSubstitute, false);
}

// True when binary files are written (or read) in the other byte order
// than the host's. Without a menu bar files are in the host's order.
bool FileOrderDiffersFromHost(int item) {
  if (!TheMenuBar()) return false;
  // A checked item means little-endian files. A swap is therefore needed when the item is checked
  // on a big-endian host (true == true) or unchecked on a little-endian host (false == false).
  return IsMenuItemChecked(item) == IsBigEndianHost();
}

void SubstituteInvalidData(MainMenuBar& bar) {
  if (!IsMenuItemChecked(kCmdPrefAsciiInvalidSubstitute)) {
    // Unchecking clears the text, so substitution stops.
    InvalidSubstitutionText.clear();
    return;
  }
  // Cancel, or OK on an empty text, takes the check back and keeps the text.
  std::string text;
  if (SubstitutionStringDialog(MainFrameOrNull(), &text) && !text.empty())
    InvalidSubstitutionText = text;
  else
    bar.Check(kCmdPrefAsciiInvalidSubstitute, false);
}

void LoadPreferences(MainMenuBar& bar) {
  NewString name;
  FilePtr file(OpenFileCheck(MainFrameOrNull(), &name, &Files().loadFilterIndex,
                             kPreferencesFilter, "rb", Files().path.c_str()));
  // A cancelled or failed open leaves the proposed path unchanged.
  if (!file.Get()) return;
  if (ReadPreferences(&bar, file.Get())) {
    // Only a successful read makes this file the one proposed by the next load.
    Files().path = name.Get();
    const std::string text = std::string("Preferences Loaded from File  \"") + name.Get() + "\"";
    ShowMessage(MainFrameOrNull(), text.c_str(), "Loading Preferences", MessageWarning);
  } else {
    ShowMessage(MainFrameOrNull(), "An Error Occurred while Loading Preferences",
                "Loading Preferences", MessageError);
  }
}

void SavePreferences() {
  // The first save proposes the load path; later saves propose the file saved last.
  if (Files().lastSaved.empty()) Files().lastSaved = Files().path;
  NewString name = NewString::Copy(Files().lastSaved.c_str());
  const SaveResult result = SaveFileCheck(MainFrameOrNull(), &name, kPreferencesFilter,
                                          [](FILE* file, const char*) { return WritePreferences(file); });
  // A cancelled save changes neither the proposal nor shows a message.
  if (result == SaveResult::NotSaved) return;
  // Set even after a failed write, so the next save proposes the same name again.
  Files().lastSaved = name.Get();
  if (result == SaveResult::Saved) {
    const std::string text = std::string("Preferences Saved to File  \"") + name.Get() + "\"";
    ShowMessage(MainFrameOrNull(), text.c_str(), "Saving Preferences", MessageWarning);
  } else {
    ShowMessage(MainFrameOrNull(), "An Error Occurred while Saving Preferences",
                "Saving Preferences", MessageError);
  }
}

}  // namespace

bool MustSwapBytesOnRead() { return FileOrderDiffersFromHost(kCmdPrefOpenLittleEndian); }
bool MustSwapBytesOnSave() { return FileOrderDiffersFromHost(kCmdPrefSaveLittleEndian); }

const std::vector<PreferenceItem>& SavedPreferenceItems() {
  // Built once, on the first call, from a contiguous id range. The ids from
  // kCmdPrefImageCreateNewWindow to kCmdPrefSaveLittleEndian must therefore be consecutive. Each
  // of them must also have a command-table entry, because FindCommand's result is dereferenced
  // without a check.
  static const std::vector<PreferenceItem> items = [] {
    std::vector<PreferenceItem> list;
    for (int id = kCmdPrefImageCreateNewWindow; id <= kCmdPrefSaveLittleEndian; ++id)
      list.push_back({id, FindCommand(id)->label});
    return list;
  }();
  return items;
}

void SetDefaultPreferences(MainMenuBar& bar) { SetPattern(bar, false); }
void SetFastPreferences(MainMenuBar& bar) { SetPattern(bar, true); }

bool ReadPreferences(MainMenuBar* bar, FILE* file) {
  if (!bar || !file) return false;
  // The callback applies each id and check state it receives to the bar.
  return ReadPreferenceLines(file, SavedPreferenceItems(),
                             [bar](int id, bool checked) { bar->Check(id, checked); });
}

bool WritePreferences(FILE* file) {
  if (!file || !TheMenuBar()) return false;
  // The saved check states are read from the current menu bar item by item.
  return WritePreferenceLines(file, SavedPreferenceItems(), IsMenuItemChecked);
}

void SetPreferencesPath(const std::string& path) {
  Files().path = path;
  // A new path also drops the save proposal, so the next save starts from this path again.
  Files().lastSaved.clear();
}

const std::string& PreferencesPath() { return Files().path; }

namespace {

void ChooseDelimiter(MainMenuBar&) {
  // A checked item gives a tab, an unchecked one a blank.
  AsciiDelimiter = IsMenuItemChecked(kCmdPrefAsciiTabDelimiter) ? '\t' : ' ';
}

void SaveThePreferences(MainMenuBar&) { SavePreferences(); }

void SetDefaultPreferencesCommand(MainMenuBar& bar) {
  SetDefaultPreferences(bar);
  ShowMessage(MainFrameOrNull(), "Default Preferences have been Successfully Set",
              "Set Default Preferences", MessageWarning);
}

void SetFastPreferencesCommand(MainMenuBar& bar) {
  SetFastPreferences(bar);
  ShowMessage(MainFrameOrNull(), "Preferences for Fast Working have been Successfully Set",
              "Set Fast Preferences", MessageWarning);
}

struct PreferenceCommandRow {
  int id;
  void (*run)(MainMenuBar& bar);
};

const PreferenceCommandRow kPreferenceCommands[] = {
    {kCmdPrefAsciiInvalidSubstitute, SubstituteInvalidData},
    {kCmdPrefAsciiTabDelimiter, ChooseDelimiter},
    {kCmdPrefLoad, LoadPreferences},
    {kCmdPrefSave, SaveThePreferences},
    {kCmdPrefDefaults, SetDefaultPreferencesCommand},
    {kCmdPrefFastWorking, SetFastPreferencesCommand},
};

}  // namespace

void PreferencesCommand(int id) {
  MainMenuBar* bar = TheMainMenuBar();
  if (!bar) return;
  // Ids without a row are ignored.
  if (const PreferenceCommandRow* row = FindRow(kPreferenceCommands, id)) row->run(*bar);
}

void RegisterPreferenceCommands() {
  for (const PreferenceCommandRow& row : kPreferenceCommands)
    RegisterMainCommand(row.id, [](ShellFrame*, int id) { PreferencesCommand(id); });
}

// --- Recent files --------------------------------------------------------------

void AddRecentFile(MainMenuBar& bar, const char* path) {
  // The menu is rebuilt only when Add reports that the list changed.
  if (bar.recentFiles.Add(path)) RefreshRecentFilesMenu(bar);
}

void AddRecentFileToMainBar(const char* path) {
  if (MainMenuBar* bar = TheMainMenuBar()) AddRecentFile(*bar, path);
}

void RefreshRecentFilesMenu(MainMenuBar& bar) {
  // Files that no longer exist leave the list before the menu is rebuilt.
  bar.recentFiles.DropMissing();
  wxMenu* file = bar.FileMenu();
  if (!file) return;
  // Every existing slot item is deleted first, so entries from a longer earlier list disappear.
  // The current paths are then appended in list order from kCmdRecentFile1 on.
  for (int slot = 0; slot < RecentFileList::kSlots; ++slot)
    if (file->FindItem(kCmdRecentFile1 + slot)) file->Delete(kCmdRecentFile1 + slot);
  const std::vector<std::string>& paths = bar.recentFiles.Paths();
  for (std::size_t slot = 0; slot < paths.size(); ++slot)
    file->Append(kCmdRecentFile1 + static_cast<int>(slot),
                 ToWx(PathAsMenuLabel(paths[slot].c_str())));
}

void WriteRecentFiles(MainMenuBar& bar) {
  bar.recentFiles.DropMissing();
  const RecentFileList& list = bar.recentFiles;
  // Missing files were dropped just before this, so they are not written.
  SaveFileAtomically(ProgramFilePath("phax.ini").c_str(),
                     [&list](FILE* file) { return list.Write(file); });
}

const char* MainBarRecentFilePath(int id) {
  MainMenuBar* bar = TheMainMenuBar();
  // The slot is the id's offset from kCmdRecentFile1, so kCmdRecentFile3 asks for slot 2.
  return bar ? bar->recentFiles.Path(id - kCmdRecentFile1) : nullptr;
}
