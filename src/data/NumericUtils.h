// Small numerical helpers shared by the kernels and the data classes: mask
// bits, the phase helpers, zero-filled matrices and vectors, the LU solver,
// the random generator, cubic splines and circles through three points.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#include "data/Bases.h"
#include "data/MathConstants.h"

// Mask bits: bit i is bit (i mod 8), least significant first, of byte i / 8.
inline bool GetMaskBit(const unsigned char* bits, unsigned index) {
  return (bits[index >> 3] >> (index & 7u)) & 1u;
}
inline unsigned char* SetMaskBit(unsigned char* bits, unsigned index) {
  bits[index >> 3] = static_cast<unsigned char>(bits[index >> 3] | (1u << (index & 7u)));
  return bits;
}
inline void ClearMaskBit(unsigned char* bits, unsigned index) {
  bits[index >> 3] = static_cast<unsigned char>(bits[index >> 3] & ~(1u << (index & 7u)));
}
// The byte count of the bit mask of a width x height field.
inline std::size_t MaskByteCount(int width, int height) {
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 7) / 8;
}

// The quadrant-correct arc tangent of y/x in -pi..pi; (0, 0) gives 0.
inline double Atan2(double y, double x) { return std::atan2(y, x); }

// a - b brought into -pi..pi by one step of 2 pi (-pi and pi stay).
inline double WrapPhase(double a, double b) {
  const double d = a - b;
  if (d < -kPi) return d + 2.0 * kPi;
  if (d > kPi) return d - 2.0 * kPi;
  return d;
}

// floor(t) without a library call where the target has no rounding
// instruction; the same value for every t (a zero may lose its sign).
inline double FloorOf(double t) {
  if (!(std::fabs(t) < 4503599627370496.0)) return std::floor(t);  // 2^52: whole already
  const double r = static_cast<double>(static_cast<long long>(t));
  return r > t ? r - 1.0 : r;
}

// Kernel form: a rows x columns matrix cleared to zero; null when a side is
// below 1 or memory is short. Note the order: rows (height) first.
template <class T>
T** tMatrix(int rows, int columns) {
  const std::size_t n = MatrixElementCount(columns, rows, sizeof(T));
  if (n == 0) return nullptr;
  T** table = new (std::nothrow) T*[static_cast<std::size_t>(rows)];
  if (!table) return nullptr;
  T* block = AllocateMatrixBlock<T>(n);
  if (!block) {
    delete[] table;
    return nullptr;
  }
  std::memset(block, 0, n * sizeof(T));  // zero bits are the value 0 of every element type
  for (int i = 0; i < rows; ++i) table[i] = block + static_cast<std::size_t>(i) * columns;
  return table;
}

// Frees a kernel-form matrix (block through the first row, then the table).
template <class T>
void tFreeMatrix(T** matrix) {
  if (!matrix) return;
  FreeMatrixBlock(matrix[0]);
  delete[] matrix;
}

// A vector of n doubles cleared to zero; null when n < 1 or memory is short.
double* AllocVector(int n);
void FreeVector(double* v);

// Solves a x = b: x replaces b and a is overwritten by its LU decomposition.
// 0, or -1 when memory runs out. Singular matrices are not refused.
int SolveLinearSystem(double** a, double* b, int n);
// Crout LU decomposition with implicit partial pivoting, in place; d is +1
// or -1 for an even or odd number of row interchanges. 0, or -1.
int LUDecomposition(double** a, int n, int* indx, double* d);
// Solves with the decomposition: b in, x out.
void LUBackSubstitution(double** a, int n, const int* indx, double* b);

// L'Ecuyer's combined generator with a Bays-Durham shuffle: a deviate in the
// open interval (0, 1). A seed <= 0 (re)initialises.
double RandomUniformLong(int* seed);
// RandomUniformLong on a generator seeded once per run from the clock.
double RandomUniformTimeSeeded();

// Second derivatives of the interpolating cubic spline through (x, y), x
// ascending, n >= 2. An end slope above 9.9e29 selects the natural end.
void SplineSecondDerivatives(const double* x, const double* y, int n, double slope1,
                             double slopeN, double* y2);
// The spline's value at x0 into *y0; 0, or -1 (with a protocol line) for two
// equal abscissae in the bracket.
int SplineEvaluate(const double* x, const double* y, const double* y2, int n, double x0,
                   double* y0);

// An integer point.
struct point {
  int x = 0;
  int y = 0;
};
void SwapPoints(point& a, point& b);

// The circle through three points: centre[0] = x, centre[1] = y.
bool CircleThroughPoints(int x1, int y1, int x2, int y2, int x3, int y3, int* radius, int* centre);
bool CircleCentre(int x1, int y1, int x2, int y2, int x3, int y3, int* centre);
int CircleRadius(int x1, int y1, int x2, int y2, int x3, int y3);
