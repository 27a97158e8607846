// One-dimensional Fourier and cosine transforms on 1-based arrays, the
// building blocks of the 2D cosine transform of DoubleField and of the
// least-squares unwrapping (DoubleField::Dct2D, InverseDct2D, UnwrapWithDct).
//
// Each routine works in place on the values data[1..n] of the array it is
// given (data[0] is not touched) and refuses (false, nothing changed) a null
// array or a length that is not a power of two of at least 2 (at least 1 for
// the complex transform).
#pragma once

// The staggered cosine transform of y[1..n]: forward (isign +1)
// F[k] = sum_j y[j] cos(pi k (j + 1/2) / n), k, j = 0 .. n-1, stored at
// positions 1 .. n; inverse (isign -1) undoes it and leaves n/2 times the
// values that went into the forward transform.
bool CosineTransform(double* y, int n, int isign);

// The Fourier transform of n real values data[1..n] (isign +1): data[1] =
// F0, data[2] = F(n/2) (both real), then the real and imaginary parts of
// F(1) .. F(n/2 - 1), with F(k) = sum_j data[j] e^(+2 pi i j k / n). The
// inverse (isign -1) leaves n/2 times the original values.
bool Fft1DReal(double* data, unsigned n, int isign);

// The unnormalised Fourier transform of nn complex values stored as (real,
// imaginary) pairs in data[1..2nn]: H(k) = sum_j h(j) e^(isign 2 pi i j k / nn).
bool Fft1DComplex(double* data, unsigned nn, int isign);

// Least-squares unwrapping of width x height wrapped phase (both sides
// powers of two, at least 2) into the rows of result, which may be the phase
// rows themselves: the phase whose differences best match the wrapped
// differences of the input, with mirror boundaries, up to a constant.
// Differences that are invalid or exceed a whole turn count as 0. Returns 0,
// -1 when memory runs out, -2 for refused arguments.
int LeastSquaresUnwrap(double* const* phase, double** result, int width, int height);
