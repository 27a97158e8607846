/*
 * Decides what becomes of a calculation's data, image and display outputs, and names the windows
 * they go to. ChooseResultAction maps an OutcomeSummary to one rule in a fixed priority: an abort
 * with any output, then successful pairs, then a single display, image or data, then an error or
 * nothing. ResultWindowName then turns the chosen naming into a name.
 */
#include "documents/ResultTail.h"

#include <cstring>

#include "data/Numbers.h"
#include "data/Paths.h"

namespace {

ResultAction NewWindow(ResultRule rule, ResultTarget target, bool named, ResultRange range) {
  ResultAction action;
  action.rule = rule;
  action.target = target;
  action.naming = named ? ResultNaming::ResultName : ResultNaming::FromSource;
  action.range = range;
  return action;
}

// R8 and R9: a new window only for a successful calculation whose
// preference asks for one; in place, successful or not, otherwise.
ResultAction SingleResult(ResultRule rule, ResultTarget newWindow, bool preferNewWindow,
                          bool success) {
  ResultAction action;
  action.rule = rule;
  action.makeDisplay = true;
  // Without the preference, the result replaces the source in place even after a failure, keeping
  // its range.
  if (!preferNewWindow) {
    action.target = ResultTarget::InPlace;
    action.range = ResultRange::Unchanged;
    return action;
  }
  if (!success) return action;  // dropped
  action.target = newWindow;
  action.naming = ResultNaming::NonameInSourceFolder;
  action.range = ResultRange::FromSource;
  return action;
}

}  // namespace

ResultAction ChooseResultAction(const OutcomeSummary& o) {
  // An abort outranks success: any output is discarded under the Aborted rule before the pairs are
  // checked.
  if (o.aborted && (o.data || o.image || o.display)) {
    ResultAction action;
    action.rule = ResultRule::Aborted;
    return action;
  }
  if (o.success) {
    // With all three outputs, data with display is checked first, so R1 or R2 wins.
    if (o.data && o.display)
      return NewWindow(o.named ? ResultRule::R1 : ResultRule::R2, ResultTarget::NewDataWindow,
                       o.named, ResultRange::ByKind);
    if (o.data && o.image)
      return NewWindow(o.named ? ResultRule::R3 : ResultRule::R4, ResultTarget::NewDataWindow,
                       o.named, ResultRange::FromSource);
    if (o.image && o.display)
      return NewWindow(o.named ? ResultRule::R5 : ResultRule::R6, ResultTarget::NewImageWindow,
                       o.named, o.named ? ResultRange::FromSource : ResultRange::ByKind);
  }
  // Reached with a display only after a failure or when the display is the sole output.
  if (o.display) {
    ResultAction action;
    action.rule = ResultRule::R7;
    action.target = ResultTarget::InPlace;
    return action;
  }
  if (o.image)
    return SingleResult(ResultRule::R8, ResultTarget::NewImageWindow, o.imageNewWindow, o.success);
  if (o.data)
    return SingleResult(ResultRule::R9, ResultTarget::NewDataWindow, o.dataNewWindow, o.success);
  ResultAction action;
  // With no output, a failure that was not an abort becomes R10; success or an abort gives the
  // default action.
  if (!o.success && !o.aborted) {
    action.rule = ResultRule::R10;
    action.target = ResultTarget::ErrorMessage;
  }
  return action;
}

ResultName ResultWindowName(ResultNaming naming, const char* sourceFileName, const char* resultName,
                            const char* namePart) {
  ResultName result;
  switch (naming) {
    case ResultNaming::None:
      break;
    case ResultNaming::ResultName:
      result.name = NewString::Copy(resultName);
      break;
    case ResultNaming::FromSource:
      // The extension is only a placeholder: it is replaced by the new
      // window's own.
      result.name = namePart && *namePart
                        ? ConcatStrings(StripExtension(sourceFileName).CStr(), namePart, ".bin")
                        : NewString::Copy(sourceFileName);
      result.replaceExtension = true;
      break;
    case ResultNaming::NonameInSourceFolder: {
      // A trailing separator makes it a folder even when it has gone.
      const NewString folder = GetDirectory(sourceFileName);
      // The empty check comes first so that strlen - 1 is never applied to empty text; for
      // example, "data" becomes "data/".
      const bool bare = folder.IsEmptyText() || folder.CStr()[std::strlen(folder.CStr()) - 1] == '/';
      result.name = bare ? NewString::Copy(folder.CStr()) : ConcatStrings(folder.CStr(), "/");
      break;
    }
  }
  return result;
}
