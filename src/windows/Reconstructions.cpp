#include "windows/Reconstructions.h"

#include "data/Services.h"
#include "documents/DocumentFrame.h"

FrameDisabled::FrameDisabled(DocumentFrame& frame) : frame_(frame) { frame_.SetEnabled(false); }

FrameDisabled::~FrameDisabled() { frame_.SetEnabled(true); }

ComputationProgress::ComputationProgress(const char* title, int lines) {
  switch (lines) {
    case 0:
      ShowProgress(&frame_, title, 1, 0, 0);
      break;
    case 1:
      ShowProgress(&frame_, title, 1, 0, 1, " ");
      break;
    case 2:
      ShowProgress(&frame_, title, 1, 0, 2, " ", " ");
      break;
    case 3:
      ShowProgress(&frame_, title, 1, 0, 3, " ", " ", " ");
      break;
    default:
      ShowProgress(&frame_, title, 1, 0, 6, " ", " ", " ", " ", " ", " ");
      break;
  }
}

ComputationProgress::~ComputationProgress() {
  if (frame_) ShowProgress(&frame_, "", 2, 100, 0);
}

DoubleField RunConvolution(const TomoData& projections, const ConvolutionChoice& choice,
                           const char* title) {
  ComputationProgress progress(title, 3);
  return Reconstruct(projections, choice, progress.Address());
}

DoubleField RunArt(const TomoData& projections, const ArtChoice& choice, const char* title) {
  ComputationProgress progress(title, 6);
  return Reconstruct(projections, choice, progress.Address());
}
