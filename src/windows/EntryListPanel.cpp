/*
 * Builds the list windows' panel: a summary text above an extended-selection list box in one
 * vertical sizer, with room for extra rows below. Clicks and double clicks both go to the derived
 * panel's OnEntries.
 */
#include "windows/EntryListPanel.h"

#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "wxkit/SharedObjects.h"
#include "wxkit/WxText.h"

EntryListPanel::EntryListPanel(wxWindow* frame) : wxPanel(frame, wxID_ANY) {
  if (LabelFont) SetFont(*LabelFont);
  summary_ = new wxStaticText(this, wxID_ANY, " ");
  listBox_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           wxLB_EXTENDED, wxDefaultValidator, "listBox");
  if (TextFont) listBox_->SetFont(*TextFont);
  column_ = new wxBoxSizer(wxVERTICAL);
  column_->Add(summary_, 0, wxEXPAND | wxRIGHT, 4);
  column_->Add(listBox_, 1, wxEXPAND | wxRIGHT | wxBOTTOM, 4);
  SetSizer(column_);
  // One handler serves both events and only passes on whether the event was a double click.
  auto onList = [this](wxCommandEvent& event) {
    OnEntries(event.GetEventType() == wxEVT_LISTBOX_DCLICK);
  };
  listBox_->Bind(wxEVT_LISTBOX, onList);
  listBox_->Bind(wxEVT_LISTBOX_DCLICK, onList);
}

void EntryListPanel::AddRowBelow(wxSizer* row) {
  column_->Add(row, 0, wxEXPAND | wxRIGHT | wxBOTTOM, 4);
}

// Selections at or above count are dropped, and the rest are sorted. For example, selections {5,
// 1, 3} with a count of 4 give {1, 3}.
std::vector<int> EntryListPanel::Marked(int count) const {
  wxArrayInt items;
  listBox_->GetSelections(items);
  std::vector<int> marked;
  for (int item : items)
    if (item < count) marked.push_back(item);
  std::sort(marked.begin(), marked.end());
  return marked;
}

void EntryListPanel::Fill(const std::vector<std::string>& names) {
  listBox_->Clear();
  wxArrayString items;
  for (const std::string& name : names) items.Add(ToWx(name.c_str()));
  // The list is cleared first, so empty names leave an empty list, and Append is skipped then.
  if (!items.empty()) listBox_->Append(items);
}

// A new sizer holding only this panel becomes the parent's sizer. The client size is set before
// Layout so the panel stretches to width x height.
void EntryListPanel::FillFrame(int width, int height) {
  wxWindow* frame = GetParent();
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(this, 1, wxEXPAND);
  frame->SetSizer(sizer);
  frame->SetClientSize(width, height);
  frame->Layout();
}
