// The texts of the read-only statistics of a data window: the numbers of
// masked points and of phase residues, the sum and average value, and the
// extreme values, each over the whole picture and, when a rectangle is
// selected, over that area, with and without the masked values. Every part
// of a text begins with a line break. A sum or an extreme that no pixel
// gives reads "No Unmasked Values" (every pixel masked) or "No Valid Values"
// (the pixels it takes in all invalid) in place of a number.
#pragma once

#include <optional>
#include <string>

#include "data/ByteArray.h"

class ByteField;
class DoubleField;

// The selected rectangle, corners ordered; present only when one is drawn.
struct InformationArea {
  bool present = false;
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

// What a report reads of a window: its image data (image windows) or its
// 2D data (2D windows), the size of its display picture, the mask bits of
// that picture, the selected area, and whether frequency data are shown
// with their Nyquist frequencies.
struct InformationSource {
  const ByteField* image = nullptr;
  const DoubleField* data = nullptr;
  int width = 0;
  int height = 0;
  ByteArray mask;
  InformationArea area;
  bool nyquist = true;
};

// "Image" or "2D-Data".
const char* InformationKindName(const InformationSource& source);

// Totals, masked and unmasked pixels of the picture and of the area.
std::string MaskedPointsReport(const InformationSource& source);
// Border pixels, positive and negative residues, the pairs they need at
// least and their density, of wrapped phase; nothing when a count failed.
std::optional<std::string> ResiduesReport(const InformationSource& source);
// The sums (average: the sums over the number of pixels, or of unmasked
// pixels) including and excluding the masked values; label "Sum" or
// "Average".
std::string SumReport(const InformationSource& source, bool average);
// The smallest and largest values with their positions, including and
// excluding the masked values; for frequency data the range of the
// squared magnitudes of the whole spectrum alone.
std::string ExtremeValuesReport(const InformationSource& source);
