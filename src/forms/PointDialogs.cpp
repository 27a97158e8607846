/*
 * Builds and runs three coordinate dialogs on the form kit. Each ...Table function turns a record
 * of remembered values, plus the bounds of one call, into a DialogTable of integer fields, range
 * checks and, where needed, proposals made when the form opens. Each ...Dialog function shows that
 * table and, after OK, copies the record out to the caller. The three file-level records keep the
 * last accepted entries for the next call, because the fields are bound to their members.
 * IntWithin and RangeText supply the shared range checks and messages.
 */
#include "forms/PointDialogs.h"

#include <array>
#include <string>

#include "forms/FormSeam.h"

using namespace dialogkit;

// These records outlive each call: the fields start from them and, on OK, the dialogs read the
// accepted entries back from them.
PointCoordinatesRecord PointCoordinatesEntries;
ThreePointRecord ThreePointEntries;
InsertImageDataRecord InsertImageDataEntries;

namespace {

constexpr const char* kInvalidPoints = "Invalid Points";
constexpr const char* kRangeMessage = "Value of %s must be >= %d and <= %d";
constexpr const char* kNoPlane = "The 3 Selected Points to not Determine a Plane";
// The gap of an empty line between the valid range and the fields.
constexpr int kParagraphGap = 24;

// For example, "x1", 0 and 511 give "Value of x1 must be >= 0 and <= 511".
std::string RangeText(const char* name, int low, int high) {
  return FillIn(kRangeMessage, {name, ShowInt(low), ShowInt(high)});
}

// The integer item lies in low..high.
Check IntWithin(int id, const char* name, int low, int high) {
  // The message is a function of the form's values, the same shape areaWithin needs when its bound
  // depends on another field; here the bounds are fixed.
  return Require(
      id,
      [id, low, high](const Values& v) {
        const int value = v.Int(id);
        return value >= low && value <= high;
      },
      MessageText([name, low, high](const Values&) { return RangeText(name, low, high); }),
      kInvalidPoints);
}

// "<text>  [a:b] [c:d]".
std::string BoundsLine(const char* text, int a, int b, int c, int d) {
  // Each bracket holds one corner as x:y, so the corners (0,0) and (511,255) read "[0:0]
  // [511:255]".
  return std::string(text) + "  [" + ShowInt(a) + ":" + ShowInt(b) + "] [" + ShowInt(c) + ":" +
         ShowInt(d) + "]";
}

// A coordinate field: label at the left in a column of two blanks.
Item CoordinateField(int id, const char* label, int* remembered, int width) {
  // The remembered int is both the field's start and the place the dialogs read the accepted value
  // from.
  return TextItem(id, label).Int(remembered).LabelColumn(2).Width(width);
}

// The six coordinates a caller hands in and gets back.
using Six = std::array<int, 6>;

// Copies the values so the onOpen lambdas own them instead of pointing at the caller's array.
Six SixOf(const int values[6]) {
  return {values[0], values[1], values[2], values[3], values[4], values[5]};
}

// The caller's values; false when a pointer is missing.
bool TakeSix(int* const (&out)[6], Six* values) {
  // Stops at the first null pointer, and the callers then return 0 without showing a dialog.
  for (std::size_t i = 0; i < 6; ++i) {
    if (!out[i]) return false;
    (*values)[i] = *out[i];
  }
  return true;
}

// Precondition: every pointer is non-null, which both dialogs ensure by calling TakeSix before
// showing anything.
void GiveSix(int* const (&out)[6], const Six& values) {
  for (std::size_t i = 0; i < 6; ++i) *out[i] = values[i];
}

// Each field shows the caller's start value where it is not below its
// lowest value, else keeps the remembered one.
void ProposeStarts(Form& f, const Six& ids, const Six& proposed, const Six& lowest) {
  // With a lowest value of 0, a proposed -1 leaves the remembered value in the field, while a
  // proposal of 0 or more replaces it.
  for (std::size_t i = 0; i < 6; ++i)
    if (proposed[i] >= lowest[i]) f.Type(ids[i], ShowInt(proposed[i]));
}

}  // namespace

// --- Two points ---------------------------------------------------------------------------

DialogTable PointCoordinatesTable(PointCoordinatesRecord& r, int xmin, int ymin, int xmax,
                                  int ymax) {
  DialogTable t;
  t.title = "Point Coordinates";
  t.errorCaption = kInvalidPoints;
  constexpr int kWidth = 110;
  // The bounds line comes first, then a gap, then the x and y of each point side by side on one
  // row.
  t.items = {
      StaticItem(BoundsLine("Valid Coordinates:", xmin, ymin, xmax, ymax)),
      CoordinateField(PointX1, "x1", &r.x1, kWidth).Gap(kParagraphGap),
      CoordinateField(PointY1, "y1", &r.y1, kWidth).SameRow(),
      CoordinateField(PointX2, "x2", &r.x2, kWidth),
      CoordinateField(PointY2, "y2", &r.y2, kWidth).SameRow(),
  };
  t.okRowGap = 2;
  t.checks = {
      IntWithin(PointX1, "x1", xmin, xmax),
      IntWithin(PointY1, "y1", ymin, ymax),
      IntWithin(PointX2, "x2", xmin, xmax),
      IntWithin(PointY2, "y2", ymin, ymax),
  };
  return t;
}

int PointCoordinatesDialog(wxWindow* parent, int* x1, int* y1, int* x2, int* y2) {
  // The four pointers carry values both in and out, so a missing one ends the call before any
  // dialog is shown.
  if (!x1 || !y1 || !x2 || !y2) return 0;
  PointCoordinatesRecord& r = PointCoordinatesEntries;
  // The four in-values are passed as the bounds xmin, ymin, xmax, ymax and do not start the
  // fields; the fields start from the remembered record.
  if (!ShowDialog(parent, PointCoordinatesTable(r, *x1, *y1, *x2, *y2))) return 0;
  *x1 = r.x1;
  *y1 = r.y1;
  *x2 = r.x2;
  *y2 = r.y2;
  return 1;
}

// --- Three points --------------------------------------------------------------------------

DialogTable ThreePointSelectionTable(ThreePointRecord& r, const int start[6], int xmax, int ymax,
                                     bool symmetric) {
  // A symmetric range is centred on 0, so xmax 100 gives -100..100 instead of 0..100. The same low
  // bounds decide which proposed starts replace the remembered values.
  const int lowX = symmetric ? -xmax : 0;
  const int lowY = symmetric ? -ymax : 0;
  DialogTable t;
  t.title = "Three Point Selection";
  t.errorCaption = kInvalidPoints;
  constexpr int kWidth = 100;
  t.items = {
      StaticItem(BoundsLine("Valid Range:", lowX, lowY, xmax, ymax)),
      CoordinateField(PointX1, "x1", &r.x[0], kWidth).Gap(kParagraphGap),
      CoordinateField(PointY1, "y1", &r.y[0], kWidth).SameRow(),
      CoordinateField(PointX2, "x2", &r.x[1], kWidth),
      CoordinateField(PointY2, "y2", &r.y[1], kWidth).SameRow(),
      CoordinateField(PointX3, "x3", &r.x[2], kWidth),
      CoordinateField(PointY3, "y3", &r.y[2], kWidth).SameRow(),
  };
  t.okRowGap = 7;
  // The ids, proposals and lower bounds line up in the order x1, y1, x2, y2, x3, y3.
  t.onOpen = [proposed = SixOf(start), lowX, lowY](Form& f) {
    ProposeStarts(f, {PointX1, PointY1, PointX2, PointY2, PointX3, PointY3}, proposed,
                  {lowX, lowY, lowX, lowY, lowX, lowY});
  };
  t.checks = {
      IntWithin(PointX1, "x1", lowX, xmax),
      IntWithin(PointY1, "y1", lowY, ymax),
      IntWithin(PointX2, "x2", lowX, xmax),
      IntWithin(PointY2, "y2", lowY, ymax),
      IntWithin(PointX3, "x3", lowX, xmax),
      IntWithin(PointY3, "y3", lowY, ymax),
      Custom([](Form& f, const Values& v) {
        // 64-bit: the differences of a symmetric range reach twice the
        // largest coordinate, and their products leave the int range.
        const long long x1 = v.Int(PointX1), y1 = v.Int(PointY1);
        const long long dx2 = v.Int(PointX2) - x1, dy2 = v.Int(PointY2) - y1;
        const long long dx3 = v.Int(PointX3) - x1, dy3 = v.Int(PointY3) - y1;
        // The points are collinear when the cross product of their offsets from point 1 is zero.
        // For (0,0), (1,1), (2,2) the offsets are dx2=1, dy2=1, dx3=2, dy3=2, and 2*1 equals 1*2,
        // so the check falls to f.Refuse with kNoPlane.
        return dy3 * dx2 != dy2 * dx3 || f.Refuse(kNoPlane);
      }),
  };
  return t;
}

int ThreePointSelectionDialog(wxWindow* parent, int* x1, int* y1, int* x2, int* y2, int* x3,
                              int* y3, int xmax, int ymax, bool symmetric) {
  // The same array carries the starts in and the accepted values out, in the order x1, y1, x2, y2,
  // x3, y3.
  int* const out[6] = {x1, y1, x2, y2, x3, y3};
  Six start;
  if (!TakeSix(out, &start)) return 0;
  ThreePointRecord& r = ThreePointEntries;
  if (!ShowDialog(parent, ThreePointSelectionTable(r, start.data(), xmax, ymax, symmetric)))
    return 0;
  // Repacks the record's per-point arrays into the order of out.
  GiveSix(out, {r.x[0], r.y[0], r.x[1], r.y[1], r.x[2], r.y[2]});
  return 1;
}

// --- Insert ---------------------------------------------------------------------------------

DialogTable InsertImageDataTable(InsertImageDataRecord& r, const int start[6], bool withMode,
                                 int largestDestinationX, int largestDestinationY,
                                 int largestSourceX, int largestSourceY) {
  const int dx = largestDestinationX, dy = largestDestinationY;
  const int sx = largestSourceX, sy = largestSourceY;
  DialogTable t;
  t.title = "Insert Image/Picture/2D-Data";
  t.errorCaption = kInvalidPoints;
  constexpr int kWidth = 120;
  // Each pair is built with half 1 and then half 2, and the second field joins the row of the
  // first.
  auto field = [](int id, const char* label, int* remembered, int half) {
    Item item = CoordinateField(id, label, remembered, kWidth).Half(half);
    if (half == 2) item.SameRow();
    return item;
  };
  t.items = {
      StaticItem("Source  (Valid Coordinates: [0:" + ShowInt(sx) + "] [0:" + ShowInt(sy) + "])"),
      field(InsertSourceX, "x", &r.sourceX, 1),
      field(InsertSourceY, "y", &r.sourceY, 2),
      StaticItem("Size of Source Area"),
      field(InsertWidth, "w", &r.width, 1),
      field(InsertHeight, "h", &r.height, 2),
      StaticItem("Destination  (Valid Coordinates: [0:" + ShowInt(dx) + "] [0:" + ShowInt(dy) +
                 "])")
          .Gap(kParagraphGap * 2),
      field(InsertDestinationX, "x", &r.destinationX, 1),
      field(InsertDestinationY, "y", &r.destinationY, 2),
  };
  // The radio box is added only when the caller passes a mode pointer; otherwise this dialog
  // neither shows nor changes r.mode.
  if (withMode)
    t.items.push_back(
        RadioItem(InsertMode, "Insert Mode of Source Area",
                  {"  Insert WHOLE Source Area  ", "  Insert Only MASKED Values of Source Area",
                   "  Insert Only UNMASKED Values of Source Area",
                   "  Copy Only the MASK but NOT the Values",
                   "  Copy Only the INVERTED MASK but NOT the Values"})
            .Keeps(&r.mode)
            .Gap(kParagraphGap * 2));
  t.okRowGap = 2;
  // The proposals come in the order of start: destination x, y, source x, y, width, height. Any
  // negative proposal keeps the remembered value.
  t.onOpen = [proposed = SixOf(start)](Form& f) {
    ProposeStarts(f,
                  {InsertDestinationX, InsertDestinationY, InsertSourceX, InsertSourceY,
                   InsertWidth, InsertHeight},
                  proposed, {0, 0, 0, 0, 0, 0});
  };
  // The area must lie inside the source; of the destination only the
  // corner is tested, so the area may reach beyond its edge.
  auto areaWithin = [](int id, const char* name, int sourceId, int largest) {
    // The size runs from 1 to the number of pixels from the source corner up to and including the
    // largest index. For example, a largest source x of 511 and a source x of 500 allow 1..12,
    // which covers pixels 500..511. The message recomputes this bound from the current source
    // corner.
    return Require(
        id,
        [id, sourceId, largest](const Values& v) {
          const int value = v.Int(id);
          return value >= 1 && value <= largest + 1 - v.Int(sourceId);
        },
        MessageText([name, sourceId, largest](const Values& v) {
          return RangeText(name, 1, largest + 1 - v.Int(sourceId));
        }),
        kInvalidPoints);
  };
  // The source corners are listed before the area sizes whose bounds use them.
  t.checks = {
      IntWithin(InsertDestinationX, "Destination x", 0, dx),
      IntWithin(InsertDestinationY, "Destination y", 0, dy),
      IntWithin(InsertSourceX, "Source x", 0, sx),
      IntWithin(InsertSourceY, "Source y", 0, sy),
      areaWithin(InsertWidth, "Area Width", InsertSourceX, sx),
      areaWithin(InsertHeight, "Area Height", InsertSourceY, sy),
  };
  return t;
}

int InsertImageDataDialog(wxWindow* parent, int* destinationX, int* destinationY, int* sourceX,
                          int* sourceY, int* width, int* height, int* mode, int largestDestinationX,
                          int largestDestinationY, int largestSourceX, int largestSourceY) {
  int* const out[6] = {destinationX, destinationY, sourceX, sourceY, width, height};
  Six start;
  if (!TakeSix(out, &start)) return 0;
  InsertImageDataRecord& r = InsertImageDataEntries;
  if (!ShowDialog(parent,
                  InsertImageDataTable(r, start.data(), mode != nullptr, largestDestinationX,
                                       largestDestinationY, largestSourceX, largestSourceY)))
    return 0;
  GiveSix(out, {r.destinationX, r.destinationY, r.sourceX, r.sourceY, r.width, r.height});
  // The mode goes back through mode, and it was offered only when that pointer is non-null.
  Hand(mode, r.mode);
  return 1;
}
