/*
 * Turns a selection model's mode and corners into overlay marks, each a list of pixel spans with a
 * bounding rectangle, and finds the rectangles to repaint when the marks change. LineShape and
 * MarkerShape walk lines with WalkLine and feed every pixel to a SpanBuilder. The builder clips
 * each pixel to the picture and merges it into the last span where it continues that span; Finish
 * then computes the bounds. SelectionOverlay chooses the lines for each mode and drops marks left
 * empty by clipping. OverlayDamage compares two mark lists by their span sequences alone.
 */
#include "documents/SelectionOverlay.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "data/LineWalk.h"

// Orders by x, then y, w and h; OverlayDamage sorts and deduplicates damage rectangles with it,
// and ShapeLess compares span lists through it.
bool PixelSpan::operator<(const PixelSpan& o) const {
  return std::tie(x, y, w, h) < std::tie(o.x, o.y, o.w, o.h);
}

namespace {

// Collects pixels into spans: runs along a row first; single-pixel runs
// stacked in one column become one vertical span.
class SpanBuilder {
 public:
  SpanBuilder(int width, int height) : width_(width), height_(height) {}

  void Add(int x, int y) {
    // Pixels outside 0..width-1 by 0..height-1 are dropped, so a line partly off the picture keeps
    // only its visible pixels, and a line wholly off it leaves no spans.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!spans_.empty()) {
      PixelSpan& last = spans_.back();
      // Only the newest span is tried, so a pixel joins only the run just being built: (3,5),
      // (4,5), (5,5) become {3,5,3,1}, while a pixel beside an older span starts a new one.
      if (last.h == 1 && last.y == y && x == last.x + last.w) {
        ++last.w;
        return;
      }
      // A walk going leftwards grows the row run at its left end: (5,2) then (4,2) gives
      // {4,2,2,1}.
      if (last.h == 1 && last.y == y && x == last.x - 1) {
        --last.x;
        ++last.w;
        return;
      }
      // The row tests come first. A pixel straight above or below a one-pixel-wide span fails them
      // because its y differs, so it grows the column here. A diagonal step matches no test, so a
      // 45-degree line gives one 1x1 span per pixel.
      if (last.w == 1 && last.x == x && (y == last.y + last.h || y == last.y - 1)) {
        if (y < last.y) last.y = y;
        ++last.h;
        return;
      }
    }
    spans_.push_back(PixelSpan{x, y, 1, 1});
  }

  void AddLine(int x1, int y1, int x2, int y2) {
    WalkLine(x1, y1, x2, y2, [this](int x, int y) { Add(x, y); });
  }

  OverlayShape Finish() {
    OverlayShape shape;
    shape.spans = std::move(spans_);
    if (shape.spans.empty()) return shape;
    // Bounds are the union of the half-open spans: {2,3,4,1} and {6,4,1,3} give right 7 and bottom
    // 7, so the bounds are {2,3,5,4}. An empty shape keeps the all-zero default bounds.
    int left = shape.spans[0].x, top = shape.spans[0].y;
    int right = left + shape.spans[0].w, bottom = top + shape.spans[0].h;
    for (const PixelSpan& s : shape.spans) {
      left = std::min(left, s.x);
      top = std::min(top, s.y);
      right = std::max(right, s.x + s.w);
      bottom = std::max(bottom, s.y + s.h);
    }
    shape.bounds = PixelSpan{left, top, right - left, bottom - top};
    return shape;
  }

 private:
  int width_;
  int height_;
  std::vector<PixelSpan> spans_;
};

// Marks whose lines fell wholly off the picture have no spans and are left out, so they never
// reach OverlayDamage.
void AddShape(std::vector<OverlayShape>& shapes, OverlayShape shape) {
  if (!shape.spans.empty()) shapes.push_back(std::move(shape));
}

// Bounds are ignored here, as in OverlayShape::operator==, so marks made of the same spans count
// as the same mark in the set difference.
bool ShapeLess(const OverlayShape& a, const OverlayShape& b) {
  return std::lexicographical_compare(a.spans.begin(), a.spans.end(), b.spans.begin(),
                                      b.spans.end());
}

}  // namespace

OverlayShape LineShape(int x1, int y1, int x2, int y2, int width, int height) {
  SpanBuilder builder(width, height);
  builder.AddLine(x1, y1, x2, y2);
  return builder.Finish();
}

OverlayShape MarkerShape(int x, int y, int dx, int dy, int width, int height) {
  SpanBuilder builder(width, height);
  // Only the four corners are clamped. With x 2, dx 5 and width 100, left is 0 rather than -3, so
  // the arms toward the left corners are shorter. A centre off the picture is clipped pixel by
  // pixel in Add.
  const int left = std::max(x - dx, 0), top = std::max(y - dy, 0);
  const int right = std::min(x + dx, width - 1), bottom = std::min(y + dy, height - 1);
  builder.AddLine(left, top, x, y);
  builder.AddLine(right, bottom, x, y);
  builder.AddLine(right, top, x, y);
  builder.AddLine(left, bottom, x, y);
  return builder.Finish();
}

std::vector<OverlayShape> SelectionOverlay(const SelectionModel& selection) {
  std::vector<OverlayShape> shapes;
  const int w = selection.Width();
  const int h = selection.Height();
  // A picture with no pixels gets no marks, whatever the mode.
  if (w <= 0 || h <= 0) return shapes;
  const SelectionCorners& c = selection.Current();
  constexpr int kMarkerArm = 5;
  switch (selection.Mode()) {
    case DrawMode::Rectangle:
      if (c.IsSet()) {
        // The four sides run corner to corner, so each corner pixel lies in two of the side marks.
        AddShape(shapes, LineShape(c.x1, c.y1, c.x1, c.y2, w, h));
        AddShape(shapes, LineShape(c.x1, c.y2, c.x2, c.y2, w, h));
        AddShape(shapes, LineShape(c.x2, c.y2, c.x2, c.y1, w, h));
        AddShape(shapes, LineShape(c.x2, c.y1, c.x1, c.y1, w, h));
      }
      break;
    case DrawMode::Line:
      if (c.IsSet()) AddShape(shapes, LineShape(c.x1, c.y1, c.x2, c.y2, w, h));
      break;
    case DrawMode::Crosshair:
      // The crosshair uses only the second corner, and it shows only while the model reports that
      // pixel on the picture.
      if (selection.ContainsPixel(c.x2, c.y2)) {
        AddShape(shapes, LineShape(0, c.y2, w - 1, c.y2, w, h));
        AddShape(shapes, LineShape(c.x2, 0, c.x2, h - 1, w, h));
      }
      break;
    case DrawMode::Polygon: {
      const std::vector<PixelPoint>& v = selection.Points();
      // Each pair of consecutive vertices is one mark, so a single vertex gives no edge here.
      for (std::size_t i = 1; i < v.size(); ++i)
        AddShape(shapes, LineShape(v[i - 1].x, v[i - 1].y, v[i].x, v[i].y, w, h));
      if (v.empty()) break;
      // A closed polygon adds the closing edge (only with two or more vertices) and a marker at
      // the marked point. An open one draws the rubber band to the pointer when the second corner
      // is non-negative, and otherwise a one-pixel line marking its last vertex.
      if (selection.PolygonClosed()) {
        if (v.size() > 1) AddShape(shapes, LineShape(v.back().x, v.back().y, v[0].x, v[0].y, w, h));
        const PixelPoint m = selection.MarkedPoint();
        AddShape(shapes, MarkerShape(m.x, m.y, kMarkerArm, kMarkerArm, w, h));
      } else if (c.x2 >= 0 && c.y2 >= 0) {
        AddShape(shapes, LineShape(v.back().x, v.back().y, c.x2, c.y2, w, h));
      } else {
        AddShape(shapes, LineShape(v.back().x, v.back().y, v.back().x, v.back().y, w, h));
      }
      break;
    }
    case DrawMode::MultiplePoints:
      for (const PixelPoint& p : selection.Points())
        AddShape(shapes, MarkerShape(p.x, p.y, kMarkerArm, kMarkerArm, w, h));
      break;
    case DrawMode::None:
      break;
  }
  return shapes;
}

// Both lists are taken by value so that they can be sorted here.
std::vector<PixelSpan> OverlayDamage(std::vector<OverlayShape> before,
                                     std::vector<OverlayShape> after) {
  std::sort(before.begin(), before.end(), ShapeLess);
  std::sort(after.begin(), after.end(), ShapeLess);
  std::vector<OverlayShape> changed;
  // The symmetric difference keeps the marks found in only one list. It counts copies, so a mark
  // present twice before and once after is reported once. Before {A,B} and after {B,C} give {A,C}.
  std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(),
                                std::back_inserter(changed), ShapeLess);
  std::vector<PixelSpan> damage;
  damage.reserve(changed.size());
  for (const OverlayShape& shape : changed) damage.push_back(shape.bounds);
  // The damage rectangles are sorted and deduplicated so that each rectangle is repainted only
  // once.
  std::sort(damage.begin(), damage.end());
  damage.erase(std::unique(damage.begin(), damage.end()), damage.end());
  return damage;
}
