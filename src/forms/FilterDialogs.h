// The parameters of the neighbourhood filters that are not plain
// convolutions: how a filter treats invalid values of 2D data (rigorously,
// or with a kernel that adapts to the valid neighbours), the size, repeat
// count and limits of the median, selective and enhancement filters, the
// adaptive median's parameters and the trigonometric filter of wrapped
// phase. Each dialog remembers what it accepted last.
#pragma once

#include <string>
#include <vector>

#include "forms/FormKit.h"

class wxWindow;

// --- Invalid data treatment ------------------------------------------------------------------

// The square kernels whose minimum number of valid neighbours is
// remembered: 3x3 to 13x13.
constexpr int kRememberedKernelSizes = 6;

struct InvalidDataTreatmentRecord {
  int allowReplacement = 0;
  int treatment = 1;  // 0 rigorous, 1 flexible
  // n/2 + 1 for n = 9, 25, 49, 81, 121, 169.
  int rememberedMinimum[kRememberedKernelSizes] = {5, 13, 25, 41, 61, 85};
  // The minimum of the current opening (what OK hands back).
  int minimum = 0;
};
extern InvalidDataTreatmentRecord IDT;

enum InvalidDataTreatmentItem : int {
  TreatmentMode = 1,
  TreatmentMinimum,
  TreatmentReplacement,
};

extern const char* const InvalidDataTreatmentNames[2];

// The start minimum for n kernel elements: the remembered one of a square
// kernel of 3x3 to 13x13, else n/2 + 1.
int StartMinimum(const InvalidDataTreatmentRecord& record, int n);

// The table for n kernel elements; the minimum field only when asked for.
dialogkit::DialogTable InvalidDataTreatmentTable(InvalidDataTreatmentRecord& record, int n,
                                                 bool askMinimum);

// 1 for OK: with a treatment pointer, the treatment, the replacement flag
// and the minimum go to the pointers given. 0 for Cancel.
int InvalidDataTreatmentDialog(wxWindow* parent, int n, int* allowReplacement, int* treatment,
                               int* minimumValid);

// The answer of the dialog as a filter of 2D data takes it: the flexible
// form or the rigorous one, whether an invalid value stays invalid (no
// replacement allowed) and the minimum number of valid neighbours.
struct InvalidTreatment {
  bool flexible = false;
  bool keepInvalid = false;
  int minimum = 0;
};
// Asks for the treatment of a kernel of n elements; false on Cancel.
bool AskInvalidTreatment(wxWindow* parent, int n, InvalidTreatment* treatment);

// --- Median, selective and enhancement filters ----------------------------------------------

extern const char* const FilterSizeNames[6];

struct FilterOptionsRecord {
  int sizeIndex = 0;
  int size = 3;
  double limit = 1.0;
  int repeat = 1;
  int relative = 1;
  int strict = 1;
};
extern FilterOptionsRecord FOD;

enum FilterOptionsItem : int {
  FilterSize = 1,
  FilterRepeat,
  FilterLimit,
  FilterRelative,
  FilterStrict,
};

// Which values a call asks for (the pointers it gives).
struct FilterOptionsAsked {
  bool repeat = false;
  bool limit = false;
  bool relative = false;
  bool strict = false;
};

dialogkit::DialogTable FilterOptionsTable(FilterOptionsRecord& record,
                                          const FilterOptionsAsked& asked);

// 1 for OK, after the size and each value asked for have been written; 0
// for Cancel. The title follows the pointers given.
int FilterOptionsDialog(wxWindow* parent, int* size, int* repeat = nullptr,
                        double* limit = nullptr, int* relative = nullptr, int* strict = nullptr);

struct AdaptiveMedianRecord {
  int sizeIndex = 0;
  int size = 3;
  int minimumValid = 3;
  int repeat = 1;
  double centreWidth = 2.0943951023931953;  // 2 pi / 3
  double beta = 1.0;
  double gamma = 0.7;
  double requiredDeviation = 0.0;
};
extern AdaptiveMedianRecord AMD;

enum AdaptiveMedianItem : int {
  AdaptiveSize = 1,
  AdaptiveRepeat,
  AdaptiveCentreWidth,
  AdaptiveBeta,
  AdaptiveGamma,
  AdaptiveMinimumValid,
  AdaptiveDeviation,
};

dialogkit::DialogTable AdaptiveMedianTable(AdaptiveMedianRecord& record, bool askRepeat);

int AdaptiveMedianFilterDialog(wxWindow* parent, int* size, int* repeat, double* centreWidth,
                               double* beta, double* gamma, int* minimumValid,
                               double* requiredDeviation);

// --- Filter sizes and valid neighbours ------------------------------------------------------

// The odd filter sizes "3" .. "31" of a choice: entry i stands for 2 i + 3.
std::vector<std::string> OddFilterSizeNames();
// A choice among odd sizes, entry i standing for the size 2 i + 3: it keeps
// the entry and the size it stands for.
dialogkit::Item OddSizeChoice(int id, const char* label, int* index, int* size,
                              std::vector<std::string> names = OddFilterSizeNames());
// The checks of a minimum number of valid neighbours for a filter of the
// sizes chosen in two such choices: at least 1, at most the number of filter
// elements.
std::vector<dialogkit::Check> ValidNeighbourChecks(int minimumId, int widthId, int heightId);

// --- Trigonometric filter ---------------------------------------------------------------------

// A neighbourhood filter as its dialogs keep it: how often it runs, its odd
// width and height 3 .. 31 with the choice entries i that stand for 2 i + 3,
// and the fewest valid neighbours a result needs.
struct NeighbourhoodFilterRecord {
  int iterations = 1;
  int width = 3;
  int height = 3;
  int widthIndex = 0;
  int heightIndex = 0;
  int minimum = 5;
};

// The neighbourhood filters of the trigonometric filter.
enum TrigonometricSelection : int {
  TrigonometricMean = 0,
  TrigonometricMedian = 1,
  TrigonometricUserKernel = 2,
};

struct TrigonometricFilterRecord : NeighbourhoodFilterRecord {
  int selection = TrigonometricMean;
  int alwaysAllow = 0;
  int lastIterationOnly = 1;
  int treatment = 1;
};
extern TrigonometricFilterRecord TFD;

enum TrigonometricFilterItem : int {
  TrigSelection = 1,
  TrigWidth,
  TrigHeight,
  TrigIterations,
  TrigTreatment,
  TrigMinimum,
  TrigAlwaysAllow,
  TrigLastIterationOnly,
};

extern const char* const TrigonometricFilterSelectionNames[3];

dialogkit::DialogTable TrigonometricFilterTable(TrigonometricFilterRecord& record,
                                                bool askIterations, bool askMinimum);

// 1 for OK: the selection; with the mean or the median also the size, the
// iterations, the treatment, the minimum and both replacement flags. 0 for
// Cancel.
int TrigonometricFilterDialog(wxWindow* parent, int* selection, int* width, int* height,
                              int* iterations, int* treatment, int* minimumValid,
                              int* alwaysAllowReplacement, int* onlyLastIteration);
