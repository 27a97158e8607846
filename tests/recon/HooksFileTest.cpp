// The line-centre file: the exact text written, round trips, the tolerant
// reader's accepted and refused inputs, and what a failed load keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/FileTypes.h"
#include "data/OwnedTypes.h"
#include "recon/Hooks.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

// Two lines of four nodes (as read: the node count in all five entries).
Hooks TwoLines() {
  Hooks h;
  for (CurvePoints& c : h.line) c.nodes = 4;
  h.width = 640;
  h.height = 480;
  h.lines = 2;
  h.dispersion = 0.0125;
  const int xs[2][4] = {{100, 102, 104, 107}, {300, 301, 299, 298}};
  const int ys[2][4] = {{0, 150, 300, 479}, {5, 160, 320, 470}};
  const double wavelengths[2] = {588.995, 589.592};
  for (int k = 0; k < 2; ++k) {
    h.line[k].wavelength = wavelengths[k];
    for (int j = 0; j < 4; ++j) {
      h.line[k].x[j] = xs[k][j];
      h.line[k].y[j] = ys[k][j];
    }
  }
  return h;
}

const char* const kTwoLinesText =
    "HL 640 480\n"
    "2 4 0.0125\n"
    "\n\n588.995\n"
    "      100  102  104  107\n"
    "        0  150  300  479"
    "\n\n589.592\n"
    "      300  301  299  298\n"
    "        5  160  320  470";

void ExpectSameSet(const Hooks& a, const Hooks& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.dispersion, b.dispersion);
  for (int k = 0; k < kMaxHooksLines; ++k) {
    EXPECT_EQ(a.line[k].wavelength, b.line[k].wavelength) << k;
    EXPECT_EQ(a.line[k].nodes, b.line[k].nodes) << k;
    for (int j = 0; j < kMaxCurveNodes; ++j) {
      EXPECT_EQ(a.line[k].x[j], b.line[k].x[j]) << k << "," << j;
      EXPECT_EQ(a.line[k].y[j], b.line[k].y[j]) << k << "," << j;
    }
  }
}

class HooksFileTest : public ::testing::Test {
 protected:
  // Reads a file of the given text; the set when it was accepted.
  bool ReadText(const std::string& text, Hooks* out) {
    const std::string path = dir_.File("set.hlc");
    testfiles::WriteText(path, text);
    FilePtr file(path.c_str(), "rb");
    return Hooks::Read(file.Get(), out);
  }

  testfiles::TempDir dir_;
};

}  // namespace

TEST_F(HooksFileTest, WritesTheExactText) {
  const std::string path = dir_.File("two.hlc");
  ASSERT_TRUE(TwoLines().Save(path.c_str()));
  EXPECT_EQ(testfiles::ReadText(path), kTwoLinesText);
}

// Reals go through "%.10g": ten significant digits come back exactly, more
// are rounded to ten; every integer and every node count come back as
// written, the node count of line 1 standing for all lines.
TEST_F(HooksFileTest, RoundTripKeepsTenSignificantDigits) {
  Hooks h;
  h.width = 1024;
  h.height = 1;
  h.lines = 5;
  h.dispersion = 0.001234567891234;  // rounded on writing
  const double wavelengths[5] = {400.0, 412.3456789, 424.6913578, 437.0370367, 449.3827156};
  for (int k = 0; k < 5; ++k) {
    CurvePoints& c = h.line[k];
    c.wavelength = wavelengths[k];  // ten significant digits
    c.nodes = k == 0 ? 10 : 7;              // line 1 decides
    for (int j = 0; j < 10; ++j) {
      c.x[j] = 1000 * k - 37 * j;
      c.y[j] = j * j - 20;
    }
  }
  const std::string path = dir_.File("five.hlc");
  ASSERT_TRUE(h.Save(path.c_str()));

  Hooks back;
  NewString name = NewString::Copy(path.c_str());
  ASSERT_TRUE(back.Load(&name, nullptr));
  EXPECT_STREQ(name.CStr(), path.c_str());

  Hooks expected = h;
  expected.dispersion = 0.001234567891;
  for (CurvePoints& c : expected.line) c.nodes = 10;
  ExpectSameSet(back, expected);

  // A set read back writes the same text again.
  const std::string again = dir_.File("again.hlc");
  ASSERT_TRUE(back.Save(again.c_str()));
  EXPECT_EQ(testfiles::ReadText(again), testfiles::ReadText(path));
}

TEST_F(HooksFileTest, ReaderToleratesSeparatorsAndTypedNumbers) {
  struct Case {
    const char* name;
    const char* text;
    double dispersion;
    double wavelength;  // of line 1
  };
  const std::vector<Case> cases = {
      {"commas between integers", "HL 640,480,1,4 0.01\n\n589\n 1,2,3,4\n 5,6,7,8", 0.01, 589.0},
      {"colons and semicolons", "HL:640;480:1;4:0.01;589:1;2:3;4:5;6:7;8", 0.01, 589.0},
      {"carriage returns and tabs", "HL\t640 480\r\n1 4 0.01\r\n\r\n589\r\n\t1 2 3 4\r\n 5 6 7 8\r\n",
       0.01, 589.0},
      {"decimal comma in a real", "HL 640 480\n1 4 0,01\n\n589,5\n 1 2 3 4\n 5 6 7 8", 0.01, 589.5},
      {"a quotient", "HL 640 480\n1 4 1/80\n\n589\n 1 2 3 4\n 5 6 7 8", 0.0125, 589.0},
      {"text after the last value", "HL 640 480\n1 4 0.01\n\n589\n 1 2 3 4\n 5 6 7 8\nend", 0.01,
       589.0},
  };
  for (const Case& c : cases) {
    Hooks h;
    ASSERT_TRUE(ReadText(c.text, &h)) << c.name;
    EXPECT_EQ(h.width, 640) << c.name;
    EXPECT_EQ(h.height, 480) << c.name;
    EXPECT_EQ(h.lines, 1) << c.name;
    EXPECT_DOUBLE_EQ(h.dispersion, c.dispersion) << c.name;
    EXPECT_DOUBLE_EQ(h.line[0].wavelength, c.wavelength) << c.name;
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(h.line[0].x[j], j + 1) << c.name;
      EXPECT_EQ(h.line[0].y[j], j + 5) << c.name;
    }
    for (const CurvePoints& line : h.line) EXPECT_EQ(line.nodes, 4) << c.name;
  }
  // pi in a typed expression.
  Hooks h;
  ASSERT_TRUE(ReadText("HL 640 480\n1 4 PI/100\n\n589\n 1 2 3 4\n 5 6 7 8", &h));
  EXPECT_DOUBLE_EQ(h.dispersion, 3.141592653589793 / 100);
}

TEST_F(HooksFileTest, ReaderRefusesBadCountsAndMalformedFields) {
  const std::string tail = "\n\n589\n 1 2 3 4\n 5 6 7 8";
  const std::string token499 = "0.01" + std::string(495, '0');
  const std::string token500 = "0.01" + std::string(496, '0');
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"another tag", "PH 640 480\n1 4 0.01" + tail},
      {"no lines", "HL 640 480\n0 4 0.01" + tail},
      {"six lines", "HL 640 480\n6 4 0.01" + tail},
      {"negative lines", "HL 640 480\n-1 4 0.01" + tail},
      {"three nodes", "HL 640 480\n1 3 0.01\n\n589\n 1 2 3\n 5 6 7"},
      {"eleven nodes", "HL 640 480\n1 11 0.01" + tail},
      {"zero width", "HL 0 480\n1 4 0.01" + tail},
      {"zero height", "HL 640 0\n1 4 0.01" + tail},
      {"too wide", "HL 30001 480\n1 4 0.01" + tail},
      {"huge count", "HL 640 480\n99999999999 4 0.01" + tail},
      {"a word for a count", "HL 640 480\ntwo 4 0.01" + tail},
      {"a real for a coordinate", "HL 640 480\n1 4 0.01\n\n589\n 1 2.5 3 4\n 5 6 7 8"},
      {"a word for a coordinate", "HL 640 480\n1 4 0.01\n\n589\n 1 x 3 4\n 5 6 7 8"},
      {"a coordinate beyond the limit",
       "HL 640 480\n1 4 0.01\n\n589\n 1 2 3 16777217\n 5 6 7 8"},
      // A comma joins the dispersion to the wavelength: the fields shift and
      // the file ends before its last coordinate.
      {"comma after the dispersion", "HL 640 480\n1 4 0.01,589\n 1 2 3 4\n 5 6 7 8"},
      {"a real of 500 characters", "HL 640 480\n1 4 " + token500 + tail},
      {"fewer lines than announced", "HL 640 480\n2 4 0.01" + tail},
      {"empty after the tag", "HL"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    Hooks h = TwoLines();
    EXPECT_FALSE(ReadText(c.text, &h)) << c.name;
    ExpectSameSet(h, TwoLines());  // untouched
  }
  Hooks h;
  EXPECT_TRUE(ReadText("HL 640 480\n1 4 " + token499 + tail, &h));
  EXPECT_DOUBLE_EQ(h.dispersion, 0.01);
  EXPECT_FALSE(Hooks::Read(nullptr, &h));
}

// Every cut of a valid file before its last number is refused.
TEST_F(HooksFileTest, TruncatedFilesAreRefused) {
  const std::string text = kTwoLinesText;
  const std::size_t lastNumber = text.rfind(' ') + 1;
  for (std::size_t length = 0; length < lastNumber; ++length) {
    Hooks h;
    EXPECT_FALSE(ReadText(text.substr(0, length), &h)) << length;
    EXPECT_FALSE(h.IsOk()) << length;
  }
  Hooks h;
  EXPECT_TRUE(ReadText(text, &h));
  ExpectSameSet(h, TwoLines());
}

// A failed load keeps the set it was asked to replace; only the name of a
// file that opened but did not read is cleared.
TEST_F(HooksFileTest, FailedLoadKeepsTheSetAndClearsTheName) {
  const std::string bad = dir_.File("bad.hlc");
  testfiles::WriteText(bad, "HL 640 480\n2 4 0.01\n\n589\n 1 2 3 4");
  Hooks h = TwoLines();
  NewString name = NewString::Copy(bad.c_str());
  EXPECT_FALSE(h.Load(&name, nullptr));
  EXPECT_TRUE(name.IsNull());
  ExpectSameSet(h, TwoLines());

  // The constructor starts from the empty set.
  NewString again = NewString::Copy(bad.c_str());
  const Hooks constructed(&again, nullptr);
  EXPECT_FALSE(constructed.IsOk());
  ExpectSameSet(constructed, Hooks());
  EXPECT_TRUE(again.IsNull());

  // A file that does not open: the checked open reports it, the name stays.
  const std::string missing = dir_.File("missing.hlc");
  NewString missingName = NewString::Copy(missing.c_str());
  EXPECT_FALSE(h.Load(&missingName, nullptr));
  EXPECT_STREQ(missingName.CStr(), missing.c_str());
  EXPECT_EQ(headless::Messages().size(), 1u);
  ExpectSameSet(h, TwoLines());
}

TEST_F(HooksFileTest, LoadAsksWithTheLineCentreFilter) {
  const std::string path = dir_.File("chosen.hlc");
  ASSERT_TRUE(TwoLines().Save(path.c_str()));
  headless::QueueOpenFileAnswer(path.c_str());
  NewString none;
  const Hooks h(&none, nullptr);
  ExpectSameSet(h, TwoLines());
  EXPECT_STREQ(none.CStr(), path.c_str());
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, "Hooks Line Center File (*.hlc)|*.hlc");
}

TEST_F(HooksFileTest, WriterRefusesWhatCannotBeReadBack) {
  Hooks noLines = TwoLines();
  noLines.lines = 0;
  Hooks elevenNodes = TwoLines();
  elevenNodes.line[0].nodes = 11;
  Hooks threeNodes = TwoLines();
  threeNodes.line[0].nodes = 3;
  Hooks noWidth = TwoLines();
  noWidth.width = 0;

  const std::string path = dir_.File("kept.hlc");
  testfiles::WriteText(path, "old contents");
  for (const Hooks* h : {&noLines, &elevenNodes, &threeNodes, &noWidth}) {
    std::string error;
    EXPECT_FALSE(h->Save(path.c_str(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testfiles::ReadText(path), "old contents");
    EXPECT_TRUE(testfiles::WriteFile(dir_.File("x.hlc"), [&](FILE* f) { return !h->Write(f); }));
  }
  EXPECT_FALSE(TwoLines().Write(nullptr));

  // Other lines' node counts do not matter: line 1's count is written for all.
  Hooks mixed = TwoLines();
  mixed.line[1].nodes = 9;
  ASSERT_TRUE(mixed.Save(path.c_str()));
  EXPECT_EQ(testfiles::ReadText(path), kTwoLinesText);
}
