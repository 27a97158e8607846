// The iteration control of the spectral-line fits: one dialog for the Hooks
// fits and its twin for the Voigt fits. Each asks for the number of
// iterations (5 to 200), the relative epsilon and the standard deviation of
// the data points (both above 0) and its switches, and remembers what it
// accepted for the next opening.
#pragma once

#include "forms/FormKit.h"

class wxWindow;

struct HooksPreferencesRecord {
  int iterations = 50;
  double epsilon = 1e-5;
  double standardDeviation = 0.314;
  int errorPropagation = 0;
};
extern HooksPreferencesRecord HooksPreferences;

struct VoigtPreferencesRecord {
  int iterations = 30;
  double epsilon = 1e-5;
  double standardDeviation = 0.6;
  int preciseFitMode = 0;
  int updateFirstGuess = 0;
};
extern VoigtPreferencesRecord VoigtPreferences;

enum FitPreferencesItem : int {
  FitIterations = 1,
  FitEpsilon,
  FitStandardDeviation,
  FitErrorPropagation,
  FitPreciseMode,
  FitUpdateFirstGuess,
};

dialogkit::DialogTable HooksPreferencesTable(HooksPreferencesRecord& record);
dialogkit::DialogTable VoigtPreferencesTable(VoigtPreferencesRecord& record);

// 1 for OK with every output written, 0 otherwise. What the pointers hold on
// entry is not read: the fields show the remembered values.
int HooksPreferencesDialog(wxWindow* parent, int* iterations, double* epsilon,
                           double* standardDeviation, int* errorPropagation);
int VoigtPreferencesDialog(wxWindow* parent, int* iterations, double* epsilon,
                           double* standardDeviation, int* preciseFitMode, int* updateFirstGuess);
// The remembered Voigt values.
void GetVoigtPreferences(int* iterations, double* epsilon, double* standardDeviation,
                         int* preciseFitMode, int* updateFirstGuess);
