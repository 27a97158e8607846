/*
 * Turns a 1D data file or a New command into a child window that is not yet shown. Opening reads
 * the file into a DoubleArray, then picks the window by the data's kind: a line graph for general
 * data, a projection window for the other kinds. The window is named after the file. New maps the
 * command to a data kind and asks for the number of points. It remembers the last accepted entry
 * across calls and fills a projection window with that many zeros, named in the working folder.
 */
#include "windows/Data1DDocuments.h"

#include <wx/utils.h>

#include "rules/ServiceRules.h"
#include "wxkit/Shell.h"
#include "wxkit/ValueDialogs.h"
#include "commands/CommandIds.h"
#include "data/DoubleArray.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "windows/NumberFormatQuestion.h"
#include "windows/LineGraphWindow.h"
#include "windows/ProjectionWindow.h"

namespace {

// The kind New makes for each command.
std::uint32_t KindOfNewCommand(int id) {
  // Any id other than the three New 1D commands gives 0, which NewDataArrayDocument takes as
  // "nothing to make".
  switch (id) {
    case kCmdNew1DIntegralDataTomography:
      return Kind1DProjection;
    case kCmdNew1DIntegralDataAbelTransform:
      return Kind1DAbelIntegral;
    case kCmdNew1DAbelReconstruction:
      return Kind1DAbelReconstruction;
    default:
      return 0;
  }
}

}  // namespace

ChildWindow* OpenDataArrayDocument(const char* fileName) {
  wxBusyCursor busy;
  const NewString name = NewString::Copy(fileName);
  // The reader gets its own copy of the name because it may clear it. The untouched copy still
  // titles the window and the error message.
  NewString loaded = NewString::Copy(fileName);
  DoubleArray data(&loaded, nullptr);
  // An empty array is a failed read either way; a message is shown here only when the reader
  // cleared the name.
  if (data.IsEmpty()) {
    // A name cleared by the reader: the file opened, but held no 1D data.
    if (loaded.IsNull())
      ShowMessage(MainFrameOrNull(), "Invalid 1D-Data File Encountered",
                  name.IsEmptyText() ? "Open Error" : name.CStr(), MessageError);
    return nullptr;
  }
  ChildWindow* window = nullptr;
  // The window is named from the untouched name, not from the reader's copy.
  if (data.Kind() == Kind1DGeneral)
    window = new LineInfoWindow(data, name.CStr());
  else
    window = new ProjectionWindow(data, name.CStr(), nullptr);
  window->SetFileName(name.CStr(), false);
  return window;
}

ChildWindow* NewDataArrayDocument(wxWindow* parent, int id) {
  // Static, so the entry survives between calls. It is replaced only once a number of at least 1
  // was accepted, so a refused entry is never offered again.
  static NewString lastEntry = NewString::Copy("512");
  const std::uint32_t kind = KindOfNewCommand(id);
  if (kind == 0) return nullptr;
  NewString entry =
      ThisGetTextFromUser(parent, "Please Enter the Number n of Data Points  (1 <= n)",
                          "Number of Data Points", lastEntry.CStr(), 3);
  if (entry.IsNull()) return nullptr;
  const int n = LeadingInteger(entry.CStr());
  // Zero, negative and unparsable entries all end here.
  if (n < 1) {
    ShowMessage(parent, "Invalid Number of Data Points Entered!", "Error in New 1D-Data Window",
                MessageError);
    return nullptr;
  }
  lastEntry = std::move(entry);
  wxBusyCursor busy;
  DoubleArray zeros(n, true);
  zeros.SetKind(kind);
  auto* window = new ProjectionWindow(zeros, nullptr, nullptr);
  // "Noname<N>" with the kind's extension in the working folder.
  window->SetFileName((WorkingFolder + (WorkingFolder == "/" ? "" : "/")).c_str(), true);
  return window;
}
