#include "windows/CommandOutcome.h"

#include "app/ProgressWindow.h"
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

DoubleField& CommandOutcome::StartFromWindowData() {
  if (dataNewWindow) {
    data = window.Data().Copy();
  } else {
    data = window.Data().ToResult(false);
    lentData_ = true;
  }
  return data;
}

ByteField& CommandOutcome::StartFromWindowImage() {
  if (imageNewWindow) {
    image = window.ImageData().Copy();
  } else {
    image = window.ImageData().ToResult(false);
    lentImage_ = true;
  }
  return image;
}

void CommandOutcome::ReturnLentFields() {
  if (lentData_ && !window.Data().IsOk()) window.Data() = std::move(data);
  if (lentImage_ && !window.ImageData().IsOk()) window.ImageData() = std::move(image);
  lentData_ = false;
  lentImage_ = false;
}

bool CommandOutcome::Aborted() const { return ProgressFrame::AbortCount() != abortsAtStart_; }
