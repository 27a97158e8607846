// Helpers of the tests of the Abel and tomography commands: the windows of
// computed fields, fields compared bit for bit, and a user who presses
// "Abort Calculation" as soon as a progress window appears.
#pragma once

#include <gtest/gtest.h>
#include <wx/eventfilter.h>

#include <vector>

#include "data/DoubleField.h"

class ChildWindow;

namespace recontest {

// The shown windows of computed fields, in creation order.
std::vector<ChildWindow*> FieldWindows();
// The field of such a window (a failure when it has none).
const DoubleField& FieldOf(ChildWindow* window);

// Places the windows' frames side by side from the top left (there is no
// window manager to do it), for a screenshot that shows each.
void LayOut(const std::vector<ChildWindow*>& windows);

// Equal size, kind and values, bit for bit.
void ExpectSameField(const DoubleField& actual, const DoubleField& expected);

// While it exists, the first progress window that appears gets its abort
// button pressed.
class AbortFirstProgress : public wxEventFilter {
 public:
  AbortFirstProgress();
  ~AbortFirstProgress() override;
  int FilterEvent(wxEvent& event) override;
  bool Pressed() const { return pressed_; }

 private:
  bool pressed_ = false;
};

}  // namespace recontest
