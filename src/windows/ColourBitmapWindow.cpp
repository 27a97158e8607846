/*
 * Keeps a true-colour picture twice: as the bitmap the library renders and as RGB rows, one
 * allocated row per pixel line, which the window owns and frees. Both constructors mark the window
 * not OK when the bitmap or the rows are missing, and only an OK window gets its view, name and
 * saved state. The frame looks its two own commands up in a table and passes every other id to the
 * picture frame. Conversion builds a grey image window from the rows with the weights chosen;
 * clipping builds a colour window from clipped rows.
 */
#include "windows/ColourBitmapWindow.h"

#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/xpmhand.h>

#include <algorithm>
#include <wx/utils.h>

#include "commands/MenuModel.h"
#include "wxkit/Shell.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "data/Palette.h"
#include "data/Paths.h"
#include "forms/GreyscaleConverterDialog.h"
#include "windows/DataBitmapWindow.h"
#include "documents/RgbRows.h"

namespace {

// The red, green and blue values of every pixel of a rendered picture.
unsigned char** RowsOfBitmap(const wxBitmap& bitmap) {
  // wxImage holds packed RGB, three bytes per pixel, lines one after another; with width 4,
  // rowBytes is 12 and line y starts at byte y * 12.
  const wxImage image = bitmap.ConvertToImage();
  unsigned char** rows = nullptr;
  if (!image.IsOk() || !AllocateRgbRows(&rows, image.GetWidth(), image.GetHeight())) return nullptr;
  const unsigned char* rgb = image.GetData();
  const std::size_t rowBytes = static_cast<std::size_t>(image.GetWidth()) * 3;
  for (int y = 0; y < image.GetHeight(); ++y)
    std::copy(rgb + y * rowBytes, rgb + (y + 1) * rowBytes, rows[y]);
  return rows;
}

// The library reads GIF and XPM only with their handlers.
void EnsureHandler(wxBitmapType type) {
  // The handler is added only once: later opens find it and add no second one.
  if (wxImage::FindHandler(type)) return;
  if (type == wxBITMAP_TYPE_GIF) wxImage::AddHandler(new wxGIFHandler);
  if (type == wxBITMAP_TYPE_XPM) wxImage::AddHandler(new wxXPMHandler);
}

// Makes sure of the handler before the base loads the file.
const char* WithHandler(const char* fileName, wxBitmapType type) {
  // Called inside the base initializer, because the base is built, and loads the file, before the
  // constructor body runs.
  EnsureHandler(type);
  return fileName;
}

}  // namespace

ColourBitmapWindow::ColourBitmapWindow(const char* fileName, wxBitmapType type,
                                       unsigned char** rgbRows)
    : BitmapWindow(WithHandler(fileName, type), type), rgb_(rgbRows) {
  if (!Bitmap().IsOk()) {
    MarkNotOk();
    return;
  }
  // Without given rows they are read back from the rendered bitmap; when that allocation fails,
  // the window is marked not OK.
  if (!rgb_) rgb_ = RowsOfBitmap(Bitmap());
  if (!rgb_) {
    MarkNotOk();
    return;
  }
  Init();
  SetFileName(fileName, false);
}

ColourBitmapWindow::ColourBitmapWindow(unsigned char** rgbRows, const BitmapWindow& source,
                                       int x0, int y0, int width, int height)
    : BitmapWindow(source, x0, y0, width, height), rgb_(rgbRows) {
  if (!Bitmap().IsOk() || !rgb_) {
    MarkNotOk();
    return;
  }
  Init();
  SetFileName(nullptr, true);
}

// Frees the rows taken over, also those of a window marked not OK.
ColourBitmapWindow::~ColourBitmapWindow() { FreeRgbRows(&rgb_); }

void ColourBitmapWindow::Init() {
  CreateView();
  SetSaved(true);
  SetNamed(true);
}

// Named and saved are set on every rename, so the window never counts as holding unsaved changes.
void ColourBitmapWindow::SetFileName(const char* name, bool replaceExtension) {
  SetTitlePrefix("RGB Colour Picture:  ");
  SetDefaultExtension(".bmp");
  ChildWindow::SetFileName(name, replaceExtension);
  SetSaved(true);
  SetNamed(true);
}

BitmapFrame* ColourBitmapWindow::NewFrame() { return new ColourBitmapFrame(this); }

BitmapCanvas* ColourBitmapWindow::NewCanvas(BitmapFrame* frame) {
  return new ColourBitmapCanvas(static_cast<ColourBitmapFrame*>(frame), this);
}

void ColourBitmapWindow::ConvertToImage() {
  int wr = 0, wg = 0, wb = 0;
  // On Cancel the dialog returns false and nothing is built.
  if (!GreyscaleConverterDialog(PictureFrame(), &wr, &wg, &wb)) return;
  // Declared outside the block so the busy cursor is gone before the new window is shown.
  DataBitmapWindow* window = nullptr;
  {
    wxBusyCursor busy;
    ByteField image = RgbToGrey(rgb_, Width(), Height(), wr, wg, wb);
    if (!image.IsOk()) return;
    // The range 0 to 255 maps each grey value onto the display picture.
    ByteField display = image.ToDisplayImage(0, 255);
    if (!display.IsOk()) return;
    window = new DataBitmapWindow(std::move(image), std::move(display), nullptr,
                                  BuiltInPalette(PaletteGrey));
    if (window->IsOk()) window->SetFileName(FileName(), true);
  }
  // A window that failed to build is deleted instead of shown.
  if (window->IsOk())
    window->Show(true);
  else
    delete window;
}

void ColourBitmapWindow::ClipArea() {
  int x1, y1, x2, y2;
  if (!Canvas() || !Canvas()->GetRectangleOrAsk(&x1, &y1, &x2, &y2)) return;
  const int width = x2 - x1 + 1;
  const int height = y2 - y1 + 1;
  // A rectangle reaching past the picture is refused: with Width() 100, x2 = 100 returns here.
  if (x1 < 0 || y1 < 0 || x2 >= Width() || y2 >= Height()) return;
  unsigned char** rows = ClipRgbRows(rgb_, x1, y1, width, height);
  if (!rows) return;
  auto* clip = new ColourBitmapWindow(rows, *this, x1, y1, width, height);
  if (!clip->IsOk()) {
    delete clip;  // with the rows it took over
    return;
  }
  clip->SetFileName(GetDirectory(FileName()).CStr(), true);
  clip->Show(true);
}

// --- The frame -----------------------------------------------------------------------------------

ColourBitmapFrame::ColourBitmapFrame(ColourBitmapWindow* window) : BitmapFrame(window) {}

ColourBitmapWindow* ColourBitmapFrame::ColourOwner() const {
  return static_cast<ColourBitmapWindow*>(Owner());
}

void ColourBitmapFrame::OnActivate(bool active) {
  BitmapFrame::OnActivate(active);
  // The base has already reset the menus; only an active frame with an owner enables the
  // conversion.
  if (!active || !ColourOwner()) return;
  if (MenuSwitch* bar = ShellMenuBar()) bar->Enable(kCmdFileConvertCopyToImage, true);
}

namespace {

// The colour window's own commands; the rest are the picture window's.
const CommandRow<ColourBitmapWindow> kColourCommands[] = {
    {kCmdFileConvertCopyToImage, [](ColourBitmapWindow& window, int) { window.ConvertToImage(); }},
    {kCmdEditClip, [](ColourBitmapWindow& window, int) { window.ClipArea(); }},
};

}  // namespace

void ColourBitmapFrame::OnMenuCommand(int id) {
  ColourBitmapWindow* window = ColourOwner();
  // Without an owner, or when the id is not in the table, the picture frame's handling runs.
  if (!window || !RunCommandRow(kColourCommands, *window, id)) BitmapFrame::OnMenuCommand(id);
}

bool ColourBitmapFrame::RunsCommand(int id) {
  return FindRow(kColourCommands, id) != nullptr || BitmapFrame::RunsCommand(id);
}

bool ColourBitmapFrame::HandlesCommand(int id) const {
  return FindRow(kColourCommands, id) != nullptr || BitmapFrame::HandlesCommand(id);
}

// --- The canvas ----------------------------------------------------------------------------------

ColourBitmapCanvas::ColourBitmapCanvas(ColourBitmapFrame* frame, ColourBitmapWindow* window)
    : BitmapCanvas(frame, window) {}

void ColourBitmapCanvas::HandleMouseEvent(wxMouseEvent& event) {
  // The mode letter is set before the base handles the event; a mode not listed keeps the previous
  // text.
  switch (Selection().Mode()) {
    case DrawMode::Rectangle:
      Readout().modeText = "  R";
      break;
    case DrawMode::Line:
      Readout().modeText = "  L";
      break;
    case DrawMode::Crosshair:
      Readout().modeText = "  C";
      break;
    case DrawMode::Polygon:
      Readout().modeText = "  P";
      break;
    default:
      break;
  }
  BitmapCanvas::HandleMouseEvent(event);
}
