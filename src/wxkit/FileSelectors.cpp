#include "wxkit/FileSelectors.h"

#include <wx/filedlg.h>

#include "wxkit/Blocking.h"
#include "wxkit/Shell.h"

namespace {

wxString Wx(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

FileDialogRunner& Runner() {
  static FileDialogRunner runner;
  return runner;
}

std::string LastComponent(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileDialogAnswer ShowFileDialog(const FileDialogRequest& request) {
  wxWindow* owner = request.parent ? request.parent : MainFrameOrNull();
  WindowBlock block(owner);
  wxFileDialog dialog(owner, Wx(request.title), Wx(request.folder),
                      Wx(LastComponent(request.defaultName)),
                      Wx(FileDialogWildcard(request.filter)), FileDialogStyle(request.flags));
  // The program counts filter pairs from 1, the library from 0.
  dialog.SetFilterIndex(request.filterIndex - 1);

  FileDialogAnswer answer;
  answer.confirmed = dialog.ShowModal() == wxID_OK;
  answer.filterIndex = dialog.GetFilterIndex() + 1;
  if (!answer.confirmed) return answer;
  wxArrayString paths;
  if (request.flags & FileSelectorMultiple)
    dialog.GetPaths(paths);
  else
    paths.Add(dialog.GetPath());
  for (const wxString& path : paths)
    if (!path.empty()) answer.paths.emplace_back(path.utf8_str());
  answer.confirmed = !answer.paths.empty();
  return answer;
}

}  // namespace

long FileDialogStyle(int flags) {
  long style = (flags & FileSelectorSave) ? wxFD_SAVE : wxFD_OPEN;
  if ((flags & FileSelectorSave) && (flags & FileSelectorAskReplace))
    style |= wxFD_OVERWRITE_PROMPT;
  if (!(flags & FileSelectorSave) && (flags & FileSelectorMultiple)) style |= wxFD_MULTIPLE;
  return style;
}

std::string FileDialogWildcard(const std::string& fullFilter) {
  std::string wildcard;
  for (const FilterPair& pair : FilterPairs(fullFilter.c_str())) {
    if (!wildcard.empty()) wildcard += '|';
    wildcard += pair.description + '|';
    // The patterns of a pair are separated by ";".
    std::string::size_type from = 0;
    for (;;) {
      const std::string::size_type semi = pair.pattern.find(';', from);
      const std::string one = pair.pattern.substr(from, semi == std::string::npos ? semi : semi - from);
      if (from > 0) wildcard += ';';
      wildcard += one == "*.*" ? "*" : one;
      if (semi == std::string::npos) break;
      from = semi + 1;
    }
  }
  return wildcard;
}

void SetFileDialogRunner(FileDialogRunner runner) { Runner() = std::move(runner); }

FileDialogAnswer RunFileDialog(const FileDialogRequest& request) {
  if (Runner()) return Runner()(request);
  return ShowFileDialog(request);
}
