// The top menus of the main frame's menu bar that open and close, for the
// tests that type the menus' keys.
#pragma once

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <cctype>
#include <string>
#include <vector>

#include "wxkit/Shell.h"

namespace guitest {

// The top menus of the main frame's bar opened and closed, in order.
class MenuWatch {
 public:
  MenuWatch() : main_(MainFrameOrNull()) {
    main_->Bind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, this);
    main_->Bind(wxEVT_MENU_CLOSE, &MenuWatch::OnClose, this);
  }
  ~MenuWatch() {
    if (!main_) return;
    main_->Unbind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, this);
    main_->Unbind(wxEVT_MENU_CLOSE, &MenuWatch::OnClose, this);
  }
  MenuWatch(const MenuWatch&) = delete;
  MenuWatch& operator=(const MenuWatch&) = delete;

  // The label of the top menu (with its mnemonic) that is open, "" when none.
  std::string Open() const { return open_; }
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  std::string TopLabel(const wxMenu* menu) const {
    wxMenuBar* bar = main_->GetMenuBar();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
      if (bar->GetMenu(i) == menu) return std::string(bar->GetMenuLabel(i).utf8_str());
    return std::string();
  }
  void OnOpen(wxMenuEvent& event) {
    const std::string label = TopLabel(event.GetMenu());
    if (!label.empty()) {
      open_ = label;
      opened_.push_back(label);
    }
    event.Skip();
  }
  void OnClose(wxMenuEvent& event) {
    if (TopLabel(event.GetMenu()) == open_) open_.clear();
    event.Skip();
  }

  wxWeakRef<wxFrame> main_;
  std::string open_;
  std::vector<std::string> opened_;
};

// The mnemonic of a menu label, upper case.
inline char Mnemonic(const std::string& label) {
  const std::size_t at = label.find('&');
  return at == std::string::npos ? '\0' : static_cast<char>(std::toupper(label[at + 1]));
}

}  // namespace guitest
