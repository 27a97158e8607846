/*
 * Builds and shows the phase-shifting dialog. It has one file row with a Browse button per frame,
 * a neighbourhood group for the four-plus-one speckle method, and a mask group. Rules keyed on the
 * subtraction and apply-mask boxes, and on which inputs the caller offered, drive the enabling. At
 * OK, a first check reads every image that takes part, requires equal sizes and stores the first
 * size in a shared ImageSizes; the mask check then uses it to test the mask file's length.
 * Accepted values live in SFD and are handed out by PhaseShiftingDialog.
 */
#include "forms/PhaseShiftingDialog.h"

#include <memory>
#include <vector>

#include "rules/FileChecks.h"
#include "data/ByteArray.h"
#include "data/FileTypes.h"
#include "data/ImageFiles.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/FilterDialogs.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

// Global record: its names seed the rows at the next opening, and its mask file name is handed out
// by pointer.
PhaseShiftingRecord SFD;

namespace {

constexpr const char* kImagesCaption = "Phase-Shift: Image Files";
constexpr const char* kMaskFileCaption = "Phase-Shift: Mask File";
constexpr const char* kMaskCaption = "Phase-Shift: Mask";
constexpr const char* kInvalidMask = "The Selected Mask File is Invalid";
// The text fields' labels line up in one column this many blanks wide.
constexpr int kLabelColumn = 28;
constexpr int kFieldWidth = 340;


// What OK learns from the images before the mask is checked.
struct ImageSizes {
  int width = 0;
  int height = 0;
  // Becomes true only once row 0 has been read, so in a file-pool run the mask length test is
  // skipped.
  bool read = false;
};

}  // namespace

DialogTable PhaseShiftingTable(PhaseShiftingRecord& r, int fileCount, const char* const* rowLabels,
                               NewString* names, int applyMaskIn, double visibilityIn,
                               int imaxIminIn, int method) {
  const int n = fileCount;
  // A single file counts as a file-pool run: its one row is disabled and no image is read.
  const bool inPool = n == 1;
  const bool speckle = method != PhaseTemporal;
  // split means a speckle method with more than one row, which puts the subtraction box above the
  // last row.
  const bool split = speckle && n > 1;
  // kCmdPhaseShiftSpecklePhaseOfDifference and kCmdPhaseShiftSpeckle4Frame may leave out the object
  // frame (the last row).
  const bool optionalObject =
      !inPool && (method == PhaseSpeckleDifference || method == PhaseSpeckleSubtraction);
  // A null label is shown as an empty string.
  auto label = [rowLabels](int row) { return std::string(rowLabels[row] ? rowLabels[row] : ""); };

  DialogTable t;
  t.title = speckle ? "Phase Shifting for Speckle Interferometry" : "Phase-Shift";

  if (method == PhaseSpeckleFourPlusOne) {
    // Each of the two neighbourhood choices sharing one row gets 198 pixels.
    const int half = (404 - 8) / 2;
    t.items.push_back(GroupItem("Neighbourhood Definitions for Fit").FullWidth());
    t.items.push_back(OddSizeChoice(PhaseNeighbourhoodWidth, "Neighbourhood Width ",
                                    &r.widthIndex, &r.neighbourhoodWidth)
                          .TotalWidth(half));
    t.items.push_back(OddSizeChoice(PhaseNeighbourhoodHeight, "Neighbourhood Height",
                                    &r.heightIndex, &r.neighbourhoodHeight)
                          .TotalWidth(half)
                          .SameRow());
    t.items.push_back(
        TextItem(PhaseMinValid, "Minimum Valid Phases in Neighbourhood").Int(&r.minValidPhases));
    t.items.push_back(GroupEndItem());
    if (inPool)
      t.items.push_back(RadioItem(PhaseFilePoolMode, "File Pool Mode",
                                  {"  Phase Stepped Reference Interferograms are at top",
                                   "  Phase Stepped Reference Interferograms are at bottom"})
                            .Keeps(&r.filePoolMode));
  }

  t.items.push_back(GroupItem("Image Files").FullWidth());
  for (int row = 0; row < n; ++row) {
    // Inserted just before the last row, so the box sits directly above the object frame.
    if (split && row == n - 1)
      t.items.push_back(
          CheckItem(PhaseSubtraction, "Preliminary Subtraction of Object Interferogram")
              .Keeps(&r.subtraction));
    // Row and Browse ids are PhaseRow + row and PhaseRowBrowse + row; the rules, Enter and Browse
    // handlers below address rows the same way.
    t.items.push_back(TextItem(PhaseRow + row, label(row))
                          .ReadsPath()
                          .LabelColumn(kLabelColumn)
                          .Width(kFieldWidth));
    t.items.push_back(BrowseItem(PhaseRowBrowse + row));
  }
  t.items.push_back(GroupEndItem());

  t.items.push_back(GroupItem("Mask").FullWidth());
  t.items.push_back(TextItem(PhaseVisibility, "Minimal Required Visibilility (%)")
                        .Real(&r.minVisibility, Shown::G)
                        .LabelColumn(kLabelColumn)
                        .Width(kFieldWidth));
  t.items.push_back(TextItem(PhaseImaxImin, "Minimal Value for Imax-Imin")
                        .Int(&r.minImaxImin, Shown::Unsigned)
                        .LabelColumn(kLabelColumn)
                        .Width(kFieldWidth));
  t.items.push_back(BlankItem());
  t.items.push_back(
      CheckItem(PhaseApplyMask, "Apply Mask File").Keeps(&r.applyMask).RememberOnClick());
  // Remembered at an accepted OK only while the mask is applied (the field is
  // read only while it is enabled).
  t.items.push_back(TextItem(PhaseMaskFile, "Mask File      ")
                        .PathName(&r.maskFileName)
                        .LabelColumn(kLabelColumn)
                        .Width(kFieldWidth));
  t.items.push_back(BrowseItem(PhaseMaskBrowse));
  t.items.push_back(GroupEndItem());

  // --- Opening and enabling ---------------------------------------------------------
  t.onOpen = [&r, n, inPool, applyMaskIn](Form& f) {
    // The rows start from the names that the last accepted OK stored in the record, not from the
    // caller's names. A file-pool run types nothing.
    for (int row = 0; row < n && !inPool; ++row) f.Type(PhaseRow + row, r.names[row]);
    // An apply-mask input of 0 starts the box unchecked, whatever the record holds.
    if (applyMaskIn == 0) f.State(PhaseApplyMask).checked = false;
    // As a click: the state is remembered (an apply-mask that is not offered
    // clears the remembered one).
    f.Click(PhaseApplyMask);
  };
  // A predicate that is always false keeps its item disabled for the whole dialog.
  auto off = [](const Form&) { return false; };
  if (inPool) {
    // In a pool n is 1, so these two rules disable the only row and its Browse.
    t.rules.push_back({PhaseRow, -1, off, {}});
    t.rules.push_back({PhaseRowBrowse, -1, off, {}});
  }
  if (optionalObject) {
    auto subtracted = [](const Form& f) { return f.State(PhaseSubtraction).checked; };
    // The object row and its Browse follow the subtraction box; listing PhaseSubtraction
    // re-evaluates the rule on each click of it.
    t.rules.push_back({PhaseRow + n - 1, -1, subtracted, {PhaseSubtraction}});
    t.rules.push_back({PhaseRowBrowse + n - 1, -1, subtracted, {PhaseSubtraction}});
  }
  // For four-plus-one, the subtraction box is shown but stays disabled.
  if (split && method == PhaseSpeckleFourPlusOne)
    t.rules.push_back({PhaseSubtraction, -1, off, {}});
  // A negative or NaN visibility input disables the field; a null pointer arrives as 0 and keeps
  // the field enabled.
  if (!(visibilityIn >= 0)) t.rules.push_back({PhaseVisibility, -1, off, {}});
  if (imaxIminIn < 0) t.rules.push_back({PhaseImaxImin, -1, off, {}});
  // Together with the unchecking in onOpen, an apply-mask input of 0 keeps the mask off and its
  // box locked.
  if (applyMaskIn == 0) t.rules.push_back({PhaseApplyMask, -1, off, {}});
  auto masked = [](const Form& f) { return f.State(PhaseApplyMask).checked; };
  // The mask file and its Browse button are enabled only while Apply Mask is checked.
  t.rules.push_back({PhaseMaskFile, -1, masked, {PhaseApplyMask}});
  t.rules.push_back({PhaseMaskBrowse, -1, masked, {PhaseApplyMask}});

  // --- Enter and Browse ---------------------------------------------------------------
  // Enter fills the rows below with the numbered names that follow.
  for (int row = 0; row < n; ++row)
    t.onEnter[PhaseRow + row] = [row, n](Form& f) {
      // Each next name is derived from the row above, which this loop has just updated. Example
      // with three rows and Enter on row 0: row 1 comes from row 0, and row 2 from the new row 1.
      // The first empty result stops the chain.
      for (int next = row + 1; next < n; ++next) {
        const NewString name = NextNumberedFileName(f.State(PhaseRow + next - 1).text.c_str());
        if (name.IsEmptyText()) break;
        f.Type(PhaseRow + next, name.Get());
      }
    };
  for (int row = 0; row < n; ++row)
    t.onButton[PhaseRowBrowse + row] = [&r, row, names](Form& f) {
      // The file-type filter index is kept in the record, so the next selector opens on the same
      // type.
      const NewString chosen = OpenSaveFileSelector(f.Parent(), "Please Specify an Image File",
                                                    &r.imageFilterIndex, r.browseFolder.c_str(),
                                                    ImageFileFilter(), FileSelectorOpen, nullptr);
      if (chosen.IsNull()) return;
      const std::string name = SlashPath(chosen.Get());
      // A cancelled selector, or a path that is not an existing absolute file, changes nothing.
      if (!IsExistingAbsoluteFile(name.c_str())) return;
      // The caller's names array is written at once, so this choice stays there even if the dialog
      // is later cancelled.
      if (names) names[row] = NewString::Copy(name.c_str());
      f.Type(PhaseRow + row, name);
      // Image and mask Browse share one folder: the last one chosen from.
      r.browseFolder = GetDirectory(name.c_str()).CStr();
    };
  t.onButton[PhaseMaskBrowse] = [&r](Form& f) {
    // The selector starts on the record's current mask file name.
    const NewString chosen =
        ThisFileSelector(f.Parent(), "Please Specify a Mask File", r.browseFolder.c_str(),
                         MaskFileFilter(), FileSelectorOpen, r.maskFileName.c_str(), nullptr);
    if (chosen.IsNull()) return;
    const std::string name = SlashPath(chosen.Get());
    if (!IsExistingAbsoluteFile(name.c_str())) return;
    // The record takes the mask name as soon as it is chosen, before any OK.
    r.maskFileName = name;
    f.Type(PhaseMaskFile, name);
    r.browseFolder = GetDirectory(name.c_str()).CStr();
  };

  // --- OK -------------------------------------------------------------------------------
  auto sizes = std::make_shared<ImageSizes>();
  // sizes is shared because this check fills it and the mask check, a separate closure, reads it.
  // It is reset at every OK attempt, so a size from an earlier attempt is never used.
  t.checks.push_back(Custom([=](Form& f, const Values&) {
    *sizes = ImageSizes();
    if (inPool) return true;
    // While the subtraction box is unchecked, an optional object frame takes no part. With five
    // rows, only rows 0 to 3 are read and names[4] stays as it was.
    const bool objectTakesPart = !optionalObject || f.State(PhaseSubtraction).checked;
    const int rows = objectTakesPart ? n : n - 1;
    int previousWidth = 0;
    int previousHeight = 0;
    for (int row = 0; row < rows; ++row) {
      const std::string name = SlashPath(f.State(PhaseRow + row).text);
      // The name is stored before it is checked, so a refused OK still leaves the typed names in
      // the caller's array.
      if (names) names[row] = NewString::Copy(name.c_str());
      int width = 0;
      int height = 0;
      // An empty row names no image; the open check would ask for one on a
      // copy of the name and let the row pass empty.
      if (name.empty() || ReadImageFileInfo(name.c_str(), &width, &height) == 0)
        return f.Refuse(FillIn("Invalid Image Selected for %s", {label(row)}), kImagesCaption,
                        PhaseRow + row);
      // Each row is compared with the one before it, so every row read must match row 0's size.
      if (row > 0 && (width != previousWidth || height != previousHeight))
        return f.Refuse("The Selected Images don't have the Same Size", kImagesCaption,
                        PhaseRow + row);
      // Only row 0's size is kept, for the mask check.
      if (row == 0) {
        sizes->width = width;
        sizes->height = height;
        sizes->read = true;
      }
      previousWidth = width;
      previousHeight = height;
    }
    return true;
  }));
  if (method == PhaseSpeckleFourPlusOne) {
    // At least one valid phase is required, in addition to the upper limit tested next.
    t.checks.push_back(IntAtLeast(PhaseMinValid, 1,
                                  "Minimum Number of Valid Neighbours must be > 0.",
                                  "Error in Filter Parameter"));
    t.checks.push_back(Require(
        PhaseMinValid,
        [](const Values& v) {
          // The upper limit is the product of the two mapped neighbourhood values; with 5 and 5 it
          // is 25.
          return v.Int(PhaseMinValid) <=
                 v.Mapped(PhaseNeighbourhoodWidth) * v.Mapped(PhaseNeighbourhoodHeight);
        },
        MessageText([](const Values& v) {
          return FillIn(
              "Minimum Number of Valid Neighbours must be <= %d (Number of Filter Elements).",
              {ShowInt(v.Mapped(PhaseNeighbourhoodWidth) * v.Mapped(PhaseNeighbourhoodHeight))});
        }),
        "Error in Invalid Data Treatment"));
  }
  t.checks.push_back(Custom([sizes](Form& f, const Values& v) {
    // With Apply Mask unchecked, the mask file is not examined at all.
    if (!v.Int(PhaseApplyMask)) return true;
    const std::string name = v.Text(PhaseMaskFile);
    int length = 0;
    // An empty name is no mask file (the open check would ask for one).
    if (name.empty() || ReadMaskFileInfo(name.c_str(), &length) == 0)
      return f.Refuse(kInvalidMask, kMaskFileCaption, PhaseMaskFile);
    // In a file-pool run no image was read: the batch compares the length.
    if (sizes->read &&
        static_cast<unsigned long long>(length) < MaskLength(sizes->width, sizes->height))
      return f.Refuse("The Selected Mask File is too Small", kMaskFileCaption, PhaseMaskFile);
    return true;
  }));
  // The threshold checks are listed after the file and mask checks.
  t.checks.push_back(RealWithin(
      PhaseVisibility, 0, 100, "The Minimal Visibility must be in the Range 0-100%", kMaskCaption));
  t.checks.push_back(
      IntAtLeast(PhaseImaxImin, 0, "The Minimal Value for Imax-Imin must be > 0", kMaskCaption));
  t.onAccept = [&r, n, names](Form&, const Values&) {
    // Every accepted OK sets the masked value to InvalidValuePositive; the dialog has no field for
    // it.
    r.maskedValue = InvalidValuePositive;
    // Rows that took no part hand on what the caller passed or Browse chose.
    for (int row = 0; row < n && names; ++row) r.names[row] = names[row].CStr();
  };
  return t;
}

int PhaseShiftingDialog(wxWindow* parent, int fileCount, const char* const* rowLabels,
                        NewString* names, const char** maskFileName, int* applyMask,
                        double* maskedValue, double* minVisibility, int* minImaxImin, int method,
                        int* subtraction, int* neighbourhoodWidth, int* neighbourhoodHeight,
                        int* minValidPhases, int* filePoolMode) {
  // Invalid arguments give 0 before anything is shown. The row count must be 1 to kMaxPhaseFrames,
  // labels are required, and a names array is required whenever there is more than one row.
  if (fileCount < 1 || fileCount > kMaxPhaseFrames || !rowLabels || (fileCount > 1 && !names))
    return 0;
  const bool inPool = fileCount == 1;
  // A pool run passes no names, so neither Browse nor OK writes to the caller's array.
  if (!ShowDialog(parent, PhaseShiftingTable(SFD, fileCount, rowLabels, inPool ? nullptr : names,
                                             applyMask ? *applyMask : 1,
                                             minVisibility ? *minVisibility : 0.0,
                                             minImaxImin ? *minImaxImin : 0, method)))
    return 0;
  // The pointer refers to the record's string and stays valid only until that string next changes,
  // for example at a later mask Browse.
  if (maskFileName) *maskFileName = SFD.maskFileName.c_str();
  Hand(applyMask, SFD.applyMask);
  Hand(maskedValue, SFD.maskedValue);
  Hand(minVisibility, SFD.minVisibility);
  Hand(minImaxImin, SFD.minImaxImin);
  // The neighbourhood settings go out only for four-plus-one, and the subtraction flag only for
  // the other methods.
  if (method == PhaseSpeckleFourPlusOne) {
    Hand(neighbourhoodWidth, SFD.neighbourhoodWidth);
    Hand(neighbourhoodHeight, SFD.neighbourhoodHeight);
    Hand(minValidPhases, SFD.minValidPhases);
    if (inPool) Hand(filePoolMode, SFD.filePoolMode);
  } else {
    Hand(subtraction, SFD.subtraction);
  }
  return 1;
}
