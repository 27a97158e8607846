// How documents come into the program from the main frame: Open and the
// recent files read the file's tag to learn its kind and open it in a
// window of that kind; New makes the synthetic documents. Every window a
// command produces is shown afterwards: an opened file as named and saved,
// a new document as saved and not named.
#pragma once

class ChildWindow;

// Registers the document commands of the command table with the main
// frame: Open (kCmdFileOpen), the openers by kind (kCmdOpenImage image, kCmdOpen2DData 2D data,
// kCmdOpen1DData 1D data, kCmdOpenTomographicInput tomographic input, kCmdOpenFilePool file pool,
// kCmdOpenGraphicFile picture files), the recent files (kCmdRecentFile1 to kCmdRecentFile4), New
// File Pool (kCmdNewFilePool), New Tomographic Input (kCmdNewTomographicInputFile), New Slide Show
// (kCmdNewSlideShow), New Multiline Graph (kCmdNewMultilineGraph), New 1D data
// (kCmdNew1DIntegralDataTomography to kCmdNew1DAbelReconstruction), New Scale Bar (kCmdNewScaleBar)
// and New Simulated Interferogram (kCmdNewSimulatedInterferogram).
void RegisterDocumentCommands();

// Opens a BMP, XPM or GIF file (the user is asked when the name is empty):
// an 8-bit grey picture as an image, an 8-bit picture with colours as a
// 256-colour picture. The caller shows the window (or deletes it); null when
// nothing was opened (the user has been told why).
ChildWindow* OpenGraphicFile(const char* fileName);

// The texts of Open.
const char* OpenFileWildcard();

// What the main frame does with a window a command produced, when it is
// OK (otherwise it is deleted): an opened file writes "Opening File ..." to
// the protocol and is shown named and saved (Save writes it under its name
// without asking); a new document writes "Creating New File ..." and is
// shown saved and not named.
void ShowOpenedDocument(ChildWindow* window);
void ShowNewDocument(ChildWindow* window);
