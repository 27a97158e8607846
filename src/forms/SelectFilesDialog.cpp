/*
 * Builds and runs the Select Files dialog over the caller's name and offset arrays. Each file gets
 * one row: a name field and a Browse button, with an offset field to its left when offsets are
 * given. onOpen fills the fields from the arrays. Enter in a name field continues a numbered
 * series into the rows below. Browse writes its pick into the array and the field at once. OK
 * checks the rows in order and stores each row's entries as it goes; Browse's folder and filter
 * persist in file statics for the run.
 */
#include "forms/SelectFilesDialog.h"

#include <cstdio>

#include "rules/FileChecks.h"
#include "data/FileTypes.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "data/SlideShowFiles.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

namespace {

constexpr const char* kCaption = "Select Files";
constexpr int kNameWidth = 350;
constexpr int kOffsetWidth = 100;
// The longest part of a caller's name a row shows.
constexpr std::size_t kShownNameLength = 590;

// The folder of the last file chosen by Browse, and the filter pair chosen
// there; kept for the run.
std::string browseFolder;
int browseFilterIndex = 0;

}  // namespace

std::string SelectFilesRowLabel(int row) {
  char label[32];
  // Row 0 gives "Nr.  1" and row 11 gives "Nr. 12"; the buffer is large enough for any int.
  std::snprintf(label, sizeof label, "Nr. %2d", row + 1);
  return label;
}

// Only an exact mask picks one of the first three filters; any other mask, combined ones included,
// gets the 2D real data filter.
const char* SelectFilesWildcard(unsigned kindMask) {
  if (kindMask == SelectFiles1D) return Data1DFileFilter();
  if (kindMask == SelectFilesPoolKinds) return GetFilePoolFilesWildcard();
  if (kindMask == SelectFilesSlideShow) return GetSlideShowFilesWildcard();
  return RealData2DFileFilter();
}

DialogTable SelectFilesTable(int count, NewString* names, unsigned kindMask, int* offsets) {
  DialogTable t;
  t.title = kCaption;
  t.errorCaption = kCaption;
  t.items.push_back(GroupItem("Files").FullWidth());
  for (int row = 0; row < count; ++row) {
    // With offsets, the offset field comes first and the name field joins its row.
    if (offsets) t.items.push_back(TextItem(SelectFilesOffset + row, "Offset").ReadsInt().Width(kOffsetWidth));
    Item name = TextItem(SelectFilesName + row, SelectFilesRowLabel(row)).ReadsPath().Width(kNameWidth);
    if (offsets) name.SameRow();
    t.items.push_back(name);
    t.items.push_back(BrowseItem(SelectFilesBrowse + row));
  }
  t.items.push_back(GroupEndItem());
  t.okRowGap = 16;

  t.onOpen = [count, names, offsets](Form& f) {
    for (int row = 0; row < count; ++row) {
      // A null name starts empty. A name longer than kShownNameLength is cut in the field only,
      // not in the array.
      const std::string name = names[row].IsNull() ? std::string() : names[row].CStr();
      f.Type(SelectFilesName + row, name.substr(0, kShownNameLength));
      if (offsets) f.Type(SelectFilesOffset + row, ShowInt(offsets[row]));
    }
  };
  // Enter fills the rows below with the numbered names that follow.
  for (int row = 0; row < count; ++row)
    t.onEnter[SelectFilesName + row] = [row, count](Form& f) {
      // Each name is derived from the field above it as it now stands, so the series chains. Enter
      // in row 0 of four fills rows 1 to 3, unless an empty name comes back first and stops the
      // fill.
      for (int next = row + 1; next < count; ++next) {
        const NewString name =
            NextNumberedFileName(f.State(SelectFilesName + next - 1).text.c_str());
        if (name.IsEmptyText()) break;
        f.Type(SelectFilesName + next, name.Get());
      }
    };
  for (int row = 0; row < count; ++row)
    t.onButton[SelectFilesBrowse + row] = [row, names, kindMask](Form& f) {
      const NewString chosen =
          OpenSaveFileSelector(f.Parent(), "Please Specify a File", &browseFilterIndex,
                               browseFolder.c_str(), SelectFilesWildcard(kindMask),
                               FileSelectorOpen, nullptr);
      // A null result and a name that is not an existing absolute file both leave the row as it
      // was.
      if (chosen.IsNull()) return;
      const std::string name = SlashPath(chosen.Get());
      if (!IsExistingAbsoluteFile(name.c_str())) return;
      names[row] = NewString::Copy(name.c_str());
      f.Type(SelectFilesName + row, name);
      // The next Browse in any row opens in this file's folder.
      browseFolder = GetDirectory(name.c_str()).CStr();
    };
  // Row by row: each row's entries reach the caller before the next row is
  // looked at, so a refusal keeps those above it.
  t.checks.push_back(Custom([count, names, kindMask, offsets](Form& f, const Values& v) {
    for (int row = 0; row < count; ++row) {
      const std::string name = v.Text(SelectFilesName + row);
      // Stored before it is checked, so even the refused row's name reaches the caller.
      names[row] = NewString::Copy(name.c_str());
      // A mask with the image bit reads the code as an image file; any other mask reads the
      // general file id.
      const FileTypeCode code = (kindMask & FileCode::Image) ? ReadImageFileIdByName(name.c_str())
                                                             : ReadFileIdByName(name.c_str());
      const std::string label = SelectFilesRowLabel(row);
      // Every BMP is a picture of a slide show, also one whose bare code
      // carries no kind bit (true colour).
      const bool accepted = kindMask == SelectFilesSlideShow ? IsSlideShowFileKind(code)
                                                             : (code & kindMask) != 0;
      if (!IsExistingAbsoluteFile(name.c_str()) || !accepted)
        return f.Refuse(FillIn("Invalid File Selected for File %s", {label}), nullptr,
                        SelectFilesName + row);
      if (!offsets) continue;
      // Stored before its sign is checked, so a refused negative offset is left in the array.
      offsets[row] = v.Int(SelectFilesOffset + row);
      if (offsets[row] < 0)
        return f.Refuse(FillIn("Offset for File %s must be >= 0", {label}), nullptr,
                        SelectFilesOffset + row);
    }
    return true;
  }));
  return t;
}

int SelectFilesDialog(wxWindow* parent, int count, NewString* names, unsigned kindMask,
                      int* offsets) {
  // A null names array also returns 0 without a dialog.
  if (count < 1 || !names) return 0;
  return ShowDialog(parent, SelectFilesTable(count, names, kindMask, offsets)) ? 1 : 0;
}
