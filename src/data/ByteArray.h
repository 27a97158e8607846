// 8-bit arrays and the bit masks of fields.
//
// A mask of a width x height field is a ByteArray of exactly
// (width * height + 7) / 8 bytes; pixel (x, y) is bit i mod 8 (least
// significant first) of byte i / 8 with i = y * width + x, and a set bit
// marks a masked pixel. A mask does not know its field's size: every
// operation that needs the geometry takes it, and the owner keeps the mask
// the size of its field.
//
// Mask files (".msk", tag "ms"): the tag, the header " %d\n" with the number
// of mask bytes, then exactly that many bytes.
#pragma once

#include <cstdio>

#include "data/Bases.h"
#include "data/FileTypes.h"
#include "data/OwnedTypes.h"
#include "data/SmallArrays.h"

class ByteArray : public TypedArray<unsigned char, ByteArray> {
 public:
  using TypedArray::TypedArray;
  // Loads a mask file with Load.
  ByteArray(NewString* fileName, const char* folder) { Load(fileName, folder); }

  // A copy of the whole array; empty when this one is empty or memory is short.
  ByteArray Copy() const;

  // --- Mask files ----------------------------------------------------------
  // Opens the file through the checked open (the selector asks when the name
  // has no text; folder is its start hint) and reads it. When the file cannot
  // be opened the array is empty and the name stays; when it is not a mask
  // file or its body cannot be read the array is empty and the name loses
  // its text.
  bool Load(NewString* fileName, const char* folder);
  // Reads the header and the bytes after the tag; empty on any failure. A
  // header that promises more bytes than the file holds is refused before
  // anything is allocated.
  bool ReadMask(FILE* file);
  // False for a null file or an empty array, else WriteMask.
  bool Write(FILE* file) const;
  // The tag, the header and the bytes; true only when every step succeeded.
  bool WriteMask(FILE* file) const;

  // --- Mask operations -----------------------------------------------------
  // All of them refuse an empty mask.

  // The set bits in the rectangle (inclusive corners in any order) of a
  // width x height mask; -1 when the mask is shorter than that field's mask,
  // a corner is negative, or the rectangle reaches beyond the field.
  long long CountSetBits(int x0, int y0, int x1, int y1, int width, int height) const;
  // ORs the other mask into this one over this mask's length; false when the
  // other is shorter.
  bool Or(const ByteArray& other);
  // Inverts every bit (the unused bits of the last byte too).
  bool Invert();
  // Toggles / clears the bits of the rectangle (inclusive corners in any
  // order) of a mask with rows of width pixels; false when a corner is
  // negative, width < 1 or the rectangle's last pixel lies beyond the mask.
  bool InvertRect(int x0, int y0, int x1, int y1, int width);
  bool ClearRect(int x0, int y0, int x1, int y1, int width);
  // Make the mask point-symmetric about the field's centre, symmetric about
  // the horizontal centre line (row y pairs with row height-1-y) or about
  // the vertical centre line (column x pairs with width-1-x). Each pair of
  // pixels ends up equal: masked when either was (maskPriority) or only
  // when both were. False when the mask is shorter than the field's mask.
  bool SymmetrizeMask(int width, int height, bool maskPriority);
  bool MirrorMaskHorizontally(int width, int height, bool maskPriority);
  bool MirrorMaskVertically(int width, int height, bool maskPriority);
  // A new, clear newWidth x newHeight mask holding the set bits of the w x h
  // rectangle at (x, y) of this width x height mask, placed at (destX, destY)
  // and clipped to both masks. Empty when this mask is too short, a position
  // is negative or lies beyond its mask, or memory is short.
  ByteArray CopyRectToNewMask(int width, int height, int x, int y, int newWidth, int newHeight,
                              int destX, int destY, int w, int h) const;
  // True when the length is exactly the mask length of the field / size.
  bool FitsField(const BaseField& field) const;
  bool FitsSize(int width, int height) const;

 private:
  // Not empty and at least as long as the mask of a width x height field.
  bool FitsAtLeast(int width, int height) const;
};

// The mask length of a width x height field in 64 bits; 0 when a side is
// below 1.
unsigned long long MaskLength(long long width, long long height);

// The mask of an evaluation of width x height frames: the named mask file
// when fromFile (read like ByteArray::Load without a folder hint; a longer
// file is accepted), else a clear mask of the frames' size. Empty when the
// file cannot be read or is shorter than the frames' mask, when a side is
// below 1 or memory is short.
ByteArray FrameMask(bool fromFile, NewString* fileName, int width, int height);

// Opens the named mask file like ByteArray::Load and reads its tag and, when
// a length pointer is given, its header: the mask code 0x205 with *length
// set, or 0 (*length is first set to 0).
FileTypeCode ReadMaskFileInfo(const char* fileName, int* length);

// The save filter of a mask; null for an empty one.
const char* MaskSaveFilter(const ByteArray& mask);
