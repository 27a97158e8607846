/*
 * Runs a slide show: a list of named bitmaps shown one at a time on a canvas, stepped by a timer,
 * by mouse clicks or by menu commands. Pictures come from files loaded through LoadSlidePictures
 * (with the questions and GIF reader below), from the clipboard, or are added from elsewhere while
 * this show is the one in PendingSlideShowTarget. The frame sends menu ids to handlers through a
 * command table and rebuilds the menus on each activation. Window, frame and canvas point at each
 * other, and each destructor clears the other side's pointer and the shared pending target, so
 * none is reached after deletion.
 */
#include "windows/FlipWindow.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstring>
#include <initializer_list>

#include "wxkit/Shell.h"
#include "wxkit/ValueDialogs.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "commands/MenuModel.h"
#include "rules/FileChecks.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "data/SlideShowFiles.h"
#include "forms/SelectFilesDialog.h"
#include "forms/SelectPaletteDialog.h"
#include "wxkit/ThisBitmap.h"

namespace {

// The name given to every picture pasted from the clipboard; ShowCurrent shows it in the status
// line like a file name.
constexpr const char* kClipboardName = "Taken From Clipboard";

// The number in the next title, counted over the whole run.
unsigned titleCounter = 0;
// The count last entered in "Add n File(s)", and the names of its dialog.
std::string lastFileCount = "2";
// Kept between calls so the Select Files dialog can offer the names last chosen; AddFiles reads
// the first n entries after the dialog.
NewString rememberedNames[kMaxSlideFilesAtOnce];

// The questions and the library's GIF reader of a load, with parent as the
// parent of the question and the palette dialog.
SlideLoadServices LoadServices(wxWindow* parent) {
  SlideLoadServices services;
  services.askSamePalette = [parent]() {
    // The load runs under a busy cursor, so the cursor is suspended while the user answers.
    wxBusyCursorSuspender notBusy;
    return ShowMessage(parent, "Do You Want to Set the Same Palette for all 2D-Data?",
                       "Slide Show", MessageQuestionYesNo) == AnswerYes;
  };
  services.selectPalette = [parent](Palette* palette, double* low, double* high) {
    wxBusyCursorSuspender notBusy;
    // Only a dialog result of 1 counts as chosen; any other result is false.
    return SelectPaletteDialog(parent, PalettePreview(), palette, low, high) == 1;
  };
  // The GIF handler is added on first use only; an unreadable file gives an empty RgbBuffer rather
  // than a message.
  services.loadGif = [](const char* fileName) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
    wxLogNull quiet;  // a file the library cannot read is dropped silently
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(fileName), wxBITMAP_TYPE_GIF) || !image.IsOk())
      return RgbBuffer();
    RgbBuffer pixels(image.GetWidth(), image.GetHeight());
    if (pixels.IsOk())
      std::memcpy(pixels.Data(), image.GetData(), pixels.Stride() * pixels.Height());
    return pixels;
  };
  return services;
}

// The screen bitmaps of a load, with the names of the files that gave
// them; false when the load was abandoned.
bool LoadBitmaps(wxWindow* parent, const std::vector<std::string>& files,
                 std::vector<wxBitmap>* bitmaps, std::vector<std::string>* names) {
  // The load's pictures and names are parallel; a picture whose screen bitmap is not OK is dropped
  // with its name, so both outputs stay aligned. A load that yields nothing still returns true,
  // and callers check for an empty result.
  SlideLoadResult loaded = LoadSlidePictures(files, LoadServices(parent));
  if (loaded.cancelled) return false;
  for (std::size_t i = 0; i < loaded.pictures.size(); ++i) {
    const ThisBitmap bitmap(loaded.pictures[i]);
    if (!bitmap.IsOk()) continue;
    bitmaps->push_back(bitmap);
    names->push_back(loaded.names[i]);
  }
  return true;
}

// The clipboard of GTK carries bitmaps as PNG.
void EnsurePngHandler() {
  // FindHandler first keeps the handler from being registered twice across copies and pastes.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
}

}  // namespace

// Null when no show is waiting or the pending target is another kind of window.
FlipWindow* PendingSlideShow() { return dynamic_cast<FlipWindow*>(PendingSlideShowTarget); }

// --- The timer --------------------------------------------------------------------------

void FlipTimer::Notify() {
  // Ticks reach the window only while one is attached.
  if (window_) window_->TimerStep();
}

// --- The window -------------------------------------------------------------------------

FlipWindow::FlipWindow(std::vector<wxBitmap> bitmaps, std::vector<std::string> names)
    : ChildWindow(nullptr), timer_(this) {
  // The frame must exist before the canvas, which is its child; the pictures are inserted before
  // Layout so the first sizes come from them.
  frame_ = new FlipFrame(this);
  canvas_ = new FlipCanvas(frame_, this);
  InsertLoaded(bitmaps, names);
  // Nothing to save: Save never asks for a name, closing asks nothing.
  SetNamed(true);
  SetSaved(true);
  Layout();
  // An empty name gives the show its numbered caption as its title.
  SetFileName("", false);
}

FlipWindow::~FlipWindow() {
  // Clearing the shared target keeps a later add from reaching this deleted show, and stopping the
  // timer keeps a tick from calling TimerStep on it.
  if (PendingSlideShowTarget == this) PendingSlideShowTarget = nullptr;
  timer_.Stop();
  if (canvas_) canvas_->ForgetWindow();
}

void FlipWindow::InsertLoaded(std::vector<wxBitmap>& bitmaps,
                              const std::vector<std::string>& names) {
  // Each insertion goes in front of the one shown, so the last goes first.
  for (std::size_t i = bitmaps.size(); i-- > 0;) {
    // Bitmaps that are not OK are skipped; a picture without a name gets an empty one. With A, B,
    // C loaded, the order after insertion is A, B, C with A in front.
    if (!bitmaps[i].IsOk()) continue;
    flipData picture;
    picture.bitmap = bitmaps[i];
    picture.name = NewString::Copy(i < names.size() ? names[i].c_str() : "");
    pictures_.Insert(std::move(picture));
  }
}

void FlipWindow::SetFileName(const char* name, bool replaceExtension) {
  // Each call takes a new number from the run-wide counter, so a retitle also renumbers the
  // caption.
  char prefix[40];
  std::snprintf(prefix, sizeof prefix, "Slide Show  %u", titleCounter++);
  caption_ = prefix;
  SetTitlePrefix(caption_.c_str());
  SetDefaultExtension("");
  // The saved state is restored after the base call, so retitling never marks the show as needing
  // a save.
  const bool saved = IsSaved();
  ChildWindow::SetFileName(name, replaceExtension);
  SetSaved(saved);
  // A show has no file of its own: its caption is the title.
  if (!name || !*name) {
    if (frame_) frame_->SetTitle(wxString::FromUTF8(caption_.c_str()));
  } else {
    // With a file name the caption follows the base class's display title, and later dialogs use
    // it.
    caption_ = DisplayTitle();
  }
}

void FlipWindow::LogCreated() { ProtocolPrintf("\nCreated \"%s\"\n", caption_.c_str()); }

// An invalid bitmap is ignored. Adding to the waiting show ends its waiting, and OnActivate
// refreshes the menus for the new count.
void FlipWindow::AddPicture(const wxBitmap& picture, const char* name) {
  if (!picture.IsOk()) return;
  flipData record;
  record.bitmap = picture;
  record.name = NewString::Copy(name ? name : "");
  pictures_.Insert(std::move(record));
  Layout();
  if (PendingSlideShowTarget == this) SetWaiting(false);
  frame_->OnActivate(true);
}

// There is one shared target: waiting replaces any other show as target, and ending the wait
// clears it whichever show held it, so callers end it only when this show is the target.
void FlipWindow::SetWaiting(bool wait) {
  // A show that waited before stops waiting.
  PendingSlideShowTarget = wait ? this : nullptr;
  CheckMenuItem(kCmdSlideAddPicture, wait);
  SetStatusText(wait ? "Click on Picture to Add to Slide Show" : "", 0);
}

// With askCount the user gives a count and then the names; otherwise a multi-file selector opens
// in the last folder used.
void FlipWindow::AddFiles(bool askCount) {
  std::vector<std::string> files;
  if (askCount) {
    const NewString entry = ThisGetTextFromUser(
        frame_, "Please Enter the Number n of Files\nto Add to Slide Show  (1 <= n <= 25 )",
        caption_.c_str(), lastFileCount.c_str(), 3);
    if (entry.IsNull()) return;
    // A result of 0 means the entry was not a usable count; the remembered count is kept.
    const int n = FlipFileCountFromEntry(entry.CStr());
    if (n == 0) {
      ShowMessage(frame_, "Invalid Number of Files Entered!", caption_.c_str(), MessageError);
      return;
    }
    lastFileCount = entry.CStr();
    if (!SelectFilesDialog(frame_, n, rememberedNames, SelectFilesSlideShow, nullptr)) return;
    for (int i = 0; i < n; ++i) files.emplace_back(rememberedNames[i].CStr());
  } else {
    files = MultiFileSelector(frame_, "Choose Files to Add to Slide Show", folder_.CStr(),
                              GetSlideShowFilesWildcard(), 0x201, nullptr, nullptr);
    if (files.empty()) return;
    // The folder of the first chosen file is offered next time.
    folder_ = GetDirectory(files.front().c_str());
  }
  std::vector<wxBitmap> bitmaps;
  std::vector<std::string> names;
  {
    wxBusyCursor busy;
    if (!LoadBitmaps(frame_, files, &bitmaps, &names)) return;
    // Added last to first so the first file ends up in front, the same order InsertLoaded gives.
    for (std::size_t i = bitmaps.size(); i-- > 0;) AddPicture(bitmaps[i], names[i].c_str());
  }
  frame_->OnActivate(true);
}

void FlipWindow::RemovePicture() {
  pictures_.RemoveShown();
  Layout();
  frame_->OnActivate(true);
}

void FlipWindow::ClearAll() {
  pictures_.Clear();
  Layout();
  frame_->OnActivate(true);
}

void FlipWindow::StartTimer(int step) {
  timing_.step = step;
  timing_.running = true;
  // The step is +1 or -1 from StartShow; the timer repeats at the current interval until
  // StopTimer.
  timer_.Start(timing_.interval, wxTIMER_CONTINUOUS);
}

void FlipWindow::StopTimer() {
  timer_.Stop();
  timing_.running = false;
  timing_.step = 0;
}

void FlipWindow::SetInterval(int ms) {
  timing_.SetInterval(ms);
  // A running timer is restarted so the new interval takes effect at once, using whatever value
  // timing_.SetInterval stored.
  if (timing_.running) timer_.Start(timing_.interval, wxTIMER_CONTINUOUS);
}

void FlipWindow::TimerStep() {
  // A tick already on its way when the show stopped steps nothing.
  if (timing_.running && pictures_.Step(timing_.step)) ShowCurrent();
}

void FlipWindow::StepBy(int step) {
  // Manual steps are ignored while the timer runs, so clicks never fight the show.
  if (timing_.running) return;
  if (pictures_.Step(step)) ShowCurrent();
}

void FlipWindow::Layout() {
  // Sized from the largest picture: if FlipLayoutSide gives 300, the canvas is 302 wide and the
  // frame's client area 312.
  const int width = FlipLayoutSide(pictures_.MaximumWidth());
  const int height = FlipLayoutSide(pictures_.MaximumHeight());
  if (canvas_) canvas_->SetSize(0, 0, width + 2, height + 2);
  if (frame_) frame_->SetLimitedClientSize(width + 12, height + 12);
}

// Status field 1 holds place and name, field 2 size and interval; field 3 holds the pointer
// position from OnEvent.
void FlipWindow::ShowCurrent() {
  if (canvas_) canvas_->Refresh(false);
  const flipData* shown = pictures_.Shown();
  if (!shown) {
    SetStatusText(kFlipNoPicturesText, 1);
    SetStatusText(FlipSizeText(-1, 0, timing_.interval).c_str(), 2);
    return;
  }
  SetStatusText(FlipPlaceText(pictures_.Current(), pictures_.Count(), shown->name.CStr()).c_str(),
                1);
  SetStatusText(FlipSizeText(shown->Width(), shown->Height(), timing_.interval).c_str(), 2);
}

// --- The frame --------------------------------------------------------------------------

FlipFrame::FlipFrame(FlipWindow* window) : ChildFrame(window) {}

// Order matters: the View group is disabled and the Slide group enabled first, then the single ids
// re-enabled and FlipDisabledCommands applied over them. An empty show stops its timer before that
// list is computed, so the list sees a stopped show.
void FlipFrame::OnActivate(bool active) {
  FlipWindow* window = Window();
  if (!window) return;
  ChildFrame::OnActivate(active);
  MenuSwitch* bar = ShellMenuBar();
  // Deactivated, the show goes on as it was.
  if (!active || !bar) return;
  DisableMenuGroup(*bar, kMenuView);
  EnableMenuGroup(*bar, kMenuSlide);
  EnableMenuGroup(*bar, kCmdViewRefresh);
  if (window->Pictures().Empty()) window->StopTimer();
  for (int id : FlipDisabledCommands(window->Pictures().Count(), window->Timing()))
    DisableMenuGroup(*bar, id);
  // The check mark follows whether this show is the waiting one.
  if (PendingSlideShowTarget == window) bar->Check(kCmdSlideAddPicture, true);
  EnableMenuGroup(*bar, kCmdEditCopy);
  EnableMenuGroup(*bar, kCmdEditPaste);
  window->ShowCurrent();
}

namespace {

void ToggleClickToAdd(FlipFrame& frame, int) { frame.ToggleClickToAdd(); }

void AddFiles(FlipFrame& frame, int) { frame.Window()->AddFiles(false); }

void AddNFiles(FlipFrame& frame, int) { frame.Window()->AddFiles(true); }

void RemovePicture(FlipFrame& frame, int) { frame.Window()->RemovePicture(); }

void ClearAll(FlipFrame& frame, int) { frame.Window()->ClearAll(); }

// Forward and backward share the start; the id gives the direction.
void StartShow(FlipFrame& frame, int id) {
  // Both start commands share this row; only the forward id steps +1.
  frame.Window()->StartTimer(id == kCmdSlideStartSlideShowForward ? 1 : -1);
  frame.OnActivate(true);
}

void StopShow(FlipFrame& frame, int) {
  frame.Window()->StopTimer();
  frame.OnActivate(true);
}

void AskInterval(FlipFrame& frame, int) { frame.AskInterval(); }

void CopyPicture(FlipFrame& frame, int) { frame.CopyPicture(); }

void PastePicture(FlipFrame& frame, int) { frame.PastePicture(); }

void Refresh(FlipFrame& frame, int) {
  FlipCanvas* canvas = frame.Window()->Canvas();
  if (!canvas) return;
  // Erasing and then Update repaints immediately instead of waiting for the next paint.
  canvas->Refresh(true);
  canvas->Update();
}

// The slide show's own commands; the rest are the document's.
const CommandRow<FlipFrame> kFlipCommands[] = {
    {kCmdSlideAddPicture, ToggleClickToAdd},
    {kCmdToolAdd, ToggleClickToAdd},
    {kCmdSlideAddFiles, AddFiles},
    {kCmdSlideAddNFiles, AddNFiles},
    {kCmdSlideRemovePicture, RemovePicture},
    {kCmdToolRemove, RemovePicture},
    {kCmdSlideClearAll, ClearAll},
    {kCmdSlideStartSlideShowForward, StartShow},
    {kCmdSlideStartSlideShowBackward, StartShow},
    {kCmdSlideStopSlideShow, StopShow},
    {kCmdSlideTimerInterval, AskInterval},
    {kCmdEditCopy, CopyPicture},
    {kCmdEditPaste, PastePicture},
    {kCmdViewRefresh, Refresh},
};

}  // namespace

void FlipFrame::OnMenuCommand(int id) {
  if (!Window()) return;
  // Ids missing from the table fall through to the document frame.
  if (!RunCommandRow(kFlipCommands, *this, id)) ChildFrame::OnMenuCommand(id);
}

bool FlipFrame::HandlesCommand(int id) const {
  return FindRow(kFlipCommands, id) != nullptr || ChildFrame::HandlesCommand(id);
}

void FlipFrame::ToggleClickToAdd() {
  FlipWindow* window = Window();
  // A second toggle on the waiting show ends its wait; otherwise this show takes the target from
  // any other.
  window->SetWaiting(PendingSlideShowTarget != window);
}

void FlipFrame::AskInterval() {
  FlipWindow* window = Window();
  char current[32];
  // The current interval is the default answer; a cancelled entry leaves it unchanged.
  std::snprintf(current, sizeof current, "%d", window->Timing().interval);
  const NewString entry =
      ThisGetTextFromUser(this, "Please Enter a New Timer Intervall for Sliding (in Milliseconds)",
                          window->Caption().c_str(), current, 3);
  if (entry.IsNull()) return;
  window->SetInterval(FlipIntervalFromEntry(entry.CStr()));
  // Refreshes status field 2, which shows the interval.
  window->ShowCurrent();
}

void FlipFrame::CopyPicture() {
  EnsurePngHandler();
  const flipData* shown = Window()->Pictures().Shown();
  // The clipboard is opened only when a picture is shown; after SetData the clipboard owns the
  // data object.
  if (!shown || !wxTheClipboard->Open()) return;
  wxTheClipboard->SetData(new wxBitmapDataObject(shown->bitmap));
  wxTheClipboard->Close();
}

void FlipFrame::PastePicture() {
  EnsurePngHandler();
  if (!wxTheClipboard->Open()) return;
  wxBitmapDataObject data;
  const bool got = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(data);
  // The clipboard is closed before AddPicture so it is not held while the window updates.
  wxTheClipboard->Close();
  if (got && data.GetBitmap().IsOk()) Window()->AddPicture(data.GetBitmap(), kClipboardName);
}

// --- The canvas -------------------------------------------------------------------------

FlipCanvas::FlipCanvas(FlipFrame* frame, FlipWindow* window)
    : wxWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS),
      frame_(frame),
      window_(window) {
  // The paint handler covers the whole area, since Draw clears the background itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &FlipCanvas::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &FlipCanvas::OnEvent, this);
  Bind(wxEVT_RIGHT_DOWN, &FlipCanvas::OnEvent, this);
  Bind(wxEVT_MOTION, &FlipCanvas::OnEvent, this);
  Bind(wxEVT_LEFT_UP, &FlipCanvas::OnEvent, this);
  Bind(wxEVT_RIGHT_UP, &FlipCanvas::OnEvent, this);
  Bind(wxEVT_CHAR, &FlipCanvas::OnChar, this);
}

FlipCanvas::~FlipCanvas() {
  if (window_) window_->ForgetCanvas();
}

void FlipCanvas::Draw(wxDC& dc) {
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  const flipData* shown = window_ ? window_->Pictures().Shown() : nullptr;
  if (shown) dc.DrawBitmap(shown->bitmap, 0, 0, false);
}

// An off-screen copy of the canvas at 24 bits; each side is at least 1 so an empty client area
// still gives a valid bitmap.
wxBitmap FlipCanvas::Rendered() {
  const wxSize size = GetClientSize();
  wxBitmap bitmap(std::max(size.GetWidth(), 1), std::max(size.GetHeight(), 1), 24);
  wxMemoryDC dc(bitmap);
  Draw(dc);
  // The bitmap is deselected from the DC before it is returned.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

void FlipCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Draw(dc);
}

void FlipCanvas::OnEvent(wxMouseEvent& event) {
  // While the timer runs every mouse event is ignored, status fields included.
  if (!window_ || window_->Timing().running) return;
  if (event.LeftDown()) window_->StepBy(1);
  if (event.RightDown()) window_->StepBy(-1);
  char position[40];
  std::snprintf(position, sizeof position, "(%d,%d)", event.GetX(), event.GetY());
  window_->SetStatusText(position, 3);
  const flipData* shown = window_->Pictures().Shown();
  // A width of -1 marks no picture, as in ShowCurrent.
  window_->SetStatusText(FlipSizeText(shown ? shown->Width() : -1, shown ? shown->Height() : 0,
                                      window_->Timing().interval)
                             .c_str(),
                         2);
}

void FlipCanvas::OnChar(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  // 'r' or 'R' runs the refresh command; Skip lets the key go on to other handlers.
  if ((key == 'r' || key == 'R') && frame_) frame_->OnMenuCommand(kCmdViewRefresh);
  event.Skip();
}

// --- Making slide shows -----------------------------------------------------------------

FlipWindow* CreateSlideShowFromFiles(wxWindow* parent, const std::vector<std::string>& names) {
  std::vector<wxBitmap> bitmaps;
  std::vector<std::string> loaded;
  FlipWindow* window = nullptr;
  {
    wxBusyCursor busy;
    // Null when the load was abandoned or gave no usable bitmap; the busy cursor ends when the
    // block is left.
    if (!LoadBitmaps(parent, names, &bitmaps, &loaded) || bitmaps.empty()) return nullptr;
    window = new FlipWindow(std::move(bitmaps), std::move(loaded));
  }
  // A window that did not build is deleted here, so the caller gets null or a usable show.
  if (!window->IsOk()) {
    delete window;
    return nullptr;
  }
  return window;
}

// A show with no pictures, numbered like any other.
ChildWindow* NewSlideShowDocument() { return new FlipWindow(); }
