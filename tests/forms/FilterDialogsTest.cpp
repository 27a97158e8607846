// The dialogs of the neighbourhood filters: the invalid-data treatment with
// its minimum remembered per kernel size, the shared options of the median,
// selective and enhancement filters, the adaptive median's parameters and
// the trigonometric filter with its enabling rules and checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/FilterDialogs.h"
#include "forms/FormScript.h"
#include "support/HeadlessServices.h"

namespace {

using dialogkit::Form;
using formscript::Script;
using formscript::ShownErrors;

using formscript::kCancel;
using formscript::kOk;

// Resets the four remembered records and the headless log before each test, so the defaults
// checked below are the records' initial values.
class FilterDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    IDT = InvalidDataTreatmentRecord();
    FOD = FilterOptionsRecord();
    AMD = AdaptiveMedianRecord();
    TFD = TrigonometricFilterRecord();
    headless::Reset();
  }
  // The parent window's title is the one the dialogs open their protocol lines with.
  wxWindow* parent = formscript::WindowTitled("Image:  a.img");
};

// --- Invalid data treatment ------------------------------------------------------------------

struct Treatment {
  // A value still -1 after a call shows the dialog did not write that output.
  int allow = -1;
  int mode = -1;
  int minimum = -1;
};

TEST_F(FilterDialogsTest, TreatmentStartsFlexibleWithHalfTheKernelPlusOne) {
  // The starting minimum is n / 2 + 1 with integer division: 9 gives 5, 25 gives 13, 169 gives 85,
  // and 15 gives 7 + 1 = 8.
  for (const auto& [n, minimum] : std::vector<std::pair<int, std::string>>{
           {9, "5"}, {25, "13"}, {169, "85"}, {15, "8"}}) {
    SCOPED_TRACE(n);
    // Builds the form straight from the table and opens it without running a dialog, so its first
    // state can be read.
    Form f(nullptr, InvalidDataTreatmentTable(IDT, n, true));
    f.Open();
    EXPECT_EQ(f.Title(), "Invalid Data Treatment");
    // Index 1 is the flexible mode, which enables the minimum field.
    EXPECT_EQ(f.State(TreatmentMode).selection, 1);
    EXPECT_EQ(f.ItemOf(TreatmentMode).choices[0],
              "  Rigourous - Results only for all-valid Neighbourhood");
    EXPECT_EQ(f.State(TreatmentMinimum).text, minimum);
    EXPECT_EQ(f.ItemOf(TreatmentMinimum).label, "Minimum Number of Valid Neighbours ");
    EXPECT_FALSE(f.State(TreatmentReplacement).checked);
    EXPECT_TRUE(f.State(TreatmentMinimum).enabled);
  }
}

TEST_F(FilterDialogsTest, TreatmentRefusesMinimaOutsideTheKernel) {
  // A 3x5 user kernel: 15 elements.
  const struct {
    const char* typed;
    const char* refusal;  // null: accepted
  } cases[] = {
      {"0", "Error in Invalid Data Treatment: Number of Valid Neighbours must be > 0."},
      {"x", "Error in Invalid Data Treatment: Number of Valid Neighbours must be > 0."},
      {"16", "Error in Invalid Data Treatment: Number of Valid Neighbours must be <= 15 (Number "
             "of Kernel Elements)."},
      {"15", nullptr},
  };
  // The minimum must be from 1 up to the number of kernel elements. A non-number is refused with
  // the same text as 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    headless::Reset();
    Treatment got;
    Script script;
    script.Then([&](Form& f) {
      f.Type(TreatmentMinimum, c.typed);
      // The replacement box is checked in every case and comes back as allow 1 on acceptance.
      f.SetCheck(TreatmentReplacement, true);
      f.Press(kOk);
      // A refusal keeps the form open, so Cancel ends it.
      if (!f.Ended()) f.Press(kCancel);
    });
    const int result = InvalidDataTreatmentDialog(parent, 15, &got.allow, &got.mode, &got.minimum);
    if (c.refusal) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(ShownErrors(), std::vector<std::string>{c.refusal});
      // After a refusal, neither the output nor the record is written.
      EXPECT_EQ(got.minimum, -1);
      EXPECT_EQ(IDT.allowReplacement, 0) << "nothing stored after a refusal";
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_TRUE(ShownErrors().empty());
      EXPECT_EQ(got.minimum, 15);
      EXPECT_EQ(got.mode, 1);
      EXPECT_EQ(got.allow, 1);
    }
  }
  // No minimum is remembered for a kernel that is not square.
  Form f(nullptr, InvalidDataTreatmentTable(IDT, 15, true));
  f.Open();
  EXPECT_EQ(f.State(TreatmentMinimum).text, "8");
}

TEST_F(FilterDialogsTest, TreatmentRemembersTheMinimumPerSizeAndTheModeAtOnce) {
  Treatment got;
  {
    Script script;
    script.Then([](Form& f) {
      f.Type(TreatmentMinimum, "7");
      f.Press(kOk);
    });
    // The 3 x 3 kernel accepts 7, which is remembered for 9 elements.
    ASSERT_EQ(InvalidDataTreatmentDialog(parent, 9, &got.allow, &got.mode, &got.minimum), 1);
    EXPECT_EQ(got.minimum, 7);
  }
  {
    // 5x5 shows its own 13; rigorous reads neither the field nor the box.
    Script script;
    script.Then([](Form& f) {
      EXPECT_EQ(f.State(TreatmentMinimum).text, "13");
      f.Type(TreatmentMinimum, "99");
      f.SetCheck(TreatmentReplacement, true);
      f.Select(TreatmentMode, 0);
      // Selecting mode 0 disables the minimum field and the replacement box together.
      EXPECT_FALSE(f.State(TreatmentMinimum).enabled);
      EXPECT_FALSE(f.State(TreatmentReplacement).enabled);
      f.Press(kOk);
    });
    ASSERT_EQ(InvalidDataTreatmentDialog(parent, 25, &got.allow, &got.mode, &got.minimum), 1);
    // Rigorous returns the shown default 13 and allow 0, ignoring the typed 99 and the checked
    // box.
    EXPECT_EQ(got.minimum, 13);
    EXPECT_EQ(got.mode, 0);
    EXPECT_EQ(got.allow, 0);
  }
  // Reopened for 9 elements, the form shows that size's own 7, together with the rigorous mode
  // chosen in the 25-element call.
  Form f(nullptr, InvalidDataTreatmentTable(IDT, 9, true));
  f.Open();
  EXPECT_EQ(f.State(TreatmentMinimum).text, "7");
  EXPECT_EQ(f.State(TreatmentMode).selection, 0);
  EXPECT_FALSE(f.State(TreatmentMinimum).enabled);

  // A click survives Cancel; nothing else does.
  {
    Script script;
    script.Then([](Form& f) {
      f.Select(TreatmentMode, 1);
      f.Press(kCancel);
    });
    EXPECT_EQ(InvalidDataTreatmentDialog(parent, 9, &got.allow, &got.mode, &got.minimum), 0);
  }
  // The flexible mode selected before Cancel is stored in the record.
  EXPECT_EQ(IDT.treatment, 1);
}

// --- Filter options -----------------------------------------------------------------------------

TEST_F(FilterDialogsTest, OptionsTakeTitleAndItemsFromThePointersGiven) {
  // Which pointers are non-null decides the title and items. Size and repeat give the median
  // filter, and a limit without repeat gives local enhancement. Adding a relative flag gives the
  // selective median, and adding a strict flag gives selective smoothing.
  int size = 0, repeat = 0, relative = -1, strict = -1;
  double limit = 0;
  {
    Script script;
    script.Then([](Form& f) {
      EXPECT_TRUE(f.Has(FilterRepeat));
      EXPECT_FALSE(f.Has(FilterLimit));
      EXPECT_EQ(f.State(FilterSize).selection, 0);
      EXPECT_EQ(f.State(FilterRepeat).text, "1");
      f.Press(kOk);
    });
    ASSERT_EQ(FilterOptionsDialog(parent, &size, &repeat), 1);
    EXPECT_EQ(script.Titles(), std::vector<std::string>{"Median Filter"});
    // Size index 0 is 3, following size = 2 * index + 3.
    EXPECT_EQ(size, 3);
    EXPECT_EQ(repeat, 1);
  }
  {
    Script script;
    script.Then([](Form& f) {
      EXPECT_FALSE(f.Has(FilterRepeat));
      EXPECT_EQ(f.ItemOf(FilterLimit).label, "Enh. Factor");
      EXPECT_EQ(f.State(FilterLimit).text, "1");
      f.Type(FilterLimit, "2.5");
      f.Select(FilterSize, 5);
      f.Press(kOk);
    });
    ASSERT_EQ(FilterOptionsDialog(parent, &size, nullptr, &limit), 1);
    EXPECT_EQ(script.Titles(), std::vector<std::string>{"Local Enhance Pixel Filter"});
    // Index 5 gives 2 * 5 + 3 = 13.
    EXPECT_EQ(size, 13);
    EXPECT_EQ(limit, 2.5);
  }
  {
    // The values are shared: the limit of the enhancement, the size.
    Script script;
    script.Then([](Form& f) {
      EXPECT_EQ(f.ItemOf(FilterLimit).label, "Smooth Limit");
      // The 2.5 typed for the enhancement shows here, and so does size index 5, because both
      // values are shared.
      EXPECT_EQ(f.State(FilterLimit).text, "2.5");
      EXPECT_EQ(f.State(FilterSize).selection, 5);
      EXPECT_TRUE(f.State(FilterRelative).checked);
      f.SetCheck(FilterRelative, false);
      f.Press(kOk);
    });
    ASSERT_EQ(FilterOptionsDialog(parent, &size, &repeat, &limit, &relative), 1);
    EXPECT_EQ(script.Titles(), std::vector<std::string>{"Selective Median Filter"});
    // Relative starts checked; unchecking it returns 0.
    EXPECT_EQ(relative, 0);
  }
  {
    Script script;
    script.Then([](Form& f) {
      EXPECT_FALSE(f.Has(FilterRepeat));
      EXPECT_TRUE(f.State(FilterStrict).checked);
      f.Press(kOk);
    });
    ASSERT_EQ(FilterOptionsDialog(parent, &size, nullptr, &limit, &relative, &strict), 1);
    EXPECT_EQ(script.Titles(), std::vector<std::string>{"Selective Smoothing Filter"});
    // Strict starts checked and comes back as 1.
    EXPECT_EQ(strict, 1);
  }
}

TEST_F(FilterDialogsTest, RepeatBelowOneIsRefusedInBothDialogs) {
  int size = 0, repeat = -7, minimum = 0;
  double width = 0, beta = 0, gamma = 0, deviation = 0;
  Script script;
  // Each step types 0 into a repeat field, expects OK to be refused with the form still open, and
  // then cancels.
  const auto typeZero = [](int id) {
    return [id](Form& f) {
      f.Type(id, "0");
      f.Press(kOk);
      EXPECT_FALSE(f.Ended());
      f.Press(kCancel);
    };
  };
  // The steps run in order: the first on the median dialog, the second on the adaptive median
  // dialog.
  script.Then(typeZero(FilterRepeat)).Then(typeZero(AdaptiveRepeat));
  EXPECT_EQ(FilterOptionsDialog(parent, &size, &repeat), 0);
  EXPECT_EQ(AdaptiveMedianFilterDialog(parent, &size, &repeat, &width, &beta, &gamma, &minimum,
                                       &deviation),
            0);
  EXPECT_EQ(ShownErrors(), (std::vector<std::string>{
                          "Error in Filter Kernel: Number of Iterations must be > 0.",
                          "Error in Filter Kernel: Number of Iterations must be > 0."}));
  // Neither refusal writes the repeat count, and the record keeps 1.
  EXPECT_EQ(repeat, -7);
  EXPECT_EQ(FOD.repeat, 1);
}

TEST_F(FilterDialogsTest, AdaptiveMedianStartsWithItsDefaults) {
  int size = 0, repeat = 0, minimum = 0;
  double width = 0, beta = 0, gamma = 0, deviation = -1;
  Script script;
  script.Then([](Form& f) {
    // 2.0944 is the default centre width as the field shows it.
    EXPECT_EQ(f.State(AdaptiveCentreWidth).text, "2.0944");
    EXPECT_EQ(f.State(AdaptiveBeta).text, "1");
    EXPECT_EQ(f.State(AdaptiveGamma).text, "0.7");
    EXPECT_EQ(f.State(AdaptiveMinimumValid).text, "3");
    EXPECT_EQ(f.State(AdaptiveDeviation).text, "0");
    // The labels are padded to one length.
    EXPECT_EQ(f.ItemOf(AdaptiveBeta).label.size(), f.ItemOf(AdaptiveMinimumValid).label.size());
    f.Select(AdaptiveSize, 2);
    // The field accepts the expression PI/4.
    f.Type(AdaptiveGamma, "PI/4");
    f.Press(kOk);
  });
  ASSERT_EQ(AdaptiveMedianFilterDialog(parent, &size, &repeat, &width, &beta, &gamma, &minimum,
                                       &deviation),
            1);
  EXPECT_EQ(script.Titles(), std::vector<std::string>{"Adaptive Median Filter"});
  // Size index 2 gives 7.
  EXPECT_EQ(size, 7);
  EXPECT_EQ(repeat, 1);
  EXPECT_DOUBLE_EQ(width, 2.0944) << "read back as shown";
  EXPECT_DOUBLE_EQ(gamma, 0.7853981633974483);
  EXPECT_EQ(minimum, 3);
  EXPECT_EQ(deviation, 0.0);
}

// --- Trigonometric filter ---------------------------------------------------------------------

struct TrigChoice {
  // Every output starts at -1, so the outputs the dialog writes can be told apart.
  int selection = -1, width = -1, height = -1, iterations = -1, treatment = -1, minimum = -1,
      always = -1, last = -1;
};

// Runs the trigonometric dialog with all outputs taken from one TrigChoice.
int RunTrig(wxWindow* parent, TrigChoice* c) {
  return TrigonometricFilterDialog(parent, &c->selection, &c->width, &c->height, &c->iterations,
                                   &c->treatment, &c->minimum, &c->always, &c->last);
}

std::vector<bool> Enabled(const Form& f) {
  std::vector<bool> on;
  // Relies on the item ids from TrigWidth to TrigLastIterationOnly being consecutive. The checks
  // below expect seven entries.
  for (int id = TrigWidth; id <= TrigLastIterationOnly; ++id) on.push_back(f.State(id).enabled);
  return on;
}

TEST_F(FilterDialogsTest, TrigonometricFilterFirstOpeningAndItsRules) {
  // Builds and opens the form from the table to read its first state and try its enabling rules
  // without a dialog call.
  Form f(nullptr, TrigonometricFilterTable(TFD, true, true));
  f.Open();
  EXPECT_EQ(f.Title(), "Trigonometric Filter");
  EXPECT_EQ(f.State(TrigSelection).selection, 0);
  EXPECT_EQ(f.ItemOf(TrigSelection).choices[0],
            "  Convolution with Unit Kernel (Neighbourhood Mean)");
  // The width choices end at 31, reached at index 14 by 2 * index + 3.
  EXPECT_EQ(f.ItemOf(TrigWidth).choices.back(), "31");
  EXPECT_EQ(f.State(TrigIterations).text, "1");
  // The default 5 matches 9 / 2 + 1 for the default 3 x 3 filter.
  EXPECT_EQ(f.State(TrigMinimum).text, "5");
  EXPECT_EQ(f.State(TrigTreatment).selection, 1);
  EXPECT_FALSE(f.State(TrigAlwaysAllow).checked);
  EXPECT_TRUE(f.State(TrigLastIterationOnly).checked);
  const std::vector<bool> all(7, true);
  EXPECT_EQ(Enabled(f), all);

  // The user kernel leaves only the selection.
  f.Select(TrigSelection, TrigonometricUserKernel);
  EXPECT_EQ(Enabled(f), std::vector<bool>(7, false));
  f.Select(TrigSelection, TrigonometricMedian);
  EXPECT_EQ(Enabled(f), all);
  // Rigorous: no minimum, no replacement; the filter choice keeps it so.
  f.Select(TrigTreatment, 0);
  // Rigorous keeps the first four items enabled and disables the last three.
  const std::vector<bool> rigorous = {true, true, true, true, false, false, false};
  EXPECT_EQ(Enabled(f), rigorous);
  f.Select(TrigSelection, TrigonometricMean);
  // Changing the filter choice does not enable those three items again.
  EXPECT_EQ(Enabled(f), rigorous);
  // "Always" disables "last iteration only" while it is checked.
  f.Select(TrigTreatment, 1);
  f.SetCheck(TrigAlwaysAllow, true);
  EXPECT_FALSE(f.State(TrigLastIterationOnly).enabled);
  f.SetCheck(TrigAlwaysAllow, false);
  EXPECT_TRUE(f.State(TrigLastIterationOnly).enabled);
}

TEST_F(FilterDialogsTest, TrigonometricFilterChecksTheMinimumAgainstTheFilterSize) {
  // With width index 14, the filter has 31 x 3 = 93 elements, which is the upper bound for the
  // minimum.
  const struct {
    const char* iterations;
    const char* minimum;
    const char* refusal;
  } cases[] = {
      {"0", "5", "Error in Filter Kernel: Number of Iterations must be > 0."},
      {"2", "0", "Error in Invalid Treatment: Number of valid Neighbours must be > 0."},
      {"2", "94", "Error in Invalid Data Treatment: Number of Valid Neighbours must be <= 93 "
                  "(Number of Filter Elements)."},
      {"2", "93", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minimum);
    headless::Reset();
    TrigChoice got;
    Script script;
    script.Then([&](Form& f) {
      // Index 14 is width 31, and the height stays at 3.
      f.Select(TrigWidth, 14);
      f.Type(TrigIterations, c.iterations);
      f.Type(TrigMinimum, c.minimum);
      f.SetCheck(TrigAlwaysAllow, true);
      f.Press(kOk);
      // A refused OK leaves the form open, and Cancel ends it.
      if (!f.Ended()) f.Press(kCancel);
    });
    const int result = RunTrig(parent, &got);
    if (c.refusal) {
      EXPECT_EQ(result, 0);
      // The iteration check comes before the minimum checks, and each refusal shows exactly one
      // message.
      EXPECT_EQ(ShownErrors(), std::vector<std::string>{c.refusal});
      EXPECT_EQ(TFD.width, 3) << "nothing stored";
      continue;
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(got.selection, 0);
    EXPECT_EQ(got.width, 31);
    EXPECT_EQ(got.height, 3);
    EXPECT_EQ(got.iterations, 2);
    EXPECT_EQ(got.treatment, 1);
    EXPECT_EQ(got.minimum, 93);
    EXPECT_EQ(got.always, 1);
    // Last-iteration-only stays checked while Always disables it, and it is returned as 1.
    EXPECT_EQ(got.last, 1);
  }
  // Reopened flexible: both boxes enabled again, the first still checked.
  Form f(nullptr, TrigonometricFilterTable(TFD, true, true));
  f.Open();
  EXPECT_TRUE(f.State(TrigAlwaysAllow).checked);
  EXPECT_TRUE(f.State(TrigAlwaysAllow).enabled);
  EXPECT_TRUE(f.State(TrigLastIterationOnly).enabled);
}

TEST_F(FilterDialogsTest, TrigonometricUserKernelReturnsOnlyTheSelection) {
  TrigChoice got;
  {
    Script script;
    script.Then([](Form& f) {
      // Iterations 0 and width index 4 are typed before switching to the user kernel, yet OK is
      // accepted because the user kernel reads neither.
      f.Type(TrigIterations, "0");
      f.Select(TrigWidth, 4);
      f.Select(TrigSelection, TrigonometricUserKernel);
      f.Press(kOk);
    });
    ASSERT_EQ(RunTrig(parent, &got), 1);
  }
  // Selection 2 is the user kernel, and the other outputs stay at -1.
  EXPECT_EQ(got.selection, 2);
  EXPECT_EQ(got.iterations, -1);
  EXPECT_EQ(got.width, -1);
  // The record keeps its earlier iterations and width.
  EXPECT_EQ(TFD.iterations, 1);
  EXPECT_EQ(TFD.width, 3) << "a size chosen before the user kernel is not taken";

  // Rigorous, then Cancel: the treatment stays; with OK the remembered
  // minimum comes back unread.
  {
    Script script;
    script.Then([](Form& f) {
      f.Select(TrigSelection, TrigonometricMedian);
      f.Select(TrigTreatment, 0);
      f.Press(kCancel);
    });
    // Even on Cancel, the record keeps the median selection and the rigorous treatment.
    EXPECT_EQ(RunTrig(parent, &got), 0);
  }
  {
    Script script;
    script.Then([](Form& f) {
      // The median selected before Cancel is shown.
      EXPECT_EQ(f.State(TrigSelection).selection, 1);
      EXPECT_FALSE(f.State(TrigMinimum).enabled);
      // The 0 typed into the disabled minimum is not read, so it is not refused.
      f.Type(TrigMinimum, "0");
      f.Press(kOk);
    });
    ASSERT_EQ(RunTrig(parent, &got), 1);
  }
  EXPECT_EQ(got.selection, 1);
  EXPECT_EQ(got.treatment, 0);
  // The minimum returned is the remembered 5.
  EXPECT_EQ(got.minimum, 5);
}

}  // namespace
