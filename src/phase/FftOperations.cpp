// The forward FFT of images and 2D data, the frequency-mask check, and the
// three filtered back transforms of frequency data: to a greyscale image, to
// real 2D data and to phase modulo 2 pi.
#include "phase/FftOperations.h"

#include <cstddef>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FrequencyLayout.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "phase/Fft.h"

namespace {

long long MaskBytes(long long columns, long long rows) {
  return columns < 1 || rows < 1 ? 0 : (columns * rows + 7) / 8;
}

// The bits of a frequency mask of one margin over frequency data of width w
// over h rows.
struct MaskGeometry {
  MaskGeometry(int w, int h, int margin)
      : M(w + margin), N(h + margin), cr((N - 1) / 2), cc((M - 1) / 2) {}
  bool Bit(const unsigned char* bits, int m, int c) const {
    return GetMaskBit(bits, static_cast<unsigned>(static_cast<std::size_t>(m) * M + c));
  }
  int M, N, cr, cc;
};

// a mod n in 0 .. n-1.
int Wrap(int a, int n) {
  const int r = a % n;
  return r < 0 ? r + n : r;
}

// The margin whose geometry the byte count fits, 0 when it fits neither.
int FittingMargin(int w, int h, long long byteCount) {
  if (byteCount < 1) return 0;  // a single data row has no margin -1 geometry
  if (byteCount == MaskBytes(w + 1, h + 1)) return 1;
  if (byteCount == MaskBytes(w - 1, h - 1)) return -1;
  return 0;
}

// Mode 1: point symmetry to the central bit, compared over the right half.
FftErrorCode CheckSymmetric(const MaskGeometry& g, const unsigned char* bits) {
  for (int m = 0; m < g.N; ++m)
    for (int c = g.cc; c < g.M; ++c)
      if (g.Bit(bits, m, c) != g.Bit(bits, g.N - 1 - m, g.M - 1 - c)) return FftMaskNotSymmetric;
  return g.Bit(bits, g.cr, g.cc) ? FftMaskRemovesZeroFrequency : FftMaskAccepted;
}

// Other modes: the passing frequencies must exclude the zero frequency and
// lie in one half-plane.
FftErrorCode CheckOneSided(const MaskGeometry& g, const unsigned char* bits) {
  if (!g.Bit(bits, g.cr, g.cc)) return FftZeroFrequencyNotMasked;
  const auto hasClearBit = [&](int m0, int m1, int c0, int c1) {
    for (int m = m0; m <= m1; ++m)
      for (int c = c0; c <= c1; ++c)
        if (!g.Bit(bits, m, c)) return true;
    return false;
  };
  // The weights make every sum of two diagonally opposite regions 9 and
  // every sum of three or four regions at least 12.
  const struct {
    int m0, m1, c0, c1, weight;
  } regions[] = {
      {0, g.cr - 1, 0, g.cc - 1, 3},         // upper left
      {g.cr, g.N - 1, 0, g.cc - 1, 5},       // lower left
      {0, g.cr, g.cc, g.M - 1, 4},           // upper right
      {g.cr + 1, g.N - 1, g.cc, g.M - 1, 6}  // lower right
  };
  int sum = 0;
  for (const auto& r : regions)
    if (hasClearBit(r.m0, r.m1, r.c0, r.c1)) sum += r.weight;
  return sum == 9 || sum >= 12 ? FftSymmetricQuadrants : FftMaskAccepted;
}

// The place of the real part of F(r, k), 0 <= k <= w/2, in frequency data.
NyquistPlace CoefficientPlace(int w, int h, int r, int k) {
  return k < w / 2 ? NyquistPlace{r, 2 * k} : NyquistCoefficientPlace(w, h, r);
}

// Copies F(r, k) from one matrix of frequency data to the same place in another.
void CopyCoefficient(double* const* from, double* const* to, int w, int h, int r, int k) {
  const NyquistPlace at = CoefficientPlace(w, h, r, k);
  to[at.row][at.index] = from[at.row][at.index];
  to[at.row][at.index + 1] = from[at.row][at.index + 1];
}

// The height h of the field behind frequency data and the margin of a mask
// that fits it; false when either is missing.
bool AcceptMask(int w, int frequencyHeight, const unsigned char* bits, long long byteCount, int* h,
                int* margin) {
  *h = FrequencyFieldHeight(w, frequencyHeight);
  if (*h == 0 || !bits) return false;
  *margin = FittingMargin(w, *h, byteCount);
  return *margin != 0;
}

}  // namespace

int FrequencyMaskMargin(int width, int frequencyHeight, long long byteCount) {
  if (width < 1) return -1;
  const long long h = static_cast<long long>(frequencyHeight) * width / (width + 2);
  return byteCount == MaskBytes(width + 1LL, h + 1) ? 1 : -1;
}

FftErrorCode CheckFrequencyMask(int width, int frequencyHeight, const unsigned char* bits,
                                long long byteCount, int mode) {
  const int h = FrequencyFieldHeight(width, frequencyHeight);
  if (h == 0) return FftNoPowerOfTwo;
  const int margin = bits ? FittingMargin(width, h, byteCount) : 0;
  if (margin == 0) return FftMaskDoesNotFit;
  const MaskGeometry g(width, h, margin);
  return mode == 1 ? CheckSymmetric(g, bits) : CheckOneSided(g, bits);
}

double** MaskFrequencyData(double* const* rows, int width, int frequencyHeight,
                           const unsigned char* bits, int margin) {
  const int w = width;
  const int h = FrequencyFieldHeight(w, frequencyHeight);
  if (!rows || !bits || h == 0 || (margin != 1 && margin != -1) || (margin == -1 && h < 2))
    return nullptr;
  double** out = tMatrix<double>(frequencyHeight, w);
  if (!out) return nullptr;
  const MaskGeometry g(w, h, margin);
  // With margin +1 the rows v = -h/2 and v = h/2 address the same
  // coefficients; either clear bit lets them through.
  for (int m = 0; m < g.N; ++m) {
    const int r = Wrap(m - g.cr, h);
    for (int c = g.cc; c < g.M; ++c)
      if (!g.Bit(bits, m, c)) {
        CopyCoefficient(rows, out, w, h, r, c - g.cc);
      }
  }
  if (margin == -1) {
    for (int r = 0; r < h; ++r) CopyCoefficient(rows, out, w, h, r, w / 2);
    for (int x = 0; x < w; ++x) out[h / 2][x] = rows[h / 2][x];
  }
  return out;
}

double** BackFftOfMaskedData(double* const* rows, int width, int frequencyHeight,
                             const unsigned char* bits, long long byteCount) {
  int h, margin;
  if (!rows || !AcceptMask(width, frequencyHeight, bits, byteCount, &h, &margin)) return nullptr;
  double** masked = MaskFrequencyData(rows, width, frequencyHeight, bits, margin);
  if (!masked) return nullptr;
  if (RealFft2D(masked, masked[h], h, width, -1) != FftDone) {
    tFreeMatrix(masked);
    return nullptr;
  }
  return masked;
}

double** MaskFrequencyDataComplex(double* const* rows, int width, int h, const unsigned char* bits,
                                  int margin) {
  const int w = width;
  if (!rows || !bits || w < 2 || h < 1 || FrequencyFieldHeight(w, FrequencyDataHeight(w, h)) != h ||
      (margin != 1 && margin != -1) || (margin == -1 && h < 2))
    return nullptr;
  double** out = tMatrix<double>(h, 2 * w);
  if (!out) return nullptr;
  const MaskGeometry g(w, h, margin);
  for (int m = 0; m < g.N; ++m) {
    const int v = m - g.cr;
    const int r = Wrap(v, h);
    for (int c = 0; c < g.M; ++c) {
      if (g.Bit(bits, m, c)) continue;
      const int u = c - g.cc;
      // F(v, u) = conj F(-v, -u) for u < 0; u = -w/2 lands on the column of +w/2.
      const NyquistPlace at =
          u >= 0 ? CoefficientPlace(w, h, r, u) : CoefficientPlace(w, h, Wrap(-v, h), -u);
      const double* from = rows[at.row] + at.index;
      double* to = out[r] + 2 * (u >= 0 ? u : w + u);
      to[0] = from[0];
      to[1] = u >= 0 ? from[1] : -from[1];
    }
  }
  return out;
}

double** BackFftToPhase(double* const* rows, int width, int frequencyHeight,
                        const unsigned char* bits, long long byteCount) {
  int h, margin;
  if (!rows || !AcceptMask(width, frequencyHeight, bits, byteCount, &h, &margin)) return nullptr;
  double** spectrum = MaskFrequencyDataComplex(rows, width, h, bits, margin);
  if (!spectrum) return nullptr;
  double** phase = nullptr;
  const int sizes[2] = {h, width};
  if (ComplexFft2D(spectrum[0], sizes, 2, -1) == FftDone) phase = tMatrix<double>(h, width);
  if (phase)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < width; ++x)
        phase[y][x] = Atan2(spectrum[y][2 * x + 1], spectrum[y][2 * x]);
  tFreeMatrix(spectrum);
  return phase;
}

namespace {

// Frequency data ready for a back transform: the height of the transformed
// field, or 0 when the field, its kind, its size or the mask's geometry is
// refused.
int BackTransformHeight(const DoubleField& data, const ByteArray& mask) {
  int h, margin;
  if (data.IsEmpty() || data.Kind() != Kind2DFrequency || !mask.IsOk() ||
      !AcceptMask(data.Width(), data.Height(), mask.Data(), mask.Length(), &h, &margin))
    return 0;
  return h;
}

// The back-transformed real field (w x h) scaled to the input's scale.
DoubleField FilteredRealField(const DoubleField& data, const ByteArray& mask, int h) {
  const int w = data.Width();
  double** values = BackFftOfMaskedData(data.Rows(), w, data.Height(), mask.Data(), mask.Length());
  // The Nyquist rows below row h go with the block and are freed with it.
  DoubleField field(values, w, h);
  if (field.IsOk()) field.MultiplyByConstant(2.0 / (static_cast<double>(w) * h));
  return field;
}

// A forward transform of w x h values: the frequency-data height, or 0 when
// the size has no transform or the frequency data would be too tall.
int ForwardHeight(int w, int h) {
  const int height = FrequencyDataHeight(w, h);
  return height == 1 || height > kMaxFieldSide ? 0 : height;
}

}  // namespace

DoubleField DoubleField::ForwardFft() const {
  DoubleField spectrum;
  if (IsEmpty() || kind == Kind2DFrequency) return spectrum;
  const int frequencyHeight = ForwardHeight(width, height);
  if (frequencyHeight == 0) return spectrum;
  double** transformed = ForwardFftOfData(rows, width, height);
  spectrum.Adopt(transformed, width, frequencyHeight);
  if (!spectrum.IsOk()) return spectrum;
  spectrum.SetFormat(format.Get());
  spectrum.SetKind(Kind2DFrequency);
  return spectrum;
}

DoubleField ByteField::ForwardFft() const {
  DoubleField spectrum;
  if (IsEmpty()) return spectrum;
  const int frequencyHeight = ForwardHeight(width, height);
  if (frequencyHeight == 0) return spectrum;
  double** transformed = ForwardFftOfImage(rows, width, height);
  spectrum.Adopt(transformed, width, frequencyHeight);
  if (spectrum.IsOk()) spectrum.SetKind(Kind2DFrequency);
  return spectrum;
}

ByteField DoubleField::FilteredBackFftToImage(const ByteArray& mask, double* min,
                                              double* max) const {
  const int h = BackTransformHeight(*this, mask);
  if (h == 0) return ByteField();
  const DoubleField filtered = FilteredRealField(*this, mask, h);
  ByteField image = filtered.ConvertToImage(MinMarker, MaxMarker);
  if (!image.IsOk()) return image;
  if (min) *min = filtered.GetMinimum();
  if (max) *max = filtered.GetMaximum();
  return image;
}

DoubleField DoubleField::FilteredBackFftTo2DData(const ByteArray& mask, double* min,
                                                 double* max) const {
  const int h = BackTransformHeight(*this, mask);
  if (h == 0) return DoubleField();
  if (min) *min = 0.0;
  if (max) *max = 0.0;
  DoubleField filtered = FilteredRealField(*this, mask, h);
  if (!filtered.IsOk()) return filtered;
  filtered.SetFormat(format.Get());
  filtered.SetKind(Kind2DGeneral);
  return filtered;
}

DoubleField DoubleField::FilteredBackFftToMod2Pi(const ByteArray& mask,
                                                 ByteArray& invalidPoints) const {
  const int h = BackTransformHeight(*this, mask);
  if (h == 0) return DoubleField();
  // The mask of the w x h phase field, (w h + 7) / 8 bytes like every mask.
  if (!invalidPoints.IsOk()) invalidPoints.Allocate(static_cast<int>(MaskLength(width, h)), true);
  if (!invalidPoints.IsOk()) return DoubleField();
  double** phase = BackFftToPhase(rows, width, height, mask.Data(), mask.Length());
  DoubleField result(phase, width, h);
  if (!result.IsOk()) return result;
  result.SetFormat(format.Get());
  result.SetKind(Kind2DPhaseMod2Pi);
  return result;
}
