// The image files besides the ByteField's own: BMP pictures (8-bit grey and
// colour, 24-bit colour), XPM pictures (read only), the recognised but
// unloadable 16-bit camera bitmaps, and the file information the file pool
// lists.
//
// The picture readers serve the colour picture windows as well as the image
// loader, so they hand back plain pixel rows: an owned row-pointer matrix made
// by tMatrix (free it with tFreeMatrix), one byte per pixel for grey and 8-bit
// colour pictures, three bytes (red, green, blue) per pixel for 24-bit colour.
#pragma once

#include <cstdio>

#include "data/FileTypes.h"
#include "data/Palette.h"

class ByteField;

// The sides of a picture that the readers accept, as for every field.
constexpr int kMaxPictureSide = kMaxFieldSide;

// ---- BMP -----------------------------------------------------------------------

// The 40-byte BMP info header and the 256 colour entries (blue, green, red,
// 0) of an 8-bit picture of width x rows, bottom-up, uncompressed, as the BMP
// writer stores them; all fields little-endian.
struct BitmapInfo {
  unsigned char header[40];
  unsigned char colours[256 * 4];
};
BitmapInfo MakeBitmapInfo(int width, int rows, const Palette& palette);

// Writes the image as an 8-bit BMP with the palette's colours: file header,
// info header, colour table, rows bottom-up padded to a multiple of 4 bytes.
// False for an image that is not OK or at the first failed write.
bool WriteBmpFile(FILE* file, const ByteField& image, const Palette& palette);

// Reads an uncompressed 8-bit or 24-bit BMP file (opened through the checked
// open on a copy of the name). The size outputs take the file's |width| and
// |height| first. An 8-bit file whose colour table is grey gives its grey
// levels with *grey set and the palette a copy of DefaultGreyPalette; one with
// colours gives the colour indices and its colour table (palette type 0). A
// 24-bit file gives red, green, blue rows with *grey cleared and the palette
// untouched. Null for any other depth or compression, a side outside
// 1..30000, a colour table or pixel rows that the file does not hold, or when
// memory is short; the grey flag and the palette are then unchanged.
unsigned char** ReadBmpFile(const char* fileName, int* width, int* height, bool* grey,
                            Palette* palette);
// The same for a stream that holds a BMP file from its start.
unsigned char** ReadBmpStream(FILE* file, int* width, int* height, bool* grey, Palette* palette);

// The file's code when it is an image that ByteField can read (grey 8-bit
// BMP, ITEX, "ig", "IG"), with its size when both outputs are given (they are
// 0 first); else 0. The file is opened through the checked open on a copy of
// the name, so a name without text makes it ask.
FileTypeCode ReadImageFileInfo(const char* fileName, int* width, int* height);

// The kind of a BMP file: 0x100011 an uncompressed 8-bit picture with a grey
// colour table, 0x100021 one with colours (both with their size), 0x100001
// any other BMP; the XPM and GIF codes unchanged; 0 for a file that is none
// of these or cannot be read. An 8-bit file gets its code only when
// ReadBmpFile reads it: a width of 1..30000 (negative is none), a height of
// 1..30000 either way up, the pixels right after the colour table and all
// of them there.
FileTypeCode ProbeBmpFile(const char* fileName, int* width, int* height);
// The same for a stream that holds a BMP file from its start.
FileTypeCode ProbeBmpStream(FILE* file, int* width, int* height);

// The kind of a 16-bit camera bitmap ("PC"): 0x30000001 with its size,
// 0x20000001 for an extended header, 0 for anything else. No loader accepts
// any of the three.
FileTypeCode ProbeB16File(const char* fileName, int* width, int* height);
FileTypeCode ProbeB16Stream(FILE* file, int* width, int* height);

// ---- XPM -----------------------------------------------------------------------

// Reads an XPM picture with libXpm. Every colour must be given as "c #rrggbb"
// or "c #rrrrggggbbbb" (of each four-digit group the first two digits
// count); a symbolic colour or "None" refuses the file. A picture of greys
// only gives grey-level rows with *grey set and the palette a copy of
// DefaultGreyPalette; any other gives red, green, blue rows with *grey cleared
// and the palette untouched. Null when the file is missing or no regular file,
// libXpm refuses it, a side lies outside 1..30000 or memory is short.
unsigned char** ReadXpmFile(const char* fileName, int* width, int* height, bool* grey,
                            Palette* palette);

// File-selector filters of the colour pictures.
const char* GraphicFormatsFilter();
const char* PaletteBitmapFilter();
// The image save filter; null for an empty image.
const char* ImageSaveFilter(const ByteField& image);
