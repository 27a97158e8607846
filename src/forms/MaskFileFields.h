// The mask-file field of a dialog: a text field for the file name with the
// Browse button beside it, and the loading of the named mask at OK.
#pragma once

#include <string>

#include "data/ByteArray.h"
#include "forms/FormKit.h"

// The labels of the mask fields take a column of this many blanks.
constexpr int kMaskLabelColumn = 17;

// A mask file field (read as a path) with its Browse button beside it.
void AddMaskField(dialogkit::DialogTable& t, int id, const char* label, int width,
                  int browseCode);

// Browse: an existing absolute file chosen in the selector (opened in the
// remembered file's folder with the remembered name) replaces the field's
// text; the remembered file changes only at OK.
void BrowseForMask(dialogkit::DialogTable& t, int browseCode, int field, const char* message,
                   const std::string* remembered);

// The mask of the named file. The open check reports a name it refuses in a
// box of its own (an empty one too, unless askWhenEmpty lets the open-file
// selector ask for the file); the result is then empty, as for a file that
// is no mask file. *used, when given, receives the name the loader ended
// with.
ByteArray LoadMaskFile(const std::string& name, std::string* used = nullptr,
                       bool askWhenEmpty = false);
