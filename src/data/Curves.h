// Curves through a few support nodes: a line marked in an image by at most
// ten nodes is laid through by a parametric not-a-knot cubic spline on the
// chord length and sampled into at most 2000 integer pixels about one pixel
// step apart; the samples answer which column the line crosses a row at.
#pragma once

// Limits of the records.
constexpr int kMaxCurveNodes = 10;
constexpr int kMinCurveNodes = 4;  // the not-a-knot spline needs four
constexpr int kMaxCurveSamples = 2000;
// The spline works in single precision, which holds every integer up to 2^24
// exactly; nodes farther out than this are refused.
constexpr int kMaxCurveCoordinate = 1 << 24;

// One marked line.
struct CurvePoints {
  double wavelength = 0.0;  // the line's wavelength in nm (not used by the sampler)
  int nodes = 0;            // number of support nodes used
  int x[kMaxCurveNodes] = {};
  int y[kMaxCurveNodes] = {};
};

// The sampled line; only the first `count` samples are meaningful.
struct SplinePoints {
  int count = 0;
  int x[kMaxCurveSamples];
  int y[kMaxCurveSamples];
};

// Samples the curve through the line's nodes into out: the chord-length
// parameter in single precision, m = the number of pixel steps along the
// node polygon (sum of max(|dx|, |dy|) over the chords, at most 1999)
// samples of each coordinate, and the last node appended as sample m.
// A node that repeats the one before it is passed over (it adds no chord).
// False, with out->count 0, for fewer than 4 distinct nodes, more than 10,
// a coordinate beyond kMaxCurveCoordinate, fewer than 4 pixel steps or a
// null out.
bool SampleCurve(const CurvePoints& line, SplinePoints* out);

// One coordinate of the curve: the not-a-knot cubic spline through
// (t[i], values[i]), i = 0..n-1, computed in single precision, sampled at m
// evenly spaced parameters from 0 to t[n-1] and truncated towards zero into
// out[0..m-1]. False, with nothing written, unless 4 <= n < 2000, m >= 4,
// t[0] == 0 and t strictly increases, and unless every sample is a finite
// value in the int range (or memory is short).
bool SplineInterpolate(const int* values, const float* t, int n, int m, int* out);
// The same samples before truncation.
bool SplineInterpolateValues(const int* values, const float* t, int n, int m, double* out);

// The column of the first sample (lowest index) on row y, *tolerance set to
// 0; otherwise of the first sample on the nearest row at most *tolerance rows
// away, *tolerance set to that distance. -1 when none is found (or y < 0):
// *tolerance becomes the smallest int (left unchanged for y < 0). A null
// tolerance counts as 0 and receives nothing.
int FindCurveX(const SplinePoints& samples, int y, int* tolerance);
