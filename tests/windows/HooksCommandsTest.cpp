// The spectral-line (Hooks) commands in the running program: a Hooks window
// opened on an image with straight lines or from a ".hlc" file, its nodes
// dragged with the mouse and typed into its panel, saved and closed again
// (the image window gets its picture back); the Sellmeier fits of a row and
// of a rectangle of synthetic phase data whose line strengths are known,
// and the refusals with their texts.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "forms/SpectralLineDialogs.h"
#include "recon/Hooks.h"
#include "recon/HooksFit.h"
#include "recon/HooksTestModel.h"
#include "support/FieldBuilders.h"
#include "windows/ChildFrame.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"
#include "windows/HooksWindow.h"
#include "windows/MultiLineWindow.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;

// Returns the field's current text as UTF-8.
std::string Value(const wxTextCtrl* field) { return std::string(field->GetValue().utf8_str()); }

template <class T>
T* ActiveDocumentOf() {
  // Returns null when the active frame is not a ChildFrame or its owner is not a T. The tests use
  // this to find the window a command has just opened.
  auto* frame = dynamic_cast<ChildFrame*>(ActiveChildFrame());
  return frame ? dynamic_cast<T*>(frame->Owner()) : nullptr;
}

// Answers the line-centre dialog with the number of lines and nodes.
std::function<void(DialogDriver&)> LinesAndNodes(int lines, const char* nodes) {
  // Radio entry i stands for i + 1 lines, so 3 lines selects entry 2. The node count is typed as
  // text into field 0.
  return [=](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Determine Line Center");
    guitest::Select(d.Radio(0), lines - 1);
    d.SetText(0, nodes);
    d.Press(DialogOk);
  };
}

// Answers the Sellmeier dialog with the file, the offsets and the degrees.
std::function<void(DialogDriver&)> SellmeierInput(const std::string& file, int ox, int oy,
                                                  std::vector<bool> degrees) {
  // degrees must hold at least three entries, one for each degree checkbox. The other inputs are
  // found by their field labels.
  return [=](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Sellmeier Input");
    for (int k = 0; k < 3; ++k) guitest::Click(d.Check(k), degrees[k]);
    guitest::Type(d, "Offset X", std::to_string(ox));
    guitest::Type(d, "Offset Y", std::to_string(oy));
    guitest::Type(d, "Hooks Line Center File", file);
    d.Press(DialogOk);
  };
}

// The numbers after every "key" in the text, in order.
std::vector<double> NumbersAfter(const std::string& text, const std::string& key) {
  std::vector<double> numbers;
  // The search resumes one character after each match, so it finds every occurrence of key. strtod
  // reads the number that starts right after key; with key "] = (", the text "a] = (1.5 b] = (2"
  // gives {1.5, 2}.
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
    numbers.push_back(std::strtod(text.c_str() + at + key.size(), nullptr));
  return numbers;
}

class HooksCommandsTest : public guitest::DataCommandTest {
 protected:
  void SetUp() override {
    // The shared line-centre and Sellmeier dialog records are replaced with fresh ones after the
    // base SetUp, so values typed in one test never become the starting values of the next.
    DataCommandTest::SetUp();
    LineCenterValues = LineCenterRecord();
    SellmeierInputValues = SellmeierInputRecord();
  }
  DataBitmapWindow* OpenRamp(const char* name, int width, int height) {
    ByteField image(width, height, false);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image[y][x] = static_cast<unsigned char>((x + 2 * y) % 200);
    return OpenImage(name, image);
  }
  HooksWindow* Determine(DataBitmapWindow* window, int lines, const char* nodes) {
    // The script is queued before the command runs, so the modal line-centre dialog finds its
    // answer when it opens.
    ModalScript script;
    script.Dialog(LinesAndNodes(lines, nodes));
    RunIn(window, kCmdHooksDetermineLineCenters);
    return ActiveDocumentOf<HooksWindow>();
  }
  static void Move(DataBitmapWindow* w, wxEventType type, int x, int y, bool left = false,
                   bool right = false) {
    guitest::Mouse(w->Canvas(), type, x, y, left, right);
  }
};

TEST_F(HooksCommandsTest, NewLinesStandEvenlyAndTheImageWindowWaits) {
  DataBitmapWindow* window = OpenRamp("s.img", 400, 300);
  ASSERT_NE(window, nullptr);
  // A snapshot of the picture, taken before the Hooks window opens, to compare against later.
  const fieldtest::Pixels picture = fieldtest::PixelsOf(window->DisplayPicture());
  HooksWindow* hooks = Determine(window, 3, "4");
  ASSERT_NE(hooks, nullptr);
  EXPECT_EQ(window->HooksWindow(), hooks);
  EXPECT_EQ(std::string(hooks->FileName()), File("s.hlc"));
  EXPECT_EQ(hooks->DisplayTitle(), "Hooks:  s.hlc");
  EXPECT_FALSE(hooks->IsSaved());
  const Hooks& set = hooks->Set();
  ASSERT_EQ(set.lines, 3);
  EXPECT_EQ(set.width, 400);
  EXPECT_EQ(set.height, 300);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 4; ++k) {
      // Lines stand at width / (lines + 1) = 400 / 4 = 100 apart and nodes at height / (nodes + 1)
      // = 300 / 5 = 60 apart.
      EXPECT_EQ(set.line[i].x[k], 100 * (i + 1));
      EXPECT_EQ(set.line[i].y[k], 60 * (k + 1));
      EXPECT_EQ(Value(hooks->Panel()->XField(i, k)), std::to_string(100 * (i + 1)));
      EXPECT_EQ(Value(hooks->Panel()->YField(i, k)), std::to_string(60 * (k + 1)));
    }
  EXPECT_EQ(Value(hooks->Panel()->WavelengthField(0)), "0");
  EXPECT_EQ(hooks->Panel()->DispersionField(), nullptr) << "only a single line has one";
  // A vertical line: one sample per row between the first and last node.
  EXPECT_GT(hooks->Samples(1).count, 100);
  for (int j = 0; j < hooks->Samples(1).count; ++j) EXPECT_EQ(hooks->Samples(1).x[j], 200);
  // The picture itself stays clean: the lines are drawn over it.
  EXPECT_EQ(fieldtest::PixelsOf(window->DisplayPicture()), picture);
  // The frame cannot be resized.
  const wxSize size = hooks->HooksFrameWindow()->GetSize();
  EXPECT_EQ(hooks->HooksFrameWindow()->GetMinSize(), size);
  EXPECT_EQ(hooks->HooksFrameWindow()->GetMaxSize(), size);
  // The Hooks commands of the image window wait while it is open.
  window->DataFrame()->OnActivate(true);
  for (int id : {kCmdHooksDetermineLineCenters, kCmdHooksLoadLineCenterFile})
    EXPECT_FALSE(TheMenuBar()->IsEnabled(id)) << id;
  {
    // The script is empty, so neither command is expected to show a dialog while the Hooks window
    // is open.
    ModalScript none;
    RunIn(window, kCmdHooksDetermineLineCenters);
    RunIn(window, kCmdHooksLoadLineCenterFile);
  }
  // The picture beside the panel, for a look at the lines.
  window->DataFrame()->Move(720, 320);
  window->DataFrame()->Raise();
  guitest::Screenshot("hooks-window");
}

// A press on a node moves the real pointer onto it: afterwards it goes back
// where it was, so that it sends no events into the windows of later tests.
class PointerKeeper {
 public:
  // The pointer's screen position is saved here. The destructor converts it to the top window's
  // client coordinates because WarpPointer expects client coordinates; it does nothing when there
  // is no top window.
  PointerKeeper() : at_(wxGetMousePosition()) {}
  ~PointerKeeper() {
    if (wxWindow* top = wxTheApp->GetTopWindow()) {
      const wxPoint client = top->ScreenToClient(at_);
      top->WarpPointer(client.x, client.y);
    }
  }

 private:
  wxPoint at_;
};

TEST_F(HooksCommandsTest, MouseDragsNodesAndLinesAndThePanelFollows) {
  const PointerKeeper pointer;
  DataBitmapWindow* window = OpenRamp("m.img", 120, 100);
  HooksWindow* hooks = Determine(window, 2, "5");
  ASSERT_NE(hooks, nullptr);
  // Lines at x 40 and 80, nodes at y 16, 33, 50, 66, 83.
  ASSERT_EQ(hooks->Set().line[0].y[1], 33);
  // The set is marked saved first, so the IsSaved check below shows that the drag marked it
  // changed.
  hooks->SetSaved(true);
  Move(window, wxEVT_MOTION, 42, 31);
  EXPECT_EQ(hooks->Editor().SelectedLine(), 0);
  EXPECT_EQ(hooks->Editor().SelectedNode(), 1);
  Move(window, wxEVT_LEFT_DOWN, 42, 31);
  Move(window, wxEVT_MOTION, 47, 36, true);
  EXPECT_EQ(hooks->Set().line[0].x[1], 47);
  EXPECT_EQ(hooks->Set().line[0].y[1], 36);
  EXPECT_EQ(Value(hooks->Panel()->XField(0, 1)), "47");
  EXPECT_EQ(Value(hooks->Panel()->YField(0, 1)), "36");
  EXPECT_FALSE(hooks->IsSaved());
  // Past the edge the node stays on the last column and row.
  Move(window, wxEVT_MOTION, 500, 400, true);
  EXPECT_EQ(hooks->Set().line[0].x[1], 119);
  EXPECT_EQ(hooks->Set().line[0].y[1], 99);
  Move(window, wxEVT_LEFT_UP, 500, 400);
  EXPECT_FALSE(hooks->Editor().NodeDrag());
  EXPECT_FALSE(window->Canvas()->HasCapture());
  // The right button moves the whole second line.
  Move(window, wxEVT_MOTION, 80, 50);
  Move(window, wxEVT_RIGHT_DOWN, 80, 50);
  Move(window, wxEVT_MOTION, 70, 45, false, true);
  Move(window, wxEVT_RIGHT_UP, 70, 45);
  const int ys[5] = {16, 33, 50, 66, 83};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(hooks->Set().line[1].x[k], 70);
    EXPECT_EQ(hooks->Set().line[1].y[k], ys[k] - 5);
    EXPECT_EQ(Value(hooks->Panel()->YField(1, k)), std::to_string(ys[k] - 5));
  }
  // The canvas's own selection took no part.
  EXPECT_EQ(window->Canvas()->Selection().Current().x1, window->Canvas()->Selection().Current().x2);
}

TEST_F(HooksCommandsTest, TypedValuesCountAtShowOrEnterAndAreSaved) {
  DataBitmapWindow* window = OpenRamp("t.img", 60, 50);
  // On a 60 x 50 image, one line with 4 nodes lies at x 30, with nodes at y 10, 20, 30 and 40.
  HooksWindow* hooks = Determine(window, 1, "4");
  ASSERT_NE(hooks, nullptr);
  HooksPanel* panel = hooks->Panel();
  ASSERT_NE(panel->DispersionField(), nullptr) << "a single line has its dispersion";
  panel->WavelengthField(0)->SetValue("589.5");
  panel->DispersionField()->SetValue("0.0125");
  panel->XField(0, 2)->SetValue("41");
  EXPECT_EQ(hooks->Set().line[0].x[2], 30) << "typing alone changes nothing";
  // Only Show, or Enter in a field, copies the typed values into the set; SetValue alone does not.
  panel->Press(HooksButtonShow);
  EXPECT_EQ(hooks->Set().line[0].x[2], 41);
  EXPECT_EQ(hooks->Set().line[0].wavelength, 589.5);
  EXPECT_EQ(hooks->Set().dispersion, 0.0125);
  panel->YField(0, 3)->SetValue("44");
  guitest::Enter(panel->YField(0, 3));
  EXPECT_EQ(hooks->Set().line[0].y[3], 44);
  // A change of the picture meanwhile goes at the next Show.
  window->DisplayPicture()[0][0] = 255;
  panel->Press(HooksButtonShow);
  EXPECT_NE(window->DisplayPicture()[0][0], 255);
  // An unknown button only says so.
  panel->Press(HooksButtonNone);
  // Both HooksButtonNone and the value 17 go to the unknown-button path, which only writes to the
  // protocol.
  panel->Press(17);
  EXPECT_NE(guitest::ProtocolContents().find("\nInternal Error: Hooks - No Button found!"),
            std::string::npos);

  {
    ModalScript script;
    // The file dialog of the Save button is answered with this path.
    script.File(File("saved.hlc"));
    panel->Press(HooksButtonSave);
    guitest::Settle();
  }
  EXPECT_TRUE(hooks->IsSaved());
  EXPECT_EQ(std::string(hooks->FileName()), File("saved.hlc"));
  Hooks read;
  NewString name = NewString::Copy(File("saved.hlc").c_str());
  // The set is read back through Hooks::Load to check that the typed x 41, y 44 and the typed
  // numbers were written to the file.
  ASSERT_TRUE(read.Load(&name, nullptr));
  EXPECT_EQ(read.lines, 1);
  EXPECT_EQ(read.width, 60);
  EXPECT_EQ(read.height, 50);
  EXPECT_EQ(read.dispersion, 0.0125);
  EXPECT_EQ(read.line[0].wavelength, 589.5);
  EXPECT_EQ(std::vector<int>(read.line[0].x, read.line[0].x + 4), (std::vector<int>{30, 30, 41, 30}));
  EXPECT_EQ(std::vector<int>(read.line[0].y, read.line[0].y + 4), (std::vector<int>{10, 20, 30, 44}));
}

TEST_F(HooksCommandsTest, ClosingGivesThePictureBackAndTheCommandsWorkAgain) {
  DataBitmapWindow* window = OpenRamp("c.img", 80, 60);
  const fieldtest::Pixels picture = fieldtest::PixelsOf(window->DisplayPicture());
  HooksWindow* hooks = Determine(window, 2, "4");
  ASSERT_NE(hooks, nullptr);
  // This pixel is changed after the snapshot. The check after closing expects the original
  // picture, so this change is discarded.
  window->DisplayPicture()[5][5] = 254;  // say, a mask painted meanwhile
  hooks->SetSaved(true);
  hooks->Panel()->Press(HooksButtonClose);
  // Closing finishes through queued events, so events are pumped until the image window no longer
  // refers to the Hooks window.
  ASSERT_TRUE(guitest::PumpUntil([&] { return window->HooksWindow() == nullptr; }));
  EXPECT_EQ(fieldtest::PixelsOf(window->DisplayPicture()), picture);
  window->DataFrame()->OnActivate(true);
  EXPECT_TRUE(TheMenuBar()->IsEnabled(kCmdHooksDetermineLineCenters));
  // A second window opens again; closing the image window closes it first.
  HooksWindow* again = Determine(window, 1, "6");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Set().line[0].nodes, 6);
  again->SetSaved(true);
  // Closing the image window also has to close its Hooks window; events are pumped until neither
  // one is active.
  window->Close();
  ASSERT_TRUE(guitest::PumpUntil([] { return ActiveDocumentOf<HooksWindow>() == nullptr &&
                                             ActiveDocumentOf<DataBitmapWindow>() == nullptr; }));
}

TEST_F(HooksCommandsTest, LoadedSetsOpenNamedAndAreFittedToTheImage) {
  DataBitmapWindow* window = OpenRamp("l.img", 90, 70);
  Hooks set;
  set.width = 100;
  set.height = 70;
  set.lines = 2;
  set.dispersion = 0.5;
  for (int i = 0; i < 2; ++i) {
    set.line[i].wavelength = 500.0 + i;
    set.line[i].nodes = 4;
    for (int k = 0; k < 4; ++k) {
      set.line[i].x[k] = 20 + 40 * i + k;
      set.line[i].y[k] = 5 + 20 * k;
    }
  }
  // The set is saved first so that the load command has a real file to read.
  ASSERT_TRUE(set.Save(File("set.hlc").c_str()));
  {
    ModalScript script;
    script.File(File("set.hlc"));
    // This queues one answer for the single message box the size mismatch brings up.
    script.Message();
    RunIn(window, kCmdHooksLoadLineCenterFile);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text,
              "Size of Image:  90x70\nSize of Hooks Line Center File:  100x70\nSize of Hooks Line "
              "Center File is Adjusted to Fit Size of Image.");
    EXPECT_EQ(script.Messages()[0].title, "Image:  l.img");
    EXPECT_EQ(script.Messages()[0].type, 0);
  }
  auto* hooks = ActiveDocumentOf<HooksWindow>();
  ASSERT_NE(hooks, nullptr);
  EXPECT_TRUE(hooks->IsNamed());
  EXPECT_TRUE(hooks->IsSaved());
  EXPECT_EQ(hooks->DisplayTitle(), "Hooks:  set.hlc");
  EXPECT_EQ(hooks->Set().width, 90);
  EXPECT_EQ(hooks->Set().line[1].x[3], 63) << "the nodes stay as they are";
  EXPECT_EQ(Value(hooks->Panel()->WavelengthField(1)), "501");
  // A cancelled file selector opens nothing.
  hooks->SetSaved(true);
  hooks->Close();
  ASSERT_TRUE(guitest::PumpUntil([&] { return window->HooksWindow() == nullptr; }));
  ModalScript script;
  // The file selector is cancelled, so no Hooks window may appear.
  script.CancelFile();
  RunIn(window, kCmdHooksLoadLineCenterFile);
  EXPECT_EQ(window->HooksWindow(), nullptr);
}

TEST_F(HooksCommandsTest, InvalidParametersLeaveTheWindowNotOkAndThePictureAlone) {
  DataBitmapWindow* window = OpenRamp("i.img", 30, 20);
  const fieldtest::Pixels picture = fieldtest::PixelsOf(window->DisplayPicture());
  // Each pair is rejected by the constructor: 0 or 6 lines, or 2 lines with 3 or 11 nodes.
  for (const auto& [lines, nodes] : {std::pair{0, 4}, {6, 4}, {2, 3}, {2, 11}}) {
    auto* hooks = new HooksWindow(window, lines, nodes);
    EXPECT_FALSE(hooks->IsOk());
    EXPECT_EQ(hooks->Frame(), nullptr);
    EXPECT_NE(guitest::ProtocolContents().find(
                  "\nInvalid Parameters for Hooks Method:    Number of Spectral Lines = " +
                  std::to_string(lines) + "    Number of Support Nodes  = " + std::to_string(nodes)),
              std::string::npos);
    delete hooks;
  }
  // A default-constructed Hooks set passed with a file name is also rejected.
  auto* invalid = new HooksWindow(window, Hooks(), "x.hlc");
  EXPECT_FALSE(invalid->IsOk());
  delete invalid;
  EXPECT_NE(guitest::ProtocolContents().find("\nInvalid Input Parameters for Hooks Method!"),
            std::string::npos);
  EXPECT_EQ(fieldtest::PixelsOf(window->DisplayPicture()), picture);
  EXPECT_EQ(window->HooksWindow(), nullptr);
}

// --- The fits ------------------------------------------------------------------------------------

// Rows of synthetic phase whose line strengths are known, and the set
// that marks their poles.
struct FitCase : hookstest::FieldCase {
  // The field is marked as phase data, so its window and its messages carry the "Phase:" title.
  DoubleField Field() const {
    DoubleField f = FieldCase::Field();
    f.SetKind(Kind2DPhase);
    return f;
  }
};

class HooksFitTest : public HooksCommandsTest {
 protected:
  void DrawLine(DataBitmapWindow* w, int x1, int y1, int x2, int y2) {
    // The main frame's command chooses line drawing; ApplyDrawMode passes that mode to the canvas
    // before the selection is set directly.
    MainFrameOrNull()->OnMenuCommand(kCmdEditDrawLine);  // lines
    w->Canvas()->ApplyDrawMode();
    ASSERT_TRUE(w->Canvas()->ChangeSelection(
        [&](SelectionModel& s) { return s.SetLine(x1, y1, x2, y2); }));
  }
  FitCase fit_;
};

TEST_F(HooksFitTest, LineFitReportsTheKnownStrengthsAndDrawsItsCurves) {
  DataBitmapWindow* window = OpenData("f.pha", fit_.Field());
  ASSERT_NE(window, nullptr);
  // The set is saved with the field's own width, so no size message is expected.
  ASSERT_TRUE(fit_.Set(fit_.width).Save(File("f.hlc").c_str()));
  const int y = 4;
  // Drawn from right to left: the same segment.
  DrawLine(window, fit_.x1 + fit_.row.n - 1, y, fit_.x1, y);
  {
    ModalScript script;
    // Only degree 1 is checked, so the report must contain no "Degree 2".
    script.Dialog(SellmeierInput(File("f.hlc"), fit_.xOffset, fit_.yOffset, {true, false, false}));
    RunIn(window, kCmdHooksSellmeierLineFit);
    EXPECT_TRUE(script.Messages().empty());
  }
  const std::string protocol = guitest::ProtocolContents();
  // The search is anchored on the report header up to the first coefficient, so that only this
  // fit's report is parsed.
  const std::size_t report = protocol.find("\n\nHook Line Fit applied to \"Phase:  f.pha\"\n\n Degree 1:\n    Nfl[0] = (");
  ASSERT_NE(report, std::string::npos) << protocol;
  const std::string text = protocol.substr(report);
  EXPECT_EQ(text.find("Degree 2"), std::string::npos);
  // Linear and non-linear values of both lines: the strengths the data were
  // made with (exact data, so to the six digits printed).
  const std::vector<double> nfl = NumbersAfter(text, "] = (");
  ASSERT_EQ(nfl.size(), 4u);
  for (int j = 0; j < 4; ++j)
    EXPECT_NEAR(nfl[j] / fit_.Nfl(j % 2, y), 1.0, 1e-5) << j;
  // The background A + B / l.
  const std::vector<double> a = NumbersAfter(text, "\n    A = ");
  const std::vector<double> b = NumbersAfter(text, "\n    B = ");
  ASSERT_EQ(a.size(), 1u);
  // The tolerance is relative: 1e-5 of the expected value.
  EXPECT_NEAR(a[0], fit_.row.background[0], 1e-5 * fit_.row.background[0]);
  EXPECT_NEAR(b[0], fit_.row.background[1], 1e-5 * fit_.row.background[1]);
  for (const char* key : {"\n    C = ", "\n    D = ", "\n    Variance = ", "  Non-Linear Fit:",
                          "  center = ", "1/m²"})
    EXPECT_NE(text.find(key), std::string::npos) << key;
  // The centres in pixels of the segment.
  const std::vector<double> centres = NumbersAfter(text, "center = ");
  ASSERT_EQ(centres.size(), 2u);
  EXPECT_NEAR(centres[0], fit_.row.centre[0], 1e-3);
  EXPECT_NEAR(centres[1], fit_.row.centre[1], 1e-3);

  auto* graph = ActiveDocumentOf<MultiLineWindow>();
  ASSERT_NE(graph, nullptr);
  // The graph is named after the data file, with "-Hook-LineFit.asc" appended.
  EXPECT_EQ(graph->DisplayTitle(), "Multiline Graph:  f-Hook-LineFit.asc");
  ASSERT_EQ(graph->Graph().Count(), 3);
}

TEST_F(HooksFitTest, RefusalsAndTheSizeMessage) {
  DataBitmapWindow* window = OpenData("r.pha", fit_.Field());
  // The set is 20 columns wider than the field, which gives the 250x12 against 230x12 message
  // below.
  ASSERT_TRUE(fit_.Set(fit_.width + 20).Save(File("r.hlc").c_str()));
  // The segment drops from row 2 to row 3, so the fit refuses it as not horizontal.
  DrawLine(window, 12, 2, 200, 3);
  {
    ModalScript script;
    script.Message();
    RunIn(window, kCmdHooksSellmeierLineFit);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "Selected Line for Hooks Line Fit must be Horizontal");
    EXPECT_EQ(script.Messages()[0].title, "Phase:  r.pha");
    EXPECT_EQ(script.Messages()[0].type, 4);
  }
  // A single row is no area.
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawRectangle);  // rectangles
  window->Canvas()->ApplyDrawMode();
  ASSERT_TRUE(window->Canvas()->ChangeSelection(
      [&](SelectionModel& s) { return s.SetRectangle(12, 5, 200, 5); }));
  {
    ModalScript script;
    script.Message();
    RunIn(window, kCmdHooksSellmeierAreaFit);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "Invalid Rectangle Selected for Hooks Area Fit");
    EXPECT_EQ(script.Messages()[0].type, 4);
  }
  // A set of another size is told; the fit goes on with its nodes.
  DrawLine(window, fit_.x1, 6, fit_.x1 + fit_.row.n - 1, 6);
  {
    ModalScript script;
    script.Dialog(SellmeierInput(File("r.hlc"), fit_.xOffset, fit_.yOffset, {true, false, false}));
    script.Message();
    RunIn(window, kCmdHooksSellmeierLineFit);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text,
              "Size of Phase Field:  230x12\nSize of Hooks Line Center File:  250x12\nSize of "
              "Hooks Line Center File is Adjusted to Fit Size of Phase Field.");
    EXPECT_EQ(script.Messages()[0].type, 0);
  }
  const std::string text = guitest::ProtocolContents();
  // rfind selects the latest report, the one from the fit that went on with the resized set.
  const std::vector<double> nfl = NumbersAfter(text.substr(text.rfind("Hook Line Fit")), "] = (");
  ASSERT_EQ(nfl.size(), 4u);
  EXPECT_NEAR(nfl[0] / fit_.Nfl(0, 6), 1.0, 1e-5);
  // Cancelled dialog: nothing.
  ModalScript script;
  script.Dialog([](DialogDriver& d) { d.Press(DialogCancel); });
  const std::size_t before = guitest::ProtocolContents().size();
  RunIn(window, kCmdHooksSellmeierLineFit);
  EXPECT_EQ(guitest::ProtocolContents().size(), before);
}

TEST_F(HooksFitTest, AreaFitGivesOneGraphPerLineWithItsRowProfiles) {
  DataBitmapWindow* window = OpenData("a.pha", fit_.Field());
  ASSERT_TRUE(fit_.Set(fit_.width).Save(File("a.hlc").c_str()));
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawRectangle);
  window->Canvas()->ApplyDrawMode();
  ASSERT_TRUE(window->Canvas()->ChangeSelection([&](SelectionModel& s) {
    // The rectangle covers rows 2 to 8, which is seven rows, so each profile has seven values.
    return s.SetRectangle(fit_.x1, 2, fit_.x1 + fit_.row.n - 1, 8);
  }));
  {
    ModalScript script;
    script.Dialog(SellmeierInput(File("a.hlc"), fit_.xOffset, fit_.yOffset, {true, true, false}));
    RunIn(window, kCmdHooksSellmeierAreaFit);
    EXPECT_TRUE(script.Messages().empty());
  }
  EXPECT_NE(guitest::ProtocolContents().find("\n\nHook Area Fit applied to \"Phase:  a.pha\""),
            std::string::npos);
  std::vector<MultiLineWindow*> graphs;
  // Only shown multi-line graphs are counted, since a window still on its way out would not be one
  // of the fit's results.
  for (wxWindow* top : wxTopLevelWindows) {
    auto* f = dynamic_cast<ChildFrame*>(top);
    auto* g = f ? dynamic_cast<MultiLineWindow*>(f->Owner()) : nullptr;
    if (g && g->GraphFrame()->IsShown()) graphs.push_back(g);
  }
  ASSERT_EQ(graphs.size(), 2u);
  for (MultiLineWindow* g : graphs) {
    const std::string title = g->DisplayTitle();
    // The title tells which line a graph belongs to; any title other than Line-1's must be
    // Line-2's.
    const int line = title == "Multiline Graph:  a-AreaFit-Line-1.asc" ? 0 : 1;
    if (line == 1) {
      EXPECT_EQ(title, "Multiline Graph:  a-AreaFit-Line-2.asc");
    }
    ASSERT_EQ(g->Graph().Count(), 2) << "degrees 1 and 2";
    for (int d = 0; d < 2; ++d) {
      const DoubleArray& profile = g->Graph().CurveAt(d).data;
      ASSERT_EQ(profile.Length(), 7);
      // Profile index r is image row r + 2, the first row of the rectangle.
      for (int r = 0; r < 7; ++r) EXPECT_NEAR(profile[r] / fit_.Nfl(line, r + 2), 1.0, 1e-6) << r;
    }
  }
}

TEST_F(HooksFitTest, FailedDegreesAreReportedWithTheirReason) {
  DataBitmapWindow* window = OpenData("d.pha", fit_.Field());
  ASSERT_TRUE(fit_.Set().Save(File("d.hlc").c_str()));
  // Five points between the lines: too few for the six terms of degree 3,
  // and no line has points of its own for the non-linear fit.
  DrawLine(window, fit_.x1 + 100, 3, fit_.x1 + 104, 3);
  {
    ModalScript script;
    // Degrees 1 and 3 are checked; degree 3 must fail for lack of points, and degree 2 must not
    // appear.
    script.Dialog(SellmeierInput(File("d.hlc"), fit_.xOffset, fit_.yOffset, {true, false, true}));
    RunIn(window, kCmdHooksSellmeierLineFit);
  }
  const std::string protocol = guitest::ProtocolContents();
  const std::string text = protocol.substr(protocol.rfind("\n\nHook Line Fit applied to"));
  EXPECT_NE(text.find("\n\n Degree 1:\n    Nfl[0] = ("), std::string::npos) << text;
  EXPECT_NE(text.find("\n  Non-Linear Fit: Singularity encountered - cancelled calculation."),
            std::string::npos);
  EXPECT_NE(text.find("\n\n Degree 3: Singularity in Linear Fit - cancelled calculation."),
            std::string::npos);
  EXPECT_EQ(text.find("Degree 2"), std::string::npos);
  // Five exact points of the background between the lines still give it.
  const std::vector<double> a = NumbersAfter(text, "\n    A = ");
  const std::vector<double> b = NumbersAfter(text, "\n    B = ");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_NEAR(a[0], fit_.row.background[0], 1e-5 * fit_.row.background[0]);
  EXPECT_NEAR(b[0], fit_.row.background[1], 1e-5 * fit_.row.background[1]);
  // The linear curves of degree 1; the failed non-linear fit adds none.
  auto* graph = ActiveDocumentOf<MultiLineWindow>();
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->Graph().Count(), 2);
  // The curve names follow the data file's base name "d", with "-Linear-Degree-1" and
  // "-CorrPhase-1" appended.
  EXPECT_EQ(graph->Graph().CurveAt(0).name, File("d-Linear-Degree-1.bin"));
  EXPECT_EQ(graph->Graph().CurveAt(1).name, File("d-CorrPhase-1.bin"));
}

}  // namespace
