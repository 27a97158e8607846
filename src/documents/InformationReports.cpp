#include "documents/InformationReports.h"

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
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (n > 0) {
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
    return static_cast<long long>(std::abs(x2 - x1) + 1) * (std::abs(y2 - y1) + 1);
  }
};

Rect Whole(const InformationSource& s) { return {0, 0, s.width - 1, s.height - 1}; }
Rect AreaOf(const InformationSource& s) { return {s.area.x1, s.area.y1, s.area.x2, s.area.y2}; }

long long MaskedIn(const InformationSource& s, const Rect& r) {
  return s.mask.CountSetBits(r.x1, r.y1, r.x2, r.y2, s.width, s.height);
}

long long UnmaskedIn(const InformationSource& s, const Rect& r) {
  return r.Pixels() - std::max(0LL, MaskedIn(s, r));
}

// What a line shows in place of a value that no pixel of the rectangle
// gives, rather than the marker the operation returns for that case (the
// invalid value, or -1 and the position -1): for a value that excludes the
// masked pixels when every pixel is masked, "No Unmasked Values"; when the
// pixels it would take in are all invalid, "No Valid Values".
constexpr const char* kIncludesMasked = ":Includes Masked Values";
constexpr const char* kExcludesMasked = ":Excludes Masked Values";

std::string NoValuesLine(const char* label, const char* note, long long unmaskedPixels) {
  const bool allMasked = note == kExcludesMasked && unmaskedPixels == 0;
  return Part("\n%s: %s", label, allMasked ? "No Unmasked Values" : "No Valid Values");
}

// --- Sums --------------------------------------------------------------------------------

// The numbers of pixels an average divides by: those the sums take in.
// Sums of 2D data skip invalid values, so an average counts only valid
// pixels; counting the invalid ones as well would pull the average of the
// valid values towards zero.
struct Counts {
  long long all;       // every (valid) pixel
  long long unmasked;  // the unmasked (valid) pixels
};

Counts CountsOver(const InformationSource& s, const Rect& r) {
  const long long masked = std::max(0LL, MaskedIn(s, r));
  if (!s.data) return {r.Pixels(), r.Pixels() - masked};
  const bool haveMask = masked > 0;
  Counts c{0, 0};
  const int x0 = std::min(r.x1, r.x2), x1 = std::max(r.x1, r.x2);
  const int y0 = std::min(r.y1, r.y2), y1 = std::max(r.y1, r.y2);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (!IsValidValue((*s.data)[y][x])) continue;
      ++c.all;
      const unsigned index = static_cast<unsigned>(y) * static_cast<unsigned>(s.width) +
                             static_cast<unsigned>(x);
      if (!haveMask || !GetMaskBit(s.mask.Data(), index)) ++c.unmasked;
    }
  return c;
}

// The two lines of a rectangle, including and excluding the masked values:
// its sums or, for the average, the sums over the pixels they take in. The
// average of no pixel is 0; a sum of none says that there is none.
std::string SumLines(const InformationSource& s, const Rect& r, const char* label, bool average) {
  double all, unmasked;
  if (s.image) {
    all = static_cast<double>(s.image->GetSum(r.x1, r.y1, r.x2, r.y2));
    unmasked = static_cast<double>(s.image->GetSumUnmasked(s.mask, r.x1, r.y1, r.x2, r.y2));
  } else {
    all = s.data->GetSum(r.x1, r.y1, r.x2, r.y2);
    unmasked = s.data->GetSumUnmasked(s.mask, r.x1, r.y1, r.x2, r.y2);
  }
  const Counts c = CountsOver(s, r);
  const long long unmaskedPixels = UnmaskedIn(s, r);
  auto line = [&](double sum, long long count, const char* note) {
    if (!average && count == 0) return NoValuesLine(label, note, unmaskedPixels);
    const double value = !average ? sum : count == 0 ? 0.0 : sum / static_cast<double>(count);
    return Part("\n%s: %-10.8g   %s", label, value, note);
  };
  return line(all, c.all, kIncludesMasked) + line(unmasked, c.unmasked, kExcludesMasked);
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

// The two lines of a rectangle, including and excluding the masked values;
// an extreme that no pixel gives comes back at the position -1.
std::string ExtremeLines(const InformationSource& s, const Rect& r) {
  const Extremes e = ExtremesOver(s, r);
  const long long unmaskedPixels = UnmaskedIn(s, r);
  auto line = [&](const Extreme& min, const Extreme& max, const char* note) {
    if (min.x < 0 || max.x < 0) return NoValuesLine("Min, Max", note, unmaskedPixels);
    return Part("\nMin: (%4d:%4d)  %-10.8g   Max: (%4d:%4d)  %-10.8g   %s", min.x, min.y,
                min.value, max.x, max.y, max.value, note);
  };
  return line(e.min, e.max, kIncludesMasked) +
         line(e.unmaskedMin, e.unmaskedMax, kExcludesMasked);
}

}  // namespace

const char* InformationKindName(const InformationSource& source) {
  return source.image ? "Image" : "2D-Data";
}

std::string MaskedPointsReport(const InformationSource& s) {
  const char* kind = InformationKindName(s);
  const Rect whole = Whole(s);
  const long long total = whole.Pixels();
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
  if (!s.data) return std::nullopt;
  int positive = 0, negative = 0, border = 0;
  if (!s.data->CountResidues(s.mask, 0.0, &positive, &negative, &border)) return std::nullopt;
  int pairs = std::max(positive, negative);
  std::string text = Part(
      "\nWhole Field:\nNumber of Borderpixels:   %d\nNumber of + Residues:     %d\n"
      "Number of - Residues:     %d\nMinimum Number of Pairs:  %d\nDensity:                  %g",
      border, positive, negative, pairs,
      static_cast<double>(pairs) / static_cast<double>(Whole(s).Pixels()));
  if (s.area.present) {
    const Rect a = AreaOf(s);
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
  std::string text = Part("\nWhole %s:", kind) + SumLines(s, Whole(s), label, average);
  if (s.area.present) {
    const Rect a = AreaOf(s);
    text += Part("\n\nArea [%d:%d][%d:%d] in %s:", a.x1, a.y1, a.x2, a.y2, kind) +
            SumLines(s, a, label, average);
  }
  return text;
}

std::string ExtremeValuesReport(const InformationSource& s) {
  if (s.data && s.data->Kind() == Kind2DFrequency) {
    double min = 0.0, max = 0.0;
    s.data->GetSpectrumRange(&min, &max, s.nyquist ? 1 : 0);
    return Part("\nMin: %-10.8g   Max: %-10.8g   :Whole Frequency 2D-Data", min, max);
  }
  const char* kind = InformationKindName(s);
  std::string text = Part("\nWhole %s:", kind) + ExtremeLines(s, Whole(s));
  if (s.area.present) {
    const Rect a = AreaOf(s);
    text += Part("\n\nArea [%d:%d] [%d:%d] in %s:", a.x1, a.y1, a.x2, a.y2, kind) +
            ExtremeLines(s, a);
  }
  return text;
}
