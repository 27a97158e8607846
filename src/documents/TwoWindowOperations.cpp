/*
 * Decides, for each armed two-window operation, whether the window under the pointer is taken or
 * refused, and with which text. kRows holds each operation's arming command and texts.
 * TwoWindowHover compares the armed and the clicked window's kind and size with the small
 * predicates below and picks a text from the row. TwoWindowAccepts reduces that answer to the
 * click decision, so hover and click cannot disagree.
 */
#include "documents/TwoWindowOperations.h"
#include "commands/CommandIds.h"

namespace {

// One row per operation. A null text belongs to a test that its operation never makes.
struct OperationRow {
  int command;
  const char* ownPrompt;
  const char* accept;
  // Subtract and Insert: the kinds do not match. Add, Multiply, Divide:
  // the same size but not both arithmetic 2D data.
  const char* wrongKind;
  // The kinds match (Subtract) or not yet looked at (Add, Multiply,
  // Divide), the sizes differ; null where the size does not matter.
  const char* otherSize;
};

// clang-format off
const OperationRow kRows[] = {
    {kCmdEditSubtractImage2DData, "Left Click on another Image/2D-Data you want to subtract",
     "Left Click on Image/2D-Data to Subtract",
     "Cannot Subtract this Image/2D-Data because of Different Type",
     "Cannot Subtract this Image/2D-Data because of Different Size"},
    {kCmdData2DAdd2DData, "Left Click on another 2D-Data you want to Add",
     "Left Click on 2D-Data to Add",
     "Invalid Window Selected for Add",
     "Cannot Add this 2D-Data because of Different Size"},
    {kCmdData2DMultiplyBy2DData, "Left Click on another 2D-Data you want to Multiply",
     "Left Click on 2D-Data to Multiply",
     "Invalid Window Selected for Multiply",
     "Cannot Multiply this 2D-Data because of Different Size"},
    {kCmdData2DDivideBy2DData, "Left Click on another 2D-Data you want to Divide",
     "Click on 2D-Data to Divide",
     "Invalid Window Selected for Divide",
     "Cannot Divide this 2D-Data because of Different Size"},
    {kCmdEditInsertImagePicture2DData, "Left Click on another Image/Picture/2D-Data you want to Insert",
     "Left Click on Image/Picture/2D-Data to Insert",
     "Cannot Insert this Image/Picture/2D-Data because of Different Type", nullptr},
    {kCmdMaskCopyMask, "Left Click on another Image/2D-Data from which to Copy Mask",
     "Left Click on Image/2D-Data to Copy Mask", nullptr, nullptr},
    {kCmdViewCopyPalette, "Left Click on another Window from which to Copy Palette",
     "Left Click on Window to Copy Palette", nullptr, nullptr},
};
// clang-format on

const OperationRow& RowOf(TwoWindowOperation operation) {
  // Indexes kRows by the enum value, so the rows must stay in the order of TwoWindowOperation,
  // from Subtract to CopyPalette. A new operation needs its row at the same place.
  return kRows[static_cast<int>(operation)];
}

bool SameSize(const TwoWindowSide& a, const TwoWindowSide& b) {
  return a.width == b.width && a.height == b.height;
}

bool BothArithmetic(const TwoWindowSide& a, const TwoWindowSide& b) {
  return IsNonFrequencyData2DKind(a.kind) && IsNonFrequencyData2DKind(b.kind);
}

bool Both(WindowKind kind, const TwoWindowSide& a, const TwoWindowSide& b) {
  return a.kind == kind && b.kind == kind;
}

HoverFeedback Refused(const char* text) { return {HoverAnswer::Refuse, text}; }

}  // namespace

int ArmingCommandOf(TwoWindowOperation operation) { return RowOf(operation).command; }

const char* OwnPrompt(TwoWindowOperation operation) { return RowOf(operation).ownPrompt; }

HoverFeedback TwoWindowHover(TwoWindowOperation operation, const TwoWindowSide& armed,
                             const TwoWindowSide& clicked) {
  const OperationRow& row = RowOf(operation);
  const HoverFeedback accepted{HoverAnswer::Accept, row.accept};
  // When both kind and size fail, the order of the tests picks the message. Add refuses two images
  // of different size because of their size. Subtract names the kind for any pair that is neither
  // two images nor two arithmetic 2D data, whatever their sizes.
  switch (operation) {
    case TwoWindowOperation::Subtract:
      // The kind is looked at first.
      if (!BothArithmetic(armed, clicked) && !Both(WindowKind::Image, armed, clicked))
        return Refused(row.wrongKind);
      if (!SameSize(armed, clicked)) return Refused(row.otherSize);
      return accepted;
    case TwoWindowOperation::Add:
    case TwoWindowOperation::Multiply:
    case TwoWindowOperation::Divide:
      // The size is looked at first.
      if (!SameSize(armed, clicked)) return Refused(row.otherSize);
      if (!BothArithmetic(armed, clicked)) return Refused(row.wrongKind);
      return accepted;
    // Insert never compares sizes. Two arithmetic 2D data, two images or two pictures are taken.
    case TwoWindowOperation::Insert:
      if (BothArithmetic(armed, clicked) || Both(WindowKind::Image, armed, clicked) ||
          Both(WindowKind::Picture, armed, clicked))
        return accepted;
      return Refused(row.wrongKind);
    case TwoWindowOperation::CopyMask:
      // Only the clicked window's kind matters here. Any other kind gets the silent answer, so no
      // no-entry sign appears.
      if (clicked.kind == WindowKind::Image || IsData2DKind(clicked.kind)) return accepted;
      return {};
    case TwoWindowOperation::CopyPalette:
      // Any window can give its palette.
      return accepted;
  }
  // A value outside the listed operations gets the silent answer.
  return {};
}

bool TwoWindowAccepts(TwoWindowOperation operation, const TwoWindowSide& armed,
                      const TwoWindowSide& clicked) {
  // A silent answer counts as no acceptance, just like a refusal.
  return TwoWindowHover(operation, armed, clicked).answer == HoverAnswer::Accept;
}
