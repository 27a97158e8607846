// Geometry of 8-bit images: clipping, padding to powers of two, inserting a
// rectangle of another image, quarter rotations, mirrors and block resizing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/FileTypes.h"
#include "data/ImageSize.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "data/Services.h"

namespace {

// Display-image indices: from 252 up the special cases (below and above the
// display range, invalid value, masked pixel); 255 marks a masked pixel.
constexpr unsigned char kFirstSpecialIndex = 252;
constexpr unsigned char kMaskedIndex = 255;

// The image centred in a field of the next powers of two of the sizes
// max(width, minWidth) x max(height, minHeight), the border filled. Nothing
// changes when the image has that size already and both sides are powers of
// two. False on an empty image or when the new size is out of range or
// memory is short; the image is then unchanged.
bool PadToPowersOfTwo(ByteField& image, int minWidth, int minHeight, unsigned char fill) {
  if (image.IsEmpty()) return false;
  const int w = image.Width();
  const int h = image.Height();
  int newW = 0, newH = 0;
  if (!PowerOfTwoPaddedSize(w, h, minWidth, minHeight, &newW, &newH)) return false;
  if (newW == w && newH == h) return true;
  ByteField padded(newW, newH, false);
  if (!padded.IsOk()) return false;
  std::memset(padded[0], fill, static_cast<std::size_t>(newW) * static_cast<std::size_t>(newH));
  const int x0 = (newW - w) / 2;
  const int y0 = (newH - h) / 2;
  for (int y = 0; y < h; ++y)
    std::memcpy(padded[y0 + y] + x0, image[y], static_cast<std::size_t>(w));
  padded.SetFormat(image.GetFormat());
  image = std::move(padded);
  return true;
}

// The checks shared by both insertions: both images OK and the destination
// point inside this image; the size is cut to what fits from there, and the
// cut source rectangle must lie inside the source.
bool ClipInsertion(const ByteField& dest, const ByteField& source, int destX, int destY, int srcX,
                   int srcY, int* w, int* h) {
  if (dest.IsEmpty() || source.IsEmpty() || !dest.ContainsPoint(destX, destY)) return false;
  *w = std::min(*w, dest.Width() - destX);
  *h = std::min(*h, dest.Height() - destY);
  return source.ContainsRect(srcX, srcY, *w, *h);
}

}  // namespace

bool CheckNewImageSize(long long width, long long height) {
  if (width >= 1 && width <= kMaxFieldSide && height >= 1 && height <= kMaxFieldSide) return true;
  ProtocolPrintf("\nInvalid Dimension Encountered for 2D Data (width = %lld, height = %lld", width,
                 height);
  return false;
}

bool PowerOfTwoPaddedSize(int width, int height, int minWidth, int minHeight, int* newWidth,
                          int* newHeight) {
  const int wantW = std::max(width, minWidth);
  const int wantH = std::max(height, minHeight);
  if (wantW == width && wantH == height && IsPowerOfTwoSize(width, height)) {
    *newWidth = width;
    *newHeight = height;
    return true;
  }
  const long long newW = NextPowerOfTwo(static_cast<unsigned>(wantW));
  const long long newH = NextPowerOfTwo(static_cast<unsigned>(wantH));
  if (!CheckNewImageSize(newW, newH)) return false;
  *newWidth = static_cast<int>(newW);
  *newHeight = static_cast<int>(newH);
  return true;
}

ByteField ByteField::Clip(int x, int y, int w, int h) const {
  ByteField result = CopyRectangle(x, y, w, h);
  if (result.IsOk()) result.SetFormat(format.Get());
  return result;
}

bool ByteField::ZeroPad(int minWidth, int minHeight) {
  return PadToPowersOfTwo(*this, minWidth, minHeight, 0);
}

bool ByteField::ZeroPad() { return ZeroPad(width, height); }

bool ByteField::PadMasked(int minWidth, int minHeight) {
  return PadToPowersOfTwo(*this, minWidth, minHeight, kMaskedIndex);
}

bool ByteField::PadMasked() { return PadMasked(width, height); }

bool ByteField::InsertArea(const ByteField& source, int destX, int destY, int srcX, int srcY, int w,
                           int h) {
  if (!ClipInsertion(*this, source, destX, destY, srcX, srcY, &w, &h)) return false;
  // memmove: a rectangle of this image itself may overlap its destination
  // within a row; the row order keeps overlapping rows from being read after
  // they were written.
  const auto copyRow = [&](int r) {
    std::memmove(rows[destY + r] + destX, source.rows[srcY + r] + srcX,
                 static_cast<std::size_t>(w));
  };
  if (&source == this && destY > srcY) {
    for (int r = h - 1; r >= 0; --r) copyRow(r);
  } else {
    for (int r = 0; r < h; ++r) copyRow(r);
  }
  return true;
}

bool ByteField::InsertAreaMasked(const ByteField& source, int destX, int destY, int srcX, int srcY,
                                 int w, int h, const ByteArray& mask, int mode) {
  if (mode < 0 || mode > 3) return false;
  if (!ClipInsertion(*this, source, destX, destY, srcX, srcY, &w, &h)) return false;
  const int sw = source.width;
  if (mask.IsEmpty() || static_cast<std::size_t>(mask.Length()) < MaskByteCount(sw, source.height))
    return false;
  // The source pixels are read from a copy when they come from this image,
  // so that none is read after it was overwritten.
  ByteField copy;
  const ByteField* from = &source;
  int fromX = srcX;
  int fromY = srcY;
  if (&source == this && mode < 2) {
    copy = Clip(srcX, srcY, w, h);
    if (copy.IsEmpty()) return false;
    from = &copy;
    fromX = fromY = 0;
  }
  const bool takeWhereSet = mode == 0 || mode == 2;
  const bool paintMasked = mode >= 2;
  const unsigned char* bits = mask.Data();
  for (int r = 0; r < h; ++r) {
    unsigned char* out = rows[destY + r] + destX;
    const unsigned char* in = from->rows[fromY + r] + fromX;
    const std::size_t rowBit =
        static_cast<std::size_t>(srcY + r) * static_cast<std::size_t>(sw) + srcX;
    for (int c = 0; c < w; ++c) {
      if (GetMaskBit(bits, static_cast<unsigned>(rowBit + c)) != takeWhereSet) continue;
      out[c] = paintMasked ? kMaskedIndex : in[c];
    }
  }
  return true;
}

bool ByteField::Rotate90Left() { return RotateQuarter(true); }
bool ByteField::Rotate90Right() { return RotateQuarter(false); }
bool ByteField::Rotate180() { return RotateHalf(); }
bool ByteField::MirrorHorizontal() { return MirrorRows(); }
bool ByteField::MirrorVertical() { return MirrorColumns(); }

bool ByteField::Resize(int factorX, int factorY, bool display) {
  if (IsEmpty() || factorX == 0 || factorY == 0 || (factorX < 0) != (factorY < 0)) return false;
  // In 64 bits: the products and |INT_MIN| must not wrap.
  const long long fx = factorX;
  const long long fy = factorY;
  ByteField resized;
  if (fx > 0) {
    const long long newW = fx * width;
    const long long newH = fy * height;
    if (!CheckNewImageSize(newW, newH)) return false;
    resized.Allocate(static_cast<int>(newW), static_cast<int>(newH), false);
    if (resized.IsEmpty()) return false;
    const int bx = static_cast<int>(fx);
    const int by = static_cast<int>(fy);
    for (int y = 0; y < height; ++y) {
      unsigned char* first = resized.rows[y * by];
      for (int x = 0; x < width; ++x)
        std::memset(first + static_cast<std::size_t>(x) * bx, rows[y][x],
                    static_cast<std::size_t>(bx));
      for (int i = 1; i < by; ++i)
        std::memcpy(resized.rows[y * by + i], first, static_cast<std::size_t>(newW));
    }
  } else {
    const long long bx = -fx;
    const long long by = -fy;
    const long long newW = width / bx;
    const long long newH = height / by;
    if (!CheckNewImageSize(newW, newH)) return false;
    resized.Allocate(static_cast<int>(newW), static_cast<int>(newH), false);
    if (resized.IsEmpty()) return false;
    const std::uint64_t count = static_cast<std::uint64_t>(bx * by);
    for (int ny = 0; ny < newH; ++ny) {
      for (int nx = 0; nx < newW; ++nx) {
        const int x0 = static_cast<int>(nx * bx);
        const int y0 = static_cast<int>(ny * by);
        std::uint64_t sum = 0;
        int special = -1;
        for (int y = y0; y < y0 + by && special < 0; ++y) {
          const unsigned char* row = rows[y] + x0;
          for (int x = 0; x < bx; ++x) {
            if (display && row[x] >= kFirstSpecialIndex) {
              special = row[x];
              break;
            }
            sum += row[x];
          }
        }
        resized.rows[ny][nx] =
            static_cast<unsigned char>(special >= 0 ? special : static_cast<int>(sum / count));
      }
    }
  }
  resized.format = std::move(format);
  TakeFrom(resized);
  return true;
}
