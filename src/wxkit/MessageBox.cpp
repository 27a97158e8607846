// ShowMessage: the one modal message box of the program.
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include <algorithm>
#include <string>

#include "wxkit/Blocking.h"
#include "wxkit/Shell.h"
#include "wxkit/WxText.h"
#include "rules/ServiceRules.h"
#include "data/Services.h"

#ifdef __WXGTK__
#include <dlfcn.h>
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

// The GTK and GObject calls that widen the native box, as GTK 3 and GObject
// declare them. The program is built without GTK's headers and links GTK
// only through wx, so they are looked up in the running process; none is
// called unless all are there.
struct GlibValue;
struct GlibHint;
using GlibType = unsigned long;  // GType
using EmissionHook = int (*)(GlibHint*, unsigned int, const GlibValue*, void*);

struct GtkCalls {
  GlibType (*widgetType)() = nullptr;
  GlibType (*messageDialogType)() = nullptr;
  unsigned int (*signalLookup)(const char*, GlibType) = nullptr;
  unsigned long (*addEmissionHook)(unsigned int, unsigned int, EmissionHook, void*,
                                   void (*)(void*)) = nullptr;
  void (*removeEmissionHook)(unsigned int, unsigned long) = nullptr;
  void* (*valueGetObject)(const GlibValue*) = nullptr;
  int (*instanceIsA)(void*, GlibType) = nullptr;
  const char* (*windowTitle)(void*) = nullptr;
  void (*setSizeRequest)(void*, int, int) = nullptr;
  bool ok = false;
};

template <class Function>
bool Find(Function* function, const char* name) {
  *function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
  return *function != nullptr;
}

const GtkCalls& Gtk() {
  static const GtkCalls calls = [] {
    GtkCalls c;
    c.ok = Find(&c.widgetType, "gtk_widget_get_type") &&
           Find(&c.messageDialogType, "gtk_message_dialog_get_type") &&
           Find(&c.signalLookup, "g_signal_lookup") &&
           Find(&c.addEmissionHook, "g_signal_add_emission_hook") &&
           Find(&c.removeEmissionHook, "g_signal_remove_emission_hook") &&
           Find(&c.valueGetObject, "g_value_get_object") &&
           Find(&c.instanceIsA, "g_type_check_instance_is_a") &&
           Find(&c.windowTitle, "gtk_window_get_title") &&
           Find(&c.setSizeRequest, "gtk_widget_set_size_request");
    return c;
  }();
  return calls;
}

// GTK's message box is as wide as its text, and a window manager cuts a
// longer title short. wx makes the native box inside ShowModal; while this
// object exists, the box with this title that GTK realizes is made at least
// width pixels wide, from a hook on GTK's realize signal, which runs before
// the box is mapped.
class NativeBoxWidth {
 public:
  NativeBoxWidth(const wxString& title, int width) : title_(title.utf8_str()), width_(width) {
    const GtkCalls& gtk = Gtk();
    if (!gtk.ok) return;
    signal_ = gtk.signalLookup("realize", gtk.widgetType());
    if (signal_) hook_ = gtk.addEmissionHook(signal_, 0, &NativeBoxWidth::OnRealize, this, nullptr);
  }
  ~NativeBoxWidth() {
    if (hook_) Gtk().removeEmissionHook(signal_, hook_);
  }
  NativeBoxWidth(const NativeBoxWidth&) = delete;
  NativeBoxWidth& operator=(const NativeBoxWidth&) = delete;

 private:
  static int OnRealize(GlibHint*, unsigned int count, const GlibValue* values, void* data) {
    const auto* self = static_cast<const NativeBoxWidth*>(data);
    const GtkCalls& gtk = Gtk();
    void* widget = count > 0 ? gtk.valueGetObject(values) : nullptr;
    if (widget && gtk.instanceIsA(widget, gtk.messageDialogType())) {
      const char* title = gtk.windowTitle(widget);
      if (title && self->title_ == title) gtk.setSizeRequest(widget, self->width_, -1);
    }
    return 1;  // stays until removed
  }

  std::string title_;
  int width_;
  unsigned int signal_ = 0;
  unsigned long hook_ = 0;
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
  const NativeBoxWidth wide(caption, std::min(TitleBarWidth(caption), display));
#endif
  const int answer = AnswerOf(box.ShowModal(), type);
  // An OK box always answers OK, whatever closed it.
  const bool question = type == MessageQuestionYesNoCancel || type == MessageQuestionYesNo;
  return question ? answer : AnswerOk;
}
