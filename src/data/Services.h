// The services of the application shell that the numerical core calls.
//
// The core never opens a window of its own: it reports progress, writes
// protocol lines, opens files through the shell's checked open and asks the
// shell for the byte-order preferences. The program links the real
// implementation (src/app); the tests link a headless one that records every
// call (tests/support).
#pragma once

#include <cstdio>

class wxWindow;
class ProgressFrame;
class NewString;

// Result codes of the frequency-mask check and of the FFT dialogs.
using FftErrorCode = int;

// Progress of a long computation. A null frame address returns 0 at once.
// Modes 0 and 1 create the window when *frame is null and update it; mode 1
// after the user pressed "Abort Calculation", and every other mode, close it,
// write the protocol line, set *frame to null and return 1. Mode 3 writes
// no "Calculation Finished": its caller says how the calculation ended.
int ShowProgress(ProgressFrame** frame, const char* title, int mode, int percent, int nLines, ...);

// A run that shows one progress window over many computations (the file
// pool's, one per file) lends the open window to each computation, which
// reports through its own copy of the pointer as through a window its caller
// opened. While lent, the window keeps its gauge, shows the first line of an
// update in its last line, lets the program handle pending events and
// answers mode 1 after an abort with 1; every call that would close it only
// sets the borrower's pointer to null and returns 1, without a protocol line.
// ReturnProgress ends the loan: true when "Abort Calculation" was pressed
// during it (the window stays open and aborted, and the owner's next mode-1
// or closing call closes it with the abort line). A null window is ignored.
void LendProgress(ProgressFrame* frame);
bool ReturnProgress(ProgressFrame* frame);

// printf-style output to the protocol; a text beginning with "\n" starts a
// new protocol line.
int ProtocolPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Checked opening of a file. When *fileName holds no text the open-file
// selector asks for one (an empty text on cancel). The name must be an
// existing absolute path of a regular file (no folder, FIFO or device);
// every refusal is shown in an error box titled with the file name, and the
// result is then null.
FILE* OpenFileCheck(wxWindow* parent, NewString* fileName, int* filterIndex, const char* wildcard,
                    const char* mode, const char* hint);

// True when the path is not null, absolute, at least 3 characters long, not a
// folder, and exists.
bool IsExistingAbsoluteFile(const char* path);

// True when binary values must be byte-reversed on reading / on saving (the
// byte-order preferences differ from the host's order).
bool MustSwapBytesOnRead();
bool MustSwapBytesOnSave();

// True when one of the first three command-line arguments contains "binary".
bool IsBinaryHeaderMode();

// Reports a text-to-number conversion that gave no usable value; returns the
// value unchanged.
double ReportFloatingPointError(double value, const char* functionName);

// Shows the text of an FFT error code; 1 when a box was shown, else 0.
int ShowFftError(wxWindow* parent, FftErrorCode code);

// The jump threshold of the scan unwrapping (pi at start-up).
extern double PhaseJumpValue;

// Set while a file-pool command runs.
extern bool InFilePoolRun;

// Message-box types and answers.
enum MessageType : int {
  MessageWarning = 0,
  MessageQuestionYesNoCancel = 1,
  MessageQuestionYesNo = 2,
  MessageAttention = 3,
  MessageError = 4,
};
enum MessageAnswer : int { AnswerOk = 1, AnswerCancel = 4, AnswerYes = 8, AnswerNo = 16 };

// The modal message box of the shell; returns a MessageAnswer.
int ShowMessage(wxWindow* parent, const char* text, const char* title, int type);
