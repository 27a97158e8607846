// 1D double data: profiles, projections, Abel data and rows cut from fields.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/Bases.h"
#include "data/FileTypes.h"
#include "data/OwnedTypes.h"
#include "data/SmallArrays.h"

class DoubleField;
class ProgressFrame;

class DoubleArray : public TypedArray<double, DoubleArray> {
 public:
  // Every constructor starts from an empty array of kind Kind1DGeneral with no format.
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

  // The number format, or "%.6g" when none is set or it is empty.
  const char* GetFormat() const;

  // --- Copies and ranges ---------------------------------------------------
  // Operations that make a new array return it by value with this array's
  // kind and format (unless said otherwise); empty means refused or short
  // memory. Ranges are inclusive index pairs.

  // A deep copy; empty when this array is empty.
  DoubleArray Copy() const;
  // copy true: a deep copy; copy false: this array itself, moved out (this
  // array is left empty).
  DoubleArray ToResult(bool copy);
  // Values first..last; needs 0 <= first <= last < length.
  DoubleArray Clip(int first, int last) const;
  // A profile of last - first + 1 values holding this one at offset -first
  // (values 0..min(length - 1, last)), every other value
  // InvalidValuePositive; needs first <= 0 and last >= first.
  DoubleArray ExtendToRange(int first, int last) const;
  // Copies count values of source from sourceStart into this array from
  // destStart, count cut to what fits from destStart. False (nothing copied)
  // for an empty array, destStart outside this array, a negative count, or
  // a source range outside source.
  bool CopyRange(int destStart, const DoubleArray& source, int sourceStart, int count);
  // factor > 0: every value repeated factor times; factor < 0: every |factor|
  // values replaced by their plain mean (a remainder at the end dropped).
  // False, with the array unchanged, for factor 0, a new length outside
  // 1..900000032 (checked in 64 bits before anything is allocated; the
  // length line goes to the protocol) or short memory.
  bool StretchByFactor(int factor);

  // --- Statistics (invalid values skipped) ---------------------------------
  // InvalidValue when there is no valid value (also for an empty array).
  double GetMinimum() const;
  double GetMaximum() const;
  // InvalidValue when no value is valid, InvalidValuePositive when empty.
  double GetSum() const;
  // The sum of products over all values (invalid ones included), summed in
  // extended precision; InvalidValuePositive for an empty array or
  // different lengths.
  double ScalarProduct(const DoubleArray& other) const;
  // sum i |v_i| / sum |v_i| over first..last and the valid |v_i|; MinMarker
  // unless 0 <= first < last < length (recon/ProfileOperations.cpp).
  double CentreOfGravity(int first, int last) const;

  // --- Value edits (in place; false, with nothing changed, when refused) ---
  // MinMarker / MaxMarker as a value stand for the minimum / maximum of the
  // valid values, found before anything changes.

  // Every value v (invalid ones too) becomes f(v).
  bool Apply(double (*f)(double));
  // Every value becomes value (an invalid value is taken as it is).
  bool SetAll(double value);
  // NaN becomes forNaN, +infinity forPlusInf, -infinity forMinusInf;
  // finite values (denormals too) stay.
  bool SubstituteInvalidValues(double forPlusInf, double forMinusInf, double forNaN);
  // False for a constant that is not valid (a marker over no valid value
  // included).
  bool AddConstant(double c);
  bool MultiplyByConstant(double c);
  // Value by value with an array of the same length (this - other for
  // Subtract); invalid values propagate.
  bool Add(const DoubleArray& other);
  bool Subtract(const DoubleArray& other);
  // The values in reverse order (recon/ProfileOperations.cpp).
  bool Mirror();

  // --- Profile operations ----------------------------------------------------
  // The derivative in units of one sample (data/Derivatives.h), general 1D
  // data; needs at least three values.
  DoubleArray Differentiate() const;
  // The rest are in recon/ProfileOperations.cpp, on the kernels of
  // recon/ProfileKernels.h.
  // Piecewise-cubic resampling to newLength values; needs at least four
  // values and newLength > 0.
  DoubleArray ResampleSpline(int newLength) const;
  // The natural spline through the valid values at newLength points; with
  // keepInvalid the points that stand for invalid inputs stay invalid.
  // Needs two valid values and newLength > 0.
  DoubleArray Rescale(int newLength, bool keepInvalid) const;
  // Values first..last less the line through their end values; needs
  // 0 <= first < last < length.
  DoubleArray RemoveLinearTilt(int first, int last) const;
  // The whole profile less the least-squares line y = a + b x through the
  // valid values outside first..last - 1 (first and last value set to 0);
  // needs 0 <= first < last <= length and two valid values outside. The
  // line and its standard errors go through the pointers (any may be null).
  DoubleArray RemoveFittedLinearTilt(int first, int last, double* a, double* sigmaA, double* b,
                                     double* sigmaB) const;
  // The left side first..centre mirrored about centre (2 (centre - first)
  // + 1 values); needs 0 <= first < centre < length.
  DoubleArray LeftSideOnly(int first, int centre) const;
  // The right side centre..last mirrored; needs 0 <= centre < last < length.
  DoubleArray RightSideOnly(int centre, int last) const;
  // Each left value averaged with its mirror partner where that lies within
  // last; needs 0 <= first < centre < last < length.
  DoubleArray AverageLeftAndRight(int first, int centre, int last) const;

  // --- Other results -----------------------------------------------------------
  // The display levels 0..levels of the values over low..high (a marker or
  // an invalid limit is the data's minimum / maximum; reversed limits give
  // the data's range; equal limits give (levels + 1) / 2 everywhere); NaN
  // maps to levels. Empty for an empty array or levels < 1.
  IntArray ScaleToLevels(int levels, double low, double high) const;
  // The mean of the profiles, profile i shifted right by offsets[i] >= 0:
  // at each position the mean of the valid values there, InvalidValuePositive
  // where there is none; Abel integral data. Empty for no profile, an empty
  // profile, fewer offsets than profiles or a negative offset.
  static DoubleArray AverageShifted(const txVector<DoubleArray>& profiles,
                                    const txVector<int>& offsets);
  // A (2 D + 1)^2 field, D = last - first, general 2D data: value last - r
  // drawn as the ring of radius r about the centre pixel, r = 0..D, the
  // corners beyond D left 0. Needs 0 <= first <= last < length.
  DoubleField RotateToField(int first, int last) const;
  // Every value printed with the format (one safe double conversion, else
  // "%.6g") and followed by "\r\n"; an empty text for an empty array.
  NewString FormatAsText(const char* format) const;

  // --- Abel inversion (recon/) -------------------------------------------------
  // The profile is Abel integral data (kind Kind1DAbelIntegral); the values first
  // (the edge) .. centre are inverted, 0 <= first < centre < length. Each
  // result is the radial distribution as a symmetric profile of
  // 2 (centre - first) + 1 values (Abel reconstruction, the profile's
  // format); integral and deviation receive its forward transform and the
  // input less that transform (Abel integral data). A progress frame that
  // the caller opened is updated (an abort ends the search early, with a
  // complete result for the best run so far) and finished. Empty when
  // refused; the out values are then left as they were.

  // Piecewise cubic onion peeling (recon/AbelFInterpolation.cpp) for every
  // number of pieces minPieces..maxPieces (2 <= minPieces <= maxPieces <=
  // centre - first); the number with the smallest chi wins (the smaller on
  // equal chi).
  DoubleArray AbelInversionFInterpolation(int first, int centre, int minPieces, int maxPieces,
                                          ProgressFrame** progress, DoubleArray& integral,
                                          DoubleArray& deviation, int* bestPieces, double* chi,
                                          double* curvature) const;
  // Cosine series of the orders lo..hi (recon/AbelFourier.cpp), 0 <=
  // minOrder <= maxOrder <= 40: with search every range inside the bounds is
  // tried and the smallest chi wins, without it the range minOrder..maxOrder
  // is fitted once.
  DoubleArray AbelInversionFourierMethod(int first, int centre, int minOrder, int maxOrder,
                                         bool search, ProgressFrame** progress,
                                         DoubleArray& integral, DoubleArray& deviation,
                                         int* bestMin, int* bestMax, double* chi,
                                         double* curvature) const;
  // Both methods over the maximum orders 1..maxOrder (0..40) and the piece
  // counts 2..maxPieces (<= centre - first), every pair of results compared
  // and the best nine listed in the protocol (recon/AbelAnalysis.cpp). False
  // for a refused call.
  bool AbelInversionAnalysis(int first, int centre, int maxOrder, int maxPieces,
                             DoubleField& fourierResults, DoubleField& pieceResults,
                             DoubleArray& fourierChi, DoubleArray& pieceChi,
                             DoubleArray& fourierCurvature, DoubleArray& pieceCurvature,
                             DoubleArray& fourierChange, DoubleArray& pieceChange,
                             DoubleField& deviations, ProgressFrame** progress) const;

  // Backus-Gilbert (recon/BackusGilbert.cpp): the half profile
  // D[first .. centre], n = centre - first + 1 samples, lies on the lateral
  // axis normalised to the outer radius, sample j from the centre at
  // y_j = j / (n - 1).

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
  // the samples, edge to centre and mirrored: 2n - 1 values of kind Kind1DAbelReconstruction,
  // the centre at n - 1, without a format. Progress with elapsed and
  // remaining time goes to the caller's open window, which is finished at
  // the end. Radii that were not computed (after an abort) or had no
  // estimate are invalid; the latter are named in the protocol. Empty for a
  // refused profile, range or trade-off and for a single sample.
  DoubleArray AbelInversionBackusGilbert(int first, int centre, double tradeoff, bool relativeError,
                                         ProgressFrame** progress) const;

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
  // Reads a projection record (the kind becomes Kind1DProjection); empty on failure.
  bool ReadRaw(FILE* file);
  // Passes over a projection record exactly as ReadRaw reads it, without
  // keeping its values: true, with its length, where ReadRaw would read it
  // (short of memory), the stream then after the record.
  static bool SkipRaw(FILE* file, int* length);

 protected:
  std::uint32_t kind = Kind1DGeneral;
  NewString format;
};

// The code of a 1D data file (with its variant bit), 0 when it cannot be
// opened or is not 1D data. When length is given it receives the length from
// the header (0 on failure), and a bad header gives 0.
FileTypeCode ReadDoubleArrayFileInfo(const char* fileName, int* length);

// The file-selector filter for saving the array, by its kind; null for an
// empty array.
const char* Data1DSaveFilter(const DoubleArray& array);
