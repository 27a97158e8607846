// Every parameter dialog of the form kit, opened as the program shows it:
// each text field is wide enough for its start value in the dialog's font
// (no digit hidden behind the field's edge), Enter in it reaches the form,
// the longest choice of a radio box does not touch its frame, and OK is the
// default button, and the dialog opens below the main frame's bars. The
// paths of file fields may scroll.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/textctrl.h>
#include <wx/radiobox.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "commands/CommandIds.h"
#include "data/ByteField.h"
#include "data/Palette.h"
#include "wxkit/DialogWindows.h"
#include "wxkit/FormDialog.h"
#include "forms/AbelDialogs.h"
#include "forms/ArtDialog.h"
#include "forms/BranchcutDialogs.h"
#include "forms/ConvolutionDialog.h"
#include "forms/CoordinatesDialog.h"
#include "forms/Data1DDialogs.h"
#include "forms/Data2DDialogs.h"
#include "forms/FftDialogs.h"
#include "forms/FilterDialogs.h"
#include "forms/FilterKernelDialog.h"
#include "forms/FitPreferencesDialogs.h"
#include "forms/FormSeam.h"
#include "forms/FresnelDialog.h"
#include "forms/GreyscaleConverterDialog.h"
#include "forms/InFilePoolSubtractionDialog.h"
#include "forms/InterferogramDialog.h"
#include "forms/MakeProjectionDialog.h"
#include "forms/MaskDialogs.h"
#include "forms/MultiplePointDialog.h"
#include "forms/OpenMaskDialog.h"
#include "forms/PhaseDialogs.h"
#include "forms/PhaseShiftingDialog.h"
#include "forms/PointDialogs.h"
#include "forms/RadioChoiceDialog.h"
#include "forms/SavingOptionsDialog.h"
#include "forms/ScalingDialogs.h"
#include "forms/SelectFilesDialog.h"
#include "forms/SelectFolderDialog.h"
#include "forms/SelectLinesDialog.h"
#include "forms/SelectPaletteDialog.h"
#include "forms/SpectralLineDialogs.h"
#include "forms/TwoValuesDialog.h"

namespace {

using dialogkit::DialogTable;
using dialogkit::Form;
using dialogkit::ItemKind;
using dialogkit::Reading;
using guitest::DialogDriver;

// Pairs the name used in traces and screenshot files with a factory that builds a fresh table each
// time it is called, so every pass of the test gets a table of its own.
struct FormCase {
  std::string name;
  std::function<DialogTable()> table;
};

// What the calls of the program pass, with their longest start values
// where a call chooses them.
std::vector<FormCase> EveryForm() {
  // These are static because the factory lambdas below capture nothing, and a captureless lambda
  // can reach only variables of static storage; they also outlive the returned vector, so the
  // tables keep working after this function returns.
  static const char* const kNinety[] = {" 45°", "135°", "225°", "315°"};
  static NewString names[8];
  static int offsets[8] = {};
  static LoadedMasks masks;
  static ByteArray loadedMask;
  static ByteField objectImage;
  static std::string star = "new";
  static std::string ascii = "%.6g";
  static std::string folder;
  static LineSelection lines;
  static int nyquist = 1, mapping = 0, selection = 0;
  // π/2, the start value the Interferogram table is given.
  static double phaseShift = 1.5707963267948966;
  static const int start[6] = {-1, -1, -1, -1, -1, -1};
  // The Abel dialogs of a profile with its centre 150 samples from the left.
  auto abel = [](bool coordinates) {
    AbelDialogCall call;
    call.coordinates = coordinates;
    call.left = 100;
    call.centre = 250;
    call.limit = 250;
    return call;
  };
  // Each of these is built once, on the first call of EveryForm; the two differ only in whether
  // coordinates are shown.
  static AbelDialogCall withCoordinates = abel(true);
  static AbelDialogCall withoutCoordinates = abel(false);
  return {
      // The Abel analysis asks for up to (centre - left) splines.
      {"Abel Analysis",
       [] {
         // Each start value sits at its maximum (150 and 40), so the field must hold the widest
         // number the program can put there.
         TwoValuesCall call;
         call.title = "Abel Analysis";
         call.labels[0] = "f-Interpolation:  Number of Cubic Splines";
         call.labels[1] = "Fourier Method: Maximum Order of Function";
         call.minimum[0] = 2;
         call.maximum[0] = 150;
         call.minimum[1] = 1;
         call.maximum[1] = 40;
         call.start[0] = 150;
         call.start[1] = 40;
         return TwoValuesTable(TVD, call);
       }},
      {"f-Interpolation",
       [] { return AbelFInterpolationTable(AbelFInterpolationEntries, withCoordinates); }},
      {"Abel Fourier", [] { return AbelFourierTable(AbelFourierEntries, withCoordinates); }},
      {"Backus-Gilbert",
       [] { return AbelBackusGilbertTable(AbelBackusGilbertEntries, withoutCoordinates); }},
      {"Abel ART", [] { return AbelRadialTable(AbelRadialEntries, withoutCoordinates); }},
      {"ART", [] { return ArtInputTable(AID, 1023, true, "Tomography"); }},
      {"Branchcut Local", [] { return BranchcutLocalTable(BCL, false); }},
      {"Branchcut Global", [] { return BranchcutGlobalTable(BCG, true); }},
      {"Branchcut Nearest", [] { return BranchcutNearestTable(BCN, 1024, 1024, 12, false); }},
      {"Convolution", [] { return ConvolutionInputTable(ConvolutionInputEntries, 1023, true); }},
      {"Coordinates",
       [] {
         // The call is static, so every run of this factory writes the same five-digit values
         // again; 29999 is both a value and the maximum, the longest text the fields can start
         // with.
         static CoordinatesCall call;
         call.shown[0] = call.shown[1] = call.shown[2] = true;
         call.values[0] = 10000;
         call.values[1] = 20000;
         call.values[2] = 29999;
         call.maximum = 29999;
         call.title = "Coordinates";
         return CoordinatesTable(call);
       }},
      {"Scaling Value", [] { return ScalingValueTable(ScalingValueEntries); }},
      {"Substitution 1D", [] { return Substitution1DTable(Substitution1DEntries); }},
      {"Substitution 2D", [] { return Substitution2DTable(RIV, Substitution2DAsked()); }},
      {"Resize 2D", [] { return Resize2DTable(Resize2DEntries); }},
      {"Fitted Ramp", [] { return FittedRampTable(RRD, 1024, 1024); }},
      {"Display Mode", [] { return DisplayModeTable("FFT", &nyquist, &mapping); }},
      {"FFT", [] { return FastFourierTransformTable(TBD, masks, 0, 1024, 1024, true, true); }},
      {"FFT Phase", [] { return FastFourierTransformPhaseTable(TBP, masks, 1024, 1024); }},
      {"Gerchberg", [] { return GerchbergAlgorithmTable(GBD, masks, 1024, 1024, true); }},
      {"Invalid Data Treatment", [] { return InvalidDataTreatmentTable(IDT, 9, true); }},
      {"Filter Options",
       [] {
         // All four optional parts are asked for, so the dialog shows every field it can have.
         FilterOptionsAsked asked;
         asked.repeat = asked.limit = asked.relative = asked.strict = true;
         return FilterOptionsTable(FOD, asked);
       }},
      {"Adaptive Median", [] { return AdaptiveMedianTable(AMD, true); }},
      {"Trigonometric Filter", [] { return TrigonometricFilterTable(TFD, true, true); }},
      {"Filter Kernel", [] { return FilterKernelTable(FKD); }},
      {"Hooks Preferences", [] { return HooksPreferencesTable(HooksPreferences); }},
      {"Voigt Preferences", [] { return VoigtPreferencesTable(VoigtPreferences); }},
      {"Fresnel", [] { return FresnelTransformTable(FNL, 1024, 1024, true, objectImage); }},
      {"Greyscale Converter", [] { return GreyscaleConverterTable(GCD); }},
      {"In-Filepool Subtraction",
       [] { return InFilePoolSubtractionTable(InFilePoolSubtractionEntries, true); }},
      {"Interferogram", [] { return InterferogramTable(InterferogramValues, phaseShift, true); }},
      {"Make Projection", [] { return MakeProjectionTable(MakeProjectionValues, 30000); }},
      {"Mask Invalid Values",
       [] { return MaskInvalidValuesTable(MaskInvalidValuesEntries, true, true, true); }},
      {"Mask Interval", [] { return MaskIntervalTable(MaskIntervalEntries, -1e300, 1e300); }},
      {"Substitute Masked Values", [] { return SubstituteMaskedValuesTable(SMD, 1000, true); }},
      {"Save Options", [] { return SaveOptionsTable(MultiplePointEntries); }},
      {"Open Mask", [] { return OpenMaskTable(OMD, loadedMask, false, "Mask"); }},
      {"Spatial Phase Shifting", [] { return SpatialPhaseShiftingTable(SPS); }},
      {"Determine Orders",
       [] {
         // The start and zero points are the last index of a 30000-wide field (30000 - 1 = 29999),
         // the widest coordinate the dialog can propose.
         static DetermineOrdersCall call;
         call.withZeroX = call.withZeroY = true;
         call.startX = call.zeroX = 29999;
         call.startY = call.zeroY = 29999;
         call.width = call.height = 30000;
         return DetermineOrdersTable(UID, call);
       }},
      {"Phase of Difference",
       [] { return PhaseOfDifferenceTable(PHOD, kCmdPhaseShiftSpecklePhaseOfDifference, true); }},
      {"Phase Shifting",
       [] { return PhaseShiftingTable(SFD, 4, kNinety, names, 1, 0, 0, PhaseTemporal); }},
      {"Point Coordinates",
       [] { return PointCoordinatesTable(PointCoordinatesEntries, 0, 0, 29999, 29999); }},
      {"Three Points",
       [] { return ThreePointSelectionTable(ThreePointEntries, start, 29999, 29999, true); }},
      {"Insert Image Data",
       [] {
         // Both the start points (all -1) and the four bounds of 29999 are passed, so the fields
         // are sized for the widest of them.
         return InsertImageDataTable(InsertImageDataEntries, start, true, 29999, 29999, 29999,
                                     29999);
       }},
      {"Radio Choice",
       [] {
         return RadioChoiceTable("Choice", "Choose", {"First", "Second"}, &selection);
       }},
      {"File Pool Saving Options",
       [] {
         // Every Offer flag is combined, so the dialog shows all of its optional items at once.
         return FilePoolSavingOptionsTable(FilePoolSaving, star, ascii,
                                           OfferOverwrite | OfferSameFormat | OfferAscii |
                                               OfferImageType | OfferRawBinary,
                                           "", AsciiValues::Real);
       }},
      {"Scaling Values", [] { return ScalingValuesTable(ScalingValuesEntries); }},
      {"Select Files", [] { return SelectFilesTable(8, names, 0xFFFFFFFFu, offsets); }},
      {"Select Folder", [] { return SelectFolderTable("/tmp", "Select Folder", true, &folder); }},
      {"Select Lines", [] { return SelectLinesTable(30000, 30000, true, nullptr, &lines); }},
      {"Select Palette",
       [] {
         // The bounds are negative and positive values near ±1e300 with nine significant digits,
         // which gives the longest number texts the palette fields are likely to hold.
         return SelectPaletteTable(SPD, *PredefinedPalettes()[0], true, -1.23456789e-300,
                                   1.23456789e+300, nullptr);
       }},
      {"Line Center", [] { return LineCenterTable(LineCenterValues); }},
      {"Sellmeier Input", [] { return SellmeierInputTable(SellmeierInputValues); }},
  };
}

class EveryFormTest : public guitest::StartedProgram {};

TEST_F(EveryFormTest, TextFieldsShowTheirStartValuesWholeAndOkIsTheDefault) {
  // For each form, the order is: build it, open it, register the script, then run it; the script
  // does its checks while the dialog is modal and then closes it.
  for (const FormCase& c : EveryForm()) {
    SCOPED_TRACE(c.name);
    Form form(MainFrameOrNull(), c.table());
    form.Open();
    guitest::ModalScript script;
    script.Dialog([&form, &c](DialogDriver& d) {
      dialogwindows::Screenshot("every-form-" + c.name);
      for (std::size_t i = 0; i < form.Count(); ++i) {
        const dialogkit::Item& item = form.ItemAt(i);
        // Only text items are checked; the other item kinds have no start value to measure.
        if (item.kind != ItemKind::Text) continue;
        auto* field = guitest::Named<wxTextCtrl>(d, dialogkit::ItemWindowName(item));
        // An item whose window cannot be found under its name is skipped rather than failed.
        if (!field) continue;
        // Every text field must take Enter itself, so the key reaches the form's handler.
        EXPECT_TRUE(field->HasFlag(wxTE_PROCESS_ENTER)) << item.label;
        // Path fields skip the width check, because they are allowed to scroll.
        if (item.reading == Reading::Path) continue;
        // GTK's padding and borders as a field reports them before it is
        // laid out (once shown, wx mixes the text's scroll offset in).
        wxTextCtrl probe(&d.Dialog(), wxID_ANY);
        probe.SetFont(field->GetFont());
        const wxString value = field->GetValue();
        const int needed = probe.GetSizeFromTextSize(probe.GetTextExtent(value).x).x;
        EXPECT_GE(field->GetSize().x, needed)
            << "\"" << item.label << "\" shows \"" << value << "\"";
      }
      // The longest choice of a radio box keeps room to the box's frame.
      for (wxWindow* child : d.Dialog().GetChildren()) {
        if (auto* radio = dynamic_cast<wxRadioBox*>(child)) {
          // The box must be at least 4 pixels wider than its best size, so its longest choice
          // stays clear of the frame.
          EXPECT_GE(radio->GetSize().x, radio->GetBestSize().x + 4) << radio->GetLabel();
        }
      }
      // The default-button check applies only to dialogs that have an OK button.
      if (wxButton* ok = d.Dialog().ButtonWithCode(DialogOk)) {
        EXPECT_EQ(d.Dialog().GetDefaultItem(), ok);
      }
      // Centred on the main frame, yet below its menu and button bars and
      // on the display, where the X server shows it.
      const wxRect shown(d.Dialog().ClientToScreen(wxPoint(0, 0)), d.Dialog().GetSize());
      // The dialog's top must not lie above the main frame's client origin, which is where the
      // frame's bars end.
      EXPECT_GE(shown.GetTop(), MainFrameOrNull()->ClientToScreen(wxPoint(0, 0)).y)
          << "covers the main frame's bars";
      // The whole rectangle must lie inside the usable area of the display that the dialog is on.
      EXPECT_TRUE(wxDisplay(&d.Dialog()).GetClientArea().Contains(shown))
          << "leaves the display at " << shown.x << "," << shown.y << " " << shown.width << "x"
          << shown.height;
      // Closing through the close box ends the dialog without OK, so nothing the form holds is
      // accepted.
      d.CloseBox();
    });
    // False is expected because the dialog was closed rather than accepted.
    EXPECT_FALSE(dialogkit::RunForm(form));
  }
}

// The f-interpolation dialog as the projection window shows it: Enter in
// its field accepts, as in the value dialogs.
TEST_F(EveryFormTest, EnterInTheFInterpolationFieldPressesOk) {
  // The remembered values of the run, given back for the tests after this.
  const AbelFInterpolationRecord remembered = AbelFInterpolationEntries;
  // The script is registered before the form runs, so it is ready to act as soon as the dialog
  // becomes modal.
  guitest::ModalScript script;
  script.Dialog([](DialogDriver& d) {
    // The first text field of the dialog is its only one, the number of cubic splines.
    auto* field = d.Text(0);
    ASSERT_NE(field, nullptr);
    field->SetValue("17");
    // Enter is sent to the field itself, so this checks that the field passes the key on to OK.
    guitest::Enter(field);
  });
  AbelDialogCall call;
  // Here centre - left = 60 - 10 = 50, so the typed value of 17 stays within what this call
  // allows.
  call.left = 10;
  call.centre = 60;
  call.limit = 50;
  Form form(MainFrameOrNull(), AbelFInterpolationTable(AbelFInterpolationEntries, call));
  form.Open();
  // True means the form was accepted through Enter, not merely closed.
  EXPECT_TRUE(dialogkit::RunForm(form));
  // OK read the typed text back into the record.
  EXPECT_EQ(AbelFInterpolationEntries.pieces, 17);
  // This confirms that the script ran all of its steps.
  EXPECT_TRUE(script.Done());
  // The values are restored only after the checks, so tests that come later see the run's values
  // rather than 17.
  AbelFInterpolationEntries = remembered;
}

}  // namespace
