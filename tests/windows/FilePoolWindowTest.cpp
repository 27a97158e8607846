// The file-pool window in the running program: a new pool from the main
// frame, files added (only the kinds a pool takes, before the marked entry),
// the summary line and the menus by kind, removal, a batch run whose
// results open as a new numbered pool, and a list saved relative, opened
// again through the main frame's Open and updated; the 1D runs that open
// windows (mean value, multi-line graph) and leave a check mark cleared.
#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "commands/CommandIds.h"
#include "data/DoubleField.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/SelectLinesDialog.h"
#include "forms/SavingOptionsDialog.h"
#include "filepool/BatchRun.h"
#include "support/FieldBuilders.h"
#include "support/TestFiles.h"
#include "windows/BitmapCanvas.h"
#include "windows/BitmapFrame.h"
#include "windows/BitmapWindow.h"
#include "windows/DataBitmapFrame.h"
#include "windows/DataBitmapWindow.h"
#include "windows/FilePoolTestSupport.h"
#include "windows/FilePoolWindow.h"
#include "windows/FlipWindow.h"
#include "windows/Graph1DTestSupport.h"
#include "windows/LineGraphWindow.h"
#include "windows/MultiLineWindow.h"
#include "windows/ProjectionWindow.h"

namespace {

using pooltest::AddFiles;
using pooltest::Mark;
using pooltest::NewPool;

using guitest::DialogDriver;
using guitest::ModalScript;

// Fixture for the pool window tests: default saving options at start, and every pool and result
// window closed without questions at the end.
class FilePoolWindowTest : public graphtest::Graph1DTest {
 protected:
  void SetUp() override {
    Graph1DTest::SetUp();
    // Resets the shared saving options, so that a choice such as SaveAsNewFile made in one test is
    // not inherited by the next.
    FilePoolSaving = SavingOptionsRecord();
  }
  void TearDown() override {
    // The pools and the windows their runs opened, unsaved, close unasked.
    CloseUnasked<FilePoolFrame>();
    CloseUnasked<ProjectionFrame>();
    CloseUnasked<LineInfoFrame>();
    CloseUnasked<MultiLineFrame>();
    // Frames being closed may still be listed until events are processed; waiting here keeps
    // windows from one test out of the next test's counts.
    guitest::PumpUntil([] {
      return OpenWindows<FilePoolFrame>().empty() && OpenWindows<ProjectionFrame>().empty() &&
             OpenWindows<LineInfoFrame>().empty() && OpenWindows<MultiLineFrame>().empty();
    });
    Graph1DTest::TearDown();
  }
  // Marks each open window of the frame kind as saved before closing it, so the unsaved-changes
  // question never appears during teardown.
  template <class Frame>
  static void CloseUnasked() {
    for (auto* window : OpenWindows<Frame>()) {
      window->SetSaved(true);
      window->Close();
    }
  }
  // A phase file of one row with the values.
  std::string PhaseFile(const std::string& name, const std::vector<double>& values) {
    const std::string path = PathOf(name);
    // One row of values becomes a 2D phase field, so {-1, 2} is a field 2 wide and 1 high.
    const DoubleField field = fieldtest::FromRows({values}, Kind2DPhase);
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    // EXPECT failures do not abort, so the path is returned even when the file could not be
    // written, and the later assertions report the fault.
    EXPECT_TRUE(field.Write(file, 0x849, "%.6g"));
    std::fclose(file);
    return path;
  }
  // A new pool of projection files p0.pjn ... with the values.
  FilePoolWindow* ProjectionPool(const std::vector<std::vector<double>>& files) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < files.size(); ++i)
      paths.push_back(graphtest::WriteDataFile(PathOf("p" + std::to_string(i) + ".pjn"), files[i],
                                               Kind1DProjection, FileCode::Binary));
    // NewPool yields null when no pool opened; then no files are added and the caller's ASSERT
    // catches it.
    FilePoolWindow* pool = NewPool();
    if (pool) AddFiles(pool, paths);
    return pool;
  }
  // Names in list order, read back as UTF-8, as the list box shows them.
  static std::vector<std::string> ListNames(FilePoolWindow* pool) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < pool->Panel()->List()->GetCount(); ++i)
      names.emplace_back(pool->Panel()->List()->GetString(i).utf8_str());
    return names;
  }
  // A binary image file of the rows.
  std::string ImageFile(const std::string& name, const fieldtest::Pixels& rows) {
    const std::string path = PathOf(name);
    const ByteField image = fieldtest::ImageFromRows(rows);
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    // Written in the binary image format with byte pixels, so values above 255 cannot be stored.
    EXPECT_TRUE(image.Write(file, FileCode::BinaryImage, "%d"));
    std::fclose(file);
    return path;
  }
  static fieldtest::Pixels ReadImage(const std::string& path) {
    // Reads the file back from disk into pixel rows, so results are checked as written and not as
    // held in a window.
    NewString name = NewString::Copy(path.c_str());
    return fieldtest::PixelsOf(ByteField(name));
  }
  // The image windows' frames open now.
  static std::vector<DataBitmapFrame*> ImageFrames() {
    std::vector<DataBitmapFrame*> frames;
    for (wxWindow* top : wxTopLevelWindows)
      if (auto* frame = dynamic_cast<DataBitmapFrame*>(top))
        if (!frame->IsBeingDeleted()) frames.push_back(frame);
    return frames;
  }
  static std::string Summary(FilePoolWindow* pool) {
    return std::string(pool->Panel()->Summary()->GetLabel().utf8_str());
  }
};

TEST_F(FilePoolWindowTest, NewPoolTakesOnlyItsKindsAndEnablesMenusByThem) {
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(std::string(pool->PoolFrame()->GetTitle().utf8_str()).rfind("File Pool:  Noname", 0),
            0u);
  EXPECT_EQ(pool->PoolFrame()->GetClientSize(), wxSize(400, 300));
  // An empty pool shows a count of zero and nothing selected.
  EXPECT_EQ(Summary(pool), " 0 File(s):   0 selected");
  ThisMenuBar* bar = TheMenuBar();
  EXPECT_TRUE(bar->IsEnabled(kCmdPoolAddFiles));
  EXPECT_FALSE(bar->IsEnabled(kCmdPoolRemoveMarkedFiles)) << "nothing to remove";
  EXPECT_FALSE(bar->IsEnabled(kCmdData2DModulus));

  const std::string a = PhaseFile("a.pha", {-1, 2});
  const std::string c = PhaseFile("c.pha", {3, -4, 5});
  const std::string profile =
      graphtest::WriteDataFile(PathOf("p.pjn"), {1, 2, 3}, Kind1DProjection, FileCode::Binary);
  const std::string plain =
      graphtest::WriteDataFile(PathOf("g.bin"), {1, 2, 3}, Kind1DGeneral, FileCode::Binary);
  // g.bin holds general 1D data, which the pool does not take, so only the two phase files are
  // listed.
  AddFiles(pool, {a, c, plain});
  EXPECT_EQ(ListNames(pool), (std::vector<std::string>{"a.pha", "c.pha"}));
  // Adding files makes the pool unsaved.
  EXPECT_FALSE(pool->IsSaved());
  // New files go before the marked entry.
  Mark(pool, {1});
  EXPECT_EQ(Summary(pool), " 2 File(s):   2D-Data   (3x1)");
  // The projection is inserted before the marked c.pha, between a.pha and c.pha.
  AddFiles(pool, {profile});
  EXPECT_EQ(ListNames(pool), (std::vector<std::string>{"a.pha", "p.pjn", "c.pha"}));
  EXPECT_TRUE(bar->IsEnabled(kCmdPoolRemoveMarkedFiles));
  // Menus follow the kinds in the pool: 2D data and 1D data are both present now, while image-only
  // commands stay disabled.
  EXPECT_TRUE(bar->IsEnabled(kCmdData2DModulus)) << "2D data present";
  EXPECT_TRUE(bar->IsEnabled(kCmdAbelInversionFInterpolation)) << "1D data present";
  EXPECT_FALSE(bar->IsEnabled(kCmdImageInvertIntensity)) << "no image";
  EXPECT_FALSE(bar->IsEnabled(kCmdFilterLocalEnhancement));
  // Removing the marked entries.
  Mark(pool, {0, 1});
  // With more than one entry marked, the summary gives a count instead of a kind.
  EXPECT_EQ(Summary(pool), " 3 File(s):   2 selected");
  pool->PoolFrame()->OnMenuCommand(kCmdPoolRemoveMarkedFiles);
  EXPECT_EQ(ListNames(pool), std::vector<std::string>{"c.pha"});
  // Removing p.pjn left no 1D data, so the 1D command is disabled again.
  EXPECT_FALSE(bar->IsEnabled(kCmdAbelInversionFInterpolation));
  guitest::Screenshot("file-pool");
}

TEST_F(FilePoolWindowTest, BatchRunOpensTheResultsAsANewNumberedPool) {
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  AddFiles(pool, {PhaseFile("a.pha", {-1, 2}), PhaseFile("b.pha", {3, -4.5})});
  // The counter is read before the run, because the result pool's name is built from it: Modulus
  // plus the counter, then .fpl.
  const int counter = ResultPoolCounter;
  ModalScript script;
  // The saving options dialog is answered with SaveAsNewFile on its first radio box, then its
  // second button is pressed.
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(std::string(d.Dialog().GetTitle().utf8_str()), "Saving Options For File Pool");
    guitest::Select(d.Radio(0), SaveAsNewFile);
    d.Press(1);
  });
  pool->PoolFrame()->OnMenuCommand(kCmdData2DModulus);
  EXPECT_TRUE(script.Done());
  // The run flag is cleared and the pool frame is enabled again once the run returns.
  EXPECT_FALSE(InFilePoolRun);
  EXPECT_TRUE(pool->PoolFrame()->IsEnabled());
  std::vector<FilePoolWindow*> pools = OpenWindows<FilePoolFrame>();
  ASSERT_EQ(pools.size(), 2u);
  FilePoolWindow* results = pools.back();
  EXPECT_EQ(std::string(results->FileName()),
            PathOf("Modulus" + std::to_string(counter) + ".fpl"));
  // Each result is named after its source, with "Mod" before the extension.
  EXPECT_EQ(ListNames(results), (std::vector<std::string>{"aMod.pha", "bMod.pha"}));
  EXPECT_FALSE(results->IsSaved());
  NewString written = NewString::Copy(PathOf("bMod.pha").c_str());
  const DoubleField field(&written, nullptr);
  // The modulus of {3, -4.5} is {3, 4.5}.
  EXPECT_EQ(fieldtest::Values(field), (fieldtest::Grid{{3.0, 4.5}}));
  // Each file processed leaves a "Working on File" line in the protocol.
  EXPECT_NE(guitest::ProtocolContents().find("\nModulus: Working on File \"" + PathOf("a.pha")),
            std::string::npos);
}

// Results that cannot be written (a read-only output folder) stop the run
// at the first file with one message, not one box per file; the frame is
// usable again and no pool of results opens.
TEST_F(FilePoolWindowTest, AnOutputFolderThatCannotBeWrittenStopsTheRunWithOneMessage) {
  const testfiles::ReadOnlyFolder folder;
  // Skipped where no read-only folder can be made, for example when running with rights that
  // ignore permissions.
  if (!folder.Ok()) GTEST_SKIP() << folder.Reason();
  const std::string& output = folder.Path();
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  AddFiles(pool, {PhaseFile("a.pha", {1}), PhaseFile("b.pha", {2}), PhaseFile("c.pha", {3})});
  pool->SetOutputFolder(output);
  // Only the protocol text written after this point is checked below, so earlier tests' lines
  // cannot match.
  const std::size_t protocolBefore = guitest::ProtocolContents().size();
  {
    ModalScript script;
    script.Dialog([](DialogDriver& d) {
      guitest::Select(d.Radio(0), SaveAsNewFile);
      d.Press(1);
    });
    // Exactly one message is expected and answered with OK; a second message box would find no
    // answer and fail the script.
    script.Message(AnswerOk);
    pool->PoolFrame()->OnMenuCommand(kCmdData2DModulus);
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].title, "Filepool Error: Modulus");
    // The text begins with the path of a's result inside the output folder, so the run failed at
    // the first file.
    EXPECT_EQ(script.Messages()[0].text.rfind("Cannot Write the File\n\"" + output + "/a", 0), 0u)
        << script.Messages()[0].text;
    EXPECT_NE(script.Messages()[0].text.find("Result Files Written: 0"), std::string::npos);
  }
  const std::string protocol = guitest::ProtocolContents().substr(protocolBefore);
  EXPECT_NE(protocol.find("\nResult Files Written: 0"), std::string::npos) << protocol;
  // b.pha never appears, so the run stopped before its second file.
  EXPECT_EQ(protocol.find("b.pha"), std::string::npos) << protocol;
  EXPECT_EQ(protocol.find("Calculation Finished"), std::string::npos) << protocol;
  EXPECT_FALSE(InFilePoolRun);
  EXPECT_TRUE(pool->PoolFrame()->IsEnabled());
  EXPECT_EQ(OpenWindows<FilePoolFrame>().size(), 1u);
}

TEST_F(FilePoolWindowTest, MeanValueOpensTwoDataWindowsAndACombinationClearsItsCheck) {
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  AddFiles(pool, {PhaseFile("a.pha", {-1, 2}), PhaseFile("b.pha", {3, -4.5})});
  const int counter = ResultPoolCounter;
  // With two files a {-1, 2} and b {3, -4.5}, the means are (−1+3)/2=1 and (2−4.5)/2=−1.25.
  pool->PoolFrame()->OnMenuCommand(kCmdData2DMeanValue);  // no dialog at all
  std::vector<DataBitmapWindow*> windows;
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<DataBitmapFrame*>(top); frame && !frame->IsBeingDeleted())
      windows.push_back(frame->DataOwner());
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(std::string(windows[0]->FileName()), PathOf("a-Mean.bin"));
  EXPECT_EQ(std::string(windows[1]->FileName()), PathOf("a-Sigma.bin"));
  EXPECT_EQ(fieldtest::Values(windows[0]->Data()), (fieldtest::Grid{{1.0, -1.25}}));
  // At index 0 the values −1 and 3 lie 2 from their mean of 1; the squares sum to 8, and dividing
  // by n−1=1 gives sqrt(8).
  EXPECT_NEAR(windows[1]->Data()[0][0], std::sqrt(8.0), 1e-12);
  EXPECT_FALSE(windows[0]->IsSaved());
  // No result pool is made, so the counter is unchanged.
  EXPECT_EQ(ResultPoolCounter, counter);
  EXPECT_EQ(OpenWindows<FilePoolFrame>().size(), 1u) << "no result pool";
  EXPECT_TRUE(pool->PoolFrame()->IsEnabled());
  // The result windows are unsaved; marking them saved lets them close without a question.
  for (DataBitmapWindow* window : windows) {
    window->SetSaved(true);
    window->Close();
  }

  // The check item of the data windows is cleared; the selector's Cancel
  // ends the run without a word.
  TheMenuBar()->Check(kCmdData2DAdd2DData, true);
  ModalScript script;
  script.CancelFile();
  pool->PoolFrame()->OnMenuCommand(kCmdData2DAdd2DData);
  EXPECT_TRUE(script.Done());
  // Cancel in the selector produces no message at all.
  EXPECT_TRUE(script.Messages().empty());
  EXPECT_FALSE(TheMenuBar()->IsChecked(kCmdData2DAdd2DData));
}

TEST_F(FilePoolWindowTest, SubtractChosenInAPoolDoesNotStayChecked) {
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  AddFiles(pool, {PhaseFile("a.pha", {-1, 2})});
  ThisMenuBar* bar = TheMenuBar();
  // The check item arms a click in data windows; the menu checks it when chosen.
  bar->Check(kCmdEditSubtractImage2DData, true);
  ModalScript script;
  script.CancelFile();
  pool->PoolFrame()->OnMenuCommand(kCmdEditSubtractImage2DData);
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(bar->IsChecked(kCmdEditSubtractImage2DData));
  EXPECT_EQ(OpenWindows<FilePoolFrame>().size(), 1u);
}

TEST_F(FilePoolWindowTest, SavedListOpensThroughTheMainFrameAndDropsGoneFiles) {
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  AddFiles(pool, {PhaseFile("a.pha", {1}), PhaseFile("b.pha", {2}), PhaseFile("c.pha", {3})});
  const std::string list = PathOf("list.fpl");
  {
    ModalScript script;
    // The save selector is answered with list.fpl, then the options dialog with the relative-names
    // choice.
    script.Files({list});
    script.Dialog([](DialogDriver& d) {
      guitest::Select(d.Radio(0), 1);  // relative names
      d.Press(1);
    });
    pool->SaveAs();
    EXPECT_TRUE(script.Done());
  }
  // The list starts with a header line naming its mode, then one name per line, relative to the
  // list's folder.
  EXPECT_EQ(testfiles::ReadText(list), "PO relative\na.pha\nb.pha\nc.pha");
  EXPECT_TRUE(pool->IsSaved());
  // b.pha is deleted after the list was saved, so reopening must drop it.
  std::remove(PathOf("b.pha").c_str());
  {
    ModalScript script;
    script.Files({list});
    // Opening the .fpl through the main frame's Open yields a second pool window named after the
    // list.
    MainFrameOrNull()->OnMenuCommand(kCmdFileOpen);
    EXPECT_TRUE(script.Done());
  }
  std::vector<FilePoolWindow*> pools = OpenWindows<FilePoolFrame>();
  ASSERT_EQ(pools.size(), 2u);
  EXPECT_EQ(std::string(pools.back()->FileName()), list);
  // The missing b.pha is left out and the order of the rest is kept.
  EXPECT_EQ(ListNames(pools.back()), (std::vector<std::string>{"a.pha", "c.pha"}));
  // The entry that went is named.
  EXPECT_NE(guitest::ProtocolContents().find(
                "\n 1 File(s) Removed From File Pool (Missing or not Usable): \"" +
                PathOf("b.pha") + "\""),
            std::string::npos);
  // A file that is no list: refused with a message, no window.
  testfiles::WriteText(PathOf("bad.fpl"), "PO neither\na.pha");
  {
    ModalScript script;
    // One message is expected; it is answered with the script's default.
    script.Message();
    // An unknown mode in the header refuses the file: null is returned and no window opens.
    ChildWindow* none = OpenFilePool(PathOf("bad.fpl").c_str());
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_NE(script.Messages()[0].text.find("neither"), std::string::npos);
  }
}

// Save As onto a full disk: the error, the old file kept, and the pool as
// it was — its name and title, its entries' names (not rebased to the
// disk's folder), unsaved, so that closing still asks.
TEST_F(FilePoolWindowTest, ASaveAsOntoAFullDiskLeavesThePoolAsItWas) {
  // A disk with no free space, on which a.fpl already exists; the test is skipped where no such
  // disk can be mounted.
  testfiles::SmallDisk disk(testfiles::SmallDisk::kFull, "a.fpl");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  AddFiles(pool, {PhaseFile("a.pha", {1}), PhaseFile("b.pha", {2})});
  const std::string name = pool->FileName();
  const std::string title = pool->DisplayTitle();
  const std::vector<std::string> names = ListNames(pool);
  ASSERT_FALSE(pool->IsSaved());
  {
    ModalScript script;
    // The selector picks the existing file, and the question about replacing it is answered Yes.
    script.File(disk.Target()).Message(AnswerYes);  // the file exists: replace it
    script.Dialog([](DialogDriver& d) {
      guitest::Select(d.Radio(0), 1);  // relative names
      d.Press(1);
    });
    script.Message(AnswerOk);
    pool->PoolFrame()->OnMenuCommand(kCmdFileSaveAs);
    EXPECT_TRUE(script.Done());
    // Two messages: the replace question and then the write error.
    ASSERT_EQ(script.Messages().size(), 2u);
    EXPECT_EQ(script.Messages()[1].text,
              "An Error Occurred While Saving the File!\nWriting failed: No space left on device.");
  }
  // The old contents survive the failed write.
  EXPECT_EQ(testfiles::ReadText(disk.Target()), "old bytes");
  EXPECT_EQ(disk.Files(), 2);
  EXPECT_EQ(pool->FileName(), name);
  EXPECT_EQ(pool->DisplayTitle(), title);
  EXPECT_EQ(std::string(pool->PoolFrame()->GetTitle().utf8_str()), title);
  // The pool stays unsaved after the failure, which is why closing it still asks.
  EXPECT_FALSE(pool->IsSaved());
  EXPECT_EQ(ListNames(pool), names);
  {
    ModalScript script;
    // Cancel at the save-before-closing question keeps the pool open, so one pool remains
    // afterwards.
    script.Message(AnswerCancel);
    pool->Close();
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "Save the File Before Closing?");
  }
  EXPECT_EQ(OpenWindows<FilePoolFrame>().size(), 1u);
}

TEST_F(FilePoolWindowTest, MarkedEntriesOpenInWindowsOfTheirKindAndAreDeletedFromDisk) {
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  AddFiles(pool, {PhaseFile("a.pha", {1, 2}), PhaseFile("b.pha", {3, 4}),
                  graphtest::WriteDataFile(PathOf("p.pjn"), {1, 2, 3}, Kind1DProjection,
                                           FileCode::Binary)});
  // The window count before opening lets the check below ignore windows already open.
  const std::size_t windows = guitest::OpenWindowCount();
  // b.pha and p.pjn are marked; each opens in a window of its own kind, so two windows open.
  Mark(pool, {1, 2});
  pool->PoolFrame()->OnMenuCommand(kCmdPoolOpenMarkedFiles);
  EXPECT_EQ(guitest::OpenWindowCount(), windows + 2);
  EXPECT_FALSE(InFilePoolRun);
  // Every child frame other than the pool is one just opened; each is unchanged from disk and
  // therefore saved, so Close does not ask.
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<ChildFrame*>(top))
      if (frame->Owner() && frame->Owner() != pool && !frame->IsBeingDeleted()) {
        EXPECT_TRUE(frame->Owner()->IsSaved()) << frame->Owner()->FileName();
        frame->Owner()->Close();
      }
  EXPECT_EQ(guitest::OpenWindowCount(), windows);

  // Delete asks first; No keeps the files.
  Mark(pool, {0});
  {
    ModalScript script;
    // Answering No keeps a.pha on disk and in the list.
    script.Message(AnswerNo);
    pool->PoolFrame()->OnMenuCommand(kCmdPoolDeleteMarkedFilesFromDisk);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text,
              "Do You Really Want to Delete the 1 Selected File(s) From the Disk?");
  }
  EXPECT_TRUE(IsExistingAbsoluteFile(PathOf("a.pha").c_str()));
  // Entry 0 is marked again before the second try, so the command works on a.pha.
  Mark(pool, {0});
  {
    ModalScript script;
    script.Message(AnswerYes);
    pool->PoolFrame()->OnMenuCommand(kCmdPoolDeleteMarkedFilesFromDisk);
  }
  // Answering Yes removes the file from disk and its entry from the list.
  EXPECT_FALSE(IsExistingAbsoluteFile(PathOf("a.pha").c_str()));
  EXPECT_EQ(ListNames(pool), (std::vector<std::string>{"b.pha", "p.pjn"}));
  EXPECT_FALSE(InFilePoolRun);
}

TEST_F(FilePoolWindowTest, LinePictureShowsTheMarkedEntryWithPreviewedLinesUntilClosed) {
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  // b.pha: 12 x 5 values.
  const std::string b = PathOf("b.pha");
  FILE* file = std::fopen(b.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  // Grid(5, 12 values) is 5 rows of 12, so b.pha is 12 wide and 5 high.
  EXPECT_TRUE(fieldtest::FromRows(fieldtest::Grid(5, std::vector<double>(12, 1.0)), Kind2DPhase)
                  .Write(file, 0x849, "%.6g"));
  std::fclose(file);
  AddFiles(pool, {PhaseFile("a.pha", {1, 2}), b});
  // −1 means no entry is marked.
  EXPECT_EQ(pool->FirstMarkedEntry(), -1);
  Mark(pool, {1});
  EXPECT_EQ(pool->FirstMarkedEntry(), 1);
  const std::size_t windows = guitest::OpenWindowCount();
  // The line picture is owned by the returned pointer; its window stays open until the pointer is
  // released.
  std::unique_ptr<LinePicture> picture = pool->OpenLinePicture(1);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(guitest::OpenWindowCount(), windows + 1);
  BitmapWindow* shown = nullptr;
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<ChildFrame*>(top))
      if (auto* window = dynamic_cast<BitmapWindow*>(frame->Owner())) shown = window;
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(std::string(shown->FileName()).find("b.pha"), std::string::npos);
  // The picture frame is disabled while the line picture holds it.
  EXPECT_FALSE(shown->PictureFrame()->IsEnabled());

  // Two vertical lines about (3, 2) and (8, 2), and the centre line
  // between them: painted over the picture, not into its bitmap.
  LineSelection lines;
  lines.centres = {{3, 2}, {8, 2}};
  lines.dy = 2;
  picture->ShowLines(lines);
  const wxImage composed = shown->Canvas()->ComposedPicture().ConvertToImage();
  const wxImage plain = shown->Bitmap().ConvertToImage();
  // The lines in yellow, the centre line black on a white band.
  EXPECT_EQ(composed.GetRed(3, 0), 255);
  EXPECT_EQ(composed.GetGreen(3, 0), 255);
  EXPECT_EQ(composed.GetBlue(3, 0), 0);
  // At x=5, row 2 is black (red 0) and row 1 has blue 255 from the white band, while row 0 keeps
  // the picture's own colour.
  EXPECT_EQ(composed.GetRed(5, 2), 0);
  EXPECT_EQ(composed.GetBlue(5, 1), 255);
  EXPECT_EQ(composed.GetRed(5, 0), plain.GetRed(5, 0));
  // The plain bitmap has the same colour at (3, 0) and (5, 0), so the lines were not drawn into
  // it.
  EXPECT_EQ(plain.GetRed(3, 0), plain.GetRed(5, 0));

  // Releasing the picture closes its window, bringing the count back.
  picture.reset();
  EXPECT_EQ(guitest::OpenWindowCount(), windows);
}

// --- The 1D batch operations that open windows ---------------------------------------------

TEST_F(FilePoolWindowTest, MeanValueOpensTheMeanAndTheDeviation) {
  // The means are 2, 3, 4; each pair differs by 2, giving a deviation of sqrt(2) with an n−1
  // divisor.
  FilePoolWindow* pool = ProjectionPool({{1, 2, 3}, {3, 4, 5}});
  ASSERT_NE(pool, nullptr);
  pool->PoolFrame()->OnMenuCommand(kCmdData1DMeanValue);
  EXPECT_FALSE(InFilePoolRun);
  EXPECT_TRUE(pool->PoolFrame()->IsEnabled());
  const std::vector<ProjectionWindow*> means = OpenWindows<ProjectionFrame>();
  ASSERT_EQ(means.size(), 1u);
  EXPECT_EQ(std::string(means[0]->FileName()), PathOf("p0-Mean.pjn"));
  graphtest::ExpectSameValues(means[0]->Data(), {2, 3, 4});
  const std::vector<LineInfoWindow*> sigmas = OpenWindows<LineInfoFrame>();
  ASSERT_EQ(sigmas.size(), 1u);
  EXPECT_NE(std::string(sigmas[0]->FileName()).find("p0-Sigma"), std::string::npos);
  const double root2 = std::sqrt(2.0);
  graphtest::ExpectSameValues(sigmas[0]->Data(), {root2, root2, root2});
  EXPECT_EQ(OpenWindows<FilePoolFrame>().size(), 1u) << "no result pool";
}

TEST_F(FilePoolWindowTest, AddFilesShowsThePoolAsCurvesOfOneGraph) {
  // Curves of unequal length (3 and 2 values) still share one graph.
  FilePoolWindow* pool = ProjectionPool({{1, 2, 3}, {3, 4}});
  ASSERT_NE(pool, nullptr);
  pool->PoolFrame()->OnMenuCommand(kCmdMultiLineAdd1DDataFiles);
  const std::vector<MultiLineWindow*> graphs = OpenWindows<MultiLineFrame>();
  ASSERT_EQ(graphs.size(), 1u);
  ASSERT_EQ(graphs[0]->Graph().Count(), 2);
  EXPECT_EQ(graphs[0]->Graph().CurveAt(1).name, PathOf("p1.pjn"));
  graphtest::ExpectSameValues(graphs[0]->Graph().CurveAt(0).data, {1, 2, 3});
  EXPECT_TRUE(graphs[0]->GraphFrame()->IsShown());
}

TEST_F(FilePoolWindowTest, SubtractLeavesItsCheckMarkCleared) {
  FilePoolWindow* pool = ProjectionPool({{5, 7}, {1, 1}});
  ASSERT_NE(pool, nullptr);
  ThisMenuBar* bar = TheMenuBar();
  // Setting the check first lets the test see that the pool cleared it.
  bar->Check(kCmdData1DSubtractDistribution, true);
  {
    ModalScript script;
    // Cancelling the selector ends the run, so no result pool opens.
    script.CancelFile();
    pool->PoolFrame()->OnMenuCommand(kCmdData1DSubtractDistribution);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_FALSE(bar->IsChecked(kCmdData1DSubtractDistribution));
  EXPECT_EQ(OpenWindows<FilePoolFrame>().size(), 1u);
}

}  // namespace

namespace {

// Moves the dialog's slider as the user would.
void Slide(const DialogDriver& d, const std::string& name, int position) {
  auto* slider = guitest::Named<wxSlider>(d, name);
  ASSERT_NE(slider, nullptr);
  // SetValue alone sends no event, so a wxEVT_SLIDER event with the new position is sent by hand
  // so that the dialog reacts as to a user's move.
  slider->SetValue(position);
  wxCommandEvent event(wxEVT_SLIDER, slider->GetId());
  event.SetEventObject(slider);
  event.SetInt(position);
  slider->ProcessWindowEvent(event);
}

TEST_F(FilePoolWindowTest, BrightnessIsChosenOnTheMarkedImageAndAppliedToEveryImage) {
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  AddFiles(pool, {ImageFile("a.img", {{10, 20, 60}}), ImageFile("b.img", {{200, 250}}),
                  ImageFile("c.img", {{50, 100}})});
  // The marked c.img is the image the brightness is chosen on; the other images get the same
  // setting.
  Mark(pool, {2});
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    guitest::Select(d.Radio(0), SaveAsNewFile);
    d.Press(1);
  });
  // Set inside the dialog callback, so the test can tell that the preview check ran and was not
  // skipped.
  bool previewSeen = false;
  script.Dialog([&](DialogDriver& d) {
    EXPECT_EQ(std::string(d.Dialog().GetTitle().utf8_str()), "Brightness");
    // The marked image in a window of its own, at the top left of the main
    // frame's client area, disabled.
    const std::vector<DataBitmapFrame*> frames = ImageFrames();
    EXPECT_EQ(frames.size(), 1u);
    if (frames.size() == 1) {
      previewSeen = true;
      EXPECT_NE(std::string(frames[0]->GetTitle().utf8_str()).find("c.img"), std::string::npos);
      EXPECT_EQ(frames[0]->GetPosition(), MainFrameOrNull()->ClientToScreen(wxPoint(0, 0)));
      EXPECT_FALSE(frames[0]->IsEnabled());
    }
    // 50..100: a span of 255 - 50 + 100 = 305; 50 % is 152 - 100 = +52.
    Slide(d, "Brightness (%)", 50);
    d.Press(1);
  });
  pool->PoolFrame()->OnMenuCommand(kCmdImageBrightness);
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(previewSeen);
  guitest::PumpUntil([] { return ImageFrames().empty(); });
  EXPECT_TRUE(ImageFrames().empty()) << "the preview window is closed";
  // The setting adds 52 to every pixel: 10, 20, 60 become 62, 72, 112.
  EXPECT_EQ(ReadImage(PathOf("aBrightness.img")), (fieldtest::Pixels{{62, 72, 112}}));
  // 200 becomes 252, while 250+52=302 is clipped to 255.
  EXPECT_EQ(ReadImage(PathOf("bBrightness.img")), (fieldtest::Pixels{{252, 255}}));
  EXPECT_EQ(ReadImage(PathOf("cBrightness.img")), (fieldtest::Pixels{{102, 152}}));
  // The run opened a result pool next to the source pool.
  EXPECT_EQ(OpenWindows<FilePoolFrame>().size(), 2u);

  // Cancel: the preview opens and closes again, nothing is written.
  const int counter = ResultPoolCounter;
  // The first dialog takes its second button; the second dialog's fifth button cancels, as the
  // comment above the block says.
  script.Dialog([](DialogDriver& d) { d.Press(1); });
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(ImageFrames().size(), 1u);
    d.Press(4);
  });
  pool->PoolFrame()->OnMenuCommand(kCmdImageContrastThreshold);
  EXPECT_TRUE(script.Done());
  guitest::PumpUntil([] { return ImageFrames().empty(); });
  EXPECT_TRUE(ImageFrames().empty());
  // An unchanged counter shows that no result pool was made.
  EXPECT_EQ(ResultPoolCounter, counter);
  EXPECT_FALSE(wxFileExists(PathOf("aContrast.img")));
  // After the cancel, the pool's menus are enabled again.
  EXPECT_TRUE(TheMenuBar()->IsEnabled(kCmdImageBrightness)) << "the pool's menus are back";
}

TEST_F(FilePoolWindowTest, MeanIntensityOpensAnImageAndA2DDataWindow) {
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  AddFiles(pool, {ImageFile("m.img", {{0, 10}}), ImageFile("n.img", {{100, 30}})});
  ModalScript script;  // nothing is asked
  pool->PoolFrame()->OnMenuCommand(kCmdImageMeanIntensity);
  EXPECT_TRUE(script.Done());
  std::vector<DataBitmapWindow*> shown;
  for (DataBitmapFrame* frame : ImageFrames())
    if (DataBitmapWindow* window = frame->DataOwner()) shown.push_back(window);
  ASSERT_EQ(shown.size(), 2u);
  // The mean is shown as an image named after the first file.
  EXPECT_EQ(std::string(shown[0]->FileName()), PathOf("m-Mean.img"));
  EXPECT_EQ(shown[0]->Kind(), WindowKind::Image);
  // Means 50 and 20: the larger white, the smaller black.
  EXPECT_EQ(fieldtest::PixelsOf(shown[0]->ImageData()), (fieldtest::Pixels{{255, 0}}));
  // The deviations are kept as 2D general data in a .bin window, not as an image.
  EXPECT_EQ(std::string(shown[1]->FileName()), PathOf("m-Sigma.bin"));
  EXPECT_EQ(shown[1]->Data().Kind(), Kind2DGeneral);
  // Deviations sqrt(5000) and sqrt(200).
  EXPECT_NEAR(shown[1]->Data()[0][0], 70.710678118654755, 1e-12);
  EXPECT_NEAR(shown[1]->Data()[0][1], 14.142135623730951, 1e-12);
  // The result windows exist only in memory until they are saved.
  EXPECT_FALSE(wxFileExists(PathOf("m-Mean.img"))) << "the windows are not saved";
  EXPECT_EQ(OpenWindows<FilePoolFrame>().size(), 1u) << "no result pool";
  for (DataBitmapWindow* window : shown) {
    window->SetSaved(true);
    window->Close();
  }
  guitest::PumpUntil([] { return ImageFrames().empty(); });
}

TEST_F(FilePoolWindowTest, AddFilesPutsEveryReadablePictureIntoOneSlideShow) {
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  std::vector<std::string> files;
  for (int i = 0; i < 5; ++i)
    files.push_back(ImageFile("s" + std::to_string(i) + ".img", {{10 * i, 20, 30}}));
  AddFiles(pool, files);
  // The second and the fourth file are damaged after they entered the pool.
  for (int i : {1, 3}) {
    FILE* file = std::fopen(files[i].c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("damaged", file);
    std::fclose(file);
  }
  {
    ModalScript script;  // nothing is asked
    // No question is asked for images.
    pool->PoolFrame()->OnMenuCommand(kCmdSlideAddFiles);
    EXPECT_TRUE(script.Done());
  }
  std::vector<FlipWindow*> shows = OpenWindows<FlipFrame>();
  ASSERT_EQ(shows.size(), 1u);
  std::vector<std::string> names;
  for (int i = 0; i < shows[0]->Pictures().Count(); ++i)
    names.emplace_back(shows[0]->Pictures().At(i).name.CStr());
  // Only the readable files 0, 2 and 4 are shown, in pool order.
  EXPECT_EQ(names, (std::vector<std::string>{files[0], files[2], files[4]}));
  // Both skipped files are named in one protocol line.
  EXPECT_NE(guitest::ProtocolContents().find("\n File(s) not Added to Slide Show (Missing, not "
                                             "Readable or no Picture): \"" +
                                             files[1] + "\", \"" + files[3] + "\""),
            std::string::npos);
  EXPECT_EQ(OpenWindows<FilePoolFrame>().size(), 1u) << "no result pool";
  shows[0]->SetSaved(true);
  shows[0]->Close();
  guitest::PumpUntil([] { return OpenWindows<FlipFrame>().empty(); });

  // 2D data only: the palette question comes once for all of them.
  FilePoolWindow* fields = NewPool();
  ASSERT_NE(fields, nullptr);
  AddFiles(fields, {PhaseFile("f1.pha", {1, 2}), PhaseFile("f2.pha", {3, 4}),
                    PhaseFile("f3.pha", {5, 6})});
  ModalScript script;
  // For 2D data the palette question is asked once for all three files and answered No.
  script.Message(AnswerNo);
  fields->PoolFrame()->OnMenuCommand(kCmdSlideAddFiles);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(graphtest::MessageTexts(script),
            std::vector<std::string>{"Do You Want to Set the Same Palette for all 2D-Data?"});
  shows = OpenWindows<FlipFrame>();
  ASSERT_EQ(shows.size(), 1u);
  // All three fields become pictures of one slide show.
  EXPECT_EQ(shows[0]->Pictures().Count(), 3);
  shows[0]->SetSaved(true);
  shows[0]->Close();
  guitest::PumpUntil([] { return OpenWindows<FlipFrame>().empty(); });
}

}  // namespace
