// The phase road in the running program: temporal phase shifting from image
// files gives the core's phase in a window of its own (refusals and an
// aborted speckle computation show nothing); spatial phase shifting of an
// image window; the Phase menu's scans, step functions and one-step
// methods bring a wrapped ramp and paraboloid back to the truth; the
// branch-cut errors and the residue window; the fringe-order picker of a
// step-function window; the conversions; the Hooks fit preferences.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "wxkit/DialogBox.h"
#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "wxkit/ProgressWindow.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/ImageFiles.h"
#include "data/MathConstants.h"
#include "wxkit/DialogWindows.h"
#include "data/Numbers.h"
#include "data/Palette.h"
#include "wxkit/OrderPickerDialog.h"
#include "forms/BranchcutDialogs.h"
#include "forms/FitPreferencesDialogs.h"
#include "forms/MultiplePointDialog.h"
#include "forms/PhaseDialogs.h"
#include "forms/PhaseShiftingDialog.h"
#include "phase/PhaseShifting.h"
#include "phase/SpecklePhaseShifting.h"
#include "recon/HooksFit.h"
#include "support/FieldBuilders.h"
#include "support/PhaseSurfaces.h"
#include "support/TestFiles.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"
#include "windows/ProjectionWindow.h"
#include "windows/ReconstructionTestSupport.h"
#include "windows/UnwrapDriver.h"
#include "documents/HooksFitSettings.h"

namespace {

using guitest::Click;
using guitest::DialogDriver;
using guitest::ModalScript;
using guitest::Named;
using guitest::Mouse;
using guitest::Settle;
using fieldtest::SameBits;
using phasetest::DeviationFromTruth;
using phasetest::Surface;
// The lengths are compared first, so memcmp only runs over two arrays of the same size. Both sides
// must therefore hold the same number of bytes for a match.
bool SameBytes(const ByteArray& a, const ByteArray& b) {
  return a.Length() == b.Length() && std::memcmp(&a[0], &b[0], a.Length()) == 0;
}

// Types the texts into the dialog's text fields in their order (an empty
// text leaves the field alone) and presses OK.
std::function<void(DialogDriver&)> TypeAndOk(std::vector<std::string> texts) {
  // The texts are captured by value because the returned function runs later, when the scripted
  // dialog opens. Index i of the vector goes to the dialog's i-th text field, so an empty string
  // is how a caller skips a field it wants left at its proposal.
  return [texts](DialogDriver& d) {
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (!texts[i].empty()) d.SetText(static_cast<int>(i), texts[i]);
    d.Press(DialogOk);
  };
}

// Hands the texts to guitest::StartPointPhases. There is one text for each drawn start point, in
// drawing order; the start-point test shows a nan in the second text being reported as Startpoint
// 2.
std::function<void(DialogDriver&)> Phases(std::vector<std::string> phases) {
  return guitest::StartPointPhases(std::move(phases));
}

// Accepts whatever the dialog proposes. It is used for the branch-cut options dialog and for
// start-phase dialogs whose default is fine.
std::function<void(DialogDriver&)> Ok() {
  return [](DialogDriver& d) { d.Press(DialogOk); };
}

// Each test starts the program through StartedProgram and gets its own temporary folder. The
// helpers below open files through the real File menu and run window commands. A ModalScript
// declared in the caller's scope answers every dialog and message box these raise, in the order
// they were queued.
class PhaseRoadTest : public guitest::StartedProgram {
 protected:
  // Both the working folder and the last-open folder point at the temporary folder, so file
  // dialogs answered with a name or path find the files each test writes there.
  void SetUp() override {
    StartedProgram::SetUp();
    WorkingFolder = dir_.Path();
    LastOpenFolder = dir_.Path();
    // Results must open in new windows rather than replace their source, because the tests tell
    // success from refusal by comparing the active window with the source. Data operations act on
    // the whole field, not on a selected area.
    CheckMenuItem(kCmdPrefImageCreateNewWindow, true);
    CheckMenuItem(kCmdPref2DDataCreateNewWindow, true);
    CheckMenuItem(kCmdPrefDataOperationsInSelectedArea, false);
    // Rectangle drawing is the starting mode. Tests that need crosshairs or multiple points switch
    // the mode through the main frame and then call ApplyDrawMode on the canvas.
    MainFrameOrNull()->OnMenuCommand(kCmdEditDrawRectangle);
    // These globals are shared by every test. The phase jump and the remembered entries of the
    // phase-shifting, spatial, branch-cut and Hooks dialogs are reset here, so each test sees the
    // same proposals whatever ran before it.
    PhaseJumpValue = kPi;
    SFD = PhaseShiftingRecord();
    SPS = SpatialPhaseShiftingRecord();
    BCL = BranchcutLocalRecord();
    BCG = BranchcutGlobalRecord();
    BCN = BranchcutNearestRecord();
    HooksPreferences = HooksPreferencesRecord();
  }

  std::string File(const std::string& name) const { return dir_.File(name); }

  // Returns null when there is no active child frame, or when the active child is not a
  // DataBitmapFrame. The refusal tests rely on this to show that nothing opened.
  static DataBitmapWindow* ActiveDataWindow() {
    auto* frame = dynamic_cast<DataBitmapFrame*>(ActiveChildFrame());
    return frame ? frame->DataOwner() : nullptr;
  }

  // The script answers the File Open dialog with the path. Settle lets the new window be created
  // and activated before the active window is looked up.
  static DataBitmapWindow* OpenFile(const std::string& path) {
    ModalScript script;
    script.File(path, 1);
    MainFrameOrNull()->OnMenuCommand(kCmdFileOpen);
    Settle();
    return ActiveDataWindow();
  }

  // Writes the field and opens it.
  DataBitmapWindow* OpenField(const DoubleField& field, const std::string& name) {
    // When the write fails, this returns null without opening anything, so callers stop at their
    // ASSERT_NE.
    if (!testfiles::WriteFile(File(name), [&](FILE* f) { return field.WriteBinary(f); }))
      return nullptr;
    return OpenFile(File(name));
  }

  // Closes a window without the question for its unsaved changes.
  static void CloseWindow(DataBitmapWindow* window) {
    // Marking the window saved first keeps Close from asking about unsaved changes, a question no
    // script here would answer.
    window->SetSaved(true);
    window->Close();
    Settle();
  }

  static std::string Title(const DataBitmapWindow* window) {
    // The frame title converted to UTF-8, compared with plain strings such as "Phase:  w.pha".
    return std::string(window->DataFrame()->GetTitle().utf8_str());
  }

  // Runs a command of the window; the script answers what it asks.
  static void Run(DataBitmapWindow* window, int id) {
    // The id goes to the window's own frame rather than to the main frame, so the command acts on
    // that window. Settle lets any result window open before the caller looks for it.
    window->DataFrame()->OnMenuCommand(id);
    Settle();
  }

  // Writes each frame as an image file <prefix><k>.img; their names (fewer
  // when a write failed).
  std::vector<std::string> WriteFrames(const std::vector<ByteField>& frames,
                                       const std::string& prefix) const {
    std::vector<std::string> names;
    // Writing stops at the first failed file. Callers detect the failure by comparing the returned
    // count with the number of frames.
    for (std::size_t k = 0; k < frames.size(); ++k) {
      const std::string name = File(prefix + std::to_string(k) + ".img");
      if (!testfiles::WriteFile(name, [&](FILE* f) { return frames[k].WriteBinary(f); })) break;
      names.push_back(name);
    }
    return names;
  }

  // Draws the given points as the window's current selection, for commands that read start points.
  static void DrawPoints(DataBitmapWindow* window, const fieldtest::Positions& points) {
    guitest::DrawPoints(window, points);
  }

  testfiles::TempDir dir_;
};

// --- Phase shifting from files --------------------------------------------------------------

// Five frames of the 4+1 method: fringes of a tilted phase in the left 12
// columns, a flat grey without modulation in the right 4.
std::vector<ByteField> FourPlusOneFrames() {
  // Five 16 x 12 frames. The term (k - 2) * kPi / 2 shifts frame k = 0..4 by -pi, -pi/2, 0, pi/2
  // and pi.
  std::vector<ByteField> frames;
  for (int k = 0; k < 5; ++k) {
    ByteField frame(16, 12, false);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        // With a base of 120 and an amplitude of 90, every value stays between 30 and 210, so the
        // cast to unsigned char never wraps. The tilt is 0.7 per column and -0.4 per row.
        const double phase = 0.7 * x - 0.4 * y + (k - 2) * kPi / 2;
        frame[y][x] = static_cast<unsigned char>(
            x < 12 ? std::lround(120.0 + 90.0 * std::cos(phase)) : 120);
      }
    frames.push_back(std::move(frame));
  }
  return frames;
}

// The command is run from the main frame rather than from a window, because the frames come from
// files.
TEST_F(PhaseRoadTest, PhaseShiftingFromFilesShowsTheCoresPhaseInANewWindow) {
  std::vector<ByteField> frames = FourPlusOneFrames();
  const std::vector<std::string> names = WriteFrames(frames, "frame");
  ASSERT_EQ(names.size(), frames.size());
  {
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Phase-Shift");
      // The five frame names come first, then 0 and 10. These last two correspond to the 0.0 and
      // 10 passed to the core below.
      TypeAndOk({names[0], names[1], names[2], names[3], names[4], "0", "10"})(d);
    });
    MainFrameOrNull()->OnMenuCommand(kCmdPhaseShiftFourPlusOneFrame);
    Settle();
  }
  DataBitmapWindow* window = ActiveDataWindow();
  ASSERT_NE(window, nullptr);

  // The core on the same frames, with the same thresholds.
  ByteArray mask(static_cast<int>((16 * 12 + 7) / 8), true);
  // The mask has one byte per eight pixels, rounded up: (16 * 12 + 7) / 8 = 24 bytes.
  // PhaseShifting takes the mask by reference and marks pixels in it; the result is compared with
  // the window's mask afterwards.
  const DoubleField expected = PhaseShifting(kCmdPhaseShiftFourPlusOneFrame, frames.data(), mask,
                                             false, InvalidValuePositive, 0.0, 10);
  ASSERT_TRUE(expected.IsOk());
  EXPECT_EQ(window->Kind(), WindowKind::PhaseMod2Pi);
  // The title uses the first frame's name with the .m2p extension, but the window is neither named
  // nor saved, so closing it normally would ask about saving.
  EXPECT_EQ(Title(window), "Phase Mod 2Pi:  frame0.m2p");
  EXPECT_FALSE(window->IsNamed());
  EXPECT_FALSE(window->IsSaved());
  EXPECT_TRUE(SameBits(window->Data(), expected));
  // A wrapped phase is displayed over the full range from -pi to pi.
  EXPECT_EQ(window->Settings().displayLow, -kPi);
  EXPECT_EQ(window->Settings().displayHigh, kPi);
  // The pixels without modulation are masked, as the core marked them.
  EXPECT_TRUE(SameBytes(window->CurrentMask(), mask));
  // Pixel (13, 5) lies in the flat right columns and is marked. Pixel (3, 5) lies in the fringes
  // and is not.
  EXPECT_TRUE(fieldtest::MaskBit(mask, 16, 13, 5));
  EXPECT_FALSE(fieldtest::MaskBit(mask, 16, 3, 5));
  EXPECT_EQ(window->DisplayPalette(), BuiltInPalette(PaletteGrey));
}

TEST_F(PhaseRoadTest, SpeckleFilterOptionsChooseTheFramesOfTheirMethod) {
  // kCmdPhaseShiftSpecklePhaseOfDifference with the filter dialog's start selection (the second
  // temporal method, three frames at 120 degrees) asks for those frames and the object frame.
  ModalScript script;
  // OK in the filter options dialog keeps its start selection, which decides which frames the next
  // dialog asks for.
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Speckle Phase-Of-Difference Filter Options");
    d.Press(DialogOk);
  });
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Phase Shifting for Speckle Interferometry");
    std::vector<std::string> labels;
    for (wxStaticText* label : d.Labels()) labels.push_back(std::string(label->GetLabel().utf8_str()));
    // Every row label of the three-frame method and the object frame must be present among the
    // dialog's static texts.
    for (const char* row : {"-120°", "   0°", " 120°", "Object Frame"})
      EXPECT_NE(std::find(labels.begin(), labels.end(), row), labels.end()) << row;
    // A 45 degree row, which a three-frame-at-120 layout does not have, must be absent.
    EXPECT_EQ(std::find(labels.begin(), labels.end(), " 45°"), labels.end());
    // Cancel in the frame dialog ends the command before any file is read, so no window opens.
    d.Press(DialogCancel);
  });
  MainFrameOrNull()->OnMenuCommand(kCmdPhaseShiftSpecklePhaseOfDifference);
  EXPECT_EQ(ActiveDataWindow(), nullptr);
}

TEST_F(PhaseRoadTest, FramesThatCannotBeReadOrDoNotMatchAreRefused) {
  const std::vector<std::string> names = WriteFrames(FourPlusOneFrames(), "f");
  ASSERT_EQ(names.size(), 5u);
  // The good third frame's bytes, written back before each case below so that every case starts
  // from five matching files.
  const std::vector<unsigned char> good = testfiles::ReadAll(names[2]);
  // One column narrower than the 16 x 12 frames, so it fails the same-size check.
  const ByteField narrow = fieldtest::Filled(15, 12, 100);

  // The dialog itself refuses a narrower third frame.
  {
    ASSERT_TRUE(testfiles::WriteFile(names[2], [&](FILE* f) { return narrow.WriteBinary(f); }));
    ModalScript script;
    // The dialog checks the sizes when OK is pressed, reports the mismatch and stays open. That is
    // why the same callback goes on to press Cancel.
    script.Dialog([&](DialogDriver& d) {
      TypeAndOk({names[0], names[1], names[2], names[3], names[4]})(d);
      d.Press(DialogCancel);
    });
    script.Message();
    MainFrameOrNull()->OnMenuCommand(kCmdPhaseShiftFourPlusOneFrame);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "The Selected Images don't have the Same Size");
  }
  // A frame that changes after OK, to another size or to a truncated file:
  // the command's own refusals.
  struct Case {
    // The spoil function runs inside the dialog callback after OK has been pressed. The file
    // therefore changes after the dialog's own check but before the command reads it.
    std::function<void()> spoil;
    const char* message;
  };
  const Case cases[] = {
      {[&] {
         testfiles::WriteFile(names[2], [&](FILE* f) { return narrow.WriteBinary(f); });
       },
       "The Selected Images don't have the Same Size"},
      {[&] {
         std::vector<unsigned char> cut = good;
         // Dropping the last 20 bytes leaves the third frame file too short, so reading the images
         // fails rather than the size comparison.
         cut.resize(cut.size() - 20);
         testfiles::WriteAll(names[2], cut);
       },
       "Error Reading Images into Memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Each case restores the good third frame before spoiling it again.
    testfiles::WriteAll(names[2], good);
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      TypeAndOk({names[0], names[1], names[2], names[3], names[4]})(d);
      c.spoil();
    });
    script.Message();
    MainFrameOrNull()->OnMenuCommand(kCmdPhaseShiftFourPlusOneFrame);
    Settle();
    const std::vector<guitest::Shown> boxes = script.Messages();
    // Other boxes may come first; only the last one is taken as the command's refusal, with the
    // Phase-Shift title and the error type.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, c.message);
    EXPECT_EQ(boxes.back().title, "Phase-Shift");
    EXPECT_EQ(boxes.back().type, MessageError);
    EXPECT_EQ(ActiveDataWindow(), nullptr) << "nothing opened";
  }
}

TEST_F(PhaseRoadTest, AnAbortedSpeckleComputationIsDropped) {
  // Five speckle frames large enough for the progress window to be seen.
  std::vector<ByteField> frames;
  for (int k = 0; k < 5; ++k) {
    // The 160 x 120 frames are large enough for a progress window to appear, which the abort
    // helper needs.
    ByteField frame(160, 120, false);
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x)
        frame[y][x] = static_cast<unsigned char>((x * 37 + y * 91 + k * 53) % 200 + 20);
    frames.push_back(std::move(frame));
  }
  const std::vector<std::string> names = WriteFrames(frames, "s");
  ASSERT_EQ(names.size(), 5u);
  // While this object lives, the first progress window that appears is aborted. The count taken
  // before the command proves afterwards that an abort really happened.
  recontest::AbortFirstProgress abort;
  const int abortsBefore = ProgressFrame::AbortCount();
  {
    ModalScript script;
    // The minimum of valid phases comes before the frames.
    script.Dialog(TypeAndOk({"", names[0], names[1], names[2], names[3], names[4]}));
    MainFrameOrNull()->OnMenuCommand(kCmdPhaseShiftSpeckle4Plus1Frame);
    Settle();
  }
  // If the computation finished before a progress window could be aborted, the test stops here
  // instead of passing vacuously.
  ASSERT_GT(ProgressFrame::AbortCount(), abortsBefore) << "the abort came too late";
  EXPECT_EQ(ActiveDataWindow(), nullptr) << "no partial result is shown";
  // The protocol records the abort even though no result window opens.
  EXPECT_NE(guitest::ProtocolContents().find("Speckle Phase Shifting aborted"), std::string::npos);
}

TEST_F(PhaseRoadTest, AMaskFileIsAppliedAndAShortOneRefused) {
  std::vector<ByteField> frames = FourPlusOneFrames();
  const std::vector<std::string> names = WriteFrames(frames, "frame");
  ASSERT_EQ(names.size(), frames.size());
  // A 16 x 12 mask with pixels (5, 5) and (0, 11) masked, written as a mask file below.
  const ByteArray mask = fieldtest::MaskOf(16, 12, {{5, 5}, {0, 11}});
  // A cleared mask one column narrower, used for the too-small cases.
  const ByteArray small = fieldtest::ClearMask(15, 12);
  const std::string maskName = File("m.msk");
  const std::string smallName = File("small.msk");
  // Returns WriteFile's result, so a failed write stops the test through ASSERT_TRUE.
  auto writeMask = [](const std::string& name, const ByteArray& m) {
    return testfiles::WriteFile(name, [&](FILE* f) { return m.WriteMask(f); });
  };
  ASSERT_TRUE(writeMask(maskName, mask));
  ASSERT_TRUE(writeMask(smallName, small));
  // The frames, the thresholds and the mask file, applied.
  auto fill = [&](DialogDriver& d, const std::string& maskFile) {
    Click(d.Check(0), true);  // "Apply Mask File"
    TypeAndOk({names[0], names[1], names[2], names[3], names[4], "0", "10", maskFile})(d);
  };
  {
    ModalScript script;
    script.Dialog([&](DialogDriver& d) { fill(d, maskName); });
    MainFrameOrNull()->OnMenuCommand(kCmdPhaseShiftFourPlusOneFrame);
    Settle();
  }
  DataBitmapWindow* window = ActiveDataWindow();
  ASSERT_NE(window, nullptr);
  // A copy, because PhaseShifting writes into the mask it is given and mask is const. The call
  // differs from the first test's only in this file mask and in true where that test passed false.
  ByteArray expectedMask = mask.Copy();
  const DoubleField expected = PhaseShifting(kCmdPhaseShiftFourPlusOneFrame, frames.data(),
                                             expectedMask, true, InvalidValuePositive, 0.0, 10);
  ASSERT_TRUE(expected.IsOk());
  EXPECT_TRUE(SameBits(window->Data(), expected));
  EXPECT_TRUE(SameBytes(window->CurrentMask(), expectedMask));
  // The pixel masked by the file has no valid phase, and it shows as 255 in the display.
  EXPECT_FALSE(IsValidValue(window->Data()[5][5])) << "the mask file's pixel";
  EXPECT_EQ(window->DisplayPicture()[5][5], 255);
  CloseWindow(window);

  // The mask of a narrower picture: the dialog refuses it; a mask file that
  // shrinks after OK, the command itself.
  {
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      // The dialog refuses the narrower mask on OK and stays open, hence the Cancel.
      fill(d, smallName);
      d.Press(DialogCancel);
    });
    script.Message();
    MainFrameOrNull()->OnMenuCommand(kCmdPhaseShiftFourPlusOneFrame);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "The Selected Mask File is too Small");
  }
  {
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      fill(d, maskName);
      // After OK, the named mask file is overwritten with the narrow mask. Only the command's own
      // read of the file then finds it too small.
      writeMask(maskName, small);
    });
    script.Message();
    MainFrameOrNull()->OnMenuCommand(kCmdPhaseShiftFourPlusOneFrame);
    Settle();
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "The Mask File is too Small");
    EXPECT_EQ(script.Messages()[0].title, "Phase-Shift");
    EXPECT_EQ(script.Messages()[0].type, MessageError);
  }
  EXPECT_EQ(ActiveDataWindow(), nullptr);
}

// The same 4+1 frames are reused as four reference frames plus an object frame.
TEST_F(PhaseRoadTest, TheObjectFrameIsReadOnlyForAPreliminarySubtraction) {
  std::vector<ByteField> frames = FourPlusOneFrames();
  const std::vector<std::string> names = WriteFrames(frames, "s");
  ASSERT_EQ(names.size(), 5u);
  // kCmdPhaseShiftSpeckle4Frame without the subtraction: the object frame, gone after OK, is not
  // read; the four reference frames give the core's phase, with the filter
  // options' neighbourhood mean of 5 x 5.
  auto run = [&](bool subtraction) {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Filter Options for Reference Phase Field");
      d.Press(DialogOk);
    });
    script.Dialog([&](DialogDriver& d) {
      Click(d.Check(0), subtraction);  // "Preliminary Subtraction of Object Interferogram"
      TypeAndOk({names[0], names[1], names[2], names[3], names[4], "0", "10"})(d);
      // The object frame is deleted right after OK. Only the run with the subtraction tries to
      // open it.
      std::remove(names[4].c_str());
    });
    // The missing file is reported as it is opened, then the frames.
    if (subtraction) script.Message().Message();
    MainFrameOrNull()->OnMenuCommand(kCmdPhaseShiftSpeckle4Frame);
    Settle();
    return script.Messages();
  };
  // Without the subtraction no message box appears, and the phase window opens.
  EXPECT_TRUE(run(false).empty());
  DataBitmapWindow* window = ActiveDataWindow();
  ASSERT_NE(window, nullptr);
  // A 5 x 5 kernel of ones with factors 1 and 25, so each sum of 25 neighbours becomes their mean.
  FilterKernel mean(5, 5);
  mean.SetAll(1.0);
  mean.SetFactors(1.0, 25.0);
  ByteArray mask = fieldtest::ClearMask(16, 12);
  std::vector<ByteField> references;
  // Copies of the first four frames only. The frames vector itself stays untouched, so frames[4]
  // can be written back later.
  for (int k = 0; k < 4; ++k) references.push_back(frames[static_cast<std::size_t>(k)].Copy());
  const DoubleField expected =
      Speckle4FrameSubtractionFringes(references.data(), false, true, &mask, false,
                                      InvalidValuePositive, 0.0, 10, &mean, 1, 0, false, 0, 1, nullptr);
  ASSERT_TRUE(expected.IsOk());
  EXPECT_TRUE(SameBits(window->Data(), expected));
  // The window is named after the first frame, s0, with the .m2p extension.
  EXPECT_EQ(Title(window), "Phase Mod 2Pi:  s0.m2p") << "named after the first frame";
  CloseWindow(window);

  // With the subtraction all five are read: the missing object frame is an
  // error.
  ASSERT_TRUE(testfiles::WriteFile(names[4], [&](FILE* f) { return frames[4].WriteBinary(f); }));
  // The object frame was written back first so the dialog accepts all five names. The callback
  // removes it again after OK, so the read fails inside the command.
  const std::vector<guitest::Shown> boxes = run(true);
  // Two boxes: the missing file when it is opened, then the failed read of all frames.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Cannot Open the Specified File: File Does not Exist.");
  EXPECT_EQ(boxes[1].text, "Error Reading Images into Memory");
  EXPECT_EQ(ActiveDataWindow(), nullptr);
}

// --- Spatial phase shifting -----------------------------------------------------------------

TEST_F(PhaseRoadTest, SpatialPhaseShiftingOpensThePhaseOfTheImage) {
  // The cosine advances 2 * kPi / 3 per column, 120 degrees per pixel, plus a slow tilt of 0.05
  // per row. The amplitude of 100 around 128 keeps the values between 28 and 228.
  ByteField image(30, 20, false);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      image[y][x] = static_cast<unsigned char>(
          std::lround(128.0 + 100.0 * std::cos(0.05 * y + 2.0 * kPi * x / 3.0)));
  ASSERT_TRUE(testfiles::WriteFile(File("carrier.img"), [&](FILE* f) { return image.WriteBinary(f); }));
  DataBitmapWindow* source = OpenFile(File("carrier.img"));
  ASSERT_NE(source, nullptr);
  // A masked pixel stays masked in the phase.
  source->DisplayPicture()[4][7] = 255;
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Spatial Phase Shifting");
      d.Press(DialogOk);
    });
    // The dialog is answered with OK and its proposals; the result opens in a new window because
    // of the SetUp preference.
    Run(source, kCmdPhaseShiftSpatial120);
  }
  DataBitmapWindow* window = ActiveDataWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window, source);
  // An output of the core call that the checks below do not inspect.
  ByteArray rejected;
  // Row 4, column 7 of the source, given here as (x, y) = (7, 4) to match the pixel masked above.
  const ByteArray mask = fieldtest::MaskOf(30, 20, {{7, 4}});
  const DoubleField expected =
      image.SpatialPhaseShifting120(mask, InvalidValuePositive, 0.0, 0, rejected);
  EXPECT_EQ(window->Kind(), WindowKind::PhaseMod2Pi);
  EXPECT_EQ(Title(window), "Phase Mod 2Pi:  carrier.m2p");
  EXPECT_TRUE(SameBits(window->Data(), expected));
  EXPECT_EQ(window->DisplayPicture()[4][7], 255);
  EXPECT_FALSE(IsValidValue(window->Data()[4][7]));
  EXPECT_EQ(window->Settings().displayLow, -kPi);
}

// --- Unwrapping -----------------------------------------------------------------------------

struct SurfaceCase {
  const char* name;
  Surface surface;
};
// Both surfaces are sampled at 64 x 32 and unwrapped from the start point (37, 21), an inner
// pixel.
const SurfaceCase kSurfaces[] = {{"ramp", phasetest::TiltedRamp()},
                                 {"paraboloid", phasetest::Paraboloid()}};
constexpr int kW = 64;
constexpr int kH = 32;
constexpr int kX0 = 37;
constexpr int kY0 = 21;

TEST_F(PhaseRoadTest, TheScansAndTheStepFunctionUnwrapToTheTruth) {
  for (const SurfaceCase& s : kSurfaces) {
    SCOPED_TRACE(s.name);
    for (int scan : {kCmdPhase2DScanMethod, kCmdPhaseSpiralScanMethod}) {
      SCOPED_TRACE(scan);
      // Each scan gets a freshly opened window, because the scan turns the wrapped window itself
      // into a step-function window.
      DataBitmapWindow* window = OpenField(phasetest::Wrapped(s.surface, kW, kH), "w.m2p");
      ASSERT_NE(window, nullptr);
      DrawPoints(window, {{kX0, kY0}});
      Run(window, scan);
      // The scan changes the window in place: it is the same window, now of the StepFunction kind,
      // titled w.bmp.
      ASSERT_EQ(window->Kind(), WindowKind::StepFunction);
      EXPECT_EQ(Title(window), "Step Function:  w.bmp");
      EXPECT_FALSE(window->IsNamed());
      EXPECT_EQ(window->DisplayPalette(), BuiltInPalette(PaletteOrder));
      // The start point carries 127, the value the order picker later shows as order 0.
      EXPECT_EQ(window->ImageData()[kY0][kX0], 127);
      {
        ModalScript script;
        // The start point's phase is 0.75. The same 0.75 and start point are given to
        // DeviationFromTruth below.
        script.Dialog(Phases({"0.75"}));
        Run(window, kCmdPhaseUnwrapWithStepFunction);
      }
      DataBitmapWindow* result = ActiveDataWindow();
      // Unwrapping with the step function opens a separate Phase window and leaves the
      // step-function window open.
      ASSERT_NE(result, window);
      EXPECT_EQ(result->Kind(), WindowKind::Phase);
      EXPECT_EQ(Title(result), "Phase:  w.pha");
      EXPECT_EQ(result->DisplayPalette(), BuiltInPalette(PalettePhax));
      // The spiral decides no pixel of the outer frame.
      EXPECT_LT(DeviationFromTruth(result->Data(), s.surface, kX0, kY0, 0.75,
                                   scan == kCmdPhaseSpiralScanMethod ? 1 : 0),
                1e-9);
      // Both windows are closed, so the next pass opens w.m2p again from the file.
      CloseWindow(result);
      CloseWindow(window);
    }
  }
}

TEST_F(PhaseRoadTest, TheOneStepMethodsUnwrapToTheTruth) {
  struct Method {
    int id;
    int margin;  // the frame the method leaves undecided
    // The DCT is held to 1e-8, while the other methods are held to 1e-9.
    double tolerance;
  };
  const Method methods[] = {{kCmdPhaseOneStepUnwrappingBySpiralScan, 1, 1e-9},
                            {kCmdPhaseUnwrapWithDct, 0, 1e-8},
                            {kCmdBranchCutNearestNeighbourBranchcuts, 0, 1e-9},
                            {kCmdBranchCutMinimumCostMatchingBranchcuts, 0, 1e-9},
                            {kCmdBranchCutLocalMinimumCostMatchingBranchcuts, 0, 1e-9}};
  // One window per surface serves all five methods. Each method opens a new result and leaves the
  // source's kind unchanged, as checked after the loop.
  for (const SurfaceCase& s : kSurfaces) {
    SCOPED_TRACE(s.name);
    DataBitmapWindow* window = OpenField(phasetest::Wrapped(s.surface, kW, kH), "w.m2p");
    ASSERT_NE(window, nullptr);
    DrawPoints(window, {{kX0, kY0}});
    for (const Method& m : methods) {
      SCOPED_TRACE(m.id);
      {
        ModalScript script;
        // Every method starts from -2.5, the same value passed to DeviationFromTruth.
        script.Dialog(Phases({"-2.5"}));
        // The three branch-cut commands ask a second question after the phases, their options
        // dialog, which is accepted as proposed.
        if (m.id >= kCmdBranchCutNearestNeighbourBranchcuts &&
            m.id <= kCmdBranchCutLocalMinimumCostMatchingBranchcuts)
          script.Dialog(Ok());
        Run(window, m.id);
      }
      DataBitmapWindow* result = ActiveDataWindow();
      ASSERT_NE(result, window);
      EXPECT_EQ(Title(result), "Phase:  w.pha");
      EXPECT_EQ(result->DisplayPalette(), BuiltInPalette(PalettePhax));
      // The margin gives the border width excluded from the comparison: one pixel for the spiral
      // one-step method, none for the others.
      EXPECT_LT(DeviationFromTruth(result->Data(), s.surface, kX0, kY0, -2.5, m.margin),
                m.tolerance);
      CloseWindow(result);
    }
    EXPECT_EQ(window->Kind(), WindowKind::PhaseMod2Pi) << "the window stays as it was";
    CloseWindow(window);
  }
}

TEST_F(PhaseRoadTest, TheDriverUnwrapsAPhaseHandedToAnImageWindow) {
  // An image window of the phase's size, as the 2D-FFT menu hands its
  // fringes' phase over.
  const Surface& paraboloid = kSurfaces[1].surface;
  // The wrapped paraboloid, 64 x 32, unwrapped here through the driver rather than through a menu.
  const DoubleField wrapped = phasetest::Wrapped(paraboloid, kW, kH);
  // A flat grey image of the phase's size, 100 everywhere, opened as the image window that
  // receives the phase.
  ASSERT_TRUE(testfiles::WriteFile(File("f.img"), [&](FILE* f) {
    return fieldtest::Filled(kW, kH, 100).WriteBinary(f);
  }));
  DataBitmapWindow* image = OpenFile(File("f.img"));
  ASSERT_NE(image, nullptr);
  DrawPoints(image, {{kX0, kY0}});
  // A copy, because UnwrapPhaseByMethod takes the phase by reference and writes the unwrapped
  // result into it, as the Kind2DPhase check below shows.
  DoubleField phase = wrapped.Copy();
  ByteArray noMask;
  ByteField display;
  Palette palette;
  {
    ModalScript script;
    script.Dialog([image](DialogDriver& d) {
      // The window is left as it is while the questions are open.
      EXPECT_FALSE(image->Data().IsOk());
      EXPECT_EQ(image->Kind(), WindowKind::Image);
      Phases({"1.25"})(d);
    });
    // Returns true and fills phase, display and palette in place. The script's only dialog is the
    // start-phase question.
    EXPECT_TRUE(UnwrapPhaseByMethod(image->DataFrame(), true, noMask, kCmdPhaseUnwrapWithDct, phase,
                                    display, palette));
  }
  EXPECT_EQ(phase.Kind(), Kind2DPhase);
  EXPECT_LT(DeviationFromTruth(phase, paraboloid, kX0, kY0, 1.25, 0), 1e-8);
  EXPECT_EQ(display.Width(), kW);
  EXPECT_EQ(palette, BuiltInPalette(PalettePhax));
  // The image window itself is never converted, neither during nor after the call.
  EXPECT_FALSE(image->Data().IsOk());
  EXPECT_EQ(image->Kind(), WindowKind::Image);
  EXPECT_FALSE(noMask.IsOk()) << "the caller's empty mask stays empty";

  // An image window without a phase, and a window of phase data that is
  // handed one besides, are refused before anything is asked.
  ModalScript none;
  DoubleField empty;
  // An empty phase with an image window is refused.
  EXPECT_FALSE(UnwrapPhaseByMethod(image->DataFrame(), true, noMask, kCmdPhaseUnwrapWithDct, empty,
                                   display, palette));
  DataBitmapWindow* data = OpenField(wrapped, "w.m2p");
  ASSERT_NE(data, nullptr);
  DoubleField extra = wrapped.Copy();
  // A window that already holds phase data is refused when an extra phase is handed to it as well.
  EXPECT_FALSE(UnwrapPhaseByMethod(data->DataFrame(), true, noMask, kCmdPhaseUnwrapWithDct, extra,
                                   display, palette));
  // The refused phase is left bit for bit as it was.
  EXPECT_TRUE(SameBits(extra, wrapped));
}

// Two vortices of opposite turn on a tilt: one residue of each sign.
DoubleField VortexPair() {
  // The two atan2 terms wind in opposite senses around (8.5, 10.5) and (20.5, 10.5), centres
  // between pixels, so each gives one residue. The 0.3 * x term adds the tilt. The result is
  // sampled 32 x 24 and wrapped.
  return phasetest::Wrapped(
      [](int x, int y) {
        return std::atan2(y - 10.5, x - 8.5) - std::atan2(y - 10.5, x - 20.5) + 0.3 * x;
      },
      32, 24);
}

TEST_F(PhaseRoadTest, ABranchcutUnwrapShowsItsResiduesAndItsErrors) {
  const DoubleField wrapped = VortexPair();
  DataBitmapWindow* window = OpenField(wrapped, "v.m2p");
  ASSERT_NE(window, nullptr);
  // Start point (2, 2), near a corner and away from both vortices.
  DrawPoints(window, {{2, 2}});
  {
    // Residues in an extra window, cuts masked.
    ModalScript script;
    script.Dialog(Phases({"0"}));
    script.Dialog([](DialogDriver& d) {
      Click(d.Check(2), true);  // "Show Residues in Extra Image"
      Click(d.Check(3), true);  // "Create Mask to Show Branchcuts"
      d.Press(DialogOk);
    });
    Run(window, kCmdBranchCutNearestNeighbourBranchcuts);
  }
  // The core's cuts and residues with the dialog's values.
  int error = -1;
  // error and sum both start at -1, so the assertions below prove the core wrote them.
  long long sum = -1;
  ByteField residueImage;
  ByteArray cuts;
  // The core is called with the script's start point and phase 0, and fills error, sum,
  // residueImage and cuts for comparison with the windows.
  const DoubleField expected = wrapped.UnwrapNearestNeighbourBranchcuts(
      fieldtest::ClearMask(32, 24), fieldtest::Points({{2, 2}}), 0, 0,
      fieldtest::FromValues({0.0}), 0.0, 1e-12, false, true, true, &error, &sum, nullptr, nullptr,
      &residueImage, &cuts);
  ASSERT_EQ(error, 0);
  ASSERT_GT(sum, 0);

  DataBitmapWindow* phase = ActiveDataWindow();
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(Title(phase), "Phase:  v.pha");
  EXPECT_TRUE(SameBits(phase->Data(), expected));
  EXPECT_TRUE(SameBytes(phase->CurrentMask(), cuts)) << "the cuts are masked";
  DataBitmapWindow* residues = nullptr;
  // The residue window is not the active one, so it is found among all top-level windows by its
  // title.
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<DataBitmapFrame*>(top))
      if (Title(frame->DataOwner()) == "Image:  v-Residues.img") residues = frame->DataOwner();
  ASSERT_NE(residues, nullptr);
  EXPECT_EQ(residues->DisplayPalette(), BuiltInPalette(PaletteDiff));
  // The residue picture is displayed over the range 1 to 251 with the difference palette.
  EXPECT_EQ(residues->Settings().displayLow, 1.0);
  EXPECT_EQ(residues->Settings().displayHigh, 251.0);
  EXPECT_EQ(fieldtest::PixelsOf(residues->ImageData()), fieldtest::PixelsOf(residueImage));
  // Cuts and residues are masked in the residue picture.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x)
      EXPECT_EQ(residues->DisplayPicture()[y][x] == 255,
                fieldtest::MaskBit(cuts, 32, x, y) || residueImage[y][x] != 0)
          << x << "," << y;
  // The sum of squared cut lengths reported by the core must appear in the protocol, on its own
  // line and followed by a space.
  EXPECT_NE(guitest::ProtocolContents().find("\n Sum of Squared Branchcut Lengths: " +
                                              std::to_string(sum) + " "),
            std::string::npos);

  // A start point on a cut, on a masked pixel; a border cost beyond the
  // range of the local sweeps.
  fieldtest::Positions onCut;
  // The first cut pixel in row-major order, taken from the core's cut mask, serves as a start
  // point on a cut.
  for (int y = 0; y < 24 && onCut.empty(); ++y)
    for (int x = 0; x < 32 && onCut.empty(); ++x)
      if (fieldtest::MaskBit(cuts, 32, x, y)) onCut.push_back({x, y});
  ASSERT_FALSE(onCut.empty());
  // Writing 255 into the display marks pixel (2, 2) as masked, for the second case.
  window->DisplayPicture()[2][2] = 255;
  struct Case {
    fieldtest::Positions start;
    int method;
    std::function<void(DialogDriver&)> answer;
    const char* message;
  };
  // The third case types the largest int into the options dialog's third field. The other cases
  // accept the options as proposed.
  const Case cases[] = {
      {onCut, kCmdBranchCutNearestNeighbourBranchcuts, Ok(),
       "Startpoint(s) Error: Located on Branchcut"},
      {{{2, 2}},
       kCmdBranchCutMinimumCostMatchingBranchcuts,
       Ok(),
       "Startpoint(s) Error: Invalid or Masked"},
      {{{3, 3}},
       kCmdBranchCutLocalMinimumCostMatchingBranchcuts,
       TypeAndOk({"", "", "2147483647"}),
       "Bordercost overflow - reduce value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Each case draws its own start, answers the phases with 0, the options with its answer, and
    // then the one error box.
    DrawPoints(window, c.start);
    ModalScript script;
    script.Dialog(Phases({"0"})).Dialog(c.answer).Message();
    Run(window, c.method);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, c.message);
    EXPECT_EQ(script.Messages()[0].title, "Error in Branchcut");
    EXPECT_EQ(script.Messages()[0].type, MessageError);
  }
  // After every error, the wrapped window is still the active one.
  EXPECT_EQ(ActiveDataWindow(), window) << "no result after an error";
}

TEST_F(PhaseRoadTest, StartPointsAreAskedForAndChecked) {
  const Surface ramp = phasetest::TiltedRamp();
  DoubleField wrapped = phasetest::Wrapped(ramp, kW, kH);
  // Pixel (40, 20) holds no valid phase.
  wrapped[20][40] = InvalidValue;
  DataBitmapWindow* window = OpenField(wrapped, "w.m2p");
  ASSERT_NE(window, nullptr);
  // A phase that is no number, a point on an invalid value: refused with
  // the point's number.
  struct Case {
    fieldtest::Positions points;
    std::vector<std::string> phases;
    const char* message;
  };
  // In the first case the second point's phase is nan, so the message names Startpoint 2. In the
  // second case the single point sits on the invalid pixel.
  const Case cases[] = {
      {{{5, 5}, {10, 10}}, {"0", "nan"}, "Invalid Phase z at Startpoint 2"},
      {{{40, 20}}, {"1"}, "Invalid Phase z at Startpoint 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    DrawPoints(window, c.points);
    ModalScript script;
    script.Dialog(Phases(c.phases)).Message();
    Run(window, kCmdPhaseUnwrapWithDct);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, c.message);
    EXPECT_EQ(script.Messages()[0].title, "Unwrap Startpoint Error");
    // Besides the box, each refusal writes a creation-error line to the protocol.
    EXPECT_NE(guitest::ProtocolContents().find("\n xy-Creation error"), std::string::npos);
    EXPECT_EQ(ActiveDataWindow(), window);
  }
  // The DCT takes the first of three points and its phase; all are checked.
  DrawPoints(window, {{5, 5}, {10, 10}, {60, 30}});
  {
    ModalScript script;
    script.Dialog(Phases({"1.5", "99", "-99"}));
    Run(window, kCmdPhaseUnwrapWithDct);
  }
  DataBitmapWindow* dct = ActiveDataWindow();
  ASSERT_NE(dct, window);
  // The first point gets exactly its phase of 1.5.
  EXPECT_DOUBLE_EQ(dct->Data()[5][5], 1.5);
  // (The invalid value at (40, 20) disturbs the least-squares phase a
  // little.)
  EXPECT_NEAR(dct->Data()[10][10] - 1.5, ramp(10, 10) - ramp(5, 5), 1e-3);
  CloseWindow(dct);

  // In crosshair mode without a crosshair the zero-phase point is asked;
  // Cancel leaves the window as it was, an entered point is remembered.
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawCrosshairs);
  // ApplyDrawMode makes the canvas take the new mode. With no crosshair, the scan has to ask for
  // the point.
  window->Canvas()->ApplyDrawMode();
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Point Coordinates for Zero Phase");
      d.Press(DialogCancel);
    });
    Run(window, kCmdPhase2DScanMethod);
  }
  // After Cancel, the window is still a wrapped-phase window.
  EXPECT_EQ(window->Kind(), WindowKind::PhaseMod2Pi);
  {
    ModalScript script;
    // The entered 12.9 becomes column 12, as the stored zeroPhaseX and the 127 at [7][12] show.
    script.Dialog(TypeAndOk({"12.9", "7"}));
    Run(window, kCmdPhase2DScanMethod);
  }
  ASSERT_EQ(window->Kind(), WindowKind::StepFunction);
  EXPECT_EQ(window->ImageData()[7][12], 127) << "the scan starts at the point entered";
  EXPECT_EQ(window->Settings().zeroPhaseX, 12);
  EXPECT_EQ(window->Settings().zeroPhaseY, 7);
}

TEST_F(PhaseRoadTest, TheStartPhaseIsProposedAgainAfterThePointIsTakenOver) {
  // Without a selection the start point is typed in the coordinate table,
  // then its phase; the next unwrapping takes the point over with OK and
  // must propose the phase entered before.
  const Surface ramp = phasetest::TiltedRamp();
  DataBitmapWindow* window = OpenField(phasetest::Wrapped(ramp, kW, kH), "w.m2p");
  ASSERT_NE(window, nullptr);
  // Multiple-point mode with nothing selected makes the unwrapping ask for coordinates in a table.
  MainFrameOrNull()->OnMenuCommand(kCmdEditSelectMultiplePoints);
  window->Canvas()->ApplyDrawMode();
  // Finds the text control in row 0 of the point grid by its name. Column 0 is x, 1 is y and 2 is
  // the phase z.
  auto cell = [](DialogDriver& d, int column) {
    return Named<wxTextCtrl>(d, "#" + std::to_string(MultiplePointGrid) + ":0:" +
                                    std::to_string(column));
  };
  for (int method : {kCmdPhaseUnwrapWithDct, kCmdBranchCutNearestNeighbourBranchcuts,
                     kCmdBranchCutMinimumCostMatchingBranchcuts,
                     kCmdBranchCutLocalMinimumCostMatchingBranchcuts}) {
    SCOPED_TRACE(method);
    // The remembered entries are cleared for each method, so the first round proposes the start
    // value and only the second shows what the first entered.
    MultiplePointEntries = MultiplePointRecord();
    std::vector<std::string> proposed;
    for (int round = 0; round < 2; ++round) {
      ModalScript script;
      script.Dialog([&](DialogDriver& d) {
        EXPECT_EQ(d.Dialog().GetTitle(), "Define Coordinates X,Y");
        // Round 0 types the point (20, 10). Round 1 only presses OK, taking the remembered point
        // over.
        if (round == 0) {
          cell(d, 0)->SetValue("20");
          cell(d, 1)->SetValue("10");
        }
        d.Press(DialogOk);
      });
      script.Dialog([&](DialogDriver& d) {
        wxTextCtrl* z = cell(d, 2);
        // Without a phase cell the dialog is cancelled rather than dereferencing null; the result
        // check then fails.
        if (!z) return d.Press(DialogCancel);
        proposed.emplace_back(z->GetValue().utf8_str());
        // 0.5 is entered in round 0, and round 1 must find it proposed.
        if (round == 0) z->SetValue("0.5");
        d.Press(DialogOk);
      });
      // Every method except the DCT asks for branch-cut options.
      if (method != kCmdPhaseUnwrapWithDct) script.Dialog(Ok());
      Run(window, method);
      EXPECT_TRUE(script.Messages().empty()) << round;
      DataBitmapWindow* result = ActiveDataWindow();
      ASSERT_TRUE(result && result != window) << round;
      // Both rounds must unwrap the ramp from (20, 10) with phase 0.5.
      EXPECT_LT(DeviationFromTruth(result->Data(), ramp, 20, 10, 0.5, 0), 1e-8);
      CloseWindow(result);
    }
    // Round 0 proposes 0; round 1 proposes the 0.5 entered in round 0.
    EXPECT_EQ(proposed, (std::vector<std::string>{"0", "0.5"}));
  }
}

TEST_F(PhaseRoadTest, TheNearestNeighbourScanMayStartAtTheLastPoint) {
  // Four points: the cuts are placed from the fourth, the phase grown from
  // the first three, as the core does with those arguments.
  const DoubleField wrapped = VortexPair();
  DataBitmapWindow* window = OpenField(wrapped, "v.m2p");
  ASSERT_NE(window, nullptr);
  DrawPoints(window, {{2, 2}, {30, 2}, {2, 22}, {28, 20}});
  {
    ModalScript script;
    // Four phases for four points. The core call below receives only the first three points, with
    // phases 0, 1 and 2.
    script.Dialog(Phases({"0", "1", "2", "3"}));
    script.Dialog([](DialogDriver& d) {
      Click(d.Check(0), true);  // "Scan-Startpoint is Last in Multiple Points Selection"
      d.Press(DialogOk);
    });
    Run(window, kCmdBranchCutNearestNeighbourBranchcuts);
  }
  DataBitmapWindow* result = ActiveDataWindow();
  ASSERT_NE(result, window);
  int error = -1;
  // The fourth point (28, 20) is passed separately, as the scan start.
  const DoubleField expected = wrapped.UnwrapNearestNeighbourBranchcuts(
      fieldtest::ClearMask(32, 24), fieldtest::Points({{2, 2}, {30, 2}, {2, 22}}), 28, 20,
      fieldtest::FromValues({0.0, 1.0, 2.0}), 0.0, 1e-12, false, false, false, &error, nullptr,
      nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(error, 0);
  EXPECT_TRUE(SameBits(result->Data(), expected));
}

TEST_F(PhaseRoadTest, AnAbortedMatchingIsRejected) {
  // Wrapped noise: residues everywhere, a long assignment.
  DoubleField noise(64, 64, false);
  // (x * 7919 + y * 104729) % 997 scatters values from 0 to 996 over the grid. Multiplied by 0.37,
  // taken modulo 6.2 and reduced by 3.1, each value lies in [-3.1, 3.1).
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) noise[y][x] = std::fmod((x * 7919 + y * 104729) % 997 * 0.37, 6.2) - 3.1;
  // Setting the kind makes the written file open as wrapped phase, which the matching command
  // needs.
  noise.SetKind(Kind2DPhaseMod2Pi);
  DataBitmapWindow* window = OpenField(noise, "n.m2p");
  ASSERT_NE(window, nullptr);
  DrawPoints(window, {{30, 30}});
  const int abortsBefore = ProgressFrame::AbortCount();
  {
    // The abort helper is scoped to this block, so only the matching's progress window is aborted.
    recontest::AbortFirstProgress abort;
    ModalScript script;
    // The start phase is 0, the options are accepted as proposed, and one box reports the abort.
    script.Dialog(Phases({"0"})).Dialog(Ok()).Message();
    Run(window, kCmdBranchCutMinimumCostMatchingBranchcuts);
    ASSERT_GT(ProgressFrame::AbortCount(), abortsBefore) << "the abort came too late";
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "Calculation Aborted - Provisional Result Rejected");
  }
  EXPECT_EQ(ActiveDataWindow(), window) << "no provisional result";
  EXPECT_TRUE(window->DataFrame()->IsEnabled()) << "the window is usable again";
}

TEST_F(PhaseRoadTest, AStartPointWithoutAnOrderGivesNoPhase) {
  DataBitmapWindow* window = OpenField(phasetest::Wrapped(phasetest::TiltedRamp(), kW, kH), "w.m2p");
  ASSERT_NE(window, nullptr);
  DrawPoints(window, {{5, 5}});
  Run(window, kCmdPhase2DScanMethod);
  ASSERT_EQ(window->Kind(), WindowKind::StepFunction);
  // 0 at (9, 7) leaves that pixel without an order; order zero is 127.
  window->ImageData()[7][9] = 0;
  // Row 0 of the display picture, kept so the failure can be shown to leave the displayed orders
  // unchanged.
  const std::vector<int> before = fieldtest::PixelsOf(window->DisplayPicture())[0];
  DrawPoints(window, {{9, 7}});
  {
    ModalScript script;
    // The start-phase dialog is accepted with its proposal; the error box follows.
    script.Dialog(Ok()).Message();
    Run(window, kCmdPhaseUnwrapWithStepFunction);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "An Error Occurred during Calculation");
  }
  EXPECT_EQ(ActiveDataWindow(), window);
  EXPECT_EQ(window->Kind(), WindowKind::StepFunction);
  EXPECT_EQ(fieldtest::PixelsOf(window->DisplayPicture())[0], before) << "the orders stay shown";
}

TEST_F(PhaseRoadTest, AStepFunctionAddedAndRemovedLeavesThePhaseAsItWas) {
  const DoubleField wrapped = phasetest::Wrapped(phasetest::TiltedRamp(), kW, kH);
  DataBitmapWindow* window = OpenField(wrapped, "w.m2p");
  ASSERT_NE(window, nullptr);
  // The wrapped window's display before any step function, kept to compare after the removal.
  const std::vector<int> picture = [&] {
    std::vector<int> p;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) p.push_back(window->DisplayPicture()[y][x]);
    return p;
  }();
  DrawPoints(window, {{5, 5}});
  Run(window, kCmdPhase2DScanMethod);
  ASSERT_EQ(window->Kind(), WindowKind::StepFunction);
  // The sub-scan choice and its check marks; the jump value.
  Run(window, kCmdPhaseSubScanSpiralEnabled);
  EXPECT_FALSE(window->Settings().subScan2D);
  EXPECT_TRUE(IsMenuItemChecked(kCmdPhaseSubScanSpiralEnabled));
  EXPECT_FALSE(IsMenuItemChecked(kCmdPhaseSubScan2DEnabled));
  Run(window, kCmdPhaseSubScan2DEnabled);
  EXPECT_TRUE(window->Settings().subScan2D);
  {
    ModalScript script;
    // The first run shows Pi, the jump value from SetUp, and accepts 0.5*PI.
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Text(0)->GetValue(), "Pi");
      d.SetText(0, "0.5*PI");
      d.Press(DialogOk);
    });
    script.Dialog([](DialogDriver& d) {
      // The second run shows half of pi in decimal form. Entering nan then brings the
      // floating-point report and changes nothing.
      EXPECT_EQ(d.Text(0)->GetValue(), "1.570796326794897");
      d.SetText(0, "nan");
      d.Press(DialogOk);
    });
    script.Message();  // the floating-point report
    Run(window, kCmdPhaseSetPhaseJumpValueForScanMethods);
    Run(window, kCmdPhaseSetPhaseJumpValueForScanMethods);
  }
  EXPECT_EQ(PhaseJumpValue, kPi / 2) << "a value that is no number keeps the old one";

  Run(window, kCmdPhaseRemoveStepFunction);
  EXPECT_EQ(window->Kind(), WindowKind::PhaseMod2Pi);
  EXPECT_EQ(Title(window), "Phase Mod 2Pi:  w.m2p");
  // Removing the step function clears the order data and restores the title and grey palette.
  EXPECT_FALSE(window->ImageData().IsOk());
  EXPECT_TRUE(SameBits(window->Data(), wrapped));
  EXPECT_EQ(window->DisplayPalette(), BuiltInPalette(PaletteGrey));
  std::vector<int> after;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) after.push_back(window->DisplayPicture()[y][x]);
  EXPECT_EQ(after, picture);
}

TEST_F(PhaseRoadTest, OrdersFromABitmapFileMustFitTheWindow) {
  DataBitmapWindow* window = OpenField(phasetest::Wrapped(phasetest::TiltedRamp(), 8, 6), "w.m2p");
  ASSERT_NE(window, nullptr);
  // An 8 x 6 order picture that fits the window: 127 everywhere, with 130 at (0, 0) to prove it
  // was read.
  ByteField orders = fieldtest::Filled(8, 6, 127);
  orders[0][0] = 130;
  const Palette& palette = BuiltInPalette(PaletteOrder);
  ASSERT_TRUE(testfiles::WriteFile(File("o.bmp"), [&](FILE* f) { return WriteBmpFile(f, orders, palette); }));
  // One column narrower than the window.
  const ByteField narrow = fieldtest::Filled(7, 6, 127);
  ASSERT_TRUE(testfiles::WriteFile(File("narrow.bmp"), [&](FILE* f) { return WriteBmpFile(f, narrow, palette); }));
  // A text file with a .bmp name.
  testfiles::WriteText(File("text.bmp"), "not a bitmap at all");
  // A 24-bit blank bitmap of the right size, refused like the narrow one.
  testfiles::WriteAll(File("true.bmp"), testfiles::BlankBmp(24, 8, 6));
  struct Case {
    const char* file;
    const char* message;
    const char* title;
  };
  // A file that is no bitmap gets a box titled by the file's name. Bitmaps that do not fit get a
  // box titled by the window.
  const Case refusals[] = {
      {"text.bmp", "Filetype Not Supported", "text.bmp"},
      {"narrow.bmp", "Selected Order File Cannot be Applied to Data Field", "Phase Mod 2Pi:  w.m2p"},
      {"true.bmp", "Selected Order File Cannot be Applied to Data Field", "Phase Mod 2Pi:  w.m2p"},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.file);
    ModalScript script;
    script.File(File(c.file)).Message();
    Run(window, kCmdPhaseAddStepFunction);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, c.message);
    EXPECT_EQ(script.Messages()[0].title, c.title);
    // After each refusal the window stays a wrapped-phase window.
    EXPECT_EQ(window->Kind(), WindowKind::PhaseMod2Pi);
  }
  {
    ModalScript script;
    script.File(File("o.bmp"));
    Run(window, kCmdPhaseAddStepFunction);
  }
  EXPECT_EQ(window->Kind(), WindowKind::StepFunction);
  // The 130 from the file arrives unchanged, and the window takes the file's palette.
  EXPECT_EQ(window->ImageData()[0][0], 130);
  EXPECT_EQ(window->DisplayPalette(), palette);
}

TEST_F(PhaseRoadTest, TheOrderPickerReScansOnlyTheChosenArea) {
  const DoubleField wrapped = phasetest::Wrapped(phasetest::TiltedRamp(), kW, kH);
  DataBitmapWindow* window = OpenField(wrapped, "w.m2p");
  ASSERT_NE(window, nullptr);
  DrawPoints(window, {{5, 5}});
  Run(window, kCmdPhase2DScanMethod);
  ASSERT_EQ(window->Kind(), WindowKind::StepFunction);
  const ByteField before = window->ImageData().Copy();

  // A rectangle, a right click inside it and order + 3 chosen.
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawRectangle);
  window->Canvas()->ApplyDrawMode();
  // Rectangle from (20, 8) to (40, 20). The check below counts both ends as inside.
  window->Canvas()->ChangeSelection([](SelectionModel& s) { return s.SetRectangle(20, 8, 40, 20); });
  // The order under the right click at (30, 12), which the picker must show as current.
  const int current = before[12][30];
  {
    ModalScript script;
    script.Window([current](wxDialog& box) {
      auto& picker = dynamic_cast<UODDialogBox&>(box);
      EXPECT_EQ(box.GetTitle(), "Order");
      EXPECT_EQ(picker.Current(), current);
      // At the corner of the work area, below the main frame's bars.
      EXPECT_EQ(box.GetPosition(), MainFrameOrNull()->ClientToScreen(wxPoint(0, 0)));
      wxMouseEvent click(wxEVT_LEFT_DOWN);
      // (8 + 3) * 25 + 7 = 282, inside the 25-pixel band from 275 to 299. The expectations below
      // read that band as the current order + 3.
      click.SetPosition(wxPoint(50, (8 + 3) * 25 + 7));
      click.SetEventObject(picker.Swatches());
      picker.Swatches()->GetEventHandler()->ProcessEvent(click);
    });
    // A right click inside the rectangle opens the picker, which the Window script handles.
    Mouse(window->Canvas(), wxEVT_RIGHT_DOWN, 30, 12);
  }
  const ByteField& after = window->ImageData();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= 20 && x <= 40 && y >= 8 && y <= 20;
      // Inside the rectangle each order rises by 3; outside it nothing changes.
      ASSERT_EQ(after[y][x], inside ? before[y][x] + 3 : before[y][x]) << x << "," << y;
    }
  EXPECT_FALSE(window->IsSaved());
  // The display is refreshed to show the new order, and the window counts as unsaved.
  EXPECT_EQ(window->DisplayPicture()[12][30], after[12][30]);

  // Without a rectangle the area is asked for: Cancel ends the click
  // silently; a rectangle entered is re-scanned.
  window->Canvas()->ClearSelection();
  // The orders after the first pick, the reference for the next two steps.
  const ByteField kept = window->ImageData().Copy();
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Point Coordinates");
      d.Press(DialogCancel);
    });
    Mouse(window->Canvas(), wxEVT_RIGHT_DOWN, 30, 12);
  }
  // Cancel in the coordinate dialog leaves every order as it was.
  EXPECT_EQ(fieldtest::PixelsOf(window->ImageData()), fieldtest::PixelsOf(kept));
  {
    ModalScript script;
    // The area is entered as 25, 10, 35, 15, which the check below reads as x from 25 to 35 and y
    // from 10 to 15.
    script.Dialog(TypeAndOk({"25", "10", "35", "15"}));
    script.Window([](wxDialog& box) {
      auto& picker = dynamic_cast<UODDialogBox&>(box);
      wxMouseEvent click(wxEVT_LEFT_DOWN);
      click.SetPosition(wxPoint(50, (8 - 1) * 25));  // one order lower
      picker.Swatches()->GetEventHandler()->ProcessEvent(click);
    });
    Mouse(window->Canvas(), wxEVT_RIGHT_DOWN, 30, 12);
  }
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= 25 && x <= 35 && y >= 10 && y <= 15;
      // Inside the entered area each order drops by 1.
      ASSERT_EQ(window->ImageData()[y][x], inside ? kept[y][x] - 1 : kept[y][x]) << x << "," << y;
    }
  // Rectangle mode and the first rectangle are restored for the last two checks.
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawRectangle);
  window->Canvas()->ApplyDrawMode();
  window->Canvas()->ChangeSelection([](SelectionModel& s) { return s.SetRectangle(20, 8, 40, 20); });

  // A swatch beyond order 255 chooses nothing; a pixel without an order is
  // shown as order 0 (127).
  window->ImageData()[12][30] = 250;
  {
    ModalScript script;
    script.Window([](wxDialog& box) {
      auto& picker = dynamic_cast<UODDialogBox&>(box);
      wxMouseEvent click(wxEVT_RIGHT_DOWN);
      click.SetPosition(wxPoint(50, 449));
      picker.Swatches()->GetEventHandler()->ProcessEvent(click);
    });
    Mouse(window->Canvas(), wxEVT_RIGHT_DOWN, 30, 12);
  }
  // 250 stays unchanged, and the neighbour at (31, 12) keeps the lower order from the previous
  // step.
  EXPECT_EQ(window->ImageData()[12][30], 250);
  EXPECT_EQ(window->ImageData()[12][31], kept[12][31] - 1);
  window->ImageData()[12][30] = 0;
  {
    ModalScript script;
    script.Window([](wxDialog& box) {
      // A pixel holding 0 is shown as current 127; closing the box picks nothing.
      EXPECT_EQ(dynamic_cast<UODDialogBox&>(box).Current(), 127);
      box.Close();
    });
    Mouse(window->Canvas(), wxEVT_RIGHT_DOWN, 30, 12);
  }
  EXPECT_EQ(window->ImageData()[12][30], 0) << "closing the picker changes nothing";
}

TEST_F(PhaseRoadTest, ConversionsBetweenPhaseWrappedPhaseAndFringes) {
  const Surface ramp = phasetest::TiltedRamp();
  // The unwrapped ramp sampled 16 x 8, with the Phase kind.
  const DoubleField phase = phasetest::Sampled(ramp, 16, 8, Kind2DPhase);
  DataBitmapWindow* window = OpenField(phase, "p.pha");
  ASSERT_NE(window, nullptr);
  // Mod 2Pi relative to the crosshair point.
  MainFrameOrNull()->OnMenuCommand(kCmdEditDrawCrosshairs);
  window->Canvas()->ApplyDrawMode();
  // Crosshair at (3, 4), the point the wrapping is taken relative to.
  window->Canvas()->ChangeSelection([](SelectionModel& s) { return s.SetCrosshairPoint(3, 4); });
  Run(window, kCmdPhaseMod2PiFrom2DPhaseData);
  DataBitmapWindow* wrapped = ActiveDataWindow();
  ASSERT_NE(wrapped, window);
  EXPECT_EQ(Title(wrapped), "Phase Mod 2Pi:  p.m2p");
  // The result must equal Mod2PiFromPhase(3, 4) of the source phase.
  EXPECT_TRUE(SameBits(wrapped->Data(), phase.Mod2PiFromPhase(3, 4)));
  EXPECT_EQ(wrapped->DisplayPalette(), BuiltInPalette(PaletteGrey));
  // The crosshair is stored in the source window's settings as its zero-phase point.
  EXPECT_EQ(window->Settings().zeroPhaseX, 3);
  EXPECT_EQ(window->Settings().zeroPhaseY, 4);

  // Fringes of the phase.
  Run(window, kCmdPhaseInterferogramFrom2DPhaseData);
  DataBitmapWindow* fringes = ActiveDataWindow();
  ASSERT_EQ(fringes->Kind(), WindowKind::Image);
  EXPECT_EQ(Title(fringes), "Image:  p.img");
  ByteArray invalid;
  // The expected fringes are InterferogramFromPhase(0, invalid) of the source phase.
  EXPECT_EQ(fieldtest::PixelsOf(fringes->ImageData()),
            fieldtest::PixelsOf(phase.InterferogramFromPhase(0, invalid)));

  // Fringes of the wrapped phase: the crosshair's value presets the shift.
  wrapped->Canvas()->ApplyDrawMode();
  // Crosshair at (5, 2) in the wrapped window.
  wrapped->Canvas()->ChangeSelection([](SelectionModel& s) { return s.SetCrosshairPoint(5, 2); });
  // The crosshair pixel's wrapped value divided by this constant must be proposed in the dialog's
  // third text field. The same shift builds the expected picture below.
  const double shift = wrapped->Data()[2][5] / 0.017453292519943295;
  {
    ModalScript script;
    script.Dialog([shift](DialogDriver& d) {
      EXPECT_DOUBLE_EQ(std::stod(std::string(d.Text(2)->GetValue().utf8_str())), shift);
      d.Press(DialogOk);
    });
    Run(wrapped, kCmdPhaseInterferogramFrom2DMod2PiData);
  }
  DataBitmapWindow* fromWrapped = ActiveDataWindow();
  EXPECT_EQ(fromWrapped->Kind(), WindowKind::Image);
  EXPECT_EQ(fieldtest::PixelsOf(fromWrapped->ImageData()),
            fieldtest::PixelsOf(wrapped->Data().InterferogramFromMod2Pi(0, 255, 1.0, shift)));
}

// --- Combine and average 1D data -------------------------------------------------------------

TEST_F(PhaseRoadTest, CombineAndAverageTakesOneToTwentyFiveFiles) {
  std::string proposed;
  // Zero, 26, a negative number and a word: each is refused with the same box.
  for (const char* count : {"0", "26", "-3", "none"}) {
    SCOPED_TRACE(count);
    ModalScript script;
    script.Dialog([count, &proposed](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Number of Files");
      // A refused number is not remembered.
      const std::string shown(d.Text(0)->GetValue().utf8_str());
      // The value shown the first time is kept, and every later run must show it again.
      if (proposed.empty()) proposed = shown;
      EXPECT_EQ(shown, proposed);
      d.SetText(0, count);
      d.Press(DialogOk);
    });
    script.Message();
    MainFrameOrNull()->OnMenuCommand(kCmdHooksCombineAndAverage1DData);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "Invalid Number of Files Entered!");
    EXPECT_EQ(script.Messages()[0].title, "Error in Combine and Average 1D Data Files");
  }
  // Cancel opens nothing.
  const std::size_t windows = guitest::OpenWindowCount();
  ModalScript script;
  script.Dialog([](DialogDriver& d) { d.Press(DialogCancel); });
  MainFrameOrNull()->OnMenuCommand(kCmdHooksCombineAndAverage1DData);
  Settle();
  // Cancel in the count dialog leaves the window count unchanged.
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
}

TEST_F(PhaseRoadTest, CombineAndAverageRefusesAFileThatCannotBeRead) {
  const DoubleArray data = fieldtest::FromValues({1.0, 2.0, 3.0, 4.0});
  for (const char* name : {"a.dat", "b.dat"})
    ASSERT_TRUE(testfiles::WriteFile(File(name), [&](FILE* f) { return data.WriteBinary(f); }));
  // The second file loses its last values after the file dialog took it.
  std::vector<unsigned char> cut = testfiles::ReadAll(File("b.dat"));
  // Drops the last 8 bytes of b.dat.
  cut.resize(cut.size() - 8);
  ModalScript script;
  script.Dialog(TypeAndOk({"2"}));
  script.Dialog([&](DialogDriver& d) {
    // Offset and name pairs for two rows: text 2r holds the offset, text 2r + 1 the name.
    TypeAndOk({"0", File("a.dat"), "0", File("b.dat")})(d);
    // b.dat is truncated after OK, so only the command's read meets the short file.
    testfiles::WriteAll(File("b.dat"), cut);
  });
  script.Message();
  const std::size_t windows = guitest::OpenWindowCount();
  MainFrameOrNull()->OnMenuCommand(kCmdHooksCombineAndAverage1DData);
  Settle();
  const std::vector<guitest::Shown> boxes = script.Messages();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, "Invalid 1D Data File \"" + File("b.dat") + "\" encountered.");
  EXPECT_EQ(boxes.back().title, "Error in Combine and Average 1D Data Files");
  // No projection window opens after the refusal.
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
}

TEST_F(PhaseRoadTest, CombineAndAverageOfTwentyFiveFilesShowsTheirShiftedMean) {
  constexpr int n = 25;
  std::vector<std::string> names;
  std::vector<std::vector<double>> profiles;
  std::vector<int> offsets;
  for (int i = 0; i < n; ++i) {
    std::vector<double> values;
    // Profile i holds 4 + i % 3 values of 10 * i + j, and is shifted right by i % 4.
    for (int j = 0; j < 4 + i % 3; ++j) values.push_back(10.0 * i + j);
    profiles.push_back(values);
    offsets.push_back(i % 4);
    names.push_back(File("p" + std::to_string(i) + ".dat"));
    const DoubleArray data = fieldtest::FromValues(values);
    ASSERT_TRUE(testfiles::WriteFile(names.back(), [&](FILE* f) { return data.WriteBinary(f); }));
  }
  // The mean of the values that stand at each position, profile i shifted
  // right by its offset.
  std::vector<double> expected;
  // At position p, the mean of every profile value landing there. At p = 0 only profiles 0, 4,
  // ..., 24 count, seven values summing to 840, so the mean is 120. The loop ends at p = 9, past
  // profiles 11 and 23, which have offset 3 and six values.
  for (int p = 0;; ++p) {
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < n; ++i) {
      const int j = p - offsets[i];
      if (j >= 0 && j < static_cast<int>(profiles[i].size())) {
        sum += profiles[i][j];
        ++count;
      }
    }
    if (count == 0) break;
    expected.push_back(sum / count);
  }
  {
    ModalScript script;
    script.Dialog(TypeAndOk({"25"}));
    script.Dialog([&](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Select Files");
      for (int r = 0; r < n; ++r) {
        // Row r uses text 2r for its offset and text 2r + 1 for its file name.
        d.SetText(2 * r, std::to_string(offsets[r]));
        d.SetText(2 * r + 1, names[r]);
      }
      // Exactly 25 rows: there is no text at index 50.
      EXPECT_EQ(d.Text(2 * n), nullptr) << "25 rows";
      d.Press(DialogOk);
    });
    MainFrameOrNull()->OnMenuCommand(kCmdHooksCombineAndAverage1DData);
    Settle();
  }
  // The average opens in a projection frame, not in a DataBitmapFrame.
  auto* frame = dynamic_cast<ProjectionFrame*>(ActiveChildFrame());
  ASSERT_NE(frame, nullptr);
  const DoubleArray& average = frame->Window()->Data();
  ASSERT_EQ(average.Length(), static_cast<int>(expected.size()));
  for (int p = 0; p < average.Length(); ++p) EXPECT_NEAR(average[p], expected[p], 1e-12) << p;
  EXPECT_FALSE(frame->Window()->IsNamed());

  // The next call proposes the same number, names and offsets.
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Text(0)->GetValue(), "25");
    d.Press(DialogOk);
  });
  script.Dialog([&](DialogDriver& d) {
    // Every sixth row (0, 6, 12, 18 and 24) is checked for the remembered offset and name.
    for (int r = 0; r < n; r += 6) {
      EXPECT_EQ(std::string(d.Text(2 * r)->GetValue().utf8_str()), std::to_string(offsets[r]));
      EXPECT_EQ(std::string(d.Text(2 * r + 1)->GetValue().utf8_str()), names[r]);
    }
    d.Press(DialogCancel);
  });
  MainFrameOrNull()->OnMenuCommand(kCmdHooksCombineAndAverage1DData);
}

// --- Hooks fit preferences --------------------------------------------------------------------

TEST_F(PhaseRoadTest, FitPreferencesSetTheHooksFitSettings) {
  // The standard deviation is saved here, and the other settings are set back afterwards, because
  // they are globals that later tests share.
  const double deviationBefore = HooksStandardDeviation;
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Hooks Preferences");
      d.SetText(0, "80");
      d.SetText(1, "0.001");
      d.SetText(2, "0.5");
      // The first check box ticked becomes HooksErrorPropagation 1.
      Click(d.Check(0), true);
      d.Press(DialogOk);
    });
    MainFrameOrNull()->OnMenuCommand(kCmdHooksFitPreferences);
  }
  EXPECT_EQ(HooksFitIterations, 80);
  EXPECT_EQ(HooksFitEpsilon, 0.001);
  EXPECT_EQ(HooksErrorPropagation, 1);
  EXPECT_EQ(HooksStandardDeviation, 0.5);
  // The saved deviation is restored, and the iterations, epsilon and error propagation are set to
  // fixed values through their setters.
  HooksStandardDeviation = deviationBefore;
  SetHooksFitIterations(50);
  SetHooksFitEpsilon(1e-5);
  SetHooksErrorPropagation(0);
}

// --- Screenshots ---------------------------------------------------------------------------------

// With PHAX_DIALOG_SHOTS naming a folder: the phase-shifting dialog filled
// in, the wrapped phase it gives and that phase unwrapped.
TEST_F(PhaseRoadTest, ScreenshotsOfThePhaseRoad) {
  // Without the variable, or with an empty one, the test is skipped.
  const char* folder = std::getenv("PHAX_DIALOG_SHOTS");
  if (!folder || !*folder) GTEST_SKIP() << "PHAX_DIALOG_SHOTS names no folder";
  // A paraboloid centred at (150, 95) with a 0.05 tilt per column. The frames use the same five
  // quarter-turn shifts as FourPlusOneFrames, with values between 25 and 225.
  const Surface bowl = [](int x, int y) {
    const double dx = x - 150.0, dy = y - 95.0;
    return 0.0016 * (dx * dx + dy * dy) + 0.05 * x;
  };
  std::vector<ByteField> frames;
  for (int k = 0; k < 5; ++k) {
    ByteField frame(300, 200, false);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x)
        frame[y][x] = static_cast<unsigned char>(
            std::lround(125.0 + 100.0 * std::cos(bowl(x, y) + (k - 2) * kPi / 2)));
    frames.push_back(std::move(frame));
  }
  const std::vector<std::string> names = WriteFrames(frames, "bowl");
  ASSERT_EQ(names.size(), 5u);
  {
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      // Only the five frame names are typed; the thresholds keep their proposals.
      for (int k = 0; k < 5; ++k) d.SetText(k, names[static_cast<std::size_t>(k)]);
      dialogwindows::Screenshot("phase-shifting-dialog");
      d.Press(DialogOk);
    });
    MainFrameOrNull()->OnMenuCommand(kCmdPhaseShiftFourPlusOneFrame);
    Settle();
  }
  DataBitmapWindow* wrapped = ActiveDataWindow();
  ASSERT_NE(wrapped, nullptr);
  dialogwindows::Screenshot("wrapped-phase-window");
  // The spiral unwrapping starts at the bowl's centre with phase 0.
  DrawPoints(wrapped, {{150, 95}});
  {
    ModalScript script;
    script.Dialog(Phases({"0"}));
    Run(wrapped, kCmdPhaseOneStepUnwrappingBySpiralScan);
  }
  DataBitmapWindow* unwrapped = ActiveDataWindow();
  ASSERT_NE(unwrapped, wrapped);
  // The result's picture frame is moved to (360, 0) before its shot.
  unwrapped->PictureFrame()->Move(360, 0);
  dialogwindows::Screenshot("unwrapped-phase-window");
}

}  // namespace
