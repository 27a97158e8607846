// The mask file dialog: whether a mask is to be used and, if so, which mask
// file. OK loads the file and hands the bit mask to the caller; a file that
// does not give a mask keeps the dialog open.
#pragma once

#include <string>

#include "data/ByteArray.h"
#include "dialogs/model/FormKit.h"

class wxWindow;

struct OpenMaskRecord {
  // 0 "Use Mask", 1 "Don't use Mask".
  int useMask = 0;
  // The file loaded at the last accepted OK.
  std::string maskFileName;
  // Loaded at OK, handed to the caller after the dialog has closed.
  ByteArray mask;
  std::string loadedName;
};
extern OpenMaskRecord OMD;

enum OpenMaskItem : int {
  OpenMaskUse = 1,
  OpenMaskFile,
  OpenMaskBrowse = 44444,
};

// The table under the caller's title; without the choice when a mask is
// required.
dialogkit::DialogTable OpenMaskTable(OpenMaskRecord& record, bool required, const char* title);

// 1 for OK, after the mask read (empty for "Don't use Mask") has been moved
// into *mask; 0 for Cancel with *mask untouched. The width and height of the
// data are not compared with the mask: that is the caller's matter.
int OpenMaskDialog(wxWindow* parent, ByteArray* mask, int width, int height, bool required,
                   const char* title);
