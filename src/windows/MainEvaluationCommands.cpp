/*
 * Runs the evaluations that the main frame starts without an open data window. For phase shifting,
 * dialogs fill a PhaseShiftChoice, and the frames it names are loaded and checked for equal size.
 * A mask is then built, and ComputePhase runs the plain or the speckle method. The wrapped phase
 * opens in a new data window with a grey display over −π to π. Combining 1D files keeps its count,
 * names and offsets in Combine between runs. These functions reach the main frame only through
 * RegisterEvaluationCommands.
 */
#include "data/MathConstants.h"
#include "windows/MainEvaluationCommands.h"

#include <wx/utils.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "wxkit/Shell.h"
#include "wxkit/ProgressWindow.h"
#include "wxkit/ValueDialogs.h"
#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "rules/ServiceRules.h"
#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/FilterKernel.h"
#include "data/Numbers.h"
#include "data/Palette.h"
#include "data/Services.h"
#include "forms/FilterKernelDialog.h"
#include "forms/FitPreferencesDialogs.h"
#include "forms/PhaseDialogs.h"
#include "forms/PhaseFrameSets.h"
#include "forms/PhaseShiftingDialog.h"
#include "forms/SelectFilesDialog.h"
#include "forms/SpeckleFilterChoice.h"
#include "phase/PhaseShifting.h"
#include "phase/SpecklePhaseShifting.h"
#include "recon/HooksFit.h"
#include "windows/DataBitmapWindow.h"
#include "windows/FilePoolWindow.h"
#include "windows/OpenDocuments.h"
#include "windows/ProjectionWindow.h"
#include "documents/HooksFitSettings.h"

namespace {
constexpr const char* kPhaseShiftTitle = "Phase-Shift";

// --- Phase shifting from files ---------------------------------------------------------

// What the dialogs of one phase-shifting command chose.
struct PhaseShiftChoice {
  // The menu command; it decides the frame labels and, for the speckle commands, the branch taken.
  int command = 0;
  int method = 0;       // the temporal formula
  int speckleMode = 0;  // 0, or the speckle command
  // The speckle filter or fit.
  SpeckleSettings speckle;
  // The frames dialog.
  std::vector<const char*> labels;
  // One file name per dialog row, filled by PhaseShiftingDialog; only the first FramesRead(c) are
  // loaded.
  NewString names[kMaxPhaseFrames];
  NewString maskName;
  // Nonzero applies the mask; ComputePhase and FrameMask both read it as a flag.
  int applyMask = 1;
  double maskedValue = 0.0;
  double minVisibility = 0.0;
  int minImaxImin = 0;
  // Nonzero when the object frame is subtracted first; always 1 for kPhaseSpeckle4Plus1Frame.
  int subtraction = 0;
};

// The speckle filter options of kCmdPhaseShiftSpecklePhaseOfDifference and
// kCmdPhaseShiftSpeckle4Frame (the method of kCmdPhaseShiftSpecklePhaseOfDifference among them) and
// the kernel they ask for; false on Cancel.
bool AskSpeckleFilter(wxWindow* parent, PhaseShiftChoice& c) {
  // The speckle settings learn the command before their dialogs run. For kPhaseSpeckleOfDifference
  // the temporal method comes from those dialogs, so AskFrames then builds the labels for it.
  // speckleMode is set only on OK.
  c.speckle.command = c.command;
  if (!SpeckleFilterDialogs(parent, false, c.speckle, nullptr)) return false;
  if (c.command == kPhaseSpeckleOfDifference) c.method = c.speckle.method;
  c.speckleMode = c.command;
  return true;
}

bool AskFrames(wxWindow* parent, PhaseShiftChoice& c) {
  // Without labels for the command and method, no dialog is shown and the command ends.
  c.labels = PhaseFrameLabels(c.command, c.method);
  if (c.labels.empty()) return false;
  const char* maskName = nullptr;
  if (!PhaseShiftingDialog(parent, static_cast<int>(c.labels.size()), c.labels.data(), c.names,
                           &maskName, &c.applyMask, &c.maskedValue, &c.minVisibility,
                           &c.minImaxImin, c.speckleMode, &c.subtraction,
                           &c.speckle.neighbourhoodWidth, &c.speckle.neighbourhoodHeight,
                           &c.speckle.minValidPhases, nullptr))
    return false;
  // The chosen mask name is copied into the choice, where FrameMask later reads it.
  c.maskName = NewString::Copy(maskName);
  return true;
}

// The frames the method reads: kCmdPhaseShiftSpecklePhaseOfDifference and
// kCmdPhaseShiftSpeckle4Frame leave the object frame out without the preliminary subtraction.
int FramesRead(const PhaseShiftChoice& c) {
  // For example, a five-row dialog for kPhaseSpeckleSubtractionFringes without subtraction loads
  // four files, and names[4] is not read.
  const int rows = static_cast<int>(c.labels.size());
  const bool optionalObject =
      c.command == kPhaseSpeckleOfDifference || c.command == kPhaseSpeckleSubtractionFringes;
  return optionalObject && !c.subtraction ? rows - 1 : rows;
}

void PhaseShiftError(const char* text) {
  // Messages go to the main frame when one exists.
  ShowMessage(MainFrameOrNull(), text, kPhaseShiftTitle, MessageError);
}

// The wrapped phase of the frames; the mask gains the pixels the method
// rejects. Empty when the computation fails or the user aborts it.
DoubleField ComputePhase(PhaseShiftChoice& c, std::vector<ByteField>& frames, ByteArray& mask) {
  // The plain methods run under the busy cursor alone, with no progress window and no abort.
  wxBusyCursor busy;
  const bool useMask = c.applyMask != 0;
  if (c.speckleMode == 0)
    return PhaseShifting(c.method, frames.data(), mask, useMask, c.maskedValue, c.minVisibility,
                         c.minImaxImin);
  ProgressFrame* progress = nullptr;
  // The abort counter is read before the run; a change afterwards means this computation was
  // aborted, and its partial result is dropped.
  const int abortsBefore = ProgressFrame::AbortCount();
  ShowProgress(&progress, "Speckle Phase Shifting", 1, 0, 0);
  DoubleField phase =
      SpecklePhase(c.speckle, frames.data(), c.subtraction != 0, &mask, useMask, c.maskedValue,
                   c.minVisibility, c.minImaxImin, &progress);
  // The progress window, if it is still open, is closed.
  if (progress) ShowProgress(&progress, "", 2, 100, 0);
  // What an aborted computation delivers is partial: it is not shown.
  if (ProgressFrame::AbortCount() != abortsBefore) {
    ProtocolPrintf("\n Speckle Phase Shifting aborted: no result");
    return DoubleField();
  }
  return phase;
}

void PhaseShiftFromFiles(ShellFrame* frame, int command) {
  PhaseShiftChoice c;
  c.command = command;
  // The method starts as the command itself; only AskSpeckleFilter may replace it.
  c.method = command;
  c.subtraction = command == kPhaseSpeckle4Plus1Frame ? 1 : 0;
  if (command == kPhaseSpeckleOfDifference || command == kPhaseSpeckleSubtractionFringes) {
    if (!AskSpeckleFilter(frame, c)) return;
  } else if (command == kPhaseSpeckle4Plus1Frame) {
    // The 4+1 method takes the speckle path without asking for filter options.
    c.speckleMode = command;
    c.speckle.command = command;
  }
  if (!AskFrames(frame, c)) return;

  const int n = FramesRead(c);
  std::vector<ByteField> frames(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    NewString name = NewString::Copy(c.names[i].CStr());
    // The first load failure ends the command before anything is computed.
    if (!frames[static_cast<std::size_t>(i)].Load(name)) {
      PhaseShiftError("Error Reading Images into Memory");
      return;
    }
  }
  // Comparing neighbours is enough: if every adjacent pair matches, every frame has the size of
  // the first.
  for (int i = 0; i + 1 < n; ++i) {
    const ByteField& a = frames[static_cast<std::size_t>(i)];
    const ByteField& b = frames[static_cast<std::size_t>(i) + 1];
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
      PhaseShiftError("The Selected Images don't have the Same Size");
      return;
    }
  }
  // The mask gets the first frame's size; an empty result is reported as a mask file that is too
  // small.
  ByteArray mask = FrameMask(c.applyMask != 0, &c.maskName, frames[0].Width(), frames[0].Height());
  if (mask.IsEmpty()) {
    PhaseShiftError("The Mask File is too Small");
    return;
  }

  DoubleField phase = ComputePhase(c, frames, mask);
  if (!phase.IsOk()) return;
  // The display maps −π..π onto grey values, and the mask's pixels are marked in it before the
  // window is made.
  ByteField display = phase.ToDisplayImage(-kPi, kPi);
  if (!display.IsOk() || !display.ApplyMask(mask, DisplayMasked)) return;
  // The window takes both fields over; a window that is not OK is deleted without being shown.
  auto* window =
      new DataBitmapWindow(std::move(phase), std::move(display), nullptr, BuiltInPalette(PaletteGrey));
  if (!window->IsOk()) {
    delete window;
    return;
  }
  // A new result counts as unsaved and unnamed; the file name only supplies a title, with its
  // extension replaced.
  window->SetSaved(false);
  window->SetNamed(false);
  // Named after the last frame read when the object frame was subtracted,
  // else after the first.
  const bool afterLast = c.speckleMode != 0 && c.subtraction != 0;
  // With kPhaseSpeckle4Plus1Frame, subtraction is 1, so with n files read the title comes from
  // names[n - 1].
  window->SetFileName(c.names[afterLast ? n - 1 : 0].CStr(), true);
  window->Show(true);
}

// --- Combine and average 1D data ---------------------------------------------------------

constexpr int kMaxCombinedFiles = 25;
constexpr const char* kCombineTitle = "Error in Combine and Average 1D Data Files";

// What the command keeps between calls.
struct CombineRecord {
  // Starts at "2". The accepted count text, names and offsets are offered again the next time the
  // command runs.
  std::string count = "2";
  NewString names[kMaxCombinedFiles];
  int offsets[kMaxCombinedFiles] = {};
};
CombineRecord Combine;

void CombineAndAverage(ShellFrame* frame) {
  // The dialog starts with the last accepted count; a null text means Cancel.
  const NewString text = ThisGetTextFromUser(
      frame, "Please Enter the Number n of 1D Data Files to Combine  (1 <= n <= 25)",
      "Number of Files", Combine.count.c_str(), 1 | kValueDialogWithCancel);
  if (text.IsNull()) return;
  const int n = LeadingInteger(text.CStr());
  // Counts outside 1 to 25 are refused before anything is remembered.
  if (n < 1 || n > kMaxCombinedFiles) {
    ShowMessage(frame, "Invalid Number of Files Entered!", kCombineTitle, MessageError);
    return;
  }
  Combine.count = text.CStr();
  if (!SelectFilesDialog(frame, n, Combine.names, SelectFiles1D, Combine.offsets)) return;

  txVector<DoubleArray> profiles(n);
  txVector<int> offsets(n);
  // When either vector does not hold n elements, the command ends without a message.
  if (profiles.count != n || offsets.count != n) return;
  for (int i = 0; i < n; ++i) {
    NewString name = NewString::Copy(Combine.names[i].CStr());
    profiles.data[i].Load(&name, nullptr);
    if (!profiles.data[i].IsOk()) {
      // The name is cut at 590 characters: with the 36 characters of fixed text and the
      // terminating null, the message needs at most 627 of the 700 bytes.
      char message[700];
      std::snprintf(message, sizeof message, "Invalid 1D Data File \"%.590s\" encountered.",
                    Combine.names[i].CStr());
      ShowMessage(frame, message, kCombineTitle, MessageError);
      return;
    }
    offsets.data[i] = Combine.offsets[i];
  }
  // Each profile is averaged with its offset from the dialog; a failed average opens nothing.
  DoubleArray average = DoubleArray::AverageShifted(profiles, offsets);
  if (!average.IsOk()) return;
  // The new projection window is named by the working folder.
  ShowNewDocument(new ProjectionWindow(average, WorkingFolder.c_str(), nullptr));
}

// --- Hooks fit preferences ----------------------------------------------------------------

void FitPreferences(ShellFrame* frame) {
  // The settings are edited in locals and stored through the setters only on OK.
  int iterations = HooksFitIterations;
  double epsilon = HooksFitEpsilon;
  int propagation = HooksErrorPropagation;
  // The standard deviation of the data points is changed in place.
  if (!HooksPreferencesDialog(frame, &iterations, &epsilon, &HooksStandardDeviation, &propagation))
    return;
  SetHooksFitIterations(iterations);
  SetHooksFitEpsilon(epsilon);
  SetHooksErrorPropagation(propagation);
}

// Every phase-shifting method item runs here, with the method its command
// table row names. With a file pool active, phase shifting runs over the
// pool's files.
void RunPhaseShiftingMethod(ShellFrame* frame, int id) {
  // With a file pool active, the pool frame receives the same id and runs the method over its own
  // files.
  if (FilePoolFrame* pool = ActivePoolFrame())
    pool->OnMenuCommand(id);
  else
    PhaseShiftFromFiles(frame, id);
}

const MainCommandRow kHooksCommands[] = {
    {kCmdHooksCombineAndAverage1DData, [](ShellFrame* frame, int) { CombineAndAverage(frame); }},
    {kCmdHooksFitPreferences, [](ShellFrame* frame, int) { FitPreferences(frame); }},
};

}  // namespace

void RegisterEvaluationCommands() {
  // The phase-shifting commands are not listed here: the loop registers every command entry of the
  // PhaseShiftingFromFiles family, so a new entry of that family needs no change in this file.
  RegisterMainCommands(kHooksCommands);
  for (const CommandEntry& entry : CommandEntries())
    if (entry.main == MainFamily::PhaseShiftingFromFiles)
      RegisterMainCommand(entry.id, RunPhaseShiftingMethod);
}
