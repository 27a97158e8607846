// Branch-cut unwrapping: every residue of the wrapped phase is joined by a
// cut (a straight pixel line) to a residue of opposite sign or to a border
// pixel, so that no closed path around uncut pixels encloses a net charge;
// the phase is then integrated by flood fill from start points without
// crossing the cuts. Three ways of placing the cuts: nearest neighbour,
// global minimum-cost matching and local minimum-cost matching sweeps. The
// field methods that run them are declared in data/DoubleField.h.
#pragma once

#include <cstdint>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/IntField.h"
#include "phase/Assignment.h"
#include "phase/Residues.h"

class ProgressFrame;

// The error codes of the branch-cut methods; the windows and the file pool
// turn them into messages (BranchcutErrorText of the shell).
enum BranchcutError : int {
  BranchcutOk = 0,
  BranchcutNoMemory = 1,                  // work copy, residues, cut mask copy
  BranchcutNoMemoryForCuts = 2,           // cut placement, candidate tables
  BranchcutNoMemoryForNeighbourhood = 3,  // border reduction to neighbourhoods
  BranchcutNoMemoryForCosts = 4,          // cost matrix
  BranchcutNoMemoryForCutImage = 5,       // cut image of the matching methods
  BranchcutAssignmentFailed = 6,          // the assignment found no memory
  BranchcutBorderCostOverflow = 7,        // border cost factor too large
  BranchcutTooFewPartners = 8,            // a residue found too few partners
  BranchcutNoMemoryForMasks = 9,          // blocked-pixel masks
  BranchcutBadStartPoint = 10,            // outside, masked or invalid
  BranchcutStartPointBlocked = 11,        // on a cut
  BranchcutBadStartList = 12,             // not 2 wide, counts differ, bad parameters
  BranchcutNoMemoryForFill = 13,          // flood-fill queue
  BranchcutAborted = 14,                  // aborted in the progress window
  BranchcutMaskMismatch = 15,             // the mask does not fit the field
};

// A cut is the discrete line between its two ends, both included (the
// Bresenham line of data/LineWalk.h), each pixel set in the cut mask.

// --- Nearest neighbour --------------------------------------------------------

// Residues are taken in ring order (phase/RingSearch.h) around the scan
// start, the scan start itself first; each is cut to the first pixel in
// ring order around it that is a residue of opposite sign or a border pixel.
// Both residues of a pair are used up; a border pixel takes any number of
// cuts. The cut mask has the image's size. Error codes: 10 for a scan start
// outside the image, 2 when memory is short, 8 when some residue found no
// partner (the others are still cut; the mask is then empty). sumSquares
// receives the sum of the squared cut lengths, cuts their number (either
// may be null).
ByteArray NearestNeighbourCuts(const ResidueImage& residues, int scanX, int scanY, int* error,
                               long long* sumSquares, int* cuts);

// --- Minimum-cost matching ----------------------------------------------------

// A candidate table is an IntField of 6 columns and n rows: columns 0-2 the
// negative side (y, x, flag), columns 3-5 the positive side; the flag is 127
// for a border pixel (entered on both sides) and 0 for a residue. The
// shorter side is padded with dummies, whose coordinates are
// kDummyCoordinate.
constexpr int kDummyCoordinate = 1073741822;
using CandidateTable = IntField;

// Thin out the border pixels of the image in place: keep, for every residue
// in row order, the first border pixel in ring order around it (nearest),
// or every border pixel among its first `neighbours` candidates in ring
// order, a candidate being a residue of opposite sign or a border pixel
// (neighbourhood). kept receives the number kept. False with the error code
// 8 when some residue finds none (or too few), 2 (nearest) or 3
// (neighbourhood) when memory is short.
bool ReduceBorderToNearest(ResidueImage& image, int* kept, int* error);
bool ReduceBorderToNeighbourhood(ResidueImage& image, int neighbours, int* kept, int* error);

// Every residue and border pixel of the image in row order, n rows (padded
// with dummies); empty when the image holds more entries than n fit, or
// memory is short.
CandidateTable CollectAllCandidates(const ResidueImage& image, int n);
// The residue at (x, y) on its own side, then the residues and border pixels
// in ring order around it until the other side holds `partners` entries.
// Empty with code 8 when the rings of the image give too few or a side would
// pass 1000 entries, 2 when memory is short.
CandidateTable CollectLocalCandidates(int y, int x, const ResidueImage& image, int partners,
                                      int* error);
// The n x n costs: residue-residue d^2, residue-border d^2 B, border-border
// 0; a dummy costs 0 against a border pixel or a dummy, and against a
// residue more than any assignment of real costs, so that the matching
// leaves as few residues uncut as it can. Empty with code 7 when those costs
// do not fit the assignment's range (the border cost factor is too large),
// 4 when memory is short, 14 when the user aborted in the progress window
// (opened by the caller; null: none), which the two passes over the matrix
// test (AbortPoll).
CostMatrix MatchingCostMatrix(const CandidateTable& table, int borderCost, int* error,
                              ProgressFrame** progress = nullptr);
// Draws the cuts of the assignment (rows without an assigned column, as
// after an abort, are skipped): a pair is cut when neither entry is a dummy,
// not both are border pixels and d^2 < limit (any d^2 for a negative
// limit). The residues cut are cleared in the image, the squared lengths
// added to sumSquares. Answers the number of residues matched.
int ApplyMatching(const CandidateTable& table, const ByteField& assignment, ResidueImage& image,
                  long long limit, long long* sumSquares, ByteArray& cutMask);

// The largest n of a global matching on a machine of memoryBytes of
// physical memory: its n x n costs (8 bytes each) and assignment marks (1
// byte each) take at most half of it, and n is a side that a field may have.
// An unknown size (0) counts as 4 GiB.
int GlobalMatchingSizeBound(unsigned long long memoryBytes);
// The bound of this machine, or the one set by SetMaxGlobalMatchingSize.
int MaxGlobalMatchingSize();
// Tests set a small bound to reach it with small fields; 0 restores the
// machine's.
void SetMaxGlobalMatchingSize(int bound);

// One assignment over all candidates of the image (n from the counts). With
// n = 0 there is no cut. Error codes 2, 4, 6, 7 (see above), 5 when the
// cut mask finds no memory, 4 at once (with a protocol line) for an n beyond
// MaxGlobalMatchingSize, and 14 when the user aborted while the costs were
// formed; an abort during the assignment keeps the cuts assigned so far.
ByteArray GlobalMatchingCuts(const ResidueImage& image, int n, int borderCost,
                             long long* sumSquares, int* error, ProgressFrame** progress);
// Sweeps over the residues in row order, each solving the assignment among
// its local candidates and cutting only pairs with d^2 below a limit that
// starts at startLimit and grows fourfold per sweep, up to the border cost
// factor times the squared larger side. Error codes 2, 4, 6, 8, 5, 7 (the
// limit overflows int, or passes its bound before every residue is cut) and
// 14 (aborted in the progress window).
ByteArray LocalMatchingCuts(const ResidueImage& image, int partners, int residueCount,
                            int startLimit, int borderCost, long long* sumSquares, int* error,
                            ProgressFrame** progress);

// --- Start points and integration -----------------------------------------------

// 0 when every start point lies inside the field on a pixel that is neither
// masked nor invalid; 10 otherwise; 9 when memory is short. The mask must
// fit the field.
int CheckUnwrapStartPoints(const DoubleField& phase, const PointList& startPoints,
                           const ByteArray& mask);

// Integrates the phase by flood fill from each start point, blocked by the
// cuts, the mask and the invalid values; each region is shifted so that its
// start point takes its start phase; pixels no fill reached are invalid.
// The blocked mask is kept as "floodmask.msk" in the program's cache folder
// (FloodMaskPath), and the protocol says where. Error codes: 9 (memory for
// the masks), 11 (a start point outside, invalid or blocked), 13 (memory
// for a fill; the other start points are still filled), 15 (a mask that
// does not fit), 12 (a list that is not 2 wide or start phases of another
// count).
DoubleField FloodFillUnwrap(const DoubleField& phase, const PointList& startPoints,
                            const DoubleArray& startPhases, const ByteArray& mask,
                            const ByteArray& cutMask, double epsilon, int* error);
// The breadth-first fill from (x, y) over the 4-neighbours (right, down,
// left, up) whose blocked bit is clear: each reached pixel takes the
// representative of its value nearest to the value of the pixel it was
// reached from, and is set in blocked and visited; finally the region is
// shifted so that (x, y) takes the start phase. False when memory is short
// (nothing changed), the point lies outside, or a mask does not fit.
bool FloodFillRegion(DoubleField& work, ByteArray& blocked, int x, int y, double startPhase,
                     double epsilon, ByteArray& visited);
// Gives the cut pixels that are neither masked nor invalid in the wrapped
// input the representative of their wrapped value nearest to an unwrapped
// neighbour (first pass: neighbours off the cuts only; second pass: any).
// Masked and invalid pixels of the input become invalid in the result.
// Error code 9 when memory is short, 15 when a mask or the sizes do not fit.
void UnwrapCutPixels(DoubleField& result, const DoubleField& wrapped, const ByteArray& cutMask,
                     const ByteArray& mask, double epsilon, int* error);

// Where the flood fill keeps its mask of blocked pixels: "floodmask.msk" in
// the folder "phax" of the user's cache folder ($XDG_CACHE_HOME when it is
// an absolute path, else $HOME/.cache). No text when neither is usable.
NewString FloodMaskPath();
