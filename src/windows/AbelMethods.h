// The commands of the Abel-Inversion menu of a projection window holding
// Abel integral data: inversion by f-interpolation, by the Fourier method
// and by Backus-Gilbert, the radial reconstructions by convolution and ART
// from copies of the profile, the analysis that compares the first two
// methods, and the radially symmetric 2D data of a profile. Each works on
// the left half L..C of the profile and opens its results in new windows
// named after the source window, the method, the result and the run number.
#pragma once

#include <string>

#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/Palette.h"

class ChildWindow;
class ProjectionWindow;

// Registers the table of the methods' rows (kCmdAbelInversionFInterpolation,
// kCmdAbelInversionFourierMethod, kCmdAbelInversionBackusGilbertMethod,
// kCmdAbelInversionProblemAnalysis, kCmdAbelRadialDataConvolution, kCmdAbelRadialDataArt and
// kCmdAbelCreateRadial2DData) with the projection window.
void RegisterAbelMethods();

// The preference "Abel Inversion:  Strict Symmetry Checking" (kCmdPrefAbelStrictSymmetry).
bool IsAbelStrictSymmetry();

// --- The result windows ----------------------------------------------------------------
// Each opener names its window AbelResultName (the source's file name, the
// suffix, the run number when numbered, its extension), shows it and returns
// it; null, with nothing shown, for an empty input.

// The profile as an Abel reconstruction (".abr"), drawn in black.
ProjectionWindow* OpenAbelReconstructionWindow(const ChildWindow& source, DoubleArray&& profile,
                                               const std::string& suffix, bool numbered);
// The profile as Abel integral data (".abl"), drawn in magenta.
ProjectionWindow* OpenAbelTransformationWindow(const ChildWindow& source, DoubleArray&& profile,
                                               const std::string& suffix, bool numbered);
// The profile as Abel integral data (".abl"), drawn in dark green.
ProjectionWindow* OpenAbelDeviationWindow(const ChildWindow& source, DoubleArray&& profile,
                                          const std::string& suffix, bool numbered);
// The radially symmetric field of the profile's first half (general 2D
// data, ".bin") over its whole value range in the palette "Jet".
ChildWindow* OpenRadialFieldWindow(const ChildWindow& source, const DoubleArray& profile,
                                   const std::string& suffix, bool numbered);
// A field with its display picture in the palette, named with the default
// extension of the field's kind; with a range, the window shows that range.
ChildWindow* Open2DResultWindow(const ChildWindow& source, DoubleField&& field, ByteField&& image,
                                const std::string& suffix, const Palette& palette, bool numbered,
                                const double* range = nullptr);

// The built-in palettes the results are shown in.
const Palette& JetPalette();
const Palette& SpectrumPalette();
