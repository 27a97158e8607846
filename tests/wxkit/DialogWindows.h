// What the GUI tests of the dialogs share beyond guitest's helpers: with
// PHAX_DIALOG_SHOTS set to a folder, a capture of the screen (ImageMagick's
// import) while a dialog is shown, and the answer of the point-coordinates
// dialog.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GuiTestSupport.h"

namespace dialogwindows {

using guitest::DialogDriver;

// Captures the screen while the dialog is shown, when asked to.
inline void Screenshot(const std::string& name) { guitest::Screenshot(name, "PHAX_DIALOG_SHOTS"); }

// Answers the point-coordinates dialog: checks that it offers the line of
// valid corners given, types x1, y1, x2, y2 and presses OK.
inline std::function<void(DialogDriver&)> AnswerTwoPoints(const std::string& offered,
                                                          std::vector<std::string> typed) {
  return [offered, typed](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Point Coordinates");
    EXPECT_NE(d.Dialog().FindWindow(wxString::FromUTF8(offered.c_str())), nullptr)
        << "no line \"" << offered << "\"";
    for (std::size_t i = 0; i < 4 && i < typed.size(); ++i)
      d.SetText(static_cast<int>(i), typed[i]);
    d.Press(DialogOk);
  };
}

}  // namespace dialogwindows
