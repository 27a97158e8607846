/*
 * Builds and runs the parameter dialogs of the non-convolution neighbourhood filters. The four
 * global records hold the values last accepted. Each table function binds its items to one record
 * and sets the enable rules, range checks and open or accept hooks. Each dialog function shows its
 * table for the shared record and, after OK, hands the record's fields to the pointers it was
 * given. Which pointers are non-null decides which fields a table contains, and for the filter
 * options also its title.
 */
#include "forms/FilterDialogs.h"

#include <string>
#include <vector>

#include "forms/FormSeam.h"

using namespace dialogkit;

// These records last for the whole run, and each table binds its items to one of them. That is why
// a dialog reopens with the values accepted last.
InvalidDataTreatmentRecord IDT;
FilterOptionsRecord FOD;
AdaptiveMedianRecord AMD;
TrigonometricFilterRecord TFD;

// Entry 0 is the rigorous treatment and entry 1 the flexible one; every rule below that tests for
// the flexible form tests selection == 1.
const char* const InvalidDataTreatmentNames[2] = {
    "  Rigourous - Results only for all-valid Neighbourhood",
    "  Flexible - Filter Kernel adapts to valid Neighbourhood",
};

// Entry i is the square kernel of side 2 i + 3. This is the same mapping that RememberedIndex and
// OddSizeChoice use.
const char* const FilterSizeNames[6] = {"(3x3)", "(5x5)", "(7x7)", "(9x9)", "(11x11)", "(13x13)"};

const char* const TrigonometricFilterSelectionNames[3] = {
    "  Convolution with Unit Kernel (Neighbourhood Mean)",
    "  Median Filter",
    "  Convolution with User Kernel",
};

namespace {

constexpr const char* kMinimumLabel = "Minimum Number of Valid Neighbours ";
constexpr const char* kIterationsMessage = "Number of Iterations must be > 0.";
constexpr const char* kFilterKernelCaption = "Error in Filter Kernel";
constexpr const char* kTreatmentCaption = "Error in Invalid Data Treatment";

// N is taken from the array's type, so the vector always holds every name of the table passed in.
template <std::size_t N>
std::vector<std::string> Names(const char* const (&names)[N]) {
  return std::vector<std::string>(names, names + N);
}

// The index of a square kernel of 3x3 to 13x13 by its number of elements,
// -1 for any other.
int RememberedIndex(int n) {
  // Side 2 i + 3 runs from 3 to 13. For n = 49 the loop matches at i = 2 (side 7) and returns 2.
  // For n = 15, a 3x5 kernel, no square matches and the result is -1.
  for (int i = 0; i < kRememberedKernelSizes; ++i) {
    const int side = 2 * i + 3;
    if (n == side * side) return i;
  }
  return -1;
}

// A text field whose label is measured as that many digits wide.
Item LabelledField(int id, const std::string& label, int width) {
  // The label column is sized by the label's own character count, so the trailing spaces in some
  // labels widen it.
  return TextItem(id, label).LabelColumn(static_cast<int>(label.size())).Width(width);
}

// An item that, disabled, is not read at all (whatever the user set before
// it was disabled): its remembered value stands.
Item Unread(Item item) {
  item.readWhenDisabled = false;
  return item;
}

// The choice of the odd filter sizes: the entry and the size it stands for.
Item SizeChoice(int id, int* index, int* size, int width) {
  return OddSizeChoice(id, "Size", index, size, Names(FilterSizeNames)).LabelAbove().Width(width);
}

}  // namespace

// --- Invalid data treatment ------------------------------------------------------------------

int StartMinimum(const InvalidDataTreatmentRecord& r, int n) {
  // For n = 25 this gives rememberedMinimum[1], which starts at 13. For a 3x5 kernel, n = 15 is
  // not remembered and the start is 15 / 2 + 1 = 8.
  const int index = RememberedIndex(n);
  return index >= 0 ? r.rememberedMinimum[index] : n / 2 + 1;
}

DialogTable InvalidDataTreatmentTable(InvalidDataTreatmentRecord& r, int n, bool askMinimum) {
  DialogTable t;
  t.title = "Invalid Data Treatment";
  t.errorCaption = kTreatmentCaption;
  // The one minimum field serves every kernel size, so it is reset at each opening from the n of
  // this call; n is captured by value.
  t.beforeOpen = [&r, n] { r.minimum = StartMinimum(r, n); };
  t.items.push_back(RadioItem(TreatmentMode, "Invalid Data Treatment",
                              Names(InvalidDataTreatmentNames))
                        .Keeps(&r.treatment)
                        .RememberOnClick());
  // The minimum field exists only when the caller passes a minimumValid pointer.
  if (askMinimum) t.items.push_back(LabelledField(TreatmentMinimum, kMinimumLabel, 320).Int(&r.minimum));
  t.items.push_back(Unread(
      CheckItem(TreatmentReplacement, "Allow Replacement of Invalids by Filter Result")
          .Keeps(&r.allowReplacement)));
  t.okRowGap = 5;
  // Rigorous filtering needs neither a minimum nor a replacement rule; the
  // disabled items are not read, so their remembered values stand.
  const auto flexible = [](const Form& f) { return f.State(TreatmentMode).selection == 1; };
  t.rules = {
      {TreatmentMinimum, -1, flexible, {TreatmentMode}},
      {TreatmentReplacement, -1, flexible, {TreatmentMode}},
  };
  t.checks = {
      IntAtLeast(TreatmentMinimum, 1, "Number of Valid Neighbours must be > 0."),
      Require(
          TreatmentMinimum, [n](const Values& v) { return v.Int(TreatmentMinimum) <= n; },
          MessageText([n](const Values&) {
            return FillIn("Number of Valid Neighbours must be <= %d (Number of Kernel Elements).",
                          {ShowInt(n)});
          })),
  };
  return t;
}

// The record is updated by ShowDialog even when the caller's pointers receive nothing.
int InvalidDataTreatmentDialog(wxWindow* parent, int n, int* allowReplacement, int* treatment,
                               int* minimumValid) {
  InvalidDataTreatmentRecord& r = IDT;
  if (!ShowDialog(parent, InvalidDataTreatmentTable(r, n, minimumValid != nullptr))) return 0;
  // Without a treatment pointer, OK still returns 1 but writes nothing, neither the replacement
  // flag nor the minimum.
  if (!treatment) return 1;
  if (minimumValid) {
    *minimumValid = r.minimum;
    const int index = RememberedIndex(n);
    // Only square kernels from 3x3 to 13x13 store the accepted minimum back. Any other n starts
    // again from n/2 + 1 at every opening.
    if (index >= 0) r.rememberedMinimum[index] = r.minimum;
  }
  Hand(allowReplacement, r.allowReplacement);
  *treatment = r.treatment;
  return 1;
}

bool AskInvalidTreatment(wxWindow* parent, int n, InvalidTreatment* treatment) {
  int allow = 0, mode = 0, minimum = 0;
  // All three pointers are passed, so the minimum field is always shown and every output is
  // written.
  if (!InvalidDataTreatmentDialog(parent, n, &allow, &mode, &minimum)) return false;
  treatment->flexible = mode == 1;
  // Replacement not allowed means an invalid value stays invalid; for example allow = 0 gives
  // keepInvalid = true.
  treatment->keepInvalid = allow == 0;
  treatment->minimum = minimum;
  return true;
}

// --- Median, selective and enhancement filters ----------------------------------------------

namespace {

// The title comes from the pointers given, with the first match winning. Limit, relative and
// strict give smoothing; limit and relative give the selective median; limit alone gives
// enhancement. Every other combination, including strict without a limit, gives the plain median.
const char* FilterOptionsTitle(const FilterOptionsAsked& asked) {
  if (asked.limit && asked.relative && asked.strict) return "Selective Smoothing Filter";
  if (asked.limit && asked.relative) return "Selective Median Filter";
  if (asked.limit) return "Local Enhance Pixel Filter";
  return "Median Filter";
}

constexpr int kOptionsWidth = 200;

}  // namespace

DialogTable FilterOptionsTable(FilterOptionsRecord& r, const FilterOptionsAsked& asked) {
  DialogTable t;
  t.title = FilterOptionsTitle(asked);
  t.errorCaption = kFilterKernelCaption;
  // Enhancement is recognised from the chosen title. Therefore the limit field reads "Enh. Factor"
  // only when a limit is asked without the relative flag.
  const bool enhancement = t.title == "Local Enhance Pixel Filter";
  t.items.push_back(SizeChoice(FilterSize, &r.sizeIndex, &r.size, kOptionsWidth));
  if (asked.repeat)
    t.items.push_back(LabelledField(FilterRepeat, "Repeat", kOptionsWidth).Int(&r.repeat));
  if (asked.limit)
    t.items.push_back(
        LabelledField(FilterLimit, enhancement ? "Enh. Factor" : "Smooth Limit", kOptionsWidth)
            .Real(&r.limit, Shown::G6)
            .Gap(16));
  if (asked.relative)
    t.items.push_back(CheckItem(FilterRelative, "Relative Smooth Limit").Keeps(&r.relative));
  if (asked.strict)
    t.items.push_back(CheckItem(FilterStrict, "Use Strict Filtermode").Keeps(&r.strict));
  t.okRowGap = 7;
  t.checks = {IntAtLeast(FilterRepeat, 1, kIterationsMessage)};
  return t;
}

int FilterOptionsDialog(wxWindow* parent, int* size, int* repeat, double* limit, int* relative,
                        int* strict) {
  FilterOptionsRecord& r = FOD;
  FilterOptionsAsked asked;
  asked.repeat = repeat != nullptr;
  asked.limit = limit != nullptr;
  asked.relative = relative != nullptr;
  asked.strict = strict != nullptr;
  // The size choice is always part of the table, so OK always yields a size.
  if (!ShowDialog(parent, FilterOptionsTable(r, asked))) return 0;
  Hand(size, r.size);
  Hand(repeat, r.repeat);
  Hand(limit, r.limit);
  Hand(relative, r.relative);
  Hand(strict, r.strict);
  return 1;
}

DialogTable AdaptiveMedianTable(AdaptiveMedianRecord& r, bool askRepeat) {
  constexpr int kWidth = 300;
  DialogTable t;
  t.title = "Adaptive Median Filter";
  t.errorCaption = kFilterKernelCaption;
  t.items.push_back(SizeChoice(AdaptiveSize, &r.sizeIndex, &r.size, kWidth));
  if (askRepeat)
    t.items.push_back(LabelledField(AdaptiveRepeat, "Repeat", kWidth).Int(&r.repeat));
  t.items.push_back(LabelledField(AdaptiveCentreWidth, "Width of Center Inverval", kWidth)
                        .Real(&r.centreWidth, Shown::G6)
                        .Gap(16));
  t.items.push_back(LabelledField(AdaptiveBeta, "Beta Factor       ", kWidth).Real(&r.beta, Shown::G6));
  t.items.push_back(
      LabelledField(AdaptiveGamma, "Gamma Factor      ", kWidth).Real(&r.gamma, Shown::G6));
  t.items.push_back(
      LabelledField(AdaptiveMinimumValid, "Minimum Valid Data", kWidth).Int(&r.minimumValid));
  t.items.push_back(LabelledField(AdaptiveDeviation, "Required Deviation", kWidth)
                        .Real(&r.requiredDeviation, Shown::G6));
  t.okRowGap = 7;
  t.checks = {IntAtLeast(AdaptiveRepeat, 1, kIterationsMessage)};
  return t;
}

int AdaptiveMedianFilterDialog(wxWindow* parent, int* size, int* repeat, double* centreWidth,
                               double* beta, double* gamma, int* minimumValid,
                               double* requiredDeviation) {
  AdaptiveMedianRecord& r = AMD;
  // The repeat field appears only when the caller passes a repeat pointer; the other fields are
  // always shown.
  if (!ShowDialog(parent, AdaptiveMedianTable(r, repeat != nullptr))) return 0;
  Hand(size, r.size);
  Hand(repeat, r.repeat);
  Hand(centreWidth, r.centreWidth);
  Hand(beta, r.beta);
  Hand(gamma, r.gamma);
  Hand(minimumValid, r.minimumValid);
  Hand(requiredDeviation, r.requiredDeviation);
  return 1;
}

// --- Filter sizes and valid neighbours ------------------------------------------------------

std::vector<std::string> OddFilterSizeNames() {
  std::vector<std::string> names;
  // This gives fifteen entries, "3" through "31". Entry i is the string of 2 i + 3.
  for (int size = 3; size <= 31; size += 2) names.push_back(std::to_string(size));
  return names;
}

Item OddSizeChoice(int id, const char* label, int* index, int* size,
                   std::vector<std::string> names) {
  // The index is kept as chosen, and the size is stored as 2 * index + 3. For example, entry 4
  // stores 11.
  return ChoiceItem(id, label, std::move(names)).Keeps(index).KeepsMapped(size, 2, 3);
}

std::vector<Check> ValidNeighbourChecks(int minimumId, int widthId, int heightId) {
  // The element count is the product of the two mapped sizes, for example 5 x 7 = 35. The upper
  // bound of the minimum depends on the current choices, not on a fixed n.
  const auto elements = [widthId, heightId](const Values& v) {
    return static_cast<long long>(v.Mapped(widthId)) * v.Mapped(heightId);
  };
  return {
      IntAtLeast(minimumId, 1, "Number of valid Neighbours must be > 0.",
                 "Error in Invalid Treatment"),
      Require(
          minimumId, [=](const Values& v) { return v.Int(minimumId) <= elements(v); },
          MessageText([=](const Values& v) {
            return FillIn("Number of Valid Neighbours must be <= %d (Number of Filter Elements).",
                          {ShowInt(elements(v))});
          }),
          kTreatmentCaption),
  };
}

// --- Trigonometric filter ---------------------------------------------------------------------

namespace {

// True for the mean (0) and the median (1). The user kernel takes neither sizes nor an
// invalid-data treatment here.
bool MeanOrMedian(const Form& f) { return f.State(TrigSelection).selection != TrigonometricUserKernel; }

bool FlexibleMeanOrMedian(const Form& f) {
  return MeanOrMedian(f) && f.State(TrigTreatment).selection == 1;
}

}  // namespace

DialogTable TrigonometricFilterTable(TrigonometricFilterRecord& r, bool askIterations,
                                     bool askMinimum) {
  constexpr int kWidth = 350;
  DialogTable t;
  t.title = "Trigonometric Filter";
  t.errorCaption = kFilterKernelCaption;
  t.items.push_back(RadioItem(TrigSelection, "Filter Selection",
                              Names(TrigonometricFilterSelectionNames))
                        .Keeps(&r.selection)
                        .RememberOnClick()
                        .Width(kWidth));
  // With the user kernel the size choices are disabled and not read, so the remembered sizes
  // survive for the next mean or median.
  t.items.push_back(
      Unread(OddSizeChoice(TrigWidth, "Filter Width ", &r.widthIndex, &r.width).Width(kWidth / 4)));
  t.items.push_back(Unread(OddSizeChoice(TrigHeight, "Filter Height", &r.heightIndex, &r.height)
                               .Width(kWidth / 4)
                               .SameRow()));
  if (askIterations)
    t.items.push_back(TextItem(TrigIterations, "Iterations").Int(&r.iterations).TotalWidth(kWidth));
  t.items.push_back(RadioItem(TrigTreatment, "Invalid Data Treatment",
                              Names(InvalidDataTreatmentNames))
                        .Keeps(&r.treatment)
                        .RememberOnClick()
                        .Width(kWidth));
  if (askMinimum)
    t.items.push_back(TextItem(TrigMinimum, kMinimumLabel).Int(&r.minimum).TotalWidth(kWidth));
  // The replacement flags are read with either treatment, but only with
  // the mean or the median: onAccept stores them.
  t.items.push_back(CheckItem(TrigAlwaysAllow, "Always Allow Replacement of Invalids by Filter Result"));
  t.items.push_back(
      CheckItem(TrigLastIterationOnly, "Allow Replacement of Invalids Only for Last Iteration"));
  // This is 13 pixels.
  t.okRowGap = 2 * 8 + 5 - 8;
  t.onOpen = [&r](Form& f) {
    f.State(TrigAlwaysAllow).checked = r.alwaysAllow != 0;
    f.State(TrigLastIterationOnly).checked = r.lastIterationOnly != 0;
  };
  const std::vector<int> filterAndTreatment = {TrigSelection, TrigTreatment};
  t.rules = {
      {TrigWidth, -1, MeanOrMedian, {TrigSelection}},
      {TrigHeight, -1, MeanOrMedian, {TrigSelection}},
      {TrigIterations, -1, MeanOrMedian, {TrigSelection}},
      {TrigTreatment, -1, MeanOrMedian, {TrigSelection}},
      {TrigMinimum, -1, FlexibleMeanOrMedian, filterAndTreatment},
      {TrigAlwaysAllow, -1, FlexibleMeanOrMedian, filterAndTreatment},
      // At the opening and by the filter and the treatment alone; the
      // "always" box disables it while it is checked.
      {TrigLastIterationOnly, -1, FlexibleMeanOrMedian, filterAndTreatment},
  };
  // This runs on each click of the "always" box and overrides the rule's enabled state until the
  // filter or treatment changes again.
  t.onClick[TrigAlwaysAllow] = [](Form& f) {
    f.State(TrigLastIterationOnly).enabled = !f.State(TrigAlwaysAllow).checked;
  };
  t.checks = {
      IntAtLeast(TrigIterations, 1, kIterationsMessage),
  };
  // The minimum is bounded by the width and height chosen in this same dialog, not by a kernel
  // count from the caller.
  for (Check& check : ValidNeighbourChecks(TrigMinimum, TrigWidth, TrigHeight))
    t.checks.push_back(std::move(check));
  t.onAccept = [&r](Form& f, const Values&) {
    // The user kernel leaves both stored flags untouched, so they reappear unchanged at the next
    // opening.
    if (!MeanOrMedian(f)) return;
    r.alwaysAllow = f.State(TrigAlwaysAllow).checked ? 1 : 0;
    r.lastIterationOnly = f.State(TrigLastIterationOnly).checked ? 1 : 0;
  };
  return t;
}

int TrigonometricFilterDialog(wxWindow* parent, int* selection, int* width, int* height,
                              int* iterations, int* treatment, int* minimumValid,
                              int* alwaysAllowReplacement, int* onlyLastIteration) {
  TrigonometricFilterRecord& r = TFD;
  // The iterations and minimum fields appear only when their pointers are given.
  if (!ShowDialog(parent, TrigonometricFilterTable(r, iterations != nullptr, minimumValid != nullptr)))
    return 0;
  // Without a selection pointer, OK returns 1 and nothing is written.
  if (!selection) return 1;
  *selection = r.selection;
  // For the user kernel only the selection is written, and every other pointer keeps whatever it
  // held.
  if (r.selection == TrigonometricUserKernel) return 1;
  Hand(width, r.width);
  Hand(height, r.height);
  Hand(iterations, r.iterations);
  Hand(treatment, r.treatment);
  Hand(minimumValid, r.minimum);
  Hand(alwaysAllowReplacement, r.alwaysAllow);
  Hand(onlyLastIteration, r.lastIterationOnly);
  return 1;
}
