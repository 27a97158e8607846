// Fresnel reconstruction of holograms and complex amplitudes: the single-FFT
// form, the convolution form, their reference waves and the operations on
// complex fields.
#include "data/MathConstants.h"
#include "phase/Fresnel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "data/ImageSize.h"
#include "data/Services.h"

namespace {
constexpr double kQuarterPi = 0.7853981633974483;

bool IsFinite(double v) { return std::isfinite(v); }

// Parameters that give a field of numbers at all: every length and angle
// that the form uses finite, a positive wavelength, and no division by a
// zero distance or pixel. The hologram forms also use the reference wave.
bool AcceptParameters(const FresnelParameters& p, bool hologram) {
  bool ok = IsFinite(p.DetectDX) && IsFinite(p.DetectDY) && IsFinite(p.DRec) &&
            IsFinite(p.Lambda) && p.Lambda > 0.0 && p.DRec != 0.0 && p.DetectDX != 0.0 &&
            p.DetectDY != 0.0;
  if (hologram)
    ok = ok && IsFinite(p.Angle) && IsFinite(p.SourceX) && IsFinite(p.SourceY) &&
         IsFinite(p.SourceZ) && IsFinite(p.Amplitude);
  if (!ok) ProtocolPrintf("\n Fresnel Transform: Invalid Parameters");
  return ok;
}

// An intensity image and a phase field of one size, the complex amplitude
// of the complex-amplitude forms.
bool AcceptComplexAmplitude(const ByteField& intensity, const DoubleField& phase) {
  if (intensity.IsEmpty() || phase.IsEmpty()) return false;
  if (intensity.Width() == phase.Width() && intensity.Height() == phase.Height()) return true;
  ProtocolPrintf("\n Fresnel Transform: Intensity (%d x %d) and Phase (%d x %d) Differ in Size",
                 intensity.Width(), intensity.Height(), phase.Width(), phase.Height());
  return false;
}

double WaveNumber(const FresnelParameters& p) { return 2.0 * kPi / p.Lambda; }

bool HasReferenceWave(const FresnelParameters& p) { return !(p.RefType == 0 && p.Angle == 0.0); }

// The complex FFT of a whole ComplexField in place.
bool Transform(ComplexField& f, int sign) {
  const int sizes[2] = {f.Height(), ComplexColumnCount(f.Width())};
  return ComplexFft2D(f.Rows()[0], sizes, 2, sign) == FftDone;
}

// The hologram as 2D data, zero-padded, with SuppressZeroOrder its mean over
// the padded field subtracted; empty when a step fails.
DoubleField PaddedHologram(const ByteField& hologram, const FresnelParameters& p) {
  DoubleField field = hologram.ConvertTo2DData();
  if (field.IsEmpty() || !field.ZeroPad(p.NewWidth, p.NewHeigth)) return DoubleField();
  if (p.SuppressZeroOrder) {
    const double count = static_cast<double>(field.Width()) * field.Height();
    field.AddConstant(-(field.GetSum() / count));
  }
  return field;
}

// ix DetectDX for ix = 0 .. W-1, squared.
std::vector<double> SquaredColumnPositions(const FresnelParameters& p, int W, double shift) {
  std::vector<double> x2(static_cast<std::size_t>(W));
  for (int ix = 0; ix < W; ++ix) {
    const double x = (ix + shift) * p.DetectDX;
    x2[ix] = x * x;
  }
  return x2;
}

// Row iy of the phases of the reference wave (see ReferenceWavePhase).
void ReferencePhaseRow(const FresnelParameters& p, int W, int H, int iy, double* phase) {
  const double k = WaveNumber(p);
  if (p.RefType == 0) {
    const double slope = k * std::sin(p.Angle);
    for (int ix = 0; ix < W; ++ix) phase[ix] = slope * ix * p.DetectDX;
  } else if (p.RefType == 1) {
    const double cx = p.SourceX + 0.5 * W * p.DetectDX;
    const double dy = iy * p.DetectDY - (0.5 * H * p.DetectDY - p.SourceY);
    const double z2 = p.SourceZ * p.SourceZ;
    for (int ix = 0; ix < W; ++ix) {
      const double dx = ix * p.DetectDX - cx;
      phase[ix] = k * std::sqrt(dx * dx + dy * dy + z2);
    }
  } else {
    std::fill_n(phase, W, 0.0);
  }
}

// Progress of the convolution form into the caller's open window; true when
// the user aborted.
bool Aborted(ProgressFrame** progress, int percent, const char* text) {
  if (!progress || !*progress) return false;
  if (text) return ShowProgress(progress, "", 1, percent, 1, text) != 0;
  return ShowProgress(progress, "", 1, percent, 0) != 0;
}

void Finish(ProgressFrame** progress) {
  if (progress && *progress) ShowProgress(progress, "", 2, 100, 1, "Ready.");
}

constexpr const char* kImpulseText = "Calculating Impulse Response Function ...";
constexpr const char* kImpulseFftText = "FFT of the Impulse Response Function ...";
constexpr const char* kFinalText = "Final Backtransformation ...";

// The Fourier transform of the impulse response of free space over W x H,
// with the progress steps before its calculation and before its transform;
// empty on failure or abort.
ComplexField TransformedImpulseResponse(const FresnelParameters& p, int W, int H,
                                        ProgressFrame** progress, int firstPercent,
                                        int secondPercent) {
  if (Aborted(progress, firstPercent, kImpulseText)) return ComplexField();
  ComplexField g(2 * W, H, false);
  if (g.IsEmpty()) return g;
  const double k = WaveNumber(p);
  const double d2 = p.DRec * p.DRec;
  const std::vector<double> x2 = SquaredColumnPositions(p, W, p.XShift);
  for (int iy = 0; iy < H; ++iy) {
    const double y = (iy + static_cast<double>(p.YShift)) * p.DetectDY;
    const double base = d2 + y * y;
    double* row = g[iy];
    for (int ix = 0; ix < W; ++ix) {
      const double r = std::sqrt(base + x2[ix]);
      const double a = 1.0 / (p.Lambda * r);
      const double phi = kQuarterPi - k * r;
      row[2 * ix] = a * std::cos(phi);
      row[2 * ix + 1] = a * std::sin(phi);
    }
  }
  if (Aborted(progress, secondPercent, kImpulseFftText) || !Transform(g, 1)) return ComplexField();
  return g;
}

// The complex field centred in zeros of the next powers of two of
// max(W, minWidth) x max(H, minHeight) complex values, whole complex values
// in the margin; false (unchanged) when that size is refused.
bool PadComplexField(ComplexField& f, int minWidth, int minHeight) {
  const int W = ComplexColumnCount(f.Width());
  const int H = f.Height();
  int newW = 0, newH = 0;
  if (!PowerOfTwoPaddedSize(W, H, minWidth, minHeight, &newW, &newH)) return false;
  if (newW == W && newH == H) return true;
  ComplexField padded(2 * newW, newH, true);
  if (padded.IsEmpty()) return false;
  const int x0 = (newW - W) / 2;
  const int y0 = (newH - H) / 2;
  for (int y = 0; y < H; ++y) std::copy_n(f[y], 2 * W, padded[y0 + y] + 2 * x0);
  f = std::move(padded);
  return true;
}

}  // namespace

void FresnelPixelSize(const FresnelParameters& p, int W, int H, bool singleFft, double* dx,
                      double* dy) {
  if (singleFft) {
    *dx = p.DRec * p.Lambda / (W * p.DetectDX);
    *dy = p.DRec * p.Lambda / (H * p.DetectDY);
  } else {
    *dx = p.DetectDX;
    *dy = p.DetectDY;
  }
}

// --- Single-FFT form ----------------------------------------------------------

DoubleField ReferenceWavePhase(const FresnelParameters& p, int W, int H) {
  DoubleField phase;
  if (!CheckNewImageSize(W, H)) return phase;
  phase.Allocate(W, H, true);
  if (phase.IsEmpty()) return phase;
  if (p.RefType == 0) {
    // One row serves every row.
    ReferencePhaseRow(p, W, H, 0, phase[0]);
    for (int iy = 1; iy < H; ++iy) std::copy_n(phase[0], W, phase[iy]);
  } else if (p.RefType == 1) {
    for (int iy = 0; iy < H; ++iy) ReferencePhaseRow(p, W, H, iy, phase[iy]);
  }
  return phase;
}

namespace {

// The field of amplitudes (amplitude(ix, iy)) and phases (phase(ix, iy)) after
// the quadratic phase of the distance, transformed once and swapped: the
// last steps that both single-FFT transforms share.
template <class Amplitude, class Phase>
ComplexField ChirpAndTransform(const FresnelParameters& p, int W, int H, Amplitude amplitude,
                               Phase phase) {
  ComplexField u(2 * W, H, false);
  if (u.IsEmpty()) return u;
  const double c = kPi / (p.DRec * p.Lambda);
  const std::vector<double> x2 = SquaredColumnPositions(p, W, 0.0);
  for (int iy = 0; iy < H; ++iy) {
    const double y = iy * p.DetectDY;
    const double y2 = y * y;
    double* row = u[iy];
    for (int ix = 0; ix < W; ++ix) {
      const double phi = phase(ix, iy, (x2[ix] + y2) * c);
      const double a = amplitude(ix, iy);
      row[2 * ix] = a * std::cos(phi);
      row[2 * ix + 1] = a * std::sin(phi);
    }
  }
  if (!Transform(u, 1) || !SwapQuadrants(u)) return ComplexField();
  return u;
}

}  // namespace

DoubleField FresnelTransformHologram(const ByteField& hologram, const FresnelParameters& p) {
  if (hologram.IsEmpty() || !AcceptParameters(p, true)) return DoubleField();
  const DoubleField field = PaddedHologram(hologram, p);
  if (field.IsEmpty()) return DoubleField();
  const int W = field.Width(), H = field.Height();
  DoubleField reference;
  if (HasReferenceWave(p)) {
    reference = ReferenceWavePhase(p, W, H);
    if (reference.IsEmpty()) return DoubleField();
  }
  const bool withReference = reference.IsOk();
  return ChirpAndTransform(
      p, W, H, [&](int ix, int iy) { return p.Amplitude * field[iy][ix]; },
      [&](int ix, int iy, double chirp) {
        return withReference ? chirp + reference[iy][ix] : chirp;
      });
}

DoubleField FresnelTransformComplexAmplitude(const ByteField& intensity, const DoubleField& phase,
                                             const FresnelParameters& p) {
  if (!AcceptComplexAmplitude(intensity, phase) || !AcceptParameters(p, false))
    return DoubleField();
  ByteField a = intensity.Copy();
  DoubleField phi = phase.Copy();
  if (a.IsEmpty() || phi.IsEmpty() || !a.ZeroPad(p.NewWidth, p.NewHeigth) ||
      !phi.ZeroPad(p.NewWidth, p.NewHeigth))
    return DoubleField();
  return ChirpAndTransform(
      p, a.Width(), a.Height(),
      [&](int ix, int iy) { return std::sqrt(static_cast<double>(a[iy][ix])); },
      [&](int ix, int iy, double chirp) { return phi[iy][ix] + chirp; });
}

// --- Convolution form ---------------------------------------------------------

DoubleField SphericalReferenceWave(const FresnelParameters& p, int W, int H) {
  FresnelParameters spherical = p;
  spherical.RefType = 1;
  return ReferenceWave(spherical, W, H);
}

DoubleField ReferenceWave(const FresnelParameters& p, int W, int H) {
  ComplexField wave;
  if ((p.RefType != 0 && p.RefType != 1) || W < 1 || !CheckNewImageSize(2LL * W, H)) return wave;
  wave.Allocate(2 * W, H, false);
  if (wave.IsEmpty()) return wave;
  std::vector<double> phase(static_cast<std::size_t>(W));
  for (int iy = 0; iy < H; ++iy) {
    // The plane wave has one row for all.
    if (p.RefType == 0 && iy > 0) {
      std::copy_n(wave[0], 2 * W, wave[iy]);
      continue;
    }
    ReferencePhaseRow(p, W, H, iy, phase.data());
    double* row = wave[iy];
    for (int ix = 0; ix < W; ++ix) {
      row[2 * ix] = p.Amplitude * std::cos(phase[ix]);
      row[2 * ix + 1] = p.Amplitude * std::sin(phase[ix]);
    }
  }
  return wave;
}

DoubleField FresnelTransformHologramByConvolution(const ByteField& hologram,
                                                  const FresnelParameters& p,
                                                  ProgressFrame** progress) {
  if (hologram.IsEmpty() || !AcceptParameters(p, true)) return DoubleField();
  const DoubleField field = PaddedHologram(hologram, p);
  if (field.IsEmpty()) return DoubleField();
  const int W = field.Width(), H = field.Height();
  const ComplexField g = TransformedImpulseResponse(p, W, H, progress, 1, 5);
  if (g.IsEmpty() || Aborted(progress, 35, "Calculation of Reference Wave ..."))
    return DoubleField();
  ComplexField u;
  if (HasReferenceWave(p)) {
    u = ReferenceWave(p, W, H);
    if (u.IsEmpty()) return DoubleField();
    for (int iy = 0; iy < H; ++iy)
      for (int ix = 0; ix < W; ++ix) {
        u[iy][2 * ix] *= field[iy][ix];
        u[iy][2 * ix + 1] *= field[iy][ix];
      }
  } else {
    u.Allocate(2 * W, H, false);
    if (u.IsEmpty()) return DoubleField();
    for (int iy = 0; iy < H; ++iy)
      for (int ix = 0; ix < W; ++ix) {
        u[iy][2 * ix] = field[iy][ix];
        u[iy][2 * ix + 1] = 0.0;
      }
  }
  if (Aborted(progress, 40, "Multiplication with Hologram and FFT ...") || !Transform(u, 1) ||
      Aborted(progress, 70, kFinalText) || !ComplexMultiply(u, g) || !Transform(u, -1) ||
      Aborted(progress, 100, nullptr))
    return DoubleField();
  Finish(progress);
  return u;
}

DoubleField FresnelTransformComplexAmplitudeByConvolution(const ByteField& intensity,
                                                          const DoubleField& phase,
                                                          const FresnelParameters& p,
                                                          ProgressFrame** progress) {
  if (!AcceptComplexAmplitude(intensity, phase) || !AcceptParameters(p, false))
    return DoubleField();
  ComplexField u = CombineAmplitudePhase(intensity, phase);
  if (u.IsEmpty() || !PadComplexField(u, p.NewWidth, p.NewHeigth)) return DoubleField();
  const int W = ComplexColumnCount(u.Width()), H = u.Height();
  const ComplexField g = TransformedImpulseResponse(p, W, H, progress, 5, 10);
  if (g.IsEmpty() || Aborted(progress, 40, "FFT of Complex Amplitude...") || !Transform(u, 1) ||
      Aborted(progress, 70, kFinalText))
    return DoubleField();
  if (!ComplexMultiply(u, g)) {
    ProtocolPrintf("\n Error in Complex Multiplication");
    return DoubleField();
  }
  if (!Transform(u, -1) || Aborted(progress, 100, nullptr)) return DoubleField();
  Finish(progress);
  return u;
}

// --- Complex fields -------------------------------------------------------------

DoubleField CombineAmplitudePhase(const ByteField& intensity, const DoubleField& phase) {
  ComplexField u;
  if (intensity.IsEmpty() || phase.IsEmpty() || intensity.Width() != phase.Width() ||
      intensity.Height() != phase.Height() || !CheckNewImageSize(2LL * phase.Width(), 1))
    return u;
  const int W = phase.Width(), H = phase.Height();
  u.Allocate(2 * W, H, false);
  if (u.IsEmpty()) return u;
  for (int iy = 0; iy < H; ++iy)
    for (int ix = 0; ix < W; ++ix) {
      const double a = std::sqrt(static_cast<double>(intensity[iy][ix]));
      u[iy][2 * ix] = a * std::cos(phase[iy][ix]);
      u[iy][2 * ix + 1] = a * std::sin(phase[iy][ix]);
    }
  return u;
}

bool ComplexMultiply(ComplexField& a, const ComplexField& b) {
  if (a.IsEmpty() || b.IsEmpty() || ComplexColumnCount(a.Width()) == 0 || a.Width() != b.Width() ||
      a.Height() != b.Height())
    return false;
  const std::size_t n = static_cast<std::size_t>(a.Width() / 2) * a.Height();
  double* x = a.Rows()[0];
  const double* y = b.Rows()[0];
  for (std::size_t i = 0; i < n; ++i) {
    const double re = x[2 * i] * y[2 * i] - x[2 * i + 1] * y[2 * i + 1];
    const double im = x[2 * i + 1] * y[2 * i] + x[2 * i] * y[2 * i + 1];
    x[2 * i] = re;
    x[2 * i + 1] = im;
  }
  return true;
}

bool SwapQuadrants(ComplexField& f) {
  const int W = ComplexColumnCount(f.Width());
  if (f.IsEmpty() || W == 0) return false;
  const int H = f.Height();
  // Blocks of W/2 x H/2 values, counted in doubles along a row; the right
  // and bottom blocks end at the field's edge, so that an odd middle column
  // or row is left where it is.
  const int blockWidth = 2 * (W / 2);
  const int right = 2 * W - blockWidth;
  const int blockHeight = H / 2;
  for (int y = 0; y < blockHeight; ++y) {
    double* top = f[y];
    double* bottom = f[H - blockHeight + y];
    std::swap_ranges(top, top + blockWidth, bottom + right);
    std::swap_ranges(top + right, top + right + blockWidth, bottom);
  }
  return true;
}

namespace {

// A W x H field of one real function of every complex value; empty for a
// field that is not complex.
template <class Function>
DoubleField MapComplexValues(const DoubleField& f, std::uint32_t kind, Function function) {
  const int W = ComplexColumnCount(f.Width());
  DoubleField result;
  if (f.IsEmpty() || W == 0) return result;
  result.Allocate(W, f.Height(), false);
  if (result.IsEmpty()) return result;
  result.SetKind(kind);
  for (int y = 0; y < f.Height(); ++y) {
    const double* row = f[y];
    for (int x = 0; x < W; ++x) result[y][x] = function(row[2 * x], row[2 * x + 1]);
  }
  return result;
}

}  // namespace

DoubleField DoubleField::ComplexPhase() const {
  return MapComplexValues(*this, Kind2DPhaseMod2Pi,
                          [](double re, double im) { return std::atan2(im, re); });
}

DoubleField DoubleField::ComplexIntensity() const {
  return MapComplexValues(*this, Kind2DGeneral,
                          [](double re, double im) { return re * re + im * im; });
}
