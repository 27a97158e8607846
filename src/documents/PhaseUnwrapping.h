// The steps of the data window's unwrapping commands that need no display:
// the fringe orders of a scan, the step function applied from start points,
// the one-step spiral scan, the least-squares (DCT) unwrapping and the three
// branch-cut methods, the offset that gives a start point its phase, the
// pictures of the results and the texts the window shows.
//
// Every step takes the wrapped phase it works on explicitly and never
// changes it. Start points are a PointList (one (x, y) row per point) with
// one start phase per point; a step that reads the phase at a point checks
// first that the point is a pixel of the field and its value is valid.
#pragma once

#include "commands/CommandIds.h"
#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/IntField.h"
#include "data/OwnedTypes.h"
#include "forms/BranchcutChoice.h"

class ProgressFrame;

// The branch-cut methods among the one-step methods, and all of them.
bool IsBranchcutMethod(int method);
bool IsUnwrapMethod(int method);

// --- Start points --------------------------------------------------------------------

// The number of points of a list (its rows); 0 for a list that is not 2 wide.
int PointCount(const PointList& points);
// The first point whose start phase is not valid, or whose wrapped value is
// not a valid value (a point outside the field counts as invalid), as a
// 1-based number; 0 when every point is usable. phases must hold one value
// per point (otherwise point 1 is reported).
int FirstInvalidStartPoint(const DoubleField& wrapped, const PointList& points,
                           const DoubleArray& phases);
// The same for the start phases alone.
int FirstInvalidStartPhase(const PointList& points, const DoubleArray& phases);
// "Scan-Startpoint is Last in Multiple Points Selection": the last point
// becomes the scan start and leaves the list together with its phase. False
// (nothing changed) with fewer than two points.
bool TakeLastPointAsScanStart(PointList& points, DoubleArray& phases, int* scanX, int* scanY);

// Adds -v, then z, to every value of the phase, v being its value at (x, y),
// so that the point takes the phase z. False, nothing changed, when the
// point lies outside the field or v is not valid.
bool OffsetToStartPhase(DoubleField& phase, int x, int y, double z);

// --- Fringe orders and the step function --------------------------------------------

// The mask a scan respects: the given mask (the window's) with the pixels
// of the phase's non-finite values added; empty when the mask does not fit
// the phase.
ByteArray ScanMask(const DoubleField& wrapped, const ByteArray& mask);
// The fringe orders (127 = order 0) of a 2D scan or a spiral scan from each
// start point, with a copy of the mask; empty when the scan refuses.
ByteField ScanFringeOrders(const DoubleField& wrapped, const PointList& points,
                           const ByteArray& mask, double jump, bool spiral);
// The phase of wrapped phase and its fringe orders (left unchanged) from the
// start points: from one point the step function, shifted so that the point
// takes its phase (when its value there is valid); from several, regions
// grown from each point over the pixels with an order, each shifted to its
// point's phase. Empty on failure. *shifted (when given) tells whether the
// one point's phase could be given (several points always are).
DoubleField UnwrapWithOrders(const DoubleField& wrapped, const ByteField& orders,
                             const PointList& points, const DoubleArray& phases,
                             bool* shifted = nullptr);

// --- One-step methods -------------------------------------------------------------------

// The spiral scan from the start points over the pixels the mask leaves
// (the phase's non-finite values left out too; the mask gains them), then
// UnwrapWithOrders.
DoubleField UnwrapBySpiralScan(const DoubleField& wrapped, const PointList& points,
                               const DoubleArray& phases, ByteArray& mask, double jump);
// The least-squares phase of a field whose sides are powers of two, shifted
// so that the first start point takes its phase (the others are ignored);
// with a mask given, its pixels become invalid.
DoubleField UnwrapByDct(const DoubleField& wrapped, const PointList& points,
                        const DoubleArray& phases, const ByteArray* invalidate);

struct BranchcutResult {
  DoubleField phase;
  int error = 0;
  long long sumSquares = 0;
  double rms = 0.0;
  double perValidPixel = 0.0;
  ByteField residues;
  ByteArray cutMask;
};

// The tolerance every branch-cut method is run with.
constexpr double kBranchcutTolerance = 1e-12;

// Runs the chosen method; the matching methods report to the progress
// window the caller has opened (null: none).
BranchcutResult RunBranchcuts(const DoubleField& wrapped, const ByteArray& mask,
                              const PointList& points, const DoubleArray& phases,
                              const BranchcutChoice& choice, ProgressFrame** progress);

// The text of a branch-cut error code in a data window ("Error in Branchcut"):
// the memory codes 1, 2, 4, 5, 6, 9 and 13, the border cost, the partners,
// the start points and the abort by their own texts; 3, 12 and every other
// code "Shame on me - Unspecified Error in Unwrap (id = <code>)". No text
// for 0.
NewString UnwrapErrorText(int code);

// --- Pictures and names -----------------------------------------------------------------

// Sets the mask bit of every non-zero pixel of an image of the mask's size
// (the residues joining the cuts); false, nothing changed, when they do not
// fit.
bool MaskNonZeroPixels(ByteArray& mask, const ByteField& image);
// The picture of an unwrapped phase over its own range; the cut mask, when
// one is given, shown masked.
ByteField UnwrappedPhaseDisplay(const DoubleField& phase, const ByteArray* cutMask);
// The residue window's name: the source's name without extension, the
// suffix and ".img".
NewString ResidueWindowName(const char* sourceName, const char* suffix);
