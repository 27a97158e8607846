// The parameters of the numerical reconstruction of digital holograms by the
// Fresnel transform. The hologram form asks for the reference wave (plane
// at an angle, or spherical from a source point) and the zero-order
// suppression; the complex-amplitude form asks instead for the object
// intensity image, which OK loads. Lengths are entered in the units of the
// laboratory (pixel sizes in µm, the wavelength in nm, the angle in
// degrees) and handed out in metres and radians. No value is range-tested:
// the transform refuses what gives no numbers.
#pragma once

#include <string>

#include "data/ByteField.h"
#include "forms/FormKit.h"
#include "phase/Fresnel.h"

class wxWindow;

// The remembered entries, in the units of the dialog; both forms share them.
struct FresnelRecord {
  int reconstructPhase = 1;
  int reconstructImage = 1;
  int suppressZeroOrder = 1;
  // The zero padding of each side: factor 2^index, index 0 .. 5.
  int padWidthIndex = 0;
  int padHeightIndex = 0;
  int xShift = 0;
  int yShift = 0;
  // 0 convolution, 1 single FFT; it follows every click of its box.
  int mode = 1;
  // 0 plane, 1 spherical; it follows every click of its box.
  int wave = 0;
  double sourceX = 0.0;  // m
  double sourceY = 0.0;
  double sourceZ = 0.0;
  double angle = 0.0;  // degrees
  double distance = 1.0;  // m
  double amplitude = 100.0;
  double pixelWidth = 1.0;  // µm
  double pixelHeight = 1.0;
  double wavelength = 514.0;  // nm
  std::string objectFile;
};
extern FresnelRecord FNL;

enum FresnelItem : int {
  FresnelObjectFile = 1,
  FresnelPadWidth,
  FresnelPadHeight,
  FresnelMode,
  FresnelXShift,
  FresnelYShift,
  FresnelWave,
  FresnelAngle,
  FresnelSourceX,
  FresnelSourceY,
  FresnelSourceZ,
  FresnelAmplitude,
  FresnelPixelWidth,
  FresnelPixelHeight,
  FresnelDistance,
  FresnelWavelength,
  FresnelSuppressZeroOrder,
  FresnelReconstructPhase,
  FresnelReconstructImage,
  FresnelObjectBrowse = 44444,
};

enum FresnelMode : int {
  FresnelByConvolution = 0,
  FresnelSingleFft = 1,
};

// The table for one call on a width x height field; the object image that
// OK loads (complex-amplitude form) is left in objectImage.
dialogkit::DialogTable FresnelTransformTable(FresnelRecord& record, int width, int height,
                                             bool complexAmplitude, ByteField& objectImage);

// 1 for OK, 0 for Cancel. After OK the record receives the padded size
// (width and height times the chosen factors), the two reconstruct flags,
// the amplitude, the pixel size and the wavelength in m and the distance;
// the shifts only by convolution; in the hologram form the reference wave,
// the zero-order flag and the angle in radians (plane wave) or the source
// point (spherical wave); every other field keeps what the caller put
// there. mode receives the reconstruction mode, objectImage (complex-
// amplitude form) the object intensity image. The header line and the
// object file go to the protocol.
int FresnelTransformDialog(wxWindow* parent, int width, int height, FresnelParameters* parameters,
                           int* mode, bool complexAmplitude, ByteField* objectImage);
