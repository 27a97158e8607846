// XPM pictures, read with libXpm.
#include <X11/xpm.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/Bases.h"
#include "data/ImageFiles.h"
#include "data/OwnedTypes.h"

// The image record of the XPM reader: libXpm's image, freed with everything
// libXpm allocated for it (pixel indices, the texts of every colour entry and
// the colour table) when the record goes out of scope.
class ThisXpmImage {
 public:
  ThisXpmImage() { std::memset(&image_, 0, sizeof image_); }
  ~ThisXpmImage() { XpmFreeXpmImage(&image_); }
  ThisXpmImage(const ThisXpmImage&) = delete;
  ThisXpmImage& operator=(const ThisXpmImage&) = delete;

  // True when libXpm read the file without any error or warning.
  bool Read(const char* fileName) {
    XpmFreeXpmImage(&image_);
    std::memset(&image_, 0, sizeof image_);
    return XpmReadFileToXpmImage(fileName, &image_, nullptr) == XpmSuccess;
  }
  const XpmImage& Image() const { return image_; }

 private:
  XpmImage image_;
};

namespace {

// The first characters of the file: enough to hold the values line of any
// sensible XPM file.
constexpr std::size_t kPrefixSize = 65536;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads up to four unsigned decimal numbers separated by blanks.
bool ParseValues(const char* p, const char* end, std::uint64_t values[4]) {
  for (int i = 0; i < 4; ++i) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p >= end || *p < '0' || *p > '9') return false;
    std::uint64_t v = 0;
    while (p < end && *p >= '0' && *p <= '9') {
      if (v < (std::uint64_t{1} << 40)) v = v * 10 + static_cast<std::uint64_t>(*p - '0');
      ++p;
    }
    values[i] = v;
  }
  return true;
}

// The sizes that the values line of the file promises (width, height, colours,
// characters per pixel), found before libXpm allocates anything: the first
// quoted string after any comments of an XPM 3 file, or the line after
// "! XPM2". False when the file holds no such line or cannot hold the pixels
// and colours it announces.
bool CheckPromisedSize(const char* fileName) {
  FilePtr file(fileName, "rb");
  if (!file.Get()) return false;
  char* prefix = new (std::nothrow) char[kPrefixSize];
  if (!prefix) return false;
  const std::size_t n = std::fread(prefix, 1, kPrefixSize, file.Get());
  const char* p = prefix;
  const char* end = prefix + n;
  std::uint64_t v[4] = {0, 0, 0, 0};
  bool found = false;
  if (n >= 6 && std::memcmp(p, "! XPM2", 6) == 0) {
    while (p < end && *p != '\n') ++p;
    found = p < end && ParseValues(p + 1, end, v);
  } else {
    while (p < end && !found) {
      if (IsBlank(*p)) {
        ++p;
      } else if (end - p >= 2 && p[0] == '/' && p[1] == '*') {
        const char* close = p + 2;
        while (end - close >= 2 && !(close[0] == '*' && close[1] == '/')) ++close;
        if (end - close < 2) break;
        p = close + 2;
      } else if (*p == '"') {
        found = ParseValues(p + 1, end, v);
        break;
      } else {
        ++p;  // the declaration before the array
      }
    }
  }
  delete[] prefix;
  if (!found) return false;
  const std::uint64_t width = v[0];
  const std::uint64_t height = v[1];
  const std::uint64_t colours = v[2];
  const std::uint64_t cpp = v[3];
  if (width < 1 || width > kMaxPictureSide || height < 1 || height > kMaxPictureSide) return false;
  if (colours < 1 || cpp < 1 || cpp > 64) return false;
  // Every pixel is written with cpp characters, every colour entry with at
  // least cpp characters of its key.
  struct stat info;
  if (fstat(fileno(file.Get()), &info) != 0) return false;
  const std::uint64_t least = width * height * cpp + colours * cpp;
  return static_cast<std::uint64_t>(info.st_size) >= least;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or "#rrrrggggbbbb": the first two hex digits of each group.
bool ParseColour(const char* text, RgbPixel* colour) {
  if (!text || text[0] != '#') return false;
  const std::size_t length = std::strlen(text);
  if (length != 7 && length != 13) return false;
  for (std::size_t i = 1; i < length; ++i)
    if (HexDigit(text[i]) < 0) return false;
  const std::size_t group = (length - 1) / 3;
  unsigned char* channels[3] = {&colour->r, &colour->g, &colour->b};
  for (int c = 0; c < 3; ++c) {
    const char* digits = text + 1 + static_cast<std::size_t>(c) * group;
    *channels[c] = static_cast<unsigned char>(16 * HexDigit(digits[0]) + HexDigit(digits[1]));
  }
  return true;
}

// libXpm hands names ending in ".Z" or ".gz" to an external decompressor;
// the program reads plain XPM files only.
bool IsCompressedName(const char* name) {
  const std::size_t n = std::strlen(name);
  return (n >= 2 && std::strcmp(name + n - 2, ".Z") == 0) ||
         (n >= 3 && std::strcmp(name + n - 3, ".gz") == 0);
}

}  // namespace

unsigned char** ReadXpmFile(const char* fileName, int* width, int* height, bool* grey,
                            Palette* palette) {
  if (!fileName) return nullptr;
  // libXpm opens the file by its name: only a regular file, so that a FIFO
  // cannot block it.
  if (!IsRegularFile(fileName)) return nullptr;
  if (IsCompressedName(fileName) || !CheckPromisedSize(fileName)) return nullptr;

  ThisXpmImage xpm;
  if (!xpm.Read(fileName)) return nullptr;
  const XpmImage& image = xpm.Image();
  if (image.width < 1 || image.width > kMaxPictureSide || image.height < 1 ||
      image.height > kMaxPictureSide || image.ncolors < 1 || !image.colorTable || !image.data)
    return nullptr;

  RgbPixel* colours = new (std::nothrow) RgbPixel[image.ncolors];
  if (!colours) return nullptr;
  bool allGrey = true;
  for (unsigned i = 0; i < image.ncolors; ++i) {
    if (!ParseColour(image.colorTable[i].c_color, &colours[i])) {
      delete[] colours;
      return nullptr;
    }
    const RgbPixel& c = colours[i];
    if (c.r != c.g || c.r != c.b) allGrey = false;
  }

  const int w = static_cast<int>(image.width);
  const int h = static_cast<int>(image.height);
  if (width) *width = w;
  if (height) *height = h;
  unsigned char** rows;
  if (!tMatrix(&rows, allGrey ? w : 3 * w, h)) {
    delete[] colours;
    return nullptr;
  }
  const unsigned* index = image.data;
  for (int y = 0; y < h; ++y) {
    unsigned char* row = rows[y];
    for (int x = 0; x < w; ++x, ++index) {
      // libXpm keeps every index below the number of colours.
      const RgbPixel& c = colours[*index < image.ncolors ? *index : 0];
      if (allGrey) {
        row[x] = c.r;
      } else {
        row[3 * x + 0] = c.r;
        row[3 * x + 1] = c.g;
        row[3 * x + 2] = c.b;
      }
    }
  }
  delete[] colours;
  if (grey) *grey = allGrey;
  if (palette && allGrey) *palette = DefaultGreyPalette();
  return rows;
}
