// The kernels that spread their work over threads give the same bits for
// every number of threads, and call the shell's services (progress, abort)
// from their calling thread only.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/ByteArray.h"
#include "data/ByteField.h"
#include "data/DoubleField.h"
#include "data/FilterKernel.h"
#include "data/IntField.h"
#include "data/KernelThreads.h"
#include "data/Numbers.h"
#include "data/NumericUtils.h"
#include "phase/Convolution.h"
#include "phase/Dct.h"
#include "phase/Fft.h"
#include "phase/FilterTestHelpers.h"
#include "phase/MedianFilters.h"
#include "phase/PhaseShifting.h"
#include "phase/TrigFilter.h"
#include "support/HeadlessServices.h"

using namespace filtertest;

namespace {

using Bits = std::vector<unsigned char>;

// The bytes of a width x height matrix of T.
template <class T>
void Append(Bits& bits, const T* const* rows, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(rows[y]);
    bits.insert(bits.end(), bytes, bytes + sizeof(T) * static_cast<std::size_t>(width));
  }
}

template <class Field>
Bits BitsOf(const Field& f) {
  Bits bits;
  Append(bits, f.Rows(), f.Width(), f.Height());
  return bits;
}

// A field with some invalid values among random ones.
DoubleField HoledField(int w, int h, unsigned seed) {
  DoubleField f = RandomField(w, h, seed, -3.0, 3.0);
  Lcg g(seed + 1);
  for (int k = 0; k < w * h / 50; ++k) f[g.Below(h)][g.Below(w)] = InvalidValuePositive;
  return f;
}

// The real FFT of a w x h field, forward, then the inverse of that spectrum.
Bits RealFftRoundTrip(int w, int h) {
  DoubleField data = RandomRealFftInput(w, h, 3);
  const int fh = data.Height();
  Bits bits;
  EXPECT_EQ(RealFft2D(data.Rows(), data.Rows()[h], h, w, 1), FftDone);
  Append(bits, data.Rows(), w, fh);
  EXPECT_EQ(RealFft2D(data.Rows(), data.Rows()[h], h, w, -1), FftDone);
  Append(bits, data.Rows(), w, fh);
  return bits;
}

// The complex FFT of a block of sizes[0] x sizes[1] x ... complex values,
// held as a field of 2 sizes[last] columns.
Bits ComplexFftOf(std::vector<int> sizes, int sign) {
  int count = 1;
  for (int s : sizes) count *= s;
  const int columns = 2 * sizes.back();
  DoubleField data = RandomField(columns, 2 * count / columns, 5);
  EXPECT_EQ(ComplexFft2D(data.Rows()[0], sizes.data(), static_cast<int>(sizes.size()), sign),
            FftDone);
  return BitsOf(data);
}

// The same for a block that starts `offset` doubles past a cache line (the
// field's block starts on one), where the columns cannot be written past the
// caches a line at a time.
Bits ComplexFftOffLines(std::vector<int> sizes, int offset) {
  int count = 1;
  for (int s : sizes) count *= s;
  const int columns = 2 * sizes.back();
  DoubleField data = RandomField(columns, 2 * count / columns + 1, 5);
  double* const block = data.Rows()[0] + offset;
  EXPECT_EQ(ComplexFft2D(block, sizes.data(), static_cast<int>(sizes.size()), 1), FftDone);
  Bits bits;
  Append(bits, &block, 2 * count, 1);
  return bits;
}

Bits CosineTransforms(int w, int h) {
  DoubleField f = RandomField(w, h, 7);
  Bits bits;
  EXPECT_TRUE(f.Dct2D());
  Append(bits, f.Rows(), w, h);
  EXPECT_TRUE(f.InverseDct2D());
  Append(bits, f.Rows(), w, h);
  return bits;
}

Bits Unwrapped(int w, int h, bool inPlace) {
  DoubleField phase = HoledField(w, h, 9);
  DoubleField result(w, h, true);
  double** out = inPlace ? phase.Rows() : result.Rows();
  EXPECT_EQ(LeastSquaresUnwrap(phase.Rows(), out, w, h), 0);
  return inPlace ? BitsOf(phase) : BitsOf(result);
}

// The rectangle of most of a field, so that a band and an outside stay.
FieldRect Most(int w, int h) { return FieldRect{w, h, 2, 1, w - 5, h - 3}; }

// Runs an area routine of an image into a copy and returns the copy's bits.
Bits ImageFilter(const std::function<int(const unsigned char* const*, unsigned char**,
                                         const FieldRect&)>& routine) {
  static const ByteField image = RandomImage(512, 512, 11);
  ByteField out = image.Copy();
  EXPECT_EQ(routine(image.Rows(), out.Rows(), Most(512, 512)), kFilterOk);
  return BitsOf(out);
}

Bits DataFilter(
    const std::function<int(const double* const*, double**, const FieldRect&)>& routine) {
  static const DoubleField data = HoledField(384, 384, 13);
  DoubleField out = data.Copy();
  EXPECT_EQ(routine(data.Rows(), out.Rows(), Most(384, 384)), kFilterOk);
  return BitsOf(out);
}

// A mask with about one pixel in eight set.
ByteArray SparseMask(int w, int h) {
  ByteArray mask(static_cast<int>(MaskLength(w, h)), true);
  Lcg g(17);
  for (int i = 0; i < mask.Length(); ++i)
    mask[i] = static_cast<unsigned char>(g.Below(256) & g.Below(256) & g.Below(256));
  return mask;
}

template <class Field>
Bits PhaseOf(PhaseShiftMethod method, const Field* frames, bool useMask) {
  ByteArray mask = SparseMask(frames[0].Width(), frames[0].Height());
  const DoubleField phase = PhaseShifting(method, frames, mask, useMask, -1.5, 5.0, 10);
  EXPECT_TRUE(phase.IsOk());
  Bits bits = BitsOf(phase);
  bits.insert(bits.end(), mask.Data(), mask.Data() + mask.Length());
  return bits;
}

// A field of the size to fill.
ByteField NewFrame(int w, int h, const ByteField*) { return ByteField(w, h, false); }
IntField NewFrame(int w, int h, const IntField*) { return IntField(w, h, false, 0); }

// Frames of a fringe pattern with a phase step of a quarter turn and noise.
template <class Field>
std::vector<Field> Frames(int count, int w, int h) {
  std::vector<Field> frames;
  Lcg g(19);
  for (int k = 0; k < count; ++k) {
    Field f = NewFrame(w, h, static_cast<const Field*>(nullptr));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double phi = 0.07 * x + 0.0004 * x * y + k * 1.5707963267948966;
        const double b = 110.0 * (x + y) / (w + h);
        f[y][x] = static_cast<decltype(f[y][x] + 0)>(127.0 + b * std::cos(phi) + g.Below(5));
      }
    frames.push_back(std::move(f));
  }
  return frames;
}

struct Case {
  std::string name;
  std::function<Bits()> run;
};

std::vector<Case> Cases() {
  static const auto kernels = PredefinedFilterKernels();
  // Whole kernels: of rank one (a box, 1 2 1 by 1 2 1, a vertical edge of
  // 3 x 5), not of rank one, one whose sums need 32 bits; and one of
  // fractions.
  static const FilterKernel wide32 = Kernel({100, -20, 7, 3, 1, -40, 9, 2, 5}, 3, 3);
  static const FilterKernel fractions = Kernel({1, 2, 1, 0, 3, 0, 1, 2, 1}, 3, 3, 0.37, 3);
  static const ByteArray maskBits = SparseMask(512, 512);
  static const IntField integers = [] {
    IntField f(512, 512, false, 0);
    Lcg g(23);
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x) f[y][x] = g.Below(1 << 20) - (1 << 19);
    return f;
  }();
  static const std::vector<ByteField> byteFrames = Frames<ByteField>(7, 640, 400);
  static const std::vector<IntField> intFrames = Frames<IntField>(7, 640, 400);

  std::vector<Case> cases = {
      {"real FFT 512 x 256", [] { return RealFftRoundTrip(512, 256); }},
      {"real FFT 256 x 512", [] { return RealFftRoundTrip(256, 512); }},
      {"real FFT 2048 x 64", [] { return RealFftRoundTrip(2048, 64); }},
      {"complex FFT 256 x 512",
       [] {
         return ComplexFftOf({256, 512}, 1);
       }},
      {"complex FFT 4 x 64 x 256",
       [] {
         return ComplexFftOf({4, 64, 256}, -1);
       }},
      {"complex FFT 256 x 512, 8 bytes past a line", [] { return ComplexFftOffLines({256, 512}, 1); }},
      {"complex FFT 256 x 512, 16 bytes past a line", [] { return ComplexFftOffLines({256, 512}, 2); }},
      {"cosine transforms 512 x 256", [] { return CosineTransforms(512, 256); }},
      {"least-squares unwrapping", [] { return Unwrapped(512, 256, false); }},
      {"least-squares unwrapping in place", [] { return Unwrapped(256, 512, true); }},
      {"median filter 5 x 5 of 2D data",
       [] {
         return DataFilter([](auto s, auto r, auto& rect) {
           return MedianDoubleArea(s, r, rect, 5, 5, 2, nullptr);
         });
       }},
      {"flexible median",
       [] {
         return DataFilter([](auto s, auto r, auto& rect) {
           return FlexibleMedianDoubleArea(s, r, rect, 3, 5, 1, true, 4, nullptr);
         });
       }},
      {"selective median",
       [] {
         return DataFilter([](auto s, auto r, auto& rect) {
           return SelectiveMedianDoubleArea(s, r, rect, 3, 0.3, true, 2, nullptr);
         });
       }},
      {"adaptive median",
       [] {
         return DataFilter([](auto s, auto r, auto& rect) {
           return AdaptiveMedianDoubleArea(s, r, rect, 5, 1.0, 0.5, 0.8, 3, 0.1, 1, nullptr);
         });
       }},
      {"selective smoothing",
       [] {
         return DataFilter([](auto s, auto r, auto& rect) {
           return SelectiveSmoothingDoubleArea(s, r, rect, 5, 0.5, false, true, nullptr);
         });
       }},
      {"substitution by the mean",
       [] {
         return DataFilter([](auto s, auto r, auto& rect) {
           return SubstituteByMeanDoubleArea(s, r, rect, 3, 3, 2, 2, nullptr);
         });
       }},
      {"substitution by the median",
       [] {
         return DataFilter([](auto s, auto r, auto& rect) {
           return SubstituteByMedianDoubleArea(s, r, rect, 5, 3, 2, 2, nullptr);
         });
       }},
      {"convolution of 2D data",
       [] {
         return DataFilter([](auto s, auto r, auto& rect) {
           return ConvolveDoubleArea(s, r, rect, *kernels[3], 1, false, 2, nullptr);
         });
       }},
      {"flexible convolution",
       [] {
         return DataFilter([](auto s, auto r, auto& rect) {
           return ConvolveDoubleAreaValidOnly(s, r, rect, *kernels[6], 0, true, 1, true, 5,
                                              nullptr);
         });
       }},
      {"local enhancement",
       [] {
         return ImageFilter([](auto s, auto r, auto& rect) {
           return LocalEnhanceByteArea(s, r, rect, 7, 1.5, nullptr);
         });
       }},
      {"masked image convolution",
       [] {
         return ImageFilter([](auto s, auto r, auto& rect) {
           return ConvolveByteAreaValidOnly(s, r, rect, *kernels[2], 3, false, 2, maskBits.Data(),
                                            5, nullptr);
         });
       }},
      {"masked integer convolution",
       [] {
         IntField out = integers.Copy();
         EXPECT_EQ(ConvolveIntAreaValidOnly(integers.Rows(), out.Rows(), Most(512, 512),
                                            *kernels[8], 0, true, 1, maskBits.Data(), 3, nullptr),
                   kFilterOk);
         return BitsOf(out);
       }},
      {"four-frame phase of images",
       [] { return PhaseOf(kPhaseFourFrame, byteFrames.data(), true); }},
      {"4+1 frame phase of images",
       [] { return PhaseOf(kPhaseFourPlusOneFrame, byteFrames.data(), false); }},
      {"Carre phase of integer frames",
       [] { return PhaseOf(kPhaseCarre, intFrames.data(), true); }},
      {"6+1 frame phase of integer frames",
       [] { return PhaseOf(kPhaseSixPlusOneFrame, intFrames.data(), false); }},
      {"spatial phase, 120 and 90 degrees",
       [] {
         const ByteArray mask = SparseMask(640, 400);
         Bits bits;
         for (bool ninety : {false, true}) {
           ByteArray invalid;
           const DoubleField phase =
               ninety ? byteFrames[0].SpatialPhaseShifting90(mask, -2.0, 5.0, 10, invalid)
                      : byteFrames[0].SpatialPhaseShifting120(mask, -2.0, 5.0, 10, invalid);
           EXPECT_TRUE(phase.IsOk());
           const Bits part = BitsOf(phase);
           bits.insert(bits.end(), part.begin(), part.end());
           bits.insert(bits.end(), invalid.Data(), invalid.Data() + invalid.Length());
         }
         return bits;
       }},
  };
  // Image convolution: every accumulator width, both ways of summing, the
  // output table and the truncated products.
  const struct {
    const char* name;
    const FilterKernel* kernel;
    int offset;
    bool absolute;
    int passes;
  } convolutions[] = {
      {"box 3 x 3", kernels[0], 0, false, 1}, {"1 2 1 by 1 2 1, twice", kernels[2], 2, false, 2},
      {"box 7 x 7", kernels[4], 0, false, 1}, {"vertical edge 3 x 5", kernels[13], 10, true, 1},
      {"highpass", kernels[7], -5, false, 1}, {"32-bit sums", &wide32, 0, true, 1},
      {"fractions", &fractions, 1, false, 2}};
  for (const auto& c : convolutions)
    cases.push_back({std::string("image convolution ") + c.name, [c] {
                       return ImageFilter([&](auto s, auto r, auto& rect) {
                         return ConvolveByteArea(s, r, rect, *c.kernel, c.offset, c.absolute,
                                                 c.passes, nullptr);
                       });
                     }});
  // Image medians: networks built at compile time and at run time, and the
  // histogram method.
  const int windows[][2] = {{3, 3}, {5, 5}, {3, 7}, {7, 7}, {11, 9}};
  for (const auto& w : windows)
    cases.push_back({"image median " + std::to_string(w[0]) + " x " + std::to_string(w[1]), [w] {
                       return ImageFilter([&](auto s, auto r, auto& rect) {
                         return MedianByteArea(s, r, rect, w[0], w[1], 2, nullptr);
                       });
                     }});
  return cases;
}

// Sets the kernels' thread count for the life of the object.
class Threads {
 public:
  explicit Threads(int count) { SetKernelThreadCount(count); }
  ~Threads() { SetKernelThreadCount(0); }
  static int Machine() {
    SetKernelThreadCount(0);
    return KernelThreadCount();
  }
};

TEST(ThreadedKernels, GiveTheSameBitsForOneTwoAndAllThreads) {
  headless::Reset();
  const int machine = Threads::Machine();
  for (const Case& c : Cases()) {
    Bits one;
    {
      Threads threads(1);
      one = c.run();
    }
    ASSERT_FALSE(one.empty()) << c.name;
    for (int count : {2, 3, machine}) {
      Threads threads(count);
      const Bits many = c.run();
      EXPECT_TRUE(many == one) << c.name << " differs with " << count << " threads";
    }
  }
  EXPECT_EQ(headless::ForeignThreadCalls(), 0);
}

// Threads that keep every core busy while they live, as other programs do
// on a desktop computer: the kernels' threads then run in the gaps the
// system leaves them, some far later than others.
class BusyCores {
 public:
  BusyCores() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned c = 0; c < cores; ++c)
      spinners_.emplace_back([this] {
        unsigned long long n = 0;
        while (!stop_.load(std::memory_order_relaxed)) n = n * 6364136223846793005ULL + 1;
        sink_.fetch_add(n, std::memory_order_relaxed);
      });
  }
  ~BusyCores() {
    stop_.store(true);
    for (std::thread& t : spinners_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<unsigned long long> sink_{0};
  std::vector<std::thread> spinners_;
};

TEST(ThreadedKernels, GiveTheSameBitsOnABusyMachine) {
  headless::Reset();
  const int machine = Threads::Machine();
  const std::vector<Case> cases = Cases();
  std::vector<Bits> one;
  {
    Threads threads(1);
    for (const Case& c : cases) one.push_back(c.run());
  }
  const BusyCores busy;
  Threads threads(machine);
  for (std::size_t k = 0; k < cases.size(); ++k)
    EXPECT_TRUE(cases[k].run() == one[k]) << cases[k].name << " differs on busy cores";
  EXPECT_EQ(headless::ForeignThreadCalls(), 0);
}

// Opens the progress window, as the windows do before they filter.
ProgressFrame* OpenProgress() {
  ProgressFrame* frame = nullptr;
  ShowProgress(&frame, "Filter", 0, 0, 0);
  return frame;
}

TEST(ThreadedKernels, ReportProgressFromTheCallingThreadOnly) {
  const ByteField f = RandomImage(300, 400, 29);
  const FilterKernel& k = *PredefinedFilterKernels()[4];  // 7 x 7: 394 interior rows
  ByteField full = f.Copy();
  {
    Threads threads(1);
    ASSERT_EQ(ConvolveByteArea(f.Rows(), full.Rows(), FieldRect{300, 400, 0, 0, 300, 400}, k, 0,
                               false, 1, nullptr),
              kFilterOk);
  }
  Threads threads(4);
  headless::Reset();
  ProgressFrame* frame = OpenProgress();
  const ByteField r = f.ConvolutionFilter(k, 0, false, 1, &frame);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(frame, nullptr);
  EXPECT_EQ(BitsOf(r), BitsOf(full));
  // Fewer updates than rows (one per band of the calling thread), never
  // falling percentages, then the finish.
  const auto& calls = headless::ProgressCalls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_LT(calls.size(), 2u + 394u);
  for (std::size_t n = 2; n + 1 < calls.size(); ++n)
    EXPECT_GE(calls[n].percent, calls[n - 1].percent);
  EXPECT_LE(calls[calls.size() - 2].percent, 100);
  EXPECT_EQ(calls.back().mode, 2);
  EXPECT_EQ(calls.back().percent, 100);
  EXPECT_EQ(headless::ForeignThreadCalls(), 0);
}

TEST(ThreadedKernels, AnAbortEndsOnceTheRowsBegunAreDoneAndLeavesTheRestZero) {
  const ByteField f = RandomImage(300, 400, 31);
  ByteField full = f.Copy();
  Threads threads(4);
  ASSERT_EQ(
      MedianByteArea(f.Rows(), full.Rows(), FieldRect{300, 400, 0, 0, 300, 400}, 5, 5, 1, nullptr),
      kFilterOk);
  headless::Reset();
  headless::AbortAtUpdate(1);  // the calling thread's first band
  ProgressFrame* frame = OpenProgress();
  const ByteField r = f.MedianFilter(5, 5, 1, &frame);
  ASSERT_TRUE(r.IsOk());
  EXPECT_EQ(frame, nullptr);
  // Interior rows 2 .. 397: those begun before the abort are filtered (a
  // first run of rows), the others 0; the border band keeps the source.
  int filtered = 0;
  while (filtered < 396 && std::memcmp(r[2 + filtered] + 2, full[2 + filtered] + 2, 296) == 0)
    ++filtered;
  EXPECT_GT(filtered, 0);  // (all of them when the other threads were quicker)
  for (int y = 2 + filtered; y < 398; ++y)
    for (int x = 2; x < 298; ++x) ASSERT_EQ(r[y][x], 0) << x << "," << y;
  for (int y = 0; y < 400; ++y) {
    EXPECT_EQ(r[y][0], f[y][0]);
    EXPECT_EQ(r[y][299], f[y][299]);
  }
  const auto& calls = headless::ProgressCalls();
  ASSERT_EQ(calls.size(), 2u);  // the opening call and the update that aborts
  EXPECT_GT(calls.back().percent, 0);
  EXPECT_LE(calls.back().percent, filtered * 100 / 396);
  EXPECT_EQ(headless::ForeignThreadCalls(), 0);
}

}  // namespace
