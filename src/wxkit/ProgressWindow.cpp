#include "wxkit/ProgressWindow.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdarg>

#include "wxkit/Blocking.h"
#include "wxkit/Shell.h"
#include "wxkit/SharedObjects.h"
#include "wxkit/WxText.h"
#include "commands/CommandIds.h"
#include "data/Services.h"

namespace {

int progressFrames = 0;
int abortedCalculations = 0;

constexpr int kGaugeHeight = 32;

// GTK draws a progress bar only as tall as its theme's trough (a few
// pixels) at the bottom of whatever height it is given; the trough and the
// bar in it are made to fill the gauge's own height.
class TallGauge : public wxGauge {
 public:
  TallGauge(wxWindow* parent, int width, int height)
      : wxGauge(parent, wxID_ANY, 100, wxDefaultPosition, wxSize(width, height), wxGA_HORIZONTAL) {
#ifdef __WXGTK3__
    // Border widths and margins are set too: the height is the trough's
    // border box, whatever the theme gives them.
    constexpr int kBorder = 1;
    const wxString css = wxString::Format(
        "progressbar trough { margin: 0; padding: 0; border-width: %dpx; min-height: %dpx; }\n"
        "progressbar progress { margin: 0; border-width: %dpx; min-height: %dpx; }",
        kBorder, height - 2 * kBorder, kBorder, height - 4 * kBorder);
    GTKApplyCssStyle(css.utf8_str());
#endif
  }
};

// Sets the text of a line; a line longer than the window was made for
// widens it (FitToContent), so that no figure is cut.
void ShowLine(wxStaticText* label, const std::string& text) {
  const wxString line = ToWx(text);
  label->SetLabel(line);
  const int width = label->GetTextExtent(line).GetWidth();
  if (width > label->GetMinSize().GetWidth()) label->SetMinSize(wxSize(width, -1));
}

}  // namespace

int ProgressFrame::Count() { return progressFrames; }
int ProgressFrame::AbortCount() { return abortedCalculations; }

ProgressFrame::ProgressFrame(const char* title, int lineCount, int longest)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(title ? title : ""), wxDefaultPosition,
              wxDefaultSize,
              wxSTAY_ON_TOP | wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX |
                  wxMAXIMIZE_BOX),
      title_(title ? title : "") {
  // The main frame takes no command and cannot exit while the window exists.
  ++progressFrames;
  blocked_ = MainFrameOrNull();
  BlockWindow(blocked_);
  EnableMenuItem(kCmdFileExit, false);

  SetIcon(ProgramIcon());
  auto* panel = new wxPanel(this);
  if (LabelFont) panel->SetFont(*LabelFont);
  const wxString blanks(' ', static_cast<size_t>(std::max(longest, 0)));
  int width = 400;
  if (FixedFont) {
    wxClientDC dc(panel);
    dc.SetFont(*FixedFont);
    width = std::max(width, dc.GetTextExtent(blanks).GetWidth());
  }

  auto* column = new wxBoxSizer(wxVERTICAL);
  for (int i = 0; i < lineCount; ++i) {
    auto* label = new wxStaticText(panel, wxID_ANY, blanks, wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    if (FixedFont) label->SetFont(*FixedFont);
    label->SetMinSize(wxSize(width, -1));
    column->Add(label, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
    labels_.push_back(label);
  }
  column->AddSpacer(16);
  column->Add(new wxStaticText(panel, wxID_ANY, "Progress"), 0, wxLEFT | wxRIGHT, 4);
  gauge_ = new TallGauge(panel, width, kGaugeHeight);
  column->Add(gauge_, 0, wxALL, 4);
  abortButton_ = new wxButton(panel, wxID_ANY, "Abort Calculation");
  if (TextFont) abortButton_->SetFont(*TextFont);
  // 28 pixels high at least, more when the theme's borders and the font ask
  // for it: a button squeezed below its own height cannot be pressed.
  abortButton_->SetMinSize(wxSize(width, std::max(28, abortButton_->GetBestSize().GetHeight())));
  abortButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { aborted_ = true; });
  column->Add(abortButton_, 0, wxALL, 4);
  panel->SetSizer(column);
  panel_ = panel;
  FitToContent();
  // A window manager tells its frame's borders only after the window is
  // shown, and GTK then keeps the outer size, squeezing the rows.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    if (GetClientSize() != content_) CallAfter([this] { FitToContent(); });
  });
  // The close button does nothing; the window closes with its computation.
  Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) {
    if (event.CanVeto())
      event.Veto();
    else
      event.Skip();
  });
  CentreOnScreen();
  gauge_->SetValue(0);
  Show();
}

void ProgressFrame::FitToContent() {
  // GTK settles the rows' heights in the window's fonts only once they are
  // shown, so the window grows when they ask for more (it never shrinks:
  // changing lines do not make it jump).
  const wxSize needed = panel_->GetBestSize();
  const wxSize content(std::max(needed.GetWidth(), content_.GetWidth()),
                       std::max(needed.GetHeight(), content_.GetHeight()));
  const bool grown = content != content_;
  content_ = content;
  // Applied again when the borders changed, not when a manager refuses the
  // size: that would ask it again and again.
  if (!grown && ClientToWindowSize(content_) == GetMinSize()) return;
  // Neither smaller nor larger than the rows need.
  SetMaxClientSize(content_);
  SetMinClientSize(content_);
  SetClientSize(content_);
}

ProgressFrame::~ProgressFrame() {
  UnblockWindow(blocked_);
  if (--progressFrames == 0) EnableMenuItem(kCmdFileExit, true);
}

wxString ProgressFrame::LineText(int i) const {
  return i >= 0 && i < LineCount() ? labels_[static_cast<size_t>(i)]->GetLabel() : wxString();
}

void ProgressFrame::Update(const std::vector<std::string>& lines, int percent) {
  // Later calls may pass fewer lines than the window has, never more.
  const size_t n = std::min(lines.size(), labels_.size());
  for (size_t i = 0; i < n; ++i) ShowLine(labels_[i], lines[i]);
  if (n > 0) labels_[0]->GetParent()->Layout();
  gauge_->SetValue(std::clamp(percent, 0, 99));
  FitToContent();
  HandlePendingEvents();
  if (IsIconized())
    SetTitle(wxString::Format(" %2d%%: %s", percent, ToWx(title_)));
  else
    SetTitle(ToWx(title_));
}

void ProgressFrame::UpdateLent(const std::vector<std::string>& lines) {
  if (!lines.empty() && !labels_.empty()) {
    ShowLine(labels_.back(), lines.front());
    labels_.back()->GetParent()->Layout();
    FitToContent();
  }
  HandlePendingEvents();
}

void ProgressFrame::HandlePendingEvents() {
  // The one place where user input is taken during a computation.
  wxEventLoopGuarantor loopOutsideTheMainLoop;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop && !loop->IsYielding()) loop->YieldFor(wxEVT_CATEGORY_ALL);
}

int ShowProgress(ProgressFrame** frame, const char* title, int mode, int percent, int nLines, ...) {
  if (!frame) return 0;
  std::vector<std::string> lines;
  va_list args;
  va_start(args, nLines);
  for (int i = 0; i < nLines; ++i) {
    const char* line = va_arg(args, const char*);
    lines.emplace_back(line ? line : "");
  }
  va_end(args);

  if (*frame && (*frame)->IsLent()) {
    if (mode == 0 || mode == 1) {
      (*frame)->UpdateLent(lines);
      if (mode == 0 || !(*frame)->IsAborted()) return 0;
    }
    // The window is the owner's: only the borrower's hold on it ends.
    *frame = nullptr;
    return 1;
  }
  if (mode == 0 || mode == 1) {
    if (!*frame) {
      size_t longest = 0;
      for (const std::string& line : lines) longest = std::max(longest, ToWx(line).length());
      *frame = new ProgressFrame(title, nLines, static_cast<int>(longest));
    }
    if (mode == 0 || !(*frame)->IsAborted()) {
      (*frame)->Update(lines, percent);
      return 0;
    }
  }
  if (!*frame) return 1;
  const bool aborted = (*frame)->IsAborted();
  // Hidden now, deleted after the current event; the main frame is unblocked
  // by the deletion.
  (*frame)->Hide();
  (*frame)->Destroy();
  *frame = nullptr;
  if (aborted) {
    ++abortedCalculations;
    ProtocolPrintf("\nCalculation Aborted (%d%%)", percent);
  } else if (mode != 3) {
    ProtocolPrintf("\nCalculation Finished");
  }
  return 1;
}

void LendProgress(ProgressFrame* frame) {
  if (frame) frame->SetLent(true);
}

bool ReturnProgress(ProgressFrame* frame) {
  if (!frame) return false;
  frame->SetLent(false);
  return frame->IsAborted();
}
