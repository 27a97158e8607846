#include "windows/Reconstructions.h"

#include "data/Services.h"
#include "dialogs/model/ArtDialog.h"
#include "dialogs/model/ConvolutionDialog.h"
#include "windows/model/DocumentFrame.h"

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

bool AskConvolution(wxWindow* parent, int size, bool sizeEditable, ConvolutionChoice* choice) {
  choice->size = size;
  return ConvolutionInputDialog(parent, &choice->size, &choice->hanning, &choice->lengthUnit,
                                sizeEditable) != 0;
}

DoubleField RunConvolution(const TomoData& projections, const ConvolutionChoice& choice,
                           const char* title) {
  ComputationProgress progress(title, 3);
  return projections.ConvolutionBackProjection(choice.size, choice.hanning, choice.lengthUnit,
                                               progress.Address());
}

bool AskArt(wxWindow* parent, int size, bool sizeEditable, ArtChoice* choice) {
  ArtParameters& p = choice->parameters;
  int precalculated = 0;
  const char* fileName = nullptr;
  choice->size = size;
  if (!ARTInputDialog(parent, &choice->size, &p.relaxation, &p.relaxationFixedUpTo,
                      &choice->iterations, &choice->minCorrection, &choice->minIterationError,
                      &p.smoothingSize, &p.smoothingPercent, &p.limitCorrection, &p.lower,
                      &p.upper, &p.zeroCorrection, &p.weighting, &precalculated, &fileName,
                      sizeEditable))
    return false;
  const int n = choice->size;
  if (precalculated) {
    NewString name = NewString::Copy(fileName);
    DoubleField loaded;
    if (!name.IsEmptyText() && loaded.Load(&name, nullptr) && loaded.Width() == n &&
        loaded.Height() == n) {
      choice->start = std::move(loaded);
      return true;
    }
    if (ShowMessage(parent,
                    "The Precalculated File to Use is not Valid. Should the Calculation Proceed "
                    "Without a Precalculated File?",
                    "ART Input Error", MessageQuestionYesNo) != AnswerYes)
      return false;
  }
  choice->start = DoubleField(n, n, true);
  return true;
}

DoubleField RunArt(const TomoData& projections, ArtChoice& choice, const char* title) {
  ComputationProgress progress(title, 6);
  return projections.AlgebraicReconstruction(choice.size, choice.parameters, &choice.iterations,
                                             &choice.minCorrection, &choice.minIterationError,
                                             choice.start, progress.Address());
}
