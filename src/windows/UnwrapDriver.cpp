#include "windows/UnwrapDriver.h"

#include <wx/utils.h>

#include "wxkit/ProgressWindow.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/BranchcutDialogs.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "documents/PhaseUnwrapping.h"

namespace {

// Where the picture lies in the wrapped phase: a phase larger than the
// picture is a copy padded for a Fourier transform, with the picture in its
// centre (left and top margins rounded down); the user's points, given in
// the picture, move by the margins.
struct Margins {
  int left = 0;
  int top = 0;
};

bool PictureMargins(const DataBitmapWindow& window, const DoubleField& wrapped, Margins* m) {
  const int extraX = wrapped.Width() - window.Width();
  const int extraY = wrapped.Height() - window.Height();
  if (extraX < 0 || extraY < 0) return false;
  m->left = extraX / 2;
  m->top = extraY / 2;
  return true;
}

// The unwrap mask of a call: the caller's, the window's or a clear one; a
// copy in every case, so that the caller's mask stays as it was.
ByteArray UnwrapMaskOf(const DataBitmapWindow& window, const DoubleField& wrapped,
                       const ByteArray& given, bool useWindowMask) {
  if (given.IsOk()) return given.Copy();
  if (useWindowMask) return window.CurrentMask();
  const long long bytes = (static_cast<long long>(wrapped.Width()) * wrapped.Height() + 7) / 8;
  return ByteArray(static_cast<int>(bytes), true);
}

// The branch-cut dialog of the method; false on Cancel. The nearest
// neighbour's scan start may be the last start point, which then leaves
// the list.
bool AskBranchcutChoice(DataBitmapWindow& window, PointList& points, DoubleArray& phases,
                        const Margins& margins, BranchcutChoice* c) {
  bool lastPoint = false;
  if (!BranchcutChoiceDialog(window.DataFrame(), window.Width(), window.Height(),
                             PointCount(points), false, c, &lastPoint))
    return false;
  if (c->method != UnwrapNearestNeighbour) return true;
  if (lastPoint) {
    TakeLastPointAsScanStart(points, phases, &c->scanX, &c->scanY);
  } else {
    c->scanX += margins.left;
    c->scanY += margins.top;
  }
  return true;
}

const char* ProgressTitle(int method) {
  switch (method) {
    case UnwrapLocalMinimumCostMatching:
      return "Branchcut Local Minimum Cost Matching";
    case UnwrapMinimumCostMatching:
      return "Branchcut Minimum Cost Matching";
    default:
      return nullptr;  // the nearest neighbour runs without one
  }
}

bool UnwrapWithBranchcuts(DataBitmapWindow& window, const DoubleField& wrapped,
                          const ByteArray& mask, const Margins& margins, PointList& points,
                          DoubleArray& phases, int method, DoubleField& result,
                          ByteField& display) {
  BranchcutChoice choice;
  choice.method = method;
  if (!AskBranchcutChoice(window, points, phases, margins, &choice)) return false;

  BranchcutResult r;
  {
    wxBusyCursor busy;
    CalculationGuard guard(window);
    ProgressFrame* progress = nullptr;
    const int abortsBefore = ProgressFrame::AbortCount();
    if (const char* title = ProgressTitle(method)) ShowProgress(&progress, title, 1, 0, 0);
    r = RunBranchcuts(wrapped, mask, points, phases, choice, &progress);
    if (progress) ShowProgress(&progress, "", 2, 100, 0);
    // What an aborted matching delivers is provisional: it is rejected as
    // the local method's abort is.
    if (ProgressFrame::AbortCount() != abortsBefore && r.error == 0) r.error = 14;
  }
  if (r.error != 0) {
    const NewString text = UnwrapErrorText(r.error);
    ShowMessage(window.DataFrame(), text.CStr(), "Error in Branchcut", MessageError);
    return false;
  }
  if (!r.phase.IsOk()) return false;
  ProtocolPrintf("\n Sum of Squared Branchcut Lengths: %lld ", r.sumSquares);
  ProtocolPrintf("\n Per valid Pixel:                  %g", r.perValidPixel);
  ProtocolPrintf("\n RMS of Branchcut Length:          %g", r.rms);
  display = UnwrappedPhaseDisplay(r.phase, choice.cutMask ? &r.cutMask : nullptr);
  // The residue picture shows the cuts and the residues masked.
  if (choice.cutMask && choice.residues) MaskNonZeroPixels(r.cutMask, r.residues);
  if (choice.residues)
    OpenResidueWindow(window.DataFrame(), r.residues, "-Residues", BuiltInPalette(PaletteDiff), 1,
                      251, choice.cutMask ? &r.cutMask : nullptr);
  result = std::move(r.phase);
  return true;
}

}  // namespace

bool UnwrapWrappedPhase(DataBitmapWindow& window, const DoubleField& wrapped, bool useWindowMask,
                        const ByteArray& mask, int method, DoubleField& result, ByteField& display,
                        Palette& palette) {
  Margins margins;
  if (!IsUnwrapMethod(method) || !wrapped.IsOk() || !PictureMargins(window, wrapped, &margins))
    return false;
  DoubleArray phases;
  PointList points = window.GetUnwrapStartPoints(wrapped, phases, margins.left, margins.top);
  if (PointCount(points) == 0) {
    ProtocolPrintf("\n xy-Creation error");
    return false;
  }
  ByteArray unwrapMask = UnwrapMaskOf(window, wrapped, mask, useWindowMask);
  if (!unwrapMask.FitsField(wrapped)) return false;

  DoubleField unwrapped;
  ByteField picture;
  if (IsBranchcutMethod(method)) {
    if (!UnwrapWithBranchcuts(window, wrapped, unwrapMask, margins, points, phases, method,
                              unwrapped, picture))
      return false;
  } else {
    wxBusyCursor busy;
    unwrapped = method == UnwrapSpiralInOneStep
                    ? UnwrapBySpiralScan(wrapped, points, phases, unwrapMask, PhaseJumpValue)
                    : UnwrapByDct(wrapped, points, phases, useWindowMask ? &unwrapMask : nullptr);
    if (!unwrapped.IsOk()) return false;
    picture = UnwrappedPhaseDisplay(unwrapped, nullptr);
  }
  if (!picture.IsOk()) return false;
  result = std::move(unwrapped);
  display = std::move(picture);
  palette = BuiltInPalette(PalettePhax);
  return true;
}

bool UnwrapPhaseByMethod(DataBitmapFrame* frame, bool useWindowMask, ByteArray& mask, int method,
                         DoubleField& phase, ByteField& display, Palette& palette) {
  DataBitmapWindow* window = frame ? frame->DataOwner() : nullptr;
  if (!window) return false;
  const bool windowData = window->Data().IsOk();
  if (windowData == phase.IsOk()) return false;  // both, or neither
  // A phase handed in stays the caller's until the result replaces it.
  DoubleField result;
  if (!UnwrapWrappedPhase(*window, windowData ? window->Data() : phase, useWindowMask, mask,
                          method, result, display, palette))
    return false;
  phase = std::move(result);
  return true;
}

DataBitmapWindow* OpenResidueWindow(DataBitmapFrame* frame, ByteField& image, const char* suffix,
                                    const Palette& palette, unsigned char low, unsigned char high,
                                    const ByteArray* mask) {
  DataBitmapWindow* source = frame ? frame->DataOwner() : nullptr;
  if (!source || !image.IsOk()) return nullptr;
  const NewString name = ResidueWindowName(source->FileName(), suffix);
  ByteField picture = image.ToDisplayImage(low, high);
  if (!picture.IsOk()) return nullptr;
  if (mask && mask->IsOk()) picture.ApplyMask(*mask, 255);
  auto* window = new DataBitmapWindow(std::move(image), std::move(picture), name.CStr(), palette);
  if (!window->IsOk()) {
    delete window;
    return nullptr;
  }
  window->Show(true);
  window->Settings().displayLow = low;
  window->Settings().displayHigh = high;
  return window;
}
