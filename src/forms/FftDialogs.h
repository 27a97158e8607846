// The dialogs of the 2D Fourier transforms: how a data window maps its
// values to grey levels, the frequency filter mask of a filtered
// back-transform with, optionally, the unwrapping that follows it, the
// filter and unwrap masks with the unwrapping method of the one-step phase,
// and the Gerchberg fringe extrapolation.
//
// Masks are never drawn here: each is named by a mask file (".msk") typed
// into a field or picked with its Browse button; OK loads and checks it and
// hands the loaded bit mask to the caller. A mask must have exactly the
// byte count its field needs: a mask file records nothing but its byte
// count, so a mask of another shape would otherwise land on the wrong
// pixels.
#pragma once

#include <string>

#include "data/ByteArray.h"
#include "data/MathConstants.h"
#include "forms/FormKit.h"

class wxWindow;

// --- Display mode --------------------------------------------------------------------

enum DisplayModeItem : int {
  DisplayModeNyquist = 1,
  DisplayModeMapping,
};

// The table for one call: the Nyquist box when nyquist is given (1 shows
// "Yes", any other value "No"), the mapping box when mapping is given (2
// |z|^0.25, 1 ln(1+|z|), any other Linear; a negative code disables Linear
// and is made positive in the caller's variable at once, whatever the
// answer). The selections are written back to the two variables at OK: the
// flag as 1 or -1, the mapping as 2, 1 or 0.
dialogkit::DialogTable DisplayModeTable(const std::string& title, int* nyquist, int* mapping);

// 1 for OK, 0 for Cancel; the outputs only after OK. Nothing goes to the
// protocol.
int DisplayModeDialog(wxWindow* parent, const char* title, int* nyquist, int* mapping);

// --- Fast Fourier Transform -----------------------------------------------------------

// The remembered values of the filter-mask dialog with its optional
// unwrapping part; they last for the whole run, in the windows and the file
// pool alike. The masks themselves are handed to the caller at every OK.
struct FftRecord {
  // 0 2D scan, 1 spiral scan, 2 DCT without mask, 3 DCT with mask; it
  // follows every click of the method box, accepted or not.
  int method = 2;
  int startX = 0;
  int startY = 0;
  int zeroX = 0;
  int zeroY = 0;
  double jump = kPi;
  std::string jumpText = "Pi";
  // 1 with, -1 without the Nyquist frequencies.
  int nyquist = 1;
  std::string filterFile;
  std::string unwrapFile;
};
extern FftRecord TBD;

enum FftItem : int {
  FftNyquist = 1,
  FftFilterFile,
  FftUnwrapFile,
  FftMethod,
  FftJump,
  FftStartX,
  FftStartY,
  FftZeroX,
  FftZeroY,
  FftIterations,
  FftImageFile,
  // Browse buttons (their DialogButtonCodes).
  FftFilterBrowse = 44444,
  FftImageBrowse = 55555,
  FftUnwrapBrowse = 66666,
  FftGerchbergFilterBrowse = 77777,
};

// What the unwrapping part of FastFourierTransformDialog asks. All pointers
// are given together, or the part is left out.
struct FftUnwrapOutputs {
  int* method = nullptr;
  int* startX = nullptr;
  int* startY = nullptr;
  double* jump = nullptr;
  int* zeroX = nullptr;
  int* zeroY = nullptr;
};

// Where OK leaves the masks it loaded: the filter mask, and the unwrap mask
// or the Gerchberg image mask.
struct LoadedMasks {
  ByteArray filter;
  ByteArray second;
};

// The mask-check modes of the filter mask: the back-transformation yields
// an image or real data, or phase modulo 2 pi.
enum FftMaskCheckMode : int { FftBackToRealValues = 1, FftBackToPhase = 2 };

// The table for one call on a width x height field. maskCheckMode 1: the
// back-transformation yields an image or real data; 2: phase modulo 2 pi.
// withUnwrap adds the unwrapping part, withNyquist the Nyquist box.
dialogkit::DialogTable FastFourierTransformTable(FftRecord& record, LoadedMasks& masks,
                                                 int maskCheckMode, int width, int height,
                                                 bool withUnwrap, bool withNyquist);

// 1 for OK, 0 for Cancel. After OK: the filter mask; with the unwrapping part
// the method, start point, jump value and zero-phase point (the remembered
// ones where the method does not use them) and, unless the method is the
// DCT without mask, the unwrap mask; with a Nyquist pointer the flag. The
// parameters go to the protocol headed by the parent's title.
int FastFourierTransformDialog(wxWindow* parent, int maskCheckMode, int width, int height,
                               ByteArray* filterMask, ByteArray* unwrapMask,
                               const FftUnwrapOutputs& unwrap = FftUnwrapOutputs(),
                               int* nyquist = nullptr);

// --- Fast Fourier Transform to phase ---------------------------------------------------

struct FftPhaseRecord {
  // 0 spiral scan, 1 to 3 the branch-cut methods, 4 DCT without mask, 5 DCT
  // with mask; it follows every click of the method box.
  int method = 0;
  std::string filterFile;
  std::string unwrapFile;
};
extern FftPhaseRecord TBP;

// The unwrapping command that each method of the phase dialog runs.
int FftPhaseMethodCommand(int method);

dialogkit::DialogTable FastFourierTransformPhaseTable(FftPhaseRecord& record, LoadedMasks& masks,
                                                      int width, int height);

// 1 for OK, 0 for Cancel. After OK: the filter mask (checked for a
// back-transformation to phase), the unwrap mask unless the method is the
// DCT without mask, and the unwrapping command of the method.
int FastFourierTransformPhaseDialog(wxWindow* parent, int width, int height,
                                    ByteArray* filterMask, ByteArray* unwrapMask,
                                    int* commandId);

// --- Gerchberg algorithm ----------------------------------------------------------------

struct GerchbergRecord {
  int iterations = 6;
  std::string imageFile;
  std::string filterFile;
};
extern GerchbergRecord GBD;

dialogkit::DialogTable GerchbergAlgorithmTable(GerchbergRecord& record, LoadedMasks& masks,
                                               int width, int height, bool withImageMask);

// 1 for OK, 0 for Cancel. After OK: the iterations, the filter mask (checked
// for a back-transformation to an image) and, with the image-mask field,
// the image mask of exactly the field's mask length.
int GerchbergAlgorithmDialog(wxWindow* parent, int width, int height, int* iterations,
                             ByteArray* filterMask, ByteArray* imageMask, bool withImageMask);
