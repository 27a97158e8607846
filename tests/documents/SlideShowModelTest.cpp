// The slide show without a display: the picture list with its insertion at
// the shown place, stepping with wrap-around in both directions, removing
// and clearing; the timer's interval entries; the menu state of each state
// of the show; the status texts; and the loading of every kind of picture
// file with known pixels, the palette question of 2D data, and the files
// that are dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "commands/CommandIds.h"
#include "data/Palette.h"
#include "data/SlideShowFiles.h"
#include "support/HeadlessServices.h"
#include "support/PictureFiles.h"
#include "support/TestFiles.h"
#include "documents/SlideShowModel.h"

namespace {

using namespace picturefiles;

// The smallest element FlipList can hold: a name to check the order, and the Width and Height it
// reads for the list's maximum sizes.
struct Slide {
  int w = 0;
  int h = 0;
  std::string name;
  int Width() const { return w; }
  int Height() const { return h; }
};

std::vector<std::string> Order(const FlipList<Slide>& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.At(i).name);
  return names;
}

// Each insertion goes in at the shown index and becomes the shown picture. Inserting c, b, a
// therefore gives the order a, b, c with a shown.
FlipList<Slide> ThreeSlides() {
  FlipList<Slide> list;
  // Each insertion goes in front of the one shown: the last inserted first.
  list.Insert({30, 10, "c"});
  list.Insert({20, 40, "b"});
  list.Insert({10, 20, "a"});
  return list;
}

TEST(FlipList, InsertsAtTheShownPlaceAndShowsTheNewPicture) {
  FlipList<Slide> list = ThreeSlides();
  EXPECT_EQ(Order(list), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list.Current(), 0);
  // The maxima come from different pictures: the width 30 from c and the height 40 from b.
  EXPECT_EQ(list.MaximumWidth(), 30);
  EXPECT_EQ(list.MaximumHeight(), 40);

  // Two files added while the second of three is shown, inserted as the
  // show adds them (the last file first): they come in file order at index
  // 1, before the picture shown before, and the first of them is shown.
  ASSERT_TRUE(list.Step(1));
  list.Insert({5, 5, "phase"});
  list.Insert({50, 6, "bmp"});
  EXPECT_EQ(Order(list), (std::vector<std::string>{"a", "bmp", "phase", "b", "c"}));
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Shown()->name, "bmp");
  // Insertion raises the maximum width to bmp's 50.
  EXPECT_EQ(list.MaximumWidth(), 50);
}

TEST(FlipList, StepsWrapAroundAtBothEnds) {
  struct Case {
    int step;
    int start;
    std::vector<int> shown;
  };
  // The start is reached by stepping forward start times. From index 2, a step of +1 wraps to 0,
  // and from 0 a step of -1 wraps to 2.
  for (const Case& c : {Case{1, 0, {1, 2, 0, 1}}, Case{-1, 0, {2, 1, 0, 2}},
                        Case{-1, 2, {1, 0, 2, 1}}, Case{1, 2, {0, 1, 2, 0}}}) {
    FlipList<Slide> list = ThreeSlides();
    for (int i = 0; i < c.start; ++i) list.Step(1);
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(list.Step(c.step));
      shown.push_back(list.Current());
    }
    EXPECT_EQ(shown, c.shown) << "step " << c.step << " from " << c.start;
  }
  FlipList<Slide> list = ThreeSlides();
  EXPECT_FALSE(list.Step(0)) << "a still timer steps nothing";
  EXPECT_EQ(list.Current(), 0);
  FlipList<Slide> single;
  single.Insert({1, 1, "only"});
  // A single picture wraps onto itself, and the step counts as done.
  EXPECT_TRUE(single.Step(-1));
  EXPECT_EQ(single.Current(), 0);
  FlipList<Slide> empty;
  // On an empty list both directions fail, and nothing is shown.
  EXPECT_FALSE(empty.Step(1));
  EXPECT_FALSE(empty.Step(-1));
  EXPECT_EQ(empty.Shown(), nullptr);
}

TEST(FlipList, RemovingTheShownPictureShowsTheNextAndWrapsAfterTheLast) {
  FlipList<Slide> list = ThreeSlides();
  list.Step(1);
  list.RemoveShown();  // b goes
  EXPECT_EQ(Order(list), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(list.Shown()->name, "c");
  // The maxima are recomputed from the pictures that remain: 20, from a.
  EXPECT_EQ(list.MaximumHeight(), 20) << "the tallest picture went";
  list.RemoveShown();  // c, the last, goes: the first is shown
  EXPECT_EQ(list.Current(), 0);
  EXPECT_EQ(list.Shown()->name, "a");
  list.RemoveShown();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.MaximumWidth(), 0);
  list.RemoveShown();  // nothing left: nothing happens
  EXPECT_EQ(list.Count(), 0);

  list = ThreeSlides();
  list.Step(-1);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Current(), 0);
  EXPECT_EQ(list.MaximumHeight(), 0);
  // A width of 0 gives a layout side of 200; 37 gives itself.
  EXPECT_EQ(FlipLayoutSide(list.MaximumWidth()), 200);
  EXPECT_EQ(FlipLayoutSide(37), 37);
}

TEST(FlipTiming, EntriesOfTheIntervalAndTheFileCount) {
  FlipTiming timing;
  // A new timing waits 100 ms, stands still and is not running.
  EXPECT_EQ(timing.interval, 100);
  EXPECT_EQ(timing.step, 0);
  EXPECT_FALSE(timing.running);
  timing.SetInterval(FlipIntervalFromEntry("-250"));
  // The tests only show the interval set to the entry's absolute value. Text with no number, and
  // "0", leave the interval at 250.
  EXPECT_EQ(timing.interval, 250) << "a negative entry counts by its absolute value";
  timing.SetInterval(FlipIntervalFromEntry("letters"));
  EXPECT_EQ(timing.interval, 250) << "text that is no number keeps the interval";
  timing.SetInterval(FlipIntervalFromEntry("0"));
  EXPECT_EQ(timing.interval, 250);
  // Leading spaces and trailing letters after the number are accepted.
  timing.SetInterval(FlipIntervalFromEntry(" 1500ms"));
  EXPECT_EQ(timing.interval, 1500);
  // The absolute value is limited to the largest int rather than overflowing.
  EXPECT_EQ(FlipIntervalFromEntry("-99999999999999"), 2147483647) << "no overflow";

  // Only 1..25 is accepted; larger, zero, negative and non-number entries give 0.
  EXPECT_EQ(FlipFileCountFromEntry("26"), 0);
  EXPECT_EQ(FlipFileCountFromEntry("25"), 25);
  EXPECT_EQ(FlipFileCountFromEntry("1"), 1);
  EXPECT_EQ(FlipFileCountFromEntry("0"), 0);
  EXPECT_EQ(FlipFileCountFromEntry("-3"), 0);
  EXPECT_EQ(FlipFileCountFromEntry("two"), 0);
}

TEST(FlipMenu, EachStateGreysItsCommands) {
  FlipTiming still;
  // Fields in aggregate order: step, running, interval.
  FlipTiming forward{1, true, 100};
  FlipTiming backward{-1, true, 100};
  // With no pictures, the same six commands are greyed whatever the timer is doing.
  EXPECT_EQ(
      FlipDisabledCommands(0, still),
      (std::vector<int>{kCmdSlideRemovePicture, kCmdSlideClearAll, kCmdSlideStartSlideShowForward,
                        kCmdSlideStartSlideShowBackward, kCmdSlideStopSlideShow, kCmdViewRefresh}));
  EXPECT_EQ(
      FlipDisabledCommands(0, forward),
      (std::vector<int>{kCmdSlideRemovePicture, kCmdSlideClearAll, kCmdSlideStartSlideShowForward,
                        kCmdSlideStartSlideShowBackward, kCmdSlideStopSlideShow, kCmdViewRefresh}));
  // With pictures, only the command matching the current state is greyed: Stop when still, and the
  // matching Start when running.
  EXPECT_EQ(FlipDisabledCommands(2, still), (std::vector<int>{kCmdSlideStopSlideShow}));
  EXPECT_EQ(FlipDisabledCommands(2, forward), (std::vector<int>{kCmdSlideStartSlideShowForward}));
  EXPECT_EQ(FlipDisabledCommands(2, backward), (std::vector<int>{kCmdSlideStartSlideShowBackward}));
}

TEST(FlipStatus, Texts) {
  EXPECT_STREQ(kFlipNoPicturesText, "  0: 0    No Pictures Available For Slide Show");
  // The index is shown from 1, and index and count are each padded to three characters. Four
  // spaces separate them from the name, and wider numbers, such as 1000, are not cut.
  EXPECT_EQ(FlipPlaceText(1, 3, "/tmp/a.bmp"), "  2:  3    /tmp/a.bmp");
  EXPECT_EQ(FlipPlaceText(99, 1000, "x"), "100:1000    x");
  // A 900-character name is cut to 790, behind the 11 characters of "  1:  1    ".
  EXPECT_EQ(FlipPlaceText(0, 1, std::string(900, 'n').c_str()).size(), 11u + 790u);
  // A negative width leaves out the size, so only the interval is shown.
  EXPECT_EQ(FlipSizeText(-1, 0, 100), "100ms");
  EXPECT_EQ(FlipSizeText(40, 30, 250), "40x30  250ms");
}

TEST(SlideShowFiles, WildcardAndKinds) {
  EXPECT_STREQ(GetSlideShowFilesWildcard(),
               "All Supported Formats|*.pha;*.m2p;*.frq;*.tor;*.bin;*.dat;*.pic;*.img;*.bmp;*.xpm|"
               "Image (*.pic,*.img,*.dat,*.bmp)|*.pic;*.img;*.dat;*.bmp|"
               "2D-Data (*.pha,*.m2p,*.frq,*.tor,*.bin,*.dat)|*.pha;*.m2p;*.frq;*.tor;*.bin;*.dat|"
               "Supported Graphic Formats (*.bmp;*.xpm)|*.bmp;*.xpm");
  for (FileTypeCode code : {0x100001u, 0x100011u, 0x100021u, 0x200022u, 0x400021u, 0x11u, 0x80011u,
                            0x849u, 0x2049u, 0x48u})
    EXPECT_TRUE(IsSlideShowFileKind(code)) << std::hex << code;
  for (FileTypeCode code : {0u, 0x89u, 0x8089u, 0x8101u, 0x1000002u, 0x205u, 0x20000001u})
    EXPECT_FALSE(IsSlideShowFileKind(code)) << std::hex << code;
}

// --- Loading ------------------------------------------------------------------------

class SlideLoading : public testing::Test {
 protected:
  // The headless services collect message boxes and protocol lines. Resetting them before and
  // after keeps each test's records from reaching another.
  void SetUp() override { headless::Reset(); }
  void TearDown() override { headless::Reset(); }

  std::string Path(const std::string& name) const { return dir_.File(name); }

  // The services of a load: counts the questions and answers them as
  // scripted.
  SlideLoadServices Services() {
    // Each hook counts its calls and follows the fixture's script.
    SlideLoadServices s;
    // Answers the shared-palette question with answerYes_.
    s.askSamePalette = [this]() {
      ++questions_;
      return answerYes_;
    };
    // Records the palette and range it is offered. With dialogOk_ false it cancels; otherwise it
    // hands back MarkedPalette and the range 0..6.
    s.selectPalette = [this](Palette* palette, double* low, double* high) {
      ++dialogs_;
      dialogPalette_ = *palette;
      dialogLow_ = *low;
      dialogHigh_ = *high;
      if (!dialogOk_) return false;
      *palette = Marked();
      *low = 0.0;
      *high = 6.0;
      return true;
    };
    // GIF files reach this hook rather than being decoded by the loader. The hook notes the name
    // and returns one pixel of kGifPixel.
    s.loadGif = [this](const char* name) {
      gifs_.push_back(name);
      RgbBuffer pixels(1, 1);
      pixels.Row(0)[0] = kGifPixel.r;
      pixels.Row(0)[1] = kGifPixel.g;
      pixels.Row(0)[2] = kGifPixel.b;
      return pixels;
    };
    return s;
  }
  static Palette Marked() { return MarkedPalette(); }
  static RgbPixel Entry(const Palette& p, int i) {
    return RgbPixel{p.red[i], p.green[i], p.blue[i]};
  }

  // Sizes are asserted first so that At stays within the buffer. Wrong pixels are then counted and
  // reported as one number, not as one failure per pixel.
  static void ExpectPixels(const RgbBuffer& pixels, int width, int height, const PixelRule& rule,
                           const std::string& what) {
    ASSERT_TRUE(pixels.IsOk()) << what;
    ASSERT_EQ(pixels.Width(), width) << what;
    ASSERT_EQ(pixels.Height(), height) << what;
    int wrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const RgbPixel got = pixels.At(x, y);
        const RgbPixel want = rule(x, y);
        if (got.r != want.r || got.g != want.g || got.b != want.b) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << what;
  }

  testfiles::TempDir dir_;
  bool answerYes_ = false;
  bool dialogOk_ = true;
  int questions_ = 0;
  int dialogs_ = 0;
  Palette dialogPalette_;
  double dialogLow_ = 0.0;
  double dialogHigh_ = 0.0;
  std::vector<std::string> gifs_;
};

TEST_F(SlideLoading, EveryGraphicKindAndImageGivesItsOwnPixels) {
  const std::vector<std::string> files = {
      WriteTrueColourBmp(Path("true.bmp"), 7, 5), WriteColourTableBmp(Path("table.bmp"), 5, 3),
      WriteXpm(Path("p.xpm")), WriteGif(Path("one.gif")),
      WriteImage(Path("grey.img"), 6, 4, [](int x, int y) { return 10 * x + 50 * y; })};
  const SlideLoadResult loaded = LoadSlidePictures(files, Services());
  EXPECT_FALSE(loaded.cancelled);
  ASSERT_EQ(loaded.pictures.size(), 5u);
  // All five files loaded, and their names come back in input order.
  EXPECT_EQ(loaded.names, files);
  ExpectPixels(loaded.pictures[0], 7, 5, Gradient, "24-bit BMP");
  ExpectPixels(loaded.pictures[1], 5, 3, ColourTablePixel, "8-bit BMP with colours");
  ExpectPixels(loaded.pictures[2], 3, 2, XpmPixel, "XPM");
  ExpectPixels(
      loaded.pictures[3], 1, 1, [](int, int) { return kGifPixel; }, "GIF");
  ExpectPixels(
      loaded.pictures[4], 6, 4,
      [](int x, int y) {
        const auto v = static_cast<unsigned char>(10 * x + 50 * y);
        return RgbPixel{v, v, v};
      },
      "image: value v as grey v");
  // The GIF hook was called exactly once, for the GIF file.
  EXPECT_EQ(gifs_, (std::vector<std::string>{files[3]}));
  EXPECT_EQ(questions_, 0) << "no 2D data, no question";
  EXPECT_TRUE(headless::Messages().empty());
}

TEST_F(SlideLoading, TwoDDataInTheirOwnPalettesAndRangesAfterNo) {
  const double pi = std::acos(-1.0);
  const std::vector<std::string> files = {
      WriteField(Path("a.bin"), 4, 1, Kind2DGeneral, [](int x, int) { return x; }),
      WriteField(Path("b.pha"), 4, 1, Kind2DPhase, [](int x, int) { return 2.0 * x; }),
      WriteField(Path("c.m2p"), 2, 1, Kind2DPhaseMod2Pi,
                 [pi](int x, int) { return x ? pi : -pi; })};
  answerYes_ = false;
  const SlideLoadResult loaded = LoadSlidePictures(files, Services());
  ASSERT_EQ(loaded.pictures.size(), 3u);
  // The question comes at the first 2D file only. With No, no palette dialog opens.
  EXPECT_EQ(questions_, 1) << "asked once, at the first 2D file";
  EXPECT_EQ(dialogs_, 0);
  // Each over its own range: 0, 1/3, 2/3 and all of it give 0, 84, 168 and
  // 251 (the upper limit itself).
  const Palette& phax = BuiltInPalette(PalettePhax);
  const int ramp[4] = {0, 84, 168, 251};
  // a.bin spans 0..3 and b.pha spans 0..6, so both give the same four entries.
  for (int f = 0; f < 2; ++f)
    ExpectPixels(
        loaded.pictures[f], 4, 1, [&](int x, int) { return Entry(phax, ramp[x]); }, files[f]);
  // Phase modulo 2 pi over -pi..pi, in grey.
  const Palette& grey = BuiltInPalette(PaletteGrey);
  // -pi maps to entry 0 and pi to 251.
  ExpectPixels(
      loaded.pictures[2], 2, 1, [&](int x, int) { return Entry(grey, x ? 251 : 0); }, files[2]);
}

TEST_F(SlideLoading, YesSharesTheEditedPaletteAndRangeOfTheFirstFile) {
  const std::vector<std::string> files = {
      WriteField(Path("a.bin"), 4, 1, Kind2DGeneral, [](int x, int) { return x; }),
      WriteField(Path("b.pha"), 4, 1, Kind2DPhase, [](int x, int) { return 2.0 * x; })};
  answerYes_ = true;
  const SlideLoadResult loaded = LoadSlidePictures(files, Services());
  ASSERT_EQ(loaded.pictures.size(), 2u);
  EXPECT_EQ(questions_, 1);
  // With Yes, one dialog opens for the first file. Its answer is then applied to both files.
  EXPECT_EQ(dialogs_, 1) << "one palette dialog, for the first file";
  EXPECT_TRUE(dialogPalette_ == BuiltInPalette(PalettePhax)) << "the first file's palette";
  EXPECT_EQ(dialogLow_, 0.0);
  EXPECT_EQ(dialogHigh_, 3.0) << "the first file's range";
  // Both over 0..6 in the chosen palette: v * 252 / 6, truncated.
  const Palette marked = Marked();
  ExpectPixels(
      loaded.pictures[0], 4, 1, [&](int x, int) { return Entry(marked, (x * 252) / 6); }, "a");
  ExpectPixels(
      loaded.pictures[1], 4, 1,
      [&](int x, int) { return Entry(marked, x == 3 ? 251 : (2 * x * 252) / 6); }, "b");
}

TEST_F(SlideLoading, CancellingThePaletteDialogAbandonsTheWholeLoad) {
  const std::vector<std::string> files = {
      WriteTrueColourBmp(Path("true.bmp"), 3, 3),
      WriteField(Path("a.bin"), 4, 1, Kind2DGeneral, [](int x, int) { return x; }),
      WriteXpm(Path("p.xpm"))};
  answerYes_ = true;
  dialogOk_ = false;
  // The BMP before the 2D file also loads, yet cancelling keeps nothing, neither pictures nor
  // names.
  const SlideLoadResult loaded = LoadSlidePictures(files, Services());
  EXPECT_TRUE(loaded.cancelled);
  EXPECT_TRUE(loaded.pictures.empty());
  EXPECT_TRUE(loaded.names.empty());
}

TEST_F(SlideLoading, FilesThatDoNotLoadAreDroppedAndNamedAndTheOthersKeepTheirNames) {
  // An oversized BMP (40000 pixels wide), a BMP that promises more pixels
  // than it holds, 2D data promising 30000 x 30000 values, a GIF whose
  // screen is wider than any picture, a text file, 1D data and a missing
  // file, between three pictures that load.
  std::vector<unsigned char> wide = testfiles::BlankBmp(24, 4, 4);
  // Bytes 18 and 19 hold the low half of the BMP width, little-endian, as the comment above notes:
  // 0x9C40 is 40000.
  wide[18] = 0x40;
  wide[19] = 0x9C;  // 40000
  testfiles::WriteAll(Path("wide.bmp"), wide);
  std::vector<unsigned char> truncated = testfiles::BlankBmp(24, 200, 200);
  // Keeps the 54-byte header and 10 pixel bytes, far fewer than 200 by 200 pixels need.
  truncated.resize(54 + 10);
  testfiles::WriteAll(Path("short.bmp"), truncated);
  testfiles::WriteText(Path("huge.pha"), "ph30000 30000\n0123456789abcdef");
  testfiles::WriteText(Path("notes.txt"), "no picture here\n");
  DoubleArray curve(1.0, 8);
  ASSERT_TRUE(testfiles::WriteFile(
      Path("curve.b1d"), [&](FILE* f) { return curve.Write(f, FileCode::Binary, nullptr); }));
  const std::vector<std::string> files = {
      WriteXpm(Path("first.xpm")),
      Path("wide.bmp"),
      WriteImage(Path("third.img"), 2, 2, [](int x, int) { return x; }),
      Path("short.bmp"),
      Path("huge.pha"),
      WriteGif(Path("wide.gif"), 40000, 1),
      Path("notes.txt"),
      Path("curve.b1d"),
      Path("missing.bmp"),
      WriteTrueColourBmp(Path("fifth.bmp"), 2, 2)};
  const SlideLoadResult loaded = LoadSlidePictures(files, Services());
  EXPECT_EQ(loaded.names,
            (std::vector<std::string>{Path("first.xpm"), Path("third.img"), Path("fifth.bmp")}));
  ASSERT_EQ(loaded.pictures.size(), 3u);
  ExpectPixels(loaded.pictures[0], 3, 2, XpmPixel, "first");
  ExpectPixels(loaded.pictures[2], 2, 2, Gradient, "fifth");
  EXPECT_TRUE(gifs_.empty()) << "the library is not handed an oversized GIF";
  EXPECT_EQ(questions_, 0) << "2D data that do not load ask nothing";
  EXPECT_TRUE(headless::Messages().empty()) << "dropped without a message box";
  // but named, all of them, in one protocol line.
  std::string line = "\n File(s) not Added to Slide Show (Missing, not Readable or no Picture): ";
  for (const char* name : {"wide.bmp", "short.bmp", "huge.pha", "wide.gif", "notes.txt",
                           "curve.b1d", "missing.bmp"})
    line += std::string(line.back() == ' ' ? "" : ", ") + "\"" + Path(name) + "\"";
  // All seven dropped files go into exactly one protocol line.
  EXPECT_EQ(headless::ProtocolCalls(), std::vector<std::string>{line});
}

TEST_F(SlideLoading, NoFilesGiveNoPictures) {
  // An empty file list is not a cancel, and it writes no protocol line.
  const SlideLoadResult loaded = LoadSlidePictures({}, Services());
  EXPECT_FALSE(loaded.cancelled);
  EXPECT_TRUE(loaded.pictures.empty());
  EXPECT_TRUE(headless::ProtocolCalls().empty());
}

}  // namespace
