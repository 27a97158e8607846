// A fixed number of file names, one row per file with its Browse button, and
// optionally a non-negative offset per file. The names and offsets live in
// the caller's arrays, which give the start values and receive the entries;
// the dialog itself keeps only the folder and the filter of its last Browse.
#pragma once

#include <string>

#include "data/OwnedTypes.h"
#include "forms/FormKit.h"

class wxWindow;

// The kinds of file a caller accepts (FileTypeCode kind bits).
enum SelectFilesKind : unsigned {
  SelectFiles1D = 0x80,
  // Every kind a file pool takes: images, 2D data, 1D data and tomographic input.
  SelectFilesPoolKinds = 0x1D0,
  // Images, graphic files and 2D data: the pictures of a slide show.
  SelectFilesSlideShow = 0x70,
};

enum SelectFilesItem : int {
  SelectFilesName = 100,     // + row
  SelectFilesOffset = 1000,  // + row
  SelectFilesBrowse = 33333, // + row: the button's code
};

// The label of row r (from 0): "Nr. %2d" with r + 1.
std::string SelectFilesRowLabel(int row);
// The filter of the Browse selector for a kind mask.
const char* SelectFilesWildcard(unsigned kindMask);

// The table of count rows over the caller's arrays (offsets null: no offset
// fields).
dialogkit::DialogTable SelectFilesTable(int count, NewString* names, unsigned kindMask,
                                        int* offsets);

// 1 for OK, 0 for Cancel, the close box, or a count below 1 (then no dialog
// is shown). OK checks the rows in order: each name must be an existing
// absolute file whose kind the mask accepts, each offset at least 0; the
// names and offsets of the rows checked are stored in the caller's arrays as
// OK goes, also when a later row is refused. A name chosen by Browse is
// stored at once.
int SelectFilesDialog(wxWindow* parent, int count, NewString* names, unsigned kindMask,
                      int* offsets);
