/*
 * Builds the declarative table of the mask dialog and shows it through the global record OMD,
 * which persists between calls. On open, the file field is filled with the last accepted name, and
 * the browse button types a chosen path into it. On OK, a check loads the mask into the record or
 * keeps the box open. onAccept then remembers the loaded name, and OpenMaskDialog moves the mask
 * out and clears the record.
 */
#include "dialogs/model/OpenMaskDialog.h"

#include <utility>

#include "app/rules/FileChecks.h"
#include "data/FileTypes.h"
#include "data/Paths.h"
#include "dialogs/model/FormSeam.h"

using namespace dialogkit;

OpenMaskRecord OMD;

DialogTable OpenMaskTable(OpenMaskRecord& r, bool required, const char* title) {
  DialogTable t;
  t.title = title ? title : "";
  // Only when a mask is optional does the table get the use/don't-use choice.
  if (!required)
    t.items.push_back(RadioItem(OpenMaskUse, "", {"Use Mask", "Don't use Mask"})
                          .Keeps(&r.useMask)
                          .RadioRows(1)
                          .Width(280));
  // The loaded name is remembered in onAccept, not the text as typed.
  t.items.push_back(TextItem(OpenMaskFile, "Mask File").ReadsPath().Width(248));
  t.items.push_back(BrowseItem(OpenMaskBrowse));

  t.onOpen = [&r](Form& f) { f.Type(OpenMaskFile, r.maskFileName); };
  if (!required) {
    // The file field and browse button are enabled only while "Use Mask" is selected, and are
    // re-evaluated when OpenMaskUse changes.
    auto used = [](const Form& f) { return f.State(OpenMaskUse).selection == 0; };
    t.rules.push_back({OpenMaskFile, -1, used, {OpenMaskUse}});
    t.rules.push_back({OpenMaskBrowse, -1, used, {OpenMaskUse}});
  }
  t.onButton[OpenMaskBrowse] = [&r](Form& f) {
    // Browsing starts in the folder of the last accepted file, or with no folder before the first
    // one.
    const NewString folder =
        r.maskFileName.empty() ? NewString() : GetDirectory(r.maskFileName.c_str());
    const NewString chosen =
        ThisFileSelector(f.Parent(), "Specify a Mask File", folder.Get(), MaskFileFilter(),
                         FileSelectorOpen, r.maskFileName.c_str(), nullptr);
    if (chosen.IsNull()) return;
    const std::string name = SlashPath(chosen.Get());
    // Only an existing absolute file replaces the field's text; otherwise the field keeps its
    // text.
    if (IsExistingAbsoluteFile(name.c_str())) f.Type(OpenMaskFile, name);
  };
  // An empty field asks for the file in the open check; a file that gives no
  // mask keeps the box open without a message of its own.
  t.checks.push_back([&r, required](Form& f, const Values&) {
    // Cleared first so that a failed check or "Don't use Mask" never leaves the mask of an earlier
    // OK.
    r.mask = ByteArray();
    r.loadedName.clear();
    // "Don't use Mask" passes with an empty mask.
    if (!required && f.State(OpenMaskUse).selection != 0) return true;
    const std::string typed = SlashPath(f.State(OpenMaskFile).text);
    NewString name = typed.empty() ? NewString() : NewString::Copy(typed.c_str());
    ByteArray mask;
    mask.Load(&name, nullptr);
    // Returning false keeps the dialog open.
    if (mask.IsEmpty()) return false;
    r.mask = std::move(mask);
    r.loadedName = name.CStr();
    return true;
  });
  t.onAccept = [&r](Form&, const Values&) {
    if (!r.loadedName.empty()) r.maskFileName = r.loadedName;
  };
  return t;
}

int OpenMaskDialog(wxWindow* parent, ByteArray* mask, int /*width*/, int /*height*/, bool required,
                   const char* title) {
  // The mask is cleared before and after so that OMD holds a loaded mask only while a call is
  // running.
  OMD.mask = ByteArray();
  if (!ShowDialog(parent, OpenMaskTable(OMD, required, title))) {
    OMD.mask = ByteArray();
    return 0;
  }
  // With a null mask pointer, the loaded mask is dropped by the next line.
  if (mask) *mask = std::move(OMD.mask);
  OMD.mask = ByteArray();
  return 1;
}
