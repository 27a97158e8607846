#include "windows/DataBitmapFrame.h"

#include <vector>

#include "commands/MenuModel.h"
#include "wxkit/Shell.h"
#include "data/Services.h"
#include "windows/CommandOutcome.h"
#include "windows/DataBitmapWindow.h"
#include "windows/DataCommandFamilies.h"
#include "windows/DataBitmapCanvas.h"
#include "windows/HooksWindow.h"
#include "windows/ZoomWindow.h"
#include "documents/DataCommands.h"
#include "documents/ResultTail.h"

DataBitmapFrame::DataBitmapFrame(DataBitmapWindow* owner) : BitmapFrame(owner) {}

DataBitmapWindow* DataBitmapFrame::DataOwner() const {
  return static_cast<DataBitmapWindow*>(Owner());
}

void DataBitmapFrame::OnActivate(bool active) {
  BitmapFrame::OnActivate(active);
  DataBitmapWindow* window = DataOwner();
  MenuSwitch* bar = ShellMenuBar();
  if (!active || !window || !bar) return;
  DataWindowChecks checks;
  checks.squarePen = window->Settings().pen.square;
  checks.subScan2D = window->Settings().subScan2D;
  for (const PendingSource& pending : kPendingSources)
    if (*pending.source == window) checks.armed.push_back(pending.command);
  for (const auto& [id, checked] : DataCheckStates(checks)) bar->Check(id, checked);
  for (const auto& [id, enabled] : DataCommandStates(window->CommandState()))
    bar->Enable(id, enabled);
}

void DataBitmapFrame::RefreshMenus() {
  if (ActiveChildFrame() == this) OnActivate(true);
}

void DataBitmapFrame::OnMenuCommand(int id) {
  DataBitmapWindow* window = DataOwner();
  if (!window) return;
  const CommandEntry* command = FindDataCommand(id);
  // A command that does not fit the window does nothing, as its greyed
  // item says.
  if (command && !IsDataCommandAvailable(*command, window->CommandState())) return;
  if (!command || command->data == DataCommandFamily::PictureWindow ||
      command->data == DataCommandFamily::Document) {
    BitmapFrame::OnMenuCommand(id);
    return;
  }
  CommandOutcome outcome(*window);
  RunFamilyCommand(*command, outcome);
  RunResultTail(outcome);
}

bool DataBitmapFrame::HandlesCommand(int id) const {
  const CommandEntry* command = FindDataCommand(id);
  if (!command || command->data == DataCommandFamily::PictureWindow ||
      command->data == DataCommandFamily::Document)
    return BitmapFrame::HandlesCommand(id);
  return FindFamilyCommand(command->data, id) != nullptr;
}

// --- The result tail -------------------------------------------------------------------

namespace {

OutcomeSummary Summarize(const CommandOutcome& o) {
  OutcomeSummary summary;
  summary.success = o.success;
  summary.data = o.data.IsOk();
  summary.image = o.image.IsOk();
  summary.display = o.display.IsOk();
  summary.named = !o.resultName.IsEmptyText();
  summary.imageNewWindow = o.imageNewWindow;
  summary.dataNewWindow = o.dataNewWindow;
  summary.aborted = o.Aborted();
  return summary;
}

// The display picture of a single result (R8, R9) with its mask.
ByteField SingleResultDisplay(CommandOutcome& o, ResultRule rule) {
  ByteField display = rule == ResultRule::R8 ? o.window.DisplayOfImage(o.image)
                                             : o.window.DisplayOfData(o.data, o.mapping);
  o.window.CarryMask(display, o.mask.IsOk() ? &o.mask : nullptr);
  return display;
}

void PutInPlace(CommandOutcome& o, const ResultAction& action) {
  DataBitmapWindow& window = o.window;
  if (action.rule == ResultRule::R7) {
    window.CarryMask(o.display, o.mask.IsOk() ? &o.mask : nullptr);
    window.DisplayPicture() = std::move(o.display);
    window.RebuildBitmap(false);
    window.DataFrame()->RefreshMenus();
    return;
  }
  ByteField display = SingleResultDisplay(o, action.rule);
  if (!display.IsOk()) {
    // The window keeps (or gets back) its own field.
    if (o.LentData() || o.LentImage()) {
      ProtocolPrintf("\n The display picture of the result could not be made");
      window.SetSaved(false);
    }
    return;
  }
  const WindowKind before = window.Kind();
  if (action.rule == ResultRule::R8)
    window.ImageData() = std::move(o.image);
  else
    window.Data() = std::move(o.data);
  window.DisplayPicture() = std::move(display);
  window.DisplayPalette() = o.palette;
  window.RebuildBitmap(o.refit);
  window.SetSaved(false);
  // A result of another kind: title prefix and extension follow it.
  if (window.Kind() != before) {
    const NewString name = NewString::Copy(window.FileName());
    window.SetFileName(name.CStr(), false);
  }
  window.DataFrame()->RefreshMenus();
}

// The result window of R1 to R6 and of R8 and R9 with their preference on.
DataBitmapWindow* MakeResultWindow(CommandOutcome& o, const ResultAction& action) {
  DataBitmapWindow& source = o.window;
  // A new window never takes the source's own field away.
  if (o.LentData()) source.Data() = o.data.Copy();
  if (o.LentImage()) source.ImageData() = o.image.Copy();
  ResultName name =
      ResultWindowName(action.naming, source.FileName(), o.resultName.CStr(), o.namePart);
  const char* constructorName = name.replaceExtension ? nullptr : name.name.CStr();
  // The display picture: the one given (R1, R2, R5, R6), the image given as
  // the picture of the data (R3, R4), or one made from a single result.
  ByteField display;
  switch (action.rule) {
    case ResultRule::R3:
    case ResultRule::R4:
      display = std::move(o.image);
      break;
    case ResultRule::R8:
    case ResultRule::R9:
      display = SingleResultDisplay(o, action.rule);
      break;
    default:
      display = std::move(o.display);
      break;
  }
  if (!display.IsOk()) return nullptr;
  // The result takes the number format of the source's field of its type.
  DataBitmapWindow* made = nullptr;
  if (action.target == ResultTarget::NewDataWindow) {
    o.data.SetFormat(source.Data().GetFormat());
    made = new DataBitmapWindow(std::move(o.data), std::move(display), constructorName, o.palette);
  } else {
    o.image.SetFormat(source.ImageData().GetFormat());
    made = new DataBitmapWindow(std::move(o.image), std::move(display), constructorName, o.palette);
  }
  if (made->IsOk()) {
    if (name.replaceExtension) made->SetFileName(name.name.CStr(), true);
    if (action.range == ResultRange::FromSource) {
      made->Settings().displayLow = source.Settings().displayLow;
      made->Settings().displayHigh = source.Settings().displayHigh;
    }
  }
  return made;
}

// A new data window takes the source's pen, scan and Nyquist settings and
// the outcome's mapping, and is shown; one that is not OK is deleted (its
// constructor has told the user).
void ShowNewDataWindow(CommandOutcome& o, DataBitmapWindow* made) {
  if (!made) return;
  if (!made->IsOk()) {
    delete made;
    return;
  }
  const DataWindowSettings& from = o.window.Settings();
  DataWindowSettings& to = made->Settings();
  to.pen = from.pen;
  to.subScan2D = from.subScan2D;
  to.nyquist = from.nyquist;
  to.zeroPhaseX = from.zeroPhaseX;
  to.zeroPhaseY = from.zeroPhaseY;
  to.mapping = o.mapping;
  made->Show(true);
}

// A Hooks window opened on this window takes over its mouse: the selection
// goes, and the menus follow (the Hooks commands wait until it closes).
void AttachHooksWindow(CommandOutcome& o, HooksWindow* hooks) {
  o.window.SetHooksWindow(hooks);
  if (DataBitmapCanvas* canvas = o.window.DataCanvas()) {
    canvas->ClearSelection();
    canvas->RefreshStatus();
  }
  o.window.DataFrame()->RefreshMenus();
}

}  // namespace

void RunResultTail(CommandOutcome& o) {
  OpenZoomOfOutcome(o);
  const ResultAction action = ChooseResultAction(Summarize(o));
  switch (action.target) {
    case ResultTarget::Nothing:
      break;
    case ResultTarget::ErrorMessage:
      ShowMessage(o.window.DataFrame(), kCalculationErrorText, o.window.DisplayTitle().c_str(),
                  MessageError);
      break;
    case ResultTarget::InPlace:
      PutInPlace(o, action);
      break;
    case ResultTarget::NewDataWindow:
    case ResultTarget::NewImageWindow:
      ShowNewDataWindow(o, MakeResultWindow(o, action));
      break;
  }
  // Whatever did not go in place: the window keeps its own field.
  o.ReturnLentFields();
  ShowNewDataWindow(o, o.newDataWindow);
  o.newDataWindow = nullptr;
  if (ChildWindow* opened = o.openedWindow) {
    o.openedWindow = nullptr;
    if (opened->IsOk()) {
      if (auto* hooks = dynamic_cast<HooksWindow*>(opened)) AttachHooksWindow(o, hooks);
      opened->Show(true);
    } else {
      delete opened;
    }
  }
}
