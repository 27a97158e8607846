/*
 * Builds and runs the convolution dialog over the global record ConvolutionInputEntries: the size,
 * the Hanning parameter and the length unit. The table starts the size from the caller's, checks
 * all three values against each other, and the dialog function, after OK only, hands them back and
 * writes ConvolutionProtocolText to the protocol under the window title read before opening.
 */
#include "forms/ConvolutionDialog.h"

#include <cstdio>

#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

// Keeps Hanning parameter and length unit between openings; the size is reset at each.
ConvolutionInputRecord ConvolutionInputEntries;

namespace {

constexpr int kLabelColumn = 27;
constexpr int kFieldWidth = 290;

Item Field(int id, const char* label) {
  return TextItem(id, label).LabelColumn(kLabelColumn).Width(kFieldWidth);
}

}  // namespace

DialogTable ConvolutionInputTable(ConvolutionInputRecord& r, int callerSize, bool sizeEditable) {
  DialogTable t;
  t.title = "Convolution";
  t.errorCaption = "Error in Convolution";
  // The size always starts from the caller's.
  t.beforeOpen = [&r, callerSize] { r.size = callerSize; };
  t.items = {
      Field(ConvolutionSize, "Size of Reconstructed 2D-Data").Int(&r.size),
      Field(ConvolutionHanning, "Parameter for Hanning Window").Real(&r.hanning, Shown::G8).Gap(5),
      Field(ConvolutionLengthUnit, "Length Unit for Reconstruction").Int(&r.lengthUnit).Gap(5),
  };
  t.okRowGap = 10;
  // The size field's state is fixed by sizeEditable for the whole opening.
  t.rules = {{ConvolutionSize, -1, [sizeEditable](const Form&) { return sizeEditable; }, {}}};
  t.checks = {
      Require(
          ConvolutionSize,
          [](const Values& v) {
            return v.Int(ConvolutionSize) > 0 && v.Int(ConvolutionSize) % 2 == 1;
          },
          "Size of Reconstructed 2D-Data must be Odd and > 0"),
      Require(
          ConvolutionSize,
          [callerSize](const Values& v) { return v.Int(ConvolutionSize) <= callerSize; },
          "Size of Reconstructed 2D-Data Exceeds Size of Projection File"),
      RealWithin(ConvolutionHanning, 0.5, 1.0, "Hanning Parameter must be >= 0.5 and <= 1.0"),
      Require(
          ConvolutionLengthUnit,
          [](const Values& v) {
            // With size 255 the length unit may be 1 to 254; the bound follows the size typed.
            return v.Int(ConvolutionLengthUnit) >= 1 &&
                   v.Int(ConvolutionLengthUnit) < v.Int(ConvolutionSize);
          },
          MessageText([](const Values& v) {
            return FillIn("Length Unit for Reconstruction must be > 0 and < %d",
                          {ShowInt(v.Int(ConvolutionSize))});
          })),
  };
  return t;
}

std::string ConvolutionProtocolText(const ConvolutionInputRecord& r, const std::string& title) {
  CNumericLocale locale;
  char line[256];
  std::snprintf(line, sizeof line,
                "  Convolution\n  Size %dx%d,  Hanning Parameter %g,  Length Unit %d.", r.size,
                r.size, r.hanning, r.lengthUnit);
  // For title T: a newline, T in quotes, then the line below with its own leading newline.
  return "\n\"" + title + "\"" + line;
}

int ConvolutionInputDialog(wxWindow* parent, int* size, double* hanningParameter,
                           int* lengthUnit, bool sizeEditable) {
  ConvolutionInputRecord& r = ConvolutionInputEntries;
  const std::string title = WindowTitle(parent);
  // A null size gives 0 as caller size; on Cancel nothing is written or reported.
  if (!ShowDialog(parent, ConvolutionInputTable(r, size ? *size : 0, sizeEditable))) return 0;
  Hand(size, r.size);
  Hand(hanningParameter, r.hanning);
  Hand(lengthUnit, r.lengthUnit);
  ProtocolPrintf("%s", ConvolutionProtocolText(r, title).c_str());
  return 1;
}
