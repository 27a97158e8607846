/*
 * Holds the fields of a data window, 2D double data or a byte image, next to the display picture
 * of its BitmapWindow base. The window's kind is derived each time from which of these are
 * present. The kind then drives the title prefix, extension, wildcard, writers and command state.
 * Saving is split: PrepareSave picks the writer and asks for a number format, and WriteFile uses
 * that plan only for the same name. Display pictures are rebuilt from the fields with the window's
 * limits and carry the mask over. Global pointers record which window armed each two-window
 * command, and a window clears its own when destroyed.
 */
#include "windows/DataBitmapWindow.h"

#include <wx/utils.h>

#include <cmath>

#include "rules/ServiceRules.h"
#include "wxkit/Shell.h"
#include "wxkit/ValueDialogs.h"
#include "commands/CommandIds.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/DataBitmapFrame.h"
#include "windows/NumberFormatQuestion.h"

// Each pointer names the window where its two-window command was armed, or is null when nothing is
// armed.
DataBitmapWindow* PendingSubtractSource = nullptr;
DataBitmapWindow* PendingAddSource = nullptr;
DataBitmapWindow* PendingMultiplySource = nullptr;
DataBitmapWindow* PendingDivideSource = nullptr;
DataBitmapWindow* PendingInsertSource = nullptr;
DataBitmapWindow* PendingCopyMaskSource = nullptr;
DataBitmapWindow* PendingCopyPaletteSource = nullptr;

// Pairs each armed-window pointer with its command id. The canvas, frame and destructor walk all
// seven entries.
const PendingSource kPendingSources[7] = {
    {&PendingSubtractSource, kCmdEditSubtractImage2DData},
    {&PendingAddSource, kCmdData2DAdd2DData},
    {&PendingMultiplySource, kCmdData2DMultiplyBy2DData},
    {&PendingDivideSource, kCmdData2DDivideBy2DData},
    {&PendingInsertSource, kCmdEditInsertImagePicture2DData},
    {&PendingCopyMaskSource, kCmdMaskCopyMask},
    {&PendingCopyPaletteSource, kCmdViewCopyPalette},
};

// The last area choice is kept across calls and offered again. 0 is the selected area; any other
// value leaves the whole picture.
int OperationAreaChoice = 0;

// The preferences are read from the check marks of their menu items at each call.
bool PrefImageNewWindowChecked() { return IsMenuItemChecked(kCmdPrefImageCreateNewWindow); }
bool Pref2DDataNewWindowChecked() { return IsMenuItemChecked(kCmdPref2DDataCreateNewWindow); }
bool PrefDataSelectedAreaChecked() {
  return IsMenuItemChecked(kCmdPrefDataOperationsInSelectedArea);
}

namespace {

// Display limits of an image are whole grey values.
unsigned char GreyLimit(double value) {
  // The negated test also sends NaN to 0. For example, 12.7 gives 12, -3 gives 0 and 300 gives
  // 255.
  if (!(value > 0.0)) return 0;
  if (value >= 255.0) return 255;
  return static_cast<unsigned char>(std::trunc(value));
}

}  // namespace

// Init runs only when the base accepted the display picture. A window that is not OK stays unnamed
// and without a view.
DataBitmapWindow::DataBitmapWindow(ByteField&& image, ByteField&& display, const char* name,
                                   const Palette& palette)
    : BitmapWindow(std::move(display), palette), image_(std::move(image)) {
  if (IsOk()) Init(name);
}

DataBitmapWindow::DataBitmapWindow(DoubleField&& data, ByteField&& display, const char* name,
                                   const Palette& palette)
    : BitmapWindow(std::move(display), palette), data_(std::move(data)) {
  if (IsOk()) Init(name);
}

DataBitmapWindow::~DataBitmapWindow() {
  // A destroyed window leaves no armed pointer to itself behind.
  for (const PendingSource& pending : kPendingSources)
    if (*pending.source == this) *pending.source = nullptr;
}

void DataBitmapWindow::Init(const char* name) {
  // The settings are reset first, so nothing set earlier survives. Only the limits and the mapping
  // come from the kind and the data.
  const DisplaySettings display = InitialDisplaySettings(Kind(), data_);
  settings_ = DataWindowSettings();
  settings_.displayLow = display.low;
  settings_.displayHigh = display.high;
  settings_.mapping = display.mapping;
  CreateView();
  SetFileName(name, false);
}

BitmapFrame* DataBitmapWindow::NewFrame() { return new DataBitmapFrame(this); }

BitmapCanvas* DataBitmapWindow::NewCanvas(BitmapFrame* frame) {
  return new DataBitmapCanvas(static_cast<DataBitmapFrame*>(frame), this);
}

WindowKind DataBitmapWindow::Kind() const {
  // Computed on every call, so replacing or emptying a field changes the kind, and everything
  // derived from it, at once.
  return WindowKindOf(data_.IsOk(), data_.Kind(), image_.IsOk(), DisplayPicture().IsOk());
}

DataBitmapFrame* DataBitmapWindow::DataFrame() const {
  return static_cast<DataBitmapFrame*>(PictureFrame());
}

DataBitmapCanvas* DataBitmapWindow::DataCanvas() const {
  return static_cast<DataBitmapCanvas*>(Canvas());
}

DataCanvasFields DataBitmapWindow::CanvasFields() const {
  // The fields are handed over by pointer and stay valid only while this window lives.
  return DataCanvasFields{Kind(), &data_, &image_, &DisplayPicture()};
}

DataWindowState DataBitmapWindow::CommandState() const {
  DataWindowState state;
  state.kind = Kind();
  state.hooksOpen = hooksWindow_ != nullptr;
  state.width = Width();
  state.height = Height();
  state.mapping = settings_.mapping;
  state.canSave = CanSave();
  return state;
}

// --- Naming and saving -------------------------------------------------------------

void DataBitmapWindow::SetFileName(const char* name, bool replaceExtension) {
  // The prefix and extension are set from the current kind before the base names the window.
  // Calling this again after a change of kind therefore retitles the window.
  const WindowKind kind = Kind();
  SetTitlePrefix(KindTitlePrefix(kind));
  SetDefaultExtension(KindDefaultExtension(kind));
  ChildWindow::SetFileName(name, replaceExtension);
}

const char* DataBitmapWindow::GetFileWildcard() const {
  return DataWindowFileWildcard(Kind(), data_, image_);
}

std::vector<std::string> DataBitmapWindow::WriterExtensions() const {
  return SaveWriterExtensions(Kind());
}

bool DataBitmapWindow::CanSave() const { return CanSaveDataWindowName(FileName()); }

bool DataBitmapWindow::PrepareSave(const char* name) {
  plannedName_.clear();
  // The save has refused a name that no writer of the kind takes.
  const SaveWriter writer = ChooseSaveWriter(Kind(), name);
  std::string format;
  if (writer.asksNumberFormat) {
    // Integer formats belong to the image field, all others to the double data.
    const bool integers = FormatIsForIntegers(writer.format);
    const char* current = integers ? image_.GetFormat() : data_.GetFormat();
    format = AskNumberFormat(DialogParent(), NumberFormatQuestionTitle(writer.format), current,
                             integers)
                 .CStr();
    // The format travels with the field: the default of the next save and
    // the format of the file's header.
    if (integers)
      image_.SetFormat(format.c_str());
    else
      data_.SetFormat(format.c_str());
  }
  // The plan holds for this name only; WriteFile checks it.
  plannedName_ = name;
  plannedWriter_ = writer;
  plannedFormat_ = format;
  return true;
}

int DataBitmapWindow::WriteFile(FILE* file, const char* name) {
  // A write that was not prepared for this name is planned now, with the
  // fields' own number formats.
  if (plannedName_ != (name ? name : "")) {
    plannedWriter_ = ChooseSaveWriter(Kind(), name);
    plannedFormat_ =
        FormatIsForIntegers(plannedWriter_.format) ? image_.GetFormat() : data_.GetFormat();
  }
  // The plan is cleared so it is used for one write only.
  plannedName_.clear();
  // A kind with no writer writes nothing and returns 0.
  if (plannedWriter_.format == SaveFormat::None) return 0;
  wxBusyCursor busy;
  // Gives the writer's result value on success and 0 on failure.
  return WriteDataWindowFile(file, plannedWriter_, data_, image_, DisplayPicture(),
                             DisplayPalette(), plannedFormat_.c_str(), AsciiDelimiter,
                             InvalidSubstitutionText.c_str())
             ? plannedWriter_.result
             : 0;
}

// --- The display picture -------------------------------------------------------------

ByteField DataBitmapWindow::DisplayOfImage(const ByteField& image) const {
  return image.ToDisplayImage(GreyLimit(settings_.displayLow), GreyLimit(settings_.displayHigh));
}

ByteField DataBitmapWindow::DisplayOfData(const DoubleField& data, int mapping) const {
  // Data without a valid value leave the window a range that is not a
  // number; it is never handed to a conversion: the data's own range
  // stands in (all invalid while they have no valid value).
  double low = settings_.displayLow;
  double high = settings_.displayHigh;
  if (!IsValidValue(low) || !IsValidValue(high)) {
    low = NegativeInfinity;
    high = PositiveInfinity;
  }
  // With the Nyquist setting on, 1 is passed, otherwise -1.
  return data.MakeDisplayImage(mapping, low, high, settings_.nyquist ? 1 : -1);
}

ByteArray DataBitmapWindow::CurrentMask() const {
  // The mask is the set of display pixels holding DisplayMasked.
  return DisplayPicture().ExtractMask(DisplayMasked, DisplayMasked, true);
}

void DataBitmapWindow::CarryMask(ByteField& picture, const ByteArray* ownMask) const {
  if (!picture.IsOk()) return;
  // A given mask wins. Otherwise the current mask is carried only to a picture of the same size,
  // so a resized result shows no mask.
  if (ownMask && ownMask->IsOk()) {
    picture.ApplyMask(*ownMask, DisplayMasked);
    return;
  }
  if (picture.Width() != DisplayPicture().Width() || picture.Height() != DisplayPicture().Height())
    return;
  picture.ApplyMask(CurrentMask(), DisplayMasked);
}

bool DataBitmapWindow::UpdateImageDisplay() {
  // Only image windows are redrawn from their image field. The data version below serves the
  // non-frequency 2D kinds only.
  if (Kind() != WindowKind::Image) return false;
  ByteField fresh = DisplayOfImage(image_);
  if (!fresh.IsOk()) return false;
  CarryMask(fresh, nullptr);
  DisplayPicture() = std::move(fresh);
  return RebuildBitmap(false);
}

bool DataBitmapWindow::UpdateDataDisplay() {
  if (!IsNonFrequencyData2DKind(Kind())) return false;
  ByteField fresh = DisplayOfData(data_, settings_.mapping);
  if (!fresh.IsOk()) return false;
  CarryMask(fresh, nullptr);
  DisplayPicture() = std::move(fresh);
  return RebuildBitmap(false);
}

bool DataBitmapWindow::RebuildBitmap(bool refit) {
  // Another picture size: the frame is fitted to it from scratch.
  if (refit) ClearKeepSettings();
  return BitmapWindow::RebuildBitmap(refit);
}

// --- Shared operations -----------------------------------------------------------------

bool DataBitmapWindow::GetOperationArea(int* x1, int* y1, int* x2, int* y2) {
  *x1 = 0;
  *y1 = 0;
  *x2 = Width() - 1;
  *y2 = Height() - 1;
  // The -1 corners remain when there is no canvas or no selection. Any negative corner means the
  // whole picture is used without asking.
  int r[4] = {-1, -1, -1, -1};
  if (Canvas()) Canvas()->Selection().GetSelectedRectangle(&r[0], &r[1], &r[2], &r[3]);
  if (!PrefDataSelectedAreaChecked() || r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0) return true;
  const WindowKind kind = Kind();
  const char* title = "Picture Operation";
  const char* choices[2] = {"Apply Picture Operation to SELECTED Area Only",
                            "Apply Picture Operation to WHOLE Picture"};
  // Only the wording changes with the kind; the choices and their order stay the same.
  if (IsData2DKind(kind)) {
    title = "2D Data Operation";
    choices[0] = "Apply 2D-Data Operation to SELECTED Area Only";
    choices[1] = "Apply 2D-Data Operation to WHOLE 2D-Data";
  } else if (kind == WindowKind::Image) {
    title = "Image Operation";
    choices[0] = "Apply Image Operation to SELECTED Area Only";
    choices[1] = "Apply Image Operation to WHOLE Image";
  }
  // A negative return is Cancel, and false tells the caller not to run the operation.
  if (ThisGetRadioChoice(DataFrame(), title, "Mode", 2, choices, &OperationAreaChoice, 1,
                         kValueDialogWithCancel) < 0)
    return false;
  if (OperationAreaChoice == 0) {
    *x1 = r[0];
    *y1 = r[1];
    *x2 = r[2];
    *y2 = r[3];
  }
  return true;
}
