// The windows of a shown dialog as a test finds and works them: items by
// their window names (FormDialog.h), clicks and selections as the user
// makes them (the window changes, then its event comes), and, with
// PHAX_DIALOG_SHOTS set to a folder, a capture of the screen (ImageMagick's
// import) while the dialog is shown.
#pragma once

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/GuiTestSupport.h"

namespace dialogwindows {

using guitest::DialogDriver;

template <class T>
inline T* Named(const DialogDriver& d, const std::string& name) {
  wxWindow* window = d.Dialog().FindWindow(wxString::FromUTF8(name.c_str()));
  T* item = dynamic_cast<T*>(window);
  EXPECT_NE(item, nullptr) << "no window \"" << name << "\"";
  return item;
}

inline std::string Text(const DialogDriver& d, const std::string& name) {
  wxTextCtrl* field = Named<wxTextCtrl>(d, name);
  return field ? std::string(field->GetValue().utf8_str()) : std::string();
}

inline void Type(const DialogDriver& d, const std::string& name, const std::string& text) {
  if (wxTextCtrl* field = Named<wxTextCtrl>(d, name))
    field->SetValue(wxString::FromUTF8(text.c_str()));
}

inline void Click(wxCheckBox* box, bool on) {
  ASSERT_NE(box, nullptr);
  box->SetValue(on);
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(on);
  box->ProcessWindowEvent(event);
}

inline void Select(wxRadioBox* box, int n) {
  ASSERT_NE(box, nullptr);
  box->SetSelection(n);
  wxCommandEvent event(wxEVT_RADIOBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(n);
  box->ProcessWindowEvent(event);
}

inline void Select(wxChoice* list, int n) {
  ASSERT_NE(list, nullptr);
  list->SetSelection(n);
  wxCommandEvent event(wxEVT_CHOICE, list->GetId());
  event.SetEventObject(list);
  event.SetInt(n);
  list->ProcessWindowEvent(event);
}

inline void Enter(wxTextCtrl* field) {
  ASSERT_NE(field, nullptr);
  wxCommandEvent event(wxEVT_TEXT_ENTER, field->GetId());
  event.SetEventObject(field);
  field->ProcessWindowEvent(event);
}

// Captures the screen while the dialog is shown, when asked to.
inline void Screenshot(const std::string& name) {
  const char* folder = std::getenv("PHAX_DIALOG_SHOTS");
  if (!folder || !*folder) return;
  guitest::Pump(400);
  const std::string command = "import -window root '" + std::string(folder) + "/" + name + ".png'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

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
