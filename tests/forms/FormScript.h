// The headless display of the dialogs: each form shown is answered by the
// next action of the script in force, which drives it as a user would (types,
// clicks, presses buttons) and must end it. What was shown is recorded.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/FormKit.h"

class wxWindow;

namespace formscript {

// The buttons a script presses to end a form.
constexpr int kOk = DialogOk;
constexpr int kCancel = DialogCancel;

using Action = std::function<void(dialogkit::Form&)>;

// In force from construction to destruction. A form shown without an action
// left, or left open by its action, fails the test and is cancelled; an
// action left unused fails the test.
class Script {
 public:
  Script();
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  Script& Then(Action action);
  // The answer of the next text question (AskTextFromUser); a question
  // without an answer left fails the test and is cancelled.
  Script& Answer(std::string text);
  // The next text question is cancelled.
  Script& CancelQuestion();
  // The titles of the forms shown, in order.
  const std::vector<std::string>& Titles() const { return titles_; }
  // The text questions asked: title, prompt and start text.
  struct Question {
    std::string title;
    std::string prompt;
    std::string start;
    bool okOnly = false;
  };
  const std::vector<Question>& Questions() const { return questions_; }

  // Used by the headless RunForm.
  static Script* Current();
  bool Run(dialogkit::Form& form);
  bool TakeAnswer(const Question& question, std::string* text);

 private:
  std::deque<Action> actions_;
  std::deque<std::optional<std::string>> answers_;
  std::vector<std::string> titles_;
  std::vector<Question> questions_;
};

// A stand-in window with a title (the headless WindowTitle answers it).
wxWindow* WindowTitled(const std::string& title);

// Shorthands for an action.
// Types the texts (by label) and presses OK.
void TypeAll(dialogkit::Form& form, const std::vector<std::pair<std::string, std::string>>& texts);
// The id of a label; fails the test when there is none.
int Id(const dialogkit::Form& form, const std::string& label);

// The message boxes shown so far (headless), each as "caption: text".
std::vector<std::string> ShownErrors();

}  // namespace formscript
