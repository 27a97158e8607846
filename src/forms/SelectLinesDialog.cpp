/*
 * Builds and runs Select Line(s), which picks one line or a set of parallel lines on a width x
 * height picture. The fields give the centre line's ends (only its start for one line), the offset
 * dx, dy from each centre to its line's start, and a separation. ReadLines reads them, LinesInside
 * checks the extreme ends, and Select lists the centres along the centre line. Opening, Show and
 * Enter pass the selection to the optional preview, and OK stores it in accepted.
 * SelectLinesDialog logs the first and last centre to the protocol before handing the selection
 * out.
 */
#include "forms/SelectLinesDialog.h"

#include <cstdio>
#include <memory>
#include <string>

#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

namespace {

constexpr int kFieldWidth = 100;

// A field that is not in the form reads as 0; the others are read with LeadingInteger.
int Read(const Form& f, int id) { return f.Has(id) ? LeadingInteger(f.State(id).text.c_str()) : 0; }

// What the fields say now: the centre line's ends, the offset and the
// separation (a negative one is set to 0, in its field too).
struct TypedLines {
  int x1, y1, x2, y2, dx, dy, separation;
};

TypedLines ReadLines(Form& f, bool several) {
  TypedLines t{};
  t.x1 = Read(f, LinesX1);
  t.y1 = Read(f, LinesY1);
  // For one line the end is the start, so the centre line is a single point.
  t.x2 = several ? Read(f, LinesX2) : t.x1;
  t.y2 = several ? Read(f, LinesY2) : t.y1;
  t.dx = Read(f, LinesDx);
  t.dy = Read(f, LinesDy);
  t.separation = several ? Read(f, LinesSeparation) : 0;
  if (t.separation < 0) {
    t.separation = 0;
    // The 0 is written back so the field shows the value in use.
    f.State(LinesSeparation).text = "0";
  }
  return t;
}

bool Inside(long long x, long long y, int width, int height) {
  // Coordinates run 0 .. width-1 and 0 .. height-1. The long long arguments hold x + dx without
  // int overflow.
  return x >= 0 && y >= 0 && x <= width - 1 && y <= height - 1;
}

// Every line's ends lie on the picture exactly when the first and the last
// line's do (the others lie between them). Tested before the centres are
// listed, so that ends far outside never ask for a huge list.
bool LinesInside(const TypedLines& t, int width, int height) {
  // A line's ends are its centre plus and minus (dx, dy), tested for both centre-line ends: four
  // points. Example: on 101 x 51, centre (50,25) with dx -50 and dy 0 gives ends (0,25) and
  // (100,25), both inside.
  for (const long long sign : {1LL, -1LL})
    for (const auto& [x, y] : {std::pair<int, int>{t.x1, t.y1}, {t.x2, t.y2}})
      if (!Inside(x + sign * t.dx, y + sign * t.dy, width, height)) return false;
  return true;
}

// The centres of the lines; the last centre is the last point of the
// centre line that the step reaches.
LineSelection Select(const TypedLines& t) {
  LineSelection s;
  s.dx = t.dx;
  s.dy = t.dy;
  s.separation = t.separation;
  const txVector<point> centres = BresenhamLineStep(t.x1, t.y1, t.x2, t.y2, t.separation);
  s.centres.assign(centres.data, centres.data + centres.count);
  return s;
}

}  // namespace

DialogTable SelectLinesTable(int width, int height, bool several, LinesPreview preview,
                             LineSelection* accepted) {
  // The middle pixel rounded down: width 101 gives cx 50, width 100 gives 49.
  const int cx = (width - 1) / 2, cy = (height - 1) / 2;
  DialogTable t;
  t.title = "Select Line(s)";
  t.errorCaption = "Invalid Points";
  t.items.push_back(StaticItem("Starting Point of Center Line"));
  t.items.push_back(TextItem(LinesX1, "X1").ReadsInt().Width(kFieldWidth));
  t.items.push_back(TextItem(LinesY1, "Y1").ReadsInt().Width(kFieldWidth).SameRow());
  if (several) {
    t.items.push_back(StaticItem("Ending Point of Center Line"));
    t.items.push_back(TextItem(LinesX2, "X2").ReadsInt().Width(kFieldWidth));
    t.items.push_back(TextItem(LinesY2, "Y2").ReadsInt().Width(kFieldWidth).SameRow());
  }
  t.items.push_back(StaticItem("Coordinate of Starting Point"));
  t.items.push_back(StaticItem("Relative to Line Center").Gap(0));
  t.items.push_back(TextItem(LinesDx, "dx").ReadsInt().Width(kFieldWidth));
  t.items.push_back(TextItem(LinesDy, "dy").ReadsInt().Width(kFieldWidth).SameRow());
  if (several) t.items.push_back(TextItem(LinesSeparation, "Line Separation").ReadsInt());
  t.items.push_back(ButtonItem(LinesShow, "Show"));

  // The first selection: one horizontal line through the middle.
  t.onOpen = [=](Form& f) {
    // The line runs from (0,cy) to (2cx,cy): dx = -cx puts its start at the left edge. Fields that
    // single-line mode lacks are skipped by Has.
    const std::pair<int, int> start[] = {{LinesX1, cx}, {LinesY1, cy}, {LinesX2, cx},
                                         {LinesY2, cy}, {LinesDx, -cx}, {LinesDy, 0},
                                         {LinesSeparation, 0}};
    for (const auto& [id, value] : start)
      if (f.Has(id)) f.State(id).text = std::to_string(value);
    // This first preview is shown without LinesInside.
    if (preview) preview(Select(ReadLines(f, several)));
  };
  auto show = [=](Form& f) {
    const TypedLines lines = ReadLines(f, several);
    // Show and Enter preview only selections that lie on the picture; any other is ignored without
    // a message.
    if (preview && LinesInside(lines, width, height)) preview(Select(lines));
  };
  t.onButton[LinesShow] = show;
  for (int id : {LinesX1, LinesY1, LinesX2, LinesY2, LinesDx, LinesDy, LinesSeparation})
    t.onEnter[id] = show;
  t.checks = {Custom([=](Form& f, const Values&) {
    const TypedLines lines = ReadLines(f, several);
    if (!LinesInside(lines, width, height)) {
      char text[200];
      std::snprintf(text, sizeof text,
                    "Invalid Endpoints of the Line(s)\nValid Range:   X [0,%d],  Y [0,%d]",
                    width - 1, height - 1);
      return f.Refuse(text);
    }
    *accepted = Select(lines);
    // An empty centre list makes OK fail without a message.
    return !accepted->centres.empty();
  })};
  return t;
}

int SelectLinesDialog(wxWindow* parent, const LinesPreview& preview, int width, int height,
                      LineSelection* lines, bool severalLines) {
  LineSelection accepted;
  // Cancel and an empty selection both reset the caller's selection and answer 0.
  if (!ShowDialog(parent, SelectLinesTable(width, height, severalLines, preview, &accepted)) ||
      accepted.centres.empty()) {
    if (lines) *lines = LineSelection();
    return 0;
  }
  const point& first = accepted.centres.front();
  const point& last = accepted.centres.back();
  // The logged end is the last centre reached, which can fall short of the typed end when the
  // separation steps past it.
  ProtocolPrintf(
      "\n\"%s\"\n  Projection Line Coordinates\n  Centerline (%d,%d) -> (%d,%d),  dx = %d,  "
      "dy = %d,  Separation = %d",
      WindowTitle(parent).c_str(), first.x, first.y, last.x, last.y, accepted.dx, accepted.dy,
      accepted.separation);
  if (lines) *lines = std::move(accepted);
  return 1;
}
