// Headless document services for the window-model tests: the working
// folder, the exit flag, scripted answers of the save-name question and the
// recent files are held here; RecordingFrame stands in for a frame of the
// window system and records what it was asked to do.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "documents/ChildWindow.h"
#include "documents/DocumentFrame.h"

namespace doctest {

// Forgets everything and sets the defaults (working folder "/work", no exit).
void Reset();
void SetWorkingFolder(const std::string& folder);
void SetExitInProgress(bool exit);
// The next answers of the save-name question, one per call; null cancels.
// An unscripted question cancels.
void QueueSaveName(const char* name);
// The names the question was preset with, one per call.
const std::vector<std::string>& SaveNameQuestions();
const std::vector<std::string>& RecentFiles();
// How often a frame was asked to clear the whole status line.
int StatusClears();

// The extensions a writer lists (".ext") are the expected ones, and of the
// candidates it writes a name "/d/a<ext>" (writes) exactly when it lists
// the extension; what names the writer in the failures.
void ExpectListedExtensionsAreWritten(std::vector<std::string> listed,
                                      const std::vector<std::string>& expected,
                                      const std::vector<std::string>& candidates,
                                      const std::function<bool(const std::string&)>& writes,
                                      const std::string& what);

class RecordingFrame : public DocumentFrame {
 public:
  explicit RecordingFrame(ChildWindow* owner);
  ~RecordingFrame() override;

  wxWindow* DialogParent() override { return nullptr; }
  void SetFrameTitle(const char* title) override { this->title = title; }
  bool ShowFrame(bool show) override {
    shown = show;
    return true;
  }
  void ActivateFrame(bool active) override { this->active = active; }
  void SetFrameSize(int width, int height) override { size = {width, height}; }
  void EnableFrameWindow(bool enable) override { windowEnabled = enable; }
  void WriteStatusText(const char* text, int field) override;
  void ScheduleClose() override { ++scheduledCloses; }
  void DestroyFrame() override { destroyed = true; }

  // What the close timer does when it fires.
  bool RunScheduledClose();

  std::string title;
  bool shown = false;
  bool active = false;
  bool windowEnabled = true;
  std::pair<int, int> size{0, 0};
  int scheduledCloses = 0;
  bool destroyed = false;
  std::string status[4];
  // Set when the frame is deleted.
  bool* deletedFlag = nullptr;
};

// Deletes every frame that was destroyed (the idle pass of the window
// system); answers how many.
int IdlePass();

}  // namespace doctest
