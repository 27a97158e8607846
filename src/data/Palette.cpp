/*
 * Builds and edits 256-entry colour tables: three byte arrays for red, green and blue, plus a type
 * in which 1 marks a palette whose three channels are equal. Built-in palettes come from recipes.
 * A recipe is either a rule for entries 0..251 with four fixed special entries, or a repeating
 * colour cycle. All of them are built once, in a function-local static, on first use. Shift and
 * the contrast setters rewrite the tables in place. The contrast setters act only on type 1
 * palettes and copy red into green and blue. ReadPaletteFile fills a palette from decimal triples.
 */
#include "data/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "data/DoubleArray.h"
#include "data/OwnedTypes.h"
#include "data/Services.h"

// The default is type 1 with all three tables at zero.
Palette::Palette() : type(1), red{}, green{}, blue{} {}

Palette::Palette(const unsigned char* tables, unsigned char paletteType) : Palette() {
  type = paletteType;
  // A null source keeps the zero tables but takes the given type.
  if (!tables) return;
  // tables holds 768 bytes: red, then green, then blue.
  std::memcpy(red, tables, 256);
  std::memcpy(green, tables + 256, 256);
  std::memcpy(blue, tables + 512, 256);
}

bool Palette::operator==(const Palette& other) const {
  return type == other.type && std::memcmp(red, other.red, 256) == 0 &&
         std::memcmp(green, other.green, 256) == 0 && std::memcmp(blue, other.blue, 256) == 0;
}

namespace {
unsigned char Clamp255(long long v) {
  return static_cast<unsigned char>(std::clamp(v, 0LL, 255LL));
}
}  // namespace

void Palette::Shift(int offset) {
  if (type == 1) {
    // A type 1 palette is rebuilt from the identity ramp, so earlier shifts are discarded. Offset
    // 10 gives red[0] = 10 and red[245..255] = 255.
    for (int i = 0; i < 256; ++i) red[i] = Clamp255(static_cast<long long>(i) + offset);
    std::memcpy(green, red, 256);
    std::memcpy(blue, red, 256);
    return;
  }
  for (unsigned char* table : {red, green, blue})
    for (int i = 0; i < 256; ++i) {
      // Other palettes shift their current values, so shifts add up. With offset -10 and table[0]
      // = 5, entry 0 is copied onto itself and every later entry below 10 also becomes 5.
      const long long v = static_cast<long long>(table[i]) + offset;
      // Entries 0 and 255 are read as they are at this point of the pass.
      if (v < 0)
        table[i] = table[0];
      else if (v > 255)
        table[i] = table[255];
      else
        table[i] = static_cast<unsigned char>(v);
    }
}

void Palette::SetContrastRange(int first, int last) {
  // Anything but a type 1 palette with 0 <= first <= last <= 255 is left untouched.
  if (first < 0 || first > last || last > 255 || type != 1) return;
  for (int i = 0; i < first; ++i) red[i] = 0;
  for (int i = last + 1; i < 256; ++i) red[i] = 255;
  // The range spreads 256 levels: first 0 and last 127 give step 2, so red[0..127] = 0, 2, ...,
  // 254. A one-entry range gives that entry 0 and everything after it 255.
  const double step = 256.0 / (last - first + 1);
  double level = 0.0;
  for (int i = first; i <= last; ++i, level += step)
    red[i] = static_cast<unsigned char>(std::min(255.0, std::trunc(level)));
  std::memcpy(green, red, 256);
  std::memcpy(blue, red, 256);
}

void Palette::SetContrastByThreshold(const DoubleArray& values, double threshold) {
  if (values.IsEmpty() || threshold < 0.0 || threshold > 1.0) return;
  // A profile shorter than the 256 grey levels is searched over its length.
  const int n = std::min(values.Length(), 256);
  int first = 0;
  while (first < n && !(values[first] >= threshold)) ++first;
  // When no value reaches the threshold, the palette stays as it was.
  if (first >= n) return;
  int last = first;
  // first can be 255 only when n is 256; the range is then the single level 255.
  if (first >= 255) {
    last = 255;
  } else {
    // The last value reaching the threshold is searched from the end, so dips between are ignored.
    // Values 0.1, 0.6, 0.2, 0.7 with threshold 0.5 give first 1 and last 3.
    for (int i = n - 1; i > first; --i)
      if (values[i] >= threshold) {
        last = i;
        break;
      }
  }
  SetContrastRange(first, last);
}

// --- Palette files -------------------------------------------------------------

const char* PaletteFileFilter() { return "ASCII 256 Colour Palette (*.pal)|*.pal"; }

namespace {

bool IsPaletteSeparator(int c) {
  return c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == ':' ||
         c == ';' || c == ',';
}

// One unsigned decimal number (white space before it, an optional '+'),
// reduced to its low byte, and the run of separators after it. False at the
// end of the file or when no number stands there.
bool ReadLevel(FILE* file, unsigned char* level) {
  int c = std::fgetc(file);
  // Only white space may come before a number. A leading ':' ';' or ',' makes the read fail,
  // because those separators are skipped only after a number.
  while (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r')
    c = std::fgetc(file);
  if (c == '+') c = std::fgetc(file);
  if (c < '0' || c > '9') return false;
  unsigned value = 0;
  // The value is reduced mod 256 at every digit, so 300 gives 44 and a long run of digits cannot
  // overflow.
  for (; c >= '0' && c <= '9'; c = std::fgetc(file)) value = (value * 10 + (c - '0')) % 256;
  while (IsPaletteSeparator(c)) c = std::fgetc(file);
  // The first character after the separators goes back to the stream for the next read; EOF cannot
  // be pushed back.
  if (c != EOF) std::ungetc(c, file);
  *level = static_cast<unsigned char>(value);
  return true;
}

}  // namespace

bool ReadPaletteFile(Palette& palette, NewString* fileName) {
  if (!fileName) return false;
  FilePtr file(OpenFileCheck(nullptr, fileName, nullptr, PaletteFileFilter(), "rb", nullptr));
  if (!file.Get()) return false;
  // The reset happens before reading, so a short or malformed file returns false with the entries
  // read so far kept and the rest zero.
  palette = Palette();
  for (int i = 0; i < 256; ++i) {
    if (!ReadLevel(file.Get(), &palette.red[i]) || !ReadLevel(file.Get(), &palette.green[i]) ||
        !ReadLevel(file.Get(), &palette.blue[i]))
      return false;
    // An entry whose three levels differ makes the palette type 0. Otherwise the palette keeps
    // type 1 from the reset.
    if (palette.red[i] != palette.green[i] || palette.red[i] != palette.blue[i]) palette.type = 0;
  }
  return true;
}

// --- Built-in palettes ---------------------------------------------------------

const char* const PaletteNames[kPredefinedPaletteCount + 1] = {
    "Grey",     "Order",  "Prism", "Diff",     "Phax",   "Jet",    "Jet2",     "HSV",
    "Spectrum", "Hot",    "Cool",  "RedShade", "Spring", "Summer", "Autumn",   "Winter",
    "Bone",     "Copper", "Red",   "Green",    "Blue",   "Pink",   "Read File"};

namespace {

// An exact fraction num / den (den > 0) of full intensity.
struct Fraction {
  long long num;
  long long den;
};
Fraction operator+(Fraction a, Fraction b) {
  // The sum is left unreduced over the product of the denominators. The small denominators used
  // here keep it far inside long long.
  return {a.num * b.den + b.num * a.den, a.den * b.den};
}
Fraction Over(Fraction a, long long k) { return {a.num, a.den * k}; }
Fraction Times(Fraction a, long long k) { return {a.num * k, a.den}; }
// Caps the fraction at one; comparing num with den is valid because every den here is positive.
Fraction Min1(Fraction a) { return a.num > a.den ? Fraction{1, 1} : a; }
constexpr Fraction kZero{0, 1};
constexpr Fraction kOne{1, 1};

// f * 255 rounded to the nearest integer, halves up, computed exactly.
unsigned char Level(Fraction f) {
  // Rounds half up in integers: f = 1/2 gives (510 + 2) / 4 = 128, since 127.5 rounds up.
  return static_cast<unsigned char>((2 * f.num * 255 + f.den) / (2 * f.den));
}
unsigned char SquareRootLevel(Fraction f) {
  const double v = std::sqrt(static_cast<double>(f.num) / static_cast<double>(f.den));
  return static_cast<unsigned char>(std::floor(v * 255.0 + 0.5));
}
unsigned char Byte(int v) { return static_cast<unsigned char>(v); }

struct Rgb {
  unsigned char r, g, b;
};
Rgb Levels(Fraction r, Fraction g, Fraction b) { return {Level(r), Level(g), Level(b)}; }

// x = i / 252, the position of entry i on the display ramp.
Fraction X(int i) { return {i, 252}; }

// Straight lines between knots (index, value), rounded to the nearest level.
struct Knot {
  int index;
  int value;
};
template <std::size_t N>
unsigned char Interpolate(const Knot (&knots)[N], int i) {
  for (std::size_t k = 1; k < N; ++k) {
    const Knot& a = knots[k - 1];
    const Knot& b = knots[k];
    // Uses the first segment whose right knot is at or beyond i. With knots (0,0),(21,4), i = 10
    // gives num 40, span 21 and (80 + 21) / 42 = 2, that is 1.9 rounded. An i past the last knot
    // takes the last knot's value.
    if (i > b.index) continue;
    const long long span = b.index - a.index;
    const long long num = static_cast<long long>(a.value) * span +
                          static_cast<long long>(b.value - a.value) * (i - a.index);
    return static_cast<unsigned char>((2 * num + span) / (2 * span));
  }
  return static_cast<unsigned char>(knots[N - 1].value);
}

// The three channels of Hot before rounding; Bone and Pink mix them in.
Fraction HotRed(int i) { return i < 94 ? Fraction{i + 1, 94} : kOne; }
// Red climbs over 0..93, green over 94..187, and blue over 188..251, where it reaches 64/65.
Fraction HotGreen(int i) { return i < 94 ? kZero : i < 188 ? Fraction{i - 93, 94} : kOne; }
Fraction HotBlue(int i) { return i < 188 ? kZero : Fraction{i - 187, 65}; }

// --- The colour of entry i (0..251) of each palette ---

Rgb GreyEntry(int i) { return {Byte(i), Byte(i), Byte(i)}; }
Rgb RedEntry(int i) { return {Byte(i), 0, 0}; }
Rgb GreenEntry(int i) { return {0, Byte(i), 0}; }
Rgb BlueEntry(int i) { return {0, 0, Byte(i)}; }

Rgb DiffEntry(int i) {
  // Blue falls from 252 at i = 0 to 0 at 126, and red rises from 0 at 126 to 250 at 251. Both are
  // zero at 126.
  return {Byte(i >= 126 ? 2 * (i - 126) : 0), 0, Byte(i <= 126 ? 252 - 2 * i : 0)};
}

Rgb PhaxEntry(int i) {
  static const Knot red[] = {{0, 0},     {21, 4},    {44, 18},   {69, 43},   {100, 85},
                             {168, 189}, {198, 225}, {222, 245}, {244, 254}, {251, 255}};
  static const Knot green[] = {{125, 255}, {137, 252}, {149, 238}, {162, 212}, {176, 174},
                               {213, 62},  {228, 27},  {239, 10},  {249, 1},   {251, 1}};
  const unsigned char r = Interpolate(red, i);
  // Green rises twice as fast as red up to its top at 125.
  const unsigned char g = i <= 125 ? Interpolate(red, 2 * i) : Interpolate(green, i);
  // Blue mirrors red.
  return {r, g, Byte(255 - r)};
}

Rgb JetEntry(int i) {
  if (i < 32) return Levels(kZero, kZero, {63 + 2 * i, 126});  // (31.5 + i) / 63
  if (i < 95) return Levels(kZero, {i - 32 + 1, 63}, kOne);
  if (i < 158) return Levels({i - 95 + 1, 63}, kOne, {63 - (i - 95), 63});
  if (i < 221) return Levels(kOne, {63 - (i - 158), 63}, kZero);
  return Levels({125 - 2 * (i - 221), 126}, kZero, kZero);  // (62.5 - k) / 63
}

Rgb Jet2Entry(int i) {
  // Each ramp moves by 5 per index, so it takes 51 steps from 0 to 255.
  const int b = i <= 1 ? 0 : i <= 51 ? 5 * i : i <= 102 ? 255 : i <= 153 ? 255 - 5 * (i - 102) : 0;
  const int g = i <= 51 ? 0 : i <= 102 ? 5 * (i - 51) : i <= 204 ? 255 : 255 - 5 * (i - 204);
  const int r = i <= 153 ? 0 : i <= 204 ? 5 * (i - 153) : 255;
  return {Byte(r), Byte(g), Byte(b)};
}

// Hue i / 253 at full saturation and value.
Rgb HsvEntry(int i) {
  // The hue is cut into six slices of 253; t is the position inside the slice and q its
  // complement. i = 100 gives sector 600 / 253 = 2 and t = 94/253.
  const int sector = 6 * i / 253;
  const Fraction t{6 * i - 253 * sector, 253};
  const Fraction q{253 - t.num, 253};
  switch (sector) {
    case 0:
      return Levels(kOne, t, kZero);
    case 1:
      return Levels(q, kOne, kZero);
    case 2:
      return Levels(kZero, kOne, t);
    case 3:
      return Levels(kZero, q, kOne);
    case 4:
      return Levels(t, kZero, kOne);
    default:
      return Levels(kOne, kZero, q);
  }
}

Rgb SpectrumEntry(int i) {
  static const Knot red[] = {{0, 140}, {28, 0}, {112, 0}, {113, 3}, {155, 255}, {251, 255}};
  static const Knot green[] = {{0, 0}, {28, 0}, {30, 9}, {112, 255}, {156, 254}, {251, 7}};
  static const Knot blue[] = {{0, 128}, {30, 177}, {69, 255}, {71, 246},
                              {112, 0}, {155, 0},  {204, 50}, {251, 3}};
  return {Interpolate(red, i), Interpolate(green, i), Interpolate(blue, i)};
}

Rgb HotEntry(int i) { return Levels(HotRed(i), HotGreen(i), HotBlue(i)); }
Rgb CoolEntry(int i) { return Levels(X(i), {252 - i, 252}, kOne); }

Rgb RedShadeEntry(int i) {
  // Red reaches 255 at i = 128. Green and blue then climb together, from 1 at 128 to 247 at 251.
  const int gb = i <= 127 ? 0 : 2 * i - 255;
  return {Byte(i <= 1 ? 0 : i <= 128 ? 2 * i - 1 : 255), Byte(gb), Byte(gb)};
}

Rgb SpringEntry(int i) { return Levels(kOne, X(i), {252 - i, 252}); }
// Blue is constant at 2/5, which is level 102.
Rgb SummerEntry(int i) { return Levels(X(i), {252 + i, 504}, {2, 5}); }
Rgb AutumnEntry(int i) { return Levels(kOne, X(i), kZero); }
Rgb WinterEntry(int i) { return Levels(kZero, X(i), {504 - i, 504}); }

Rgb BoneEntry(int i) {
  const Fraction x7 = Times(X(i), 7);
  // Seven parts of the grey ramp to one part of Hot, with Hot's channels reversed so that blue
  // leads.
  return Levels(Over(x7 + HotBlue(i), 8), Over(x7 + HotGreen(i), 8), Over(x7 + HotRed(i), 8));
}

Rgb CopperEntry(int i) {
  // With x = i/252: red is 1.25x capped at full (full from i = 202), green is 0.7812x and blue is
  // 0.4975x.
  return Levels(Min1({125LL * i, 100LL * 252}), Min1({7812LL * i, 10000LL * 252}),
                Min1({4975LL * i, 10000LL * 252}));
}

Rgb PinkEntry(int i) {
  const Fraction x2 = Times(X(i), 2);
  // The square root of (2x + Hot) / 3 per channel lifts the dark levels.
  return {SquareRootLevel(Over(x2 + HotRed(i), 3)), SquareRootLevel(Over(x2 + HotGreen(i), 3)),
          SquareRootLevel(Over(x2 + HotBlue(i), 3))};
}

// The colour cycles of Order and Prism.
const Rgb kOrderCycle[] = {{226, 34, 29},   {223, 137, 32},  {226, 207, 31},  {34, 225, 87},
                           {34, 222, 227},  {37, 151, 226},  {48, 38, 227},   {181, 41, 226},
                           {226, 44, 222},  {227, 43, 149},  {243, 169, 163}, {241, 206, 163},
                           {243, 235, 163}, {164, 242, 185}, {160, 241, 243}, {162, 210, 242},
                           {167, 163, 243}, {242, 164, 203}};
const Rgb kPrismCycle[] = {{255, 0, 0}, {255, 128, 0}, {255, 255, 0},
                           {0, 255, 0}, {0, 0, 255},   {170, 0, 255}};

// Entries 252 (below the range), 253 (above), 254 (invalid) and 255 (masked).
struct Specials {
  Rgb below, above, invalid, masked;
};
constexpr Specials kDark{{0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
constexpr Specials kBright{{255, 0, 0}, {0, 255, 0}, {0, 0, 160}, {0, 0, 255}};
constexpr Specials kHot{{0, 0, 255}, {0, 255, 0}, {128, 128, 128}, {192, 192, 192}};

// A palette either follows a rule for 0..251 with its four special entries,
// or is a cycle: white at 0, colour (i - 1) mod n at 1..254, black at 255.
struct Recipe {
  unsigned char type;
  Rgb (*rule)(int i);
  Specials specials;
  // When cycle is set, rule and specials are not used.
  const Rgb* cycle;
  int cycleLength;
};

// The entries follow the order of PaletteNames, whose last name has no recipe. Only Grey has type
// 1.
const Recipe kRecipes[kPredefinedPaletteCount] = {
    {1, GreyEntry, kBright, nullptr, 0},
    {0, nullptr, {}, kOrderCycle, 18},
    {0, nullptr, {}, kPrismCycle, 6},
    {0, DiffEntry, {{160, 160, 160}, {255, 255, 255}, {0, 160, 0}, {0, 255, 0}}, nullptr, 0},
    {0, PhaxEntry, kDark, nullptr, 0},
    {0, JetEntry, kDark, nullptr, 0},
    {0, Jet2Entry, {{160, 160, 160}, {255, 255, 255}, {160, 0, 160}, {255, 0, 255}}, nullptr, 0},
    {0, HsvEntry, kDark, nullptr, 0},
    {0, SpectrumEntry, kDark, nullptr, 0},
    {0, HotEntry, kHot, nullptr, 0},
    {0, CoolEntry, kDark, nullptr, 0},
    {0, RedShadeEntry, kHot, nullptr, 0},
    {0, SpringEntry, kDark, nullptr, 0},
    {0, SummerEntry, kDark, nullptr, 0},
    {0, AutumnEntry, kDark, nullptr, 0},
    {0, WinterEntry, kDark, nullptr, 0},
    {0, BoneEntry, kBright, nullptr, 0},
    {0, CopperEntry, kBright, nullptr, 0},
    {0, RedEntry, {{170, 170, 170}, {255, 255, 255}, {0, 160, 160}, {0, 255, 255}}, nullptr, 0},
    {0, GreenEntry, {{170, 170, 170}, {255, 255, 255}, {160, 0, 160}, {255, 0, 255}}, nullptr, 0},
    {0, BlueEntry, {{170, 170, 170}, {255, 255, 255}, {160, 160, 0}, {255, 255, 0}}, nullptr, 0},
    {0, PinkEntry, kBright, nullptr, 0},
};

void Set(Palette& p, int i, Rgb c) {
  p.red[i] = c.r;
  p.green[i] = c.g;
  p.blue[i] = c.b;
}

Palette Build(const Recipe& recipe) {
  Palette p;
  p.type = recipe.type;
  if (recipe.cycle) {
    Set(p, 0, {255, 255, 255});
    // Colour (i - 1) mod n: with Prism's six colours, entries 1 and 7 both get red.
    for (int i = 1; i < 255; ++i) Set(p, i, recipe.cycle[(i - 1) % recipe.cycleLength]);
    Set(p, 255, {0, 0, 0});
    return p;
  }
  // Grey's rule fills 0..251 here, and its entries 252..255 are the bright specials, unlike the
  // plain 256-level ramp in grey below.
  for (int i = 0; i < 252; ++i) Set(p, i, recipe.rule(i));
  Set(p, 252, recipe.specials.below);
  Set(p, 253, recipe.specials.above);
  Set(p, 254, recipe.specials.invalid);
  Set(p, 255, recipe.specials.masked);
  return p;
}

struct BuiltInPalettes {
  Palette grey;
  Palette table[kPredefinedPaletteCount];
  const Palette* pointers[kPredefinedPaletteCount + 1];

  BuiltInPalettes() {
    for (int i = 0; i < 256; ++i) Set(grey, i, GreyEntry(i));
    for (int i = 0; i < kPredefinedPaletteCount; ++i) {
      table[i] = Build(kRecipes[i]);
      pointers[i] = &table[i];
    }
    // The trailing null marks the end of the list that PredefinedPalettes returns.
    pointers[kPredefinedPaletteCount] = nullptr;
  }
};

const BuiltInPalettes& BuiltIn() {
  // A function-local static is initialised once, even when several first calls run at the same
  // time.
  static const BuiltInPalettes palettes;
  return palettes;
}

}  // namespace

// Forces the one-time build early, so that later lookups do no building.
void InitPredefinedPalettes() { BuiltIn(); }

const Palette* const* PredefinedPalettes() { return BuiltIn().pointers; }

// number must be in 0..kPredefinedPaletteCount-1: the pointer at kPredefinedPaletteCount is null,
// and no range is checked.
const Palette& BuiltInPalette(int number) { return *BuiltIn().pointers[number]; }

const Palette& DefaultGreyPalette() { return BuiltIn().grey; }
