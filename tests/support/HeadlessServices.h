// Control and inspection of the headless shell services that the core's
// tests link: every protocol line, message box and progress call is
// recorded, and the answers of the shell (message-box buttons, the file
// selector, the byte-order preferences, an abort) are scripted by the test.
#pragma once

#include <string>
#include <vector>

#include "data/Services.h"

namespace headless {

struct MessageRecord {
  std::string text;
  std::string title;
  int type = 0;
  bool hasParent = false;
};

struct ProgressRecord {
  int mode = 0;
  int percent = 0;
  std::string title;
  std::vector<std::string> lines;
};

// Forgets everything recorded and restores the default answers.
void Reset();

// The number of service calls made from a thread other than the one the
// tests run on (the services are not thread-safe, and the kernels must
// report from their calling thread only).
int ForeignThreadCalls();

// Everything written to the protocol, concatenated.
const std::string& ProtocolText();
// Each ProtocolPrintf call's text.
const std::vector<std::string>& ProtocolCalls();
void ClearProtocol();

const std::vector<MessageRecord>& Messages();
// Queues the answers of the next question boxes (OK boxes always answer 1;
// an unscripted question answers Cancel or No).
void QueueMessageAnswer(int answer);

const std::vector<ProgressRecord>& ProgressCalls();
// The k-th update in mode 1 (counted from 1 after Reset) finds the abort
// button pressed; 0 never aborts.
void AbortAtUpdate(int k);
// The number of progress windows currently open.
int OpenProgressWindows();

void SetSwapBytesOnRead(bool swap);
void SetSwapBytesOnSave(bool swap);

// The answers of the file dialog behind every selector, one per dialog:
// a name (null = cancel), or several names of a multiple selection, with
// the 1-based filter pair chosen (0: the pair the dialog was opened with).
// An unscripted dialog is cancelled. Every request is recorded.
void QueueOpenFileAnswer(const char* name, int filterIndex = 0);
void QueueFileAnswers(const std::vector<std::string>& names, int filterIndex = 0);
struct SelectorRecord {
  std::string title;
  std::string wildcard;  // the full filter
  std::string folder;
  std::string defaultName;
  bool hadDefaultName = false;
  int filterIndex = 1;
  int flags = 0;
};
const std::vector<SelectorRecord>& SelectorCalls();

}  // namespace headless
