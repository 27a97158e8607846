// The projections of a square 2D field as tomographic input.
#include <algorithm>

#include "data/DoubleField.h"
#include "data/MathConstants.h"
#include "data/TomoData.h"
#include "recon/Tomography.h"

// Returns an empty TomoData unless the field is square, of a projectable kind, and nSamples is odd
// and at most the width. An odd count gives each projection a centre sample, and ForwardProjection
// refuses an even one.
TomoData DoubleField::CalculateProjectionData(int nAngles, int nSamples,
                                              const DoubleArray& angles,
                                              ProgressFrame** progress) const {
  TomoData result;
  const bool projectable =
      kind == Kind2DPhase || kind == Kind2DTomoReconstruction || kind == Kind2DGeneral;
  if (IsEmpty() || !projectable || nAngles < 1 || nSamples < 1 || nSamples % 2 == 0 ||
      nSamples > width || width != height)
    return result;

  DoubleArray radians;
  // With too few given angles, nAngles evenly spaced angles over a half turn are used; for nAngles
  // = 4 they are 0, pi/4, pi/2 and 3 pi/4. Otherwise the first nAngles given angles are copied.
  if (angles.Length() < nAngles) {
    radians = DoubleArray(nAngles, false);
    if (!radians.IsOk()) return result;
    for (int i = 0; i < nAngles; ++i) radians.Data()[i] = i * kPi / nAngles;
  } else {
    radians = DoubleArray(nAngles, false);
    if (!radians.IsOk()) return result;
    std::copy_n(angles.Data(), nAngles, radians.Data());
  }

  // One row of nSamples ray sums per angle, row k at radians[k]; null when ForwardProjection
  // refuses or its progress frame aborts.
  double** matrix = ForwardProjection(rows, width, nSamples, nAngles, radians.Data(), progress);
  const DoubleField projections(matrix, nSamples, nAngles);
  if (!projections.IsOk()) return result;

  return TomoDataFromRows(projections, radians.Data(), "projection", "Reconstructed Projections");
}
