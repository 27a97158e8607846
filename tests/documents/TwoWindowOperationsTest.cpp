// What the pointer over another window shows while a two-window operation
// is armed: the order of the checks (kind before size for Subtract, size
// before kind for Add, Multiply and Divide), the exact texts, the kinds
// each operation takes, and that a click completes exactly where the hover
// accepts.
#include <gtest/gtest.h>

#include <string>

#include "documents/TwoWindowOperations.h"
#include "commands/CommandIds.h"

namespace {

using Op = TwoWindowOperation;
using K = WindowKind;

TwoWindowSide Of(K kind, int width = 8, int height = 4) { return {kind, width, height}; }

TEST(TwoWindowHover, GivesTheVerdictAndTextOfEachOperation) {
  const HoverAnswer yes = HoverAnswer::Accept, no = HoverAnswer::Refuse,
                    silent = HoverAnswer::Silent;
  struct Case {
    Op op;
    TwoWindowSide armed, clicked;
    HoverAnswer answer;
    const char* text;
  } cases[] = {
      // Subtract: two images or two arithmetic 2D data sets of one size;
      // the kind is looked at first.
      {Op::Subtract, Of(K::Image), Of(K::Image), yes, "Left Click on Image/2D-Data to Subtract"},
      {Op::Subtract, Of(K::Phase), Of(K::Data2D), yes, "Left Click on Image/2D-Data to Subtract"},
      {Op::Subtract, Of(K::Image), Of(K::Data2D), no,
       "Cannot Subtract this Image/2D-Data because of Different Type"},
      {Op::Subtract, Of(K::Image), Of(K::Data2D, 9, 4), no,
       "Cannot Subtract this Image/2D-Data because of Different Type"},
      {Op::Subtract, Of(K::Data2D), Of(K::Frequency), no,
       "Cannot Subtract this Image/2D-Data because of Different Type"},
      {Op::Subtract, Of(K::Data2D), Of(K::StepFunction), no,
       "Cannot Subtract this Image/2D-Data because of Different Type"},
      {Op::Subtract, Of(K::Data2D), Of(K::Data2D, 8, 5), no,
       "Cannot Subtract this Image/2D-Data because of Different Size"},
      // Add, Multiply, Divide: the size is looked at first.
      {Op::Add, Of(K::Phase), Of(K::Reconstruction), yes, "Left Click on 2D-Data to Add"},
      {Op::Add, Of(K::Phase), Of(K::Frequency), no, "Invalid Window Selected for Add"},
      {Op::Add, Of(K::Phase), Of(K::Frequency, 9, 4), no,
       "Cannot Add this 2D-Data because of Different Size"},
      {Op::Add, Of(K::Data2D), Of(K::Data2D, 7, 4), no,
       "Cannot Add this 2D-Data because of Different Size"},
      {Op::Multiply, Of(K::Data2D), Of(K::PhaseMod2Pi), yes, "Left Click on 2D-Data to Multiply"},
      {Op::Multiply, Of(K::Data2D), Of(K::Image), no, "Invalid Window Selected for Multiply"},
      {Op::Multiply, Of(K::Data2D), Of(K::Data2D, 8, 3), no,
       "Cannot Multiply this 2D-Data because of Different Size"},
      {Op::Divide, Of(K::Other2D), Of(K::Data2D), yes, "Click on 2D-Data to Divide"},
      {Op::Divide, Of(K::Data2D), Of(K::Picture), no, "Invalid Window Selected for Divide"},
      {Op::Divide, Of(K::Data2D), Of(K::Data2D, 1, 1), no,
       "Cannot Divide this 2D-Data because of Different Size"},
      // Insert: the same kind, any sizes.
      {Op::Insert, Of(K::Picture), Of(K::Picture, 3, 2), yes,
       "Left Click on Image/Picture/2D-Data to Insert"},
      {Op::Insert, Of(K::Image), Of(K::Image, 30, 20), yes,
       "Left Click on Image/Picture/2D-Data to Insert"},
      {Op::Insert, Of(K::Phase), Of(K::Data2D, 2, 2), yes,
       "Left Click on Image/Picture/2D-Data to Insert"},
      {Op::Insert, Of(K::Image), Of(K::Picture), no,
       "Cannot Insert this Image/Picture/2D-Data because of Different Type"},
      {Op::Insert, Of(K::Data2D), Of(K::Frequency), no,
       "Cannot Insert this Image/Picture/2D-Data because of Different Type"},
      // Copy Mask: from an image or any 2D data; elsewhere nothing changes.
      {Op::CopyMask, Of(K::Picture), Of(K::Frequency, 2, 2), yes,
       "Left Click on Image/2D-Data to Copy Mask"},
      {Op::CopyMask, Of(K::Data2D), Of(K::Image), yes, "Left Click on Image/2D-Data to Copy Mask"},
      {Op::CopyMask, Of(K::Data2D), Of(K::Picture), silent, ""},
      {Op::CopyMask, Of(K::Data2D), Of(K::StepFunction), silent, ""},
      // Copy Palette: from any window.
      {Op::CopyPalette, Of(K::Image), Of(K::StepFunction, 1, 1), yes,
       "Left Click on Window to Copy Palette"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const HoverFeedback hover = TwoWindowHover(c.op, c.armed, c.clicked);
    EXPECT_EQ(hover.answer, c.answer);
    EXPECT_EQ(std::string(hover.text), c.text);
    // A click completes exactly where the pointer shows the hand.
    EXPECT_EQ(TwoWindowAccepts(c.op, c.armed, c.clicked), c.answer == yes);
  }
}

TEST(TwoWindowHover, NamesTheArmingCommandAndThePromptInTheArmedWindow) {
  struct Case {
    Op op;
    int command;
    const char* prompt;
  } cases[] = {
      {Op::Subtract, kCmdEditSubtractImage2DData,
       "Left Click on another Image/2D-Data you want to subtract"},
      {Op::Add, kCmdData2DAdd2DData, "Left Click on another 2D-Data you want to Add"},
      {Op::Multiply, kCmdData2DMultiplyBy2DData,
       "Left Click on another 2D-Data you want to Multiply"},
      {Op::Divide, kCmdData2DDivideBy2DData, "Left Click on another 2D-Data you want to Divide"},
      {Op::Insert, kCmdEditInsertImagePicture2DData,
       "Left Click on another Image/Picture/2D-Data you want to Insert"},
      {Op::CopyMask, kCmdMaskCopyMask,
       "Left Click on another Image/2D-Data from which to Copy Mask"},
      {Op::CopyPalette, kCmdViewCopyPalette,
       "Left Click on another Window from which to Copy Palette"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArmingCommandOf(c.op), c.command);
    EXPECT_EQ(std::string(OwnPrompt(c.op)), c.prompt);
  }
}

}  // namespace
