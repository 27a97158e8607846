// The start parameters of a Voigt profile fit: one row per spectral line
// with its line centre, constant factor and Lorentz width. The dialog
// remembers what it accepted; the fit reads the accepted rows from VFD.
#pragma once

#include <array>

#include "forms/FormKit.h"

class wxWindow;

// The most lines a fit starts from.
constexpr int kVoigtMaxLines = 16;

struct VoigtLineStart {
  double centre = 0.0;
  double factor = 0.0;
  double lorentzWidth = 0.0;
};

struct VoigtFitParametersRecord {
  int lineCount = 0;  // of the last opening
  std::array<VoigtLineStart, kVoigtMaxLines> lines{};
};
extern VoigtFitParametersRecord VFD;

// The three fields of a row, from left to right.
enum VoigtFitColumn : int { VoigtCentre = 0, VoigtFactor = 1, VoigtLorentzWidth = 2 };
// The item id of a field of line (0-based) in column.
constexpr int VoigtFieldId(int line, int column) { return 1 + 3 * line + column; }

dialogkit::DialogTable VoigtFitParametersTable(VoigtFitParametersRecord& record, int lineCount);

// Shows the first lineCount lines (1 to kVoigtMaxLines); 1 on OK with the
// typed values stored in VFD, 0 on Cancel. Any other count shows nothing
// and answers 0. OK refuses a value that is not a number and a negative
// Lorentz width, and leaves the dialog open.
int VoigtFitParametersDialog(wxWindow* parent, int lineCount);

// The file-selector filter of the Voigt fit's text files.
const char* VoigtTextFileFilter();
