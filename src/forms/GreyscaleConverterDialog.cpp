#include "forms/GreyscaleConverterDialog.h"

#include <cstdio>

#include "forms/FormSeam.h"

using namespace dialogkit;

GreyscaleConverterRecord GCD;

const char* const GreyscaleConverterNames[5] = {"Standard", "Red", "Green", "Blue", "Customize"};

namespace {

constexpr int kWeightItems[3] = {GreyscaleRed, GreyscaleGreen, GreyscaleBlue};

// What the fields show for each converter: the texts, which field stays
// enabled (-1: all three) and whether they can be edited.
struct ConverterRow {
  const char* texts[3];
  int enabledField;
  bool editable;
};
const ConverterRow kConverterRows[5] = {
    {{" 77", "151", " 28"}, -1, false},
    {{"256", "  0", "  0"}, 0, false},
    {{"  0", "256", "  0"}, 1, false},
    {{"  0", "  0", "256"}, 2, false},
    // Customize starts from the Standard weights.
    {{" 77", "151", " 28"}, -1, true},
};

// A weight as the fields show it: right-aligned to three places. A negative
// weight keeps its sign, so that OK reads back the same number.
std::string WeightText(int weight) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", weight);
  return text;
}

void ShowConverter(Form& f, int converter) {
  const ConverterRow& row = kConverterRows[converter];
  for (int i = 0; i < 3; ++i) {
    ItemState& field = f.State(kWeightItems[i]);
    field.text = row.texts[i];
    field.editable = row.editable;
    field.enabled = row.enabledField < 0 || row.enabledField == i;
  }
}

}  // namespace

DialogTable GreyscaleConverterTable(GreyscaleConverterRecord& r) {
  DialogTable t;
  t.title = "Greyscale Converter";
  t.items.push_back(RadioItem(GreyscaleConverters, "Converters",
                              {GreyscaleConverterNames, GreyscaleConverterNames + 5})
                        .Keeps(&r.converter)
                        .RememberOnClick());
  // The labels are kept exactly, blanks included, so the fields line up.
  const char* labels[3] = {"Red  ", "Green", "Blue "};
  for (int i = 0; i < 3; ++i) {
    Item field = TextItem(kWeightItems[i], labels[i]).ReadsInt().ReadWhenDisabled().Width(100);
    if (i == 0)
      field.Column().Gap(0);
    else
      field.Gap(5);
    t.items.push_back(field.LabelColumn(5));
  }
  t.okRowGap = 10;
  t.onOpen = [&r](Form& f) {
    if (r.converter == ConverterCustomize) {
      const int weights[3] = {r.red, r.green, r.blue};
      for (int i = 0; i < 3; ++i) f.State(kWeightItems[i]).text = WeightText(weights[i]);
      return;
    }
    ShowConverter(f, f.State(GreyscaleConverters).selection);
  };
  t.onClick[GreyscaleConverters] = [](Form& f) {
    ShowConverter(f, f.State(GreyscaleConverters).selection);
  };
  t.onAccept = [&r](Form&, const Values& v) {
    r.red = v.Int(GreyscaleRed);
    r.green = v.Int(GreyscaleGreen);
    r.blue = v.Int(GreyscaleBlue);
  };
  return t;
}

int GreyscaleConverterDialog(wxWindow* parent, int* red, int* green, int* blue) {
  if (!ShowDialog(parent, GreyscaleConverterTable(GCD))) return 0;
  Hand(red, GCD.red);
  Hand(green, GCD.green);
  Hand(blue, GCD.blue);
  return 1;
}
