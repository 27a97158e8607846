#include "wxkit/FileSelectors.h"

#include <wx/display.h>
#include <wx/filedlg.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <optional>

#include "wxkit/Blocking.h"
#include "wxkit/DialogBox.h"
#include "wxkit/Shell.h"
#include "wxkit/WindowFrames.h"

namespace {

// The size a file dialog asks for, as far as the room below the main
// frame's bars allows.
constexpr int kFileDialogWidth = 900;
constexpr int kFileDialogHeight = 640;

// GTK's file dialog takes no position or size through wxFileDialog (whose
// DoSetSize does nothing there): it is placed on GTK's side.
wxString Wx(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

// While it lives, the name typed in a shown save dialog takes the extension
// of each pair the user turns to (GTK tells of the turn by its chooser's
// "filter" property).
class NameFollowsPair {
 public:
  NameFollowsPair(wxFileDialog& dialog, const FileDialogRequest& request)
      : dialog_(dialog),
        request_(request),
        handler_(g_signal_connect(dialog.GetHandle(), "notify::filter",
                                  G_CALLBACK(&NameFollowsPair::OnTurn), this)) {}
  ~NameFollowsPair() { g_signal_handler_disconnect(dialog_.GetHandle(), handler_); }
  NameFollowsPair(const NameFollowsPair&) = delete;
  NameFollowsPair& operator=(const NameFollowsPair&) = delete;

 private:
  static void OnTurn(GObject*, GParamSpec*, gpointer data) {
    auto* self = static_cast<NameFollowsPair*>(data);
    const std::string name(self->dialog_.GetFilename().utf8_str());
    if (name.empty()) return;
    const std::string renamed =
        NameForFilterPair(name, self->request_.filter, self->dialog_.GetFilterIndex() + 1,
                          UnlistedExtension::Replaced, self->request_.writerExtensions);
    if (renamed != name) self->dialog_.SetFilename(Wx(renamed));
  }

  wxFileDialog& dialog_;
  const FileDialogRequest& request_;
  gulong handler_;
};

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
  const bool save = (request.flags & FileSelectorSave) != 0;
  wxFileDialog dialog(owner, Wx(request.title), Wx(request.folder),
                      Wx(LastComponent(request.defaultName)),
                      Wx(FileDialogWildcard(request.filter)), FileDialogStyle(request.flags));
  // The program counts filter pairs from 1, the library from 0.
  dialog.SetFilterIndex(request.filterIndex - 1);
  // The library gave the proposal the first pair's extension; it takes the
  // shown pair's.
  if (save && !request.defaultName.empty())
    dialog.SetFilename(Wx(NameForFilterPair(LastComponent(request.defaultName), request.filter,
                                            request.filterIndex, UnlistedExtension::Stays,
                                            request.writerExtensions)));

  // Centred on its owner like every dialog, clear of the main frame's bars,
  // at a size that fits the room below them.
  NativeDialogPlacement placement(
      [owner](const wxSize& outer) { return DialogScreenPosition(owner, outer); },
      [owner](const wxSize& frame) { return FileDialogSizeLimit(owner, frame); });
  placement.Attach(dialog.GetHandle());

  FileDialogAnswer answer;
  bool answeredActive = false;
  {
    std::optional<NameFollowsPair> follows;
    if (save) follows.emplace(dialog, request);
    // Whether the dialog held the keyboard when the user answered it.
    const gulong response = g_signal_connect(
        dialog.GetHandle(), "response",
        G_CALLBACK(+[](GtkWidget* widget, gint, gpointer held) {
          *static_cast<bool*>(held) = gtk_window_is_active(GTK_WINDOW(widget));
        }),
        &answeredActive);
    answer.confirmed = dialog.ShowModal() == wxID_OK;
    g_signal_handler_disconnect(dialog.GetHandle(), response);
  }
  // The keyboard goes back to the window the dialog belongs to (a window
  // manager would give it to the main frame).
  if (answeredActive && owner && owner->IsShown() && owner != MainFrameOrNull()) owner->Raise();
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

wxSize FileDialogSizeLimit(const wxWindow* owner, const wxSize& frameAddition) {
  const ShellFrame* main = MainFrameOrNull();
  const wxWindow* over = owner ? owner : main;
  const wxRect display = over ? wxDisplay(over).GetClientArea() : wxDisplay().GetClientArea();
  int room = display.GetHeight();
  if (main && main->IsShown() && !main->IsIconized())
    room = std::min(room, display.GetBottom() + 1 - main->ClientToScreen(wxPoint(0, 0)).y);
  // Made smaller where the room is short, rather than put over the bars.
  return wxSize(
      std::max(1, std::min(kFileDialogWidth, display.GetWidth() - frameAddition.GetWidth())),
      std::max(1, std::min(kFileDialogHeight, room - frameAddition.GetHeight())));
}

wxRect FileDialogRect(const wxWindow* owner) {
  const wxSize outer = FileDialogSizeLimit(owner, DialogFrameAddition()) + DialogFrameAddition();
  return wxRect(DialogScreenPosition(owner, outer), outer);
}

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
