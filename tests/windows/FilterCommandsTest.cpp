// The Filtering menu in the running program: the predefined kernels and the
// user's kernel on images and 2D data, the invalid-data question of unit
// kernels and of the median, the selective, adaptive and trigonometric
// filters of 2D data and wrapped phase, the local enhancement of images,
// the windows each filter refuses, and results in place. The numbers are
// known answers of spikes and constant fields, and the core's own filters
// on the same input with the parameters the dialogs were given.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>

#include <cmath>
#include <string>
#include <vector>

#include "wxkit/DialogBox.h"
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/FilterKernel.h"
#include "data/Numbers.h"
#include "forms/FilterDialogs.h"
#include "forms/FilterKernelDialog.h"
#include "support/FieldBuilders.h"
#include "windows/CommandOutcome.h"
#include "windows/BitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/DataCommandTestSupport.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;

// 7 x 5 of zeros with one spike in the middle (3, 2).
ByteField SpikeImage(unsigned char spike) {
  ByteField image = fieldtest::Filled(7, 5, 0);
  image[2][3] = spike;
  return image;
}

DoubleField SpikeData(double spike, std::uint32_t kind = Kind2DGeneral) {
  DoubleField data(7, 5, true);
  data[2][3] = spike;
  data.SetKind(kind);
  return data;
}

// A constant field of 2 whose middle (3, 2) is not a number.
DoubleField ConstantWithHole() {
  DoubleField data(7, 5, false);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) data[y][x] = 2.0;
  data[2][3] = InvalidValue;
  data.SetKind(Kind2DGeneral);
  return data;
}

bool InBlockAroundMiddle(int x, int y) { return std::abs(x - 3) <= 1 && std::abs(y - 2) <= 1; }

bool SameValues(const DoubleField& a, const DoubleField& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (fieldtest::Bits(a[y][x]) != fieldtest::Bits(b[y][x])) return false;
  return true;
}

// Answers the invalid-data question: the treatment and, when flexible, the
// minimum and the replacement flag.
std::function<void(DialogDriver&)> Treatment(int mode, const std::string& minimum = "",
                                             bool allow = false) {
  return [=](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Invalid Data Treatment");
    guitest::Select(guitest::Named<wxRadioBox>(d, "Invalid Data Treatment"), mode);
    if (mode == 1) {
      if (!minimum.empty()) guitest::Type(d, "Minimum Number of Valid Neighbours ", minimum);
      guitest::Click(guitest::Named<wxCheckBox>(d, "Allow Replacement of Invalids by Filter Result"),
                     allow);
    }
    d.Press(DialogOk);
  };
}

// Answers the options of the median-type filters: the size entry, the
// texts by label, OK.
std::function<void(DialogDriver&)> Options(
    const std::string& title, int sizeIndex,
    std::vector<std::pair<std::string, std::string>> texts = {}) {
  return [=](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), title);
    guitest::Select(guitest::Named<wxChoice>(d, "Size"), sizeIndex);
    for (const auto& [label, text] : texts) guitest::Type(d, label, text);
    d.Press(DialogOk);
  };
}

class FilterCommandsTest : public guitest::DataCommandTest {
 protected:
  void SetUp() override {
    DataCommandTest::SetUp();
    FKD = FilterKernelRecord();
    IDT = InvalidDataTreatmentRecord();
    FOD = FilterOptionsRecord();
    AMD = AdaptiveMedianRecord();
    TFD = TrigonometricFilterRecord();
  }
  // Runs the command in the window and answers what the script says; the
  // window the command left active.
  DataBitmapWindow* RunAnswered(DataBitmapWindow* window, int id, ModalScript& script) {
    RunIn(window, id);
    EXPECT_TRUE(script.Done());
    return ActiveDataWindow();
  }
  const FilterKernel& Predefined(int index) { return *PredefinedFilterKernels()[index]; }
};

// --- Convolutions ------------------------------------------------------------------------------

TEST_F(FilterCommandsTest, LowPassAndHighPassOfASpikeOnAnImage) {
  DataBitmapWindow* source = OpenImage("spike.img", SpikeImage(90));
  ASSERT_NE(source, nullptr);
  RunIn(source, kCmdLowPass3x3);
  DataBitmapWindow* low = ActiveDataWindow();
  ASSERT_NE(low, source);
  EXPECT_EQ(low->Kind(), WindowKind::Image);
  // An unnamed result: "Noname" with a running number, of its kind.
  EXPECT_THAT(Title(low), testing::MatchesRegex("Image:  Noname[0-9]+\\.img"));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(low->ImageData()[y][x], InBlockAroundMiddle(x, y) ? 10 : 0) << x << "," << y;

  // The high-pass takes the magnitude of the weighted sum on an image:
  // 9 x 90 saturates, the neighbours' -90 shows as 90.
  RunIn(source, kCmdFilterHighPass3x3);
  DataBitmapWindow* high = ActiveDataWindow();
  ASSERT_NE(high, low);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      const int expected = x == 3 && y == 2 ? 255 : InBlockAroundMiddle(x, y) ? 90 : 0;
      EXPECT_EQ(high->ImageData()[y][x], expected) << x << "," << y;
    }
  EXPECT_TRUE(source->IsSaved());
  EXPECT_EQ(source->ImageData()[2][3], 90) << "the source keeps its image";
}

TEST_F(FilterCommandsTest, HighPassOnDataKeepsItsSign) {
  DataBitmapWindow* source = OpenData("spike.bin", SpikeData(1.0));
  ASSERT_NE(source, nullptr);
  RunIn(source, kCmdFilterHighPass3x3);
  DataBitmapWindow* high = ActiveDataWindow();
  ASSERT_NE(high, source);
  EXPECT_EQ(high->Kind(), WindowKind::Data2D);
  EXPECT_THAT(Title(high), testing::MatchesRegex("2D-Data:  Noname[0-9]+\\.bin"));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      const double expected = x == 3 && y == 2 ? 9.0 : InBlockAroundMiddle(x, y) ? -1.0 : 0.0;
      EXPECT_EQ(high->Data()[y][x], expected) << x << "," << y;
    }
}

TEST_F(FilterCommandsTest, UnitKernelsAskHowInvalidValuesAreTreated) {
  DataBitmapWindow* source = OpenData("hole.bin", ConstantWithHole());
  ASSERT_NE(source, nullptr);
  const DoubleField& data = source->Data();
  const FilterKernel& mean = Predefined(0);

  // Flexible, invalid values kept: every valid pixel stays 2, the hole stays.
  {
    ModalScript script;
    script.Dialog(Treatment(1, "5", false));
    DataBitmapWindow* result = RunAnswered(source, kCmdLowPass3x3, script);
    ASSERT_NE(result, source);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x)
        if (x == 3 && y == 2)
          EXPECT_FALSE(IsValidValue(result->Data()[y][x]));
        else
          EXPECT_DOUBLE_EQ(result->Data()[y][x], 2.0) << x << "," << y;
    EXPECT_TRUE(SameValues(result->Data(),
                           data.FlexibleConvolutionFilter(mean, 0, 0, 7, 5, 0, false, 1, true, 5)));
  }
  // Flexible with replacement: the hole is filled from its neighbours.
  {
    ModalScript script;
    script.Dialog(Treatment(1, "8", true));
    DataBitmapWindow* result = RunAnswered(source, kCmdLowPass3x3, script);
    EXPECT_DOUBLE_EQ(result->Data()[2][3], 2.0);
  }
  // Rigorous: no result where the neighbourhood holds the hole.
  {
    ModalScript script;
    script.Dialog(Treatment(0));
    DataBitmapWindow* result = RunAnswered(source, kCmdLowPass3x3, script);
    for (int y = 1; y <= 3; ++y)
      for (int x = 2; x <= 4; ++x) EXPECT_FALSE(IsValidValue(result->Data()[y][x])) << x << y;
    EXPECT_DOUBLE_EQ(result->Data()[1][1], 2.0);
    EXPECT_TRUE(SameValues(result->Data(), data.ConvolutionFilter(mean, 0, 0, 7, 5, 0, false, 1)));
  }
  // A weighted kernel never asks: the script has nothing queued.
  {
    ModalScript script;
    DataBitmapWindow* result = RunAnswered(source, kCmdLowPassGauss3x3, script);
    ASSERT_NE(result, source);
    EXPECT_TRUE(script.Seen().empty());
    EXPECT_TRUE(
        SameValues(result->Data(), data.ConvolutionFilter(Predefined(5), 0, 0, 7, 5, 0, false, 1)));
  }
  // Cancel in the question: nothing happens, the frame takes input again.
  {
    const size_t windows = guitest::OpenWindowCount();
    ModalScript script;
    script.Dialog([](DialogDriver& d) { d.Press(DialogCancel); });
    RunAnswered(source, kCmdLowPass3x3, script);
    EXPECT_EQ(guitest::OpenWindowCount(), windows);
    EXPECT_TRUE(source->DataFrame()->IsEnabled());
    EXPECT_TRUE(source->IsSaved());
  }
}

TEST_F(FilterCommandsTest, UserKernelWithItsRepeatOffsetAndAbsoluteValue) {
  DataBitmapWindow* source = OpenImage("spike.img", SpikeImage(90));
  ASSERT_NE(source, nullptr);
  // The high-pass kernel chosen in the editor, applied once with an offset
  // of 100 and the sign kept: 100 + 810 saturates, the neighbours 100 - 90.
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Filter Kernel");
    guitest::Select(guitest::Named<wxChoice>(d, "Filter Kernel"), 7);
    guitest::Type(d, "Offset", "100.9");
    guitest::Click(guitest::Named<wxCheckBox>(d, "Use Absolute Value of Sum"), false);
    d.Press(DialogOk);
  });
  DataBitmapWindow* result = RunAnswered(source, kCmdFilterUserKernel, script);
  ASSERT_NE(result, source);
  EXPECT_EQ(result->ImageData()[2][3], 255);
  EXPECT_EQ(result->ImageData()[1][2], 10);
  EXPECT_EQ(result->ImageData()[0][0], 0) << "the border is left as it was";
  EXPECT_EQ(fieldtest::PixelsOf(result->ImageData()),
            fieldtest::PixelsOf(source->ImageData().ConvolutionFilter(Predefined(7), 0, 0, 7, 5,
                                                                      100, false, 1)));

  // An offset far beyond any grey value (or any int) saturates the area
  // instead of overflowing; one that is no number adds nothing.
  for (const char* offset : {"1e300", "-1e300", "NAN"}) {
    SCOPED_TRACE(offset);
    ModalScript again;
    again.Dialog([offset](DialogDriver& d) {
      guitest::Type(d, "Offset", offset);
      d.Press(DialogOk);
    });
    DataBitmapWindow* shifted = RunAnswered(source, kCmdFilterUserKernel, again);
    ASSERT_NE(shifted, source);
    const int expected = offset[0] == '1' ? 255 : 0;
    EXPECT_EQ(shifted->ImageData()[1][1], expected);
    EXPECT_EQ(shifted->ImageData()[3][5], expected);
  }
}

// --- Median-type filters -----------------------------------------------------------------------

TEST_F(FilterCommandsTest, MedianRemovesASpikeAndAsksOnlyWithInvalidValues) {
  DataBitmapWindow* image = OpenImage("spike.img", SpikeImage(200));
  ASSERT_NE(image, nullptr);
  {
    ModalScript script;
    script.Dialog(Options("Median Filter", 0, {{"Repeat", "1"}}));
    DataBitmapWindow* result = RunAnswered(image, kCmdFilterMedian, script);
    ASSERT_NE(result, image);
    EXPECT_EQ(result->ImageData()[2][3], 0);
  }
  DataBitmapWindow* data = OpenData("spike.bin", SpikeData(5.0));
  ASSERT_NE(data, nullptr);
  {
    ModalScript script;
    script.Dialog(Options("Median Filter", 1, {{"Repeat", "2"}}));
    DataBitmapWindow* result = RunAnswered(data, kCmdFilterMedian, script);
    ASSERT_NE(result, data);
    EXPECT_EQ(result->Data()[2][3], 0.0);
    EXPECT_TRUE(SameValues(result->Data(), data->Data().MedianFilter(5, 5, 0, 0, 7, 5, 2)));
  }
  DataBitmapWindow* hole = OpenData("hole.bin", ConstantWithHole());
  ASSERT_NE(hole, nullptr);
  {
    // 3x3 with a hole: the question for 9 elements, flexible, minimum 4.
    ModalScript script;
    script.Dialog(Options("Median Filter", 0)).Dialog(Treatment(1, "4", true));
    DataBitmapWindow* result = RunAnswered(hole, kCmdFilterMedian, script);
    ASSERT_NE(result, hole);
    EXPECT_DOUBLE_EQ(result->Data()[2][3], 2.0);
    EXPECT_TRUE(SameValues(result->Data(),
                           hole->Data().FlexibleMedianFilter(3, 3, 0, 0, 7, 5, 2, false, 4)));
  }
}

TEST_F(FilterCommandsTest, SelectiveAndAdaptiveFiltersRunWithTheirDialogsValues) {
  DoubleField phase(8, 6, false);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) phase[y][x] = std::remainder(0.9 * x + 0.4 * y, 2 * M_PI);
  phase[3][4] = 3.0;  // an outlier
  phase.SetKind(Kind2DPhaseMod2Pi);
  DataBitmapWindow* source = OpenData("w.m2p", phase);
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->Kind(), WindowKind::PhaseMod2Pi);
  const DoubleField& data = source->Data();
  {
    ModalScript script;
    script.Dialog(Options("Selective Median Filter", 0, {{"Repeat", "2"}, {"Smooth Limit", "0.5"}}));
    DataBitmapWindow* result = RunAnswered(source, kCmdFilterSelectiveMedian, script);
    ASSERT_NE(result, source);
    EXPECT_EQ(result->Kind(), WindowKind::PhaseMod2Pi);
    EXPECT_TRUE(SameValues(result->Data(), data.SelectiveMedianFilter(3, 0, 0, 8, 6, 0.5, true, 2)));
    guitest::Screenshot("selective-median");
  }
  {
    ModalScript script;
    script.Dialog(Options("Selective Smoothing Filter", 1, {{"Smooth Limit", "0.25"}}));
    DataBitmapWindow* result = RunAnswered(source, kCmdFilterSelectiveSmoothing, script);
    ASSERT_NE(result, source);
    EXPECT_TRUE(
        SameValues(result->Data(), data.SelectiveSmoothingFilter(5, 0, 0, 8, 6, 0.25, true, true)));
  }
  {
    // The entered width of the centre interval is the full width: the
    // filter takes its half.
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Adaptive Median Filter");
      guitest::Type(d, "Width of Center Inverval", "1.5");
      guitest::Type(d, "Minimum Valid Data", "4");
      d.Press(DialogOk);
    });
    DataBitmapWindow* result = RunAnswered(source, kCmdFilterAdaptiveMedian, script);
    ASSERT_NE(result, source);
    EXPECT_TRUE(SameValues(result->Data(),
                           data.AdaptiveMedianFilter(3, 0, 0, 8, 6, 0.75, 1.0, 0.7, 4, 0.0, 1)));
  }
}

TEST_F(FilterCommandsTest, LocalEnhancementOfAnImage) {
  ByteField image = fieldtest::Ramp(9, 7);
  image[3][4] = 250;
  DataBitmapWindow* source = OpenImage("r.img", image);
  ASSERT_NE(source, nullptr);
  ModalScript script;
  script.Dialog(Options("Local Enhance Pixel Filter", 0, {{"Enh. Factor", "2"}}));
  DataBitmapWindow* result = RunAnswered(source, kCmdFilterLocalEnhancement, script);
  ASSERT_NE(result, source);
  EXPECT_EQ(result->Kind(), WindowKind::Image);
  EXPECT_EQ(fieldtest::PixelsOf(result->ImageData()),
            fieldtest::PixelsOf(image.LocalEnhancement(3, 2.0, 0, 0, 9, 7)));
}

// --- Trigonometric filter ----------------------------------------------------------------------

TEST_F(FilterCommandsTest, TrigonometricFilterOfAConstantPhaseAcrossTheJump) {
  // A phase of pi - 0.1 and -pi + 0.1 in a checkerboard: the same angle up
  // to 0.2 across the wrap, whose mean direction is pi. A mean of the raw
  // values would give about 0.
  DoubleField phase(7, 5, false);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) phase[y][x] = (x + y) % 2 ? M_PI - 0.1 : -M_PI + 0.1;
  phase.SetKind(Kind2DPhaseMod2Pi);
  DataBitmapWindow* source = OpenData("t.m2p", phase);
  ASSERT_NE(source, nullptr);
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Trigonometric Filter");
    d.Press(DialogOk);
  });
  DataBitmapWindow* result = RunAnswered(source, kCmdFilterTrigonometricFilter, script);
  ASSERT_NE(result, source);
  EXPECT_EQ(result->Kind(), WindowKind::PhaseMod2Pi);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 5; ++x)
      EXPECT_NEAR(std::fabs(result->Data()[y][x]), M_PI, 0.1) << x << "," << y;
  FilterKernel mean(3, 3);
  mean.SetAll(1.0);
  mean.SetFactors(1.0, 9.0);
  EXPECT_TRUE(SameValues(result->Data(),
                         phase.TrigonometricFilter(mean, 0, 0, 7, 5, 1, true, 5, true, true)));
}

TEST_F(FilterCommandsTest, TrigonometricFilterWithTheUserKernel) {
  DoubleField phase = ConstantWithHole();
  phase.SetKind(Kind2DPhaseMod2Pi);
  DataBitmapWindow* source = OpenData("u.m2p", phase);
  ASSERT_NE(source, nullptr);
  ModalScript script;
  script
      .Dialog([](DialogDriver& d) {
        guitest::Select(guitest::Named<wxRadioBox>(d, "Filter Selection"), 2);
        d.Press(DialogOk);
      })
      .Dialog([](DialogDriver& d) {
        // The first kernel is the 3x3 mean: a unit kernel.
        EXPECT_EQ(d.Dialog().GetTitle(), "Filter Kernel");
        guitest::Type(d, "Repeat", "2");
        d.Press(DialogOk);
      })
      .Dialog(Treatment(1, "3", true));
  DataBitmapWindow* result = RunAnswered(source, kCmdFilterTrigonometricFilter, script);
  ASSERT_NE(result, source);
  const std::string protocol = guitest::ProtocolContents();
  const auto mode2 = protocol.find("\n entered mode2");
  ASSERT_NE(mode2, std::string::npos);
  EXPECT_NE(protocol.find("\n entered al11", mode2), std::string::npos);
  // Two iterations, flexible with minimum 3, the hole replaced.
  EXPECT_NEAR(result->Data()[2][3], 2.0, 1e-12);
  EXPECT_TRUE(SameValues(result->Data(),
                         phase.TrigonometricFilter(Predefined(0), 0, 0, 7, 5, 2, true, 3, false,
                                                   false)));
}

// --- Windows a filter refuses, results in place ------------------------------------------------

TEST_F(FilterCommandsTest, FiltersRefuseTheWindowsTheyDoNotFit) {
  DataBitmapWindow* image = OpenImage("spike.img", SpikeImage(9));
  DataBitmapWindow* phase = OpenData("p.pha", SpikeData(1.0, Kind2DPhase));
  DataBitmapWindow* data = OpenData("d.bin", SpikeData(1.0));
  DoubleField spectrum(8, 5, true);
  spectrum.SetKind(Kind2DFrequency);
  DataBitmapWindow* frequency = OpenData("f.frq", spectrum);
  ASSERT_TRUE(image && phase && data && frequency);
  ASSERT_EQ(frequency->Kind(), WindowKind::Frequency);
  const struct {
    DataBitmapWindow* window;
    std::vector<int> ids;
  } refusals[] = {
      {image,
       {kCmdFilterSelectiveMedian, kCmdFilterAdaptiveMedian, kCmdFilterTrigonometricFilter,
        kCmdFilterSelectiveSmoothing}},
      {phase,
       {kCmdFilterAdaptiveMedian, kCmdFilterTrigonometricFilter, kCmdFilterLocalEnhancement}},
      {data, {kCmdFilterLocalEnhancement}},
      {frequency,
       {kCmdLowPass3x3, kCmdFilterHighPass3x3, kCmdFilterUserKernel, kCmdFilterMedian,
        kCmdFilterSelectiveMedian, kCmdFilterSelectiveSmoothing, kCmdFilterLocalEnhancement}},
  };
  const size_t windows = guitest::OpenWindowCount();
  for (const auto& r : refusals)
    for (int id : r.ids) {
      SCOPED_TRACE(id);
      // Neither the menu nor the family itself runs them: nothing is asked,
      // nothing made.
      ModalScript script;
      RunIn(r.window, id);
      CommandOutcome outcome(*r.window);
      RunFamilyCommand(*FindCommand(id), outcome);
      EXPECT_FALSE(outcome.data.IsOk());
      EXPECT_FALSE(outcome.image.IsOk());
      EXPECT_TRUE(script.Seen().empty());
    }
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
}

TEST_F(FilterCommandsTest, ASelectedRectangleIsTheAreaFiltered) {
  SetPreference(kCmdPrefDataOperationsInSelectedArea, true);
  DataBitmapWindow* source = OpenData("spike.bin", SpikeData(1.0));
  ASSERT_NE(source, nullptr);
  // Drawn from the lower right to the upper left: the area 3..5 x 2..4.
  source->Canvas()->ChangeSelection([](SelectionModel& s) { return s.SetRectangle(5, 4, 3, 2); });
  OperationAreaChoice = 0;
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "2D Data Operation");
    d.Press(DialogOk);
  });
  DataBitmapWindow* result = RunAnswered(source, kCmdFilterHighPass3x3, script);
  ASSERT_NE(result, source);
  EXPECT_TRUE(SameValues(result->Data(),
                         source->Data().ConvolutionFilter(Predefined(7), 3, 2, 3, 3, 0, false, 1)));
  EXPECT_EQ(result->Data()[2][3], 9.0);
  EXPECT_EQ(result->Data()[3][4], -1.0) << "the rectangle's corner, filtered";
  EXPECT_EQ(result->Data()[2][2], 0.0) << "a neighbour of the spike outside the rectangle";

  // An area smaller than the kernel: the filter refuses it and nothing
  // happens.
  source->Canvas()->ChangeSelection([](SelectionModel& s) { return s.SetRectangle(3, 2, 4, 3); });
  const size_t windows = guitest::OpenWindowCount();
  ModalScript small;
  small.Dialog([](DialogDriver& d) { d.Press(DialogOk); });
  RunAnswered(source, kCmdFilterHighPass3x3, small);
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
  EXPECT_TRUE(source->IsSaved());
}

TEST_F(FilterCommandsTest, ResultsInPlaceWhenThePreferencesSaySo) {
  SetPreference(kCmdPrefImageCreateNewWindow, false);
  SetPreference(kCmdPref2DDataCreateNewWindow, false);
  DataBitmapWindow* image = OpenImage("spike.img", SpikeImage(90));
  ASSERT_NE(image, nullptr);
  const size_t windows = guitest::OpenWindowCount();
  RunIn(image, kCmdLowPass3x3);
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
  EXPECT_EQ(ActiveDataWindow(), image);
  EXPECT_EQ(image->ImageData()[2][3], 10);
  EXPECT_FALSE(image->IsSaved());

  DataBitmapWindow* data = OpenData("spike.bin", SpikeData(5.0));
  ASSERT_NE(data, nullptr);
  ModalScript script;
  script.Dialog(Options("Median Filter", 0));
  RunAnswered(data, kCmdFilterMedian, script);
  EXPECT_EQ(ActiveDataWindow(), data);
  EXPECT_EQ(data->Data()[2][3], 0.0);
  EXPECT_FALSE(data->IsSaved());
  EXPECT_EQ(data->Kind(), WindowKind::Data2D);
}

}  // namespace
