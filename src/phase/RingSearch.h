// The ring order in which the branch-cut methods look for residues and
// their partners, and an index that lets a search skip the rings holding
// nothing it looks for.
//
// The ring of Chebyshev radius s >= 1 around (cx, cy) is visited from the
// middles of its four sides to its corners: for t = 0 .. s and the sign
// +1, then -1 (only +1 for t = 0 and t = s), the points (cx + t, cy - s),
// (cx + s, cy + t), (cx - t, cy + s), (cx - s, cy - t) with t signed, in
// this order. The ring of radius 0 is the centre itself. Points outside the
// field are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

// Calls visit(x, y) for the field points of the ring in ring order until
// visit answers true; answers whether it did.
template <class Visit>
bool VisitRing(int cx, int cy, int s, int width, int height, Visit visit) {
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
  if (s == 0) return inside(cx, cy) && visit(cx, cy);
  for (int t = 0; t <= s; ++t) {
    for (int sign = 1; sign >= -1; sign -= 2) {
      if (sign < 0 && (t == 0 || t == s)) break;
      const int u = sign * t;
      const int xs[4] = {cx + u, cx + s, cx - u, cx - s};
      const int ys[4] = {cy - s, cy + u, cy + s, cy - u};
      for (int k = 0; k < 4; ++k)
        if (inside(xs[k], ys[k]) && visit(xs[k], ys[k])) return true;
    }
  }
  return false;
}

// The pixels of one class (say, the positive residues) of a width x height
// field, as bits along the rows and along the columns, so that a ring side
// is tested a word at a time.
class PixelClassIndex {
 public:
  // False when memory is short; the index is then unusable.
  bool Allocate(int width, int height) {
    width_ = width;
    height_ = height;
    rowWords_ = (width + 63) / 64;
    colWords_ = (height + 63) / 64;
    const std::size_t rowCount = static_cast<std::size_t>(rowWords_) * height;
    const std::size_t colCount = static_cast<std::size_t>(colWords_) * width;
    byRow_.reset(new (std::nothrow) std::uint64_t[rowCount]());
    byColumn_.reset(new (std::nothrow) std::uint64_t[colCount]());
    return byRow_ && byColumn_;
  }
  void Set(int x, int y) {
    byRow_[RowWord(x, y)] |= Bit(x);
    byColumn_[ColumnWord(x, y)] |= Bit(y);
  }
  void Clear(int x, int y) {
    byRow_[RowWord(x, y)] &= ~Bit(x);
    byColumn_[ColumnWord(x, y)] &= ~Bit(y);
  }
  bool Test(int x, int y) const { return (byRow_[RowWord(x, y)] & Bit(x)) != 0; }
  // True when a pixel of the class may lie on the ring (exactly: when one
  // lies on it).
  bool AnyOnRing(int cx, int cy, int s) const {
    const int x0 = cx - s;
    const int x1 = cx + s;
    if (AnyInRow(cy - s, x0, x1) || AnyInRow(cy + s, x0, x1)) return true;
    return AnyInColumn(x0, cy - s + 1, cy + s - 1) || AnyInColumn(x1, cy - s + 1, cy + s - 1);
  }

 private:
  static std::uint64_t Bit(int i) { return std::uint64_t{1} << (i & 63); }
  std::size_t RowWord(int x, int y) const {
    return static_cast<std::size_t>(y) * rowWords_ + static_cast<std::size_t>(x >> 6);
  }
  std::size_t ColumnWord(int x, int y) const {
    return static_cast<std::size_t>(x) * colWords_ + static_cast<std::size_t>(y >> 6);
  }
  // Any set bit among bits first..last (clipped to 0..count-1) of a run of
  // words.
  static bool AnyInSpan(const std::uint64_t* words, int count, int first, int last) {
    if (first < 0) first = 0;
    if (last > count - 1) last = count - 1;
    if (first > last) return false;
    const int w0 = first >> 6;
    const int w1 = last >> 6;
    const std::uint64_t lowMask = ~std::uint64_t{0} << (first & 63);
    const std::uint64_t highMask = ~std::uint64_t{0} >> (63 - (last & 63));
    if (w0 == w1) return (words[w0] & lowMask & highMask) != 0;
    if (words[w0] & lowMask) return true;
    for (int w = w0 + 1; w < w1; ++w)
      if (words[w]) return true;
    return (words[w1] & highMask) != 0;
  }
  bool AnyInRow(int y, int x0, int x1) const {
    if (y < 0 || y >= height_) return false;
    return AnyInSpan(byRow_.get() + static_cast<std::size_t>(y) * rowWords_, width_, x0, x1);
  }
  bool AnyInColumn(int x, int y0, int y1) const {
    if (x < 0 || x >= width_) return false;
    return AnyInSpan(byColumn_.get() + static_cast<std::size_t>(x) * colWords_, height_, y0, y1);
  }

  int width_ = 0;
  int height_ = 0;
  int rowWords_ = 0;
  int colWords_ = 0;
  std::unique_ptr<std::uint64_t[]> byRow_;
  std::unique_ptr<std::uint64_t[]> byColumn_;
};
