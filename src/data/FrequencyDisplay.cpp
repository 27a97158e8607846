// The centred spectrum of frequency data: its display image and the fields of
// its real part, imaginary part, magnitude and phase. Frequency data hold
// only the non-negative horizontal frequencies; the centred form fills in the
// negative ones by conjugate symmetry, F(-v, -u) = conj F(v, u), and puts the
// zero frequency in the middle.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "data/DoubleField.h"
#include "data/FrequencyLayout.h"
#include "data/MathConstants.h"
#include "data/Numbers.h"

namespace {
double Power(const double* pair) { return pair[0] * pair[0] + pair[1] * pair[1]; }

// The centred layout of frequency data of width W over a field of N rows.
// With the Nyquist frequencies it is (W + 1) x (N + 1); without them
// (W - 1) x (N - 1). The coefficient of horizontal frequency k >= 0 and
// vertical frequency f lands at (c + k, m + f); for k >= 1 its conjugate also
// at (c - k, m - f). The Nyquist row (f = N / 2) appears at the bottom and,
// being the same frequency as -N / 2, again at the top; the Nyquist column
// (k = W / 2) at the right and, likewise, at the left.
struct CentredLayout {
  int W = 0, N = 0, K = 0;
  bool nyquist = false;
  int width = 0, height = 0, c = 0, m = 0;

  // False when the field is not frequency data that a forward transform
  // makes, or when leaving out the Nyquist row would leave no row.
  bool Set(const DoubleField& field, int option) {
    if (field.Kind() != Kind2DFrequency) return false;
    W = field.Width();
    N = FrequencyFieldHeight(W, field.Height());
    if (N == 0) return false;
    nyquist = option == 1;
    if (!nyquist && N < 2) return false;
    K = W / 2;
    const int extra = nyquist ? 1 : -1;
    width = W + extra;
    height = N + extra;
    c = width / 2;
    m = height / 2;
    return true;
  }
  // The vertical frequency of data row j.
  int Frequency(int j) const { return j <= N / 2 ? j : j - N; }
  NyquistPlace Nyquist(int j) const { return NyquistCoefficientPlace(W, N, j); }

  // Places one value per coefficient. rowValues(j, values) fills the K
  // values of data row j; nyquistValue(j) gives the Nyquist coefficient of
  // data row j. With placeRows false only the Nyquist column and the corners
  // are placed (the rows have been filled already). False when memory for
  // the row of values is short.
  template <class T, class RowValues, class NyquistValue>
  bool Place(T* const* out, bool placeRows, RowValues rowValues, NyquistValue nyquistValue) const {
    if (placeRows) {
      std::unique_ptr<T[]> values(new (std::nothrow) T[static_cast<std::size_t>(K)]);
      if (!values) return false;
      for (int j = 0; j < N; ++j) {
        const bool nyquistRow = j == N / 2;
        if (nyquistRow && !nyquist) continue;
        const int f = Frequency(j);
        rowValues(j, values.get());
        T* direct = out[m + f];
        T* mirror = out[m - f];
        direct[c] = values[0];
        for (int k = 1; k < K; ++k) {
          direct[c + k] = values[k];
          mirror[c - k] = values[k];
        }
        if (nyquistRow) {
          T* bottom = out[height - 1];
          T* top = out[0];
          for (int k = 0; k < K; ++k) {
            bottom[c - k] = values[k];
            top[c + k] = values[k];
          }
        }
      }
    }
    if (nyquist) {
      for (int j = 0; j < N; ++j) {
        const int f = Frequency(j);
        const T v = nyquistValue(j);
        out[m + f][W] = v;
        out[m - f][0] = v;
      }
      // A single data row is at once the zero and the Nyquist row: the top
      // row repeats it whole, as it repeats the Nyquist row otherwise.
      if (placeRows && N == 1)
        std::memcpy(out[0], out[height - 1], sizeof(T) * static_cast<std::size_t>(width));
      out[height - 1][0] = out[0][0];
      out[0][width - 1] = out[0][0];
    }
    return true;
  }
};

// The display index of a power p (ln(1 + sqrt p) or p^(1/8) mapped over the
// range min..max of the powers): 254 invalid, 0 at min, 251 at max, 252
// below, 253 above the range, else the ramp.
class SpectrumIndex {
 public:
  SpectrumIndex(double min, double max, int scaleMode) : min_(min), max_(max), mode_(scaleMode) {
    lo_ = G(min);
    scale_ = 252.0 / (G(max) - lo_);
  }
  unsigned char operator()(double p) const {
    if (!IsValidValue(p)) return DisplayInvalid;
    if (p == min_) return 0;
    if (p == max_) return DisplayRampTop;
    if (p < min_) return DisplayBelowRange;
    if (p > max_) return DisplayAboveRange;
    // Tested in double first: an unusable range gives no number at all.
    const double t = (G(p) - lo_) * scale_;
    if (!(t > 0.0)) return 0;
    if (t >= DisplayRampTop) return DisplayRampTop;
    return static_cast<unsigned char>(t);
  }

 private:
  double G(double p) const {
    return mode_ == 1 ? std::log1p(std::sqrt(p)) : std::sqrt(std::sqrt(std::sqrt(p)));
  }
  double min_, max_, lo_, scale_;
  int mode_;
};

}  // namespace

void DoubleField::GetSpectrumRange(double* min, double* max, int mode) const {
  double lo = InvalidValue;
  double hi = InvalidValuePositive;
  if (!IsEmpty()) {
    lo = DBL_MAX;
    hi = -DBL_MAX;
    const auto follow = [&](double p) {
      if (!IsValidValue(p)) return;
      if (p < lo) lo = p;
      if (p > hi) hi = p;
    };
    // N (W + 2) <= W H: the N Nyquist pairs from row N on lie inside the
    // block whatever the field's size, so any field can be read this way.
    const int n = static_cast<int>(static_cast<long long>(width) * height / (width + 2));
    const int k = width / 2;
    for (int j = 0; j < n; ++j) {
      if (j == n / 2 && mode != 1) continue;
      for (int i = j == 0 ? 1 : 0; i < k; ++i) follow(Power(rows[j] + 2 * i));
    }
    if (mode == 1 && n > 0) {
      const double* sequence = rows[n];  // the rows are one contiguous block
      for (int j = 0; j < n; ++j) follow(Power(sequence + 2 * static_cast<std::size_t>(j)));
    }
  }
  if (min) *min = lo;
  if (max) *max = hi;
}

ByteField DoubleField::FrequencyDataToImage(int scaleMode, int option) const {
  if (scaleMode != 1) scaleMode = 2;
  CentredLayout layout;
  if (IsEmpty() || !layout.Set(*this, option)) return ByteField();
  ByteField image(layout.width, layout.height, false);
  if (!image.IsOk()) return image;
  double min, max;
  GetSpectrumRange(&min, &max, layout.nyquist ? 1 : -1);
  if (max < min) {
    const double t = min;
    min = max;
    max = t;
  }
  const SpectrumIndex index(min, max, scaleMode);
  const bool flat = min == max;
  if (flat) {
    // Only the zero frequency, left out of the range, can differ: it is
    // marked in the middle of an otherwise dark image.
    std::memset(image[0], 0, static_cast<std::size_t>(image.Width()) * image.Height());
    image[layout.m][layout.c] = DisplayInvalid;
  }
  const auto rowIndices = [&](int j, unsigned char* out) {
    for (int k = 0; k < layout.K; ++k) out[k] = index(Power(rows[j] + 2 * k));
  };
  const auto nyquistIndex = [&](int j) {
    const NyquistPlace at = layout.Nyquist(j);
    return index(Power(rows[at.row] + at.index));
  };
  if (!layout.Place(image.Rows(), !flat, rowIndices, nyquistIndex)) return ByteField();
  return image;
}

double DoubleField::CoefficientMagnitude(int row, int index) const {
  return std::hypot(rows[row][index], rows[row][index + 1]);
}

double DoubleField::CoefficientPhase(int row, int index) const {
  const double phase = std::atan2(rows[row][index + 1], rows[row][index]);
  // atan2 answers -pi for a negative zero imaginary part; the phase lies in
  // (-pi, pi].
  return phase == -kPi ? kPi : phase;
}

double DoubleField::CoefficientReal(int row, int index) const { return rows[row][index]; }

double DoubleField::CoefficientImaginary(int row, int index) const { return rows[row][index + 1]; }

DoubleField DoubleField::GetFrequencyComponent(int component, int option) const {
  using Accessor = double (DoubleField::*)(int, int) const;
  static constexpr Accessor kAccessors[4] = {
      &DoubleField::CoefficientMagnitude, &DoubleField::CoefficientReal,
      &DoubleField::CoefficientImaginary, &DoubleField::CoefficientPhase};
  const int choice = component >= 2 && component <= 4 ? component - 1 : 0;
  const Accessor value = kAccessors[choice];

  CentredLayout layout;
  if (IsEmpty() || !layout.Set(*this, option)) return DoubleField();
  DoubleField result(layout.width, layout.height, false);
  if (!result.IsOk()) return result;
  const auto rowValues = [&](int j, double* out) {
    for (int k = 0; k < layout.K; ++k) out[k] = (this->*value)(j, 2 * k);
  };
  const auto nyquistValue = [&](int j) {
    const NyquistPlace at = layout.Nyquist(j);
    return (this->*value)(at.row, at.index);
  };
  if (!layout.Place(result.Rows(), true, rowValues, nyquistValue)) return DoubleField();
  // The left half holds conjugate coefficients: their imaginary part and
  // phase change sign.
  if (component == 3 || component == 4)
    for (int y = 0; y < layout.height; ++y)
      for (int x = 0; x < layout.c; ++x) result[y][x] = -result[y][x];
  result.SetKind(component == 4 ? Kind2DPhaseMod2Pi : Kind2DGeneral);
  return result;
}
