/*
 * Tests the geometry checks of BaseField, the matrix helpers tMatrix, tCopyMatrix and tFreeMatrix,
 * and how DoubleArray is built, adopts a buffer, sets its kind and moves. BaseField is reached
 * through a minimal subclass, so only the inherited rectangle and point logic runs. The matrix
 * tests cover both allocation forms: one writes the block through an out pointer, the other
 * returns it. Refusals are checked in each form, and so is alignment. The DoubleArray tests also
 * read the headless protocol text, which shows which failures write a line there.
 */
#include "data/Bases.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "data/DoubleArray.h"
#include "data/NumericUtils.h"
#include "support/HeadlessServices.h"
#include "support/SelfMove.h"

namespace {

// The smallest concrete BaseField: its line data is empty and it always reports ok, so each check
// below depends only on the width and height passed to BaseField.
struct Field : BaseField {
  Field(int w, int h) : BaseField(w, h) {}
  DoubleArray GetLineData(int, int, int, int) const override { return DoubleArray(); }
  bool IsOk() const override { return true; }
};

TEST(BaseField, ContainsRect) {
  const Field f(10, 8);
  EXPECT_TRUE(f.ContainsRect(0, 0, 10, 8));
  EXPECT_FALSE(f.ContainsRect(1, 0, 10, 8));
  EXPECT_FALSE(f.ContainsRect(0, 0, 0, 1));
  EXPECT_FALSE(f.ContainsRect(-1, 0, 2, 2));
  EXPECT_TRUE(f.ContainsRect(9, 7, 1, 1));
  // From x = 5, a width of 2147483647 overflows a plain x + width sum, so the refusal shows the
  // bound is computed without wrapping.
  EXPECT_FALSE(f.ContainsRect(5, 0, 2147483647, 1));  // no wrap-around
  EXPECT_TRUE(f.IsWholeField(0, 0, 10, 8));
  EXPECT_FALSE(f.IsWholeField(0, 0, 10, 7));
  EXPECT_TRUE(f.ContainsPoint(9, 7));
  EXPECT_FALSE(f.ContainsPoint(10, 0));
  EXPECT_FALSE(f.ContainsPoint(0, -1));
}

TEST(BaseField, NormalizeRectOrdersCornersAndChecksThem) {
  const Field f(10, 10);
  int x0 = 5, y0 = 7, x1 = 2, y1 = 3;
  EXPECT_TRUE(f.NormalizeRect(x0, y0, x1, y1));
  EXPECT_EQ(x0, 2);
  EXPECT_EQ(y0, 3);
  EXPECT_EQ(x1, 5);
  EXPECT_EQ(y1, 7);
  x0 = 10, y0 = 0, x1 = 0, y1 = 9;  // swapped back also when refused
  // After the swap x1 is 10, one past the last column of a 10-wide field, so the rectangle is
  // refused only once the corners are already ordered.
  EXPECT_FALSE(f.NormalizeRect(x0, y0, x1, y1));
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(x1, 10);
  x0 = -1, y0 = 0, x1 = 3, y1 = 3;
  EXPECT_FALSE(f.NormalizeRect(x0, y0, x1, y1));
}

TEST(Matrices, OutPointerFormLayoutAndRefusals) {
  // The out pointer starts as a nonzero dummy value so the test can see tMatrix overwrite it; the
  // arguments are width 3 and height 1, so rows[0][2] is the last element.
  double** rows = reinterpret_cast<double**>(1);
  ASSERT_NE(tMatrix(&rows, 3, 1), nullptr);
  rows[0][2] = 1.0;
  tFreeMatrix(&rows);
  EXPECT_EQ(rows, nullptr);
  tFreeMatrix(&rows);  // a null matrix is allowed

  int** ints = reinterpret_cast<int**>(1);
  // A zero width fails and also clears the out pointer, so the caller never keeps the dummy value.
  EXPECT_EQ(tMatrix(&ints, 0, 5), nullptr);
  EXPECT_EQ(ints, nullptr);

  RgbPixel** rgb;
  ASSERT_NE(tMatrix(&rgb, 4, 2), nullptr);
  // Rows of four RgbPixel values start 12 bytes apart, which is 3 bytes per pixel.
  EXPECT_EQ(reinterpret_cast<unsigned char*>(rgb[1]) - reinterpret_cast<unsigned char*>(rgb[0]),
            12);
  tFreeMatrix(&rgb);

  // An absurd request fails cleanly instead of aborting.
  double** huge;
  EXPECT_EQ(tMatrix(&huge, 2000000000, 2000000000), nullptr);
  EXPECT_EQ(huge, nullptr);
}

// Blocks start on a cache line, large or small, in both forms, so that the
// vector kernels never load across two lines at the start of a row; a block
// of one form is freed by the other's call (fields adopt kernel matrices).
TEST(Matrices, BlocksStartOnACacheLineAndEitherFormFreesThem) {
  for (int side : {1, 3, 1000, 3000}) {
    double** field;
    ASSERT_NE(tMatrix(&field, side, 2), nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(field[0]) % 64, 0u) << side;
    unsigned char** kernel = tMatrix<unsigned char>(2, side);
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(kernel[0]) % 64, 0u) << side;
    EXPECT_EQ(kernel[1][side - 1], 0) << "the kernel form is cleared";
    tFreeMatrix(field);
    tFreeMatrix(&kernel);
  }
}

TEST(Matrices, CopyMatrixTakesTheRectangle) {
  int** source;
  ASSERT_NE(tMatrix(&source, 4, 3), nullptr);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) source[y][x] = 10 * y + x;
  // Here source[y][x] is 10 * y + x. The 2 x 2 block from (1, 1) therefore reads 11, 12, 21 and
  // 22, and its rows are 2 apart, which is the copy's own width and not the source width of 4.
  int** copy = tCopyMatrix(source, 1, 1, 2, 2);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy[0][0], 11);
  EXPECT_EQ(copy[0][1], 12);
  EXPECT_EQ(copy[1][0], 21);
  EXPECT_EQ(copy[1][1], 22);
  EXPECT_EQ(&copy[1][0] - &copy[0][0], 2);
  tFreeMatrix(&copy);
  tFreeMatrix(&source);
  EXPECT_EQ(tCopyMatrix<int>(nullptr, 0, 0, 1, 1), nullptr);
}

TEST(DoubleArrayStorage, ConstructionAdoptionAndMoves) {
  DoubleArray zeros(4, true);
  ASSERT_TRUE(zeros.IsOk());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(zeros[i], 0.0);
  // In this constructor the fill value comes first and the length second.
  DoubleArray filled(2.5, 3);
  EXPECT_EQ(filled.Length(), 3);
  EXPECT_EQ(filled[2], 2.5);

  double* buffer = new double[2]{1.0, 2.0};
  DoubleArray adopted(buffer, 2);
  // Adoption takes ownership and nulls the caller's pointer, so the buffer is freed only once, by
  // the array.
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(adopted[1], 2.0);
  EXPECT_TRUE(adopted.SetKind(0x8089));  // variant bits are dropped
  EXPECT_EQ(adopted.Kind(), 0x8088u);
  // A refused kind leaves the kind set before it in place.
  EXPECT_FALSE(adopted.SetKind(0x48));
  EXPECT_EQ(adopted.Kind(), 0x8088u);

  DoubleArray moved(std::move(adopted));
  EXPECT_EQ(moved.Kind(), 0x8088u);
  EXPECT_FALSE(adopted.IsOk());
  EXPECT_EQ(adopted.Length(), 0);
  MoveOntoItself(moved);
  EXPECT_TRUE(moved.IsOk());
  // The whole sequence must leave the headless protocol empty; only invalid dimensions write to
  // it.
  EXPECT_TRUE(headless::ProtocolText().empty());
}

TEST(DoubleArrayStorage, InvalidLengthsGiveEmptyArraysWithTheProtocolLine) {
  DoubleArray none(0, true);
  EXPECT_FALSE(none.IsOk());
  double* buffer = new double[1];
  DoubleArray refused(buffer, 900000033);  // the buffer is released, not leaked
  EXPECT_EQ(buffer, nullptr);
  EXPECT_FALSE(refused.IsOk());
  // Each refused length appends its own line, opened by a line feed, so both refusals stay in the
  // text in order.
  EXPECT_EQ(headless::ProtocolText(),
            "\nInvalid Dimension Encountered for 1D Data (length = 0)"
            "\nInvalid Dimension Encountered for 1D Data (length = 900000033)");
}

}  // namespace
