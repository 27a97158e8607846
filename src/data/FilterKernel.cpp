/*
 * Holds a convolution kernel as a row-pointer matrix of doubles with a factor and divisor, and
 * moves it between memory, text and the ".flt" file. Every sizing path goes through Allocate,
 * which raises an even side to the next odd one and zero-fills, so the constructors, ReadFile and
 * the helpers share one rule for the added row or column. The matrix changes hands by move
 * (TakeFrom) or Adopt, and Copy makes a deep copy. ReadFile parses the body that WriteFile writes,
 * after the caller has checked the tag. The predefined kernels are built once from a table of
 * integer recipes.
 */
#include "data/FilterKernel.h"

#include <cmath>
#include <cstring>

#include "data/Bases.h"
#include "data/DataFileIO.h"
#include "data/FileTypes.h"
#include "data/Numbers.h"
#include "data/Services.h"

namespace {

// An even side gains one so the kernel has a centre: 4 gives 5, 3 stays 3. Callers refuse sizes
// below 1 first, since 0 would become 1.
int Raised(int size) { return size % 2 == 0 ? size + 1 : size; }

// Formats one or two doubles into a 64-byte buffer; a format with a single conversion ignores b,
// and snprintf truncates rather than overruns.
NewString Printed(const char* format, double a, double b = 0.0) {
  CNumericLocale c;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return NewString::Copy(buffer);
}

}  // namespace

FilterKernel::FilterKernel(int w, int h) { Allocate(w, h); }

// For an even width the source is still read with stride w, so w = 4, h = 3 fills columns 0..3 of
// a 5 x 3 kernel and column 4 stays 0 from Allocate.
FilterKernel::FilterKernel(const int* source, int w, int h, double f, double d) {
  if (!source) return;
  Allocate(w, h);
  if (IsEmpty()) return;
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column)
      values[row][column] = source[static_cast<std::size_t>(row) * w + column];
  // Set after Allocate, which resets both to 1.0.
  factor = f;
  divisor = d;
}

FilterKernel::FilterKernel(NewString* fileName) {
  if (!fileName) return;
  // A null name leaves the kernel in its default empty state; the tag is checked here so that
  // ReadFile sees only the body.
  FilePtr file(OpenFileCheck(nullptr, fileName, nullptr, FilterKernelFilter(), "rb", nullptr));
  if (!file.Get() || ThisFileReadId(file.Get()) != FileCode::FilterKernel) return;
  ReadFile(file.Get());
}

FilterKernel& FilterKernel::Allocate(int w, int h) {
  // Frees any earlier matrix first, so reallocating an existing kernel does not leak; factor and
  // divisor return to 1.0 even when the size is then refused.
  Reset();
  factor = 1.0;
  divisor = 1.0;
  if (w < 1 || h < 1) return *this;
  const int rw = Raised(w);
  const int rh = Raised(h);
  if (rw < 1 || rh < 1 || !tMatrix(&values, rw, rh)) return *this;
  // Zeroes the whole rw x rh block through the first row pointer, which is what leaves a raised
  // row or column at 0.
  std::memset(values[0], 0, sizeof(double) * MatrixElementCount(rw, rh, sizeof(double)));
  width = rw;
  height = rh;
  return *this;
}

FilterKernel& FilterKernel::Adopt(double**& matrix, int w, int h) {
  Reset();
  // The caller's pointer is nulled so the matrix has a single owner; if the size is even or below
  // 1, the Reset below frees it.
  values = matrix;
  matrix = nullptr;
  width = w;
  height = h;
  factor = 1.0;
  divisor = 1.0;
  if (IsEmpty()) Reset();
  return *this;
}

void FilterKernel::Reset() {
  tFreeMatrix(&values);
  width = 0;
  height = 0;
}

void FilterKernel::TakeFrom(FilterKernel& source) {
  // Without this check Reset would free the very matrix about to be taken.
  if (this == &source) return;
  Reset();
  values = source.values;
  width = source.width;
  height = source.height;
  factor = source.factor;
  divisor = source.divisor;
  // Only the matrix and size are cleared in the source; its factor and divisor stay, so a
  // moved-from kernel is empty but keeps its scale.
  source.values = nullptr;
  source.width = 0;
  source.height = 0;
}

FilterKernel FilterKernel::Copy() const {
  FilterKernel copy;
  if (IsEmpty()) return copy;
  double** rows = tCopyMatrix(values, 0, 0, width, height);
  if (!rows) return copy;
  // Adopt sets factor and divisor to 1.0, so the source's values are copied after it.
  copy.Adopt(rows, width, height);
  copy.factor = factor;
  copy.divisor = divisor;
  return copy;
}

bool FilterKernel::IsEmpty() const {
  // An even side counts as empty, so a matrix with an even side is never used as a kernel.
  return values == nullptr || width < 1 || height < 1 || width % 2 == 0 || height % 2 == 0;
}

// --- Values and scale --------------------------------------------------------

NewString FilterKernel::GetValueText(int row, int column) const {
  if (IsEmpty() || row < 0 || row >= height || column < 0 || column >= width) return NewString();
  return Printed("%.6g", values[row][column]);
}

bool FilterKernel::SetAll(double value) {
  if (IsEmpty()) return false;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) values[row][column] = value;
  return true;
}

bool FilterKernel::IsUnit() const {
  if (IsEmpty()) return false;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      if (values[row][column] != 1.0) return false;
  return true;
}

// For factor 1 and divisor 9 the scale is about 0.111; a divisor of 0, which only ReadFile keeps,
// means the factor alone.
double FilterKernel::GetScale() const { return divisor == 0.0 ? factor : factor / divisor; }

bool FilterKernel::GetFactors(double* f, double* d) const {
  if (IsEmpty() || !f || !d) return false;
  *f = factor;
  *d = divisor == 0.0 ? 1.0 : divisor;
  return true;
}

bool FilterKernel::SetFactors(double f, double d) {
  if (IsEmpty()) return false;
  factor = f;
  // A divisor of 0 becomes 1.0, so GetScale and GetScaleText treat it as no divisor.
  divisor = d == 0.0 ? 1.0 : d;
  return true;
}

NewString FilterKernel::GetScaleText() const {
  if (IsEmpty()) return NewString();
  // Factor 1, divisor 9 prints "1/9"; divisor 1 or 0 prints only "1".
  if (divisor != 0.0 && divisor != 1.0) return Printed("%.6g/%.6g", factor, divisor);
  return Printed("%.6g", factor);
}

bool FilterKernel::SetScaleText(const char* text) {
  if (IsEmpty() || !text || !text[0]) return false;
  // "2/3" gives factor 2 and divisor 3; "5" gives 5 and 1; "4/0" gives 4 and 1.
  factor = CLocaleAtof(text);
  const char* slash = std::strchr(text, '/');
  divisor = slash ? CLocaleAtof(slash + 1) : 1.0;
  if (divisor == 0.0) divisor = 1.0;
  return true;
}

ShortArray FilterKernel::GetShortValues() const {
  ShortArray shorts;
  if (IsEmpty()) return shorts;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      // The whole matrix is checked before any allocation, so 2.5 or 40000 anywhere yields an
      // empty array; a NaN fails because every comparison with it is false.
      const double v = values[row][column];
      // Out of range (and not a number) first, so that the conversion is defined.
      if (!(v >= -32768.0 && v <= 32767.0) || static_cast<short>(v) != v) return shorts;
    }
  // The element count is checked against the array limit before the narrowing to int.
  const std::size_t n = MatrixElementCount(width, height, sizeof(short));
  if (n > static_cast<std::size_t>(kMaxArrayLength)) return shorts;
  if (!shorts.Allocate(static_cast<int>(n), false).IsOk()) return shorts;
  std::size_t k = 0;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      shorts[static_cast<int>(k++)] = static_cast<short>(values[row][column]);
  return shorts;
}

// --- Files -------------------------------------------------------------------

const char* FilterKernelFilter() { return "Filter Kernel (*.flt)|*.flt"; }

const char* FilterKernelSaveFilter(const FilterKernel& kernel) {
  // Lets a save dialog offer no file type when there is nothing to write.
  return kernel.IsEmpty() ? nullptr : FilterKernelFilter();
}

bool FilterKernel::Write(FILE* file) const {
  if (!file || IsEmpty()) return false;
  return WriteFile(file);
}

bool FilterKernel::WriteFile(FILE* file) const {
  if (!file || IsEmpty()) return false;
  if (!ThisFileWriteId(file, FileCode::FilterKernel)) return false;
  CNumericLocale c;
  // Header and coefficients use "%.6g"; a 3 x 3 mean kernel writes " 3 3 1 9", then three lines of
  // " 1 1 1", each row preceded by a newline.
  if (std::fprintf(file, " %d %d %.6g %.6g", width, height, factor, divisor) < 0) return false;
  for (int row = 0; row < height; ++row) {
    if (std::fputc('\n', file) == EOF) return false;
    for (int column = 0; column < width; ++column)
      if (std::fprintf(file, " %.6g", values[row][column]) < 0) return false;
  }
  // A failed flush also counts as a failed write, so buffered errors are reported.
  return std::fflush(file) == 0;
}

namespace {

// The same set as isspace in the C locale, fixed here so the parse does not depend on the current
// locale.
bool IsSpace(int c) {
  return c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v';
}
// The separators before a token; the sizes may also be separated by commas.
bool IsTokenSeparator(int c) { return IsSpace(c) || c == ':' || c == ';'; }
bool IsSizeSeparator(int c) { return IsTokenSeparator(c) || c == ','; }

// An optionally signed decimal integer after optional white space; values
// beyond the int range are clamped so that the size limits refuse them.
bool ReadInteger(FILE* file, int* value) {
  // Only white space is skipped before the sign or digits; the first non-digit is pushed back for
  // the next read.
  int c = std::fgetc(file);
  while (IsSpace(c)) c = std::fgetc(file);
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = std::fgetc(file);
  }
  if (c < '0' || c > '9') return false;
  long long v = 0;
  for (; c >= '0' && c <= '9'; c = std::fgetc(file))
    if (v < 10000000000LL) v = v * 10 + (c - '0');
  if (c != EOF) std::ungetc(c, file);
  if (negative) v = -v;
  *value = static_cast<int>(v > 2147483647LL    ? 2147483647LL
                            : v < -2147483647LL ? -2147483647LL
                                                : v);
  return true;
}

// One value token of at most 499 characters after the token separators;
// false when the file ends before it begins.
constexpr int kTokenLength = 499;
// A token is cut at 499 characters; any longer run stays in the stream and the next call reads it
// as another token.
bool ReadToken(FILE* file, char (&token)[kTokenLength + 1]) {
  int c = std::fgetc(file);
  while (IsTokenSeparator(c)) c = std::fgetc(file);
  if (c == EOF) return false;
  int n = 0;
  while (c != EOF && !IsTokenSeparator(c) && n < kTokenLength) {
    token[n++] = static_cast<char>(c);
    c = std::fgetc(file);
  }
  if (c != EOF) std::ungetc(c, file);
  token[n] = '\0';
  return true;
}

// The next token converted as a kernel value (keywords, products and
// quotients allowed): false at the end of the file, for a token that is no
// number (which Atod would read as 0) and for a value that is not finite. A
// kernel of such values would turn the filtered pixels into junk without a
// word.
bool ReadValue(FILE* file, char (&token)[kTokenLength + 1], double* value) {
  if (!ReadToken(file, token) || !IsNumberTerm(token)) return false;
  *value = Atod(token);
  return std::isfinite(*value);
}

}  // namespace

bool FilterKernel::ReadFile(FILE* file) {
  // Reset first, so every early return leaves the kernel empty.
  Reset();
  if (!file) return false;
  int c = std::fgetc(file);
  while (IsSizeSeparator(c)) c = std::fgetc(file);
  if (c == EOF) return false;
  std::ungetc(c, file);
  int w = 0;
  int h = 0;
  if (!ReadInteger(file, &w) || !ReadInteger(file, &h)) return false;
  char token[kTokenLength + 1];
  double f, d;
  // Factor and divisor are read into locals because Allocate below resets the members to 1.0.
  if (!ReadValue(file, token, &f) || !ReadValue(file, token, &d)) return false;

  // Sizes are checked before anything is allocated; every coefficient needs
  // at least one character of the file.
  if (w < 1 || h < 1 || w > kMaxKernelSide || h > kMaxKernelSide) return false;
  // Checked on the raised size: 2048 x 2048 becomes 2049 x 2049 = 4198401 coefficients, above the
  // 4194304 limit, so it is refused.
  if (static_cast<long long>(Raised(w)) * Raised(h) > kMaxKernelCoefficients) return false;
  const long long remaining = RemainingBytes(file);
  // A negative count means the remaining size is unknown and the check is skipped; otherwise 100 x
  // 100 needs at least 10000 bytes left.
  if (remaining >= 0 && remaining < static_cast<long long>(w) * h) return false;
  if (Allocate(w, h).IsEmpty()) return false;

  // The coefficients as the file gives them; a raised size keeps its added
  // row and column at 0.
  for (int row = 0; row < h; ++row)
    for (int column = 0; column < w; ++column) {
      // Only the w x h coefficients the file gives are read; any failure frees the matrix instead
      // of keeping a partial kernel.
      if (!ReadValue(file, token, &values[row][column])) {
        Reset();
        return false;
      }
    }
  // Assigned only after every coefficient has been read, so a failed read never leaves the file's
  // scale on an empty kernel.
  factor = f;
  divisor = d;  // as read: 0 counts as no divisor
  return true;
}

// --- Predefined kernels ------------------------------------------------------

const char* const FilterKernelNames[kFilterKernelChoiceCount] = {
    "Lowpass 1 (3x3)",
    "Lowpass 2 (3x3)",
    "Lowpass 3 (3x3)",
    "Lowpass (Blur) (5x5)",
    "Lowpass (7x7)",
    "Lowpass Gauss (3x3)",
    "Pillbox Blur (5x5)",
    "Highpass 1 (3x3)",
    "Highpass 2 (3x3)",
    "Highpass 3 (3x3)",
    "Vertical Edge (3x3)",
    "Horizontal Edge (3x3)",
    "Horiz./Vert. Edge (3x3)",
    "Match Edge Enh. Vert. (3x5)",
    "Match Edge Enh. Horiz. (5x3)",
    "Grad. Dir. Edge. Enh. North",
    "Grad. Dir. Edge. Enh. NE",
    "Grad. Dir. Edge. Enh. East",
    "Grad. Dir. Edge. Enh. SE",
    "Grad. Dir. Edge. Enh. South",
    "Grad. Dir. Edge. Enh. SW",
    "Grad. Dir. Edge. Enh. West",
    "Grad. Dir. Edge. Enh. NW",
    "Laplace Edge Enh. 1 (3x3)",
    "Laplace Edge Enh. 2 (3x3)",
    "Laplace Edge Enh. 3 (3x3)",
    "User Defined",
    "New Kernel (3x3)",
    "New Kernel (5x5)",
    "New Kernel (7x7)",
    "New Kernel (9x9)",
    "New Kernel (11x11)",
    "New Kernel (13x13)",
};

namespace {

// Holds up to 5 x 5 coefficients; the 7 x 7 blur needs 49, so it is marked allOnes instead of
// listing them.
struct KernelRecipe {
  int width;
  int height;
  double divisor;
  bool allOnes;    // the blur kernels: every coefficient 1
  int values[25];  // otherwise the coefficients row by row
};

// clang-format off
const KernelRecipe kRecipes[kPredefinedFilterKernelCount] = {
    {3, 3, 9, false, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {3, 3, 10, false, {1, 1, 1, 1, 2, 1, 1, 1, 1}},
    {3, 3, 16, false, {1, 2, 1, 2, 4, 2, 1, 2, 1}},
    {5, 5, 25, true, {}},
    {7, 7, 49, true, {}},
    {3, 3, 16, false, {1, 2, 1, 2, 4, 2, 1, 2, 1}},
    {5, 5, 33, false, {1, 1, 1, 1, 1,  1, 2, 2, 2, 1,  1, 2, 1, 2, 1,  1, 2, 2, 2, 1,  1, 1, 1, 1, 1}},
    {3, 3, 1, false, {-1, -1, -1, -1, 9, -1, -1, -1, -1}},
    {3, 3, 1, false, {0, -1, 0, -1, 5, -1, 0, -1, 0}},
    {3, 3, 1, false, {1, -2, 1, -2, 5, -2, 1, -2, 1}},
    {3, 3, 1, false, {0, 0, 0, -1, 1, 0, 0, 0, 0}},
    {3, 3, 1, false, {0, -1, 0, 0, 1, 0, 0, 0, 0}},
    {3, 3, 1, false, {-1, 0, 0, 0, 1, 0, 0, 0, 0}},
    {3, 5, 1, false, {-1, 0, 1, -1, 0, 1, -1, 0, 1, -1, 0, 1, -1, 0, 1}},
    {5, 3, 1, false, {-1, -1, -1, -1, -1,  0, 0, 0, 0, 0,  1, 1, 1, 1, 1}},
    {3, 3, 1, false, {1, 1, 1, 1, -2, 1, -1, -1, -1}},
    {3, 3, 1, false, {1, 1, 1, -1, -2, 1, -1, -1, 1}},
    {3, 3, 1, false, {-1, 1, 1, -1, -2, 1, -1, 1, 1}},
    {3, 3, 1, false, {-1, -1, 1, -1, -2, 1, 1, 1, 1}},
    {3, 3, 1, false, {-1, -1, -1, 1, -2, 1, 1, 1, 1}},
    {3, 3, 1, false, {1, -1, -1, 1, -2, -1, 1, 1, 1}},
    {3, 3, 1, false, {1, 1, -1, 1, -2, -1, 1, 1, -1}},
    {3, 3, 1, false, {1, 1, 1, 1, -2, -1, 1, -1, -1}},
    {3, 3, 1, false, {0, 1, 0, 1, -4, 1, 0, 1, 0}},
    {3, 3, 1, false, {-1, -1, -1, -1, 8, -1, -1, -1, -1}},
    {3, 3, 1, false, {1, -2, 1, -2, 4, -2, 1, -2, 1}},
};
// clang-format on

struct BuiltInKernels {
  // Owns the 26 built kernels; as a member of a function-local static they live until the program
  // ends.
  FilterKernel kernels[kPredefinedFilterKernelCount];
  // Addresses into kernels, the array handed to callers; they stay valid because the owning object
  // is never moved.
  const FilterKernel* pointers[kPredefinedFilterKernelCount];

  BuiltInKernels() {
    for (int i = 0; i < kPredefinedFilterKernelCount; ++i) {
      const KernelRecipe& r = kRecipes[i];
      int ones[49];
      for (int& v : ones) v = 1;
      // Every recipe has factor 1.0 and its divisor; the temporary is moved in through TakeFrom.
      // The first recipe gives a 3 x 3 of ones with divisor 9.
      kernels[i] = FilterKernel(r.allOnes ? ones : r.values, r.width, r.height, 1.0, r.divisor);
      pointers[i] = &kernels[i];
    }
  }
};

}  // namespace

const FilterKernel* const* PredefinedFilterKernels() {
  // Built once, on the first call; C++ guarantees the initialization of a local static runs only
  // once even with concurrent callers.
  static const BuiltInKernels builtIn;
  return builtIn.pointers;
}

FilterKernel NeighbourhoodMeanKernel(int width, int height) {
  FilterKernel kernel(width, height);
  if (kernel.IsEmpty()) return kernel;
  kernel.SetAll(1.0);
  // For 3 x 3 the divisor is 9, so the scale is the mean of the nine neighbours.
  kernel.SetFactors(1.0, static_cast<double>(width) * height);
  return kernel;
}

FilterKernel NeighbourhoodMedianKernel(int width, int height) {
  FilterKernel kernel(width, height);
  // On an empty kernel SetFactors does nothing, so a refused size returns an empty kernel with
  // factor and divisor 1.0.
  kernel.SetFactors(MaxMarker, MaxMarker);
  return kernel;
}
