// Numerical kernels of the 1D profile operations: reversal, symmetric
// profiles from one or both sides of a centre, the centre of gravity, tilt
// removal, and resampling by piecewise cubics or by a natural spline through
// the valid values.
//
// Indices are 0-based and ranges inclusive. Every kernel checks its
// arguments first; a kernel that makes a new array returns it from
// AllocVector (the caller owns it and may hand it to a DoubleArray), or null
// when an argument is refused or memory runs out.
#pragma once

// v[i] and v[n - 1 - i] exchanged for every i < n / 2; nothing for n < 2.
void ReverseArray(double* v, int n);

// 2 m + 1 values, m = centre - first: value j and value 2 m - j are both
// v[first + j], the middle is v[centre]. Needs 0 <= first <= centre.
double* MirrorLeftSide(const double* v, int first, int centre);
// 2 m + 1 values, m = last - centre: value m - j and value m + j are both
// v[centre + j]. Needs 0 <= centre <= last.
double* MirrorRightSide(const double* v, int centre, int last);
// 2 m + 1 values, m = centre - first: the middle is v[centre]; the pair at
// i and its mirror j = 2 centre - i holds (v[i] + v[j]) / 2 when j <= last,
// else v[i]. Needs 0 <= first <= centre <= last.
double* AverageLeftAndRight(const double* v, int first, int centre, int last);

// sum i |v[i]| / sum |v[i]| over first..last, counting only the i whose
// |v[i]| is valid; not a number when none is (or the range is refused).
double CentreOfGravity(const double* v, int first, int last);

// last - first + 1 values: v[i] less the straight line through v[first] and
// v[last], so both ends become 0. Needs 0 <= first < last.
double* RemoveLinearTilt(const double* v, int first, int last);

// n values: v[i] - a - b i for i = 1..n - 2, and 0 at both ends, where
// y = a + b x is the unweighted least-squares line through the valid values
// at the indices 0..first - 1 and last..n - 1 (outside first..last - 1).
// a, b and their standard errors go through the pointers (any may be null).
// Null, with nothing written, for 0 <= first < last <= n violated or when
// fewer than two valid values lie outside the range (no line is fixed).
double* RemoveFittedLinearTilt(const double* v, int n, int first, int last, double* a, double* b,
                               double* sigmaA, double* sigmaB);

// The power coefficients c0 + c1 t + c2 t^2 + c3 t^3 (t the absolute
// abscissa) of a cubic per interval [x[k], x[k + 1]], x ascending: the cubic
// through the points k - 1 .. k + 2 for k = 1..n - 3; unless interiorOnly,
// for k = 0 the cubic through points 0, 1, 2 with slope 0 at x[0] and for
// k = n - 2 the one through n - 3, n - 2, n - 1 with slope 0 at x[n - 1].
// Nothing is computed for n < 4 (false).
bool PiecewiseCubicCoefficients(int n, const double* x, const double* y, double* c0, double* c1,
                                double* c2, double* c3, bool interiorOnly);

// newN values: the piecewise cubic through (i, v[i]) sampled at
// j (n - 1) / (newN - 1), j = 0..newN - 2, each with the cubic of its
// interval; the last value is v[n - 1]. Invalid values are not treated
// specially. Null for n < 4 (no cubic is defined) or newN < 1.
double* RescaleProfile(const double* v, int n, int newN);

// newN values: the natural cubic spline through (i, v[i]) of the valid
// values, sampled at j (n - 1) / (newN - 1) (at 0 for newN = 1). With
// markInvalid, the outputs that stand for invalid inputs become
// InvalidValuePositive: for newN >= n every output whose nearest input index
// is invalid, otherwise the output nearest to each invalid input. Null for
// fewer than two valid values or newN < 1.
double* SplineThroughValidPoints(const double* v, int n, int newN, bool markInvalid);
