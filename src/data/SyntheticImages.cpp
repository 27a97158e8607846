#include "data/MathConstants.h"
#include "data/SyntheticImages.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "data/ByteField.h"
#include "data/FileTypes.h"
#include "data/ImageSize.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"

namespace {
constexpr double kInt64Limit = 9223372036854775808.0;

bool SideOk(int n) { return n >= 1 && n <= kMaxFieldSide; }

struct GreyMapping {
  double mean = 0.0;
  double amplitude = 0.0;
};

// Mean and amplitude of the fringes. False when they are not finite or a
// grey value mean + 0.5 +- amplitude could leave the range of a 64-bit
// integer (Imax 0 with a visibility of 1 or near it), so that every grey
// value converts to an integer.
bool MakeGreyMapping(unsigned char Imin, unsigned char Imax, double visibility, GreyMapping* g) {
  if (Imax != 0) {
    g->mean = (Imin + Imax) / 2.0;
    g->amplitude = (Imax - Imin) / 2.0;
  } else {
    const double base = Imin / (1.0 - visibility);
    g->amplitude = visibility * base;
    g->mean = base;
  }
  const double extent = std::fabs(g->mean) + std::fabs(g->amplitude) + 1.0;
  return std::isfinite(extent) && extent < kInt64Limit;
}

// True when every cosine argument t * step + phase0 with |t| <= maxT is
// finite (a huge number of fringes or phase shift would give NaN values).
bool FiniteArguments(double maxT, double step, double phase0) {
  return std::isfinite(std::fabs(maxT * step) + std::fabs(phase0));
}

// The stored grey value: truncated toward zero to a 64-bit integer, of which
// the low 8 bits are kept. The callers' checks keep v finite and in range;
// anything else would be 0 rather than an undefined conversion.
unsigned char GreyByte(double v) {
  if (!(std::fabs(v) < kInt64Limit)) return 0;
  return static_cast<unsigned char>(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
}

}  // namespace

unsigned char** StraightFringePattern(int width, int height, double fringes, unsigned char Imin,
                                      unsigned char Imax, double visibility, double phiShift,
                                      int direction) {
  GreyMapping g;
  if (!SideOk(width) || !SideOk(height) || !MakeGreyMapping(Imin, Imax, visibility, &g))
    return nullptr;
  const double phase0 = phiShift * kPi / 180.0;
  const int across = direction == 1 ? height : width;
  const double step = 2.0 * kPi * fringes / across;
  if (!FiniteArguments(across - 1, step, phase0)) return nullptr;

  unsigned char** rows = tMatrix<unsigned char>(height, width);
  if (!rows) return nullptr;
  if (direction == 0) {
    for (int x = 0; x < width; ++x)
      rows[0][x] = GreyByte(std::cos(x * step + phase0) * g.amplitude + g.mean);
    for (int y = 1; y < height; ++y) std::memcpy(rows[y], rows[0], static_cast<std::size_t>(width));
  } else if (direction == 1) {
    for (int y = 0; y < height; ++y)
      std::memset(rows[y], GreyByte(std::cos(y * step + phase0) * g.amplitude + g.mean),
                  static_cast<std::size_t>(width));
  }
  return rows;
}

unsigned char** CircularFringePattern(int width, int height, double fringes, unsigned char Imin,
                                      unsigned char Imax, double visibility, double phiShift) {
  GreyMapping g;
  if (!SideOk(width) || !SideOk(height) || !MakeGreyMapping(Imin, Imax, visibility, &g))
    return nullptr;
  const double phase0 = phiShift * kPi / 180.0;
  const double cx = (width - 1) / 2.0;
  const double cy = (height - 1) / 2.0;
  const double R = std::sqrt(cx * cx + cy * cy);
  // A single pixel is the centre itself (distance 0): its phase is phase0.
  const double k = R > 0.0 ? kPi * fringes / R : 0.0;
  if (!FiniteArguments(R, k, phase0)) return nullptr;

  unsigned char** rows = tMatrix<unsigned char>(height, width);
  if (!rows) return nullptr;
  auto grey = [&](int x, double dy) {
    const double dx = x - cx;
    const double r = std::sqrt(dx * dx + dy * dy);
    return GreyByte(g.mean + 0.5 + std::cos(r * k + phase0) * g.amplitude);
  };
  // One quarter is computed and mirrored into the other three; the pattern
  // is symmetric because the centre lies halfway between the edges.
  for (int y = 0; y < height / 2; ++y) {
    const double dy = y - cy;
    for (int x = width / 2; x < width; ++x) {
      const unsigned char v = grey(x, dy);
      rows[y][x] = rows[height - 1 - y][x] = v;
      rows[height - 1 - y][width - 1 - x] = rows[y][width - 1 - x] = v;
    }
  }
  if (height % 2) {
    const int y = height / 2;
    for (int x = width / 2; x < width; ++x) rows[y][x] = rows[y][width - 1 - x] = grey(x, 0.0);
  }
  return rows;
}

int AddRandomNoise(unsigned char** rows, int width, int height, double density, double amplitude,
                   int absolute) {
  if (!rows || !SideOk(width) || !SideOk(height)) return -1;
  if (!(density > 0.0 && density <= 1.0) || !(amplitude >= 0.0) || !std::isfinite(amplitude) ||
      (!absolute && amplitude > 1.0))
    return -1;
  for (int y = 0; y < height; ++y) {
    unsigned char* row = rows[y];
    for (int x = 0; x < width; ++x) {
      if (RandomUniformTimeSeeded() >= density) continue;
      // 2 * amplitude * (u - 0.5), with the exact doubling on the small
      // factor so that no amplitude overflows.
      double n = amplitude * (2.0 * (RandomUniformTimeSeeded() - 0.5));
      const double p = row[x];
      if (!absolute) n *= p;
      double v = p + n;
      if (v < 0.0) v = 0.0;
      if (v > 255.0) v = 255.0;
      row[x] = static_cast<unsigned char>(v + 0.5);
    }
  }
  return 0;
}

ByteField ByteField::SimulatedInterferogram(int width, int height, double fringes,
                                            unsigned char minimum, unsigned char maximum,
                                            double visibility, double phaseShift, int shape) {
  if (width < 1 || height < 1 || !IsValidValue(fringes) || !IsValidValue(visibility) ||
      !IsValidValue(phaseShift))
    return ByteField();
  if (shape < 0 || shape > 2 || !CheckNewImageSize(width, height)) return ByteField();
  unsigned char** pattern =
      shape == 2
          ? CircularFringePattern(width, height, fringes, minimum, maximum, visibility, phaseShift)
          : StraightFringePattern(width, height, fringes, minimum, maximum, visibility, phaseShift,
                                  shape);
  return ByteField(pattern, width, height);
}

bool ByteField::AddNoise(double density, double amplitude, bool absolute) {
  if (IsEmpty() || !IsValidValue(density) || !IsValidValue(amplitude)) return false;
  return AddRandomNoise(rows, width, height, density, amplitude, absolute ? 1 : 0) == 0;
}
