// The projection window in the running program: opened from files the core
// wrote, the curve and the three markers painted, markers typed and
// dragged by the rules of the kind, the commands on the marked range in
// place or in new windows, the change of kind, saving, the subtraction of a
// second window and the click-to-add of a waiting window.
#include <gtest/gtest.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "support/FieldBuilders.h"
#include "windows/Data1DDocuments.h"
#include "windows/Graph1DTestSupport.h"
#include "windows/LineGraphWindow.h"
#include "windows/ProjectionWindow.h"

namespace {

using namespace graphtest;
using guitest::PumpUntil;

const wxColour kRed(255, 0, 0);
const wxColour kBlue(0, 0, 255);

// A symmetric bump of n samples around (n - 1) / 2, zero at both ends.
std::vector<double> Bump(int n) {
  std::vector<double> values;
  // For n = 101, c = 50. For an even n such as 100, c = 49.5, so no sample sits exactly on the
  // peak.
  const double c = (n - 1) / 2.0;
  // Each sample is 1 - ((i - c) / c)^2. For n = 101 and i = 20 that is 1 - (-30/50)^2 = 0.64,
  // while i = 0 and i = n - 1 give 0.
  for (int i = 0; i < n; ++i) values.push_back(std::max(0.0, 1.0 - std::pow((i - c) / c, 2)));
  return values;
}

// Fixture over Graph1DTest with helpers that open projection windows, type into the three marker
// fields, and check markers in both the canvas and the fields.
class ProjectionTest : public graphtest::Graph1DTest {
 protected:
  // Opens a file of the given values and kind through OpenFile. Every test asserts the returned
  // window is non-null before using it.
  ProjectionWindow* Open(const std::vector<double>& values, const std::string& name,
                         std::uint32_t kind, FileTypeCode code = FileCode::Binary) {
    return OpenFile<ProjectionWindow>(values, name, kind, code);
  }
  // All open projection frames' windows. The tests read later entries as the windows opened later,
  // e.g. windows[1] as the one a command just created.
  static std::vector<ProjectionWindow*> Profiles() { return OpenWindows<ProjectionFrame>(); }

  // Types text into marker field 0 (L), 1 (C) or 2 (R) and presses Enter.
  static void Type(ProjectionWindow* window, int field, const std::string& text) {
    wxTextCtrl* control = window->Panel()->Field(field);
    // ChangeValue sets the text without a text-changed event, so only the Enter event below makes
    // the panel check the typed marker.
    control->ChangeValue(text);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, control->GetId());
    enter.SetEventObject(control);
    // The Enter event is processed synchronously, so the markers are already moved or refused when
    // Type returns.
    control->GetEventHandler()->ProcessEvent(enter);
  }

  static std::string FieldText(ProjectionWindow* window, int field) {
    return std::string(window->Panel()->Field(field)->GetValue().utf8_str());
  }

  // Checks the canvas markers and the three fields together, so a change that updates one but not
  // the other fails.
  static void ExpectMarkers(ProjectionWindow* window, int left, int centre, int right) {
    const ProfileMarkers& m = window->Canvas()->Markers();
    EXPECT_EQ(m.Left(), left);
    EXPECT_EQ(m.Centre(), centre);
    EXPECT_EQ(m.Right(), right);
    EXPECT_EQ(FieldText(window, 0), std::to_string(left));
    EXPECT_EQ(FieldText(window, 1), std::to_string(centre));
    EXPECT_EQ(FieldText(window, 2), std::to_string(right));
  }
};

TEST_F(ProjectionTest, OpensWithTheKindsTitleAndPaintsCurveAndMarkers) {
  // Sample 30 is NaN and sample 70 is infinity; together they check how invalid values are drawn.
  // The bump itself peaks at 50.
  std::vector<double> values = Bump(101);
  values[30] = kNaN;
  values[70] = kInf;
  ProjectionWindow* window = Open(values, "p.pjn", Kind1DProjection);
  ASSERT_NE(window, nullptr);
  // The title is the kind's name, a colon, two spaces and the file name.
  EXPECT_EQ(window->GraphFrame()->GetTitle(), "Projection:  p.pjn");
  ExpectSameValues(window->Data(), values);
  // By default L is the first sample, R the last and C the middle: 0, 50, 100 for 101 samples.
  ExpectMarkers(window, 0, 50, 100);
  // The first number is R - L + 1 = 101. The 256 matches the plot height, rows 30 to 285, counted
  // below.
  EXPECT_EQ(StatusField(2), "101x256");
  // Each pair is (index, value) at L, C and R; the bump gives 0, 1 and 0 there.
  EXPECT_EQ(StatusField(1), "(0, 0)  (50, 1)  (100, 0)");

  const wxImage image = graphtest::Render(window->Canvas());
  // The plot in the kind's colour inside a black border at (79, 29).
  EXPECT_EQ(PixelOf(image, 85, 100), wxColour(225, 240, 255));
  EXPECT_EQ(PixelOf(image, 79, 100), *wxBLACK);
  EXPECT_EQ(PixelOf(image, 181, 100), *wxBLACK) << "the border's right column is 80 + n";
  // Markers: the centre red, the edges blue, over the plot's height.
  EXPECT_EQ(graphtest::RowsWithColour(image, 130, 30, 285, kRed).size(), 256u);
  EXPECT_EQ(graphtest::RowsWithColour(image, 80, 30, 285, kBlue).size(), 256u);
  EXPECT_EQ(graphtest::RowsWithColour(image, 180, 30, 285, kBlue).size(), 256u);
  // The curve is broken at the NaN (column 110) and reaches the top at the
  // infinity (column 150).
  EXPECT_TRUE(graphtest::RowsWithColour(image, 110, 31, 284, *wxBLACK).empty());
  EXPECT_EQ(PixelOf(image, 150, 30), *wxBLACK);
  // Column 100 is sample 20, a valid value. Curve pixels there show that the empty column 110 is
  // due to the NaN alone.
  EXPECT_FALSE(graphtest::RowsWithColour(image, 100, 31, 284, *wxBLACK).empty());
  Screenshot("projection");

  // Abel kinds: their titles, colours and menus.
  ProjectionWindow* abel = Open(Bump(51), "a.abl", Kind1DAbelIntegral);
  ASSERT_NE(abel, nullptr);
  EXPECT_EQ(abel->GraphFrame()->GetTitle(), "Integral Abel:  a.abl");
  // Abel integral data are plotted in a colour different from projections.
  EXPECT_EQ(PixelOf(graphtest::Render(abel->Canvas()), 85, 100), wxColour(250, 215, 205));
  ThisMenuBar* bar = TheMenuBar();
  // With the Abel window active, the shared menu bar enables its inversion commands, Determine
  // Center, Clip, the type change and Line Graph.
  for (int id : {kCmdAbelInversionFInterpolation, kCmdAbelInversionFourierMethod,
                 kCmdAbelInversionProblemAnalysis, kCmdAbelCreateRadial2DData,
                 kCmdData1DDetermineCenter, kCmdData1DSubtractDistribution, kCmdData1DClip,
                 kCmdType1DIntegralDataTomography, kCmdInfoLineGraph})
    EXPECT_TRUE(bar->IsEnabled(id)) << id;
  for (int id : {kCmdAbelGetIntegralData, kCmdData1DMeanValue, kCmdType2DPhaseData})
    EXPECT_FALSE(bar->IsEnabled(id)) << id;
  // Activating the projection window rebuilds the shared menu bar for the projection kind.
  window->GraphFrame()->OnActivate(true);
  EXPECT_FALSE(bar->IsEnabled(kCmdData1DDetermineCenter)) << "no Determine Center for projections";
  EXPECT_FALSE(bar->IsEnabled(kCmdAbelInversionFInterpolation));
}

TEST_F(ProjectionTest, TypedMarkersFollowTheRulesOfTheKind) {
  ProjectionWindow* window = Open(Bump(101), "p.pjn", Kind1DProjection);
  ASSERT_NE(window, nullptr);
  // A projection stays symmetric.
  Type(window, 0, "20");
  // L = 20 moves R to 2C - L = 80, keeping C in the middle. The status width becomes 80 - 20 + 1 =
  // 61.
  ExpectMarkers(window, 20, 50, 80);
  EXPECT_EQ(StatusField(2), "61x256");
  Type(window, 0, "46");  // closer than 5 to the centre: refused
  ExpectMarkers(window, 20, 50, 80);
  Type(window, 1, "71");  // R would pass the last sample
  ExpectMarkers(window, 20, 50, 80);
  // A new C keeps the half-width of 30: L = 60 - 30 = 30 and R = 60 + 30 = 90.
  Type(window, 1, "60");
  ExpectMarkers(window, 30, 60, 90);
  Type(window, 2, "abc");  // no number counts as 0: refused for R
  ExpectMarkers(window, 30, 60, 90);

  // Abel data move one marker at a time.
  ProjectionWindow* abel = Open(Bump(101), "a.abl", Kind1DAbelIntegral);
  ASSERT_NE(abel, nullptr);
  // For Abel kinds only L moves; R stays at 100.
  Type(abel, 0, "10");
  ExpectMarkers(abel, 10, 50, 100);
  // C = 15 is 5 from L and accepted. C = 14 is 4 from L and refused, the same minimum distance of
  // 5 as for projections.
  Type(abel, 1, "15");
  ExpectMarkers(abel, 10, 15, 100);
  Type(abel, 1, "14");
  ExpectMarkers(abel, 10, 15, 100);
}

TEST_F(ProjectionTest, DraggedMarkersMoveAndTheStatusLineFollows) {
  ProjectionWindow* abel = Open(Bump(101), "a.abl", Kind1DAbelIntegral);
  ASSERT_NE(abel, nullptr);
  ProjectionCanvas* canvas = abel->Canvas();
  // A right-button drag of L moves L alone, a left-button drag of L then
  // mirrors R about C.
  graphtest::Drag(canvas, 80 + 1, 80 + 10, 120, true);
  ExpectMarkers(abel, 10, 50, 100);
  // From column 91 (sample 11, next to L = 10) to column 100 (sample 20): L = 20, and R = 2 * 50 -
  // 20 = 80.
  graphtest::Drag(canvas, 80 + 11, 80 + 20, 120);
  ExpectMarkers(abel, 20, 50, 80);
  // The canvas releases the mouse capture when the drag ends.
  EXPECT_FALSE(canvas->HasCapture());
  char values[128];
  // The values at L and R come from Bump, printed with %.4g as the status line does.
  std::snprintf(values, sizeof values, "(20, %.4g)  (50, 1)  (80, %.4g)", Bump(101)[20],
                Bump(101)[80]);
  EXPECT_EQ(StatusField(1), values);
  EXPECT_EQ(StatusField(2), "61x256");
  char pointer[64];
  // The pointer field ends with the value of the sample under the mouse, printed with %.6g.
  std::snprintf(pointer, sizeof pointer, "(20:90)  %.6g", Bump(101)[20]);
  EXPECT_EQ(StatusField(3), pointer);

  // The markers are painted at their new places only.
  const wxImage image = graphtest::Render(canvas);
  // Columns 100 and 160 are samples 20 and 80; column 80, where L started, is now clear.
  EXPECT_EQ(graphtest::RowsWithColour(image, 100, 30, 285, kBlue).size(), 256u);
  EXPECT_EQ(graphtest::RowsWithColour(image, 160, 30, 285, kBlue).size(), 256u);
  EXPECT_TRUE(graphtest::RowsWithColour(image, 80, 30, 285, kBlue).empty());

  // The centre, shifted with the left button, takes both edges along.
  graphtest::Drag(canvas, 80 + 52, 80 + 55, 120);
  ExpectMarkers(abel, 25, 55, 85);
}

TEST_F(ProjectionTest, OneSampleAndAnEvenLengthStayInsideTheData) {
  ProjectionWindow* one = Open({2.5}, "one.pjn", Kind1DProjection);
  ASSERT_NE(one, nullptr);
  ExpectMarkers(one, 0, 0, 0);
  EXPECT_EQ(StatusField(1), "(0, 2.5)  (0, 2.5)  (0, 2.5)");
  // A drag far right, a right-button drag far left and a typed C = 1 all leave every marker on the
  // only sample.
  graphtest::Drag(one->Canvas(), 80, 400, 100);
  graphtest::Drag(one->Canvas(), 80, 0, 100, true);
  ExpectMarkers(one, 0, 0, 0);
  Type(one, 1, "1");
  ExpectMarkers(one, 0, 0, 0);
  graphtest::Render(one->Canvas());

  ProjectionWindow* even = Open(Bump(100), "even.pjn", Kind1DProjection);
  ASSERT_NE(even, nullptr);
  // For 100 samples C = 49 and R = 2 * 49 = 98, keeping the range symmetric, so sample 99 lies
  // outside it.
  ExpectMarkers(even, 0, 49, 98);
  // R = 99 would need L = 2 * 49 - 99 = -1, so it is refused.
  Type(even, 2, "99");
  ExpectMarkers(even, 0, 49, 98);
  // Dragged to the right, the three markers shift until R is the last
  // sample.
  graphtest::Drag(even->Canvas(), 80 + 49, 80 + 99, 100);
  ExpectMarkers(even, 1, 50, 99);
}

TEST_F(ProjectionTest, RangeCommandsInPlaceOrInNewWindows) {
  std::vector<double> values;
  // With values i * i, each sample's value identifies its index.
  for (int i = 0; i < 41; ++i) values.push_back(i * i);
  ProjectionWindow* window = Open(values, "q.pjn", Kind1DProjection);
  ASSERT_NE(window, nullptr);
  Type(window, 0, "10");  // markers 10, 20, 30
  ExpectMarkers(window, 10, 20, 30);

  // New window: Left Side Only of 2 (C - L) + 1 samples.
  graphtest::SetNewWindowPreference(true);
  // With the new-window preference on, Left Side Only leaves the source alone. It opens L..C
  // followed by C - 1 down to L: 11 + 10 = 21 values.
  window->GraphFrame()->OnMenuCommand(kCmdData1DLeftSideOnly);
  std::vector<ProjectionWindow*> windows = Profiles();
  ASSERT_EQ(windows.size(), 2u);
  std::vector<double> left;
  for (int i = 10; i <= 20; ++i) left.push_back(i * i);
  for (int i = 19; i >= 10; --i) left.push_back(i * i);
  ExpectSameValues(windows[1]->Data(), left);
  EXPECT_EQ(windows[1]->Kind(), static_cast<std::uint32_t>(Kind1DProjection));
  ExpectSameValues(window->Data(), values);

  // Clip always opens a window, its centre at C - L.
  graphtest::SetNewWindowPreference(false);
  // Clip copies L..R = 10..30, which is 21 samples. Its markers become 0, C - L = 10 and R - L =
  // 20.
  window->GraphFrame()->OnMenuCommand(kCmdData1DClip);
  windows = Profiles();
  ASSERT_EQ(windows.size(), 3u);
  std::vector<double> clipped(values.begin() + 10, values.begin() + 31);
  ExpectSameValues(windows[2]->Data(), clipped);
  ExpectMarkers(windows[2], 0, 10, 20);

  // In place: the data change, the markers outside them start again, the
  // frame keeps its width.
  const int width = window->GraphFrame()->GetClientSize().GetWidth();
  // With the preference off, Right Side Only replaces the data: R down to C + 1, then C up to R,
  // again 21 values.
  window->GraphFrame()->OnMenuCommand(kCmdData1DRightSideOnly);
  std::vector<double> right;
  for (int i = 30; i >= 21; --i) right.push_back(i * i);
  for (int i = 20; i <= 30; ++i) right.push_back(i * i);
  ExpectSameValues(window->Data(), right);
  // R = 30 lies outside the 21 samples: the markers start again.
  ExpectMarkers(window, 0, 10, 20);
  EXPECT_FALSE(window->IsSaved());
  EXPECT_EQ(window->GraphFrame()->GetClientSize().GetWidth(), width);

  // Remove Linear Tilt of L..R: both ends become 0.
  window->GraphFrame()->OnMenuCommand(kCmdData1DRemoveLinearTilt);
  EXPECT_EQ(window->Data().Length(), 21);
  // The line joins 900 at index 0 and 900 at index 20, so it is flat at 900 and every sample loses
  // 900.
  EXPECT_EQ(window->Data()[0], 0.0);
  EXPECT_EQ(window->Data()[20], 0.0);
  EXPECT_EQ(window->Data()[10], 400.0 - 900.0);  // 400 less the line at its middle

  // Line Graph takes the marked range only.
  Type(window, 0, "5");
  // L = 5 mirrors R to 15 about C = 10.
  ExpectMarkers(window, 5, 10, 15);
  window->GraphFrame()->OnMenuCommand(kCmdInfoLineGraph);
  // The Line Graph opens as the active child frame.
  auto* graph = dynamic_cast<LineInfoFrame*>(ActiveChildFrame());
  ASSERT_NE(graph, nullptr);
  // L..R = 5..15 gives 11 values, whose index 5 is the window's index 10.
  EXPECT_EQ(graph->Window()->Data().Length(), 11);
  EXPECT_EQ(graph->Window()->Data()[5], window->Data()[10]);
}

TEST_F(ProjectionTest, PasteKeepsTheKindAndTheNameAndBringsTheMarkersInside) {
  ProjectionWindow* window = Open(Bump(41), "k.abl", Kind1DAbelIntegral);
  ASSERT_NE(window, nullptr);
  Type(window, 0, "12");
  // Abel data move L alone, so R stays at 40.
  ExpectMarkers(window, 12, 20, 40);
  ASSERT_TRUE(CopyTextToClipboard("1 2 3 4 5 6 7 8 9 10 11"));
  window->GraphFrame()->OnMenuCommand(kCmdEditPaste);
  ExpectSameValues(window->Data(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  EXPECT_EQ(window->Kind(), static_cast<std::uint32_t>(Kind1DAbelIntegral));
  // Paste changes neither the kind nor the file name in the title.
  EXPECT_EQ(window->GraphFrame()->GetTitle(), "Integral Abel:  k.abl");
  // L = 0 is accepted, C = 5 is too near it, R = 10 too: then every marker
  // outside the data starts again.
  ExpectMarkers(window, 0, 5, 10);
  ASSERT_TRUE(CopyTextToClipboard("no numbers"));
  window->GraphFrame()->OnMenuCommand(kCmdEditPaste);
  EXPECT_EQ(window->Data().Length(), 11);
}

TEST_F(ProjectionTest, DetermineCentreAndRescaleOfAbelData) {
  // A bump whose centre of gravity lies at 60.
  std::vector<double> values(101, 0.0);
  // A triangle from 45 to 75 with its peak of 15 on sample 60. Since it is symmetric, its centre
  // of gravity is 60.
  for (int i = 45; i <= 75; ++i) values[static_cast<std::size_t>(i)] = 15.0 - std::abs(i - 60);
  ProjectionWindow* abel = Open(values, "b.abl", Kind1DAbelIntegral);
  ASSERT_NE(abel, nullptr);
  abel->GraphFrame()->OnMenuCommand(kCmdData1DDetermineCenter);
  // Determine Center moves only C; L and R stay at the ends.
  ExpectMarkers(abel, 0, 60, 100);

  // The scaling dialog refuses a factor of 25 and stays open; 2 gives 202
  // samples.
  {
    guitest::ModalScript script;
    script.Dialog([](guitest::DialogDriver& dialog) {
      EXPECT_EQ(dialog.Dialog().GetTitle(), "Scaling Value");
      EXPECT_EQ(dialog.Radio(0)->GetSelection(), 0);
      EXPECT_EQ(dialog.Text(0)->GetValue(), "1");
      dialog.SetText(0, "25");
      dialog.Press(DialogOk);
      EXPECT_TRUE(dialog.Dialog().IsModal()) << "refused: still open";
      dialog.SetText(0, "2");
      dialog.Press(DialogOk);
    });
    // Exactly one message box is expected: the refusal of 25.
    script.Message();
    abel->GraphFrame()->OnMenuCommand(kCmdData1DRescale);
    EXPECT_EQ(MessageTexts(script),
              std::vector<std::string>{"Scale Factor must be >= 0.1 and <= 10"});
    EXPECT_EQ(MessageTitles(script), std::vector<std::string>{"Invalid Value"});
  }
  // Factor 2 turns 101 samples into 202, and the first sample stays 0.
  EXPECT_EQ(abel->Data().Length(), 202);
  EXPECT_EQ(abel->Data()[0], 0.0);
  // The next call starts from the accepted factor; a total width of 50.
  {
    guitest::ModalScript script;
    script.Dialog([](guitest::DialogDriver& dialog) {
      // The dialog offers 2, the factor accepted last time.
      EXPECT_EQ(dialog.Text(0)->GetValue(), "2");
      // Radio 1 switches to a total width. The value 50.9 gives 50 samples, cut down rather than
      // rounded.
      graphtest::ClickRadio(dialog.Radio(0), 1);
      dialog.SetText(0, "50.9");
      dialog.Press(DialogOk);
    });
    abel->GraphFrame()->OnMenuCommand(kCmdData1DRescale);
  }
  EXPECT_EQ(abel->Data().Length(), 50);
}

TEST_F(ProjectionTest, SubstitutionOfInvalidValuesBySplineOrFixedValues) {
  ProjectionWindow* window =
      Open({0, 1, kNaN, 3, kInf, 5, -kInf, 7}, "i.pjn", Kind1DProjection);
  ASSERT_NE(window, nullptr);
  // Fixed values: "max" and "min" are the largest and smallest valid value.
  {
    guitest::ModalScript script;
    script.Dialog([](guitest::DialogDriver& dialog) {
      EXPECT_EQ(dialog.Dialog().GetTitle(), "Substitute Invalid Values");
      EXPECT_FALSE(dialog.Text(0)->IsEnabled()) << "spline mode at first";
      EXPECT_EQ(dialog.Text(0)->GetValue(), "max");
      // Radio 1 picks fixed values, and field 2 is given -1.
      graphtest::ClickRadio(dialog.Radio(0), 1);
      dialog.SetText(2, "-1");
      dialog.Press(DialogOk);
    });
    window->GraphFrame()->OnMenuCommand(kCmdData1DSubstituteInvalidValues);
  }
  // The NaN took the -1 of field 2, +infinity the largest valid value 7, and -infinity the
  // smallest valid value 0.
  ExpectSameValues(window->Data(), {0, 1, -1, 3, 7, 5, 0, 7});
  // The spline through the valid values fills the gaps on the line.
  window->Data()[2] = kNaN;
  window->Data()[4] = kNaN;
  window->Data()[6] = 6;
  {
    guitest::ModalScript script;
    script.Dialog([](guitest::DialogDriver& dialog) {
      EXPECT_EQ(dialog.Radio(0)->GetSelection(), 1) << "the mode of the last OK";
      EXPECT_EQ(dialog.Text(2)->GetValue(), "-1");
      graphtest::ClickRadio(dialog.Radio(0), 0);
      dialog.Press(DialogOk);
    });
    window->GraphFrame()->OnMenuCommand(kCmdData1DSubstituteInvalidValues);
  }
  ASSERT_EQ(window->Data().Length(), 8);
  // A spline through points on a line is that line, so the gaps fill with 2 and 4 within rounding.
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(window->Data()[i], i, 1e-12) << i;
}

TEST_F(ProjectionTest, ChangeFiletypeRenamesByTheExtension) {
  ProjectionWindow* window = Open(Bump(31), "x.pjn", Kind1DProjection);
  ASSERT_NE(window, nullptr);
  // Changing a binary .pjn file to the Abel integral kind swaps its extension to .abl.
  window->GraphFrame()->OnMenuCommand(kCmdType1DIntegralDataAbelTransform);
  EXPECT_EQ(window->Kind(), static_cast<std::uint32_t>(Kind1DAbelIntegral));
  EXPECT_EQ(window->GraphFrame()->GetTitle(), "Integral Abel:  x.abl");
  EXPECT_FALSE(window->IsNamed()) << "a later Save asks for a name";
  EXPECT_FALSE(window->IsSaved());
  EXPECT_EQ(PixelOf(graphtest::Render(window->Canvas()), 85, 100), wxColour(250, 215, 205));
  EXPECT_TRUE(TheMenuBar()->IsEnabled(kCmdAbelInversionFInterpolation));
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdAbelGetIntegralData));

  // An ASCII .dat file keeps its name when its kind changes.
  ProjectionWindow* kept = Open(Bump(31), "y.dat", Kind1DProjection, FileCode::Ascii);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GraphFrame()->GetTitle(), "Projection:  y.dat");
  kept->GraphFrame()->OnMenuCommand(kCmdType1DAbelReconstruction);
  EXPECT_EQ(kept->GraphFrame()->GetTitle(), "Abel Reconstruction:  y.dat");
}

TEST_F(ProjectionTest, SavingByExtensionAndReopening) {
  std::vector<double> values = Bump(21);
  // The -infinity at sample 3 must survive both file formats.
  values[3] = -kInf;
  ProjectionWindow* window = Open(values, "s.abr", Kind1DAbelReconstruction);
  ASSERT_NE(window, nullptr);
  // Sets the path and marks the window named, so Save writes at once without asking for a name.
  auto saveUnder = [&](const std::string& path) {
    window->SetFileName(path.c_str(), false);
    window->SetNamed(true);
    window->GraphFrame()->OnMenuCommand(kCmdFileSave);
  };
  // The tagged binary file of the window's kind, under any profile
  // extension.
  const std::string pjn = PathOf("s2.pjn");
  saveUnder(pjn);
  // The .pjn reads back with the reconstruction kind, so the extension does not decide the kind.
  auto* reopened = dynamic_cast<ProjectionWindow*>(OpenDataArrayDocument(pjn.c_str()));
  ASSERT_NE(reopened, nullptr);
  ExpectSameValues(reopened->Data(), values);
  EXPECT_EQ(reopened->Kind(), static_cast<std::uint32_t>(Kind1DAbelReconstruction));
  delete reopened;

  // "DAT" asks the format and writes tagged ASCII of the kind.
  const std::string dat = PathOf("s3.DAT");
  {
    guitest::ModalScript script;
    // The format prompt is answered with %.17g, enough digits for every double to read back equal.
    EnterText(script, "%.17g");
    saveUnder(dat);
  }
  reopened = dynamic_cast<ProjectionWindow*>(OpenDataArrayDocument(dat.c_str()));
  ASSERT_NE(reopened, nullptr);
  ExpectSameValues(reopened->Data(), values);
  EXPECT_EQ(reopened->Kind(), static_cast<std::uint32_t>(Kind1DAbelReconstruction));
  delete reopened;

  // "bin" is not a profile's file; "txt" neither.
  const struct {
    const char* name;
    const char* extension;
  } refused[] = {{"s4.bin", ".bin"}, {"s5.txt", ".txt"}};
  for (const auto& c : refused) {
    guitest::ModalScript script;
    // Each refused extension shows one error message naming it, and no file is written.
    script.Message();
    saveUnder(PathOf(c.name));
    const std::string text = std::string("An Error Occurred While Saving the File!\nThis kind of "
                                         "window cannot be written as a \"") +
                             c.extension + "\" file.";
    EXPECT_EQ(MessageTexts(script), std::vector<std::string>{text}) << c.name;
    EXPECT_FALSE(wxFileExists(PathOf(c.name)));
  }
}

TEST_F(ProjectionTest, SubtractionCompletesByClickingASecondWindow) {
  ProjectionWindow* source = Open({5, 6, 7, 8}, "a.pjn", Kind1DProjection);
  ProjectionWindow* other = Open({1, 1, 2, 3}, "b.pjn", Kind1DProjection);
  ProjectionWindow* shorter = Open({1, 2, 3}, "c.pjn", Kind1DProjection);
  ASSERT_TRUE(source && other && shorter);
  source->GraphFrame()->OnActivate(true);
  // Arming keeps the source pending, checks its menu item and shows a hint in the status line.
  source->GraphFrame()->OnMenuCommand(kCmdData1DSubtractDistribution);
  EXPECT_EQ(PendingSubtract1DSource, source);
  EXPECT_TRUE(IsMenuItemChecked(kCmdData1DSubtractDistribution));
  EXPECT_EQ(StatusField(0), "Click on 1D-Data to Subtract");

  // Another length: refused while hovering, a click does nothing.
  Mouse(shorter->Canvas(), wxEVT_MOTION, 81, 100);
  EXPECT_EQ(StatusField(0), "Cannot Subtract this 1D-Data because of Different Size");
  Mouse(shorter->Canvas(), wxEVT_LEFT_DOWN, 81, 100);
  Mouse(shorter->Canvas(), wxEVT_LEFT_UP, 81, 100);
  EXPECT_EQ(PendingSubtract1DSource, source);
  EXPECT_EQ(Profiles().size(), 3u);

  Mouse(other->Canvas(), wxEVT_MOTION, 81, 100);
  EXPECT_EQ(StatusField(0), "Left Click on 1D-Data to Subtract");
  // A press on a window of the same length completes the subtraction at once. The new window holds
  // {5-1, 6-1, 7-2, 8-3} = {4, 5, 5, 5}, and the mode is disarmed.
  Mouse(other->Canvas(), wxEVT_LEFT_DOWN, 81, 100);
  EXPECT_EQ(PendingSubtract1DSource, nullptr);
  EXPECT_FALSE(other->Canvas()->HasCapture());
  const std::vector<ProjectionWindow*> windows = Profiles();
  ASSERT_EQ(windows.size(), 4u);
  ExpectSameValues(windows[3]->Data(), {4, 5, 5, 5});
  EXPECT_EQ(std::string(windows[3]->FileName()).rfind(Folder() + "/Noname", 0), 0u);
  ExpectSameValues(source->Data(), {5, 6, 7, 8});
  ExpectSameValues(other->Data(), {1, 1, 2, 3});

  // Closing the armed window disarms the mode.
  source->GraphFrame()->OnMenuCommand(kCmdData1DSubtractDistribution);
  ASSERT_EQ(PendingSubtract1DSource, source);
  // Closing may finish later, so the event loop is pumped until the pending source is cleared.
  source->GraphFrame()->OnMenuCommand(kCmdFileClose);
  EXPECT_TRUE(PumpUntil([&] { return PendingSubtract1DSource == nullptr; }));
  Mouse(other->Canvas(), wxEVT_LEFT_DOWN, 81, 100);
  Mouse(other->Canvas(), wxEVT_LEFT_UP, 81, 100);
  EXPECT_EQ(Profiles().size(), 3u);
}

TEST_F(ProjectionTest, AWaitingWindowTakesTheDataOfTheClickedProfile) {
  // A CurveCollector that records each added curve and name. Its FinishAdding clears
  // PendingTomoInputTarget itself.
  struct Collector : CurveCollector {
    void AddCurve(const DoubleArray& data, const char* name) override {
      curves.push_back(graphtest::ValuesOf(data));
      names.emplace_back(name);
    }
    void FinishAdding() override {
      ++finished;
      PendingTomoInputTarget = nullptr;
    }
    std::vector<std::vector<double>> curves;
    std::vector<std::string> names;
    int finished = 0;
  } collector;
  ProjectionWindow* window = Open({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "t.pjn", Kind1DProjection);
  ASSERT_NE(window, nullptr);
  PendingTomoInputTarget = &collector;
  Mouse(window->Canvas(), wxEVT_MOTION, 85, 100);
  EXPECT_EQ(StatusField(0), "Left Click to Add 1D-Data to Other Window(s)");
  // One left press sends the 11 values under the window's file name, then calls FinishAdding once.
  Mouse(window->Canvas(), wxEVT_LEFT_DOWN, 85, 100);
  ASSERT_EQ(collector.curves.size(), 1u);
  EXPECT_EQ(collector.curves[0].size(), 11u);
  EXPECT_EQ(collector.names[0], window->FileName());
  EXPECT_EQ(collector.finished, 1);
  // The click leaves the markers at their defaults.
  ExpectMarkers(window, 0, 5, 10);
  EXPECT_FALSE(window->Canvas()->HasCapture());
}

TEST_F(ProjectionTest, AbelCommandsReachTheRegisteredMethodWithTheMarkers) {
  int calls = 0;
  // The handler sees the frame's current markers when the command reaches it.
  RegisterProjectionCommand(kCmdAbelInversionFInterpolation, [&](ProjectionFrame& frame, int id) {
    ++calls;
    EXPECT_EQ(id, kCmdAbelInversionFInterpolation);
    EXPECT_EQ(frame.Left(), 5);
    EXPECT_EQ(frame.Centre(), 25);
    EXPECT_EQ(frame.Right(), 50);
  });
  ProjectionWindow* abel = Open(Bump(51), "r.abl", Kind1DAbelIntegral);
  ASSERT_NE(abel, nullptr);
  // On 51 Abel samples the defaults are 0, 25 and 50; L = 5 moves only L.
  Type(abel, 0, "5");
  abel->GraphFrame()->OnMenuCommand(kCmdAbelInversionFInterpolation);
  EXPECT_EQ(calls, 1);
  // Registering null removes the handler, so a second command does not call it.
  RegisterProjectionCommand(kCmdAbelInversionFInterpolation, nullptr);
  abel->GraphFrame()->OnMenuCommand(kCmdAbelInversionFInterpolation);
  EXPECT_EQ(calls, 1);
}

TEST_F(ProjectionTest, NewOneDimensionalDataAsksTheLength) {
  // Entries collects the prompts and defaults shown by the text entries.
  Entries entries;
  {
    guitest::ModalScript script;
    // A length of 0 is refused with one error message, and no window opens.
    EnterText(script, "0", &entries);
    script.Message();
    MainFrameOrNull()->OnMenuCommand(kCmdNew1DIntegralDataAbelTransform);
    EXPECT_EQ(MessageTexts(script),
              std::vector<std::string>{"Invalid Number of Data Points Entered!"});
    EXPECT_EQ(MessageTitles(script), std::vector<std::string>{"Error in New 1D-Data Window"});
  }
  EXPECT_EQ(entries.defaults[0], "512");
  EXPECT_TRUE(Profiles().empty());

  {
    guitest::ModalScript script;
    EnterText(script, "64", &entries);
    MainFrameOrNull()->OnMenuCommand(kCmdNew1DIntegralDataAbelTransform);
    EXPECT_EQ(script.Seen().at(0).title, "Number of Data Points");
  }
  EXPECT_EQ(entries.prompts.back(), "Please Enter the Number n of Data Points  (1 <= n)");
  EXPECT_EQ(entries.defaults.back(), "512") << "a refused entry is not remembered";
  const std::vector<ProjectionWindow*> windows = Profiles();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->Kind(), static_cast<std::uint32_t>(Kind1DAbelIntegral));
  // The new window holds 64 zeros of the Abel integral kind, under a Noname .abl path in the test
  // folder, and counts as named and saved.
  ExpectSameValues(windows[0]->Data(), std::vector<double>(64, 0.0));
  EXPECT_EQ(std::string(windows[0]->FileName()).rfind(Folder() + "/Noname", 0), 0u);
  EXPECT_EQ(GetExtension(windows[0]->FileName()).CStr(), std::string("abl"));
  EXPECT_TRUE(windows[0]->IsNamed());
  EXPECT_TRUE(windows[0]->IsSaved());

  {
    guitest::ModalScript script;
    // The third prompt offers 64, the length accepted last, and this command adds no window.
    EnterText(script, "3", &entries, true);
    MainFrameOrNull()->OnMenuCommand(kCmdNew1DIntegralDataTomography);
  }
  EXPECT_EQ(entries.defaults.back(), "64");
  EXPECT_EQ(Profiles().size(), 1u);
}

TEST_F(ProjectionTest, AFileWithoutOneDimensionalDataIsRefused) {
  const std::string path = PathOf("bad.pjn");
  testfiles::WriteText(path, "pj 10\n");  // the tag, a header, no values
  guitest::ModalScript script;
  script.Message();
  // A tagged file without values is refused: the call returns null and shows one message titled
  // with the path.
  EXPECT_EQ(OpenDataArrayDocument(path.c_str()), nullptr);
  EXPECT_EQ(MessageTexts(script), std::vector<std::string>{"Invalid 1D-Data File Encountered"});
  EXPECT_EQ(MessageTitles(script), std::vector<std::string>{path});
}

}  // namespace
