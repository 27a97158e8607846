// The parameters of a reconstruction by the algebraic reconstruction
// technique, tomographic or radial (Abel): the size of the square field, the
// relaxation parameter and when it is adjusted, the iteration limit and the
// two break-off values, selective smoothing, the weighting of restrictions,
// clamping to limits, the zero correction and a precalculated start field.
// An accepted dialog reports the parameters in the protocol.
#pragma once

#include <string>

#include "data/TomoData.h"
#include "forms/FormKit.h"

class wxWindow;

// What the dialog remembers: the parameters of one ART reconstruction (the
// reconstruction's own record among them).
struct ArtInputRecord {
  ArtInputRecord();
  int size = 0;  // odd; the caller's size at every call
  int maxIterations = 10;
  double minCorrection = 0.0;
  double minIterationError = 0.0;
  // RP (first 0.05), adjusted after iteration 100; no smoothing (10 % when
  // it is asked for); limits -1000 and 1000, off; no zero correction;
  // weighting 0.75.
  ArtParameters parameters;
  int precalculated = 0;
  // The precalculated 2D data; made from the first caller's document name.
  bool hasFileName = false;
  std::string fileName;
};
extern ArtInputRecord AID;

enum ArtItem : int {
  ArtSize = 1,
  ArtIterations,
  ArtRelaxation,
  ArtAdjustment,
  ArtMinCorrection,
  ArtMinError,
  ArtSmoothingSize,
  ArtSmoothingPercent,
  ArtWeighting,
  ArtZeroCorrection,
  ArtLimitCorrection,
  ArtLowerLimit,
  ArtUpperLimit,
  ArtPrecalculated,
  ArtFileName,
  ArtBrowse = 33333,  // the button's code
};

// The table over the remembered parameters for a caller's size (the start
// value and the largest size allowed); the first default file name is the
// caller's document name (its file) with the extension ".tor".
dialogkit::DialogTable ArtInputTable(ArtInputRecord& record, int callerSize, bool sizeEditable,
                                     const std::string& documentName);

// The protocol report of accepted parameters, headed by the caller's title.
std::string ArtProtocolText(const ArtInputRecord& record, const std::string& title);

// 1 for OK, after every output that is given has been written and the
// parameters reported in the protocol; 0 for Cancel, with nothing written.
// *size is in and out: the start value and the largest size. *fileName
// receives the dialog's own text, valid until the dialog is opened again.
int ARTInputDialog(wxWindow* parent, int* size, double* relaxation, int* fixedUpTo,
                   int* maxIterations, double* minCorrection, double* minIterationError,
                   int* smoothingSize, double* smoothingPercent, int* limitCorrection,
                   double* lowerLimit, double* upperLimit, int* zeroCorrection, double* weighting,
                   int* precalculated, const char** fileName, bool sizeEditable);
