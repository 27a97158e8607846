/*
 * Helpers shared by the data-window command families: the kind test, the operation-area question,
 * the built-in palettes and a display picture over the data's own range.
 */
#include "windows/FamilyCommands.h"

#include "data/Numbers.h"
#include "windows/DataBitmapWindow.h"

bool IsValuesKind(WindowKind kind) {
  return kind == WindowKind::Image || IsNonFrequencyData2DKind(kind);
}

bool AskOperationArea(DataBitmapWindow& window, AreaCorners* area) {
  return window.GetOperationArea(&area->x1, &area->y1, &area->x2, &area->y2);
}

// The number indexes the built-in palette list directly, so it must be a valid index.
const Palette& PredefinedPalette(int number) { return *PredefinedPalettes()[number]; }

ByteField DisplayOverOwnRange(const DoubleField& data) {
  return data.ToDisplayImage(NegativeInfinity, PositiveInfinity);
}
