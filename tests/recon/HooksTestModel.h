// A synthetic spectrograph row for the Hooks fit tests: a linear wavelength
// scale, resonance lines of known strength and centre, a background of
// degree 1..3, optional measurement noise, and the points next to each line
// centre invalid as in a real interferogram (no fringes inside the line).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "data/DoubleField.h"
#include "data/Numbers.h"
#include "recon/Hooks.h"
#include "recon/HooksFit.h"
#include "recon/FitTestHelpers.h"

namespace hookstest {

struct SyntheticRow {
  int n = 200;
  // About 0.0146 nm per pixel from 584.99 nm, both multiples of 2^-36 m,
  // so that every point's and every whole-pixel line's wavelength is exact
  // and a scale through two lines reproduces them bit for bit.
  double gradient = std::ldexp(1.0, -36);            // metres per pixel
  double constant = std::ldexp(40200.0, -36);        // wavelength of point 0
  std::vector<double> centre = {60.0, 141.0};   // pixel of each line's pole
  std::vector<double> strength = {600.0, 300.0};
  double background[4] = {2.0, 1e-6, 0.0, 0.0};  // A + B/l + C l^2 + D l^3
  double gap = 3.0;    // points this close to a centre are invalid
  double noise = 0.0;  // amplitude of fittest::Noise

  double Wavelength(double pixel) const { return constant + gradient * pixel; }
  double LineWavelength(int k) const { return Wavelength(centre[k]); }

  double Model(double l) const {
    double v = background[0] + background[1] / l + background[2] * l * l +
               background[3] * l * l * l;
    for (std::size_t k = 0; k < centre.size(); ++k) {
      const double lk = LineWavelength(static_cast<int>(k));
      v += strength[k] * lk * lk * l / (l * l - lk * lk);
    }
    return v;
  }

  std::vector<double> Values() const {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) {
      bool nearLine = false;
      for (double c : centre) nearLine = nearLine || std::fabs(i - c) <= gap;
      v[i] = nearLine ? InvalidValue : Model(Wavelength(i)) + noise * fittest::Noise(i);
    }
    return v;
  }
};

// A Python list with None for invalid values (turned into nan by np.array
// with dtype float).
inline std::string PyValues(const std::vector<double>& v) {
  std::string s = "[";
  char buffer[40];
  for (double d : v) {
    if (IsValidValue(d))
      std::snprintf(buffer, sizeof buffer, "%.17g,", d);
    else
      std::snprintf(buffer, sizeof buffer, "None,");
    s += buffer;
  }
  return s + "]";
}

// A field whose rows hold a synthetic spectrum in columns x1 .. x1 + n - 1,
// the strengths growing by 5 % per row, and the line-centre set whose
// vertical curves (in coordinates shifted by the offsets) mark the poles.
struct FieldCase {
  SyntheticRow row;
  int x1 = 10;
  int width = 230;
  int height = 12;
  int xOffset = 5;
  int yOffset = 3;

  double Factor(int y) const { return 1.0 + 0.05 * y; }
  double Nfl(int k, int y) const { return row.strength[k] * Factor(y) * kNflPerStrength; }

  DoubleField Field() const {
    DoubleField f(width, height, true);
    for (int y = 0; y < height; ++y) {
      SyntheticRow r = row;
      for (double& s : r.strength) s *= Factor(y);
      const std::vector<double> v = r.Values();
      for (int i = 0; i < r.n; ++i) f[y][x1 + i] = v[i];
    }
    return f;
  }

  // setWidth 0: the field's width.
  Hooks Set(int setWidth = 0) const {
    Hooks h;
    h.width = setWidth > 0 ? setWidth : width;
    h.height = height;
    h.lines = static_cast<int>(row.centre.size());
    h.dispersion = row.gradient * 1e9;
    for (int k = 0; k < h.lines; ++k) {
      CurvePoints& c = h.line[k];
      c.wavelength = row.LineWavelength(k) * 1e9;
      c.nodes = 4;
      for (int j = 0; j < 4; ++j) {
        c.x[j] = x1 + static_cast<int>(row.centre[k]) + xOffset;
        c.y[j] = 7 * j;  // field rows -3 .. 18
      }
    }
    return h;
  }
};

}  // namespace hookstest
