// The display-free parts of the mask commands: the windows each serves,
// the squares around a rectangle, the pen width and image value typed, the
// pixels of an area's extreme or of an interval, and the pen along a line.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/NumericUtils.h"
#include "data/Paths.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"
#include "documents/MaskModel.h"

namespace {

using fieldtest::Positions;

// The set pixels of a w x h mask, row by row.
Positions SetPixels(const ByteArray& mask, int w, int h) {
  Positions set;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (fieldtest::MaskBit(mask, w, x, y)) set.emplace_back(x, y);
  return set;
}

// The pixels of value 255 of a picture.
std::set<std::pair<int, int>> Masked(const ByteField& picture) {
  std::set<std::pair<int, int>> masked;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture[y][x] == 255) masked.emplace(x, y);
  return masked;
}

TEST(MaskModelTest, EachCommandServesItsWindows) {
  using K = WindowKind;
  const K kinds[] = {K::Frequency, K::PhaseMod2Pi, K::Phase,   K::Reconstruction, K::Data2D,
                     K::Other2D,   K::Image,       K::Picture, K::StepFunction};
  const struct {
    MaskWindows windows;
    std::set<K> served;
  } cases[] = {
      {MaskWindows::ImagesAndData,
       {K::Frequency, K::PhaseMod2Pi, K::Phase, K::Reconstruction, K::Data2D, K::Other2D, K::Image}},
      {MaskWindows::Values,
       {K::PhaseMod2Pi, K::Phase, K::Reconstruction, K::Data2D, K::Other2D, K::Image}},
      {MaskWindows::NonFrequencyData,
       {K::PhaseMod2Pi, K::Phase, K::Reconstruction, K::Data2D, K::Other2D}},
      {MaskWindows::FrequencyData, {K::Frequency}},
  };
  for (const auto& c : cases)
    for (K kind : kinds)
      EXPECT_EQ(ServesWindow(c.windows, kind), c.served.count(kind) == 1)
          << static_cast<int>(c.windows) << " " << static_cast<int>(kind);
}

TEST(MaskModelTest, OutsideSquaresCoverExactlyThePixelsAroundTheRectangle) {
  const struct {
    int x1, y1, x2, y2;
    std::vector<PixelSpan> squares;
  } cases[] = {
      {3, 2, 6, 4, {{0, 0, 10, 2}, {0, 2, 3, 3}, {7, 2, 3, 3}, {0, 5, 10, 3}}},
      // Touching the upper left corner: only right and below.
      {0, 0, 4, 3, {{5, 0, 5, 4}, {0, 4, 10, 4}}},
      // The whole picture: nothing.
      {0, 0, 9, 7, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OutsideAreaSquares(10, 8, c.x1, c.y1, c.x2, c.y2), c.squares) << c.x1 << "," << c.y1;
    // Painted, they mask everything but the rectangle.
    ByteField picture = fieldtest::Filled(10, 8, 7);
    for (const PixelSpan& s : c.squares) ASSERT_TRUE(picture.MaskRectangle(s.x, s.y, s.w, s.h));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool inside = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
        EXPECT_EQ(picture[y][x] == 255, !inside) << x << "," << y;
      }
  }
}

TEST(MaskModelTest, PenWidthIsAPositiveOddLeadingInteger) {
  const struct {
    const char* text;
    std::optional<int> width;
  } cases[] = {
      {"7", 7},          {"7.9", 7},          {"9abc", 9}, {" 13", 13}, {"1", 1},
      {"0", std::nullopt}, {"4", std::nullopt}, {"-3", std::nullopt},
      {"abc", std::nullopt}, {"", std::nullopt},
      // Beyond the int range: the largest int, which the pen bounds.
      {"99999999999999", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(PenWidthFromText(c.text), c.width) << c.text;
}

TEST(MaskModelTest, ImageValueIsAGreyLevelRoundedHalvesToEvenOrAMarker) {
  headless::Reset();
  EXPECT_EQ(ImageMaskValue("12.4"), 12.0);
  EXPECT_EQ(ImageMaskValue("12.5"), 12.0);
  EXPECT_EQ(ImageMaskValue("13.5"), 14.0);
  EXPECT_EQ(ImageMaskValue("255"), 255.0);
  EXPECT_EQ(ImageMaskValue("0"), 0.0);
  EXPECT_TRUE(IsMaxMarker(*ImageMaskValue("MAX")));
  EXPECT_TRUE(IsMinMarker(*ImageMaskValue("MIN")));
  EXPECT_EQ(ImageMaskValue("255.5"), std::nullopt);
  EXPECT_EQ(ImageMaskValue("-1"), std::nullopt);
  EXPECT_TRUE(headless::Messages().empty());
  // Not a number: refused after the conversion has reported it.
  EXPECT_EQ(ImageMaskValue("invalid"), std::nullopt);
  EXPECT_FALSE(headless::Messages().empty());
}

TEST(MaskModelTest, ExtremeMasksHoldThePixelsOfTheAreasExtremeOnly) {
  // 12 is the smallest value inside (1,1)-(3,2); it also occurs outside.
  const ByteField image = fieldtest::ImageFromRows({{12, 50, 60, 70, 12},
                                                    {40, 12, 90, 90, 3},
                                                    {40, 30, 12, 90, 91}});
  EXPECT_EQ(SetPixels(ExtremeValueMask(&image, nullptr, 1, 1, 3, 2, false), 5, 3),
            (Positions{{1, 1}, {2, 2}}));
  EXPECT_EQ(SetPixels(ExtremeValueMask(&image, nullptr, 1, 1, 3, 2, true), 5, 3),
            (Positions{{2, 1}, {3, 1}, {3, 2}}));
  // 2D data: invalid values are skipped; no valid value, no mask.
  const DoubleField data = fieldtest::FromRows({{1.5, InvalidValue, -2.0}, {-2.0, 7.0, 7.0}});
  EXPECT_EQ(SetPixels(ExtremeValueMask(nullptr, &data, 0, 0, 2, 1, false), 3, 2),
            (Positions{{2, 0}, {0, 1}}));
  EXPECT_EQ(SetPixels(ExtremeValueMask(nullptr, &data, 0, 0, 1, 0, true), 3, 2),
            (Positions{{0, 0}}));
  EXPECT_FALSE(ExtremeValueMask(nullptr, &data, 1, 0, 1, 0, true).IsOk());
}

TEST(MaskModelTest, ImageIntervalTruncatesOrdersAndTakesMarkersAsTheAreasExtremes) {
  const ByteField image = fieldtest::ImageFromRows({{0, 10, 20, 30}, {40, 50, 60, 70}});
  // 10.9..40.2 read as 10..40, limits in either order.
  EXPECT_EQ(SetPixels(ImageIntervalMask(image, 0, 0, 3, 1, 40.2, 10.9, true), 4, 2),
            (Positions{{1, 0}, {2, 0}, {3, 0}, {0, 1}}));
  EXPECT_EQ(SetPixels(ImageIntervalMask(image, 0, 0, 3, 1, 10.9, 40.2, false), 4, 2),
            (Positions{{0, 0}, {1, 1}, {2, 1}, {3, 1}}));
  // Within (1,0)-(2,1) the extremes are 10 and 60: MIN..30 and 50..MAX.
  EXPECT_EQ(SetPixels(ImageIntervalMask(image, 1, 0, 2, 1, MinMarker, 30, true), 4, 2),
            (Positions{{1, 0}, {2, 0}}));
  EXPECT_EQ(SetPixels(ImageIntervalMask(image, 1, 0, 2, 1, 50, MaxMarker, true), 4, 2),
            (Positions{{1, 1}, {2, 1}}));
}

TEST(MaskModelTest, TheCircularPenLeavesPositionsNearTheBorderUnmasked) {
  // A horizontal line 3 pixels below the top of a 40 x 20 picture, pen 5.
  const txVector<point> line = BresenhamLine(0, 3, 39, 3);
  ASSERT_EQ(line.count, 40);
  ByteField square = fieldtest::Filled(40, 20, 0);
  PixelSpan changed;
  ASSERT_TRUE(PaintPenAlong(square, MaskPen{true, 5}, line.data, line.count, &changed));
  EXPECT_EQ(changed, (PixelSpan{0, 1, 40, 5}));
  std::set<std::pair<int, int>> band;
  for (int y = 1; y <= 5; ++y)
    for (int x = 0; x < 40; ++x) band.emplace(x, y);
  EXPECT_EQ(Masked(square), band);

  // The disc of radius 2 fits only where x - 2 >= 0 and x + 2 <= 39.
  ByteField disc = fieldtest::Filled(40, 20, 0);
  ASSERT_TRUE(PaintPenAlong(disc, MaskPen{false, 5}, line.data, line.count, &changed));
  EXPECT_EQ(changed, (PixelSpan{0, 1, 40, 5}));
  const auto masked = Masked(disc);
  // (0, 1) would lie in the discs about (0, 3) and (1, 3) only, (39, 1) in
  // those about (38, 3) and (39, 3); the discs about (2, 3) and (37, 3)
  // reach the top row of the band.
  EXPECT_EQ(masked.count({0, 1}), 0u);
  EXPECT_EQ(masked.count({39, 1}), 0u);
  EXPECT_EQ(masked.count({2, 1}), 1u);
  EXPECT_EQ(masked.count({37, 1}), 1u);
  EXPECT_EQ(masked.count({0, 3}), 1u);
  // Too close to the top edge: nothing at all.
  const txVector<point> top = BresenhamLine(0, 1, 39, 1);
  ByteField none = fieldtest::Filled(40, 20, 0);
  EXPECT_FALSE(PaintPenAlong(none, MaskPen{false, 5}, top.data, top.count, &changed));
  EXPECT_TRUE(Masked(none).empty());
}

}  // namespace
