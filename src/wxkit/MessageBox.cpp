// ShowMessage: the one modal message box of the program.
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include <algorithm>
#include <string>

#include "wxkit/Blocking.h"
#include "wxkit/DialogBox.h"
#include "wxkit/Shell.h"
#include "wxkit/WindowFrames.h"
#include "wxkit/WxText.h"
#include "rules/ServiceRules.h"
#include "data/Services.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

long StyleOf(int type) {
  switch (type) {
    case MessageWarning:
      return wxOK | wxICON_INFORMATION;
    case MessageQuestionYesNoCancel:
      return wxYES_NO | wxCANCEL | wxICON_QUESTION;
    case MessageQuestionYesNo:
      return wxYES_NO | wxICON_QUESTION;
    case MessageAttention:
      return wxOK | wxICON_EXCLAMATION;
    case MessageError:
      return wxOK | wxICON_ERROR;
    default:
      return wxOK | wxICON_NONE;
  }
}

// The library's answers differ from the program's codes.
int AnswerOf(int wxAnswer, int type) {
  switch (wxAnswer) {
    case wxID_YES:
      return AnswerYes;
    case wxID_NO:
      return AnswerNo;
    case wxID_CANCEL:
      // A Yes/No box closed by its close button can only mean No.
      return type == MessageQuestionYesNo ? AnswerNo : AnswerCancel;
    default:
      return AnswerOk;
  }
}

#ifdef __WXGTK__
// The room that a title bar takes beside its centred title: the window's
// close button and the bar's padding on either side.
constexpr int kTitleBarMargin = 96;

// The width that a title bar needs to show the title whole, in the bold
// face of GTK's interface font that title bars use.
int TitleBarWidth(const wxString& title) {
  wxScreenDC dc;
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
  return dc.GetTextExtent(title).GetWidth() + kTitleBarMargin;
}

// GTK's message box is as wide as its text, and a window manager cuts a
// longer title short; GTK would centre it on its parent, even where that
// puts it over the main frame's bars. wx makes the native box inside
// ShowModal; while this object exists, the box with this title that GTK
// realizes is made at least width pixels wide and placed as every dialog
// is (DialogScreenPosition), from a hook on GTK's realize signal, which
// runs before the box is mapped.
class NativeBoxShape {
 public:
  NativeBoxShape(const wxString& title, int width, const wxWindow* parent)
      : title_(title.utf8_str()),
        width_(width),
        placement_([parent](const wxSize& outer) { return DialogScreenPosition(parent, outer); }),
        signal_(g_signal_lookup("realize", GTK_TYPE_WIDGET)) {
    if (signal_) hook_ = g_signal_add_emission_hook(signal_, 0, &OnRealize, this, nullptr);
  }
  ~NativeBoxShape() {
    if (hook_) g_signal_remove_emission_hook(signal_, hook_);
  }
  NativeBoxShape(const NativeBoxShape&) = delete;
  NativeBoxShape& operator=(const NativeBoxShape&) = delete;

 private:
  static gboolean OnRealize(GSignalInvocationHint*, guint count, const GValue* values,
                            gpointer data) {
    auto* self = static_cast<NativeBoxShape*>(data);
    gpointer object = count > 0 ? g_value_get_object(values) : nullptr;
    if (object && GTK_IS_MESSAGE_DIALOG(object)) {
      const char* title = gtk_window_get_title(GTK_WINDOW(object));
      if (title && self->title_ == title) {
        gtk_widget_set_size_request(GTK_WIDGET(object), self->width_, -1);
        self->placement_.AttachWhileRealizing(GTK_WIDGET(object));
      }
    }
    return TRUE;  // stays until removed
  }

  std::string title_;
  int width_;
  NativeDialogPlacement placement_;
  guint signal_ = 0;
  gulong hook_ = 0;
};
#endif

}  // namespace

int ShowMessage(wxWindow* parent, const char* text, const char* title, int type) {
  if (!text) text = kNullMessageText;
  if (!title) title = DefaultMessageTitle(type);
  if (!parent) parent = MainFrameOrNull();
  WindowBlock block(parent);
  const wxString caption = ToWx(title);
  wxMessageDialog box(parent, ToWx(text), caption, StyleOf(type));
#ifdef __WXGTK__
  // Never wider than the screen it is shown on.
  const int display = wxDisplay(parent).GetClientArea().GetWidth();
  const NativeBoxShape shape(caption, std::min(TitleBarWidth(caption), display), parent);
#endif
  const int answer = AnswerOf(box.ShowModal(), type);
  // An OK box always answers OK, whatever closed it.
  const bool question = type == MessageQuestionYesNoCancel || type == MessageQuestionYesNo;
  return question ? answer : AnswerOk;
}
