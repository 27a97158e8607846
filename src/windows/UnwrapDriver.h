// The unwrap driver: one road for the one-step unwrapping methods of the
// data windows (the spiral scan in one step, the three branch-cut methods
// and the least-squares DCT), used by the Phase menu and by the 2D-FFT
// menu's Calculate 2D Phase Data.
//
// The driver takes the wrapped phase it works on explicitly: the window
// only lends its frame (the parent of the questions), its canvas (the start
// points), its mask and its name. Nothing is put into the window's fields
// while the dialogs and the progress window are open, so menus and the
// mouse see the window as it is throughout.
#pragma once

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/Palette.h"

class DataBitmapFrame;
class DataBitmapWindow;

// Unwraps `wrapped` (phase modulo 2 pi of the window's picture size, or of
// a copy of the picture padded for a Fourier transform, the picture in its
// centre) by the method (kCmdPhaseOneStepUnwrappingBySpiralScan,
// kCmdBranchCutNearestNeighbourBranchcuts, kCmdBranchCutMinimumCostMatchingBranchcuts,
// kCmdBranchCutLocalMinimumCostMatchingBranchcuts or kCmdPhaseUnwrapWithDct; UnwrapMethod of
// documents/PhaseUnwrapping.h) from the start points the window asks
// for, which are moved by the padding's margins. The unwrap mask is `mask` when it is not empty
// (the caller's mask is never changed), else the window's mask with useWindowMask, else a clear
// one. On success `result` receives the phase (kind 0x848), `display` its
// picture over its own range and `palette` the palette "Phax"; a branch-cut
// method asked to show residues has opened their window. False on Cancel
// and on every failure (the user has been told where there is something to
// tell; an empty start-point list writes " xy-Creation error" to the
// protocol).
bool UnwrapWrappedPhase(DataBitmapWindow& window, const DoubleField& wrapped, bool useWindowMask,
                        const ByteArray& mask, int method, DoubleField& result, ByteField& display,
                        Palette& palette);

// The same for a command of the frame's window: `phase` is the wrapped
// phase to unwrap when the window holds no 2D data (an image window whose
// fringes were transformed), else empty and the window's own data are
// unwrapped; a window with data and a given phase, or with neither, is
// refused. On success `phase` receives the unwrapped phase.
bool UnwrapPhaseByMethod(DataBitmapFrame* frame, bool useWindowMask, ByteArray& mask, int method,
                         DoubleField& phase, ByteField& display, Palette& palette);

// Opens an image window of a residue image named after the frame's window
// (its name without extension, the suffix and ".img"), shown over
// low..high with the palette and, when a mask is given, the mask's pixels
// masked; its display range becomes low..high. The window, or null when it
// could not be made.
DataBitmapWindow* OpenResidueWindow(DataBitmapFrame* frame, ByteField& image, const char* suffix,
                                    const Palette& palette, unsigned char low, unsigned char high,
                                    const ByteArray* mask);
