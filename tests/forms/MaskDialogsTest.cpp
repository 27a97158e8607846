// The two mask dialogs: which non-finite values are masked, and the
// interval whose values are masked. Start values, the range checks with
// their exact messages, markers, and that only an accepted OK is
// remembered and handed to the caller.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "data/Numbers.h"
#include "forms/FormScript.h"
#include "forms/MaskDialogs.h"
#include "support/HeadlessServices.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using dialogkit::ItemKind;
using formscript::Script;

using formscript::kCancel;
using formscript::kOk;

// Turns each recorded message into "title: text" in showing order, so one comparison checks
// caption and text together. It does not reset the record, so repeated calls return the same
// growing list.
std::vector<std::string> Shown() {
  std::vector<std::string> shown;
  for (const auto& m : headless::Messages()) shown.push_back(m.title + ": " + m.text);
  return shown;
}

// Collects the labels of check items in form order and skips every other item kind. This shows
// which of the three boxes a call displays.
std::vector<std::string> CheckLabels(const Form& f) {
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < f.Count(); ++i)
    if (f.ItemAt(i).kind == ItemKind::Check) labels.push_back(f.ItemAt(i).label);
  return labels;
}

// Both remembered records are replaced with defaults before each test, because every dialog starts
// from its record and stores into it on an accepted OK.
class MaskDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    MaskInvalidValuesEntries = MaskInvalidValuesRecord();
    MaskIntervalEntries = MaskIntervalRecord();
    headless::Reset();
  }
};

// Covers the invalid-value dialog: one check box per non-null pointer, writes only on OK, and
// memory across calls.
TEST_F(MaskDialogsTest, InvalidValuesShowOneBoxPerPointerAndWriteOnlyThoseOnOk) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Mask Invalid Values");
    // The labels are compared exactly, including the doubled spaces and the quotes.
    EXPECT_EQ(CheckLabels(f), (std::vector<std::string>{"Mask  \"+Infinity\"  Values",
                                                        "Mask  \"-Infinity\"  Values",
                                                        "Mask  \"Not a Number\"  Values"}));
    // With a fresh record, all three boxes start checked.
    for (int id : {MaskPlusInfinity, MaskMinusInfinity, MaskNotANumber})
      EXPECT_TRUE(f.State(id).checked) << id;
    f.SetCheck(MaskMinusInfinity, false);
    f.Press(kOk);
  });
  // 7 is neither 0 nor 1, so any write by the dialog shows up.
  int plus = 7, minus = 7, nan = 7;
  ASSERT_EQ(MaskInvalidValuesDialog(nullptr, &plus, &minus, &nan), 1);
  // Unchecking only the minus box gives 1, 0, 1.
  EXPECT_EQ((std::vector<int>{plus, minus, nan}), (std::vector<int>{1, 0, 1}));

  // One pointer: one box, showing the remembered flag; only it is written.
  script.Then([](Form& f) {
    // Only the minus pointer is non-null, so only its box is shown.
    EXPECT_EQ(CheckLabels(f), std::vector<std::string>{"Mask  \"-Infinity\"  Values"});
    // The unchecked state comes from the previous accepted OK.
    EXPECT_FALSE(f.State(MaskMinusInfinity).checked);
    f.SetCheck(MaskMinusInfinity, true);
    f.Press(kOk);
  });
  minus = 7;
  ASSERT_EQ(MaskInvalidValuesDialog(nullptr, nullptr, &minus, nullptr), 1);
  EXPECT_EQ(minus, 1);

  // Cancel writes nothing and remembers nothing; all boxes off is accepted.
  script.Then([](Form& f) {
    f.SetCheck(MaskPlusInfinity, false);
    f.Press(kCancel);
  });
  // Reset to 7 so a write by the cancelled call would be seen.
  plus = 7;
  EXPECT_EQ(MaskInvalidValuesDialog(nullptr, &plus, &minus, &nan), 0);
  EXPECT_EQ(plus, 7);
  // Still 1 from the first OK, although the box was unchecked before Cancel.
  EXPECT_EQ(MaskInvalidValuesEntries.plusInfinity, 1);
  // Unchecking every box is accepted; no rule asks for at least one.
  script.Then([](Form& f) {
    for (int id : {MaskPlusInfinity, MaskMinusInfinity, MaskNotANumber}) f.SetCheck(id, false);
    f.Press(kOk);
  });
  ASSERT_EQ(MaskInvalidValuesDialog(nullptr, &plus, &minus, &nan), 1);
  EXPECT_EQ((std::vector<int>{plus, minus, nan}), (std::vector<int>{0, 0, 0}));
}

TEST_F(MaskDialogsTest, IntervalLimitsAreCheckedInOrderAgainstTheAllowedRange) {
  // An empty refusal means accepted. The first limit is checked before the second, so "300" and
  // "999" report only the first. NAN counts as out of range. "200" before "7" passes. The MIN and
  // MAX markers and two empty texts pass against 0..255.
  const struct {
    const char* first;
    const char* second;
    const char* refusal;
  } cases[] = {
      {"300", "999", "Invalid Range: Value of 1st Limit must be >= 0 and <= 255"},
      {"-1", "5", "Invalid Range: Value of 1st Limit must be >= 0 and <= 255"},
      {"10", "256", "Invalid Range: Value of 2nd Limit must be >= 0 and <= 255"},
      {"NAN", "5", "Invalid Range: Value of 1st Limit must be >= 0 and <= 255"},
      {"200", "7", ""},  // either order
      {"MIN", "MAX", ""},
      {"MAX", "0", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    headless::Reset();
    // A local record keeps each case independent of the global MaskIntervalEntries. The table
    // writes only into r.
    MaskIntervalRecord r;
    // The form is built straight from MaskIntervalTable with the range 0..255, so OK runs the
    // checks without a script or a dialog call.
    Form f(nullptr, MaskIntervalTable(r, 0, 255));
    f.Open();
    f.Type(MaskIntervalFirst, c.first);
    f.Type(MaskIntervalSecond, c.second);
    f.Press(kOk);
    // A non-empty refusal string marks a case that must be refused.
    if (*c.refusal) {
      EXPECT_FALSE(f.Ended());
      EXPECT_EQ(Shown(), std::vector<std::string>{c.refusal});
      // firstText stays empty because the record is written only on an accepted OK.
      EXPECT_EQ(r.firstText, "");
    } else {
      EXPECT_TRUE(f.Accepted());
      EXPECT_TRUE(Shown().empty());
      // The record keeps the typed text itself, for example "MIN", not its number.
      EXPECT_EQ(r.firstText, c.first);
    }
  }
}

TEST_F(MaskDialogsTest, IntervalStartsFromTheLastAcceptedTextsAndMode) {
  Script script;
  script.Then([](Form& f) {
    EXPECT_EQ(f.Title(), "Interval Ranges for Mask");
    EXPECT_EQ(f.ItemOf(MaskIntervalMode).choices,
              (std::vector<std::string>{"Mask Values OUTSIDE of Range",
                                        "Mask Values WITHIN the Range"}));
    // With a fresh record, the mode starts at index 1, WITHIN the range, and both texts start
    // empty.
    EXPECT_EQ(f.State(MaskIntervalMode).selection, 1);
    EXPECT_EQ(f.State(MaskIntervalFirst).text, "");
    EXPECT_EQ(f.State(MaskIntervalSecond).text, "");
    f.Select(MaskIntervalMode, 0);
    // An expression and a marker are both accepted as limits.
    f.Type(MaskIntervalFirst, "2*PI");
    f.Type(MaskIntervalSecond, "MIN");
    f.Press(kOk);
  });
  // mode starts at 5 so the written 0 is seen.
  double first = 0, second = 0;
  int mode = 5;
  // A range of -DBL_MAX..DBL_MAX admits any finite value, and the markers.
  ASSERT_EQ(MaskIntervalDialog(nullptr, &first, &second, &mode, -DBL_MAX, DBL_MAX), 1);
  // "2*PI" is evaluated, and the caller receives the number, not the text.
  EXPECT_DOUBLE_EQ(first, 2 * 3.141592653589793);
  // "MIN" comes back as a value that IsMinMarker recognises.
  EXPECT_TRUE(IsMinMarker(second));
  EXPECT_EQ(mode, 0);

  // A refused OK then Cancel: the next call shows the accepted texts.
  script.Then([](Form& f) {
    // -7 is outside the 0..255 range of this call, so OK is refused and the form stays open.
    f.Type(MaskIntervalFirst, "-7");
    f.Select(MaskIntervalMode, 1);
    f.Press(kOk);
    EXPECT_FALSE(f.Ended());
    f.Press(kCancel);
  });
  // Set to 99 so a write by the refused and cancelled call would be seen.
  first = 99;
  EXPECT_EQ(MaskIntervalDialog(nullptr, &first, &second, &mode, 0, 255), 0);
  EXPECT_EQ(first, 99);
  EXPECT_EQ(Shown(),
            std::vector<std::string>{"Invalid Range: Value of 1st Limit must be >= 0 and <= 255"});
  script.Then([](Form& f) {
    // The texts and mode of the last accepted OK are shown again. The refused "-7" and mode 1 were
    // never stored.
    EXPECT_EQ(f.State(MaskIntervalFirst).text, "2*PI");
    EXPECT_EQ(f.State(MaskIntervalSecond).text, "MIN");
    EXPECT_EQ(f.State(MaskIntervalMode).selection, 0);
    f.Press(kCancel);
  });
  EXPECT_EQ(MaskIntervalDialog(nullptr, &first, &second, &mode, 0, 255), 0);
}

// --- Substitute masked values ------------------------------------------------------------

class SubstituteMaskedValuesTest : public testing::Test {
 protected:
  // SMD is the record this dialog reads its start texts from and stores into.
  void SetUp() override {
    SMD = SubstituteMaskedValuesRecord();
    headless::Reset();
  }
  // Writes the given bytes as a mask file in the temporary folder and returns its path.
  std::string MaskFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    return testfiles::WriteMaskFile(dir.File(name), bytes);
  }
  testfiles::TempDir dir;
};

// The same message is shown for an unreadable file and for a mask whose length differs from the
// required one.
constexpr const char* kBadMask =
    "Error in Substitute Masked Values: Mask File is not Valid or has Invalid Length";

TEST_F(SubstituteMaskedValuesTest, HandsOverAMaskOfTheRequiredLengthAndTheValue) {
  // good.msk holds two bytes to match the length 2 passed below. other.msk holds three, so it is
  // valid but too long.
  const std::string good = MaskFile("good.msk", {0x01, 0x80});
  const std::string other = MaskFile("other.msk", {0x01, 0x80, 0x00});
  Script script;
  script.Then([&](Form& f) {
    EXPECT_EQ(f.Title(), "Substitute Masked Values");
    // With a fresh record, the value text starts as "invalid" and the file text starts empty.
    EXPECT_EQ(f.State(SubstituteValue).text, "invalid");
    EXPECT_EQ(f.State(SubstituteMaskFile).text, "");
    // EXPECT_GE 0 only checks that a field with this label, trailing spaces included, exists.
    EXPECT_GE(f.IdOfLabel("Mask File         "), 0);
    // A valid mask file of another image's size is refused.
    f.Type(SubstituteValue, "MAX");
    f.Type(SubstituteMaskFile, other);
    f.Press(kOk);
    EXPECT_FALSE(f.Ended());
    f.Type(SubstituteMaskFile, good);
    f.Press(kOk);
  });
  ByteArray mask;
  double value = 0.0;
  // 2 is the required mask length in bytes.
  ASSERT_EQ(SubstituteMaskedValuesDialog(nullptr, &mask, 2, &value), 1);
  // One message, from the refused other.msk; the accepted good.msk adds none.
  EXPECT_EQ(Shown(), std::vector<std::string>{kBadMask});
  EXPECT_TRUE(IsMaxMarker(value));
  ASSERT_EQ(mask.Length(), 2);
  EXPECT_EQ(mask[0], 0x01);
  EXPECT_EQ(mask[1], 0x80);
  // The mask bytes go to the caller only. The record keeps the file path but no mask.
  EXPECT_TRUE(SMD.mask.IsEmpty());
  EXPECT_EQ(SMD.maskFile, good);
}

TEST_F(SubstituteMaskedValuesTest, EmptyFieldAsksForTheFileAndCancelThereRefuses) {
  Script script;
  script.Then([](Form& f) {
    f.Press(kOk);  // the open check's selector is cancelled
    EXPECT_FALSE(f.Ended());
    f.Press(kCancel);
  });
  ByteArray mask;
  double value = 7.0;
  EXPECT_EQ(SubstituteMaskedValuesDialog(nullptr, &mask, 2, &value), 0);
  // One selector call shows that OK with an empty file field asked for a file.
  EXPECT_EQ(headless::SelectorCalls().size(), 1u);
  ASSERT_FALSE(Shown().empty());
  // The refusal message is the last one shown.
  EXPECT_EQ(Shown().back(), kBadMask);
  // value and mask keep their start contents because the form ended by Cancel.
  EXPECT_EQ(value, 7.0);
  EXPECT_TRUE(mask.IsEmpty());
}

TEST_F(SubstituteMaskedValuesTest, RefusedValueTextIsKeptAndTheFileOnlyWhenAccepted) {
  const std::string good = MaskFile("good.msk", {0x03});
  Script script;
  script.Then([&](Form& f) {
    // The first callback is the first call: a value and a valid one-byte mask, accepted.
    f.Type(SubstituteValue, "12.5");
    f.Type(SubstituteMaskFile, good);
    f.Press(kOk);
  });
  script.Then([&](Form& f) {
    // The second call types "-3" and a file that does not exist, so OK is refused and Cancel ends
    // it.
    f.Type(SubstituteValue, "-3");
    f.Type(SubstituteMaskFile, dir.File("missing.msk"));
    f.Press(kOk);
    f.Press(kCancel);
  });
  script.Then([&](Form& f) {
    // The third call shows "-3" kept from the refused form, but the file text of the last accepted
    // call.
    EXPECT_EQ(f.State(SubstituteValue).text, "-3");
    EXPECT_EQ(f.State(SubstituteMaskFile).text, good);
    f.Press(kCancel);
  });
  // Without a value pointer only the mask row is shown.
  script.Then([](Form& f) {
    // The fourth call passes no value pointer.
    EXPECT_FALSE(f.Has(SubstituteValue));
    f.Press(kCancel);
  });
  ByteArray mask;
  double value = 0.0;
  // Length 1 matches the one byte of good.msk.
  ASSERT_EQ(SubstituteMaskedValuesDialog(nullptr, &mask, 1, &value), 1);
  EXPECT_EQ(value, 12.5);
  EXPECT_EQ(SubstituteMaskedValuesDialog(nullptr, &mask, 1, &value), 0);
  EXPECT_EQ(SubstituteMaskedValuesDialog(nullptr, &mask, 1, &value), 0);
  EXPECT_EQ(SubstituteMaskedValuesDialog(nullptr, &mask, 1, nullptr), 0);
  // The value text of the refused form was stored, while the caller's value stays 12.5 from the
  // only accepted call.
  EXPECT_EQ(SMD.valueText, "-3");
  EXPECT_EQ(value, 12.5);
}

}  // namespace
