// Fields, images and masks built from nested vectors and read back into
// them, so that a test can write its cases and its expectations as values;
// numbers exchanged with the Python reference; bit patterns of doubles.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/IntField.h"
#include "data/NumericUtils.h"
#include "data/Numbers.h"
#include "data/OwnedTypes.h"
#include "data/Palette.h"

namespace fieldtest {

// Values of 2D data row by row.
using Grid = std::vector<std::vector<double>>;
// Pixels of an image row by row.
using Pixels = std::vector<std::vector<int>>;
// Pixel positions (x, y).
using Positions = std::vector<std::pair<int, int>>;

// --- 2D data and 1D data -------------------------------------------------------

// 2D data of the given kind holding the rows (all of one length).
inline DoubleField FromRows(const Grid& values, std::uint32_t kind = Kind2DGeneral) {
  const int h = static_cast<int>(values.size());
  const int w = static_cast<int>(values[0].size());
  DoubleField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = values[y][x];
  f.SetKind(kind);
  return f;
}

// 2D data of one row.
inline DoubleField Row(const std::vector<double>& values, std::uint32_t kind = Kind2DGeneral) {
  return FromRows(Grid{values}, kind);
}

// w x h samples of the plane z = 2 + 3x - y.
inline DoubleField TiltedPlane(int w, int h) {
  DoubleField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = 2.0 + 3.0 * x - y;
  return f;
}

inline Grid Values(const DoubleField& f) {
  Grid v(f.Height(), std::vector<double>(f.Width()));
  for (int y = 0; y < f.Height(); ++y)
    for (int x = 0; x < f.Width(); ++x) v[y][x] = f[y][x];
  return v;
}

// 1D data of the given kind holding the values.
inline DoubleArray FromValues(const std::vector<double>& values,
                              std::uint32_t kind = Kind1DGeneral) {
  DoubleArray a(static_cast<int>(values.size()), false);
  for (int i = 0; i < a.Length(); ++i) a[i] = values[static_cast<std::size_t>(i)];
  a.SetKind(kind);
  return a;
}

inline std::vector<double> Values(const DoubleArray& a) {
  return std::vector<double>(a.Data(), a.Data() + a.Length());
}

// --- Images --------------------------------------------------------------------

// An image holding the rows (all of one length) of values 0..255.
inline ByteField ImageFromRows(const Pixels& p) {
  ByteField f(static_cast<int>(p[0].size()), static_cast<int>(p.size()), false);
  for (int y = 0; y < f.Height(); ++y)
    for (int x = 0; x < f.Width(); ++x) f[y][x] = static_cast<unsigned char>(p[y][x]);
  return f;
}

inline Pixels PixelsOf(const ByteField& f) {
  Pixels p(f.Height(), std::vector<int>(f.Width()));
  for (int y = 0; y < f.Height(); ++y)
    for (int x = 0; x < f.Width(); ++x) p[y][x] = f[y][x];
  return p;
}

// A w x h image of one value.
inline ByteField Filled(int w, int h, unsigned char value) {
  ByteField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = value;
  return f;
}

// Pixel (x, y) = 10 y + x.
inline ByteField Ramp(int w, int h) {
  ByteField f(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y][x] = static_cast<unsigned char>(10 * y + x);
  return f;
}

// A palette whose entries all differ in every channel order.
inline Palette Distinct() {
  unsigned char tables[768];
  for (int i = 0; i < 256; ++i) {
    tables[i] = static_cast<unsigned char>(i);
    tables[256 + i] = static_cast<unsigned char>(255 - i);
    tables[512 + i] = static_cast<unsigned char>(7 * i + 3);
  }
  return Palette(tables, 0);
}

// --- Masks and point lists -----------------------------------------------------

// A clear mask of a w x h field.
inline ByteArray ClearMask(int w, int h) {
  return ByteArray(static_cast<int>(MaskByteCount(w, h)), true);
}

// A mask of a w x h field with the listed pixels set.
inline ByteArray MaskOf(int w, int h, const Positions& pixels) {
  ByteArray mask = ClearMask(w, h);
  for (auto [x, y] : pixels) SetMaskBit(mask.Data(), static_cast<unsigned>(y * w + x));
  return mask;
}

// The mask bit of pixel (x, y) of a field w pixels wide.
inline bool MaskBit(const ByteArray& mask, int w, int x, int y) {
  return GetMaskBit(mask.Data(), static_cast<unsigned>(y * w + x));
}

inline PointList Points(const Positions& points) {
  PointList list(2, static_cast<int>(points.size()), true, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    list[static_cast<int>(i)][0] = points[i].first;
    list[static_cast<int>(i)][1] = points[i].second;
  }
  return list;
}

// --- Numbers -------------------------------------------------------------------

// The values as a Python list, every digit kept.
inline std::string PyList(const std::vector<double>& v) {
  std::string s = "[";
  char buffer[40];
  for (double d : v) {
    std::snprintf(buffer, sizeof buffer, "%.17g,", d);
    s += buffer;
  }
  return s + "]";
}

// The numbers of a text, separated by white space, read in the C locale.
inline std::vector<double> ParseNumbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> v;
  std::string token;
  while (in >> token) v.push_back(CLocaleAtof(token.c_str()));
  return v;
}

inline std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The same size and the same values bit for bit (invalid values included).
inline bool SameBits(const DoubleField& a, const DoubleField& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (Bits(a[y][x]) != Bits(b[y][x])) return false;
  return true;
}

// The value with its 8 bytes in the reverse order.
inline double Swapped(double v) {
  unsigned char bytes[8];
  std::memcpy(bytes, &v, 8);
  for (int i = 0; i < 4; ++i) std::swap(bytes[i], bytes[7 - i]);
  std::memcpy(&v, bytes, 8);
  return v;
}

// A text as a string; "<null>" for no text.
inline std::string S(const NewString& text) { return text.IsNull() ? "<null>" : text.Get(); }

}  // namespace fieldtest
