// The four Abel inversion dialogs: their start values, the checks of OK in
// their order with their texts, the coordinates of the file pool's callers,
// the check boxes remembered at the click, and what each hands back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Services.h"
#include "forms/AbelDialogs.h"
#include "forms/FormScript.h"
#include "support/HeadlessServices.h"

namespace {

using dialogkit::Form;
using formscript::Script;

using formscript::kCancel;
using formscript::kOk;
// A mark no dialog writes.
constexpr int kUntouched = -7;

// Fixture shared by all Abel tests. It restores the four entry records to their start values
// before each test, because each dialog keeps its number and its box states in one of these
// globals between calls.
class AbelDialogsTest : public testing::Test {
 protected:
  // The order is free, but all four records and the headless services must be reset. Otherwise a
  // box clicked or a message shown in one test would show up in the next one's openings or in
  // Errors().
  void SetUp() override {
    AbelFInterpolationEntries = AbelFInterpolationRecord();
    AbelFourierEntries = AbelFourierRecord();
    AbelBackusGilbertEntries = AbelBackusGilbertRecord();
    AbelRadialEntries = AbelRadialRecord();
    headless::Reset();
  }
  // The texts of the error boxes shown, each under its caption.
  static std::vector<std::string> Errors() {
    std::vector<std::string> shown;
    // Captions and texts are joined as "title: text", so one vector comparison checks both, e.g.
    // "Error in Abel Inversion: Number of Projections must be > 0".
    for (const auto& m : headless::Messages()) shown.push_back(m.title + ": " + m.text);
    return shown;
  }
  // One OK with the value typed into the first field.
  static void TypeAndOk(Form& f, const std::string& value) {
    // All four dialogs keep their main number in AbelFirstValueItem, so this helper serves each of
    // them. The Fourier test types its second field itself.
    f.Type(AbelFirstValueItem, value);
    f.Press(kOk);
  }

  // The show-flag outputs start at kUntouched (-7). A dialog that writes 0 for an unchecked box
  // can then be told apart from one that writes nothing.
  int integral = kUntouched, deviation = kUntouched, field2D = kUntouched;
};

TEST_F(AbelDialogsTest, FirstOpeningsShowTheStartValuesAndClearBoxes) {
  Script script;
  // Makes one script step per dialog. The second text is checked only when one is given, as for
  // the Fourier dialog with its minimum and maximum order.
  auto expectOpening = [](const char* title, std::vector<std::string> texts) {
    return [title, texts](Form& f) {
      EXPECT_EQ(f.Title(), title);
      EXPECT_EQ(f.State(AbelFirstValueItem).text, texts[0]);
      if (texts.size() > 1) {
        EXPECT_EQ(f.State(AbelSecondValueItem).text, texts[1]);
      }
      for (int box : {AbelShowIntegralItem, AbelShowDeviationItem, AbelShow2DItem})
        EXPECT_FALSE(f.State(box).checked) << box;
      EXPECT_EQ(f.IdOfLabel("Show Integral of Reconstructed Data"), AbelShowIntegralItem);
      EXPECT_EQ(f.IdOfLabel("Show Deviation from Input Data"), AbelShowDeviationItem);
      EXPECT_EQ(f.IdOfLabel("Show Radial Symmetric 2D-Data"), AbelShow2DItem);
      // No coordinates without the caller's pointers.
      EXPECT_FALSE(f.Has(AbelLeftItem));
      EXPECT_FALSE(f.Has(AbelCentreItem));
      f.Press(kCancel);
    };
  };
  // The steps are consumed in the order of the four calls below, so each step meets the dialog
  // whose title it expects.
  script.Then(expectOpening("Abel Inversion: f-Interpolation", {"2"}))
      .Then(expectOpening("Abel Inversion: Fourier Method", {"1", "15"}))
      .Then(expectOpening("Abel Inversion: Backus-Gilbert Method", {"5e-07"}))
      .Then(expectOpening("Abel Inversion", {"10"}));
  // b is the f-Interpolation caller's largest number, set to 30, above the start value of 2. The
  // shown 2 is therefore not cut down, and Cancel must leave it at 30.
  int a = kUntouched, b = 30, c = kUntouched, search = kUntouched, relative = kUntouched;
  double t = kUntouched;
  // The last two pointers are null in every call, which is why no coordinate items exist. Each
  // call returns 0 because every step cancels.
  EXPECT_EQ(AbelFInterpolationDialog(nullptr, &a, &b, &integral, &deviation, &field2D, nullptr,
                                     nullptr),
            0);
  EXPECT_EQ(AbelFourierMethodDialog(nullptr, &a, &c, &search, &integral, &deviation, &field2D,
                                    nullptr, nullptr),
            0);
  EXPECT_EQ(AbelBackusGilbertDialog(nullptr, &t, &integral, &deviation, &field2D, &relative,
                                    nullptr, nullptr),
            0);
  EXPECT_EQ(AbelInversionDialog(nullptr, &a, &integral, &deviation, &field2D, nullptr, nullptr),
            0);
  // Cancel writes nothing.
  EXPECT_EQ(a, kUntouched);
  EXPECT_EQ(b, 30);
  EXPECT_EQ(search, kUntouched);
  EXPECT_EQ(t, kUntouched);
  EXPECT_EQ(integral, kUntouched);
}

TEST_F(AbelDialogsTest, FInterpolationNumberWithinTheCallersLargest) {
  Script script;
  // upper is the caller's largest allowed number on input. On OK it becomes the upper end of the
  // accepted range.
  int lower = kUntouched, upper = 0;
  // Remembered 10 against a largest of 6: 6 is shown and kept for good.
  AbelFInterpolationEntries.pieces = 10;
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(AbelFirstValueItem).text, "6");
    f.Press(kCancel);
  });
  // The remembered 10 was cut to the largest, 6, in the record itself. The next opening shows 6
  // even though the largest is then raised to 20.
  upper = 6;
  EXPECT_EQ(AbelFInterpolationDialog(nullptr, &lower, &upper, nullptr, nullptr, nullptr, nullptr,
                                     nullptr),
            0);
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(AbelFirstValueItem).text, "6") << "also with a larger largest";
    // "1" is below 2, "21" is above the largest of 20, and "x" has no number. Each refusal shows a
    // message and keeps the dialog open, giving the three equal messages checked below.
    for (const char* refused : {"1", "21", "x"}) {
      TypeAndOk(f, refused);
      EXPECT_FALSE(f.Ended()) << refused;
    }
    TypeAndOk(f, "7");
  });
  upper = 20;
  // Of the three show flags only integral is passed. It receives 0 because its box was never
  // checked.
  EXPECT_EQ(AbelFInterpolationDialog(nullptr, &lower, &upper, &integral, nullptr, nullptr,
                                     nullptr, nullptr),
            1);
  EXPECT_EQ(lower, 7);
  EXPECT_EQ(upper, 7) << "the accepted number is both ends of the range";
  EXPECT_EQ(integral, 0);
  const std::string refusal =
      "Error in Abel Inversion: Lower Limit for Number of Cubic Polynoms must be >= 2 and <= 20";
  // The upper bound in the text is the caller's largest, 20, not a fixed limit.
  EXPECT_EQ(Errors(), std::vector<std::string>(3, refusal));

  // A largest below 2 takes no entry at all.
  headless::Reset();
  // With a largest of 1, the remembered 6 is shown as 1 and the range 2..1 is empty. Even "2" is
  // then refused, and the three refusals quote "<= 1".
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(AbelFirstValueItem).text, "1");
    for (const char* entry : {"1", "2", "0"}) {
      TypeAndOk(f, entry);
      EXPECT_FALSE(f.Ended()) << entry;
    }
    // Close ends the dialog like Cancel, so the call returns 0.
    f.Close();
  });
  upper = 1;
  EXPECT_EQ(AbelFInterpolationDialog(nullptr, &lower, &upper, nullptr, nullptr, nullptr, nullptr,
                                     nullptr),
            0);
  EXPECT_EQ(Errors(), std::vector<std::string>(
                          3, "Error in Abel Inversion: Lower Limit for Number of Cubic Polynoms "
                             "must be >= 2 and <= 1"));
}

TEST_F(AbelDialogsTest, FourierOrdersAndTheQuestionOfOrderZero) {
  Script script;
  // search starts at 1 so that the write of 0 on OK can be seen.
  int minimum = kUntouched, maximum = kUntouched, search = 1;
  // Passing the coordinate pointers makes the Fourier dialog show the Left and Centre items,
  // filled from 0 and 20.
  int left = 0, centre = 20;
  script.Then([](Form& f) {
    auto ok = [&f](const char* lo, const char* hi) {
      f.Type(AbelFirstValueItem, lo);
      f.Type(AbelSecondValueItem, hi);
      f.Press(kOk);
    };
    // "41","41" puts the minimum above 40. "5","3" has a maximum below the typed minimum of 5.
    // "5","41" has a maximum above 40. These are the first three messages, in this order.
    ok("41", "41");
    ok("5", "3");
    ok("5", "41");
    // Order 0 asks; No keeps the dialog open.
    headless::QueueMessageAnswer(AnswerNo);
    ok("0", "3");
    EXPECT_FALSE(f.Ended());
    // Yes goes on to the coordinates, which refuse; the next OK asks again.
    headless::QueueMessageAnswer(AnswerYes);
    // A left coordinate of 40 equals twice the caller's centre of 20. The check requires less than
    // that, so after Yes the coordinate check refuses.
    f.Type(AbelLeftItem, "40");
    ok("0", "3");
    EXPECT_FALSE(f.Ended());
    // Each OK with order 0 asks again, so every press needs its own queued Yes.
    headless::QueueMessageAnswer(AnswerYes);
    f.Type(AbelLeftItem, "2");
    // Left 2 is within 0..39 and centre 30 is above it and at most 40, so this third attempt is
    // accepted.
    f.Type(AbelCentreItem, "30");
    ok("0", "3");
    EXPECT_TRUE(f.Accepted());
  });
  EXPECT_EQ(AbelFourierMethodDialog(nullptr, &minimum, &maximum, &search, nullptr, &deviation,
                                    nullptr, &left, &centre),
            1);
  // The orders written are those of the accepted OK, 0 and 3. A maximum of 3 passes because its
  // lower bound is the typed minimum, here 0.
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 3);
  EXPECT_EQ(search, 0) << "the dialog asks for one pair of orders";
  EXPECT_EQ(deviation, 0);
  EXPECT_EQ(left, 2);
  EXPECT_EQ(centre, 30);
  const std::string question =
      "Error in Abel Inversion: It is not Recommended to Use 0th Order Model Function.\nContinue "
      "Anyway?";
  // The question is recorded among the messages under the same caption. It appears three times,
  // once per OK with order 0, with the coordinate refusal between the second and third.
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{
                "Error in Abel Inversion: Minimum Order of Model Function must be >= 0 and <= 40",
                "Error in Abel Inversion: Maximum Order of Model Function must be >= 5 and <= 40",
                "Error in Abel Inversion: Maximum Order of Model Function must be >= 5 and <= 40",
                question, question, "Error in Abel Inversion: Left Coordinate must be >= 0 and < 40",
                question}));
  // Index 3 is the first question, the fourth message overall. It is a yes/no box, unlike the
  // error boxes before it.
  EXPECT_EQ(headless::Messages()[3].type, MessageQuestionYesNo);
}

TEST_F(AbelDialogsTest, BackusGilbertTradeoffInZeroToOne) {
  struct Case {
    const char* entry;
    bool accepted;
    double value;
  };
  // The cases cover the ends of [0,1): 0 and 0.999 are accepted, while 1 and -0.1 are refused. The
  // texts INVALID, nan and inf are refused as well.
  const Case cases[] = {
      {"0", true, 0.0},     {"1e-7", true, 1e-7}, {"0.999", true, 0.999},
      {"1", false, 0},      {"-0.1", false, 0},   {"INVALID", false, 0},
      {"nan", false, 0},    {"inf", false, 0},
      // A text without a number and without a keyword reads as 0.
      {"abc", true, 0.0},
  };
  Script script;
  for (const Case& c : cases) {
    headless::Reset();
    // A refused entry leaves the dialog open, so the step cancels it to end the call with 0.
    script.Then([&c](Form& f) {
      TypeAndOk(f, c.entry);
      if (!f.Ended()) f.Press(kCancel);
    });
    // tradeoff starts at -7, so a refusal, which writes nothing, can be told from an accepted 0 as
    // in the "abc" case.
    double tradeoff = kUntouched;
    int relative = kUntouched;
    EXPECT_EQ(AbelBackusGilbertDialog(nullptr, &tradeoff, &integral, &deviation, &field2D,
                                      &relative, nullptr, nullptr),
              c.accepted ? 1 : 0)
        << c.entry;
    // On refusal the caller's -7 must survive, since OK was refused and Cancel wrote nothing.
    EXPECT_EQ(tradeoff, c.accepted ? c.value : kUntouched) << c.entry;
    const std::vector<std::string> refusal = {
        "Error in Abel Inversion: Tradeoff Parameter must be in the Intervall [0,1)"};
    EXPECT_EQ(Errors(), c.accepted ? std::vector<std::string>{} : refusal) << c.entry;
  }
  // 1e-7, accepted, is shown with twelve digits at most.
  AbelBackusGilbertEntries.tradeoff = 1e-7;
  // The remembered 1e-7 is shown in the short exponent form "1e-07".
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(AbelFirstValueItem).text, "1e-07");
    // The relative-error box stands above the show flags.
    std::vector<int> boxes;
    // Collects the ids of all check items in item order, so the comparison pins the order of the
    // boxes and not just their presence.
    for (std::size_t i = 0; i < f.Count(); ++i)
      if (f.ItemAt(i).kind == dialogkit::ItemKind::Check) boxes.push_back(f.ItemAt(i).id);
    EXPECT_EQ(boxes, (std::vector<int>{AbelRelativeErrorItem, AbelShowIntegralItem,
                                       AbelShowDeviationItem, AbelShow2DItem}));
    EXPECT_EQ(f.IdOfLabel("Relative Error Assumed as Constant"), AbelRelativeErrorItem);
    f.SetCheck(AbelRelativeErrorItem, true);
    f.Press(kOk);
  });
  double tradeoff = 0;
  int relative = kUntouched;
  EXPECT_EQ(AbelBackusGilbertDialog(nullptr, &tradeoff, &integral, &deviation, &field2D,
                                    &relative, nullptr, nullptr),
            1);
  EXPECT_EQ(tradeoff, 1e-7);
  // The checked relative-error box is handed back as 1.
  EXPECT_EQ(relative, 1);
}

TEST_F(AbelDialogsTest, RadialProjectionsAboveZero) {
  Script script;
  // "0" and "-3" fail the > 0 rule, and "x12" has no leading digits, so it is refused the same
  // way.
  for (const char* refused : {"0", "-3", "x12"}) {
    headless::Reset();
    script.Then([refused](Form& f) {
      TypeAndOk(f, refused);
      EXPECT_FALSE(f.Ended());
      f.Press(kCancel);
    });
    int n = kUntouched;
    // All flag and coordinate pointers are null, so only the number is at stake. Each refused
    // entry yields exactly one message before Cancel.
    EXPECT_EQ(AbelInversionDialog(nullptr, &n, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(n, kUntouched);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"Error in Abel Inversion: Number of Projections must be > 0"});
  }
  // "12abc" is read by its leading digits as 12 and accepted.
  script.Then([](Form& f) { TypeAndOk(f, "12abc"); });
  int n = kUntouched;
  EXPECT_EQ(AbelInversionDialog(nullptr, &n, &integral, &deviation, &field2D, nullptr, nullptr), 1);
  EXPECT_EQ(n, 12) << "the leading digits count";
  // The accepted number also becomes the record's start value for the next opening.
  EXPECT_EQ(AbelRadialEntries.projections, 12);
}

TEST_F(AbelDialogsTest, BoxesAreRememberedAtTheClickAndHandedBackOnlyOnOk) {
  Script script;
  // A click before Cancel is shown again; the caller's flag stays.
  script.Then([](Form& f) {
    f.SetCheck(AbelShowDeviationItem, true);
    f.Press(kCancel);
  });
  // n is only an output here. The OK in the third call succeeds with the dialog's own remembered
  // number.
  int n = 0;
  EXPECT_EQ(AbelInversionDialog(nullptr, &n, &integral, &deviation, &field2D, nullptr, nullptr), 0);
  EXPECT_EQ(deviation, kUntouched);
  // The click alone wrote 1 into the radial record's deviation flag, even though the call was
  // cancelled.
  EXPECT_EQ(AbelRadialEntries.show.deviation, 1);
  // The close box is Cancel too.
  script.Then([](Form& f) {
    // The box reopens checked, so the record is read at opening, not the caller's still-untouched
    // flag.
    EXPECT_TRUE(f.State(AbelShowDeviationItem).checked);
    f.SetCheck(AbelShow2DItem, true);
    f.Close();
  });
  EXPECT_EQ(AbelInversionDialog(nullptr, &n, &integral, &deviation, &field2D, nullptr, nullptr), 0);
  // OK hands the three flags back; a null flag has no box and is not written.
  script.Then([](Form& f) {
    EXPECT_TRUE(f.State(AbelShow2DItem).checked);
    // With a null integral pointer this opening has no integral box.
    EXPECT_FALSE(f.Has(AbelShowIntegralItem));
    f.Press(kOk);
  });
  EXPECT_EQ(AbelInversionDialog(nullptr, &n, nullptr, &deviation, &field2D, nullptr, nullptr), 1);
  EXPECT_EQ(integral, kUntouched);
  // Both boxes were checked only in the two cancelled calls. Their remembered states are what OK
  // hands back, as 1 each.
  EXPECT_EQ(deviation, 1);
  EXPECT_EQ(field2D, 1);
  // Each dialog keeps its own flags.
  script.Then([](Form& f) {
    // The deviation flag remembered by the radial dialog does not reach the f-Interpolation
    // dialog, which opens with its own cleared box.
    EXPECT_FALSE(f.State(AbelShowDeviationItem).checked);
    f.Press(kCancel);
  });
  int lower = 0, upper = 20;
  AbelFInterpolationDialog(nullptr, &lower, &upper, &integral, &deviation, &field2D, nullptr,
                           nullptr);
}

TEST_F(AbelDialogsTest, CoordinatesOfThePoolAgainstTwiceTheCentre) {
  struct Case {
    const char* left;
    const char* centre;
    const char* pieces;
    const char* refusal;  // "" when accepted
  };
  // Traced with the caller's centre 50 and largest 99, twice the centre is 100. Left must lie in
  // 0..99, and centre must be above the typed left and at most 100. With left 0 and centre 20, 30
  // pieces exceed the bound of 20. With centre 100 they pass. A piece count of 1 fails the
  // lower-limit check, which quotes the largest, 99.
  const Case cases[] = {
      {"100", "60", "2", "Left Coordinate must be >= 0 and < 100"},
      {"-1", "60", "2", "Left Coordinate must be >= 0 and < 100"},
      {"10", "10", "2", "Center Coordinate must be > 10 and <= 100"},
      {"10", "101", "2", "Center Coordinate must be > 10 and <= 100"},
      {"0", "20", "30", "Number of Cubic Polynoms must be <= 20"},
      {"0", "100", "30", ""},
      {"99", "100", "1", "Lower Limit for Number of Cubic Polynoms must be >= 2 and <= 99"},
  };
  Script script;
  for (const Case& c : cases) {
    headless::Reset();
    script.Then([&c](Form& f) {
      // Each opening shows the caller's 0 and 50, because the coordinates come from the pointers
      // and not from a record.
      EXPECT_EQ(f.State(AbelLeftItem).text, "0");
      EXPECT_EQ(f.State(AbelCentreItem).text, "50");
      EXPECT_EQ(f.IdOfLabel("Left Coordinate"), AbelLeftItem);
      EXPECT_EQ(f.IdOfLabel("Center Coordinate"), AbelCentreItem);
      f.Type(AbelLeftItem, c.left);
      f.Type(AbelCentreItem, c.centre);
      TypeAndOk(f, c.pieces);
      // A refused OK leaves the dialog open, so the step cancels it to end the call with 0.
      if (!f.Ended()) f.Press(kCancel);
    });
    int left = 0, centre = 50, lower = 0, upper = 99;
    const int accepted = AbelFInterpolationDialog(nullptr, &lower, &upper, nullptr, nullptr,
                                                  nullptr, &left, &centre);
    // An empty refusal text marks the accepted case. Only its first character is tested.
    if (*c.refusal) {
      EXPECT_EQ(accepted, 0) << c.left << " " << c.centre;
      EXPECT_EQ(Errors(), std::vector<std::string>{std::string("Error in Abel Inversion: ") +
                                                   c.refusal});
      // On refusal the caller's coordinates stay as they were.
      EXPECT_EQ(left, 0);
      EXPECT_EQ(centre, 50);
    } else {
      EXPECT_EQ(accepted, 1);
      EXPECT_TRUE(Errors().empty());
      EXPECT_EQ(left, 0);
      // On OK the typed centre 100 is written back, and upper takes the accepted piece count 30 as
      // the upper end of the range.
      EXPECT_EQ(centre, 100);
      EXPECT_EQ(upper, 30);
    }
  }
  // Coordinates are not remembered: the next call shows the caller's.
  script.Then([](Form& f) {
    EXPECT_EQ(f.State(AbelLeftItem).text, "3");
    EXPECT_EQ(f.State(AbelCentreItem).text, "9");
    f.Press(kCancel);
  });
  int left = 3, centre = 9, n = 0;
  // The radial dialog shows the same coordinate items when given the pointers. It shows the
  // caller's 3 and 9, not anything typed in the f-Interpolation calls.
  AbelInversionDialog(nullptr, &n, nullptr, nullptr, nullptr, &left, &centre);
}

}  // namespace
