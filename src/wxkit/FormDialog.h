// The display of the dialogs declared on the form kit: a form shown as a
// modal ThisDialogBox (forms/FormSeam.h). Each item's window is
// named after its label ("#<id>" for an item without one; a text's label
// window "label:<label>"), so that tests find items as a user does; the
// cells of a grid are "#<id>:<row>:<column>", its row labels
// "label:#<id>:<row>" and its column headers "header:#<id>:<column>".
#pragma once

#include <string>

namespace dialogkit {

struct Item;

// The name of the window of an item.
std::string ItemWindowName(const Item& item);

}  // namespace dialogkit
