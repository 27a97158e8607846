/*
 * Builds and runs the Select Folder dialog, whose one text field names a folder. Browse opens a
 * file selector from the typed text and reduces its result to an existing folder before typing it
 * in. The OK check normalises the typed text and writes it to the answer only when it names an
 * existing folder, or is empty and empty is accepted. SelectFolderDialog then copies that answer
 * into a NewString.
 */
#include "forms/SelectFolderDialog.h"

#include "rules/FileChecks.h"
#include "rules/ServiceRules.h"
#include "data/Paths.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

namespace {

constexpr const char* kCaption = "Select Folder";

// The text as a folder name: '/' separators, one trailing separator removed.
std::string FolderText(const std::string& text) {
  std::string folder = SlashPath(text);
  // Size above 1 keeps a lone "/". Only one trailing slash is removed, so "a//" becomes "a/".
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string InvalidFolder(const std::string& folder) {
  char text[2000];
  // %.1900s caps the folder name so that the message always fits the buffer.
  std::snprintf(text, sizeof text, "Invalid Folder \"%.1900s\" Selected", folder.c_str());
  return text;
}

}  // namespace

DialogTable SelectFolderTable(const char* folder, const char* title, bool acceptEmpty,
                              std::string* answer) {
  DialogTable t;
  t.title = title ? title : "";
  t.errorCaption = kCaption;
  t.items.push_back(TextItem(SelectFolderText, "Folder:").ReadsPath().Width(400));
  t.items.push_back(BrowseItem(SelectFolderBrowse));
  t.okRowGap = 16;
  const std::string start = folder ? folder : "";
  t.onOpen = [start](Form& f) { f.Type(SelectFolderText, start); };
  t.onButton[SelectFolderBrowse] = [](Form& f) {
    const NewString chosen = ThisFileSelector(f.Parent(), kCaption, f.State(SelectFolderText).text.c_str(),
                                              nullptr, 1, "'", nullptr);
    if (chosen.IsEmptyText()) return;
    std::string name = FolderText(chosen.CStr());
    // A file picked instead of a folder gives way to its directory.
    if (!IsExistingFolder(name.c_str())) name = GetDirectory(name.c_str()).CStr();
    if (!IsExistingFolder(name.c_str())) {
      f.Refuse(InvalidFolder(name));
      return;
    }
    f.Type(SelectFolderText, name);
  };
  t.checks.push_back(Custom([acceptEmpty, answer](Form& f, const Values& v) {
    const std::string name = FolderText(v.Text(SelectFolderText));
    if (!(acceptEmpty && name.empty()) && !IsExistingFolder(name.c_str()))
      return f.Refuse(InvalidFolder(name));
    *answer = name;
    return true;
  }));
  return t;
}

NewString SelectFolderDialog(wxWindow* parent, const char* folder, const char* title,
                             bool acceptEmpty) {
  std::string answer;
  // After Cancel the result is an empty NewString.
  if (!ShowDialog(parent, SelectFolderTable(folder, title, acceptEmpty, &answer))) return NewString();
  return NewString::Copy(answer.c_str());
}
