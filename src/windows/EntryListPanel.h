// The panel of the list windows (file pool, tomographic input): a summary
// line above a list box of entry names with extended selection, and
// optionally a row below the list. A derived panel hears of every list
// event (a click or a double click).
#pragma once

#include <wx/panel.h>

#include <string>
#include <vector>

class wxListBox;
class wxSizer;
class wxStaticText;

class EntryListPanel : public wxPanel {
 public:
  explicit EntryListPanel(wxWindow* frame);

  wxListBox* List() const { return listBox_; }
  wxStaticText* Summary() const { return summary_; }
  // The marked entries below count, ascending.
  std::vector<int> Marked(int count) const;
  // The list shows the names.
  void Fill(const std::vector<std::string>& names);
  // The panel fills its frame, whose client size becomes width x height.
  void FillFrame(int width, int height);

 protected:
  // Adds a row below the list.
  void AddRowBelow(wxSizer* row);
  // A click (doubleClick false) or a double click in the list.
  virtual void OnEntries(bool doubleClick) = 0;

 private:
  wxStaticText* summary_ = nullptr;
  wxListBox* listBox_ = nullptr;
  wxSizer* column_ = nullptr;
};
