/*
 * Reads and writes the ".hlc" line-centre set. Load opens the file through the checked open and
 * hands the stream to Read. Read parses into a local set and copies it out only after every value
 * has been read and checked. Write emits exactly the layout that Read parses, and Save runs Write
 * through an atomic save. The filter index chosen in the selector is kept in one file-level
 * variable and shared by every Load.
 */
#include "recon/Hooks.h"

#include <cstdlib>

#include "data/AtomicSave.h"
#include "data/DataFileIO.h"
#include "data/FileTypes.h"
#include "data/Numbers.h"
#include "data/Services.h"

namespace {

// The filter index of the last line-centre file chosen.
int hooksFilterIndex = 0;

// An integer after separators; the integers of the file may also be
// separated by commas.
bool ReadInteger(FILE* file, int* value) {
  SkipHeaderSeparators(file);
  return ReadHeaderInteger(file, value);
}

bool ReadCoordinate(FILE* file, int* value) {
  // The value is widened before std::abs so that INT_MIN cannot overflow the absolute value.
  return ReadInteger(file, value) && std::abs(static_cast<long long>(*value)) <= kMaxCurveCoordinate;
}

// A real after separators other than the comma (which belongs to the token,
// as a decimal comma or as an error), converted like typed input.
bool ReadReal(FILE* file, double* value) {
  // One byte more than the longest token leaves room for the terminator; a zero result means no
  // token was read.
  char token[kMaxValueTokenLength + 1];
  if (ReadValueToken(file, token) == 0) return false;
  *value = Atod(token);
  return true;
}

}  // namespace

const char* HooksLineCenterFileFilter() { return "Hooks Line Center File (*.hlc)|*.hlc"; }

Hooks::Hooks(NewString* fileName, const char* hint) { Load(fileName, hint); }

bool Hooks::IsOk() const { return width >= 1 && height >= 1 && lines >= 1 && lines <= kMaxHooksLines; }

bool Hooks::Load(NewString* fileName, const char* hint) {
  // The filter index is passed by pointer, so the filter picked in one Load is offered first in
  // the next.
  FilePtr file(OpenFileCheck(nullptr, fileName, &hooksFilterIndex, HooksLineCenterFileFilter(), "rb",
                             hint));
  if (!file.Get()) return false;
  if (Read(file.Get(), this)) return true;
  // This is reached only when the file opened but Read refused it; a failed open returned above
  // and left the name as it was.
  if (fileName) *fileName = NewString();
  return false;
}

bool Hooks::Read(FILE* file, Hooks* out) {
  if (!file || !out || ThisFileReadId(file) != FileCode::HooksLineCentres) return false;
  // Parsing into a local set keeps *out untouched when a later value fails.
  Hooks set;
  int nodes = 0;
  if (!ReadInteger(file, &set.width) || !ReadInteger(file, &set.height) ||
      !ReadInteger(file, &set.lines) || !ReadInteger(file, &nodes))
    return false;
  // Every count is checked before it serves as a loop bound: lines indexes set.line and nodes
  // indexes each line's x and y.
  if (!set.IsOk() || set.width > kMaxFieldSide || set.height > kMaxFieldSide ||
      nodes < kMinCurveNodes || nodes > kMaxCurveNodes)
    return false;
  // All five lines get the header's count, including unused ones, so line[0] always carries the
  // count that Write reads back.
  for (CurvePoints& line : set.line) line.nodes = nodes;
  if (!ReadReal(file, &set.dispersion)) return false;
  for (int k = 0; k < set.lines; ++k) {
    CurvePoints& line = set.line[k];
    if (!ReadReal(file, &line.wavelength)) return false;
    for (int j = 0; j < nodes; ++j)
      if (!ReadCoordinate(file, &line.x[j])) return false;
    for (int j = 0; j < nodes; ++j)
      if (!ReadCoordinate(file, &line.y[j])) return false;
  }
  *out = set;
  return true;
}

bool Hooks::IsWritable() const {
  return IsOk() && line[0].nodes >= kMinCurveNodes && line[0].nodes <= kMaxCurveNodes;
}

bool Hooks::Write(FILE* file) const {
  if (!file || !IsWritable()) return false;
  // A single header count is written for every line, so each line is written with line[0]'s node
  // count.
  const int nodes = line[0].nodes;
  if (!ThisFileWriteId(file, FileCode::HooksLineCentres)) return false;
  CNumericLocale c;
  if (std::fprintf(file, " %d %d\n%d %d %.10g\n", width, height, lines, nodes, dispersion) < 0)
    return false;
  for (int k = 0; k < lines; ++k) {
    if (std::fprintf(file, "\n\n%.10g\n    ", line[k].wavelength) < 0) return false;
    for (int j = 0; j < nodes; ++j)
      if (std::fprintf(file, " %4d", line[k].x[j]) < 0) return false;
    if (std::fprintf(file, "\n    ") < 0) return false;
    for (int j = 0; j < nodes; ++j)
      if (std::fprintf(file, " %4d", line[k].y[j]) < 0) return false;
  }
  // A write error still held in the buffer shows up only at the flush, so its result decides the
  // answer.
  return std::fflush(file) == 0;
}

bool Hooks::Save(const char* fileName, std::string* error) const {
  if (!IsWritable()) {
    if (error) *error = "Not a valid line-centre set";
    return false;
  }
  return SaveFileAtomically(fileName, [this](FILE* file) { return Write(file); }, error);
}
