// The parts of the shell's services that need no display: message texts and
// titles, the floating-point report, the command-line switches and the
// working folder (the file checks are in FileChecks.h). The program and the
// headless test services share them; each supplies the display side
// (message box, file dialog).
#pragma once

#include <string>
#include <vector>

#include "data/OwnedTypes.h"
#include "data/Services.h"

// The working folder: the process's current folder at start-up, changed by
// Set Working Folder. Relative names are taken relative to it.
extern std::string WorkingFolder;

// The text written for invalid values in raw ASCII export ("" = none).
extern std::string InvalidSubstitutionText;
// The delimiter of ASCII export: blank, or TAB while that preference is set.
extern char AsciiDelimiter;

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
// "Shame on me - Unspecified Error in Unwrap (id = <code>)".
NewString UnspecifiedUnwrapErrorText(int code);
// Shows that text in an error box titled "Error in Branchcut"; 1 when a box
// was shown (every code but 0), else 0.
int ShowBranchcutError(wxWindow* parent, int code);

// The full text of the floating-point report.
NewString FloatingPointErrorText(double value, const char* functionName);

// Keeps the first three command-line arguments for IsBinaryHeaderMode and
// IsTraceMode; call before either is asked.
void SetCommandLine(int argc, char** argv);
// True when one of the first three arguments after the program's name (the
// ones present) contains word.
bool CommandLineContains(const std::vector<std::string>& arguments, const char* word);
// True when one of the first three arguments contains "trace".
bool IsTraceMode();
