/*
 * Runs the open and save file selectors as modal wxFileDialog objects through one shared runner,
 * RunSelector. The runner blocks the owner window while the dialog is open. It returns the chosen
 * path as UTF-8 text, or an empty NewString when the user cancels.
 */
#include "app/FileSelectors.h"

#include <wx/filedlg.h>

#include "app/Blocking.h"
#include "app/MainFrame.h"
#include "app/rules/ServiceRules.h"

namespace {

wxString Wx(const char* text) { return text ? wxString::FromUTF8(text) : wxString(); }

wxWindow* OwnerOf(wxWindow* parent) { return parent ? parent : MainFrameOrNull(); }

// A negative or absent filterIndex leaves the dialog's own filter. The chosen filter is written
// back only when the user confirms, so a cancel keeps the caller's value.
NewString RunSelector(wxFileDialog& dialog, wxWindow* owner, int* filterIndex) {
  WindowBlock block(owner);
  if (filterIndex && *filterIndex >= 0) dialog.SetFilterIndex(*filterIndex);
  if (dialog.ShowModal() != wxID_OK) return NewString();
  if (filterIndex) *filterIndex = dialog.GetFilterIndex();
  // GTK answers no path for a name that was set but never shown.
  wxString path = dialog.GetPath();
  // Builds the path from folder and name when GetPath is empty.
  if (path.empty() && !dialog.GetFilename().empty())
    path = dialog.GetDirectory() + "/" + dialog.GetFilename();
  return NewString::Copy(path.utf8_str());
}

}  // namespace

NewString SelectFileToOpen(wxWindow* parent, const char* title, int* filterIndex,
                           const char* wildcard, const char* folder, const char* defaultName) {
  wxWindow* owner = OwnerOf(parent);
  // A proposed name may carry its folder; the selector wants the bare name.
  wxString name = Wx(defaultName);
  // Searches from the right, so "/data/run/a.txt" becomes "a.txt". A name with no slash stays as
  // it is.
  if (int slash = name.Find('/', true); slash != wxNOT_FOUND) name = name.Mid(slash + 1);
  wxFileDialog dialog(owner, Wx(title), Wx(folder), name,
                      wildcard && *wildcard ? Wx(wildcard) : wxString("*"),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  return RunSelector(dialog, owner, filterIndex);
}

NewString SelectFileToSave(wxWindow* parent, const char* title, const char* folder,
                           const char* defaultName, const char* wildcard) {
  wxWindow* owner = OwnerOf(parent);
  // Unlike the open selector, this leaves the default name whole, asks no filter index back and
  // does not require the file to exist.
  wxFileDialog dialog(owner, Wx(title), Wx(folder), Wx(defaultName),
                      wildcard && *wildcard ? Wx(wildcard) : wxString("*"), wxFD_SAVE);
  return RunSelector(dialog, owner, nullptr);
}
