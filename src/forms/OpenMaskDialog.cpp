/*
 * Builds and runs a mask-opening dialog. The radio choice of whether to use a mask appears only
 * when the mask is optional; a file field and a Browse button follow. The mask is loaded inside
 * the OK check into a ByteArray owned by OpenMaskDialog, so a file that does not load keeps the
 * box open. The OMD record keeps the radio choice and the last loaded file across calls, and the
 * mask reaches *mask only after OK.
 */
#include "forms/OpenMaskDialog.h"

#include <utility>

#include "rules/FileChecks.h"
#include "data/FileTypes.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

// The one record shared by every call.
OpenMaskRecord OMD;

namespace {

// The index of "Don't use Mask" in the radio choices.
constexpr int kDontUseMask = 1;

}  // namespace

DialogTable OpenMaskTable(OpenMaskRecord& r, ByteArray& loaded, bool required,
                          const std::string& title) {
  DialogTable t;
  t.title = title;
  if (!required)
    t.items.push_back(RadioItem(OpenMaskUse, "", {"Use Mask", "Don't use Mask"})
                          .Keeps(&r.useMask)
                          .RadioRows(1)
                          .Width(280));
  t.items.push_back(TextItem(OpenMaskFile, "Mask File").ReadsPath().Width(248));
  t.items.push_back(BrowseItem(OpenMaskBrowse));
  if (!required) {
    auto use = [](const Form& f) { return f.State(OpenMaskUse).selection != kDontUseMask; };
    // Each rule pairs the field or the button with the use predicate and names OpenMaskUse as the
    // item it depends on.
    for (int id : {static_cast<int>(OpenMaskFile), static_cast<int>(OpenMaskBrowse)})
      t.rules.push_back({id, -1, use, {OpenMaskUse}});
  }
  // The field starts with the file of the last successful load.
  t.onOpen = [&r](Form& f) { f.Type(OpenMaskFile, r.maskFile); };
  t.onButton[OpenMaskBrowse] = [&r](Form& f) {
    const NewString folder = GetDirectory(r.maskFile.c_str());
    const NewString chosen =
        ThisFileSelector(f.BoxOrParent(), "Specify a Mask File", r.maskFile.empty() ? nullptr
                                                                               : folder.CStr(),
                         MaskFileFilter(), FileSelectorOpen, r.maskFile.c_str(), nullptr);
    if (chosen.IsNull() || !IsExistingAbsoluteFile(chosen.Get())) return;
    f.Type(OpenMaskFile, SlashPath(chosen.Get()));
  };
  // The open check asks for a file when the field is empty and reports a
  // file it cannot open; a file that holds no mask keeps the box open.
  t.checks.push_back(Custom([&r, &loaded, required](Form&, const Values& v) {
    // Reset first, so that "Don't use Mask" or a failed load leaves nothing loaded.
    loaded = ByteArray();
    if (!required && v.Int(OpenMaskUse) == kDontUseMask) return true;
    const std::string typed = v.Text(OpenMaskFile);
    NewString name = typed.empty() ? NewString() : NewString::Copy(typed.c_str());
    loaded.Load(&name, nullptr);
    if (!loaded.IsOk()) return false;
    // The file is remembered only after a successful load, under the name the loader ended with.
    r.maskFile = name.IsNull() ? "" : name.CStr();
    return true;
  }));
  return t;
}

int OpenMaskDialog(wxWindow* parent, ByteArray* mask, int, int, bool required, const char* title) {
  ByteArray loaded;
  if (!ShowDialog(parent, OpenMaskTable(OMD, loaded, required, title ? title : ""))) return 0;
  // A null mask pointer is skipped. With "Don't use Mask" the mask moved out is empty.
  if (mask) *mask = std::move(loaded);
  return 1;
}
