// The parts of the slide show that need no display: the list of pictures in
// show order with the one shown, stepping with wrap-around at both ends, the
// timer's direction and interval, the menu state that follows from them, the
// status texts, and the loading of picture files into rendered pixels.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/DisplayRender.h"
#include "data/Palette.h"

// The side a slide show takes when it holds no picture.
constexpr int kEmptySlideSide = 200;
// The interval of a new slide show's timer, in milliseconds.
constexpr int kDefaultSlideInterval = 100;
// "Add n File(s)" takes 1 to this many files.
constexpr int kMaxSlideFilesAtOnce = 25;

// The pictures in show order and the index of the one shown. Picture is a
// movable record with Width() and Height(). While there are pictures the
// shown index lies in 0..count - 1; it is 0 otherwise.
template <class Picture>
class FlipList {
 public:
  int Count() const { return static_cast<int>(pictures_.size()); }
  bool Empty() const { return pictures_.empty(); }
  int Current() const { return current_; }
  // The picture shown, null when there is none.
  const Picture* Shown() const { return Empty() ? nullptr : &pictures_[current_]; }
  const Picture& At(int index) const { return pictures_[index]; }
  // The largest width and height over all pictures, 0 without pictures.
  int MaximumWidth() const { return maxWidth_; }
  int MaximumHeight() const { return maxHeight_; }

  // Inserts the picture at the shown index: it becomes the one shown, and
  // the picture shown before follows it.
  void Insert(Picture picture) {
    pictures_.insert(pictures_.begin() + current_, std::move(picture));
    Measure();
  }
  // Removes the picture shown; the next one takes its place (the first
  // after the last one went). Nothing without pictures.
  void RemoveShown() {
    if (Empty()) return;
    pictures_.erase(pictures_.begin() + current_);
    if (current_ >= Count()) current_ = 0;
    Measure();
  }
  void Clear() {
    pictures_.clear();
    current_ = 0;
    Measure();
  }
  // Moves the shown index by +1 or -1 (any other step moves nothing),
  // wrapping around at both ends; false without pictures or with step 0.
  bool Step(int step) {
    if (Empty() || (step != 1 && step != -1)) return false;
    current_ += step;
    if (current_ > Count() - 1) current_ = 0;
    if (current_ < 0) current_ = Count() - 1;
    return true;
  }

 private:
  void Measure() {
    maxWidth_ = 0;
    maxHeight_ = 0;
    for (const Picture& p : pictures_) {
      maxWidth_ = std::max(maxWidth_, p.Width());
      maxHeight_ = std::max(maxHeight_, p.Height());
    }
  }

  std::vector<Picture> pictures_;
  int current_ = 0;
  int maxWidth_ = 0;
  int maxHeight_ = 0;
};

// The automatic stepping: the direction (+1 forward, -1 backward, 0 still),
// whether the timer runs, and its interval.
struct FlipTiming {
  int step = 0;
  bool running = false;
  int interval = kDefaultSlideInterval;

  // A positive interval replaces the old one; any other keeps it.
  void SetInterval(int ms) {
    if (ms > 0) interval = ms;
  }
};

// The interval an entry of "Timer Interval" asks for: the leading integer
// by its absolute value; 0 (which keeps the interval) for text that is no
// number.
int FlipIntervalFromEntry(const char* entry);
// The number of files an entry of "Add n File(s)" asks for; 0 when it lies
// outside 1..25 or is no number.
int FlipFileCountFromEntry(const char* entry);

// The slide-show items, Refresh among them, that the state greys: with no
// pictures the removing, starting, stopping and Refresh; while still, Stop;
// while running, the start of the running direction.
std::vector<int> FlipDisabledCommands(int count, const FlipTiming& timing);

// The layout side of a largest picture side: 200 for an empty show.
inline int FlipLayoutSide(int maximum) { return maximum > 0 ? maximum : kEmptySlideSide; }

// Status field 1 of a show without pictures.
extern const char* const kFlipNoPicturesText;
// Status field 1: the shown picture's place (1-based) and the count, and
// its name (at most 790 characters of it).
std::string FlipPlaceText(int current, int count, const char* name);
// Status field 2: the picture's size and the interval, or only the interval
// when there is no picture (width < 0).
std::string FlipSizeText(int width, int height, int interval);

// --- Loading picture files ----------------------------------------------------------

// What a load asks the user and the library: whether all 2D data are to
// share one palette (asked at the first 2D file that loads; true for Yes),
// the shared palette and range (in: the first file's; false for Cancel,
// which abandons the load), and the pixels of a GIF file (empty when the
// library cannot read it).
struct SlideLoadServices {
  std::function<bool()> askSamePalette;
  std::function<bool(Palette* palette, double* low, double* high)> selectPalette;
  std::function<RgbBuffer(const char* fileName)> loadGif;
};

struct SlideLoadResult {
  // The rendered pictures and the names of exactly those files, in the
  // order of the files.
  std::vector<RgbBuffer> pictures;
  std::vector<std::string> names;
  // The palette dialog of the first 2D file was cancelled: nothing loaded.
  bool cancelled = false;
};

// Loads every file as a picture: images in grey levels, 2D data through
// their display image ("Grey" for phase modulo 2 pi and frequency data,
// "Phax" for the others, or the shared palette and range), BMP and XPM
// files as they are, GIF files through the library. The files that cannot
// be read, are of another kind or do not load are dropped and named in one
// protocol line.
SlideLoadResult LoadSlidePictures(const std::vector<std::string>& names,
                                  const SlideLoadServices& services);

// True when the file begins as a GIF whose screen sides lie in 1..30000,
// the sides every picture of the program keeps to; the library's loader is
// handed no other.
bool GifSidesAcceptable(const char* fileName);
