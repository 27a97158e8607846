// The exchange of data with the plotting program Gnuplot: the two de-zoom
// factors by which the data are thinned out, and the path of the script.
// The dialog remembers what it accepted.
#pragma once

#include <string>

#include "forms/FormKit.h"

class wxWindow;

struct GnuplotDataExchangeRecord {
  double dezoomX = 10.0;
  double dezoomY = 10.0;
  std::string scriptPath;
};
extern GnuplotDataExchangeRecord GPD;

enum GnuplotDataExchangeItem : int {
  GnuplotDezoomX = 1,
  GnuplotDezoomY,
  GnuplotScriptPath,
  GnuplotBrowse = 55555,  // the button's code
};

dialogkit::DialogTable GnuplotDataExchangeTable(GnuplotDataExchangeRecord& record);

// 1 on OK with the factors and the script path handed to the pointers that
// are given, 0 on Cancel with nothing written. OK refuses a factor that is
// not a number above 0 and leaves the dialog open.
int GnuplotDataExchangeDialog(wxWindow* parent, double* dezoomX, double* dezoomY,
                              std::string* scriptPath);
