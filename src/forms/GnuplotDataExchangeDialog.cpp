/*
 * Declares and runs the Gnuplot data exchange dialog: two de-zoom factors that must be usable
 * positive numbers, and a script path with a Browse button. Entries are remembered in the global
 * GPD across calls and handed out only after an accepted OK.
 */
#include "forms/GnuplotDataExchangeDialog.h"

#include "rules/FileChecks.h"
#include "data/Paths.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

GnuplotDataExchangeRecord GPD;

namespace {

// Passes only a usable number above zero: "0", "-1" and "abc" are refused, while "0.5" passes.
Check PositiveFactor(int id, const char* message) {
  return Require(
      id,
      [id](const Values& v) { return IsUsableNumber(v, id) && v.Real(id) > 0.0; },
      message);
}

}  // namespace

DialogTable GnuplotDataExchangeTable(GnuplotDataExchangeRecord& r) {
  DialogTable t;
  t.title = "Gnuplot Data Exchange";
  t.errorCaption = "Error in Gnuplot Data Exchange";
  // Shown with %.4g, so a remembered 0.333333 shows "0.3333", and an OK without edits stores
  // 0.3333.
  t.items.push_back(TextItem(GnuplotDezoomX, "De-Zoom factor X ")
                        .Real(&r.dezoomX, Shown::G4)
                        .Width(400)
                        .LabelColumn(17));
  t.items.push_back(TextItem(GnuplotDezoomY, "De-Zoom factor Y ")
                        .Real(&r.dezoomY, Shown::G4)
                        .Width(400)
                        .LabelColumn(17)
                        .SameRow());
  t.items.push_back(BlankItem());
  t.items.push_back(TextItem(GnuplotScriptPath, "Script-Path").PathName(&r.scriptPath).Width(400));
  t.items.push_back(BrowseItem(GnuplotBrowse));
  // The OK row sits 2 pixels closer than the usual spacing.
  t.okRowGap = 8 - 10;
  // The selector starts at the file in the field.
  t.onButton[GnuplotBrowse] = [](Form& f) {
    // Starts from the field's current text, so a path typed but not yet accepted sets the folder
    // and the file proposed.
    const std::string current = SlashPath(f.State(GnuplotScriptPath).text);
    const NewString folder = GetDirectory(current.c_str());
    const NewString chosen = ThisFileSelector(
        f.BoxOrParent(), "Select Gnuplot Script", folder.IsEmptyText() ? nullptr : folder.CStr(),
        "All Files (*.*)|*.*", FileSelectorOpen,
        current.empty() ? nullptr : GetBaseName(current.c_str()).CStr(), nullptr);
    // An empty answer, as from a cancelled selector, leaves the field as it was.
    if (chosen.IsEmptyText()) return;
    f.Type(GnuplotScriptPath, SlashPath(chosen.CStr()));
  };
  t.checks = {
      PositiveFactor(GnuplotDezoomX, "De-Zoom Factor X must be > 0"),
      PositiveFactor(GnuplotDezoomY, "De-Zoom Factor Y must be > 0"),
  };
  return t;
}

int GnuplotDataExchangeDialog(wxWindow* parent, double* dezoomX, double* dezoomY,
                              std::string* scriptPath) {
  if (!ShowDialog(parent, GnuplotDataExchangeTable(GPD))) return 0;
  Hand(dezoomX, GPD.dezoomX);
  Hand(dezoomY, GPD.dezoomY);
  Hand(scriptPath, GPD.scriptPath);
  return 1;
}
