/*
 * Helpers for a mask-file path field: AddMaskField adds the text field and its Browse button,
 * BrowseForMask binds that button to a file selector that writes the chosen path into the field,
 * and LoadMaskFile loads a mask from a name.
 */
#include "forms/MaskFileFields.h"

#include "rules/FileChecks.h"
#include "data/FileTypes.h"
#include "data/Paths.h"

using namespace dialogkit;

void AddMaskField(DialogTable& t, int id, const char* label, int width, int browseCode) {
  t.items.push_back(TextItem(id, label).ReadsPath().LabelColumn(kMaskLabelColumn).Width(width));
  t.items.push_back(BrowseItem(browseCode));
}

void BrowseForMask(DialogTable& t, int browseCode, int field, const char* message,
                   const std::string* remembered) {
  // The lambda copies the remembered pointer, so the string it points to must outlive the dialog.
  t.onButton[browseCode] = [=](Form& f) {
    const NewString folder = GetDirectory(remembered->c_str());
    const NewString chosen = ThisFileSelector(f.Parent(), message, folder.CStr(), MaskFileFilter(),
                                              FileSelectorOpen, remembered->c_str(), nullptr);
    // A cancelled selector or a path that is not an existing absolute file leaves the field
    // unchanged.
    if (chosen.IsNull() || !IsExistingAbsoluteFile(chosen.Get())) return;
    f.Type(field, SlashPath(chosen.Get()));
  };
}

ByteArray LoadMaskFile(const std::string& name, std::string* used, bool askWhenEmpty) {
  // Only an empty name with askWhenEmpty is passed as a null string. Any other name, empty or not,
  // is passed as a copy.
  NewString file = name.empty() && askWhenEmpty ? NewString() : NewString::Copy(name.c_str());
  ByteArray mask;
  mask.Load(&file, nullptr);
  if (used) *used = file.IsNull() ? "" : file.CStr();
  return mask;
}
