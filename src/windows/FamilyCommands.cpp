#include "windows/FamilyCommands.h"

#include "data/Numbers.h"
#include "data/Services.h"
#include "windows/model/ChildWindow.h"

bool IsValuesKind(WindowKind kind) {
  return kind == WindowKind::Image || IsNonFrequencyData2DKind(kind);
}

const Palette& BuiltInPalette(int number) { return *PredefinedPalettes()[number]; }

ByteField DisplayOverOwnRange(const DoubleField& data) {
  return data.ToDisplayImage(NegativeInfinity, PositiveInfinity);
}

FrameDisabled::FrameDisabled(ChildWindow& window) : window_(window) { window_.Enable(false); }

FrameDisabled::~FrameDisabled() { window_.Enable(true); }

ComputationProgress::ComputationProgress(const char* title, int lines) {
  switch (lines) {
    case 1:
      ShowProgress(&frame_, title, 1, 0, 1, " ");
      break;
    case 2:
      ShowProgress(&frame_, title, 1, 0, 2, " ", " ");
      break;
    default:
      ShowProgress(&frame_, title, 1, 0, 3, " ", " ", " ");
      break;
  }
}

ComputationProgress::~ComputationProgress() {
  if (frame_) ShowProgress(&frame_, "", 2, 100, 0);
}
