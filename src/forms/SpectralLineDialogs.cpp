/*
 * Holds two dialogs whose fields are bound to global records, so accepted values come back at the
 * next opening; the dialog functions copy a record to the caller only on OK. LineCenterTable asks
 * for one to five lines and for support nodes within kMinSupportNodes..kMaxSupportNodes.
 * SellmeierInputTable takes three fit-degree boxes, of which at least one stays checked, two
 * offsets, and a line-centre file chosen by typing or Browse. OK there requires an existing file
 * whose identifier is the Hooks line-centre code.
 */
#include "forms/SpectralLineDialogs.h"

#include "rules/FileChecks.h"
#include "data/FileTypes.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/FormSeam.h"
#include "recon/Hooks.h"

using namespace dialogkit;

LineCenterRecord LineCenterValues;
SellmeierInputRecord SellmeierInputValues;

namespace {

constexpr const char* kSellmeierTitle = "Sellmeier Input";
// Maps degree index 0..2 to its check item. Both building the items and the click rule use it, so
// the two stay in the same order.
constexpr int kDegreeItem[3] = {SellmeierDegree1, SellmeierDegree2, SellmeierDegree3};

// The identifier is read only after the name is known to be an existing absolute file; the &&
// stops at the first failure.
bool IsLineCenterFile(const std::string& name) {
  return IsExistingAbsoluteFile(name.c_str()) &&
         ReadFileIdByName(name.c_str()) == FileCode::HooksLineCentres;
}

}  // namespace

DialogTable LineCenterTable(LineCenterRecord& r) {
  DialogTable t;
  t.title = "Determine Line Center";
  t.errorCaption = "Error in Determine Line Center";
  t.enterIsOk = true;
  t.items.push_back(RadioItem(LineCenterLines, "Number of Lines",
                              {" 1  Spectral Line  ", " 2  Spectral Lines ", " 3  Spectral Lines ",
                               " 4  Spectral Lines ", " 5  Spectral Lines "})
                        .KeepsMapped(&r.lines, 1, 1));
  t.items.push_back(TextItem(LineCenterNodes, "Support Nodes [4-10]")
                        .Int(&r.nodes)
                        .LabelAbove()
                        .Width(130)
                        .Column());
  // The bounds come from the constants, but the message spells out the lower bound 4 as fixed text
  // and fills in only the upper bound.
  t.checks = {Require(
      LineCenterNodes,
      [](const Values& v) {
        return v.Int(LineCenterNodes) >= kMinSupportNodes &&
               v.Int(LineCenterNodes) <= kMaxSupportNodes;
      },
      [](const Values&) {
        return FillIn("Number of Support Nodes per Line must be >= 4 and <= %d",
                      {ShowInt(kMaxSupportNodes)});
      })};
  // The record counts lines from 1 and the radio entries from 0: two lines select entry 1, " 2
  // Spectral Lines ".
  t.onOpen = [&r](Form& f) { f.State(LineCenterLines).selection = r.lines - 1; };
  return t;
}

int DetermineLineCenterDialog(wxWindow* parent, int* lines, int* nodes) {
  if (!ShowDialog(parent, LineCenterTable(LineCenterValues))) return 0;
  Hand(lines, LineCenterValues.lines);
  Hand(nodes, LineCenterValues.nodes);
  return 1;
}

DialogTable SellmeierInputTable(SellmeierInputRecord& r) {
  DialogTable t;
  t.title = kSellmeierTitle;
  t.errorCaption = kSellmeierTitle;
  t.enterIsOk = true;
  const char* labels[3] = {"  Calculate Sellmeier Fit of Degree 1",
                           "  Calculate Sellmeier Fit of Degree 2",
                           "  Calculate Sellmeier Fit of Degree 3"};
  for (int d = 0; d < 3; ++d)
    t.items.push_back(CheckItem(kDegreeItem[d], labels[d]).Keeps(&r.degree[d]));
  t.items.push_back(TextItem(SellmeierOffsetX, "Offset X").Int(&r.offsetX).Gap(16));
  t.items.push_back(TextItem(SellmeierOffsetY, "Offset Y").Int(&r.offsetY));
  t.items.push_back(BlankItem());
  t.items.push_back(TextItem(SellmeierFile, "Hooks Line Center File").ReadsPath().Width(300));
  t.items.push_back(BlankItem());
  t.items.push_back(ButtonItem(SellmeierBrowse, "Browse ...").SameRow().AlignRight());

  // At least one degree stays selected: unchecking the last one undoes it.
  for (int id : kDegreeItem)
    t.onClick[id] = [id](Form& f) {
      // This runs after the click has toggled the box. If any box is still checked, nothing is
      // done; otherwise the clicked box, which was the last one on, is checked again.
      for (int other : kDegreeItem)
        if (f.State(other).checked) return;
      f.State(id).checked = true;
    };
  t.onOpen = [&r](Form& f) { f.Type(SellmeierFile, r.fileName); };
  t.onButton[SellmeierBrowse] = [&r](Form& f) {
    const NewString chosen =
        ThisFileSelector(f.BoxOrParent(), "Select Line Center File",
                         r.browseFolder.empty() ? nullptr : r.browseFolder.c_str(),
                         HooksLineCenterFileFilter(), FileSelectorOpen, nullptr, nullptr);
    if (chosen.IsNull() || !IsExistingAbsoluteFile(chosen.Get())) return;
    r.fileName = SlashPath(chosen.Get());
    f.Type(SellmeierFile, r.fileName);
    // The next Browse starts in this file's folder. Before any Browse, a null folder leaves the
    // starting place to the selector.
    r.browseFolder = GetDirectory(r.fileName.c_str()).CStr();
  };
  t.checks = {Require(
      SellmeierFile, [](const Values& v) { return IsLineCenterFile(v.Text(SellmeierFile)); },
      "Invalid Line Center File Selected")};
  // The name is taken from the field at OK, so a name typed after a Browse replaces the one Browse
  // found.
  t.onAccept = [&r](Form&, const Values& v) { r.fileName = v.Text(SellmeierFile); };
  return t;
}

const char* SellmeierInputDialog(wxWindow* parent, int* offsetX, int* offsetY, int* degreeFlags) {
  SellmeierInputRecord& r = SellmeierInputValues;
  if (!ShowDialog(parent, SellmeierInputTable(r))) return nullptr;
  if (degreeFlags)
    for (int d = 0; d < 3; ++d) degreeFlags[d + 1] = r.degree[d] != 0 ? 1 : 0;
  Hand(offsetX, r.offsetX);
  Hand(offsetY, r.offsetY);
  // The pointer refers into the record's string and stays valid only until fileName is next
  // changed, by OK or Browse.
  return r.fileName.c_str();
}
