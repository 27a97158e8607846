// The parameters of a synthetic fringe image. The full form serves New
// Simulated Interferogram: number of fringes, size, grey levels, phase
// shift, noise and fringe shape. The short form serves the fringe image of
// a wrapped phase: grey levels and phase shift only.
#pragma once

#include "forms/FormKit.h"

class wxWindow;

// The remembered values (the phase shift is the caller's).
struct InterferogramRecord {
  double fringes = 20.0;
  int width = 512;
  int height = 512;
  int minimum = 0;
  int maximum = 255;
  double noiseAmplitude = 0.0;
  double noiseDensity = 1.0;
  int shape = 0;  // 0 vertical, 1 horizontal, 2 circular
  int absoluteNoise = 1;
};
extern InterferogramRecord InterferogramValues;

enum InterferogramItem : int {
  FringesText = 1,
  WidthText,
  HeightText,
  MinimumText,
  MaximumText,
  PhaseShiftText,
  DensityText,
  AmplitudeText,
  AbsoluteNoiseCheck,
  ShapeBox,
};

// The table over the record and the caller's phase shift (in/out; shown
// with all its digits). fullForm adds the items of a new interferogram.
dialogkit::DialogTable InterferogramTable(InterferogramRecord& record, double& phaseShift,
                                          bool fullForm);

// 1 for OK, 0 for Cancel. The fringe count selects the form: null for the
// short form (then the six pointers after it are not used). On OK every
// pointer that is given receives its accepted value; the width and height
// as their absolute values.
int InterferogramDialog(wxWindow* parent, int* minimum, int* maximum, double* phaseShift,
                        double* fringes, int* width, int* height, int* shape,
                        double* noiseAmplitude, double* noiseDensity, int* absoluteNoise);
