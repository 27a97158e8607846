// The spectral-line (Hooks) commands of the data window: on an image the
// line centres are marked in a Hooks window, new or read from a ".hlc"
// file; on phase data a row segment, or every row of a rectangle, is fitted
// to the Sellmeier function with those line centres, giving N f l of every
// line in 1/m^2 with the background coefficients, reported in the protocol
// and drawn as curves in a multi-line graph.
#include <wx/utils.h>

#include <cstdlib>
#include <string>

#include "commands/CommandIds.h"
#include "data/HooksSpectralLineData.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/SpectralLineDialogs.h"
#include "recon/Hooks.h"
#include "recon/HooksFit.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/HooksWindow.h"
#include "windows/MultiLineWindow.h"
#include "documents/HooksFitSettings.h"
#include "documents/StatusTexts.h"

namespace {

bool IsImageWindow(const DataBitmapWindow& w) {
  return w.ImageData().IsOk() && !w.Data().IsOk() && w.DisplayPicture().IsOk();
}

bool IsFittable2DWindow(const DataBitmapWindow& w) {
  return w.Data().IsOk() && !w.ImageData().IsOk() && w.DisplayPicture().IsOk() &&
         w.Data().Kind() != Kind2DFrequency;
}

void OpenHooksWindow(CommandOutcome& o, int id) {
  DataBitmapWindow& window = o.window;
  if (id == kCmdHooksDetermineLineCenters) {
    int lines = 0, nodes = 0;
    if (!DetermineLineCenterDialog(window.DataFrame(), &lines, &nodes)) return;
    o.openedWindow = new HooksWindow(&window, lines, nodes);
    return;
  }
  // The reader and the open check tell the user what went wrong.
  NewString fileName;
  Hooks hooks(&fileName, window.FileName());
  if (!hooks.IsOk()) return;
  o.openedWindow = new HooksWindow(&window, hooks, fileName.CStr());
}

// What the fits of both commands ask first: the line-centre set with its
// offsets and degrees. False when the user cancelled or the set is unusable.
struct FitRequest {
  Hooks hooks;
  int offsetX = 0;
  int offsetY = 0;
  int degreeFlags[4] = {};  // [1..3]: the fit of that degree
  const int* Degrees() const { return degreeFlags + 1; }
};

bool AskFitRequest(DataBitmapWindow& window, FitRequest& request) {
  const char* name = SellmeierInputDialog(window.DataFrame(), &request.offsetX, &request.offsetY,
                                          request.degreeFlags);
  if (!name) return false;
  NewString fileName = NewString::Copy(name);
  request.hooks.Load(&fileName, nullptr);
  if (!request.hooks.IsOk()) return false;
  const DoubleField& data = window.Data();
  if (request.hooks.width != data.Width() || request.hooks.height != data.Height()) {
    // The fit goes on with the nodes as they are.
    const std::string text = FormatText(
        "Size of Phase Field:  %dx%d\nSize of Hooks Line Center File:  %dx%d\nSize of Hooks "
        "Line Center File is Adjusted to Fit Size of Phase Field.",
        data.Width(), data.Height(), request.hooks.width, request.hooks.height);
    ShowMessage(window.DataFrame(), text.c_str(), window.DisplayTitle().c_str(), MessageWarning);
  }
  return true;
}

// An empty hidden graph with the name, or null.
MultiLineWindow* NewGraph(const std::string& name) {
  auto* graph = new MultiLineWindow();
  if (!graph->IsOk()) {
    delete graph;
    return nullptr;
  }
  graph->SetFileName(name.c_str(), false);
  return graph;
}

// Shown with its curves, or closed without any.
void ShowOrClose(MultiLineWindow* graph) {
  if (!graph) return;
  if (graph->Graph().Count() > 0)
    graph->Show(true);
  else
    delete graph;
}

// A curve of n values into the graph; false when it is empty or there is
// no graph.
bool AddCurve(MultiLineWindow* graph, const DoubleArray& values, int n, const std::string& name) {
  if (!graph || !values.IsOk() || values.Length() < n) return false;
  DoubleArray curve = values.Copy();
  curve.SetKind(Kind1DGeneral);
  return curve.IsOk() && graph->AddLine(curve, name.c_str());
}

// The protocol report of one degree and its curves.
void ReportDegree(int d, const SellmeierLinearResult& lin, const SellmeierNonlinearResult& non,
                  int lines, int n, MultiLineWindow* graph, const std::string& base) {
  ProtocolPrintf("\n\n Degree %d:", d);
  if (lin.status == kSellmeierNoMemory || non.status == kSellmeierNoMemory) {
    ProtocolPrintf(" Allocation Error");
    return;
  }
  if (lin.status < 0) {
    ProtocolPrintf(" Singularity in Linear Fit - cancelled calculation.");
    return;
  }
  for (int j = 0; j < lines; ++j)
    ProtocolPrintf("\n    Nfl[%d] = (%.6g ± %.6g) 1/m²", j, lin.nfl[j], lin.nflError[j]);
  const char names[4] = {'A', 'B', 'C', 'D'};
  for (int c = 0; c < 4; ++c)
    ProtocolPrintf("\n    %c = %.6g ± %.6g", names[c], lin.coefficient[c], lin.coefficientError[c]);
  ProtocolPrintf("\n    Variance = %g ± %g\n", lin.variance, lin.varianceError);
  const std::string digit = std::to_string(d);
  for (const auto& [values, part] : {std::pair<const DoubleArray*, const char*>{&lin.resonance, "-Linear-Degree-"},
                                     {&lin.corrected, "-CorrPhase-"}}) {
    const std::string name = base + part + digit + ".bin";
    if (!AddCurve(graph, *values, n, name)) ProtocolPrintf("    Invalid Data \"%s\"\n", name.c_str());
  }
  ProtocolPrintf("  Non-Linear Fit:");
  if (non.status == kSellmeierLineSingular) {
    ProtocolPrintf(" Singularity encountered - cancelled calculation.");
  } else {
    for (int j = 0; j < lines; ++j) {
      ProtocolPrintf("\n    Nfl[%d] = (%.6g ± %.6g) 1/m²  center = %.6g ± %.3g", j, non.nfl[j],
                     non.nflError[j], non.centre[j], non.centreError[j]);
      ProtocolPrintf("\n    Variance = %g ± %g", non.variance[j], non.varianceError[j]);
    }
    const std::string name = base + "-NonLinear-Degree-" + digit + ".bin";
    if (!AddCurve(graph, non.curve, n, name)) ProtocolPrintf("\n    Invalid Data \"%s\"", name.c_str());
  }
  if (non.status == kSellmeierNotConverged)
    ProtocolPrintf(
        "\n    Warning - Precision %g could not be reached within %d iterations in nonlinear fit!",
        HooksFitEpsilon, HooksFitIterations);
}

void SellmeierLineFitCommand(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  int x1, y1, x2, y2;
  if (!o.canvas->GetLineOrAsk(&x1, &y1, &x2, &y2)) return;
  if (y1 != y2) {
    ShowMessage(window.DataFrame(), "Selected Line for Hooks Line Fit must be Horizontal",
                window.DisplayTitle().c_str(), MessageError);
    return;
  }
  const int n = std::abs(x2 - x1) + 1;
  FitRequest request;
  if (!AskFitRequest(window, request)) return;
  SellmeierLinearResult linear[3];
  SellmeierNonlinearResult nonlinear[3];
  window.Data().SellmeierLineFit(request.hooks, x1, x2, y1, request.offsetX, request.offsetY,
                                 HooksFitIterations, HooksFitEpsilon, HooksErrorPropagation != 0,
                                 request.Degrees(), linear, nonlinear);
  // A fit that was refused as a whole ran no degree: nothing to report. A
  // degree that failed on its own is reported with its reason.
  bool anyRan = false;
  for (int d = 0; d < 3; ++d)
    anyRan = anyRan || (request.Degrees()[d] != 0 && linear[d].status != kSellmeierNotRun);
  if (!anyRan) return;
  const std::string base = StripExtension(window.FileName()).CStr();
  MultiLineWindow* graph = NewGraph(base + "-Hook-LineFit.asc");
  ProtocolPrintf("\n\nHook Line Fit applied to \"%s\"", window.DisplayTitle().c_str());
  for (int d = 0; d < 3; ++d)
    if (request.Degrees()[d] != 0)
      ReportDegree(d + 1, linear[d], nonlinear[d], request.hooks.lines, n, graph, base);
  ShowOrClose(graph);
}

void SellmeierAreaFitCommand(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  int x1, y1, x2, y2;
  if (!o.canvas->GetRectangleOrAsk(&x1, &y1, &x2, &y2)) return;
  if (y1 == y2) {
    ShowMessage(window.DataFrame(), "Invalid Rectangle Selected for Hooks Area Fit",
                window.DisplayTitle().c_str(), MessageError);
    return;
  }
  FitRequest request;
  if (!AskFitRequest(window, request)) return;
  txVector<HooksSpectralLineData> results;
  {
    wxBusyCursor busy;
    if (!window.Data().SellmeierAreaFit(request.hooks, x1, y1, x2, y2, request.offsetX,
                                        request.offsetY, HooksFitIterations, HooksFitEpsilon,
                                        HooksErrorPropagation != 0, request.Degrees(), results))
      return;
  }
  ProtocolPrintf("\n\nHook Area Fit applied to \"%s\"", window.DisplayTitle().c_str());
  const std::string base = StripExtension(window.FileName()).CStr();
  for (int i = 1; i <= results.count; ++i) {
    MultiLineWindow* graph = NewGraph(base + FormatText("-AreaFit-Line-%d", i) + ".asc");
    if (!graph) continue;
    for (int d = 1; d <= 3; ++d) {
      if (request.Degrees()[d - 1] == 0) continue;
      DoubleArray& profile = results.data[i - 1].profile[d - 1];
      graph->AddLine(profile, (base + "-Nfl-Degree-" + std::to_string(d) + ".bin").c_str());
    }
    ShowOrClose(graph);
  }
}

// A command of the windows the test takes. While a Hooks window is open on
// the window its commands wait.
template <bool (*takes)(const DataBitmapWindow&), DataCommandRun run>
void UnlessHooksOpen(CommandOutcome& o, int id) {
  const DataBitmapWindow& window = o.window;
  if (!window.HooksWindow() && o.canvas && takes(window)) run(o, id);
}

// clang-format off
const DataCommandRow kCommands[] = {
    {kCmdHooksDetermineLineCenters, UnlessHooksOpen<IsImageWindow, OpenHooksWindow>},
    {kCmdHooksLoadLineCenterFile,   UnlessHooksOpen<IsImageWindow, OpenHooksWindow>},
    {kCmdHooksSellmeierLineFit,     UnlessHooksOpen<IsFittable2DWindow, SellmeierLineFitCommand>},
    {kCmdHooksSellmeierAreaFit,     UnlessHooksOpen<IsFittable2DWindow, SellmeierAreaFitCommand>},
};
// clang-format on

}  // namespace

DataCommandRun HooksCommand(int id) { return FindRun(kCommands, id); }
