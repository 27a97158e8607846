// The one test by which the operations on 2D data accept a bit mask.
#pragma once

#include "data/ByteArray.h"

// True when the mask holds at least the (width * height + 7) / 8 bytes of a
// width x height field; a longer mask is accepted.
inline bool MaskCoversField(const ByteArray& mask, int width, int height) {
  return mask.IsOk() && static_cast<unsigned long long>(mask.Length()) >= MaskLength(width, height);
}
