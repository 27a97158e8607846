// Four doubles as one value of the compiler's vector extension, for the
// copies that reorder data between matrices and the lanes of the vectorised
// kernels (transposes, splitting complex values into their parts). On a CPU
// with 256-bit vectors each helper is a few shuffles; elsewhere the
// compiler splits them. Values pass by reference: a vector argument of this
// width would change the calling convention of the baseline build, so the
// helpers are always inlined into the vector clones that use them.
#pragma once

#include <cstring>

#define PHAX_ALWAYS_INLINE inline __attribute__((always_inline))

namespace vector_quads {

typedef double Quad __attribute__((vector_size(32)));

// A shuffle of the eight doubles of a and b by constant indices.
#if defined(__clang__)
#define PHAX_SHUFFLE(a, b, i0, i1, i2, i3) __builtin_shufflevector(a, b, i0, i1, i2, i3)
#else
typedef long long QuadIndex __attribute__((vector_size(32)));
#define PHAX_SHUFFLE(a, b, i0, i1, i2, i3) __builtin_shuffle(a, b, QuadIndex{i0, i1, i2, i3})
#endif

// Unaligned copies between memory and a quad.
PHAX_ALWAYS_INLINE void Load(Quad& q, const double* p) { std::memcpy(&q, p, sizeof q); }
PHAX_ALWAYS_INLINE void Store(double* p, const Quad& q) { std::memcpy(p, &q, sizeof q); }

// Transposes the 4 x 4 matrix whose rows are a, b, c, d.
PHAX_ALWAYS_INLINE void Transpose(Quad& a, Quad& b, Quad& c, Quad& d) {
  const Quad u0 = PHAX_SHUFFLE(a, b, 0, 4, 2, 6);
  const Quad u1 = PHAX_SHUFFLE(a, b, 1, 5, 3, 7);
  const Quad u2 = PHAX_SHUFFLE(c, d, 0, 4, 2, 6);
  const Quad u3 = PHAX_SHUFFLE(c, d, 1, 5, 3, 7);
  a = PHAX_SHUFFLE(u0, u2, 0, 1, 4, 5);
  b = PHAX_SHUFFLE(u1, u3, 0, 1, 4, 5);
  c = PHAX_SHUFFLE(u0, u2, 2, 3, 6, 7);
  d = PHAX_SHUFFLE(u1, u3, 2, 3, 6, 7);
}

// Four complex values (re, im, re, im | re, im, re, im) of a and b split
// into their real and imaginary parts, and back.
PHAX_ALWAYS_INLINE void Deinterleave(const Quad& a, const Quad& b, Quad& re, Quad& im) {
  re = PHAX_SHUFFLE(a, b, 0, 2, 4, 6);
  im = PHAX_SHUFFLE(a, b, 1, 3, 5, 7);
}
PHAX_ALWAYS_INLINE void Interleave(const Quad& re, const Quad& im, Quad& a, Quad& b) {
  a = PHAX_SHUFFLE(re, im, 0, 4, 1, 5);
  b = PHAX_SHUFFLE(re, im, 2, 6, 3, 7);
}

// Moves the 4 x 4 block of doubles at column `column` of the four rows
// from[0..3] into the four rows to[0..3] transposed: to[i][j] =
// from[j][column + i], then each written row ends at to[i] + 4.
PHAX_ALWAYS_INLINE void TransposeBlock(const double* const* from, int column, double* const* to) {
  Quad a, b, c, d;
  Load(a, from[0] + column);
  Load(b, from[1] + column);
  Load(c, from[2] + column);
  Load(d, from[3] + column);
  Transpose(a, b, c, d);
  Store(to[0], a);
  Store(to[1], b);
  Store(to[2], c);
  Store(to[3], d);
}

}  // namespace vector_quads
