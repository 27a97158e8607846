#include "windows/Reconstructions.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "data/Services.h"
#include "documents/DocumentFrame.h"
#include "recon/Art.h"

FrameDisabled::FrameDisabled(DocumentFrame& frame) : frame_(frame) { frame_.SetEnabled(false); }

FrameDisabled::~FrameDisabled() { frame_.SetEnabled(true); }

ComputationProgress::ComputationProgress(const char* title, int lines, int length) {
  // The window takes its width from the longest of its first lines.
  const std::string blanks(static_cast<size_t>(std::max(length, 1)), ' ');
  const char* b = blanks.c_str();
  switch (lines) {
    case 0:
      ShowProgress(&frame_, title, 1, 0, 0);
      break;
    case 1:
      ShowProgress(&frame_, title, 1, 0, 1, b);
      break;
    case 2:
      ShowProgress(&frame_, title, 1, 0, 2, b, b);
      break;
    case 3:
      ShowProgress(&frame_, title, 1, 0, 3, b, b, b);
      break;
    default:
      ShowProgress(&frame_, title, 1, 0, 6, b, b, b, b, b, b);
      break;
  }
}

ComputationProgress::~ComputationProgress() {
  if (frame_) ShowProgress(&frame_, "", 2, 100, 0);
}

DoubleField RunConvolution(const TomoData& projections, const ConvolutionChoice& choice,
                           const char* title) {
  ComputationProgress progress(title, 3);
  return Reconstruct(projections, choice, progress.Address());
}

namespace {

// The longest line the reconstruction writes with its counts anywhere in
// the int range (iterations and projections), durations of up to 10^8
// hours, and numbers of either sign with three-digit exponents: the window
// is opened that wide, so that it never grows or cuts a figure while the
// run goes on.
int LongestArtProgressLine() {
  char lines[6][kProgressLineSize] = {};
  int percent = 0;
  constexpr int kCount = std::numeric_limits<int>::max();
  constexpr double kLongestDuration = 1e8 * 3600.0 - 1.0;
  constexpr double kWidestNumber = -std::numeric_limits<double>::max();
  FormatArtProgress(kCount - 1, kCount - 1, kCount, kCount, kLongestDuration, 0.0, kWidestNumber,
                    kWidestNumber, &percent, lines);
  std::size_t longest = 0;
  for (const char* line : lines) longest = std::max(longest, std::strlen(line));
  return static_cast<int>(longest);
}

}  // namespace

DoubleField RunArt(const TomoData& projections, const ArtChoice& choice, const char* title) {
  ComputationProgress progress(title, 6, LongestArtProgressLine());
  return Reconstruct(projections, choice, progress.Address());
}
