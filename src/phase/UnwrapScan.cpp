// The 2D scan and the spiral scan, and the DoubleField methods that run them.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

#include "data/ByteArray.h"
#include "data/DoubleField.h"
#include "data/IntField.h"
#include "data/MaskCoverage.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "phase/Unwrap.h"

namespace {

inline bool IsMasked(const unsigned char* mask, int width, int x, int y) {
  // The index is formed in size_t before it is narrowed to the unsigned bit index.
  return GetMaskBit(mask, static_cast<unsigned>(static_cast<std::size_t>(y) * width + x));
}

// The order after a step from phase p to phase c: a rise beyond the
// threshold is a fringe jump down, a fall beyond it a jump up.
inline unsigned char Jump(double p, double c, unsigned char o, double threshold) {
  // With threshold pi, a step from -3 to 3 (a rise above 0.14) lowers the order by one, and a step
  // from 3 to -2.9 raises it. A step of exactly the threshold keeps the order.
  if (c > p + threshold) return static_cast<unsigned char>(o - 1);
  if (c < p - threshold) return static_cast<unsigned char>(o + 1);
  return o;
}

// A candidate from a predecessor's order: none when it has none, the stored
// order when it is invalid, otherwise the jump rule.
inline unsigned char Candidate(unsigned char o, double p, double c, unsigned char stored,
                               double threshold) {
  // An invalid predecessor gives the order that the image held before this column was written, so
  // masked gaps are bridged by what earlier passes left.
  if (o == kNoOrder) return kNoOrder;
  if (o == kInvalidOrder) return stored;
  return Jump(p, c, o, threshold);
}

template <class T>
std::unique_ptr<T[]> NewBuffer(std::size_t n) {
  // Nothrow new yields null instead of throwing, and the callers turn null into -1.
  return std::unique_ptr<T[]>(new (std::nothrow) T[n]);
}

}  // namespace

// --- 2D scan -----------------------------------------------------------------

int ScanUnwrapQuadrant(double* const* phase, unsigned char* const* orders,
                       const unsigned char* mask, int width, int seedX, int seedY, int cornerX,
                       int cornerY, unsigned char startOrder, double threshold) {
  if (!phase || !orders || !mask || width < 1 || seedX < 0 || seedY < 0 || cornerX < 0 ||
      cornerY < 0 || seedX >= width || cornerX >= width)
    return -2;
  // Whatever the seed's position in the field, the same loops walk left or right and up or down.
  // The pass reads n + 1 rows, the seed row included.
  const int dx = cornerX < seedX ? -1 : 1;
  const int dy = cornerY < seedY ? -1 : 1;
  const int n = cornerY > seedY ? cornerY - seedY : seedY - cornerY;
  const std::size_t count = static_cast<std::size_t>(n) + 1;

  // Two column buffers alternate between the current column and the previous one. stored keeps
  // each column's image orders before they are overwritten.
  auto phaseA = NewBuffer<double>(count);
  auto phaseB = NewBuffer<double>(count);
  auto orderA = NewBuffer<unsigned char>(count);
  auto orderB = NewBuffer<unsigned char>(count);
  auto stored = NewBuffer<unsigned char>(count);
  if (!phaseA || !phaseB || !orderA || !orderB || !stored) return -1;
  double* ph = phaseA.get();
  double* prevPh = phaseB.get();
  unsigned char* ord = orderA.get();
  unsigned char* prevOrd = orderB.get();

  auto row = [&](int i) { return seedY + i * dy; };
  auto readColumn = [&](int x, double* column) {
    for (int i = 0; i <= n; ++i) {
      const int y = row(i);
      column[i] = IsMasked(mask, width, x, y) ? kMaskedPhase : phase[y][x];
    }
  };
  auto writeColumn = [&](int x, const unsigned char* column) {
    for (int i = 0; i <= n; ++i) {
      const int y = row(i);
      // Masked pixels are never written, so they keep whatever the image held.
      if (!IsMasked(mask, width, x, y)) orders[y][x] = column[i];
    }
  };

  // The seed column, from the seed row towards the corner row. After a
  // masked pixel the rest of the column keeps what the image holds: the
  // following columns connect it through their horizontal neighbours.
  readColumn(seedX, ph);
  ord[0] = startOrder;
  for (int i = 1; i <= n; ++i) {
    // The jump is computed first and then overridden, because a masked neighbour's phase of 255
    // would give a meaningless jump.
    ord[i] = Jump(ph[i - 1], ph[i], ord[i - 1], threshold);
    if (ph[i] == kMaskedPhase) {
      ord[i] = kInvalidOrder;
    } else if (ord[i - 1] == kInvalidOrder) {
      // The copied image orders can hold masked pixels, which are set invalid again just below.
      // This matters because ord becomes the previous column, where an invalid order means stored
      // is used.
      for (int k = i; k <= n; ++k) ord[k] = orders[row(k)][seedX];
      break;
    }
  }
  for (int i = 0; i <= n; ++i)
    if (ph[i] == kMaskedPhase) ord[i] = kInvalidOrder;
  writeColumn(seedX, ord);

  // Every further column: the seed row from its horizontal neighbour, the
  // other rows from the vertical and the horizontal neighbour, which must
  // agree unless one of them has no order.
  for (int x = seedX + dx; dx > 0 ? x <= cornerX : x >= cornerX; x += dx) {
    // The snapshot is taken before this column is written. Overlapping quadrant passes therefore
    // see the orders of the pass before them.
    for (int i = 0; i <= n; ++i) stored[i] = orders[row(i)][x];
    std::swap(ph, prevPh);
    std::swap(ord, prevOrd);
    readColumn(x, ph);

    ord[0] = Jump(prevPh[0], ph[0], prevOrd[0], threshold);
    // The seed row has only a horizontal predecessor. If that predecessor has no usable order, the
    // row keeps the stored order.
    if (ph[0] == kMaskedPhase)
      ord[0] = kInvalidOrder;
    else if (prevOrd[0] == kNoOrder || prevOrd[0] == kInvalidOrder)
      ord[0] = stored[0];

    for (int i = 1; i <= n; ++i) {
      const unsigned char v = Candidate(ord[i - 1], ph[i - 1], ph[i], stored[i], threshold);
      const unsigned char h = Candidate(prevOrd[i], prevPh[i], ph[i], stored[i], threshold);
      unsigned char o;
      // Disagreement leaves the pixel undetermined: v = 128 and h = 127 give 0, while v = 0 and h
      // = 127 give 127.
      if (v == h)
        o = v;
      else if (v == kNoOrder)
        o = h;
      else if (h == kNoOrder)
        o = v;
      else
        o = kNoOrder;
      ord[i] = ph[i] == kMaskedPhase ? kInvalidOrder : o;
    }
    writeColumn(x, ord);
  }
  return 0;
}

int ScanUnwrapFromSeed(double* const* phase, unsigned char* const* orders, int width, int height,
                       const unsigned char* mask, int seedX, int seedY, double threshold) {
  if (!phase || !orders || !mask || seedX < 0 || seedY < 0 || seedX >= width || seedY >= height)
    return -2;
  // The passes run towards the bottom-left, top-left, bottom-right and top-right corners (y grows
  // downward). Each pass restarts at 127 on the seed, and the seed row and column are rewritten by
  // every pass.
  const int corners[4][2] = {{0, height - 1}, {0, 0}, {width - 1, height - 1}, {width - 1, 0}};
  for (const auto& c : corners) {
    const int rc = ScanUnwrapQuadrant(phase, orders, mask, width, seedX, seedY, c[0], c[1],
                                      kOrderZero, threshold);
    // Passes that already ran keep their written orders when a later pass fails.
    if (rc != 0) return rc;
  }
  return 0;
}

int ScanUnwrapRectangleFromSeed(double* const* phase, unsigned char* const* orders, int width,
                                int x0, int y0, int x1, int y1, const unsigned char* mask,
                                int seedX, int seedY, unsigned char startOrder, double threshold) {
  if (!phase || !orders || !mask || x0 < 0 || y0 < 0 || x0 > x1 || y0 > y1 || x1 >= width)
    return -2;
  if (seedX < x0 || seedX > x1 || seedY < y0 || seedY > y1) return -2;
  // Masked pixels in the rectangle stay at 0 in the image, since writeColumn skips them.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) orders[y][x] = kNoOrder;
  const int corners[4][2] = {{x0, y1}, {x0, y0}, {x1, y1}, {x1, y0}};
  for (const auto& c : corners) {
    const int rc = ScanUnwrapQuadrant(phase, orders, mask, width, seedX, seedY, c[0], c[1],
                                      startOrder, threshold);
    if (rc != 0) return rc;
  }
  return 0;
}

// --- Spiral scan -------------------------------------------------------------

int SquareRingPoints(int seedX, int seedY, int side, RingPoint* ring) {
  // For side 5, r = 2 and the ring has 3 + 4 + 4 + 4 + 1 = 16 points, which is 8r. The caller's
  // buffer must hold 8r entries.
  const int r = (side - 1) / 2;
  if (r < 1 || !ring) return 0;
  int k = 0;
  for (int j = 0; j <= r; ++j) ring[k++] = {seedX + r, seedY + j};          // right side, down
  for (int j = 1; j <= 2 * r; ++j) ring[k++] = {seedX + r - j, seedY + r};  // bottom, leftwards
  for (int j = 1; j <= 2 * r; ++j) ring[k++] = {seedX - r, seedY + r - j};  // left side, up
  for (int j = 1; j <= 2 * r; ++j) ring[k++] = {seedX - r + j, seedY - r};  // top, rightwards
  for (int j = 1; j < r; ++j) ring[k++] = {seedX + r, seedY - r + j};       // right side, down
  return k;
}

int CollectNeighbourOrders(double* const* phase, unsigned char* const* orders, int x, int y,
                           double* differences, unsigned char* neighbourOrders) {
  static constexpr int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                         {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
  const double p = phase[y][x];
  int k = 0;
  for (const auto& d : kOffsets) {
    const int nx = x + d[0];
    const int ny = y + d[1];
    const unsigned char o = orders[ny][nx];
    // Masked pixels are not filtered here, so a masked pixel that keeps an order still votes for
    // its neighbours.
    if (o == kNoOrder || o == kInvalidOrder) continue;
    differences[k] = p - phase[ny][nx];
    neighbourOrders[k] = o;
    ++k;
  }
  return k;
}

void VoteFringeOrder(const double* differences, const unsigned char* neighbourOrders, int count,
                     double threshold, unsigned char* candidates) {
  for (int i = 0; i < count; ++i) {
    const double d = differences[i];
    const unsigned char o = neighbourOrders[i];
    // A phase well below the neighbour's means a fall, so the order rises, matching Jump. Here,
    // however, a difference of exactly the threshold already counts as a jump.
    if (d <= -threshold)
      candidates[i] = static_cast<unsigned char>(o + 1);
    else if (d >= threshold)
      candidates[i] = static_cast<unsigned char>(o - 1);
    else
      candidates[i] = o;
  }
}

unsigned char MajorityFringeOrder(const unsigned char* candidates, int count, bool firstRing) {
  if (count < 1) return kNoOrder;
  unsigned char best = kNoOrder;
  int bestCount = 0;
  for (int i = 0; i < count; ++i) {
    int same = 0;
    // The count is made for every candidate, so equal candidates are counted again. With at most 8
    // voters this costs 64 comparisons.
    for (int j = 0; j < count; ++j) same += candidates[j] == candidates[i];
    if (same >= bestCount) {  // ties go to the later neighbour
      bestCount = same;
      best = candidates[i];
    }
  }
  bool accepted;
  // Candidates 128, 128, 127, 127, 127 give a best count of 3 among 5 voters, which is below 4, so
  // the pixel gets 0. With 6 voters split 3 to 3, the later one wins.
  if (count == 1)
    accepted = firstRing;
  else if (count <= 3)
    accepted = bestCount >= 2;
  else if (count <= 5)
    accepted = bestCount >= 4;
  else
    accepted = true;
  return accepted ? best : kNoOrder;
}

int SpiralScanUnwrapRectangleFromSeed(double* const* phase, unsigned char* const* orders,
                                      const unsigned char* mask, int width, int height, int x0,
                                      int y0, int x1, int y1, int seedX, int seedY,
                                      double threshold, unsigned char startOrder) {
  if (!phase || !orders || !mask || x0 < 0 || y0 < 0 || x1 >= width || y1 >= height) return -2;
  if (!IsStrictlyInside(seedX, seedY, x0, y0, x1, y1)) return -2;

  // The rectangle's border is never voted on: its orders are saved here and
  // written back at the end.
  const std::size_t borderCount =
      2 * static_cast<std::size_t>(x1 - x0) + 2 * static_cast<std::size_t>(y1 - y0);
  auto border = NewBuffer<unsigned char>(borderCount);
  if (!border) return -1;
  auto isBorder = [&](int x, int y) { return y == y0 || y == y1 || x == x0 || x == x1; };
  std::size_t k = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // The border is saved in row-major order and cleared like every other unmasked, valid pixel.
      // While the vote runs it therefore carries no order and does not vote.
      if (isBorder(x, y)) border[k++] = orders[y][x];
      if (orders[y][x] != kInvalidOrder && !IsMasked(mask, width, x, y)) orders[y][x] = kNoOrder;
    }
  }
  // The seed is set after the clearing and is never a border pixel. It is set even when masked.
  orders[seedY][seedX] = startOrder;

  // The last ring, of side 2·radius + 1, reaches the farthest rectangle side. For seed (2, 2) in
  // 0..9 the radius is 7 and the last side is 15.
  const int radius = std::max({seedX - x0, x1 - seedX, seedY - y0, y1 - seedY});
  auto ring = NewBuffer<RingPoint>(8 * static_cast<std::size_t>(radius));
  if (!ring) return -1;

  bool forward = true;
  int repeats = 0;
  int previousZeros = 0;
  double differences[8];
  unsigned char neighbourOrders[8];
  unsigned char candidates[8];
  for (int side = 3; side <= 2 * radius + 1;) {
    const int count = SquareRingPoints(seedX, seedY, side, ring.get());
    int zeros = 0;
    for (int i = 0; i < count; ++i) {
      const RingPoint p = ring[forward ? i : count - 1 - i];
      // With an off-centre seed, later rings lie partly outside the rectangle. Those points, and
      // the border, are skipped.
      if (!IsStrictlyInside(p.x, p.y, x0, y0, x1, y1)) continue;
      if (orders[p.y][p.x] == kInvalidOrder || IsMasked(mask, width, p.x, p.y)) continue;
      const int voters =
          CollectNeighbourOrders(phase, orders, p.x, p.y, differences, neighbourOrders);
      VoteFringeOrder(differences, neighbourOrders, voters, threshold, candidates);
      // On the first ring the pixel right of the seed has only the seed as a voter, so a single
      // vote is accepted only there.
      const unsigned char o = MajorityFringeOrder(candidates, voters, side == 3);
      // A repeated ring votes again on pixels it already decided, so an order can change or fall
      // back to 0.
      orders[p.y][p.x] = o;
      if (o == kNoOrder) ++zeros;
    }
    // A ring that leaves undetermined pixels is done again in the other
    // direction while that helps, at most eight times; once a ring has used
    // all eight repeats, no later ring is repeated.
    bool again = false;
    // Example: 5 zeros reverse the ring, 3 zeros reverse it again, and 3 more zeros move on. The
    // direction is not reset, so the next ring starts in whichever direction the last repeat left.
    if (repeats == 8) {
      zeros = 0;
    } else if (zeros == 0) {
      repeats = 0;
    } else if (repeats > 0 && zeros >= previousZeros) {
      repeats = 0;
    } else {
      forward = !forward;
      ++repeats;
      again = true;
    }
    previousZeros = zeros;
    if (!again) side += 2;
  }

  k = 0;
  // The border is written back in the order it was saved, undoing the clearing.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (isBorder(x, y)) orders[y][x] = border[k++];
  return 0;
}

int SpiralScanUnwrapFromSeed(double* const* phase, unsigned char* const* orders,
                             const unsigned char* mask, int width, int height, int seedX,
                             int seedY, double threshold) {
  if (!phase || !orders || !mask) return -2;
  // A strictly inside seed also keeps every voted pixel off the outermost rows and columns, as
  // CollectNeighbourOrders requires.
  if (!IsStrictlyInside(seedX, seedY, 0, 0, width - 1, height - 1)) return -2;
  // The field's outermost unmasked pixels are cleared here and restored as 0, so they end with no
  // order.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!IsMasked(mask, width, x, y)) orders[y][x] = kNoOrder;
  return SpiralScanUnwrapRectangleFromSeed(phase, orders, mask, width, height, 0, 0, width - 1,
                                           height - 1, seedX, seedY, threshold, kOrderZero);
}

// --- Field methods -----------------------------------------------------------

namespace {

// Wrapped phase, a valid threshold, an order image of the field's size and a
// mask at least as long as the field's.
bool CanScanUnwrap(const DoubleField& f, const ByteField& orders, const ByteArray& mask,
                   double threshold) {
  return f.IsOk() && f.Kind() == Kind2DPhaseMod2Pi && IsValidValue(threshold) && orders.IsOk() &&
         orders.Width() == f.Width() && orders.Height() == f.Height() &&
         MaskCoversField(mask, f.Width(), f.Height());
}

bool IsScanRectangle(const BaseField& f, int seedX, int seedY, int x0, int y0, int x1, int y1) {
  // The bounds are strict, so single-row and single-column rectangles are refused. The seed may
  // lie on the border, which the spiral then refuses with -2.
  return 0 <= x0 && x0 < x1 && x1 < f.Width() && 0 <= y0 && y0 < y1 && y1 < f.Height() &&
         x0 <= seedX && seedX <= x1 && y0 <= seedY && seedY <= y1;
}

}  // namespace

bool DoubleField::Unwrap2DScan(ByteField& orders, const ByteArray& mask, int seedX, int seedY,
                               double threshold) const {
  // The 2D scan does not clear the image first, so masked pixels keep the orders the caller's
  // image already held.
  if (!CanScanUnwrap(*this, orders, mask, threshold) || !ContainsPoint(seedX, seedY)) return false;
  return ScanUnwrapFromSeed(rows, orders.Rows(), width, height, mask.Data(), seedX, seedY,
                            threshold) == 0;
}

bool DoubleField::UnwrapSpiralScan(ByteField& orders, const ByteArray& mask, int seedX,
                                   int seedY, double threshold) const {
  // ContainsPoint accepts border seeds, which SpiralScanUnwrapFromSeed then refuses, so this
  // returns false.
  if (!CanScanUnwrap(*this, orders, mask, threshold) || !ContainsPoint(seedX, seedY)) return false;
  return SpiralScanUnwrapFromSeed(rows, orders.Rows(), mask.Data(), width, height, seedX, seedY,
                                  threshold) == 0;
}

bool DoubleField::Unwrap2DScanInRectangle(ByteField& orders, const ByteArray& mask, int seedX,
                                          int seedY, int x0, int y0, int x1, int y1,
                                          unsigned char startOrder, double threshold) const {
  if (!CanScanUnwrap(*this, orders, mask, threshold) ||
      !IsScanRectangle(*this, seedX, seedY, x0, y0, x1, y1))
    return false;
  return ScanUnwrapRectangleFromSeed(rows, orders.Rows(), width, x0, y0, x1, y1, mask.Data(),
                                     seedX, seedY, startOrder, threshold) == 0;
}

bool DoubleField::UnwrapSpiralScanInRectangle(ByteField& orders, const ByteArray& mask,
                                              int seedX, int seedY, int x0, int y0, int x1,
                                              int y1, unsigned char startOrder,
                                              double threshold) const {
  if (!CanScanUnwrap(*this, orders, mask, threshold) ||
      !IsScanRectangle(*this, seedX, seedY, x0, y0, x1, y1))
    return false;
  return SpiralScanUnwrapRectangleFromSeed(rows, orders.Rows(), mask.Data(), width, height, x0,
                                           y0, x1, y1, seedX, seedY, threshold, startOrder) == 0;
}

ByteField DoubleField::ScanUnwrap(const PointList& startPoints, ByteArray& mask, double threshold,
                                  bool spiral) const {
  FringeOrderImage orders;
  if (!IsOk() || kind != Kind2DPhaseMod2Pi || !IsValidValue(threshold) || !startPoints.IsOk() ||
      startPoints.Width() != 2 || !MaskCoversField(mask, width, height))
    return orders;
  // Every start point is checked before anything is read or changed: the
  // lists may come from files.
  const int n = startPoints.Height();
  for (int i = 0; i < n; ++i) {
    const int x = startPoints[i][0];
    const int y = startPoints[i][1];
    // The spiral needs a seed strictly inside the field, while the 2D scan accepts any pixel of
    // it.
    const bool accepted = spiral ? IsStrictlyInside(x, y, 0, 0, width - 1, height - 1)
                                 : ContainsPoint(x, y);
    if (!accepted) return orders;
  }
  orders.Allocate(width, height, true);
  if (!orders.IsOk()) return orders;

  unsigned char** o = orders.Rows();
  unsigned char* bits = mask.Data();
  for (int i = 0; i < n; ++i) {
    const int x = startPoints[i][0];
    const int y = startPoints[i][1];
    // An earlier start point already unwrapped this seed's region, so no second reference is made.
    if (o[y][x] != kNoOrder) continue;  // already reached from an earlier start point
    const int rc = spiral ? SpiralScanUnwrapFromSeed(rows, o, bits, width, height, x, y, threshold)
                          : ScanUnwrapFromSeed(rows, o, width, height, bits, x, y, threshold);
    // A failure discards every region unwrapped so far.
    if (rc != 0) {
      orders.Reset();
      return orders;
    }
    // The region just unwrapped is masked so that the next start point
    // leaves it alone.
    for (int yy = 0; yy < height; ++yy)
      for (int xx = 0; xx < width; ++xx)
        if (o[yy][xx] != kNoOrder && o[yy][xx] != kInvalidOrder)
          SetMaskBit(bits, static_cast<unsigned>(static_cast<std::size_t>(yy) * width + xx));
  }
  return orders;
}
