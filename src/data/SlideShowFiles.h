// The files a slide show takes pictures from: images, 2D data and the
// graphic formats (BMP, XPM, GIF).
#pragma once

#include "data/FileTypes.h"

// The file-selector filter of the slide show: all supported formats, then
// the image, 2D-data and graphic-format filters.
const char* GetSlideShowFilesWildcard();

// True for a code (as the image probe reads it) of a file a slide show can
// show: an image, 2D data or a graphic file of any BMP kind, XPM or GIF.
bool IsSlideShowFileKind(FileTypeCode code);
