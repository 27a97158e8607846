// The 8-bit image: camera frames, interferograms and the display images of
// every 2D data window. Pixel (x, y) is byte x of row y, row 0 at the top;
// the rows lie in one contiguous block.
#pragma once

#include <cstdio>

#include "data/Bases.h"
#include "data/DoubleArray.h"
#include "data/FileTypes.h"
#include "data/OwnedTypes.h"
#include "data/TypedField.h"

class ByteArray;
class DoubleField;
class FilterKernel;
class IntField;
class ProgressFrame;

// The meaning of the pixel values of a display image: 0..251 the grey ramp
// of the display range (251 also for a value equal to the upper limit), then
// four special cases, each with its own palette entry.
enum DisplayIndex : unsigned char {
  DisplayRampTop = 251,
  DisplayBelowRange = 252,
  DisplayAboveRange = 253,
  DisplayInvalid = 254,
  DisplayMasked = 255,
};

class ByteField : public TypedField<unsigned char, ByteField> {
 public:
  ByteField() = default;
  // width x height pixels, all 0 when zero; empty when the size fails the
  // dimension check (which writes its protocol line) or memory runs out.
  ByteField(int width, int height, bool zero) { Allocate(width, height, zero); }
  // Adopts a row-pointer matrix made by tMatrix and nulls the caller's pointer.
  ByteField(unsigned char**& rows, int width, int height) { Adopt(rows, width, height); }
  // Loads an image file with Load.
  explicit ByteField(NewString& fileName, const char* folderHint = nullptr) {
    Load(fileName, folderHint);
  }
  ByteField(ByteField&& source) noexcept { TakeFrom(source); }
  ByteField& operator=(ByteField&& source) noexcept {
    TakeFrom(source);
    return *this;
  }

  // --- Storage (allocation, adoption and reset are shared by all fields) ---
  // The move: takes rows, size and format; the source is left empty.
  void TakeFrom(ByteField& source) { TakeStorage(source); }

  // The format text, or "%d" when none is set or it is empty.
  const char* GetFormat() const;
  // Replaces the format by a copy (null clears it). A format that is not one
  // safe integer conversion is cleared, so "%d" is used.
  ByteField& SetFormat(const char* format);

  // --- Results -------------------------------------------------------------
  // A deep copy of pixels and format; empty when this field is not OK.
  ByteField Copy() const;
  // copy false: moves this field out (it becomes empty); copy true: a copy.
  ByteField ToResult(bool copy);

  // --- Image files -----------------------------------------------------------
  // Opens the file through the checked open (the selector asks when the name
  // has no text, starting in the hint's folder) and reads a grey 8-bit BMP,
  // an ITEX picture or an "ig" / "IG" image. When the file is of another kind
  // or cannot be read, the field is empty and the name loses its text.
  bool Load(NewString& fileName, const char* folderHint = nullptr);
  // Writes the image in the variant of the first set bit of the code, tested
  // in this order: BMP (grey palette), ITEX, binary "ig", ASCII "IG", raw
  // binary, raw ASCII. False for a null file, an empty field or no such bit.
  bool Write(FILE* file, FileTypeCode code, const char* format, char separator = ' ') const;
  // ITEX picture: the tag "IM", the 64-byte little-endian header, a comment
  // and the pixels. readPic is called after the tag was read.
  bool writePic(FILE* file) const;
  bool readPic(FILE* file);
  // Binary image: the tag "ig", the header " %d %d\n" and the pixel block.
  bool WriteBinary(FILE* file) const;
  bool ReadBinary(FILE* file);
  // ASCII image: the tag "IG", the header with the number format, then the
  // value rows. The header names the format the values are written in.
  bool WriteAscii(FILE* file, const char* format, char separator = ' ') const;
  bool ReadAscii(FILE* file);
  // The pixel block, rows top first, nothing else.
  bool WriteRaw(FILE* file) const;
  // The value rows of the ASCII files without tag and header.
  bool WriteAsciiValues(FILE* file, const char* format, char separator = ' ') const;

  // --- Statistics ---------------------------------------------------------------
  // Rectangles are inclusive corners in any order; both must lie inside.

  // The relative frequency of each grey level (256 entries, general 1D
  // data); empty on an empty image or an invalid rectangle.
  DoubleArray Histogram(int x0, int y0, int x1, int y1) const;
  DoubleArray Histogram() const;
  // The extreme value and its first position in row order (outputs may be
  // null; they are -1 first); -1 on an empty image or invalid rectangle.
  int GetMinimum(int* x, int* y) const;
  int GetMaximum(int* x, int* y) const;
  int GetMinimum(int x0, int y0, int x1, int y1, int* x, int* y) const;
  int GetMaximum(int x0, int y0, int x1, int y1, int* x, int* y) const;
  // The same over the pixels whose mask bit is clear; -1 also when the mask
  // is shorter than the image's mask or every pixel is masked.
  int GetMinimumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1, int* x,
                         int* y) const;
  int GetMaximumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1, int* x,
                         int* y) const;
  // The sum of the rectangle's pixels in 64 bits; -1 on failure.
  long long GetSum(int x0, int y0, int x1, int y1) const;
  long long GetSum() const;
  // The sum over the unmasked pixels; -1 when there is none or on failure.
  long long GetSumUnmasked(const ByteArray& mask, int x0, int y0, int x1, int y1) const;
  // Entry x (y) is the sum of column x (row y), as Abel integral data.
  DoubleArray SumOfColumns() const;
  DoubleArray SumOfRows() const;

  // The pixel values along the line as general 1D data; empty when a point
  // lies outside the image.
  DoubleArray GetLineData(int x1, int y1, int x2, int y2) const override;

  // --- Display images -------------------------------------------------------
  // The display image for the range low..high (low > high: the image's own
  // minimum and maximum; low = high: every pixel that value).
  ByteField ToDisplayImage(unsigned char low, unsigned char high) const;
  // Mirrors the ramp of a display image (v -> 251 - v, 252 <-> 253; 254 and
  // 255 stay) inside the rectangle; false on an empty image or bad rectangle.
  bool InvertPalette(int x0, int y0, int x1, int y1);
  bool InvertPalette();

  // --- Synthetic images ----------------------------------------------------
  // A fringe image for trying the phase evaluation on known data: shape 0
  // vertical, 1 horizontal (fringes periods across the width or height), 2
  // circular (fringes periods along the diagonal); grey levels minimum to
  // maximum, or, with maximum 0, from the minimum and the visibility; phase
  // shift in degrees. Empty for a side below 1, an invalid fringe count,
  // visibility or phase shift, another shape, a size beyond 30000 (with the
  // dimension line) or parameters that give no finite grey values.
  static ByteField SimulatedInterferogram(int width, int height, double fringes,
                                          unsigned char minimum, unsigned char maximum,
                                          double visibility, double phaseShift, int shape);
  // Adds uniform random noise in place (data/SyntheticImages.h); false, the
  // image unchanged, unless 0 < density <= 1, amplitude >= 0 and, for
  // relative noise, amplitude <= 1.
  bool AddNoise(double density, double amplitude, bool absolute);

  // --- Rescaling and interlace fields --------------------------------------
  // The image resampled by the factors (new sides trunc(side * factor + 0.5),
  // each within 1..30000), nearest pixel or bilinear; the format is kept.
  // Empty for an empty image or a factor that is not a valid positive number.
  ByteField Rescale(double fx, double fy, bool interpolate) const;
  // The same to a new size (factors newWidth / width and newHeight / height).
  ByteField Rescale(int newWidth, int newHeight, bool interpolate) const;
  // Rows 0, 2, 4, ... (height (height + 1) / 2) and rows 1, 3, 5, ...
  // (height height / 2; empty for a single row) of an interlaced frame; the
  // format is not set.
  ByteField ExtractInterlaceField1() const;
  ByteField ExtractInterlaceField2() const;

  // --- Geometry ------------------------------------------------------------
  // A copy of the w x h rectangle at (x, y) with the format; empty unless the
  // rectangle lies inside.
  ByteField Clip(int x, int y, int w, int h) const;
  // Pads in place to the next powers of two of max(width, minWidth) x
  // max(height, minHeight), the image centred (left and top margins rounded
  // down), the border 0; nothing changes when the image already has that
  // power-of-two size. Without arguments: the own size. The format stays.
  bool ZeroPad(int minWidth, int minHeight);
  bool ZeroPad();
  // The same with a border of masked pixels (display index 255), for the
  // display image of zero-padded data.
  bool PadMasked(int minWidth, int minHeight);
  bool PadMasked();
  // Copies the source's w x h rectangle at (srcX, srcY) to (destX, destY).
  // The size is cut to what fits in this image from the destination point;
  // false, nothing copied, when either image is empty, the destination point
  // lies outside this image or the cut rectangle leaves the source.
  bool InsertArea(const ByteField& source, int destX, int destY, int srcX, int srcY, int w, int h);
  // As InsertArea, pixel by pixel as the source's bit mask says: mode 0 takes
  // the source pixel where the bit is set, 1 where it is clear; mode 2 sets
  // the destination to 255 where the bit is set, 3 where it is clear. False
  // for another mode or a mask shorter than the source's.
  bool InsertAreaMasked(const ByteField& source, int destX, int destY, int srcX, int srcY, int w,
                        int h, const ByteArray& mask, int mode);
  // Quarter turns in place: left makes the top-right corner the top-left
  // one, right the bottom-left one. A square image turns in place, another
  // through a new image; the format stays.
  bool Rotate90Left();
  bool Rotate90Right();
  bool Rotate180();
  // Rows exchanged top to bottom.
  bool MirrorHorizontal();
  // Columns exchanged left to right.
  bool MirrorVertical();
  // Positive factors: every pixel becomes a factorX x factorY block.
  // Negative factors: each |factorX| x |factorY| block (incomplete ones at
  // the right and bottom dropped) becomes its truncated mean, or, with
  // display set, its first display index >= 252 in row order. False for a
  // zero factor, factors of different sign, or a new size outside 1..30000
  // (with the dimension line). The format stays.
  bool Resize(int factorX, int factorY, bool display);

  // --- Masks and region fills (data/ImageMasks.cpp) ------------------------
  // The mask pens paint 255, the mask index of display images. False on an
  // empty image.
  // The rectangle clipped to the image; false when it lies wholly outside.
  bool MaskRectangle(int x, int y, int w, int h);
  // The filled midpoint disc; false unless it lies wholly inside. A negative
  // radius paints nothing.
  bool MaskCircle(int cx, int cy, int r);
  // False outside the image.
  bool MaskPixel(int x, int y);
  // The disc of the circle through three points (its whole-pixel centre and
  // radius go to the outputs that are given); false when the points give no
  // circle or the disc does not lie inside.
  bool MaskCircleThroughPoints(int x1, int y1, int x2, int y2, int x3, int y3, int* r, int* cx,
                               int* cy);
  // Fills the inside of the closed outline through the list's points but
  // the last, from the last point (or, when that lies on the outline, from
  // its first neighbour off it: right, down, left, up); the outline itself
  // is not painted. False unless the list is at least 2 wide, has a point
  // and every point lies inside.
  bool MaskPolygon(const IntField& points);
  // Every pixel whose mask bit is set takes the value; false unless the
  // mask is at least as long as the image's.
  bool ApplyMask(const ByteArray& mask, unsigned char value);
  // ApplyMask with the value as a grey level: 0 for an invalid or negative
  // value, the image's minimum / maximum for the markers, 255 above 255,
  // else truncated.
  bool SubstituteMaskedValues(const ByteArray& mask, double value);
  // A mask of the image with the bits of the rectangle's pixels (inclusive
  // corners in any order, both inside) whose value lies in low..high
  // (inside) or outside it; the limits are ordered first. Empty on a bad
  // rectangle.
  ByteArray ExtractMask(int x0, int y0, int x1, int y1, unsigned char low, unsigned char high,
                        bool inside) const;
  ByteArray ExtractMask(unsigned char low, unsigned char high, bool inside) const;
  // This image holds fringe orders (127 = order 0; 0 and 255 none): grows a
  // region from each start point over the 4-neighbours with an order, each
  // reached pixel p taking (order - 127) 2 pi + start phase - wrapped(start)
  // + wrapped(p), as phase (kind Kind2DPhase); pixels never reached are invalid.
  // Reached order pixels become 255 (the image is consumed). Empty unless
  // wrapped is mod 2 pi data of this size, there is one start phase per
  // point, the list is at least 2 wide and every start point lies inside.
  DoubleField UnwrapFromOrders(const IntField& startPoints, const DoubleField& wrapped,
                               const DoubleArray& startPhases);
  // --- Area filters: convolution, median, local enhancement ------------------
  // Each filters the rectangle (x0, y0, w, h), or the whole image, and
  // returns a copy of the image with the filtered rectangle (empty when
  // refused or memory is short); the image itself is never changed. The
  // progress frame, when the caller has opened it, is updated after each row;
  // an abort delivers the rows filtered so far (the rest of the interior 0).
  ByteField ConvolutionFilter(const FilterKernel& kernel, int x0, int y0, int w, int h, int offset,
                              bool useAbsoluteSum, int repeat,
                              ProgressFrame** progress = nullptr) const;
  ByteField ConvolutionFilter(const FilterKernel& kernel, int offset, bool useAbsoluteSum,
                              int repeat, ProgressFrame** progress = nullptr) const;
  // The mask must cover the image and the kernel must have 16-bit values.
  ByteField ConvolutionFilterWithMask(const FilterKernel& kernel, int x0, int y0, int w, int h,
                                      int offset, bool useAbsoluteSum, int repeat,
                                      const ByteArray& mask, int minValidNeighbours,
                                      ProgressFrame** progress = nullptr) const;
  ByteField ConvolutionFilterWithMask(const FilterKernel& kernel, int offset, bool useAbsoluteSum,
                                      int repeat, const ByteArray& mask, int minValidNeighbours,
                                      ProgressFrame** progress = nullptr) const;
  ByteField MedianFilter(int kw, int kh, int x0, int y0, int w, int h, int repeat,
                         ProgressFrame** progress = nullptr) const;
  ByteField MedianFilter(int kw, int kh, int repeat, ProgressFrame** progress = nullptr) const;
  ByteField LocalEnhancement(int size, double factor, int x0, int y0, int w, int h,
                             ProgressFrame** progress = nullptr) const;
  ByteField LocalEnhancement(int size, double factor, ProgressFrame** progress = nullptr) const;
  // --- Intensity operations ------------------------------------------------
  // Every grey level 0..255 counts, display indices included. Rectangles are
  // inclusive corners in any order that must lie inside (no clipping); each
  // form without one works on the whole image. An empty image or a refused
  // rectangle gives false or an empty result and changes nothing.

  // Adds the offset, limited to 0..255.
  bool Brightness(int offset, int x0, int y0, int x1, int y1);
  bool Brightness(int offset);
  // Linear stretch: levels below low become 0, above high 255, low..high the
  // ramp of the grey palette's contrast range. Unless 0 <= low <= high <=
  // 255 the image stays as it is (and the answer is still true).
  bool Contrast(int low, int high, int x0, int y0, int x1, int y1);
  bool Contrast(int low, int high);
  // Contrast between the first grey level whose share of the rectangle
  // reaches the threshold and the last one above it that does. False for a
  // threshold outside 0..1 (a negative sign included) or when no level
  // reaches it.
  bool ContrastThreshold(double threshold, int x0, int y0, int x1, int y1);
  bool ContrastThreshold(double threshold);
  // A copy in which the rectangle's grey levels are grouped, from level 0
  // up, into runs holding at least 1/intervals of its pixels each (the last
  // run takes what is left); every pixel takes the middle of its run.
  // Empty for intervals < 1.
  ByteField ContrastIntervals(int intervals, int x0, int y0, int x1, int y1) const;
  ByteField ContrastIntervals(int intervals) const;
  // Histogram equalisation: level v becomes trunc(255 * share of the
  // rectangle's pixels at or below v).
  bool HistogramEquivalisation(int x0, int y0, int x1, int y1);
  bool HistogramEquivalisation();
  // A copy with the rectangle mapped linearly from the whole image's range
  // onto newMin..newMax (taken in order; integer division). When they are
  // equal, or the image is flat, the whole copy becomes newMin.
  ByteField RemapIntensity(unsigned char newMin, unsigned char newMax, int x0, int y0, int x1,
                           int y1) const;
  ByteField RemapIntensity(unsigned char newMin, unsigned char newMax) const;
  // v -> 255 - v.
  bool InvertIntensity(int x0, int y0, int x1, int y1);
  bool InvertIntensity();
  // v -> |v - other| pixel by pixel; false, nothing changed, unless both
  // images are OK and of the same size.
  bool SubtractAbsolute(const ByteField& other);
  // The image as general 2D data with v * v inside the rectangle.
  DoubleField SquareIntensity(int x0, int y0, int x1, int y1) const;
  DoubleField SquareIntensity() const;
  // An integer field of the image's size: v * v inside the rectangle, 0
  // outside.
  IntField SquareIntensityToIntField(int x0, int y0, int x1, int y1) const;
  IntField SquareIntensityToIntField() const;
  // Every pixel as a double, general 2D data (kind Kind2DGeneral).
  DoubleField ConvertTo2DData() const;
  // Separable window over the whole image (WindowFunctionFactors of the
  // width for the columns, of the height for the rows): each pixel becomes
  // trunc(row factor * v * column factor), limited to 255 (a product that is
  // an integer in exact arithmetic keeps it despite rounding). Type 1 Hann,
  // 2 triangle, 3 parabola (Welch); false for another type.
  bool ApplyWindowFunction(int type);
  // --- Spatial phase shifting (src/phase/SpatialPhaseShifting.cpp) ----------
  // The wrapped phase (kind Kind2DPhaseMod2Pi) of an interferogram whose carrier
  // advances the phase by 120 or 90 degrees from one pixel to its right-hand
  // neighbour. Pixels whose neighbourhood touches a masked pixel get
  // maskedValue; columns without a whole neighbourhood get
  // InvalidValuePositive; the pixels failing the modulation test (minimum
  // visibility in percent, minimum Imax - Imin) are set in a new mask that
  // replaces invalidMask. Empty, with invalidMask unchanged, for an empty
  // image or a mask shorter than the image's bit mask; empty, with a clear
  // invalidMask, when the phase matrix cannot be allocated.
  DoubleField SpatialPhaseShifting120(const ByteArray& mask, double maskedValue,
                                      double minVisibility, int minModulation,
                                      ByteArray& invalidMask) const;
  DoubleField SpatialPhaseShifting90(const ByteArray& mask, double maskedValue,
                                     double minVisibility, int minModulation,
                                     ByteArray& invalidMask) const;

  // --- Forward FFT and Gerchberg fringe extrapolation -----------------------
  // The frequency data of the pixel values (kind Kind2DFrequency, no format); empty
  // for an empty image, a side that is no power of two, a width of 1, or
  // frequency data taller than 30000 rows.
  DoubleField ForwardFft() const;
  // Fills the pixels whose fringe-mask bit is set with fringes continued
  // from the others: iterations of a band limit by the frequency mask (bits
  // as in phase/FftOperations.h, symmetric to the central bit) and the
  // re-insertion of the measured, mean-free values. The last band-limited
  // field as a greyscale image over its own range. Reports progress into an
  // already opened frame (null, or a null frame, reports nothing); an abort
  // ends the iterations early. Empty for an empty image, fewer than one
  // iteration, a side that is no power of two, a fringe mask that does not
  // cover the image or leaves no pixel measured, or a frequency mask that
  // fails the check of a back transform to an image.
  ByteField GerchbergFringeExtrapolation(const ByteArray& fringeMask,
                                         const ByteArray& frequencyMask, int iterations,
                                         ProgressFrame** progress) const;
};
