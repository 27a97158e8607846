// The parts of the shell's services that need no display: message texts and
// titles, the floating-point report, the file checks of the checked open and
// the command-line switches. The program and the headless test services
// share them; each supplies the display side (message box, file selector).
#pragma once

#include "data/OwnedTypes.h"
#include "data/Services.h"

// The open-file selector of the implementation. Answers the chosen name, or
// no text when the user cancelled.
NewString SelectFileToOpen(wxWindow* parent, const char* title, int* filterIndex,
                           const char* wildcard, const char* folder, const char* defaultName);

// The default title of a message-box type ("Message" for unknown types).
const char* DefaultMessageTitle(int type);

// The text shown for a null message text.
constexpr const char* kNullMessageText = "Message is a NULL pointer";

// The text of an FFT error code, null for codes that show nothing.
const char* FftErrorText(FftErrorCode code);

// The text the 2D-data windows show for a branch-cut error code (the codes
// of BranchcutError, phase/Branchcuts.h); null for 0. Unknown codes get
// "Shame on me - Unspecified Error in Unwrap (id = <code>)".
NewString BranchcutErrorText(int code);
// Shows that text in an error box titled "Error in Branchcut"; 1 when a box
// was shown (every code but 0), else 0.
int ShowBranchcutError(wxWindow* parent, int code);

// The full text of the floating-point report.
NewString FloatingPointErrorText(double value, const char* functionName);

// Keeps the first three command-line arguments for IsBinaryHeaderMode and
// IsTraceMode; call before either is asked.
void SetCommandLine(int argc, char** argv);
// True when one of the first three arguments contains "trace".
bool IsTraceMode();

// The folder where the open-file selector starts when no hint is given: the
// working folder at first, then the folder of the last file checked.
const char* RememberedOpenFolder();
void SetRememberedOpenFolder(const char* folder);
