// The file-pool window in the running program: a new pool from the main
// frame, files added (only the kinds a pool takes, before the marked entry),
// the summary line and the menus by kind, removal, a batch run whose
// results open as a new numbered pool, and a list saved relative, opened
// again through the main frame's Open and updated.
#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ThisMenuBar.h"
#include "data/DoubleField.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "dialogs/model/SavingOptionsDialog.h"
#include "filepool/BatchRun.h"
#include "support/FieldBuilders.h"
#include "windows/FilePoolWindow.h"
#include "windows/Graph1DTestSupport.h"

namespace {

using guitest::DialogDriver;
using guitest::ModalScript;

class FilePoolWindowTest : public graphtest::Graph1DTest {
 protected:
  void SetUp() override {
    Graph1DTest::SetUp();
    FilePoolSaving = SavingOptionsRecord();
  }
  void TearDown() override {
    for (FilePoolWindow* pool : OpenWindows<FilePoolFrame>()) {
      pool->SetSaved(true);
      pool->Close();
    }
    guitest::PumpUntil([] { return OpenWindows<FilePoolFrame>().empty(); });
    Graph1DTest::TearDown();
  }
  // A phase file of one row with the values.
  std::string PhaseFile(const std::string& name, const std::vector<double>& values) {
    const std::string path = PathOf(name);
    const DoubleField field = fieldtest::FromRows({values}, Kind2DPhase);
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(field.Write(file, 0x849, "%.6g"));
    std::fclose(file);
    return path;
  }
  static FilePoolWindow* NewPool() {
    MainFrameOrNull()->OnMenuCommand(1110);
    std::vector<FilePoolWindow*> pools = OpenWindows<FilePoolFrame>();
    return pools.empty() ? nullptr : pools.back();
  }
  static void AddFiles(FilePoolWindow* pool, const std::vector<std::string>& files) {
    ModalScript script;
    script.Files(files);
    pool->PoolFrame()->OnMenuCommand(25110);
  }
  static std::vector<std::string> ListNames(FilePoolWindow* pool) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < pool->Panel()->List()->GetCount(); ++i)
      names.emplace_back(pool->Panel()->List()->GetString(i).utf8_str());
    return names;
  }
  static void Mark(FilePoolWindow* pool, const std::vector<int>& entries) {
    wxListBox* list = pool->Panel()->List();
    list->SetSelection(wxNOT_FOUND);
    for (int entry : entries) list->SetSelection(entry);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetEventObject(list);
    list->ProcessWindowEvent(event);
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
  EXPECT_EQ(Summary(pool), " 0 File(s):   0 selected");
  ThisMenuBar* bar = TheMenuBar();
  EXPECT_TRUE(bar->IsEnabled(25110));
  EXPECT_FALSE(bar->IsEnabled(25200)) << "nothing to remove";
  EXPECT_FALSE(bar->IsEnabled(2214));

  const std::string a = PhaseFile("a.pha", {-1, 2});
  const std::string c = PhaseFile("c.pha", {3, -4, 5});
  const std::string profile =
      graphtest::WriteDataFile(PathOf("p.pjn"), {1, 2, 3}, Kind1DProjection, FileCode::Binary);
  const std::string plain =
      graphtest::WriteDataFile(PathOf("g.bin"), {1, 2, 3}, Kind1DGeneral, FileCode::Binary);
  AddFiles(pool, {a, c, plain});
  EXPECT_EQ(ListNames(pool), (std::vector<std::string>{"a.pha", "c.pha"}));
  EXPECT_FALSE(pool->IsSaved());
  // New files go before the marked entry.
  Mark(pool, {1});
  EXPECT_EQ(Summary(pool), " 2 File(s):   2D-Data   (3x1)");
  AddFiles(pool, {profile});
  EXPECT_EQ(ListNames(pool), (std::vector<std::string>{"a.pha", "p.pjn", "c.pha"}));
  EXPECT_TRUE(bar->IsEnabled(25200));
  EXPECT_TRUE(bar->IsEnabled(2214)) << "2D data present";
  EXPECT_TRUE(bar->IsEnabled(7210)) << "1D data present";
  EXPECT_FALSE(bar->IsEnabled(2130)) << "no image";
  EXPECT_FALSE(bar->IsEnabled(14700));
  // Removing the marked entries.
  Mark(pool, {0, 1});
  EXPECT_EQ(Summary(pool), " 3 File(s):   2 selected");
  pool->PoolFrame()->OnMenuCommand(25200);
  EXPECT_EQ(ListNames(pool), std::vector<std::string>{"c.pha"});
  EXPECT_FALSE(bar->IsEnabled(7210));
  guitest::Screenshot("file-pool");
}

TEST_F(FilePoolWindowTest, BatchRunOpensTheResultsAsANewNumberedPool) {
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  AddFiles(pool, {PhaseFile("a.pha", {-1, 2}), PhaseFile("b.pha", {3, -4.5})});
  const int counter = ResultPoolCounter;
  ModalScript script;
  script.Dialog([](DialogDriver& d) {
    EXPECT_EQ(std::string(d.Dialog().GetTitle().utf8_str()), "Saving Options For File Pool");
    guitest::Select(d.Radio(0), SaveAsNewFile);
    d.Press(1);
  });
  pool->PoolFrame()->OnMenuCommand(2214);
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(InFilePoolRun);
  EXPECT_TRUE(pool->PoolFrame()->IsEnabled());
  std::vector<FilePoolWindow*> pools = OpenWindows<FilePoolFrame>();
  ASSERT_EQ(pools.size(), 2u);
  FilePoolWindow* results = pools.back();
  EXPECT_EQ(std::string(results->FileName()),
            PathOf("Modulus" + std::to_string(counter) + ".fpl"));
  EXPECT_EQ(ListNames(results), (std::vector<std::string>{"aMod.pha", "bMod.pha"}));
  EXPECT_FALSE(results->IsSaved());
  NewString written = NewString::Copy(PathOf("bMod.pha").c_str());
  const DoubleField field(&written, nullptr);
  EXPECT_EQ(fieldtest::Values(field), (fieldtest::Grid{{3.0, 4.5}}));
  EXPECT_NE(guitest::ProtocolContents().find("\nModulus: Working on File \"" + PathOf("a.pha")),
            std::string::npos);
}

TEST_F(FilePoolWindowTest, SubtractChosenInAPoolDoesNotStayChecked) {
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  AddFiles(pool, {PhaseFile("a.pha", {-1, 2})});
  ThisMenuBar* bar = TheMenuBar();
  // The check item arms a click in data windows; the menu checks it when chosen.
  bar->Check(2551, true);
  ModalScript script;
  script.CancelFile();
  pool->PoolFrame()->OnMenuCommand(2551);
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(bar->IsChecked(2551));
  EXPECT_EQ(OpenWindows<FilePoolFrame>().size(), 1u);
}

TEST_F(FilePoolWindowTest, SavedListOpensThroughTheMainFrameAndDropsGoneFiles) {
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  AddFiles(pool, {PhaseFile("a.pha", {1}), PhaseFile("b.pha", {2}), PhaseFile("c.pha", {3})});
  const std::string list = PathOf("list.fpl");
  {
    ModalScript script;
    script.Files({list});
    script.Dialog([](DialogDriver& d) {
      guitest::Select(d.Radio(0), 1);  // relative names
      d.Press(1);
    });
    pool->SaveAs();
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(testfiles::ReadText(list), "PO relative\na.pha\nb.pha\nc.pha");
  EXPECT_TRUE(pool->IsSaved());
  std::remove(PathOf("b.pha").c_str());
  {
    ModalScript script;
    script.Files({list});
    MainFrameOrNull()->OnMenuCommand(1200);
    EXPECT_TRUE(script.Done());
  }
  std::vector<FilePoolWindow*> pools = OpenWindows<FilePoolFrame>();
  ASSERT_EQ(pools.size(), 2u);
  EXPECT_EQ(std::string(pools.back()->FileName()), list);
  EXPECT_EQ(ListNames(pools.back()), (std::vector<std::string>{"a.pha", "c.pha"}));
  // A file that is no list: refused with a message, no window.
  testfiles::WriteText(PathOf("bad.fpl"), "PO neither\na.pha");
  {
    ModalScript script;
    script.Message();
    ChildWindow* none = OpenFilePool(PathOf("bad.fpl").c_str());
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_NE(script.Messages()[0].text.find("neither"), std::string::npos);
  }
}

TEST_F(FilePoolWindowTest, MarkedEntriesOpenInWindowsOfTheirKindAndAreDeletedFromDisk) {
  FilePoolWindow* pool = NewPool();
  ASSERT_NE(pool, nullptr);
  AddFiles(pool, {PhaseFile("a.pha", {1, 2}), PhaseFile("b.pha", {3, 4}),
                  graphtest::WriteDataFile(PathOf("p.pjn"), {1, 2, 3}, Kind1DProjection,
                                           FileCode::Binary)});
  const std::size_t windows = wxTopLevelWindows.GetCount();
  Mark(pool, {1, 2});
  pool->PoolFrame()->OnMenuCommand(25400);
  guitest::Pump(30);
  EXPECT_EQ(wxTopLevelWindows.GetCount(), windows + 2);
  EXPECT_FALSE(InFilePoolRun);
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<ChildFrame*>(top))
      if (frame->Owner() && frame->Owner() != pool && !frame->IsBeingDeleted()) {
        EXPECT_TRUE(frame->Owner()->IsSaved()) << frame->Owner()->FileName();
        frame->Owner()->Close();
      }
  guitest::PumpUntil([&] { return wxTopLevelWindows.GetCount() == windows; });

  // Delete asks first; No keeps the files.
  Mark(pool, {0});
  {
    ModalScript script;
    script.Message(AnswerNo);
    pool->PoolFrame()->OnMenuCommand(25320);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text,
              "Do You Really Want to Delete the 1 Selected File(s) From the Disk?");
  }
  EXPECT_TRUE(IsExistingAbsoluteFile(PathOf("a.pha").c_str()));
  Mark(pool, {0});
  {
    ModalScript script;
    script.Message(AnswerYes);
    pool->PoolFrame()->OnMenuCommand(25320);
  }
  EXPECT_FALSE(IsExistingAbsoluteFile(PathOf("a.pha").c_str()));
  EXPECT_EQ(ListNames(pool), (std::vector<std::string>{"b.pha", "p.pjn"}));
  EXPECT_FALSE(InFilePoolRun);
}

}  // namespace
