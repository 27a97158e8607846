// The profiles of one spectral line from a Sellmeier fit over an area: its
// N f l row by row for each fitted degree.
#pragma once

#include "data/DoubleArray.h"

struct HooksSpectralLineData {
  // profile[d]: N f l of degree d + 1, one value per row of the area (kind
  // Kind1DGeneral); InvalidValue where that row's fit failed or the degree was not
  // requested.
  DoubleArray profile[3];
};
