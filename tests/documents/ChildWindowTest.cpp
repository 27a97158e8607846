// Documents without a window system: naming and titles, saving through the
// atomic save, and the deferred close road with its dependants and its
// question.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/HeadlessServices.h"
#include "commands/CommandIds.h"
#include "support/TestFiles.h"
#include "documents/ChildWindow.h"
#include "documents/DocumentTestSupport.h"

namespace {

using doctest::RecordingFrame;

// A document that writes a fixed text (or fails, or writes nothing) and
// tells when it is deleted.
class TextDocument : public ChildWindow {
 public:
  // Every document gets the .txt default extension and the title prefix that the expected names
  // and titles below carry.
  explicit TextDocument(ChildWindow* parent = nullptr, const char* text = "contents\n")
      : ChildWindow(parent), text_(text) {
    SetDefaultExtension(".txt");
    SetTitlePrefix("Text:  ");
  }
  // Lets a test see when the owner finally frees the document, for instance only at the idle pass
  // after a close.
  ~TextDocument() override {
    if (deleted) *deleted = true;
  }
  // Counts each call. With failAfterWriting it leaves partial text and returns 0, which the save
  // reports as a failure; otherwise it writes text_, keeps the name it was given and returns
  // answer.
  int WriteFile(FILE* file, const char* name) override {
    ++writes;
    if (failAfterWriting) {
      std::fputs("partial", file);
      return 0;
    }
    std::fputs(text_, file);
    lastWritten = name;
    return answer;
  }
  // Consulted on close: a document that cannot save is closed without the save question.
  bool CanSave() const override { return canSave; }
  // Empty by default. The extension test sets .txt and .log here to make the save refuse other
  // extensions before writing.
  std::vector<std::string> WriterExtensions() const override { return writerExtensions; }

  // Points at the text to write; the empty text makes a writer that writes nothing.
  const char* text_;
  std::vector<std::string> writerExtensions;
  // 1 saves plainly; 2 also puts the saved file into the recent files, as the save tests expect.
  int answer = 1;
  bool failAfterWriting = false;
  bool canSave = true;
  // Lets a test show that a refused or cancelled save never reached the writer.
  int writes = 0;
  std::string lastWritten;
  // An optional flag owned by the test; null means nobody watches.
  bool* deleted = nullptr;
};

class ChildWindowTest : public testing::Test {
 protected:
  // doctest::Reset runs before and after each test, so each starts from the same shared state.
  void SetUp() override { doctest::Reset(); }
  void TearDown() override { doctest::Reset(); }

  // A document shown in a recording frame (the frame owns it).
  TextDocument* NewDocument(ChildWindow* parent = nullptr, bool saved = true) {
    // The frame takes the document at once and is not kept here; FrameOf finds it again through
    // Frame().
    auto* document = new TextDocument(parent);
    new RecordingFrame(document);
    // Saved by default, so a close asks no question unless a test wants it to.
    document->SetSaved(saved);
    return document;
  }
  // Valid only for a document whose frame is a RecordingFrame, as every document made by
  // NewDocument has.
  static RecordingFrame& FrameOf(ChildWindow* window) {
    return *static_cast<RecordingFrame*>(window->Frame());
  }
};

// --- Naming ------------------------------------------------------------------

TEST_F(ChildWindowTest, NamesAreResolvedInTheWorkingFolderAndTitledRelativeToIt) {
  struct Case {
    const char* name;
    bool replaceExtension;
    const char* fileName;
    const char* title;
  };
  // The working folder is /work. A relative name is resolved there, and the title gives the path
  // relative to it, with .. for a file outside, as /other/b.dat becomes ../other/b.txt. With
  // replaceExtension the extension becomes .txt, or is added when missing, as for noext.
  const Case cases[] = {
      {"data.pha", false, "/work/data.pha", "Text:  data.pha"},
      {"sub/data.pha", true, "/work/sub/data.txt", "Text:  sub/data.txt"},
      {"/work/a/b.dat", false, "/work/a/b.dat", "Text:  a/b.dat"},
      {"/other/b.dat", true, "/other/b.txt", "Text:  ../other/b.txt"},
      {"../up.pha", false, "/up.pha", "Text:  ../up.pha"},
      {"noext", true, "/work/noext.txt", "Text:  noext.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextDocument* document = NewDocument();
    document->SetFileName(c.name, c.replaceExtension);
    EXPECT_STREQ(document->FileName(), c.fileName);
    EXPECT_EQ(document->DisplayTitle(), c.title);
    EXPECT_EQ(FrameOf(document).title, c.title);
    EXPECT_TRUE(document->IsSaved()) << "a plain name keeps the saved flag";
  }
}

TEST_F(ChildWindowTest, AFolderGivesTheNextNonameAndANullNameTheEmptyTitle) {
  testfiles::TempDir dir;
  TextDocument* first = NewDocument();
  first->SetFileName(dir.Path().c_str(), false);
  // A folder gets the name NonameN.txt inside it, where N is the shared counter.
  const std::string prefix = dir.Path() + "/Noname";
  const std::string name = first->FileName();
  ASSERT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
  // At least one digit must sit between the prefix and .txt for stoul to read the number.
  ASSERT_GT(name.size(), prefix.size() + 4);
  EXPECT_EQ(name.substr(name.size() - 4), ".txt");
  const unsigned number = static_cast<unsigned>(std::stoul(name.substr(prefix.size())));
  // A generated name is not a saved file.
  EXPECT_FALSE(first->IsSaved());

  // The counter is shared by every window; a trailing separator also names
  // a folder.
  TextDocument* second = NewDocument();
  // The next window gets N + 1.
  second->SetFileName((dir.Path() + "/").c_str(), true);
  EXPECT_EQ(std::string(second->FileName()), prefix + std::to_string(number + 1) + ".txt");

  second->SetSaved(true);
  // A null name empties the title and clears the saved flag, even after SetSaved(true).
  second->SetFileName(nullptr, false);
  EXPECT_EQ(second->DisplayTitle(), "");
  EXPECT_FALSE(second->IsSaved());
}

TEST_F(ChildWindowTest, RetitleCommandFollowsAChangedWorkingFolder) {
  TextDocument* document = NewDocument();
  document->SetFileName("/work/a/b.txt", false);
  EXPECT_EQ(document->DisplayTitle(), "Text:  a/b.txt");
  // Retitling recomputes the title against the new folder; the full file name stays.
  doctest::SetWorkingFolder("/work/a");
  FrameOf(document).HandleCommand(kCmdRetitle);
  EXPECT_STREQ(document->FileName(), "/work/a/b.txt");
  EXPECT_EQ(document->DisplayTitle(), "Text:  b.txt");
}

TEST_F(ChildWindowTest, RetitleCommandLeavesADocumentWithoutANameAsItWas) {
  // A window shown under a caption of its own, with nothing to save.
  TextDocument* document = NewDocument();
  // The caption is set on the frame alone; the document has no file name.
  FrameOf(document).SetFrameTitle("Caption");
  doctest::SetWorkingFolder("/work/a");
  FrameOf(document).HandleCommand(kCmdRetitle);
  EXPECT_STREQ(document->FileName(), "");
  EXPECT_TRUE(document->IsSaved()) << "closing it must not ask to save";
  EXPECT_EQ(FrameOf(document).title, "Caption");
}

// --- Saving ------------------------------------------------------------------

TEST_F(ChildWindowTest, SaveOfANamedDocumentWritesDirectlyAndSaysSo) {
  testfiles::TempDir dir;
  TextDocument* document = NewDocument(nullptr, false);
  document->SetFileName(dir.File("doc.txt").c_str(), false);
  // Marked as named, so Save writes at once instead of asking for a name.
  document->SetNamed(true);
  FrameOf(document).HandleCommand(kCmdFileSave);
  EXPECT_TRUE(doctest::SaveNameQuestions().empty());
  EXPECT_EQ(testfiles::ReadText(dir.File("doc.txt")), "contents\n");
  EXPECT_TRUE(document->IsSaved());
  // The protocol line names the window by its title.
  EXPECT_EQ(headless::ProtocolText(), "\n" + document->DisplayTitle() + " saved");
  EXPECT_TRUE(doctest::RecentFiles().empty()) << "only a writer answering 2 lists the file";
}

TEST_F(ChildWindowTest, SaveOfAnUnnamedDocumentAsksAndNamesIt) {
  testfiles::TempDir dir;
  TextDocument* document = NewDocument(nullptr, false);
  // The document is not named, so the save asks with the old name as the suggestion and takes the
  // queued new.txt as the new name.
  document->SetFileName(dir.File("old.txt").c_str(), false);
  // Answer 2 is what makes the file join the recent list checked below.
  document->answer = 2;
  doctest::QueueSaveName(dir.File("new.txt").c_str());
  FrameOf(document).HandleCommand(kCmdFileSave);
  ASSERT_EQ(doctest::SaveNameQuestions().size(), 1u);
  EXPECT_EQ(doctest::SaveNameQuestions()[0], dir.File("old.txt"));
  EXPECT_TRUE(document->IsNamed());
  EXPECT_TRUE(document->IsSaved());
  EXPECT_EQ(std::string(document->FileName()), dir.File("new.txt"));
  EXPECT_EQ(testfiles::ReadText(dir.File("new.txt")), "contents\n");
  ASSERT_EQ(doctest::RecentFiles().size(), 1u);
  EXPECT_EQ(doctest::RecentFiles()[0], dir.File("new.txt"));
}

TEST_F(ChildWindowTest, SaveAsLogsTitleAndNewName) {
  testfiles::TempDir dir;
  TextDocument* document = NewDocument(nullptr, false);
  document->SetFileName(dir.File("old.txt").c_str(), false);
  document->SetNamed(true);
  // Save As asks for a name even for a named document.
  doctest::QueueSaveName(dir.File("other.txt").c_str());
  FrameOf(document).HandleCommand(kCmdFileSaveAs);
  EXPECT_EQ(headless::ProtocolText(),
            "\n" + document->DisplayTitle() + " saved as \"" + dir.File("other.txt") + "\"");
  EXPECT_TRUE(document->IsSaved());
}

TEST_F(ChildWindowTest, FailedOrCancelledSavesKeepTheOldFileAndTheFlags) {
  testfiles::TempDir dir;
  const std::string path = dir.File("doc.txt");
  testfiles::WriteText(path, "old file\n");

  // Cancel of the name question: nothing happens.
  TextDocument* document = NewDocument(nullptr, false);
  document->SetFileName(path.c_str(), false);
  // No name is queued, so the name question is cancelled and the writer never runs.
  FrameOf(document).HandleCommand(kCmdFileSaveAs);
  EXPECT_EQ(document->writes, 0);
  EXPECT_TRUE(headless::Messages().empty());
  EXPECT_FALSE(document->IsSaved());

  // A writer that fails halfway: the error box and the protocol say so,
  // the old file is intact.
  document->SetNamed(true);
  // From here the save goes straight to the writer, which leaves partial text and returns 0.
  document->failAfterWriting = true;
  FrameOf(document).HandleCommand(kCmdFileSave);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text,
            "An Error Occurred While Saving the File!\nWriting failed.");
  EXPECT_EQ(headless::Messages()[0].title, document->DisplayTitle());
  EXPECT_EQ(headless::Messages()[0].type, MessageError);
  EXPECT_EQ(headless::ProtocolText(),
            "\nThe window \"" + document->DisplayTitle() + "\" was not saved as \"" + path +
                "\". Writing failed.");
  EXPECT_EQ(testfiles::ReadText(path), "old file\n");
  EXPECT_FALSE(document->IsSaved());

  // A folder of that name cannot be written.
  const std::string folder = dir.File("folder");
  // With a folder under the chosen name, the error box carries the folder path as its title rather
  // than the window title.
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  document->failAfterWriting = false;
  doctest::QueueSaveName(folder.c_str());
  FrameOf(document).HandleCommand(kCmdFileSaveAs);
  ASSERT_EQ(headless::Messages().size(), 2u);
  EXPECT_EQ(headless::Messages()[1].text, "Directory Specified: Cannot Save to a Directory");
  EXPECT_EQ(headless::Messages()[1].title, folder);
  EXPECT_FALSE(document->IsSaved());
}

// A save that fails after the writer (the disk is full at the flush) must
// leave the window as it was: named after its old file, with its title and
// its unsaved state, so that closing still asks.
TEST_F(ChildWindowTest, ASaveAsThatFailsOnAFullDiskKeepsTheNameTitleAndUnsavedState) {
  // A disk mounted without free room; when it cannot be mounted the test is skipped.
  testfiles::SmallDisk disk(testfiles::SmallDisk::kFull);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  testfiles::TempDir dir;
  TextDocument* document = NewDocument(nullptr, false);
  document->SetFileName(dir.File("doc.txt").c_str(), false);
  document->SetNamed(true);
  const std::string title = document->DisplayTitle();
  RecordingFrame& frame = FrameOf(document);
  // The Save As goes to a file on the full disk whose earlier content, checked below, is old
  // bytes.
  doctest::QueueSaveName(disk.Target().c_str());
  frame.HandleCommand(kCmdFileSaveAs);
  EXPECT_EQ(document->lastWritten, disk.Target()) << "the writer ran";
  ASSERT_EQ(headless::Messages().size(), 1u);
  // The system's reason.
  EXPECT_EQ(headless::Messages()[0].text,
            "An Error Occurred While Saving the File!\nWriting failed: No space left on device.");
  EXPECT_EQ(headless::ProtocolText(), "\nThe window \"" + title + "\" was not saved as \"" +
                                          disk.Target() +
                                          "\". Writing failed: No space left on device.");
  // The target keeps its earlier content: the failed write did not replace it.
  EXPECT_EQ(testfiles::ReadText(disk.Target()), "old bytes");
  EXPECT_EQ(std::string(document->FileName()), dir.File("doc.txt"));
  EXPECT_EQ(document->DisplayTitle(), title);
  EXPECT_EQ(frame.title, title);
  EXPECT_FALSE(document->IsSaved());
  // Cancel on the close question keeps the window, which shows that the unsaved state survived.
  headless::QueueMessageAnswer(AnswerCancel);
  EXPECT_FALSE(frame.Close());
  ASSERT_EQ(headless::Messages().size(), 2u);
  EXPECT_EQ(headless::Messages()[1].text, "Save the File Before Closing?");

  // With room on the disk the same Save As names and saves the document.
  disk.MakeRoom();
  // With space, the same target is accepted, and the name, the title and the saved state all
  // change.
  doctest::QueueSaveName(disk.Target().c_str());
  frame.HandleCommand(kCmdFileSaveAs);
  EXPECT_EQ(testfiles::ReadText(disk.Target()), "contents\n");
  EXPECT_EQ(std::string(document->FileName()), disk.Target());
  EXPECT_NE(frame.title, title);
  EXPECT_TRUE(document->IsSaved());
}

// A writer that goes by the extension: a name it does not take is refused
// with the reason before any file is touched; the extension is compared
// without regard to case, as the writers compare it.
TEST_F(ChildWindowTest, ANameTheWriterDoesNotTakeIsRefusedWithTheReason) {
  testfiles::TempDir dir;
  const struct {
    const char* name;
    const char* reason;  // null: written
  } cases[] = {
      {"doc.log", nullptr},
      {"doc.TXT", nullptr},
      {"doc.csv", "This kind of window cannot be written as a \".csv\" file"},
      {"doc.Csv", "This kind of window cannot be written as a \".Csv\" file"},
      {"doc", "This kind of window is not written without an extension"},
      {"doc.", "This kind of window is not written without an extension"},
  };
  // Each case starts over from a reset, so the single message count holds per case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doctest::Reset();
    headless::Reset();
    TextDocument* document = NewDocument(nullptr, false);
    document->writerExtensions = {".txt", ".log"};
    const std::string path = dir.File(c.name);
    testfiles::WriteText(path, "old file\n");
    document->SetFileName(path.c_str(), false);
    document->SetNamed(true);
    const std::string title = document->DisplayTitle();
    FrameOf(document).HandleCommand(kCmdFileSave);
    // An accepted name writes normally and shows no message.
    if (!c.reason) {
      EXPECT_EQ(testfiles::ReadText(path), "contents\n");
      EXPECT_TRUE(headless::Messages().empty());
      EXPECT_TRUE(document->IsSaved());
      continue;
    }
    // A refused name never reaches the writer, and the old file stays as it was.
    EXPECT_EQ(document->writes, 0);
    EXPECT_EQ(testfiles::ReadText(path), "old file\n");
    EXPECT_FALSE(document->IsSaved());
    ASSERT_EQ(headless::Messages().size(), 1u);
    // The reason follows the common heading with a closing period, and the protocol repeats it
    // after the path.
    EXPECT_EQ(headless::Messages()[0].text,
              std::string("An Error Occurred While Saving the File!\n") + c.reason + ".");
    EXPECT_EQ(headless::Messages()[0].title, title);
    EXPECT_EQ(headless::Messages()[0].type, MessageError);
    EXPECT_EQ(headless::ProtocolText(), "\nThe window \"" + title + "\" was not saved as \"" +
                                            path + "\". " + c.reason + ".");
  }
}

TEST_F(ChildWindowTest, AWriterThatWritesNothingLeavesNoEmptyFileAndTheOldOneIntact) {
  testfiles::TempDir dir;
  const std::string path = dir.File("doc.txt");
  testfiles::WriteText(path, "old file\n");
  // The empty text makes WriteFile write nothing while returning 1.
  auto* document = new TextDocument(nullptr, "");
  new RecordingFrame(document);
  document->SetFileName(path.c_str(), false);
  document->SetNamed(true);
  // Save reports 1, yet the existing file keeps its old content.
  EXPECT_EQ(document->Save(), 1);
  EXPECT_EQ(testfiles::ReadText(path), "old file\n");

  document->SetFileName(dir.File("new.txt").c_str(), false);
  // A new name with the same empty writer creates no file.
  EXPECT_EQ(document->Save(), 1);
  struct stat s {};
  EXPECT_NE(stat(dir.File("new.txt").c_str(), &s), 0) << "no empty file is left behind";
}

// --- The close road ------------------------------------------------------------

TEST_F(ChildWindowTest, ACloseRequestIsDeferredAndASavedDocumentClosesWithoutAQuestion) {
  bool deleted = false;
  TextDocument* document = NewDocument();
  document->deleted = &deleted;
  RecordingFrame& frame = FrameOf(document);
  // The first request is refused and a close is scheduled instead of destroying the frame during
  // the current event.
  EXPECT_FALSE(frame.RequestClose()) << "refused for now";
  EXPECT_EQ(frame.scheduledCloses, 1);
  EXPECT_FALSE(frame.destroyed);
  // Running the scheduled close destroys the frame and marks it closing, with no question for a
  // saved document.
  EXPECT_TRUE(frame.RunScheduledClose());
  EXPECT_TRUE(frame.destroyed);
  EXPECT_TRUE(frame.IsClosing());
  EXPECT_TRUE(frame.RequestClose()) << "the library's own close then goes through";
  EXPECT_TRUE(headless::Messages().empty());
  EXPECT_FALSE(deleted) << "deleted only after the current event";
  // The idle pass is where the document is freed.
  EXPECT_EQ(doctest::IdlePass(), 1);
  EXPECT_TRUE(deleted);
}

TEST_F(ChildWindowTest, AnUnsavedDocumentAsksAndTheAnswerDecides) {
  testfiles::TempDir dir;
  struct Case {
    int answer;
    bool named;
    bool closes;
    bool written;
  };
  // Cancel keeps the window. No closes without writing. Yes writes the named file and closes. Yes
  // on an unnamed document asks for a name, none is queued, and the close stops.
  const Case cases[] = {
      {AnswerCancel, true, false, false},
      {AnswerNo, true, true, false},
      {AnswerYes, true, true, true},
      // Yes on an unnamed document asks for a name; cancelling that stops.
      {AnswerYes, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    headless::Reset();
    // A separate path per case, so the stat below sees only this case's file.
    const std::string path = dir.File("doc" + std::to_string(c.answer) + (c.named ? "n" : "u"));
    TextDocument* document = NewDocument(nullptr, false);
    document->SetFileName(path.c_str(), false);
    document->SetNamed(c.named);
    // Answers the save question; no name is queued for the unnamed case.
    headless::QueueMessageAnswer(c.answer);
    RecordingFrame& frame = FrameOf(document);
    EXPECT_EQ(frame.Close(), c.closes);
    ASSERT_EQ(headless::Messages().size(), 1u);
    EXPECT_EQ(headless::Messages()[0].text, "Save the File Before Closing?");
    EXPECT_EQ(headless::Messages()[0].title, document->DisplayTitle());
    EXPECT_EQ(headless::Messages()[0].type, MessageQuestionYesNoCancel);
    EXPECT_EQ(frame.destroyed, c.closes);
    EXPECT_EQ(frame.IsClosing(), c.closes);
    struct stat s {};
    EXPECT_EQ(stat(path.c_str(), &s) == 0, c.written);
  }
}

TEST_F(ChildWindowTest, NothingToSaveMeansNoQuestionAndADisabledFrameRefuses) {
  TextDocument* document = NewDocument(nullptr, false);
  document->canSave = false;
  RecordingFrame& frame = FrameOf(document);
  // Disabling also drops the active state, and a disabled frame refuses to close with an error.
  frame.SetEnabled(false);
  EXPECT_FALSE(frame.windowEnabled);
  EXPECT_FALSE(frame.active) << "a disabled frame is no longer the active one";
  EXPECT_FALSE(frame.Close());
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text, "Window Cannot be Closed Savely.");
  EXPECT_EQ(headless::Messages()[0].type, MessageError);
  frame.SetEnabled(true);
  EXPECT_TRUE(frame.active);
  // Enabled again, it closes: an unsaved document that cannot save is not asked about.
  EXPECT_TRUE(frame.Close());
  EXPECT_EQ(headless::Messages().size(), 1u) << "no question for a window that cannot save";
}

TEST_F(ChildWindowTest, DependantsCloseFirstAndOneThatRefusesStopsTheParent) {
  TextDocument* parent = NewDocument();
  TextDocument* first = NewDocument(parent);
  // The parent and first are saved; only second asks on close.
  TextDocument* second = NewDocument(parent, false);  // asks, answered Cancel
  ASSERT_EQ(parent->Dependants().size(), 2u);
  headless::QueueMessageAnswer(AnswerCancel);

  // The parent closes its dependants first: first goes, and then second's Cancel stops the whole
  // close.
  EXPECT_FALSE(FrameOf(parent).Close());
  EXPECT_FALSE(FrameOf(parent).destroyed);
  EXPECT_TRUE(FrameOf(first).destroyed) << "closed before the refusal stays closed";
  EXPECT_FALSE(FrameOf(second).destroyed);
  EXPECT_EQ(first->Parent(), nullptr);
  EXPECT_EQ(second->Parent(), parent) << "the refusing dependant gets its parent back";
  ASSERT_EQ(parent->Dependants().size(), 1u);
  EXPECT_EQ(parent->Dependants()[0], second);
  // Frees the dependant closed above before the second attempt.
  doctest::IdlePass();

  // Now the remaining dependant agrees: the parent closes with it.
  headless::QueueMessageAnswer(AnswerNo);
  // With No the remaining dependant closes, and then the parent.
  EXPECT_TRUE(FrameOf(parent).Close());
  EXPECT_TRUE(FrameOf(second).destroyed);
  EXPECT_TRUE(parent->Dependants().empty());
}

TEST_F(ChildWindowTest, AClosedDependantLeavesItsParentsList) {
  TextDocument* parent = NewDocument();
  TextDocument* dependant = NewDocument(parent);
  // The dependant detaches from its parent while closing.
  EXPECT_TRUE(FrameOf(dependant).Close());
  EXPECT_TRUE(parent->Dependants().empty());
  EXPECT_EQ(dependant->Parent(), nullptr);
  doctest::IdlePass();
  // Freeing the dependant at the idle pass leaves the parent's frame alone.
  EXPECT_FALSE(FrameOf(parent).destroyed);
}

TEST_F(ChildWindowTest, DuringExitAParentLeavesItsDependantsToTheExitWalk) {
  TextDocument* parent = NewDocument();
  TextDocument* dependant = NewDocument(parent);
  // While the program exits, closing a parent does not close its dependants.
  doctest::SetExitInProgress(true);
  EXPECT_TRUE(FrameOf(parent).Close());
  EXPECT_FALSE(FrameOf(dependant).destroyed);
  // The exit closes the dependant next; it then no longer refers to its
  // deleted parent.
  doctest::IdlePass();
  EXPECT_EQ(dependant->Parent(), nullptr);
  // The dependant then closes on its own, with no parent left.
  EXPECT_TRUE(FrameOf(dependant).Close());
}

TEST_F(ChildWindowTest, ShowingLogsTheCreationOnceAndActivates) {
  TextDocument* document = NewDocument();
  document->SetFileName("/work/x.txt", false);
  EXPECT_TRUE(document->Show(true));
  // A second Show logs nothing new, yet still returns true.
  EXPECT_TRUE(document->Show(true));
  EXPECT_EQ(headless::ProtocolText(), "\nCreated \"Text:  x.txt\"\n");
  EXPECT_TRUE(FrameOf(document).shown);
  EXPECT_TRUE(FrameOf(document).active);

  // A document on the stack with no frame: Show fails.
  TextDocument unframed;
  EXPECT_FALSE(unframed.Show(true));
}

TEST_F(ChildWindowTest, ADocumentDeletedOutsideTheCloseRoadLeavesNoDanglingLinks) {
  TextDocument* parent = NewDocument();
  TextDocument* dependant = NewDocument(parent);
  // Writes the text into status field 1 of its frame.
  dependant->SetStatusText("[1:2]", 1);
  EXPECT_EQ(FrameOf(dependant).status[1], "[1:2]");
  const int clears = doctest::StatusClears();
  // The frame goes without the close road (as every frame does when the
  // program ends): its document clears the status line and leaves its
  // parent's list.
  FrameOf(dependant).DestroyFrame();
  EXPECT_EQ(doctest::IdlePass(), 1);
  // Exactly one status clear, made when the document is freed.
  EXPECT_EQ(doctest::StatusClears(), clears + 1);
  EXPECT_TRUE(parent->Dependants().empty());
}

TEST_F(ChildWindowTest, ADocumentDeletedByItsCreatorTakesItsFrameAlong) {
  // A window that failed to build is deleted by its creator, not closed:
  // its frame must go too, and must not delete it a second time.
  TextDocument* parent = NewDocument();
  auto* failed = new TextDocument(parent);
  // The frame takes the document, but the creator still deletes it directly.
  auto* frame = new RecordingFrame(failed);
  bool frameDeleted = false;
  // Watches the frame's own deletion.
  frame->deletedFlag = &frameDeleted;
  // Deleting the document destroys its frame, unlinks it from the frame and from its parent, and
  // leaves the frame to be freed at the idle pass.
  delete failed;
  EXPECT_TRUE(frame->destroyed);
  EXPECT_EQ(frame->Owner(), nullptr);
  EXPECT_TRUE(parent->Dependants().empty());
  EXPECT_EQ(doctest::IdlePass(), 1);
  EXPECT_TRUE(frameDeleted);
}

}  // namespace
