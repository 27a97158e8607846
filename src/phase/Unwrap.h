// Path-following unwrapping of wrapped phase into fringe orders (the 2D scan
// and the spiral scan), and the step function that turns fringe orders and
// wrapped phase into continuous phase.
//
// A fringe-order image is a byte image of the phase field's size: 127 is
// order 0 (the seed's), 1 to 254 are the orders value - 127, 0 means no order
// (masked, never visited, or undetermined because the neighbours disagreed)
// and 255 marks an invalid pixel. Orders are bytes: they wrap modulo 256.
//
// The kernels work on raw rows and a bit mask (bit y * width + x, least
// significant first; a set bit excludes the pixel). They return 0 on success,
// -1 when memory runs out and -2 when the seed or the arguments are refused.
#pragma once

#include "data/ByteField.h"

using FringeOrderImage = ByteField;

constexpr unsigned char kNoOrder = 0;
constexpr unsigned char kOrderZero = 127;
constexpr unsigned char kInvalidOrder = 255;

// --- 2D scan -----------------------------------------------------------------
// Inside the 2D scan a masked pixel reads as this phase, and every pixel of
// this phase counts as masked; wrapped phase never reaches it.
constexpr double kMaskedPhase = 255.0;

// One quadrant pass from the seed towards the corner: columns from the seed
// column to the corner column, each read from the seed row to the corner row.
int ScanUnwrapQuadrant(double* const* phase, unsigned char* const* orders,
                       const unsigned char* mask, int width, int seedX, int seedY, int cornerX,
                       int cornerY, unsigned char startOrder, double threshold);
// The four quadrant passes over the whole field with start order 127; -2
// unless 0 <= seedX < width and 0 <= seedY < height.
int ScanUnwrapFromSeed(double* const* phase, unsigned char* const* orders, int width, int height,
                       const unsigned char* mask, int seedX, int seedY, double threshold);
// Clears the orders of the rectangle (masked pixels too), then the four
// passes inside it with the given start order; -2 unless the seed lies in the
// rectangle and the rectangle is ordered and starts inside the rows.
int ScanUnwrapRectangleFromSeed(double* const* phase, unsigned char* const* orders, int width,
                                int x0, int y0, int x1, int y1, const unsigned char* mask,
                                int seedX, int seedY, unsigned char startOrder, double threshold);

// --- Spiral scan -------------------------------------------------------------
// x0 < x < x1 and y0 < y < y1.
inline bool IsStrictlyInside(int x, int y, int x0, int y0, int x1, int y1) {
  return x0 < x && x < x1 && y0 < y && y < y1;
}

struct RingPoint {
  int x;
  int y;
};
// The 4 * side - 4 points of the square ring of odd side (>= 3) around the
// seed, clockwise on the screen from (seedX + r, seedY), r = (side - 1) / 2;
// returns their number.
int SquareRingPoints(int seedX, int seedY, int side, RingPoint* ring);

// The neighbours of (x, y) that carry an order (neither 0 nor 255), in the
// order top-left, top, top-right, left, right, bottom-left, bottom,
// bottom-right: their phase difference phase(x, y) - phase(neighbour) and
// their order. Returns their number (at most 8). (x, y) must not lie on the
// outermost rows or columns.
int CollectNeighbourOrders(double* const* phase, unsigned char* const* orders, int x, int y,
                           double* differences, unsigned char* neighbourOrders);
// Each neighbour's candidate: d <= -threshold gives its order + 1, d >=
// threshold its order - 1, otherwise its order.
void VoteFringeOrder(const double* differences, const unsigned char* neighbourOrders, int count,
                     double threshold, unsigned char* candidates);
// The candidate given most often (among equal counts the last one in
// neighbour order), accepted by the number of voters: 1 only on the first
// ring, 2 or 3 with at least 2 equal, 4 or 5 with at least 4 equal, 6 or
// more always. A refused vote, and no voter, give 0.
unsigned char MajorityFringeOrder(const unsigned char* candidates, int count, bool firstRing);

// Clears the orders of every unmasked pixel, then the spiral over the whole
// field with start order 127; -2 unless the seed lies strictly inside the
// field (before anything is changed).
int SpiralScanUnwrapFromSeed(double* const* phase, unsigned char* const* orders,
                             const unsigned char* mask, int width, int height, int seedX,
                             int seedY, double threshold);
// Square rings grown around the seed inside the rectangle, each pixel decided
// by the vote of its decided neighbours; a ring that leaves undetermined
// pixels is done again in the other direction (at most eight times). The
// rectangle's border pixels keep their orders. -2 unless the seed lies
// strictly inside the rectangle and the rectangle lies in the field.
int SpiralScanUnwrapRectangleFromSeed(double* const* phase, unsigned char* const* orders,
                                      const unsigned char* mask, int width, int height, int x0,
                                      int y0, int x1, int y1, int seedX, int seedY,
                                      double threshold, unsigned char startOrder);

// --- Step function -----------------------------------------------------------
// A new width x height matrix: phase + 2 pi (order - 127), InvalidValue where
// the order is 0 or 255; null when a side is below 1 or memory is short.
double** ApplyFringeOrders(double* const* phase, unsigned char* const* orders, int width,
                           int height);
// A new width x height byte matrix of fringes: trunc((low + high) / 2 +
// (high - low) / 2 * sin(phase + offset)), 0 where the phase is invalid; the
// caller passes valid doubles (the first has no effect). Null unless low <
// high, or when a side is below 1 or memory is short.
unsigned char** InterferogramFromPhase(double* const* phase, int width, int height,
                                       unsigned char low, unsigned char high, double unused,
                                       double offsetDegrees);
