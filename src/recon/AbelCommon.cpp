/*
 * Shared pieces of the Abel inversions: the input checks, the symmetric output arrays built by
 * NewAbelOutput and handed out by AbelOutputs::Deliver, and progress wrappers that do nothing
 * without a window.
 */
#include "recon/AbelCommon.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "data/Services.h"

bool IsZeroByUpperBits(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  // Only the exponent and the upper 20 mantissa bits are tested; the low 32 mantissa bits are
  // ignored.
  return ((bits >> 32) & 0x7FFFFFFFu) == 0;
}

int CheckAbelProfile(const double* data, int length, int first, int centre) {
  // The mirror of first is 2 centre - first, formed in long long so that large indices cannot
  // overflow.
  if (!data || first < 0 || centre < first || 2LL * centre - first >= length)
    return AbelProfileOutsideData;
  for (int i = first; i < centre; ++i) {
    const double a = data[i];
    const double b = data[2 * centre - i];
    // Two comparisons instead of != so that a NaN on either side passes.
    if (a < b || a > b) return AbelProfileNotSymmetric;
  }
  if (!IsZeroByUpperBits(data[first])) return AbelProfileEdgeNotZero;
  // E.g. first 0 with centre 19 gives 39 samples and is refused; centre 20 gives 41.
  if (2LL * (centre - first) + 1 < 41) return AbelProfileTooFewSamples;
  return AbelProfileAccepted;
}

bool IsAbelProfileRange(const DoubleArray& profile, int first, int centre) {
  return profile.IsOk() && profile.Kind() == Kind1DAbelIntegral && first >= 0 && first <= centre &&
         centre < profile.Length();
}

DoubleArray NewAbelOutput(const DoubleArray& profile, long long size, DataKind1D kind) {
  // The size is checked in long long before it is narrowed to int.
  if (size < 1 || size > kMaxArrayLength) return DoubleArray();
  DoubleArray out(static_cast<int>(size), true);
  if (!out.IsOk()) return out;
  out.SetKind(kind);
  out.SetFormat(profile.Format().Get());
  return out;
}

AbelOutputs::AbelOutputs(const DoubleArray& profile, int first, int centre) {
  const long long size = 2LL * (static_cast<long long>(centre) - first) + 1;
  reconstruction = NewAbelOutput(profile, size, Kind1DAbelReconstruction);
  integral = NewAbelOutput(profile, size, Kind1DAbelIntegral);
  deviation = NewAbelOutput(profile, size, Kind1DAbelIntegral);
}

DoubleArray AbelOutputs::Deliver(DoubleArray& integralOut, DoubleArray& deviationOut) {
  integralOut = std::move(integral);
  deviationOut = std::move(deviation);
  return std::move(reconstruction);
}

bool AbelProgressAborted(ProgressFrame** progress, int percent) {
  if (!progress || !*progress) return false;
  return ShowProgress(progress, "", 1, percent, 0) != 0;
}

void FinishAbelProgress(ProgressFrame** progress) {
  if (progress && *progress) ShowProgress(progress, "", 2, 100, 0);
}

DoubleArray RefuseAbelInversion(ProgressFrame** progress) {
  FinishAbelProgress(progress);
  return DoubleArray();
}
