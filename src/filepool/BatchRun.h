// The one run loop of every batch operation of the file pool.
//
// A batch operation applies one data command to every file of a pool,
// writes one result file per input and collects the files written in a new
// pool. Every operation runs the same steps: the refusal test (a pool that
// holds a kind the operation cannot take is refused whole, its first such
// entry marked), the need test (the pool must hold a kind it works on), the
// saving options, the operation's own parameters, then for each file the
// output name and type, progress with elapsed and remaining time (abort is
// tested once per file, and within a long kernel that reports through the
// run's window, WithRunProgress), the protocol line, load, kernel, write,
// report;
// finally the result pool, numbered by the one ResultPoolCounter.
//
// No run writes one file twice or replaces an input it was not asked to:
// before the first file the loop refuses a run in which two results would
// take one name or a result would take an input's; every write checks the
// same again. The first write that fails or is refused stops the run with
// one message naming the file and why.
//
// How a family adds its operations
// --------------------------------
// 1. Write a table: a function returning std::vector<BatchOperation>, one
//    row per command id (see Batch2DOperations.cpp for a small one), and
//    list it in AllBatchOperations() (BatchOperations.cpp).
// 2. A row names its command id, titles, stem, the kinds it refuses and
//    needs, the saving options it offers, its '*' token, its forced result
//    kind and name suffix, and its steps: `kernel` (per file; required
//    unless `whole` does the work), and optionally `prepare` (first of
//    all, before the kind tests; it may Stop the run), `check` (after the
//    kind tests; false ends the run before anything started),
//    `askParameters` (after the saving options; keep the answers in
//    run.parameters), `beforeFiles` (after run start, before the files:
//    work on the whole pool under the run's progress window), `takes` (the
//    files the loop passes over silently), `after` (once a result was
//    written or found empty, for a companion file) and `finish` (after the
//    loop, for operations that combine the files).
//    An operation whose unit of work is not one file (a group of frames,
//    an object frame against reference frames) lists its `units`; its
//    kernel then loads the unit's files itself and may Stop the run.
//    A row that needs no kind (needed 0) skips the need test; a check step
//    may make its own kind tests (PassesKindTests) and narrow the saving
//    offer of the run (BatchRun::offer).
//    An operation that shows its results in windows instead of writing them
//    clears `asksSaving` and `writes`. One that does not visit the files one
//    by one with the loop's progress, protocol lines and disabled frame sets
//    `whole`, which runs after the check in place of everything else and
//    reads the files itself (LoadEntry).
//    An operation that writes several results per file (or none, or only
//    after the loop) sets `kernelWrites`: its kernel writes through
//    WriteResult itself, into the main list or into one of its `sidePools`.
//    What an operation needs of the display (a preview on one entry, a
//    result window, a slide show) it asks of the BatchHost.
// 3. The command table says which family runs the id in a pool window
//    (CommandEntry::pool); the pool frame runs every row of the batch
//    families through RunBatchOperation.
// A kernel receives the file as loaded by the entry's kind (image, 2D data,
// 1D data or tomographic input) and returns what is to be written; an empty
// result gives the "Invalid ..." protocol line and no file, unless the
// kernel has called ReportedByKernel (its own line says why). A kernel of a
// method that changes the file in place is made by InPlaceKernel
// (BatchOperations.h): when the method refuses, nothing is written, never
// the file as it was loaded.
#pragma once

#include <any>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/Palette.h"
#include "data/TomoData.h"
#include "forms/IntensityPreview.h"
#include "forms/SavingOptionsDialog.h"
#include "filepool/PoolList.h"

class wxWindow;
enum class PoolFamily;
struct LineSelection;

// A pool entry's picture on which a dialog places lines: the entry opened
// in a window of its kind (shown, disabled, at the screen's top-left) as
// long as the handle lives.
class LinePicture {
 public:
  virtual ~LinePicture() = default;
  // Shows the lines over the picture in place of those shown before.
  virtual void ShowLines(const LineSelection& lines) = 0;
};

// One file's data during a run.
using BatchData = std::variant<std::monostate, ByteField, DoubleField, DoubleArray, TomoData>;
bool IsEmptyData(const BatchData& data);
// The file read as data of the kind (empty when it cannot be).
BatchData LoadBatchData(PoolKind kind, const char* path);

// The pool as a run sees it: the program's pool window, or a test's fake.
class BatchHost {
 public:
  virtual ~BatchHost() = default;
  virtual const PoolEntries& Entries() const = 0;
  // The pool's list-file name (its folder is the pool folder).
  virtual const char* PoolFileName() const = 0;
  // "" when results go next to their inputs.
  virtual const char* OutputFolder() const = 0;
  // The parent of the run's message boxes and dialogs.
  virtual wxWindow* DialogParent() = 0;
  // Marks entry index alone in the list and rewrites the summary line.
  virtual void SelectOnly(int index) = 0;
  virtual bool IsFrameEnabled() const = 0;
  virtual void EnableFrame(bool enable) = 0;
  // The busy cursor of a run; the pool frame's dispatcher ends it.
  virtual void BeginBusyCursor() {}
  // Opens the new pool of the run's results (it takes the entries over).
  virtual void ShowResultPool(PoolEntries& results, const char* fileName) = 0;

  // --- For operations that show their results in windows -----------------------------
  // The window of 1D data under name: a projection window (a line graph
  // when graph is true); it takes the data over.
  virtual void Show1DWindow(DoubleArray& data, const char* name, bool graph) {
    (void)data, (void)name, (void)graph;
  }
  // A new multi-line graph of the curves, each named by its text; it takes
  // the curves over.
  virtual void ShowMultiLineGraph(std::vector<std::pair<std::string, DoubleArray>>& curves) {
    (void)curves;
  }
  // Sets or clears the check mark of a menu item.
  virtual void CheckMenuItem(int id, bool check) { (void)id, (void)check; }
  // The preference "Abel Inversion:  Strict Symmetry Checking" (on by
  // default): the Abel inversions refuse a profile that is not symmetric
  // about its centre, as the projection window does.
  virtual bool AbelStrictSymmetry() const { return true; }

  // --- What a few operations need of the display (none without one) ------------------
  // The lowest marked entry of the list; -1 when none is marked.
  virtual int FirstMarkedEntry() const { return -1; }
  // A dialog that previews its effect on a picture: entry index opened in a
  // window of its own (shown at the top left, disabled) for the dialog, the
  // window closed afterwards and the pool frame made active again. False,
  // without a dialog, when the entry gives no usable image window, and when
  // the dialog was cancelled.
  virtual bool AskIntensityOnEntry(int /*index*/, IntensityPreviewKind /*kind*/,
                                   IntensityChoice* /*choice*/) {
    return false;
  }
  // A result that is shown rather than written: a new, unsaved image or
  // 2D-data window of data (taken over) with its display picture (taken
  // over) and palette, named name; nothing when no usable window can be made.
  virtual void ShowResultWindow(BatchData&& /*data*/, ByteField&& /*display*/,
                                const char* /*name*/, const Palette& /*palette*/) {}
  // A new slide show of the files (absolute names, in order); nothing when
  // none of them gives a picture.
  virtual void ShowSlideShow(const std::vector<std::string>& /*names*/) {}
  // For operations that take lines from a picture: entry index opened in
  // a window of its kind (shown at the top left, disabled) while the
  // handle lives; null when it cannot be opened. Closing the picture gives
  // the pool frame its menus back.
  virtual std::unique_ptr<LinePicture> OpenLinePicture(int) { return nullptr; }
  // The user edits the angles of the projections taken from the entries
  // ("Projection Angles"); false on Cancel.
  virtual bool EditProjectionAngles(tEntry<tomoProjection>&, int) { return true; }
};

class BatchRun;

// A unit of work of an operation that does not take the files one by one:
// the entry whose output name and type its result takes, its place in the
// progress (percent (100 * step + 100) / steps, remaining time
// (steps - step) * elapsed / step), and whether the progress and protocol
// lines name the output file rather than the entry's input.
struct BatchUnit {
  int entry = 0;
  int step = 0;
  int steps = 1;
  bool namesOutput = false;
};

struct BatchOperation {
  int commandId = 0;
  // The caption "Filepool Error: <errorTitle>" and the need message.
  const char* errorTitle = "";
  // The progress title "Filepool: <runTitle>" and the protocol line
  // "<runTitle>: Working on File"; null: errorTitle.
  const char* runTitle = nullptr;
  // The result pool's name before its number.
  const char* stem = "";
  // Kind bits (FileTypeCode) it cannot take, and of which it needs one (0:
  // no need test; the operation checks the pool itself).
  FileTypeCode refused = 0;
  FileTypeCode needed = 0;
  // The SavingOffer bits of the saving options.
  unsigned offer = 0;
  // The '*' text of new names at the first run; remembered per command id,
  // or with the row of tokenOf when a second command runs that row's
  // operation.
  const char* token = "";
  int tokenOf = 0;
  // The family whose ASCII number format the operation shares.
  PoolFamily family{};
  // The kind of the result when it is not the input's (0), and the text put
  // after the token in new names.
  FileTypeCode forcedType = 0;
  const char* suffix = "";
  // The kernel writes and reports its results itself; the loop hands it
  // every file, also one that did not load, and writes nothing of its own.
  bool kernelWrites = false;
  // With kernelWrites: the kernel names every result of a file by
  // OutputName of its entry (another kind and suffix at most), so that the
  // loop can check the names of the run before the first file.
  bool kernelNamesByEntry = false;
  // The loop does not load the files: the kernel is handed no data (it
  // reads the file itself, or used what its beforeFiles step read).
  bool loadsItself = false;
  // Stems of further result lists (1, 2, ... for WriteResult), made into
  // pools before the main one in this order. They take the number the main
  // pool takes; only the main pool advances ResultPoolCounter.
  std::vector<const char*> sidePools;

  // Whether the saving options are asked, and whether the kernel's answer is
  // written: an operation that combines the files into one result (shown by
  // its finish step) writes none and reports no file as invalid.
  bool asksSaving = true;
  bool writes = true;

  std::function<void(BatchRun&)> prepare;
  std::function<bool(BatchRun&)> check;
  std::function<bool(BatchRun&)> askParameters;
  std::function<bool(BatchRun&)> beforeFiles;
  // False for a file that takes no part: no progress, line, load or result.
  std::function<bool(BatchRun&, int index)> takes;
  // index is the entry of the file, or of the unit; with units, loaded is
  // empty and the kernel loads what it needs.
  std::function<BatchData(BatchRun&, int index, BatchData&& loaded)> kernel;
  std::function<void(BatchRun&, int index, const char* outputName)> after;
  std::function<std::vector<BatchUnit>(BatchRun&)> units;
  std::function<void(BatchRun&)> finish;
  // An operation that does not visit the files one by one: after the kind
  // tests (and check) it runs in place of the saving options, the loop and
  // the result pool; no kernel is needed.
  std::function<void(BatchRun&)> whole;

  const char* RunTitle() const { return runTitle ? runTitle : errorTitle; }
};

// The number of the next result pool: 0 at start, shared by every command
// that makes a pool, never reset.
extern int ResultPoolCounter;

// The ASCII number format shared by a family's operations, and the '*' text
// remembered for a command (its row's token at first use).
std::string& FamilyNumberFormat(PoolFamily family);
std::string& RememberedToken(const BatchOperation& operation);

// The code of the result of entry: the entry's own code, or with the
// variant (and image subtype) of the format; with a forced kind, that kind
// in the variant of the format. parent receives the internal-error box of an
// entry without a variant.
FileTypeCode MakeBatchOutputType(const poolFile& entry, int savingMode, int format, int imageType,
                                 FileTypeCode forcedType, wxWindow* parent = nullptr);
// The absolute result name of entry: the input itself when overwriting
// (with the suffix before its extension when there is one), else a new name
// in the output folder or beside the input, with the token (after or before
// the name) and the extension of the result's code. Null for an unknown
// name mode (after an internal-error box).
NewString MakeBatchOutputName(const poolFile& entry, const char* poolFolder,
                              const char* outputFolder, int savingMode, int format, int nameMode,
                              int imageType, const char* token, FileTypeCode forcedType,
                              const char* suffix, wxWindow* parent = nullptr);

// One run of an operation over a pool.
class BatchRun {
 public:
  BatchRun(BatchHost& host, const BatchOperation& operation);

  BatchHost& Host() { return host_; }
  const BatchOperation& Operation() const { return op_; }
  const PoolEntries& Entries() const { return host_.Entries(); }
  // The number of entries, taken at the start.
  int Count() const { return n_; }
  const std::string& PoolFolder() const { return poolFolder_; }
  wxWindow* Parent() { return host_.DialogParent(); }
  // The saving choices (before the dialog: 0, 0, 0, 1).
  SavingOptionsRecord saving;
  // What the saving options offer: the row's offer, unless a check step
  // narrows it for this run.
  unsigned offer = 0;
  std::string& Token() { return RememberedToken(op_); }
  std::string& NumberFormat() { return FamilyNumberFormat(op_.family); }
  // Whatever the operation's dialogs answered, for its kernel.
  std::any parameters;

  // The input path, output name and output code of entry index.
  NewString SourcePath(int index) const;
  NewString OutputName(int index);
  FileTypeCode OutputType(int index);
  // The same for a result of another kind and suffix than the row's.
  NewString OutputName(int index, FileTypeCode forcedType, const char* suffix);
  FileTypeCode OutputType(int index, FileTypeCode forcedType);

  // Writes data as code under name (atomically), with the protocol line
  // "Created File" or "Error Creating File"; a written file joins result
  // list `list` (0 the main one, k the side pool k) with its sizes and
  // type. True when written.
  bool WriteResult(const BatchData& data, const char* name, FileTypeCode code, int list = 0);
  // Writes a file of the run (a result or a companion file) atomically
  // under name through writer. A name that an earlier file of the run took,
  // or, when the run writes new files, the name of an input of the pool, is
  // refused. A refused or failed write stops the run: the loop ends before
  // the next file, no further file is written, and the run's end reports
  // the file, the reason and the number of results written. True when
  // written.
  bool SaveRunFile(const char* name, const std::function<bool(FILE*)>& writer);
  // A write of the run failed or was refused (see SaveRunFile).
  bool WriteFailed() const { return writeFailed_; }
  // Writes data, or for an empty one the line "Invalid <what>" by the kind
  // of code.
  bool WriteOrReport(const BatchData& data, const char* name, FileTypeCode code, int list = 0);
  // "\n  Invalid Image/2D-Data/1D-Data/Tomography File \"name\"".
  static void ReportInvalid(FileTypeCode code, const char* name);
  // Adds a written file to a result list (its name made relative to the
  // pool folder), or an entry as it stands.
  void AddResult(const char* name, int size1, int size2, FileTypeCode type, int list = 0);
  void AddResultEntry(poolFile&& entry, int list = 0);
  PoolEntries& Results() { return results_; }
  int ResultCount() const { return resultCount_; }
  int ResultCount(int list) const;
  // Progress of step `done` of `total` under the run's title: the elapsed
  // and remaining time since run start and the third line. True when the
  // user pressed "Abort Calculation" (the run is aborted then).
  bool ShowRunProgress(int done, int total, const char* third);
  // Entry index's file as the loop loads it (empty when it does not load).
  BatchData LoadEntry(int index) const { return Load(index, SourcePath(index).CStr()); }
  // The user pressed "Abort Calculation" (for a finish step).
  bool Aborted() const { return aborted_; }
  // Refuses the run for entry index: "Selected Operation cannot be Applied
  // to all Files in Filepool.\nThe 1st Invalid File is  "<name>".\n" and
  // the reason after it, captioned "Filepool Error: <errorTitle>" unless a
  // caption is given; the entry alone is marked. For the tests of a check
  // step (sizes that must agree, and the like).
  void RefuseEntry(int index, const std::string& reason = std::string(),
                   const char* caption = nullptr);
  // For a kernel that has put the reason of its empty result in the
  // protocol itself: the file gets no "Invalid ..." line.
  void ReportedByKernel() { reportedByKernel_ = true; }
  // Called by a prepare step or a kernel: the run ends there (a kernel's
  // result is not written).
  void Stop() { stopped_ = true; }
  // Runs compute(progress), a method of the core that reports through a
  // progress window its caller opened, with the run's window lent to it
  // (LendProgress): the method's updates test the run's "Abort Calculation",
  // so that an abort acts within the method's next step rather than before
  // the next file. After an abort the run is aborted and stopped, its window
  // closed with the abort line, and the answer is an empty result: nothing
  // of the file is written.
  template <class Compute>
  auto WithRunProgress(Compute&& compute) {
    ProgressFrame* lent = LendRunProgress();
    auto result = compute(&lent);
    if (ReturnRunProgress()) return decltype(result)();
    return result;
  }
  // The refusal test (the first entry of a refused kind is refused) and the
  // need test (some entry of a needed kind), captioned by the title; false
  // after the message. The row's own tests, or a check step's by the run.
  bool PassesKindTests(const char* title, FileTypeCode refused, FileTypeCode needed);

  // The whole run; the tests and the pool frame call it.
  void Execute();
  // The closing steps: the frame enabled, the progress window closed, and
  // the result pool opened when a file was written.
  void End();

 private:
  bool AskSavingOptions();
  void Loop();
  ProgressFrame* LendRunProgress();
  // Ends the loan; true after an abort during it.
  bool ReturnRunProgress();
  BatchData Load(int index, const char* path) const;
  // The folders of the pool's files, each once.
  std::vector<std::string> InputFolders() const;
  // The entries by the file each one names (SaveTargetPath), the first of
  // each file.
  std::map<std::string, int> InputsByTarget() const;
  // False, after the message, when two units' results would take one name
  // or a result would replace an input other than its own entry's being
  // overwritten.
  bool OutputNamesAreFree(const std::vector<BatchUnit>& units);
  // The message and protocol lines of a run stopped by a failed write.
  void ReportWriteFailure();

  BatchHost& host_;
  const BatchOperation& op_;
  int n_ = 0;
  std::string poolFolder_;
  PoolEntries results_;
  int resultCount_ = 0;
  // The side lists with their counts, by the row's sidePools.
  std::vector<PoolEntries> sideResults_;
  std::vector<int> sideCounts_;
  std::time_t start_ = 0;
  ProgressFrame* progress_ = nullptr;
  int lastPercent_ = 0;
  bool aborted_ = false;
  bool reportedByKernel_ = false;
  bool stopped_ = false;
  // The files written by the run (SaveTargetPath), and the inputs that a
  // run writing new files must not replace (empty otherwise).
  std::set<std::string> writtenTargets_;
  std::map<std::string, int> protectedInputs_;
  int writtenResults_ = 0;
  bool writeFailed_ = false;
  std::string failedName_;
  std::string failedReason_;
};

// The state an operation keeps for one run in run.parameters, made at its
// first use. A std::any holds only copyable values: it holds a shared
// pointer, so that masks and fields, which only move, can live in the state.
template <class State>
State& RunState(BatchRun& run) {
  if (auto* state = std::any_cast<std::shared_ptr<State>>(&run.parameters)) return **state;
  auto made = std::make_shared<State>();
  run.parameters = made;
  return *made;
}

// Runs the operation over the host's pool.
void RunBatchOperation(BatchHost& host, const BatchOperation& operation);

// For operations that combine the files point by point: true when every
// entry has the sizes recorded for the first; else the first that differs
// is refused (RefuseEntry with the reason and caption) and the answer false.
bool EntriesOfTheFirstSize(BatchRun& run, const std::string& reason,
                           const char* caption = nullptr);

// The sample standard deviation of `count` files from the sums of their
// values' squares (q, overwritten) and their mean (m), n points each:
// sqrt((q - count m^2) / (count - 1)). Where all files agree, rounding may
// leave the difference a little below zero, which is a spread of 0; an
// invalid sum stays invalid, and with one file every point is invalid.
void StandardDeviationFromSums(double* q, const double* m, std::size_t n, int count);

// The operation of a command id, null when no family has a row for it.
const BatchOperation* FindBatchOperation(int commandId);
// The reply to a command of a family that has no row for it.
void ShowUnknownBatchCommand(wxWindow* parent);
