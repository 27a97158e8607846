/*
 * Helpers for reconstruction tests that find, check and arrange windows holding a 2D field of
 * doubles. FieldWindows gathers field-owning windows of live bitmap frames, LayOut tiles frames in
 * rows, and ExpectSameField compares fields value by value. AbortFirstProgress, while it exists,
 * clicks the first progress window's abort button once.
 */
#include "windows/ReconstructionTestSupport.h"

#include <wx/button.h>
#include <wx/toplevel.h>

#include <algorithm>

#include "wxkit/ProgressWindow.h"
#include "support/FieldBuilders.h"
#include "windows/BitmapFrame.h"
#include "windows/BitmapWindow.h"
#include "windows/FieldWindows.h"
#include "documents/ChildWindow.h"

namespace recontest {

std::vector<ChildWindow*> FieldWindows() {
  std::vector<ChildWindow*> windows;
  for (wxWindow* top : wxTopLevelWindows) {
    auto* frame = dynamic_cast<BitmapFrame*>(top);
    if (!frame || frame->IsBeingDeleted() || !frame->PictureOwner()) continue;
    if (FieldOfWindow(frame->PictureOwner())) windows.push_back(frame->PictureOwner());
  }
  return windows;
}

const DoubleField& FieldOf(ChildWindow* window) {
  // Returned when the window has no field, so callers still get a valid reference after the
  // failure is recorded.
  static const DoubleField none;
  const DoubleField* field = FieldOfWindow(window);
  EXPECT_NE(field, nullptr);
  return field ? *field : none;
}

void LayOut(const std::vector<ChildWindow*>& windows) {
  int x = 0, y = 0, rowHeight = 0;
  for (ChildWindow* window : windows) {
    auto* frame = dynamic_cast<wxWindow*>(window ? window->Frame() : nullptr);
    if (!frame) continue;
    const wxSize size = frame->GetSize();
    // A frame starts a new row when it would pass 1280 pixels, unless it is first in its row, so
    // wider frames are still placed.
    if (x > 0 && x + size.x > 1280) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    frame->Move(x, y);
    frame->Raise();
    x += size.x;
    rowHeight = std::max(rowHeight, size.y);
  }
}

void ExpectSameField(const DoubleField& actual, const DoubleField& expected) {
  ASSERT_FALSE(expected.IsEmpty());
  ASSERT_EQ(actual.Width(), expected.Width());
  ASSERT_EQ(actual.Height(), expected.Height());
  EXPECT_EQ(actual.Kind(), expected.Kind());
  int differences = 0;
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      if (fieldtest::Bits(actual[y][x]) != fieldtest::Bits(expected[y][x])) ++differences;
  EXPECT_EQ(differences, 0);
}

AbortFirstProgress::AbortFirstProgress() { wxEvtHandler::AddFilter(this); }

AbortFirstProgress::~AbortFirstProgress() { wxEvtHandler::RemoveFilter(this); }

// Until one click is posted, each event triggers a search for a progress frame's abort button. The
// click is posted, so the abort happens later in the event loop.
int AbortFirstProgress::FilterEvent(wxEvent&) {
  if (pressed_) return Event_Skip;
  for (wxWindow* top : wxTopLevelWindows) {
    auto* progress = dynamic_cast<ProgressFrame*>(top);
    // Seen from its construction on: pressed once its button exists.
    wxButton* button = progress ? progress->AbortButton() : nullptr;
    if (!button || progress->IsBeingDeleted()) continue;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    wxPostEvent(button, click);
    pressed_ = true;
    break;
  }
  return Event_Skip;
}

}  // namespace recontest
