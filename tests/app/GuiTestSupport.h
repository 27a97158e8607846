// Helpers of the GUI tests: settling the event loop, waiting on a
// condition and counting the open windows, starting and ending the program,
// a document frame whose close answer is scripted, and the script that
// answers the program's modal boxes, file dialogs and dialogs.
#pragma once

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "wxkit/DialogBox.h"
#include "wxkit/OwnedFrame.h"
#include "rules/FileChecks.h"
#include "support/TestFiles.h"

class wxCheckBox;
class wxChoice;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;

namespace guitest {

// --- Waiting for the program ---------------------------------------------------------
// A GUI test never waits for a time: it settles the event loop, or waits for
// the condition it means. Much of the program's work runs after the event
// that set it going: a frame closes through a 1 ms timer, a popup's command
// runs through CallAfter, and a destroyed top-level window stays in
// wxTopLevelWindows until wx deletes it in idle time. A busy machine delays
// all of it by any amount.

// Runs the event loop until a pass finds nothing left to do: native events,
// timers due now or within a millisecond or two (the program's deferred
// closes), events queued with CallAfter or QueueEvent, idle processing and
// the deletion of the windows destroyed. After a command, everything it set
// going has happened. A loop that is still busy after a minute (something
// that repeats every few milliseconds) fails the test.
void Settle();
// Runs the event loop pass by pass, as Settle() does, and waits for
// further events until the condition holds (true): for what comes from
// outside the program (the X server) or from a longer timer. The timeout
// only ends a wait that would hang: the condition, not the time, ends it.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 60000);
// Settles, then counts the top-level windows open: shown, and neither being
// deleted nor scheduled for deletion (a destroyed window stays listed in
// wxTopLevelWindows, and may stay shown, until wx deletes it).
std::size_t OpenWindowCount();
// Runs the event loop for ms (idle processing included), for what has no
// condition to wait on: the screen drawn before a screenshot.
void Pump(int ms);

// The text of the protocol window ("" when there is none).
std::string ProtocolContents();

// With the environment variable (PHAX_SCREENSHOTS unless another is named)
// naming a folder: the whole virtual display as <folder>/<name>.png, after
// the event loop has run for a while.
void Screenshot(const std::string& name, const char* folderVariable = "PHAX_SCREENSHOTS");

// Sends a mouse event to a canvas at the canvas point (x, y) (scrolled as
// the canvas is), with the buttons held as said (a press holds its own).
void Mouse(wxScrolledCanvas* canvas, wxEventType type, int x, int y, bool leftHeld = false,
           bool rightHeld = false);

// The program started as by the library, ended (every frame deleted) at the
// end of each test. The program's folder (where "phax.cfg" and "phax.ini"
// lie) is a fresh temporary folder for each test.
class StartedProgram : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::string& ProgramFolderPath() const { return folder_->Path(); }

 private:
  std::unique_ptr<testfiles::TempDir> folder_;
  std::string savedFolder_;
};

// Deletes every top-level window and releases the shared objects.
void EndProgram();

// A document frame whose guarded close accepts or refuses as told, and that
// records the commands it receives.
class TestDocumentFrame : public OwnedFrame {
 public:
  explicit TestDocumentFrame(bool acceptClose);
  void OnMenuCommand(int id) override;
  bool CloseFrame() override;

  bool acceptClose;
  int closeRequests = 0;
  std::vector<int> commands;
  static int alive;
  ~TestDocumentFrame() override { --alive; }

 protected:
  void OnChildActivate(bool active) override;
};

// Drives a ThisDialogBox from inside its modal show: sets its fields and
// presses its buttons as the user would.
class DialogDriver {
 public:
  explicit DialogDriver(ThisDialogBox& dialog) : dialog_(dialog) {}
  ThisDialogBox& Dialog() const { return dialog_; }

  // The items of a kind in the order of their creation; null past the end.
  wxTextCtrl* Text(int index) const;
  wxRadioBox* Radio(int index) const;
  wxCheckBox* Check(int index) const;
  std::vector<wxStaticText*> Labels() const;

  void SetText(int index, const std::string& value) const;
  // A click on the button that carries code (a failure when there is none).
  void Press(int code) const;
  // Enter in text field index.
  void PressEnter(int index) const;
  // The window's close button.
  void CloseBox() const;

 private:
  ThisDialogBox& dialog_;
};

// --- The items of a dialog as a user finds them ----------------------------------------
// The form dialogs name each item's window after its label.

// The item named name; a failure when there is none of the type.
template <class T>
T* Named(const DialogDriver& d, const std::string& name) {
  T* item = dynamic_cast<T*>(d.Dialog().FindWindow(wxString::FromUTF8(name.c_str())));
  EXPECT_NE(item, nullptr) << "no window \"" << name << "\"";
  return item;
}
// The text of the text field named name.
std::string Text(const DialogDriver& d, const std::string& name);
void Type(const DialogDriver& d, const std::string& name, const std::string& text);
// A click as the user makes it: the window changes, then its event comes.
void Click(wxCheckBox* box, bool on);
void Select(wxRadioBox* box, int n);
void Select(wxChoice* list, int n);
// Enter in a text field.
void Enter(wxTextCtrl* field);

// What the program showed.
struct Shown {
  enum Kind { Message, File, Dialog, Window } kind = Message;
  std::string title;
  // Message boxes: the text and the program's message type (ShowMessage).
  std::string text;
  int type = -1;
  // The window the box or dialog belongs to and whether it was blocked
  // while the box or dialog was open.
  wxWindow* parent = nullptr;
  bool parentBlocked = false;
  // File dialogs: the request.
  FileDialogRequest request;
};

// Answers the program's modal boxes, file dialogs and ThisDialogBoxes in the
// order queued, and records what was shown. Scripts nest: the newest one in
// force answers. Anything shown without a queued
// answer, or of another kind than the next answer, fails the test (a box is
// then answered Cancel or OK, a file dialog cancelled, a dialog ended with
// Cancel). The script is in force from construction to destruction; a
// queued answer left unused fails the test.
class ModalScript : public wxModalDialogHook {
 public:
  ModalScript();
  ~ModalScript() override;

  // The next message box answers with a MessageAnswer (AnswerOk, AnswerYes,
  // AnswerNo, AnswerCancel).
  ModalScript& Message(int answer = 1);
  // The next file dialog chooses these files with the filter pair (0: the
  // pair it was opened with; in a save dialog, the pair that lists the
  // name's extension when the one shown does not, as a user picks the type
  // of the name typed).
  ModalScript& Files(std::vector<std::string> paths, int filterIndex = 0);
  ModalScript& File(const std::string& path, int filterIndex = 0) {
    return Files({path}, filterIndex);
  }
  ModalScript& CancelFile() { return Files({}); }
  // The next dialog runs the action inside its modal show; the action ends
  // the dialog (one still open when the action has returned and the loop
  // has settled fails the test and is ended with Cancel).
  ModalScript& Dialog(std::function<void(DialogDriver&)> action);
  // The next modal window that is neither a message box nor a
  // ThisDialogBox (the fringe-order picker) runs the action inside its
  // modal show; the action ends it (as a dialog's).
  ModalScript& Window(std::function<void(wxDialog&)> action);
  // The next message box is shown on the screen, and the action runs
  // inside its modal show; the action ends it as a user would (a key typed,
  // a button clicked). A box left open is answered Cancel (OK).
  ModalScript& ShownMessage(std::function<void(wxDialog&)> action);

  const std::vector<Shown>& Seen() const { return seen_; }
  // The recorded message boxes only.
  std::vector<Shown> Messages() const;
  bool Done() const { return steps_.empty(); }
  // True while a script is in force.
  static bool Active() { return !scripts_.empty(); }

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

 private:
  struct Step {
    Shown::Kind kind = Shown::Message;
    int answer = 0;
    std::vector<std::string> paths;
    int filterIndex = 0;
    std::function<void(DialogDriver&)> action;
    std::function<void(wxDialog&)> windowAction;
  };
  ModalScript& Queue(Step step);
  // What the script answers a modal window it has not seen in this show.
  int Answer(wxDialog* dialog);
  bool TakeStep(Shown::Kind kind, const std::string& what, Step* step);
  FileDialogAnswer AnswerFileDialog(const FileDialogRequest& request);

  std::deque<Step> steps_;
  std::vector<Shown> seen_;
  // The modal windows shown while the script answers, with the number of
  // times each has passed the hook in its show.
  std::map<wxDialog*, int> showing_;
  // The scripts in force, the innermost (the one that answers) last.
  static std::vector<ModalScript*> scripts_;
};

// Fails, instead of waiting for a user, any modal box or dialog that a test
// shows without a ModalScript or wxTEST_DIALOG to answer it (it is then
// cancelled). Installed once by the test program's entry point.
void FailUnansweredModals();

// The program's message type that a message box's style shows (the one
// ShowMessage gave it), -1 when none matches.
int MessageTypeOfStyle(long style);

}  // namespace guitest
