// What the batch operations ask of the display through the pool window:
// the marked entry, a preview dialog on one entry's picture, an entry's
// picture to place lines on, the angles of projections, results shown in
// new windows, and the pool's pictures in a slide show.
#include "data/Palette.h"
#include "windows/IntensityDialogs.h"
#include "forms/SelectLinesDialog.h"
#include "windows/BitmapCanvas.h"
#include "windows/BitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/FieldWindows.h"
#include "windows/FilePoolWindow.h"
#include "windows/FlipWindow.h"
#include "windows/Table1DWindow.h"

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
  if (auto* frame = dynamic_cast<OwnedFrame*>(window->Frame())) frame->PlaceInMainClientArea(0, 0);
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

namespace {

// An entry's window while a dialog places lines on it; closing it gives the
// pool frame its menus back.
class PoolLinePicture : public LinePicture {
 public:
  PoolLinePicture(FilePoolWindow* pool, BitmapWindow* window) : pool_(pool), window_(window) {}
  ~PoolLinePicture() override {
    if (BitmapCanvas* canvas = window_->Canvas()) canvas->SetPreviewLines({}, {});
    window_->Enable(true);
    window_->Close();
    if (FilePoolFrame* frame = pool_->PoolFrame()) frame->OnActivate(true);
  }
  void ShowLines(const LineSelection& lines) override {
    BitmapCanvas* canvas = window_->Canvas();
    if (!canvas || lines.centres.empty()) return;
    const int w = canvas->Selection().Width(), h = canvas->Selection().Height();
    std::vector<OverlayShape> shapes;
    for (const point& c : lines.centres)
      shapes.push_back(LineShape(c.x + lines.dx, c.y + lines.dy, c.x - lines.dx,
                                 c.y - lines.dy, w, h));
    const point& a = lines.centres.front();
    const point& b = lines.centres.back();
    canvas->SetPreviewLines(std::move(shapes), {LineShape(a.x, a.y, b.x, b.y, w, h)});
  }

 private:
  FilePoolWindow* pool_;
  BitmapWindow* window_;
};

}  // namespace

std::unique_ptr<LinePicture> FilePoolWindow::OpenLinePicture(int index) {
  ChildWindow* opened = OpenEntry(index);
  auto* window = dynamic_cast<BitmapWindow*>(opened);
  if (!window || !window->IsOk()) {
    delete opened;
    return nullptr;
  }
  window->Show(true);
  window->Enable(false);
  if (window->PictureFrame()) window->PictureFrame()->PlaceInMainClientArea(0, 0);
  return std::make_unique<PoolLinePicture>(this, window);
}

bool FilePoolWindow::EditProjectionAngles(tEntry<tomoProjection>& list, int count) {
  return ::EditProjectionAngles(DialogParent(), &list, count) != 0;
}
