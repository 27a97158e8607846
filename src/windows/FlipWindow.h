// The slide show: a list of pictures shown one at a time. The user steps
// through them with the mouse (left: next, right: previous), or a timer
// steps forward or backward, wrapping around at both ends. Pictures come
// from image, 2D-data and graphic files, from the clipboard, and from a
// picture window clicked while the show waits for a click. A slide show is
// never written to a file, so closing it asks nothing.
//
// Every picture becomes a screen bitmap once, when it is added; showing it
// is one copy of that bitmap onto the canvas.
#pragma once

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "data/OwnedTypes.h"
#include "windows/BitmapCanvas.h"
#include "windows/ChildFrame.h"
#include "documents/ChildWindow.h"
#include "documents/SlideShowModel.h"

class FlipCanvas;
class FlipFrame;
class FlipWindow;

// One picture: its screen bitmap and its name (a file name, the clicked
// window's file name, or "Taken From Clipboard").
struct flipData {
  wxBitmap bitmap;
  NewString name;
  int Width() const { return bitmap.GetWidth(); }
  int Height() const { return bitmap.GetHeight(); }
};

// Steps the show of its window while it runs.
class FlipTimer : public wxTimer {
 public:
  explicit FlipTimer(FlipWindow* window) : window_(window) {}
  ~FlipTimer() override { Stop(); }
  // One step in the window's direction.
  void Notify() override;

 private:
  FlipWindow* window_;
};

class FlipWindow : public ChildWindow, public PictureCollector {
 public:
  // The pictures (may be none) with their names, in show order; the first
  // is shown. Not shown: the caller shows it.
  FlipWindow(std::vector<wxBitmap> bitmaps = {}, std::vector<std::string> names = {});
  // Ends a waiting for a click; the timer stops with the window.
  ~FlipWindow() override;

  // Every call takes the next number of the title "Slide Show  <n>".
  void SetFileName(const char* name, bool replaceExtension) override;
  void LogCreated() override;
  // Nothing is written; the answer is success.
  int Save() override { return 1; }
  int SaveAs() override { return 1; }
  bool CanSave() const override { return false; }
  // The frame's caption, the title of the show's messages.
  const std::string& Caption() const { return caption_; }

  // Inserts a copy of the picture at the shown place and shows it; ends a
  // waiting for a click. A picture that is not OK is not added.
  void AddPicture(const wxBitmap& picture, const char* name) override;
  void ShowCollector() override { Show(true); }
  // Starts waiting for a click on a picture window (any other show stops
  // waiting), or ends this show's waiting.
  void SetWaiting(bool wait);
  // "Add File(s)" (the file selector) and "Add n File(s)" (askCount: the
  // number, then one name per file).
  void AddFiles(bool askCount);
  void RemovePicture();
  void ClearAll();

  // The timer: started repeating with the interval in the direction step
  // (+1 forward, -1 backward), stopped (the show is still), a new interval (a running timer
  // takes it at once; ms <= 0 keeps the old one).
  void StartTimer(int step);
  void StopTimer();
  void SetInterval(int ms);
  // One step of the running show (the timer's tick).
  void TimerStep();
  // One step by the mouse: +1 next, -1 previous; nothing while the timer
  // runs or without pictures.
  void StepBy(int step);

  // The frame's client size and the canvas's size from the largest picture.
  void Layout();
  // Shows the current picture: repaints the canvas and writes its place,
  // name, size and the interval into the status line.
  void ShowCurrent();

  const FlipList<flipData>& Pictures() const { return pictures_; }
  const FlipTiming& Timing() const { return timing_; }
  FlipTimer& Timer() { return timer_; }
  FlipFrame* ShowFrame() const { return frame_; }
  FlipCanvas* Canvas() const { return canvas_; }
  const char* LastFolder() const { return folder_.CStr(); }

  void ForgetCanvas() { canvas_ = nullptr; }

 private:
  // Inserts the pictures in their order at the shown place, the first shown.
  void InsertLoaded(std::vector<wxBitmap>& bitmaps, const std::vector<std::string>& names);

  FlipList<flipData> pictures_;
  FlipTiming timing_;
  NewString folder_;
  std::string caption_;
  FlipFrame* frame_ = nullptr;
  FlipCanvas* canvas_ = nullptr;
  FlipTimer timer_;
};

class FlipFrame : public ChildFrame {
 public:
  explicit FlipFrame(FlipWindow* window);
  // Runs the show's commands by their rows; the rest go to the document.
  void OnMenuCommand(int id) override;
  bool HandlesCommand(int id) const override;
  // Enables the slide-show menu as the show's state allows (greys View).
  void OnActivate(bool active) override;
  FlipWindow* Window() const { return static_cast<FlipWindow*>(Owner()); }

  // What the command rows call.
  void ToggleClickToAdd();
  void AskInterval();
  void CopyPicture();
  void PastePicture();
};

class FlipCanvas : public wxWindow {
 public:
  FlipCanvas(FlipFrame* frame, FlipWindow* window);
  ~FlipCanvas() override;

  // The canvas as it is painted: the shown picture at (0, 0) on the
  // background. What the screen shows, for tests and checks.
  wxBitmap Rendered();
  void ForgetWindow() { window_ = nullptr; }

 private:
  void Draw(wxDC& dc);
  void OnPaint(wxPaintEvent& event);
  void OnEvent(wxMouseEvent& event);
  void OnChar(wxKeyEvent& event);

  FlipFrame* frame_;
  FlipWindow* window_;
};

// The one slide show that waits for a click on a picture window, or null.
FlipWindow* PendingSlideShow();

// Loads the files (absolute names) into a new slide show, the pictures in
// the order of the files; files that do not load are left out. Null when no
// file loads or the palette dialog of the first 2D file was cancelled. The
// window is not shown: the caller shows it. parent is the parent of the
// palette question and dialog.
FlipWindow* CreateSlideShowFromFiles(wxWindow* parent, const std::vector<std::string>& names);

// The main frame's New > Slide Show: an empty show, not shown.
ChildWindow* NewSlideShowDocument();
