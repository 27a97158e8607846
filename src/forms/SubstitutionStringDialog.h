// The text that raw ASCII export writes in place of every invalid value,
// asked for when the user checks "Substitute Invalid Data for Raw ASCII
// Export". The dialog starts from the last text it accepted, not from the
// program's current substitution text.
#pragma once

#include <cstddef>
#include <string>

#include "forms/FormKit.h"

class wxWindow;

enum SubstitutionStringItem : int { SubstitutionStringText = 1 };

// The longest substitution text accepted.
constexpr std::size_t kMaxSubstitutionLength = 255;

struct SubstitutionStringRecord {
  std::string text;  // the last text accepted; empty at program start
};
extern SubstitutionStringRecord SubstitutionString;

dialogkit::DialogTable SubstitutionStringTable(SubstitutionStringRecord& record);

// 1 on OK, with the accepted text (it may be empty) in *text when text is
// given; 0 on Cancel with nothing written. A text of blanks only, one that
// holds a blank or a tab (the delimiters of the export) or other white space
// (line break, vertical tab, form feed), or one longer than
// kMaxSubstitutionLength, is refused and the dialog stays open.
int SubstitutionStringDialog(wxWindow* parent, std::string* text);
