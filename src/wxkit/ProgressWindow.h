// The progress window of long computations (ShowProgress in data/Services.h):
// the caller's text lines, a gauge and "Abort Calculation". While one exists
// the main frame is blocked and Exit is greyed.
#pragma once

#include <wx/frame.h>

#include <string>
#include <vector>

class wxButton;
class wxGauge;
class wxStaticText;

class ProgressFrame : public wxFrame {
 public:
  // lineCount text lines of up to longest characters each.
  ProgressFrame(const char* title, int lineCount, int longest);
  ~ProgressFrame() override;

  // Shows the lines (at most as many as the window was made with), the
  // percentage (the bar never shows full while the computation runs) and
  // lets the program handle pending events, the abort click among them.
  void Update(const std::vector<std::string>& lines, int percent);
  using wxFrame::Update;
  // While a run has lent the window to one of its computations
  // (LendProgress): the borrower's first line shows in the last line, the
  // gauge stays, pending events are handled.
  void UpdateLent(const std::vector<std::string>& lines);
  void SetLent(bool lent) { lent_ = lent; }
  bool IsLent() const { return lent_; }

  bool IsAborted() const { return aborted_; }
  wxButton* AbortButton() const { return abortButton_; }
  wxGauge* Gauge() const { return gauge_; }
  int LineCount() const { return static_cast<int>(labels_.size()); }
  wxString LineText(int i) const;
  wxStaticText* Line(int i) const { return labels_.at(static_cast<size_t>(i)); }

  // The number of progress windows that exist (closed ones count until they
  // are deleted).
  static int Count();
  // How many calculations the user has aborted in this run; a command
  // compares it before and after its calculation to learn that what it got
  // back is partial.
  static int AbortCount();

 private:
  // Lets the program handle pending events, the abort click among them.
  void HandlePendingEvents();
  void FitToContent();

  bool aborted_ = false;
  bool lent_ = false;
  wxGauge* gauge_ = nullptr;
  wxButton* abortButton_ = nullptr;
  std::vector<wxStaticText*> labels_;
  std::string title_;
  wxWindow* blocked_ = nullptr;
  wxWindow* panel_ = nullptr;
  // The client size that the rows need.
  wxSize content_;
};
