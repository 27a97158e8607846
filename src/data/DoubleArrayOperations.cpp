// Operations on 1D data that need nothing beyond the data model: copies and
// ranges, stretching, statistics, value edits, the derivative, display
// levels, the combination of shifted profiles, the rotation into a field and
// the text form. The profile operations on the reconstruction kernels live
// in recon/ProfileOperations.cpp.
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "data/Derivatives.h"
#include "data/DoubleArray.h"
#include "data/DoubleField.h"
#include "data/NumberFormat.h"
#include "data/Numbers.h"
#include "data/Services.h"

namespace {

// A new array of length values (not cleared) with the kind and format of
// source; empty for an invalid length (the length check writes its line) or
// short memory.
DoubleArray LikeSource(const DoubleArray& source, int length) {
  DoubleArray out(length, false);
  if (!out.IsOk()) return DoubleArray();
  out.SetKind(source.Kind());
  out.SetFormat(source.Format().Get());
  return out;
}

// The value a marker stands for (the minimum or maximum of the valid
// values); any other value unchanged.
double ResolveMarker(const DoubleArray& a, double value) {
  if (IsMinMarker(value)) return a.GetMinimum();
  if (IsMaxMarker(value)) return a.GetMaximum();
  return value;
}

}  // namespace

const char* DoubleArray::GetFormat() const {
  return format.IsEmptyText() ? kDefaultDoubleFormat : format.Get();
}

DoubleArray DoubleArray::Copy() const {
  if (IsEmpty()) return DoubleArray();
  DoubleArray out = LikeSource(*this, length);
  if (out.IsOk()) std::memcpy(out.Data(), data, sizeof(double) * static_cast<std::size_t>(length));
  return out;
}

DoubleArray DoubleArray::ToResult(bool copy) {
  if (copy) return Copy();
  DoubleArray out;
  out.TakeFrom(*this);
  return out;
}

DoubleArray DoubleArray::Clip(int first, int last) const {
  if (IsEmpty() || first < 0 || last < first || last >= length) return DoubleArray();
  DoubleArray out = LikeSource(*this, last - first + 1);
  if (out.IsOk())
    std::memcpy(out.Data(), data + first, sizeof(double) * static_cast<std::size_t>(out.Length()));
  return out;
}

DoubleArray DoubleArray::ExtendToRange(int first, int last) const {
  if (IsEmpty() || first > 0 || last < first) return DoubleArray();
  const long long newLength = static_cast<long long>(last) - first + 1;
  if (newLength > kMaxArrayLength) return DoubleArray();
  DoubleArray out = LikeSource(*this, static_cast<int>(newLength));
  if (!out.IsOk()) return out;
  for (int i = 0; i < out.Length(); ++i) out[i] = InvalidValuePositive;
  const int end = last < length - 1 ? last : length - 1;
  for (int i = 0; i <= end; ++i) out[i - first] = data[i];
  return out;
}

bool DoubleArray::CopyRange(int destStart, const DoubleArray& source, int sourceStart, int count) {
  if (IsEmpty() || source.IsEmpty() || destStart < 0 || destStart >= length || sourceStart < 0 ||
      count < 0 || static_cast<long long>(sourceStart) + count > source.Length())
    return false;
  if (count > length - destStart) count = length - destStart;
  // memmove: source may be this array.
  std::memmove(data + destStart, source.data + sourceStart,
               sizeof(double) * static_cast<std::size_t>(count));
  return true;
}

bool DoubleArray::StretchByFactor(int factor) {
  if (IsEmpty() || factor == 0) return false;
  const long long k = factor > 0 ? factor : -static_cast<long long>(factor);
  const long long newLength = factor > 0 ? static_cast<long long>(length) * k : length / k;
  if (newLength < 1 || newLength > kMaxArrayLength) {
    ProtocolPrintf("\nInvalid Dimension Encountered for 1D Data (length = %lld)", newLength);
    return false;
  }
  DoubleArray out = LikeSource(*this, static_cast<int>(newLength));
  if (!out.IsOk()) return false;
  if (factor > 0) {
    for (int i = 0; i < length; ++i)
      for (long long r = 0; r < k; ++r) out[static_cast<int>(i * k + r)] = data[i];
  } else {
    for (int j = 0; j < out.Length(); ++j) {
      const double* block = data + j * k;
      double sum = 0.0;
      bool equal = true;
      for (long long r = 0; r < k; ++r) {
        sum += block[r];
        equal = equal && block[r] == block[0];
      }
      // The mean of k equal values is that value; the rounded sum divided
      // by k is not always, and stretching back and forth (the zoom of the
      // line graph) must give the samples back unchanged.
      out[j] = equal ? block[0] : sum / static_cast<double>(k);
    }
  }
  TakeFrom(out);
  return true;
}

double DoubleArray::GetMinimum() const {
  if (IsEmpty()) return InvalidValue;
  double m = InvalidValue;
  for (int i = 0; i < length; ++i) m = MinimumOfValid(m, data[i]);
  return m;
}

double DoubleArray::GetMaximum() const {
  if (IsEmpty()) return InvalidValue;
  double m = InvalidValue;
  bool any = false;
  for (int i = 0; i < length; ++i)
    if (IsValidValue(data[i]) && (!any || data[i] > m)) {
      m = data[i];
      any = true;
    }
  return m;
}

double DoubleArray::GetSum() const {
  if (IsEmpty()) return InvalidValuePositive;
  double sum = 0.0;
  bool any = false;
  for (int i = 0; i < length; ++i)
    if (IsValidValue(data[i])) {
      sum += data[i];
      any = true;
    }
  return any ? sum : InvalidValue;
}

double DoubleArray::ScalarProduct(const DoubleArray& other) const {
  if (IsEmpty() || other.IsEmpty() || length != other.length) return InvalidValuePositive;
  long double sum = 0.0L;
  for (int i = 0; i < length; ++i)
    sum += static_cast<long double>(data[i]) * static_cast<long double>(other.data[i]);
  return static_cast<double>(sum);
}

bool DoubleArray::Apply(double (*f)(double)) {
  if (IsEmpty() || !f) return false;
  for (int i = 0; i < length; ++i) data[i] = f(data[i]);
  return true;
}

bool DoubleArray::SetAll(double value) {
  if (IsEmpty()) return false;
  value = ResolveMarker(*this, value);
  for (int i = 0; i < length; ++i) data[i] = value;
  return true;
}

bool DoubleArray::SubstituteInvalidValues(double forPlusInf, double forMinusInf, double forNaN) {
  if (IsEmpty()) return false;
  // The markers are resolved once, before any value changes.
  forPlusInf = ResolveMarker(*this, forPlusInf);
  forMinusInf = ResolveMarker(*this, forMinusInf);
  forNaN = ResolveMarker(*this, forNaN);
  for (int i = 0; i < length; ++i) {
    if (IsNaN(data[i]))
      data[i] = forNaN;
    else if (const int inf = IsInfinite(data[i]))
      data[i] = inf > 0 ? forPlusInf : forMinusInf;
  }
  return true;
}

bool DoubleArray::AddConstant(double c) {
  if (IsEmpty()) return false;
  c = ResolveMarker(*this, c);
  if (!IsValidValue(c)) return false;
  for (int i = 0; i < length; ++i) data[i] += c;
  return true;
}

bool DoubleArray::MultiplyByConstant(double c) {
  if (IsEmpty()) return false;
  c = ResolveMarker(*this, c);
  if (!IsValidValue(c)) return false;
  for (int i = 0; i < length; ++i) data[i] *= c;
  return true;
}

bool DoubleArray::Add(const DoubleArray& other) {
  if (IsEmpty() || other.IsEmpty() || length != other.length) return false;
  for (int i = 0; i < length; ++i) data[i] += other.data[i];
  return true;
}

bool DoubleArray::Subtract(const DoubleArray& other) {
  if (IsEmpty() || other.IsEmpty() || length != other.length) return false;
  for (int i = 0; i < length; ++i) data[i] -= other.data[i];
  return true;
}

DoubleArray DoubleArray::Differentiate() const {
  if (IsEmpty() || length < 3) return DoubleArray();
  DoubleArray out = LikeSource(*this, length);
  if (!out.IsOk()) return out;
  out.SetKind(Kind1DGeneral);
  DifferentiateRow(data, length, out.Data());
  return out;
}

IntArray DoubleArray::ScaleToLevels(int levels, double low, double high) const {
  if (IsEmpty() || levels < 1) return IntArray();
  IntArray out(length, false);
  if (!out.IsOk()) return out;
  const double minimum = GetMinimum();
  const double maximum = GetMaximum();
  if (!IsValidValue(low) || IsMinMaxMarker(low)) low = minimum;
  if (!IsValidValue(high) || IsMinMaxMarker(high)) high = maximum;
  if (high < low) {
    low = minimum;
    high = maximum;
  }
  if (IsNaN(low) || IsNaN(high)) {
    // No valid value at all: only the infinities tell a side.
    for (int i = 0; i < length; ++i) out[i] = IsInfinite(data[i]) < 0 ? 0 : levels;
    return out;
  }
  if (high == low) {
    const int middle = static_cast<int>((static_cast<long long>(levels) + 1) / 2);
    for (int i = 0; i < length; ++i) out[i] = middle;
    return out;
  }
  const double scale = (static_cast<double>(levels) + 1.0) / (high - low);
  for (int i = 0; i < length; ++i) {
    const double v = data[i];
    if (IsNaN(v) || v >= high) {
      out[i] = levels;
    } else if (v <= low) {
      out[i] = 0;
    } else {
      // Below levels + 1 for every v below high; a range too wide for
      // doubles makes the scale 0.
      const double level = (v - low) * scale;
      out[i] = level < levels ? static_cast<int>(level) : levels;
    }
  }
  return out;
}

DoubleArray DoubleArray::AverageShifted(const txVector<DoubleArray>& profiles,
                                        const txVector<int>& offsets) {
  if (profiles.count < 1 || offsets.count < profiles.count) return DoubleArray();
  long long common = 0;
  for (int i = 0; i < profiles.count; ++i) {
    if (offsets.data[i] < 0 || profiles.data[i].IsEmpty()) return DoubleArray();
    const long long end = static_cast<long long>(offsets.data[i]) + profiles.data[i].Length();
    if (end > common) common = end;
  }
  if (common > kMaxArrayLength) return DoubleArray();
  const int n = static_cast<int>(common);
  DoubleArray mean(InvalidValuePositive, n);
  std::unique_ptr<int[]> counts(new (std::nothrow) int[static_cast<std::size_t>(n)]());
  if (!mean.IsOk() || !counts) return DoubleArray();
  // Each profile lands at its offset; the sums of the valid values are
  // formed position by position in profile order.
  for (int i = 0; i < profiles.count; ++i) {
    const DoubleArray extended =
        profiles.data[i].ExtendToRange(-offsets.data[i], n - 1 - offsets.data[i]);
    if (!extended.IsOk()) return DoubleArray();
    for (int j = 0; j < n; ++j) {
      if (!IsValidValue(extended[j])) continue;
      mean[j] = counts[j] == 0 ? extended[j] : mean[j] + extended[j];
      ++counts[j];
    }
  }
  for (int j = 0; j < n; ++j)
    if (counts[j] > 0) mean[j] /= counts[j];
  mean.SetKind(Kind1DAbelIntegral);
  mean.SetFormat(profiles.data[0].Format().Get());
  return mean;
}

DoubleField DoubleArray::RotateToField(int first, int last) const {
  if (IsEmpty() || first < 0 || last < first || last >= length) return DoubleField();
  const long long side = 2LL * (last - first) + 1;
  if (side > kMaxFieldSide) return DoubleField();
  const int d = last - first;
  DoubleField field(static_cast<int>(side), static_cast<int>(side), true);
  if (!field.IsOk()) return field;
  field.SetKind(Kind2DGeneral);
  field.SetFormat(format.Get());
  double** rows = field.Rows();
  // The rings by the midpoint circle method, from the centre outwards, each
  // drawn over the ones inside it. Inside the outermost ring every pixel is
  // also copied one step further out along its row and its column, which
  // closes the gaps that the discrete circles leave between each other.
  for (int r = 0; r <= d; ++r) {
    const double v = data[last - r];
    const bool thicken = r < d;
    auto set = [&](int sr, int a, int sc, int b) {  // pixel (d + sr a, d + sc b)
      rows[d + sr * a][d + sc * b] = v;
      if (thicken) {
        rows[d + sr * (a + 1)][d + sc * b] = v;
        rows[d + sr * a][d + sc * (b + 1)] = v;
      }
    };
    int x = 0, y = r, decision = 3 - 2 * r;
    while (x <= y) {
      for (int sr = -1; sr <= 1; sr += 2)
        for (int sc = -1; sc <= 1; sc += 2) {
          set(sr, y, sc, x);
          set(sr, x, sc, y);
        }
      ++x;
      if (decision >= 0) {
        --y;
        decision -= 4 * y;
      }
      decision += 4 * x + 2;
    }
  }
  return field;
}

NewString DoubleArray::FormatAsText(const char* lineFormat) const {
  if (IsEmpty()) return NewString::Copy("");
  // Only one double conversion may reach snprintf: the format may come from
  // a file or a user.
  const char* safe = SafeDoubleFormat(lineFormat);
  std::string text;
  char buffer[512];  // one value: width and precision are at most 99
  for (int i = 0; i < length; ++i) {
    const int written = std::snprintf(buffer, sizeof buffer, safe, data[i]);
    if (written < 0) return NewString::Copy("");
    if (static_cast<std::size_t>(written) >= sizeof buffer) {
      std::string wide(static_cast<std::size_t>(written) + 1, '\0');
      std::snprintf(&wide[0], wide.size(), safe, data[i]);
      text.append(wide.c_str(), static_cast<std::size_t>(written));
    } else {
      text.append(buffer, static_cast<std::size_t>(written));
    }
    text += "\r\n";
  }
  return NewString::Copy(text.c_str());
}
