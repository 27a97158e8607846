// The parameter dialogs shown by the program: their windows as the form
// declares them, events reaching the form (clicks, selections, Enter,
// buttons), enabling shown on the windows, messages over the caller, the
// close button. With PHAX_DIALOG_SHOTS set to a folder, each first opening
// is also captured there as a PNG (ImageMagick's import).
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GuiTestSupport.h"
#include "app/MainFrame.h"
#include "wxkit/DialogWindows.h"
#include "data/Services.h"
#include "forms/ArtDialog.h"
#include "forms/BranchcutDialogs.h"
#include "forms/FilterKernelDialog.h"
#include "forms/InterferogramDialog.h"
#include "forms/PhaseShiftingDialog.h"
#include "forms/SavingOptionsDialog.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;

using guitest::Click;
using guitest::Enter;
using guitest::Named;
using guitest::Select;
using guitest::Text;
using guitest::Type;

using dialogwindows::Screenshot;

// Before each test the globals FormDialogTest's dialogs store into are reassigned freshly
// constructed records, so values a dialog saved in an earlier test do not show up in the next one.
class FormDialogTest : public guitest::StartedProgram {
 protected:
  void SetUp() override {
    guitest::StartedProgram::SetUp();
    BCL = BranchcutLocalRecord();
    BCG = BranchcutGlobalRecord();
    BCN = BranchcutNearestRecord();
    FilePoolSaving = SavingOptionsRecord();
    AID = ArtInputRecord();
    SFD = PhaseShiftingRecord();
    FKD = FilterKernelRecord();
  }
};

// Where GTK has placed each choice of a radio box, in the box's client
// coordinates (empty rectangles until the box has been laid out).
std::vector<wxRect> ChoiceRects(const wxRadioBox* box) {
  // One rectangle per choice, indexed by item number; each starts empty and stays empty if no
  // pixel of the client area maps to that choice.
  std::vector<wxRect> rects(box->GetCount());
  const wxSize size = box->GetClientSize();
  // Asks about every client pixel, so the cost grows with the area: a 300x60 box makes 18000
  // GetItemFromPoint calls per scan.
  for (int y = 0; y < size.GetHeight(); ++y)
    for (int x = 0; x < size.GetWidth(); ++x) {
      // GetItemFromPoint takes screen coordinates, so each client pixel is converted first; the
      // rectangle is still recorded in client coordinates.
      const int item = box->GetItemFromPoint(box->ClientToScreen(wxPoint(x, y)));
      if (item == wxNOT_FOUND) continue;
      wxRect& r = rects[static_cast<std::size_t>(item)];
      // The first pixel found for a choice starts a 1x1 rectangle; later pixels grow it to their
      // bounding box, e.g. pixels (2,3) and (10,5) give x 2, y 3, width 9, height 3.
      r = r.IsEmpty() ? wxRect(x, y, 1, 1) : r.Union(wxRect(x, y, 1, 1));
    }
  return rects;
}

// The full form of the simulated interferogram sets its three fringe
// shapes side by side in one row.
TEST_F(FormDialogTest, InterferogramFringeShapesShareOneRow) {
  InterferogramValues = InterferogramRecord();
  ModalScript script;
  script.Dialog([&](DialogDriver& d) {
    auto* shapes = Named<wxRadioBox>(d, "Fringe Shape");
    ASSERT_NE(shapes, nullptr);
    ASSERT_EQ(shapes->GetCount(), 3u);
    std::vector<wxRect> rects;
    // Layout happens as events are processed, so the scan is repeated while pumping until every
    // choice owns at least one pixel; rects keeps the last scan, and a timeout only records a
    // failure.
    EXPECT_TRUE(guitest::PumpUntil([&] {
      rects = ChoiceRects(shapes);
      return std::none_of(rects.begin(), rects.end(), [](const wxRect& r) { return r.IsEmpty(); });
    }));
    Screenshot("interferogram");
    // A rectangle at the origin with the client size, in the same client coordinates as the
    // scanned rectangles.
    const wxRect inside(shapes->GetClientSize());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(inside.Contains(rects[i]));
      if (i == 0) continue;
      EXPECT_EQ(rects[i].GetTop(), rects[0].GetTop());
      EXPECT_EQ(rects[i].GetHeight(), rects[0].GetHeight());
      // GetRight is inclusive (x + width - 1), so a strictly greater left edge means two
      // neighbouring choices share no column.
      EXPECT_GT(rects[i].GetLeft(), rects[i - 1].GetRight()) << "side by side, in their order";
    }
    // Nothing else of the dialog reaches into the box.
    for (wxWindow* other : d.Dialog().GetChildren()) {
      // Hidden windows can still hold a rectangle from the layout, so only shown siblings are
      // compared; GetRect is in the dialog's coordinates for both.
      if (other == shapes || !other->IsShown()) continue;
      EXPECT_FALSE(other->GetRect().Intersects(shapes->GetRect())) << other->GetName();
    }
    // Cancel makes the dialog call return 0, which is all that is checked below.
    d.Press(DialogCancel);
  });
  // The outputs are only written into; the test checks just the return code of the cancelled
  // dialog.
  int minimum = 0, maximum = 0, width = 0, height = 0, shape = 0, absolute = 0;
  double shift = 0.0, fringes = 0.0, amplitude = 0.0, density = 0.0;
  // The call blocks while the dialog is modal, and the script's callback runs inside it; the
  // script has to be set up before this line.
  EXPECT_EQ(InterferogramDialog(MainFrameOrNull(), &minimum, &maximum, &shift, &fringes, &width,
                                &height, &shape, &amplitude, &density, &absolute),
            0);
}

TEST_F(FormDialogTest, BranchcutLocalShowsItsItemsAndRefusesOverTheCaller) {
  ShellFrame* main = MainFrameOrNull();
  ModalScript script;
  script.Dialog([&](DialogDriver& d) {
    Screenshot("branchcut-local");
    EXPECT_EQ(d.Dialog().GetTitle(), "Branchcut: Local Minimum Cost Matching");
    EXPECT_EQ(Text(d, "Invalids Substitute"), "0");
    EXPECT_EQ(Text(d, "Number of Partners"), "7");
    EXPECT_EQ(Text(d, "Border-Costfactor"), "2");
    // The entry fields line up right of their labels.
    const int x = Named<wxTextCtrl>(d, "Invalids Substitute")->GetPosition().x;
    EXPECT_EQ(Named<wxTextCtrl>(d, "Border-Costfactor")->GetPosition().x, x);
    // GetRight is inclusive, so the fields start strictly past the last column of this label.
    EXPECT_GT(x, Named<wxStaticText>(d, "label:Number of Partners")->GetRect().GetRight());
    EXPECT_TRUE(Named<wxCheckBox>(d, "Set Branchcuts to Invalid")->GetValue());
    EXPECT_FALSE(Named<wxCheckBox>(d, "Show Residues in Extra Image")->GetValue());
    // Both buttons below the items.
    wxButton* ok = d.Dialog().ButtonWithCode(DialogOk);
    ASSERT_NE(ok, nullptr);
    EXPECT_GT(ok->GetPosition().y,
              Named<wxCheckBox>(d, "Create Mask to Show Branchcuts")->GetRect().GetBottom());
    // A partner count of 0 is refused: OK shows an error and the dialog stays modal, which the
    // next assertion relies on.
    Type(d, "Number of Partners", "0");
    d.Press(DialogOk);
    ASSERT_TRUE(d.Dialog().IsModal());
    // After the refusal the dialog takes new input; 12 partners and the ticked mask box then pass
    // OK and close it.
    Type(d, "Number of Partners", "12");
    Click(Named<wxCheckBox>(d, "Create Mask to Show Branchcuts"), true);
    d.Press(DialogOk);
  });
  // One queued answer for the single error box that the refused OK shows; answers are used in the
  // order the boxes appear during the call below.
  script.Message(AnswerOk);
  int partners = -1, createMask = -1;
  // Null pointers stand for outputs the test does not read; only the partner count and the mask
  // flag are collected.
  EXPECT_EQ(
      BranchcutLocalDialog(main, nullptr, &partners, nullptr, nullptr, &createMask, nullptr, false),
      1);
  EXPECT_EQ(partners, 12);
  EXPECT_EQ(createMask, 1);
  const std::vector<guitest::Shown> messages = script.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "The Number of Partners to Scan for Must be >0");
  EXPECT_EQ(messages[0].title, "Error in Branchcut Unwrap");
  EXPECT_EQ(messages[0].type, MessageError);
  // The error box is raised over the caller's frame rather than over the dialog.
  EXPECT_EQ(messages[0].parent, main);
  // The dialog blocked the caller while it was open.
  ASSERT_FALSE(script.Seen().empty());
  EXPECT_TRUE(script.Seen()[0].parentBlocked);
}

TEST_F(FormDialogTest, BranchcutGlobalAndNearestEnableAsClicked) {
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    Screenshot("branchcut-global");
    wxRadioBox* mode = Named<wxRadioBox>(d, "Border Reduction Mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetCount(), 3u);
    // Three choices in one column, so they are stacked vertically.
    EXPECT_EQ(mode->GetColumnCount(), 1u);
    wxTextCtrl* neighbours = Named<wxTextCtrl>(d, "Number of Neighbours ");
    EXPECT_TRUE(neighbours->IsEnabled());
    // Choosing the third mode disables the neighbour count at once, before OK is pressed.
    Select(mode, 2);
    EXPECT_FALSE(neighbours->IsEnabled());
    // A zero written into the disabled field does not stop OK: the call still returns 1 with mode
    // 2.
    neighbours->SetValue("0");
    d.Press(DialogOk);
  });
  int mode = -1;
  EXPECT_EQ(BranchcutGlobalDialog(MainFrameOrNull(), nullptr, nullptr, &mode, nullptr, nullptr,
                                  nullptr, nullptr, true),
            1);
  EXPECT_EQ(mode, 2);

  script.Dialog([](DialogDriver& d) {
    Screenshot("branchcut-nearest");
    wxCheckBox* last = Named<wxCheckBox>(d, "Scan-Startpoint is Last in Multiple Points Selection");
    wxTextCtrl* x = Named<wxTextCtrl>(d, "Scan Start X ");
    ASSERT_TRUE(last && x);
    EXPECT_TRUE(last->IsEnabled());
    // Ticking the last-point box disables the start coordinates, and unticking enables them again.
    Click(last, true);
    EXPECT_FALSE(x->IsEnabled());
    Click(last, false);
    EXPECT_TRUE(x->IsEnabled());
    // File-pool run: the two window check boxes are disabled.
    EXPECT_FALSE(Named<wxCheckBox>(d, "Show Residues in Extra Image")->IsEnabled());
    // Closing by the title bar's box returns 0, the same as Cancel.
    d.CloseBox();
  });
  EXPECT_EQ(BranchcutNearestDialog(MainFrameOrNull(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, 64, 64, 2, true),
            0);
}

TEST_F(FormDialogTest, SavingOptionsEnableChoicesByTheOfferMask) {
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    Screenshot("saving-options");
    EXPECT_EQ(d.Dialog().GetTitle(), "Saving Options For File Pool");
    wxRadioBox* mode = Named<wxRadioBox>(d, "Saving Mode");
    wxRadioBox* format = Named<wxRadioBox>(d, "Saving Format");
    ASSERT_TRUE(mode && format);
    // Offer 0x1C: no overwriting, no "Same Format"; binary selected.
    EXPECT_EQ(mode->GetSelection(), 1);
    EXPECT_FALSE(mode->IsItemEnabled(0));
    EXPECT_EQ(format->GetSelection(), 1);
    EXPECT_FALSE(format->IsItemEnabled(0));
    EXPECT_TRUE(format->IsItemEnabled(2));
    EXPECT_TRUE(Named<wxRadioBox>(d, "Binary Image File Type")->IsEnabled());
    EXPECT_TRUE(Named<wxRadioBox>(d, "Binary Image File Type")->IsItemEnabled(2));
    // The ASCII format field is only enabled for the third format; choosing it swaps the enabling
    // with the binary file type box.
    EXPECT_FALSE(Named<wxTextCtrl>(d, "Ascii Format String")->IsEnabled());
    Select(format, 2);
    EXPECT_FALSE(Named<wxRadioBox>(d, "Binary Image File Type")->IsEnabled());
    EXPECT_TRUE(Named<wxTextCtrl>(d, "Ascii Format String")->IsEnabled());
    // The two texts span the widths of OK and Cancel.
    wxButton* cancel = d.Dialog().ButtonWithCode(DialogCancel);
    wxTextCtrl* ascii = Named<wxTextCtrl>(d, "Ascii Format String");
    // Same left edge and width as Cancel, so the field's column lines up with the button column.
    EXPECT_EQ(ascii->GetPosition().x, cancel->GetPosition().x);
    EXPECT_EQ(ascii->GetSize().GetWidth(), cancel->GetSize().GetWidth());
    EXPECT_EQ(Named<wxRadioBox>(d, "New Filename")->GetRect().GetRight(),
              cancel->GetRect().GetRight());
    // "%d" is refused with an error box (the first queued AnswerOk) and the dialog stays modal.
    Type(d, "Ascii Format String", "%d");
    d.Press(DialogOk);
    ASSERT_TRUE(d.Dialog().IsModal());
    Type(d, "Ascii Format String", "%.4e");
    // Format 4 with an accepted format string raises a yes/no question; the queued No keeps the
    // dialog open.
    Select(format, 4);
    d.Press(DialogOk);
    ASSERT_TRUE(d.Dialog().IsModal());
    // Cancel returns 0 and leaves the caller's strings as they were, so ascii still reads "%.6g"
    // despite the typing.
    d.Press(DialogCancel);
  });
  // Two answers in order: OK for the format error, No for the raw-data question.
  script.Message(AnswerOk).Message(AnswerNo);
  std::string star = "FFT", ascii = "%.6g";
  EXPECT_EQ(FilePoolSavingOptionsDialog(MainFrameOrNull(), nullptr, nullptr, nullptr, nullptr,
                                        &star, &ascii, 0x1C, nullptr, AsciiValues::Real),
            0);
  const std::vector<guitest::Shown> messages = script.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].title, "Error in Saving Options");
  EXPECT_EQ(messages[1].text,
            "Data Saved as Raw Data Files cannot be Further Processed.\nContinue Anyway?");
  EXPECT_EQ(messages[1].type, MessageQuestionYesNo);
  EXPECT_EQ(ascii, "%.6g");
}

TEST_F(FormDialogTest, ArtReportsAcceptedParametersUnderTheCallersTitle) {
  ShellFrame* main = MainFrameOrNull();
  // The frame title is taken first, since the protocol entry quotes it at the start of the report.
  const std::string title(main->GetTitle().utf8_str());
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    Screenshot("art-input");
    EXPECT_EQ(d.Dialog().GetTitle(), "Algebraic Reconstruction Technique");
    EXPECT_FALSE(Named<wxTextCtrl>(d, "Size of Reconstructed 2D-Data")->IsEnabled());
    // The size field is disabled and shows the 21 passed in through &size, which is returned
    // unchanged.
    EXPECT_EQ(Text(d, "Size of Reconstructed 2D-Data"), "21");
    wxTextCtrl* lower = Named<wxTextCtrl>(d, "Lower Limit of Reconstructed Values");
    EXPECT_FALSE(lower->IsEnabled());
    Click(Named<wxCheckBox>(d, "Apply Limit Correction"), true);
    EXPECT_TRUE(lower->IsEnabled());
    wxButton* browse = Named<wxButton>(d, "Browse ...");
    EXPECT_FALSE(browse->IsEnabled());
    // The Browse button ends where the fields end.
    EXPECT_EQ(browse->GetRect().GetRight(), lower->GetRect().GetRight());
    // Written directly because the field became enabled only through the click above; it comes
    // back as lowerLimit -5.
    lower->SetValue("-5");
    Type(d, "Size of Smoothing Matrix", "3");
    d.Press(DialogOk);
  });
  int size = 21, limit = 0;
  double lowerLimit = 0;
  ASSERT_EQ(
      ARTInputDialog(main, &size, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     &limit, &lowerLimit, nullptr, nullptr, nullptr, nullptr, nullptr, false),
      1);
  EXPECT_EQ(size, 21);
  EXPECT_EQ(limit, 1);
  EXPECT_EQ(lowerLimit, -5);
  const std::string protocol = guitest::ProtocolContents();
  // The report names the caller's title, the size as 21x21, the 3x3 smoothing matrix typed above
  // and the lower limit of -5 set above.
  const std::string report = "\"" + title +
                             "\"  ART\n  Size 21x21,  Relaxation Parameter 0.05, "
                             "fixed up to 100,\n  Maximum Number of Iterations 10,  Weighting "
                             "Factor 0.75,\n  Smoothing matrix 3x3, Smoothing parameter 10,\n  "
                             "Reconstructed data limited between -5 and 1000.";
  // Searched as a substring of the whole protocol, which is printed when it is not found.
  EXPECT_NE(protocol.find(report), std::string::npos) << protocol;
}

TEST_F(FormDialogTest, PhaseShiftingFramesRowsGroupsAndEnter) {
  // Window names must match these labels exactly, trailing spaces included.
  const char* const labels[] = {"Image1 (phi-3a/2)", "Image2 (phi-a/2) ", "Image3 (phi+a/2) ",
                                "Image4 (phi+3a/2)"};
  NewString names[4];
  ModalScript script;
  script.Dialog([&](DialogDriver& d) {
    Screenshot("phase-shifting-carre");
    EXPECT_EQ(d.Dialog().GetTitle(), "Phase-Shift");
    wxStaticBox* images = Named<wxStaticBox>(d, "Image Files");
    wxStaticBox* mask = Named<wxStaticBox>(d, "Mask");
    ASSERT_TRUE(images && mask);
    wxTextCtrl* first = Named<wxTextCtrl>(d, labels[0]);
    wxTextCtrl* last = Named<wxTextCtrl>(d, labels[3]);
    ASSERT_TRUE(first && last);
    // The rows lie inside their frame, the frames span one width.
    EXPECT_TRUE(images->GetRect().Contains(first->GetRect()));
    EXPECT_TRUE(images->GetRect().Contains(last->GetRect()));
    EXPECT_EQ(images->GetSize().GetWidth(), mask->GetSize().GetWidth());
    EXPECT_EQ(first->GetSize().GetWidth(), 340);
    // The Browse button beside a row: the folder picture, sized from the row.
    wxButton* browse = d.Dialog().ButtonWithCode(PhaseRowBrowse + 3);
    ASSERT_NE(browse, nullptr);
    EXPECT_TRUE(browse->GetBitmap().IsOk());
    // The Browse button is square-ish: three pixels narrower than its row's text field is high.
    EXPECT_EQ(browse->GetSize().GetWidth(), last->GetSize().GetHeight() - 3);
    EXPECT_GT(browse->GetPosition().x, last->GetRect().GetRight());
    EXPECT_FALSE(Named<wxTextCtrl>(d, "Mask File      ")->IsEnabled());
    // Enter fills the rows below with the numbered names, then presses OK,
    // which refuses the files that are not there.
    first->SetValue("/nowhere/ps08.pic");
    // Enter on the first row numbers the following rows from its name: ps08 gives ps09, ps10 and
    // ps11, keeping the two digits.
    Enter(first);
    EXPECT_EQ(Text(d, labels[1]), "/nowhere/ps09.pic");
    EXPECT_EQ(Text(d, labels[3]), "/nowhere/ps11.pic");
    ASSERT_TRUE(d.Dialog().IsModal());
    // With the first row empty, OK shows only the refusal, the third queued message.
    Type(d, labels[0], "");
    d.Press(DialogOk);
    ASSERT_TRUE(d.Dialog().IsModal());
    d.Press(DialogCancel);
  });
  // Three answers: the open error and refusal after Enter, then the refusal for the empty row.
  script.Message(AnswerOk).Message(AnswerOk).Message(AnswerOk);
  EXPECT_EQ(
      PhaseShiftingDialog(MainFrameOrNull(), 4, labels, names, nullptr, nullptr, nullptr, nullptr,
                          nullptr, PhaseTemporal, nullptr, nullptr, nullptr, nullptr, nullptr),
      0);
  // The OK of Enter: the open check, then the refusal; the OK pressed on the
  // empty row: the refusal alone.
  ASSERT_EQ(script.Messages().size(), 3u);
  EXPECT_EQ(script.Messages()[0].text, "Cannot Open the Specified File: File Does not Exist.");
  // The open error uses the file name as its title.
  EXPECT_EQ(script.Messages()[0].title, "/nowhere/ps08.pic");
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(script.Messages()[i].text, "Invalid Image Selected for Image1 (phi-3a/2)");
    EXPECT_EQ(script.Messages()[i].title, "Phase-Shift: Image Files");
  }
}

TEST_F(FormDialogTest, PhaseShiftingSpeckleVariants) {
  const char* const speckle[] = {"Ref.   0°", "Ref.  90°", "Ref. 180°", "Ref. 270°",
                                 "Object Frame"};
  const char* const pool[] = {"Images taken from Filepool"};
  NewString names[5];
  ModalScript script;
  script.Dialog([&](DialogDriver& d) {
    Screenshot("phase-shifting-speckle-4plus1");
    EXPECT_EQ(d.Dialog().GetTitle(), "Phase Shifting for Speckle Interferometry");
    EXPECT_NE(Named<wxStaticBox>(d, "Neighbourhood Definitions for Fit"), nullptr);
    wxChoice* width = Named<wxChoice>(d, "Neighbourhood Width ");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->GetCount(), 15u);
    EXPECT_EQ(width->GetSelection(), 1);
    EXPECT_FALSE(
        Named<wxCheckBox>(d, "Preliminary Subtraction of Object Interferogram")->IsEnabled());
    d.Press(DialogCancel);
  });
  // Five rows: four references and the object frame; Cancel returns 0.
  EXPECT_EQ(PhaseShiftingDialog(MainFrameOrNull(), 5, speckle, names, nullptr, nullptr, nullptr,
                                nullptr, nullptr, PhaseSpeckleFourPlusOne, nullptr, nullptr,
                                nullptr, nullptr, nullptr),
            0);
  script.Dialog([&](DialogDriver& d) {
    Screenshot("phase-shifting-pool-4plus1");
    // With a single pool row, the row and the mask both have their field or Browse button
    // disabled.
    EXPECT_FALSE(Named<wxTextCtrl>(d, "Images taken from Filepool")->IsEnabled());
    EXPECT_FALSE(d.Dialog().ButtonWithCode(PhaseRowBrowse)->IsEnabled());
    EXPECT_FALSE(d.Dialog().ButtonWithCode(PhaseMaskBrowse)->IsEnabled());
    wxRadioBox* mode = Named<wxRadioBox>(d, "File Pool Mode");
    ASSERT_NE(mode, nullptr);
    Select(mode, 1);
    d.Press(DialogOk);
  });
  int poolMode = -1;
  // No names array is passed for the pool form; the chosen pool mode comes back through &poolMode.
  EXPECT_EQ(PhaseShiftingDialog(MainFrameOrNull(), 1, pool, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, PhaseSpeckleFourPlusOne, nullptr, nullptr,
                                nullptr, nullptr, &poolMode),
            1);
  EXPECT_EQ(poolMode, 1);
}

TEST_F(FormDialogTest, FilterKernelGridFollowsTheChoice) {
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    Screenshot("filter-kernel");
    EXPECT_EQ(d.Dialog().GetTitle(), "Filter Kernel");
    auto cell = [&](int row, int column) {
      // Grid cells are found by name, "#", the grid's code, then row and column, e.g. row 6 column
      // 6 gives "#<code>:6:6".
      return Named<wxTextCtrl>(d, "#" + std::to_string(KernelGrid) + ":" + std::to_string(row) +
                                      ":" + std::to_string(column));
    };
    auto shownCells = [&] {
      int shown = 0;
      // Counts the shown cells of the whole kKernelGridSide-square grid; 169 means all 13x13 are
      // shown.
      for (int row = 0; row < kKernelGridSide; ++row)
        for (int column = 0; column < kKernelGridSide; ++column)
          shown += cell(row, column)->IsShown();
      return shown;
    };
    EXPECT_EQ(shownCells(), 9);
    // A 3x3 kernel is shown in the middle of the 13x13 grid, so its centre is cell (6,6), not
    // editable for this fixed kernel.
    EXPECT_EQ(cell(6, 6)->GetValue(), "1");
    EXPECT_FALSE(cell(6, 6)->IsEditable());
    EXPECT_EQ(Text(d, "Factor"), "1/9");
    EXPECT_FALSE(d.Dialog().ButtonWithCode(KernelSetValue)->IsEnabled());
    wxChoice* choice = Named<wxChoice>(d, "Filter Kernel");
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetCount(), 33u);
    EXPECT_EQ(choice->GetStringSelection(), "Lowpass 1 (3x3)");
    // The right column stands beside the grid.
    EXPECT_GT(choice->GetPosition().x, cell(0, 12)->GetRect().GetRight());
    // Choice 32, the last of 33, shows the full grid, makes the cells editable and enables the
    // set-value button.
    Select(choice, 32);
    EXPECT_EQ(shownCells(), 169);
    EXPECT_TRUE(cell(0, 0)->IsEditable());
    EXPECT_TRUE(d.Dialog().ButtonWithCode(KernelSetValue)->IsEnabled());
    // Back to a fixed 3x3 kernel: only the middle nine cells are shown again.
    Select(choice, 27);
    EXPECT_EQ(shownCells(), 9);
    // Rows and columns 5 to 7 hold the 3x3 kernel, so cell (5,5) becomes kernel[0][0], the 3
    // checked below.
    cell(5, 5)->SetValue("3");
    Type(d, "Repeat", "4");
    d.Press(DialogOk);
  });
  FilterKernel kernel;
  int repeat = 0;
  ASSERT_EQ(FilterKernelDialog(MainFrameOrNull(), kernel, &repeat, nullptr, nullptr), 1);
  ASSERT_EQ(kernel.Width(), 3);
  EXPECT_EQ(kernel[0][0], 3);
  // The centre (6,6) keeps the value of choice 27's kernel, read here as 0.
  EXPECT_EQ(kernel[1][1], 0);
  EXPECT_EQ(repeat, 4);
}

}  // namespace
