// 2D convolution kernels: the coefficients, a scale given as factor and
// divisor, the ".flt" kernel file and the 26 predefined kernels.
//
// A kernel is usable when it has coefficients and an odd width and height of
// at least 1; otherwise it is empty, and every operation on it does nothing
// (false, no text or an empty result). Wherever a size is given, an even
// size is raised by one and the added row or column holds 0.
//
// The ".flt" file is text: the tag "FL", the header " %d %d %.6g %.6g"
// (width, height, factor, divisor), then each row as a newline followed by
// " %.6g" per coefficient, with no newline after the last row.
#pragma once

#include <cstdio>

#include "data/OwnedTypes.h"
#include "data/SmallArrays.h"

// Limits of the sizes a kernel file may give, checked before anything is
// allocated: each side as read, and the coefficients of the raised size.
constexpr int kMaxKernelSide = 30000;
constexpr long long kMaxKernelCoefficients = 1LL << 22;

class FilterKernel {
 public:
  FilterKernel() = default;
  // A zero-filled kernel of the (odd-raised) size, factor and divisor 1.0;
  // empty when a size is below 1 or memory is short.
  FilterKernel(int width, int height);
  // The (odd-raised) size with the given factor and divisor; the width x
  // height integers are read row by row (values[row * width + column]).
  // Empty when values is null, a size is below 1 or memory is short.
  FilterKernel(const int* values, int width, int height, double factor, double divisor);
  // Loads a ".flt" file through the checked open (the selector asks when
  // the name has no text and leaves the chosen name in it). Empty when no
  // file is opened, its tag is not "FL" or its body cannot be read.
  explicit FilterKernel(NewString* fileName);
  FilterKernel(FilterKernel&& source) noexcept { TakeFrom(source); }
  FilterKernel& operator=(FilterKernel&& source) noexcept {
    TakeFrom(source);
    return *this;
  }
  FilterKernel(const FilterKernel&) = delete;
  FilterKernel& operator=(const FilterKernel&) = delete;
  ~FilterKernel() { Reset(); }

  // Frees the old coefficients, then as the (width, height) constructor.
  FilterKernel& Allocate(int width, int height);
  // Takes the caller's row-pointer matrix (out-pointer form) unchanged, with
  // factor and divisor 1.0, and nulls the caller's pointer; an unusable size
  // frees the matrix and leaves the kernel empty.
  FilterKernel& Adopt(double**& values, int width, int height);
  // Frees the coefficients; width and height 0; factor and divisor stay.
  void Reset();
  // The move: coefficients, size, factor and divisor; the source keeps its
  // factor and divisor.
  void TakeFrom(FilterKernel& source);
  // A deep copy; empty when this kernel is empty or memory is short.
  FilterKernel Copy() const;

  bool IsEmpty() const;
  bool IsOk() const { return !IsEmpty(); }

  int Width() const { return width; }
  int Height() const { return height; }
  double Factor() const { return factor; }
  double Divisor() const { return divisor; }
  // values[row][column]
  double** Values() const { return values; }
  double* operator[](int row) const { return values[row]; }

  // The coefficient printed with "%.6g"; no text outside the kernel.
  NewString GetValueText(int row, int column) const;
  bool SetAll(double value);
  // True when every coefficient is 1.0 (a neighbourhood mean up to the scale).
  bool IsUnit() const;
  // factor / divisor, or the factor alone when the divisor is 0.
  double GetScale() const;
  // Both values, a divisor of 0 reported as 1.0; false for a null pointer.
  bool GetFactors(double* factor, double* divisor) const;
  // Stores both; a divisor of 0 is stored as 1.0.
  bool SetFactors(double factor, double divisor);
  // "%.6g/%.6g" (factor/divisor) when the divisor is neither 0 nor 1, else
  // "%.6g" of the factor.
  NewString GetScaleText() const;
  // The factor is the number at the start of the text, the divisor the
  // number after the first '/' (1.0 without one, and for 0). False for a
  // null or empty text.
  bool SetScaleText(const char* text);
  // The coefficients row by row as 16-bit integers; empty when any of them
  // is not a whole number in -32768..32767 (the convolutions then work in
  // floating point) or memory is short.
  ShortArray GetShortValues() const;

  // False for a null file or an empty kernel, else WriteFile.
  bool Write(FILE* file) const;
  // Writes the ".flt" file; true only when every step succeeded.
  bool WriteFile(FILE* file) const;
  // Reads the body of a ".flt" file after its tag; the kernel is empty on
  // failure (a missing number or coefficient, a token that is no number, a
  // factor, divisor or coefficient that is not finite, sizes beyond the
  // limits or memory short); a partly read kernel is never kept.
  // A divisor of 0 is kept: it counts as no divisor.
  bool ReadFile(FILE* file);

 private:
  double** values = nullptr;
  int width = 0;
  int height = 0;
  double factor = 1.0;
  double divisor = 1.0;
};

// The unit kernel of a width x height neighbourhood mean: every coefficient
// 1.0, factor 1.0, divisor width x height. Empty for a refused size.
FilterKernel NeighbourhoodMeanKernel(int width, int height);
// A width x height window whose factor and divisor are both MaxMarker: the
// filters that take a kernel read it as their neighbourhood median.
FilterKernel NeighbourhoodMedianKernel(int width, int height);

// "Filter Kernel (*.flt)|*.flt"
const char* FilterKernelFilter();
// The same for a usable kernel; null when there is nothing to save.
const char* FilterKernelSaveFilter(const FilterKernel& kernel);

// The predefined kernels, in the order of the first 26 FilterKernelNames.
constexpr int kPredefinedFilterKernelCount = 26;
const FilterKernel* const* PredefinedFilterKernels();
// The kernel choice of the filter-kernel dialog: the 26 predefined kernels,
// "User Defined" and the six new kernels of 3x3 to 13x13 coefficients.
constexpr int kFilterKernelChoiceCount = 33;
extern const char* const FilterKernelNames[kFilterKernelChoiceCount];
