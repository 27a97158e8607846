// ShowMessage: the one modal message box of the program.
#include <wx/msgdlg.h>

#include "wxkit/Blocking.h"
#include "wxkit/Shell.h"
#include "wxkit/WxText.h"
#include "rules/ServiceRules.h"
#include "data/Services.h"

namespace {

long StyleOf(int type) {
  switch (type) {
    case MessageWarning:
      return wxOK | wxICON_INFORMATION;
    case MessageQuestionYesNoCancel:
      return wxYES_NO | wxCANCEL | wxICON_QUESTION;
    case MessageQuestionYesNo:
      return wxYES_NO | wxICON_QUESTION;
    case MessageAttention:
      return wxOK | wxICON_EXCLAMATION;
    case MessageError:
      return wxOK | wxICON_ERROR;
    default:
      return wxOK | wxICON_NONE;
  }
}

// The library's answers differ from the program's codes.
int AnswerOf(int wxAnswer, int type) {
  switch (wxAnswer) {
    case wxID_YES:
      return AnswerYes;
    case wxID_NO:
      return AnswerNo;
    case wxID_CANCEL:
      // A Yes/No box closed by its close button can only mean No.
      return type == MessageQuestionYesNo ? AnswerNo : AnswerCancel;
    default:
      return AnswerOk;
  }
}

}  // namespace

int ShowMessage(wxWindow* parent, const char* text, const char* title, int type) {
  if (!text) text = kNullMessageText;
  if (!title) title = DefaultMessageTitle(type);
  if (!parent) parent = MainFrameOrNull();
  WindowBlock block(parent);
  wxMessageDialog box(parent, ToWx(text), ToWx(title), StyleOf(type));
  const int answer = AnswerOf(box.ShowModal(), type);
  // An OK box always answers OK, whatever closed it.
  const bool question = type == MessageQuestionYesNoCancel || type == MessageQuestionYesNo;
  return question ? answer : AnswerOk;
}
