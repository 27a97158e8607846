// What the batch operations ask of the display through the pool window:
// the marked entry, a preview dialog on one entry's picture, results shown
// in new windows, and the pool's pictures in a slide show.
#include "data/Palette.h"
#include "dialogs/IntensityDialogs.h"
#include "windows/DataBitmapWindow.h"
#include "windows/FieldWindows.h"
#include "windows/FilePoolWindow.h"
#include "windows/FlipWindow.h"

int FilePoolWindow::FirstMarkedEntry() const {
  const std::vector<int> marked = Selection();
  return marked.empty() ? -1 : marked.front();
}

bool FilePoolWindow::AskIntensityOnEntry(int index, IntensityPreviewKind kind,
                                         IntensityChoice* choice) {
  ChildWindow* opened = OpenEntry(index);
  auto* window = dynamic_cast<DataBitmapWindow*>(opened);
  if (!window || window->Kind() != WindowKind::Image) {
    delete opened;
    return false;
  }
  window->Show(true);
  window->Enable(false);
  if (auto* frame = dynamic_cast<wxWindow*>(window->Frame())) frame->Move(0, 0);
  const bool accepted = AskIntensityChoice(frame_, *window, window->ImageData(), kind, choice,
                                           -1, -1, -1, -1) != 0;
  window->Enable(true);
  window->Close();
  // The pool's menus come back with its frame.
  if (frame_) frame_->OnActivate(true);
  return accepted;
}

void FilePoolWindow::ShowResultWindow(BatchData&& data, ByteField&& display, const char* name,
                                      const Palette& palette) {
  if (auto* field = std::get_if<DoubleField>(&data)) {
    ShowFieldWindow(std::move(*field), std::move(display), name, palette);
    return;
  }
  auto* image = std::get_if<ByteField>(&data);
  if (!image) return;
  auto* window = new DataBitmapWindow(std::move(*image), std::move(display), name, palette);
  if (window->IsOk())
    window->Show(true);
  else
    delete window;
}

void FilePoolWindow::ShowSlideShow(const std::vector<std::string>& names) {
  FlipWindow* show = CreateSlideShowFromFiles(frame_, names);
  if (!show) return;
  if (show->IsOk())
    show->Show(true);
  else
    delete show;
}
