// The saving options of a file-pool batch: the enabling per offer mask, the
// selections forced at the opening, the raw-format question, the refusals
// of a format of the wrong type and of new files that would replace their
// inputs, and what reaches the caller.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data/Services.h"
#include "forms/FormScript.h"
#include "forms/SavingOptionsDialog.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;

// The warning asked before a raw format is accepted; each message is answered from the headless
// answer queue.
constexpr const char* kRawQuestion =
    "Data Saved as Raw Data Files cannot be Further Processed.\nContinue Anyway?";

// The enabled items as a short text: the format box and its five choices
// (S same, B binary, A ascii, R raw binary, r raw ascii), the new-name box,
// the '*' text, the image type, the ASCII format. '+' enabled, '-' not.
std::string Enabled(const Form& f) {
  // Builds a fixed-order text of the enabled items so that each case compares one string.
  auto sign = [](bool on) { return on ? '+' : '-'; };
  const dialogkit::ItemState& format = f.State(SavingFormatBox);
  std::string s = "F";
  s += sign(format.enabled);
  s += " ";
  const char names[] = "SBARr";
  // The five choices of the format box are read by index 0 to 4, in the order S, B, A, R, r.
  for (int i = 0; i < 5; ++i) {
    s += names[i];
    s += sign(format.choiceEnabled[static_cast<std::size_t>(i)]);
  }
  s += " N";
  s += sign(f.State(SavingNameBox).enabled);
  s += " *";
  s += sign(f.State(SavingStarText).enabled);
  s += " I";
  s += sign(f.State(SavingImageTypeBox).enabled);
  s += " A";
  s += sign(f.State(SavingAsciiText).enabled);
  return s;
}

// FilePoolSaving is what the saving dialog remembers between openings; each test starts from its
// defaults, and star and ascii are the caller's texts for the '*' field and the ASCII format.
class SavingOptionsTest : public testing::Test {
 protected:
  void SetUp() override { FilePoolSaving = SavingOptionsRecord(); }
  std::string star = "Filter";
  std::string ascii = "%.6g";
};

TEST_F(SavingOptionsTest, EnablingPerOfferMaskModeAndFormat) {
  const struct {
    unsigned offer;
    int mode, format;
    const char* enabled;
  } cases[] = {
      // Overwriting: only the ASCII format, for an offer with ASCII.
      {0x1F, SaveOverwrite, SaveSameFormat, "F- S+B+A+R+r+ N- *- I- A+"},
      {0x17, SaveOverwrite, SaveBinary, "F- S+B+A+R+r+ N- *- I- A+"},
      {0x01, SaveOverwrite, SaveBinary, "F- S-B+A-R-r- N- *- I- A-"},
      // New files: the format box with the offered choices.
      {0x1F, SaveAsNewFile, SaveSameFormat, "F+ S+B+A+R+r+ N+ *+ I- A+"},
      {0x1F, SaveAsNewFile, SaveBinary, "F+ S+B+A+R+r+ N+ *+ I+ A-"},
      {0x1F, SaveAsNewFile, SaveRawAscii, "F+ S+B+A+R+r+ N+ *+ I- A+"},
      {0x1E, SaveAsNewFile, SaveRawBinary, "F+ S+B+A+R+r+ N+ *+ I- A+"},
      {0x1C, SaveAsNewFile, SaveBinary, "F+ S-B+A+R+r+ N+ *+ I+ A-"},
      {0x1C, SaveAsNewFile, SaveAscii, "F+ S-B+A+R+r+ N+ *+ I- A+"},
      {0x17, SaveAsNewFile, SaveBinary, "F+ S+B+A+R+r+ N+ *+ I- A-"},
      {0x16, SaveAsNewFile, SaveAscii, "F+ S+B+A+R+r+ N+ *+ I- A+"},
      {0x14, SaveAsNewFile, SaveBinary, "F+ S-B+A+R+r+ N+ *+ I- A-"},
      {0x00, SaveAsNewFile, SaveBinary, "F+ S-B+A-R-r- N+ *+ I- A-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.offer << " " << c.mode << " " << c.format);
    // SavingOptionsEnabling computes the enabling from mask, mode and format without a form; its
    // format flag must agree with the form's.
    const SavingEnabling e = SavingOptionsEnabling(c.offer, c.mode, c.format);
    // The same rules drive the form after a click on either box.
    FilePoolSaving = SavingOptionsRecord();
    Form f(nullptr, FilePoolSavingOptionsTable(FilePoolSaving, star, ascii, c.offer, nullptr,
                                               AsciiValues::Real));
    f.Open();
    // Mode, then format, are selected after Open, so the form's enabling rules run as they would
    // for clicks on the boxes.
    f.Select(SavingModeBox, c.mode);
    f.Select(SavingFormatBox, c.format);
    EXPECT_EQ(Enabled(f), c.enabled);
    EXPECT_EQ(e.format, f.State(SavingFormatBox).enabled);
  }
}

TEST_F(SavingOptionsTest, OpeningSelectionsFollowTheOfferMask) {
  const struct {
    unsigned offer;
    const char* folder;
    int rememberedMode, rememberedFormat;
    int mode, format;
    bool overwriteOffered;
  } cases[] = {
      {0x1F, nullptr, SaveOverwrite, SaveRawAscii, SaveOverwrite, SaveRawAscii, true},
      {0x1F, "", SaveOverwrite, SaveAscii, SaveOverwrite, SaveAscii, true},
      // An output folder takes overwriting away.
      {0x1F, "/pool/out", SaveOverwrite, SaveAscii, SaveAsNewFile, SaveAscii, false},
      // Without "Same Format" or without ASCII: binary, whatever was remembered.
      {0x14, nullptr, SaveAsNewFile, SaveAscii, SaveAsNewFile, SaveBinary, false},
      {0x1C, nullptr, SaveAsNewFile, SaveRawBinary, SaveAsNewFile, SaveBinary, false},
      {0x01, nullptr, SaveOverwrite, SaveSameFormat, SaveOverwrite, SaveBinary, true},
      {0x00, nullptr, SaveOverwrite, SaveAscii, SaveAsNewFile, SaveBinary, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.offer);
    FilePoolSaving.savingMode = c.rememberedMode;
    FilePoolSaving.format = c.rememberedFormat;
    Form f(nullptr, FilePoolSavingOptionsTable(FilePoolSaving, star, ascii, c.offer, c.folder,
                                               AsciiValues::Real));
    f.Open();
    EXPECT_EQ(f.State(SavingModeBox).selection, c.mode);
    EXPECT_EQ(f.State(SavingFormatBox).selection, c.format);
    EXPECT_EQ(f.State(SavingModeBox).choiceEnabled[0], c.overwriteOffered);
    EXPECT_TRUE(f.State(SavingModeBox).choiceEnabled[1]);
    EXPECT_EQ(f.State(SavingStarText).text, "Filter");
    EXPECT_EQ(f.State(SavingAsciiText).text, "%.6g");
    // The opening alone remembers nothing.
    EXPECT_EQ(FilePoolSaving.savingMode, c.rememberedMode);
  }
}

TEST_F(SavingOptionsTest, RawFormatsAskFirstAndNoKeepsTheBoxOpen) {
  // The remembered raw ASCII format is what the opening selects, so accepting asks the raw
  // question even with overwriting.
  FilePoolSaving.format = SaveRawAscii;
  Script script;
  script.Then([](Form& f) {
    // Overwriting still asks about the remembered raw format.
    f.Select(SavingModeBox, SaveOverwrite);
    // Item 1 acts as OK and item 4 as Cancel in these tests; the first No keeps the form open, the
    // second press, answered Yes, accepts it.
    f.Press(1);
    EXPECT_FALSE(f.Ended());
    f.Press(1);
    EXPECT_TRUE(f.Accepted());
  });
  // Answers are consumed in order: No for the first question, Yes for the second.
  headless::QueueMessageAnswer(AnswerNo);
  headless::QueueMessageAnswer(AnswerYes);
  int mode = -1, format = -1;
  EXPECT_EQ(FilePoolSavingOptionsDialog(nullptr, &mode, &format, nullptr, nullptr, &star, &ascii,
                                        0x1F, nullptr, AsciiValues::Real),
            1);
  // One question per press, both warnings of the yes/no type with the same text.
  ASSERT_EQ(headless::Messages().size(), 2u);
  for (const auto& m : headless::Messages()) {
    EXPECT_EQ(m.text, kRawQuestion);
    EXPECT_EQ(m.title, "Warning");
    EXPECT_EQ(m.type, MessageQuestionYesNo);
  }
  EXPECT_EQ(mode, SaveOverwrite);
  EXPECT_EQ(format, SaveRawAscii);
}

TEST_F(SavingOptionsTest, CancelAfterNoWritesNothing) {
  Script script;
  script.Then([](Form& f) {
    f.Select(SavingModeBox, SaveAsNewFile);
    f.Select(SavingFormatBox, SaveRawBinary);
    f.Type(SavingStarText, "changed");
    f.Type(SavingAsciiText, "%.3f");
    f.Press(1);
    // After No the form is still open and item 4 cancels it: the caller's mode, '*' text and ASCII
    // format stay unchanged, and the remembered mode and format keep their defaults.
    f.Press(4);
  });
  headless::QueueMessageAnswer(AnswerNo);
  int mode = -1;
  // A null output pointer, here the format, is allowed; only the pointers given are written.
  EXPECT_EQ(FilePoolSavingOptionsDialog(nullptr, &mode, nullptr, nullptr, nullptr, &star, &ascii,
                                        0x1F, nullptr, AsciiValues::Real),
            0);
  EXPECT_EQ(mode, -1);
  EXPECT_EQ(star, "Filter");
  EXPECT_EQ(ascii, "%.6g");
  EXPECT_EQ(FilePoolSaving.savingMode, SaveOverwrite);
  EXPECT_EQ(FilePoolSaving.format, SaveSameFormat);
}

TEST_F(SavingOptionsTest, AcceptedChoicesReachTheCallerAndTheNextOpening) {
  Script script;
  script.Then([](Form& f) {
    f.Select(SavingModeBox, SaveAsNewFile);
    f.Select(SavingNameBox, StarBeforeName);
    f.Select(SavingFormatBox, SaveBinary);
    f.Select(SavingImageTypeBox, ImageBmp);
    f.Type(SavingStarText, "Median");
    f.Press(1);
  });
  // This step belongs to the second call below, which shows the choices remembered from the first
  // acceptance; the image-type box is enabled again for new binary files.
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(SavingModeBox).selection, SaveAsNewFile);
    EXPECT_EQ(f.State(SavingNameBox).selection, StarBeforeName);
    EXPECT_EQ(f.State(SavingImageTypeBox).selection, ImageBmp);
    EXPECT_TRUE(f.State(SavingImageTypeBox).enabled);
    f.Press(4);
  });
  int mode = -1, format = -1, name = -1, image = -1;
  ASSERT_EQ(FilePoolSavingOptionsDialog(nullptr, &mode, &format, &name, &image, &star, &ascii, 0x1F,
                                        nullptr, AsciiValues::Integer),
            1);
  EXPECT_EQ(mode, SaveAsNewFile);
  EXPECT_EQ(format, SaveBinary);
  EXPECT_EQ(name, StarBeforeName);
  EXPECT_EQ(image, ImageBmp);
  EXPECT_EQ(star, "Median");
  // Not in use with binary data: the caller's format comes back unchecked.
  EXPECT_EQ(ascii, "%.6g");
  // With every output pointer null the dialog still opens, shows the remembered choices and
  // returns 0 on Cancel.
  EXPECT_EQ(FilePoolSavingOptionsDialog(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, 0x1F, nullptr, AsciiValues::Integer),
            0);
}

TEST_F(SavingOptionsTest, TheAsciiFormatHoldsOneConversionOfTheDataType) {
  const char* intMessage =
      "The Ascii Format String must hold exactly one Conversion of an Integer Value (d, i, u, "
      "o, x or X)";
  const char* realMessage =
      "The Ascii Format String must hold exactly one Conversion of a Floating Point Value (e, "
      "E, f, F, g or G)";
  const struct {
    AsciiValues values;
    const char* format;
    bool accepted;
  } cases[] = {
      {AsciiValues::Integer, "%d", true},     {AsciiValues::Integer, "%3d", true},
      {AsciiValues::Integer, "v=%x;", true},  {AsciiValues::Integer, "%.6g", false},
      {AsciiValues::Integer, "%d %d", false}, {AsciiValues::Integer, "%s", false},
      {AsciiValues::Integer, "%n", false},    {AsciiValues::Integer, "", false},
      {AsciiValues::Integer, "100%", false},  {AsciiValues::Real, "%.6g", true},
      {AsciiValues::Real, "%12.4e", true},    {AsciiValues::Real, "%lf", true},
      {AsciiValues::Real, "%d", false},       {AsciiValues::Real, "%.6g%n", false},
      {AsciiValues::Real, "%*g", false},      {AsciiValues::Real, "%g%%", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
    // The caller's format starts as "%.6g" and is replaced only on acceptance.
    std::string format = "%.6g";
    Script script;
    script.Then([&](Form& f) {
      f.Select(SavingModeBox, SaveAsNewFile);
      f.Select(SavingFormatBox, SaveAscii);
      f.Type(SavingAsciiText, c.format);
      f.Press(1);
      // A refusal leaves the form open, so item 4 cancels it and the dialog returns 0.
      if (!f.Ended()) f.Press(4);
    });
    const int result = FilePoolSavingOptionsDialog(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   &star, &format, 0x17, nullptr, c.values);
    EXPECT_EQ(result, c.accepted ? 1 : 0);
    EXPECT_EQ(format, c.accepted ? c.format : "%.6g");
    if (c.accepted) {
      EXPECT_TRUE(headless::Messages().empty());
    } else {
      ASSERT_EQ(headless::Messages().size(), 1u);
      EXPECT_EQ(headless::Messages()[0].text,
                c.values == AsciiValues::Integer ? intMessage : realMessage);
      EXPECT_EQ(headless::Messages()[0].title, "Error in Saving Options");
      EXPECT_EQ(headless::Messages()[0].type, MessageError);
    }
  }
}

TEST_F(SavingOptionsTest, NewFilesThatWouldReplaceTheirInputsAreRefused) {
  const char* message =
      "The New Files would Replace the Input Files: Please Enter a Text for \"* in New "
      "Filename\" or Choose an Output Folder";
  const struct {
    int mode;
    const char* star;
    const char* folder;
    bool accepted;
  } cases[] = {
      {SaveAsNewFile, "", nullptr, false},        {SaveAsNewFile, "", "", false},
      {SaveAsNewFile, "", "/pool/results", true}, {SaveAsNewFile, "_1", nullptr, true},
      {SaveAsNewFile, " ", nullptr, true},        {SaveOverwrite, "", nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.star + "' " + (c.folder ? c.folder : "(none)"));
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
    std::string typed = "Filter";
    Script script;
    script.Then([&](Form& f) {
      f.Select(SavingModeBox, c.mode);
      f.Type(SavingStarText, c.star);
      f.Press(1);
      if (!f.Ended()) f.Press(4);
    });
    const int result =
        FilePoolSavingOptionsDialog(nullptr, nullptr, nullptr, nullptr, nullptr, &typed, &ascii,
                                    0x1F, c.folder, AsciiValues::Real);
    EXPECT_EQ(result, c.accepted ? 1 : 0);
    if (!c.accepted) {
      ASSERT_EQ(headless::Messages().size(), 1u);
      EXPECT_EQ(headless::Messages()[0].text, message);
      // The refusal leaves the caller's '*' text as it was.
      EXPECT_EQ(typed, "Filter");
    }
  }
}

// An output folder is no protection when it is the inputs' own folder,
// however it is spelled: the new files would replace the inputs there just
// as without one.
TEST_F(SavingOptionsTest, AnOutputFolderThatHoldsTheInputsIsNoOutputFolder) {
  const char* message =
      "The New Files would Replace the Input Files: Please Enter a Text for \"* in New "
      "Filename\" or Choose an Output Folder without Input Files";
  testfiles::TempDir dir;
  const std::string in = dir.File("in"), out = dir.File("out");
  // Two folders of their own and a symbolic link to the inputs' folder "in".
  ASSERT_EQ(mkdir(in.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
  ASSERT_EQ(symlink(in.c_str(), dir.File("link").c_str()), 0);
  // The input list includes the folder "in" itself; it is passed as the last argument of the
  // dialog.
  const std::vector<std::string> inputs = {out + "/../elsewhere", in};
  const struct {
    std::string folder;
    const char* star;
    bool accepted;
  } cases[] = {
      {in, "", false},
      {in + "/", "", false},
      {dir.File("link"), "", false},         // a link to the inputs' folder
      {out + "/../in/.", "", false},
      {in, "Inv", true},                     // the '*' text makes new names
      {out, "", true},                       // a folder of its own
      {dir.File("missing"), "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder + " '" + c.star + "'");
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
    std::string typed = "Filter";
    Script script;
    script.Then([&](Form& f) {
      f.Select(SavingModeBox, SaveAsNewFile);
      f.Type(SavingStarText, c.star);
      f.Press(1);
      if (!f.Ended()) f.Press(4);
    });
    const int result =
        FilePoolSavingOptionsDialog(nullptr, nullptr, nullptr, nullptr, nullptr, &typed, &ascii,
                                    0x1F, c.folder.c_str(), AsciiValues::Real, inputs);
    // Accepted cases show no message; each refusal shows exactly one error, under the title "Error
    // in Saving Options".
    EXPECT_EQ(result, c.accepted ? 1 : 0);
    if (c.accepted) {
      EXPECT_TRUE(headless::Messages().empty());
    } else {
      ASSERT_EQ(headless::Messages().size(), 1u);
      EXPECT_EQ(headless::Messages()[0].text, message);
      EXPECT_EQ(headless::Messages()[0].title, "Error in Saving Options");
    }
  }
}

}  // namespace
