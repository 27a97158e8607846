// The dialogs of the Fourier transforms with real mask files: the display
// mode's choices, the filter mask's checks in their order with their
// messages, the unwrapping part's rules, point checks and protocol, the
// one-step phase's methods and the Gerchberg algorithm; a mask must have
// exactly the byte count its field needs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/Services.h"
#include "commands/CommandIds.h"
#include "forms/FftDialogs.h"
#include "forms/FormScript.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;

// Frequencies (u horizontal, v vertical) counted from the zero frequency.
using Frequencies = std::vector<std::pair<int, int>>;

// The bytes of an M x N frequency mask with every bit set (the frequency
// removed) but those of the frequencies that pass. Bit m M + c stands for
// (c - (M - 1) / 2, m - (N - 1) / 2).
std::vector<unsigned char> FrequencyMask(int M, int N, const Frequencies& passing) {
  // Rounds the bit count up to whole bytes. For example, 9 x 5 = 45 bits gives (45 + 7) / 8 = 6
  // bytes, and 7 x 3 = 21 bits gives 3. The dialogs check a mask's byte count, so this size has to
  // match theirs exactly.
  std::vector<unsigned char> bytes(static_cast<std::size_t>((M * N + 7) / 8), 0);
  // Only the first M N bits are set, so the padding bits of the last byte stay zero. For 45 bits,
  // bits 5 to 7 of byte 5 remain clear.
  for (int i = 0; i < M * N; ++i) bytes[i / 8] |= static_cast<unsigned char>(1 << (i % 8));
  for (const auto& [u, v] : passing) {
    // Computes a row-major index with the zero frequency at the grid centre. For M = 9 and N = 5
    // the offsets are 4 and 2, so (1, 0) maps to 2 * 9 + 1 + 4 = 23, which is bit 7 of byte 2. (0,
    // 0) maps to 22 and (-1, 0) to 21, both in the same byte. Passing frequencies must lie inside
    // the grid, because the index is not checked against the vector.
    const int i = (v + (N - 1) / 2) * M + u + (M - 1) / 2;
    // Clearing the bit lets that frequency pass. A frequency listed twice only clears the same bit
    // again.
    bytes[i / 8] &= static_cast<unsigned char>(~(1 << (i % 8)));
  }
  return bytes;
}

// The spectrum of an 8 x 4 field with its Nyquist frequencies is 9 x 5
// (6 mask bytes), without them 7 x 3 (3 bytes).
const Frequencies kCosine = {{0, 0}, {1, 0}, {-1, 0}};  // symmetric, zero passes
// The back transformation to image data refuses this mask as asymmetric, while the transformation
// to modulo 2Pi data accepts it as a sideband. One mask therefore gets opposite verdicts depending
// on the mode.
const Frequencies kSideband = {{1, 0}};                 // one-sided, zero removed
const Frequencies kBothSidebands = {{1, 0}, {-1, 0}};   // zero removed, two sides

// A plain copy of one shown message, so tests can compare titles and texts as strings.
struct Shown {
  std::string title, text;
};

// Builds a fresh snapshot from the headless message log on each call. Tests call it again after
// each dialog rather than reusing an earlier result.
std::vector<Shown> Messages() {
  std::vector<Shown> shown;
  for (const auto& m : headless::Messages()) shown.push_back({m.title, m.text});
  return shown;
}

// The fixture supplies a temporary directory for mask files and a parent window whose title opens
// every protocol entry checked below.
class FftDialogsTest : public testing::Test {
 protected:
  // Resets the three remembered records. Without this, a file name, method or point stored by one
  // test would show up as the starting value of the next.
  void SetUp() override {
    TBD = FftRecord();
    TBP = FftPhaseRecord();
    GBD = GerchbergRecord();
  }

  // A mask file of the bytes: tag, byte count, bytes.
  std::string MaskFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    // Returns the path of the written file. Tests use it both as typed input and as the text
    // expected in TBD.filterFile and in the protocol.
    return testfiles::WriteMaskFile(dir.File(name), bytes);
  }

  testfiles::TempDir dir;
  // The dialogs quote this title at the start of their protocol lines, as in "Image:  a.img"  Fast
  // Fourier Transform.
  wxWindow* parent = formscript::WindowTitled("Image:  a.img");
};

// --- Display mode ----------------------------------------------------------------------

TEST_F(FftDialogsTest, DisplayModeOffersTheMappingsAndTheNyquistFrequencies) {
  // Frequency data hand their code negated: Linear is not offered, and the
  // caller's code is positive again whatever the answer.
  int nyquist = 1, mapping = -2;
  // Each Then queues one step that runs on the next form a dialog opens. One script therefore
  // serves all the calls of this test, in order.
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Display Mode");
    // With nyquist 1 and mapping -2, both boxes start at index 0, and the negative code disables
    // the Linear choice at index 2.
    EXPECT_EQ(f.State(DisplayModeNyquist).selection, 0);
    EXPECT_EQ(f.State(DisplayModeMapping).selection, 0);
    EXPECT_FALSE(f.State(DisplayModeMapping).choiceEnabled[2]);
    EXPECT_EQ(f.ItemOf(DisplayModeMapping).choices[2], " Linear");
    // Button 4 cancels and the dialog returns 0. The mapping is still made positive (-2 becomes
    // 2), while the Nyquist flag keeps its value.
    f.Press(4);
  });
  EXPECT_EQ(DisplayModeDialog(parent, "Display Mode", &nyquist, &mapping), 0);
  EXPECT_EQ(mapping, 2);
  EXPECT_EQ(nyquist, 1);

  // OK writes the choices: No is -1; the three mappings 2, 1, 0.
  for (int choice : {0, 1, 2}) {
    // Each pass starts from fresh values: flag -1 and code 1 show index 1 in both boxes, and the
    // positive code enables Linear. The display follows the pointers, not the previous answer.
    int flag = -1, code = 1;
    script.Then([choice](Form& f) {
      EXPECT_EQ(f.State(DisplayModeNyquist).selection, 1);
      EXPECT_EQ(f.State(DisplayModeMapping).selection, 1);
      EXPECT_TRUE(f.State(DisplayModeMapping).choiceEnabled[2]);
      // Nyquist index 0 answers 1 and index 1 answers -1. Only the Linear pass picks index 0.
      f.Select(DisplayModeNyquist, choice == 2 ? 0 : 1);
      f.Select(DisplayModeMapping, choice);
      f.Press(1);
    });
    ASSERT_EQ(DisplayModeDialog(parent, "Display Mode", &flag, &code), 1);
    // The mapping index is reversed into the code: index 0 gives 2, index 1 gives 1 and index 2
    // gives 0.
    EXPECT_EQ(code, 2 - choice);
    EXPECT_EQ(flag, choice == 2 ? 1 : -1);
  }
  // Without a Nyquist pointer there is no Nyquist box.
  script.Then([](Form& f) {
    EXPECT_FALSE(f.Has(DisplayModeNyquist));
    f.Press(1);
  });
  // A code of 0 is shown and returned unchanged on OK. No call in this test wrote to the protocol,
  // since the log was never reset between them.
  int code = 0;
  EXPECT_EQ(DisplayModeDialog(parent, "Display Mode", nullptr, &code), 1);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(headless::ProtocolText().empty());
}

// --- The filter mask ------------------------------------------------------------------------

TEST_F(FftDialogsTest, TheFilterMaskIsCheckedForTheBackTransformation) {
  // These masks are for an 8 x 4 field. Its spectrum is 9 x 5 with the Nyquist frequencies and 7 x
  // 3 without, and both sizes are accepted.
  const std::string good = MaskFile("good.msk", FrequencyMask(9, 5, kCosine));
  const std::string noNyquist = MaskFile("small.msk", FrequencyMask(7, 3, kCosine));
  const std::string asymmetric = MaskFile("asym.msk", FrequencyMask(9, 5, kSideband));
  const std::string sideband = MaskFile("side.msk", FrequencyMask(9, 5, kSideband));
  const std::string twoSides = MaskFile("two.msk", FrequencyMask(9, 5, kBothSidebands));
  // Starting from the 6-byte good mask, shortMask drops one byte and longMask adds one zero byte.
  // Both are refused, so the byte count must match exactly, not merely be large enough.
  std::vector<unsigned char> bytes = FrequencyMask(9, 5, kCosine);
  const std::string shortMask = MaskFile("short.msk", {bytes.begin(), bytes.end() - 1});
  bytes.push_back(0);
  const std::string longMask = MaskFile("long.msk", bytes);
  // A file without the mask layout is refused with the same text as a missing file.
  testfiles::WriteText(dir.File("text.msk"), "not a mask");
  const char* const kFit = "Mask does NOT Fit to 2D Frequency Data.";
  // Mode 1 goes back to image data and needs a mask symmetric about the central pixel. Mode 2 goes
  // to modulo 2Pi data and needs the zero frequency removed and no passing frequencies in
  // symmetrical quadrants.
  const struct {
    int mode, width, height;
    std::string file;
    const char* refusal;  // the last message; null: accepted
  } cases[] = {
      {1, 8, 4, good, nullptr},
      {1, 8, 4, noNyquist, nullptr},
      {1, 8, 4, asymmetric,
       "Mask is NOT Symmetrical to Central Pixel.\nBack-FFT can not Result in Image Data."},
      {1, 8, 4, shortMask, kFit},
      {1, 8, 4, longMask, kFit},
      // A mask of a 16 x 4 field's spectrum.
      {1, 8, 4, MaskFile("wide.msk", FrequencyMask(17, 5, kCosine)), kFit},
      {2, 8, 4, sideband, nullptr},
      {2, 8, 4, good, "Zero-Frequency is NOT Masked in Back-FFT to 2D Modulo 2Pi Data."},
      {2, 8, 4, twoSides, "Unmasked Frequencies in Symmetrical Quadrants."},
      // The size is checked first, then the file.
      {1, 6, 4, good, "Error in Dimension of 2D-Data/Image - not powered by 2."},
      {1, 8, 4, dir.File("text.msk"), "FFT Mask File is not Valid"},
      {1, 8, 4, dir.File("missing.msk"), "FFT Mask File is not Valid"},
  };
  // Each case starts with an empty message log and a default record, so the last message and the
  // remembered file belong to this case alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " mode " + std::to_string(c.mode));
    headless::Reset();
    TBD = FftRecord();
    Script script;
    script.Then([&](Form& f) {
      EXPECT_EQ(f.Title(), "Fast Fourier Transform");
      // Mode 1 is called without unwrapping outputs, so the form has neither the method box nor
      // the Nyquist box.
      EXPECT_FALSE(f.Has(FftMethod));
      EXPECT_FALSE(f.Has(FftNyquist));
      // TypeAll finds the field by its label. When a check refuses, the form stays open and Cancel
      // (button 4) ends it.
      formscript::TypeAll(f, {{"FFT Filter Mask", c.file}});
      if (!f.Ended()) f.Press(4);
    });
    ByteArray filter, unwrap;
    const int accepted =
        FastFourierTransformDialog(parent, c.mode, c.width, c.height, &filter, &unwrap);
    // This form of the call reads no unwrap mask, whether or not the filter is accepted.
    EXPECT_FALSE(unwrap.IsOk());
    if (!c.refusal) {
      EXPECT_EQ(accepted, 1);
      EXPECT_TRUE(Messages().empty());
      ASSERT_TRUE(filter.IsOk());
      // The file name is stored in the record only on acceptance.
      EXPECT_EQ(TBD.filterFile, c.file);
      // The protocol entry is a blank line, the quoted window title with the dialog name, then the
      // mask path in quotes.
      EXPECT_EQ(headless::ProtocolText(), "\n\"Image:  a.img\"  Fast Fourier Transform\n"
                                          "  FFT Filter Mask:  \"" + c.file + "\"");
      continue;
    }
    EXPECT_EQ(accepted, 0);
    EXPECT_FALSE(filter.IsOk());
    ASSERT_FALSE(Messages().empty());
    // The refusal text is compared with the last message shown.
    EXPECT_EQ(Messages().back().text, c.refusal);
    EXPECT_TRUE(TBD.filterFile.empty()) << "nothing remembered";
    EXPECT_TRUE(headless::ProtocolText().empty());
  }
}

// Pressing OK with an empty field shows the filename check and then the invalid-mask message under
// the dialog's own error title. The form stays open, and Cancel ends it with 0.
TEST_F(FftDialogsTest, AnEmptyFieldIsRefusedByTheOpenCheckThenByTheDialog) {
  Script script;
  script.Then([](Form& f) {
    f.Press(1);
    EXPECT_FALSE(f.Ended());
    f.Press(4);
  });
  ByteArray filter, unwrap;
  EXPECT_EQ(FastFourierTransformDialog(parent, 1, 8, 4, &filter, &unwrap), 0);
  const std::vector<Shown> shown = Messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Wrong Filename: Please Specify an Absolute Path.");
  EXPECT_EQ(shown[1].text, "FFT Mask File is not Valid");
  EXPECT_EQ(shown[1].title, "Error in Fast Fourier Transform Dialog");
  EXPECT_TRUE(headless::SelectorCalls().empty()) << "no file selector for an empty field";
}

// Browse answers are used in queue order. The first names a missing file and leaves the field
// unchanged; the second names an existing mask and replaces the field.
TEST_F(FftDialogsTest, BrowseReplacesTheFieldOnlyWithAnExistingFile) {
  const std::string good = MaskFile("good.msk", FrequencyMask(9, 5, kCosine));
  TBD.filterFile = dir.File("old.msk");
  headless::QueueOpenFileAnswer(dir.File("missing.msk").c_str());
  headless::QueueOpenFileAnswer(good.c_str());
  Script script;
  script.Then([&](Form& f) {
    EXPECT_EQ(f.State(FftFilterFile).text, dir.File("old.msk"));
    f.Press(FftFilterBrowse);
    EXPECT_EQ(f.State(FftFilterFile).text, dir.File("old.msk"));
    f.Press(FftFilterBrowse);
    EXPECT_EQ(f.State(FftFilterFile).text, good);
    EXPECT_EQ(TBD.filterFile, dir.File("old.msk")) << "remembered only at OK";
    f.Press(1);
  });
  ByteArray filter, unwrap;
  EXPECT_EQ(FastFourierTransformDialog(parent, 1, 8, 4, &filter, &unwrap), 1);
  ASSERT_EQ(headless::SelectorCalls().size(), 2u);
  EXPECT_EQ(headless::SelectorCalls()[0].title, "Please Specify a FFT Mask File");
  // The selector starts in dir.Path(), the folder holding the remembered old.msk.
  EXPECT_EQ(headless::SelectorCalls()[0].folder, dir.Path());
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, "Binary Mask (*.msk)|*.msk");
  // OK stores the browsed file in place of the one remembered before.
  EXPECT_EQ(TBD.filterFile, good);
}

// --- The unwrapping part ---------------------------------------------------------------------

class FftUnwrapTest : public FftDialogsTest {
 protected:
  // Every output starts at -7, so a value still -7 after the call shows the dialog did not write
  // it.
  struct Out {
    int method = -7, startX = -7, startY = -7, zeroX = -7, zeroY = -7, nyquist = -7;
    double jump = -7;
  };
  // Mode 2, together with the output pointers and a Nyquist pointer, brings the unwrapping items
  // into the form.
  int Call(int width, int height, Out& o, ByteArray& filter, ByteArray& unwrap) {
    FftUnwrapOutputs outputs;
    outputs.method = &o.method;
    outputs.startX = &o.startX;
    outputs.startY = &o.startY;
    outputs.jump = &o.jump;
    outputs.zeroX = &o.zeroX;
    outputs.zeroY = &o.zeroY;
    return FastFourierTransformDialog(parent, 2, width, height, &filter, &unwrap, outputs,
                                      &o.nyquist);
  }
  // 8 x 4: the sideband filter; the unwrap mask of 32 pixels has 4 bytes.
  void SetUp() override {
    FftDialogsTest::SetUp();
    filterFile = MaskFile("side.msk", FrequencyMask(9, 5, kSideband));
    // Four bytes cover 8 x 4 = 32 pixels. 0x01 sets bit 0 and 0x80 sets bit 31, the first and last
    // pixel, so a read-back can be checked at both ends.
    unwrapFile = MaskFile("unwrap.msk", {0x01, 0, 0, 0x80});
  }
  std::string filterFile, unwrapFile;
};

TEST_F(FftUnwrapTest, TheMethodEnablesItsItems) {
  // Methods 0 and 1 enable the start point, the jump and the unwrap mask. Method 2 enables none of
  // them, and method 3 only the mask. The zero-phase point stays enabled for every method.
  const struct {
    int method;
    bool start, jump, unwrap;
  } rows[] = {
      {0, true, true, true},
      {1, true, true, true},
      {2, false, false, false},
      {3, false, false, true},
  };
  Script script;
  script.Then([&](Form& f) {
    EXPECT_EQ(f.State(FftMethod).selection, 2) << "the DCT without mask at first";
    EXPECT_EQ(f.ItemOf(FftMethod).choices[3], " Discrete Cosine Transform With Mask");
    for (const auto& row : rows) {
      SCOPED_TRACE(row.method);
      f.Select(FftMethod, row.method);
      EXPECT_EQ(f.State(FftStartX).enabled, row.start);
      EXPECT_EQ(f.State(FftStartY).enabled, row.start);
      EXPECT_EQ(f.State(FftJump).enabled, row.jump);
      EXPECT_EQ(f.State(FftUnwrapFile).enabled, row.unwrap);
      EXPECT_EQ(f.State(FftUnwrapBrowse).enabled, row.unwrap);
      EXPECT_TRUE(f.State(FftZeroX).enabled);
      EXPECT_TRUE(f.State(FftZeroY).enabled);
    }
    // Method 1 is the last selection before Cancel, and the record keeps it.
    f.Select(FftMethod, 1);
    f.Press(4);
  });
  Out o;
  ByteArray filter, unwrap;
  EXPECT_EQ(Call(8, 4, o, filter, unwrap), 0);
  EXPECT_EQ(TBD.method, 1) << "the method follows every click, also into a Cancel";
  // Cancel writes none of the outputs.
  EXPECT_EQ(o.method, -7);
}

TEST_F(FftUnwrapTest, StartAndZeroPhasePointsAreCheckedAgainstTheField) {
  // For an 8 x 4 field, x must lie in 0 to 7 and y in 0 to 3. Each case types one coordinate and
  // leaves the rest at their defaults.
  const struct {
    int method;
    const char* field;  // the coordinate typed
    const char* value;
    const char* refusal;
  } cases[] = {
      {0, "startX", "8", "Value of Unwrap x must be >= 0 and <= 7"},
      {0, "startX", "7", nullptr},
      {0, "startY", "4", "Value of Unwrap y must be >= 0 and <= 3"},
      {1, "startY", "-1", "Value of Unwrap y must be >= 0 and <= 3"},
      {0, "zeroX", "-1", "Value of Zero Phase x must be >= 0 and <= 7"},
      {2, "zeroY", "9", "Value of Zero Phase y must be >= 0 and <= 3"},
      // Disabled, yet tested with the DCT with mask; not without mask.
      {3, "startX", "8", "Value of Unwrap x must be >= 0 and <= 7"},
      {2, "startX", "8", nullptr},
  };
  // Maps each case's field name to the item it types into.
  const std::pair<const char*, int> ids[] = {
      {"startX", FftStartX}, {"startY", FftStartY}, {"zeroX", FftZeroX}, {"zeroY", FftZeroY}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value + ", method " + std::to_string(c.method));
    headless::Reset();
    TBD = FftRecord();
    Script script;
    script.Then([&](Form& f) {
      f.Select(FftMethod, c.method);
      for (const auto& [name, id] : ids)
        if (std::string(name) == c.field) f.Type(id, c.value);
      f.Type(FftFilterFile, filterFile);
      // Both masks are valid, so only the typed point can cause a refusal.
      f.Type(FftUnwrapFile, unwrapFile);
      f.Press(1);
      if (!f.Ended()) f.Press(4);
    });
    Out o;
    ByteArray filter, unwrap;
    const int accepted = Call(8, 4, o, filter, unwrap);
    if (!c.refusal) {
      EXPECT_EQ(accepted, 1);
      EXPECT_TRUE(Messages().empty());
      continue;
    }
    EXPECT_EQ(accepted, 0);
    // A point refusal shows exactly one message, titled Invalid Point.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].title, "Invalid Point");
    EXPECT_EQ(Messages()[0].text, c.refusal);
  }
}

TEST_F(FftUnwrapTest, AnUnwrapMaskMustHaveExactlyTheFieldsLength) {
  // Three and five bytes, against the four bytes that 32 pixels need.
  const std::string shortFile = MaskFile("short.msk", {0, 0, 0});
  const std::string longFile = MaskFile("long.msk", {0, 0, 0, 0, 0});
  const struct {
    std::string file;
    const char* refusal;
  } cases[] = {
      {unwrapFile, nullptr},
      {shortFile, "Mask does NOT Fit to 2D Modulo 2Pi Data."},
      // A longer mask belongs to another field: its bits would fall on other
      // pixels.
      {longFile, "Mask does NOT Fit to 2D Modulo 2Pi Data."},
      {"", "Unwrap Mask File is not Valid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    headless::Reset();
    Script script;
    script.Then([&](Form& f) {
      // Method 0 uses the unwrap mask, so the mask file is read and checked.
      f.Select(FftMethod, 0);
      f.Type(FftFilterFile, filterFile);
      f.Type(FftUnwrapFile, c.file);
      f.Press(1);
      if (!f.Ended()) f.Press(4);
    });
    Out o;
    ByteArray filter, unwrap;
    const int accepted = Call(8, 4, o, filter, unwrap);
    EXPECT_EQ(accepted, c.refusal ? 0 : 1);
    // The unwrap mask is produced exactly when the dialog accepts.
    EXPECT_EQ(unwrap.IsOk(), !c.refusal);
    if (c.refusal) {
      ASSERT_FALSE(Messages().empty());
      EXPECT_EQ(Messages().back().text, c.refusal);
    } else {
      // The four bytes come back as written, including the first and last pixel bits.
      ASSERT_EQ(unwrap.Length(), 4);
      EXPECT_EQ(unwrap[0], 0x01);
      EXPECT_EQ(unwrap[3], 0x80);
    }
  }
}

TEST_F(FftUnwrapTest, AcceptedValuesTheProtocolAndWhatTheMethodLeavesAlone) {
  Script script;
  // The 2D scan: everything is read, kept and printed; the jump as typed.
  script.Then([&](Form& f) {
    // By default the jump reads Pi and the Nyquist box is at index 0.
    EXPECT_EQ(f.State(FftJump).text, "Pi");
    EXPECT_EQ(f.State(FftNyquist).selection, 0);
    f.Select(FftMethod, 0);
    // Nyquist index 1 is returned as -1.
    f.Select(FftNyquist, 1);
    f.Type(FftStartX, "5");
    f.Type(FftStartY, "2");
    f.Type(FftZeroX, "1");
    f.Type(FftZeroY, "3");
    f.Type(FftJump, "Pi/2");
    f.Type(FftFilterFile, filterFile);
    f.Type(FftUnwrapFile, unwrapFile);
    f.Press(1);
  });
  Out o;
  ByteArray filter, unwrap;
  ASSERT_EQ(Call(8, 4, o, filter, unwrap), 1);
  EXPECT_EQ(o.method, 0);
  EXPECT_EQ(std::make_pair(o.startX, o.startY), std::make_pair(5, 2));
  EXPECT_EQ(std::make_pair(o.zeroX, o.zeroY), std::make_pair(1, 3));
  // The jump is typed as the expression Pi/2. It is returned as its value but echoed in the
  // protocol as typed.
  EXPECT_DOUBLE_EQ(o.jump, 3.141592653589793 / 2);
  EXPECT_EQ(o.nyquist, -1);
  EXPECT_TRUE(filter.IsOk());
  EXPECT_TRUE(unwrap.IsOk());
  // With method 0, the protocol lists both masks, then the method with the zero-phase point, then
  // the start point and the jump.
  EXPECT_EQ(headless::ProtocolText(),
            "\n\"Image:  a.img\"  Fast Fourier Transform\n"
            "  FFT Filter Mask:  \"" + filterFile + "\"" +
                "\n  Unwrap Mask:  \"" + unwrapFile + "\"" +
                "\n  Unwrap Method:  2D Scan Method,  Zero Phase: (1,3)"
                "\n  Unwrap Start: (5,2),  Jump Value: Pi/2");

  // On a smaller field the remembered points outside it show as its centre;
  // the DCT without mask neither tests nor keeps the start point and the
  // jump: the caller receives the remembered ones, and no unwrap mask.
  headless::Reset();
  // The centre of a 4 x 2 field is (2, 1). The start (5, 2) lies outside and shows as (2, 1).
  // Zero-phase x = 1 fits and stays, but y = 3 does not and shows as 1, so each coordinate is
  // replaced on its own.
  script.Then([&](Form& f) {
    EXPECT_EQ(f.State(FftStartX).text, "2");
    EXPECT_EQ(f.State(FftStartY).text, "1");
    EXPECT_EQ(f.State(FftZeroX).text, "1");
    EXPECT_EQ(f.State(FftZeroY).text, "1");
    EXPECT_EQ(f.State(FftNyquist).selection, 1);
    f.Select(FftMethod, 2);
    // With method 2, the typed start and jump are neither checked nor read, so 99 is not refused.
    f.Type(FftStartX, "99");
    f.Type(FftJump, "1");
    f.Type(FftZeroY, "0");
    // A 5 x 3 mask, the spectrum of the 4 x 2 field with its Nyquist frequencies.
    f.Type(FftFilterFile, MaskFile("side4.msk", FrequencyMask(5, 3, kSideband)));
    f.Press(1);
  });
  Out second;
  ByteArray filter2, unwrap2;
  ASSERT_EQ(Call(4, 2, second, filter2, unwrap2), 1);
  EXPECT_FALSE(unwrap2.IsOk());
  EXPECT_EQ(second.method, 2);
  // The caller gets the start and jump remembered from the first call, not the centre shown in the
  // form.
  EXPECT_EQ(std::make_pair(second.startX, second.startY), std::make_pair(5, 2));
  // Of the zero-phase point, only the typed y changes, giving (1, 0).
  EXPECT_EQ(std::make_pair(second.zeroX, second.zeroY), std::make_pair(1, 0));
  EXPECT_DOUBLE_EQ(second.jump, 3.141592653589793 / 2);
  const std::string& protocol = headless::ProtocolText();
  // For method 2, the protocol has neither an unwrap-mask line nor a start line.
  EXPECT_EQ(protocol.find("Unwrap Mask:"), std::string::npos);
  EXPECT_EQ(protocol.find("Unwrap Start"), std::string::npos);
  EXPECT_NE(protocol.find("\n  Unwrap Method:  Discrete Cosine Transform Without Mask,  Zero "
                          "Phase: (1,0)"),
            std::string::npos);
}

// --- The one-step phase ----------------------------------------------------------------------

TEST_F(FftDialogsTest, ThePhaseDialogReturnsTheUnwrappingCommandOfTheMethod) {
  // The phase dialog also works on an 8 x 4 field, so the same sideband filter and a 4-byte unwrap
  // mask fit.
  const std::string filterFile = MaskFile("side.msk", FrequencyMask(9, 5, kSideband));
  const std::string unwrapFile = MaskFile("unwrap.msk", {0, 0, 0, 0});
  const struct {
    // Each method maps to one command, and both discrete cosine transforms share a command. Only
    // the method without mask disables and drops the unwrap mask.
    int method;
    const char* text;
    int command;
  } rows[] = {
      {0, " Spiral Scan Method", kCmdPhaseOneStepUnwrappingBySpiralScan},
      {1, " Branchcut Nearest Neighbour", kCmdBranchCutNearestNeighbourBranchcuts},
      {2, " Branchcut Minimum Cost Matching", kCmdBranchCutMinimumCostMatchingBranchcuts},
      {3, " Branchcut Local Minimum Cost Matching",
       kCmdBranchCutLocalMinimumCostMatchingBranchcuts},
      {4, " Discrete Cosine Transform Without Mask", kCmdPhaseUnwrapWithDct},
      {5, " Discrete Cosine Transform With Mask", kCmdPhaseUnwrapWithDct},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    headless::Reset();
    Script script;
    script.Then([&](Form& f) {
      EXPECT_EQ(f.ItemOf(FftMethod).choices[row.method], row.text);
      f.Select(FftMethod, row.method);
      EXPECT_EQ(f.State(FftUnwrapFile).enabled, row.method != 4);
      EXPECT_EQ(f.State(FftUnwrapBrowse).enabled, row.method != 4);
      f.Type(FftFilterFile, filterFile);
      f.Type(FftUnwrapFile, row.method == 4 ? "" : unwrapFile);
      f.Press(1);
    });
    ByteArray filter, unwrap;
    int command = 0;
    // The chosen command comes back through the last pointer.
    ASSERT_EQ(FastFourierTransformPhaseDialog(parent, 8, 4, &filter, &unwrap, &command), 1);
    EXPECT_EQ(command, row.command);
    EXPECT_TRUE(filter.IsOk());
    EXPECT_EQ(unwrap.IsOk(), row.method != 4);
    std::string expected = "\n\"Image:  a.img\"  Fast Fourier Transform\n  FFT Filter Mask:  \"" +
                           filterFile + "\"";
    if (row.method != 4) expected += "\n  Unwrap Mask:  \"" + unwrapFile + "\"";
    // The choice text begins with a space, so this protocol line has two spaces after the colon.
    expected += std::string("\n  Unwrap Method: ") + row.text;
    EXPECT_EQ(headless::ProtocolText(), expected);
  }
  // The filter is checked for a transformation to phase: a symmetric mask
  // passing the zero frequency is refused.
  headless::Reset();
  Script script;
  script.Then([&](Form& f) {
    // kCosine passes the zero frequency. OK is refused, so the next press, Cancel, ends the form.
    f.Type(FftFilterFile, MaskFile("cos.msk", FrequencyMask(9, 5, kCosine)));
    f.Press(1);
    f.Press(4);
  });
  ByteArray filter, unwrap;
  int command = 0;
  EXPECT_EQ(FastFourierTransformPhaseDialog(parent, 8, 4, &filter, &unwrap, &command), 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].title, "Error: Fast Fourier Transformation");
  EXPECT_EQ(Messages()[0].text, "Zero-Frequency is NOT Masked in Back-FFT to 2D Modulo 2Pi Data.");
}

// --- Gerchberg --------------------------------------------------------------------------------

TEST_F(FftDialogsTest, GerchbergChecksItsIterationsAndMasks) {
  // The symmetric cosine mask is accepted here, while the one-sided sideband mask is refused with
  // the symmetry message.
  const std::string filterFile = MaskFile("cos.msk", FrequencyMask(9, 5, kCosine));
  // Image masks are checked against the 32 pixels: 4 bytes fit and 5 do not.
  const std::string imageFile = MaskFile("image.msk", {0, 0, 0, 0});
  const std::string longImage = MaskFile("long.msk", {0, 0, 0, 0, 0});
  const struct {
    const char* iterations;
    std::string filter, image;
    const char* refusal;
  } cases[] = {
      {"6", filterFile, imageFile, nullptr},
      {"0", filterFile, imageFile, "Number of Iterations must be > 0"},
      {"6", MaskFile("side.msk", FrequencyMask(9, 5, kSideband)), imageFile,
       "Mask is NOT Symmetrical to Central Pixel.\nBack-FFT can not Result in Image Data."},
      {"6", filterFile, longImage, "Mask does NOT Fit to Image."},
      {"6", filterFile, dir.File("none.msk"), "Image Mask File is not Valid"},
  };
  for (const auto& c : cases) {
    // The trace names the refusal text, or "accepted" for the one passing case.
    SCOPED_TRACE(c.refusal ? c.refusal : "accepted");
    headless::Reset();
    GBD = GerchbergRecord();
    Script script;
    script.Then([&](Form& f) {
      EXPECT_EQ(f.Title(), "Gerchberg Algorithm");
      // The iteration count starts at 6.
      EXPECT_EQ(f.State(FftIterations).text, "6");
      formscript::TypeAll(f, {{"Gerchberg Iterations", c.iterations},
                              {"FFT Filter Mask", c.filter},
                              {"Image Mask", c.image}});
      // When a check refuses, the form stays open and Cancel makes the call return 0.
      if (!f.Ended()) f.Press(4);
    });
    int iterations = -7;
    ByteArray filter, image;
    const int accepted =
        GerchbergAlgorithmDialog(parent, 8, 4, &iterations, &filter, &image, true);
    if (c.refusal) {
      EXPECT_EQ(accepted, 0);
      // A refused call leaves the iteration count unwritten.
      EXPECT_EQ(iterations, -7);
      ASSERT_FALSE(Messages().empty());
      EXPECT_EQ(Messages().back().text, c.refusal);
      continue;
    }
    ASSERT_EQ(accepted, 1);
    EXPECT_EQ(iterations, 6);
    EXPECT_TRUE(filter.IsOk());
    EXPECT_EQ(image.Length(), 4);
    // The protocol puts the iteration count on the method line, then lists both masks.
    EXPECT_EQ(headless::ProtocolText(),
              "\n\"Image:  a.img\"\n  Gerchberg Fringe Extrapolation (6 Iterations)\n"
              "  FFT Filter Mask:  \"" + filterFile + "\"\n  Image Mask:  \"" + imageFile + "\"");
  }
  // The window's form has no image-mask field.
  headless::Reset();
  Script script;
  script.Then([&](Form& f) {
    EXPECT_FALSE(f.Has(FftImageFile));
    // The step presses no button, yet the dialog returns 1, so TypeAll is relied on to confirm the
    // form.
    formscript::TypeAll(f, {{"Gerchberg Iterations", "3"}, {"FFT Filter Mask", filterFile}});
  });
  int iterations = 0;
  ByteArray filter, image;
  // The last argument false gives the form without the image mask. The image array stays empty,
  // and the protocol has no Image Mask line.
  ASSERT_EQ(GerchbergAlgorithmDialog(parent, 8, 4, &iterations, &filter, &image, false), 1);
  EXPECT_EQ(iterations, 3);
  EXPECT_FALSE(image.IsOk());
  EXPECT_EQ(headless::ProtocolText().find("Image Mask"), std::string::npos);
}

}  // namespace
