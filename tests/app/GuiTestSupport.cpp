#include "app/GuiTestSupport.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/App.h"
#include "wxkit/Blocking.h"
#include "wxkit/FileSelectors.h"
#include "wxkit/OwnedFrame.h"
#include "app/MainFrame.h"
#include "app/ProtocolWindow.h"
#include "wxkit/SharedObjects.h"
#include "data/Services.h"

namespace guitest {

int TestDocumentFrame::alive = 0;

namespace {

using Clock = std::chrono::steady_clock;

// Counts the events wx handles, but those every idle pass sends to every
// window (idle and update-UI events) whether or not anything is to do.
class EventCounter : public wxEventFilter {
 public:
  EventCounter() { wxEvtHandler::AddFilter(this); }
  ~EventCounter() override { wxEvtHandler::RemoveFilter(this); }
  EventCounter(const EventCounter&) = delete;
  EventCounter& operator=(const EventCounter&) = delete;

  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_IDLE && type != wxEVT_UPDATE_UI) ++handled;
    return Event_Skip;
  }

  unsigned long handled = 0;
};

// Sets a flag when it fires (without an event of its own, which would count
// as work).
class FlagTimer : public wxTimer {
 public:
  explicit FlagTimer(bool* flag) : flag_(flag) {}
  void Notify() override { *flag_ = true; }

 private:
  bool* flag_;
};

// The event loop as the tests run it: run pass by pass, so that idle
// processing is never starved. (A loop run until a timer exits it may never
// reach its idle time on a busy machine: when the process gets the
// processor back the timer is due, and glib runs it before the low-priority
// idle source.) It is the active loop while it lives unless a loop runs
// already: inside a modal dialog's loop (a script's action) that loop stays
// the active one, so that the dialog, ended by what the pass dispatches (a
// key typed, a button clicked), can still end its loop.
class TestLoop {
 public:
  TestLoop() : loop_(*Running()) {}
  // Looking for pending native events removes wx's idle source; loops run
  // later (a modal dialog's) get it back.
  ~TestLoop() { wxWakeUpIdle(); }
  TestLoop(const TestLoop&) = delete;
  TestLoop& operator=(const TestLoop&) = delete;

  // One pass over whatever is ready now: native events and due timers, the
  // queued events, idle processing and the deletion of destroyed windows.
  // True when the pass found anything to do.
  bool RunReady() {
    const unsigned long before = counter_.handled;
    // Bounded, so that a flood of events still lets the caller look at its
    // deadline.
    for (int i = 0; i < 1000 && loop_.Pending(); ++i) loop_.Dispatch();
    wxTheApp->ProcessPendingEvents();
    const bool moreIdle = wxTheApp->ProcessIdle();
    return moreIdle || counter_.handled != before || !Quiet();
  }

  // Dispatches what comes within ms; the timers due by then fire. True when
  // that was anything but the wait's own timer.
  bool RunFor(int ms) {
    const unsigned long before = counter_.handled;
    bool expired = false;
    FlagTimer guard(&expired);
    guard.StartOnce(ms);
    while (!expired) loop_.Dispatch();
    return counter_.handled != before || !Quiet();
  }

  bool Quiet() const {
    return !loop_.Pending() && !wxTheApp->HasPendingEvents() && wxPendingDelete.IsEmpty();
  }

 private:
  // The loop that runs already, else our own, activated.
  wxEventLoopBase* Running() {
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive()) return active;
    activator_ = std::make_unique<wxEventLoopActivator>(&own_);
    return &own_;
  }

  wxGUIEventLoop own_;
  std::unique_ptr<wxEventLoopActivator> activator_;
  wxEventLoopBase& loop_;
  EventCounter counter_;
};

// The program defers a few steps by one-shot timers of 1 ms (a frame's
// close); a settle waits that long (and a little) for them to come due.
constexpr int kDeferredStepMs = 2;
constexpr auto kSettleLimit = std::chrono::seconds(60);

}  // namespace

void Settle() {
  TestLoop loop;
  const Clock::time_point limit = Clock::now() + kSettleLimit;
  for (;;) {
    if (!loop.RunReady() && !loop.RunFor(kDeferredStepMs)) return;
    if (Clock::now() > limit) {
      ADD_FAILURE() << "the event loop is still busy after "
                    << std::chrono::duration_cast<std::chrono::seconds>(kSettleLimit).count()
                    << " s";
      return;
    }
  }
}

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
  TestLoop loop;
  const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    const bool worked = loop.RunReady();
    if (condition()) return true;
    if (Clock::now() > limit) return false;
    // Nothing to do now: wait for what comes next.
    if (!worked) loop.RunFor(10);
  }
}

void Pump(int ms) {
  TestLoop loop;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end)
    if (!loop.RunReady()) loop.RunFor(10);
}

std::size_t OpenWindowCount() {
  Settle();
  std::size_t open = 0;
  for (wxWindow* window : wxTopLevelWindows)
    if (window->IsShown() && !window->IsBeingDeleted() &&
        !wxTheApp->IsScheduledForDestruction(window))
      ++open;
  return open;
}

std::string ProtocolContents() {
  return ProtocolText ? std::string(ProtocolText->GetValue().utf8_str()) : std::string();
}

void Screenshot(const std::string& name, const char* folderVariable) {
  const char* folder = std::getenv(folderVariable);
  if (!folder || !*folder) return;
  Settle();
  // Then GTK's drawing, which runs on a frame clock of its own.
  Pump(400);
  const std::string command = "import -window root '" + std::string(folder) + "/" + name + ".png'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

void EndProgram() {
  std::vector<wxWindow*> windows(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
  for (wxWindow* window : windows)
    if (!window->IsBeingDeleted()) window->Destroy();
  EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }))
      << wxTopLevelWindows.GetCount() << " top-level windows left";
  // Nothing the program queued reaches the next test.
  Settle();
  ForgetActiveChildFrame();
  ReleaseSharedObjects();
}

void StartedProgram::SetUp() {
  folder_ = std::make_unique<testfiles::TempDir>();
  savedFolder_ = ProgramFolder();
  SetProgramFolder(folder_->Path());
  ASSERT_TRUE(wxGetApp().OnInit());
}

void StartedProgram::TearDown() {
  EndProgram();
  SetProgramFolder(savedFolder_);
}

TestDocumentFrame::TestDocumentFrame(bool accept)
    : OwnedFrame("Document", 20, 20, 200, 100), acceptClose(accept) {
  ++alive;
}

void TestDocumentFrame::OnMenuCommand(int id) { commands.push_back(id); }

bool TestDocumentFrame::CloseFrame() {
  ++closeRequests;
  if (acceptClose) Destroy();
  return acceptClose;
}

void TestDocumentFrame::OnChildActivate(bool active) {
  SetActiveChildFrame(active ? this : nullptr);
}

// --- Dialog driver ---------------------------------------------------------------

namespace {

template <class Item>
std::vector<Item*> ItemsOf(const ThisDialogBox& dialog) {
  std::vector<Item*> items;
  for (wxWindow* child : dialog.GetChildren())
    if (auto* item = dynamic_cast<Item*>(child)) items.push_back(item);
  return items;
}

template <class Item>
Item* ItemAt(const ThisDialogBox& dialog, int index) {
  const std::vector<Item*> items = ItemsOf<Item>(dialog);
  return index >= 0 && static_cast<std::size_t>(index) < items.size()
             ? items[static_cast<std::size_t>(index)]
             : nullptr;
}

}  // namespace

wxTextCtrl* DialogDriver::Text(int index) const { return ItemAt<wxTextCtrl>(dialog_, index); }
wxRadioBox* DialogDriver::Radio(int index) const { return ItemAt<wxRadioBox>(dialog_, index); }
wxCheckBox* DialogDriver::Check(int index) const { return ItemAt<wxCheckBox>(dialog_, index); }
std::vector<wxStaticText*> DialogDriver::Labels() const { return ItemsOf<wxStaticText>(dialog_); }

std::string Text(const DialogDriver& d, const std::string& name) {
  wxTextCtrl* field = Named<wxTextCtrl>(d, name);
  return field ? std::string(field->GetValue().utf8_str()) : std::string();
}

void Type(const DialogDriver& d, const std::string& name, const std::string& text) {
  if (wxTextCtrl* field = Named<wxTextCtrl>(d, name))
    field->SetValue(wxString::FromUTF8(text.c_str()));
}

void Click(wxCheckBox* box, bool on) {
  ASSERT_NE(box, nullptr);
  box->SetValue(on);
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(on);
  box->ProcessWindowEvent(event);
}

void Select(wxRadioBox* box, int n) {
  ASSERT_NE(box, nullptr);
  box->SetSelection(n);
  wxCommandEvent event(wxEVT_RADIOBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(n);
  box->ProcessWindowEvent(event);
}

void Select(wxChoice* list, int n) {
  ASSERT_NE(list, nullptr);
  list->SetSelection(n);
  wxCommandEvent event(wxEVT_CHOICE, list->GetId());
  event.SetEventObject(list);
  event.SetInt(n);
  list->ProcessWindowEvent(event);
}

void Enter(wxTextCtrl* field) {
  ASSERT_NE(field, nullptr);
  wxCommandEvent event(wxEVT_TEXT_ENTER, field->GetId());
  event.SetEventObject(field);
  field->ProcessWindowEvent(event);
}


void DialogDriver::SetText(int index, const std::string& value) const {
  wxTextCtrl* field = Text(index);
  ASSERT_NE(field, nullptr) << "no text field " << index;
  field->SetValue(wxString::FromUTF8(value.c_str()));
}

void DialogDriver::Press(int code) const {
  wxButton* button = dialog_.ButtonWithCode(code);
  ASSERT_NE(button, nullptr) << "no button with code " << code;
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

void DialogDriver::PressEnter(int index) const {
  wxTextCtrl* field = Text(index);
  ASSERT_NE(field, nullptr) << "no text field " << index;
  wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
  enter.SetEventObject(field);
  enter.SetString(field->GetValue());
  field->ProcessWindowEvent(enter);
}

void DialogDriver::CloseBox() const { dialog_.Close(); }

// --- Modal script --------------------------------------------------------------

int MessageTypeOfStyle(long style) {
  if (style & wxCANCEL) return MessageQuestionYesNoCancel;
  if (style & wxYES_NO) return MessageQuestionYesNo;
  if (style & wxICON_ERROR) return MessageError;
  if (style & wxICON_EXCLAMATION) return MessageAttention;
  if (style & wxICON_INFORMATION) return MessageWarning;
  if (style & wxICON_NONE) return 5;
  return -1;
}

namespace {

const char* KindName(Shown::Kind kind) {
  switch (kind) {
    case Shown::Message:
      return "message box";
    case Shown::File:
      return "file dialog";
    case Shown::Window:
      return "modal window";
    default:
      return "dialog";
  }
}

int WxAnswer(int answer) {
  switch (answer) {
    case AnswerYes:
      return wxID_YES;
    case AnswerNo:
      return wxID_NO;
    case AnswerCancel:
      return wxID_CANCEL;
    default:
      return wxID_OK;
  }
}

}  // namespace

namespace {

// The pair of a save dialog under which a user types the name: the one shown
// when it takes the name as it is, else the first that does (the name's
// type), else the one shown.
int PairTakingName(const FileDialogRequest& request, const std::string& name) {
  auto takes = [&](int pair) {
    return NameForFilterPair(name, request.filter, pair, UnlistedExtension::Replaced,
                             request.writerExtensions) == name;
  };
  if (takes(request.filterIndex)) return request.filterIndex;
  for (int pair = 1; pair <= FilterPairCount(request.filter); ++pair)
    if (takes(pair)) return pair;
  return request.filterIndex;
}

// After a script's action: a modal window the action left open (a failed
// assertion returned early, or a button that ends nothing) fails the test
// and is ended as if cancelled, instead of waiting for a user. What the
// action set going runs first.
void EndIfLeftOpen(const wxWeakRef<wxDialog>& dialog, const std::function<void()>& cancel) {
  if (!dialog || !dialog->IsModal()) return;
  Settle();
  if (!dialog || !dialog->IsModal()) return;
  ADD_FAILURE() << "the window \"" << dialog->GetTitle().utf8_str()
                << "\" is still open after its action";
  cancel();
}

}  // namespace

void Mouse(wxScrolledCanvas* canvas, wxEventType type, int x, int y, bool leftHeld,
           bool rightHeld) {
  wxMouseEvent event(type);
  event.SetPosition(canvas->CalcScrolledPosition(wxPoint(x, y)));
  event.SetLeftDown(leftHeld || type == wxEVT_LEFT_DOWN);
  event.SetRightDown(rightHeld || type == wxEVT_RIGHT_DOWN);
  event.SetEventObject(canvas);
  canvas->GetEventHandler()->ProcessEvent(event);
}

std::vector<ModalScript*> ModalScript::scripts_;

ModalScript::ModalScript() {
  scripts_.push_back(this);
  Register();
  SetFileDialogRunner(
      [this](const FileDialogRequest& request) { return AnswerFileDialog(request); });
}

ModalScript::~ModalScript() {
  scripts_.erase(std::find(scripts_.begin(), scripts_.end(), this));
  if (scripts_.empty())
    SetFileDialogRunner(nullptr);
  else
    SetFileDialogRunner([outer = scripts_.back()](const FileDialogRequest& request) {
      return outer->AnswerFileDialog(request);
    });
  Unregister();
  for (const Step& step : steps_)
    ADD_FAILURE() << "the expected " << KindName(step.kind) << " was not shown";
}

ModalScript& ModalScript::Queue(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

ModalScript& ModalScript::Message(int answer) {
  Step step;
  step.answer = answer;
  return Queue(std::move(step));
}

ModalScript& ModalScript::Files(std::vector<std::string> paths, int filterIndex) {
  Step step;
  step.kind = Shown::File;
  step.paths = std::move(paths);
  step.filterIndex = filterIndex;
  return Queue(std::move(step));
}

ModalScript& ModalScript::Dialog(std::function<void(DialogDriver&)> action) {
  Step step;
  step.kind = Shown::Dialog;
  step.action = std::move(action);
  return Queue(std::move(step));
}

ModalScript& ModalScript::Window(std::function<void(wxDialog&)> action) {
  Step step;
  step.kind = Shown::Window;
  step.windowAction = std::move(action);
  return Queue(std::move(step));
}

ModalScript& ModalScript::ShownMessage(std::function<void(wxDialog&)> action) {
  Step step;
  step.windowAction = std::move(action);
  return Queue(std::move(step));
}

std::vector<Shown> ModalScript::Messages() const {
  std::vector<Shown> messages;
  for (const Shown& shown : seen_)
    if (shown.kind == Shown::Message) messages.push_back(shown);
  return messages;
}

bool ModalScript::TakeStep(Shown::Kind kind, const std::string& what, Step* step) {
  if (steps_.empty()) {
    ADD_FAILURE() << "unexpected " << KindName(kind) << ": " << what;
    return false;
  }
  if (steps_.front().kind != kind) {
    ADD_FAILURE() << "a " << KindName(kind) << " (" << what << ") was shown where a "
                  << KindName(steps_.front().kind) << " was expected";
    steps_.pop_front();
    return false;
  }
  *step = std::move(steps_.front());
  steps_.pop_front();
  return true;
}

FileDialogAnswer ModalScript::AnswerFileDialog(const FileDialogRequest& request) {
  Shown shown;
  shown.kind = Shown::File;
  shown.title = request.title;
  shown.parent = request.parent;
  shown.request = request;
  seen_.push_back(shown);
  FileDialogAnswer answer;
  answer.filterIndex = request.filterIndex;
  Step step;
  step.kind = Shown::File;
  if (!TakeStep(Shown::File, request.title, &step)) return answer;
  answer.confirmed = !step.paths.empty();
  answer.paths = step.paths;
  if (step.filterIndex > 0)
    answer.filterIndex = step.filterIndex;
  else if ((request.flags & FileSelectorSave) && !step.paths.empty())
    answer.filterIndex = PairTakingName(request, step.paths.front());
  return answer;
}

int ModalScript::Enter(wxDialog* dialog) {
  if (this != scripts_.back()) return wxID_NONE;
  // A modal window passes the hook once more from its base's ShowModal (the
  // library's file dialog does): the same show, answered already.
  if (showing_.count(dialog) > 0) {
    ++showing_[dialog];
    return wxID_NONE;
  }
  const int answer = Answer(dialog);
  if (answer == wxID_NONE) showing_[dialog] = 1;
  return answer;
}

int ModalScript::Answer(wxDialog* dialog) {
  Shown shown;
  shown.title = dialog->GetTitle().utf8_str();
  shown.parent = dialog->GetParent();
  if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
    shown.kind = Shown::Message;
    shown.text = box->GetMessage().utf8_str();
    shown.type = MessageTypeOfStyle(box->GetMessageDialogStyle());
    shown.parentBlocked = IsBlocked(shown.parent);
    seen_.push_back(shown);
    Step step;
  step.kind = Shown::Message;
    const bool question = (box->GetMessageDialogStyle() & wxYES_NO) != 0;
    if (!TakeStep(Shown::Message, shown.title + ": " + shown.text, &step))
      return question ? wxID_CANCEL : wxID_OK;
    if (!step.windowAction) return WxAnswer(step.answer);
    // Shown: GTK runs the box's own loop, which still runs what wx queues.
    wxWeakRef<wxDialog> weak(dialog);
    dialog->CallAfter([weak, action = std::move(step.windowAction)] {
      if (!weak) return;
      // GTK's box is modal through its own loop, which ends once the box has
      // had its response (a button, a key, the window's close button).
      auto answered = std::make_shared<bool>(false);
      const gulong handler = g_signal_connect_swapped(
          weak->GetHandle(), "response", G_CALLBACK(+[](bool* flag) { *flag = true; }),
          answered.get());
      action(*weak);
      // What the action typed or clicked comes from the X server.
      if (!*answered) PumpUntil([&answered] { return *answered; }, 20000);
      if (weak) g_signal_handler_disconnect(weak->GetHandle(), handler);
      if (*answered || !weak) return;
      ADD_FAILURE() << "the box \"" << weak->GetTitle().utf8_str()
                    << "\" is still open after its action";
      gtk_dialog_response(GTK_DIALOG(weak->GetHandle()), GTK_RESPONSE_CANCEL);
    });
    return wxID_NONE;
  }
  if (auto* box = dynamic_cast<ThisDialogBox*>(dialog)) {
    shown.kind = Shown::Dialog;
    shown.parent = box->BlockedWindow();
    shown.parentBlocked = IsBlocked(shown.parent);
    seen_.push_back(shown);
    Step step;
  step.kind = Shown::Dialog;
    const bool ok = TakeStep(Shown::Dialog, shown.title, &step);
    wxWeakRef<ThisDialogBox> weak(box);
    // The action runs once the modal loop runs.
    box->CallAfter([weak, ok, action = std::move(step.action)] {
      if (!weak) return;
      if (!ok || !action) {
        weak->EndDialogWith(DialogCancel);
        return;
      }
      DialogDriver driver(*weak);
      action(driver);
      EndIfLeftOpen(wxWeakRef<wxDialog>(weak.get()), [weak] {
        if (weak) weak->EndDialogWith(DialogCancel);
      });
    });
    return wxID_NONE;
  }
  // Another modal window of the program's own: the action runs once its
  // modal loop runs and ends it.
  shown.kind = Shown::Window;
  shown.parentBlocked = IsBlocked(shown.parent);
  seen_.push_back(shown);
  Step step;
  if (!TakeStep(Shown::Window, shown.title, &step)) return wxID_CANCEL;
  wxWeakRef<wxDialog> weak(dialog);
  dialog->CallAfter([weak, action = std::move(step.windowAction)] {
    if (weak && action) action(*weak);
    EndIfLeftOpen(weak, [weak] {
      if (weak) weak->EndModal(wxID_CANCEL);
    });
  });
  return wxID_NONE;
}

void ModalScript::Exit(wxDialog* dialog) {
  const auto it = showing_.find(dialog);
  if (it != showing_.end() && --it->second == 0) showing_.erase(it);
}

namespace {

// Registered first, so asked last: whatever no script answered.
class UnansweredModalGuard : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    if (ModalScript::Active()) return wxID_NONE;
    ADD_FAILURE() << "a modal window \"" << dialog->GetTitle().utf8_str()
                  << "\" was shown without an answer";
    return wxID_CANCEL;
  }
};

}  // namespace

void FailUnansweredModals() {
  static UnansweredModalGuard guard;
  guard.Register();
}

}  // namespace guitest
