// 1D double data: profiles, projections, Abel data and rows cut from fields.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/Bases.h"
#include "data/FileTypes.h"
#include "data/OwnedTypes.h"
#include "data/SmallArrays.h"

class ProgressFrame;

class DoubleArray : public TypedArray<double, DoubleArray> {
 public:
  // Every constructor starts from an empty array of kind 0x88 with no format.
  DoubleArray() = default;
  // length values, set to 0.0 when zero; empty for an invalid length (the
  // length check writes its protocol line) or when memory is short.
  DoubleArray(int length, bool zero) : TypedArray(length, zero) {}
  // length values, each equal to value.
  DoubleArray(double value, int length) { Fill(value, length); }
  // Adopts the caller's buffer (allocated with array new) and nulls the
  // caller's pointer; an invalid length releases the buffer.
  DoubleArray(double*& block, int length) { Adopt(block, length); }
  // The numbers of a text (ParseText).
  explicit DoubleArray(const char* text);
  // Loads a 1D data file (Load).
  DoubleArray(NewString* fileName, const char* folder);
  DoubleArray(DoubleArray&& source) noexcept { TakeFrom(source); }
  DoubleArray& operator=(DoubleArray&& source) noexcept {
    TakeFrom(source);
    return *this;
  }

  // The move: takes data, length, kind and format; the source keeps its
  // kind and is left without data. Moving an array onto itself changes nothing.
  void TakeFrom(DoubleArray& source);

  static bool IsValidKind(std::uint32_t kind);
  // Stores code without its variant bits when that is a valid kind.
  bool SetKind(std::uint32_t code);
  std::uint32_t Kind() const { return kind; }

  const NewString& Format() const { return format; }
  // A fresh copy of the format: null becomes "", a format that is not one
  // safe double conversion becomes the default "%.6g".
  DoubleArray& SetFormat(const char* format);

  // --- Text and files ------------------------------------------------------
  // Replaces the contents by the numbers of a text: tokens between blanks,
  // line ends, tabs, ':' and ';', each converted with Atod (keywords,
  // products and quotients allowed). Empty for a null or empty text and for
  // a token longer than 499 characters.
  DoubleArray& ParseText(const char* text);

  // Writes the array in the variant of the code, tested in this order: 0x1
  // tagged binary, 0x2 tagged ASCII, 0x2000000 raw binary, 0x4000000 raw
  // ASCII (the only one that writes invalidText). False for a null file, an
  // empty array, a code of no known variant and at the first failed write.
  // A format that is not one safe double conversion is replaced by "%.6g".
  bool Write(FILE* file, FileTypeCode code, const char* format, char separator = ' ',
             const char* invalidText = nullptr) const;
  // Tag, header " %d\n", the doubles.
  bool WriteBinary(FILE* file) const;
  // Tag, header " %d %s\n" with the format, the values.
  bool WriteAscii(FILE* file, const char* format, char separator = ' ') const;
  // The doubles, byte-reversed when the save preference asks for it.
  bool WriteValues(FILE* file) const;
  // Each value printed with the format and followed by the separator; with
  // a non-empty invalidText, invalid values are written as that text.
  bool WriteAsciiValues(FILE* file, const char* format, char separator = ' ',
                        const char* invalidText = nullptr) const;
  // The projection record of tomographic input files: header " %d\n" and the
  // doubles.
  bool WriteRaw(FILE* file) const;

  // Loads a tagged 1D data file. An empty name asks with the file selector
  // (the chosen name is given back). A file that is not 1D data, or does
  // not read, clears the name (no text) and leaves the array empty. The
  // folder hint, when given, is where the selector starts.
  bool Load(NewString* fileName, const char* folder);
  // Identifies the tag at the start of the stream and reads a tagged 1D data
  // file of either variant; the array takes the file's kind. Empty on failure.
  bool ReadTagged(FILE* file);
  // Read the header and values of the two tagged variants after the tag;
  // empty on any failure. The format of an ASCII header is kept only when it
  // is one safe double conversion, otherwise "%.6g".
  bool ReadBinary(FILE* file);
  bool ReadAscii(FILE* file);
  // Reads a projection record (the kind becomes 0x8088); empty on failure.
  bool ReadRaw(FILE* file);

  // --- Backus-Gilbert Abel inversion (recon/BackusGilbert.cpp) --------------
  // The half profile D[first .. centre] of Abel integral data (kind 0x10088),
  // n = centre - first + 1 samples, lies on the lateral axis normalised to
  // the outer radius: sample j from the centre at y_j = j / (n - 1).

  // W_j = D[centre - j] times the width of cell j (1/(n-1), half that for
  // the centre and edge cells; 1 for n = 1), centre first, with this array's
  // kind and format. Empty for another kind or a range outside the array.
  DoubleArray AbelCellWeights(int first, int centre) const;
  // Called on the cell weights W (n >= 3 values): the coefficients q of the
  // estimate W.q of the distribution at the normalised radius R (0..1), for
  // the trade-off 0 <= tradeoff < 1 between resolution (0) and noise, with
  // data errors constant or, with relativeError, proportional to |W_j|.
  // u.q = 1, u the cell weights of a uniform distribution. Empty for refused
  // arguments or short memory, and when the system is not positive definite
  // (with choldc's protocol line).
  DoubleArray AbelBackusGilbertCoefficients(double R, double tradeoff, bool relativeError) const;
  // The reconstructed distribution at the radii i / (n - 1) in the unit of
  // the samples, edge to centre and mirrored: 2n - 1 values of kind 0x14088,
  // the centre at n - 1. Progress with elapsed and remaining time goes to
  // the caller's open window, which is finished at the end. Radii that were
  // not computed (after an abort) or had no estimate are invalid; the latter
  // are named in the protocol. Empty for a refused profile, range or
  // trade-off and for a single sample.
  DoubleArray AbelInversionBackusGilbert(int first, int centre, double tradeoff, bool relativeError,
                                         ProgressFrame** progress) const;

 protected:
  std::uint32_t kind = 0x88;
  NewString format;
};

// The code of a 1D data file (with its variant bit), 0 when it cannot be
// opened or is not 1D data. When length is given it receives the length from
// the header (0 on failure), and a bad header gives 0.
FileTypeCode ReadDoubleArrayFileInfo(const char* fileName, int* length);

// The file-selector filter for saving the array, by its kind; null for an
// empty array.
const char* Data1DSaveFilter(const DoubleArray& array);
