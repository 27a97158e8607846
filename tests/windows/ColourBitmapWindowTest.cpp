// The colour picture window in the running program: a 24-bit BMP opens in
// it with the file's red, green and blue values; it converts into an image
// window with the chosen weights and clips an area into a new colour
// window; it never asks to be saved; its mode text names the draw mode.
#include <gtest/gtest.h>

#include <wx/image.h>

#include <set>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "documents/DocumentFrame.h"
#include "forms/GreyscaleConverterDialog.h"
#include "support/TestFiles.h"
#include "wxkit/DialogWindows.h"
#include "windows/BitmapCanvas.h"
#include "windows/ChildFrame.h"
#include "windows/ColourBitmapWindow.h"
#include "windows/CommandWalk.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;

// Pixel (x, y): red 20 x + y, green 3 y + 1, blue 250 - 7 x.
int Red(int x, int y) { return 20 * x + y; }
// Green ignores x and blue ignores y, so each channel varies along one axis. At the sizes used
// here (at most 10 x 5) every value fits in a byte: red peaks at 20 * 9 + 4 = 184 and blue falls
// to 250 - 63 = 187.
int Green(int, int y) { return 3 * y + 1; }
int Blue(int x, int) { return 250 - 7 * x; }

// A 24-bit BMP of those pixels: rows bottom-up, blue, green, red.
std::vector<unsigned char> TrueColourBmp(int width, int height) {
  // The pixel bytes are written from offset 54 on, so this assumes BlankBmp returns a 24-bit BMP
  // with the standard 14-byte file header and 40-byte info header before the pixels.
  std::vector<unsigned char> b = testfiles::BlankBmp(24, width, height);
  // Each BMP row is padded to a multiple of 4 bytes. For width 7: (168 + 31) / 32 * 4 = 24 bytes,
  // which is 21 bytes of pixels and 3 of padding.
  const int row = (24 * width + 31) / 32 * 4;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // BMP stores rows bottom-up, so picture row y is file row height - 1 - y; with height 4, row
      // 0 lands in the last file row.
      unsigned char* p = &b[54 + (height - 1 - y) * row + 3 * x];
      // Within a pixel the file order is blue, green, red, the reverse of the window's RgbRows.
      p[0] = static_cast<unsigned char>(Blue(x, y));
      p[1] = static_cast<unsigned char>(Green(x, y));
      p[2] = static_cast<unsigned char>(Red(x, y));
    }
  return b;
}

// Returns null when the active child is not a ChildFrame or its owner is not a T. The tests use
// that null to see that no window of that type opened.
template <class T>
T* ActiveDocumentOf() {
  auto* frame = dynamic_cast<ChildFrame*>(ActiveChildFrame());
  return frame ? dynamic_cast<T*>(frame->Owner()) : nullptr;
}

// The fixture opens colour pictures through the real File Open command, not by building windows
// directly.
class ColourBitmapWindowTest : public guitest::DataCommandTest {
 protected:
  void SetUp() override {
    DataCommandTest::SetUp();
    // GCD is reset to a fresh GreyscaleConverterRecord, so the converter state left by one test's
    // conversion does not reach the next test.
    GCD = GreyscaleConverterRecord();
  }
  // Writes the BMP, scripts the file dialog's answer, runs File Open through the main frame and
  // settles the event queue. It returns null if what opened is not a colour picture window.
  ColourBitmapWindow* OpenPhoto(int width, int height) {
    testfiles::WriteAll(File("photo.bmp"), TrueColourBmp(width, height));
    ModalScript script;
    script.File(File("photo.bmp"), 1);
    MainFrameOrNull()->OnMenuCommand(kCmdFileOpen);
    guitest::Settle();
    return ActiveDocumentOf<ColourBitmapWindow>();
  }
};

// The command walk for the colour picture window: every item its activation
// enables reaches the code that runs it (its own frame, the picture window's,
// the document frame or the main frame); a menu is no command.
TEST_F(ColourBitmapWindowTest, EveryCommandItsMenusOfferReachesItsHandler) {
  // The menu bar is read after activation has set it, so the enabled set is the colour window's
  // own set.
  ASSERT_NE(OpenPhoto(5, 3), nullptr);
  const std::set<int> enabled = TheMenuBar()->Model().EnabledItems();
  EXPECT_EQ(enabled.count(kCmdFileConvertCopyToImage), 1u);
  EXPECT_EQ(enabled.count(kCmdEditDrawSelectionByCoordinates), 1u);
  guitest::ExpectEnabledItemsRun("colour picture");
  // Save is enabled in some frame, but the colour frame does not run it; it reaches the document
  // frame's handler.
  EXPECT_FALSE(ColourBitmapFrame::RunsCommand(kCmdFileSave)) << "the document frame's";
  EXPECT_TRUE(guitest::ActiveDocumentFrame()->HandlesCommand(kCmdFileSave));
}

// The selection by typed coordinates that every picture window offers: the
// typed rectangle is the one Clip then takes.
TEST_F(ColourBitmapWindowTest, TypedSelectionIsTheAreaClipTakes) {
  ColourBitmapWindow* photo = OpenPhoto(7, 4);
  ASSERT_NE(photo, nullptr);
  ASSERT_NE(photo->Canvas(), nullptr);
  {
    ModalScript script;
    // The corners are typed reversed, (5, 3) then (2, 1); the selection below comes out ordered as
    // (2, 1)-(5, 3). The prompt's valid range [0:0] [6:3] is the 7 x 4 picture.
    script.Dialog(dialogwindows::AnswerTwoPoints("Valid Coordinates:  [0:0] [6:3]",
                                                 {"5", "3", "2", "1"}));
    Run(kCmdEditDrawSelectionByCoordinates);
    // Exactly one dialog was shown, so the command asked once and took these answers.
    ASSERT_EQ(script.Seen().size(), 1u);
  }
  int x1, y1, x2, y2;
  ASSERT_TRUE(photo->Canvas()->Selection().GetSelectedRectangle(&x1, &y1, &x2, &y2));
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{2, 1, 5, 3}));
  Run(kCmdEditClip);
  guitest::Settle();
  ColourBitmapWindow* clip = ActiveDocumentOf<ColourBitmapWindow>();
  ASSERT_NE(clip, nullptr);
  ASSERT_NE(clip, photo);
  // The bounds are inclusive: x from 2 to 5 gives 4 columns, y from 1 to 3 gives 3 rows.
  EXPECT_EQ(clip->Width(), 4);
  EXPECT_EQ(clip->Height(), 3);
}

TEST_F(ColourBitmapWindowTest, TrueColourFileOpensWithItsColours) {
  ColourBitmapWindow* window = OpenPhoto(7, 4);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->DisplayTitle(), "RGB Colour Picture:  photo.bmp");
  EXPECT_TRUE(window->IsNamed());
  EXPECT_TRUE(window->IsSaved());
  ASSERT_EQ(window->Width(), 7);
  ASSERT_EQ(window->Height(), 4);
  const wxImage shown = window->Bitmap().ConvertToImage();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x) {
      // RgbRows runs top-down in red, green, blue order, so the loader undid both the row flip and
      // the byte order.
      const unsigned char* p = window->RgbRows()[y] + 3 * x;
      EXPECT_EQ(p[0], Red(x, y));
      EXPECT_EQ(p[1], Green(x, y));
      EXPECT_EQ(p[2], Blue(x, y));
      EXPECT_EQ(shown.GetRed(x, y), Red(x, y));
      EXPECT_EQ(shown.GetBlue(x, y), Blue(x, y));
    }
  EXPECT_TRUE(TheMenuBar()->IsEnabled(kCmdFileConvertCopyToImage));
  EXPECT_TRUE(TheMenuBar()->IsEnabled(kCmdEditClip));
  EXPECT_FALSE(TheMenuBar()->IsEnabled(kCmdFileSave)) << "no Save";
  // The mode text names the draw mode (rectangles in these tests).
  window->Canvas()->ApplyDrawMode();
  guitest::Mouse(window->Canvas(), wxEVT_MOTION, 2, 2);
  // The mode text is read from the readout after a mouse move, once the draw mode is applied.
  EXPECT_EQ(window->Canvas()->Readout().modeText, "  R");
  // Closing asks nothing.
  {
    // The script queues no dialog answers: closing is expected to show no save question.
    ModalScript none;
    window->Close();
    ASSERT_TRUE(guitest::PumpUntil([] { return ActiveDocumentOf<ColourBitmapWindow>() == nullptr; }));
  }
}

TEST_F(ColourBitmapWindowTest, ColouredXpmOpensAsAColourPicture) {
  // A 3 x 2 XPM with two colours: 'a' is #ff0000 and 'b' is #0080ff, laid out in a checkerboard.
  testfiles::WriteText(File("c.xpm"),
                       "/* XPM */\nstatic char *c[] = {\n\"3 2 2 1\",\n\"a c #ff0000\",\n"
                       "\"b c #0080ff\",\n\"aba\",\n\"bab\"};\n");
  ModalScript script;
  script.File(File("c.xpm"), 1);
  MainFrameOrNull()->OnMenuCommand(kCmdFileOpen);
  guitest::Settle();
  auto* window = ActiveDocumentOf<ColourBitmapWindow>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->DisplayTitle(), "RGB Colour Picture:  c.xpm");
  // The offset of 3 bytes picks pixel x = 1 of row 0, which is 'b', giving 0, 128, 255.
  const unsigned char* b = window->RgbRows()[0] + 3;
  EXPECT_EQ(std::vector<int>(b, b + 3), (std::vector<int>{0, 128, 255}));
  EXPECT_EQ(window->Bitmap().ConvertToImage().GetBlue(1, 0), 255);
  EXPECT_EQ(window->Bitmap().ConvertToImage().GetRed(0, 0), 255);
}

TEST_F(ColourBitmapWindowTest, ConversionWeighsTheChannels) {
  ColourBitmapWindow* window = OpenPhoto(6, 3);
  ASSERT_NE(window, nullptr);
  // The expected grey is integer (r*wr + g*wg + b*wb) / (wr + wg + wb). For the standard weights
  // at (0, 0): (0 + 151 + 7000) / 256 = 27. For Red alone it is 256r / 256 = r.
  const struct {
    int choice;  // the converter
    std::vector<std::string> weights;  // typed when customised
    int wr, wg, wb;
  } cases[] = {{ConverterStandard, {}, 77, 151, 28},
               {ConverterRed, {}, 256, 0, 0},
               {ConverterCustomize, {"1", "1", "1"}, 1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    ModalScript script;
    script.Dialog([&](DialogDriver& d) {
      guitest::Select(d.Radio(0), c.choice);
      // Each typed weight goes into the text field with the same index, in red, green, blue order.
      for (std::size_t i = 0; i < c.weights.size(); ++i) d.SetText(static_cast<int>(i), c.weights[i]);
      d.Press(DialogOk);
    });
    window->PictureFrame()->OnMenuCommand(kCmdFileConvertCopyToImage);
    guitest::Settle();
    auto* image = ActiveDocumentOf<DataBitmapWindow>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Kind(), WindowKind::Image);
    // The image is named after the source file with the .img ending.
    EXPECT_EQ(std::string(image->FileName()), File("photo.img"));
    EXPECT_TRUE(image->DisplayPalette() == BuiltInPalette(PaletteGrey));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 6; ++x)
        EXPECT_EQ(image->ImageData()[y][x],
                  (Red(x, y) * c.wr + Green(x, y) * c.wg + Blue(x, y) * c.wb) /
                      (c.wr + c.wg + c.wb));
    // Marking the image saved keeps Close from asking. Raising and activating the colour frame
    // again makes the next iteration's command run from it.
    image->SetSaved(true);
    image->Close();
    guitest::Settle();
    window->PictureFrame()->Raise();
    window->PictureFrame()->ActivateAsChild();
  }
  // Zero weights: nothing.
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    guitest::Select(d.Radio(0), ConverterCustomize);
    for (int i = 0; i < 3; ++i) d.SetText(i, "0");
    d.Press(DialogOk);
  });
  window->PictureFrame()->OnMenuCommand(kCmdFileConvertCopyToImage);
  guitest::Settle();
  EXPECT_EQ(ActiveDocumentOf<DataBitmapWindow>(), nullptr);
}

TEST_F(ColourBitmapWindowTest, ClipOpensTheAreaAsANewColourWindow) {
  ColourBitmapWindow* window = OpenPhoto(10, 5);
  ASSERT_NE(window, nullptr);
  window->Canvas()->ApplyDrawMode();
  // The rectangle is 5..7 by 1..2, inclusive, so the clip is 3 x 2.
  ASSERT_TRUE(window->Canvas()->ChangeSelection(
      [](SelectionModel& s) { return s.SetRectangle(5, 1, 7, 2); }));
  window->PictureFrame()->OnMenuCommand(kCmdEditClip);
  guitest::Settle();
  auto* clip = ActiveDocumentOf<ColourBitmapWindow>();
  ASSERT_NE(clip, nullptr);
  ASSERT_NE(clip, window);
  ASSERT_EQ(clip->Width(), 3);
  ASSERT_EQ(clip->Height(), 2);
  const std::string name = clip->FileName();
  // An unnamed clip gets a name starting with Noname in the test folder and ending in .bmp, yet it
  // counts as saved.
  EXPECT_EQ(name.rfind(File("Noname"), 0), 0u) << name;
  EXPECT_EQ(name.substr(name.size() - 4), ".bmp");
  EXPECT_TRUE(clip->IsSaved());
  const wxImage shown = clip->Bitmap().ConvertToImage();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      // Clip pixel (x, y) carries source pixel (5 + x, 1 + y), both in RgbRows and in the shown
      // bitmap.
      EXPECT_EQ(clip->RgbRows()[y][3 * x], Red(5 + x, 1 + y));
      EXPECT_EQ(clip->RgbRows()[y][3 * x + 2], Blue(5 + x, 1 + y));
      EXPECT_EQ(shown.GetGreen(x, y), Green(5 + x, 1 + y));
    }
}

}  // namespace
