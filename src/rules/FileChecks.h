// File selectors and the checks of every file that the program opens or
// saves on the user's behalf.
//
// The selectors describe the dialog they need in a FileDialogRequest and
// hand it to RunFileDialog, which the program answers with wxFileDialog and
// the headless test services from a script; everything else here (filters,
// completion of a missing extension, the questions and refusals, the
// atomic save) needs no display and is shared by both.
//
// Names are owned texts and paths of any length; a multiple selection is a
// list of full paths.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/OwnedTypes.h"
#include "data/Services.h"

class wxWindow;

// The flags that callers pass to the selectors.
enum FileSelectorFlags : int {
  FileSelectorOpen = 1,
  FileSelectorSave = 2,
  // Asks before an existing file is chosen for saving.
  FileSelectorAskReplace = 4,
  // Accepted for compatibility; the dialogs here have no read-only box.
  FileSelectorHideReadOnly = 8,
  FileSelectorMultiple = 0x200,
};

// What a file dialog is asked.
struct FileDialogRequest {
  wxWindow* parent = nullptr;
  std::string title;
  std::string folder;
  // The proposed name as the caller gave it (it may carry a folder; the
  // dialog shows its last component).
  std::string defaultName;
  bool hasDefaultName = false;
  // Pairs of description and pattern, all separated by "|"; at least one
  // pair (see FullFilter).
  std::string filter;
  // The pair shown first, 1-based and within the pairs.
  int filterIndex = 1;
  int flags = FileSelectorOpen;
  // The extensions (".ext") that the writer of what is saved takes besides
  // the filter's (NameForFilterPair); none when it takes just those.
  std::vector<std::string> writerExtensions;
};

// What it answers.
struct FileDialogAnswer {
  bool confirmed = false;
  // Full names: one, or several with FileSelectorMultiple.
  std::vector<std::string> paths;
  // The pair chosen, 1-based.
  int filterIndex = 1;
};

// The file dialog of the implementation (program: wxFileDialog with the
// parent, or the main frame, blocked while it is open; tests: a script).
FileDialogAnswer RunFileDialog(const FileDialogRequest& request);

// --- Filters -------------------------------------------------------------------

// The filter as pairs: a null or empty filter is "*.*"; a filter without
// "|" is a bare pattern p and becomes "Files (p)|p"; a description without
// its pattern at the end is dropped.
std::string FullFilter(const char* filter);
// The (description, pattern) pairs of a filter, as FullFilter forms them.
struct FilterPair {
  std::string description;
  std::string pattern;
};
std::vector<FilterPair> FilterPairs(const char* filter);
// The number of pairs of a full filter.
int FilterPairCount(const std::string& fullFilter);
// The pattern of pair index (1-based) of a full filter, "" when there is
// no such pair.
std::string FilterPattern(const std::string& fullFilter, int index);
// The extension that a pattern adds to a name typed without one: the
// pattern from its last "." on, unless a "*" or "?" follows that "." or
// nothing (or a blank) comes after it. "*.pha;*.dat" gives ".dat", "*.*"
// and "Protocol*" give "".
std::string ExtensionFromPattern(const std::string& pattern);
// What NameForFilterPair does with an extension that no pair of the filter
// lists but the writer takes (a phase window saved as ".bin" writes binary
// phase data).
enum class UnlistedExtension {
  Stays,     // the name typed is meant as it is
  Replaced,  // the user has just turned to the pair: its type wins
};
// The name to save under when the pair index (1-based) of the filter is
// chosen: the chosen type wins. The name's extension is its last
// component from the last "." on, unless that "." begins the component
// (".hidden" has none), compared without regard to case:
// - one of the pair's patterns lists it: the name stays;
// - another pair lists it: the pair's extension (ExtensionFromPattern)
//   takes its place;
// - only the writer takes it (writerExtensions, ".ext"): it stays or gives
//   way as `unlisted` says;
// - no extension, or one that neither the filter nor the writer knows and
//   so is part of the name ("run.2024.01", "x.tar.gz", ".hidden"): the
//   whole name gets the pair's extension added ("run.2024.01.pha"), a name
//   ending in "." without a second dot.
// A pair without a fixed extension ("*.*") leaves every name as it is.
std::string NameForFilterPair(const std::string& name, const std::string& filter, int index,
                              UnlistedExtension unlisted = UnlistedExtension::Stays,
                              const std::vector<std::string>& writerExtensions = {});
// The 1-based pair whose description quotes the name's extension as
// "(*.ext" (compared exactly, over the extension's length), in the order of
// the quotes; one past the number of quotes when none does; 1 for a name
// without extension or without a filter.
int FilterIndexForName(const char* filter, const char* name);

// --- Selectors -----------------------------------------------------------------

// The open (flags 1) or save (flags 2) dialog. *filterIndex (1-based; null
// means 1) chooses the pair shown first and receives the pair chosen. A
// name typed without extension (not a folder) gets the one of the chosen
// pair's pattern; a name to save under takes the chosen pair's type
// (NameForFilterPair, with the extensions the writer takes besides the
// filter's), so that what is written is what was chosen.
// With FileSelectorAskReplace an existing name is chosen only after the
// question "Replace file\n<name>\n?" is answered Yes. No text on cancel.
NewString OpenSaveFileSelector(wxWindow* parent, const char* title, int* filterIndex,
                               const char* folder, const char* filter, int flags,
                               const char* defaultName,
                               const std::vector<std::string>& writerExtensions = {});

// The open dialog with multiple selection (callers pass 0x201): the chosen
// files as full paths, none on cancel. *filterIndex receives the pair chosen
// whether or not files were chosen. The default extension is accepted and
// not used.
std::vector<std::string> MultiFileSelector(wxWindow* parent, const char* title, int* filterIndex,
                                           const char* folder, const char* filter, int flags,
                                           const char* defaultName,
                                           const char* defaultExtension);
// The same without a filter index (the first pair is shown).
std::vector<std::string> MultiFileSelector(wxWindow* parent, const char* title,
                                           const char* folder, const char* filter, int flags,
                                           const char* defaultName,
                                           const char* defaultExtension);

// The selector of the Browse buttons and of a few commands: open (1) or
// save (2), the parent blocked while it is open. Without a filter and with a
// default extension "ext" the filter is "*.ext". No text on cancel.
NewString ThisFileSelector(wxWindow* parent, const char* message, const char* folder,
                           const char* filter, int flags, const char* defaultName,
                           const char* defaultExtension);

// --- Checks --------------------------------------------------------------------
// OpenFileCheck and IsExistingAbsoluteFile are declared with the core's
// services (data/Services.h).

// True when the name is not null and not empty, absolute, and an existing
// folder.
bool IsExistingFolder(const char* name);

// The folder where OpenFileCheck's selector starts when it has no hint: the
// working folder at the first check, then the folder of the last file it
// found to exist.
const char* RememberedOpenFolder();
void SetRememberedOpenFolder(const char* folder);

// Writes a document into the open file of a save; true when everything was
// written. name is the file being saved.
using FileWriter = std::function<bool(FILE* file, const char* name)>;

enum class SaveResult {
  // Cancelled, or refused with an error box: nothing was written.
  NotSaved,
  // The writer or the file system failed; the old file is untouched. The
  // caller reports it.
  WriteFailed,
  Saved,
};

// Asks before an existing file is replaced: true when nothing exists under
// the name or the question "The Specified File Already Exits. Overwrite the
// Existing File?" (titled with the name) is answered Yes.
bool ConfirmOverwrite(wxWindow* parent, const char* name);

// The name to save under, asked for: the save selector (titled "Please
// Specify a Filename to Save") starts in the folder of name with its name
// without extension (the leading "." of a hidden file's name is none) and
// the pair of the filter that quotes its extension, and names the file as
// NameForFilterPair does with the writer's extensions; a folder is refused;
// an existing file only when ConfirmOverwrite agrees. No text on cancel or
// refusal (the refusal has been shown).
NewString AskSaveFileName(wxWindow* parent, const char* name, const char* filter,
                          const std::vector<std::string>& writerExtensions = {});

// Save under a name the user chooses (AskSaveFileName).
// The file is written atomically (a failed write keeps the old file). Once
// the file could be created, *fileName becomes the chosen name; on cancel or
// refusal it stays. reason (when given) receives why a write failed.
SaveResult SaveFileCheck(wxWindow* parent, NewString* fileName, const char* filter,
                         const FileWriter& writer, std::string* reason = nullptr);

// Save under a name chosen in another selector: a folder is refused, an
// existing file is replaced only when ConfirmOverwrite agrees; the file is
// written atomically.
SaveResult SaveChosenFile(wxWindow* parent, const char* fileName, const FileWriter& writer,
                          std::string* reason = nullptr);

// Save under a given name without asking: a null name is NotSaved without a
// box, a folder is refused; the file is written atomically.
SaveResult OpenFileForSaving(wxWindow* parent, const char* fileName, const FileWriter& writer,
                             std::string* reason = nullptr);
