/*
 * Holds the display-free parts of the shell services: message titles, error texts, the
 * floating-point report, command-line switches and the checks behind the checked file open.
 * Message boxes and the file selector come from ShowMessage and SelectFileToOpen, which each
 * implementation supplies. SetCommandLine stores the first three arguments, and the mode queries
 * search them. The remembered open folder starts as the working folder, read when it is first
 * used, and OpenFileCheck updates it. InFilePoolRun sends floating-point reports to the protocol
 * instead of a box.
 */
#include "app/rules/ServiceRules.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/Paths.h"

bool InFilePoolRun = false;
// Starts as π to double precision.
double PhaseJumpValue = 3.141592653589793;

const char* DefaultMessageTitle(int type) {
  switch (type) {
    case MessageWarning:
      return "Warning";
    case MessageQuestionYesNoCancel:
    // Both question types share the title "Question".
    case MessageQuestionYesNo:
      return "Question";
    case MessageAttention:
      return "Attention!";
    case MessageError:
      return "Error!";
    default:
      return "Message";
  }
}

const char* FftErrorText(FftErrorCode code) {
  switch (code) {
    case 1:
      return "Error in Dimension of 2D-Data/Image - not powered by 2.";
    case 3:
      return "Mask does NOT Fit to 2D Frequency Data.";
    case -12000:
      return "Mask does NOT Fit to 2D Modulo 2Pi Data.";
    case 5:
      return "Zero-Frequency is NOT Masked in Back-FFT to 2D Modulo 2Pi Data.";
    case 7:
      return "Unmasked Frequencies in Symmetrical Quadrants.";
    case 9:
      return "Mask is NOT Symmetrical to Central Pixel.\nBack-FFT can not Result in Image Data.";
    case 11:
      return "Mask does NOT Fit to Image.";
    default:
      return nullptr;
  }
}

// Returns 1 when a box was shown and 0 for codes that have no text.
int ShowFftError(wxWindow* parent, FftErrorCode code) {
  const char* text = FftErrorText(code);
  if (!text) return 0;
  ShowMessage(parent, text, "Error: Fast Fourier Transformation", MessageError);
  return 1;
}

NewString BranchcutErrorText(int code) {
  switch (code) {
    case 0:
      return NewString();
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 9:
    case 13:
      // Several different codes share this one text.
      return NewString::Copy("Memory Allocation error");
    case 7:
      return NewString::Copy("Bordercost overflow - reduce value");
    case 8:
      return NewString::Copy("Not Enough Partners Found - Change Parameters.");
    case 10:
      return NewString::Copy("Startpoint(s) Error: Invalid or Masked");
    case 11:
      return NewString::Copy("Startpoint(s) Error: Located on Branchcut");
    case 14:
      return NewString::Copy("Calculation Aborted - Provisional Result Rejected");
    // Any code that is not listed, such as 12, gets "Shame on me - Unspecified Error in Unwrap (id
    // = 12)". The fixed text plus any int value fits in the 64-byte buffer.
    default: {
      char text[64];
      std::snprintf(text, sizeof text, "Shame on me - Unspecified Error in Unwrap (id = %d)", code);
      return NewString::Copy(text);
    }
  }
}

int ShowBranchcutError(wxWindow* parent, int code) {
  const NewString text = BranchcutErrorText(code);
  if (text.IsNull()) return 0;
  ShowMessage(parent, text.CStr(), "Error in Branchcut", MessageError);
  return 1;
}

NewString FloatingPointErrorText(double value, const char* functionName) {
  const char* format =
      "Invalid Floating Point Value Encountered\nReturn Value of  \"%.16g\"  may result in "
      "CORRUPTED data\n[ Function:  %s() ]";
  if (!functionName) functionName = "";
  // The first pass, with no buffer, only measures the length; the second pass writes into a buffer
  // of n+1 bytes, one more for the terminating zero. A negative count or a failed allocation gives
  // a null text.
  const int n = std::snprintf(nullptr, 0, format, value, functionName);
  if (n < 0) return NewString();
  char* text = new (std::nothrow) char[static_cast<std::size_t>(n) + 1];
  if (!text) return NewString();
  std::snprintf(text, static_cast<std::size_t>(n) + 1, format, value, functionName);
  NewString result;
  result = text;
  return result;
}

// Returns value unchanged, so a caller can report a bad result and return it in one expression.
double ReportFloatingPointError(double value, const char* functionName) {
  const NewString text = FloatingPointErrorText(value, functionName);
  // During a file-pool run the report goes into the protocol instead of a modal box.
  if (InFilePoolRun)
    ProtocolPrintf("\n%s", text.CStr());
  else
    ShowMessage(nullptr, text.CStr(), "Floating Point Error", MessageError);
  return value;
}

namespace {

std::string commandLine[3];

bool CommandLineContains(const char* word) {
  for (const std::string& argument : commandLine)
    if (argument.find(word) != std::string::npos) return true;
  return false;
}

bool IsFolder(const char* path) {
  struct stat info;
  return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const char* path) {
  struct stat info;
  return ::stat(path, &info) == 0;
}

// Needs a leading '/' and at least three characters, so "/a" is refused.
bool IsAbsoluteName(const char* path) {
  return path && path[0] == '/' && std::strlen(path) >= 3;
}

std::string& OpenFolder() {
  // Read once, on first use; if getcwd fails the folder is "/".
  static std::string folder = [] {
    char buffer[4096];
    return std::string(::getcwd(buffer, sizeof buffer) ? buffer : "/");
  }();
  return folder;
}

}  // namespace

void SetCommandLine(int argc, char** argv) {
  // Missing arguments are stored as empty strings. argv[0], the program name, is never kept.
  for (int i = 0; i < 3; ++i) commandLine[i] = (i + 1 < argc && argv[i + 1]) ? argv[i + 1] : "";
}

// The answer is fixed at the first call, so SetCommandLine has to run before then; IsTraceMode, by
// contrast, checks again each time.
bool IsBinaryHeaderMode() {
  static const bool binary = CommandLineContains("binary");
  return binary;
}

bool IsTraceMode() { return CommandLineContains("trace"); }

const char* RememberedOpenFolder() { return OpenFolder().c_str(); }
void SetRememberedOpenFolder(const char* folder) { OpenFolder() = folder ? folder : ""; }

bool IsExistingAbsoluteFile(const char* path) {
  return IsAbsoluteName(path) && !IsFolder(path) && Exists(path);
}

FILE* OpenFileCheck(wxWindow* parent, NewString* fileName, int* filterIndex, const char* wildcard,
                    const char* mode, const char* hint) {
  // With a null text the user picks the file, starting in the hint's folder with the hint's name
  // minus its extension, or else in the remembered folder. If the user cancels, the name becomes
  // an empty string and nothing is opened.
  if (!fileName) return nullptr;
  if (fileName->IsNull()) {
    std::string folder = RememberedOpenFolder();
    std::string proposal;
    if (hint) {
      folder = GetDirectory(hint).CStr();
      proposal = StripExtension(hint).CStr();
    }
    *fileName = SelectFileToOpen(parent, "Please Specify a File to Open", filterIndex, wildcard,
                                 folder.c_str(), hint ? proposal.c_str() : nullptr);
    if (fileName->IsNull()) {
      *fileName = NewString::Copy("");
      return nullptr;
    }
  }
  const char* name = fileName->CStr();
  const char* refusal = nullptr;
  // The checks run in this order, so a relative path that names a folder is reported as a relative
  // path.
  if (!IsAbsoluteName(name))
    refusal = "Wrong Filename: Please Specify an Absolute Path.";
  else if (IsFolder(name))
    refusal = "Directory Specified: Cannot Open a Directory.";
  else if (!Exists(name))
    refusal = "Cannot Open the Specified File: File Does not Exist.";
  if (refusal) {
    ShowMessage(parent, refusal, name, MessageError);
    return nullptr;
  }
  FILE* file = std::fopen(name, mode ? mode : "rb");
  // The folder is remembered once the checks pass, even when fopen itself fails.
  SetRememberedOpenFolder(GetDirectory(name).CStr());
  if (!file) {
    ShowMessage(parent, "Cannot Open the Specified File: Open Error.", name, MessageError);
    return nullptr;
  }
  return file;
}
