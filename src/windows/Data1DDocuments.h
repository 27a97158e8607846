// 1D data coming into the program from the main frame: a 1D data file
// opened (the 1D branch of Open and of the recent files), and New 1D data
// of a chosen length.
#pragma once

class ChildWindow;
class wxWindow;

// Reads the 1D data file (command kCmdOpen1DData) and makes its window, not shown:
// general 1D data a line graph, the other kinds a projection window, named
// by the file. Null when the file could not be read: a file that cannot be
// opened has been reported by the checked open, a file whose contents are
// not 1D data is reported here ("Invalid 1D-Data File Encountered").
ChildWindow* OpenDataArrayDocument(const char* fileName);

// New 1D data (kCmdNew1DIntegralDataTomography tomographic projection,
// kCmdNew1DIntegralDataAbelTransform Abel integral data, kCmdNew1DAbelReconstruction Abel
// reconstruction): asks the number of points (the last accepted entry, "512" at first, is offered),
// makes that many zeros of the kind in a projection window named "Noname<N>" in the working folder,
// not shown. Null after Cancel or a refused number ("Invalid Number of Data Points Entered!").
ChildWindow* NewDataArrayDocument(wxWindow* parent, int id);

