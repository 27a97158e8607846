// The 2D Data submenu and the two tilt commands of the Phase menu in the
// running program: constants added and multiplied with their remembered
// texts, invalid values substituted by fixed values and by neighbourhoods,
// integer resizing with the mask, and tilts removed through three pixels
// or fitted to the masked ones, with every refusal the user sees. The
// numbers are worked out by hand on planes and small fields.
#include <gtest/gtest.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "wxkit/DialogBox.h"
#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "forms/Data2DDialogs.h"
#include "forms/PointDialogs.h"
#include "support/FieldBuilders.h"
#include "windows/BitmapCanvas.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/DataCommandTestSupport.h"

namespace {

using fieldtest::Grid;
using guitest::DialogDriver;
using guitest::ModalScript;
using guitest::Shown;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The entry box: its prompt, title and start text checked, the text typed,
// OK (or Cancel for an empty text).
std::function<void(DialogDriver&)> Entry(const std::string& prompt, const std::string& title,
                                         const std::string& start, const std::string& text) {
  return [=](DialogDriver& d) {
    EXPECT_TRUE(ShowsPrompt(d, prompt)) << prompt;
    EXPECT_EQ(d.Dialog().GetTitle().utf8_str().data(), title);
    EXPECT_EQ(d.Text(0)->GetValue().utf8_str().data(), start);
    if (text.empty()) {
      d.Press(DialogCancel);
      return;
    }
    d.SetText(0, text);
    d.Press(DialogOk);
  };
}

// The three pixels of the tilt dialog: the proposed ones checked, the given
// ones typed (none: OK on the proposal).
std::function<void(DialogDriver&)> ThreePoints(std::vector<std::string> proposed,
                                               std::vector<std::string> typed = {}) {
  return [=](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Three Point Selection");
    for (int i = 0; i < 6 && !proposed.empty(); ++i)
      EXPECT_EQ(d.Text(i)->GetValue().utf8_str().data(), proposed[i]) << i;
    for (int i = 0; i < static_cast<int>(typed.size()); ++i) d.SetText(i, typed[i]);
    d.Press(DialogOk);
  };
}

// The substitution dialog in the mode given; texts by label.
std::function<void(DialogDriver&)> Substitution(
    int mode, std::vector<std::pair<std::string, std::string>> texts = {}) {
  return [=](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Substitute Invalid Values");
    guitest::Select(guitest::Named<wxRadioBox>(d, "Substitution Mode"), mode);
    for (const auto& [label, text] : texts) guitest::Type(d, label, text);
    d.Press(DialogOk);
  };
}

// The resize dialog: enlarge (0) or shrink (1) by the factors.
std::function<void(DialogDriver&)> Factors(int mode, int fx, int fy) {
  return [=](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Resize 2D Data");
    guitest::Select(guitest::Named<wxRadioBox>(d, "Resize Mode"), mode);
    guitest::Select(guitest::Named<wxRadioBox>(d, "Horizontal Factor"), fx - 1);
    guitest::Select(guitest::Named<wxRadioBox>(d, "Vertical Factor"), fy - 1);
    d.Press(DialogOk);
  };
}

// Values compared bit for bit (NaN equal to NaN).
void ExpectValues(const DoubleField& field, const Grid& expected, double tolerance = 0.0) {
  ASSERT_TRUE(field.IsOk());
  ASSERT_EQ(field.Height(), static_cast<int>(expected.size()));
  ASSERT_EQ(field.Width(), static_cast<int>(expected[0].size()));
  for (int y = 0; y < field.Height(); ++y)
    for (int x = 0; x < field.Width(); ++x) {
      const double want = expected[y][x];
      if (std::isnan(want))
        EXPECT_TRUE(std::isnan(field[y][x])) << x << "," << y;
      else if (tolerance == 0.0)
        EXPECT_EQ(field[y][x], want) << x << "," << y;
      else
        EXPECT_NEAR(field[y][x], want, tolerance) << x << "," << y;
    }
}

class Arithmetic2DCommandsTest : public guitest::DataCommandTest {
 protected:
  void SetUp() override {
    DataCommandTest::SetUp();
    RIV = Substitution2DRecord();
    Resize2DEntries = Resize2DRecord();
    ThreePointEntries = ThreePointRecord();
  }

  static void MaskPixels(DataBitmapWindow* window, const fieldtest::Positions& pixels) {
    for (const auto& [x, y] : pixels) ASSERT_TRUE(window->DisplayPicture().MaskPixel(x, y));
  }
};

// --- Constants --------------------------------------------------------------------------------

TEST_F(Arithmetic2DCommandsTest, ConstantsAreAddedAndMultipliedWithTheirOwnRememberedTexts) {
  DataBitmapWindow* window = OpenData("d.dat", fieldtest::FromRows({{1, 2, 3}, {4, 5, 6}}));
  ASSERT_NE(window, nullptr);
  const std::string title = Title(window);
  std::string addStart, multiplyStart;
  {
    // The texts of earlier calls in this run are not known here: read them.
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      addStart = d.Text(0)->GetValue().utf8_str().data();
      d.Press(DialogCancel);
    });
    script.Dialog([&](DialogDriver& d) {
      multiplyStart = d.Text(0)->GetValue().utf8_str().data();
      d.Press(DialogCancel);
    });
    EXPECT_EQ(RunForNewWindow(window, kCmdData2DAddConstant), nullptr) << "Cancel opens nothing";
    EXPECT_EQ(RunForNewWindow(window, kCmdData2DMultiplyByConstant), nullptr);
  }

  // kCmdPref2DDataCreateNewWindow on: a new window; the source keeps its values.
  DataBitmapWindow* sum = nullptr;
  {
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      guitest::Screenshot("add-constant");
      Entry("Enter a Constant to Add", title, addStart, "2.5")(d);
    });
    sum = RunForNewWindow(window, kCmdData2DAddConstant);
  }
  ASSERT_NE(sum, nullptr);
  ExpectValues(sum->Data(), {{3.5, 4.5, 5.5}, {6.5, 7.5, 8.5}});
  ExpectValues(window->Data(), {{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(Title(sum).rfind("2D-Data:  Noname", 0), 0u) << Title(sum);

  // The factor's box keeps its own text, apart from the constant's.
  DataBitmapWindow* product = nullptr;
  {
    ModalScript script;
    script.Dialog(Entry("Enter a Factor to Multiply", title, multiplyStart, "-2"));
    product = RunForNewWindow(window, kCmdData2DMultiplyByConstant);
  }
  ASSERT_NE(product, nullptr);
  ASSERT_NE(product, sum);
  ExpectValues(product->Data(), {{-2, -4, -6}, {-8, -10, -12}});

  // kCmdPref2DDataCreateNewWindow off, MAX: the area's maximum is added in place; the next call
  // proposes the text as typed.
  SetPreference(kCmdPref2DDataCreateNewWindow, false);
  {
    ModalScript script;
    script.Dialog(Entry("Enter a Constant to Add", title, "2.5", "MAX"));
    script.Dialog(Entry("Enter a Constant to Add", title, "MAX", ""));
    EXPECT_EQ(RunForNewWindow(window, kCmdData2DAddConstant), nullptr);
    EXPECT_EQ(RunForNewWindow(window, kCmdData2DAddConstant), nullptr);
  }
  ExpectValues(window->Data(), {{7, 8, 9}, {10, 11, 12}});
  EXPECT_FALSE(window->IsSaved());
  EXPECT_EQ(Title(window), title);

  // A text that is no valid number: reported, and the data stay.
  window->SetSaved(true);
  SetPreference(kCmdPref2DDataCreateNewWindow, true);
  {
    ModalScript script;
    script.Dialog(Entry("Enter a Factor to Multiply", title, "-2", "nan"));
    script.Message();
    EXPECT_EQ(RunForNewWindow(window, kCmdData2DMultiplyByConstant), nullptr)
        << "a refused factor opens nothing";
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].title, "Floating Point Error");
  }
  ExpectValues(window->Data(), {{7, 8, 9}, {10, 11, 12}});
}

// A text read as no valid value (NaN, an infinity, a number beyond every
// double) is reported, and the operation refuses it: the data stay, in
// place as in a new window, and no window opens. (In place the refused
// field goes back to its window as any result in place does, which marks
// the window changed, for NAN as for the others.)
TEST_F(Arithmetic2DCommandsTest, AConstantThatIsNoValidValueChangesNothing) {
  const Grid values = {{1, 2, 3}, {4, kNaN, 6}};
  DataBitmapWindow* window = OpenData("d.dat", fieldtest::FromRows(values));
  ASSERT_NE(window, nullptr);
  window->SetSaved(true);
  const int windows = guitest::OpenWindowCount();
  for (const bool newWindow : {true, false}) {
    SetPreference(kCmdPref2DDataCreateNewWindow, newWindow);
    for (const int id : {kCmdData2DAddConstant, kCmdData2DMultiplyByConstant})
      for (const char* text : {"NAN", "INF", "-INF", "1e999"}) {
        SCOPED_TRACE(testing::Message() << (newWindow ? "new window, " : "in place, ") << id
                                        << " " << text);
        ModalScript script;
        script.Dialog([text](DialogDriver& d) {
          d.SetText(0, text);
          d.Press(DialogOk);
        });
        script.Message();
        EXPECT_EQ(RunForNewWindow(window, id), nullptr);
        ASSERT_EQ(script.Messages().size(), 1u);
        EXPECT_EQ(script.Messages()[0].title, "Floating Point Error");
        ExpectValues(window->Data(), values);
        if (newWindow) {
          EXPECT_TRUE(window->IsSaved());
        }
        EXPECT_EQ(guitest::OpenWindowCount(), windows);
      }
  }
}

TEST_F(Arithmetic2DCommandsTest, ASelectedAreaTakesTheConstantAlone) {
  SetPreference(kCmdPrefDataOperationsInSelectedArea, true);
  SetPreference(kCmdPref2DDataCreateNewWindow, false);
  DataBitmapWindow* window = OpenData("d.dat", fieldtest::FromRows({{1, 2, 3}, {4, 5, 6}}));
  ASSERT_NE(window, nullptr);
  window->Canvas()->ChangeSelection([](SelectionModel& s) { return s.SetRectangle(1, 0, 2, 1); });
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "2D Data Operation");
    guitest::Select(d.Radio(0), 0);
    d.Press(DialogOk);
  });
  script.Dialog([](DialogDriver& d) {
    d.SetText(0, "10");
    d.Press(DialogOk);
  });
  RunIn(window, kCmdData2DMultiplyByConstant);
  ExpectValues(window->Data(), {{1, 20, 30}, {4, 50, 60}});
}

// --- Invalid values ---------------------------------------------------------------------------

TEST_F(Arithmetic2DCommandsTest, InvalidValuesAreSubstitutedByFixedValuesOrTheirNeighbourhood) {
  DataBitmapWindow* window =
      OpenData("d.dat", fieldtest::FromRows({{1, kInf, 3}, {-kInf, kNaN, 6}}));
  ASSERT_NE(window, nullptr);
  // The fixed values as the dialog starts: "max", "min" and "0", the
  // markers standing for the extremes of the valid values.
  DataBitmapWindow* fixed = nullptr;
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      guitest::Screenshot("substitute-invalid-values");
      Substitution(SubstituteByFixedValues)(d);
    });
    fixed = RunForNewWindow(window, kCmdData2DSubstituteInvalidValues);
  }
  ASSERT_NE(fixed, nullptr);
  ExpectValues(fixed->Data(), {{1, 6, 3}, {1, 0, 6}});
  {
    ModalScript script;
    script.Dialog(Substitution(SubstituteByFixedValues, {{"Substitution for  \"+Infinity\"   ", "10"},
                                                         {"Substitution for  \"-Infinity\"   ", "-10"},
                                                         {"Substitution for  \"Not a Number\"", "0.5"}}));
    fixed = RunForNewWindow(window, kCmdData2DSubstituteInvalidValues);
  }
  ASSERT_NE(fixed, nullptr);
  ExpectValues(fixed->Data(), {{1, 10, 3}, {-10, 0.5, 6}});

  // The plane z = x + 10 y with holes at (1, 1) and (2, 2), each the
  // other's neighbour: (1, 1) has seven valid neighbours 0 1 2 10 12 20 21,
  // their mean 66/7 and median 10; (2, 2) has 12 13 21 23 31 32 33, their
  // mean 165/7 and median 23. The pixels on the border, whose
  // neighbourhood leaves the field, are not filtered.
  Grid plane(5, std::vector<double>(5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) plane[y][x] = x + 10.0 * y;
  plane[1][1] = kNaN;
  plane[2][2] = kNaN;
  DataBitmapWindow* holes = OpenData("h.dat", fieldtest::FromRows(plane));
  ASSERT_NE(holes, nullptr);
  const std::string minimum = "Minimum Number of Valid Neighbours ";
  const struct {
    int mode;
    double at11, at22;
  } neighbourhoods[] = {{SubstituteByMean, 66.0 / 7.0, 165.0 / 7.0}, {SubstituteByMedian, 10, 23}};
  for (const auto& n : neighbourhoods) {
    SCOPED_TRACE(n.mode);
    DataBitmapWindow* filled = nullptr;
    {
      ModalScript script;
      script.Dialog(Substitution(n.mode, {{minimum, "7"}}));
      filled = RunForNewWindow(holes, kCmdData2DSubstituteInvalidValues);
    }
    ASSERT_NE(filled, nullptr);
    Grid expected = plane;
    expected[1][1] = n.at11;
    expected[2][2] = n.at22;
    ExpectValues(filled->Data(), expected, 1e-12);
  }
  // Eight valid neighbours asked for: neither hole has them.
  {
    ModalScript script;
    script.Dialog(Substitution(SubstituteByMean, {{minimum, "8"}}));
    DataBitmapWindow* unfilled = RunForNewWindow(holes, kCmdData2DSubstituteInvalidValues);
    ASSERT_NE(unfilled, nullptr);
    ExpectValues(unfilled->Data(), plane);
  }
  ExpectValues(holes->Data(), plane);
}

TEST_F(Arithmetic2DCommandsTest, ANeighbourhoodThatFailsLeavesTheWindowAsItWas) {
  // A 2 x 2 field holds no 3 x 3 neighbourhood: the mean refuses it.
  DataBitmapWindow* window = OpenData("d.dat", fieldtest::FromRows({{1, kNaN}, {3, 4}}));
  ASSERT_NE(window, nullptr);
  for (bool newWindow : {true, false}) {
    SCOPED_TRACE(newWindow);
    SetPreference(kCmdPref2DDataCreateNewWindow, newWindow);
    ModalScript script;
    script.Dialog(Substitution(SubstituteByMean, {{"Minimum Number of Valid Neighbours ", "1"}}));
    EXPECT_EQ(RunForNewWindow(window, kCmdData2DSubstituteInvalidValues), nullptr);
    EXPECT_TRUE(script.Messages().empty());
    ExpectValues(window->Data(), {{1, kNaN}, {3, 4}});
    EXPECT_TRUE(window->IsSaved());
  }
  const std::string protocol = guitest::ProtocolContents();
  EXPECT_NE(protocol.find("\n Input Check Error"), std::string::npos);
  EXPECT_NE(protocol.find("\n Mean Field Creation error"), std::string::npos);
}

// --- Resize ----------------------------------------------------------------------------------

TEST_F(Arithmetic2DCommandsTest, ResizeTakesTheMaskAlongAndRefitsTheWindowInPlace) {
  // v = x + 10 y on 5 x 5; shrunk by 2 x 2: the plain means of the four
  // whole blocks (the last row and column are dropped).
  Grid v(5, std::vector<double>(5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) v[y][x] = x + 10.0 * y;
  SetPreference(kCmdPref2DDataCreateNewWindow, false);
  DataBitmapWindow* window = OpenData("d.dat", fieldtest::FromRows(v));
  ASSERT_NE(window, nullptr);
  // The block at (0, 0) wholly masked, the block at (2, 0) half.
  MaskPixels(window, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {3, 0}});
  {
    ModalScript script;
    script.Dialog(Factors(1, 2, 2));
    EXPECT_EQ(RunForNewWindow(window, kCmdData2DResize), nullptr);
  }
  ExpectValues(window->Data(), {{5.5, 7.5}, {25.5, 27.5}});
  EXPECT_EQ(window->Width(), 2);
  EXPECT_EQ(window->Height(), 2);
  EXPECT_EQ(guitest::MaskedPixels(window->DisplayPicture()), (guitest::Pixels{{0, 0}}));
  EXPECT_FALSE(window->IsSaved());

  // Enlarged 2 x 1 in a new window: every value and masked pixel repeated.
  SetPreference(kCmdPref2DDataCreateNewWindow, true);
  DataBitmapWindow* wider = nullptr;
  {
    ModalScript script;
    script.Dialog(Factors(0, 2, 1));
    wider = RunForNewWindow(window, kCmdData2DResize);
  }
  ASSERT_NE(wider, nullptr);
  ExpectValues(wider->Data(), {{5.5, 5.5, 7.5, 7.5}, {25.5, 25.5, 27.5, 27.5}});
  EXPECT_EQ(guitest::MaskedPixels(wider->DisplayPicture()), (guitest::Pixels{{0, 0}, {1, 0}}));
  EXPECT_EQ(window->Width(), 2);
}

// --- Tilts ------------------------------------------------------------------------------------

TEST_F(Arithmetic2DCommandsTest, TheTiltThroughThreePixelsComesFromTheLastCrosshairs) {
  // The plane 2 + 3x - y with one pixel off it: (4, 3) holds 100.
  Grid v(4, std::vector<double>(5));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) v[y][x] = 2.0 + 3.0 * x - y;
  v[3][4] = 100.0;
  DataBitmapWindow* window = OpenData("d.dat", fieldtest::FromRows(v));
  ASSERT_NE(window, nullptr);
  // Three crosshairs, placed in this order: proposed newest first.
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawCrosshairs);
  auto* canvas = static_cast<DataBitmapCanvas*>(window->Canvas());
  for (const auto& [x, y] : fieldtest::Positions{{0, 3}, {4, 0}, {0, 0}}) {
    guitest::Mouse(canvas, wxEVT_LEFT_DOWN, x, y);
    guitest::Mouse(canvas, wxEVT_LEFT_UP, x, y);
  }
  DataBitmapWindow* flat = nullptr;
  {
    ModalScript script;
    script.Dialog(ThreePoints({"0", "0", "4", "0", "0", "3"}));
    flat = RunForNewWindow(window, kCmdData2DRemoveLinearTilt);
  }
  ASSERT_NE(flat, nullptr);
  Grid expected(4, std::vector<double>(5, 0.0));
  expected[3][4] = 100.0 - (2.0 + 12.0 - 3.0);
  ExpectValues(flat->Data(), expected, 1e-12);

  // Three pixels on one line: the dialog refuses them and asks again.
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      const char* entries[] = {"0", "0", "1", "1", "2", "2"};
      for (int i = 0; i < 6; ++i) d.SetText(i, entries[i]);
      d.Press(DialogOk);
      d.Press(DialogCancel);
    });
    script.Message();
    EXPECT_EQ(RunForNewWindow(window, kCmdData2DRemoveLinearTilt), nullptr);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "The 3 Selected Points to not Determine a Plane");
  }
}

TEST_F(Arithmetic2DCommandsTest, ThePhaseMenuRemovesTheTiltOfPhaseAndAnInvalidPixelGivesNothing) {
  Grid v(3, std::vector<double>(4));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) v[y][x] = 0.5 * x + 0.25 * y + 1.0;
  v[2][3] = kNaN;
  DataBitmapWindow* window = OpenData("p.pha", fieldtest::FromRows(v, Kind2DPhase));
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->Kind(), WindowKind::Phase);
  // Without crosshair mode the dialog proposes the points it remembers.
  ThreePointEntries.x[0] = 1;
  ThreePointEntries.y[1] = 2;
  ThreePointEntries.x[2] = 3;
  DataBitmapWindow* flat = nullptr;
  {
    ModalScript script;
    script.Dialog(ThreePoints({"1", "0", "0", "2", "3", "0"}));
    flat = RunForNewWindow(window, kCmdPhaseRemoveLinearPhaseShift);
  }
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->Kind(), WindowKind::Phase);
  Grid zero(3, std::vector<double>(4, 0.0));
  zero[2][3] = kNaN;
  ExpectValues(flat->Data(), zero, 1e-12);

  // A point on the invalid pixel: no plane, no window, no message.
  const size_t windows = guitest::OpenWindowCount();
  {
    ModalScript script;
    script.Dialog(ThreePoints({}, {"0", "0", "3", "2", "3", "0"}));
    EXPECT_EQ(RunForNewWindow(window, kCmdPhaseRemoveLinearPhaseShift), nullptr);
    EXPECT_TRUE(script.Messages().empty());
  }
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
}

TEST_F(Arithmetic2DCommandsTest, TheFittedTiltNamesWhyNoPlaneFits) {
  // The plane 2 + 3x - y on 5 x 4 with an invalid pixel at (4, 0).
  Grid v(4, std::vector<double>(5));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) v[y][x] = 2.0 + 3.0 * x - y;
  v[0][4] = kNaN;
  const struct {
    fieldtest::Positions masked;
    const char* text;
  } cases[] = {
      {{}, "Less than three pixels masked."},
      {{{0, 0}, {1, 1}}, "Less than three pixels masked."},
      {{{0, 0}, {1, 1}, {4, 0}}, "Less than three valid pixels masked."},
      {{{0, 2}, {1, 2}, {3, 2}}, "The three masked pixels are on a line."},
      {{{0, 2}, {1, 2}, {3, 2}, {4, 0}}, "The three masked pixels are on a line."},
  };
  for (int id : {kCmdData2DRemoveFittedLinearTilt, kCmdPhaseRemoveFittedLinearPhaseShift}) {
    DataBitmapWindow* window =
        OpenData(id == kCmdData2DRemoveFittedLinearTilt ? "d.dat" : "p.pha",
                 fieldtest::FromRows(
                     v, id == kCmdData2DRemoveFittedLinearTilt ? Kind2DGeneral : Kind2DPhase));
    ASSERT_NE(window, nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << id << " " << c.masked.size() << " " << c.text);
      window->DisplayPicture() = window->DisplayOfData(window->Data(), MappingLinear);
      MaskPixels(window, c.masked);
      const size_t windows = guitest::OpenWindowCount();
      ModalScript script;
      script.Message();
      RunIn(window, id);
      ASSERT_EQ(script.Messages().size(), 1u);
      const Shown shown = script.Messages()[0];
      EXPECT_EQ(shown.text, c.text);
      EXPECT_EQ(shown.title, "Error in Remove Fitted Ramp");
      EXPECT_EQ(shown.type, MessageError);
      EXPECT_EQ(shown.parent, MainFrameOrNull()) << "no parent: over the main frame";
      EXPECT_EQ(guitest::OpenWindowCount(), windows);
    }
  }
}

TEST_F(Arithmetic2DCommandsTest, TheFittedTiltFitsEveryMaskedPixelAndChangesOnlyTheArea) {
  // The plane 2 + 3x - y with a bump of 7 at (3, 1), outside the mask.
  Grid v(4, std::vector<double>(5));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) v[y][x] = 2.0 + 3.0 * x - y;
  v[1][3] += 7.0;
  SetPreference(kCmdPref2DDataCreateNewWindow, false);
  SetPreference(kCmdPrefDataOperationsInSelectedArea, true);
  DataBitmapWindow* window = OpenData("d.dat", fieldtest::FromRows(v));
  ASSERT_NE(window, nullptr);
  // Four masked pixels, two of them outside the area (columns 2 to 4).
  MaskPixels(window, {{0, 0}, {0, 3}, {4, 3}, {4, 0}});
  window->Canvas()->ChangeSelection([](SelectionModel& s) { return s.SetRectangle(2, 0, 4, 3); });
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      guitest::Select(d.Radio(0), 0);
      d.Press(DialogOk);
    });
    RunIn(window, kCmdData2DRemoveFittedLinearTilt);
    EXPECT_TRUE(script.Messages().empty());
  }
  Grid expected = v;
  for (int y = 0; y < 4; ++y)
    for (int x = 2; x < 5; ++x) expected[y][x] = 0.0;
  expected[1][3] = 7.0;
  ExpectValues(window->Data(), expected, 1e-12);
  EXPECT_NE(guitest::ProtocolContents().find("\nPlanar Regression from 4 Points: Z =  2 + 3 X + -1 Y"),
            std::string::npos)
      << guitest::ProtocolContents();
  EXPECT_EQ(guitest::MaskedPixels(window->DisplayPicture()).size(), 4u) << "the mask stays";
}

// --- Windows the commands refuse ---------------------------------------------------------------

TEST_F(Arithmetic2DCommandsTest, FrequencyDataIgnoreEveryCommand) {
  DataBitmapWindow* image = OpenImage("a.img", fieldtest::Ramp(8, 4));
  ASSERT_NE(image, nullptr);
  RunIn(image, kCmdFftForward);
  DataBitmapWindow* spectrum = ActiveDataWindow();
  ASSERT_EQ(spectrum->Kind(), WindowKind::Frequency);
  const size_t windows = guitest::OpenWindowCount();
  const bool saved = spectrum->IsSaved();
  for (int id : {kCmdData2DAddConstant, kCmdData2DMultiplyByConstant,
                 kCmdData2DSubstituteInvalidValues, kCmdData2DModulus, kCmdData2DShiftMinimumTo0,
                 kCmdData2DShiftMaximumTo0, kCmdData2DShiftAverageTo0, kCmdData2DResize,
                 kCmdData2DRemoveLinearTilt, kCmdData2DRemoveFittedLinearTilt,
                 kCmdPhaseRemoveLinearPhaseShift, kCmdPhaseRemoveFittedLinearPhaseShift}) {
    SCOPED_TRACE(id);
    ModalScript script;
    RunIn(spectrum, id);
    CommandOutcome outcome(*spectrum);
    RunFamilyCommand(*FindCommand(id), outcome);
    EXPECT_FALSE(outcome.data.IsOk());
    EXPECT_TRUE(script.Seen().empty());
  }
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
  EXPECT_EQ(spectrum->IsSaved(), saved);
}

}  // namespace
