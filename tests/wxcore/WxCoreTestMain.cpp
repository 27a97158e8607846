// Entry point of the bitmap layer's tests while they run on their own: starts
// the GUI library without a main window, runs the tests and shuts it down.
// The program's GUI tests bring their own entry point; this file is then left
// out of the build.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "data/Numbers.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  InitFloatingPoint();
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 1;
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
