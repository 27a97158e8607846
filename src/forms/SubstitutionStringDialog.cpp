#include "forms/SubstitutionStringDialog.h"

#include "forms/FormSeam.h"

using namespace dialogkit;

SubstitutionStringRecord SubstitutionString;

namespace {

constexpr const char* kCaption = "Error in Preferences - Substitution of Invalids";

// Blanks alone would make the invalid values vanish between the delimiters
// of the exported file. The empty text is no substitution at all: allowed.
bool OnlyBlanks(const std::string& text) {
  return !text.empty() && text.find_first_not_of(' ') == std::string::npos;
}

// The exported values are delimited by a blank or a tab: a text holding
// either, anywhere, would split one value into several columns. A reader
// takes line breaks, vertical tabs and form feeds as white space too, and
// a newline splits the row: refused alike.
bool HoldsDelimiter(const std::string& text) {
  return text.find_first_of(" \t\n\r\v\f") != std::string::npos;
}

}  // namespace

DialogTable SubstitutionStringTable(SubstitutionStringRecord& r) {
  DialogTable t;
  t.title = "Substitution String for Invalids";
  t.errorCaption = kCaption;
  t.items.push_back(
      TextItem(SubstitutionStringText, "Substitution String").Words(&r.text).LabelAbove().Width(200));
  t.checks = {
      Require(SubstitutionStringText,
              [](const Values& v) { return !OnlyBlanks(v.Text(SubstitutionStringText)); },
              "String must not exit only of Spaces."),
      Require(SubstitutionStringText,
              [](const Values& v) { return !HoldsDelimiter(v.Text(SubstitutionStringText)); },
              "String must not contain Spaces or Tabs."),
      Require(SubstitutionStringText,
              [](const Values& v) {
                return v.Text(SubstitutionStringText).size() <= kMaxSubstitutionLength;
              },
              [](const Values&) {
                return FillIn("String must not be longer than %d Characters.",
                              {ShowInt(kMaxSubstitutionLength)});
              }),
  };
  return t;
}

int SubstitutionStringDialog(wxWindow* parent, std::string* text) {
  if (!ShowDialog(parent, SubstitutionStringTable(SubstitutionString))) return 0;
  Hand(text, SubstitutionString.text);
  return 1;
}
