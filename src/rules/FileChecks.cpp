/*
 * Wraps the file dialog and the checks around opening and saving files. Filter strings are parsed
 * into description and pattern pairs, and every selector builds its request through MakeRequest
 * before calling RunFileDialog. A save name is given the extension of the chosen pair by
 * NameForFilterPair, so the type chosen is the type written. Opening refuses relative names,
 * folders, missing files and non-regular files, and each open that passes these checks updates the
 * remembered start folder. Saving refuses folders, may ask before replacing a file, and writes
 * through SaveFileAtomically.
 */
#include "rules/FileChecks.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "rules/ServiceRules.h"
#include "data/AtomicSave.h"
#include "data/Paths.h"

namespace {

// stat follows symbolic links, so a link to a folder counts as a folder; null or a failed stat
// gives false.
bool IsFolder(const char* path) {
  struct stat info;
  return path && ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const char* path) {
  struct stat info;
  return path && ::stat(path, &info) == 0;
}

// Needs a leading "/" and at least three characters, so "/" and "/a" are refused.
bool IsAbsoluteName(const char* path) { return path && path[0] == '/' && std::strlen(path) >= 3; }

NewString Own(const std::string& text) { return NewString::Copy(text.c_str()); }

// Always returns at least one part: "" gives {""}, and "a|b|" gives {"a", "b", ""}, because
// neighbouring or trailing separators yield empty parts.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// The request of a single or multiple selection.
FileDialogRequest MakeRequest(wxWindow* parent, const char* title, const char* folder,
                              const char* filter, const char* defaultName, int filterIndex,
                              int flags, const std::vector<std::string>& writerExtensions = {}) {
  // The filter is normalised to the full "description|pattern" form, and an index outside 1..pairs
  // falls back to 1; hasDefaultName keeps a null name apart from an empty one.
  FileDialogRequest request;
  request.parent = parent;
  request.title = title ? title : "";
  request.folder = folder ? folder : "";
  request.hasDefaultName = defaultName != nullptr;
  request.defaultName = defaultName ? defaultName : "";
  request.filter = FullFilter(filter);
  const int pairs = FilterPairCount(request.filter);
  request.filterIndex = filterIndex >= 1 && filterIndex <= pairs ? filterIndex : 1;
  request.flags = flags;
  request.writerExtensions = writerExtensions;
  return request;
}

std::vector<std::string> RunMultiple(wxWindow* parent, const char* title, int* filterIndex,
                                     int startIndex, const char* folder, const char* filter,
                                     int flags, const char* defaultName) {
  // Always an open dialog; of the caller's flags only the ask-replace and multiple bits pass
  // through.
  const int dialogFlags =
      FileSelectorOpen | (flags & (FileSelectorAskReplace | FileSelectorMultiple));
  const FileDialogAnswer answer = RunFileDialog(
      MakeRequest(parent, title, folder, filter, defaultName, startIndex, dialogFlags));
  // The filter index is written back even when the dialog is cancelled.
  if (filterIndex) *filterIndex = answer.filterIndex;
  if (!answer.confirmed) return {};
  return answer.paths;
}

// Writes the file through the atomic save. *created tells whether the file
// could be created, that is whether the writer ran.
SaveResult WriteAtomically(wxWindow* parent, const char* name, const FileWriter& writer,
                           std::string* reason, bool* created) {
  // started is set inside the callback, so it records whether SaveFileAtomically got far enough to
  // call the writer; a null writer counts as a successful write.
  bool started = false;
  std::string why;
  const bool saved = SaveFileAtomically(
      name,
      [&](FILE* file) {
        started = true;
        return writer ? writer(file, name) : true;
      },
      &why);
  if (created) *created = started;
  if (saved) return SaveResult::Saved;
  // The writer never ran, so the file could not be created: the open error is shown here and
  // reason is left untouched.
  if (!started) {
    ShowMessage(parent, "Cannot Write to Specified File: Open Error", name, MessageError);
    return SaveResult::NotSaved;
  }
  if (reason) *reason = why;
  return SaveResult::WriteFailed;
}

// A folder cannot be saved to: the error box, and true.
bool RefusedFolder(wxWindow* parent, const char* name) {
  if (!IsFolder(name)) return false;
  ShowMessage(parent, "Directory Specified: Cannot Save to a Directory", name, MessageError);
  return true;
}

// The checks and the write of a save under a given name: a folder is
// refused, an existing file is replaced only when the user agrees (ask),
// then the atomic write.
SaveResult SaveChecked(wxWindow* parent, const char* name, bool ask, const FileWriter& writer,
                       std::string* reason) {
  // A null name returns NotSaved without any message.
  if (!name || RefusedFolder(parent, name)) return SaveResult::NotSaved;
  if (ask && !ConfirmOverwrite(parent, name)) return SaveResult::NotSaved;
  return WriteAtomically(parent, name, writer, reason, nullptr);
}

}  // namespace

// --- Filters -------------------------------------------------------------------

std::vector<FilterPair> FilterPairs(const char* filter) {
  // A filter without "|" becomes one pair with a generated description: "*.txt" gives {"Files
  // (*.txt)", "*.txt"}. Otherwise the parts are taken two at a time and an odd last part is
  // dropped, so "Text|*.txt|All" gives one pair.
  const std::string given = filter && *filter ? filter : "*.*";
  if (given.find('|') == std::string::npos) return {{"Files (" + given + ")", given}};
  const std::vector<std::string> parts = SplitAt(given, '|');
  std::vector<FilterPair> pairs;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.push_back({parts[i], parts[i + 1]});
  if (pairs.empty()) pairs.push_back({"Files (*.*)", "*.*"});
  return pairs;
}

// Rebuilds the canonical "d1|p1|d2|p2" form, which always holds at least one pair.
std::string FullFilter(const char* filter) {
  std::string full;
  for (const FilterPair& pair : FilterPairs(filter)) {
    if (!full.empty()) full += '|';
    full += pair.description + '|' + pair.pattern;
  }
  return full;
}

int FilterPairCount(const std::string& fullFilter) {
  return static_cast<int>(FilterPairs(fullFilter.c_str()).size());
}

// index is 1-based; outside 1..pairs the result is "".
std::string FilterPattern(const std::string& fullFilter, int index) {
  const std::vector<FilterPair> pairs = FilterPairs(fullFilter.c_str());
  if (index < 1 || static_cast<std::size_t>(index) > pairs.size()) return std::string();
  return pairs[static_cast<std::size_t>(index - 1)].pattern;
}

// Starts at the last ".", so "*.tar.gz" gives ".gz". The result is "" for "*.*" or "*.t?t" (a
// wildcard after the dot), for a trailing dot, and for a dot followed by a space.
std::string ExtensionFromPattern(const std::string& pattern) {
  const std::string::size_type dot = pattern.rfind('.');
  if (dot == std::string::npos) return std::string();
  if (pattern.find_first_of("*?", dot) != std::string::npos) return std::string();
  if (dot + 1 >= pattern.size() || pattern[dot + 1] == ' ') return std::string();
  return pattern.substr(dot);
}

namespace {

std::string Lower(std::string text) {
  // The cast to unsigned char keeps tolower defined for negative char values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The fixed extensions (".ext", in lower case) of a pair's patterns.
std::vector<std::string> PatternExtensions(const std::string& pattern) {
  // "*.jpg;*.JPEG" gives {".jpg", ".jpeg"}; a wildcard pattern such as "*.*" adds nothing.
  std::vector<std::string> extensions;
  for (const std::string& one : SplitAt(pattern, ';')) {
    const std::string extension = ExtensionFromPattern(one);
    if (!extension.empty()) extensions.push_back(Lower(extension));
  }
  return extensions;
}

bool Contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// The extension of a name as a save names it: from the last "." of its last
// component on, unless that "." begins the component (a hidden file's name);
// "" when there is none.
std::string NamingExtension(const std::string& name) {
  // "/home/u/.profile" gives "", since the dot begins the last component, and so does "/a.b/c",
  // since the dot lies in a folder name; "x." gives ".".
  const std::string::size_type slash = name.rfind('/');
  const std::string::size_type start = slash == std::string::npos ? 0 : slash + 1;
  const std::string::size_type dot = name.rfind('.');
  if (dot == std::string::npos || dot <= start) return std::string();
  return name.substr(dot);
}

// What the filter's pairs and the writer make of an extension.
enum class Known { Pair, OtherPair, Writer, Not };

Known KnownAs(const std::string& extension, const std::vector<FilterPair>& pairs, int index,
              const std::vector<std::string>& writerExtensions) {
  const std::string own = Lower(extension);
  // Sizes below 2 cover "" and a bare ".", which never count as an extension.
  if (own.size() < 2) return Known::Not;
  // The chosen pair is tested first, so an extension listed both there and in another pair counts
  // as Pair. index must lie in 1..pairs.size(); NameForFilterPair only gets here with a valid
  // index.
  if (Contains(PatternExtensions(pairs[static_cast<std::size_t>(index - 1)].pattern), own))
    return Known::Pair;
  for (const FilterPair& pair : pairs)
    if (Contains(PatternExtensions(pair.pattern), own)) return Known::OtherPair;
  for (const std::string& writer : writerExtensions)
    if (Lower(writer) == own) return Known::Writer;
  return Known::Not;
}

}  // namespace

// With the chosen pair "*.png": "a.png" and "a.PNG" stay, "a.jpg" (listed in another pair) becomes
// "a.png", "a.dat" (unknown) becomes "a.dat.png" and "a." becomes "a.png". A pattern without a
// fixed extension leaves the name untouched.
std::string NameForFilterPair(const std::string& name, const std::string& filter, int index,
                              UnlistedExtension unlisted,
                              const std::vector<std::string>& writerExtensions) {
  const std::string wanted = ExtensionFromPattern(FilterPattern(FullFilter(filter.c_str()), index));
  if (wanted.empty()) return name;
  const std::string extension = NamingExtension(name);
  const std::string stem = name.substr(0, name.size() - extension.size());
  switch (KnownAs(extension, FilterPairs(filter.c_str()), index, writerExtensions)) {
    case Known::Pair:
      return name;
    case Known::OtherPair:
      return stem + wanted;
    case Known::Writer:
      return unlisted == UnlistedExtension::Stays ? name : stem + wanted;
    case Known::Not:
      break;
  }
  // No extension for saving: the name is kept whole; its own final "." is
  // the extension's.
  return !name.empty() && name.back() == '.' ? name + wanted.substr(1) : name + wanted;
}

// Counts the occurrences of "(*." in the raw filter text and compares only as many characters as
// the extension has, case-sensitively. Without a match the result is one past the number of
// occurrences, which MakeRequest then turns back into 1 when it exceeds the pair count.
int FilterIndexForName(const char* filter, const char* name) {
  const NewString extension = GetExtension(name);
  if (!filter || extension.IsEmptyText()) return 1;
  const std::string text(filter);
  const std::string ext(extension.Get());
  int index = 1;
  for (std::string::size_type at = text.find("(*."); at != std::string::npos;
       at = text.find("(*.", at + 3)) {
    if (text.compare(at + 3, ext.size(), ext) == 0) return index;
    ++index;
  }
  return index;
}

// --- Selectors -----------------------------------------------------------------

NewString OpenSaveFileSelector(wxWindow* parent, const char* title, int* filterIndex,
                               const char* folder, const char* filter, int flags,
                               const char* defaultName,
                               const std::vector<std::string>& writerExtensions) {
  // Only the save bit chooses the dialog mode; unlike RunMultiple, *filterIndex is written only
  // for a confirmed answer.
  const int dialogFlags = (flags & FileSelectorSave) ? FileSelectorSave : FileSelectorOpen;
  const FileDialogRequest request =
      MakeRequest(parent, title, folder, filter, defaultName, filterIndex ? *filterIndex : 1,
                  dialogFlags, writerExtensions);
  const FileDialogAnswer answer = RunFileDialog(request);
  if (!answer.confirmed || answer.paths.empty()) return NewString();
  if (filterIndex) *filterIndex = answer.filterIndex;

  // Only the first path is used.
  std::string name = answer.paths.front();
  // A folder gets no extension: the checks that follow refuse it.
  if (!IsFolder(name.c_str())) {
    if (dialogFlags == FileSelectorSave)
      // The type chosen is the type written: the writers go by the extension.
      name = NameForFilterPair(name, request.filter, answer.filterIndex,
                               UnlistedExtension::Stays, request.writerExtensions);
    else if (GetExtension(name.c_str()).IsNull())
      name += ExtensionFromPattern(FilterPattern(request.filter, answer.filterIndex));
  }
  // The replace question follows the extension fixing, so it concerns the name that will actually
  // be returned.
  if ((flags & FileSelectorAskReplace) && Exists(name.c_str())) {
    const std::string question = "Replace file\n" + name + "\n?";
    if (ShowMessage(parent, question.c_str(), title, MessageQuestionYesNo) != AnswerYes)
      return NewString();
  }
  return Own(name);
}

std::vector<std::string> MultiFileSelector(wxWindow* parent, const char* title, int* filterIndex,
                                           const char* folder, const char* filter, int flags,
                                           const char* defaultName,
                                           const char* /*defaultExtension*/) {
  // defaultExtension is ignored and the dialog starts at the caller's filter index.
  return RunMultiple(parent, title, filterIndex, filterIndex ? *filterIndex : 1, folder, filter,
                     flags, defaultName);
}

std::vector<std::string> MultiFileSelector(wxWindow* parent, const char* title,
                                           const char* folder, const char* filter, int flags,
                                           const char* defaultName,
                                           const char* /*defaultExtension*/) {
  // Same as the overload above, but starting at the first pair and without reporting the chosen
  // one.
  return RunMultiple(parent, title, nullptr, 1, folder, filter, flags, defaultName);
}

NewString ThisFileSelector(wxWindow* parent, const char* message, const char* folder,
                           const char* filter, int flags, const char* defaultName,
                           const char* defaultExtension) {
  // pattern is declared at function scope because filter may point into it until the dialog has
  // run.
  std::string pattern;
  if ((!filter || !*filter) && defaultExtension && *defaultExtension) {
    // "txt" and ".txt" both become "*.txt"; defaultExtension is used only when no filter is given.
    pattern = std::string("*") + (defaultExtension[0] == '.' ? "" : ".") + defaultExtension;
    filter = pattern.c_str();
  }
  // Flags other than the save bit are dropped, and the answer is returned without extension fixing
  // or a replace question.
  const int dialogFlags = (flags & FileSelectorSave) ? FileSelectorSave : FileSelectorOpen;
  const FileDialogAnswer answer = RunFileDialog(
      MakeRequest(parent, message, folder, filter, defaultName, 1, dialogFlags));
  if (!answer.confirmed || answer.paths.empty()) return NewString();
  return Own(answer.paths.front());
}

// --- Checks --------------------------------------------------------------------

bool IsExistingAbsoluteFile(const char* path) {
  return IsAbsoluteName(path) && !IsFolder(path) && Exists(path);
}

bool IsExistingFolder(const char* name) {
  // Only a leading "/" is required here, so "/" itself qualifies.
  return name && name[0] == '/' && IsFolder(name);
}

namespace {
struct OpenFolderState {
  // set keeps "never set" apart from an empty remembered folder.
  bool set = false;
  std::string folder;
};
OpenFolderState& OpenFolder() {
  static OpenFolderState state;
  return state;
}
}  // namespace

// The first call copies WorkingFolder; later changes to WorkingFolder no longer affect the
// remembered folder.
const char* RememberedOpenFolder() {
  OpenFolderState& state = OpenFolder();
  if (!state.set) {
    state.folder = WorkingFolder;
    state.set = true;
  }
  return state.folder.c_str();
}

void SetRememberedOpenFolder(const char* folder) {
  // A null folder is stored as "" and still marks the state as set.
  OpenFolder().folder = folder ? folder : "";
  OpenFolder().set = true;
}

FILE* OpenFileCheck(wxWindow* parent, NewString* fileName, int* filterIndex, const char* wildcard,
                    const char* mode, const char* hint) {
  // A null fileName returns nullptr without any message.
  if (!fileName) return nullptr;
  // Copied because the returned pointer points into the shared state, which
  // SetRememberedOpenFolder replaces.
  const std::string startFolder = RememberedOpenFolder();
  if (fileName->IsNull()) {
    NewString folder = NewString::Copy(startFolder.c_str());
    NewString proposal;
    // A hint overrides the start folder and proposes its own name without the extension.
    if (hint) {
      folder = GetDirectory(hint);
      proposal = StripExtension(hint);
    }
    *fileName = OpenSaveFileSelector(parent, "Please Specify a File to Open", filterIndex,
                                     folder.Get(), wildcard, FileSelectorOpen, proposal.Get());
    // On cancel, *fileName becomes an empty, non-null string, so a following call does not ask
    // again but is refused as not absolute.
    if (fileName->IsNull()) {
      *fileName = NewString::Copy("");
      return nullptr;
    }
  }
  const char* name = fileName->CStr();
  const char* refusal = nullptr;
  // The checks run in this order, so a relative name is refused before any stat call and the first
  // failing check picks the message.
  if (!IsAbsoluteName(name))
    refusal = "Wrong Filename: Please Specify an Absolute Path.";
  else if (IsFolder(name))
    refusal = "Directory Specified: Cannot Open a Directory.";
  else if (!Exists(name))
    refusal = "Cannot Open the Specified File: File Does not Exist.";
  else if (!IsRegularFile(name))
    // A FIFO would block the open for good, a device never ends.
    refusal = "Cannot Open the Specified File: Not a Regular File.";
  if (refusal) {
    ShowMessage(parent, refusal, name, MessageError);
    return nullptr;
  }
  // Reading opens regular files only, checked on the opened file itself.
  FILE* file = FilePtr(name, mode ? mode : "rb").Release();
  // The folder is remembered even when the open itself then fails.
  SetRememberedOpenFolder(GetDirectory(name).CStr());
  if (!file) {
    ShowMessage(parent, "Cannot Open the Specified File: Open Error.", name, MessageError);
    return nullptr;
  }
  return file;
}

bool ConfirmOverwrite(wxWindow* parent, const char* name) {
  // A missing file is confirmed without asking.
  if (!Exists(name)) return true;
  return ShowMessage(parent, "The Specified File Already Exits. Overwrite the Existing File?",
                     name, MessageQuestionYesNo) == AnswerYes;
}

NewString AskSaveFileName(wxWindow* parent, const char* name, const char* filter,
                          const std::vector<std::string>& writerExtensions) {
  const std::string given = name ? name : "";
  // The index only seeds the dialog; the selector's write-back through &index is not used
  // afterwards.
  int index = FilterIndexForName(filter, given.c_str());
  const NewString folder = GetDirectory(given.c_str());
  // The proposal loses its extension, which the type shown gives it anew;
  // the leading "." of a hidden file's name is none.
  const std::string proposal = given.substr(0, given.size() - NamingExtension(given).size());
  NewString chosen =
      OpenSaveFileSelector(parent, "Please Specify a Filename to Save", &index, folder.Get(),
                           filter, FileSelectorSave, proposal.c_str(), writerExtensions);
  if (chosen.IsNull()) return chosen;
  // The selector asked no replace question in save mode, so the overwrite question is put once,
  // here, after the folder check.
  if (RefusedFolder(parent, chosen.Get()) || !ConfirmOverwrite(parent, chosen.Get()))
    return NewString();
  return chosen;
}

SaveResult SaveFileCheck(wxWindow* parent, NewString* fileName, const char* filter,
                         const FileWriter& writer, std::string* reason) {
  if (!fileName) return SaveResult::NotSaved;
  // The dialog is always shown, even when *fileName already holds a name.
  if (fileName->IsNull()) *fileName = NewString::Copy("");
  const NewString chosen = AskSaveFileName(parent, fileName->Get(), filter);
  if (chosen.IsNull()) return SaveResult::NotSaved;
  bool created = false;
  const SaveResult result = WriteAtomically(parent, chosen.Get(), writer, reason, &created);
  // *fileName takes the chosen name whenever the writer ran, so a failed write updates it too,
  // while an open error keeps the old name.
  if (created) *fileName = NewString::Copy(chosen.Get());
  return result;
}

SaveResult SaveChosenFile(wxWindow* parent, const char* fileName, const FileWriter& writer,
                          std::string* reason) {
  // Asks before replacing an existing file; a folder is refused either way.
  return SaveChecked(parent, fileName, true, writer, reason);
}

SaveResult OpenFileForSaving(wxWindow* parent, const char* fileName, const FileWriter& writer,
                             std::string* reason) {
  // Replaces an existing file without asking.
  return SaveChecked(parent, fileName, false, writer, reason);
}
