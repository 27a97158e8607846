// The progress window of an algebraic reconstruction: opened as wide as the
// longest line the reconstruction writes, so that no figure is cut and the
// window keeps its size while the run goes on.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/stattext.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "app/GuiTestSupport.h"
#include "data/TomoData.h"
#include "recon/Art.h"
#include "windows/Reconstructions.h"
#include "wxkit/ProgressWindow.h"

namespace {

// Looks at the progress windows shown each time the program takes input
// (an update runs the idle processing once, the application's first).
class WatchProgress : public wxEventFilter {
 public:
  explicit WatchProgress(std::function<void(ProgressFrame&)> look) : look_(std::move(look)) {
    wxEvtHandler::AddFilter(this);
  }
  ~WatchProgress() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() != wxEVT_IDLE || event.GetEventObject() != wxTheApp) return Event_Skip;
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* frame = dynamic_cast<ProgressFrame*>(window); frame && frame->IsShown())
        look_(*frame);
    return Event_Skip;
  }

 private:
  std::function<void(ProgressFrame&)> look_;
};

// One projection of five samples of a small bump: one step per iteration.
TomoData SmallInput() {
  tEntry<tomoProjection> list;
  tomoProjection& p = list.At(0);
  p.angle = 0.0;
  p.name = NewString::Copy("p0");
  p.data = DoubleArray(5, true);
  p.data.SetKind(Kind1DProjection);
  const double values[5] = {0.0, 1.0, 2.0, 1.0, 0.0};
  for (int t = 0; t < 5; ++t) p.data.Data()[t] = values[t];
  return TomoData(list);
}

// The six lines the reconstruction writes after the last step of an
// iteration, at iteration `iteration` of K projections.
std::vector<std::string> ArtLines(int iteration, int K, double elapsed, double value) {
  char lines[6][kProgressLineSize] = {};
  int percent = 0;
  FormatArtProgress(iteration - 1, K - 1, INT_MAX, K, elapsed, 0.0, value, value, &percent, lines);
  return std::vector<std::string>(std::begin(lines), std::end(lines));
}

class ReconstructionsTest : public guitest::StartedProgram {};

TEST_F(ReconstructionsTest, ArtProgressShowsEveryFigureWholeWithoutGrowing) {
  // Long runs: four- and ten-digit counts, a duration of a million hours,
  // numbers with three-digit exponents.
  const std::vector<std::vector<std::string>> longest = {
      ArtLines(1000, 180, 3600.0, 1.5e-3),
      ArtLines(10000, 3600, 99.0 * 3600.0, -2.5e-100),
      ArtLines(INT_MAX, INT_MAX, 1e6 * 3600.0, -1.0e300),
  };
  int looks = 0;
  bool shot = false;
  wxSize size;
  // The first figure found cut, or the first change of size.
  std::string cut;
  std::string resized;
  WatchProgress watch([&](ProgressFrame& frame) {
    if (frame.LineCount() != 6) return;
    if (looks++ == 0) size = frame.GetSize();
    if (frame.GetSize() != size && resized.empty())
      resized = std::to_string(frame.GetSize().GetWidth()) + " wide at look " + std::to_string(looks);
    for (int i = 0; i < 6; ++i) {
      wxStaticText* line = frame.Line(i);
      const int room = line->GetClientSize().GetWidth();
      std::vector<wxString> texts = {line->GetLabel()};
      // The longest texts once: the window keeps its size.
      if (looks == 1)
        for (const std::vector<std::string>& lines : longest)
          texts.push_back(wxString::FromUTF8(lines[i].c_str()));
      for (const wxString& text : texts)
        if (line->GetTextExtent(text).GetWidth() > room && cut.empty())
          cut = std::string(text.utf8_str()) + " in " + std::to_string(room) + " pixels";
    }
    if (!shot && frame.LineText(0).EndsWith(" 1000")) {
      shot = true;
      guitest::Screenshot("art-progress");
    }
  });

  ArtChoice choice;
  choice.size = 3;
  // A thousand iterations: a small relaxation leaves corrections to make
  // in every one of them.
  choice.iterations = 1000;
  choice.parameters.relaxation = 0.01;
  choice.parameters.relaxationFixedUpTo = choice.iterations;
  const DoubleField field = RunArt(SmallInput(), choice, "Tomography - ART");
  EXPECT_TRUE(field.IsOk());
  EXPECT_GE(looks, 1000) << "one look per update";
  EXPECT_EQ(cut, "");
  EXPECT_EQ(resized, "") << "the window keeps its size";
  EXPECT_TRUE(shot) << "the thousandth iteration was shown";
  EXPECT_TRUE(guitest::PumpUntil([] { return ProgressFrame::Count() == 0; }));
}

}  // namespace
