/*
 * Gathers reconstruction settings from the convolution or ART input dialogs into choice structs,
 * and runs the matching reconstruction over tomography projections. The Ask functions fill a
 * choice and the Reconstruct overloads consume it, so each method's settings travel together from
 * dialog to calculation.
 */
#include "forms/ReconstructionChoices.h"

#include <cstdio>

#include "data/Services.h"
#include "forms/ArtDialog.h"
#include "forms/ConvolutionDialog.h"

bool AskConvolution(wxWindow* parent, int size, bool sizeEditable, ConvolutionChoice* choice) {
  // The caller's size seeds the dialog, which may change it when sizeEditable.
  choice->size = size;
  return ConvolutionInputDialog(parent, &choice->size, &choice->hanning, &choice->lengthUnit,
                                sizeEditable) != 0;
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
  // n is the size after the dialog, so a precalculated start must match the size just entered.
  const int n = choice->size;
  if (precalculated) {
    NewString name = NewString::Copy(fileName);
    DoubleField loaded;
    // The loaded field is taken only when a name was given, it loads, and it is n by n. Any
    // failure asks whether to go on without it.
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
  // Reached without a precalculated file, or after Yes, and the start is then a new n by n field.
  choice->start = DoubleField(n, n, true);
  return true;
}

std::string ProjectionLengthRefusal(const TomoData& projections, const char* lineBreak) {
  const int length = projections.GetMinimumLength();
  // An odd shortest length gives the empty string, meaning no refusal. A length of 256 gives the
  // message, with lineBreak between its two sentences.
  if (length % 2 != 0) return std::string();
  char text[200];
  std::snprintf(text, sizeof text,
                "Projections must have an Odd Number of Points.%sThe Shortest Projection has "
                "%d Points.",
                lineBreak, length);
  return text;
}

DoubleField Reconstruct(const TomoData& projections, const ConvolutionChoice& choice,
                        ProgressFrame** progress) {
  return projections.ConvolutionBackProjection(choice.size, choice.hanning, choice.lengthUnit,
                                               progress);
}

DoubleField Reconstruct(const TomoData& projections, const ArtChoice& choice,
                        ProgressFrame** progress) {
  // The call takes these by pointer; the local copies keep the const choice unchanged, and
  // whatever the call writes back is dropped.
  int iterations = choice.iterations;
  double minCorrection = choice.minCorrection;
  double minIterationError = choice.minIterationError;
  return projections.AlgebraicReconstruction(choice.size, choice.parameters, &iterations,
                                             &minCorrection, &minIterationError, choice.start,
                                             progress);
}
