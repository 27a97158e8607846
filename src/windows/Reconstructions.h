// What the tomographic input window and the radial Abel commands share of a
// reconstruction: asking for the parameters of convolution back-projection
// or ART (with ART's start field), running it with the frame disabled and a
// progress window that the user can abort.
#pragma once

#include "data/DoubleField.h"
#include "data/TomoData.h"
#include "forms/ReconstructionChoices.h"

class DocumentFrame;
class ProgressFrame;
class wxWindow;

// The frame takes no input while a computation runs; enabled again when it
// ends, whichever way.
class FrameDisabled {
 public:
  explicit FrameDisabled(DocumentFrame& frame);
  ~FrameDisabled();
  FrameDisabled(const FrameDisabled&) = delete;
  FrameDisabled& operator=(const FrameDisabled&) = delete;

 private:
  DocumentFrame& frame_;
};

// A progress window opened with blank lines (0, 1, 2, 3 or 6) of length
// characters for a computation that finishes it; closed here when the
// computation did not.
class ComputationProgress {
 public:
  ComputationProgress(const char* title, int lines, int length = 1);
  ~ComputationProgress();
  ComputationProgress(const ComputationProgress&) = delete;
  ComputationProgress& operator=(const ComputationProgress&) = delete;
  ProgressFrame** Address() { return &frame_; }

 private:
  ProgressFrame* frame_ = nullptr;
};

// The reconstructions under a progress window of that title.
DoubleField RunConvolution(const TomoData& projections, const ConvolutionChoice& choice,
                           const char* title);
DoubleField RunArt(const TomoData& projections, const ArtChoice& choice, const char* title);
