// The profile operations of 1D data that run the reconstruction subsystem's
// profile kernels: reversal, one-sided and averaged symmetric profiles, the
// centre of gravity, tilt removal and resampling. Each checks its arguments
// and wraps the kernel's new values in an array of this one's kind and format.
#include "data/DoubleArray.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "recon/ProfileKernels.h"

namespace {

// The kernel's values (null: refused or short memory) as an array with the
// kind and format of source.
DoubleArray WrapKernelResult(const DoubleArray& source, double* values, long long length) {
  if (!values || length < 1 || length > kMaxArrayLength) {
    FreeVector(values);
    return DoubleArray();
  }
  DoubleArray out(values, static_cast<int>(length));
  if (!out.IsOk()) return out;
  out.SetKind(source.Kind());
  out.SetFormat(source.Format().Get());
  return out;
}

}  // namespace

double DoubleArray::CentreOfGravity(int first, int last) const {
  if (IsEmpty() || first < 0 || last <= first || last >= length) return MinMarker;
  return ::CentreOfGravity(data, first, last);
}

bool DoubleArray::Mirror() {
  if (IsEmpty()) return false;
  ReverseArray(data, length);
  return true;
}

DoubleArray DoubleArray::ResampleSpline(int newLength) const {
  if (IsEmpty() || newLength < 1) return DoubleArray();
  return WrapKernelResult(*this, RescaleProfile(data, length, newLength), newLength);
}

DoubleArray DoubleArray::Rescale(int newLength, bool keepInvalid) const {
  if (IsEmpty() || newLength < 1) return DoubleArray();
  return WrapKernelResult(*this, SplineThroughValidPoints(data, length, newLength, keepInvalid),
                          newLength);
}

DoubleArray DoubleArray::RemoveLinearTilt(int first, int last) const {
  if (IsEmpty() || first < 0 || last <= first || last >= length) return DoubleArray();
  return WrapKernelResult(*this, ::RemoveLinearTilt(data, first, last),
                          static_cast<long long>(last) - first + 1);
}

DoubleArray DoubleArray::RemoveFittedLinearTilt(int first, int last, double* a, double* sigmaA,
                                                double* b, double* sigmaB) const {
  if (IsEmpty() || first < 0 || last <= first || last > length) return DoubleArray();
  return WrapKernelResult(
      *this, ::RemoveFittedLinearTilt(data, length, first, last, a, b, sigmaA, sigmaB), length);
}

DoubleArray DoubleArray::LeftSideOnly(int first, int centre) const {
  if (IsEmpty() || first < 0 || centre <= first || centre >= length) return DoubleArray();
  return WrapKernelResult(*this, MirrorLeftSide(data, first, centre), 2LL * (centre - first) + 1);
}

DoubleArray DoubleArray::RightSideOnly(int centre, int last) const {
  if (IsEmpty() || centre < 0 || last <= centre || last >= length) return DoubleArray();
  return WrapKernelResult(*this, MirrorRightSide(data, centre, last), 2LL * (last - centre) + 1);
}

DoubleArray DoubleArray::AverageLeftAndRight(int first, int centre, int last) const {
  if (IsEmpty() || first < 0 || centre <= first || last <= centre || last >= length)
    return DoubleArray();
  return WrapKernelResult(*this, ::AverageLeftAndRight(data, first, centre, last),
                          2LL * (centre - first) + 1);
}
