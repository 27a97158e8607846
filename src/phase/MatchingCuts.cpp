// Branch cuts by minimum-cost matching: one assignment over all residues
// (global), or small assignments around each residue in sweeps that accept
// ever longer cuts (local).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include <unistd.h>

#include "data/FileTypes.h"
#include "data/LineWalk.h"
#include "data/NumericUtils.h"
#include "data/Services.h"
#include "phase/Assignment.h"
#include "phase/BranchcutDriver.h"
#include "phase/Branchcuts.h"
#include "phase/RingSearch.h"

namespace {

// Column groups of a candidate table: the negative side, the positive side.
constexpr int kNegativeSide = 0;
// Each table row holds two entries of three ints (y, x, flag): the negative side in columns 0 to 2
// and the positive side in columns 3 to 5, so every table here is 6 wide.
constexpr int kPositiveSide = 3;
// Capacity of each side of a local candidate list. Reaching it while collecting stops the search
// and refuses the residue.
constexpr int kMaxLocalSide = 1000;
// Coordinates below this bound keep a squared distance at most 2 × 29999², about 1.8e9. Times any
// positive int border cost that is still below about 3.9e18, so the product fits a long long.
constexpr int kMaxCoordinate = 30000;

// Every error output here is optional: a null pointer is skipped.
void SetError(int* error, int code) {
  if (error) *error = code;
}

// The answer of a cut placement that failed: the code, no sum, no mask.
ByteArray CutFailure(int code, int* error, long long* sumSquares) {
  // The sum is zeroed together with the code, so a caller never reads a partial sum after a
  // failure.
  SetError(error, code);
  if (sumSquares) *sumSquares = 0;
  return ByteArray();
}

bool IsResidue(unsigned char v) { return v == ResiduePositive || v == ResidueNegative; }

// One entry of a candidate table.
struct Entry {
  // A default Entry is a dummy. It pads the shorter side so that the table, and with it the cost
  // matrix, is square.
  int y = kDummyCoordinate;
  int x = kDummyCoordinate;
  int flag = 0;
  bool IsDummy() const { return y == kDummyCoordinate || x == kDummyCoordinate; }
  bool IsBorder() const { return flag == ResidueBorder; }
  // A pixel of a field; anything else in a table that is not a dummy is
  // refused before a distance is formed.
  bool IsPixel() const { return x >= 0 && y >= 0 && x < kMaxCoordinate && y < kMaxCoordinate; }
};

// Columns side, side + 1 and side + 2 hold y, x and flag in that order. WriteEntry uses the same
// order.
Entry ReadEntry(const CandidateTable& table, int row, int side) {
  return {table[row][side], table[row][side + 1], table[row][side + 2]};
}

void WriteEntry(CandidateTable& table, int row, int side, const Entry& e) {
  table[row][side] = e.y;
  table[row][side + 1] = e.x;
  table[row][side + 2] = e.flag;
}

long long SquaredDistance(const Entry& a, const Entry& b) {
  // Widened before subtracting, so coordinates far apart cannot overflow int.
  const long long dx = static_cast<long long>(a.x) - b.x;
  const long long dy = static_cast<long long>(a.y) - b.y;
  return dx * dx + dy * dy;
}

// The table of two lists of entries, the shorter padded with dummies; empty
// when memory is short.
CandidateTable TableOf(const Entry* negatives, int negativeCount, const Entry* positives,
                       int positiveCount) {
  // Example: 3 negatives and 5 positives give 5 rows, and rows 3 and 4 of the negative side are
  // dummies.
  const int n = std::max(negativeCount, positiveCount);
  CandidateTable table(6, n, false, 0);
  if (table.IsEmpty()) return table;
  for (int i = 0; i < n; ++i) {
    WriteEntry(table, i, kNegativeSide, i < negativeCount ? negatives[i] : Entry());
    WriteEntry(table, i, kPositiveSide, i < positiveCount ? positives[i] : Entry());
  }
  return table;
}

// The border pixels of the image, recorded in an index and cleared to 0.
bool TakeBorderPixels(ResidueImage& image, PixelClassIndex& recorded) {
  if (!recorded.Allocate(image.Width(), image.Height())) return false;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      // Clearing every border pixel lets the reductions mark as ResidueBorder again only the
      // pixels they keep; the index still remembers all of them as candidates.
      if (image[y][x] == ResidueBorder) {
        recorded.Set(x, y);
        image[y][x] = ResidueNone;
      }
    }
  }
  return true;
}

// Indexes of the residues of either sign of the image.
bool IndexResidues(const ResidueImage& image, PixelClassIndex& positives,
                   PixelClassIndex& negatives) {
  if (!positives.Allocate(image.Width(), image.Height()) ||
      !negatives.Allocate(image.Width(), image.Height()))
    return false;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      // Taken after TakeBorderPixels, so border pixels are in neither index.
      if (image[y][x] == ResiduePositive) positives.Set(x, y);
      if (image[y][x] == ResidueNegative) negatives.Set(x, y);
    }
  }
  return true;
}

// The border reductions: for every residue in row order, begin() is called,
// then the rings around it are searched in ring order and take(x, y) is
// called for each candidate until it answers true (the residue has what it
// needs). False when some residue runs out of rings first.
template <class Candidates, class Begin, class Take>
bool SearchAroundResidues(const ResidueImage& image, const Candidates& candidates, Begin begin,
                          Take take) {
  const int w = image.Width();
  const int h = image.Height();
  const int m = std::max(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char v = image[y][x];
      // Pixels marked ResidueBorder by an earlier take are not residues, so the row-order scan
      // never searches around them.
      if (!IsResidue(v)) continue;
      begin();
      bool done = false;
      // Rings grow from 1 to max(w, h) - 1. A ring with nothing of interest is skipped whole by
      // the index test before any pixel of it is visited.
      for (int s = 1; s < m && !done; ++s) {
        if (!candidates.AnyOnRing(v, x, y, s)) continue;
        done = VisitRing(x, y, s, w, h,
                         [&](int cx, int cy) { return candidates(v, cx, cy) && take(cx, cy); });
      }
      // One residue without enough candidates ends the whole reduction; residues after it in row
      // order are left unsearched.
      if (!done) return false;
    }
  }
  return true;
}

// Recorded border pixels, and (for the neighbourhood) residues of the sign
// opposite to the residue searched around.
struct BorderCandidates {
  const ResidueImage& image;
  const PixelClassIndex& recorded;
  const PixelClassIndex* positives;  // null: border pixels only
  const PixelClassIndex* negatives;
  bool AnyOnRing(unsigned char v, int x, int y, int s) const {
    if (recorded.AnyOnRing(x, y, s)) return true;
    if (!positives) return false;
    return (v == ResiduePositive ? negatives : positives)->AnyOnRing(x, y, s);
  }
  bool operator()(unsigned char v, int x, int y) const {
    // A recorded border pixel is a candidate even after its image value was cleared.
    if (recorded.Test(x, y)) return true;
    if (!positives) return false;
    // The image is read rather than the index, so a residue of opposite sign counts only while it
    // is still marked in the image.
    return image[y][x] == (v == ResiduePositive ? ResidueNegative : ResiduePositive);
  }
};

}  // namespace

// --- Border reduction ----------------------------------------------------------------

bool ReduceBorderToNearest(ResidueImage& image, int* kept, int* error) {
  SetError(error, BranchcutOk);
  if (kept) *kept = 0;
  PixelClassIndex recorded;
  if (!image.IsOk() || !TakeBorderPixels(image, recorded)) {
    SetError(error, BranchcutNoMemoryForCuts);
    return false;
  }
  int count = 0;
  // No residue indexes: only recorded border pixels are candidates, and each residue keeps the
  // first one its ring walk meets.
  const BorderCandidates candidates{image, recorded, nullptr, nullptr};
  const bool found = SearchAroundResidues(
      image, candidates, [] {},
      [&](int x, int y) {
        // Two residues may choose the same border pixel; the ResidueNone test counts it once.
        if (image[y][x] == ResidueNone) {
          image[y][x] = ResidueBorder;
          ++count;
        }
        // Any candidate ends the search for this residue.
        return true;
      });
  if (kept) *kept = count;
  if (!found) SetError(error, BranchcutTooFewPartners);
  return found;
}

// Each residue takes the first `neighbours` candidates in ring order, border pixels and residues
// of opposite sign alike, and restores only the border pixels among them. Example, neighbours 3
// and the order residue, border, border: both border pixels are kept.
bool ReduceBorderToNeighbourhood(ResidueImage& image, int neighbours, int* kept, int* error) {
  SetError(error, BranchcutOk);
  if (kept) *kept = 0;
  PixelClassIndex recorded, positives, negatives;
  if (!image.IsOk() || !TakeBorderPixels(image, recorded) ||
      !IndexResidues(image, positives, negatives)) {
    SetError(error, BranchcutNoMemoryForNeighbourhood);
    return false;
  }
  int count = 0;
  int taken = 0;
  const BorderCandidates candidates{image, recorded, &positives, &negatives};
  const bool found = SearchAroundResidues(
      image, candidates, [&] { taken = 0; },
      [&](int x, int y) {
        // A border pixel already restored for an earlier residue still counts toward `taken`, but
        // not toward `kept`.
        if (recorded.Test(x, y) && image[y][x] == ResidueNone) {
          image[y][x] = ResidueBorder;
          ++count;
        }
        // `taken` is reset by the begin lambda before each residue.
        return ++taken >= neighbours;
      });
  if (kept) *kept = count;
  if (!found) SetError(error, BranchcutTooFewPartners);
  return found;
}

// --- Candidate tables and costs ----------------------------------------------------

CandidateTable CollectAllCandidates(const ResidueImage& image, int n) {
  CandidateTable table;
  if (!image.IsOk() || n < 1) return table;
  table = CandidateTable(6, n, false, 0);
  if (table.IsEmpty()) return table;
  int negatives = 0;
  int positives = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const unsigned char v = image[y][x];
      // A border pixel goes on both sides, so it can pair with a residue of either sign. n must
      // therefore hold the residues of one sign plus all border pixels.
      const bool toNegative = v == ResidueNegative || v == ResidueBorder;
      const bool toPositive = v == ResiduePositive || v == ResidueBorder;
      // Any overflow of either side empties the table rather than truncating it.
      if ((toNegative && negatives == n) || (toPositive && positives == n)) {
        table.Reset();
        return table;
      }
      // The flag tells border pixels from residues; residues carry 0.
      const Entry e{y, x, v == ResidueBorder ? ResidueBorder : 0};
      if (toNegative) WriteEntry(table, negatives++, kNegativeSide, e);
      if (toPositive) WriteEntry(table, positives++, kPositiveSide, e);
    }
  }
  // Unused rows of either side are filled with dummies, so the table stays n × n.
  for (; negatives < n; ++negatives) WriteEntry(table, negatives, kNegativeSide, Entry());
  for (; positives < n; ++positives) WriteEntry(table, positives, kPositiveSide, Entry());
  return table;
}

namespace {

// CollectLocalCandidates with an index of every pixel that may be a
// candidate (residues and border pixels; pixels cleared since are skipped
// by the walk), or none to walk every ring.
CandidateTable CollectLocal(int y, int x, const ResidueImage& image, int partners,
                            const PixelClassIndex* candidates, int* error) {
  SetError(error, BranchcutOk);
  CandidateTable table;
  // The centre must be a residue inside the image; anything else is reported as too few partners.
  if (!image.IsOk() || !image.ContainsPoint(x, y) || !IsResidue(image[y][x]) || partners < 1) {
    SetError(error, BranchcutTooFewPartners);
    return table;
  }
  std::unique_ptr<Entry[]> sides(new (std::nothrow) Entry[2 * kMaxLocalSide]);
  if (!sides) {
    SetError(error, BranchcutNoMemoryForCuts);
    return table;
  }
  Entry* negative = sides.get();
  Entry* positive = sides.get() + kMaxLocalSide;
  int negatives = 0;
  int positives = 0;
  const bool centreIsPositive = image[y][x] == ResiduePositive;
  // A reference to the count of the opposite side, so it grows as the ring walk appends. Border
  // pixels land on both sides and therefore count as partners.
  const int& partnerCount = centreIsPositive ? negatives : positives;
  (centreIsPositive ? positive[positives++] : negative[negatives++]) = Entry{y, x, 0};

  const int w = image.Width();
  const int h = image.Height();
  const int m = std::max(w, h);
  bool overflow = false;
  for (int s = 1; s < m && partnerCount < partners && !overflow; ++s) {
    // The index is not updated when residues are cleared. A ring it marks may hold only cleared
    // pixels, which the walk below reads as ResidueNone and adds to neither side.
    if (candidates && !candidates->AnyOnRing(x, y, s)) continue;
    VisitRing(x, y, s, w, h, [&](int cx, int cy) {
      const unsigned char v = image[cy][cx];
      const bool toNegative = v == ResidueNegative || v == ResidueBorder;
      const bool toPositive = v == ResiduePositive || v == ResidueBorder;
      if ((toNegative && negatives == kMaxLocalSide) ||
          (toPositive && positives == kMaxLocalSide)) {
        overflow = true;
        return true;
      }
      const Entry e{cy, cx, v == ResidueBorder ? ResidueBorder : 0};
      if (toNegative) negative[negatives++] = e;
      if (toPositive) positive[positives++] = e;
      // The walk stops inside a ring as soon as enough partners are collected.
      return partnerCount >= partners;
    });
  }
  // An overflow refuses the residue even when the partners were already found.
  if (overflow || partnerCount < partners) {
    SetError(error, BranchcutTooFewPartners);
    return table;
  }
  table = TableOf(negative, negatives, positive, positives);
  if (table.IsEmpty()) SetError(error, BranchcutNoMemoryForCuts);
  return table;
}

}  // namespace

CandidateTable CollectLocalCandidates(int y, int x, const ResidueImage& image, int partners,
                                      int* error) {
  return CollectLocal(y, x, image, partners, nullptr, error);
}

CostMatrix MatchingCostMatrix(const CandidateTable& table, int borderCost, int* error,
                              ProgressFrame** progress) {
  SetError(error, BranchcutOk);
  AbortPoll poll(progress, 0);
  CostMatrix costs;
  // Every refusal of the input, even a malformed table, is reported with the same memory code.
  if (!table.IsOk() || table.Width() != 6 || borderCost < 1) {
    SetError(error, BranchcutNoMemoryForCosts);
    return costs;
  }
  const int n = table.Height();
  // The largest real cost decides the dummy cost: above every assignment of
  // real costs, yet inside the range of the assignment.
  long long realMax = 0;
  for (int i = 0; i < n; ++i) {
    const Entry a = ReadEntry(table, i, kNegativeSide);
    if (a.IsDummy()) continue;
    for (int j = 0; j < n; ++j) {
      const Entry b = ReadEntry(table, j, kPositiveSide);
      // Pairs of two border pixels cost 0 and are left out of the maximum.
      if (b.IsDummy() || (a.IsBorder() && b.IsBorder())) continue;
      // Checked in this first pass so that no distance of an out-of-range or negative coordinate
      // is formed in either pass.
      if (!a.IsPixel() || !b.IsPixel()) {
        SetError(error, BranchcutNoMemoryForCosts);
        return costs;
      }
      long long d2 = SquaredDistance(a, b);
      // Border pairs are weighted by borderCost. A cut to the border then has to be borderCost
      // times shorter in squared length to be preferred over a residue pair.
      if (a.IsBorder() || b.IsBorder()) d2 *= borderCost;
      realMax = std::max(realMax, d2);
    }
    if (poll.Aborted(n)) {
      SetError(error, BranchcutAborted);
      return costs;
    }
  }
  const long long limit = MaxAssignmentCost(n);
  // Guarantees dummyCost = realMax × n + 1 ≤ limit. Example: realMax 50 and n 4 need (limit - 1) /
  // 4 ≥ 50, and then dummyCost is 201.
  if (realMax > (limit - 1) / n) {
    SetError(error, BranchcutBorderCostOverflow);
    return costs;
  }
  // Greater than any n real costs together, so leaving one residue to a dummy costs more than
  // every real pair of an assignment combined.
  const long long dummyCost = realMax * n + 1;
  costs = CostMatrix(n, n, false);
  if (costs.IsEmpty()) {
    SetError(error, BranchcutNoMemoryForCosts);
    return costs;
  }
  for (int i = 0; i < n; ++i) {
    const Entry a = ReadEntry(table, i, kNegativeSide);
    for (int j = 0; j < n; ++j) {
      const Entry b = ReadEntry(table, j, kPositiveSide);
      long long cost;
      if (a.IsDummy() || b.IsDummy()) {
        const Entry& other = a.IsDummy() ? b : a;
        // A dummy paired with a border pixel or another dummy is free, because border pixels and
        // padding may stay unmatched.
        cost = other.IsDummy() || other.IsBorder() ? 0 : dummyCost;
      } else if (a.IsBorder() && b.IsBorder()) {
        cost = 0;
      } else {
        cost = SquaredDistance(a, b);
        if (a.IsBorder() || b.IsBorder()) cost *= borderCost;
      }
      costs[i][j] = cost;
    }
    if (poll.Aborted(n)) {
      SetError(error, BranchcutAborted);
      costs.Reset();
      return costs;
    }
  }
  return costs;
}

int ApplyMatching(const CandidateTable& table, const ByteField& assignment, ResidueImage& image,
                  long long limit, long long* sumSquares, ByteArray& cutMask) {
  if (!table.IsOk() || table.Width() != 6 || !assignment.IsOk() ||
      assignment.Width() != table.Height() || assignment.Height() != table.Height() ||
      !image.IsOk() || !cutMask.FitsField(image))
    return 0;
  const int n = table.Height();
  const int w = image.Width();
  int matched = 0;
  for (int i = 0; i < n; ++i) {
    // For row i, the column with value 1 is searched from the last column down; a row without one
    // is skipped.
    int j = n - 1;
    while (j >= 0 && assignment[i][j] != 1) --j;
    if (j < 0) continue;
    const Entry a = ReadEntry(table, i, kNegativeSide);
    const Entry b = ReadEntry(table, j, kPositiveSide);
    // Dummy pairs and border-to-border pairs draw no cut.
    if (a.IsDummy() || b.IsDummy() || (a.IsBorder() && b.IsBorder())) continue;
    if (!image.ContainsPoint(a.x, a.y) || !image.ContainsPoint(b.x, b.y)) continue;
    const long long d2 = SquaredDistance(a, b);
    // A limit of -1 accepts every pair. Otherwise pairs at squared distance ≥ limit are left for a
    // later sweep; the distance here is not weighted by borderCost.
    if (limit >= 0 && d2 >= limit) continue;
    WalkLine(a.x, a.y, b.x, b.y, [&](int x, int y) {
      // One bit per pixel at index y × w + x of the cut mask, for every pixel on the line from a
      // to b.
      SetMaskBit(cutMask.Data(), static_cast<unsigned>(static_cast<std::size_t>(y) * w + x));
    });
    // Only residues are cleared, so a border pixel stays usable by later pairs.
    if (!a.IsBorder()) image[a.y][a.x] = ResidueNone;
    if (!b.IsBorder()) image[b.y][b.x] = ResidueNone;
    // Counts the residues removed: 2 for a residue pair, 1 when one end is a border pixel.
    matched += a.IsBorder() || b.IsBorder() ? 1 : 2;
    // Added to, never reset: the caller starts the sum.
    if (sumSquares) *sumSquares += d2;
  }
  return matched;
}

// --- Global and local cut placement --------------------------------------------------

namespace {

// 0 means the bound is derived from the physical memory; a positive value overrides it.
std::atomic<int> matchingSizeSetting{0};

// Refuses a matrix beyond MaxGlobalMatchingSize, with its line in the
// protocol; the code of the refusal.
int RefuseMatchingSize() {
  const int bound = MaxGlobalMatchingSize();
  ProtocolPrintf("\n Cost Matrix Exceeds the Memory Bound of %dx%d.", bound, bound);
  return BranchcutNoMemoryForCosts;
}

}  // namespace

int GlobalMatchingSizeBound(unsigned long long memoryBytes) {
  // 0 bytes, an unknown memory size, falls back to 4 GiB.
  if (memoryBytes == 0) memoryBytes = 4ULL << 30;
  // Half of the memory for 9 bytes an element.
  const double side = std::floor(std::sqrt(static_cast<double>(memoryBytes / 2 / 9)));
  // Example: 4 GiB gives floor(sqrt(4294967296 / 2 / 9)) = 15446, unless kMaxFieldSide is smaller.
  return side >= kMaxFieldSide ? kMaxFieldSide : static_cast<int>(side);
}

int MaxGlobalMatchingSize() {
  const int setting = matchingSizeSetting.load();
  if (setting > 0) return setting;
  // If either sysconf call fails or returns no positive value, the byte count is 0 and the 4 GiB
  // default applies.
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  const unsigned long long bytes =
      pages > 0 && pageSize > 0
          ? static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize)
          : 0;
  return GlobalMatchingSizeBound(bytes);
}

// A non-positive bound restores the memory-derived one.
void SetMaxGlobalMatchingSize(int bound) { matchingSizeSetting.store(bound > 0 ? bound : 0); }

ByteArray GlobalMatchingCuts(const ResidueImage& image, int n, int borderCost,
                             long long* sumSquares, int* error, ProgressFrame** progress) {
  SetError(error, BranchcutOk);
  long long sum = 0;
  auto fail = [&](int code) { return CutFailure(code, error, sumSquares); };
  if (!image.IsOk()) return fail(BranchcutNoMemoryForCuts);
  // A matrix that would crowd out the machine's memory is refused before
  // anything of it is formed.
  if (n > MaxGlobalMatchingSize()) return fail(RefuseMatchingSize());
  ByteArray cutMask(static_cast<int>(MaskByteCount(image.Width(), image.Height())), true);
  if (n < 1) {
    // With no candidates the progress frame is closed and the cut mask is returned without any
    // matching.
    if (progress && *progress) ShowProgress(progress, "", 2, 100, 0);
    if (cutMask.IsEmpty()) return fail(BranchcutNoMemoryForCutImage);
    if (sumSquares) *sumSquares = 0;
    return cutMask;
  }
  const CandidateTable table = CollectAllCandidates(image, n);
  if (table.IsEmpty()) return fail(BranchcutNoMemoryForCuts);
  int code = BranchcutOk;
  CostMatrix costs = MatchingCostMatrix(table, borderCost, &code, progress);
  if (code != BranchcutOk) return fail(code);
  // The cost matrix is kept alive only until the assignment exists; it is released before the
  // working copy of the image is made.
  const ByteField assignment = MunkresAssignment(costs, progress);
  if (assignment.IsEmpty()) return fail(BranchcutAssignmentFailed);
  costs.Reset();
  // ApplyMatching clears matched residues, so it works on a copy and the caller's image stays
  // unchanged.
  ResidueImage working = image.Copy();
  if (cutMask.IsEmpty() || working.IsEmpty()) return fail(BranchcutNoMemoryForCutImage);
  ApplyMatching(table, assignment, working, -1, &sum, cutMask);
  if (sumSquares) *sumSquares = sum;
  return cutMask;
}

ByteArray LocalMatchingCuts(const ResidueImage& image, int partners, int residueCount,
                            int startLimit, int borderCost, long long* sumSquares, int* error,
                            ProgressFrame** progress) {
  SetError(error, BranchcutOk);
  long long sum = 0;
  auto fail = [&](int code) { return CutFailure(code, error, sumSquares); };
  if (!image.IsOk()) return fail(BranchcutNoMemoryForCutImage);
  const int w = image.Width();
  const int h = image.Height();
  const long long m = std::max(w, h);
  // The bound of the sweeps: the border cost factor times the squared larger
  // side, which must fit an int.
  const long long product = static_cast<long long>(borderCost) * m * m;
  // A product beyond int is turned into -1. The sweep loop then does not run for a non-negative
  // startLimit, and the result is the overflow failure.
  const long long bound = product > std::numeric_limits<int>::max() ? -1 : product;

  ByteArray cutMask(static_cast<int>(MaskByteCount(w, h)), true);
  ResidueImage working = image.Copy();
  PixelClassIndex candidates;
  if (cutMask.IsEmpty() || working.IsEmpty() || !candidates.Allocate(w, h))
    return fail(BranchcutNoMemoryForCutImage);
  // The index is built once from the initial image and never shrinks; CollectLocal reads the
  // working image to skip cleared pixels.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (IsResidue(working[y][x]) || working[y][x] == ResidueBorder) candidates.Set(x, y);

  long long limit = startLimit;
  int matched = 0;
  int lastShown = 8;
  bool handled = true;
  // Each sweep visits every remaining residue in row order, then quadruples the limit. Example,
  // startLimit 2: squared distances below 2, then 8, 32, 128 are accepted. The loop ends when all
  // residues are matched, the limit passes the bound, or a sweep finds no residue.
  while (matched < residueCount && limit <= bound && handled) {
    handled = false;
    for (int y = 0; y < h && matched < residueCount; ++y) {
      for (int x = 0; x < w && matched < residueCount; ++x) {
        if (!IsResidue(working[y][x])) continue;
        int code = BranchcutOk;
        const CandidateTable table = CollectLocal(y, x, working, partners, &candidates, &code);
        // Any local failure, including a residue with too few partners, ends the whole placement.
        if (code != BranchcutOk) return fail(code);
        CostMatrix costs = MatchingCostMatrix(table, borderCost, &code);
        if (code != BranchcutOk) return fail(code);
        const ByteField assignment = MunkresAssignment(costs, nullptr);
        if (assignment.IsEmpty()) return fail(BranchcutAssignmentFailed);
        matched += ApplyMatching(table, assignment, working, limit, &sum, cutMask);
        handled = true;
      }
      const int percent =
          static_cast<int>(std::trunc(92.0 - (residueCount - matched) * 92.0 / residueCount)) + 8;
      // A new value is shown per row only when it exceeds the last shown one by more than 4.
      if (handled && percent > lastShown + 4 && progress && *progress) {
        if (ShowProgress(progress, "", 1, percent, 0) != 0) return fail(BranchcutAborted);
        lastShown = percent;
      }
    }
    limit *= 4;
  }
  if (progress && *progress) ShowProgress(progress, "", 2, 100, 0);
  // Residues left unmatched after the limit passed the bound are reported as a border-cost
  // overflow.
  if (bound < startLimit || (matched < residueCount && limit > bound))
    return fail(BranchcutBorderCostOverflow);
  if (sumSquares) *sumSquares = sum;
  return cutMask;
}

// --- The two methods -------------------------------------------------------------------

namespace {

class GlobalMatchingPlacer : public CutPlacer {
 public:
  GlobalMatchingPlacer(int borderCost, int reductionMode, int neighbours, ProgressFrame** progress)
      : borderCost_(borderCost),
        reductionMode_(reductionMode),
        neighbours_(neighbours),
        progress_(progress) {}

  PlacedCuts Place(ResidueImage& residues, const ResidueCounts& counts) override {
    PlacedCuts cuts;
    // However few border pixels the reduction keeps, the matrix is at least
    // as large as the residues of the more frequent sign. When they alone
    // pass the bound, the reduction, which takes long on so many residues
    // and cannot be aborted, is not begun.
    const bool tooLarge = reductionMode_ != 2 &&
                          std::max(counts.positive, counts.negative) > MaxGlobalMatchingSize();
    int border = counts.border;
    // The reduction replaces `border` with the count of border pixels it kept.
    if (!tooLarge && !ReduceBorder(residues, &border, &cuts.error)) return cuts;
    ProtocolPrintf("\n Found %d +residues, %d -residues, %d borderpixels", counts.positive,
                   counts.negative, counts.border);
    if (tooLarge) {
      ProtocolPrintf(".");
      cuts.error = RefuseMatchingSize();
      return cuts;
    }
    if (reductionMode_ == 2)
      ProtocolPrintf(".\n");
    else
      ProtocolPrintf(", reduced to %d.\n", border);
    // Border pixels sit on both sides of the table. Example: 10 positive and 12 negative residues
    // with 5 kept border pixels give n = 17.
    const int n = std::max(counts.negative + border, counts.positive + border);
    ProtocolPrintf(" Cost Matrix Size %dx%d.\n          ", n, n);
    cuts.cutMask =
        GlobalMatchingCuts(residues, n, borderCost_, &cuts.sumSquares, &cuts.error, progress_);
    cuts.rms = MatchingRms(cuts.sumSquares, counts);
    return cuts;
  }

 private:
  // The border reduction of the mode (none for mode 2); false with its code.
  bool ReduceBorder(ResidueImage& residues, int* kept, int* error) const {
    // Mode 1 keeps the nearest border pixel per residue, mode 0 a neighbourhood, and mode 2 all
    // border pixels.
    if (reductionMode_ == 1) return ReduceBorderToNearest(residues, kept, error);
    if (reductionMode_ == 0) return ReduceBorderToNeighbourhood(residues, neighbours_, kept, error);
    return true;
  }

  int borderCost_;
  int reductionMode_;
  int neighbours_;
  ProgressFrame** progress_;
};

class LocalMatchingPlacer : public CutPlacer {
 public:
  LocalMatchingPlacer(int partners, int borderCost, ProgressFrame** progress)
      : partners_(partners), borderCost_(borderCost), progress_(progress) {}

  PlacedCuts Place(ResidueImage& residues, const ResidueCounts& counts) override {
    PlacedCuts cuts;
    ProtocolPrintf("\n Found %d +residues, %d -residues, %d borderpixels.", counts.positive,
                   counts.negative, counts.border);
    // The bar starts at 8, the value LocalMatchingCuts takes as last shown.
    if (progress_ && *progress_ && ShowProgress(progress_, "", 1, 8, 0) != 0) {
      cuts.error = BranchcutAborted;
      return cuts;
    }
    // Sweeps start at a squared limit of 2, so the first sweep accepts only pairs at squared
    // distance 1.
    cuts.cutMask = LocalMatchingCuts(residues, partners_, counts.positive + counts.negative, 2,
                                     borderCost_, &cuts.sumSquares, &cuts.error, progress_);
    cuts.rms = MatchingRms(cuts.sumSquares, counts);
    return cuts;
  }

 private:
  int partners_;
  int borderCost_;
  ProgressFrame** progress_;
};

}  // namespace

DoubleField DoubleField::UnwrapMinimumCostMatchingBranchcuts(
    const ByteArray& mask, const PointList& startPoints, const DoubleArray& startPhases,
    int borderCost, int reductionMode, int neighbours, double substitute, double epsilon,
    bool unwrapCuts, bool wantResidues, bool wantCutMask, int* error, long long* sumSquares,
    double* rms, double* perValidPixel, ByteField* residueImage, ByteArray* cutMask,
    ProgressFrame** progress) const {
  const ProgressFinisher finisher(progress);
  // Parameter errors are reported with the start-list code.
  if (borderCost < 1 || reductionMode < 0 || reductionMode > 2 ||
      (reductionMode == 0 && neighbours < 1)) {
    SetError(error, BranchcutBadStartList);
    return DoubleField();
  }
  GlobalMatchingPlacer placer(borderCost, reductionMode, neighbours, progress);
  return RunBranchcutUnwrap(
      *this,
      {mask, startPoints, startPhases, substitute, epsilon, unwrapCuts, wantResidues, wantCutMask},
      {error, sumSquares, rms, perValidPixel, residueImage, cutMask}, placer);
}

DoubleField DoubleField::UnwrapLocalMinimumCostMatchingBranchcuts(
    const ByteArray& mask, const PointList& startPoints, const DoubleArray& startPhases,
    int partners, int borderCost, double substitute, double epsilon, bool unwrapCuts,
    bool wantResidues, bool wantCutMask, int* error, long long* sumSquares, double* rms,
    double* perValidPixel, ByteField* residueImage, ByteArray* cutMask,
    ProgressFrame** progress) const {
  const ProgressFinisher finisher(progress);
  // Both parameters must be at least 1; otherwise the call returns the empty field with the
  // start-list code.
  if (partners < 1 || borderCost < 1) {
    SetError(error, BranchcutBadStartList);
    return DoubleField();
  }
  LocalMatchingPlacer placer(partners, borderCost, progress);
  return RunBranchcutUnwrap(
      *this,
      {mask, startPoints, startPhases, substitute, epsilon, unwrapCuts, wantResidues, wantCutMask},
      {error, sumSquares, rms, perValidPixel, residueImage, cutMask}, placer);
}
