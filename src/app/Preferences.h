// Preferences and the recent-files list.
//
// The preferences are the check states of the Preferences menu's items:
// code that needs one asks the menu bar (IsMenuItemChecked). The items kCmdPrefImageCreateNewWindow
// to kCmdPrefSaveLittleEndian are kept in "phax.cfg" (Load and Save Preferences); two fixed
// patterns set them for default and for fast working. The byte-order items
// decide whether binary files are byte-swapped (MustSwapBytesOnRead/Save,
// data/Services.h).
//
// The recent files are the four files saved last, newest first, listed
// below Exit in the File menu (items kCmdRecentFile1 to kCmdRecentFile4) and kept in "phax.ini".
// The menu shows the paths; the list holds them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "rules/PreferenceFiles.h"

class MainMenuBar;

// The items that "phax.cfg" keeps, kCmdPrefImageCreateNewWindow to kCmdPrefSaveLittleEndian, with
// their menu labels.
const std::vector<PreferenceItem>& SavedPreferenceItems();

// The default pattern. The first call on a menu bar (the one at start-up)
// also puts the byte-order items kCmdPrefOpenLittleEndian and kCmdPrefSaveLittleEndian into the
// host's order; later calls leave them. Item kCmdPrefAsciiInvalidSubstitute is unchecked, but a
// substitution text that was set stays in use by raw ASCII export until the item is checked and
// unchecked again.
void SetDefaultPreferences(MainMenuBar& bar);
// The pattern for fast working (results in place, no automatic updates);
// the byte-order items stay, item kCmdPrefAsciiInvalidSubstitute is unchecked as above.
void SetFastPreferences(MainMenuBar& bar);

// Reads "phax.cfg" into the bar's check items; false without a bar or file,
// or when the file cannot be read.
bool ReadPreferences(MainMenuBar* bar, FILE* file);
// Writes the ten lines of "phax.cfg" from the main frame's menu bar; false
// without a bar or when a write fails.
bool WritePreferences(FILE* file);

// The preferences file that Load Preferences proposes: the program's
// "phax.cfg" at start-up, then the file of every successful load. Setting it
// also forgets the file of the last Save Preferences.
void SetPreferencesPath(const std::string& path);
const std::string& PreferencesPath();

// The commands of the Preferences menu: kCmdPrefAsciiInvalidSubstitute substitution of invalid data
// (checked: asks for the text, and takes the check back on Cancel or an
// empty text; unchecked: no substitution), kCmdPrefAsciiTabDelimiter tabulator delimiter,
// kCmdPrefLoad Load, kCmdPrefSave Save, kCmdPrefDefaults default pattern, kCmdPrefFastWorking fast
// pattern.
void PreferencesCommand(int id);
// Registers them with the main frame.
void RegisterPreferenceCommands();

// Adds a saved file at the top of the list and the menu (nothing for a file
// that does not exist or is listed already). The second form adds it to the
// main frame's bar (nothing without one).
void AddRecentFile(MainMenuBar& bar, const char* path);
void AddRecentFileToMainBar(const char* path);
// Drops the files that are gone and lists the rest below Exit.
void RefreshRecentFilesMenu(MainMenuBar& bar);
// Writes "phax.ini" beside the program (the files that still exist, oldest
// first); nothing happens when it cannot be written.
void WriteRecentFiles(MainMenuBar& bar);
// The path behind a recent-file item kCmdRecentFile1 to kCmdRecentFile4 of the main frame's bar,
// null when the item is empty.
const char* MainBarRecentFilePath(int id);
