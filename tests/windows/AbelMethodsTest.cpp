// The Abel commands of the projection window in the running program: a
// synthetic Abel integral of a known profile is inverted by every method
// through its dialogs, and each result window holds what the core computes
// for the same input, under the name and run number of its method; the check
// of the input stops or asks before any dialog; an aborted reconstruction
// opens no window.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "data/Services.h"
#include "forms/AbelDialogs.h"
#include "forms/ArtDialog.h"
#include "forms/ConvolutionDialog.h"
#include "forms/TwoValuesDialog.h"
#include "windows/AbelMethods.h"
#include "windows/DataBitmapWindow.h"
#include "windows/Graph1DTestSupport.h"
#include "windows/MultiLineWindow.h"
#include "windows/ProjectionWindow.h"
#include "windows/ReconstructionTestSupport.h"
#include "documents/AbelModel.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;
using guitest::Named;
using recontest::ExpectSameField;
using recontest::FieldOf;
using recontest::FieldWindows;

// The half-width of the synthetic profile: it has kLength = 101 samples with the centre at index
// 50, and 101 is also the side of the square fields the radial methods build.
constexpr int kRadius = 50;
constexpr int kLength = 2 * kRadius + 1;

// The Abel integral of f(r) = 1 - (r / R)^2 over r <= R: (4/3) (R^2 -
// y^2)^(3/2) / R^2 at the distance y = |i - R| from the centre.
std::vector<double> ParabolaIntegral(int radius = kRadius) {
  std::vector<double> values;
  const double r2 = radius * radius;
  for (int i = 0; i <= 2 * radius; ++i) {
    const double y = std::abs(i - radius);
    // With radius 50 the centre sample is 4/3 * 2500^1.5 / 2500 = 4/3 * 50, about 66.7, and both
    // ends are exactly 0, as the boundary check demands; radius 19 gives 39 samples.
    values.push_back(4.0 / 3.0 * std::pow(r2 - y * y, 1.5) / r2);
  }
  return values;
}

// Presses OK after checking the boxes asked for (by their labels).
std::function<void(DialogDriver&)> OkWith(std::vector<std::string> boxes,
                                          std::vector<std::pair<std::string, std::string>> texts = {}) {
  // The lists are captured by value because the returned function runs later, inside the modal
  // dialog, after the caller's arguments are gone.
  return [boxes, texts](DialogDriver& d) {
    for (const std::string& box : boxes) guitest::Click(Named<wxCheckBox>(d, box), true);
    for (const auto& [label, text] : texts) guitest::Type(d, label, text);
    d.Press(DialogOk);
  };
}

// Checking all three boxes makes a method open the integral, deviation and 2D windows besides its
// reconstruction.
const std::vector<std::string> kAllResults = {"Show Integral of Reconstructed Data",
                                              "Show Deviation from Input Data",
                                              "Show Radial Symmetric 2D-Data"};

class AbelMethodsTest : public graphtest::Graph1DTest {
 protected:
  // These records and the run counter are state shared outside the fixture, so each is reset to
  // its default here; the expected values below rely on untouched dialog defaults and on names
  // numbered from 00. Strict symmetry starts checked in every test.
  void SetUp() override {
    Graph1DTest::SetUp();
    AbelResultCounter = 0;
    AbelFInterpolationEntries = AbelFInterpolationRecord();
    AbelFourierEntries = AbelFourierRecord();
    AbelBackusGilbertEntries = AbelBackusGilbertRecord();
    AbelRadialEntries = AbelRadialRecord();
    ConvolutionInputEntries = ConvolutionInputRecord();
    AID = ArtInputRecord();
    TVD = TwoValuesRecord();
    CheckMenuItem(kCmdPrefAbelStrictSymmetry, true);
  }

  ProjectionWindow* OpenProfile(const std::vector<double>& values, const char* name = "flame.abl") {
    // Opens the values under the Abel integral kind, the only kind the Abel commands act on; the
    // last check of the input test shows a projection is ignored.
    return OpenFile<ProjectionWindow>(values, name, Kind1DAbelIntegral);
  }
  // The projection windows opened after the first count.
  static std::vector<ProjectionWindow*> ResultsAfter(std::size_t count) {
    std::vector<ProjectionWindow*> all = OpenWindows<ProjectionFrame>();
    // Drops the first count frames; with 1 that skips the source profile, leaving the results in
    // the order the checks index them.
    return std::vector<ProjectionWindow*>(all.begin() + static_cast<long>(count), all.end());
  }
  std::string ResultPath(const std::string& suffix) const { return PathOf("flame" + suffix); }
};

TEST_F(AbelMethodsTest, FInterpolationOpensItsResultsInOrderWithTheCoresValues) {
  ProjectionWindow* source = OpenProfile(ParabolaIntegral());
  ASSERT_NE(source, nullptr);
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Abel Inversion: f-Interpolation");
      OkWith(kAllResults, {{"Number of Cubic Polynoms", "10"}})(d);
    });
    source->GraphFrame()->OnMenuCommand(kCmdAbelInversionFInterpolation);
  }
  DoubleArray fitted, deviation;
  int best = 0;
  double q1 = 0, q2 = 0;
  // The core's call on the same data over 0 to kRadius with the typed 10; its other two outputs
  // are what the Transformation and Deviation windows must hold.
  const DoubleArray expected = source->Data().AbelInversionFInterpolation(
      0, kRadius, 10, 10, nullptr, fitted, deviation, &best, &q1, &q2);
  ASSERT_FALSE(expected.IsEmpty());

  const std::vector<ProjectionWindow*> results = ResultsAfter(1);
  ASSERT_EQ(results.size(), 3u);
  // Each name is the profile's stem, the method tag, the result and the run number 00, since the
  // counter starts at 0; only the reconstruction takes .abr.
  EXPECT_STREQ(results[0]->FileName(), ResultPath("-fint-Abel-Transformation00.abl").c_str());
  EXPECT_STREQ(results[1]->FileName(), ResultPath("-fint-Abel-Deviation00.abl").c_str());
  EXPECT_STREQ(results[2]->FileName(), ResultPath("-fint-Abel-Reconstruction00.abr").c_str());
  graphtest::ExpectSameValues(results[0]->Data(), graphtest::ValuesOf(fitted));
  graphtest::ExpectSameValues(results[1]->Data(), graphtest::ValuesOf(deviation));
  graphtest::ExpectSameValues(results[2]->Data(), graphtest::ValuesOf(expected));
  EXPECT_EQ(results[0]->Kind(), Kind1DAbelIntegral);
  EXPECT_EQ(results[2]->Kind(), Kind1DAbelReconstruction);
  EXPECT_EQ(results[2]->GraphFrame()->GetTitle(),
            "Abel Reconstruction:  flame-fint-Abel-Reconstruction00.abr");
  // The integral is drawn in magenta, the deviation in dark green.
  const int peak = 80 + kRadius;
  EXPECT_FALSE(graphtest::RowsWithColour(graphtest::Render(results[0]->Canvas()), peak - 10, 30,
                                         285, wxColour(255, 0, 255))
                   .empty());
  EXPECT_FALSE(graphtest::RowsWithColour(graphtest::Render(results[1]->Canvas()), peak - 10, 30,
                                         285, wxColour(0, 127, 0))
                   .empty());
  // The reconstruction of the parabola: 1 - (r / R)^2 within a few per cent.
  for (int r = 0; r <= kRadius; r += 10)
    EXPECT_NEAR(expected[kRadius + r], 1.0 - r * r / 2500.0, 0.03) << r;

  const std::vector<ChildWindow*> fields = FieldWindows();
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_STREQ(fields[0]->FileName(), ResultPath("-fint-Abel-2D-Data00.bin").c_str());
  // The 2D window must equal the reconstruction rotated over the same range; the single run raises
  // the counter to 1.
  ExpectSameField(FieldOf(fields[0]), expected.RotateToField(0, kRadius));
  EXPECT_EQ(AbelResultCounter, 1);
  recontest::LayOut({results[0], results[1], results[2], fields[0]});
  Screenshot("abel-fint");
}

TEST_F(AbelMethodsTest, ArtProposesAPrecalculatedFileNamedAfterTheProfile) {
  // The window's title carries its kind ("Integral Abel:  flame.abl"); the
  // file proposed is the profile's own, with the extension of a
  // reconstruction.
  ProjectionWindow* source = OpenProfile(ParabolaIntegral());
  ASSERT_NE(source, nullptr);
  std::string proposed;
  {
    ModalScript script;
    // The first dialog, the radial Abel one, is accepted unchanged; the second is ART's, whose
    // file field is read through its control id before it is cancelled.
    script.Dialog(OkWith({}));
    script.Dialog([&](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Algebraic Reconstruction Technique");
      proposed = guitest::Text(d, "#" + std::to_string(ArtFileName));
      guitest::Screenshot("art-proposed-file");
      d.Press(DialogCancel);
    });
    source->GraphFrame()->OnMenuCommand(kCmdAbelRadialDataArt);
  }
  // The proposal is the source's path with .tor in place of .abl, and cancelling ART opens no
  // field window.
  EXPECT_EQ(proposed, PathOf("flame.tor"));
  EXPECT_TRUE(FieldWindows().empty());
}

TEST_F(AbelMethodsTest, EachMethodShowsTheCoresResultUnderItsRunNumber) {
  ProjectionWindow* source = OpenProfile(ParabolaIntegral());
  ASSERT_NE(source, nullptr);
  const DoubleArray& data = source->Data();
  ProjectionFrame* frame = source->GraphFrame();
  const DoubleArray half = data.LeftSideOnly(0, kRadius);
  struct Run {
    int id;
    std::vector<std::function<void(DialogDriver&)>> dialogs;
    const char* name;  // of the reconstruction
    DoubleArray expected;
  };
  DoubleArray fitted, deviation;
  int i1 = 0, i2 = 0;
  double q1 = 0, q2 = 0;
  std::vector<Run> runs;
  // Every expected result is computed before any command runs, with the values the untouched
  // dialogs hand over; the runs then go in this order, which fixes their run numbers.
  runs.push_back({kCmdAbelInversionFourierMethod,
                  {OkWith({})},
                  "-four-Abel-Reconstruction00.abr",
                  data.AbelInversionFourierMethod(0, kRadius, 1, 15, false, nullptr, fitted,
                                                  deviation, &i1, &i2, &q1, &q2)});
  // Backus-Gilbert keeps the run number.
  runs.push_back({kCmdAbelInversionBackusGilbertMethod,
                  {OkWith({})},
                  "-Backus-Abel-Reconstruction01.abr",
                  data.AbelInversionBackusGilbert(0, kRadius, 5e-07, false, nullptr)});
  // Convolution shows two dialogs, the radial Abel one and its own; the 10 projections and the
  // 0.54 and 10 given here must equal what those accepted dialogs give.
  runs.push_back({kCmdAbelRadialDataConvolution,
                  {OkWith({}), OkWith({})},
                  "-Convolution-Abel-Reconstruction01.abr",
                  RadialProjections(half, 10)
                      .ConvolutionBackProjection(kLength, 0.54, 10, nullptr)
                      .GetRowData(kRadius)});
  // A default ART record supplies the parameters; iterations, correction and error are copied out
  // because the call takes them by pointer and may change them.
  ArtInputRecord art;
  int iterations = art.maxIterations;
  double correction = art.minCorrection, error = art.minIterationError;
  runs.push_back({kCmdAbelRadialDataArt,
                  {OkWith({}), OkWith({})},
                  "-ART-Abel-Reconstruction02.abr",
                  RadialProjections(half, 10)
                      .AlgebraicReconstruction(kLength, art.parameters, &iterations, &correction,
                                               &error, DoubleField(kLength, kLength, true), nullptr)
                      .GetRowData(kRadius)});
  for (Run& run : runs) {
    // Counting before each command lets ResultsAfter isolate the one window that run opens.
    const std::size_t before = OpenWindows<ProjectionFrame>().size();
    {
      ModalScript script;
      for (auto& dialog : run.dialogs) script.Dialog(dialog);
      frame->OnMenuCommand(run.id);
    }
    const std::vector<ProjectionWindow*> results = ResultsAfter(before);
    ASSERT_EQ(results.size(), 1u) << run.name;
    EXPECT_STREQ(results[0]->FileName(), ResultPath(run.name).c_str());
    // The result windows carry the reconstruction kind, so the expected array is given it too
    // before the values are compared.
    run.expected.SetKind(Kind1DAbelReconstruction);
    graphtest::ExpectSameValues(results[0]->Data(), graphtest::ValuesOf(run.expected));
  }
  // The radial methods reconstruct the parabola too, away from the edge.
  for (ProjectionWindow* radial : ResultsAfter(3))
    EXPECT_NEAR(radial->Data()[kRadius], 1.0, 0.1) << radial->FileName();
  // The loop above sees only the convolution and ART windows, those after the source, Fourier and
  // Backus-Gilbert. Three raises of the counter: Fourier, convolution and ART; with no boxes
  // checked, no 2D window opens.
  EXPECT_EQ(AbelResultCounter, 3);
  EXPECT_TRUE(FieldWindows().empty());
  // The protocol records the source window's title, with two spaces after its kind, followed by
  // the method's name.
  EXPECT_NE(guitest::ProtocolContents().find("\"Integral Abel:  flame.abl\"  Convolution"),
            std::string::npos);
}

TEST_F(AbelMethodsTest, RadialResultsWithTheirIntegralAndDeviation) {
  ProjectionWindow* source = OpenProfile(ParabolaIntegral());
  ASSERT_NE(source, nullptr);
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Abel Inversion");
      // 12 projections in place of the default, checked afterwards in the saved record.
      OkWith(kAllResults, {{"Number of Radial Projections", "12"}})(d);
    });
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Convolution");
      // The field size is fixed at 101, the profile's length, and cannot be typed.
      EXPECT_FALSE(Named<wxTextCtrl>(d, "Size of Reconstructed 2D-Data")->IsEnabled());
      EXPECT_EQ(guitest::Text(d, "Size of Reconstructed 2D-Data"), "101");
      d.Press(DialogOk);
    });
    source->GraphFrame()->OnMenuCommand(kCmdAbelRadialDataConvolution);
  }
  const DoubleArray half = source->Data().LeftSideOnly(0, kRadius);
  // The expected field uses the 12 typed projections and the convolution dialog's defaults.
  const DoubleField field =
      RadialProjections(half, 12).ConvolutionBackProjection(kLength, 0.54, 10, nullptr);
  DoubleArray profile = field.GetRowData(kRadius);
  profile.SetKind(Kind1DAbelReconstruction);
  // The integral is the reconstruction rotated into a field and summed over its columns; the
  // deviation is the left half minus that integral.
  const DoubleArray integral = profile.RotateToField(0, kRadius).SumOfColumns();
  DoubleArray deviation = half.Copy();
  ASSERT_TRUE(deviation.Subtract(integral));

  const std::vector<ChildWindow*> fields = FieldWindows();
  ASSERT_EQ(fields.size(), 1u);
  // Unlike f-interpolation, the radial field is named .tor and the 1D results come as deviation,
  // transformation, reconstruction.
  EXPECT_STREQ(fields[0]->FileName(), ResultPath("-Convolution-Abel-2D-Data00.tor").c_str());
  ExpectSameField(FieldOf(fields[0]), field);
  const std::vector<ProjectionWindow*> results = ResultsAfter(1);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_STREQ(results[0]->FileName(), ResultPath("-Convolution-Abel-Deviation00.abl").c_str());
  EXPECT_STREQ(results[1]->FileName(), ResultPath("-Convolution-Abel-Transformation00.abl").c_str());
  EXPECT_STREQ(results[2]->FileName(), ResultPath("-Convolution-Abel-Reconstruction00.abr").c_str());
  graphtest::ExpectSameValues(results[0]->Data(), graphtest::ValuesOf(deviation));
  graphtest::ExpectSameValues(results[1]->Data(), graphtest::ValuesOf(integral));
  graphtest::ExpectSameValues(results[2]->Data(), graphtest::ValuesOf(profile));
  // The record keeps the typed 12 after the dialog has closed.
  EXPECT_EQ(AbelRadialEntries.projections, 12);
}

TEST_F(AbelMethodsTest, AnalysisAndRadialFieldWindows) {
  ProjectionWindow* source = OpenProfile(ParabolaIntegral());
  ASSERT_NE(source, nullptr);
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Abel Analysis");
      // The defaults 50 and 40 are checked before 6 and "min" are typed; the expected results
      // below are computed with 1 and 6.
      EXPECT_EQ(guitest::Text(d, "f-Interpolation:  Number of Cubic Splines"), "50");
      EXPECT_EQ(guitest::Text(d, "Fourier Method: Maximum Order of Function"), "40");
      guitest::Type(d, "f-Interpolation:  Number of Cubic Splines", "6");
      guitest::Type(d, "Fourier Method: Maximum Order of Function", "min");
      d.Press(DialogOk);
    });
    source->GraphFrame()->OnMenuCommand(kCmdAbelInversionProblemAnalysis);
  }
  DoubleField fourier, pieces, deviations;
  DoubleArray a[6];
  // The core fills three fields and six arrays; a[0] to a[5] are matched to their curves below by
  // suffix.
  ASSERT_TRUE(source->Data().AbelInversionAnalysis(0, kRadius, 1, 6, fourier, pieces, a[0], a[1],
                                                   a[2], a[3], a[4], a[5], deviations, nullptr));
  std::vector<ChildWindow*> fields = FieldWindows();
  ASSERT_EQ(fields.size(), 3u);
  const char* names[] = {"-fint-four-Deviations00", "-four-AllAbelInversions00",
                         "-fint-AllAbelInversions00"};
  const DoubleField* expected[] = {&deviations, &fourier, &pieces};
  for (int i = 0; i < 3; ++i) {
    // rfind at 0 tests only that the name starts with the expected path, leaving what follows
    // open.
    EXPECT_EQ(std::string(fields[i]->FileName()).rfind(ResultPath(names[i]), 0), 0u)
        << fields[i]->FileName();
    ExpectSameField(FieldOf(fields[i]), *expected[i]);
  }
  EXPECT_EQ(AbelResultCounter, 1);
  EXPECT_NE(guitest::ProtocolContents().find("Abel Analysis"), std::string::npos);
  // The six comparison curves in one multi-line graph, in the core's order
  // of deviations, chi values and curvatures, Fourier before f-interpolation.
  const std::vector<MultiLineWindow*> graphs = OpenWindows<MultiLineFrame>();
  ASSERT_EQ(graphs.size(), 1u);
  const MultiLineWindow* graph = graphs[0];
  EXPECT_STREQ(graph->FileName(), ResultPath("-Abel-Inversion-Analysis.asc").c_str());
  EXPECT_TRUE(graph->GraphFrame()->IsShown());
  const struct {
    const DoubleArray* expected;
    const char* suffix;
  } curves[] = {{&a[4], "-four-Deviations.dat"}, {&a[5], "-fint-Deviations.dat"},
                {&a[0], "-four-Chi.dat"},        {&a[1], "-fint-Chi.Dat"},
                {&a[2], "-four-Curvature.dat"},  {&a[3], "-fint-Curvature.dat"}};
  // The graph must hold exactly six curves, so an extra or missing one fails before the loop.
  ASSERT_EQ(graph->Graph().Count(), 6);
  for (int i = 0; i < 6; ++i) {
    const auto& curve = graph->Graph().CurveAt(i);
    EXPECT_EQ(curve.name, PathOf(std::string("flame") + curves[i].suffix));
    graphtest::ExpectSameValues(curve.data, graphtest::ValuesOf(*curves[i].expected));
  }
  Screenshot("abel-analysis");
  // The deviations are shown from their minimum m to 100 m, in "Spectrum".
  auto* shown = dynamic_cast<DataBitmapWindow*>(fields[0]);
  // A null cast, meaning a field window of another type, stops the test before its settings are
  // read.
  ASSERT_NE(shown, nullptr);
  const double minimum = deviations.GetMinimum();
  EXPECT_EQ(shown->Settings().displayLow, minimum);
  EXPECT_EQ(shown->Settings().displayHigh, 100 * minimum);
  EXPECT_EQ(shown->DisplayPalette(), SpectrumPalette());

  // Radial 2D data: the left half rotated, not numbered.
  source->GraphFrame()->OnMenuCommand(kCmdAbelCreateRadial2DData);
  // The radial 2D command opens its field without a dialog and without raising the counter, named
  // by the stem alone as flame.bin.
  fields = FieldWindows();
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_STREQ(fields[3]->FileName(), ResultPath(".bin").c_str());
  ExpectSameField(FieldOf(fields[3]), source->Data().RotateToField(0, kRadius));
  EXPECT_EQ(AbelResultCounter, 1);
}

TEST_F(AbelMethodsTest, TheInputCheckStopsOrAsksBeforeAnyDialog) {
  // A non-zero edge is refused whatever the strictness.
  std::vector<double> values = ParabolaIntegral();
  // Both ends become 0.001 where the integral is 0, which fails the boundary check.
  values.front() = values.back() = 0.001;
  ProjectionWindow* edged = OpenProfile(values, "edged.abl");
  ASSERT_NE(edged, nullptr);
  // Only a message is scripted for each strictness, and both give the same text and title.
  for (bool strict : {true, false}) {
    CheckMenuItem(kCmdPrefAbelStrictSymmetry, strict);
    ModalScript script;
    script.Message(AnswerOk);
    edged->GraphFrame()->OnMenuCommand(kCmdAbelInversionFInterpolation);
    EXPECT_EQ(graphtest::MessageTexts(script),
              std::vector<std::string>{"Boundary of Integral Data must be 0"});
    EXPECT_EQ(graphtest::MessageTitles(script), std::vector<std::string>{"Abel Inversion"});
  }
  // Markers moved apart: the mirror of L lies past the data.
  ProjectionWindow* source = OpenProfile(ParabolaIntegral());
  ASSERT_NE(source, nullptr);
  // With the centre marker at 70 and the start at 0, the mirror of the start lies at 140, past the
  // 101 samples.
  ASSERT_TRUE(source->Canvas()->SetCentreMarker(70));
  CheckMenuItem(kCmdPrefAbelStrictSymmetry, true);
  {
    ModalScript script;
    script.Message(AnswerOk);
    source->GraphFrame()->OnMenuCommand(kCmdAbelInversionBackusGilbertMethod);
    EXPECT_EQ(graphtest::MessageTexts(script),
              std::vector<std::string>{"Abel Integral Data must be Radially Symmetric"});
  }
  // Without strictness it goes on to the dialog.
  CheckMenuItem(kCmdPrefAbelStrictSymmetry, false);
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) { d.Press(DialogCancel); });
    source->GraphFrame()->OnMenuCommand(kCmdAbelInversionBackusGilbertMethod);
  }
  // A short profile asks; No stops.
  ProjectionWindow* small = OpenProfile(ParabolaIntegral(19), "small.abl");
  ASSERT_NE(small, nullptr);
  {
    ModalScript script;
    // A radius-19 profile of 39 samples brings a yes/no question first; No ends the command.
    script.Message(AnswerNo);
    small->GraphFrame()->OnMenuCommand(kCmdAbelInversionFourierMethod);
    EXPECT_EQ(script.Messages().at(0).type, MessageQuestionYesNo);
  }
  // Other kinds do nothing at all.
  ProjectionWindow* projection =
      OpenFile<ProjectionWindow>(ParabolaIntegral(), "p.pjn", Kind1DProjection);
  ASSERT_NE(projection, nullptr);
  // A plain projection gets no message, no dialog and no window.
  projection->GraphFrame()->OnMenuCommand(kCmdAbelInversionFourierMethod);
  // Four frames: edged, source, small and the projection; no command added any, and the counter
  // stays 0.
  EXPECT_EQ(OpenWindows<ProjectionFrame>().size(), 4u);
  EXPECT_EQ(AbelResultCounter, 0);
}

TEST_F(AbelMethodsTest, AnAbortedReconstructionOpensNoWindow) {
  ProjectionWindow* source = OpenProfile(ParabolaIntegral());
  ASSERT_NE(source, nullptr);
  {
    ModalScript script;
    script.Dialog(OkWith(kAllResults));
    script.Dialog(OkWith({}));
    // Both dialogs are accepted, then the first progress report of the convolution is aborted.
    recontest::AbortFirstProgress abort;
    source->GraphFrame()->OnMenuCommand(kCmdAbelRadialDataConvolution);
    EXPECT_TRUE(abort.Pressed());
  }
  // Settle lets pending events run, so a window the aborted run still opened would show in the
  // counts below.
  guitest::Settle();
  EXPECT_EQ(OpenWindows<ProjectionFrame>().size(), 1u);
  EXPECT_TRUE(FieldWindows().empty());
  EXPECT_NE(guitest::ProtocolContents().find("\nCalculation Aborted"), std::string::npos);
  EXPECT_TRUE(source->GraphFrame()->IsEnabled()) << "the frame takes commands again";
}

}  // namespace
