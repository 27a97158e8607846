/*
 * Runs the Abel-inversion commands of the projection window. Every row of the command table goes
 * through OnAbelInput, which checks the window's data kind and, for all but one command, its
 * profile. The method then asks its dialogs, computes with the frame disabled and opens result
 * windows named by AbelResultName from the source's file name and a suffix. The exported Open
 * functions at the end turn results into windows: profiles become projection windows with a kind,
 * extension and colour, and fields become field windows with a palette. At the end of most methods
 * AdvanceCounter may raise AbelResultCounter.
 */
#include "windows/AbelMethods.h"

#include <wx/utils.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "wxkit/Shell.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/AbelDialogs.h"
#include "forms/TwoValuesDialog.h"
#include "windows/FieldWindows.h"
#include "windows/MultiLineWindow.h"
#include "windows/ProjectionWindow.h"
#include "windows/Reconstructions.h"
#include "documents/AbelModel.h"

namespace {

// Positions in PredefinedPalettes() of the palettes that JetPalette and SpectrumPalette return.
constexpr int kJet = 5;
constexpr int kSpectrum = 8;

// Curve colours of the transformation and deviation windows; reconstruction windows get a null
// colour.
const wxColour kTransformationColour(255, 0, 255);
const wxColour kDeviationColour(0, 127, 0);

// The three results a dialog adds to the reconstruction.
struct ShowFlags {
  // Set by the dialogs; nonzero means the window of that result is wanted.
  int integral = 0;
  int deviation = 0;
  int field2D = 0;
};

// Joins the command's method word with the kind of result through AbelResultSuffix.
std::string Suffix(int id, AbelResult result) {
  return AbelResultSuffix(AbelMethodWord(id), result);
}

ProjectionWindow* OpenProfileResult(const ChildWindow& source, DoubleArray&& profile,
                                    std::uint32_t kind, const char* extension,
                                    const wxColour* colour, const std::string& suffix,
                                    bool numbered) {
  // An empty profile opens nothing and yields null. The kind is set before the window is built
  // from the profile.
  if (profile.IsEmpty()) return nullptr;
  profile.SetKind(kind);
  const std::string name = AbelResultName(source.FileName(), suffix, numbered, extension);
  auto* window = new ProjectionWindow(profile, name.c_str(), colour);
  // A window that could not be built is deleted and null is returned; a good one is shown before
  // it is handed back.
  if (!window->IsOk()) {
    delete window;
    return nullptr;
  }
  window->Show(true);
  return window;
}

// The square field that a radially symmetric profile's first half makes.
DoubleField FieldOfFirstHalf(const DoubleArray& profile) {
  if (profile.IsEmpty()) return DoubleField();
  // Index 0 serves as the left end and the midpoint as the centre, so a profile of 101 values
  // gives centre 50.
  return profile.RotateToField(0, profile.Length() / 2);
}

// The input's left half L..C made symmetric about C.
DoubleArray SymmetricInput(const DoubleArray& data, int left, int centre) {
  return data.LeftSideOnly(left, centre);
}

void AdvanceCounter(int id) {
  if (AbelCommandAdvancesCounter(id)) ++AbelResultCounter;
}

// --- f-interpolation and the Fourier method -----------------------------------------------

void InvertBySeries(ProjectionFrame& frame, int id) {
  ProjectionWindow& window = *frame.Window();
  const DoubleArray& data = window.Data();
  const int left = frame.Left(), centre = frame.Centre();
  ShowFlags show;
  // The dialog gets these through pointers and may overwrite them. upper starts at the marker
  // distance, 50 for left 10 and centre 60.
  int lower = 0, upper = centre - left, minOrder = 0, maxOrder = 0, search = 0;
  const bool accepted =
      id == kCmdAbelInversionFInterpolation
          ? AbelFInterpolationDialog(&frame, &lower, &upper, &show.integral, &show.deviation,
                                     &show.field2D, nullptr, nullptr)
          : AbelFourierMethodDialog(&frame, &minOrder, &maxOrder, &search, &show.integral,
                                    &show.deviation, &show.field2D, nullptr, nullptr);
  // A cancelled dialog returns before anything is computed or counted.
  if (!accepted) return;
  // The busy cursor lasts to the end of the function, including the opening of the result windows.
  wxBusyCursor busy;
  DoubleArray fitted, deviation, reconstruction;
  {
    // The inner scope keeps the frame disabled only for the computation and re-enables it before
    // any result window opens.
    FrameDisabled disabled(frame);
    int best = 0, bestMin = 0, bestMax = 0;
    double bestQuality = 0, finalQuality = 0;
    // The command id picks the method; both fill fitted and deviation alongside the returned
    // reconstruction.
    reconstruction =
        id == kCmdAbelInversionFInterpolation
            ? data.AbelInversionFInterpolation(left, centre, lower, upper, nullptr, fitted,
                                               deviation, &best, &bestQuality, &finalQuality)
            : data.AbelInversionFourierMethod(left, centre, minOrder, maxOrder, search != 0,
                                              nullptr, fitted, deviation, &bestMin, &bestMax,
                                              &bestQuality, &finalQuality);
  }
  // An empty reconstruction ends the command without windows and without advancing the counter.
  if (reconstruction.IsEmpty()) return;
  if (show.integral)
    OpenAbelTransformationWindow(window, std::move(fitted), Suffix(id, AbelResult::Transformation),
                                 true);
  if (show.deviation)
    OpenAbelDeviationWindow(window, std::move(deviation), Suffix(id, AbelResult::Deviation), true);
  if (show.field2D)
    OpenRadialFieldWindow(window, reconstruction, Suffix(id, AbelResult::Field2D), true);
  // The reconstruction window opens last, after the windows of the other results.
  OpenAbelReconstructionWindow(window, std::move(reconstruction),
                               Suffix(id, AbelResult::Reconstruction), true);
  AdvanceCounter(id);
}

// --- Backus-Gilbert --------------------------------------------------------------------------

void InvertByBackusGilbert(ProjectionFrame& frame, int id) {
  ProjectionWindow& window = *frame.Window();
  const DoubleArray& data = window.Data();
  const int left = frame.Left(), centre = frame.Centre();
  ShowFlags show;
  double tradeoff = 0;
  int relativeError = 0;
  // Cancelling returns before any computation.
  if (!AbelBackusGilbertDialog(&frame, &tradeoff, &show.integral, &show.deviation, &show.field2D,
                               &relativeError, nullptr, nullptr))
    return;
  DoubleArray reconstruction;
  {
    FrameDisabled disabled(frame);
    ComputationProgress progress("Abel Inversion - Backus Gilbert Method", 3);
    reconstruction = data.AbelInversionBackusGilbert(left, centre, tradeoff, relativeError != 0,
                                                     progress.Address());
  }
  // The derived results are computed only when at least one of the three is wanted. They come from
  // the reconstruction and the left half made symmetric about the centre.
  if (show.integral || show.deviation || show.field2D) {
    AbelDerivedResults derived =
        DeriveAbelResults(reconstruction, SymmetricInput(data, left, centre),
                          show.integral != 0, show.deviation != 0);
    if (show.integral)
      OpenAbelTransformationWindow(window, derived.integral.Copy(),
                                   Suffix(id, AbelResult::Transformation), true);
    // A deviation that came back empty opens no window.
    if (show.deviation && !derived.deviation.IsEmpty())
      OpenAbelDeviationWindow(window, std::move(derived.deviation),
                              Suffix(id, AbelResult::Deviation), true);
    if (show.field2D) {
      // The image is taken from the field before the field is moved into its window.
      ByteField image = derived.field.ToDisplayImage(MinMarker, MaxMarker);
      Open2DResultWindow(window, std::move(derived.field), std::move(image),
                         Suffix(id, AbelResult::Field2D), JetPalette(), true);
    }
  }
  OpenAbelReconstructionWindow(window, std::move(reconstruction),
                               Suffix(id, AbelResult::Reconstruction), true);
  AdvanceCounter(id);
}

// --- Convolution and ART of radial data ------------------------------------------------------

void ReconstructRadially(ProjectionFrame& frame, int id) {
  ProjectionWindow& window = *frame.Window();
  const DoubleArray& data = window.Data();
  const int left = frame.Left(), centre = frame.Centre();
  ShowFlags show;
  int count = 0;
  if (!AbelInversionDialog(&frame, &count, &show.integral, &show.deviation, &show.field2D,
                           nullptr, nullptr))
    return;
  // The size follows from the markers; the second dialog shows it fixed.
  const int size = 2 * (centre - left) + 1;
  const bool convolution = id == kCmdAbelRadialDataConvolution;
  ConvolutionChoice convolutionChoice;
  ArtChoice artChoice;
  // The command decides which second dialog opens, convolution or ART; cancelling either one ends
  // the command.
  if (convolution ? !AskConvolution(&frame, size, false, &convolutionChoice)
                  : !AskArt(&frame, size, false, &artChoice))
    return;
  const DoubleArray half = SymmetricInput(data, left, centre);
  // The projections are formed from the symmetric half, with the count from the first dialog.
  const TomoData projections = RadialProjections(half, count);
  DoubleField field;
  {
    FrameDisabled disabled(frame);
    field = convolution
                ? RunConvolution(projections, convolutionChoice,
                                 "Convolution - Radially Symmetric Data")
                : RunArt(projections, artChoice, "ART - Radially Symmetric Data");
  }
  // Here the busy cursor covers only preparing and opening the results, not the computation.
  wxBusyCursor busy;
  ByteField image = field.ToDisplayImage(MinMarker, MaxMarker);
  // The profile is the field's middle row, row 50 of a field 101 high. An empty field gives an
  // empty profile, for which the reconstruction window below opens nothing.
  DoubleArray profile = field.IsEmpty() ? DoubleArray() : field.GetRowData(field.Height() / 2);
  profile.SetKind(Kind1DAbelReconstruction);
  // The field is moved here, so the image and the middle row had to be taken from it first.
  if (show.field2D)
    Open2DResultWindow(window, std::move(field), std::move(image),
                       Suffix(id, AbelResult::Field2D), JetPalette(), true);
  // The derived results come from the middle row and the same half that fed the projections.
  if ((show.integral || show.deviation) && !profile.IsEmpty()) {
    AbelDerivedResults derived =
        DeriveAbelResults(profile, half, show.integral != 0, show.deviation != 0);
    if (show.deviation && !derived.deviation.IsEmpty())
      OpenAbelDeviationWindow(window, std::move(derived.deviation),
                              Suffix(id, AbelResult::Deviation), true);
    if (show.integral)
      OpenAbelTransformationWindow(window, std::move(derived.integral),
                                   Suffix(id, AbelResult::Transformation), true);
  }
  OpenAbelReconstructionWindow(window, std::move(profile), Suffix(id, AbelResult::Reconstruction),
                               true);
  AdvanceCounter(id);
}

// --- The analysis ------------------------------------------------------------------------------

void AnalyseInversions(ProjectionFrame& frame, int id) {
  ProjectionWindow& window = *frame.Window();
  const DoubleArray& data = window.Data();
  const int left = frame.Left(), centre = frame.Centre();
  // The widest spline count the markers allow: 50 when left is 10 and centre 60.
  const double most = centre - left;
  double splines = most, order = 40.0;
  // Both values start at their upper limits; the spline range is 2 to most and the order range 1
  // to 40.
  if (!TwoValuesDialog(&frame, &splines, &order, 2.0, most, 1.0, 40.0,
                       "f-Interpolation:  Number of Cubic Splines",
                       "Fourier Method: Maximum Order of Function", "Abel Analysis"))
    return;
  // The words MIN and MAX stand for the ends of each range.
  auto limited = [](double value, double low, double high) {
    // Any other value is cut toward zero by the cast, so 7.9 splines become 7.
    return static_cast<int>(IsMinMarker(value) ? low : IsMaxMarker(value) ? high : value);
  };
  const int pieces = limited(splines, 2.0, most);
  const int maxOrder = limited(order, 1.0, 40.0);
  DoubleField fourierRows, pieceRows, deviations;
  DoubleArray fourierChi, pieceChi, fourierCurvature, pieceCurvature, fourierChange, pieceChange;
  {
    FrameDisabled disabled(frame);
    ComputationProgress progress("Abel Inversion Analysis", 2);
    // One call fills the inversion rows of both methods, their chi, curvature and change curves,
    // and the deviations field.
    data.AbelInversionAnalysis(left, centre, maxOrder, pieces, fourierRows, pieceRows, fourierChi,
                               pieceChi, fourierCurvature, pieceCurvature, fourierChange,
                               pieceChange, deviations, progress.Address());
  }
  wxBusyCursor busy;
  // The curves of the comparison in one multi-line graph, filled while it
  // is hidden; an empty curve is left out.
  auto* graph = new MultiLineWindow();
  if (graph->IsOk()) {
    // The graph's file name and every curve's name start with the source's name without its
    // extension.
    const std::string base = StripExtension(window.FileName()).CStr();
    graph->SetFileName((base + "-Abel-Inversion-Analysis.asc").c_str(), false);
    const std::pair<DoubleArray*, const char*> curves[] = {
        {&fourierChange, "-four-Deviations.dat"},
        {&pieceChange, "-fint-Deviations.dat"},
        {&fourierChi, "-four-Chi.dat"},
        {&pieceChi, "-fint-Chi.Dat"},
        {&fourierCurvature, "-four-Curvature.dat"},
        {&pieceCurvature, "-fint-Curvature.dat"}};
    for (const auto& [curve, suffix] : curves) graph->AddLine(*curve, (base + suffix).c_str());
    graph->Show(true);
  } else {
    // A graph that could not be built is deleted and the curves are not shown; the 2D results
    // below still open.
    delete graph;
  }
  ByteField fourierImage = fourierRows.ToDisplayImage(MinMarker, MaxMarker);
  ByteField pieceImage = pieceRows.ToDisplayImage(MinMarker, MaxMarker);
  const double minimum = deviations.GetMinimum();
  // The deviation image spans from the smallest deviation to a hundred times that, for example
  // 0.02 to 2, and the window gets the same range.
  const double range[2] = {minimum, 100.0 * minimum};
  ByteField deviationImage = deviations.ToDisplayImage(range[0], range[1]);
  Open2DResultWindow(window, std::move(deviations), std::move(deviationImage),
                     "-fint-four-Deviations", SpectrumPalette(), true, range);
  Open2DResultWindow(window, std::move(fourierRows), std::move(fourierImage),
                     "-four-AllAbelInversions", JetPalette(), true);
  Open2DResultWindow(window, std::move(pieceRows), std::move(pieceImage),
                     "-fint-AllAbelInversions", JetPalette(), true);
  AdvanceCounter(id);
}

// --- Radial 2D data ----------------------------------------------------------------------------

void MakeRadialField(ProjectionFrame& frame, int) {
  ProjectionWindow& window = *frame.Window();
  wxBusyCursor busy;
  // The field is built straight from the markers without a dialog. Its window gets no suffix and
  // no number, and the counter stays as it is.
  DoubleField field = window.Data().RotateToField(frame.Left(), frame.Centre());
  ByteField image = field.ToDisplayImage(MinMarker, MaxMarker);
  Open2DResultWindow(window, std::move(field), std::move(image), "", JetPalette(), false);
}

// Whether the method of the id may run on the window's data: Abel integral
// data only (kCmdAbelCreateRadial2DData on reconstructions too), and every
// method but the radial 2D data checks the profile first.
bool TakesAbelInput(ProjectionFrame& frame, int id) {
  ProjectionWindow* window = frame.Window();
  if (!window) return false;
  const std::uint32_t kind = window->Kind();
  const bool reconstruction = kind == Kind1DAbelReconstruction;
  // Only Abel integral data pass, and reconstructions too for the radial 2D data command.
  if (kind != Kind1DAbelIntegral && !(id == kCmdAbelCreateRadial2DData && reconstruction))
    return false;
  // The radial 2D command skips CheckAbelInput; the other commands pass it the strict-symmetry
  // preference.
  return id == kCmdAbelCreateRadial2DData ||
         CheckAbelInput(&frame, window->Data(), frame.Left(), frame.Centre(),
                        IsAbelStrictSymmetry());
}

// A method that runs once the window's data are fit for it.
template <void (*Method)(ProjectionFrame&, int)>
void OnAbelInput(ProjectionFrame& frame, int id) {
  // The template turns each method into a plain function of the table's shape, so the input check
  // runs before any dialog opens.
  if (TakesAbelInput(frame, id)) Method(frame, id);
}

// The Abel-Inversion menu of the projection window.
const CommandRow<ProjectionFrame> kAbelCommands[] = {
    {kCmdAbelInversionFInterpolation, OnAbelInput<InvertBySeries>},
    {kCmdAbelInversionFourierMethod, OnAbelInput<InvertBySeries>},
    {kCmdAbelInversionBackusGilbertMethod, OnAbelInput<InvertByBackusGilbert>},
    {kCmdAbelInversionProblemAnalysis, OnAbelInput<AnalyseInversions>},
    {kCmdAbelRadialDataConvolution, OnAbelInput<ReconstructRadially>},
    {kCmdAbelRadialDataArt, OnAbelInput<ReconstructRadially>},
    {kCmdAbelCreateRadial2DData, OnAbelInput<MakeRadialField>},
};

}  // namespace

void RegisterAbelMethods() { RegisterProjectionCommands(kAbelCommands); }

// Read from the menu's check state at each call, so a change of the preference counts from the
// next command on.
bool IsAbelStrictSymmetry() { return IsMenuItemChecked(kCmdPrefAbelStrictSymmetry); }

// Both functions index PredefinedPalettes() and dereference the pointer stored there.
const Palette& JetPalette() { return *PredefinedPalettes()[kJet]; }
const Palette& SpectrumPalette() { return *PredefinedPalettes()[kSpectrum]; }

ProjectionWindow* OpenAbelReconstructionWindow(const ChildWindow& source, DoubleArray&& profile,
                                               const std::string& suffix, bool numbered) {
  // Reconstructions take their own kind and ".abr". The transformation and deviation windows below
  // both take the Abel integral kind and ".abl" and differ only in colour, so these commands
  // accept them as input again.
  return OpenProfileResult(source, std::move(profile), Kind1DAbelReconstruction, ".abr", nullptr,
                           suffix, numbered);
}

ProjectionWindow* OpenAbelTransformationWindow(const ChildWindow& source, DoubleArray&& profile,
                                               const std::string& suffix, bool numbered) {
  return OpenProfileResult(source, std::move(profile), Kind1DAbelIntegral, ".abl",
                           &kTransformationColour, suffix, numbered);
}

ProjectionWindow* OpenAbelDeviationWindow(const ChildWindow& source, DoubleArray&& profile,
                                          const std::string& suffix, bool numbered) {
  return OpenProfileResult(source, std::move(profile), Kind1DAbelIntegral, ".abl",
                           &kDeviationColour, suffix, numbered);
}

ChildWindow* OpenRadialFieldWindow(const ChildWindow& source, const DoubleArray& profile,
                                   const std::string& suffix, bool numbered) {
  // The field comes from the profile's first half, and its image spans everything from negative to
  // positive infinity. The field is then marked as general 2D data and named with ".bin".
  DoubleField field = FieldOfFirstHalf(profile);
  ByteField image = field.ToDisplayImage(NegativeInfinity, PositiveInfinity);
  // An empty field or image opens nothing and yields null.
  if (field.IsEmpty() || image.IsEmpty()) return nullptr;
  field.SetKind(Kind2DGeneral);
  const std::string name = AbelResultName(source.FileName(), suffix, numbered, ".bin");
  return ShowFieldWindow(std::move(field), std::move(image), name.c_str(), JetPalette());
}

ChildWindow* Open2DResultWindow(const ChildWindow& source, DoubleField&& field, ByteField&& image,
                                const std::string& suffix, const Palette& palette, bool numbered,
                                const double* range) {
  if (field.IsEmpty() || image.IsEmpty()) return nullptr;
  // The extension follows the field's kind through FieldResultExtension; range, when given, goes
  // on to the window.
  const std::string name = AbelResultName(source.FileName(), suffix, numbered,
                                          FieldResultExtension(field.Kind()).c_str());
  return ShowFieldWindow(std::move(field), std::move(image), name.c_str(), palette, range);
}
