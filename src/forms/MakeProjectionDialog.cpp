/*
 * Asks for the length and the number of projections, the length starting at and bounded by the
 * caller's size. On OK it computes angles spread evenly over 180 degrees, hands the results over
 * and writes a protocol line.
 */
#include "forms/MakeProjectionDialog.h"

#include "data/Services.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

MakeProjectionRecord MakeProjectionValues;

namespace {
constexpr int kLabelColumn = 25;
constexpr int kFieldWidth = 280;
}  // namespace

DialogTable MakeProjectionTable(MakeProjectionRecord& r, int largestSize) {
  DialogTable t;
  t.title = "Make Projection";
  t.errorCaption = "Error in Make Projection";
  // The size is reset to the caller's value at each opening, so only the count carries over
  // between calls.
  t.beforeOpen = [&r, largestSize] { r.size = largestSize; };
  t.items = {
      TextItem(MakeProjectionSize, "Size of Reconstructed 1D-Data")
          .Int(&r.size)
          .LabelColumn(kLabelColumn)
          .Width(kFieldWidth),
      TextItem(MakeProjectionCount, "Number of Projections")
          .Int(&r.count)
          .LabelColumn(kLabelColumn)
          .Width(kFieldWidth),
  };
  t.checks = {
      Require(
          MakeProjectionSize,
          [largestSize](const Values& v) {
            const int size = v.Int(MakeProjectionSize);
            // Example: largestSize 256 accepts 1, 3, ..., 255; 256 is refused as even and 257 as
            // too large.
            return size > 0 && size % 2 == 1 && size <= largestSize;
          },
          MessageText([largestSize](const Values&) {
            return FillIn("Size of Reconstructed 1D-Data must be Odd and > 0 and <= %d",
                          {ShowInt(largestSize)});
          })),
      IntAtLeast(MakeProjectionCount, 1, "Number of Projections must be > 0"),
  };
  return t;
}

int MakeProjectionDialog(wxWindow* parent, int* size, int* count, DoubleArray* angles) {
  // The angles are emptied first, so any return of 0 leaves them empty.
  if (angles) angles->Reset();
  MakeProjectionRecord& r = MakeProjectionValues;
  // A null size pointer returns 0 before anything is shown.
  if (!size || !ShowDialog(parent, MakeProjectionTable(r, *size))) return 0;
  DoubleArray spread(r.count, false);
  // If the array cannot be made, 0 is returned after an accepted OK and nothing is written.
  if (!spread.IsOk()) return 0;
  // Example: count 6 gives 0, 30, 60, 90, 120 and 150 degrees; 180 itself is never reached.
  for (int k = 0; k < r.count; ++k) spread[k] = k * 180.0 / r.count;
  *size = r.size;
  Hand(count, r.count);
  if (angles) *angles = std::move(spread);
  ProtocolPrintf("\n\"%s\"\n  Calculation of %d projections of length %d",
                 WindowTitle(parent).c_str(), r.count, r.size);
  return 1;
}
