// The tomographic input window in the running program: projections added
// from files (chosen, or named one by one), by a click in a projection
// window, removed, cleared and sorted; editors and projection windows of
// the marked entries; saving into another folder and reading back;
// interpolation onto new angles; and the reconstructions of a disc by
// convolution back-projection and ART, with the question about uneven
// angles and an abort.
#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/ArtDialog.h"
#include "forms/ConvolutionDialog.h"
#include "support/TestFiles.h"
#include "windows/Graph1DTestSupport.h"
#include "windows/ProjectionWindow.h"
#include "windows/ReconstructionTestSupport.h"
#include "windows/Table1DWindow.h"
#include "windows/TomoInputWindow.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;
using recontest::FieldOf;
using recontest::FieldWindows;

// The projection of a centred disc of radius r (value 1) at every angle,
// samples t - (n - 1) / 2: the chord length 2 sqrt(r^2 - s^2).
std::vector<double> DiscProjection(int n, double r) {
  // For n = 21 and r = 6, sample 10 lies at s = 0 and gets 12, while sample 16 lies at s = 6, is
  // not inside, and gets 0.
  std::vector<double> values;
  for (int t = 0; t < n; ++t) {
    // Only an odd n places a sample at s = 0; with n = 100 the samples run from -49.5 to 49.5.
    const double s = t - (n - 1) / 2.0;
    values.push_back(std::abs(s) < r ? 2.0 * std::sqrt(r * r - s * s) : 0.0);
  }
  return values;
}

class TomoInputWindowTest : public graphtest::Graph1DTest {
 protected:
  void SetUp() override {
    Graph1DTest::SetUp();
    // Each test starts from the default records of the convolution and ART dialogs, whatever
    // earlier tests typed; the ART check further down builds a default ArtInputRecord and relies
    // on this.
    ConvolutionInputEntries = ConvolutionInputRecord();
    AID = ArtInputRecord();
  }
  // A projection file of the values in the working folder.
  std::string Projection(const std::string& name, const std::vector<double>& values) {
    // Writes the values as a binary file of kind 1D projection and returns its path, which the
    // callers pass on as the file chosen.
    return graphtest::WriteDataFile(PathOf(name), values, Kind1DProjection, FileCode::Binary);
  }
  // A new input, shown as the main frame shows it.
  static TomoInputWindow* NewInput() {
    // Opens a new input through the main frame and takes the last tomographic input frame open, or
    // nullptr if none is open.
    MainFrameOrNull()->OnMenuCommand(kCmdNewTomographicInputFile);
    std::vector<TomoInputWindow*> inputs = OpenWindows<TomoInputFrame>();
    return inputs.empty() ? nullptr : inputs.back();
  }
  // Adds the files through the file selector.
  static void AddFiles(TomoInputWindow* input, const std::vector<std::string>& files) {
    ModalScript script;
    // The file selector is answered with all the files at once.
    script.Files(files);
    input->InputFrame()->OnMenuCommand(kCmdTomoInputAddProjectionFiles);
  }
  static std::vector<std::string> ListNames(TomoInputWindow* input) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < input->Panel()->List()->GetCount(); ++i)
      names.emplace_back(input->Panel()->List()->GetString(i).utf8_str());
    return names;
  }
  // Reads the stored angles of the used projections only, GetUsedCount of them.
  static std::vector<double> Angles(TomoInputWindow* input) {
    std::vector<double> angles;
    for (int i = 0; i < input->Data().GetUsedCount(); ++i)
      angles.push_back(input->Data().Projections()[i].angle);
    return angles;
  }
  // Marks the list entries as a click would.
  static void Mark(TomoInputWindow* input, const std::vector<int>& entries) {
    wxListBox* list = input->Panel()->List();
    list->DeselectAll();
    // SetSelection raises no event, so the listbox event is sent by hand for the window to update
    // its summary and menus.
    for (int entry : entries) list->SetSelection(entry);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetEventObject(list);
    list->ProcessWindowEvent(event);
  }
  static std::string Summary(TomoInputWindow* input) {
    return std::string(input->Panel()->Summary()->GetLabel().utf8_str());
  }
  // An input of the disc at count angles 0, 180 / count, ...
  TomoInputWindow* DiscInput(int count, int samples, double radius, double lastAngle = -1) {
    TomoInputWindow* input = NewInput();
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
      char name[32];
      // Three-digit numbers keep the names in the order of their angles.
      std::snprintf(name, sizeof name, "disc%03d.pjn", i);
      files.push_back(Projection(name, DiscProjection(samples, radius)));
    }
    AddFiles(input, files);
    if (lastAngle >= 0) input->Data().Projections()[count - 1].angle = lastAngle;
    return input;
  }
};

TEST_F(TomoInputWindowTest, FilesAddedSpreadTheirAnglesAndKeepRelativeNames) {
  TomoInputWindow* input = NewInput();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(std::string(input->InputFrame()->GetTitle().utf8_str()).rfind(
                "Tomographic Input:  Noname", 0),
            0u);
  // The input frame opens with a client size of 400 x 305.
  EXPECT_EQ(input->InputFrame()->GetClientSize(), wxSize(400, 305));
  // With nothing marked, the summary is padded with 30 spaces.
  EXPECT_EQ(Summary(input), " 0 File(s):   0 selected" + std::string(30, ' '));
  ThisMenuBar* bar = TheMenuBar();
  // Convolution is disabled while the input has no projections.
  EXPECT_FALSE(bar->IsEnabled(kCmdTomoConvolution)) << "nothing to reconstruct yet";
  EXPECT_TRUE(bar->IsEnabled(kCmdTomoInputAddProjectionFiles));

  // The subfolder makes the list show a relative name, "p/a.pjn", for files outside the working
  // folder.
  ASSERT_EQ(::mkdir(PathOf("p").c_str(), 0755), 0);
  const std::string a = Projection("p/a.pjn", {0, 1, 2, 1, 0});
  const std::string b = Projection("p/b.pjn", {0, 2, 4, 2, 0});
  const std::string c = Projection("c.pjn", {0, 3, 6, 3, 0});
  AddFiles(input, {a, b, c});
  EXPECT_EQ(ListNames(input), (std::vector<std::string>{"p/a.pjn", "p/b.pjn", "c.pjn"}));
  // Three files added to an empty input get 0, 60 and 120, 180 degrees shared evenly among them.
  EXPECT_EQ(Angles(input), (std::vector<double>{0, 60, 120}));
  EXPECT_FALSE(input->IsSaved());
  EXPECT_TRUE(bar->IsEnabled(kCmdTomoConvolution));
  Mark(input, {1});
  // The summary gives the count, the number marked, and the marked entry's angle and number of
  // points.
  EXPECT_EQ(Summary(input), " 3 File(s):   1 selected   60\xC2\xB0   5 points");

  // Two files named one by one go before the marked entry.
  {
    ModalScript script;
    graphtest::Entries seen;
    graphtest::EnterText(script, "2", &seen);
    script.Dialog([&](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Select Files");
      // Entered in this order, c then a, they go before the marked b.
      guitest::Type(d, "Nr.  1", c);
      guitest::Type(d, "Nr.  2", a);
      d.Press(DialogOk);
    });
    input->InputFrame()->OnMenuCommand(kCmdTomoInputAddNProjectionFiles);
    EXPECT_EQ(seen.prompts[0],
              "Please Enter the Number n of Projection Files\nto Add to Tomographic Input  (1 <= "
              "n <= 25 )");
    EXPECT_EQ(seen.defaults[0], "2");
  }
  EXPECT_EQ(ListNames(input),
            (std::vector<std::string>{"p/a.pjn", "c.pjn", "p/a.pjn", "p/b.pjn", "c.pjn"}));
  // The two new entries share the gap between 0 and 60 as 20 and 40; the existing entries keep
  // their angles.
  EXPECT_EQ(Angles(input), (std::vector<double>{0, 20, 40, 60, 120}));

  // A count out of range, and files that are no projections.
  {
    ModalScript script;
    // 26 is above the limit of 25, so an error message follows.
    graphtest::EnterText(script, "26");
    script.Message(AnswerOk);
    input->InputFrame()->OnMenuCommand(kCmdTomoInputAddNProjectionFiles);
    EXPECT_EQ(graphtest::MessageTexts(script),
              std::vector<std::string>{"Invalid Number of Files Entered!"});
    EXPECT_EQ(graphtest::MessageTitles(script),
              std::vector<std::string>{"Error in Add Projection Files to Tomographic Input"});
  }
  const std::string text = PathOf("notes.txt");
  ASSERT_TRUE(testfiles::WriteFile(text, [](FILE* f) { return std::fputs("pj 9\n", f) >= 0; }));
  // Nothing is marked, so the file would be appended at the end.
  Mark(input, {});
  AddFiles(input, {text});
  // The text file is not loaded, and neither the data nor the list grows.
  EXPECT_EQ(input->Data().GetUsedCount(), 5) << "a file that does not load is not inserted";
  EXPECT_EQ(static_cast<int>(input->Panel()->List()->GetCount()), 5);
}

TEST_F(TomoInputWindowTest, AClickInAProjectionWindowAddsItsProfile) {
  TomoInputWindow* input = NewInput();
  ASSERT_NE(input, nullptr);
  AddFiles(input, {Projection("a.pjn", {0, 1, 0}), Projection("b.pjn", {0, 2, 0})});
  input->Data().Projections()[1].angle = 150;
  // An Abel integral profile, of another kind than a projection, is the source of the click.
  ProjectionWindow* profile = OpenFile<ProjectionWindow>({0, 5, 7, 5, 0}, "clicked.abl",
                                                        Kind1DAbelIntegral);
  ASSERT_NE(profile, nullptr);

  input->InputFrame()->OnMenuCommand(kCmdToolAdd);  // the Add tool
  // The Add tool leaves the input waiting for a click, with the input as the pending target.
  EXPECT_EQ(PendingTomoInputTarget, input);
  EXPECT_TRUE(TheMenuBar()->IsChecked(kCmdTomoInputAddSingleProjection));
  EXPECT_EQ(graphtest::StatusField(0), "Click on 1D-Projection to Add to Tomography Input File");
  graphtest::Mouse(profile->Canvas(), wxEVT_LEFT_DOWN, 82, 100);
  guitest::Settle();
  EXPECT_EQ(PendingTomoInputTarget, nullptr) << "one click ends the waiting";
  EXPECT_EQ(ListNames(input), (std::vector<std::string>{"a.pjn", "b.pjn", "clicked.abl"}));
  // The clicked profile is appended, here with the angle 180.
  EXPECT_EQ(Angles(input), (std::vector<double>{0, 150, 180}));
  const tomoProjection& added = input->Data().Projections()[2];
  graphtest::ExpectSameValues(added.data, {0, 5, 7, 5, 0});
  // The added data takes the projection kind, whatever kind the window held.
  EXPECT_EQ(added.data.Kind(), Kind1DProjection);
  EXPECT_TRUE(input->InputFrame()->IsShown());

  // The same command again ends the waiting without a click.
  input->InputFrame()->OnMenuCommand(kCmdTomoInputAddSingleProjection);
  input->InputFrame()->OnMenuCommand(kCmdTomoInputAddSingleProjection);
  EXPECT_EQ(PendingTomoInputTarget, nullptr);
  EXPECT_FALSE(TheMenuBar()->IsChecked(kCmdTomoInputAddSingleProjection));
}

TEST_F(TomoInputWindowTest, RemoveSortAndClear) {
  TomoInputWindow* input = NewInput();
  ASSERT_NE(input, nullptr);
  AddFiles(input, {Projection("c.pjn", {1}), Projection("a.pjn", {1}), Projection("d.pjn", {1}),
                   Projection("b.pjn", {1})});
  // Entries 0 and 2 are c and d; a and b remain.
  Mark(input, {0, 2});
  input->InputFrame()->OnMenuCommand(kCmdTomoInputRemoveMarkedProjections);
  EXPECT_EQ(ListNames(input), (std::vector<std::string>{"a.pjn", "b.pjn"}));
  // a and b keep the angles 45 and 135 they had among four (0, 45, 90, 135).
  EXPECT_EQ(Angles(input), (std::vector<double>{45, 135}));
  AddFiles(input, {PathOf("c.pjn")});
  input->InputFrame()->OnMenuCommand(kCmdToolSort);  // the Sort tool
  // After the Sort tool the three entries are in name order, with the angles 0, 60 and 120.
  EXPECT_EQ(ListNames(input), (std::vector<std::string>{"a.pjn", "b.pjn", "c.pjn"}));
  EXPECT_EQ(Angles(input), (std::vector<double>{0, 60, 120}));
  input->InputFrame()->OnMenuCommand(kCmdTomoInputClearAll);
  EXPECT_TRUE(ListNames(input).empty());
  EXPECT_EQ(input->Data().GetUsedCount(), 0);
  // Once the input is empty, removing is disabled.
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdTomoInputRemoveMarkedProjections));
}

TEST_F(TomoInputWindowTest, EditorsAndWindowsOfTheMarkedProjections) {
  TomoInputWindow* input = NewInput();
  ASSERT_NE(input, nullptr);
  AddFiles(input, {Projection("a.pjn", {1, 2}), Projection("b.pjn", {3, 4}),
                   Projection("c.pjn", {5, 6}), Projection("d.pjn", {7, 8})});
  Mark(input, {0, 1, 3});
  // One projection window for each marked entry, in list order, so the third is d.
  input->InputFrame()->OnMenuCommand(kCmdTomoInputOpenMarkedProjections);
  const std::vector<ProjectionWindow*> opened = OpenWindows<ProjectionFrame>();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_STREQ(opened[2]->FileName(), PathOf("d.pjn").c_str());
  graphtest::ExpectSameValues(opened[2]->Data(), {7, 8});

  // Three marked projections: three data editors, shown, which block the
  // input while they are open.
  input->InputFrame()->OnMenuCommand(kCmdTomoInputEditMarkedProjections);
  // One data editor for each marked projection.
  const std::vector<DataWindow1D*> editors = OpenWindows<DataFrame1D>();
  ASSERT_EQ(editors.size(), 3u);
  for (DataWindow1D* editor : editors) {
    EXPECT_EQ(editor->GetMode(), DataWindow1D::DataEditor);
    EXPECT_TRUE(editor->TableFrame()->IsShown());
  }
  EXPECT_STREQ(editors[1]->FileName(), PathOf("b.pjn").c_str());
  EXPECT_FALSE(input->InputFrame()->IsEnabled());
  // A click meanwhile adds nothing.
  input->AddCurve(opened[0]->Data(), opened[0]->FileName());
  EXPECT_EQ(input->Data().GetUsedCount(), 4);
  for (DataWindow1D* editor : editors) editor->TableFrame()->Close();
  // The editors close after the current event and go at the next idle pass.
  EXPECT_TRUE(guitest::PumpUntil([&] {
    return input->InputFrame()->IsEnabled() && OpenWindows<DataFrame1D>().empty();
  }));

  // A single angle editor covers all four projections.
  input->InputFrame()->OnMenuCommand(kCmdTomoInputEditProjectionAngles);
  const std::vector<DataWindow1D*> angles = OpenWindows<DataFrame1D>();
  ASSERT_EQ(angles.size(), 1u);
  EXPECT_EQ(angles[0]->GetMode(), DataWindow1D::AngleEditor);
  EXPECT_EQ(angles[0]->Panel()->RowCount(), 4);
  angles[0]->TableFrame()->Close();
  // The closed editor must go before the test ends.
  guitest::Settle();
}

TEST_F(TomoInputWindowTest, SavedIntoAnotherFolderTheNamesFollowAndReadBack) {
  TomoInputWindow* input = NewInput();
  ASSERT_NE(input, nullptr);
  ASSERT_EQ(::mkdir(PathOf("data").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(PathOf("out").c_str(), 0755), 0);
  // One projection lies in data/, one in the working folder, and the input is saved into out/.
  AddFiles(input, {Projection("data/one.pjn", {1, 2, 3}), Projection("two.pjn", {4, 5, 6})});
  // ChangeValue raises no text event; the comment is still written by the save and comes back as
  // the data's title.
  input->Panel()->Comment()->ChangeValue("disc, run 7");
  const std::string target = PathOf("out/set.tom");
  {
    ModalScript script;
    script.File(target);
    input->InputFrame()->OnMenuCommand(kCmdFileSaveAs);
  }
  EXPECT_STREQ(input->FileName(), target.c_str());
  EXPECT_TRUE(input->IsSaved());
  // The list names are made relative to out/.
  EXPECT_EQ(ListNames(input), (std::vector<std::string>{"../data/one.pjn", "../two.pjn"}));
  // ProjectionFile still resolves to the same absolute file.
  EXPECT_EQ(input->ProjectionFile(0), PathOf("data/one.pjn"));

  // Open finds the input by its tag and shows it named and saved.
  {
    ModalScript script;
    script.File(target);
    MainFrameOrNull()->OnMenuCommand(kCmdFileOpen);
  }
  const std::vector<TomoInputWindow*> inputs = OpenWindows<TomoInputFrame>();
  ASSERT_EQ(inputs.size(), 2u);
  // The input read back is the second frame open.
  TomoInputWindow* copy = inputs[1];
  EXPECT_TRUE(copy->IsNamed());
  EXPECT_TRUE(copy->IsSaved());
  EXPECT_STREQ(copy->FileName(), target.c_str());
  EXPECT_EQ(ListNames(copy), ListNames(input));
  EXPECT_STREQ(copy->Data().Title().CStr(), "disc, run 7");
  EXPECT_EQ(std::string(copy->Panel()->Comment()->GetValue().utf8_str()), "disc, run 7");
  EXPECT_EQ(copy->ProjectionFile(1), PathOf("two.pjn"));
  graphtest::ExpectSameValues(copy->Data().Projections()[1].data, {4, 5, 6});

  // A file that is no input is refused with the open's message.
  const std::string wrong = Projection("wrong.tom", {1});
  ModalScript script;
  script.Message(AnswerOk);
  // A projection file opened as an input gives nullptr and a message.
  EXPECT_EQ(OpenTomoInputDocument(wrong.c_str()), nullptr);
  EXPECT_EQ(graphtest::MessageTexts(script),
            std::vector<std::string>{"Invalid Tomography Input File Encountered"});
}

// Save As onto a full disk leaves the input as it was: its name, the
// projections' names as seen from its own folder, unsaved.
TEST_F(TomoInputWindowTest, ASaveAsOntoAFullDiskKeepsTheNamesOfTheInputAndItsProjections) {
  testfiles::SmallDisk disk(testfiles::SmallDisk::kFull, "a.tom");
  // The test is skipped when the small disk cannot be mounted.
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  TomoInputWindow* input = NewInput();
  ASSERT_NE(input, nullptr);
  ASSERT_EQ(::mkdir(PathOf("data").c_str(), 0755), 0);
  AddFiles(input, {Projection("data/one.pjn", {1, 2, 3}), Projection("two.pjn", {4, 5, 6})});
  // The name, title and list shown are taken before the failing Save As, to be compared after it.
  const std::string name = input->FileName();
  const std::string title = input->DisplayTitle();
  const std::vector<std::string> names = ListNames(input);
  {
    ModalScript script;
    // The script answers the file choice, a Yes and the Ok of the error message, in this order;
    // Done checks that all were used.
    script.File(disk.Target()).Message(AnswerYes).Message(AnswerOk);
    input->InputFrame()->OnMenuCommand(kCmdFileSaveAs);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(graphtest::MessageTexts(script).back(),
              "An Error Occurred While Saving the File!\nWriting failed: No space left on device.");
  }
  // The failed write does not replace the target's earlier contents.
  EXPECT_EQ(testfiles::ReadText(disk.Target()), "old bytes");
  EXPECT_EQ(input->FileName(), name);
  EXPECT_EQ(input->DisplayTitle(), title);
  EXPECT_FALSE(input->IsSaved());
  EXPECT_EQ(ListNames(input), names);
  EXPECT_EQ(input->ProjectionFile(0), PathOf("data/one.pjn"));

  // With room, the save goes through and the names follow the new folder.
  disk.MakeRoom();
  {
    ModalScript script;
    // With room there is no error message: only the file choice and the Yes.
    script.File(disk.Target()).Message(AnswerYes);
    input->InputFrame()->OnMenuCommand(kCmdFileSaveAs);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(input->FileName(), disk.Target());
  EXPECT_TRUE(input->IsSaved());
  EXPECT_EQ(input->ProjectionFile(0), PathOf("data/one.pjn"));
  // The list names now differ, as they are relative to the disk's folder.
  EXPECT_NE(ListNames(input), names);
}

TEST_F(TomoInputWindowTest, InterpolationWritesItsProjectionsAndOpensThem) {
  // Three projections of 21 samples of a disc of radius 6.
  TomoInputWindow* input = DiscInput(3, 21, 6.0);
  ASSERT_NE(input, nullptr);
  {
    ModalScript script;
    graphtest::Entries seen;
    // The prompt offers 10; the answer asks for 4 projections.
    graphtest::EnterText(script, "4", &seen);
    input->InputFrame()->OnMenuCommand(kCmdTomoInterpolateProjections);
    EXPECT_EQ(seen.prompts[0],
              "There are Currently 3 Projections With 21 Points.\nPlease Enter the Number of "
              "Projections to Calculate:");
    EXPECT_EQ(seen.defaults[0], "10");
  }
  const std::vector<TomoInputWindow*> inputs = OpenWindows<TomoInputFrame>();
  ASSERT_EQ(inputs.size(), 2u);
  TomoInputWindow* result = inputs[1];
  EXPECT_EQ(GetDirectory(result->FileName()).CStr(), Folder());
  // Four angles share 180 degrees evenly: 0, 45, 90, 135.
  EXPECT_EQ(Angles(result), (std::vector<double>{0, 45, 90, 135}));
  // The files written must match, value for value, what TomoData::Interpolate computes from the
  // same input.
  const TomoData expected = input->Data().Interpolate(4);
  for (int i = 0; i < 4; ++i) {
    NewString file = NewString::Copy(result->ProjectionFile(i).c_str());
    EXPECT_EQ(GetBaseName(file.CStr()).CStr(), ListNames(result)[static_cast<std::size_t>(i)]);
    // Loads the file back from its path to compare what was actually written.
    DoubleArray written(&file, nullptr);
    graphtest::ExpectSameValues(written,
                                graphtest::ValuesOf(expected.Projections()[i].data));
  }
  // A count below 1 does nothing.
  ModalScript script;
  // An answer of 0 opens no new input; the count stays at two.
  graphtest::EnterText(script, "0");
  input->InputFrame()->OnMenuCommand(kCmdTomoInterpolateProjections);
  EXPECT_EQ(OpenWindows<TomoInputFrame>().size(), 2u);
}

TEST_F(TomoInputWindowTest, ConvolutionAndArtShowTheDisc) {
  // An odd sample count, centre 60, and a disc of radius 40 that leaves 20 samples of margin.
  constexpr int kSamples = 121;
  constexpr int kCentre = kSamples / 2;
  constexpr double kRadius = 40.0;
  // Ninety projections give the angles 0, 2, ..., 178.
  TomoInputWindow* input = DiscInput(90, kSamples, kRadius);
  ASSERT_NE(input, nullptr);
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      // The size proposed equals the number of samples.
      EXPECT_EQ(guitest::Text(d, "Size of Reconstructed 2D-Data"), "121");
      d.Press(DialogOk);
    });
    input->InputFrame()->OnMenuCommand(kCmdTomoConvolution);
  }
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      guitest::Type(d, "Maximum Number of Iterations", "3");
      d.Press(DialogOk);
    });
    input->InputFrame()->OnMenuCommand(kCmdTomoArt);
  }
  // The fields come in creation order: convolution first, then ART.
  const std::vector<ChildWindow*> fields = FieldWindows();
  ASSERT_EQ(fields.size(), 2u);
  recontest::ExpectSameField(
      FieldOf(fields[0]), input->Data().ConvolutionBackProjection(kSamples, 0.54, 10, nullptr));
  ArtInputRecord art;
  int iterations = 3;
  // The three iterations typed, with the correction and error bounds of a default record,
  // reproduce the dialog's run.
  double correction = art.minCorrection, error = art.minIterationError;
  recontest::ExpectSameField(
      FieldOf(fields[1]),
      input->Data().AlgebraicReconstruction(kSamples, art.parameters, &iterations, &correction,
                                            &error, DoubleField(), nullptr));
  // Both show the disc: inside well above outside, and the convolution near
  // its value 1 at the centre.
  for (ChildWindow* window : fields) {
    const DoubleField& f = FieldOf(window);
    EXPECT_EQ(f.Kind(), Kind2DTomoReconstruction);
    double inside = 0, outside = 0;
    int nInside = 0, nOutside = 0;
    for (int y = 0; y < kSamples; ++y)
      for (int x = 0; x < kSamples; ++x) {
        const double r = std::hypot(x - kCentre, y - kCentre);
        // Inside means r < 37 and outside means 43 < r < 59, skipping a band of 3 samples at each
        // side of the edge and the corners beyond the centre's distance.
        if (r < kRadius - 3) {
          inside += f[y][x];
          ++nInside;
        } else if (r > kRadius + 3 && r < kCentre - 1) {
          outside += f[y][x];
          ++nOutside;
        }
      }
    // The mean inside must exceed the mean outside by more than 0.5.
    EXPECT_GT(inside / nInside, 0.5 + outside / nOutside) << window->FileName();
    EXPECT_EQ(GetDirectory(window->FileName()).CStr(), Folder());
  }
  // The convolution's centre lies within 0.1 of 1.
  EXPECT_NEAR(FieldOf(fields[0])[kCentre][kCentre], 1.0, 0.1);
  recontest::LayOut({input, fields[0], fields[1]});
  Screenshot("tomography-convolution");
}

TEST_F(TomoInputWindowTest, ArtProposesAPrecalculatedFileNamedAfterTheInput) {
  // The window's title carries its kind ("Tomographic Input:  ..."); the
  // file proposed is the input's own, with the extension of a
  // reconstruction.
  TomoInputWindow* input = DiscInput(3, 21, 6.0);
  ASSERT_NE(input, nullptr);
  const std::string file = input->FileName();
  // The input has a ".tom" name even before it is saved.
  ASSERT_EQ(file.substr(file.size() - 4), ".tom");
  std::string proposed;
  {
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      // Reads the entry by its control id, ArtFileName.
      proposed = guitest::Text(d, "#" + std::to_string(ArtFileName));
      d.Press(DialogCancel);
    });
    input->InputFrame()->OnMenuCommand(kCmdTomoArt);
  }
  // The proposed name is the input's with ".tom" replaced by ".tor".
  EXPECT_EQ(proposed, file.substr(0, file.size() - 4) + ".tor");
  EXPECT_EQ(GetDirectory(proposed.c_str()).CStr(), Folder());
}

TEST_F(TomoInputWindowTest, UnevenAnglesAreQuestionedOnceAndAnAbortShowsNothing) {
  // The last angle is 121 instead of 120, so the spacing is uneven.
  TomoInputWindow* input = DiscInput(3, 21, 6.0, 121.0);
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(Angles(input), (std::vector<double>{0, 60, 121}));
  {
    ModalScript script;
    // Answering No ends the command without a computation.
    script.Message(AnswerNo);
    input->InputFrame()->OnMenuCommand(kCmdTomoConvolution);
    EXPECT_EQ(graphtest::MessageTexts(script),
              std::vector<std::string>{
                  "The Angles are not Equidistant. Should the Calculation Still Proceed?"});
    EXPECT_EQ(graphtest::MessageTitles(script), std::vector<std::string>{"Convolution"});
  }
  EXPECT_TRUE(FieldWindows().empty());

  // A larger input keeps the convolution running long enough for a progress window to appear.
  TomoInputWindow* large = DiscInput(90, 101, 30.0);
  ASSERT_NE(large, nullptr);
  {
    ModalScript script;
    // The dialog is answered with Ok before the abort filter is installed.
    script.Dialog([](DialogDriver& d) { d.Press(DialogOk); });
    recontest::AbortFirstProgress abort;
    large->InputFrame()->OnMenuCommand(kCmdTomoConvolution);
    EXPECT_TRUE(abort.Pressed());
  }
  guitest::Settle();
  EXPECT_TRUE(FieldWindows().empty());
  // The abort is recorded in the protocol.
  EXPECT_NE(guitest::ProtocolContents().find("\nCalculation Aborted"), std::string::npos);
  // After the abort the input frame is enabled again.
  EXPECT_TRUE(large->InputFrame()->IsEnabled());
}

// Projections of an even number of points have no central sample: the
// interpolation and both reconstructions refuse them with the reason before
// they ask anything, and no computation runs ("Calculation Finished" would
// claim one that made nothing).
TEST_F(TomoInputWindowTest, ProjectionsOfAnEvenLengthAreRefusedWithTheirReason) {
  // 100 samples: an even length.
  TomoInputWindow* input = DiscInput(12, 100, 30.0);
  ASSERT_NE(input, nullptr);
  // Snapshot of the protocol, to show below that none of the commands writes to it.
  const std::string protocol = guitest::ProtocolContents();
  const struct {
    int id;
    std::string caption;
  } cases[] = {
      {kCmdTomoInterpolateProjections, input->DisplayTitle()},
      {kCmdTomoConvolution, "Error in Convolution"},
      {kCmdTomoArt, "Error in ART"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ModalScript script;
    script.Message(AnswerOk);
    input->InputFrame()->OnMenuCommand(c.id);
    EXPECT_EQ(graphtest::MessageTexts(script),
              std::vector<std::string>{"Projections must have an Odd Number of Points.\nThe "
                                       "Shortest Projection has 100 Points."});
    EXPECT_EQ(graphtest::MessageTitles(script), std::vector<std::string>{c.caption});
    // Only this message is seen, so no dialog or question came before it.
    EXPECT_EQ(script.Seen().size(), 1u);
  }
  // Extra event passes let any deferred work show before the checks.
  guitest::Pump(30);
  EXPECT_TRUE(FieldWindows().empty());
  EXPECT_EQ(OpenWindows<TomoInputFrame>().size(), 1u);
  // The protocol is unchanged.
  EXPECT_EQ(guitest::ProtocolContents(), protocol);
  EXPECT_TRUE(input->InputFrame()->IsEnabled());
}

}  // namespace
