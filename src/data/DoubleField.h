// 2D double data: phase maps, phase modulo 2 pi, frequency data of the 2D
// FFT, tomographic reconstructions and general 2D data.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/Bases.h"
#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/FileTypes.h"
#include "data/OwnedTypes.h"
#include "data/TypedField.h"

class FilterKernel;
class IntField;
class ProgressFrame;
class TomoData;
struct Hooks;
struct HooksSpectralLineData;
struct SellmeierLinearResult;
struct SellmeierNonlinearResult;

class DoubleField : public TypedField<double, DoubleField> {
 public:
  // Every constructor starts from an empty field of kind Kind2DGeneral with no format.
  DoubleField() = default;
  // width x height values, 0.0 when zero; empty for invalid dimensions (the
  // dimension check writes its protocol line) or when memory is short.
  DoubleField(int width, int height, bool zero) { Allocate(width, height, zero); }
  DoubleField(double value, int width, int height) { Fill(value, width, height); }
  // Adopts the caller's row-pointer matrix and nulls the caller's pointer.
  DoubleField(double**& rows, int width, int height) { Adopt(rows, width, height); }
  // Loads a 2D data file (Load).
  DoubleField(NewString* fileName, const char* folder);
  DoubleField(DoubleField&& source) noexcept { TakeFrom(source); }
  DoubleField& operator=(DoubleField&& source) noexcept {
    TakeFrom(source);
    return *this;
  }

  // --- Storage (allocation, adoption and reset are shared by all fields) ---
  DoubleField& Fill(double value, int width, int height);
  // The move: takes rows, size, kind and format; the source keeps its kind.
  void TakeFrom(DoubleField& source);

  static bool IsValidKind(std::uint32_t kind);
  // Stores code without its variant bits when that is a valid kind.
  bool SetKind(std::uint32_t code);
  std::uint32_t Kind() const { return kind; }
  // A fresh copy of the format: null becomes "", a format that is not one
  // safe double conversion becomes the default "%.6g".
  DoubleField& SetFormat(const char* format);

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
  // The values along the discrete line between two pixels (kind Kind1DGeneral, a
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

  // --- Masks and value substitution ------------------------------------------
  // Rectangles are inclusive corners in any order (NormalizeRect); the
  // whole-field forms pass (0, 0, width-1, height-1). Every operation refuses
  // an empty field (an empty mask, or false) and leaves the field unchanged
  // when it refuses.

  // A mask of the field's size with the valid pixels of the rectangle set
  // that lie inside [low, high] (inside) or outside it (!inside). A marker
  // as a limit is the rectangle's minimum (low) or maximum (high); an
  // infinite limit is -/+DBL_MAX, or -/+pi for modulo 2 pi data; limits in
  // reverse order are exchanged. Empty when a limit is NaN (also a marker
  // over a rectangle without valid values) or memory is short.
  ByteArray MaskInterval(int x0, int y0, int x1, int y1, double low, double high,
                         bool inside) const;
  ByteArray MaskInterval(double low, double high, bool inside) const;
  // A mask of the field's size with the pixels of the rectangle set that are
  // +infinity, -infinity or NaN, as the flags select (denormals never).
  ByteArray MaskInvalidValues(int x0, int y0, int x1, int y1, bool plusInfinity, bool minusInfinity,
                              bool notANumber) const;
  ByteArray MaskInvalidValues(bool plusInfinity, bool minusInfinity, bool notANumber) const;
  // Writes value into every masked pixel; a marker is the minimum / maximum
  // of the whole field's valid values. False for a mask shorter than the
  // field's mask.
  bool SubstituteMaskedValues(const ByteArray& mask, double value);
  // Copies the rectangle (srcX, srcY, w, h) of source to (destX, destY),
  // cut to this field, invalid values too; kind and format stay. False when
  // the destination is no pixel or the rectangle is not inside source.
  bool InsertArea(const DoubleField& source, int destX, int destY, int srcX, int srcY, int w,
                  int h);
  // InsertArea, copying only the pixels whose bit in the source's mask is
  // set (mode 0) or clear (mode 1); any other mode copies nothing. False
  // also for a mask shorter than the source's mask.
  bool InsertAreaMasked(const DoubleField& source, int destX, int destY, int srcX, int srcY, int w,
                        int h, const ByteArray& mask, char mode);
  // The first min(width, length) values of the array into the row from
  // column 0; the rest of the row stays.
  bool SetRow(const DoubleArray& values, int row);
  // NaN becomes forNaN, +infinity forPlusInfinity and -infinity
  // forMinusInfinity in the rectangle; a marker among them is the
  // rectangle's minimum / maximum (invalid when it holds no valid value).
  bool SubstituteInvalidValues(double forPlusInfinity, double forMinusInfinity, double forNaN,
                               int x0, int y0, int x1, int y1);
  bool SubstituteInvalidValues(double forPlusInfinity, double forMinusInfinity, double forNaN);
  // The number format, or "%.6g" when none is set or it is empty.
  const char* GetFormat() const;

  // --- Statistics ---------------------------------------------------------------
  // Invalid values are skipped. Rectangles as above.

  // The first smallest (largest) valid value met row by row, its column and
  // row through x and y (either may be null; -1 when there is none).
  // InvalidValue (InvalidValuePositive for the maximum) for an empty field,
  // a refused rectangle or no valid value.
  double GetMinimum(int x0, int y0, int x1, int y1, int* x = nullptr, int* y = nullptr) const;
  double GetMinimum(int* x = nullptr, int* y = nullptr) const;
  double GetMaximum(int x0, int y0, int x1, int y1, int* x = nullptr, int* y = nullptr) const;
  double GetMaximum(int* x = nullptr, int* y = nullptr) const;
  // The same over the pixels whose mask bit is clear; the no-result value
  // also for a mask shorter than the field's mask.
  double GetMinimumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1, int* x = nullptr,
                            int* y = nullptr) const;
  double GetMaximumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1, int* x = nullptr,
                            int* y = nullptr) const;
  // True when the rectangle holds a value that is not valid; false for an
  // empty field or a refused rectangle.
  bool HasInvalidValues(int x0, int y0, int x1, int y1) const;
  bool HasInvalidValues() const;
  // The number of valid values in the rectangle; -1 for an empty field or a
  // refused rectangle.
  int CountValidValues(int x0, int y0, int x1, int y1) const;
  int CountValidValues() const;
  // The sum of the valid values in row-major order; InvalidValuePositive for
  // an empty field, a refused rectangle or no valid value.
  double GetSum(int x0, int y0, int x1, int y1) const;
  double GetSum() const;
  // The same over the pixels whose mask bit is clear; InvalidValuePositive
  // also for a mask shorter than the field's mask.
  double GetSumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1) const;
  // The sums of the valid values of every column (row) as Abel integral data
  // (kind Kind1DAbelIntegral) with the field's format; 0.0 where none is valid. Empty
  // for an empty field or frequency data.
  DoubleArray SumOfColumns() const;
  DoubleArray SumOfRows() const;

  // --- Arithmetic and derivatives -----------------------------------------------
  // In place; kind and format stay. Modulo 2 pi data keep their range: a
  // finite sum above pi (below -pi) is brought back into -pi..pi, by one
  // step of 2 pi where that is enough, else a constant too large for one
  // step is first reduced itself, so that no value is lost in the sum; a
  // product is not reduced.

  // Every value of the rectangle plus (times) value; a marker is the
  // rectangle's minimum / maximum. False, changing nothing, for a constant
  // that is no valid value (NaN, an infinity, a denormal), and for a marker
  // when the rectangle holds no valid value.
  bool AddConstant(double value, int x0, int y0, int x1, int y1);
  bool AddConstant(double value);
  bool MultiplyByConstant(double value, int x0, int y0, int x1, int y1);
  bool MultiplyByConstant(double value);
  // Value by value with a field of the same size (kinds are not compared);
  // invalid values propagate and division by zero gives infinity or NaN.
  // The difference of two modulo 2 pi fields is reduced into -pi..pi.
  bool Add(const DoubleField& other);
  bool Subtract(const DoubleField& other);
  bool Multiply(const DoubleField& other);
  bool Divide(const DoubleField& other);
  // Adds the 8-bit pixel values of an image of the same size.
  bool AddImage(const ByteField& image);
  // The derivative along x (y) in units of one pixel, general 2D data with
  // the field's format. Interior points divide the central difference by a
  // curvature term; the end points use the one-sided three-point formula.
  // Empty for an empty field, frequency data, or fewer than 3 columns (rows).
  DoubleField DifferentiateX() const;
  DoubleField DifferentiateY() const;

  // --- Editing ------------------------------------------------------------------
  // Status of RemoveFittedLinearTilt.
  enum TiltFitStatus : int {
    TiltFitNoMemory = -1,
    TiltFitOk = 0,
    TiltFitTooFewMasked = 1,   // fewer than 3 masked pixels
    TiltFitTooFewValid = 2,    // fewer than 3 masked pixels with valid values
    TiltFitCollinear = 3,      // exactly 3 usable pixels, on one line
    TiltFitNoPlane = 4,        // no plane fits (e.g. all pixels on one line)
    TiltFitUnusableInput = 5,  // empty field, frequency data or unusable mask
    TiltFitBadArea = 6,        // a corner of the area outside the field
  };
  // A copy with the plane through the values of three pixels subtracted
  // inside the area (inclusive corners in any order). Empty for an empty
  // field, frequency data, a pixel outside the field, three pixels on one
  // line, an invalid value at one of them, or a refused area.
  DoubleField RemoveLinearTilt(int x1, int y1, int x2, int y2, int x3, int y3, int areaX0,
                               int areaY0, int areaX1, int areaY1) const;
  DoubleField RemoveLinearTilt(int x1, int y1, int x2, int y2, int x3, int y3) const;
  // A copy with the least-squares plane through the valid masked pixels of
  // the whole field subtracted inside the area; *status (may be null) tells
  // why the result is empty. Writes the plane or the failure to the protocol.
  DoubleField RemoveFittedLinearTilt(const ByteArray& mask, int areaX0, int areaY0, int areaX1,
                                     int areaY1, int* status) const;
  DoubleField RemoveFittedLinearTilt(const ByteArray& mask, int* status) const;
  // Positive factors repeat every value into a factorX x factorY block;
  // negative ones replace each |factorX| x |factorY| block by its plain mean
  // (incomplete blocks at the right and bottom are dropped). False, with the
  // field unchanged, for frequency data, a zero factor, factors of different
  // signs, a new size outside 1..30000 or short memory.
  bool Resize(int factorX, int factorY);
  // Sets the rectangle (x, y, w, h) to value; a marker is the rectangle's
  // minimum / maximum (InvalidValue when it holds no valid value).
  bool SetValue(double value, int x, int y, int w, int h);
  bool SetValue(double value);
  // Every value v of the rectangle (invalid ones too) becomes function(v).
  bool ApplyFunction(double (*function)(double), int x0, int y0, int x1, int y1);
  bool ApplyFunction(double (*function)(double));
  // Every value of the rectangle becomes its absolute value.
  bool Modulus(int x0, int y0, int x1, int y1);
  bool Modulus();
  // The values of one row as general 1D data with a copy of the format;
  // empty for a row outside the field.
  DoubleArray GetRowData(int row) const;

  // --- Phase unwrapping, fringe orders and interferograms ------------------
  // (phase/UnwrapScan.cpp, phase/UnwrapOrders.cpp, phase/Dct.cpp,
  // data/Interferograms.cpp)
  // The scans on wrapped phase (kind Kind2DPhaseMod2Pi) write fringe orders into an
  // order image of the field's size; a set mask bit excludes a pixel. All
  // refuse (false, nothing touched) an empty field, another kind, an invalid
  // threshold, an order image of another size or a mask shorter than the
  // field's. The whole-field forms need the seed inside the field (the
  // spiral strictly inside); the rectangle forms need 0 <= x0 < x1 < width,
  // 0 <= y0 < y1 < height and the seed in the rectangle.
  bool Unwrap2DScan(ByteField& orders, const ByteArray& mask, int seedX, int seedY,
                    double threshold) const;
  bool UnwrapSpiralScan(ByteField& orders, const ByteArray& mask, int seedX, int seedY,
                        double threshold) const;
  bool Unwrap2DScanInRectangle(ByteField& orders, const ByteArray& mask, int seedX, int seedY,
                               int x0, int y0, int x1, int y1, unsigned char startOrder,
                               double threshold) const;
  bool UnwrapSpiralScanInRectangle(ByteField& orders, const ByteArray& mask, int seedX,
                                   int seedY, int x0, int y0, int x1, int y1,
                                   unsigned char startOrder, double threshold) const;
  // Fringe orders from each start point in turn (a point already reached is
  // skipped); every pixel given an order is added to the mask. Empty when a
  // start point lies outside the field (for the spiral: not strictly
  // inside), the list is not 2 wide, or any check above fails.
  ByteField ScanUnwrap(const IntField& startPoints, ByteArray& mask, double threshold,
                       bool spiral) const;
  // Wrapped phase plus 2 pi (order - 127) as phase (kind Kind2DPhase), invalid
  // where the order is 0 or 255; empty for another kind or size.
  DoubleField UnwrapWithStepFunction(const ByteField& orders) const;
  // The least-squares unwrapped phase (kind Kind2DPhase, up to a constant) of
  // wrapped phase whose sides are powers of two, at least 2.
  DoubleField UnwrapWithDct() const;
  // The 2D cosine transform F(u, v) = sum f(x, y) cos(pi u (x + 1/2) / W)
  // cos(pi v (y + 1/2) / H) in place, and its exact inverse; false (field
  // unchanged) unless both sides are powers of two of at least 2.
  bool Dct2D();
  bool InverseDct2D();
  // A fringe image of wrapped phase: trunc((low + high) / 2 + (high - low) /
  // 2 * sin(phase + offset)), 0 where the phase is invalid; empty unless 0 <=
  // low < high <= 255 and both doubles are valid (the first has no effect).
  ByteField InterferogramFromMod2Pi(int low, int high, double unused,
                                    double offsetDegrees) const;
  // A fringe image of phase (kind Kind2DPhase): trunc(127.5 (cos phase + 1) + 0.5);
  // invalid pixels get invalidGrey and their bit in invalidMask, which is
  // made anew.
  ByteField InterferogramFromPhase(unsigned char invalidGrey, ByteArray& invalidMask) const;
  // Phase (kind Kind2DPhase) re-wrapped into [-pi, pi] relative to the valid value
  // at (x, y), as kind Kind2DPhaseMod2Pi; invalid values stay.
  DoubleField Mod2PiFromPhase(int x, int y) const;

  // --- Residues and branch-cut unwrapping ------------------------------------
  // (phase/Residues.cpp, phase/BranchcutUnwrap.cpp, phase/MatchingCuts.cpp;
  // the kernels in phase/Residues.h and phase/Branchcuts.h)
  // The residues of wrapped phase (kind Kind2DPhaseMod2Pi) in the whole field or in a
  // rectangle (inclusive corners in any order, both inside): the invalid
  // values of the area are replaced by the substitute, the mask bits of its
  // pixels form its mask. False, the counts untouched, for another kind, a
  // mask that does not fit the field, a refused rectangle or short memory.
  bool CountResidues(const ByteArray& mask, double substitute, int* positive, int* negative,
                     int* border) const;
  bool CountResiduesInArea(int x0, int y0, int x1, int y1, const ByteArray& mask,
                           double substitute, int* positive, int* negative, int* border) const;
  // Branch-cut unwrapping of wrapped phase into phase (kind Kind2DPhase): residues
  // (invalid values replaced by the substitute for the search) are cut to
  // partners, then the phase is integrated by flood fill from the start
  // points (a PointList of (x, y) rows), each start point taking its start
  // phase. Cut pixels are unwrapped from their neighbours (unwrapCuts) or
  // left invalid; pixels no fill reaches, masked and invalid pixels are
  // invalid. On request the residue image and the cut mask are handed out.
  // Empty on failure, with the code of BranchcutError (phase/Branchcuts.h)
  // in *error; the statistics are written on success: the sum of the squared
  // cut lengths, the RMS cut length and that sum per valid result pixel.
  // Every output pointer may be null.
  //
  // Nearest neighbour: residues taken in ring order around the scan start
  // (which must lie in the field), each cut to its nearest partner.
  DoubleField UnwrapNearestNeighbourBranchcuts(
      const ByteArray& mask, const IntField& startPoints, int scanX, int scanY,
      const DoubleArray& startPhases, double substitute, double epsilon, bool unwrapCuts,
      bool wantResidues, bool wantCutMask, int* error, long long* sumSquares, double* rms,
      double* perValidPixel, ByteField* residueImage, ByteArray* cutMask) const;
  // Global minimum-cost matching of all residues and border pixels, after
  // the border pixels are reduced (mode 0: those among the first
  // `neighbours` candidates of each residue, 1: the nearest of each residue,
  // 2: all); a border pixel costs borderCost times the squared distance.
  // The progress window (already opened by the caller, may be null) shows
  // the assignment; an abort keeps the cuts assigned so far.
  DoubleField UnwrapMinimumCostMatchingBranchcuts(
      const ByteArray& mask, const IntField& startPoints, const DoubleArray& startPhases,
      int borderCost, int reductionMode, int neighbours, double substitute, double epsilon,
      bool unwrapCuts, bool wantResidues, bool wantCutMask, int* error, long long* sumSquares,
      double* rms, double* perValidPixel, ByteField* residueImage, ByteArray* cutMask,
      ProgressFrame** progress) const;
  // Local minimum-cost matching among each residue's `partners` nearest
  // candidates, accepting longer cuts sweep by sweep; an abort in the
  // progress window rejects the result (code 14).
  DoubleField UnwrapLocalMinimumCostMatchingBranchcuts(
      const ByteArray& mask, const IntField& startPoints, const DoubleArray& startPhases,
      int partners, int borderCost, double substitute, double epsilon, bool unwrapCuts,
      bool wantResidues, bool wantCutMask, int* error, long long* sumSquares, double* rms,
      double* perValidPixel, ByteField* residueImage, ByteArray* cutMask,
      ProgressFrame** progress) const;
  // --- Area filters: convolution, median-type, selective, trigonometric -----
  // Each filters the rectangle (x0, y0, w, h), or the whole field, and
  // returns a copy of the field with the filtered rectangle (empty when
  // refused or memory is short); the field itself is never changed. The
  // progress frame, when the caller has opened it, is updated after each row;
  // an abort delivers the rows filtered so far (the rest of the interior 0).
  // Frequency data (kind Kind2DFrequency) is refused by all of them.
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
  // Phase modulo 2 pi (kind Kind2DPhaseMod2Pi) only.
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
  // Smooths wrapped phase (kind Kind2DPhaseMod2Pi only) through its sine and cosine;
  // the result is the whole field, kind Kind2DPhaseMod2Pi, the rectangle filtered.
  DoubleField TrigonometricFilter(const FilterKernel& kernel, int x0, int y0, int w, int h,
                                  int iterations, bool flexible, int minValidNeighbours,
                                  bool keepInvalid, bool replaceInLastIteration,
                                  ProgressFrame** progress = nullptr) const;
  DoubleField TrigonometricFilter(const FilterKernel& kernel, int iterations, bool flexible,
                                  int minValidNeighbours, bool keepInvalid,
                                  bool replaceInLastIteration,
                                  ProgressFrame** progress = nullptr) const;

  // --- Projection data (recon/ProjectionData.cpp) -----------------------------
  // The projections of a square field of phase, tomographic reconstruction
  // or general 2D data as tomographic input titled "Reconstructed
  // Projections": nAngles projections of nSamples (odd, at most the width)
  // ray integrals over the central nSamples x nSamples block, named
  // "projection%04d.pjn", at the angles (radians) of the given array, or at
  // i 180 / nAngles degrees when it holds fewer than nAngles values. Empty
  // when refused, on abort or when memory is short; the field is unchanged.
  TomoData CalculateProjectionData(int nAngles, int nSamples, const DoubleArray& angles,
                                   ProgressFrame** progress = nullptr) const;

  // --- Display images of 2D data --------------------------------------------
  // Display images follow DisplayIndex: 0..251 the ramp, 252 below, 253 above
  // the range, 254 an invalid value (255, masked, is left to the window).
  // Every one is empty for an empty field or when memory is short.

  // The linear ramp over low..high: a marker is the minimum / maximum of the
  // valid values, an infinite limit the field's own extreme (-pi / pi for
  // modulo 2 pi data, whose values beyond -pi..pi count as out of range). An
  // unusable limit gives 254 everywhere, high < low the data's own range,
  // high = low the byte trunc(low) mod 256 (126 above 251) everywhere.
  ByteField ToDisplayImage(double low, double high) const;
  // The ramp over the range of a compressing function of the values, mode 1
  // sign(v) ln(1 + |v|), mode 2 sign(v) |v|^0.25; the centre pixel is left
  // out of the range. Other modes: the linear ramp over the full range.
  // Empty for frequency data.
  ByteField ToDisplayImageWithFunction(int mode) const;
  // The range of the display function over the valid values but the centre
  // pixel (column width / 2, row height / 2); either output may be null.
  // Nothing valid: min = DBL_MAX, max = -DBL_MAX; an empty field: invalid.
  void GetDisplayFunctionRange(int mode, double* min, double* max) const;
  // Frequency data through FrequencyDataToImage (mode, option), other data
  // through ToDisplayImage (low, high) for mode 0, else the display function.
  ByteField MakeDisplayImage(int mode, double low, double high, int option) const;
  // A plain greyscale image, low..high mapped onto 0..255 (markers: the
  // data's extremes; high < low: the data's range). Invalid values give 0;
  // unusable limits 0 everywhere; high = low the byte trunc(low) mod 256.
  ByteField ConvertToImage(double low, double high) const;

  // --- Display and components of frequency data -----------------------------
  // The layout is that of the forward FFT (phase/Fft.h). option 1 shows the
  // Nyquist row and column, any other value leaves them out: the centred
  // result is (width + 1) x (rows + 1) or (width - 1) x (rows - 1), rows being
  // the height of the transformed field, zero frequency at (W' / 2, H' / 2).

  // The range of the power re^2 + im^2 over the valid coefficients but the
  // zero frequency; mode 1 includes the Nyquist row and column. Nothing
  // valid: min = DBL_MAX, max = -DBL_MAX; an empty field: invalid values.
  void GetSpectrumRange(double* min, double* max, int mode) const;
  // The centred spectrum as a display image, scale mode 1 ln(1 + |F|), any
  // other |F|^0.25. Empty unless the field is frequency data of a layout
  // that a forward transform makes.
  ByteField FrequencyDataToImage(int scaleMode, int option) const;
  // The centred field of one component: 2 real, 3 imaginary, 4 phase (kind
  // modulo 2 pi), any other the magnitude. The left half holds conjugates.
  DoubleField GetFrequencyComponent(int component, int option) const;
  // One coefficient, its real part at (row, index) and its imaginary part
  // at (row, index + 1).
  double CoefficientMagnitude(int row, int index) const;
  double CoefficientPhase(int row, int index) const;
  double CoefficientReal(int row, int index) const;
  double CoefficientImaginary(int row, int index) const;

  // --- Forward and filtered back FFT ------------------------------------------
  // The frequency data of the field (kind Kind2DFrequency, the format copied); empty
  // for an empty field, frequency data, a side that is no power of two, a
  // width of 1, or frequency data taller than 30000 rows.
  DoubleField ForwardFft() const;
  // Back transforms of frequency data through a frequency mask (a set bit
  // removes its frequency; geometry in phase/FftOperations.h). Empty unless
  // this is frequency data of a size a forward transform makes and the mask
  // fits one of the two geometries; the symmetry of the mask is the caller's
  // check (CheckFrequencyMask). The filtered real field as a greyscale image
  // over its own range; min and max (either may be null) receive its extremes.
  ByteField FilteredBackFftToImage(const ByteArray& mask, double* min, double* max) const;
  // The filtered real field itself (kind Kind2DGeneral, the format copied); min and
  // max (either may be null) are set to 0 once the transform is accepted.
  DoubleField FilteredBackFftTo2DData(const ByteArray& mask, double* min, double* max) const;
  // The phase -pi..pi of the complex field that the frequencies passing the
  // mask make (kind modulo 2 pi, the format copied). An invalid-point mask
  // that is not OK comes back sized to the field and clear.
  DoubleField FilteredBackFftToMod2Pi(const ByteArray& mask, ByteArray& invalidPoints) const;

  // --- Spectral-line fits (recon/HooksFieldFits.cpp) --------------------------
  // The Hooks/Sellmeier fit of a row segment, x1..x2 in either order on row
  // y, with the line-centre set: each line's curve is looked up on row
  // y + yOffset (or a neighbouring row), and a crossing at column x lies at
  // x - xStart - xOffset in the segment. iterations, epsilon and
  // errorPropagation go to the line fits; degreeFlags[0..2] non-zero request
  // the degrees 1..3. The records are cleared first (InvalidValue, no
  // arrays) and hold the results of HooksSellmeierFit (recon/HooksFit.h).
  // False for an empty field, frequency data, an invalid set, a point
  // outside the field, no degree requested, or when the fit of a requested
  // degree failed.
  bool SellmeierLineFit(const Hooks& hooks, int x1, int x2, int y, int xOffset, int yOffset,
                        int iterations, double epsilon, bool errorPropagation,
                        const int degreeFlags[3], SellmeierLinearResult linear[3],
                        SellmeierNonlinearResult nonlinear[3]) const;
  // The same fit row by row over the rectangle (inclusive corners in any
  // order, NormalizeRect): results gets one element per spectral line, each
  // with one profile of the rectangle's height per degree holding the
  // nonlinear N f l of that row; a row whose fit of a degree failed, and a
  // degree not requested, hold InvalidValue. *failedRows (may be null)
  // receives the number of rows whose fit failed for a requested degree.
  // False, with results empty, when refused (as the line fit), when memory
  // is short or when no row could be fitted.
  bool SellmeierAreaFit(const Hooks& hooks, int x0, int y0, int x1, int y1, int xOffset,
                        int yOffset, int iterations, double epsilon, bool errorPropagation,
                        const int degreeFlags[3], txVector<HooksSpectralLineData>& results,
                        int* failedRows = nullptr) const;

  // --- Zero padding -------------------------------------------------------------
  // Centres the field in zeros of the next powers of two of max(width,
  // minWidth) x max(height, minHeight) (left and top margins rounded down);
  // kind and format stay. True without change when the field has that
  // power-of-two size already. False, the field unchanged, for an empty
  // field, frequency data (whose layout padding would destroy), a new side
  // beyond 30000 (with the dimension line) or short memory.
  bool ZeroPad(int minWidth, int minHeight);
  bool ZeroPad();

  // --- Complex fields (phase/Fresnel.cpp) -------------------------------------
  // This field read as a ComplexField (phase/Fft.h): W = width / 2 complex
  // columns. Empty for an empty field or an odd width.
  // atan2(imaginary, real) of every value, kind Kind2DPhaseMod2Pi.
  DoubleField ComplexPhase() const;
  // real^2 + imaginary^2 of every value, kind Kind2DGeneral.
  DoubleField ComplexIntensity() const;

  // --- Least squares (phase/Cholesky.cpp) -------------------------------------
  // A square field that is not frequency data is an n x n matrix, element
  // (i, j) in row i, column j; only its upper triangle is read.
  // The Cholesky factor in place (phase/Cholesky.h); false for an empty,
  // non-square or frequency field, and when the matrix is not positive
  // definite (with choldc's protocol line). The field is then no longer the
  // matrix, and after a false answer it must not be solved with.
  bool Choldc();
  // x with A x = b from the factor that Choldc left; empty unless the field
  // is square, not frequency data, and b holds n values.
  DoubleArray SolveWithFactor(const DoubleArray& b) const;
  // SolveWithFactor followed by ten passes of iterative refinement against
  // the undecomposed matrix a (n x n): the residual a x - b, summed in
  // extended precision, is solved with the factor and subtracted from x.
  DoubleArray LeastSquaresSolve(const DoubleField& a, const DoubleArray& b) const;

 protected:
  std::uint32_t kind = Kind2DGeneral;
};

// The code of a 2D data file (with its variant bit), 0 when it cannot be
// opened or is not 2D data. When width and height are given they receive the
// size from the header (0 on failure), and a bad header gives 0.
FileTypeCode ReadDoubleFieldFileInfo(const char* fileName, int* width, int* height);

// The file-selector filter for saving the field, by its kind; null for an
// empty field.
const char* Data2DSaveFilter(const DoubleField& field);
