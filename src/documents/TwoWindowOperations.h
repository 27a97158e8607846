// The two-window operations seen from the window the pointer is over: which
// armed operation an event serves, the prompt in the armed window itself,
// and whether another window would be taken (hand and a prompt) or refused
// (no-entry sign and the reason). A left click completes the operation
// exactly where the hover accepts.
#pragma once

#include "documents/DataWindowKind.h"

enum class TwoWindowOperation { Subtract, Add, Multiply, Divide, Insert, CopyMask, CopyPalette };

// In the order in which an event looks for an armed operation.
constexpr TwoWindowOperation kTwoWindowOperations[] = {
    TwoWindowOperation::Subtract, TwoWindowOperation::Add,      TwoWindowOperation::Multiply,
    TwoWindowOperation::Divide,   TwoWindowOperation::Insert,   TwoWindowOperation::CopyMask,
    TwoWindowOperation::CopyPalette,
};

// A window as the operations compare it: its kind and picture size.
struct TwoWindowSide {
  WindowKind kind = WindowKind::Error;
  int width = 0;
  int height = 0;
};

enum class HoverAnswer {
  Accept,  // the hand and the accept text
  Refuse,  // the no-entry sign and the reason
  Silent,  // neither cursor nor text changes
};

struct HoverFeedback {
  HoverAnswer answer = HoverAnswer::Silent;
  const char* text = "";
};

// The arming command whose repetition disarms the operation.
int ArmingCommandOf(TwoWindowOperation operation);
// The prompt shown while the pointer is over the armed window itself.
const char* OwnPrompt(TwoWindowOperation operation);
// What the pointer over `clicked` shows while the operation is armed in
// `armed` (another window).
HoverFeedback TwoWindowHover(TwoWindowOperation operation, const TwoWindowSide& armed,
                             const TwoWindowSide& clicked);
// A left click into `clicked` completes the operation.
bool TwoWindowAccepts(TwoWindowOperation operation, const TwoWindowSide& armed,
                      const TwoWindowSide& clicked);
