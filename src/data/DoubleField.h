// 2D double data: phase maps, phase modulo 2 pi, frequency data of the 2D
// FFT, tomographic reconstructions and general 2D data.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/Bases.h"
#include "data/DoubleArray.h"
#include "data/FileTypes.h"
#include "data/OwnedTypes.h"

class FilterKernel;
class ProgressFrame;

class DoubleField : public BaseField {
 public:
  // Every constructor starts from an empty field of kind 0x48 with no format.
  DoubleField() = default;
  // width x height values, 0.0 when zero; empty for invalid dimensions (the
  // dimension check writes its protocol line) or when memory is short.
  DoubleField(int width, int height, bool zero);
  DoubleField(double value, int width, int height);
  // Adopts the caller's row-pointer matrix and nulls the caller's pointer.
  DoubleField(double**& rows, int width, int height);
  // Loads a 2D data file (Load).
  DoubleField(NewString* fileName, const char* folder);
  DoubleField(DoubleField&& source) noexcept { TakeFrom(source); }
  DoubleField& operator=(DoubleField&& source) noexcept {
    TakeFrom(source);
    return *this;
  }
  DoubleField(const DoubleField&) = delete;
  DoubleField& operator=(const DoubleField&) = delete;
  ~DoubleField() override { Reset(); }

  // --- Storage -------------------------------------------------------------
  bool IsOk() const override { return !IsEmpty(); }
  // No rows, or the dimension check fails.
  bool IsEmpty() const { return rows == nullptr || !CheckDimensions(); }
  DoubleField& Allocate(int width, int height, bool zero);
  DoubleField& Fill(double value, int width, int height);
  DoubleField& Adopt(double**& rows, int width, int height);
  // Releases the rows; width and height 0; kind and format stay.
  void Reset();
  // The move: takes rows, size, kind and format; the source keeps its kind.
  void TakeFrom(DoubleField& source);

  static bool IsValidKind(std::uint32_t kind);
  // Stores code without its variant bits when that is a valid kind.
  bool SetKind(std::uint32_t code);
  std::uint32_t Kind() const { return kind; }
  // A fresh copy of the format: null becomes "", a format that is not one
  // safe double conversion becomes the default "%.6g".
  DoubleField& SetFormat(const char* format);
  const NewString& Format() const { return format; }

  double** Rows() const { return rows; }
  double* operator[](int y) const { return rows[y]; }

  // --- Results -------------------------------------------------------------
  // A deep copy (values, kind, format); empty when this field is not OK.
  DoubleField Copy() const;
  // A copy of the w x h rectangle at (x, y); empty when it is not inside.
  DoubleField Clip(int x, int y, int w, int h) const;
  // copy false: moves this field out (this field is left empty); copy true:
  // a deep copy.
  DoubleField ToResult(bool copy);

  // --- Geometry and profiles -----------------------------------------------
  bool Rotate90Left();
  bool Rotate90Right();
  bool Rotate180();
  // Rows exchanged top to bottom.
  bool MirrorHorizontal();
  // Columns exchanged left to right.
  bool MirrorVertical();
  // The values along the discrete line between two pixels (kind 0x88, a
  // copy of the field's format); empty for a line end outside the field.
  DoubleArray GetLineData(int x1, int y1, int x2, int y2) const override;

  // --- Files ---------------------------------------------------------------
  // Writes the field in the variant of the code, tested in this order: 0x1
  // tagged binary, 0x2 tagged ASCII, 0x2000000 raw binary, 0x4000000 raw
  // ASCII (the only one that writes invalidText); any other code writes
  // "\n id error" to the protocol. False for a null file, an empty field and
  // at the first failed write. A format that is not one safe double
  // conversion is replaced by "%.6g".
  bool Write(FILE* file, FileTypeCode code, const char* format, char separator = ' ',
             const char* invalidText = nullptr) const;
  // Tag, header " %d %d\n", the doubles row by row.
  bool WriteBinary(FILE* file) const;
  // The width x height doubles, byte-reversed when the save preference asks.
  bool WriteBinaryData(FILE* file) const;
  // Tag, header " %d %d %s\n" with the format, the value rows.
  bool WriteAscii(FILE* file, const char* format, char separator = ' ') const;
  // The value rows (data/ValueRows.h); with a non-empty invalidText, invalid
  // values are written as that text.
  bool WriteAsciiValues(FILE* file, const char* format, char separator = ' ',
                        const char* invalidText = nullptr) const;

  // Loads a tagged 2D data file. An empty name asks with the file selector
  // (the chosen name is given back). A file that is not 2D data, or does
  // not read, clears the name (no text) and leaves the field empty. The
  // folder hint, when given, is where the selector starts.
  bool Load(NewString* fileName, const char* folder);
  // Identifies the tag at the start of the stream and reads a tagged 2D data
  // file of either variant; the field takes the file's kind. Empty on failure.
  bool ReadTagged(FILE* file);
  // Read the header and values of the two tagged variants after the tag;
  // empty on any failure. The values of an ASCII file are read in row-major
  // order whatever their line layout; the format of its header is kept only
  // when it is one safe double conversion, otherwise "%.6g".
  bool ReadBinary(FILE* file);
  bool ReadAscii(FILE* file);

  // --- Area filters: convolution, median-type, selective, trigonometric -----
  // Each filters the rectangle (x0, y0, w, h), or the whole field, and
  // returns a copy of the field with the filtered rectangle (empty when
  // refused or memory is short); the field itself is never changed. The
  // progress frame, when the caller has opened it, is updated after each row;
  // an abort delivers the rows filtered so far (the rest of the interior 0).
  // Frequency data (kind 0x2048) is refused by all of them.
  DoubleField ConvolutionFilter(const FilterKernel& kernel, int x0, int y0, int w, int h,
                                int offset, bool useAbsoluteSum, int repeat,
                                ProgressFrame** progress = nullptr) const;
  DoubleField ConvolutionFilter(const FilterKernel& kernel, int offset, bool useAbsoluteSum,
                                int repeat, ProgressFrame** progress = nullptr) const;
  DoubleField FlexibleConvolutionFilter(const FilterKernel& kernel, int x0, int y0, int w, int h,
                                        int offset, bool useAbsoluteSum, int repeat,
                                        bool keepInvalid, int minValidNeighbours,
                                        ProgressFrame** progress = nullptr) const;
  DoubleField FlexibleConvolutionFilter(const FilterKernel& kernel, int offset,
                                        bool useAbsoluteSum, int repeat, bool keepInvalid,
                                        int minValidNeighbours,
                                        ProgressFrame** progress = nullptr) const;
  DoubleField MedianFilter(int kw, int kh, int x0, int y0, int w, int h, int repeat,
                           ProgressFrame** progress = nullptr) const;
  DoubleField MedianFilter(int kw, int kh, int repeat, ProgressFrame** progress = nullptr) const;
  DoubleField FlexibleMedianFilter(int kw, int kh, int x0, int y0, int w, int h, int repeat,
                                   bool keepInvalid, int minValidNeighbours,
                                   ProgressFrame** progress = nullptr) const;
  DoubleField FlexibleMedianFilter(int kw, int kh, int repeat, bool keepInvalid,
                                   int minValidNeighbours,
                                   ProgressFrame** progress = nullptr) const;
  DoubleField SelectiveMedianFilter(int size, int x0, int y0, int w, int h, double limit,
                                    bool relativeLimit, int repeat,
                                    ProgressFrame** progress = nullptr) const;
  DoubleField SelectiveMedianFilter(int size, double limit, bool relativeLimit, int repeat,
                                    ProgressFrame** progress = nullptr) const;
  // Phase modulo 2 pi (kind 0x1048) only.
  DoubleField AdaptiveMedianFilter(int size, int x0, int y0, int w, int h, double centreWidth,
                                   double beta, double gamma, int minValidData,
                                   double requiredDeviation, int repeat,
                                   ProgressFrame** progress = nullptr) const;
  DoubleField AdaptiveMedianFilter(int size, double centreWidth, double beta, double gamma,
                                   int minValidData, double requiredDeviation, int repeat,
                                   ProgressFrame** progress = nullptr) const;
  DoubleField SelectiveSmoothingFilter(int size, int x0, int y0, int w, int h, double limit,
                                       bool relativeLimit, bool strict,
                                       ProgressFrame** progress = nullptr) const;
  DoubleField SelectiveSmoothingFilter(int size, double limit, bool relativeLimit, bool strict,
                                       ProgressFrame** progress = nullptr) const;
  // Only the kernel's width and height are used. Writes "\n Kernel error"
  // for an empty kernel and "\n Input Check Error" for other refused input.
  DoubleField SubstituteInvalidByNeighbourhoodMean(const FilterKernel& kernel, int x0, int y0,
                                                   int w, int h, int iterations,
                                                   int minValidNeighbours,
                                                   ProgressFrame** progress = nullptr) const;
  DoubleField SubstituteInvalidByNeighbourhoodMean(const FilterKernel& kernel, int iterations,
                                                   int minValidNeighbours,
                                                   ProgressFrame** progress = nullptr) const;
  DoubleField SubstituteInvalidByNeighbourhoodMedian(int kw, int kh, int x0, int y0, int w, int h,
                                                     int iterations, int minValidNeighbours,
                                                     ProgressFrame** progress = nullptr) const;
  DoubleField SubstituteInvalidByNeighbourhoodMedian(int kw, int kh, int iterations,
                                                     int minValidNeighbours,
                                                     ProgressFrame** progress = nullptr) const;
  // Smooths wrapped phase (kind 0x1048 only) through its sine and cosine;
  // the result is the whole field, kind 0x1048, the rectangle filtered.
  DoubleField TrigonometricFilter(const FilterKernel& kernel, int x0, int y0, int w, int h,
                                  int iterations, bool flexible, int minValidNeighbours,
                                  bool keepInvalid, bool replaceInLastIteration,
                                  ProgressFrame** progress = nullptr) const;
  DoubleField TrigonometricFilter(const FilterKernel& kernel, int iterations, bool flexible,
                                  int minValidNeighbours, bool keepInvalid,
                                  bool replaceInLastIteration,
                                  ProgressFrame** progress = nullptr) const;

 protected:
  double** rows = nullptr;
  std::uint32_t kind = 0x48;
  NewString format;
};

// The code of a 2D data file (with its variant bit), 0 when it cannot be
// opened or is not 2D data. When width and height are given they receive the
// size from the header (0 on failure), and a bad header gives 0.
FileTypeCode ReadDoubleFieldFileInfo(const char* fileName, int* width, int* height);

// The file-selector filter for saving the field, by its kind; null for an
// empty field.
const char* Data2DSaveFilter(const DoubleField& field);
