/*
 * Holds the helpers that BatchLines.h declares. They find the smallest first or second size over
 * the pool's used entries, run the line dialog over one entry's picture with a preview that
 * redraws the lines on it, and read a loaded image or 2D data along one line.
 */
#include "filepool/BatchLines.h"

#include <algorithm>
#include <climits>

int SmallestEntrySize(const PoolEntries& entries, bool second) {
  // Starting at INT_MAX lets an empty pool keep that value and answer 0; widths 640 and 512 answer
  // 512.
  int smallest = INT_MAX;
  const int n = entries.GetUsedCount();
  for (int i = 0; i < n; ++i)
    smallest = std::min(smallest, second ? entries[i].size2 : entries[i].size1);
  return smallest == INT_MAX ? 0 : smallest;
}

bool AskLinesOnReference(BatchRun& run, LineSelection* lines, int* reference) {
  // The first marked entry, else the first.
  *reference = std::max(run.Host().FirstMarkedEntry(), 0);
  const std::unique_ptr<LinePicture> picture = run.Host().OpenLinePicture(*reference);
  if (!picture) return false;
  const LinesPreview preview = [&picture](const LineSelection& s) { picture->ShowLines(s); };
  // Success needs a nonzero dialog answer and at least one line centre.
  return SelectLinesDialog(run.Parent(), preview, SmallestEntrySize(run.Entries(), false),
                           SmallestEntrySize(run.Entries(), true), lines, true) != 0 &&
         !lines->centres.empty();
}

DoubleArray ValuesAlongLine(const BatchData& loaded, const point& centre, int dx, int dy) {
  // The ends mirror each other about the centre: centre (10, 20) with dx 3, dy -1 gives (13, 19)
  // to (7, 21).
  const int x1 = centre.x + dx, y1 = centre.y + dy, x2 = centre.x - dx, y2 = centre.y - dy;
  if (const auto* image = std::get_if<ByteField>(&loaded))
    return image->IsEmpty() ? DoubleArray() : image->GetLineData(x1, y1, x2, y2);
  if (const auto* field = std::get_if<DoubleField>(&loaded))
    return field->IsEmpty() ? DoubleArray() : field->GetLineData(x1, y1, x2, y2);
  return DoubleArray();
}
