/*
 * Judges a profile for Abel inversion and asks the user where needed. Also builds the names of
 * result files, the radial projection sets and the results derived from a reconstruction.
 * AbelResultCounter is the shared number in numbered names; AbelCommandAdvancesCounter tells which
 * commands advance it, but it is not changed here.
 */
#include "documents/AbelModel.h"

#include <cstdio>

#include "commands/CommandIds.h"
#include "data/FileTypes.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "recon/AbelCommon.h"

long AbelResultCounter = 0;

namespace {

constexpr const char* kCheckTitle = "Abel Inversion";

}  // namespace

AbelInputVerdict JudgeAbelInput(const DoubleArray& data, int left, int centre, bool strict) {
  AbelInputVerdict verdict;
  const int n = data.Length();
  // Bad indices give Refuse without text; for example, centre 100 with 100 samples is refused.
  if (data.IsEmpty() || left < 0 || centre < left || centre >= n) {
    verdict.step = AbelInputVerdict::Refuse;
    return verdict;
  }
  int check = CheckAbelProfile(data.Data(), n, left, centre);
  // Markers moved apart on Abel data may put the mirror image of the left
  // edge beyond the last sample: such a profile cannot be symmetric.
  if (check == AbelProfileOutsideData) check = AbelProfileNotSymmetric;
  switch (check) {
    case AbelProfileNotSymmetric:
      // Without strict, an asymmetric profile passes with the default verdict.
      if (strict) {
        verdict.step = AbelInputVerdict::Refuse;
        verdict.text = "Abel Integral Data must be Radially Symmetric";
      }
      break;
    case AbelProfileEdgeNotZero:
      verdict.step = AbelInputVerdict::Refuse;
      verdict.text = "Boundary of Integral Data must be 0";
      break;
    case AbelProfileTooFewSamples:
      verdict.step = AbelInputVerdict::Ask;
      verdict.text =
          "Number of Integral Data Elements is Dangerously Low - Result not Reliable.\nAt Least 40 "
          "Elements are Recommended. Continue Anyway?";
      break;
    default:
      break;
  }
  return verdict;
}

int CheckAbelInput(wxWindow* parent, const DoubleArray& data, int left, int centre, bool strict) {
  const AbelInputVerdict verdict = JudgeAbelInput(data, left, centre, strict);
  switch (verdict.step) {
    case AbelInputVerdict::Refuse:
      // Refusals without text show no message.
      if (*verdict.text) ShowMessage(parent, verdict.text, kCheckTitle, MessageError);
      return 0;
    case AbelInputVerdict::Ask:
      // Yes gives 1; No gives 0.
      return ShowMessage(parent, verdict.text, kCheckTitle, MessageQuestionYesNo) == AnswerYes ? 1
                                                                                            : 0;
    default:
      return 1;
  }
}

// --- Result names --------------------------------------------------------------------------

std::string AbelResultSuffix(const char* methodWord, AbelResult result) {
  // Indexed by the AbelResult value, so the order must match that enum.
  static const char* const kResults[] = {"Transformation", "Deviation", "2D-Data",
                                         "Reconstruction"};
  // For example, "four" with the Deviation result gives "-four-Abel-Deviation".
  return std::string("-") + methodWord + "-Abel-" + kResults[static_cast<int>(result)];
}

const char* AbelMethodWord(int id) {
  switch (id) {
    case kCmdAbelInversionFInterpolation:
      return "fint";
    case kCmdAbelInversionFourierMethod:
      return "four";
    case kCmdAbelInversionBackusGilbertMethod:
      return "Backus";
    case kCmdAbelRadialDataConvolution:
      return "Convolution";
    case kCmdAbelRadialDataArt:
      return "ART";
    default:
      // Other ids give an empty word, so the suffix becomes "--Abel-...".
      return "";
  }
}

bool AbelCommandAdvancesCounter(int id) {
  switch (id) {
    case kCmdAbelInversionFInterpolation:
    case kCmdAbelInversionFourierMethod:
    // Problem analysis advances the counter though it has no method word; Backus-Gilbert has a
    // word but does not advance it.
    case kCmdAbelInversionProblemAnalysis:
    case kCmdAbelRadialDataConvolution:
    case kCmdAbelRadialDataArt:
      return true;
    default:
      return false;
  }
}

std::string AbelResultName(const char* sourceFileName, const std::string& suffix, bool numbered,
                           const char* extension) {
  std::string name = StripExtension(sourceFileName).CStr();
  name += suffix;
  if (numbered) {
    char number[32];
    // At least two digits: counter 3 adds "03", counter 123 adds "123".
    std::snprintf(number, sizeof number, "%02ld", AbelResultCounter);
    name += number;
  }
  return name + (extension ? extension : "");
}

std::string FieldResultExtension(std::uint32_t kind) {
  // The binary variant of the kind; a kind without an extension gives ".bin".
  const char* extension = FileTypeExtension(kind | FileCode::Binary);
  return std::string(".") + (extension ? extension : "bin");
}

// --- The radial reconstructions ------------------------------------------------------------

TomoData RadialProjections(const DoubleArray& profile, int count) {
  if (profile.IsEmpty() || count < 1) return TomoData();
  tEntry<tomoProjection> list;
  for (int i = count - 1; i >= 0; --i) {
    tomoProjection& projection = list.At(i);
    // A list that could not grow hands out a spare element: nothing is kept.
    if (list.Count() != count) return TomoData();
    // Evenly spaced over half a turn: with count 4, the angles are 0, 45, 90 and 135.
    projection.angle = i * (180.0 / count);
    // Each projection gets its own copy, and a failed copy gives an empty result.
    projection.data = profile.Copy();
    if (projection.data.IsEmpty()) return TomoData();
  }
  return TomoData(list);
}

DoubleArray AbelDeviation(const DoubleArray& symmetricInput, const DoubleArray& integral) {
  DoubleArray deviation = symmetricInput.Copy();
  // A length mismatch or a failed subtraction writes a protocol line and gives an empty array.
  if (deviation.Length() != integral.Length() || !deviation.Subtract(integral)) {
    ProtocolPrintf("\nNo Deviation from Input Data: the Reconstruction has %d Points, the Input %d",
                   integral.Length(), symmetricInput.Length());
    return DoubleArray();
  }
  return deviation;
}

AbelDerivedResults DeriveAbelResults(const DoubleArray& reconstruction,
                                     const DoubleArray& symmetricInput, bool integral,
                                     bool deviation) {
  AbelDerivedResults r;
  if (reconstruction.IsEmpty()) return r;
  // The field is turned about the middle sample; for a length of 101, that is index 50.
  r.field = reconstruction.RotateToField(0, reconstruction.Length() / 2);
  // When neither integral nor deviation is asked for, only the field is made.
  if (r.field.IsEmpty() || !(integral || deviation)) return r;
  // The integral is the sum of each column of the field; the deviation needs it and is input minus
  // integral.
  r.integral = r.field.SumOfColumns();
  r.integral.SetKind(Kind1DAbelIntegral);
  if (deviation && !r.integral.IsEmpty()) {
    r.deviation = AbelDeviation(symmetricInput, r.integral);
    // The deviation carries the same kind as the integral.
    r.deviation.SetKind(Kind1DAbelIntegral);
  }
  return r;
}
