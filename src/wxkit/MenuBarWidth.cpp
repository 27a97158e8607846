/*
 * Shrinks the padding of a GTK menu bar's items until the bar's minimum width fits within width
 * pixels. It reads the first item's padding and installs one CSS provider with narrowed values on
 * every item; a bar with no items, or one that already fits, is left unchanged.
 */
#include "wxkit/MenuBarWidth.h"

#include <gtk/gtk.h>
#include <wx/menu.h>

#include <algorithm>
#include <string>

namespace {
// Beside each label: narrower, neighbouring labels would read as one word.
constexpr int kLeastLabelPadding = 3;
}  // namespace

void FitMenuBarToWidth(wxMenuBar& bar, int width) {
  GtkWidget* widget = bar.GetHandle();
  // A handle that is missing or is not a GTK menu bar leaves the bar as it is.
  if (!widget || !GTK_IS_MENU_BAR(widget)) return;
  GList* items = gtk_container_get_children(GTK_CONTAINER(widget));
  const int count = static_cast<int>(g_list_length(items));
  int minimum = 0, natural = 0;
  gtk_widget_get_preferred_width(widget, &minimum, &natural);
  if (count > 0 && minimum > width) {
    GtkStyleContext* first = gtk_widget_get_style_context(GTK_WIDGET(items->data));
    GtkBorder padding{};
    gtk_style_context_get_padding(first, gtk_style_context_get_state(first), &padding);
    // The same narrowing on both sides of every label, down to what still
    // keeps the labels apart.
    const int perSide = (minimum - width + 2 * count - 1) / (2 * count);
    // The excess is spread over 2·count sides and rounded up: minimum 500, width 440 and 5 items
    // give (60+9)/10 = 6. A side of 10 becomes 4, and a side of 5 stops at 3. A side of 2 stays 2,
    // because min never widens it.
    auto narrowed = [perSide](int side) {
      return std::to_string(std::min(side, std::max(kLeastLabelPadding, side - perSide)));
    };
    const std::string css = "menuitem { padding-left: " + narrowed(padding.left) +
                            "px; padding-right: " + narrowed(padding.right) + "px; }";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    for (GList* item = items; item; item = item->next)
      gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(item->data)),
                                     GTK_STYLE_PROVIDER(provider),
                                     GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // Each style context holds its own reference to the provider, so this drops only the one from
    // creation.
    g_object_unref(provider);
  }
  g_list_free(items);
}
