// Top-level windows as the window manager frames them.
//
// On a desktop the window manager puts a title bar and borders around each
// top-level window, places it on its own time and may move a window that
// would not fit on the screen. A place the program gives a window is the
// place of its outer frame (the top-left corner of the title bar); the
// frame's size is known once the window manager has framed the window, and
// the program's dialogs estimate it from the windows framed before. Without
// a window manager a window has no frame: its outer rectangle is its own.
#pragma once

#include <wx/gdicmn.h>

#include <functional>

class wxWindow;
typedef struct _GtkWidget GtkWidget;

// Where a top-level window lies on the screen, title bar and borders
// included; an empty rectangle while it is not shown.
wxRect OuterFrameRect(const wxWindow* window);

// What the window manager's frame adds to a window's own size: the latest
// frame measured around a dialog (no frame before any was measured).
wxSize DialogFrameAddition();

// Places one of GTK's own dialogs (a message box, a file dialog), which wx
// does not place, while it is shown: before the window manager first sees
// it, its outer frame goes where place() says for the outer size that its
// own size and DialogFrameAddition() make; a dialog with a size limit (GTK's
// file dialog asks for a size of its own) is held within the limit for that
// frame, no smaller than its contents need. Once the window manager has
// framed it, the real frame is measured and the dialog placed and sized
// again for it, after which the user may size it freely. Connected to the
// widget's signals while it lives.
class NativeDialogPlacement {
 public:
  // The top-left corner of the outer frame for an outer size.
  using PlaceFor = std::function<wxPoint(const wxSize& outerSize)>;
  // The largest size of the dialog's own for what the frame adds.
  using SizeLimit = std::function<wxSize(const wxSize& frameAddition)>;

  explicit NativeDialogPlacement(PlaceFor place, SizeLimit limit = SizeLimit());
  ~NativeDialogPlacement();
  NativeDialogPlacement(const NativeDialogPlacement&) = delete;
  NativeDialogPlacement& operator=(const NativeDialogPlacement&) = delete;

  // Connects to the dialog's window, a GtkWindow not yet realized; one
  // only, the first.
  void Attach(GtkWidget* dialog);
  // The same for a window that GTK is realizing now (found from a hook on
  // the realize signal): placed at once.
  void AttachWhileRealizing(GtkWidget* dialog);

 private:
  static void OnRealize(GtkWidget* widget, void* self);
  static int OnMapEvent(GtkWidget* widget, void* event, void* self);
  // The dialog's own size for the frame: its natural size without a limit.
  wxSize OwnSizeFor(GtkWidget* widget, const wxSize& frameAddition) const;

  GtkWidget* dialog_ = nullptr;
  PlaceFor place_;
  SizeLimit limit_;
  unsigned long realizeHandler_ = 0;
  unsigned long mapHandler_ = 0;
};
