/*
 * Builds and runs the FFT parameter dialogs: the display mode, the transform with an optional
 * unwrap part, the transform to phase, and the Gerchberg algorithm. The OK checks of each table
 * load the mask files into a LoadedMasks that belongs to the calling dialog function, so each mask
 * is read and tested once at OK and then moved to the caller. The records TBD, TBP and GBD keep
 * file names and parameters across calls and are written in onAccept, only after every check
 * passed. After OK each dialog function writes the chosen masks and methods to the protocol
 * through ProtocolPrintf.
 */
#include "forms/FftDialogs.h"

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "commands/CommandIds.h"
#include "rules/FileChecks.h"
#include "data/FileTypes.h"
#include "data/Numbers.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/FormSeam.h"
#include "forms/MaskFileFields.h"
#include "phase/Fft.h"
#include "phase/FftOperations.h"

using namespace dialogkit;

// Run-long records: the start values of the next FFT, FFT-to-phase and Gerchberg dialogs.
FftRecord TBD;
FftPhaseRecord TBP;
GerchbergRecord GBD;

namespace {

constexpr const char* kFftCaption = "Error in Fast Fourier Transform Dialog";
constexpr const char* kGerchbergCaption = "Error in Gerchberg Algorithm Dialog";
constexpr const char* kFilterLabel = "FFT Filter Mask";
constexpr const char* kUnwrapLabel = "Unwrap Mask";
constexpr const char* kImageLabel = "Image Mask";
// An extra line break above an item.
constexpr int kExtraBreak = 20;

// Maps the Nyquist box's selection (0 yes, 1 no) onto the flag 1 / -1.
constexpr int kNyquistScale = -2;
constexpr int kNyquistOffset = 1;

const std::vector<std::string> kNyquistChoices = {" Yes               ", " No"};

// --- Mask files ---------------------------------------------------------------------

// Loads the field's mask into where; an empty result shows the message.
bool LoadMaskOrRefuse(const Form& f, const Values& v, int field, ByteArray& where,
                      const char* message, const char* caption) {
  where = LoadMaskFile(v.Text(field));
  // A load that is not IsOk shows the message under the caption for the field; the result is then
  // Refuse's answer.
  return where.IsOk() || f.Refuse(message, caption, field);
}

// Width or height not a power of two: FFT error 1.
bool PowerOfTwoPasses(const Form& f, int width, int height) {
  // ShowFftError is reached only when the size test fails, and the check then passes only if it
  // answers 0.
  return IsPowerOfTwoSize(width, height) || ShowFftError(f.Parent(), FftNoPowerOfTwo) == 0;
}

// The test of a frequency filter mask for a back-transformation of the
// mode (1 real values, 2 phase): only its error code's message refuses.
bool FilterMaskPasses(const Form& f, const ByteArray& mask, int width, int height, int mode) {
  // The mask is tested against the frequency data's height from FrequencyDataHeight, not the field
  // height.
  const FftErrorCode code = CheckFrequencyMask(width, FrequencyDataHeight(width, height),
                                               mask.Data(), mask.Length(), mode);
  // Passes exactly when ShowFftError answers 0 for the code.
  return ShowFftError(f.Parent(), code) == 0;
}

// A mask of the field itself (an unwrap mask, a Gerchberg image mask) must
// have exactly the field's mask length: a longer file holds a mask of
// another shape, whose bits would fall on the wrong pixels.
bool FieldMaskPasses(const Form& f, const ByteArray& mask, int width, int height,
                     FftErrorCode refusal) {
  return mask.FitsSize(width, height) || ShowFftError(f.Parent(), refusal) == 0;
}

void PrintMaskLine(const char* lead, const char* label, const std::string& file) {
  // The lead "  " keeps the line under the header, "\n  " starts a new protocol line.
  ProtocolPrintf("%s%s:  \"%s\"", lead, label, file.c_str());
}

void PrintHeader(wxWindow* parent) {
  // Heads each protocol entry with the title of the window the command runs in.
  ProtocolPrintf("\n\"%s\"  Fast Fourier Transform\n", WindowTitle(parent).c_str());
}

// --- The unwrapping part of the filter-mask dialog -----------------------------------------

const std::vector<std::string> kFftMethods = {
    " 2D Scan Method",
    " Spiral Scan Method",
    " Discrete Cosine Transform Without Mask",
    " Discrete Cosine Transform With Mask",
};
// Index of " Discrete Cosine Transform Without Mask" in kFftMethods; the methods below it (0 and
// 1) are the scan methods.
constexpr int kDctWithoutMask = 2;

// The point check of one coordinate: 0 .. limit.
Check PointCheck(int id, const char* name, int limit) {
  // The message is built only when the check fails; for a field 512 wide, "Zero Phase x" reads
  // "Value of Zero Phase x must be >= 0 and <= 511" under "Invalid Point".
  return Require(
      id,
      [id, limit](const Values& v) { return v.Int(id) >= 0 && v.Int(id) <= limit; },
      MessageText([name, limit](const Values&) {
        return FillIn("Value of %s must be >= 0 and <= %d", {name, ShowInt(limit)});
      }),
      "Invalid Point");
}

// A remembered coordinate that lies outside the field is shown as the
// field's centre (the record keeps it until an OK).
std::string FittedCoordinate(int value, int size) {
  // For a size of 512, a remembered 600 is shown as 256 and 100 stays 100; only values at or above
  // the size are replaced.
  return ShowInt(value < size ? value : size / 2);
}

void AddUnwrapPart(DialogTable& t, FftRecord& r, int width, int height) {
  t.items.push_back(TextItem(FftUnwrapFile, kUnwrapLabel)
                        .ReadsPath()
                        .LabelColumn(kMaskLabelColumn)
                        .Width(420)
                        .Gap(kExtraBreak));
  t.items.push_back(BrowseItem(FftUnwrapBrowse));
  t.items.push_back(
      RadioItem(FftMethod, "Unwrap Method", kFftMethods).Keeps(&r.method).RememberOnClick().Gap(
          kExtraBreak));
  // The start point and the jump are read also while disabled: the DCT
  // with mask tests and keeps them.
  t.items.push_back(TextItem(FftJump, "Phase Jump").ReadsReal().ReadWhenDisabled());
  t.items.push_back(StaticItem("    Unwrap Start"));
  t.items.push_back(TextItem(FftStartX, "x").ReadsInt().ReadWhenDisabled());
  t.items.push_back(TextItem(FftStartY, "y").ReadsInt().ReadWhenDisabled().SameRow());
  t.items.push_back(StaticItem("    Zero Phase"));
  // The zero phase has no rule, so it stays enabled and is read and checked in every method.
  t.items.push_back(TextItem(FftZeroX, "x").ReadsInt());
  t.items.push_back(TextItem(FftZeroY, "y").ReadsInt().SameRow());

  auto method = [](const Form& f) { return f.State(FftMethod).selection; };
  // scan enables start and jump for methods 0 and 1; masked enables the unwrap file and its Browse
  // button for every method but 2, so DCT with mask (3) has its file while start and jump are
  // disabled, yet still read.
  auto scan = [method](const Form& f) { return method(f) < kDctWithoutMask; };
  auto masked = [method](const Form& f) { return method(f) != kDctWithoutMask; };
  for (int id : {FftStartX, FftStartY, FftJump}) t.rules.push_back({id, -1, scan, {FftMethod}});
  for (int id : {FftUnwrapFile, FftUnwrapBrowse}) t.rules.push_back({id, -1, masked, {FftMethod}});

  // Fills the coordinates fitted to this call's width and height, the jump as typed last and the
  // unwrap file; r is captured by reference, so the record's current contents are shown.
  t.onOpen = [&r, width, height](Form& f) {
    f.Type(FftStartX, FittedCoordinate(r.startX, width));
    f.Type(FftStartY, FittedCoordinate(r.startY, height));
    f.Type(FftZeroX, FittedCoordinate(r.zeroX, width));
    f.Type(FftZeroY, FittedCoordinate(r.zeroY, height));
    f.Type(FftJump, r.jumpText);
    f.Type(FftUnwrapFile, r.unwrapFile);
  };
  BrowseForMask(t, FftUnwrapBrowse, FftUnwrapFile, "Please Specify a Unwrap Mask File",
                &r.unwrapFile);
}

}  // namespace

// --- Display mode -------------------------------------------------------------------------

DialogTable DisplayModeTable(const std::string& title, int* nyquist, int* mapping) {
  DialogTable t;
  t.title = title;
  // The selections start from the caller's values at every call.
  auto selection = std::make_shared<std::pair<int, int>>(0, 2);
  // A Nyquist flag of 1 selects "Yes", any other value "No".
  if (nyquist) selection->first = *nyquist == 1 ? 0 : 1;
  bool linearOff = false;
  if (mapping) {
    // A negative mapping asks for Linear to be disabled; its sign is stripped from the caller's
    // variable at once, so it stays positive even after Cancel.
    if (*mapping < 0) {
      *mapping = -*mapping;
      linearOff = true;
    }
    // Mapping 2 selects |z|^0.25, 1 selects ln(1+|z|), any other value Linear; onAccept returns 2
    // - selection, so Linear comes back as 0, e.g. a mapping of 5 shows Linear and an OK gives 0.
    selection->second = *mapping == 2 ? 0 : *mapping == 1 ? 1 : 2;
  }
  if (nyquist)
    t.items.push_back(RadioItem(DisplayModeNyquist, "Show/Use Nyquist Frequencies", kNyquistChoices)
                          .Keeps(&selection->first));
  if (mapping) {
    t.items.push_back(RadioItem(DisplayModeMapping, "Choose Mapping Function",
                                {" |z|^0.25     ", " ln(1+|z|)", " Linear"})
                          .Keeps(&selection->second));
    if (linearOff)
      t.rules.push_back({DisplayModeMapping, 2, [](const Form&) { return false; }, {}});
  }
  // Runs only on OK, so Cancel leaves nyquist unchanged and mapping with only its sign stripped.
  t.onAccept = [selection, nyquist, mapping](Form&, const Values&) {
    if (nyquist) *nyquist = selection->first == 0 ? 1 : -1;
    if (mapping) *mapping = 2 - selection->second;
  };
  return t;
}

int DisplayModeDialog(wxWindow* parent, const char* title, int* nyquist, int* mapping) {
  // A null title is shown as an empty one.
  return ShowDialog(parent, DisplayModeTable(title ? title : "", nyquist, mapping)) ? 1 : 0;
}

// --- Fast Fourier Transform ------------------------------------------------------------------

DialogTable FastFourierTransformTable(FftRecord& r, LoadedMasks& masks, int maskCheckMode,
                                      int width, int height, bool withUnwrap, bool withNyquist) {
  DialogTable t;
  t.title = "Fast Fourier Transform";
  t.errorCaption = kFftCaption;
  if (withNyquist)
    t.items.push_back(RadioItem(FftNyquist, "Show/Use Nyquist Frequencies", kNyquistChoices)
                          .KeepsMapped(&r.nyquist, kNyquistScale, kNyquistOffset));
  AddMaskField(t, FftFilterFile, kFilterLabel, 420, FftFilterBrowse);
  BrowseForMask(t, FftFilterBrowse, FftFilterFile, "Please Specify a FFT Mask File",
                &r.filterFile);
  if (withUnwrap) AddUnwrapPart(t, r, width, height);
  // AddUnwrapPart may already have set onOpen; it is saved and called after the filter file and
  // Nyquist are filled, so replacing t.onOpen does not drop the unwrap fields.
  auto opened = t.onOpen;
  t.onOpen = [&r, opened](Form& f) {
    f.Type(FftFilterFile, r.filterFile);
    // Has is false when withNyquist is false, as the Nyquist item was never added.
    if (f.Has(FftNyquist)) f.State(FftNyquist).selection = r.nyquist == 1 ? 0 : 1;
    if (opened) opened(f);
  };

  auto dct = [](const Values& v) { return v.Int(FftMethod) == kDctWithoutMask; };
  // The size test comes first among the checks, ahead of the coordinates and the masks.
  t.checks.push_back(Custom([=](Form& f, const Values&) { return PowerOfTwoPasses(f, width, height); }));
  if (withUnwrap) {
    t.checks.push_back(PointCheck(FftZeroX, "Zero Phase x", width - 1));
    t.checks.push_back(PointCheck(FftZeroY, "Zero Phase y", height - 1));
    // The start point is checked unless the method is DCT without mask; for DCT with mask it is
    // checked though disabled, because its fields are read while disabled.
    t.checks.push_back(Custom([=](Form& f, const Values& v) {
      if (dct(v)) return true;
      return PointCheck(FftStartX, "Unwrap x", width - 1)(f, v) &&
             PointCheck(FftStartY, "Unwrap y", height - 1)(f, v);
    }));
  }
  // The filter mask is loaded into masks.filter and tested for maskCheckMode; && skips the test
  // when the load was refused.
  t.checks.push_back(Custom([=, &masks](Form& f, const Values& v) {
    return LoadMaskOrRefuse(f, v, FftFilterFile, masks.filter, "FFT Mask File is not Valid",
                            kFftCaption) &&
           FilterMaskPasses(f, masks.filter, width, height, maskCheckMode);
  }));
  if (withUnwrap)
    t.checks.push_back(Custom([=, &masks](Form& f, const Values& v) {
      if (dct(v)) return true;
      return LoadMaskOrRefuse(f, v, FftUnwrapFile, masks.second, "Unwrap Mask File is not Valid",
                              kFftCaption) &&
             FieldMaskPasses(f, masks.second, width, height, FftMaskDoesNotFitMod2Pi);
    }));
  // The method itself is kept by its radio binding; here the zero point is stored for every unwrap
  // call, while DCT without mask leaves the record's start point, jump and unwrap file as they
  // were.
  t.onAccept = [&r, withUnwrap, dct](Form&, const Values& v) {
    r.filterFile = v.Text(FftFilterFile);
    if (!withUnwrap) return;
    r.zeroX = v.Int(FftZeroX);
    r.zeroY = v.Int(FftZeroY);
    if (dct(v)) return;
    r.unwrapFile = v.Text(FftUnwrapFile);
    r.startX = v.Int(FftStartX);
    r.startY = v.Int(FftStartY);
    r.jump = v.Real(FftJump);
    r.jumpText = v.Text(FftJump);
  };
  return t;
}

int FastFourierTransformDialog(wxWindow* parent, int maskCheckMode, int width, int height,
                               ByteArray* filterMask, ByteArray* unwrapMask,
                               const FftUnwrapOutputs& unwrap, int* nyquist) {
  // The unwrap part is built only when all six output pointers are given; a single null drops the
  // whole part.
  const bool withUnwrap = unwrap.method && unwrap.startX && unwrap.startY && unwrap.jump &&
                          unwrap.zeroX && unwrap.zeroY;
  // Filled by the OK checks during the dialog and emptied by the moves below.
  LoadedMasks masks;
  FftRecord& r = TBD;
  if (!ShowDialog(parent, FastFourierTransformTable(r, masks, maskCheckMode, width, height,
                                                    withUnwrap, nyquist != nullptr)))
    return 0;
  if (filterMask) *filterMask = std::move(masks.filter);
  PrintHeader(parent);
  PrintMaskLine("  ", kFilterLabel, r.filterFile);
  Hand(nyquist, r.nyquist);
  if (!withUnwrap) return 1;
  // The unwrap mask is handed and printed only for the methods whose check loaded it.
  if (r.method != kDctWithoutMask) {
    if (unwrapMask) *unwrapMask = std::move(masks.second);
    PrintMaskLine("\n  ", kUnwrapLabel, r.unwrapFile);
  }
  *unwrap.method = r.method;
  *unwrap.startX = r.startX;
  *unwrap.startY = r.startY;
  *unwrap.zeroX = r.zeroX;
  *unwrap.zeroY = r.zeroY;
  *unwrap.jump = r.jump;
  // r.method comes from the four-choice radio box, so it indexes kFftMethods at 0 .. 3.
  ProtocolPrintf("\n  Unwrap Method: %s,  Zero Phase: (%d,%d)", kFftMethods[r.method].c_str(),
                 r.zeroX, r.zeroY);
  // Start and jump are printed for the scan methods only, the jump as it was typed.
  if (r.method < kDctWithoutMask)
    ProtocolPrintf("\n  Unwrap Start: (%d,%d),  Jump Value: %s", r.startX, r.startY,
                   r.jumpText.c_str());
  return 1;
}

// --- Fast Fourier Transform to phase ------------------------------------------------------------

namespace {

struct PhaseMethod {
  const char* text;
  int command;
};
// Both DCT entries lead to the same command; they differ only in whether an unwrap mask is loaded
// and handed.
const PhaseMethod kPhaseMethods[] = {
    {" Spiral Scan Method", kCmdPhaseOneStepUnwrappingBySpiralScan},
    {" Branchcut Nearest Neighbour", kCmdBranchCutNearestNeighbourBranchcuts},
    {" Branchcut Minimum Cost Matching", kCmdBranchCutMinimumCostMatchingBranchcuts},
    {" Branchcut Local Minimum Cost Matching", kCmdBranchCutLocalMinimumCostMatchingBranchcuts},
    {" Discrete Cosine Transform Without Mask", kCmdPhaseUnwrapWithDct},
    {" Discrete Cosine Transform With Mask", kCmdPhaseUnwrapWithDct},
};
// Index of " Discrete Cosine Transform Without Mask" in kPhaseMethods.
constexpr int kPhaseDctWithoutMask = 4;
// Six with the table above.
constexpr int kPhaseMethodCount = static_cast<int>(sizeof kPhaseMethods / sizeof kPhaseMethods[0]);

int FittedPhaseMethod(int method) {
  // Any index outside 0 .. 5 falls back to 0, the spiral scan: 7 and -1 both give 0.
  return method >= 0 && method < kPhaseMethodCount ? method : 0;
}

}  // namespace

// Fitting the index first keeps the lookup inside the table for any int.
int FftPhaseMethodCommand(int method) { return kPhaseMethods[FittedPhaseMethod(method)].command; }

DialogTable FastFourierTransformPhaseTable(FftPhaseRecord& r, LoadedMasks& masks, int width,
                                           int height) {
  DialogTable t;
  t.title = "Fast Fourier Transform";
  t.errorCaption = kFftCaption;
  AddMaskField(t, FftFilterFile, kFilterLabel, 280, FftFilterBrowse);
  t.items.push_back(
      TextItem(FftUnwrapFile, kUnwrapLabel).ReadsPath().LabelColumn(kMaskLabelColumn).Width(280).Gap(
          kExtraBreak));
  t.items.push_back(BrowseItem(FftUnwrapBrowse));
  std::vector<std::string> choices;
  for (const PhaseMethod& m : kPhaseMethods) choices.push_back(m.text);
  t.items.push_back(RadioItem(FftMethod, "Unwrap Method", choices)
                        .Keeps(&r.method)
                        .RememberOnClick()
                        .Gap(kExtraBreak));
  // The unwrap file and Browse button are enabled for every method but DCT without mask (4).
  auto masked = [](const Form& f) { return f.State(FftMethod).selection != kPhaseDctWithoutMask; };
  for (int id : {FftUnwrapFile, FftUnwrapBrowse}) t.rules.push_back({id, -1, masked, {FftMethod}});
  t.onOpen = [&r](Form& f) {
    f.Type(FftFilterFile, r.filterFile);
    f.Type(FftUnwrapFile, r.unwrapFile);
  };
  BrowseForMask(t, FftFilterBrowse, FftFilterFile, "Specify a FFT Mask File", &r.filterFile);
  BrowseForMask(t, FftUnwrapBrowse, FftUnwrapFile, "Specify a Unwrap Mask File", &r.unwrapFile);

  auto dct = [](const Values& v) { return v.Int(FftMethod) == kPhaseDctWithoutMask; };
  // One check chains the size test, the filter load and its test in mode 2 (phase); && stops at
  // the first failure, so only one message appears.
  t.checks.push_back(Custom([=, &masks](Form& f, const Values& v) {
    return PowerOfTwoPasses(f, width, height) &&
           LoadMaskOrRefuse(f, v, FftFilterFile, masks.filter, "FFT Mask File is not Valid",
                            kFftCaption) &&
           FilterMaskPasses(f, masks.filter, width, height, 2);
  }));
  // No unwrap mask is loaded for DCT without mask; any other method needs one of exactly the
  // field's size.
  t.checks.push_back(Custom([=, &masks](Form& f, const Values& v) {
    if (dct(v)) return true;
    return LoadMaskOrRefuse(f, v, FftUnwrapFile, masks.second, "Unwrap Mask File is not Valid",
                            kFftCaption) &&
           FieldMaskPasses(f, masks.second, width, height, FftMaskDoesNotFitMod2Pi);
  }));
  // For DCT without mask the remembered unwrap file is left as it was.
  t.onAccept = [&r, dct](Form&, const Values& v) {
    r.filterFile = v.Text(FftFilterFile);
    if (!dct(v)) r.unwrapFile = v.Text(FftUnwrapFile);
  };
  return t;
}

int FastFourierTransformPhaseDialog(wxWindow* parent, int width, int height, ByteArray* filterMask,
                                    ByteArray* unwrapMask, int* commandId) {
  LoadedMasks masks;
  FftPhaseRecord& r = TBP;
  if (!ShowDialog(parent, FastFourierTransformPhaseTable(r, masks, width, height))) return 0;
  // Fitted again, so the index into kPhaseMethods stays within the table whatever the record
  // holds.
  const int method = FittedPhaseMethod(r.method);
  if (filterMask) *filterMask = std::move(masks.filter);
  PrintHeader(parent);
  PrintMaskLine("  ", kFilterLabel, r.filterFile);
  if (method != kPhaseDctWithoutMask) {
    if (unwrapMask) *unwrapMask = std::move(masks.second);
    PrintMaskLine("\n  ", kUnwrapLabel, r.unwrapFile);
  }
  Hand(commandId, kPhaseMethods[method].command);
  ProtocolPrintf("\n  Unwrap Method: %s", kPhaseMethods[method].text);
  return 1;
}

// --- Gerchberg algorithm -------------------------------------------------------------------

DialogTable GerchbergAlgorithmTable(GerchbergRecord& r, LoadedMasks& masks, int width, int height,
                                    bool withImageMask) {
  DialogTable t;
  t.title = "Gerchberg Algorithm";
  t.errorCaption = kGerchbergCaption;
  // The iterations are bound to the record through Int and checked at OK to be at least 1.
  t.items.push_back(TextItem(FftIterations, "Gerchberg Iterations")
                        .Int(&r.iterations)
                        .LabelColumn(kMaskLabelColumn)
                        .Width(400));
  if (withImageMask) {
    AddMaskField(t, FftImageFile, kImageLabel, 400, FftImageBrowse);
    t.items[t.items.size() - 2].Gap(kExtraBreak);
  }
  AddMaskField(t, FftFilterFile, kFilterLabel, 400, FftGerchbergFilterBrowse);
  t.items[t.items.size() - 2].Gap(kExtraBreak);
  // The image mask field exists only with withImageMask, so only then is it filled.
  t.onOpen = [&r, withImageMask](Form& f) {
    f.Type(FftFilterFile, r.filterFile);
    if (withImageMask) f.Type(FftImageFile, r.imageFile);
  };
  BrowseForMask(t, FftGerchbergFilterBrowse, FftFilterFile, "Please Specify a FFT Mask File",
                &r.filterFile);
  if (withImageMask)
    BrowseForMask(t, FftImageBrowse, FftImageFile, "Please Specify an Image Mask File",
                  &r.imageFile);

  // The size test runs first, then the iteration count, then the filter mask, then the image mask.
  t.checks.push_back(Custom([=](Form& f, const Values&) { return PowerOfTwoPasses(f, width, height); }));
  t.checks.push_back(IntAtLeast(FftIterations, 1, "Number of Iterations must be > 0"));
  // The Gerchberg filter mask is tested in mode 1, as for a back-transformation to real values.
  t.checks.push_back(Custom([=, &masks](Form& f, const Values& v) {
    return LoadMaskOrRefuse(f, v, FftFilterFile, masks.filter, "FFT Mask File is not Valid",
                            kGerchbergCaption) &&
           FilterMaskPasses(f, masks.filter, width, height, 1);
  }));
  if (withImageMask)
    t.checks.push_back(Custom([=, &masks](Form& f, const Values& v) {
      return LoadMaskOrRefuse(f, v, FftImageFile, masks.second, "Image Mask File is not Valid",
                              kGerchbergCaption) &&
             FieldMaskPasses(f, masks.second, width, height, FftMaskDoesNotFitImage);
    }));
  t.onAccept = [&r, withImageMask](Form&, const Values& v) {
    r.filterFile = v.Text(FftFilterFile);
    if (withImageMask) r.imageFile = v.Text(FftImageFile);
  };
  return t;
}

int GerchbergAlgorithmDialog(wxWindow* parent, int width, int height, int* iterations,
                             ByteArray* filterMask, ByteArray* imageMask, bool withImageMask) {
  LoadedMasks masks;
  GerchbergRecord& r = GBD;
  if (!ShowDialog(parent, GerchbergAlgorithmTable(r, masks, width, height, withImageMask)))
    return 0;
  // r.iterations holds the value accepted at OK through its field binding.
  Hand(iterations, r.iterations);
  if (filterMask) *filterMask = std::move(masks.filter);
  // The image mask is handed only when it was asked for and the check loaded it.
  if (withImageMask && imageMask) *imageMask = std::move(masks.second);
  // The protocol entry gives the window title and the accepted iteration count, then the mask
  // files.
  ProtocolPrintf("\n\"%s\"\n  Gerchberg Fringe Extrapolation (%d Iterations)\n",
                 WindowTitle(parent).c_str(), r.iterations);
  PrintMaskLine("  ", kFilterLabel, r.filterFile);
  if (withImageMask) PrintMaskLine("\n  ", kImageLabel, r.imageFile);
  return 1;
}
