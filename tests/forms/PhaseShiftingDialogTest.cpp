// The phase-shifting frames dialog with real image and mask files: the
// frames' rows, the checks of OK in their order, the speckle variants, the
// file-pool run, Enter and Browse, and what is remembered when.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/Numbers.h"
#include "data/Services.h"
#include "forms/FormScript.h"
#include "forms/PhaseShiftingDialog.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;

// Row labels keep their padding, and the refusal messages quote them as they stand, so the first
// row is named " 45°" with its leading space. formscript::Id finds a row by this label.
const char* const kNinety[] = {" 45°", "135°", "225°"};
// There are five rows for the speckle subtraction method. The fifth, "Object Frame", is enabled
// and checked only while the subtraction box is ticked.
const char* const kSpeckle4[] = {"  0°", " 90°", "180°", "270°", "Object Frame"};
// These are the row labels for the four-plus-one method, which also shows the neighbourhood
// choices and the minimum number of valid neighbours.
const char* const kSpeckle41[] = {"Ref.   0°", "Ref.  90°", "Ref. 180°", "Ref. 270°",
                                  "Object Frame"};
// This single label is used for the file-pool runs. Those calls pass n = 1 and a null names array,
// and every frame row is disabled.
const char* const kPool[] = {"Images taken from Filepool"};

// The outputs of one call, with marks that the dialog never writes.
struct Outputs {
  // The mask starts null, so an accepted call is seen to write it: it becomes "" when no mask is
  // applied.
  const char* mask = nullptr;
  // apply starts at 1 so that a written 0 can be told apart from an untouched field.
  int apply = 1;
  // -7 is a mark. An accepted temporal call without a mask replaces it with a NaN whose sign bit
  // matches InvalidValuePositive.
  double masked = -7;
  double visibility = 0.0;
  int imax = 0;
  // The subtraction output stays at -7 for the four-plus-one method, which never writes it.
  int subtraction = -7;
  // Only the four-plus-one method writes width, height and minValid. poolMode is written only on a
  // four-plus-one file-pool run, so these -7 marks show which outputs a method leaves alone.
  int width = -7, height = -7, minValid = -7, poolMode = -7;
};

class PhaseShiftingTest : public testing::Test {
 protected:
  // SFD is the dialog's remembered state and outlives each call. It is reset so every test starts
  // from the defaults, such as neighbourhood width 5 and minimum valid "5".
  void SetUp() override { SFD = PhaseShiftingRecord(); }

  // A binary image file ("ig") of the size, written by hand.
  std::string Image(const std::string& name, int width, int height) {
    const std::string path = dir.File(name);
    // The header is "ig W H" and a newline, followed by W*H pixel bytes. For 8 x 4 that is 32
    // bytes of 0x40. Frames of another size are refused as not having the same size.
    std::string bytes = "ig " + std::to_string(width) + " " + std::to_string(height) + "\n";
    // The width is widened to size_t before the multiply, so the byte count is not formed in int.
    bytes.append(static_cast<std::size_t>(width) * height, '\x40');
    testfiles::WriteText(path, bytes);
    return path;
  }
  // A mask file ("ms") of the given number of bytes.
  std::string Mask(const std::string& name, int bytes) {
    const std::string path = dir.File(name);
    // The header is "ms N" and a newline, followed by N zero bytes. The dialog compares N with the
    // frame size: 4 bytes pass for 10 x 3 frames, and 3 bytes are too small.
    std::string text = "ms " + std::to_string(bytes) + "\n";
    text.append(static_cast<std::size_t>(bytes), '\0');
    testfiles::WriteText(path, text);
    return path;
  }

  // The parent is null. Each Outputs field is passed by address in the dialog's parameter order.
  // The method chooses the title, the rows' meaning and which outputs get written.
  int Call(int n, const char* const* labels, NewString* names, Outputs& o, int method) {
    return PhaseShiftingDialog(nullptr, n, labels, names, &o.mask, &o.apply, &o.masked,
                               &o.visibility, &o.imax, method, &o.subtraction, &o.width, &o.height,
                               &o.minValid, &o.poolMode);
  }

  // The messages shown, as "caption: text".
  static std::vector<std::string> Shown() {
    std::vector<std::string> shown;
    // Messages come from the headless services in the order they were shown, so back() is the
    // latest refusal.
    for (const auto& m : headless::Messages()) shown.push_back(m.title + ": " + m.text);
    return shown;
  }

  // The temporary folder holds every file the test writes. Its paths are absolute, which matters
  // because a relative row name is refused.
  testfiles::TempDir dir;
};

TEST_F(PhaseShiftingTest, ThreeFramesOfOneSizeAreAccepted) {
  const std::string a = Image("ps001.img", 8, 4), b = Image("ps002.img", 8, 4),
                    c = Image("ps003.img", 8, 4);
  // Each Then queues one callback that drives the next form the dialog opens. A second Then before
  // a second call scripts that call.
  Script script;
  script.Then([&](Form& f) {
    EXPECT_EQ(f.Title(), "Phase-Shift");
    EXPECT_EQ(formscript::Id(f, " 45°"), PhaseRow);
    EXPECT_EQ(formscript::Id(f, "225°"), PhaseRow + 2);
    // The temporal method has no subtraction box.
    EXPECT_FALSE(f.Has(PhaseSubtraction));
    EXPECT_TRUE(f.State(PhaseRow).text.empty());
    EXPECT_EQ(f.State(PhaseVisibility).text, "0");
    EXPECT_EQ(f.State(PhaseImaxImin).text, "0");
    EXPECT_FALSE(f.State(PhaseApplyMask).checked);
    EXPECT_TRUE(f.State(PhaseApplyMask).enabled);
    // The mask file field and its Browse button stay disabled until Apply Mask is checked.
    EXPECT_FALSE(f.State(PhaseMaskFile).enabled);
    EXPECT_FALSE(f.State(PhaseMaskBrowse).enabled);
    // TypeAll fills the rows by label and then presses OK. Here all three frames share one size,
    // so the call is accepted.
    formscript::TypeAll(f, {{" 45°", a}, {"135°", b}, {"225°", c}});
  });
  NewString names[3];
  Outputs o;
  // The dialog returns 1 for an accepted OK.
  ASSERT_EQ(Call(3, kNinety, names, o, PhaseTemporal), 1);
  EXPECT_STREQ(names[0].Get(), a.c_str());
  EXPECT_STREQ(names[2].Get(), c.c_str());
  EXPECT_EQ(o.apply, 0);
  // With no mask applied, the masked value becomes NaN rather than a number.
  EXPECT_TRUE(std::isnan(o.masked));
  EXPECT_EQ(std::signbit(o.masked), std::signbit(InvalidValuePositive));
  EXPECT_EQ(o.visibility, 0.0);
  EXPECT_EQ(o.imax, 0);
  EXPECT_STREQ(o.mask, "");
  // Temporal methods hand the remembered subtraction on; the neighbourhood
  // is not written.
  EXPECT_EQ(o.subtraction, 0);
  // The neighbourhood outputs keep their -7 mark for a temporal call.
  EXPECT_EQ(o.width, -7);
  // The names are the next call's start texts.
  script.Then([&](Form& f) {
    EXPECT_EQ(f.State(PhaseRow + 1).text, b);
    // Pressing item 4 ends the form without accepting it.
    f.Press(4);
  });
  NewString fresh[3];
  // The fresh array starts as null entries, and a call ended by item 4 returns 0.
  EXPECT_EQ(Call(3, kNinety, fresh, o, PhaseTemporal), 0);
}

TEST_F(PhaseShiftingTest, FramesAreCheckedInOrder) {
  const std::string a = Image("a.img", 8, 4), b = Image("b.img", 8, 4);
  const std::string wide = Image("wide.img", 9, 4), text = dir.File("notes.img");
  testfiles::WriteText(text, "hello");
  const struct {
    std::vector<std::string> rows;
    const char* last;  // the last message, "caption: text"
    // Every row up to and including the failing one has been copied. In {a, wide, b} rows 0 and 1
    // are copied, and the size mismatch is found at row 1.
    int namesWritten;  // rows copied to the caller's array before the failure
  } cases[] = {
      {{a, wide, b}, "Phase-Shift: Image Files: The Selected Images don't have the Same Size", 2},
      {{a, b, wide}, "Phase-Shift: Image Files: The Selected Images don't have the Same Size", 3},
      {{a, text, b}, "Phase-Shift: Image Files: Invalid Image Selected for 135°", 2},
      {{a, b, dir.File("missing.img")},
       "Phase-Shift: Image Files: Invalid Image Selected for 225°",
       3},
      // An empty row is no selection: refused at once, no file selector.
      {{"", a, b}, "Phase-Shift: Image Files: Invalid Image Selected for  45°", 1},
      {{a, "", b}, "Phase-Shift: Image Files: Invalid Image Selected for 135°", 2},
      {{"relative/a.img", a, b}, "Phase-Shift: Image Files: Invalid Image Selected for  45°", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    // This clears the recorded messages and selector calls, so back() and empty() see only this
    // case.
    headless::Reset();
    // The remembered names must stay empty after each refusal, so SFD is reset for every case.
    SFD = PhaseShiftingRecord();
    NewString names[3];
    Script script;
    script.Then([&](Form& f) {
      formscript::TypeAll(f, {{" 45°", c.rows[0]}, {"135°", c.rows[1]}, {"225°", c.rows[2]}});
      // A refused OK leaves the form open, so item 4 has to close it.
      EXPECT_FALSE(f.Ended());
      f.Press(4);
    });
    Outputs o;
    EXPECT_EQ(Call(3, kNinety, names, o, PhaseTemporal), 0);
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), c.last);
    // A refusal never opens a file selector, not even for an empty row.
    EXPECT_TRUE(headless::SelectorCalls().empty());
    // A row counts as written when its entry is no longer null. Rows after the failing one stay
    // null.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(!names[row].IsNull(), row < c.namesWritten) << row;
    // Nothing remembered.
    EXPECT_TRUE(SFD.names[0].empty());
  }
}

TEST_F(PhaseShiftingTest, MaskAndThresholds) {
  const std::string a = Image("a.img", 10, 3), b = Image("b.img", 10, 3), c = Image("c.img", 10, 3);
  // 30 pixels need 4 bytes.
  const std::string fits = Mask("fits.msk", 4), small = Mask("small.msk", 3);
  // This is a valid image but not a mask, because its header is "ig", so it is refused as an
  // invalid mask.
  const std::string notMask = Image("image.img", 2, 2);
  const struct {
    bool apply;
    std::string mask;
    const char* visibility;
    const char* imax;
    // A null here means OK is accepted and no message is expected.
    const char* last;  // null: accepted
  } cases[] = {
      {true, fits, "0", "0", nullptr},
      {true, small, "0", "0", "Phase-Shift: Mask File: The Selected Mask File is too Small"},
      {true, notMask, "0", "0", "Phase-Shift: Mask File: The Selected Mask File is Invalid"},
      {true, "", "0", "0", "Phase-Shift: Mask File: The Selected Mask File is Invalid"},
      {false, small, "0", "0", nullptr},
      {false, "", "100", "0", nullptr},
      {false, "", "100.5", "0",
       "Phase-Shift: Mask: The Minimal Visibility must be in the Range 0-100%"},
      {false, "", "-1", "0",
       "Phase-Shift: Mask: The Minimal Visibility must be in the Range 0-100%"},
      {false, "", "nan", "0",
       "Phase-Shift: Mask: The Minimal Visibility must be in the Range 0-100%"},
      {false, "", "50/2", "0", nullptr},
      {false, "", "0", "-1", "Phase-Shift: Mask: The Minimal Value for Imax-Imin must be > 0"},
      {false, "", "0", "abc", nullptr},
      {false, "", "0", "12.9", nullptr},
      // The mask is checked before the thresholds.
      {true, small, "-1", "-1", "Phase-Shift: Mask File: The Selected Mask File is too Small"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.mask + " " + k.visibility + " " + k.imax);
    headless::Reset();
    SFD = PhaseShiftingRecord();
    NewString names[3];
    Script script;
    script.Then([&](Form& f) {
      // Ticking Apply Mask enables the mask file field. Unticking it means the mask file is
      // neither checked nor remembered, as the cases with false show.
      f.SetCheck(PhaseApplyMask, k.apply);
      EXPECT_EQ(f.State(PhaseMaskFile).enabled, k.apply);
      formscript::TypeAll(f, {{" 45°", a},
                              {"135°", b},
                              {"225°", c},
                              {"Mask File      ", k.mask},
                              {"Minimal Required Visibilility (%)", k.visibility},
                              {"Minimal Value for Imax-Imin", k.imax}});
      // Item 4 is pressed only when a refusal left the form open.
      if (!f.Ended()) f.Press(4);
    });
    Outputs o;
    const int result = Call(3, kNinety, names, o, PhaseTemporal);
    EXPECT_TRUE(headless::SelectorCalls().empty());
    if (k.last) {
      EXPECT_EQ(result, 0);
      ASSERT_FALSE(Shown().empty());
      EXPECT_EQ(Shown().back(), k.last);
      // A refused OK remembers no mask name.
      EXPECT_EQ(SFD.maskFileName, "");
      continue;
    }
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(o.apply, k.apply ? 1 : 0);
    // The mask name is remembered only while the mask is applied.
    EXPECT_STREQ(o.mask, k.apply ? k.mask.c_str() : "");
    // The expected visibility is whatever Atod gives for the same text. "50/2" passes and "nan" is
    // refused, and a value above 100 or below 0 is refused too.
    EXPECT_EQ(o.visibility, Atod(k.visibility));
    // Imax-Imin is read as a leading integer, so "12.9" yields 12. "abc" is accepted, and a
    // negative value is refused.
    EXPECT_EQ(o.imax, dialogkit::LeadingInt(k.imax));
  }
}

TEST_F(PhaseShiftingTest, ObjectFrameTakesPartOnlyWithSubtraction) {
  const std::string r0 = Image("r0.img", 5, 5), r1 = Image("r1.img", 5, 5),
                    r2 = Image("r2.img", 5, 5), r3 = Image("r3.img", 5, 5);
  NewString names[5];
  Script script;
  script.Then([&](Form& f) {
    EXPECT_EQ(f.Title(), "Phase Shifting for Speckle Interferometry");
    ASSERT_TRUE(f.Has(PhaseSubtraction));
    EXPECT_FALSE(f.State(PhaseSubtraction).checked);
    // The object row and its Browse button are disabled while subtraction is unchecked.
    EXPECT_FALSE(f.State(PhaseRow + 4).enabled);
    EXPECT_FALSE(f.State(PhaseRowBrowse + 4).enabled);
    // Not part of the check: anything may stand there.
    formscript::TypeAll(
        f,
        {{"  0°", r0}, {" 90°", r1}, {"180°", r2}, {"270°", r3}, {"Object Frame", "no such file"}});
  });
  Outputs o;
  // The object row is skipped in the check, so "no such file" does not block OK.
  ASSERT_EQ(Call(5, kSpeckle4, names, o, PhaseSpeckleSubtraction), 1);
  EXPECT_EQ(o.subtraction, 0);
  // A row that took no part is not written to the caller's array.
  EXPECT_TRUE(names[4].IsNull());
  // The row that took no part hands on the caller's entry (none).
  EXPECT_EQ(SFD.names[4], "");

  // Its height is 6 against the frames' 5, so OK is refused with the same-size message.
  const std::string object = Image("object.img", 5, 6);
  script.Then([&](Form& f) {
    f.SetCheck(PhaseSubtraction, true);
    EXPECT_TRUE(f.State(PhaseRow + 4).enabled);
    formscript::TypeAll(f, {{"Object Frame", object}});
    ASSERT_FALSE(f.Ended());
    // After the refusal the form stays open, and the row is retyped with a 5 x 5 frame that OK
    // then accepts.
    EXPECT_EQ(Shown().back(),
              "Phase-Shift: Image Files: The Selected Images don't have the Same Size");
    formscript::TypeAll(f, {{"Object Frame", Image("object2.img", 5, 5)}});
  });
  NewString again[5];
  ASSERT_EQ(Call(5, kSpeckle4, again, o, PhaseSpeckleSubtraction), 1);
  // Subtraction is both handed out and remembered as 1.
  EXPECT_EQ(o.subtraction, 1);
  EXPECT_EQ(SFD.subtraction, 1);
  EXPECT_STREQ(again[4].Get(), dir.File("object2.img").c_str());
}

TEST_F(PhaseShiftingTest, NeighbourhoodOfTheFourPlusOneMethod) {
  const std::vector<std::string> frames = {Image("f0.img", 4, 4), Image("f1.img", 4, 4),
                                           Image("f2.img", 4, 4), Image("f3.img", 4, 4),
                                           Image("f4.img", 4, 4)};
  const struct {
    // An index i selects a size of 2*i + 3. Index 0 by 1 gives 3 x 5 = 15 filter elements, and 14
    // by 14 gives 31 x 31 = 961. These are the limits that minValid is checked against.
    int widthIndex, heightIndex;
    const char* minimum;
    const char* last;
  } cases[] = {
      {0, 1, "0", "Error in Filter Parameter: Minimum Number of Valid Neighbours must be > 0."},
      {0, 1, "none", "Error in Filter Parameter: Minimum Number of Valid Neighbours must be > 0."},
      {0, 1, "16",
       "Error in Invalid Data Treatment: Minimum Number of Valid Neighbours must be <= 15 (Number "
       "of Filter Elements)."},
      {0, 1, "15", nullptr},
      {14, 14, "961", nullptr},
      {14, 14, "962",
       "Error in Invalid Data Treatment: Minimum Number of Valid Neighbours must be <= 961 "
       "(Number of Filter Elements)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minimum);
    headless::Reset();
    SFD = PhaseShiftingRecord();
    NewString names[5];
    Script script;
    script.Then([&](Form& f) {
      // The defaults are width index 1, which is 5, and a minimum of "5".
      EXPECT_EQ(f.State(PhaseNeighbourhoodWidth).selection, 1);
      EXPECT_EQ(f.State(PhaseMinValid).text, "5");
      // The four-plus-one method shows the subtraction box but keeps it disabled.
      EXPECT_FALSE(f.State(PhaseSubtraction).enabled);
      EXPECT_FALSE(f.Has(PhaseFilePoolMode));
      f.Select(PhaseNeighbourhoodWidth, c.widthIndex);
      f.Select(PhaseNeighbourhoodHeight, c.heightIndex);
      f.Type(PhaseMinValid, c.minimum);
      for (int row = 0; row < 5; ++row)
        f.Type(PhaseRow + row, frames[static_cast<std::size_t>(row)]);
      // Item 1 is OK. Item 4 closes the form if OK was refused.
      f.Press(1);
      if (!f.Ended()) f.Press(4);
    });
    Outputs o;
    const int result = Call(5, kSpeckle41, names, o, PhaseSpeckleFourPlusOne);
    if (c.last) {
      EXPECT_EQ(result, 0);
      // Exactly one message is shown, with the text before the colon as its caption.
      EXPECT_EQ(Shown(), std::vector<std::string>{c.last});
      // A refused OK leaves the remembered width at its default of 5.
      EXPECT_EQ(SFD.neighbourhoodWidth, 5);
      continue;
    }
    EXPECT_EQ(result, 1);
    // Index 0 yields 3 and index 14 yields 31.
    EXPECT_EQ(o.width, 2 * c.widthIndex + 3);
    EXPECT_EQ(o.height, 2 * c.heightIndex + 3);
    EXPECT_EQ(o.minValid, dialogkit::LeadingInt(c.minimum));
    EXPECT_EQ(o.subtraction, -7);  // not written for this method
    EXPECT_EQ(o.poolMode, -7);     // not a file-pool run
    // The index is remembered, not the size.
    EXPECT_EQ(SFD.widthIndex, c.widthIndex);
  }
}

TEST_F(PhaseShiftingTest, FilePoolRunAsksOnlyForMaskThresholdsAndMode) {
  const std::string mask = Mask("any.msk", 1);
  // A remembered subtraction of 1 is set so the test can check that the pool run hands it on
  // unchanged.
  SFD.subtraction = 1;
  Script script;
  script.Then([&](Form& f) {
    // In a pool run the frame rows are disabled and empty.
    EXPECT_FALSE(f.State(PhaseRow).enabled);
    EXPECT_FALSE(f.State(PhaseRowBrowse).enabled);
    EXPECT_TRUE(f.State(PhaseRow).text.empty());
    EXPECT_FALSE(f.Has(PhaseSubtraction));
    // The difference method offers neither the subtraction box nor the pool mode.
    EXPECT_FALSE(f.Has(PhaseFilePoolMode));
    f.SetCheck(PhaseApplyMask, true);
    // Any valid mask file passes: the batch compares its length.
    formscript::TypeAll(f, {{"Mask File      ", mask}});
  });
  Outputs o;
  ASSERT_EQ(Call(1, kPool, nullptr, o, PhaseSpeckleDifference), 1);
  EXPECT_EQ(o.apply, 1);
  EXPECT_STREQ(o.mask, mask.c_str());
  // The remembered subtraction is handed on unchanged.
  EXPECT_EQ(o.subtraction, 1);

  script.Then([&](Form& f) {
    // A four-plus-one pool run adds the pool mode radio box, which starts at choice 0.
    ASSERT_TRUE(f.Has(PhaseFilePoolMode));
    EXPECT_EQ(f.State(PhaseFilePoolMode).selection, 0);
    EXPECT_EQ(f.ItemOf(PhaseFilePoolMode).choices[1],
              "  Phase Stepped Reference Interferograms are at bottom");
    f.Select(PhaseFilePoolMode, 1);
    f.Press(1);
  });
  ASSERT_EQ(Call(1, kPool, nullptr, o, PhaseSpeckleFourPlusOne), 1);
  EXPECT_EQ(o.poolMode, 1);
  // With no change to the neighbourhood, width comes out as 5, from the remembered index 1.
  EXPECT_EQ(o.width, 5);
}

TEST_F(PhaseShiftingTest, ItemsThatTheCallerDoesNotOffer) {
  // These remembered values are set to show that items the caller does not offer keep them.
  SFD.applyMask = 1;
  SFD.minVisibility = 12;
  Script script;
  script.Then([](Form& f) {
    // The mask box is disabled and unchecked here, even though the remembered state says 1.
    EXPECT_FALSE(f.State(PhaseApplyMask).enabled);
    EXPECT_FALSE(f.State(PhaseApplyMask).checked);
    EXPECT_FALSE(f.State(PhaseMaskFile).enabled);
    EXPECT_FALSE(f.State(PhaseVisibility).enabled);
    EXPECT_FALSE(f.State(PhaseImaxImin).enabled);
    // Disabled thresholds are neither read nor checked.
    f.Type(PhaseVisibility, "500");
    f.Type(PhaseImaxImin, "-4");
    f.Press(1);
  });
  Outputs o;
  // The caller's apply of 0, InvalidValue and -1 keep the matching items disabled.
  o.apply = 0;
  o.visibility = InvalidValue;
  o.imax = -1;
  ASSERT_EQ(Call(1, kPool, nullptr, o, PhaseTemporal), 1);
  EXPECT_EQ(o.apply, 0);
  // The remembered apply state follows the caller's 0.
  EXPECT_EQ(SFD.applyMask, 0);
  // Visibility comes from memory, not from the typed "500".
  EXPECT_EQ(o.visibility, 12);
  EXPECT_EQ(o.imax, 0);
}

TEST_F(PhaseShiftingTest, EnterFillsTheFollowingRowsWithNumberedNames) {
  const struct {
    const char* first;
    std::vector<std::string> below;
  } cases[] = {
      {"/data/ps009.bmp", {"/data/ps010.bmp", "/data/ps011.bmp"}},
      {"/data/ps99.pic", {"/data/ps100.pic", "/data/ps101.pic"}},
      {"/data/frame.bmp", {"keep1", "keep2"}},
  };
  for (const auto& c : cases) {
    // This builds the form from the table directly with no script, so Enter can be tried without a
    // dialog call.
    Form f(nullptr, PhaseShiftingTable(SFD, 3, kNinety, nullptr, 1, 0, 0, PhaseTemporal));
    f.Open();
    f.Type(PhaseRow + 1, "keep1");
    f.Type(PhaseRow + 2, "keep2");
    f.Type(PhaseRow, c.first);
    // Each following row gets the name's trailing number plus one per row, with its width kept:
    // "009" becomes "010" and "011". It may also grow, as "99" becomes "100". A name with no
    // trailing digits leaves the rows unchanged.
    f.Enter(PhaseRow);
    EXPECT_EQ(f.State(PhaseRow + 1).text, c.below[0]);
    EXPECT_EQ(f.State(PhaseRow + 2).text, c.below[1]);
    // Enter never ends the form.
    EXPECT_FALSE(f.Ended());
  }
  // From a middle row only the rows below change; disabled rows are filled too.
  Form f(nullptr, PhaseShiftingTable(SFD, 5, kSpeckle4, nullptr, 1, 0, 0, PhaseSpeckleSubtraction));
  f.Open();
  f.Type(PhaseRow, "/d/a01.img");
  f.Type(PhaseRow + 2, "/d/s7.img");
  // From row 2, "s7" gives "s8" in row 3 and "s9" in row 4.
  f.Enter(PhaseRow + 2);
  EXPECT_EQ(f.State(PhaseRow).text, "/d/a01.img");
  EXPECT_EQ(f.State(PhaseRow + 4).text, "/d/s9.img");
  // Row 4 is filled even though it is disabled while subtraction is off.
  EXPECT_FALSE(f.State(PhaseRow + 4).enabled);
}

TEST_F(PhaseShiftingTest, BrowseResultsAreKeptBeforeOk) {
  const std::string image = Image("chosen.img", 3, 3);
  const std::string mask = Mask("chosen.msk", 2);
  NewString names[3];
  Script script;
  script.Then([&](Form& f) {
    // The queued answer is what the next file selector returns.
    headless::QueueOpenFileAnswer(image.c_str());
    f.Press(PhaseRowBrowse + 1);
    EXPECT_EQ(f.State(PhaseRow + 1).text, image);
    // A chosen file that does not exist leaves the row empty.
    headless::QueueOpenFileAnswer(dir.File("gone.img").c_str());
    f.Press(PhaseRowBrowse + 2);
    EXPECT_TRUE(f.State(PhaseRow + 2).text.empty());
    f.SetCheck(PhaseApplyMask, true);
    headless::QueueOpenFileAnswer(mask.c_str());
    f.Press(PhaseMaskBrowse);
    EXPECT_EQ(f.State(PhaseMaskFile).text, mask);
    // Item 4 ends the form unaccepted, yet the Browse results stay as the asserts after the call
    // show.
    f.Press(4);
  });
  Outputs o;
  EXPECT_EQ(Call(3, kNinety, names, o, PhaseTemporal), 0);
  // The row's Browse wrote the caller's entry, the mask Browse the
  // remembered mask, the click the remembered apply state.
  EXPECT_STREQ(names[1].Get(), image.c_str());
  // The refused choice wrote nothing to the caller's array.
  EXPECT_TRUE(names[2].IsNull());
  EXPECT_EQ(SFD.maskFileName, mask);
  EXPECT_EQ(SFD.applyMask, 1);
  // A row's Browse does not touch the remembered names.
  EXPECT_TRUE(SFD.names[1].empty());
  ASSERT_EQ(headless::SelectorCalls().size(), 3u);
  EXPECT_EQ(headless::SelectorCalls()[0].title, "Please Specify an Image File");
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard,
            "Image (*.pic,*.img,*.dat,*.bmp)|*.pic;*.img;*.dat;*.bmp");
  // The next Browse starts in the folder of the last valid choice.
  EXPECT_EQ(headless::SelectorCalls()[1].folder, dir.Path());
  EXPECT_EQ(headless::SelectorCalls()[2].title, "Please Specify a Mask File");
  EXPECT_EQ(headless::SelectorCalls()[2].wildcard, "Binary Mask (*.msk)|*.msk");

  script.Then([&](Form& f) {
    // The next call starts with the remembered apply state and mask.
    EXPECT_TRUE(f.State(PhaseApplyMask).checked);
    EXPECT_EQ(f.State(PhaseMaskFile).text, mask);
    f.Press(4);
  });
  EXPECT_EQ(Call(3, kNinety, names, o, PhaseTemporal), 0);
}

// Each of these calls returns 0: zero rows, nine rows, null labels, or null names for three rows.
TEST_F(PhaseShiftingTest, CallsWithoutFramesAreRefused) {
  NewString names[9];
  const char* const labels[9] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  Outputs o;
  EXPECT_EQ(Call(0, labels, names, o, PhaseTemporal), 0);
  EXPECT_EQ(Call(9, labels, names, o, PhaseTemporal), 0);
  EXPECT_EQ(Call(3, nullptr, names, o, PhaseTemporal), 0);
  EXPECT_EQ(Call(3, labels, nullptr, o, PhaseTemporal), 0);
}

}  // namespace
