// The Hooks window: one line-centre set for an image window. Each spectral
// line is a smooth curve through its support nodes, drawn over the picture
// of the image window; the nodes are dragged there with the mouse or typed
// into the panel, with the wavelengths (and, for a single line, the
// dispersion), and the set is saved as a ".hlc" file. The window is a
// dependant of its image window and closes with it.
#pragma once

#include <wx/panel.h>

#include <vector>

#include "data/ByteField.h"
#include "data/Curves.h"
#include "recon/Hooks.h"
#include "windows/ChildFrame.h"
#include "documents/ChildWindow.h"
#include "documents/HooksEditing.h"

class DataBitmapCanvas;
class DataBitmapWindow;
class HooksFrame;
class HooksPanel;
class wxButton;
class wxDC;
class wxMouseEvent;
class wxTextCtrl;

// The client data of the panel's buttons.
enum HooksButton : int { HooksButtonNone = 1, HooksButtonClose = 4, HooksButtonSave = 222,
                         HooksButtonShow = 555 };

class HooksWindow : public ChildWindow {
 public:
  // A new set of straight lines (1..5 lines of 4..10 nodes; otherwise the
  // window is not OK, has no frame, and the protocol says why).
  HooksWindow(DataBitmapWindow* dataWindow, int lines, int nodes);
  // A set read from a file (not OK for an invalid set); a set of another
  // size than the image is told and adapted, its nodes stay.
  HooksWindow(DataBitmapWindow* dataWindow, const Hooks& hooks, const char* fileName);
  // Gives the image window back its picture without lines (not while the
  // program exits).
  ~HooksWindow() override;

  void SetFileName(const char* name, bool replaceExtension) override;
  const char* GetFileWildcard() const override;
  // The panel into the set, then the ".hlc" file: 1 written, 0 failed.
  int WriteFile(FILE* file, const char* name) override;

  // The panel's values into the set (always succeeds).
  void ReadPanel();
  // The set into the panel; false for a set that is not valid.
  bool FillPanel();
  // The image window's picture again from the copy taken at the opening,
  // and the lines of the panel's values over it.
  void ShowLines();
  // Every mouse event of the image window's canvas while this window is
  // attached to it.
  void OnMouseEvent(wxMouseEvent& event, DataBitmapCanvas& canvas);
  // Draws the lines (samples and node squares) over the picture.
  void DrawLines(wxDC& dc) const;

  const Hooks& Set() const { return editor_.Set(); }
  const HooksEditor& Editor() const { return editor_; }
  DataBitmapWindow* DataWindow() const { return dataWindow_; }
  HooksPanel* Panel() const { return panel_; }
  HooksFrame* HooksFrameWindow() const { return frame_; }
  // The sampled curve of a line (no samples when it cannot be sampled).
  const SplinePoints& Samples(int line) const { return samples_[line]; }

 protected:
  void ParentGone() override;

 private:
  void Init();
  void FitFrame();
  void Resample(int line);
  // The picture area a line covers with its node squares.
  void RefreshLine(int line);
  void WriteNodeFields(int line);

  HooksPanel* panel_ = nullptr;
  HooksFrame* frame_ = nullptr;
  DataBitmapWindow* dataWindow_;
  HooksEditor editor_;
  ByteField savedPicture_;
  std::vector<SplinePoints> samples_;
};

class HooksFrame : public ChildFrame {
 public:
  explicit HooksFrame(HooksWindow* owner);
  // Nothing without an image window; Refresh sets the menus again.
  void OnMenuCommand(int id) override;
  bool HandlesCommand(int id) const override;
  void OnActivate(bool active) override;
  HooksWindow* Window() const { return static_cast<HooksWindow*>(Owner()); }
};

class HooksPanel : public wxPanel {
 public:
  HooksPanel(HooksFrame* parent, HooksWindow* owner, int lines, int nodes);

  // What a button press does, by its client data.
  void Press(int code);

  int Lines() const { return lines_; }
  int Nodes() const { return nodes_; }
  // Null when the set has more than one line.
  wxTextCtrl* DispersionField() const { return dispersion_; }
  wxTextCtrl* WavelengthField(int line) const { return wavelength_[line]; }
  wxTextCtrl* XField(int line, int node) const { return x_[line][node]; }
  wxTextCtrl* YField(int line, int node) const { return y_[line][node]; }
  wxButton* Button(int code) const;

 private:
  wxTextCtrl* NewField(int x, int y, int width);
  void OnText(wxCommandEvent& event);
  void OnEnter(wxCommandEvent& event);

  HooksWindow* owner_;
  int lines_;
  int nodes_;
  wxTextCtrl* dispersion_ = nullptr;
  wxTextCtrl* wavelength_[kMaxHooksLines] = {};
  wxTextCtrl* x_[kMaxHooksLines][kMaxCurveNodes] = {};
  wxTextCtrl* y_[kMaxHooksLines][kMaxCurveNodes] = {};
  wxButton* buttons_[3] = {};
  int codes_[3] = {HooksButtonClose, HooksButtonSave, HooksButtonShow};
};
