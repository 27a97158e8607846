// The vectorised inner loops of phase shifting, shared by the temporal and
// the spatial methods: the numerator, the denominator and the modulation test
// of a run of pixels. The phase itself is FastAtan2Row of the two.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "data/KernelThreads.h"
#include "phase/PhaseShifting.h"

namespace phase_rows {

// Pixels per run: the work arrays of a run live on the stack.
constexpr int kRun = 256;

// A pixel passes the modulation test when m >= minModulation, S != 0 and
// k*m/S >= minVisibility (> for the 6+1 method); minVisibility is a fraction
// (the percent times 0.01).
struct Thresholds {
  double minModulation;
  double minVisibility;
};

// For the n pixels of a run: yn[i] and xn[i], the numerator and denominator
// of the formula, and invalid[i], 1.0 when the pixel fails the modulation
// test, else 0.0 (flags of the loop's own width vectorise best). frames[k] points at the run's
// first pixel in frame k+1. The formula is a temporal method other than Carre, or kPhaseSpatial120,
// whose three frames are the pixels left of, at and right of each pixel. False for any other code.
bool Terms(PhaseShiftMethod formula, const unsigned char* const* frames, int n,
           const Thresholds& thresholds, double* yn, double* xn, double* invalid);
bool Terms(PhaseShiftMethod formula, const int* const* frames, int n, const Thresholds& thresholds,
           double* yn, double* xn, double* invalid);

// 8-bit frames of the methods whose numerator and denominator are plain
// differences of two frames (four-frame and three-frame 90 degrees): both are
// integers in -255..255, and the modulation test depends only on the integer
// q = xn^2 + yn^2 and the integer frame sum S. There the phase is looked up
// in a table of FastAtan2 over every such pair, and the test becomes
// q >= minSquares[S], the smallest q that passes Terms' own test with that
// sum. Phase and mask are those of Terms and FastAtan2 for every input.
constexpr int kByteTermLimit = 255;
constexpr int kByteMaxSum = 4 * 255;

struct ByteTables {
  PhaseShiftMethod formula;
  const double* angles;  // at the pair (0, 0); rows of 2 * kByteTermLimit + 1
  int minSquares[kByteMaxSum + 1];  // above any q where none passes
  // Most pixels are decided without minSquares, in float vector arithmetic:
  // with the offset d = q - max(c*S*S, q0), d < -w fails and d >= w passes.
  // PrepareByteTables checks that this agrees with minSquares for every
  // S > 0, so only the pixels within the band, a few q per sum, consult it.
  float c, q0, w;
};

// Fills the tables for the formula and thresholds; false when the formula
// has no tables or the angle table cannot be allocated (Terms then serves).
bool PrepareByteTables(PhaseShiftMethod formula, const Thresholds& thresholds,
                       ByteTables& tables);

// For the n pixels of a run: phase[i] and invalid[i] (1 when the pixel fails
// the modulation test, else 0), frames[k] as for Terms.
void ByteTablePhase(const ByteTables& tables, const unsigned char* const* frames, int n,
                    double* phase, unsigned char* invalid);

// The rows of a phase-shifting loop run in bands of whole multiples of 8
// rows, so that no two bands share a byte of the bit mask; each band (rows
// y0 .. y1-1, band(y0, y1)) is a task of its own, on all cores when the
// field is large enough. cost: about the operations per pixel, in eighths.
constexpr int kBandRows = 8;

template <class Band>
void ForEachBand(int width, int height, int cost, Band band) {
  const int bands = (height + kBandRows - 1) / kBandRows;
  const int threads = ThreadsFor(static_cast<long long>(width) * height * cost / 8, bands);
  ParallelFor(bands, threads,
              [&](int b, int) { band(b * kBandRows, std::min(height, (b + 1) * kBandRows)); });
}

// Eight flags of 0 or 1 as the bits of one byte, the first flag lowest.
inline unsigned PackByteFlags(const unsigned char* flags) {
  // Byte b of the word lands in bit 56 + b of the product, without carries.
  std::uint64_t word;
  std::memcpy(&word, flags, sizeof word);
  return static_cast<unsigned>((word * 0x0102040810204080ull) >> 56);
}

// bits[k] |= PackByteFlags(flags + 8k) for k < bytes.
void OrFlagBits(const unsigned char* flags, int bytes, unsigned char* bits);

}  // namespace phase_rows
