/*
 * Builds the In-FilePool Subtraction table over the remembered record and shows it; on OK the
 * accepted group size and argument position go to the caller's pointers. The group-size field is
 * shown only when the caller passes a group-size pointer, and the argument position is reset to
 * the leading file before each opening.
 */
#include "forms/InFilePoolSubtractionDialog.h"

#include "forms/FormSeam.h"

using namespace dialogkit;

InFilePoolSubtractionRecord InFilePoolSubtractionEntries;

namespace {

constexpr int kWidth = 230;

}  // namespace

DialogTable InFilePoolSubtractionTable(InFilePoolSubtractionRecord& r, bool withGroupSize) {
  DialogTable t;
  t.title = "In-FilePool Subtraction";
  t.errorCaption = "Error in Filepool Subtract";
  if (withGroupSize)
    t.items.push_back(
        TextItem(SubtractionGroupSize, "Subtraction Group Size (i)").Int(&r.groupSize).TotalWidth(kWidth));
  t.items.push_back(RadioItem(SubtractionArgument, "Argument Position",
                              {"Argument is Leading File in Group", "Argument is Last File in Group"})
                        .Keeps(&r.argumentPosition)
                        .Width(kWidth));
  // The position is chosen anew at every opening.
  t.beforeOpen = [&r] { r.argumentPosition = 0; };
  t.okRowGap = 7;
  t.checks.push_back(IntAtLeast(SubtractionGroupSize, 2, "Increment must be > 1."));
  return t;
}

int InFilePoolSubtractionDialog(wxWindow* parent, int* groupSize, bool* lastIsArgument) {
  InFilePoolSubtractionRecord& r = InFilePoolSubtractionEntries;
  if (!ShowDialog(parent, InFilePoolSubtractionTable(r, groupSize != nullptr))) return 0;
  Hand(groupSize, r.groupSize);
  // The radio position becomes a flag: position 1 ("Argument is Last File in Group") gives true,
  // position 0 gives false.
  Hand(lastIsArgument, r.argumentPosition != 0);
  return 1;
}
