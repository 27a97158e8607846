/*
 * Reads, writes and edits bit masks stored as byte arrays, one bit per pixel in row order, least
 * significant bit first. The file-local helpers work with 64-bit bit indices, so y * width + x
 * cannot overflow int. Each geometric operation first checks, through MaskLength with FitsAtLeast
 * or through EditableRect, that every bit it will touch lies inside the array. Loading runs Load,
 * then a tag check, then ReadMask; writing runs Write, then WriteMask.
 */
#include "data/ByteArray.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "data/DataFileIO.h"
#include "data/NumericUtils.h"
#include "data/Services.h"

namespace {

using Bit = unsigned long long;

// Applies op(byte, mask) to the bits first..end-1 of a bit array, a whole
// byte at a time where the range covers one.
template <class Byte, class Op>
void ForBitRange(Byte* bits, Bit first, Bit end, Op op) {
  while (first < end) {
    // low is the range's first bit within the current byte; high is the exclusive end within that
    // byte, capped at 8.
    const unsigned low = static_cast<unsigned>(first & 7u);
    const unsigned high = static_cast<unsigned>(std::min<Bit>(8, low + (end - first)));
    // Example: first 5, end 19 gives masks 0xE0 (byte 0, bits 5..7), 0xFF (byte 1) and 0x07 (byte
    // 2, bits 16..18). Then first reaches 19 and the loop stops.
    const unsigned mask = ((1u << high) - 1u) & ~((1u << low) - 1u);
    op(bits[first >> 3], static_cast<unsigned char>(mask));
    first += high - low;
  }
}

int PopCount(unsigned value) { return __builtin_popcount(value); }

// Bit i is bit i mod 8 of byte i / 8, the layout the header describes.
bool GetBit(const unsigned char* bits, Bit i) { return (bits[i >> 3] >> (i & 7u)) & 1u; }
void PutBit(unsigned char* bits, Bit i, bool set) {
  const unsigned char m = static_cast<unsigned char>(1u << (i & 7u));
  if (set)
    bits[i >> 3] = static_cast<unsigned char>(bits[i >> 3] | m);
  else
    bits[i >> 3] = static_cast<unsigned char>(bits[i >> 3] & ~m);
}

// Both bits of a pair take one value: set when either was (mask priority) or
// only when both were (image priority).
void PairUp(unsigned char* bits, Bit p, Bit q, bool maskPriority) {
  const bool a = GetBit(bits, p);
  const bool b = GetBit(bits, q);
  // A pair that already agrees keeps its value, so calling this twice on one pair changes nothing.
  const bool value = maskPriority ? (a || b) : (a && b);
  PutBit(bits, p, value);
  PutBit(bits, q, value);
}

}  // namespace

unsigned long long MaskLength(long long width, long long height) {
  // A side below 1 gives 0, which callers treat as "no mask possible".
  if (width < 1 || height < 1) return 0;
  // Rounds up to whole bytes in 64 bits: a 10 x 3 field has 30 bits, so it needs (30 + 7) / 8 = 4
  // bytes.
  return (static_cast<Bit>(width) * static_cast<Bit>(height) + 7) / 8;
}

ByteArray FrameMask(bool fromFile, NewString* fileName, int width, int height) {
  const unsigned long long needed = MaskLength(width, height);
  ByteArray mask;
  if (needed == 0) return mask;
  if (fromFile)
    mask.Load(fileName, nullptr);
  else if (needed <= static_cast<unsigned long long>(std::numeric_limits<int>::max()))
    mask = ByteArray(static_cast<int>(needed), true);
  if (mask.IsOk() && static_cast<unsigned long long>(mask.Length()) >= needed) return mask;
  return ByteArray();
}

ByteArray ByteArray::Copy() const {
  ByteArray copy;
  if (IsEmpty()) return copy;
  copy.Allocate(length, false);
  // When allocation fails, the empty copy is returned unchanged.
  if (copy.IsOk()) std::memcpy(copy.data, data, static_cast<std::size_t>(length));
  return copy;
}

// --- Mask files --------------------------------------------------------------

bool ByteArray::Load(NewString* fileName, const char* folder) {
  // Resetting first leaves the array empty on every early return.
  Reset();
  if (!fileName) return false;
  FilePtr file(OpenFileCheck(nullptr, fileName, nullptr, MaskFileFilter(), "rb", folder));
  // When the open fails, the name keeps its text; only a wrong tag or an unreadable body clears
  // it.
  if (!file.Get()) return false;
  if (ThisFileReadId(file.Get()) != FileCode::Mask || !ReadMask(file.Get())) {
    Reset();
    *fileName = NewString();
    return false;
  }
  return true;
}

bool ByteArray::ReadMask(FILE* file) {
  Reset();
  int n = 0;
  if (!file || !ReadHeader1D(file, &n)) return false;
  const long long remaining = RemainingBytes(file);
  // A negative answer from RemainingBytes skips this check. Otherwise a header promising more
  // bytes than remain is refused before allocating.
  if (remaining >= 0 && remaining < n) return false;
  if (!Allocate(n, false).IsOk()) return false;
  // On a short read the partly filled array is dropped, so no half-read mask survives.
  if (!ReadItems(data, file, n)) {
    Reset();
    return false;
  }
  return true;
}

bool ByteArray::Write(FILE* file) const {
  if (!file || IsEmpty()) return false;
  return WriteMask(file);
}

bool ByteArray::WriteMask(FILE* file) const {
  if (!file || IsEmpty()) return false;
  // The fflush result is part of the answer, so a failure that shows up only when buffered data is
  // flushed still gives false.
  return ThisFileWriteId(file, FileCode::Mask) && WriteHeader(file, nullptr) &&
         WriteItems(data, file, length) && std::fflush(file) == 0;
}

FileTypeCode ReadMaskFileInfo(const char* fileName, int* length) {
  if (length) *length = 0;
  NewString name = NewString::CopyOrNull(fileName);
  FilePtr file(OpenFileCheck(nullptr, &name, nullptr, MaskFileFilter(), "rb", nullptr));
  if (!file.Get() || ThisFileReadId(file.Get()) != FileCode::Mask) return 0;
  // The header is read only when a length pointer is given. A failed read sets *length back to 0
  // and reports no mask.
  if (length && !ReadSizesAsLoaded(file.Get(), false, 1, length, nullptr, 1)) {
    *length = 0;
    return 0;
  }
  return FileCode::Mask;
}

const char* MaskSaveFilter(const ByteArray& mask) {
  return mask.IsEmpty() ? nullptr : MaskSaveFilterText();
}

// --- Mask operations ---------------------------------------------------------

long long ByteArray::CountSetBits(int x0, int y0, int x1, int y1, int width, int height) const {
  if (IsEmpty()) return -1;
  const Bit needed = MaskLength(width, height);
  // Checking against the field's mask length keeps every bit index of an in-field rectangle below
  // length * 8.
  if (needed == 0 || static_cast<Bit>(length) < needed) return -1;
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  if (x0 < 0 || y0 < 0 || x1 >= width || y1 >= height) return -1;
  long long count = 0;
  for (int y = y0; y <= y1; ++y) {
    const Bit row = static_cast<Bit>(y) * static_cast<Bit>(width);
    // The end is exclusive. Example: width 10, row 2, x 3..9 covers bits 23..29, which is bit 7 of
    // byte 2 and bits 0..5 of byte 3.
    ForBitRange(data, row + x0, row + x1 + 1,
                [&count](const unsigned char& byte, unsigned char mask) {
                  count += PopCount(byte & mask);
                });
  }
  return count;
}

bool ByteArray::Or(const ByteArray& other) {
  if (IsEmpty() || other.IsEmpty() || other.length < length) return false;
  // Only this mask's length is combined; any extra bytes of a longer other mask are ignored.
  for (int i = 0; i < length; ++i) data[i] = static_cast<unsigned char>(data[i] | other.data[i]);
  return true;
}

bool ByteArray::Invert() {
  if (IsEmpty()) return false;
  for (int i = 0; i < length; ++i) data[i] = static_cast<unsigned char>(~data[i]);
  return true;
}

namespace {

// The checks of the rectangle edits: corners sorted, none negative, rows
// of at least one pixel and the last pixel inside the mask.
bool EditableRect(int& x0, int& y0, int& x1, int& y1, int width, int length) {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  if (x0 < 0 || y0 < 0 || width < 1) return false;
  // With sorted corners, (x1, y1) has the highest bit index of the rectangle, so testing it alone
  // bounds every bit that is edited.
  const Bit last = static_cast<Bit>(y1) * static_cast<Bit>(width) + static_cast<Bit>(x1);
  return last < static_cast<Bit>(length) * 8;
}

}  // namespace

bool ByteArray::InvertRect(int x0, int y0, int x1, int y1, int width) {
  if (IsEmpty() || !EditableRect(x0, y0, x1, y1, width, length)) return false;
  for (int y = y0; y <= y1; ++y) {
    const Bit row = static_cast<Bit>(y) * static_cast<Bit>(width);
    ForBitRange(data, row + x0, row + x1 + 1, [](unsigned char& byte, unsigned char mask) {
      // XOR with the range mask toggles exactly the bits of that range.
      byte = static_cast<unsigned char>(byte ^ mask);
    });
  }
  return true;
}

bool ByteArray::ClearRect(int x0, int y0, int x1, int y1, int width) {
  if (IsEmpty() || !EditableRect(x0, y0, x1, y1, width, length)) return false;
  for (int y = y0; y <= y1; ++y) {
    const Bit row = static_cast<Bit>(y) * static_cast<Bit>(width);
    ForBitRange(data, row + x0, row + x1 + 1, [](unsigned char& byte, unsigned char mask) {
      byte = static_cast<unsigned char>(byte & ~mask);
    });
  }
  return true;
}

bool ByteArray::SymmetrizeMask(int width, int height, bool maskPriority) {
  if (!FitsAtLeast(width, height)) return false;
  const Bit w = static_cast<Bit>(width);
  const Bit h = static_cast<Bit>(height);
  for (Bit y = 0; y < h; ++y)
    for (Bit x = 0; x <= (w - 1) / 2; ++x)
      PairUp(data, y * w + x, (h - 1 - y) * w + (w - 1 - x), maskPriority);
  return true;
}

bool ByteArray::MirrorMaskHorizontally(int width, int height, bool maskPriority) {
  if (!FitsAtLeast(width, height)) return false;
  const Bit w = static_cast<Bit>(width);
  const Bit h = static_cast<Bit>(height);
  // Only the upper half of the rows is visited. With odd height the middle row pairs with itself
  // and stays unchanged.
  for (Bit y = 0; y < h / 2; ++y)
    for (Bit x = 0; x < w; ++x) PairUp(data, y * w + x, (h - 1 - y) * w + x, maskPriority);
  return true;
}

bool ByteArray::MirrorMaskVertically(int width, int height, bool maskPriority) {
  if (!FitsAtLeast(width, height)) return false;
  const Bit w = static_cast<Bit>(width);
  const Bit h = static_cast<Bit>(height);
  for (Bit y = 0; y < h; ++y)
    for (Bit x = 0; x < w / 2; ++x) PairUp(data, y * w + x, y * w + (w - 1 - x), maskPriority);
  return true;
}

ByteArray ByteArray::CopyRectToNewMask(int width, int height, int x, int y, int newWidth,
                                       int newHeight, int destX, int destY, int w, int h) const {
  ByteArray result;
  if (!FitsAtLeast(width, height)) return result;
  if (x < 0 || y < 0 || destX < 0 || destY < 0) return result;
  if (destX >= newWidth || destY >= newHeight || x >= width || y >= height) return result;
  const Bit newLength = MaskLength(newWidth, newHeight);
  // The length must fit the array's limit before the cast to int.
  if (newLength > static_cast<Bit>(kMaxArrayLength)) return result;
  if (!result.Allocate(static_cast<int>(newLength), true).IsOk()) return result;
  // Clipped to the source, then to the destination.
  long long cw = w;
  long long ch = h;
  // Example: width 10, x 8, w 5 clips cw to 2; with newWidth 6 and destX 5 it is clipped again to
  // 1.
  if (static_cast<long long>(x) + cw > width) cw = width - x;
  if (static_cast<long long>(y) + ch > height) ch = height - y;
  if (cw > newWidth - destX) cw = newWidth - destX;
  if (ch > newHeight - destY) ch = newHeight - destY;
  // A w or h of 0 or below skips the loops and leaves the new mask clear.
  for (long long r = 0; r < ch; ++r) {
    const Bit from = static_cast<Bit>(y + r) * static_cast<Bit>(width) + static_cast<Bit>(x);
    const Bit to =
        static_cast<Bit>(destY + r) * static_cast<Bit>(newWidth) + static_cast<Bit>(destX);
    for (Bit c = 0; c < static_cast<Bit>(cw); ++c)
      if (GetBit(data, from + c)) PutBit(result.data, to + c, true);
  }
  return result;
}

bool ByteArray::FitsField(const BaseField& field) const {
  return FitsSize(field.Width(), field.Height());
}

bool ByteArray::FitsSize(int width, int height) const {
  const Bit needed = MaskLength(width, height);
  // FitsSize requires an exact length; FitsAtLeast also accepts longer arrays.
  return !IsEmpty() && needed != 0 && static_cast<Bit>(length) == needed;
}

bool ByteArray::FitsAtLeast(int width, int height) const {
  const Bit needed = MaskLength(width, height);
  return !IsEmpty() && needed != 0 && static_cast<Bit>(length) >= needed;
}
