// The parameters of a reconstruction by convolution and back projection,
// tomographic or radial (Abel): the size of the square field, the parameter
// of the Hanning window and the length unit. An accepted dialog reports the
// parameters in the protocol.
#pragma once

#include <string>

#include "forms/FormKit.h"

class wxWindow;

struct ConvolutionInputRecord {
  int size = 0;  // the caller's size at every call
  double hanning = 0.54;
  int lengthUnit = 10;
};
extern ConvolutionInputRecord ConvolutionInputEntries;

enum ConvolutionItem : int {
  ConvolutionSize = 1,
  ConvolutionHanning,
  ConvolutionLengthUnit,
};

// The table for a caller's size (the start value and the largest size
// allowed); the size field is disabled unless sizeEditable.
dialogkit::DialogTable ConvolutionInputTable(ConvolutionInputRecord& record, int callerSize,
                                             bool sizeEditable);

// The protocol report of accepted parameters, headed by the caller's title.
std::string ConvolutionProtocolText(const ConvolutionInputRecord& record,
                                    const std::string& title);

// 1 for OK, after size, Hanning parameter and length unit have been written
// and reported in the protocol; 0 for Cancel, with nothing written. *size is
// in and out: the start value and the largest size.
int ConvolutionInputDialog(wxWindow* parent, int* size, double* hanningParameter,
                           int* lengthUnit, bool sizeEditable);
