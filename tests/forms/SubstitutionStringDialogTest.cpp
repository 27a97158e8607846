// The substitution text for invalids: blanks alone, a text holding white
// space (a blank, a tab, a line break, a vertical tab, a form feed) and
// overlong texts are refused with the dialog left open,
// anything else (the empty text included) is accepted as typed and becomes
// the next start value; what it accepts keeps the columns of a raw ASCII
// export.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "data/FileTypes.h"
#include "forms/FormScript.h"
#include "forms/SubstitutionStringDialog.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;

constexpr const char* kCaption = "Error in Preferences - Substitution of Invalids";

class SubstitutionStringDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    SubstitutionString = SubstitutionStringRecord();
  }
};

TEST_F(SubstitutionStringDialogTest, AcceptsWhatIsTypedAndRefusesBlanksAndOverlongTexts) {
  struct Case {
    std::string typed;
    const char* refusal;  // null: accepted as typed
  };
  const Case cases[] = {
      {"n/a", nullptr},
      {"NaN", nullptr},
      {"", nullptr},  // no substitution: the caller unchecks its item
      {std::string(255, '-'), nullptr},
      {"   ", "String must not exit only of Spaces."},
      {" ", "String must not exit only of Spaces."},
      // A blank or a tab anywhere would split the value into more columns.
      {"N A", "String must not contain Spaces or Tabs."},
      {"NA\t", "String must not contain Spaces or Tabs."},
      {" x", "String must not contain Spaces or Tabs."},
      {"\t", "String must not contain Spaces or Tabs."},
      // So would a line break, a vertical tab or a form feed: each is white
      // space to a reader of the exported file, and a newline splits the row.
      {"N\nA", "String must not contain Spaces or Tabs."},
      {"NA\r", "String must not contain Spaces or Tabs."},
      {"\r\n", "String must not contain Spaces or Tabs."},
      {"\vNA", "String must not contain Spaces or Tabs."},
      {"N\fA", "String must not contain Spaces or Tabs."},
      {std::string(256, '-'), "String must not be longer than 255 Characters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.typed + "\"");
    headless::Reset();
    SubstitutionString.text = "old";
    Script script;
    script.Then([&](Form& f) {
      EXPECT_EQ(f.Title(), "Substitution String for Invalids");
      EXPECT_EQ(f.State(formscript::Id(f, "Substitution String")).text, "old");
      f.Type(SubstitutionStringText, c.typed);
      f.Press(formscript::kOk);
      if (c.refusal) {
        EXPECT_FALSE(f.Ended()) << "a refused text leaves the dialog open";
        f.Press(formscript::kCancel);
      }
    });
    std::string text = "untouched";
    const int result = SubstitutionStringDialog(nullptr, &text);
    if (c.refusal) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(text, "untouched");
      EXPECT_EQ(SubstitutionString.text, "old");
      EXPECT_EQ(formscript::ShownErrors(),
                std::vector<std::string>{std::string(kCaption) + ": " + c.refusal});
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(text, c.typed);
      EXPECT_EQ(SubstitutionString.text, c.typed);
      EXPECT_TRUE(formscript::ShownErrors().empty());
    }
  }
}

// The text the dialog accepts after this typed text, or "" when it refuses.
std::string Accepted(const std::string& typed) {
  Script script;
  script.Then([&](Form& f) {
    f.Type(SubstitutionStringText, typed);
    f.Press(formscript::kOk);
    if (!f.Ended()) f.Press(formscript::kCancel);
  });
  std::string text;
  return SubstitutionStringDialog(nullptr, &text) ? text : std::string();
}

// Whatever the dialog lets through, a raw ASCII export read back as columns
// split at white space (blanks, tabs, line breaks, vertical tabs and form
// feeds, as the program's reader of such files splits them) has one row per
// row of values and one column per value, the text at the invalid places and
// the numbers elsewhere, with either delimiter of the export.
TEST_F(SubstitutionStringDialogTest, AnAcceptedTextKeepsTheColumnsOfARawAsciiExport) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const fieldtest::Grid values = {{1.5, nan, -2}, {inf, 4, -inf}};
  const char* const kWhite = " \t\n\v\f\r";
  testfiles::TempDir dir;
  int exported = 0;
  for (const std::string typed :
       {"NaN", "-999", "N A", "NA\t", " x", "a\tb", "a\nb", "NA\r", "\vx", "x\f"}) {
    for (const char delimiter : {' ', '\t'}) {
      SCOPED_TRACE("\"" + typed + "\", delimiter " + std::to_string(int{delimiter}));
      headless::Reset();
      const std::string text = Accepted(typed);
      if (text.empty()) continue;  // refused: nothing to export with
      ++exported;
      const std::string path = dir.File("export.txt");
      ASSERT_TRUE(testfiles::WriteFile(path, [&](FILE* f) {
        return fieldtest::FromRows(values).Write(f, FileCode::RawAscii, "%.6g", delimiter,
                                                  text.c_str());
      }));
      std::istringstream lines(testfiles::ReadText(path));
      std::string line;
      std::size_t y = 0;
      for (; std::getline(lines, line); ++y) {
        ASSERT_LT(y, values.size()) << line;
        std::vector<std::string> columns;
        std::size_t at = 0;
        while ((at = line.find_first_not_of(kWhite, at)) != std::string::npos) {
          const std::size_t end = line.find_first_of(kWhite, at);
          columns.push_back(line.substr(at, end - at));
          at = end;
        }
        ASSERT_EQ(columns.size(), values[y].size()) << line;
        for (std::size_t x = 0; x < columns.size(); ++x) {
          if (std::isfinite(values[y][x]))
            EXPECT_EQ(std::stod(columns[x]), values[y][x]) << x;
          else
            EXPECT_EQ(columns[x], text) << x;
        }
      }
      EXPECT_EQ(y, values.size());
    }
  }
  // "NaN" and "-999" with both delimiters; the others split their columns.
  EXPECT_EQ(exported, 4);
}

TEST_F(SubstitutionStringDialogTest, StartsFromTheLastAcceptedTextAfterACancel) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(SubstitutionStringText).text, "");  // empty at program start
    f.Type(SubstitutionStringText, "-999");
    f.Press(formscript::kOk);
  });
  EXPECT_EQ(SubstitutionStringDialog(nullptr, nullptr), 1);  // no buffer: nothing written
  script.Then([](Form& f) {
    f.Type(SubstitutionStringText, "typed, then cancelled");
    f.Press(formscript::kCancel);
  });
  std::string text = "untouched";
  EXPECT_EQ(SubstitutionStringDialog(nullptr, &text), 0);
  EXPECT_EQ(text, "untouched");
  // The window's close button counts as Cancel.
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(SubstitutionStringText).text, "-999");
    f.Type(SubstitutionStringText, "closed");
    f.Close();
  });
  EXPECT_EQ(SubstitutionStringDialog(nullptr, &text), 0);
  EXPECT_EQ(SubstitutionString.text, "-999");
}

}  // namespace
