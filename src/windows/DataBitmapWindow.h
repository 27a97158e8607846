// The data window: the document window of everything that is shown as one
// 8-bit picture, 8-bit images, 256-colour pictures and 2D data of every
// kind. It keeps the data beside the display picture, so every command works
// on the data and the picture is always made from them. Its frame
// (DataBitmapFrame) enables the commands of its kind and runs them; its
// canvas (DataBitmapCanvas) shows values, coordinates and the mask pen.
//
// The kind (WindowKind) follows from which fields hold data; it decides the
// title prefix, the default extension, the save formats and the commands
// offered.
#pragma once

#include <string>

#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "windows/BitmapWindow.h"
#include "documents/DataCanvasModel.h"
#include "documents/DataCommands.h"
#include "documents/DataWindowKind.h"
#include "documents/DataWindowSaving.h"

class DataBitmapCanvas;
class DataBitmapFrame;

// The settings of a data window that a result window takes over from its
// source.
struct DataWindowSettings {
  // The display range: the data values shown from the bottom to the top of
  // the grey ramp.
  double displayLow = 0.0;
  double displayHigh = 0.0;
  int mapping = MappingLinear;
  // Frequency data are shown with their Nyquist frequencies.
  bool nyquist = true;
  MaskPen pen;
  // The 2D sub-scan of a step function (else the spiral sub-scan).
  bool subScan2D = true;
  // The zero-phase point last entered for unwrapping.
  int zeroPhaseX = 0;
  int zeroPhaseY = 0;
};

class DataBitmapWindow : public BitmapWindow {
 public:
  // An image window (image data and its display picture) and a 2D-data
  // window; both take their fields over and copy the palette. The name is
  // given to SetFileName unchanged (a folder makes a "Noname" there). A
  // window whose bitmap cannot be made is not OK and has no frame; the
  // caller deletes it.
  DataBitmapWindow(ByteField&& image, ByteField&& display, const char* name,
                   const Palette& palette);
  DataBitmapWindow(DoubleField&& data, ByteField&& display, const char* name,
                   const Palette& palette);
  ~DataBitmapWindow() override;

  WindowKind Kind() const;
  DoubleField& Data() { return data_; }
  const DoubleField& Data() const { return data_; }
  ByteField& ImageData() { return image_; }
  const ByteField& ImageData() const { return image_; }
  DataWindowSettings& Settings() { return settings_; }
  const DataWindowSettings& Settings() const { return settings_; }
  DataBitmapFrame* DataFrame() const;
  DataBitmapCanvas* DataCanvas() const;
  // The fields for the canvas's values.
  DataCanvasFields CanvasFields() const;
  // What the availability of its commands depends on.
  DataWindowState CommandState() const;

  // --- Naming and saving -------------------------------------------------------
  // The title prefix and the default extension of the window's kind, then
  // the name.
  void SetFileName(const char* name, bool replaceExtension) override;
  const char* GetFileWildcard() const override;
  // The extensions the writers of the window's kind take.
  std::vector<std::string> WriterExtensions() const override;
  // False for a window read from an XPM or GIF file.
  bool CanSave() const override;
  // Chooses the writer from the kind and the name's extension (one that the
  // kind writes: the save has refused any other) before any file is
  // touched, and asks for the number format of ASCII files.
  bool PrepareSave(const char* name) override;
  // Writes with the writer chosen for this name (the window takes the name
  // once the save has succeeded). 0 failed, 1 a raw file, 2 a tagged file
  // or a BMP.
  int WriteFile(FILE* file, const char* name) override;

  // --- The display picture -----------------------------------------------------
  // A new display picture of the window's image data (its display range
  // truncated) or of 2D data (the mapping given, the window's range and
  // Nyquist flag); empty when it cannot be made.
  ByteField DisplayOfImage(const ByteField& image) const;
  ByteField DisplayOfData(const DoubleField& data, int mapping) const;
  // The bits of the masked pixels of the display picture.
  ByteArray CurrentMask() const;
  // Writes the mask into a new picture of the same size as the window's
  // (an own mask when one is given, else the window's); a picture of
  // another size keeps no mask of the window's.
  void CarryMask(ByteField& picture, const ByteArray* ownMask) const;
  // Makes the display picture again from the image data (image windows) or
  // the data (2D data but frequency data) after the display range, the
  // mapping or the palette changed, keeping the mask. Only what is shown
  // changes: the saved flag stays as it was. False when the picture could
  // not be made (the old one stays).
  bool UpdateImageDisplay();
  bool UpdateDataDisplay();
  // A new picture size fits the frame to it anew.
  bool RebuildBitmap(bool refit) override;

  // --- Shared operations of the commands ----------------------------------------
  // The area a data operation applies to, with ordered corners: the whole
  // picture, unless the preference "Image/2D-Data: Enable Operations in
  // Selected Area" is on and a rectangle is drawn, when the user chooses.
  // False when the user cancelled.
  bool GetOperationArea(int* x1, int* y1, int* x2, int* y2);

  // The point of zero phase of the scans: the crosshair in crosshair mode
  // when one is placed, else the coordinates the user enters (starting from
  // the point given last). The point is remembered in the window's
  // settings. False on Cancel.
  bool GetZeroPhasePoint(int* x, int* y);
  // The start points of the scans: the zero-phase point in crosshair mode,
  // else the canvas's points (asked for when none are drawn). Empty on
  // Cancel.
  PointList GetScanStartPoints();
  // The points with one value each, shown to the user for editing
  // (coordinates within the picture); false on Cancel, both left alone.
  bool EditPointValues(PointList& points, DoubleArray& values);
  // The start points of an unwrapping of the wrapped phase (the window's
  // data, or a phase handed to the unwrap driver) with their start phases:
  // the scans' start points, edited with their phases by the user, then
  // moved by (dx, dy) into the wrapped phase (the margins when it is a
  // padded copy of the picture). A point whose phase, or whose value in the
  // wrapped phase, is not valid is refused with its number. Empty (and no
  // phases) on Cancel or refusal.
  PointList GetUnwrapStartPoints(const DoubleField& wrapped, DoubleArray& phases, int dx = 0,
                                 int dy = 0);

  // A Hooks window attached to this window (null when none).
  ChildWindow* HooksWindow() const { return hooksWindow_; }
  void SetHooksWindow(ChildWindow* window) { hooksWindow_ = window; }

 protected:
  BitmapFrame* NewFrame() override;
  BitmapCanvas* NewCanvas(BitmapFrame* frame) override;

 private:
  // Settings, frame, canvas and name of a window that is OK.
  void Init(const char* name);

  DoubleField data_;
  ByteField image_;
  DataWindowSettings settings_;
  ChildWindow* hooksWindow_ = nullptr;
  // The writer chosen for the save in progress and its number format.
  std::string plannedName_;
  SaveWriter plannedWriter_;
  std::string plannedFormat_;
};

// The two-window operations armed in a data window (null: not armed). The
// window's destructor disarms those that name it.
extern DataBitmapWindow* PendingSubtractSource;
extern DataBitmapWindow* PendingAddSource;
extern DataBitmapWindow* PendingMultiplySource;
extern DataBitmapWindow* PendingDivideSource;
extern DataBitmapWindow* PendingInsertSource;
extern DataBitmapWindow* PendingCopyMaskSource;
extern DataBitmapWindow* PendingCopyPaletteSource;
// The arming command of each, for its check mark.
struct PendingSource {
  DataBitmapWindow** source;
  int command;
};
extern const PendingSource kPendingSources[7];

// The last choice of the operation-area question, shared by its three
// titles (0 selected area, 1 whole picture).
extern int OperationAreaChoice;

// The preferences "Image: Create New Window" (kCmdPrefImageCreateNewWindow), "2D-Data: Create New
// Window" (kCmdPref2DDataCreateNewWindow) and "Image/2D-Data: Enable Operations in Selected Area"
// (kCmdPrefDataOperationsInSelectedArea).
bool PrefImageNewWindowChecked();
bool Pref2DDataNewWindowChecked();
bool PrefDataSelectedAreaChecked();
