// The data window's commands that compute a new kind of data with a method
// of their own: the Fresnel reconstruction of a hologram image or of a
// complex amplitude (an object intensity image and the window's phase) into
// an intensity and a phase, and the forward projections of a square field
// as tomographic input.
#include <wx/utils.h>

#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "data/TomoData.h"
#include "forms/FresnelDialog.h"
#include "forms/MakeProjectionDialog.h"
#include "phase/Fresnel.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/FamilyCommands.h"
#include "windows/Reconstructions.h"
#include "windows/TomoInputWindow.h"
#include "documents/ResultTail.h"

namespace {

constexpr const char* kReconstructionPart = "-Rec";
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The phase of the reconstruction in a window of its own, named after the
// source with "-Rec" and the extension of wrapped phase, shown at once.
void ShowReconstructedPhase(const DataBitmapWindow& source, const DoubleField& complex) {
  DoubleField phase = complex.ComplexPhase();
  if (!phase.IsOk()) return;
  ByteField display = DisplayOverOwnRange(phase);
  const ResultName name = ResultWindowName(ResultNaming::FromSource, source.FileName(), nullptr,
                                           kReconstructionPart);
  auto* window = new DataBitmapWindow(std::move(phase), std::move(display), nullptr,
                                      PredefinedPalette(kGreyPaletteNumber));
  if (!window->IsOk()) {
    delete window;
    return;
  }
  window->SetFileName(name.name.CStr(), true);
  window->Show(true);
}

// kCmdFftFresnelTransformationOfHologram and kCmdFftFresnelTransformationOfComplexAmplitude: the
// transform by the mode of the dialog, the pixel size of its result in the protocol, then the phase
// window and the intensity for the tail.
void FresnelTransformation(CommandOutcome& o, int id) {
  const bool complexAmplitude = id == kCmdFftFresnelTransformationOfComplexAmplitude;
  DataBitmapWindow& window = o.window;
  const WindowKind kind = window.Kind();
  if (complexAmplitude ? kind != WindowKind::PhaseMod2Pi && kind != WindowKind::Phase
                       : kind != WindowKind::Image)
    return;
  if (complexAmplitude && window.Data().HasInvalidValues()) {
    ShowMessage(window.DataFrame(), "Phase Contains Invalid Data.", "Fresnel Transform Error",
                MessageError);
    return;
  }
  const int width = complexAmplitude ? window.Data().Width() : window.ImageData().Width();
  const int height = complexAmplitude ? window.Data().Height() : window.ImageData().Height();
  FresnelParameters p;
  int mode = FresnelSingleFft;
  ByteField object;
  if (!FresnelTransformDialog(window.DataFrame(), width, height, &p, &mode, complexAmplitude,
                              &object))
    return;
  // A spherical reference wave reconstructs at the negated distance.
  if (p.RefType == 1) p.DRec = -p.DRec;
  wxBusyCursor busy;
  DoubleField complex;
  if (mode == FresnelByConvolution) {
    ComputationProgress progress("Fresnel Transformation by Convolution", 1);
    complex = complexAmplitude ? FresnelTransformComplexAmplitudeByConvolution(
                                     object, window.Data(), p, progress.Address())
                               : FresnelTransformHologramByConvolution(window.ImageData(), p,
                                                                       progress.Address());
  } else {
    complex = complexAmplitude ? FresnelTransformComplexAmplitude(object, window.Data(), p)
                               : FresnelTransformHologram(window.ImageData(), p);
  }
  if (!complex.IsOk() || o.Aborted()) return;
  double dx = 0.0, dy = 0.0;
  FresnelPixelSize(p, complex.Width() / 2, complex.Height(), mode == FresnelSingleFft, &dx, &dy);
  ProtocolPrintf("\n Pixel Size in Reconstructed Image/Phase Field (µm): %g x %g", dx * 1e6,
                 dy * 1e6);
  if (p.ImgOut) {
    o.data = complex.ComplexIntensity();
    if (o.data.IsOk()) {
      o.data.SetKind(Kind2DGeneral);
      o.display = DisplayOverOwnRange(o.data);
      o.namePart = kReconstructionPart;
      o.palette = PredefinedPalette(kGreyPaletteNumber);
    }
  }
  if (p.PhaOut) ShowReconstructedPhase(window, complex);
}

// The window of a tomographic input named after the source with the
// extension of tomographic input (not shown yet).
ChildWindow* MakeTomoInputWindow(TomoData& projections, const DataBitmapWindow& source) {
  auto* window = new TomoInputWindow(projections, nullptr);
  if (window->IsOk()) window->SetFileName(source.FileName(), true);
  return window;
}

// kCmdTomoCalculateProjectionData: the projections of a square field, as tomographic input.
void CalculateProjectionData(CommandOutcome& o, int) {
  DataBitmapWindow& window = o.window;
  if (!IsNonFrequencyData2DKind(window.Kind())) return;
  const DoubleField& data = window.Data();
  if (data.Width() != data.Height()) {
    ShowMessage(window.DataFrame(), "The selected 2D-Data has different width and height",
                window.DisplayTitle().c_str(), MessageError);
    return;
  }
  int size = data.Width();
  int count = 0;
  DoubleArray angles;
  if (!MakeProjectionDialog(window.DataFrame(), &size, &count, &angles)) return;
  for (int i = 0; i < angles.Length(); ++i) angles[i] *= kRadiansPerDegree;
  TomoData projections;
  {
    wxBusyCursor busy;
    FrameDisabled disabled(*window.DataFrame());
    ComputationProgress progress("Calculation of Projections", 3);
    projections = data.CalculateProjectionData(count, size, angles, progress.Address());
  }
  if (!projections.IsOk() || o.Aborted()) return;
  o.openedWindow = MakeTomoInputWindow(projections, window);
}

// clang-format off
const DataCommandRow kCommands[] = {
    {kCmdFftFresnelTransformationOfHologram,         FresnelTransformation},
    {kCmdFftFresnelTransformationOfComplexAmplitude, FresnelTransformation},
    {kCmdTomoCalculateProjectionData,                CalculateProjectionData},
};
// clang-format on

}  // namespace

DataCommandRun FresnelProjectionCommand(int id) { return FindRun(kCommands, id); }
