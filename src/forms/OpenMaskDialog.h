// Whether a mask is used and from which mask file: OK loads the file and
// hands the bit mask to the caller (an empty one for "Don't use Mask"). The
// dialog does not compare the mask with the caller's data size: that is
// the caller's matter.
#pragma once

#include <string>

#include "data/ByteArray.h"
#include "forms/FormKit.h"

class wxWindow;

struct OpenMaskRecord {
  // 0 "Use Mask", 1 "Don't use Mask".
  int useMask = 0;
  // The file loaded at the last accepted OK.
  std::string maskFile;
};
extern OpenMaskRecord OMD;

enum OpenMaskItem : int {
  OpenMaskUse = 1,
  OpenMaskFile,
  OpenMaskBrowse = 44444,
};

// The table of one call; OK leaves the loaded mask in `loaded`. With
// required, the choice is not shown and a mask must be loaded.
dialogkit::DialogTable OpenMaskTable(OpenMaskRecord& record, ByteArray& loaded, bool required,
                                     const std::string& title);

// 1 for OK, after the mask (empty for "Don't use Mask") has been moved into
// *mask; 0 for Cancel, with *mask untouched. A file that gives no mask
// keeps the dialog open without a message of its own (the open check
// reports a file it cannot open). width and height are not used.
int OpenMaskDialog(wxWindow* parent, ByteArray* mask, int width, int height, bool required,
                   const char* title);
