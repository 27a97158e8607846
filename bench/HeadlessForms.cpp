// The dialogs' seam for the benchmarks, which link the file pool's batch
// code with the list commands: no benchmark shows a dialog, and a form that
// were shown would be cancelled.
#include "forms/FormSeam.h"

namespace dialogkit {

bool RunForm(Form&) { return false; }
std::string WindowTitle(wxWindow*) { return std::string(); }
std::string DocumentNameOf(wxWindow*) { return std::string(); }
std::optional<std::string> AskTextFromUser(wxWindow*, const std::string&, const std::string&,
                                           const std::string&, bool) {
  return std::nullopt;
}

}  // namespace dialogkit
