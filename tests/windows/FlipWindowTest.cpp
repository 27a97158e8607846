// The slide show in the running program: a new empty show from the main
// frame; shows made from files of every accepted kind, stepped with the
// mouse, with the shown pixels compared to each picture's known colours;
// the timer stepping forward and backward (its tick driven directly);
// files added at the shown place; the count entry; removing, clearing,
// copy and paste; and a picture added by a click into a picture window.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <cmath>
#include <string>
#include <vector>

#include "wxkit/DialogBox.h"
#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/Palette.h"
#include "data/Services.h"
#include "support/PictureFiles.h"
#include "windows/BitmapFrame.h"
#include "windows/BitmapWindow.h"
#include "windows/FlipWindow.h"
#include "windows/Graph1DTestSupport.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;
using namespace picturefiles;

// The colours of the click-to-add picture: pixel value (3x + 5y) % 256 in
// a palette whose entry i is (i, 255 - i, 7i % 256).
RgbPixel ClickedPixel(int x, int y) {
  // The palette index of the picture made at the end of this file; for (2, 1) it is 6 + 5 = 11,
  // giving the colour (11, 244, 77).
  const int i = (3 * x + 5 * y) % 256;
  // The index is already in 0..255, so 255 - i stays in range, and 7i is reduced modulo 256 before
  // the cast, as the palette rule above states.
  return RgbPixel{static_cast<unsigned char>(i), static_cast<unsigned char>(255 - i),
                  static_cast<unsigned char>((7 * i) % 256)};
}

// Grey rings about (100, 75).
int Rings(int x, int y) { return ((x - 100) * (x - 100) + (y - 75) * (y - 75)) / 8 % 256; }

// Slide-show fixture on top of Graph1DTest: it opens shows from the menu or from files, sends
// mouse events straight to a show's canvas, and compares the rendered canvas pixel by pixel with
// the colours each test picture is known to have.
class FlipWindowTest : public graphtest::Graph1DTest {
 protected:
  // Clears the global waiting target before the base teardown, so no later test starts with a show
  // still waiting for a click from this one.
  void TearDown() override {
    PendingSlideShowTarget = nullptr;
    Graph1DTest::TearDown();
  }

  // Every open slide-show window; NewShow relies on the newest one being last.
  static std::vector<FlipWindow*> Shows() { return OpenWindows<FlipFrame>(); }

  // Goes through the main frame's menu command as a user would; Settle lets the new frame appear
  // before the list is read, and null comes back when no show was made.
  static FlipWindow* NewShow() {
    MainFrameOrNull()->OnMenuCommand(kCmdNewSlideShow);
    guitest::Settle();
    const std::vector<FlipWindow*> shows = Shows();
    return shows.empty() ? nullptr : shows.back();
  }

  static FlipWindow* ShowFromFiles(const std::vector<std::string>& files) {
    // The creator returns null when no file loads or a question is cancelled, as the tests below
    // check, so only a show that was made is shown and settled.
    FlipWindow* show = CreateSlideShowFromFiles(MainFrameOrNull(), files);
    if (show) {
      show->Show(true);
      guitest::Settle();
    }
    return show;
  }

  // Builds a mouse event at (3, 4) by default; after a click the status field 3 reads "(3,4)".
  static void Click(FlipWindow* show, wxEventType type, int x = 3, int y = 4) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    // The button flags follow the event type, so a handler that asks LeftDown() or RightDown()
    // sees the pressed button.
    event.SetLeftDown(type == wxEVT_LEFT_DOWN);
    event.SetRightDown(type == wxEVT_RIGHT_DOWN);
    event.SetEventObject(show->Canvas());
    // ProcessEvent runs the handlers at once, so the checks right after a Click see the new
    // picture without pumping the event loop.
    show->Canvas()->GetEventHandler()->ProcessEvent(event);
  }

  // The pixels of the canvas that differ from the rule inside width x height.
  static int WrongPixels(FlipWindow* show, int width, int height, const PixelRule& rule) {
    // The canvas's rendered bitmap as a wxImage, so single pixels can be read as RGB.
    const wxImage shown = show->Canvas()->Rendered().ConvertToImage();
    // -1 instead of a count when the canvas is smaller than the area: an EXPECT_EQ against 0 then
    // fails instead of reading outside the image.
    if (shown.GetWidth() < width || shown.GetHeight() < height) return -1;
    int wrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // The rule is asked in picture coordinates and compared from the canvas's top left corner,
        // so each picture is expected to be drawn at (0, 0).
        const RgbPixel want = rule(x, y);
        if (shown.GetRed(x, y) != want.r || shown.GetGreen(x, y) != want.g ||
            shown.GetBlue(x, y) != want.b)
          ++wrong;
      }
    return wrong;
  }

  // The stored names in show order, compared directly with the paths written by the picture-file
  // helpers.
  static std::vector<std::string> Names(FlipWindow* show) {
    std::vector<std::string> names;
    for (int i = 0; i < show->Pictures().Count(); ++i)
      names.emplace_back(show->Pictures().At(i).name.CStr());
    return names;
  }

  static bool Enabled(int id) { return TheMenuBar()->IsEnabled(id); }
};

TEST_F(FlipWindowTest, NewIsAnEmptyShowOfTwoHundredPixels) {
  FlipWindow* show = NewShow();
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->Pictures().Count(), 0);
  EXPECT_EQ(show->ShowFrame()->GetClientSize(), wxSize(212, 212));
  EXPECT_GE(show->Canvas()->GetSize().GetWidth(), 202);
  // An empty show writes its place as 0 of 0 followed by the notice instead of a file name.
  EXPECT_EQ(graphtest::StatusField(1), "  0: 0    No Pictures Available For Slide Show");
  EXPECT_EQ(graphtest::StatusField(2), "100ms");
  const std::string title(show->ShowFrame()->GetTitle().utf8_str());
  // rfind with position 0 only tests whether the title begins with the prefix; the number after it
  // differs from show to show.
  EXPECT_EQ(title.rfind("Slide Show  ", 0), 0u) << title;
  EXPECT_NE(guitest::ProtocolContents().find("Created \"" + title + "\""), std::string::npos);
  // These commands need no picture; the list after this loop needs at least one picture or a
  // running timer.
  for (int id : {kCmdSlideAddPicture, kCmdSlideAddFiles, kCmdSlideAddNFiles, kCmdSlideTimerInterval,
                 kCmdEditCopy, kCmdEditPaste, kCmdFileClose})
    EXPECT_TRUE(Enabled(id)) << id;
  for (int id : {kCmdSlideRemovePicture, kCmdSlideClearAll, kCmdSlideStartSlideShowForward,
                 kCmdSlideStartSlideShowBackward, kCmdSlideStopSlideShow, kCmdViewRefresh,
                 kCmdViewChangeColourPalette, kCmdZoom1To1, kCmdFileSave, kCmdFileSaveAs})
    EXPECT_FALSE(Enabled(id)) << id;

  // The mouse and the r key on an empty show change nothing.
  Click(show, wxEVT_LEFT_DOWN, 7, 9);
  // With no pictures the index stays 0, while the click position still reaches the status bar.
  EXPECT_EQ(show->Pictures().Current(), 0);
  EXPECT_EQ(graphtest::StatusField(3), "(7,9)");
  EXPECT_EQ(graphtest::StatusField(2), "100ms");
  wxKeyEvent key(wxEVT_CHAR);
  key.m_keyCode = 'R';
  // No check follows the key event; the test only needs its handling to return without a dialog.
  show->Canvas()->GetEventHandler()->ProcessEvent(key);

  // Each title takes a new number; closing asks nothing.
  FlipWindow* second = NewShow();
  ASSERT_NE(second, show);
  EXPECT_NE(second->ShowFrame()->GetTitle(), show->ShowFrame()->GetTitle());
  // Closing may leave destruction to idle time, hence the pump until no show is listed.
  show->ShowFrame()->Close();
  second->ShowFrame()->Close();
  guitest::PumpUntil([] { return Shows().empty(); });
  EXPECT_TRUE(Shows().empty());
}

TEST_F(FlipWindowTest, AShowFromFilesOfEveryKindStepsWithTheMouseAndShowsEachPicture) {
  const double pi = std::acos(-1.0);
  // Each writer returns the path it wrote, so this list is also the expected list of picture
  // names.
  const std::vector<std::string> files = {
      WriteTrueColourBmp(PathOf("true.bmp"), 9, 7),
      WriteColourTableBmp(PathOf("table.bmp"), 6, 5),
      WriteXpm(PathOf("p.xpm")),
      WriteGif(PathOf("one.gif")),
      WriteImage(PathOf("grey.img"), 8, 3, [](int x, int y) { return 30 * x + 7 * y; }),
      WriteField(PathOf("f.pha"), 4, 2, Kind2DPhase, [](int x, int) { return x; }),
      WriteField(PathOf("m.m2p"), 2, 1, Kind2DPhaseMod2Pi,
                 [pi](int x, int) { return x ? pi : -pi; }),
      WriteImage(PathOf("rings.img"), 200, 150, Rings)};
  FlipWindow* show = nullptr;
  {
    ModalScript script;
    script.Message(AnswerNo);  // each 2D file in its own palette and range
    // One question covers all 2D files together and is titled "Slide Show"; answering No keeps
    // each file's own palette.
    show = ShowFromFiles(files);
    ASSERT_EQ(graphtest::MessageTexts(script),
              std::vector<std::string>{"Do You Want to Set the Same Palette for all 2D-Data?"});
    EXPECT_EQ(graphtest::MessageTitles(script), std::vector<std::string>{"Slide Show"});
  }
  ASSERT_NE(show, nullptr);
  ASSERT_EQ(Names(show), files);
  EXPECT_EQ(show->ShowFrame()->GetClientSize(), wxSize(212, 162)) << "the largest picture + 12";

  // The phase file is expected in the Phax palette, the modulo-2-pi file in grey.
  const Palette& phax = BuiltInPalette(PalettePhax);
  const Palette& grey = BuiltInPalette(PaletteGrey);
  // The palette entries expected for columns 0 to 3 of the 4 x 2 phase ramp.
  const int ramp[4] = {0, 84, 168, 251};
  struct Expected {
    int width, height;
    PixelRule rule;
  };
  // One entry per file, in the same order as files, giving the size and the colour rule of that
  // picture.
  const std::vector<Expected> expected = {
      {9, 7, Gradient},
      {6, 5, ColourTablePixel},
      {3, 2, XpmPixel},
      {1, 1, [](int, int) { return kGifPixel; }},
      {8, 3,
       [](int x, int y) {
         // At most 30 x 7 + 7 x 2 = 224, so the grey values never wrap.
         const auto v = static_cast<unsigned char>(30 * x + 7 * y);
         return RgbPixel{v, v, v};
       }},
      {4, 2,
       [&](int x, int) {
         return RgbPixel{phax.red[ramp[x]], phax.green[ramp[x]], phax.blue[ramp[x]]};
       }},
      {2, 1,
       [&](int x, int) {
         // -pi takes entry 0 and pi entry 251, the same ends as the phase ramp above.
         const int i = x ? 251 : 0;
         return RgbPixel{grey.red[i], grey.green[i], grey.blue[i]};
       }},
      {200, 150, [](int x, int y) {
         const auto v = static_cast<unsigned char>(Rings(x, y));
         return RgbPixel{v, v, v};
       }}};
  // Eight pictures.
  const int n = static_cast<int>(files.size());
  // Left: the next picture, around to the first after the last.
  for (int step = 0; step <= n; ++step) {
    const int i = step % n;
    ASSERT_EQ(show->Pictures().Current(), i);
    EXPECT_EQ(WrongPixels(show, expected[i].width, expected[i].height, expected[i].rule), 0)
        << files[i];
    char place[40];
    // For i = 0 and n = 8 the place is "  1:  8    ", followed by the file's path.
    std::snprintf(place, sizeof place, "%3d:%3d    ", i + 1, n);
    EXPECT_EQ(graphtest::StatusField(1), place + files[i]);
    Click(show, wxEVT_LEFT_DOWN);
    EXPECT_EQ(graphtest::StatusField(3), "(3,4)");
  }
  // Right: the previous one, around to the last before the first.
  ASSERT_EQ(show->Pictures().Current(), 1);
  // From picture 1, two right clicks give 0 and then wrap to the last, 7.
  Click(show, wxEVT_RIGHT_DOWN);
  Click(show, wxEVT_RIGHT_DOWN);
  EXPECT_EQ(show->Pictures().Current(), n - 1);
  EXPECT_EQ(graphtest::StatusField(2), "200x150  100ms");
  EXPECT_EQ(WrongPixels(show, 200, 150, expected[n - 1].rule), 0);
  Screenshot("slide-show");
  Click(show, wxEVT_RIGHT_DOWN);
  // Picture 6 is the 2 x 1 modulo-2-pi field, so the size in field 2 reads "2x1".
  EXPECT_EQ(show->Pictures().Current(), n - 2);
  EXPECT_EQ(graphtest::StatusField(2), "2x1  100ms");
}

TEST_F(FlipWindowTest, NothingLoadsNoShowAndACancelledPaletteAbandonsTheShow) {
  const std::string text = PathOf("notes.txt");
  testfiles::WriteText(text, "no picture\n");
  {
    ModalScript script;
    // A text file and a path that does not exist: neither loads, so there is no show and no
    // message.
    EXPECT_EQ(CreateSlideShowFromFiles(MainFrameOrNull(), {text, PathOf("missing.bmp")}), nullptr);
    EXPECT_TRUE(script.Seen().empty()) << "dropped without a message";
  }
  const std::string field =
      WriteField(PathOf("f.pha"), 3, 3, Kind2DPhase, [](int x, int y) { return x + y; });
  {
    ModalScript script;
    // Yes to the same-palette question opens the palette choice; cancelling it abandons the whole
    // show, so null comes back.
    script.Message(AnswerYes);
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Select Palette");
      d.Press(DialogCancel);
    });
    EXPECT_EQ(CreateSlideShowFromFiles(MainFrameOrNull(), {WriteXpm(PathOf("p.xpm")), field}),
              nullptr);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_TRUE(Shows().empty());
}

TEST_F(FlipWindowTest, TheTimerStepsForwardAndBackwardWithWrapAround) {
  FlipWindow* show = ShowFromFiles({WriteXpm(PathOf("a.xpm")), WriteGif(PathOf("b.gif")),
                                    WriteTrueColourBmp(PathOf("c.bmp"), 2, 2)});
  ASSERT_NE(show, nullptr);
  FlipFrame* frame = show->ShowFrame();
  EXPECT_FALSE(Enabled(kCmdSlideStopSlideShow)) << "still: nothing to stop";
  EXPECT_TRUE(Enabled(kCmdSlideStartSlideShowForward));
  EXPECT_TRUE(Enabled(kCmdSlideStartSlideShowBackward));

  // Starting forward disables only its own command; the backward start stays available to reverse
  // a running show.
  frame->OnMenuCommand(kCmdSlideStartSlideShowForward);
  EXPECT_TRUE(show->Timer().IsRunning());
  EXPECT_EQ(show->Timer().GetInterval(), 100);
  EXPECT_FALSE(Enabled(kCmdSlideStartSlideShowForward));
  EXPECT_TRUE(Enabled(kCmdSlideStartSlideShowBackward));
  EXPECT_TRUE(Enabled(kCmdSlideStopSlideShow));
  std::vector<int> shown;
  for (int i = 0; i < 4; ++i) {
    // The tick is driven directly, so the steps are known: from 0 they are 1, 2, 0, 1.
    show->Timer().Notify();
    shown.push_back(show->Pictures().Current());
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));

  // The mouse changes nothing while the timer runs.
  Click(show, wxEVT_LEFT_DOWN);
  EXPECT_EQ(show->Pictures().Current(), 1);

  // Backward from picture 1: 0, then a wrap to 2, then 1 and 0.
  frame->OnMenuCommand(kCmdSlideStartSlideShowBackward);
  EXPECT_TRUE(Enabled(kCmdSlideStartSlideShowForward));
  EXPECT_FALSE(Enabled(kCmdSlideStartSlideShowBackward));
  shown.clear();
  for (int i = 0; i < 4; ++i) {
    show->Timer().Notify();
    shown.push_back(show->Pictures().Current());
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 2, 1, 0}));
  EXPECT_EQ(graphtest::StatusField(1), "  1:  3    " + PathOf("a.xpm"));
  EXPECT_EQ(WrongPixels(show, 3, 2, XpmPixel), 0);

  // A new interval reaches the running timer at once; -250 counts as 250,
  // letters keep it.
  {
    ModalScript script;
    graphtest::Entries seen;
    // The entered "-250" is taken as 250, and the running timer takes it at once.
    graphtest::EnterText(script, "-250", &seen);
    frame->OnMenuCommand(kCmdSlideTimerInterval);
    ASSERT_EQ(seen.prompts.size(), 1u);
    EXPECT_EQ(seen.prompts[0], "Please Enter a New Timer Intervall for Sliding (in Milliseconds)");
    EXPECT_EQ(seen.defaults[0], "100");
  }
  EXPECT_EQ(show->Timing().interval, 250);
  EXPECT_EQ(show->Timer().GetInterval(), 250);
  {
    ModalScript script;
    // A text that is no number leaves the interval as it was.
    graphtest::EnterText(script, "fast");
    frame->OnMenuCommand(kCmdSlideTimerInterval);
  }
  EXPECT_EQ(show->Timing().interval, 250);

  // Another window active: the show keeps running. (The real timer may
  // have ticked while the entries were open: steps are counted from here.)
  frame->OnActivate(false);
  EXPECT_TRUE(show->Timer().IsRunning());
  const int before = show->Pictures().Current();
  show->Timer().Notify();
  // One backward step, (before + 2) % 3; from 0 that is 2.
  EXPECT_EQ(show->Pictures().Current(), (before + 2) % 3);

  frame->OnMenuCommand(kCmdSlideStopSlideShow);
  EXPECT_FALSE(show->Timer().IsRunning());
  EXPECT_FALSE(Enabled(kCmdSlideStopSlideShow));
  const int stopped = show->Pictures().Current();
  show->Timer().Notify();  // a tick already queued steps nothing
  EXPECT_EQ(show->Pictures().Current(), stopped);
  while (show->Pictures().Current() != 2) Click(show, wxEVT_LEFT_DOWN);
  Click(show, wxEVT_LEFT_DOWN);
  EXPECT_EQ(show->Pictures().Current(), 0) << "after the last, the first";
  // Picture 0 is the 3 x 2 XPM, and the interval of 250 outlives stopping the timer.
  EXPECT_EQ(graphtest::StatusField(2), "3x2  250ms");

  // Clearing a running show stops it.
  frame->OnMenuCommand(kCmdSlideStartSlideShowForward);
  frame->OnMenuCommand(kCmdSlideClearAll);
  EXPECT_EQ(show->Pictures().Count(), 0);
  EXPECT_FALSE(show->Timer().IsRunning());
  EXPECT_FALSE(show->Timing().running);
  for (int id : {kCmdSlideRemovePicture, kCmdSlideClearAll, kCmdSlideStartSlideShowForward,
                 kCmdSlideStartSlideShowBackward, kCmdSlideStopSlideShow, kCmdViewRefresh})
    EXPECT_FALSE(Enabled(id)) << id;
  // Once empty, the show goes back to the 200 + 12 frame of a new show.
  EXPECT_EQ(show->ShowFrame()->GetClientSize(), wxSize(212, 212));
}

TEST_F(FlipWindowTest, FilesAreAddedAtTheShownPlaceAndRemovedFromIt) {
  FlipWindow* show = ShowFromFiles({WriteXpm(PathOf("a.xpm")), WriteGif(PathOf("b.gif")),
                                    WriteTrueColourBmp(PathOf("c.bmp"), 2, 2)});
  ASSERT_NE(show, nullptr);
  // Picture 1 of 3, b.gif, becomes the shown place.
  Click(show, wxEVT_LEFT_DOWN);  // the second of three
  const std::string bmp = WriteTrueColourBmp(PathOf("new.bmp"), 4, 3);
  const std::string phase =
      WriteField(PathOf("new.pha"), 2, 2, Kind2DPhase, [](int x, int y) { return x + y; });
  const std::string text = PathOf("notes.txt");
  testfiles::WriteText(text, "ph 2 2\n");
  {
    ModalScript script;
    // The text file holds no picture and is dropped; No answers the same-palette question caused
    // by the phase file.
    script.Files({bmp, phase, text});
    script.Message(AnswerNo);
    show->ShowFrame()->OnMenuCommand(kCmdSlideAddFiles);
    EXPECT_TRUE(script.Done());
  }
  // The loaded files go in before the shown b.gif, in the order chosen, and the first of them
  // becomes the shown picture.
  EXPECT_EQ(Names(show), (std::vector<std::string>{PathOf("a.xpm"), bmp, phase, PathOf("b.gif"),
                                                   PathOf("c.bmp")}));
  EXPECT_EQ(show->Pictures().Current(), 1);
  EXPECT_EQ(WrongPixels(show, 4, 3, Gradient), 0);
  EXPECT_STREQ(show->LastFolder(), Folder().c_str());

  // n files named one by one: 26 is refused, 25 gives 25 rows.
  {
    ModalScript script;
    graphtest::Entries seen;
    // 26 is above the limit of 25, so a message titled with the show's title answers instead of
    // the file dialog.
    graphtest::EnterText(script, "26", &seen);
    script.Message(AnswerOk);
    show->ShowFrame()->OnMenuCommand(kCmdSlideAddNFiles);
    EXPECT_EQ(seen.prompts[0],
              "Please Enter the Number n of Files\nto Add to Slide Show  (1 <= n <= 25 )");
    EXPECT_EQ(seen.defaults[0], "2");
    EXPECT_EQ(graphtest::MessageTexts(script),
              std::vector<std::string>{"Invalid Number of Files Entered!"});
    EXPECT_EQ(graphtest::MessageTitles(script),
              std::vector<std::string>{std::string(show->ShowFrame()->GetTitle().utf8_str())});
  }
  {
    ModalScript script;
    graphtest::EnterText(script, "25");
    // 25 opens the dialog with 25 rows; cancelling it adds nothing.
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Select Files");
      EXPECT_NE(d.Dialog().FindWindow("Nr. 25"), nullptr);
      d.Press(DialogCancel);
    });
    show->ShowFrame()->OnMenuCommand(kCmdSlideAddNFiles);
  }
  {
    ModalScript script;
    graphtest::Entries seen;
    graphtest::EnterText(script, "1", &seen);
    script.Dialog([&](DialogDriver& d) {
      guitest::Type(d, "Nr.  1", PathOf("c.bmp"));
      d.Press(DialogOk);
    });
    show->ShowFrame()->OnMenuCommand(kCmdSlideAddNFiles);
    // The default keeps the count of the cancelled entry, not the count that was last used to add
    // files.
    EXPECT_EQ(seen.defaults[0], "25") << "the count entered last";
  }
  // 5 + 1 = 6 pictures.
  EXPECT_EQ(show->Pictures().Count(), 6);
  // c.bmp was added at the shown index 1, so bmp moved to index 2.
  EXPECT_EQ(show->Pictures().Shown()->name.CStr(), PathOf("c.bmp"));

  // Removing the shown picture shows the next one.
  show->ShowFrame()->OnMenuCommand(kCmdToolRemove);
  EXPECT_EQ(show->Pictures().Count(), 5);
  EXPECT_EQ(show->Pictures().Shown()->name.CStr(), bmp);
  EXPECT_EQ(WrongPixels(show, 4, 3, Gradient), 0);
}

TEST_F(FlipWindowTest, CopyAndPasteThroughTheClipboard) {
  FlipWindow* show = ShowFromFiles({WriteTrueColourBmp(PathOf("c.bmp"), 5, 4)});
  ASSERT_NE(show, nullptr);
  // The pasted picture goes in at the shown index 0, ahead of the copied original, and becomes the
  // shown picture.
  show->ShowFrame()->OnMenuCommand(kCmdEditCopy);
  show->ShowFrame()->OnMenuCommand(kCmdEditPaste);
  ASSERT_EQ(show->Pictures().Count(), 2);
  EXPECT_EQ(show->Pictures().Current(), 0);
  EXPECT_STREQ(show->Pictures().Shown()->name.CStr(), "Taken From Clipboard");
  EXPECT_EQ(WrongPixels(show, 5, 4, Gradient), 0);
}

TEST_F(FlipWindowTest, AClickIntoAPictureWindowAddsItsPicture) {
  FlipWindow* show = NewShow();
  ASSERT_NE(show, nullptr);
  ByteField picture(40, 30, false);
  const Palette palette = MarkedPalette();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) picture[y][x] = static_cast<unsigned char>((3 * x + 5 * y) % 256);
  auto* window = new BitmapWindow(std::move(picture), palette);
  ASSERT_TRUE(window->IsOk());
  window->CreateView();
  window->SetFileName(PathOf("clicked.img").c_str(), false);
  window->SetSaved(true);
  window->Show(true);
  guitest::Settle();

  // The show is activated first so that the Add tool is run with this show's frame active.
  show->ShowFrame()->OnActivate(true);
  show->ShowFrame()->OnMenuCommand(kCmdToolAdd);  // the Add tool
  EXPECT_EQ(PendingSlideShow(), show);
  EXPECT_TRUE(TheMenuBar()->IsChecked(kCmdSlideAddPicture));
  EXPECT_EQ(graphtest::StatusField(0), "Click on Picture to Add to Slide Show");

  window->PictureFrame()->OnActivate(true);
  wxMouseEvent press(wxEVT_LEFT_DOWN);
  // The picture point (5, 5) is turned into canvas coordinates, so the click lands on the picture
  // even if the canvas is scrolled.
  press.SetPosition(window->Canvas()->CalcScrolledPosition(wxPoint(5, 5)));
  press.SetLeftDown(true);
  press.SetEventObject(window->Canvas());
  window->Canvas()->GetEventHandler()->ProcessEvent(press);
  guitest::Settle();

  // The waiting ends after one picture has been added: the target is cleared and the menu item
  // unchecked.
  EXPECT_EQ(PendingSlideShow(), nullptr);
  EXPECT_FALSE(TheMenuBar()->IsChecked(kCmdSlideAddPicture));
  ASSERT_EQ(show->Pictures().Count(), 1);
  EXPECT_EQ(show->Pictures().Shown()->name.CStr(), PathOf("clicked.img"));
  EXPECT_EQ(WrongPixels(show, 40, 30, ClickedPixel), 0);
  EXPECT_EQ(ActiveChildFrame(), show->ShowFrame()) << "the show comes to the front";
  // 40 x 30 + 12 on each side.
  EXPECT_EQ(show->ShowFrame()->GetClientSize(), wxSize(52, 42));

  // The command again ends a waiting; a second show takes the waiting over.
  show->ShowFrame()->OnMenuCommand(kCmdSlideAddPicture);
  FlipWindow* other = NewShow();
  other->ShowFrame()->OnMenuCommand(kCmdSlideAddPicture);
  EXPECT_EQ(PendingSlideShow(), other);
  other->ShowFrame()->OnMenuCommand(kCmdSlideAddPicture);
  EXPECT_EQ(PendingSlideShow(), nullptr);
  EXPECT_EQ(graphtest::StatusField(0), "");
  // A show that goes stops the waiting.
  other->ShowFrame()->OnMenuCommand(kCmdSlideAddPicture);
  other->ShowFrame()->Close();
  guitest::PumpUntil([&] { return PendingSlideShow() == nullptr; });
  EXPECT_EQ(PendingSlideShowTarget, nullptr);
}

}  // namespace
