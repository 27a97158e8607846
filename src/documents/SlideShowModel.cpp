/*
 * Holds the display-free slide-show helpers: it parses the interval and file-count entries,
 * chooses the commands to grey, builds the status texts and loads picture files into RgbBuffers.
 * LoadSlidePictures reads each file's type code and dispatches it. BMP and XPM files go to the
 * program's readers, GIF files to the service after a header check, images to the image reader,
 * and 2D data through a display image. Files that yield no usable pixels are gathered and reported
 * in one protocol call. One SharedPalette lives across a load, so the same-palette question is
 * asked at most once, at the first 2D file that is not empty.
 */
#include "documents/SlideShowModel.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "commands/CommandIds.h"
#include "data/Bases.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FileTypes.h"
#include "data/ImageFiles.h"
#include "data/Numbers.h"
#include "data/OwnedTypes.h"
#include "data/Paths.h"

const char* const kFlipNoPicturesText = "  0: 0    No Pictures Available For Slide Show";

int FlipIntervalFromEntry(const char* entry) {
  const long long value = LeadingInteger(entry);
  // The sign is dropped and the value capped at the int maximum, so -250 gives 250. A result of 0
  // is ignored by FlipTiming::SetInterval.
  return static_cast<int>(std::min<long long>(value < 0 ? -value : value,
                                              std::numeric_limits<int>::max()));
}

int FlipFileCountFromEntry(const char* entry) {
  const int n = LeadingInteger(entry);
  // Accepts 1 to 25 only: 25 stays 25, while 26 and 0 give 0.
  return n >= 1 && n <= kMaxSlideFilesAtOnce ? n : 0;
}

std::vector<int> FlipDisabledCommands(int count, const FlipTiming& timing) {
  // With no pictures everything is greyed, whatever the timing. A running show with step 0 greys
  // nothing.
  if (count == 0)
    return {kCmdSlideRemovePicture,          kCmdSlideClearAll,      kCmdSlideStartSlideShowForward,
            kCmdSlideStartSlideShowBackward, kCmdSlideStopSlideShow, kCmdViewRefresh};
  if (!timing.running) return {kCmdSlideStopSlideShow};
  // While running, only the start of the running direction is greyed, so the user can reverse or
  // stop the show.
  if (timing.step == 1) return {kCmdSlideStartSlideShowForward};
  if (timing.step == -1) return {kCmdSlideStartSlideShowBackward};
  return {};
}

// The 0-based index is shown 1-based and padded: index 0 of 12 reads "  1: 12". A null name prints
// as nothing. The name is capped at 790 characters so that the line fits the 900-byte buffer.
std::string FlipPlaceText(int current, int count, const char* name) {
  char text[900];
  std::snprintf(text, sizeof text, "%3d:%3d    %.790s", current + 1, count, name ? name : "");
  return text;
}

// A negative width stands for no picture and gives only the interval, such as "100ms".
std::string FlipSizeText(int width, int height, int interval) {
  char text[80];
  if (width < 0)
    std::snprintf(text, sizeof text, "%dms", interval);
  else
    std::snprintf(text, sizeof text, "%dx%d  %dms", width, height, interval);
  return text;
}

// --- Loading -------------------------------------------------------------------------------

namespace {

// The pixels of rows a picture reader handed back (taken over and freed):
// grey levels or colour indices through the palette, or red, green, blue.
RgbBuffer RenderPictureRows(unsigned char** rows, int width, int height, bool indexed,
                            const Palette& palette) {
  // Null rows, which is what a failed read returns here, give an empty buffer.
  if (!rows) return RgbBuffer();
  if (indexed) {
    const ByteField image(rows, width, height);
    return RenderDisplayImage(image, palette);
  }
  // True-colour rows are copied Stride() bytes at a time into a new buffer. The copy is skipped
  // when the buffer did not allocate, but the reader's rows are still freed.
  RgbBuffer pixels(width, height);
  if (pixels.IsOk())
    for (int y = 0; y < height; ++y) std::memcpy(pixels.Row(y), rows[y], pixels.Stride());
  tFreeMatrix(&rows);
  return pixels;
}

// A BMP or XPM file through the program's own readers, which check the
// sides and that the file holds every pixel before anything is allocated.
RgbBuffer LoadGraphicFile(const char* name, FileTypeCode code) {
  Palette palette;  // grey until the file says otherwise
  int width = 0;
  int height = 0;
  bool grey = false;
  unsigned char** rows = code == FileCode::BmpFile
                             ? ReadBmpFile(name, &width, &height, &grey, &palette)
                             : ReadXpmFile(name, &width, &height, &grey, &palette);
  // An 8-bit picture brings grey levels or colour indices with its table; a
  // true-colour picture leaves the palette as it was.
  const bool indexed = grey || palette.type == 0;
  return RenderPictureRows(rows, width, height, indexed, palette);
}

RgbBuffer LoadImageFile(const char* name) {
  NewString fileName = NewString::Copy(name);
  const ByteField image(fileName);
  // A file that gives an empty field returns an empty buffer, so the caller passes it over.
  if (image.IsEmpty()) return RgbBuffer();
  return RenderDisplayImage(image, DefaultGreyPalette());
}

// The choice of one palette for all 2D data of a load.
struct SharedPalette {
  // asked records that the question was put, and shared records that the user said yes. The
  // palette, low and high start as the first 2D file's own and may be replaced by the dialog.
  bool asked = false;
  bool shared = false;
  Palette palette;
  double low = 0.0;
  double high = 0.0;
};

// 2D data through their display image; false when the user cancelled the
// palette dialog.
bool LoadData2DFile(const char* name, const SlideLoadServices& services, SharedPalette& shared,
                    RgbBuffer* pixels) {
  NewString fileName = NewString::Copy(name);
  const DoubleField field(&fileName, nullptr);
  if (field.IsEmpty()) return true;
  const std::uint32_t kind = field.Kind();
  // Phase modulo 2 pi and frequency data are shown in grey.
  const bool greyKind = (kind & 0x1000) != 0 || (kind & 0x2000) != 0;
  const Palette& own = BuiltInPalette(greyKind ? PaletteGrey : PalettePhax);
  // Only the first non-empty 2D file of a load reaches this block. A missing askSamePalette counts
  // as No. A Yes with a missing or cancelled selectPalette abandons the whole load.
  if (!shared.asked) {
    shared.asked = true;
    shared.palette = own;
    shared.low = field.GetMinimum();
    shared.high = field.GetMaximum();
    shared.shared = services.askSamePalette && services.askSamePalette();
    if (shared.shared &&
        !(services.selectPalette &&
          services.selectPalette(&shared.palette, &shared.low, &shared.high)))
      return false;
  }
  const double infinity = std::numeric_limits<double>::infinity();
  // Frequency data always go through FrequencyDataToImage and never use the shared range. They
  // still take the shared palette when one was chosen.
  const ByteField display = kind == Kind2DFrequency ? field.FrequencyDataToImage(2, 1)
                            : shared.shared         ? field.ToDisplayImage(shared.low, shared.high)
                                                    : field.ToDisplayImage(-infinity, infinity);
  // An empty display image returns true with pixels untouched, so this file is passed over and the
  // load goes on.
  if (display.IsEmpty()) return true;
  *pixels = RenderDisplayImage(display, shared.shared ? shared.palette : own);
  return true;
}

}  // namespace

bool GifSidesAcceptable(const char* fileName) {
  const FilePtr file(fileName, "rb");
  unsigned char header[10];
  // A file that cannot be opened or holds fewer than 10 bytes fails the check.
  if (!file.Get() || std::fread(header, 1, sizeof header, file.Get()) != sizeof header)
    return false;
  if (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0)
    return false;
  // Width and height are 16-bit little-endian values at bytes 6 to 9, low byte first: 0x40, 0x01
  // give 320.
  const int width = header[6] | header[7] << 8;
  const int height = header[8] | header[9] << 8;
  return width >= 1 && width <= kMaxPictureSide && height >= 1 && height <= kMaxPictureSide;
}

SlideLoadResult LoadSlidePictures(const std::vector<std::string>& names,
                                  const SlideLoadServices& services) {
  SlideLoadResult result;
  SharedPalette shared;
  std::vector<std::string> passedOver;
  for (const std::string& name : names) {
    const FileTypeCode code = ReadFileIdByName(name.c_str());
    RgbBuffer pixels;
    if (code == FileCode::BmpFile || code == FileCode::XpmFile) {
      pixels = LoadGraphicFile(name.c_str(), code);
    } else if (code == FileCode::GifFile) {
      // Without a loadGif service, or when the header check fails, pixels stay empty and the file
      // is passed over.
      if (services.loadGif && GifSidesAcceptable(name.c_str()))
        pixels = services.loadGif(name.c_str());
    } else if (code & FileCode::Image) {
      // BMP, XPM and GIF are matched by equality before this bit test, so those codes never reach
      // LoadImageFile.
      pixels = LoadImageFile(name.c_str());
    } else if (code & FileCode::Data2D) {
      if (!LoadData2DFile(name.c_str(), services, shared, &pixels)) {
        // A fresh result is returned on Cancel. It discards the pictures already loaded and skips
        // the protocol line.
        SlideLoadResult abandoned;
        abandoned.cancelled = true;
        return abandoned;
      }
    }
    // Files of any other kind leave pixels default-constructed and are passed over like failed
    // reads.
    if (!pixels.IsOk()) {
      passedOver.push_back(name);
      continue;
    }
    result.pictures.push_back(std::move(pixels));
    result.names.push_back(name);
  }
  // Every file passed over in this load is named in a single call, after all files have been
  // tried.
  ProtocolFileList("File(s) not Added to Slide Show (Missing, not Readable or no Picture)",
                   passedOver);
  return result;
}
