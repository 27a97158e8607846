// The Abel inversion commands of the projection window without a display:
// the check of the profile before an inversion, the names and the counter of
// the result windows, the copies of a profile that the radial
// reconstructions take as projections, and the deviation of a
// reconstruction's integral from the input.
#pragma once

#include <cstdint>
#include <string>

#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/TomoData.h"

class wxWindow;

// --- The input check -------------------------------------------------------------------

// What the check of a profile leads to: go on, stop with an error box, or
// ask whether to go on.
struct AbelInputVerdict {
  enum Step { Go, Refuse, Ask } step = Go;
  const char* text = "";
};

// The left half left..centre of the data: a profile that is not symmetric
// about the centre (also one whose mirror image of left lies beyond the
// data) is refused when strict, and otherwise passes without the further
// tests; a symmetric one must be zero at left (refused otherwise) and should
// give at least 41 samples when made symmetric (asked otherwise). Markers
// outside the data refuse silently (empty text).
AbelInputVerdict JudgeAbelInput(const DoubleArray& data, int left, int centre, bool strict);

// JudgeAbelInput with its box over parent (title "Abel Inversion"): 1 to go
// on (also after Yes to the question), 0 to stop.
int CheckAbelInput(wxWindow* parent, const DoubleArray& data, int left, int centre, bool strict);

// --- Result names ------------------------------------------------------------------------

// The run number of Abel results, shared by every projection window: 0 at
// the start, never reset. Every completed run of a method but Backus-Gilbert
// advances it.
extern long AbelResultCounter;

// What a result window shows.
enum class AbelResult { Transformation, Deviation, Field2D, Reconstruction };

// "-<word>-Abel-<result>": word is "fint", "four", "Backus", "Convolution"
// or "ART".
std::string AbelResultSuffix(const char* methodWord, AbelResult result);
// The method word of a command ("" for the others).
const char* AbelMethodWord(int id);
// Whether a completed run of the command advances the counter.
bool AbelCommandAdvancesCounter(int id);

// The name of a result window: the source's file name without its
// extension, the suffix, the counter printed "%02ld" when numbered, and the
// extension (with its dot).
std::string AbelResultName(const char* sourceFileName, const std::string& suffix, bool numbered,
                           const char* extension);
// The extension of a 2D result of the kind: '.' and the default extension
// of the kind's binary files.
std::string FieldResultExtension(std::uint32_t kind);

// --- The radial reconstructions ----------------------------------------------------------

// count projections holding copies of the profile, projection i at the angle
// i 180 / count degrees, without names. Empty for an empty profile or a
// count below 1 (or when memory is short).
TomoData RadialProjections(const DoubleArray& profile, int count);

// The input's symmetric profile less the integral of the reconstruction.
// When the two differ in length (the reconstruction was made at another
// size), the protocol says so and the result is empty: no deviation is shown
// rather than the unchanged input.
DoubleArray AbelDeviation(const DoubleArray& symmetricInput, const DoubleArray& integral);

// What a reconstruction gives besides itself: the radially symmetric field
// of its first half (general 2D data), and on request the integral of the
// reconstruction (the field's column sums) and its deviation from the
// symmetric input (both Abel integral data). Each is empty where it cannot
// be made.
struct AbelDerivedResults {
  DoubleField field;
  DoubleArray integral;
  DoubleArray deviation;
};
AbelDerivedResults DeriveAbelResults(const DoubleArray& reconstruction,
                                     const DoubleArray& symmetricInput, bool integral,
                                     bool deviation);
