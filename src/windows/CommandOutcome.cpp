#include "windows/CommandOutcome.h"

#include "wxkit/ProgressWindow.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapWindow.h"

CommandOutcome::CommandOutcome(DataBitmapWindow& source)
    : window(source),
      canvas(source.DataCanvas()),
      palette(source.DisplayPalette()),
      mapping(source.Settings().mapping),
      imageNewWindow(PrefImageNewWindowChecked()),
      dataNewWindow(Pref2DDataNewWindowChecked()),
      abortsAtStart_(ProgressFrame::AbortCount()) {}

CommandOutcome::~CommandOutcome() {
  // Whatever happened, a lent field never stays away from its window.
  ReturnLentFields();
}

namespace {

// The window's field as the working field: a copy for a new window, else
// the field itself, lent.
template <class Field>
Field& StartFrom(Field& windowField, Field& working, bool copy, bool* lent) {
  working = windowField.ToResult(copy);
  *lent = !copy;
  return working;
}

}  // namespace

DoubleField& CommandOutcome::StartFromWindowData() {
  return StartFrom(window.Data(), data, dataNewWindow, &lentData_);
}

ByteField& CommandOutcome::StartFromWindowImage() {
  return StartFrom(window.ImageData(), image, imageNewWindow, &lentImage_);
}

void CommandOutcome::ReturnLentFields() {
  if (lentData_ && !window.Data().IsOk()) window.Data() = std::move(data);
  if (lentImage_ && !window.ImageData().IsOk()) window.ImageData() = std::move(image);
  lentData_ = false;
  lentImage_ = false;
}

bool CommandOutcome::Aborted() const { return ProgressFrame::AbortCount() != abortsAtStart_; }
