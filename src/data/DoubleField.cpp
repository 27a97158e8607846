#include "data/DoubleField.h"

#include <cstdlib>
#include <utility>

#include "data/LineWalk.h"
#include "data/NumberFormat.h"

DoubleField::DoubleField(int w, int h, bool zero) { Allocate(w, h, zero); }

DoubleField::DoubleField(double value, int w, int h) { Fill(value, w, h); }

DoubleField::DoubleField(double**& adopted, int w, int h) { Adopt(adopted, w, h); }

DoubleField& DoubleField::Allocate(int w, int h, bool zero) {
  Reset();
  width = w;
  height = h;
  if (!CheckDimensions() || !tMatrix(&rows, w, h)) {
    width = height = 0;
    return *this;
  }
  if (zero) {
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    for (std::size_t i = 0; i < n; ++i) rows[0][i] = 0.0;
  }
  return *this;
}

DoubleField& DoubleField::Fill(double value, int w, int h) {
  Allocate(w, h, false);
  if (rows) {
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < n; ++i) rows[0][i] = value;
  }
  return *this;
}

DoubleField& DoubleField::Adopt(double**& adopted, int w, int h) {
  Reset();
  rows = adopted;
  adopted = nullptr;
  width = w;
  height = h;
  if (rows == nullptr || !CheckDimensions()) {
    tFreeMatrix(&rows);
    width = height = 0;
  }
  return *this;
}

void DoubleField::Reset() {
  tFreeMatrix(&rows);
  width = height = 0;
}

void DoubleField::TakeFrom(DoubleField& source) {
  if (this == &source) return;
  Reset();
  rows = source.rows;
  width = source.width;
  height = source.height;
  kind = source.kind;
  format = std::move(source.format);
  source.rows = nullptr;
  source.width = source.height = 0;
}

bool DoubleField::IsValidKind(std::uint32_t k) {
  return k == 0x48 || k == 0x848 || k == 0x1048 || k == 0x2048 || k == 0xC048;
}

bool DoubleField::SetKind(std::uint32_t code) {
  const std::uint32_t k = code & ~std::uint32_t{3};
  if (!IsValidKind(k)) return false;
  kind = k;
  return true;
}

DoubleField& DoubleField::SetFormat(const char* text) {
  if (!text || !text[0])
    format = NewString::Copy("");
  else
    format = NewString::Copy(SafeDoubleFormat(text));
  return *this;
}

DoubleField DoubleField::Copy() const {
  if (!IsOk()) return DoubleField();
  return Clip(0, 0, width, height);
}

DoubleField DoubleField::Clip(int x, int y, int w, int h) const {
  DoubleField result;
  if (!IsOk() || !ContainsRect(x, y, w, h)) return result;
  double** copy = tCopyMatrix(rows, x, y, w, h);
  result.Adopt(copy, w, h);
  result.SetFormat(format.Get());
  if (result.IsOk())
    result.kind = kind;
  else
    result.Reset();
  return result;
}

DoubleField DoubleField::ToResult(bool copy) {
  if (copy) return Copy();
  DoubleField result;
  result.TakeFrom(*this);
  return result;
}

bool DoubleField::Rotate90Left() {
  if (!IsOk()) return false;
  const int w = width;
  const int h = height;
  if (w == h) {
    const int n = w;
    double** m = rows;
    for (int i = 0; i < (n + 1) / 2; ++i) {
      for (int j = 0; j < (n + 1) / 2 - (n % 2); ++j) {
        const int a = n - 1 - i;
        const int b = n - 1 - j;
        const double t = m[i][j];
        m[i][j] = m[j][a];
        m[j][a] = m[a][b];
        m[a][b] = m[b][i];
        m[b][i] = t;
      }
    }
    return true;
  }
  DoubleField rotated(h, w, false);
  if (!rotated.IsOk()) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rotated.rows[w - 1 - x][y] = rows[y][x];
  rotated.kind = kind;
  rotated.format = std::move(format);
  TakeFrom(rotated);
  return true;
}

bool DoubleField::Rotate90Right() {
  if (!IsOk()) return false;
  const int w = width;
  const int h = height;
  if (w == h) {
    const int n = w;
    double** m = rows;
    for (int i = 0; i < (n + 1) / 2; ++i) {
      for (int j = 0; j < (n + 1) / 2 - (n % 2); ++j) {
        const int a = n - 1 - i;
        const int b = n - 1 - j;
        const double t = m[i][j];
        m[i][j] = m[b][i];
        m[b][i] = m[a][b];
        m[a][b] = m[j][a];
        m[j][a] = t;
      }
    }
    return true;
  }
  DoubleField rotated(h, w, false);
  if (!rotated.IsOk()) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rotated.rows[x][h - 1 - y] = rows[y][x];
  rotated.kind = kind;
  rotated.format = std::move(format);
  TakeFrom(rotated);
  return true;
}

bool DoubleField::Rotate180() {
  if (!IsOk()) return false;
  for (int y = 0; y < height / 2; ++y)
    for (int x = 0; x < width; ++x) std::swap(rows[y][x], rows[height - 1 - y][width - 1 - x]);
  if (height % 2) {
    double* middle = rows[height / 2];
    for (int x = 0; x < width / 2; ++x) std::swap(middle[x], middle[width - 1 - x]);
  }
  return true;
}

bool DoubleField::MirrorHorizontal() {
  if (!IsOk()) return false;
  for (int y = 0; y < height / 2; ++y)
    for (int x = 0; x < width; ++x) std::swap(rows[y][x], rows[height - 1 - y][x]);
  return true;
}

bool DoubleField::MirrorVertical() {
  if (!IsOk()) return false;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width / 2; ++x) std::swap(rows[y][x], rows[y][width - 1 - x]);
  return true;
}

DoubleArray DoubleField::GetLineData(int x1, int y1, int x2, int y2) const {
  if (!IsOk()) return DoubleArray();
  return LineValues(*this, rows, x1, y1, x2, y2, format.Get());
}
