// The Fourier-transform and Fresnel dialogs as the program shows them: the
// items of each form, the enabling that follows a click in the method and
// wave boxes, the Browse buttons beside their fields. With
// PHAX_DIALOG_SHOTS set to a folder each dialog is also captured there.
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <string>

#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "wxkit/DialogWindows.h"
#include "forms/FftDialogs.h"
#include "forms/FresnelDialog.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;

using guitest::Named;
using guitest::Select;

// The Browse button stands right of its field, on its row.
void ExpectBrowseBeside(const DialogDriver& d, const std::string& field, int code) {
  // Fields are found by label, buttons by "#" followed by their code.
  auto* text = Named<wxTextCtrl>(d, field);
  auto* browse = Named<wxWindow>(d, "#" + std::to_string(code));
  ASSERT_TRUE(text && browse);
  // The button starts at or past the field's right edge (x plus width).
  EXPECT_GE(browse->GetPosition().x, text->GetPosition().x + text->GetSize().GetWidth());
  // A vertical offset smaller than the field's height keeps the button on the field's row.
  EXPECT_LT(std::abs(browse->GetPosition().y - text->GetPosition().y), text->GetSize().GetHeight());
}

class FourierDialogsShown : public guitest::StartedProgram {
 protected:
  // TBD and FNL are reset so the remembered method, mode and wave checked below come from this
  // test's clicks only.
  void SetUp() override {
    StartedProgram::SetUp();
    TBD = FftRecord();
    FNL = FresnelRecord();
  }
};

TEST_F(FourierDialogsShown, TheFilterMaskDialogWithItsUnwrappingPart) {
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Fast Fourier Transform");
    ExpectBrowseBeside(d, "FFT Filter Mask", FftFilterBrowse);
    ExpectBrowseBeside(d, "Unwrap Mask", FftUnwrapBrowse);
    auto* method = Named<wxRadioBox>(d, "Unwrap Method");
    auto* jump = Named<wxTextCtrl>(d, "Phase Jump");
    auto* unwrap = Named<wxTextCtrl>(d, "Unwrap Mask");
    ASSERT_TRUE(method && jump && unwrap);
    // The unwrap method starts on its third choice, where the phase jump and unwrap mask are
    // disabled.
    EXPECT_EQ(method->GetSelection(), 2);
    for (unsigned c = 0; c < 4; ++c) EXPECT_TRUE(method->IsItemEnabled(c)) << c;
    EXPECT_FALSE(jump->IsEnabled());
    EXPECT_FALSE(unwrap->IsEnabled());
    // The first method enables both fields, and the jump shows "Pi".
    Select(method, 0);
    EXPECT_TRUE(jump->IsEnabled());
    EXPECT_TRUE(unwrap->IsEnabled());
    EXPECT_EQ(jump->GetValue(), "Pi");
    dialogwindows::Screenshot("fft-dialog");
    d.Press(DialogCancel);
  });
  int method = 0, x = 0, y = 0, zx = 0, zy = 0, nyquist = 0;
  double jump = 0;
  // Output pointers grouped for the unwrapping part; they stay unread since the dialog is
  // cancelled.
  FftUnwrapOutputs unwrap{&method, &x, &y, &jump, &zx, &zy};
  ByteArray filter, mask;
  EXPECT_EQ(FastFourierTransformDialog(MainFrameOrNull(), 2, 64, 64, &filter, &mask, unwrap,
                                       &nyquist),
            0);
  // Even after Cancel the chosen method is kept in TBD.
  EXPECT_EQ(TBD.method, 0) << "the click is remembered";
}

TEST_F(FourierDialogsShown, TheFresnelDialogInBothForms) {
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(d.Dialog().GetTitle(), "Fresnel Transform");
    auto* mode = Named<wxRadioBox>(d, "Reconstruction Mode");
    auto* wave = Named<wxRadioBox>(d, "Reference Wave");
    auto* shift = Named<wxTextCtrl>(d, "x-Shift  ");
    auto* angle = Named<wxTextCtrl>(d, "Angle to z-Axis (°)");
    auto* source = Named<wxTextCtrl>(d, "Source x,y,z (m)           ");
    ASSERT_TRUE(mode && wave && shift && angle && source);
    // The x-shift starts disabled and is enabled by the first reconstruction mode.
    EXPECT_FALSE(shift->IsEnabled());
    Select(mode, 0);
    EXPECT_TRUE(shift->IsEnabled());
    EXPECT_TRUE(angle->IsEnabled());
    EXPECT_FALSE(source->IsEnabled());
    // The second reference wave disables the angle and enables the source position.
    Select(wave, 1);
    EXPECT_FALSE(angle->IsEnabled());
    EXPECT_TRUE(source->IsEnabled());
    dialogwindows::Screenshot("fresnel-dialog-hologram");
    d.Press(DialogCancel);
  });
  FresnelParameters p;
  int mode = 0;
  EXPECT_EQ(FresnelTransformDialog(MainFrameOrNull(), 256, 256, &p, &mode, false, nullptr), 0);
  // Cancel still leaves the clicked mode and wave in FNL.
  EXPECT_EQ(FNL.mode, 0);
  EXPECT_EQ(FNL.wave, 1);

  script.Dialog([](DialogDriver& d) {
    ExpectBrowseBeside(d, "Object Intensity", FresnelObjectBrowse);
    // In the form called with true and an object field, the reference wave box is not created, and
    // the object field has its Browse button.
    EXPECT_EQ(d.Dialog().FindWindow("Reference Wave"), nullptr);
    dialogwindows::Screenshot("fresnel-dialog-complex");
    d.Press(DialogCancel);
  });
  ByteField object;
  EXPECT_EQ(FresnelTransformDialog(MainFrameOrNull(), 256, 256, &p, &mode, true, &object), 0);
}

}  // namespace
