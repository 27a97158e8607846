/*
 * Shows one radio box on the form kit and returns the accepted choice. It works on copies, so
 * Cancel leaves the caller's selection untouched.
 */
#include "forms/RadioChoiceDialog.h"

#include <memory>

#include "forms/FormSeam.h"

using namespace dialogkit;

DialogTable RadioChoiceTable(const std::string& title, const std::string& label,
                             const std::vector<std::string>& choices, int* selection) {
  DialogTable t;
  t.title = title;
  const int n = static_cast<int>(choices.size());
  // The box works on its own copy, so that Cancel leaves the caller's
  // selection as it was.
  auto shown = std::make_shared<int>(selection && *selection >= 0 && *selection < n ? *selection
                                                                                      : 0);
  // shown is shared so the int outlives this function: the radio item gets only its address, while
  // the onAccept lambda holds a share of it.
  t.items.push_back(RadioItem(RadioChoiceBox, label, choices).Keeps(shown.get()));
  t.onAccept = [shown, selection](Form&, const Values&) { Hand(selection, *shown); };
  return t;
}

int RadioChoiceDialog(wxWindow* parent, const char* title, const char* label,
                      const std::vector<std::string>& choices, int* selection) {
  if (choices.empty()) return -1;
  // A null selection starts from the first choice, and the table also falls back to 0 for an
  // out-of-range index.
  int chosen = selection ? *selection : 0;
  if (!ShowDialog(parent, RadioChoiceTable(title ? title : "", label ? label : "", choices,
                                           &chosen)))
    return -1;
  Hand(selection, chosen);
  return chosen;
}
