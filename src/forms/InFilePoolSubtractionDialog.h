// The parameters of the subtraction within groups of a file pool: the size
// i of the groups of consecutive files, and whether the argument subtracted
// from the other files of a group is its first or its last file.
#pragma once

#include "forms/FormKit.h"

class wxWindow;

struct InFilePoolSubtractionRecord {
  int groupSize = 2;
  // 0 the leading file, 1 the last file; every opening starts at 0.
  int argumentPosition = 0;
};
extern InFilePoolSubtractionRecord InFilePoolSubtractionEntries;

enum InFilePoolSubtractionItem : int {
  SubtractionGroupSize = 1,
  SubtractionArgument,
};

// "In-FilePool Subtraction": the group-size field only withGroupSize (OK
// refuses a size below 2: "Increment must be > 1.").
dialogkit::DialogTable InFilePoolSubtractionTable(InFilePoolSubtractionRecord& r,
                                                  bool withGroupSize);
// 1 for OK, after the group size and whether the last file is the argument
// have been written to the pointers given; 0 for Cancel.
int InFilePoolSubtractionDialog(wxWindow* parent, int* groupSize, bool* lastIsArgument);
