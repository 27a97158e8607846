// The main frame's menu bar on a narrow display.
#pragma once

class wxMenuBar;

// GTK's menu bar neither wraps nor scrolls its menus: labels wider than the
// display would make the main frame wider than the display and cut its
// last menus off. Where the bar's menus with the theme's padding need more
// than width pixels, the padding beside each label is narrowed as far as
// needed to fit, but never below 3 pixels, which keep neighbouring labels
// apart (a display too narrow even then still cuts the last menus); a bar
// that fits stays as the theme draws it.
void FitMenuBarToWidth(wxMenuBar& bar, int width);
