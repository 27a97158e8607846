// The parameters of a reconstruction as a command asks for them: the
// convolution back-projection's dialog, and ART's dialog with the start field
// it leads to. The data windows and the file pool's batches ask alike.
#pragma once

#include <string>

#include "data/DoubleField.h"
#include "data/TomoData.h"

class ProgressFrame;
class wxWindow;

struct ConvolutionChoice {
  int size = 0;
  double hanning = 0.0;
  int lengthUnit = 0;
};
// The dialog "Convolution" with the size offered (editable or not); false
// after Cancel.
bool AskConvolution(wxWindow* parent, int size, bool sizeEditable, ConvolutionChoice* choice);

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

// Why the projections cannot be reconstructed or interpolated, empty when
// they can: these methods take every projection about its central sample,
// so the shortest one must have an odd number of points. The two sentences
// of the reason are joined by lineBreak.
std::string ProjectionLengthRefusal(const TomoData& projections, const char* lineBreak);

// The reconstructions with the chosen parameters (a progress window the
// caller opened, or null). ART starts every call from the break-off values
// of the choice: what the method reports back is not kept.
DoubleField Reconstruct(const TomoData& projections, const ConvolutionChoice& choice,
                        ProgressFrame** progress);
DoubleField Reconstruct(const TomoData& projections, const ArtChoice& choice,
                        ProgressFrame** progress);
