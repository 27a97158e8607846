// Parallel-beam tomography on raw row-pointer matrices: reconstruction by
// convolution back-projection, forward projection by exact ray integrals,
// and the resampling of projections onto new angles.
//
// Geometry. A projection has S samples (S odd); m = (S - 1) / 2 is the
// central sample, and sample t lies at the detector position s = t - m, in
// units of one field element. A field is N x N, row i, column j, with
// c = (N - 1) / 2 its centre; x = j - c runs to the right and y = c - i
// upwards (row 0 is the top row). The projection at angle theta (radians)
// integrates along the lines x cos(theta) + y sin(theta) = s, so theta = 0
// integrates down the columns and sample t is the sum of column c + s.
#pragma once

class ProgressFrame;

// --- Convolution back-projection -----------------------------------------------

// The reconstruction kernel h[0..2m]: the ramp |nu| cut off at 1/(2a)
// cycles per sample under the window alpha + (1 - alpha) cos(2 pi a nu),
// transformed in closed form. alpha = 1 is the plain ramp (with a = 1 the
// Ram-Lak values h[0] = 1/4, h[odd n] = -1/(pi n)^2, h[even n] = 0), 0.54
// the Hamming and 0.5 the Hann window; a larger length unit a lowers the
// cut-off.
void MakeConvolutionKernel(double* h, double alpha, int a, int m);

// q[i] = sum over j = 0..2m of p[j] h[|i - j|], i = 0..2m, summed in the
// order of j; the projection is not extended beyond its ends. q and p must
// not overlap.
void ConvolveProjection(const double* p, const double* h, int m, double* q);

// Adds the convolved projection q, taken at the angle k pi / K, into the
// N x N field: the element at (x, y) with s = x cos(theta) + y sin(theta)
// receives ((1 - f) q[m + l] + f q[m + l + 1]) pi / K, l and f the lower
// neighbour and fraction of s (l = trunc(s), or trunc(s - 1) for s <= 0),
// when both neighbours are samples; otherwise nothing (so also at s = m).
void BackProjectProjection(const double* q, double* const* field, int N, int m, int k, int K);

// Reconstructs an N x N field from K projections of S samples taken at the
// angles k pi / K (k = 0..K-1, the stored angles are not consulted). Needs
// S odd, N odd with 1 <= N <= S, K >= 1, 0.5 <= alpha <= 1 and 1 <= a < N.
// Returns a new matrix (kernel-form tMatrix), or null when the arguments are
// refused, memory runs out or the user aborts. The projections are only
// read. Progress as the projections' worth of the finished blocks of rows
// (each block takes every projection in turn), at most once per projection.
double** ConvolutionBackProjection(const double* const* projections, int N, int S, int K,
                                   double alpha, int a, ProgressFrame** progress);

// --- Forward projection ------------------------------------------------------------

// The K x S matrix of the projections of the N x N field at the given
// angles (radians): element [k][t] is the ray integral at angles[k] and
// offset t - m over the central S x S block of the field (for an even N
// the centre is column N/2 - 1, row N/2). Needs K >= 1, S odd with
// 1 <= S <= N and finite angles. A new matrix, or null when the arguments
// are refused, memory runs out or the user aborts. The field is only read.
// Progress once per projection.
double** ForwardProjection(const double* const* field, int N, int S, int K, const double* angles,
                           ProgressFrame** progress);

// --- Interpolation onto new angles ---------------------------------------------------

// Fills Knew rows of S values: new row k interpolates linearly by angle
// between the two measured projections whose angles enclose newAngles[k].
// Before the first and after the last measured angle it interpolates across
// the half turn between the last and the first projection, the one taken
// across the half turn with its samples reversed. A new angle equal to a
// measured angle gives that projection exactly. The measured angles
// (radians) must ascend strictly and span less than pi. 1 on success; 0
// when the angles are refused (with a protocol line) or memory runs out.
int InterpolateProjections(int K, int Knew, int S, const double* const* measured,
                           double* const* result, const double* measuredAngles,
                           const double* newAngles);

// --- Progress texts ---------------------------------------------------------------------

// Room for one progress line.
constexpr int kProgressLineSize = 64;

// The percentage and the three lines of the progress window after
// projection k of K, elapsed seconds after the start.
void FormatProjectionProgress(int K, int k, double elapsed, int* percent, char* line1,
                              char* line2, char* line3);

// "%02d:%02d:%02d" hours, minutes and seconds of whole seconds, appended
// to prefix.
void FormatDuration(char* line, const char* prefix, double seconds);
