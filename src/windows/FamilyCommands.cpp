#include "windows/FamilyCommands.h"

#include "data/Numbers.h"

bool IsValuesKind(WindowKind kind) {
  return kind == WindowKind::Image || IsNonFrequencyData2DKind(kind);
}

const Palette& PredefinedPalette(int number) { return *PredefinedPalettes()[number]; }

ByteField DisplayOverOwnRange(const DoubleField& data) {
  return data.ToDisplayImage(NegativeInfinity, PositiveInfinity);
}
