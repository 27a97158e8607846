// The texts of the statistics of a data window, compared with texts built
// by hand from small fields whose sums, extremes, masked points and
// residues are known.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/FieldBuilders.h"
#include "documents/InformationReports.h"

namespace {

// A number as "%-10.8g" shows it: left-aligned, padded to ten characters.
std::string G(const std::string& digits) { return digits + std::string(10 - digits.size(), ' '); }

// 1 2 3 / 4 5 6 with (0, 0) and (2, 1) masked; the area (1, 0)-(2, 1).
class ImageReportsTest : public testing::Test {
 protected:
  void SetUp() override {
    source.image = &image;
    source.width = 3;
    source.height = 2;
    source.mask = fieldtest::MaskOf(3, 2, {{0, 0}, {2, 1}});
    source.area = {true, 1, 0, 2, 1};
  }
  ByteField image = fieldtest::ImageFromRows({{1, 2, 3}, {4, 5, 6}});
  InformationSource source;
};

TEST_F(ImageReportsTest, MaskedPoints) {
  EXPECT_EQ(MaskedPointsReport(source),
            "\nWhole Image:\nTotal: 6   Masked: 2   Unmasked: 4"
            "\n\nArea [1:0][2:1] in Image:\nTotal: 4   Masked: 1   Unmasked: 3");
  // Without an area only the whole part; a single pixel is an area.
  source.area.present = false;
  EXPECT_EQ(MaskedPointsReport(source), "\nWhole Image:\nTotal: 6   Masked: 2   Unmasked: 4");
  source.area = {true, 2, 1, 2, 1};
  EXPECT_EQ(MaskedPointsReport(source),
            "\nWhole Image:\nTotal: 6   Masked: 2   Unmasked: 4"
            "\n\nArea [2:1][2:1] in Image:\nTotal: 1   Masked: 1   Unmasked: 0");
}

TEST_F(ImageReportsTest, SumsAndAverages) {
  // Whole: 21 and 21 - 1 - 6 = 14; area: 2 + 3 + 5 + 6 = 16 and 10.
  EXPECT_EQ(SumReport(source, false),
            "\nWhole Image:\nSum: " + G("21") + "   :Includes Masked Values" +
                "\nSum: " + G("14") + "   :Excludes Masked Values" +
                "\n\nArea [1:0][2:1] in Image:\nSum: " + G("16") + "   :Includes Masked Values" +
                "\nSum: " + G("10") + "   :Excludes Masked Values");
  // 21 / 6, 14 / 4, 16 / 4, 10 / 3.
  EXPECT_EQ(SumReport(source, true),
            "\nWhole Image:\nAverage: " + G("3.5") + "   :Includes Masked Values" +
                "\nAverage: " + G("3.5") + "   :Excludes Masked Values" +
                "\n\nArea [1:0][2:1] in Image:\nAverage: " + G("4") +
                "   :Includes Masked Values" + "\nAverage: " + G("3.3333333") +
                "   :Excludes Masked Values");
  // Every pixel masked: the unmasked average is 0.
  source.mask = fieldtest::MaskOf(3, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}});
  source.area.present = false;
  EXPECT_EQ(SumReport(source, true), "\nWhole Image:\nAverage: " + G("3.5") +
                                         "   :Includes Masked Values" + "\nAverage: " + G("0") +
                                         "   :Excludes Masked Values");
}

TEST_F(ImageReportsTest, ExtremeValuesWithTheirPositions) {
  EXPECT_EQ(ExtremeValuesReport(source),
            "\nWhole Image:\nMin: (   0:   0)  " + G("1") + "   Max: (   2:   1)  " + G("6") +
                "   :Includes Masked Values" + "\nMin: (   1:   0)  " + G("2") +
                "   Max: (   1:   1)  " + G("5") + "   :Excludes Masked Values" +
                "\n\nArea [1:0] [2:1] in Image:\nMin: (   1:   0)  " + G("2") +
                "   Max: (   2:   1)  " + G("6") + "   :Includes Masked Values" +
                "\nMin: (   1:   0)  " + G("2") + "   Max: (   1:   1)  " + G("5") +
                "   :Excludes Masked Values");
}

TEST(InformationReportsTest, DataSkipInvalidValuesAndFrequencyDataShowTheirPowerRange) {
  InformationSource source;
  const DoubleField data = fieldtest::FromRows({{-2.5, InvalidValue}, {4.0, 0.25}});
  source.data = &data;
  source.width = 2;
  source.height = 2;
  source.mask = fieldtest::MaskOf(2, 2, {{1, 1}});
  EXPECT_EQ(SumReport(source, false), "\nWhole 2D-Data:\nSum: " + G("1.75") +
                                          "   :Includes Masked Values" + "\nSum: " + G("1.5") +
                                          "   :Excludes Masked Values");
  // The averages divide by the valid pixels the sums take in: 1.75 / 3
  // and 1.5 / 2 (the invalid pixel counted would give 0.4375 and 0.5).
  EXPECT_EQ(SumReport(source, true), "\nWhole 2D-Data:\nAverage: " + G("0.58333333") +
                                         "   :Includes Masked Values" + "\nAverage: " +
                                         G("0.75") + "   :Excludes Masked Values");
  // All values invalid: no pixel to divide by, the average is 0.
  const DoubleField none = fieldtest::FromRows({{InvalidValue}});
  InformationSource empty;
  empty.data = &none;
  empty.width = 1;
  empty.height = 1;
  empty.mask = fieldtest::MaskOf(1, 1, {});
  EXPECT_EQ(SumReport(empty, true), "\nWhole 2D-Data:\nAverage: " + G("0") +
                                        "   :Includes Masked Values" + "\nAverage: " + G("0") +
                                        "   :Excludes Masked Values");
  EXPECT_EQ(ExtremeValuesReport(source),
            "\nWhole 2D-Data:\nMin: (   0:   0)  " + G("-2.5") + "   Max: (   0:   1)  " +
                G("4") + "   :Includes Masked Values" + "\nMin: (   0:   0)  " + G("-2.5") +
                "   Max: (   0:   1)  " + G("4") + "   :Excludes Masked Values");

  // The spectrum of 1 + cos(pi x / 2) on 4 x 2: powers of the coefficients
  // but the zero frequency: (+-1, 0) carry (4 * 2 / 2)^2 = 16, the others
  // 0; the area is not used.
  DoubleField wave(4, 2, false);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) wave[y][x] = 1.0 + std::cos(3.141592653589793 * x / 2);
  const DoubleField spectrum = wave.ForwardFft();
  ASSERT_EQ(spectrum.Kind(), Kind2DFrequency);
  source.data = &spectrum;
  source.area = {true, 0, 0, 1, 1};
  const std::string text = ExtremeValuesReport(source);
  double min = -1, max = -1;
  ASSERT_EQ(std::sscanf(text.c_str(), "\nMin: %lf   Max: %lf", &min, &max), 2) << text;
  EXPECT_NEAR(min, 0.0, 1e-20);
  EXPECT_NEAR(max, 16.0, 1e-12);
  EXPECT_NE(text.find("   :Whole Frequency 2D-Data"), std::string::npos);
  EXPECT_EQ(text.find("Area"), std::string::npos);
}

TEST(InformationReportsTest, ASumOrExtremeOfNoValueSaysSo) {
  // 1 2 / nan 4, every pixel masked but (0, 1), whose value is invalid;
  // the area (0, 0)-(1, 0) is all masked.
  const DoubleField data = fieldtest::FromRows({{1.0, 2.0}, {InvalidValue, 4.0}});
  InformationSource s;
  s.data = &data;
  s.width = 2;
  s.height = 2;
  s.mask = fieldtest::MaskOf(2, 2, {{0, 0}, {1, 0}, {1, 1}});
  s.area = {true, 0, 0, 1, 0};
  EXPECT_EQ(SumReport(s, false),
            "\nWhole 2D-Data:\nSum: " + G("7") + "   :Includes Masked Values" +
                "\nSum: No Valid Values" + "\n\nArea [0:0][1:0] in 2D-Data:\nSum: " + G("3") +
                "   :Includes Masked Values" + "\nSum: No Unmasked Values");
  EXPECT_EQ(ExtremeValuesReport(s),
            "\nWhole 2D-Data:\nMin: (   0:   0)  " + G("1") + "   Max: (   1:   1)  " + G("4") +
                "   :Includes Masked Values" + "\nMin, Max: No Valid Values" +
                "\n\nArea [0:0] [1:0] in 2D-Data:\nMin: (   0:   0)  " + G("1") +
                "   Max: (   1:   0)  " + G("2") + "   :Includes Masked Values" +
                "\nMin, Max: No Unmasked Values");
  // The average of no value stays 0.
  EXPECT_EQ(SumReport(s, true).substr(SumReport(s, true).rfind('\n')),
            "\nAverage: " + G("0") + "   :Excludes Masked Values");

  // Nothing valid at all, masked or not.
  const DoubleField none = fieldtest::FromRows({{InvalidValue, InvalidValue}});
  s.data = &none;
  s.height = 1;
  s.mask = fieldtest::MaskOf(2, 1, {{1, 0}});
  s.area.present = false;
  EXPECT_EQ(SumReport(s, false), "\nWhole 2D-Data:\nSum: No Valid Values\nSum: No Valid Values");
  EXPECT_EQ(ExtremeValuesReport(s),
            "\nWhole 2D-Data:\nMin, Max: No Valid Values\nMin, Max: No Valid Values");

  // An image with every pixel masked.
  const ByteField image = fieldtest::ImageFromRows({{7, 9}});
  InformationSource picture;
  picture.image = &image;
  picture.width = 2;
  picture.height = 1;
  picture.mask = fieldtest::MaskOf(2, 1, {{0, 0}, {1, 0}});
  EXPECT_EQ(SumReport(picture, false), "\nWhole Image:\nSum: " + G("16") +
                                           "   :Includes Masked Values\nSum: No Unmasked Values");
  EXPECT_EQ(ExtremeValuesReport(picture),
            "\nWhole Image:\nMin: (   0:   0)  " + G("7") + "   Max: (   1:   0)  " + G("9") +
                "   :Includes Masked Values\nMin, Max: No Unmasked Values");
}

TEST(InformationReportsTest, ResiduesOfOneVortex) {
  // atan2 about (2.5, 2.5): one loop of charge -1; the outer frame of 6 x 6
  // is 20 border pixels.
  DoubleField phase(6, 6, false);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) phase[y][x] = std::atan2(y - 2.5, x - 2.5);
  phase.SetKind(Kind2DPhaseMod2Pi);
  InformationSource source;
  source.data = &phase;
  source.width = 6;
  source.height = 6;
  source.mask = fieldtest::ClearMask(6, 6);
  EXPECT_EQ(ResiduesReport(source),
            "\nWhole Field:\nNumber of Borderpixels:   20\nNumber of + Residues:     0\n"
            "Number of - Residues:     1\nMinimum Number of Pairs:  1\n"
            "Density:                  0.0277778");
  source.area = {true, 3, 3, 5, 5};
  const std::optional<std::string> withArea = ResiduesReport(source);
  ASSERT_TRUE(withArea);
  EXPECT_NE(withArea->find("\n\nArea [3:3][5:5]:                 \nNumber of Borderpixels:   "),
            std::string::npos);
  EXPECT_NE(withArea->find("Number of - Residues:     0\nMinimum Number of Pairs:  0\n"
                           "Density:                  0"),
            std::string::npos);
  // Not wrapped phase: the count fails, nothing to report.
  phase.SetKind(Kind2DGeneral);
  EXPECT_FALSE(ResiduesReport(source));
}

}  // namespace
