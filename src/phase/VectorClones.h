// Loops written for the vectoriser are compiled, on x86-64, for AVX-512 and
// AVX2 beside the baseline, and the variant is chosen at load time. They use
// only IEEE basic operations without fused multiply-adds, which give the same
// bits at every vector width. Their source files are compiled with
// -fno-trapping-math and -fno-math-errno (see CMakeLists.txt), so that the
// vectoriser may evaluate both sides of a selection and take square roots
// without errno; neither option changes a computed value.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__linux__)
#define PHAX_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define PHAX_VECTOR_CLONES
#endif
