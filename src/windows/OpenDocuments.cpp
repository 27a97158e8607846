#include "windows/OpenDocuments.h"

#include <wx/utils.h>

#include <string>

#include "rules/ServiceRules.h"
#include "wxkit/Shell.h"
#include "commands/CommandIds.h"
#include "rules/FileChecks.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FileTypes.h"
#include "data/ImageFiles.h"
#include "data/Numbers.h"
#include "data/Palette.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "data/TomoData.h"
#include "forms/InterferogramDialog.h"
#include "windows/Data1DDocuments.h"
#include "windows/ColourBitmapWindow.h"
#include "windows/DataBitmapWindow.h"
#include "windows/FilePoolWindow.h"
#include "windows/FlipWindow.h"
#include "windows/MultiLineWindow.h"
#include "windows/TomoInputWindow.h"

namespace {

// The 1-based filters of Open's selector.
enum OpenFilter : int { FilterAll = 1, FilterImage = 2, Filter2DData = 3, Filter1DData = 4 };

// The kind bit of file-pool lists.
constexpr FileTypeCode kFilePoolBit = 0x1000000;

// The file an opener of a kind opens; handed on by Open and the recent
// files, given up after every command.
NewString currentFileName;
// The filter chosen last in Open's selector (1-based).
int openFilterIndex = FilterAll;
int graphicFilterIndex = 0;

// --- What the main frame does with a window a command produced ----------------------

// A loader that opened the file but found it invalid clears the name: the
// message of the kind is shown, titled with the name that was tried.
void ReportInvalidContents(const NewString& loaderName, const std::string& tried,
                           const char* text) {
  if (!loaderName.IsEmptyText()) return;
  ShowMessage(MainFrameOrNull(), text, tried.empty() ? "Open Error" : tried.c_str(), MessageError);
}

// --- The openers by kind ---------------------------------------------------------------

ChildWindow* OpenImageFile(NewString name) {
  wxBusyCursor busy;
  const std::string tried = name.CStr();
  ByteField image(name);
  if (!image.IsOk()) {
    ReportInvalidContents(name, tried, "Invalid Image Data File Encountered");
    return nullptr;
  }
  ByteField display = image.ToDisplayImage(0, 255);
  return new DataBitmapWindow(std::move(image), std::move(display), name.CStr(),
                              BuiltInPalette(PaletteGrey));
}

ChildWindow* Open2DDataFile(NewString name) {
  wxBusyCursor busy;
  const std::string tried = name.CStr();
  DoubleField data(&name, nullptr);
  if (!data.IsOk()) {
    ReportInvalidContents(name, tried, "Invalid 2D-Data File Encountered");
    return nullptr;
  }
  const bool frequency = data.Kind() == Kind2DFrequency;
  // The data's own range (-pi .. pi for wrapped phase); frequency data by
  // the fourth root of their power with the Nyquist frequencies.
  ByteField display = frequency ? data.FrequencyDataToImage(2, 1)
                                : data.ToDisplayImage(NegativeInfinity, PositiveInfinity);
  const bool grey = frequency || data.Kind() == Kind2DPhaseMod2Pi;
  return new DataBitmapWindow(std::move(data), std::move(display), name.CStr(),
                              BuiltInPalette(grey ? PaletteGrey : PalettePhax));
}

// An opener of one kind: the file Open chose (taken over here), opened
// into its window and shown.
template <ChildWindow* (*open)(NewString name)>
void RunOpener(ShellFrame*, int) {
  ShowOpenedDocument(open(std::move(currentFileName)));
}

template <ChildWindow* (*open)(const char* name)>
ChildWindow* ByPath(NewString name) {
  return open(name.CStr());
}

ChildWindow* OpenGraphicFileBusy(NewString name) {
  wxBusyCursor busy;
  return OpenGraphicFile(name.CStr());
}

// The opener of the file's kind, as its tag says; 0 when the tag names no
// kind Open handles.
int OpenerOfCode(FileTypeCode code) {
  if (code & (FileCode::Bmp | FileCode::ColourPicture)) return kCmdOpenGraphicFile;
  if (code & FileCode::Image) return kCmdOpenImage;
  if (code & FileCode::Data2D) return kCmdOpen2DData;
  if (code & FileCode::TomoInput) return kCmdOpenTomographicInput;
  if (code & FileCode::Data1D) return kCmdOpen1DData;
  if (code & kFilePoolBit) return kCmdOpenFilePool;
  return 0;
}

// Steps 4 and 6 of Open, shared with the recent files.
void OpenByTag(ShellFrame* frame, const char* name, int filter) {
  const FileTypeCode code = ReadImageFileIdByName(name);
  const char* refusal = nullptr;
  if (filter == FilterImage && !(code & FileCode::Image))
    refusal =
        "Selected Bitmap is not a Greyscale Image.\nUse \"Supported Graphic Formats\" Entry in File "
        "Selector Instead.";
  else if (filter == Filter2DData && !(code & FileCode::Data2D))
    refusal = "Selected File Contains no 2D-Data.";
  else if (filter == Filter1DData && !(code & FileCode::Data1D))
    refusal = "Selected File Contains no 1D-Data.";
  if (refusal) {
    ShowMessage(frame, refusal, name, MessageError);
    return;
  }
  const int opener = OpenerOfCode(code);
  if (!opener) {
    ShowMessage(frame, "Invalid File or File Format not Recognized", name, MessageError);
    return;
  }
  currentFileName = NewString::Copy(name);
  frame->OnMenuCommand(opener);
}

void Open(ShellFrame* frame) {
  const NewString chosen =
      OpenSaveFileSelector(frame, "Specify a File to Open", &openFilterIndex,
                           LastOpenFolder.c_str(), OpenFileWildcard(), FileSelectorOpen, nullptr);
  if (chosen.IsEmptyText()) return;
  LastOpenFolder = GetDirectory(chosen.CStr()).CStr();
  OpenByTag(frame, chosen.CStr(), openFilterIndex);
}

// A recent file opens as Open would open it, without the filter checks.
void OpenRecentFile(ShellFrame* frame, int id) {
  const char* path = RecentFilePath(id);
  if (!path || !*path) return;
  const std::string name = path;
  OpenByTag(frame, name.c_str(), FilterAll);
}

// --- New ------------------------------------------------------------------------------------

// An 8-bit ramp 128 pixels wide and 256 high, row y holding y, shown as a
// picture through the grey palette.
ChildWindow* NewScaleBar() {
  ByteField ramp(128, 256, false);
  if (!ramp.IsOk()) return nullptr;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 128; ++x) ramp[y][x] = static_cast<unsigned char>(y);
  const NewString name = MakeFileName(WorkingFolder.c_str(), "bar.bmp", nullptr);
  return new DataBitmapWindow(ByteField(), std::move(ramp), name.CStr(), DefaultGreyPalette());
}

// The simulated interferograms: the phase shift kept between calls and the
// name of the next one in the working folder.
double interferogramPhaseShift = 0.0;
std::string nextInterferogramName = "/Interferogram00.img";

ChildWindow* NewInterferogram(ShellFrame* frame) {
  int minimum = 0, maximum = 0, width = 0, height = 0, shape = 0, absolute = 0;
  double fringes = 0, amplitude = 0, density = 0;
  if (!InterferogramDialog(frame, &minimum, &maximum, &interferogramPhaseShift, &fringes, &width,
                           &height, &shape, &amplitude, &density, &absolute))
    return nullptr;
  wxBusyCursor busy;
  // The visibility counts only for fringes without a maximum grey level,
  // which the dialog never gives.
  const double visibility = 1.0;
  ByteField image = ByteField::SimulatedInterferogram(
      width, height, fringes, static_cast<unsigned char>(minimum),
      static_cast<unsigned char>(maximum), visibility, interferogramPhaseShift, shape);
  if (image.IsOk()) image.AddNoise(density, amplitude, absolute != 0);
  ByteField display = image.ToDisplayImage(0, 255);
  if (!image.IsOk() || !display.IsOk()) {
    ProtocolPrintf(
        "\nInternal Error Creating new Interferogram\nimin = %d, imax = %d, w = %d, h = %d, "
        "fringeMode = %d\nnoiseMode = %d, nFringe = %g, vis = %g, phishift = %g\nnoise = %g, "
        "density = %g",
        minimum, maximum, width, height, shape, absolute, fringes, visibility,
        interferogramPhaseShift, amplitude, density);
    return nullptr;
  }
  const std::string name = (WorkingFolder == "/" ? "" : WorkingFolder) + nextInterferogramName;
  nextInterferogramName = NextNumberedFileName(nextInterferogramName.c_str()).CStr();
  return new DataBitmapWindow(std::move(image), std::move(display), name.c_str(),
                              BuiltInPalette(PaletteGrey));
}

// Opened, not new: named and saved, so that Save writes it at once.
void NewDataArray(ShellFrame* frame, int id) {
  ShowOpenedDocument(NewDataArrayDocument(frame, id));
}

template <ChildWindow* (*make)()>
void New(ShellFrame*, int) {
  ShowNewDocument(make());
}

template <class Window>
ChildWindow* NewWindow() {
  return new Window();
}

// clang-format off
const MainCommandRow kDocumentCommands[] = {
    {kCmdFileOpen,                       [](ShellFrame* frame, int) { Open(frame); }},
    {kCmdOpenImage,                      RunOpener<OpenImageFile>},
    {kCmdOpen2DData,                     RunOpener<Open2DDataFile>},
    {kCmdOpen1DData,                     RunOpener<ByPath<OpenDataArrayDocument>>},
    {kCmdOpenTomographicInput,           RunOpener<ByPath<OpenTomoInputDocument>>},
    {kCmdOpenFilePool,                   RunOpener<ByPath<OpenFilePool>>},
    {kCmdOpenGraphicFile,                RunOpener<OpenGraphicFileBusy>},
    {kCmdRecentFile1,                    OpenRecentFile},
    {kCmdRecentFile2,                    OpenRecentFile},
    {kCmdRecentFile3,                    OpenRecentFile},
    {kCmdRecentFile4,                    OpenRecentFile},
    {kCmdNew1DIntegralDataTomography,    NewDataArray},
    {kCmdNew1DIntegralDataAbelTransform, NewDataArray},
    {kCmdNew1DAbelReconstruction,        NewDataArray},
    {kCmdNewFilePool,                    New<NewWindow<FilePoolWindow>>},
    {kCmdNewTomographicInputFile,        New<NewWindow<TomoInputWindow>>},
    {kCmdNewMultilineGraph,              New<NewWindow<MultiLineWindow>>},
    {kCmdNewSlideShow,                   New<NewSlideShowDocument>},
    {kCmdNewScaleBar,                    New<NewScaleBar>},
    {kCmdNewSimulatedInterferogram,      [](ShellFrame* frame, int) { ShowNewDocument(NewInterferogram(frame)); }},
};
// clang-format on

}  // namespace

namespace {

// An opened file is shown as named and saved, a new document as saved and
// not named; a window that is not OK is deleted (its constructor has told
// the user).
void ShowProducedWindow(ChildWindow* window, bool opened) {
  if (!window) return;
  if (!window->IsOk()) {
    delete window;
    return;
  }
  ProtocolPrintf(opened ? "\nOpening File ..." : "\nCreating New File ...");
  window->SetSaved(true);
  window->SetNamed(opened);
  window->Show(true);
}

}  // namespace

void ShowOpenedDocument(ChildWindow* window) { ShowProducedWindow(window, true); }
void ShowNewDocument(ChildWindow* window) { ShowProducedWindow(window, false); }

const char* OpenFileWildcard() {
  static const std::string wildcard =
      std::string("All Supported Formats|*.dat;*.img;*.pic;*.bmp;*.pha;*.m2p;*.frq;*tor;*.bin;"
                  "*.pjn;*.abr;*.abl;*.tom;*.fpl;*.xpm|") +
      ImageFileFilter() + "|" + Data2DFileFilter() + "|" + Data1DFileFilter() +
      "|" + TomographicInputFilter() + "|" + GetFilePoolWildcard() + "|" + GraphicFormatsFilter() +
      "|All Files (*.*)|*.*";
  return wildcard.c_str();
}

ChildWindow* OpenGraphicFile(const char* fileName) {
  NewString name = NewString::Copy(fileName);
  FilePtr file(OpenFileCheck(nullptr, &name, &graphicFilterIndex, GraphicFormatsFilter(), "rb",
                             nullptr));
  if (!file.Get()) return nullptr;
  const FileTypeCode code = ThisFileReadId(file.Get());
  file.Close();
  wxBusyCursor busy;
  Palette palette;  // grey until the file says otherwise
  int width = 0;
  int height = 0;
  bool grey = false;
  unsigned char** rows = nullptr;
  if (code == FileCode::BmpFile)
    rows = ReadBmpFile(name.CStr(), &width, &height, &grey, &palette);
  else if (code == FileCode::XpmFile)
    rows = ReadXpmFile(name.CStr(), &width, &height, &grey, &palette);
  // An 8-bit picture with colours brings its colour table (type 0); a
  // true-colour picture leaves the palette as it was.
  const bool colourTable = !grey && palette.type == 0;
  DataBitmapWindow* window = nullptr;
  ColourBitmapWindow* colour = nullptr;
  if (rows && grey) {
    ByteField image(rows, width, height);
    ByteField display = image.ToDisplayImage(0, 255);
    if (image.IsOk() && display.IsOk())
      window = new DataBitmapWindow(std::move(image), std::move(display), name.CStr(),
                                    BuiltInPalette(PaletteGrey));
  } else if (rows && colourTable) {
    ByteField display(rows, width, height);
    if (display.IsOk()) window = new DataBitmapWindow(ByteField(), std::move(display), name.CStr(), palette);
  } else if (rows || code == FileCode::GifFile) {
    // True colour: the library renders the file, the window keeps the rows.
    const wxBitmapType type = code == FileCode::BmpFile   ? wxBITMAP_TYPE_BMP
                              : code == FileCode::XpmFile ? wxBITMAP_TYPE_XPM
                                                          : wxBITMAP_TYPE_GIF;
    colour = new ColourBitmapWindow(name.CStr(), type, rows);
    rows = nullptr;
  }
  tFreeMatrix(&rows);
  ChildWindow* made = colour ? static_cast<ChildWindow*>(colour) : window;
  if (!made || !made->IsOk()) {
    ShowMessage(nullptr, "Invalid Graphic File Encountered", name.CStr(), MessageError);
    delete made;
    return nullptr;
  }
  return made;
}

void RegisterDocumentCommands() { RegisterMainCommands(kDocumentCommands); }
