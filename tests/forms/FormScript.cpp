/*
 * Runs the dialogs headlessly for tests. A Script registers itself in a file-level pointer for its
 * lifetime and queues form actions and text answers, which the headless RunForm and
 * AskTextFromUser take first-in first-out. Each form shown is recorded by title and given the next
 * action, which must end it; otherwise the test fails and the form is closed. Window titles live
 * in a map keyed by the addresses WindowTitled hands out, which WindowTitle and DocumentNameOf
 * look up. The destructor fails the test for any action or answer left over.
 */
#include "forms/FormScript.h"

#include <map>
#include <memory>

#include "forms/FormSeam.h"
#include "support/HeadlessServices.h"

namespace formscript {

namespace {
// The Script in force: set by the constructor, reset to null by the destructor, null when no
// Script lives.
Script* current = nullptr;

// A function-local static, so the map exists on first use; entries are never erased, so titles
// outlive the test that made them.
std::map<const wxWindow*, std::string>& Titles() {
  static std::map<const wxWindow*, std::string> titles;
  return titles;
}
}  // namespace

Script::Script() {
  // The newer Script still takes over, and destroying either one resets the pointer to null.
  if (current) ADD_FAILURE() << "two form scripts at once";
  current = this;
}

Script::~Script() {
  current = nullptr;
  if (!actions_.empty()) ADD_FAILURE() << actions_.size() << " form action(s) left unused";
  if (!answers_.empty()) ADD_FAILURE() << answers_.size() << " text answer(s) left unused";
}

Script& Script::Then(Action action) {
  actions_.push_back(std::move(action));
  return *this;
}

Script& Script::Answer(std::string text) {
  answers_.push_back(std::move(text));
  return *this;
}

Script& Script::CancelQuestion() {
  // A nullopt in the queue marks a cancelled question; TakeAnswer returns false for it.
  answers_.push_back(std::nullopt);
  return *this;
}

bool Script::TakeAnswer(const Question& question, std::string* text) {
  // Recorded before the answer check, so an unanswered question still shows in Questions().
  questions_.push_back(question);
  if (answers_.empty()) {
    ADD_FAILURE() << "the question \"" << question.title << "\" was asked without an answer";
    return false;
  }
  // Moved out before pop_front, which destroys the front element.
  const std::optional<std::string> answer = std::move(answers_.front());
  answers_.pop_front();
  if (!answer) return false;
  *text = *answer;
  return true;
}

Script* Script::Current() { return current; }

bool Script::Run(dialogkit::Form& form) {
  // Recorded first, so a form without an action still appears in Titles().
  titles_.push_back(form.Title());
  if (actions_.empty()) {
    ADD_FAILURE() << "the form \"" << form.Title() << "\" was shown without an action";
    form.Close();
    return false;
  }
  const Action action = std::move(actions_.front());
  actions_.pop_front();
  // The action drives the form and is expected to end it, for example by pressing a button.
  action(form);
  if (!form.Ended()) {
    ADD_FAILURE() << "the form \"" << form.Title() << "\" is still open after its action";
    form.Close();
  }
  return form.Accepted();
}

wxWindow* WindowTitled(const std::string& title) {
  // Distinct addresses that are never dereferenced.
  static std::vector<std::unique_ptr<char>> windows;
  // Each call allocates a new one-byte block that is kept for the whole run, so every key is
  // distinct and the same title twice gives two windows.
  windows.push_back(std::make_unique<char>());
  const wxWindow* window = reinterpret_cast<const wxWindow*>(windows.back().get());
  Titles()[window] = title;
  return const_cast<wxWindow*>(window);
}

void TypeAll(dialogkit::Form& form, const std::vector<std::pair<std::string, std::string>>& texts) {
  // Entries are typed in the order given, then button 1 is pressed.
  for (const auto& [label, text] : texts) form.Type(Id(form, label), text);
  form.Press(1);
}

std::vector<std::string> ShownErrors() {
  std::vector<std::string> shown;
  for (const auto& m : headless::Messages()) shown.push_back(m.title + ": " + m.text);
  return shown;
}

int Id(const dialogkit::Form& form, const std::string& label) {
  const int id = form.IdOfLabel(label);
  // EXPECT rather than ASSERT: the failure is reported and the action goes on with -1.
  EXPECT_NE(id, -1) << "no item \"" << label << "\" in \"" << form.Title() << "\"";
  return id;
}

}  // namespace formscript

namespace dialogkit {

bool RunForm(Form& form) {
  formscript::Script* script = formscript::Script::Current();
  if (!script) {
    ADD_FAILURE() << "the form \"" << form.Title() << "\" was shown without a script";
    form.Close();
    return false;
  }
  return script->Run(form);
}

std::string WindowTitle(wxWindow* window) {
  const auto it = formscript::Titles().find(window);
  // An unknown window, null included, gives an empty title.
  return it == formscript::Titles().end() ? std::string() : it->second;
}

std::string DocumentNameOf(wxWindow* window) { return WindowTitle(window); }

std::optional<std::string> AskTextFromUser(wxWindow*, const std::string& prompt,
                                           const std::string& title, const std::string& start,
                                           bool okOnly) {
  formscript::Script* script = formscript::Script::Current();
  if (!script) {
    ADD_FAILURE() << "the question \"" << title << "\" was asked without a script";
    return std::nullopt;
  }
  std::string text;
  // Built in member order: title, prompt, start text, okOnly.
  if (!script->TakeAnswer({title, prompt, start, okOnly}, &text)) return std::nullopt;
  return text;
}

}  // namespace dialogkit
