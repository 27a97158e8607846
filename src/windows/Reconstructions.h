// What the tomographic input window and the radial Abel commands share of a
// reconstruction: asking for the parameters of convolution back-projection
// or ART (with ART's start field), running it with the frame disabled and a
// progress window that the user can abort.
#pragma once

#include "data/DoubleField.h"
#include "data/TomoData.h"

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

// A progress window opened with blank lines (0, 1, 2, 3 or 6) for a computation
// that finishes it; closed here when the computation did not.
class ComputationProgress {
 public:
  ComputationProgress(const char* title, int lines);
  ~ComputationProgress();
  ComputationProgress(const ComputationProgress&) = delete;
  ComputationProgress& operator=(const ComputationProgress&) = delete;
  ProgressFrame** Address() { return &frame_; }

 private:
  ProgressFrame* frame_ = nullptr;
};

struct ConvolutionChoice {
  int size = 0;
  double hanning = 0.0;
  int lengthUnit = 0;
};
// The dialog "Convolution" with the size offered (editable or not); false
// after Cancel.
bool AskConvolution(wxWindow* parent, int size, bool sizeEditable, ConvolutionChoice* choice);
// The reconstruction under a progress window of that title.
DoubleField RunConvolution(const TomoData& projections, const ConvolutionChoice& choice,
                           const char* title);

struct ArtChoice {
  int size = 0;
  ArtParameters parameters;
  int iterations = 0;
  double minCorrection = 0.0;
  double minIterationError = 0.0;
  DoubleField start;
};
// The dialog "Algebraic Reconstruction Technique" with the size offered,
// then the start field: the precalculated file when it is chosen and is a
// size x size field, else zeros (after the user agreed to go on without the
// file). False after Cancel or No.
bool AskArt(wxWindow* parent, int size, bool sizeEditable, ArtChoice* choice);
DoubleField RunArt(const TomoData& projections, ArtChoice& choice, const char* title);
