// The windows of 1D data without a display: their command ids, the 1D data
// commands they share and where a command's result goes, the zoom of the
// line graph, the kinds of profile with their titles and extensions, the
// writer chosen by the extension of a saved file, the number formats a user
// may type, and the texts of the status line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/FileTypes.h"

// --- The shared 1D data commands ---------------------------------------------------------

// What a 1D command left: its result (empty when it produced none) and
// whether the operation succeeded.
struct Data1DOutcome {
  DoubleArray result;
  bool ok = true;
};

// The commands that change the values: the result receives a copy of the
// data when the result goes to a new window, else the window's own data
// (the window is left empty until the result comes back), and the operation
// runs on it. A refused operation leaves the values as they were and ok
// false.
Data1DOutcome AddConstant1D(DoubleArray& data, bool newWindow, double constant);
Data1DOutcome MultiplyByConstant1D(DoubleArray& data, bool newWindow, double factor);
// Fixed values for +infinity, -infinity and NaN (markers stand for the
// minimum and maximum of the valid values); always ok.
Data1DOutcome SubstituteFixed1D(DoubleArray& data, bool newWindow, double forPlusInfinity,
                                double forMinusInfinity, double forNaN);
// The shifts kCmdData1DShiftMinimumTo0 (minimum to 0), kCmdData1DShiftMaximumTo0 (maximum to 0) and
// kCmdData1DShiftAverageTo0 (the middle of the range, (minimum + maximum) / 2, to 0), and the
// mirror kCmdData1DMirror. Data without a valid value refuse the shifts.
Data1DOutcome Shift1D(DoubleArray& data, bool newWindow, int command);
Data1DOutcome Mirror1D(DoubleArray& data, bool newWindow);

// The commands that compute a new array and leave the data alone.
// The spline through the valid values at the data's own sample positions
// (invalid values replaced by interpolated ones).
Data1DOutcome SplineSubstitution1D(const DoubleArray& data);
// kCmdData1DRescale of the shared commands: |the integer at the start of the text|
// points by cubic resampling; no result for 0 points.
Data1DOutcome Resample1D(const DoubleArray& data, const char* lengthText);

// Where a command's result goes: nowhere when there is none; with "1D-Data:
// Create New Window" into a new window when it succeeded (nowhere when it
// did not); otherwise back into the window, also after a refusal (the data
// then come back unchanged).
enum class ResultPlacement { Nothing, NewWindow, InPlace };
ResultPlacement PlaceResult(bool hasResult, bool ok, bool newWindow);

// The values of a pasted text (DoubleArray's text parser); empty, so that
// nothing is replaced, when no token of the text holds a number (a digit
// or a word Atod reads, as MAX or INF): text copied by accident is not
// taken for zeros.
DoubleArray PastedValues(const char* text);

// The text of Sum: "\"<caption>\"  Sum: %.10g".
std::string SumText(const char* caption, double sum);

// --- Zoom of the line graph ------------------------------------------------------------------

// The stretch factor k of a zoom command (kCmdZoom1To1 .. kCmdZoom10To1, kCmdZoom12To1,
// kCmdZoom16To1, kCmdZoom20To1 stand for k:1), 0 for any other id.
int ZoomFactorOfCommand(int id);
// Data shown at fromZoom:1 brought to toZoom:1: the blocks of fromZoom
// samples are averaged back, then every sample is repeated toZoom times.
// False, with the data unchanged, when either step is refused.
bool Rezoom1D(DoubleArray& data, int fromZoom, int toZoom);
// "Line Graph:  " at 1:1, else "Line Graph [k:1]:  ".
std::string LineGraphTitlePrefix(int zoom);

// --- Kinds of profile --------------------------------------------------------------------------

struct ProfileKindInfo {
  const char* titlePrefix;
  const char* extension;  // with the dot
  unsigned char plotColour[3];
};
// Projection, Abel integral data and Abel reconstruction have their own
// title, extension and plot colour; any other kind is shown as an error.
const ProfileKindInfo& ProfileKindOf(std::uint32_t kind);
// True for the two Abel kinds, whose markers may move one at a time.
bool IsAbelKind(std::uint32_t kind);
// The kind a Change Filetype command (kCmdType1DIntegralDataTomography,
// kCmdType1DIntegralDataAbelTransform, kCmdType1DAbelReconstruction) gives, 0 for other ids.
std::uint32_t KindOfChangeCommand(int id);
// After a change of kind a window keeps its name when the name's extension
// (in lower case) is one of the kind-neutral ones, "dat", "asc" and "b1d";
// otherwise the extension becomes the new kind's.
bool KeepsExtensionOnKindChange(const char* fileName);

// --- Saving --------------------------------------------------------------------------------------

enum class Data1DWindow { LineGraph, Histogram, Projection };

// What a window saves under a name, chosen by the name's extension in lower
// case: the variant code for the writer (0: the window writes no such
// file), whether the number format is asked first, whether invalid values
// are written as the program's substitution text, and the save's answer
// (1 written, 2 written and listed among the recent files).
struct Data1DWriter {
  FileTypeCode code = 0;
  bool asksFormat = false;
  bool substitutesInvalid = false;
  int result = 0;
};
Data1DWriter Choose1DWriter(Data1DWindow window, const char* fileName);
// The extensions (".ext", lower case) that Choose1DWriter takes for the
// window.
std::vector<std::string> Data1DWriterExtensions(Data1DWindow window);

// The number format of ASCII files holds one floating-point conversion
// (documents/NumberFormats.h).

// --- Status texts --------------------------------------------------------------------------------

// The value at index i, NaN outside the data (so that nothing is read
// there and the text says "Invalid").
double ValueAt(const DoubleArray& data, int i);
// Line graph, field 1: "Data at x = %d:  %s" with the unstretched index.
std::string LineGraphMarkerText(int marker, int zoom, double value);
// Field 3 of the graphs: "(%d:%d)  %s".
std::string GraphPointerText(int x, int y, double value);
// Field 2: "%dx256".
std::string GraphSizeText(int samples);
// Projection, field 1: "(L, v)  (C, v)  (R, v)" with "%.4g" values.
std::string ProfileMarkerText(const DoubleArray& data, int left, int centre, int right);
// The histogram's read-outs: "%d/%.6g".
std::string HistogramReadoutText(int bin, double value);

// --- The rescale of a profile ------------------------------------------------------------------

// The new length of a profile of n samples rescaled by the scaling
// dialog's value: method 0 (a scale factor) n x factor + 0.5 truncated,
// method 1 (the new total width) the width truncated; 0 when that is no
// possible length.
int RescaledLength(int n, double value, int method);
