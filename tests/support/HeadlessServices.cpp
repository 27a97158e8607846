/*
 * Implements the shell services for tests without a window system. Every protocol write, message
 * box, progress call and file-dialog request is appended to one process-wide State, and the
 * answers come from queues that the test fills through the headless namespace. S() is the only way
 * into that state, and it counts the calls made from threads other than testThread. A progress
 * frame is created on the heap by ShowProgress and deleted when it closes. A frame lent with
 * LendProgress is never deleted by ShowProgress, which only marks it aborted or clears the
 * caller's pointer; the owner takes it back with ReturnProgress.
 */
#include "support/HeadlessServices.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <thread>

#include "rules/FileChecks.h"
#include "rules/ServiceRules.h"

// The headless progress window: only its state.
class ProgressFrame {
 public:
  // A null title is stored as an empty one.
  ProgressFrame(const char* title, int lines) : title(title ? title : ""), lineCount(lines) {}
  std::string title;
  int lineCount;
  bool aborted = false;
  // Lent by its owner to a computation (LendProgress).
  bool lent = false;
};

namespace {

struct State {
  std::string protocol;
  std::vector<std::string> protocolCalls;
  std::vector<headless::MessageRecord> messages;
  // Scripted button answers for question boxes, used front first.
  std::deque<int> answers;
  std::vector<headless::ProgressRecord> progress;
  int updates = 0;
  // The mode-1 update on which the abort is seen; 0 never aborts. `updates` counts the mode-1
  // updates since AbortAtUpdate or Reset.
  int abortAt = 0;
  int openWindows = 0;
  bool swapOnRead = false;
  bool swapOnSave = false;
  std::deque<FileDialogAnswer> fileAnswers;
  std::vector<headless::SelectorRecord> selectorCalls;
};

// Service calls from any thread but the one the tests run on: the kernels
// call the services from their calling thread only, so there are none.
std::atomic<int> foreignCalls{0};
// Captured while the program's static objects are initialised, so the thread that runs that
// initialisation counts as the test thread.
const std::thread::id testThread = std::this_thread::get_id();

// A function-local static, so the state exists on first use whatever the order of static
// initialisation.
State& S() {
  if (std::this_thread::get_id() != testThread) foreignCalls.fetch_add(1);
  static State state;
  return state;
}

// The first vsnprintf only measures the text and consumes its va_list, so it works on a copy. A
// format error (n < 0) gives an empty text. The buffer has room for the terminator, which resize
// then drops; "%d%%" with 42 gives n = 3 in a 4-byte buffer.
std::string FormatV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) return std::string();
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

}  // namespace

namespace headless {

// A fresh State clears all records and queues, sets abortAt to 0 and clears both swap flags.
// foreignCalls lies outside State and keeps its count.
void Reset() { S() = State(); }
int ForeignThreadCalls() { return foreignCalls.load(); }
const std::string& ProtocolText() { return S().protocol; }
const std::vector<std::string>& ProtocolCalls() { return S().protocolCalls; }
void ClearProtocol() {
  S().protocol.clear();
  S().protocolCalls.clear();
}
const std::vector<MessageRecord>& Messages() { return S().messages; }
void QueueMessageAnswer(int answer) { S().answers.push_back(answer); }
const std::vector<ProgressRecord>& ProgressCalls() { return S().progress; }
// Restarts the update count, so k counts from this call.
void AbortAtUpdate(int k) {
  S().abortAt = k;
  S().updates = 0;
}
int OpenProgressWindows() { return S().openWindows; }
void SetSwapBytesOnRead(bool swap) { S().swapOnRead = swap; }
void SetSwapBytesOnSave(bool swap) { S().swapOnSave = swap; }
// A null name becomes an empty list, that is, an unconfirmed (cancelled) answer.
void QueueOpenFileAnswer(const char* name, int filterIndex) {
  QueueFileAnswers(name ? std::vector<std::string>{name} : std::vector<std::string>{}, filterIndex);
}
void QueueFileAnswers(const std::vector<std::string>& names, int filterIndex) {
  FileDialogAnswer answer;
  answer.confirmed = !names.empty();
  answer.paths = names;
  answer.filterIndex = filterIndex;
  S().fileAnswers.push_back(answer);
}
const std::vector<SelectorRecord>& SelectorCalls() { return S().selectorCalls; }

}  // namespace headless

int ProtocolPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  S().protocol += text;
  S().protocolCalls.push_back(std::move(text));
  return static_cast<int>(S().protocolCalls.back().size());
}

// A null text or title is replaced by kNullMessageText or the type's default title. Boxes that are
// not questions return AnswerOk without touching the queue. Questions take the front queued
// answer, or else Cancel (yes/no/cancel) or No (yes/no).
int ShowMessage(wxWindow* parent, const char* text, const char* title, int type) {
  headless::MessageRecord record;
  record.text = text ? text : kNullMessageText;
  record.title = title ? title : DefaultMessageTitle(type);
  record.type = type;
  record.hasParent = parent != nullptr;
  S().messages.push_back(record);
  if (type != MessageQuestionYesNoCancel && type != MessageQuestionYesNo) return AnswerOk;
  if (!S().answers.empty()) {
    const int answer = S().answers.front();
    S().answers.pop_front();
    return answer;
  }
  return type == MessageQuestionYesNoCancel ? AnswerCancel : AnswerNo;
}

// Without a frame pointer nothing is recorded and 0 is returned. Otherwise every call is recorded,
// and nLines arguments are read as texts, with null read as "".
int ShowProgress(ProgressFrame** frame, const char* title, int mode, int percent, int nLines, ...) {
  if (!frame) return 0;
  headless::ProgressRecord record;
  record.mode = mode;
  record.percent = percent;
  record.title = title ? title : "";
  va_list args;
  va_start(args, nLines);
  for (int i = 0; i < nLines; ++i) {
    const char* line = va_arg(args, const char*);
    record.lines.emplace_back(line ? line : "");
  }
  va_end(args);
  S().progress.push_back(record);

  // A lent frame is never created or deleted here. Modes 0 and 1 update it and return 0 until an
  // abort. Any other mode, or an aborted update, clears only the caller's pointer, returns 1 and
  // writes no protocol line.
  if (*frame && (*frame)->lent) {
    if (mode == 0 || mode == 1) {
      if (mode == 1 && S().abortAt > 0 && ++S().updates == S().abortAt) (*frame)->aborted = true;
      if (mode == 0 || !(*frame)->aborted) return 0;
    }
    *frame = nullptr;
    return 1;
  }
  if (mode == 0 || mode == 1) {
    if (!*frame) {
      *frame = new ProgressFrame(title, nLines);
      ++S().openWindows;
    }
    // With AbortAtUpdate(2), the first mode-1 update returns 0. The second marks the frame aborted
    // and falls through to the close below, which returns 1.
    if (mode == 1 && S().abortAt > 0 && ++S().updates == S().abortAt) (*frame)->aborted = true;
    if (mode == 0 || !(*frame)->aborted) return 0;
  }
  // Closing writes "Aborted" with the percent, or "Finished" unless mode is 3. Closing with no
  // open frame only returns 1.
  if (*frame) {
    const bool aborted = (*frame)->aborted;
    delete *frame;
    *frame = nullptr;
    --S().openWindows;
    if (aborted)
      ProtocolPrintf("\nCalculation Aborted (%d%%)", percent);
    else if (mode != 3)
      ProtocolPrintf("\nCalculation Finished");
  }
  return 1;
}

void LendProgress(ProgressFrame* frame) {
  if (frame) frame->lent = true;
}

// Reports whether the frame was aborted while lent; a null frame gives false.
bool ReturnProgress(ProgressFrame* frame) {
  if (!frame) return false;
  frame->lent = false;
  return frame->aborted;
}

bool MustSwapBytesOnRead() { return S().swapOnRead; }
bool MustSwapBytesOnSave() { return S().swapOnSave; }

FileDialogAnswer RunFileDialog(const FileDialogRequest& request) {
  headless::SelectorRecord record;
  record.title = request.title;
  record.wildcard = request.filter;
  record.folder = request.folder;
  record.hadDefaultName = request.hasDefaultName;
  record.defaultName = request.defaultName;
  record.filterIndex = request.filterIndex;
  record.flags = request.flags;
  S().selectorCalls.push_back(record);
  FileDialogAnswer answer;
  answer.filterIndex = request.filterIndex;
  // With no scripted answer, the default answer keeps the request's filter index.
  if (S().fileAnswers.empty()) return answer;
  answer = S().fileAnswers.front();
  S().fileAnswers.pop_front();
  // A scripted filter index of 0 keeps the pair the dialog was opened with.
  if (answer.filterIndex == 0) answer.filterIndex = request.filterIndex;
  return answer;
}
