// The two dialogs that say how a mask is made from the values of a window:
// which kinds of non-finite values are masked, and the interval whose values
// inside (or outside) are masked. Neither masks anything: the calling
// command builds the mask from the answers. Then the dialog that takes a
// mask file and the value that the masked pixels of every file of a pool
// receive.
#pragma once

#include <string>

#include "data/ByteArray.h"
#include "forms/FormKit.h"

class wxWindow;

struct MaskInvalidValuesRecord {
  int plusInfinity = 1;
  int minusInfinity = 1;
  int notANumber = 1;
};

struct MaskIntervalRecord {
  double firstLimit = 0.0;
  double secondLimit = 0.0;
  // The texts as typed at the last accepted OK (the next start texts).
  std::string firstText;
  std::string secondText;
  // 0 masks the values outside the limits, 1 those within.
  int mode = 1;
};

extern MaskInvalidValuesRecord MaskInvalidValuesEntries;
extern MaskIntervalRecord MaskIntervalEntries;

enum MaskDialogItem : int {
  MaskPlusInfinity = 1,
  MaskMinusInfinity,
  MaskNotANumber,
  MaskIntervalMode,
  MaskIntervalFirst,
  MaskIntervalSecond,
};

// "Mask Invalid Values": one check box for each kind asked about, showing
// its remembered flag.
dialogkit::DialogTable MaskInvalidValuesTable(MaskInvalidValuesRecord& r, bool plusInfinity,
                                              bool minusInfinity, bool notANumber);
// 1 for OK, after the remembered flag (0 or 1) of each check box shown has
// been written through its pointer; a null pointer leaves its box out. 0
// for Cancel, with nothing written.
int MaskInvalidValuesDialog(wxWindow* parent, int* plusInfinity, int* minusInfinity, int* notANumber);

// "Interval Ranges for Mask": the mode and the two limits, starting from the
// remembered mode and texts. Each limit must be a MIN or MAX marker or lie
// in allowedMinimum..allowedMaximum ("Value of <label> must be >= .. and <=
// .." under "Invalid Range"); the limits may come in either order.
dialogkit::DialogTable MaskIntervalTable(MaskIntervalRecord& r, double allowedMinimum,
                                         double allowedMaximum);
// 1 for OK with both limits and the mode written; 0 for Cancel with
// nothing written. What the pointers hold on entry is not read.
int MaskIntervalDialog(wxWindow* parent, double* firstLimit, double* secondLimit, int* mode,
                       double allowedMinimum, double allowedMaximum);

// --- Substitute masked values ----------------------------------------------------------

struct SubstituteMaskedValuesRecord {
  // The value text as typed at the last OK (accepted or refused), and the
  // mask file of the last accepted OK.
  std::string valueText = "invalid";
  std::string maskFile;
  double value = 0.0;
  // The mask loaded at an accepted OK until it is handed over.
  ByteArray mask;
};
extern SubstituteMaskedValuesRecord SMD;

enum SubstituteMaskedItem : int {
  SubstituteValue = 1,
  SubstituteMaskFile,
  SubstituteBrowse = 44444,
};

// "Substitute Masked Values": the value field only withValue; OK needs a
// mask file of exactly requiredLength bytes ("Mask File is not Valid or has
// Invalid Length").
dialogkit::DialogTable SubstituteMaskedValuesTable(SubstituteMaskedValuesRecord& r,
                                                   int requiredLength, bool withValue);
// 1 for OK, after the value (when its pointer is given; Atod of the text:
// INVALID, MIN and MAX are values) and the mask have been handed over; 0
// for Cancel, with nothing written.
int SubstituteMaskedValuesDialog(wxWindow* parent, ByteArray* mask, int requiredLength,
                                 double* value);
