// The one dialog that asks for two numbers at once: the caller gives the
// title, the two labels, the range of each number and the start values.
// OK takes a number inside its range, or the words MIN and MAX, which stand
// for the caller's minimum and maximum. The text typed into each field at the
// last accepted OK is shown again when a caller passes a marker as the start
// value.
#pragma once

#include <string>

#include "forms/FormKit.h"

class wxWindow;

struct TwoValuesRecord {
  double values[2] = {0.0, 0.0};
  // The texts of the fields at the last accepted OK.
  std::string typed[2];
};
extern TwoValuesRecord TVD;

enum TwoValuesItem : int { TwoValuesFirst = 1, TwoValuesSecond = 2 };

// One call: its title, labels, ranges and start values.
struct TwoValuesCall {
  std::string title;
  std::string labels[2];
  double minimum[2] = {0.0, 0.0};
  double maximum[2] = {0.0, 0.0};
  double start[2] = {0.0, 0.0};
};

dialogkit::DialogTable TwoValuesTable(TwoValuesRecord& record, const TwoValuesCall& call);

// 1 for OK, after both values have been written; 0 for Cancel or the close
// box, with nothing written.
int TwoValuesDialog(wxWindow* parent, double* value1, double* value2, double min1, double max1,
                    double min2, double max2, const char* label1, const char* label2,
                    const char* title);
