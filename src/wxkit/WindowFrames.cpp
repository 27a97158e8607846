#include "wxkit/WindowFrames.h"

#include <gtk/gtk.h>
#include <wx/window.h>

#include <algorithm>
#include <utility>

namespace {

// The frame last measured around a dialog.
wxSize lastDialogFrame(0, 0);

GdkWindow* ShownGdkWindow(GtkWidget* widget) {
  GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
  return gdk && gdk_window_is_visible(gdk) ? gdk : nullptr;
}

wxRect OuterRectOf(GdkWindow* gdk) {
  if (!gdk) return wxRect();
  // From the window manager's _NET_FRAME_EXTENTS, or the frame window it put
  // around ours; without a window manager the window's own rectangle.
  GdkRectangle frame{};
  gdk_window_get_frame_extents(gdk, &frame);
  return wxRect(frame.x, frame.y, frame.width, frame.height);
}

}  // namespace

wxRect OuterFrameRect(const wxWindow* window) {
  return window ? OuterRectOf(ShownGdkWindow(window->GetHandle())) : wxRect();
}

wxSize DialogFrameAddition() { return lastDialogFrame; }

NativeDialogPlacement::NativeDialogPlacement(PlaceFor place, SizeLimit limit)
    : place_(std::move(place)), limit_(std::move(limit)) {}

NativeDialogPlacement::~NativeDialogPlacement() {
  if (!dialog_) return;
  if (realizeHandler_) g_signal_handler_disconnect(dialog_, realizeHandler_);
  if (mapHandler_) g_signal_handler_disconnect(dialog_, mapHandler_);
  g_object_unref(dialog_);
}

void NativeDialogPlacement::Attach(GtkWidget* dialog) {
  if (dialog_ || !dialog || !GTK_IS_WINDOW(dialog)) return;
  dialog_ = GTK_WIDGET(g_object_ref(dialog));
  // After GTK's own realize, which gives the file dialog its own size.
  realizeHandler_ = g_signal_connect_after(dialog_, "realize", G_CALLBACK(&OnRealize), this);
  mapHandler_ = g_signal_connect(dialog_, "map-event", G_CALLBACK(&OnMapEvent), this);
}

void NativeDialogPlacement::AttachWhileRealizing(GtkWidget* dialog) {
  if (dialog_ || !dialog || !GTK_IS_WINDOW(dialog)) return;
  dialog_ = GTK_WIDGET(g_object_ref(dialog));
  mapHandler_ = g_signal_connect(dialog_, "map-event", G_CALLBACK(&OnMapEvent), this);
  OnRealize(dialog_, this);
}

wxSize NativeDialogPlacement::OwnSizeFor(GtkWidget* widget, const wxSize& frameAddition) const {
  GtkRequisition minimum{}, natural{};
  gtk_widget_get_preferred_size(widget, &minimum, &natural);
  if (!limit_) return wxSize(natural.width, natural.height);
  // GTK keeps a dialog no smaller than its contents need.
  const wxSize limit = limit_(frameAddition);
  return wxSize(std::max(minimum.width, limit.GetWidth()),
                std::max(minimum.height, limit.GetHeight()));
}

void NativeDialogPlacement::OnRealize(GtkWidget* widget, void* data) {
  auto* self = static_cast<NativeDialogPlacement*>(data);
  GtkWindow* window = GTK_WINDOW(widget);
  const wxSize frame = DialogFrameAddition();
  const wxSize own = self->OwnSizeFor(widget, frame);
  if (self->limit_) {
    // The window manager sees the dialog first at this size, which fits
    // where it goes, not at the larger one GTK would give it.
    GdkGeometry limit{};
    limit.max_width = own.GetWidth();
    limit.max_height = own.GetHeight();
    gtk_window_set_geometry_hints(window, nullptr, &limit, GDK_HINT_MAX_SIZE);
    gtk_window_resize(window, own.GetWidth(), own.GetHeight());
  }
  const wxPoint at = self->place_(own + frame);
  gtk_window_move(window, at.x, at.y);
}

int NativeDialogPlacement::OnMapEvent(GtkWidget* widget, void*, void* data) {
  auto* self = static_cast<NativeDialogPlacement*>(data);
  g_signal_handler_disconnect(widget, self->mapHandler_);
  self->mapHandler_ = 0;
  GdkWindow* gdk = ShownGdkWindow(widget);
  if (!gdk) return FALSE;
  // The frame the window manager put around the dialog, measured.
  const wxRect outer = OuterRectOf(gdk);
  lastDialogFrame = wxSize(std::max(0, outer.width - gdk_window_get_width(gdk)),
                           std::max(0, outer.height - gdk_window_get_height(gdk)));
  GtkWindow* window = GTK_WINDOW(widget);
  const wxSize own = self->OwnSizeFor(widget, lastDialogFrame);
  if (self->limit_) {
    // The size stays when the limit goes; the user may size it from here.
    gtk_window_resize(window, own.GetWidth(), own.GetHeight());
    gtk_window_set_geometry_hints(window, nullptr, nullptr, GdkWindowHints(0));
  }
  const wxPoint at = self->place_(own + lastDialogFrame);
  if (outer.GetTopLeft() != at) gtk_window_move(window, at.x, at.y);
  return FALSE;
}
