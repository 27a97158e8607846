// Completing the two-window operations with a left click into another data
// window: the hover feedback (cursor and status text), the results of
// subtract, add, multiply and divide against hand-computed values, insert
// in place, into a new window, by mask and of pictures, copy mask with and
// without a crosshair, copy palette, the operation order when several are
// armed, and the paths that leave the operation armed.
#include <gtest/gtest.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/statusbr.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "wxkit/DialogBox.h"
#include "app/MainFrame.h"
#include "wxkit/SharedObjects.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/FileTypes.h"
#include "data/Palette.h"
#include "support/FieldBuilders.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandTestSupport.h"

namespace {

using fieldtest::Grid;
using fieldtest::Pixels;
using guitest::DialogDriver;
using guitest::ModalScript;

// Reads field 0 of the main frame's status bar as UTF-8, so it compares directly with the string
// literals below; it assumes the main frame and its status bar exist.
std::string Status() {
  return std::string(MainFrameOrNull()->GetStatusBar()->GetStatusText(0).utf8_str());
}

// Counts the data frames among the top-level windows. It skips those already being deleted, so a
// window that is closed but not yet destroyed does not inflate the count. Tests take the count
// before and after a click to prove that the click made no new window.
int DataWindowCount() {
  int count = 0;
  for (wxWindow* window : wxTopLevelWindows)
    if (dynamic_cast<DataBitmapFrame*>(window) && !window->IsBeingDeleted()) ++count;
  return count;
}

// The display pixels equal to the mask value.
fieldtest::Positions MaskedPixels(const DataBitmapWindow* window) {
  // The scan runs row by row with x inner, so positions come out in row-major order. For example,
  // masking (0, 0), (2, 2) and (1, 2) reads back as (0, 0), (1, 2), (2, 2), which is the order the
  // expected lists use.
  fieldtest::Positions masked;
  const ByteField& display = window->DisplayPicture();
  for (int y = 0; y < display.Height(); ++y)
    for (int x = 0; x < display.Width(); ++x)
      if (display[y][x] == DisplayMasked) masked.emplace_back(x, y);
  return masked;
}

// Writes the mask value straight into the display picture, indexed [y][x], then rebuilds the
// window's bitmap from the changed picture. The data values are not touched.
void MaskPixels(DataBitmapWindow* window, const fieldtest::Positions& pixels) {
  for (auto [x, y] : pixels) window->DisplayPicture()[y][x] = DisplayMasked;
  window->RebuildBitmap(false);
}

// The helpers drive a window's canvas with synthetic mouse events, all at canvas point (1, 1). The
// hover feedback and the completion of an armed operation are both worked out from these events.
class TwoWindowCompletionTest : public guitest::DataCommandTest {
 protected:
  // A motion event alone, with no button. The checks that follow read the cursor and status text
  // it produced.
  static void Hover(DataBitmapWindow* window) {
    guitest::Mouse(window->DataCanvas(), wxEVT_MOTION, 1, 1);
  }
  // A full press and release, then a settle of the event loop. This lets any dialog, new window or
  // activation the click causes be in place before the checks run.
  static void Click(DataBitmapWindow* window) {
    guitest::Mouse(window->DataCanvas(), wxEVT_LEFT_DOWN, 1, 1);
    guitest::Mouse(window->DataCanvas(), wxEVT_LEFT_UP, 1, 1);
    guitest::Settle();
  }
  // Compares the canvas cursor with one of the shared cursors. The pointer is dereferenced, so it
  // must not be null.
  static bool Shows(DataBitmapWindow* window, const wxCursor* cursor) {
    return window->DataCanvas()->GetCursor().IsSameAs(*cursor);
  }
  // Switches the selection to crosshair mode and sets the point. The assertion is on the boolean
  // the callback returns through ChangeSelection. An ASSERT inside a void helper ends only the
  // helper, not the calling test.
  static void PlaceCrosshair(DataBitmapWindow* window, int x, int y) {
    ASSERT_TRUE(window->DataCanvas()->ChangeSelection([&](SelectionModel& s) {
      s.ApplyDrawMode(DrawMode::Crosshair);
      return s.SetCrosshairPoint(x, y);
    }));
  }
  // A new window made by the click, the active one.
  static DataBitmapWindow* Result(const DataBitmapWindow* a, const DataBitmapWindow* b) {
    // The click must have made, and activated, a window that is neither operand. When that fails,
    // the expectation is recorded and nullptr is returned, so each caller's ASSERT_NE stops that
    // test. A null active window also yields nullptr.
    DataBitmapWindow* made = ActiveDataWindow();
    EXPECT_TRUE(made && made != a && made != b) << "no new window";
    return made != a && made != b ? made : nullptr;
  }
  // A new unsaved document beside the armed window's file.
  void ExpectNamedBesideTheSource(const DataBitmapWindow* made) {
    // rfind at position 0 only tests for a prefix, so anything after the prefix passes.
    const std::string name = made->FileName();
    EXPECT_EQ(name.rfind(File("Noname"), 0), 0u) << name;
    EXPECT_FALSE(made->IsNamed());
  }
  // The insert dialog answered with the six values (source x, y, width,
  // height, destination x, y) and, when it offers one, the mode.
  static std::function<void(DialogDriver&)> InsertAnswer(std::vector<std::string> values,
                                                         int mode) {
    // Values and mode are captured by copy because the lambda runs later, when the modal dialog
    // opens. Text fields are filled by index in order. A negative mode skips the radio box, as for
    // pictures, which offer none.
    return [values, mode](DialogDriver& d) {
      EXPECT_EQ(d.Dialog().GetTitle(), "Insert Image/Picture/2D-Data");
      for (std::size_t i = 0; i < values.size(); ++i)
        d.SetText(static_cast<int>(i), values[i]);
      if (mode >= 0) guitest::Select(d.Radio(0), mode);
      d.Press(DialogOk);
    };
  }
};

// --- Subtract ------------------------------------------------------------------------

TEST_F(TwoWindowCompletionTest, SubtractOfTwoImagesGivesTheAbsoluteDifference) {
  // Image subtraction gives |a - b| per pixel: |10 - 30| = 20, |200 - 100| = 100, |30 - 30| = 0,
  // |0 - 255| = 255, |255 - 0| = 255, |7 - 9| = 2.
  DataBitmapWindow* a = OpenImage("a.img", fieldtest::ImageFromRows({{10, 200, 30}, {0, 255, 7}}));
  DataBitmapWindow* b = OpenImage("b.img", fieldtest::ImageFromRows({{30, 100, 30}, {255, 0, 9}}));
  ASSERT_TRUE(a && b);
  // Giving the minuend a recognisable palette lets the test check that the result inherits it.
  a->DisplayPalette() = fieldtest::Distinct();
  RunIn(a, kCmdEditSubtractImage2DData);
  // Hovering over the armed window itself shows the prompt; hovering over a fitting target shows
  // the hand and the action text.
  Hover(a);
  EXPECT_EQ(Status(), "Left Click on another Image/2D-Data you want to subtract");
  Hover(b);
  EXPECT_TRUE(Shows(b, HandCursor));
  EXPECT_EQ(Status(), "Left Click on Image/2D-Data to Subtract");
  Click(b);
  DataBitmapWindow* made = Result(a, b);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Kind(), WindowKind::Image);
  EXPECT_EQ(fieldtest::PixelsOf(made->ImageData()), (Pixels{{20, 100, 0}, {255, 255, 2}}));
  // An image result is displayed over the full 0 to 255 range, whatever its values.
  EXPECT_EQ(made->Settings().displayLow, 0.0);
  EXPECT_EQ(made->Settings().displayHigh, 255.0);
  EXPECT_EQ(fieldtest::PixelsOf(made->DisplayPicture()),
            fieldtest::PixelsOf(made->ImageData().ToDisplayImage(0, 255)));
  EXPECT_TRUE(made->DisplayPalette() == fieldtest::Distinct());
  ExpectNamedBesideTheSource(made);
  // A successful completion disarms the operation and clears its check mark.
  EXPECT_EQ(PendingSubtractSource, nullptr);
  EXPECT_FALSE(TheMenuBar()->IsChecked(kCmdEditSubtractImage2DData));
  // The operands are untouched.
  EXPECT_EQ(fieldtest::PixelsOf(a->ImageData()), (Pixels{{10, 200, 30}, {0, 255, 7}}));
}

// The largest magnitude of 1 - y over 48 rows is 46, at y = 47. The range therefore runs from -46
// to 46 rather than from -46 to 1.
TEST_F(TwoWindowCompletionTest, SubtractOf2DDataIsShownSymmetricallyInTheDifferencePalette) {
  // (2 + 3x - y) - (1 + 3x) = 1 - y, from -46 up to +1.
  constexpr int kWidth = 64, kHeight = 48;
  // Only the minuend is a phase field, so the result's kind shows which operand decides it.
  DoubleField minuend = fieldtest::TiltedPlane(kWidth, kHeight);
  minuend.SetKind(Kind2DPhase);
  DoubleField subtrahend(kWidth, kHeight, false);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) subtrahend[y][x] = 1.0 + 3.0 * x;
  DataBitmapWindow* a = OpenData("a.bin", minuend);
  DataBitmapWindow* b = OpenData("b.bin", subtrahend);
  ASSERT_TRUE(a && b);
  RunIn(a, kCmdEditSubtractImage2DData);
  Click(b);
  DataBitmapWindow* made = Result(a, b);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Kind(), WindowKind::Phase) << "the minuend's kind";
  Grid expected(kHeight, std::vector<double>(kWidth));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) expected[y][x] = 1.0 - y;
  EXPECT_EQ(fieldtest::Values(made->Data()), expected);
  // Zero in the middle: the range is symmetric about it.
  EXPECT_EQ(made->Settings().displayLow, -46.0);
  EXPECT_EQ(made->Settings().displayHigh, 46.0);
  EXPECT_EQ(fieldtest::PixelsOf(made->DisplayPicture()),
            fieldtest::PixelsOf(made->Data().ToDisplayImage(-46.0, 46.0)));
  // Unlike the image case, the 2D result does not keep the minuend's palette; it gets the built-in
  // difference palette.
  EXPECT_TRUE(made->DisplayPalette() == BuiltInPalette(PaletteDiff));
  EXPECT_EQ(PendingSubtractSource, nullptr);
  guitest::Screenshot("two-window-subtract");
}

// Subtract needs both windows of the same kind and size. Each refusal shows the no-entry cursor
// and a reason in the status bar, makes no window and keeps the operation armed.
TEST_F(TwoWindowCompletionTest, SubtractRefusesAnotherKindOrSizeAndStaysArmed) {
  DataBitmapWindow* image = OpenImage("i.img", fieldtest::Filled(2, 2, 9));
  DataBitmapWindow* data = OpenData("d.bin", fieldtest::TiltedPlane(2, 2));
  DataBitmapWindow* wide = OpenData("w.bin", fieldtest::TiltedPlane(3, 2));
  ASSERT_TRUE(image && data && wide);
  RunIn(image, kCmdEditSubtractImage2DData);
  Hover(data);
  EXPECT_TRUE(Shows(data, NoEntryCursor));
  EXPECT_EQ(Status(), "Cannot Subtract this Image/2D-Data because of Different Type");
  const int windows = DataWindowCount();
  Click(data);
  EXPECT_EQ(DataWindowCount(), windows);
  EXPECT_EQ(PendingSubtractSource, image);
  // Armed in 2D data, 2D data of another size are refused for their size.
  RunIn(data, kCmdEditSubtractImage2DData);
  Hover(wide);
  EXPECT_TRUE(Shows(wide, NoEntryCursor));
  EXPECT_EQ(Status(), "Cannot Subtract this Image/2D-Data because of Different Size");
  Click(wide);
  EXPECT_EQ(DataWindowCount(), windows);
  EXPECT_EQ(PendingSubtractSource, data);
  // Reactivating the armed window confirms that the refusals left its check mark on.
  data->DataFrame()->OnActivate(true);
  EXPECT_TRUE(TheMenuBar()->IsChecked(kCmdEditSubtractImage2DData));
}

// --- Add, Multiply, Divide ------------------------------------------------------------

TEST_F(TwoWindowCompletionTest, AddMultiplyAndDivideValueByValue) {
  // The worked values are: add 1+2=3, -2+4=2, 0.5+0=0.5, 4-8=-4; multiply 2, -8, 0, -32; divide
  // 0.5, -0.5, 0.5/0=inf, -0.5. In each case the expected low and high are the smallest and
  // largest finite results.
  DataBitmapWindow* a =
      OpenData("a.bin", fieldtest::FromRows({{1, -2}, {0.5, 4}}, Kind2DPhase));
  DataBitmapWindow* b = OpenData("b.bin", fieldtest::FromRows({{2, 4}, {0, -8}}));
  ASSERT_TRUE(a && b);
  a->DisplayPalette() = fieldtest::Distinct();
  const double inf = std::numeric_limits<double>::infinity();
  struct {
    int id;
    DataBitmapWindow** armed;
    Grid expected;
    double low, high;  // the valid range, by kind as a new window starts
  } cases[] = {
      {kCmdData2DAdd2DData, &PendingAddSource, {{3, 2}, {0.5, -4}}, -4, 3},
      {kCmdData2DMultiplyBy2DData, &PendingMultiplySource, {{2, -8}, {0, -32}}, -32, 2},
      // 0.5 / 0 is no failure: an infinite value, shown as invalid.
      {kCmdData2DDivideBy2DData, &PendingDivideSource, {{0.5, -0.5}, {inf, -0.5}}, -0.5, 0.5},
  };
  // Each case re-arms the same first operand, because the previous completion disarmed it. The
  // result windows pile up, and the operands stay unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    RunIn(a, c.id);
    Click(b);
    DataBitmapWindow* made = Result(a, b);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kind(), WindowKind::Phase) << "the first operand's kind";
    EXPECT_EQ(fieldtest::Values(made->Data()), c.expected);
    EXPECT_EQ(made->Settings().displayLow, c.low);
    EXPECT_EQ(made->Settings().displayHigh, c.high);
    EXPECT_EQ(fieldtest::PixelsOf(made->DisplayPicture()),
              fieldtest::PixelsOf(made->Data().ToDisplayImage(c.low, c.high)));
    EXPECT_TRUE(made->DisplayPalette() == fieldtest::Distinct());
    EXPECT_EQ(*c.armed, nullptr);
    EXPECT_FALSE(TheMenuBar()->IsChecked(c.id));
  }
  // After the loop the division result is active. Its row 1, column 0 holds the infinite quotient,
  // which shows as invalid.
  EXPECT_EQ(ActiveDataWindow()->DisplayPicture()[1][0], DisplayInvalid);
}

// The phase plane takes the frequency window's size, so the frequency window is refused only for
// its kind and the other window only for its width.
TEST_F(TwoWindowCompletionTest, AddRefusesFrequencyDataAndAnotherSize) {
  DataBitmapWindow* image = OpenImage("i.img", fieldtest::Ramp(8, 4));
  ASSERT_NE(image, nullptr);
  Run(kCmdFftForward);
  DataBitmapWindow* frequency = ActiveDataWindow();
  ASSERT_EQ(frequency->Kind(), WindowKind::Frequency);
  const int w = frequency->Width(), h = frequency->Height();
  DoubleField plane = fieldtest::TiltedPlane(w, h);
  plane.SetKind(Kind2DPhase);
  DataBitmapWindow* phase = OpenData("p.bin", plane);
  DataBitmapWindow* other = OpenData("o.bin", fieldtest::TiltedPlane(w + 1, h));
  ASSERT_TRUE(phase && other);
  RunIn(phase, kCmdData2DAdd2DData);
  Hover(frequency);
  EXPECT_TRUE(Shows(frequency, NoEntryCursor));
  EXPECT_EQ(Status(), "Invalid Window Selected for Add");
  Hover(other);
  EXPECT_EQ(Status(), "Cannot Add this 2D-Data because of Different Size");
  const int windows = DataWindowCount();
  Click(frequency);
  Click(other);
  EXPECT_EQ(DataWindowCount(), windows);
  EXPECT_EQ(PendingAddSource, phase);
}

// --- Which operation, and the armed window itself --------------------------------------

TEST_F(TwoWindowCompletionTest, TheFirstArmedOperationIsCompletedAndTheArmedWindowOnlyPrompts) {
  // Subtract is armed in a and Add in c.
  DataBitmapWindow* a = OpenData("a.bin", fieldtest::FromRows({{5, 6}}));
  DataBitmapWindow* c = OpenData("c.bin", fieldtest::FromRows({{1, 2}}));
  ASSERT_TRUE(a && c);
  RunIn(a, kCmdEditSubtractImage2DData);
  RunIn(c, kCmdData2DAdd2DData);
  const int windows = DataWindowCount();
  // A click into the armed window only prompts. It makes no window and keeps Subtract armed.
  Click(a);
  Hover(a);
  EXPECT_EQ(Status(), "Left Click on another Image/2D-Data you want to subtract");
  EXPECT_TRUE(Shows(a, CrossCursor));
  EXPECT_EQ(DataWindowCount(), windows);
  EXPECT_EQ(PendingSubtractSource, a);
  // A click into the window armed for Add completes the subtraction first.
  Click(c);
  DataBitmapWindow* made = Result(a, c);
  ASSERT_NE(made, nullptr);
  // The result is a minus c: 5 - 1 = 4 and 6 - 2 = 4. Add stays armed in c.
  EXPECT_EQ(fieldtest::Values(made->Data()), (Grid{{4, 4}}));
  EXPECT_EQ(PendingSubtractSource, nullptr);
  EXPECT_EQ(PendingAddSource, c);
}

// --- Insert -----------------------------------------------------------------------------

TEST_F(TwoWindowCompletionTest, InsertWithResultsInPlaceChangesTheArmedWindowItself) {
  // With the preference off, the insert writes into the armed window instead of a new one.
  SetPreference(kCmdPref2DDataCreateNewWindow, false);
  // TiltedPlane(4, 3) holds 2 + 3x - y: rows {2, 5, 8, 11}, {1, 4, 7, 10}, {0, 3, 6, 9}. B's 2 x 2
  // block lands at destination (1, 0), replacing 5, 8, 4 and 7.
  DataBitmapWindow* a = OpenData("a.bin", fieldtest::TiltedPlane(4, 3));
  DataBitmapWindow* b = OpenData("b.bin", fieldtest::FromRows({{100, 200}, {300, 400}}));
  ASSERT_TRUE(a && b);
  MaskPixels(a, {{2, 0}});
  const double low = a->Settings().displayLow, high = a->Settings().displayHigh;
  // The dialog starts at the armed window's crosshair and the clicked
  // window's rectangle.
  PlaceCrosshair(a, 1, 0);
  ASSERT_TRUE(b->DataCanvas()->ChangeSelection(
      [](SelectionModel& s) { return s.SetRectangle(1, 1, 0, 0); }));
  RunIn(a, kCmdEditInsertImagePicture2DData);
  const int windows = DataWindowCount();
  {
    ModalScript script;
    // The source fields start at 0, 0 with size 2 x 2, and the destination fields start at the
    // crosshair (1, 0). Mode 0 here inserts all four values.
    script.Dialog([](DialogDriver& d) {
      const char* expected[] = {"0", "0", "2", "2", "1", "0"};
      for (int i = 0; i < 6; ++i) EXPECT_EQ(d.Text(i)->GetValue(), expected[i]) << i;
      guitest::Select(d.Radio(0), 0);
      d.Press(DialogOk);
    });
    Click(b);
    // Exactly one modal dialog opens, and it is parented to the clicked window's frame.
    ASSERT_EQ(script.Seen().size(), 1u);
    EXPECT_EQ(script.Seen()[0].parent, b->DataFrame());
  }
  EXPECT_EQ(DataWindowCount(), windows);
  EXPECT_EQ(fieldtest::Values(a->Data()),
            (Grid{{2, 100, 200, 11}, {1, 300, 400, 10}, {0, 3, 6, 9}}));
  EXPECT_EQ(a->Settings().displayLow, low);
  EXPECT_EQ(a->Settings().displayHigh, high);
  // The masked pixel at (2, 0) keeps its mask even though its value becomes 200.
  EXPECT_EQ(MaskedPixels(a), (fieldtest::Positions{{2, 0}})) << "the mask stays";
  EXPECT_FALSE(a->IsSaved());
  EXPECT_EQ(ActiveDataWindow(), a);
  EXPECT_EQ(PendingInsertSource, nullptr);
  EXPECT_FALSE(TheMenuBar()->IsChecked(kCmdEditInsertImagePicture2DData));
}

// B is masked at (0, 0) and (1, 1). Mode 1 inserts only those values, giving {{1, 0}, {0, 4}}.
// Mode 2 inserts only the others, giving {{0, 2}, {3, 0}}. The result takes a's kind and display
// range.
TEST_F(TwoWindowCompletionTest, InsertOfMaskedOrUnmaskedValuesIntoANewWindow) {
  DataBitmapWindow* a = OpenData("a.bin", fieldtest::FromRows({{0, 0}, {0, 0}}, Kind2DPhase));
  DataBitmapWindow* b = OpenData("b.bin", fieldtest::FromRows({{1, 2}, {3, 4}}));
  ASSERT_TRUE(a && b);
  MaskPixels(b, {{0, 0}, {1, 1}});
  struct {
    int mode;
    Grid expected;
  } cases[] = {{1, {{1, 0}, {0, 4}}}, {2, {{0, 2}, {3, 0}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    RunIn(a, kCmdEditInsertImagePicture2DData);
    ModalScript script;
    script.Dialog(InsertAnswer({"0", "0", "2", "2", "0", "0"}, c.mode));
    Click(b);
    DataBitmapWindow* made = Result(a, b);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kind(), WindowKind::Phase);
    EXPECT_EQ(fieldtest::Values(made->Data()), c.expected);
    EXPECT_EQ(made->Settings().displayLow, a->Settings().displayLow);
    EXPECT_EQ(made->Settings().displayHigh, a->Settings().displayHigh);
    ExpectNamedBesideTheSource(made);
    EXPECT_EQ(fieldtest::Values(a->Data()), (Grid{{0, 0}, {0, 0}})) << "the source stays";
  }
}

// B's mask at (2, 1) and (1, 2) lies at (1, 0) and (0, 1) within the 2 x 2 area at (1, 1). Mode 3
// copies exactly those positions, and mode 4 marks the other two. A's values stay 50.
TEST_F(TwoWindowCompletionTest, InsertOfTheMaskAloneLeavesTheValues) {
  struct {
    int mode;
    fieldtest::Positions masked;
  } cases[] = {{3, {{1, 0}, {0, 1}}}, {4, {{0, 0}, {1, 1}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each case opens fresh windows and closes them at the end, settling so the closes are done
    // before the next case.
    DataBitmapWindow* a = OpenImage("a.img", fieldtest::Filled(2, 2, 50));
    DataBitmapWindow* b = OpenImage("b.img", fieldtest::Filled(3, 3, 7));
    ASSERT_TRUE(a && b);
    MaskPixels(b, {{2, 1}, {1, 2}});
    RunIn(a, kCmdEditInsertImagePicture2DData);
    const int windows = DataWindowCount();
    ModalScript script;
    // B's 2 x 2 area at (1, 1) onto A's corner.
    script.Dialog(InsertAnswer({"1", "1", "2", "2", "0", "0"}, c.mode));
    Click(b);
    EXPECT_EQ(DataWindowCount(), windows);
    EXPECT_EQ(MaskedPixels(a), c.masked);
    EXPECT_EQ(fieldtest::PixelsOf(a->ImageData()), (Pixels{{50, 50}, {50, 50}}));
    EXPECT_EQ(PendingInsertSource, nullptr);
    a->Close();
    b->Close();
    guitest::Settle();
  }
}

// Both in-place preferences are off, yet a picture insert still makes a new window.
TEST_F(TwoWindowCompletionTest, InsertOfPicturesOffersNoModeAndAlwaysMakesANewWindow) {
  SetPreference(kCmdPrefImageCreateNewWindow, false);
  SetPreference(kCmdPref2DDataCreateNewWindow, false);
  DataBitmapWindow* ai = OpenImage("a.img", fieldtest::Filled(3, 2, 10));
  ASSERT_NE(ai, nullptr);
  RunIn(ai, kCmdFileConvertCopyToPicture);
  DataBitmapWindow* a = ActiveDataWindow();
  DataBitmapWindow* bi = OpenImage("b.img", fieldtest::ImageFromRows({{1, 2}, {3, 4}}));
  ASSERT_NE(bi, nullptr);
  RunIn(bi, kCmdFileConvertCopyToPicture);
  DataBitmapWindow* b = ActiveDataWindow();
  ASSERT_EQ(a->Kind(), WindowKind::Picture);
  ASSERT_EQ(b->Kind(), WindowKind::Picture);
  const Pixels before = fieldtest::PixelsOf(a->DisplayPicture());
  const Pixels source = fieldtest::PixelsOf(b->DisplayPicture());
  RunIn(a, kCmdEditInsertImagePicture2DData);
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      EXPECT_EQ(d.Radio(0), nullptr) << "no mode for a picture";
      // Source x 0, y 1, width 2, height 1 is b's second row. Destination x 1, y 0 puts it into
      // a's first row at columns 1 and 2, as the expected pixels below show.
      const char* values[] = {"0", "1", "2", "1", "1", "0"};
      for (int i = 0; i < 6; ++i) d.SetText(i, values[i]);
      d.Press(DialogOk);
    });
    Click(b);
  }
  DataBitmapWindow* made = Result(a, b);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Kind(), WindowKind::Picture);
  Pixels expected = before;
  expected[0][1] = source[1][0];
  expected[0][2] = source[1][1];
  EXPECT_EQ(fieldtest::PixelsOf(made->DisplayPicture()), expected);
  // The armed picture itself is unchanged.
  EXPECT_EQ(fieldtest::PixelsOf(a->DisplayPicture()), before);
}

// Cancelling the dialog makes no window and changes no data. The operation stays armed with its
// check mark on.
TEST_F(TwoWindowCompletionTest, InsertCancelledLeavesEverythingArmed) {
  DataBitmapWindow* a = OpenData("a.bin", fieldtest::TiltedPlane(3, 2));
  DataBitmapWindow* b = OpenData("b.bin", fieldtest::TiltedPlane(2, 2));
  ASSERT_TRUE(a && b);
  const Grid before = fieldtest::Values(a->Data());
  RunIn(a, kCmdEditInsertImagePicture2DData);
  const int windows = DataWindowCount();
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) { d.Press(DialogCancel); });
    Click(b);
  }
  EXPECT_EQ(DataWindowCount(), windows);
  EXPECT_EQ(fieldtest::Values(a->Data()), before);
  EXPECT_EQ(PendingInsertSource, a);
  EXPECT_TRUE(TheMenuBar()->IsChecked(kCmdEditInsertImagePicture2DData));
  EXPECT_EQ(ActiveDataWindow(), a) << "the armed window comes to the front";
}

// --- Copy Mask, Copy Palette --------------------------------------------------------------

TEST_F(TwoWindowCompletionTest, CopyMaskLandsAtTheCornerOrTheCrosshair) {
  // B is 3 x 3 with three masked pixels, and a is 6 x 4.
  DataBitmapWindow* b = OpenData("b.bin", fieldtest::TiltedPlane(3, 3));
  ASSERT_NE(b, nullptr);
  MaskPixels(b, {{0, 0}, {2, 2}, {1, 2}});
  struct {
    bool crosshair;
    fieldtest::Positions masked;
  } cases[] = {
      {false, {{0, 0}, {1, 2}, {2, 2}}},
      // At (4, 2): B's (2, 2) and (1, 2) fall beyond A's lower edge.
      {true, {{4, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.crosshair);
    // Each case opens a fresh a, so the first case's mask does not carry into the second; it is
    // closed and settled at the end.
    DataBitmapWindow* a = OpenData("a.bin", fieldtest::TiltedPlane(6, 4));
    ASSERT_NE(a, nullptr);
    if (c.crosshair) PlaceCrosshair(a, 4, 2);
    const Grid values = fieldtest::Values(a->Data());
    RunIn(a, kCmdMaskCopyMask);
    Hover(b);
    EXPECT_EQ(Status(), "Left Click on Image/2D-Data to Copy Mask");
    Click(b);
    EXPECT_EQ(MaskedPixels(a), c.masked);
    // Copying a mask never changes the values.
    EXPECT_EQ(fieldtest::Values(a->Data()), values);
    EXPECT_EQ(PendingCopyMaskSource, nullptr);
    EXPECT_FALSE(TheMenuBar()->IsChecked(kCmdMaskCopyMask));
    EXPECT_EQ(ActiveDataWindow(), a);
    a->Close();
    guitest::Settle();
  }
}

// Copy palette takes the picture's palette and its display range. A is then redrawn from its own
// data with that range. It also works when the clicked window is a picture, since its display
// range is what is copied.
TEST_F(TwoWindowCompletionTest, CopyPaletteTakesThePaletteAndRangeOfAPicture) {
  DataBitmapWindow* image = OpenImage("i.img", fieldtest::Ramp(4, 3));
  ASSERT_NE(image, nullptr);
  RunIn(image, kCmdFileConvertCopyToPicture);
  DataBitmapWindow* picture = ActiveDataWindow();
  ASSERT_EQ(picture->Kind(), WindowKind::Picture);
  picture->DisplayPalette() = fieldtest::Distinct();
  DataBitmapWindow* a = OpenData("a.bin", fieldtest::FromRows({{-100, 0, 100, 300}}));
  ASSERT_NE(a, nullptr);
  RunIn(a, kCmdViewCopyPalette);
  Hover(picture);
  EXPECT_TRUE(Shows(picture, HandCursor));
  EXPECT_EQ(Status(), "Left Click on Window to Copy Palette");
  Click(picture);
  EXPECT_TRUE(a->DisplayPalette() == fieldtest::Distinct());
  EXPECT_EQ(a->Settings().displayLow, picture->Settings().displayLow);
  EXPECT_EQ(a->Settings().displayHigh, picture->Settings().displayHigh);
  EXPECT_EQ(fieldtest::PixelsOf(a->DisplayPicture()),
            fieldtest::PixelsOf(a->Data().ToDisplayImage(picture->Settings().displayLow,
                                                         picture->Settings().displayHigh)));
  EXPECT_EQ(PendingCopyPaletteSource, nullptr);
  // After the copy, the armed window is the active one, not the clicked picture.
  EXPECT_EQ(ActiveDataWindow(), a);
}

}  // namespace
