/*
 * Builds the text of a picture window's information reports: masked-pixel counts, residues, sums
 * or averages, and extreme values. Each report covers the whole picture and then, when the source
 * has an area, that area as well, appending the area's section after the whole's. Every helper
 * takes the image's operations when the source has an image and the 2D data's otherwise. Residues
 * exist only for 2D data, and frequency data gets a shorter extremes report. The text is joined
 * from printf-style parts.
 */
#include "windows/model/InformationReports.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"

namespace {

// One part of a report; every format is one of the constants below.
__attribute__((format(printf, 1, 2))) std::string Part(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The sizing call below uses up args, so this copy is kept for the writing call.
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (n > 0) {
    // One more byte for the terminating null that vsnprintf writes; the resize after it cuts that
    // byte off again. A negative n (format error) or an empty result leaves the text empty.
    text.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<std::size_t>(n));
  }
  va_end(again);
  return text;
}

// A rectangle of the picture: the whole one or the area.
struct Rect {
  int x1, y1, x2, y2;
  long long Pixels() const {
    // The corners may come in either order, and both edges count: x1 = 5 and x2 = 2 give 4
    // columns. The product is taken in long long so that large pictures do not overflow int.
    return static_cast<long long>(std::abs(x2 - x1) + 1) * (std::abs(y2 - y1) + 1);
  }
};

Rect Whole(const InformationSource& s) { return {0, 0, s.width - 1, s.height - 1}; }
Rect AreaOf(const InformationSource& s) { return {s.area.x1, s.area.y1, s.area.x2, s.area.y2}; }

long long MaskedIn(const InformationSource& s, const Rect& r) {
  return s.mask.CountSetBits(r.x1, r.y1, r.x2, r.y2, s.width, s.height);
}

// --- Sums --------------------------------------------------------------------------------

struct Sums {
  double all;       // every pixel
  double unmasked;  // the unmasked pixels
};

// The numbers of pixels an average divides by: those the sums take in.
// Sums of 2D data skip invalid values, so an average counts only valid
// pixels; counting the invalid ones as well would pull the average of the
// valid values towards zero.
struct Counts {
  long long all;       // every (valid) pixel
  long long unmasked;  // the unmasked (valid) pixels
};

Counts CountsOver(const InformationSource& s, const Rect& r) {
  // Clamped at zero, so a negative count from CountSetBits is read as no masked pixels.
  const long long masked = std::max(0LL, MaskedIn(s, r));
  // Without 2D data every pixel counts as valid, so both counts follow from the rectangle's size
  // and the mask alone.
  if (!s.data) return {r.Pixels(), r.Pixels() - masked};
  // With no mask bit set in the rectangle, the loop skips reading mask bits.
  const bool haveMask = masked > 0;
  Counts c{0, 0};
  // The corners are ordered so that the loops run from the smaller to the larger coordinate.
  const int x0 = std::min(r.x1, r.x2), x1 = std::max(r.x1, r.x2);
  const int y0 = std::min(r.y1, r.y2), y1 = std::max(r.y1, r.y2);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (!IsValidValue((*s.data)[y][x])) continue;
      ++c.all;
      // The mask is indexed row by row: in a picture 100 wide, pixel (3, 2) is bit 203.
      const unsigned index = static_cast<unsigned>(y) * static_cast<unsigned>(s.width) +
                             static_cast<unsigned>(x);
      if (!haveMask || !GetMaskBit(s.mask.Data(), index)) ++c.unmasked;
    }
  return c;
}

// Sums from the field's own operations; with average set, each sum is divided by the matching
// count from CountsOver.
Sums SumsOver(const InformationSource& s, const Rect& r, bool average) {
  Sums sums{};
  if (s.image) {
    sums.all = static_cast<double>(s.image->GetSum(r.x1, r.y1, r.x2, r.y2));
    sums.unmasked = static_cast<double>(s.image->GetSumUnmasked(s.mask, r.x1, r.y1, r.x2, r.y2));
  } else {
    sums.all = s.data->GetSum(r.x1, r.y1, r.x2, r.y2);
    sums.unmasked = s.data->GetSumUnmasked(s.mask, r.x1, r.y1, r.x2, r.y2);
  }
  if (average) {
    const Counts c = CountsOver(s, r);
    // An empty count gives 0 rather than a division by zero. For example, a sum of 12 over 3 valid
    // pixels gives 4.
    sums.all = c.all == 0 ? 0.0 : sums.all / static_cast<double>(c.all);
    sums.unmasked = c.unmasked == 0 ? 0.0 : sums.unmasked / static_cast<double>(c.unmasked);
  }
  return sums;
}

// --- Extremes ------------------------------------------------------------------------------

struct Extreme {
  int x = -1;
  int y = -1;
  double value = 0.0;
};

struct Extremes {
  Extreme min, max, unmaskedMin, unmaskedMax;
};

// The four extremes of a rectangle of an image or of 2D data (whose
// operations have the same names and skip invalid values).
template <class Field>
Extremes ExtremesOf(const Field& f, const ByteArray& mask, const Rect& r) {
  Extremes e;
  // The same four calls serve both field types; the template only needs the methods to share their
  // names.
  e.min.value = f.GetMinimum(r.x1, r.y1, r.x2, r.y2, &e.min.x, &e.min.y);
  e.max.value = f.GetMaximum(r.x1, r.y1, r.x2, r.y2, &e.max.x, &e.max.y);
  e.unmaskedMin.value =
      f.GetMinimumUnmasked(mask, r.x1, r.y1, r.x2, r.y2, &e.unmaskedMin.x, &e.unmaskedMin.y);
  e.unmaskedMax.value =
      f.GetMaximumUnmasked(mask, r.x1, r.y1, r.x2, r.y2, &e.unmaskedMax.x, &e.unmaskedMax.y);
  return e;
}

Extremes ExtremesOver(const InformationSource& s, const Rect& r) {
  return s.image ? ExtremesOf(*s.image, s.mask, r) : ExtremesOf(*s.data, s.mask, r);
}

std::string UnmaskedExtremes(const Extremes& e) {
  return Part("\nMin: (%4d:%4d)  %-10.8g   Max: (%4d:%4d)  %-10.8g   :Excludes Masked Values",
              e.unmaskedMin.x, e.unmaskedMin.y, e.unmaskedMin.value, e.unmaskedMax.x,
              e.unmaskedMax.y, e.unmaskedMax.value);
}

}  // namespace

const char* InformationKindName(const InformationSource& source) {
  return source.image ? "Image" : "2D-Data";
}

std::string MaskedPointsReport(const InformationSource& s) {
  const char* kind = InformationKindName(s);
  const Rect whole = Whole(s);
  const long long total = whole.Pixels();
  // Unmasked is the total minus this count.
  const long long masked = MaskedIn(s, whole);
  std::string text = Part("\nWhole %s:\nTotal: %lld   Masked: %lld   Unmasked: %lld", kind, total,
                          masked, total - masked);
  if (s.area.present) {
    const Rect area = AreaOf(s);
    const long long n = area.Pixels();
    const long long m = MaskedIn(s, area);
    text += Part("\n\nArea [%d:%d][%d:%d] in %s:\nTotal: %lld   Masked: %lld   Unmasked: %lld",
                 area.x1, area.y1, area.x2, area.y2, kind, n, m, n - m);
  }
  return text;
}

std::optional<std::string> ResiduesReport(const InformationSource& s) {
  // Images have no residue count. The report is also empty when the count fails, either for the
  // whole field or for the area.
  if (!s.data) return std::nullopt;
  int positive = 0, negative = 0, border = 0;
  if (!s.data->CountResidues(s.mask, 0.0, &positive, &negative, &border)) return std::nullopt;
  // The larger of the two counts is reported as pairs. Density divides it by the pixel count: 30
  // positive and 20 negative residues in 100x100 give 30 pairs and a density of 0.003.
  int pairs = std::max(positive, negative);
  std::string text = Part(
      "\nWhole Field:\nNumber of Borderpixels:   %d\nNumber of + Residues:     %d\n"
      "Number of - Residues:     %d\nMinimum Number of Pairs:  %d\nDensity:                  %g",
      border, positive, negative, pairs,
      static_cast<double>(pairs) / static_cast<double>(Whole(s).Pixels()));
  if (s.area.present) {
    const Rect a = AreaOf(s);
    // The area's counts overwrite the whole field's variables, which are no longer needed once
    // their text is written.
    if (!s.data->CountResiduesInArea(a.x1, a.y1, a.x2, a.y2, s.mask, 0.0, &positive, &negative,
                                     &border))
      return std::nullopt;
    pairs = std::max(positive, negative);
    text += Part(
        "\n\nArea [%d:%d][%d:%d]:                 \nNumber of Borderpixels:   %d\n"
        "Number of + Residues:     %d\nNumber of - Residues:     %d\n"
        "Minimum Number of Pairs:  %d\nDensity:                  %g",
        a.x1, a.y1, a.x2, a.y2, border, positive, negative, pairs,
        static_cast<double>(pairs) / static_cast<double>(a.Pixels()));
  }
  return text;
}

std::string SumReport(const InformationSource& s, bool average) {
  const char* label = average ? "Average" : "Sum";
  const char* kind = InformationKindName(s);
  const Sums whole = SumsOver(s, Whole(s), average);
  std::string text = Part("\nWhole %s:\n%s: %-10.8g   :Includes Masked Values", kind, label,
                          whole.all);
  text += Part("\n%s: %-10.8g   :Excludes Masked Values", label, whole.unmasked);
  if (s.area.present) {
    const Rect a = AreaOf(s);
    const Sums area = SumsOver(s, a, average);
    text += Part("\n\nArea [%d:%d][%d:%d] in %s:\n%s: %-10.8g   :Includes Masked Values", a.x1,
                 a.y1, a.x2, a.y2, kind, label, area.all);
    text += Part("\n%s: %-10.8g   :Excludes Masked Values", label, area.unmasked);
  }
  return text;
}

std::string ExtremeValuesReport(const InformationSource& s) {
  // Frequency 2D data reports only its spectrum range over the whole field: no positions, no mask
  // and no area. The nyquist flag is passed on as 1 or 0.
  if (s.data && s.data->Kind() == Kind2DFrequency) {
    double min = 0.0, max = 0.0;
    s.data->GetSpectrumRange(&min, &max, s.nyquist ? 1 : 0);
    return Part("\nMin: %-10.8g   Max: %-10.8g   :Whole Frequency 2D-Data", min, max);
  }
  const char* kind = InformationKindName(s);
  const Extremes whole = ExtremesOver(s, Whole(s));
  std::string text = Part(
      "\nWhole %s:\nMin: (%4d:%4d)  %-10.8g   Max: (%4d:%4d)  %-10.8g   :Includes Masked Values",
      kind, whole.min.x, whole.min.y, whole.min.value, whole.max.x, whole.max.y, whole.max.value);
  // The unmasked line comes from the same Extremes as the line above it.
  text += UnmaskedExtremes(whole);
  if (s.area.present) {
    const Rect a = AreaOf(s);
    const Extremes area = ExtremesOver(s, a);
    text += Part(
        "\n\nArea [%d:%d] [%d:%d] in %s:\nMin: (%4d:%4d)  %-10.8g   Max: (%4d:%4d)  %-10.8g   "
        ":Includes Masked Values",
        a.x1, a.y1, a.x2, a.y2, kind, area.min.x, area.min.y, area.min.value, area.max.x,
        area.max.y, area.max.value);
    text += UnmaskedExtremes(area);
  }
  return text;
}
