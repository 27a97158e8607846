/*
 * Asks for up to three integer coordinates, left, centre and right, showing only those the caller
 * gives a pointer for. The table binds each shown field to a CoordinatesCall built for this call,
 * and one custom check makes the shown values rise strictly within 0 and the maximum; only after
 * OK are they handed back.
 */
#include "forms/CoordinatesDialog.h"

#include "forms/FormSeam.h"

using namespace dialogkit;

namespace {

struct CoordinateField {
  int id;
  const char* label;  // padded to one length, so that the entries line up
  const char* name;   // in the refusal
};
// Indexed by k in the same order as call.shown, call.values and the given pointers.
constexpr CoordinateField kFields[3] = {
    {LeftCoordinateItem, "Left Coordinate  ", "Left Coordinate"},
    {CentreCoordinateItem, "Center Coordinate", "Center Coordinate"},
    {RightCoordinateItem, "Right Coordinate ", "Right Coordinate"},
};
constexpr int kRowWidth = 300;

}  // namespace

DialogTable CoordinatesTable(CoordinatesCall& call) {
  DialogTable table;
  table.title = call.title;
  table.errorCaption = "Invalid Value";
  for (int k = 0; k < 3; ++k)
    if (call.shown[k])
      table.items.push_back(
          TextItem(kFields[k].id, kFields[k].label).Int(&call.values[k]).TotalWidth(kRowWidth));
  table.okRowGap = 5;
  table.checks = {Custom([&call](Form& form, const Values& values) {
    // Each shown field lies above the one shown before it.
    int lower = 0;
    for (int k = 0; k < 3; ++k) {
      if (!call.shown[k]) continue;
      const int value = values.Int(kFields[k].id);
      if (value < lower || value > call.maximum)
        return form.Refuse(std::string(kFields[k].name) + " must be >= " + std::to_string(lower) +
                               " and <= " + std::to_string(call.maximum),
                           nullptr, kFields[k].id);
      lower = value + 1;
    }
    return true;
  })};
  return table;
}

int ThreeCoordinatesDialog(wxWindow* parent, int* left, int* centre, int* right, int maximum,
                           const char* title) {
  // A null pointer hides its field, and that field is neither checked nor written.
  int* const given[3] = {left, centre, right};
  CoordinatesCall call;
  call.maximum = maximum;
  call.title = title ? title : "";
  for (int k = 0; k < 3; ++k) {
    call.shown[k] = given[k] != nullptr;
    if (given[k]) call.values[k] = *given[k];
  }
  if (!ShowDialog(parent, CoordinatesTable(call))) return 0;
  for (int k = 0; k < 3; ++k) Hand(given[k], call.values[k]);
  return 1;
}
