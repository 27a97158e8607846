// The entry point of the GUI tests: starts the wx library with the program's
// application object (without running its start-up; the tests do that) and
// turns library assertions into test failures.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "app/App.h"
#include "app/GuiTestSupport.h"

wxIMPLEMENT_APP_NO_MAIN(ThisApp);

namespace {
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  ADD_FAILURE() << "wx assertion at " << file.utf8_str() << ":" << line << " in "
                << func.utf8_str() << ": " << cond.utf8_str() << " " << msg.utf8_str();
}
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv)) return 2;
  wxSetAssertHandler(FailOnAssert);
  guitest::FailUnansweredModals();
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
