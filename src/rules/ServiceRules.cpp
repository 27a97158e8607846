/*
 * Defines the shared settings and turns error codes into texts. Each Show function displays a box
 * only when its code has a text, and returns 1 for a shown box and 0 otherwise. The floating-point
 * report goes to the protocol during a file-pool run and to an error box otherwise. SetCommandLine
 * keeps the arguments, and the mode queries search them afterwards.
 */
#include "data/MathConstants.h"
#include "rules/ServiceRules.h"

#include <cstdio>
#include <string>
#include <vector>

std::string WorkingFolder;
std::string InvalidSubstitutionText;
char AsciiDelimiter = ' ';
// While this is set, ReportFloatingPointError writes to the protocol instead of showing a box.
bool InFilePoolRun = false;
double PhaseJumpValue = kPi;

const char* DefaultMessageTitle(int type) {
  switch (type) {
    case MessageWarning:
      return "Warning";
    case MessageQuestionYesNoCancel:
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

// Only the codes below have a text. Every other code, 0 included, gives null, for which
// ShowFftError shows nothing and returns 0.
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

int ShowFftError(wxWindow* parent, FftErrorCode code) {
  const char* text = FftErrorText(code);
  if (!text) return 0;
  ShowMessage(parent, text, "Error: Fast Fourier Transformation", MessageError);
  return 1;
}

// Code 0 gives a null text, which ShowBranchcutError takes as no error. Codes 1 to 6, 9 and 13 all
// read as an allocation failure.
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
    default:
      return UnspecifiedUnwrapErrorText(code);
  }
}

NewString UnspecifiedUnwrapErrorText(int code) {
  char text[64];
  // snprintf cuts the text at the buffer's end rather than writing past it. The widest 32-bit
  // code, -2147483648, makes 60 characters.
  std::snprintf(text, sizeof text, "Shame on me - Unspecified Error in Unwrap (id = %d)", code);
  return NewString::Copy(text);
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
  // A first call with a null buffer measures the text, so a function name of any length fits. A
  // negative count gives a null text.
  const int n = std::snprintf(nullptr, 0, format, value, functionName);
  if (n < 0) return NewString();
  char* text = new (std::nothrow) char[static_cast<std::size_t>(n) + 1];
  // With nothrow new, a failed allocation gives a null text instead of an exception.
  if (!text) return NewString();
  std::snprintf(text, static_cast<std::size_t>(n) + 1, format, value, functionName);
  NewString result;
  result = text;
  return result;
}

double ReportFloatingPointError(double value, const char* functionName) {
  const NewString text = FloatingPointErrorText(value, functionName);
  if (InFilePoolRun)
    ProtocolPrintf("\n%s", text.CStr());
  else
    ShowMessage(nullptr, text.CStr(), "Floating Point Error", MessageError);
  // The value comes back unchanged, so a caller can report it and return it in one expression.
  return value;
}

namespace {
std::vector<std::string>& KeptArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}
}  // namespace

bool CommandLineContains(const std::vector<std::string>& arguments, const char* word) {
  // Index 0, the program's name, is skipped, and at most indices 1 to 3 are searched. The match is
  // a substring, so "nobinary" also counts, and a null word matches nothing.
  for (std::size_t i = 1; i <= 3 && i < arguments.size(); ++i)
    if (word && arguments[i].find(word) != std::string::npos) return true;
  return false;
}

void SetCommandLine(int argc, char** argv) {
  KeptArguments().clear();
  // A null argument is kept as an empty string so the later arguments keep their indices.
  for (int i = 0; i < argc; ++i) KeptArguments().emplace_back(argv[i] ? argv[i] : "");
}

bool IsBinaryHeaderMode() {
  // The static is set at the first call only, so the arguments kept by then decide for the rest of
  // the run; this is why SetCommandLine must come first. IsTraceMode, by contrast, searches again
  // at every call.
  static const bool binary = CommandLineContains(KeptArguments(), "binary");
  return binary;
}

bool IsTraceMode() { return CommandLineContains(KeptArguments(), "trace"); }
