/*
 * Opens a 2D-data window that takes over a field and its display picture. It also gives back the
 * field held by such a window, or null for any other kind of window or for an empty field.
 */
#include "windows/FieldWindows.h"

#include "windows/DataBitmapWindow.h"

ChildWindow* ShowFieldWindow(DoubleField&& field, ByteField&& display, const char* name,
                             const Palette& palette, const double* range) {
  if (field.IsEmpty() || display.IsEmpty()) return nullptr;
  auto* window = new DataBitmapWindow(std::move(field), std::move(display), name, palette);
  // Both fields were moved into the window, so a window that failed is deleted here and the caller
  // gets null.
  if (!window->IsOk()) {
    delete window;
    return nullptr;
  }
  // The display picture was made for this range: the window shows it so.
  if (range) {
    window->Settings().displayLow = range[0];
    window->Settings().displayHigh = range[1];
  }
  window->Show(true);
  return window;
}

const DoubleField* FieldOfWindow(const ChildWindow* window) {
  const auto* data = dynamic_cast<const DataBitmapWindow*>(window);
  return data && !data->Data().IsEmpty() ? &data->Data() : nullptr;
}
