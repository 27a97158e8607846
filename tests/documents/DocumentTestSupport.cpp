/*
 * Backs the free service functions that the document code calls (working folder, exit flag,
 * save-name question, recent files) with one process-wide State reached through S(). The same
 * State backs the doctest setters and getters. Scripted save names are used up in order, and every
 * question is recorded. Each RecordingFrame adds itself to the State when built and removes itself
 * when deleted, so Reset and IdlePass can delete the frames still alive. Tests must call Reset to
 * drop the answers and frames left over from an earlier test.
 */
#include "documents/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>

#include "documents/DocumentServices.h"

namespace {

struct State {
  std::string workingFolder = "/work";
  bool exitInProgress = false;
  // An empty optional is a scripted cancel.
  std::deque<std::optional<std::string>> saveNames;
  std::vector<std::string> questions;
  std::vector<std::string> recent;
  std::vector<doctest::RecordingFrame*> frames;
  int statusClears = 0;
};

// The state is a function-local static, so it is created on first use.
State& S() {
  static State state;
  return state;
}

}  // namespace

const char* DocumentWorkingFolder() { return S().workingFolder.c_str(); }
bool DocumentExitInProgress() { return S().exitInProgress; }

NewString AskDocumentSaveName(wxWindow*, const char* name, const char*,
                              const std::vector<std::string>&) {
  // The preset name is recorded before the answer is taken, so even a cancelled question counts; a
  // null name is recorded as "".
  S().questions.emplace_back(name ? name : "");
  // When nothing is scripted, an empty NewString is returned as a cancel.
  if (S().saveNames.empty()) return NewString();
  const std::optional<std::string> answer = S().saveNames.front();
  S().saveNames.pop_front();
  return answer ? NewString::Copy(answer->c_str()) : NewString();
}

void RememberSavedDocument(const char* name) { S().recent.emplace_back(name); }

namespace doctest {

void Reset() {
  while (!S().frames.empty()) delete S().frames.back();
  // Replacing the whole State also resets statusClears and the working folder.
  S() = State();
}
void SetWorkingFolder(const std::string& folder) { S().workingFolder = folder; }
void SetExitInProgress(bool exit) { S().exitInProgress = exit; }
void QueueSaveName(const char* name) {
  S().saveNames.push_back(name ? std::optional<std::string>(name) : std::nullopt);
}
const std::vector<std::string>& SaveNameQuestions() { return S().questions; }
const std::vector<std::string>& RecentFiles() { return S().recent; }
int StatusClears() { return S().statusClears; }

RecordingFrame::RecordingFrame(ChildWindow* owner) : DocumentFrame(owner) {
  S().frames.push_back(this);
}

RecordingFrame::~RecordingFrame() {
  DeleteOwner();
  auto& frames = S().frames;
  frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
  // A test can watch for deletion through a bool that outlives the frame.
  if (deletedFlag) *deletedFlag = true;
}

void RecordingFrame::WriteStatusText(const char* text, int field) {
  // A null text clears all four fields and is counted; a field number outside 0 to 3 is ignored.
  if (!text) {
    for (std::string& s : status) s.clear();
    ++S().statusClears;
  } else if (field >= 0 && field < 4) {
    status[field] = text;
  }
}

bool RecordingFrame::RunScheduledClose() {
  // Each call uses up one scheduled close and returns what Close returns; with none scheduled, it
  // returns false.
  if (scheduledCloses == 0) return false;
  --scheduledCloses;
  return Close();
}

int IdlePass() {
  // The frames are collected first because each delete erases its frame from S().frames, which
  // would break a loop over that same vector.
  std::vector<RecordingFrame*> destroyed;
  for (RecordingFrame* frame : S().frames)
    if (frame->destroyed) destroyed.push_back(frame);
  for (RecordingFrame* frame : destroyed) delete frame;
  return static_cast<int>(destroyed.size());
}

void ExpectListedExtensionsAreWritten(std::vector<std::string> listed,
                                      const std::vector<std::string>& expected,
                                      const std::vector<std::string>& candidates,
                                      const std::function<bool(const std::string&)>& writes,
                                      const std::string& what) {
  // The listed extensions are taken by value, so sorting them here leaves the caller's list
  // unchanged.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, expected) << what;
  for (const std::string& extension : candidates)
    EXPECT_EQ(writes("/d/a" + extension),
              std::count(listed.begin(), listed.end(), extension) == 1)
        << what << " " << extension;
}

}  // namespace doctest
