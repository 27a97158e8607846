// The parameters of the Abel inversions of a radially symmetric profile:
// the number of cubic polynoms of f-interpolation, the orders of the Fourier
// method's model function, the trade-off and error model of Backus-Gilbert,
// and the number of radial projections of the radial convolution and ART.
// Each dialog may also show the left and centre coordinates of the profile
// (the file pool's callers) and the three check boxes that add results: the
// integral of the reconstruction, its deviation from the input and the
// radially symmetric 2D data.
//
// Each remembers its last accepted values for the run; a check box keeps its
// state from the moment it is clicked, even when the dialog is cancelled.
// Coordinates are never remembered.
#pragma once

#include "forms/FormKit.h"

class wxWindow;

// The three results a dialog adds to the reconstruction (0 or 1 each).
struct AbelShowFlags {
  int integral = 0;
  int deviation = 0;
  int field2D = 0;
};

struct AbelFInterpolationRecord {
  int pieces = 2;
  AbelShowFlags show;
};
struct AbelFourierRecord {
  int minOrder = 1;
  int maxOrder = 15;
  AbelShowFlags show;
};
struct AbelBackusGilbertRecord {
  double tradeoff = 5e-07;
  int relativeError = 0;
  AbelShowFlags show;
};
struct AbelRadialRecord {
  int projections = 10;
  AbelShowFlags show;
};

extern AbelFInterpolationRecord AbelFInterpolationEntries;
extern AbelFourierRecord AbelFourierEntries;
extern AbelBackusGilbertRecord AbelBackusGilbertEntries;
extern AbelRadialRecord AbelRadialEntries;

// The items; the check boxes carry the numbers the dialogs tell them apart
// by.
enum AbelDialogItem : int {
  AbelShowIntegralItem = 1,
  AbelShowDeviationItem = 2,
  AbelShow2DItem = 3,
  AbelRelativeErrorItem = 5,
  AbelFirstValueItem = 10,   // pieces, minimum order, trade-off, projections
  AbelSecondValueItem = 11,  // maximum order
  AbelLeftItem = 20,
  AbelCentreItem = 21,
};

// What one call gives a dialog besides its remembered values: which check
// boxes it shows, and the coordinates (shown only when both were given; the
// accepted ones come back here).
struct AbelDialogCall {
  bool integral = true;
  bool deviation = true;
  bool field2D = true;
  bool relativeError = true;  // Backus-Gilbert only
  bool coordinates = false;
  int left = 0;
  int centre = 0;
  // f-interpolation: the largest number of cubic polynoms allowed.
  int limit = 0;
};

dialogkit::DialogTable AbelFInterpolationTable(AbelFInterpolationRecord& r, AbelDialogCall& call);
dialogkit::DialogTable AbelFourierTable(AbelFourierRecord& r, AbelDialogCall& call);
dialogkit::DialogTable AbelBackusGilbertTable(AbelBackusGilbertRecord& r, AbelDialogCall& call);
dialogkit::DialogTable AbelRadialTable(AbelRadialRecord& r, AbelDialogCall& call);

// The dialogs: 1 for OK, after each output that was given has been written;
// 0 for Cancel or the close box, with nothing written. A null show flag
// leaves its check box out; left and centre are shown only when both are
// given (in: the values shown; out: the accepted ones).

// upper comes in as the largest number of polynoms allowed; on OK lower and
// upper both receive the accepted number.
int AbelFInterpolationDialog(wxWindow* parent, int* lower, int* upper, int* showIntegral,
                             int* showDeviation, int* show2D, int* left, int* centre);
// On OK search receives 0: the dialog asks for one pair of orders.
int AbelFourierMethodDialog(wxWindow* parent, int* minimumOrder, int* maximumOrder, int* search,
                            int* showIntegral, int* showDeviation, int* show2D, int* left,
                            int* centre);
int AbelBackusGilbertDialog(wxWindow* parent, double* tradeoff, int* showIntegral,
                            int* showDeviation, int* show2D, int* relativeErrorConstant,
                            int* left, int* centre);
int AbelInversionDialog(wxWindow* parent, int* numberOfRadialProjections, int* showIntegral,
                        int* showDeviation, int* show2D, int* left, int* centre);
