// The reconstructions and the interpolation of tomographic input: the
// methods of TomoData that prepare the projections for the kernels and wrap
// their results.
#include <cmath>
#include <cstdio>

#include "data/MathConstants.h"
#include "data/TomoData.h"
#include "recon/Art.h"
#include "recon/Tomography.h"

namespace {
}  // namespace

TomoData TomoData::Interpolate(int newCount) const {
  TomoData result;
  const int n = GetUsedCount();
  const int length = GetMinimumLength();
  // An odd minimum length keeps a centre sample in every projection; anything shorter or even
  // gives an empty result.
  if (n < 1 || newCount < 1 || length < 1 || length % 2 == 0) return result;
  DoubleField measured = GetProjectionField(length, n);
  DoubleField interpolated(length, newCount, true);
  DoubleArray measuredAngles = AnglesInRadians(n);
  DoubleArray newAngles(newCount, false);
  if (!measured.IsOk() || !interpolated.IsOk() || !measuredAngles.IsOk() || !newAngles.IsOk())
    return result;
  // The new angles evenly divide a half turn; for newCount = 3 they are 0, pi/3 and 2 pi/3.
  for (int k = 0; k < newCount; ++k) newAngles.Data()[k] = k * kPi / newCount;
  // Each new projection is the linear blend of the two measured projections whose angles enclose
  // it. Outside the measured range the blend wraps across pi with the far projection reversed. The
  // call refuses, leaving the result empty, unless the measured angles ascend strictly and span
  // less than pi.
  if (!InterpolateProjections(n, newCount, length, measured.Rows(), interpolated.Rows(),
                              measuredAngles.Data(), newAngles.Data()))
    return result;

  return TomoDataFromRows(interpolated, newAngles.Data(), "interpolated",
                          "Interpolated Projections");
}

DoubleField TomoData::ConvolutionBackProjection(int size, double hanning, int lengthUnit,
                                                ProgressFrame** progress) const {
  const int n = GetUsedCount();
  const int length = GetMinimumLength();
  // The same limits as the kernel: an odd size no larger than the projections, hanning as the
  // kernel's window weight in 0.5..1, and lengthUnit as its width parameter, below size.
  const bool accepted = length % 2 == 1 && n > 0 && size % 2 == 1 && size >= 1 &&
                        size <= length && hanning >= 0.5 && hanning <= 1.0 && lengthUnit > 0 &&
                        lengthUnit < size;
  if (!accepted) return DoubleField();
  const DoubleField projections = GetProjectionField(length, n);
  if (!projections.IsOk()) return DoubleField();
  // Null when the kernel refuses or the progress frame aborts; the rows are size x size.
  double** rows = ::ConvolutionBackProjection(projections.Rows(), size, length, n, hanning,
                                              lengthUnit, progress);
  DoubleField result(rows, size, size);
  if (result.IsOk()) result.SetKind(Kind2DTomoReconstruction);
  return result;
}

DoubleField TomoData::AlgebraicReconstruction(int size, const ArtParameters& parameters,
                                              int* maxIterations, double* minCorrection,
                                              double* minIterationError,
                                              const DoubleField& startField,
                                              ProgressFrame** progress) const {
  const int n = GetUsedCount();
  const int length = GetMinimumLength();
  const ArtParameters& a = parameters;
  const bool smoothingOk = a.smoothingSize == 0 || (a.smoothingSize % 2 == 1 && a.smoothingSize >= 3);
  // Smoothing is either off (size 0) or an odd window of at least 3 that fits inside the field
  // with a border. Relaxation must lie in (0, 1] and weighting in [0, 1], and each stopping limit
  // needs a pointer.
  const bool accepted =
      length % 2 == 1 && n > 0 && size % 2 == 1 && size >= 1 && size <= length &&
      a.relaxation > 0 && a.relaxation <= 1 && a.relaxationFixedUpTo >= 0 && maxIterations &&
      *maxIterations >= 1 && minCorrection && *minCorrection >= 0 && minIterationError &&
      *minIterationError >= 0 && smoothingOk && a.smoothingSize <= size - 2 &&
      a.smoothingPercent >= 0 && a.smoothingPercent <= 100 && a.weighting >= 0 &&
      a.weighting <= 1;
  if (!accepted) return DoubleField();
  // The start field is the first estimate. When it cannot be copied, a fresh size x size field
  // takes its place. A start field of any other size is refused.
  DoubleField field = startField.Copy();
  if (!field.IsOk()) field = DoubleField(size, size, true);
  if (!field.IsOk() || field.Width() != size || field.Height() != size) return DoubleField();
  const DoubleField projections = GetProjectionField(length, n);
  const DoubleArray angles = AnglesInRadians(n);
  if (!projections.IsOk() || !angles.IsOk()) return DoubleField();
  if (!ArtReconstruction(field.Rows(), projections.Rows(), size, length, n, angles.Data(),
                         parameters, maxIterations, minCorrection, minIterationError, progress))
    return DoubleField();
  field.SetKind(Kind2DTomoReconstruction);
  return field;
}
