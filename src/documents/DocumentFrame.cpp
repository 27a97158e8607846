/*
 * Runs a document frame's close road and its document commands over the abstract window
 * operations, with the frame and its ChildWindow linked both ways. Close closes the dependants,
 * asks about saving, leaves the parent and destroys the frame. RequestClose defers that road
 * through ScheduleClose and lets a request pass only once closing_ is set.
 */
#include "documents/DocumentFrame.h"

#include "commands/CommandIds.h"
#include "commands/CommandTable.h"
#include "data/Services.h"
#include "documents/ChildWindow.h"
#include "documents/DocumentServices.h"

DocumentFrame::DocumentFrame(ChildWindow* owner) : owner_(owner) {
  // A null owner is allowed; commands are then ignored and Close goes on without asking.
  if (owner_) owner_->frame_ = this;
}

void DocumentFrame::DeleteOwner() {
  // owner_ is cleared before the delete, so code reached during the deletion finds no owner.
  ChildWindow* owner = owner_;
  owner_ = nullptr;
  delete owner;
}

void DocumentFrame::OwnerDeleted() {
  owner_ = nullptr;
  DestroyFrame();
}

bool DocumentFrame::RequestClose() {
  // A cancelled Close leaves closing_ false, so the next request schedules the road again.
  if (closing_) return true;
  ScheduleClose();
  return false;
}

void DocumentFrame::SetEnabled(bool enable) {
  EnableFrameWindow(enable);
  enabled_ = enable;
  ActivateFrame(enable);
}

bool DocumentFrame::Close() {
  if (!enabled_) {
    ShowMessage(DialogParent(), "Window Cannot be Closed Savely.",
                owner_ ? owner_->DisplayTitle().c_str() : "", MessageError);
    return false;
  }
  if (!owner_) return true;
  ChildWindow& owner = *owner_;

  bool leaveParent = false;
  if (!DocumentExitInProgress()) {
    while (!owner.dependants_.empty()) {
      ChildWindow* dependant = owner.dependants_.front();
      // A dependant closed by its parent does not unlink itself.
      dependant->parent_ = nullptr;
      // parent_ is cleared so that the dependant's own Close does not remove it from the list this
      // loop reads; a refusal restores the link.
      if (dependant->frame_ && !dependant->frame_->Close()) {
        dependant->parent_ = &owner;
        return false;
      }
      owner.RemoveDependant(dependant);
    }
    leaveParent = true;
  }

  bool goOn = true;
  // Yes with a Save that returns 0 stops the close.
  if (!owner.IsSaved() && owner.CanSave()) {
    switch (ShowMessage(DialogParent(), "Save the File Before Closing?",
                        owner.DisplayTitle().c_str(), MessageQuestionYesNoCancel)) {
      case AnswerYes:
        goOn = owner.Save() != 0;
        break;
      case AnswerNo:
        break;
      default:
        goOn = false;
        break;
    }
  }
  if (!goOn) {
    closing_ = false;
    return false;
  }
  // Leaving the parent comes after the save question, so a cancelled close keeps the document
  // among its parent's dependants.
  if (leaveParent && owner.parent_) {
    owner.parent_->RemoveDependant(&owner);
    owner.parent_ = nullptr;
  }
  // Setting closing_ before DestroyFrame lets the window system's next close request pass
  // RequestClose.
  closing_ = true;
  DestroyFrame();
  return true;
}

namespace {

// Save writes a named document back, and asks for a name like Save As
// while it has none.
void SaveDocument(DocumentFrame&, ChildWindow& owner) {
  // A failed save leaves the saved and named flags as they were.
  if (!owner.IsNamed()) {
    if (owner.SaveAs()) {
      owner.SetSaved(true);
      owner.SetNamed(true);
    }
  } else if (owner.Save()) {
    owner.SetSaved(true);
  }
}

void SaveDocumentAs(DocumentFrame&, ChildWindow& owner) {
  if (owner.SaveAs()) {
    owner.SetSaved(true);
    owner.SetNamed(true);
  }
}

void Retitle(DocumentFrame&, ChildWindow& owner) {
  // A document without a name has no name to apply again; naming it ""
  // would count it as changed (and give a slide show a new number).
  if (!*owner.FileName()) return;
  // The copy keeps SetFileName from being handed a pointer into the name it sets.
  const NewString name = NewString::Copy(owner.FileName());
  owner.SetFileName(name.CStr(), false);
}

struct DocumentCommandRow {
  int id;
  void (*run)(DocumentFrame& frame, ChildWindow& owner);
};

// RunsCommand and HandleCommand both search this table, so a row added here is both reported and
// run.
const DocumentCommandRow kDocumentCommands[] = {
    {kCmdFileClose, [](DocumentFrame& frame, ChildWindow&) { frame.Close(); }},
    {kCmdFileSave, SaveDocument},
    {kCmdFileSaveAs, SaveDocumentAs},
    {kCmdRetitle, Retitle},
};

}  // namespace

void DocumentFrame::HandleCommand(int id) {
  if (!owner_) return;
  if (const DocumentCommandRow* row = FindRow(kDocumentCommands, id)) row->run(*this, *owner_);
}

bool DocumentFrame::RunsCommand(int id) { return FindRow(kDocumentCommands, id) != nullptr; }
