// Gerchberg fringe extrapolation: the masked part of a fringe image is filled
// with fringes continued from the measured part. Each iteration limits the
// band of the field with a frequency mask and puts the measured values back;
// the band-limited values in the masked part converge toward fringes that
// agree with the measurement and contain only the frequencies of the mask.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/MaskCoverage.h"
#include "data/Numbers.h"
#include "data/Services.h"
#include "phase/Fft.h"
#include "phase/FftOperations.h"

namespace {

// "hh:mm:ss" of a number of seconds, rounded; the time is bounded before it
// becomes an integer.
void FormatDuration(char* text, std::size_t size, const char* label, double seconds) {
  if (!(seconds > 0.0)) seconds = 0.0;
  if (seconds > 3.6e9) seconds = 3.6e9;
  const long long s = std::llround(seconds);
  std::snprintf(text, size, "%s%02d:%02d:%02d", label, static_cast<int>(s / 3600),
                static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
}

// Reports iteration i of n into the open progress frame; true when the user
// aborted (the frame is then closed).
bool ReportIteration(ProgressFrame** progress, int i, int n, double elapsed) {
  const int percent = static_cast<int>(100LL * (i + 1) / n);
  const double remaining = i == 0 ? 359999.0 : (n - i) * elapsed / i;
  char iteration[64], elapsedLine[64], remainingLine[64];
  std::snprintf(iteration, sizeof iteration, "Working  at  Iteration Nr.:  %8d", i + 1);
  FormatDuration(elapsedLine, sizeof elapsedLine, "Elapsed  Calculation  Time:  ", elapsed);
  FormatDuration(remainingLine, sizeof remainingLine, "Remaining Calculation Time:  ", remaining);
  return ShowProgress(progress, "", 1, percent, 3, iteration, elapsedLine, remainingLine) != 0;
}

}  // namespace

ByteField ByteField::GerchbergFringeExtrapolation(const ByteArray& fringeMask,
                                                  const ByteArray& frequencyMask, int iterations,
                                                  ProgressFrame** progress) const {
  if (IsEmpty() || !fringeMask.IsOk() || !frequencyMask.IsOk() || iterations < 1)
    return ByteField();
  const int w = width;
  const int h = height;
  const int frequencyHeight = FrequencyDataHeight(w, h);
  if (frequencyHeight == 1 || frequencyHeight > kMaxFieldSide) return ByteField();
  if (IsFftErrorCode(
          CheckFrequencyMask(w, frequencyHeight, frequencyMask.Data(), frequencyMask.Length(), 1)))
    return ByteField();
  if (!MaskCoversField(fringeMask, w, h)) return ByteField();

  // The measured pixels are those whose fringe-mask bit is clear; without
  // any there is nothing to continue.
  ByteArray measuredBits = fringeMask.Copy();
  if (!measuredBits.Invert()) return ByteField();
  const long long measured = measuredBits.CountSetBits(0, 0, w - 1, h - 1, w, h);
  if (measured < 1) return ByteField();

  DoubleField field = ConvertTo2DData();
  if (!field.IsOk()) return ByteField();
  const double mean = field.GetSumUnmasked(fringeMask, 0, 0, w - 1, h - 1) / measured;
  field.AddConstant(-mean);
  field.SubstituteMaskedValues(fringeMask, 0.0);
  const DoubleField measuredValues = field.Copy();
  if (!measuredValues.IsOk()) return ByteField();

  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations; ++i) {
    if (progress && *progress) {
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      if (ReportIteration(progress, i, iterations, elapsed.count())) break;
    }
    const DoubleField spectrum = field.ForwardFft();
    if (!spectrum.IsOk()) break;
    DoubleField filtered = spectrum.FilteredBackFftTo2DData(frequencyMask, nullptr, nullptr);
    if (!filtered.IsOk()) break;
    field = std::move(filtered);
    // The result is the band-limited field itself: after the last filtering
    // the measured values are not put back.
    if (i < iterations - 1) field.InsertAreaMasked(measuredValues, 0, 0, 0, 0, w, h, fringeMask, 1);
  }
  if (progress && *progress) ShowProgress(progress, "", 2, 100, 0);
  return field.ConvertToImage(MinMarker, MaxMarker);
}
