// The two dialogs of the spectral-line (Hooks) evaluation: how many lines
// with how many support nodes are to be traced in an image, and which
// line-centre file, offsets and Sellmeier fit degrees a fit of 2D data uses.
// Both remember what they accepted for the next opening.
#pragma once

#include <string>

#include "forms/FormKit.h"

class wxWindow;

struct LineCenterRecord {
  int lines = 2;  // 1..5
  int nodes = 4;  // 4..10
};
extern LineCenterRecord LineCenterValues;

struct SellmeierInputRecord {
  std::string fileName;     // the line-centre file; set by OK and by a successful Browse
  int offsetX = 0;
  int offsetY = 0;
  int degree[3] = {1, 1, 1};  // fit of degree 1, 2, 3 on/off
  std::string browseFolder;   // of the last file chosen with Browse
};
extern SellmeierInputRecord SellmeierInputValues;

enum SpectralLineItem : int {
  LineCenterLines = 1,
  LineCenterNodes,
  SellmeierDegree1,
  SellmeierDegree2,
  SellmeierDegree3,
  SellmeierOffsetX,
  SellmeierOffsetY,
  SellmeierFile,
  SellmeierBrowse = 20,  // button code
};

constexpr int kMinSupportNodes = 4;
constexpr int kMaxSupportNodes = 10;

dialogkit::DialogTable LineCenterTable(LineCenterRecord& record);
dialogkit::DialogTable SellmeierInputTable(SellmeierInputRecord& record);

// 1 on OK with both numbers written, 0 on Cancel.
int DetermineLineCenterDialog(wxWindow* parent, int* lines, int* nodes);
// On OK the line-centre file name (the record's own text: read it before
// the next call), with the offsets and degreeFlags[1..3] written
// (degreeFlags[0] is not touched); null on Cancel.
const char* SellmeierInputDialog(wxWindow* parent, int* offsetX, int* offsetY, int* degreeFlags);
