// Branch-cut unwrapping: the shared driver, the nearest-neighbour cuts, the
// start-point checks, the flood-fill integration and the unwrapping of the
// cut pixels.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "data/AtomicSave.h"
#include "data/LineWalk.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "data/Services.h"
#include "phase/BranchcutDriver.h"
#include "phase/Branchcuts.h"
#include "phase/RingSearch.h"

namespace {

// The whole turn of the integration and of the cut pixels, and half of it.
constexpr double kTurn = 6.2831853072;
// The half turn is the bound in UnwrapCutPixels: a cut pixel is placed only when its value lies
// more than epsilon inside half a turn of a neighbour's result.
constexpr double kHalfTurn = 3.1415926536;
// Turns a phase difference in radians into turns, so FloorOf(d * kCyclesPerRadian + 0.5) is the
// nearest whole number of turns in d.
constexpr double kCyclesPerRadian = 0.15915494309137826;

// A pixel of the flood-fill queue: x in the low, y in the high 16 bits
// (sides are at most 30000).
inline std::uint32_t PackPixel(int x, int y) {
  // Unpacked as queue & 0xFFFF for x and queue >> 16 for y; for example (5, 3) packs to 3 * 65536
  // + 5 = 196613.
  return static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 16;
}

// Row-major bit index of the mask helpers, computed in size_t before narrowing; width 100 and (7,
// 2) give 207.
inline unsigned PixelIndex(int width, int x, int y) {
  return static_cast<unsigned>(static_cast<std::size_t>(y) * width + x);
}
inline bool Bit(const ByteArray& mask, int width, int x, int y) {
  return GetMaskBit(mask.Data(), PixelIndex(width, x, y));
}
inline void SetBit(ByteArray& mask, int width, int x, int y) {
  SetMaskBit(mask.Data(), PixelIndex(width, x, y));
}
// True for NaN and both infinities, the values that block a pixel or make it invalid.
inline bool IsNonFinite(double v) { return !std::isfinite(v); }

// Callers start from this as a mask with no pixel set and test it with IsEmpty for short memory.
ByteArray ClearMaskOf(int width, int height) {
  return ByteArray(static_cast<int>(MaskByteCount(width, height)), true);
}

// Every output pointer of the branch-cut routines may be null, so error codes are written only
// through here.
void SetError(int* error, int code) {
  if (error) *error = code;
}

// The points of a start list: 2 wide and one start phase per point.
bool IsStartList(const PointList& points, const DoubleArray& phases) {
  // A list of n start points is n rows of (x, y), 2 wide, with n phases: three points need a 2 x 3
  // list and 3 phases.
  return points.IsOk() && points.Width() == 2 && phases.IsOk() &&
         phases.Length() == points.Height();
}

// Sets the pixels of the discrete line between the two ends in the mask.
void DrawCut(ByteArray& cutMask, int width, int x1, int y1, int x2, int y2) {
  // Every pixel of the walked line is set, which is what keeps the flood fill from crossing
  // between the residue and its partner.
  WalkLine(x1, y1, x2, y2, [&](int x, int y) { SetBit(cutMask, width, x, y); });
}

// Computed in long long so that sums over many cuts cannot overflow; (0, 0) to (3, 4) gives 25.
long long SquaredLength(int x1, int y1, int x2, int y2) {
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  return dx * dx + dy * dy;
}

// Makes the folder (and its parent) unless it exists; true when it is there.
bool MakeFolder(const std::string& folder) {
  // ENOENT means a parent is missing: it is made recursively and mkdir is retried, so "/a/b/c"
  // with no "/a" makes "/a", "/a/b" and "/a/b/c" in turn. Other errors fail, and a parent of "/"
  // (slash at 0) or no slash at all ends the recursion.
  if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
  if (errno != ENOENT) return false;
  const std::size_t slash = folder.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return false;
  if (!MakeFolder(folder.substr(0, slash))) return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Keeps the blocked mask of the flood fill in the program's cache folder,
// never in the user's own folders, and tells the protocol where it is.
void KeepFloodMask(const ByteArray& blocked) {
  // A null path (no absolute cache or home folder) saves nothing; the folder is the path up to its
  // last slash, made before the file is written.
  const NewString path = FloodMaskPath();
  if (path.IsNull()) return;
  const std::string file = path.CStr();
  if (!MakeFolder(file.substr(0, file.find_last_of('/')))) return;
  if (SaveFileAtomically(file.c_str(), [&](FILE* f) { return blocked.Write(f); }))
    ProtocolPrintf("\n Flood mask saved as \"%s\".", file.c_str());
}

}  // namespace

// An absolute XDG_CACHE_HOME wins, else HOME plus "/.cache"; relative or missing values give a
// null string, so nothing is written relative to the working folder. Trailing slashes are stripped
// down to a lone "/", so "/tmp/c/" gives "/tmp/c/phax/floodmask.msk".
NewString FloodMaskPath() {
  std::string base;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  if (cache && cache[0] == '/')
    base = cache;
  else if (home && home[0] == '/')
    base = std::string(home) + "/.cache";
  else
    return NewString();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return NewString::Copy((base + "/phax/floodmask.msk").c_str());
}

// --- Nearest neighbour ------------------------------------------------------------

ByteArray NearestNeighbourCuts(const ResidueImage& residues, int scanX, int scanY, int* error,
                               long long* sumSquares, int* cuts) {
  // Sum and count are reported through fail as well, so a caller sees the cuts made before a
  // failure.
  long long sum = 0;
  int count = 0;
  auto fail = [&](int code) {
    SetError(error, code);
    if (sumSquares) *sumSquares = sum;
    if (cuts) *cuts = count;
    return ByteArray();
  };
  if (!residues.IsOk()) return fail(BranchcutNoMemoryForCuts);
  const int w = residues.Width();
  const int h = residues.Height();
  if (!residues.ContainsPoint(scanX, scanY)) return fail(BranchcutBadStartPoint);
  // The farthest pixel from any point lies on ring max(w, h) - 1 at most, so the partner search
  // ring s < m covers the whole image.
  const int m = std::max(w, h);
  // Matched residues are erased from this copy and from the class indexes, so each residue is cut
  // once and the caller's image is not changed.
  ResidueImage working = residues.Copy();
  ByteArray cutMask = ClearMaskOf(w, h);
  // The per-class indexes let AnyOnRing skip rings that hold no candidate before any pixel of the
  // ring is visited.
  PixelClassIndex positives, negatives, borders;
  if (working.IsEmpty() || cutMask.IsEmpty() || !positives.Allocate(w, h) ||
      !negatives.Allocate(w, h) || !borders.Allocate(w, h))
    return fail(BranchcutNoMemoryForCuts);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char v = working[y][x];
      if (v == ResiduePositive) positives.Set(x, y);
      if (v == ResidueNegative) negatives.Set(x, y);
      if (v == ResidueBorder) borders.Set(x, y);
    }
  }

  // A residue with no partner anywhere does not stop the scan; it only makes the method fail at
  // the end.
  bool unmatched = false;
  // One residue: its partner is the first residue of opposite sign or
  // border pixel in ring order around it.
  auto cutResidue = [&](int x, int y) {
    // A residue already taken as an earlier residue's partner is ResidueNone here and is skipped.
    const unsigned char v = working[y][x];
    if (v != ResiduePositive && v != ResidueNegative) return false;
    const unsigned char sought = v == ResiduePositive ? ResidueNegative : ResiduePositive;
    const PixelClassIndex& partners = v == ResiduePositive ? negatives : positives;
    int px = -1;
    int py = -1;
    for (int s = 1; s < m && px < 0; ++s) {
      if (!partners.AnyOnRing(x, y, s) && !borders.AnyOnRing(x, y, s)) continue;
      // The search lambda returns true at its first hit, and px >= 0 ends the ring loop, so the
      // partner is the first match on the nearest ring.
      VisitRing(x, y, s, w, h, [&](int cx, int cy) {
        const unsigned char c = working[cy][cx];
        if (c != sought && c != ResidueBorder) return false;
        px = cx;
        py = cy;
        return true;
      });
    }
    if (px < 0) {
      unmatched = true;
      return false;
    }
    DrawCut(cutMask, w, x, y, px, py);
    working[y][x] = ResidueNone;
    (v == ResiduePositive ? positives : negatives).Clear(x, y);
    // Border pixels stay in place, so one border pixel may absorb any number of residues, while an
    // opposite residue is used up.
    if (working[py][px] != ResidueBorder) {
      working[py][px] = ResidueNone;
      (sought == ResiduePositive ? positives : negatives).Clear(px, py);
    }
    sum += SquaredLength(x, y, px, py);
    ++count;
    // Returns false in every case so that the scan ring is walked to its end.
    return false;
  };
  // Chebyshev distance from the scan point to the farthest corner: a 100 x 50 image scanned from
  // (10, 10) needs rings up to max(10, 89, 10, 39) = 89.
  const int rings = std::max(std::max(scanX, w - 1 - scanX), std::max(scanY, h - 1 - scanY));
  // Ring 0 is the scan point itself, so residues are cut in order of their distance from it.
  for (int s = 0; s <= rings; ++s) {
    if (!positives.AnyOnRing(scanX, scanY, s) && !negatives.AnyOnRing(scanX, scanY, s)) continue;
    VisitRing(scanX, scanY, s, w, h, cutResidue);
  }
  if (unmatched) return fail(BranchcutTooFewPartners);
  SetError(error, BranchcutOk);
  if (sumSquares) *sumSquares = sum;
  if (cuts) *cuts = count;
  return cutMask;
}

// --- Start points and integration -------------------------------------------------

int CheckUnwrapStartPoints(const DoubleField& phase, const PointList& startPoints,
                           const ByteArray& mask) {
  // Width at least 2 because columns 0 and 1 hold x and y; the first point outside the field,
  // masked or non-finite rejects the list.
  if (!phase.IsOk() || !mask.FitsField(phase) || !startPoints.IsOk() || startPoints.Width() < 2)
    return BranchcutBadStartPoint;
  const int w = phase.Width();
  for (int i = 0; i < startPoints.Height(); ++i) {
    const int x = startPoints[i][0];
    const int y = startPoints[i][1];
    if (!phase.ContainsPoint(x, y) || Bit(mask, w, x, y) || IsNonFinite(phase[y][x]))
      return BranchcutBadStartPoint;
  }
  return BranchcutOk;
}

// Breadth-first fill: a neighbour is marked blocked when it is queued, so each pixel enters the
// queue once and w * h entries always suffice. Marks stay in blocked across calls, so a later
// region never refills pixels of an earlier one.
bool FloodFillRegion(DoubleField& work, ByteArray& blocked, int x, int y, double startPhase,
                     double /*epsilon*/, ByteArray& visited) {
  if (!work.IsOk() || !blocked.FitsField(work) || !visited.FitsField(work) ||
      !work.ContainsPoint(x, y))
    return false;
  const int w = work.Width();
  const int h = work.Height();
  const std::size_t size = static_cast<std::size_t>(w) * h;
  std::unique_ptr<std::uint32_t[]> queue(new (std::nothrow) std::uint32_t[size]);
  if (!queue) return false;
  double* const* rows = work.Rows();
  unsigned char* b = blocked.Data();
  unsigned char* seen = visited.Data();
  std::size_t head = 0;
  std::size_t tail = 0;
  queue[tail++] = PackPixel(x, y);
  while (head < tail) {
    const int px = static_cast<int>(queue[head] & 0xFFFFu);
    const int py = static_cast<int>(queue[head] >> 16);
    ++head;
    const std::uint32_t i = PixelIndex(w, px, py);
    SetMaskBit(b, i);
    SetMaskBit(seen, i);
    const double p = rows[py][px];
    const int nx[4] = {px + 1, px, px - 1, px};
    const int ny[4] = {py, py + 1, py, py - 1};
    for (int k = 0; k < 4; ++k) {
      if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
      const std::uint32_t j = PixelIndex(w, nx[k], ny[k]);
      if (GetMaskBit(b, j)) continue;
      double& v = rows[ny[k]][nx[k]];
      // Adds the whole turns that bring the neighbour within half a turn of p: p = 3.0, v = -3.0
      // gives floor(6.0 * 0.159 + 0.5) = 1, so v becomes 3.283.
      v += kTurn * FloorOf((p - v) * kCyclesPerRadian + 0.5);
      SetMaskBit(b, j);
      SetMaskBit(seen, j);
      queue[tail++] = PackPixel(nx[k], ny[k]);
    }
  }
  // The queue still holds every filled pixel, so it serves as the list for shifting the region so
  // that its start pixel takes the given phase.
  const double shift = startPhase - rows[y][x];
  for (std::size_t k = 0; k < tail; ++k) rows[queue[k] >> 16][queue[k] & 0xFFFFu] += shift;
  return true;
}

DoubleField FloodFillUnwrap(const DoubleField& phase, const PointList& startPoints,
                            const DoubleArray& startPhases, const ByteArray& mask,
                            const ByteArray& cutMask, double epsilon, int* error) {
  SetError(error, BranchcutOk);
  if (!phase.IsOk() || !mask.FitsField(phase) || !cutMask.FitsField(phase)) {
    SetError(error, BranchcutMaskMismatch);
    return DoubleField();
  }
  if (!IsStartList(startPoints, startPhases)) {
    SetError(error, BranchcutBadStartList);
    return DoubleField();
  }
  const int w = phase.Width();
  const int h = phase.Height();
  DoubleField work = phase.Copy();
  // Cut pixels start blocked; the user mask and non-finite pixels are added next, and every
  // blocked pixel is set to InvalidValue.
  ByteArray blocked = cutMask.Copy();
  ByteArray visited = ClearMaskOf(w, h);
  if (work.IsEmpty() || blocked.IsEmpty() || visited.IsEmpty()) {
    SetError(error, BranchcutNoMemoryForMasks);
    return DoubleField();
  }
  blocked.Or(mask);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (IsNonFinite(work[y][x])) SetBit(blocked, w, x, y);
      if (Bit(blocked, w, x, y)) work[y][x] = InvalidValue;
    }
  }
  // Saved once the mask is complete and before the fills mark the regions in it.
  KeepFloodMask(blocked);
  for (int i = 0; i < startPoints.Height(); ++i) {
    const int x = startPoints[i][0];
    const int y = startPoints[i][1];
    // Checked after the cuts are added: a start point that passed CheckUnwrapStartPoints but lies
    // on a cut fails here.
    if (!work.ContainsPoint(x, y) || !IsValidValue(work[y][x]) || Bit(blocked, w, x, y)) {
      SetError(error, BranchcutStartPointBlocked);
      return DoubleField();
    }
  }
  // Every start point is filled even after one fails; a failure means the queue could not be
  // allocated.
  bool filled = true;
  for (int i = 0; i < startPoints.Height(); ++i)
    if (!FloodFillRegion(work, blocked, startPoints[i][0], startPoints[i][1], startPhases[i],
                         epsilon, visited))
      filled = false;
  if (!filled) {
    SetError(error, BranchcutNoMemoryForFill);
    return DoubleField();
  }
  // Pixels no region reached, including cut, masked and unreachable ones, end invalid.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!Bit(visited, w, x, y)) work[y][x] = InvalidValue;
  work.SetKind(Kind2DPhase);
  return work;
}

void UnwrapCutPixels(DoubleField& result, const DoubleField& wrapped, const ByteArray& cutMask,
                     const ByteArray& mask, double epsilon, int* error) {
  SetError(error, BranchcutOk);
  if (!result.IsOk() || !wrapped.IsOk() || result.Width() != wrapped.Width() ||
      result.Height() != wrapped.Height() || !cutMask.FitsField(result) ||
      !mask.FitsField(result)) {
    SetError(error, BranchcutMaskMismatch);
    return;
  }
  const int w = result.Width();
  const int h = result.Height();
  const int m = std::max(w, h);
  // pending holds the cut pixels still to be placed; each is cleared once it gets a value or is
  // forced invalid.
  ByteArray pending = cutMask.Copy();
  if (pending.IsEmpty()) {
    SetError(error, BranchcutNoMemoryForMasks);
    return;
  }
  // Masked and invalid input pixels stay invalid, cut or not: the mask is
  // the user's, and an invalid value has no wrapped phase to place.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (Bit(mask, w, x, y) || IsNonFinite(wrapped[y][x])) {
        result[y][x] = InvalidValue;
        ClearMaskBit(pending.Data(), PixelIndex(w, x, y));
      }
    }
  }
  static const int kOffsets[8][2] = {{-1, -1}, {0, -1}, {-1, 0}, {1, 0},
                                     {0, 1},   {1, 1},  {1, -1}, {-1, 1}};
  // Pass 0 takes only neighbours off the cuts, which the flood fill placed; pass 1 also uses cut
  // pixels placed earlier, so short chains of cut pixels fill from their ends.
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (!Bit(pending, w, x, y)) continue;
        const double v0 = wrapped[y][x];
        if (!IsValidValue(v0)) continue;
        for (const auto& o : kOffsets) {
          const int nx = x + o[0];
          const int ny = y + o[1];
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const double r = result[ny][nx];
          if (!IsValidValue(r) || (pass == 0 && Bit(cutMask, w, nx, ny))) continue;
          const double step = v0 <= r ? kTurn : -kTurn;
          double v = v0;
          int steps = 0;
          // Steps by whole turns towards r, at most m steps: v0 = 0.1, r = 12.7, epsilon 0.1 stops
          // at v = 12.666, and as pi - 0.034 > 0.1 it is accepted.
          while (steps < m && epsilon < std::fabs(r - v) - kHalfTurn) {
            v += step;
            ++steps;
          }
          if (steps < m && epsilon < kHalfTurn - std::fabs(r - v)) {
            result[y][x] = v;
            ClearMaskBit(pending.Data(), PixelIndex(w, x, y));
            break;
          }
        }
      }
    }
  }
}

// --- The driver ---------------------------------------------------------------------

ProgressFinisher::~ProgressFinisher() {
  if (progress_ && *progress_) ShowProgress(progress_, "", 2, 100, 0);
}

// Five positive and three negative residues with sum 50 give sqrt(50) / 5 = 1.414.
double MatchingRms(long long sumSquares, const ResidueCounts& counts) {
  const int residues = std::max(counts.positive, counts.negative);
  return residues > 0 ? std::sqrt(static_cast<double>(sumSquares)) / residues : 0.0;
}

DoubleField RunBranchcutUnwrap(const DoubleField& field, const BranchcutInput& input,
                               const BranchcutOutput& output, CutPlacer& placer) {
  auto fail = [&](int code) {
    SetError(output.error, code);
    return DoubleField();
  };
  SetError(output.error, BranchcutOk);
  if (!field.IsOk() || !input.mask.FitsField(field)) return fail(BranchcutMaskMismatch);
  if (!IsStartList(input.startPoints, input.startPhases)) return fail(BranchcutBadStartList);
  const int startCode = CheckUnwrapStartPoints(field, input.startPoints, input.mask);
  if (startCode != BranchcutOk) return fail(startCode);

  const int w = field.Width();
  const int h = field.Height();
  DoubleField work = field.Copy();
  if (work.IsEmpty()) return fail(BranchcutNoMemory);
  // Records the input's invalid pixels before the substitution, so the residues see finite values
  // and those pixels can be made invalid again afterwards.
  const ByteArray invalid = work.MaskInvalidValues(true, true, true);
  if (invalid.IsEmpty()) return fail(BranchcutNoMemory);
  work.SubstituteInvalidValues(input.substitute, input.substitute, input.substitute);

  const ByteArray border = ResidueBorderMask(work, input.mask);
  if (border.IsEmpty()) return fail(BranchcutNoMemory);
  ResidueCounts counts;
  ResidueImage residues = ResidueMap(work, input.mask, border, input.epsilon, &counts.positive,
                                     &counts.negative, &counts.border);
  if (residues.IsEmpty()) return fail(BranchcutNoMemory);

  PlacedCuts cuts = placer.Place(residues, counts);
  // Only a positive code stops the unwrapping.
  if (cuts.error > 0) return fail(cuts.error);
  if (cuts.cutMask.IsEmpty() || !cuts.cutMask.FitsField(field)) return fail(BranchcutNoMemory);

  ByteArray handedOutCuts;
  if (input.wantCutMask) {
    // Copied before the fill so a short-memory failure comes before the long work; the placer's
    // mask itself is still needed by UnwrapCutPixels.
    handedOutCuts = cuts.cutMask.Copy();
    if (handedOutCuts.IsEmpty()) return fail(BranchcutNoMemory);
  }
  // Restored as InvalidValue so the flood fill blocks them instead of integrating the substitute.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (Bit(invalid, w, x, y)) work[y][x] = InvalidValue;

  int code = BranchcutOk;
  DoubleField result = FloodFillUnwrap(work, input.startPoints, input.startPhases, input.mask,
                                       cuts.cutMask, input.epsilon, &code);
  if (code != BranchcutOk) return fail(code);
  const int valid = result.CountValidValues();
  // Sum of squared cut lengths per valid result pixel: 400 over 200 valid pixels gives 2.0.
  const double perValidPixel = valid > 0 ? static_cast<double>(cuts.sumSquares) / valid : 0.0;

  if (input.unwrapCuts) {
    // The original field supplies the wrapped values, so input pixels that were invalid stay
    // invalid there too.
    UnwrapCutPixels(result, field, cuts.cutMask, input.mask, input.epsilon, &code);
    if (code != BranchcutOk) return fail(code);
  } else {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Bit(invalid, w, x, y)) result[y][x] = InvalidValue;
  }
  // The residue image handed out is the one the placer left, which may differ from the one
  // computed.
  if (input.wantResidues && output.residueImage) {
    ByteField copy = residues.Copy();
    if (copy.IsEmpty()) return fail(BranchcutNoMemory);
    *output.residueImage = std::move(copy);
  }
  if (input.wantCutMask && output.cutMask) *output.cutMask = std::move(handedOutCuts);
  result.SetKind(Kind2DPhase);
  if (output.sumSquares) *output.sumSquares = cuts.sumSquares;
  if (output.rms) *output.rms = cuts.rms;
  if (output.perValidPixel) *output.perValidPixel = perValidPixel;
  return result;
}

// --- The nearest-neighbour method ----------------------------------------------------

namespace {

// Its rms is per cut, sqrt(sum / cuts): sum 50 over 2 cuts gives 5, unlike MatchingRms, which
// divides by the larger residue count.
class NearestNeighbourPlacer : public CutPlacer {
 public:
  NearestNeighbourPlacer(int scanX, int scanY) : scanX_(scanX), scanY_(scanY) {}
  PlacedCuts Place(ResidueImage& residues, const ResidueCounts& counts) override {
    ProtocolPrintf("\n Found %d +residues, %d -residues, %d borderpixels.", counts.positive,
                   counts.negative, counts.border);
    PlacedCuts cuts;
    int number = 0;
    cuts.cutMask =
        NearestNeighbourCuts(residues, scanX_, scanY_, &cuts.error, &cuts.sumSquares, &number);
    cuts.rms = number > 0 ? std::sqrt(static_cast<double>(cuts.sumSquares) / number) : 0.0;
    return cuts;
  }

 private:
  int scanX_;
  int scanY_;
};

}  // namespace

DoubleField DoubleField::UnwrapNearestNeighbourBranchcuts(
    const ByteArray& mask, const PointList& startPoints, int scanX, int scanY,
    const DoubleArray& startPhases, double substitute, double epsilon, bool unwrapCuts,
    bool wantResidues, bool wantCutMask, int* error, long long* sumSquares, double* rms,
    double* perValidPixel, ByteField* residueImage, ByteArray* cutMask) const {
  // The nearest-neighbour cuts grow outward from (scanX, scanY); the rest of the work is the
  // shared driver's.
  NearestNeighbourPlacer placer(scanX, scanY);
  return RunBranchcutUnwrap(
      *this,
      {mask, startPoints, startPhases, substitute, epsilon, unwrapCuts, wantResidues, wantCutMask},
      {error, sumSquares, rms, perValidPixel, residueImage, cutMask}, placer);
}
