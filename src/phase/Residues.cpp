// Residues, border pixels and the residue counts of a field or rectangle.
#include "phase/Residues.h"

#include <cmath>
#include <cstddef>

#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "data/Services.h"

namespace {

// 1 / (2 pi): phase differences in cycles.
constexpr double kCyclesPerRadian = 0.15915494309137826;

// The bit index of pixel (x, y) in a row-major mask is y * width + x, computed in size_t before it
// is narrowed to the unsigned index that GetMaskBit takes.
inline bool Bit(const unsigned char* bits, int width, int x, int y) {
  return GetMaskBit(bits, static_cast<unsigned>(static_cast<std::size_t>(y) * width + x));
}

// +infinity, -infinity or not a number; denormals are numbers here.
inline bool IsNonFinite(double v) { return !std::isfinite(v); }

}  // namespace

// The four differences of a loop telescope to a zero sum, so only their rounding can leave a
// nonzero charge. For example, {0.4, 0.4, 0.4, -1.2} rounds to 0 + 0 + 0 + floor(-0.7) = -1.
int ResidueCharge(const double d[4]) {
  double sum = 0.0;
  for (int k = 0; k < 4; ++k) sum += FloorOf(d[k] + 0.5);
  // Data far outside -pi..pi: anything this large is "10 or more".
  if (!(sum < 1e6)) return 1000000;
  if (!(sum > -1e6)) return -1000000;
  return static_cast<int>(sum);
}

ByteArray ResidueBorderMask(const DoubleField& phase, const ByteArray& mask) {
  ByteArray border;
  if (!phase.IsOk() || !mask.FitsField(phase)) return border;
  const int w = phase.Width();
  const int h = phase.Height();
  // The border mask has the same length as the input mask, so one bit index serves both.
  if (!border.Allocate(mask.Length(), true).IsOk()) return border;
  const unsigned char* m = mask.Data();
  unsigned char* b = border.Data();
  for (int y = 0; y < h; ++y) {
    const double* row = phase[y];
    for (int x = 0; x < w; ++x) {
      const bool masked = Bit(m, w, x, y);
      // The outer-frame tests come first, so x - 1 and y - 1 are never read at -1. Only the left
      // and upper neighbours count, because a loop's top-left pixel must see a masked edge that
      // starts there.
      const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1 || Bit(m, w, x - 1, y) ||
                        Bit(m, w, x, y - 1);
      if ((!masked && edge) || IsNonFinite(row[x]))
        SetMaskBit(b, static_cast<unsigned>(static_cast<std::size_t>(y) * w + x));
    }
  }
  return border;
}

// The phase is non-const because loops of impossible charge make their top-left pixel invalid.
ResidueImage ResidueMap(DoubleField& phase, const ByteArray& mask, const ByteArray& borderMask,
                        double /*tolerance*/, int* positive, int* negative, int* border) {
  ResidueImage image;
  if (!phase.IsOk() || !mask.FitsField(phase) || !borderMask.FitsField(phase)) return image;
  const int w = phase.Width();
  const int h = phase.Height();
  if (!image.Allocate(w, h, true).IsOk()) return image;
  const unsigned char* m = mask.Data();
  const unsigned char* b = borderMask.Data();
  int pos = 0;
  int neg = 0;
  int bord = 0;
  // The scan stops one row and one column short of the field, since each loop needs (x + 1, y +
  // 1). The last row and column are filled in afterwards.
  for (int y = 0; y + 1 < h; ++y) {
    const double* top = phase[y];
    const double* bottom = phase[y + 1];
    unsigned char* out = image[y];
    for (int x = 0; x + 1 < w; ++x) {
      const bool isBorder = Bit(b, w, x, y);
      if (!isBorder && Bit(m, w, x, y)) continue;
      const double p00 = top[x];
      const double p10 = top[x + 1];
      const double p11 = bottom[x + 1];
      const double p01 = bottom[x];
      // A non-finite corner makes its pixel a border pixel, so a loop with that corner is reached
      // here even under the mask.
      if (!IsValidValue(p00) || !IsValidValue(p10) || !IsValidValue(p11) || !IsValidValue(p01)) {
        out[x] = ResidueBorder;
        ++bord;
        continue;
      }
      // Scaling to cycles makes a 2 pi wrap one whole unit. A jump of +5.7 rad, which is 0.907
      // cycles, rounds to 1.
      const double c00 = p00 * kCyclesPerRadian;
      const double c10 = p10 * kCyclesPerRadian;
      const double c11 = p11 * kCyclesPerRadian;
      const double c01 = p01 * kCyclesPerRadian;
      const double d[4] = {c10 - c00, c11 - c10, c01 - c11, c00 - c01};
      const int r = ResidueCharge(d);
      if (r == 0) {
        if (isBorder) {
          out[x] = ResidueBorder;
          ++bord;
        }
      } else if (r == 1) {
        out[x] = ResiduePositive;
        ++pos;
      } else if (r == -1) {
        out[x] = ResidueNegative;
        ++neg;
      } else if (r > -10 && r < 10) {
        ProtocolPrintf("\n Error in pixel[%d][%d]: d = %d", y, x, r);
        // Pixel (x, y) is a corner only of this loop and of the loops left of it and above it,
        // which are all already evaluated. Invalidating it therefore changes no later charge in
        // this scan.
        phase[y][x] = InvalidValue;
        out[x] = ResidueError;
      }
    }
  }
  // The bottom-right pixel is handled here; the row loop below stops before column w - 1, so that
  // pixel is counted once.
  for (int y = 0; y < h; ++y) {
    if (Bit(b, w, w - 1, y)) {
      image[y][w - 1] = ResidueBorder;
      ++bord;
    }
  }
  for (int x = 0; x + 1 < w; ++x) {
    if (Bit(b, w, x, h - 1)) {
      image[h - 1][x] = ResidueBorder;
      ++bord;
    }
  }
  if (positive) *positive = pos;
  if (negative) *negative = neg;
  if (border) *border = bord;
  return image;
}

// Pixels whose image value is 0 keep their mask bit as it was.
bool UnmaskNonZeroPixels(ByteArray& mask, const ByteField& image) {
  if (!image.IsOk() || !mask.FitsField(image)) return false;
  const int w = image.Width();
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < w; ++x)
      if (image[y][x] != 0)
        ClearMaskBit(mask.Data(), static_cast<unsigned>(static_cast<std::size_t>(y) * w + x));
  return true;
}

bool DoubleField::CountResidues(const ByteArray& mask, double substitute, int* positive,
                                int* negative, int* border) const {
  if (IsEmpty() || kind != Kind2DPhaseMod2Pi) return false;
  return CountResiduesInArea(0, 0, width - 1, height - 1, mask, substitute, positive, negative,
                             border);
}

bool DoubleField::CountResiduesInArea(int x0, int y0, int x1, int y1, const ByteArray& mask,
                                      double substitute, int* positive, int* negative,
                                      int* border) const {
  if (IsEmpty() || kind != Kind2DPhaseMod2Pi || !mask.FitsField(*this)) return false;
  if (!NormalizeRect(x0, y0, x1, y1)) return false;
  const int w = x1 - x0 + 1;
  const int h = y1 - y0 + 1;
  // The clipped copy absorbs both the substitution and ResidueMap's invalidations, so this const
  // field stays unchanged.
  DoubleField area = Clip(x0, y0, w, h);
  if (area.IsEmpty()) return false;
  area.SubstituteInvalidValues(substitute, substitute, substitute);
  // The rectangle goes into a new w x h mask at origin (0, 0), so its bit indices match the
  // clipped area.
  const ByteArray areaMask = mask.CopyRectToNewMask(width, height, x0, y0, w, h, 0, 0, w, h);
  if (areaMask.IsEmpty()) return false;
  const ByteArray borderMask = ResidueBorderMask(area, areaMask);
  if (borderMask.IsEmpty()) return false;
  int pos = 0;
  int neg = 0;
  int bord = 0;
  // Only the counts are kept. The residue image is discarded, and the tolerance argument has no
  // effect.
  if (ResidueMap(area, areaMask, borderMask, 1e-12, &pos, &neg, &bord).IsEmpty()) return false;
  if (positive) *positive = pos;
  if (negative) *negative = neg;
  if (border) *border = bord;
  return true;
}
