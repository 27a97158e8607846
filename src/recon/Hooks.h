// The line-centre set of the Hooks method: for up to five spectral lines the
// wavelength and the support nodes of the curve that the line centre draws
// through an interferogram, with the image size and the dispersion; and its
// ".hlc" file.
//
// The file is text: the tag "HL", the header " %d %d\n%d %d %.10g\n" (width,
// height, the number of lines, the number of nodes, the dispersion), then for
// each line "\n\n%.10g\n    " (its wavelength), the x values each as
// " %4d", "\n    " and the y values each as " %4d"; no line end after the
// last value. The node count of the header holds for every line.
#pragma once

#include <cstdio>
#include <string>

#include "data/Curves.h"
#include "data/OwnedTypes.h"

// At most this many spectral lines in a set.
constexpr int kMaxHooksLines = 5;

struct Hooks {
  double dispersion = 0.0;  // wavelength step per pixel along a row, nm per pixel
  CurvePoints line[kMaxHooksLines];
  int width = 0;   // size of the image the nodes refer to
  int height = 0;
  int lines = 0;   // number of spectral lines used, 1..5 in a valid set

  // The empty set: every line, the dispersion and the sizes zero.
  Hooks() = default;
  // The empty set, then Load.
  Hooks(NewString* fileName, const char* hint);

  // width >= 1, height >= 1 and 1 <= lines <= 5.
  bool IsOk() const;

  // Reads a ".hlc" file through the checked open (the selector asks, starting
  // at the hint, when the name has no text). This set is replaced only when
  // the whole file was read and is valid; otherwise it is left as it was.
  // A file that opened but is not a valid line-centre file clears the name
  // (no text); a file that could not be opened leaves the name as the open
  // left it.
  bool Load(NewString* fileName, const char* hint);
  // Reads the file from the start of the stream (tag included) into *out;
  // *out is untouched unless the answer is true. Every count is checked
  // against its limits before it is used: sizes 1..30000, 1..5 lines, 4..10
  // nodes; every coordinate lies within kMaxCurveCoordinate. Refused: another
  // tag, a missing or malformed number, a real of more than 499 characters,
  // and a file that ends early.
  static bool Read(FILE* file, Hooks* out);

  // A valid set whose line 1 has 4..10 nodes (the count written for all).
  bool IsWritable() const;
  // Writes the file; false for a null file, an invalid set, a node count of
  // line 1 outside 4..10 and at the first failed write.
  bool Write(FILE* file) const;
  // Writes the file by name without ever losing the old one; *error (when
  // given) receives the reason of a failure.
  bool Save(const char* fileName, std::string* error = nullptr) const;
};

// "Hooks Line Center File (*.hlc)|*.hlc"
const char* HooksLineCenterFileFilter();
