// The transforms give exactly the bits they gave before their inner loops
// were rearranged for speed: every value must come from the same operations
// in the same order, so a faster layout of the same arithmetic changes no
// bit. The checksums below were recorded from the transforms as they stood
// before that work; the accuracy of the transforms themselves is tested
// against direct sums and numpy in FftTest and DctTest.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/DoubleField.h"
#include "data/KernelThreads.h"
#include "phase/Dct.h"
#include "phase/FilterTestHelpers.h"
#include "phase/Fft.h"

using filtertest::RandomField;
using filtertest::RandomRealFftInput;

namespace {

// FNV-1a over the bytes of the first `width` values of `height` rows.
class Checksum {
 public:
  void Add(const double* const* rows, int width, int height) {
    for (int y = 0; y < height; ++y) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(rows[y]);
      for (std::size_t i = 0; i < sizeof(double) * static_cast<std::size_t>(width); ++i) {
        hash_ ^= bytes[i];
        hash_ *= 0x100000001b3ull;
      }
    }
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The real transform of a w x h field, forward, then the inverse of that
// spectrum, then the inverse of frequency data that belong to no real field
// (random values everywhere, the Nyquist rows included).
std::uint64_t RealTransforms(int w, int h) {
  DoubleField data = RandomRealFftInput(w, h, 3);
  const int fh = data.Height();
  Checksum sum;
  EXPECT_EQ(RealFft2D(data.Rows(), data.Rows()[h], h, w, 1), FftDone);
  sum.Add(data.Rows(), w, fh);
  EXPECT_EQ(RealFft2D(data.Rows(), data.Rows()[h], h, w, -1), FftDone);
  sum.Add(data.Rows(), w, h);
  DoubleField spectrum = RandomField(w, fh, 4);
  EXPECT_EQ(RealFft2D(spectrum.Rows(), spectrum.Rows()[h], h, w, -1), FftDone);
  sum.Add(spectrum.Rows(), w, h);
  return sum.Value();
}

// The complex transform of a block of the given sizes, in both directions
// from the same random values.
std::uint64_t ComplexTransforms(std::vector<int> sizes) {
  int count = 1;
  for (int s : sizes) count *= s;
  const int columns = 2 * sizes.back();
  Checksum sum;
  for (int sign : {1, -1}) {
    DoubleField data = RandomField(columns, 2 * count / columns, 5);
    EXPECT_EQ(ComplexFft2D(data.Rows()[0], sizes.data(), static_cast<int>(sizes.size()), sign),
              FftDone);
    sum.Add(data.Rows(), data.Width(), data.Height());
  }
  return sum.Value();
}

std::uint64_t CosineTransforms(int w, int h) {
  DoubleField f = RandomField(w, h, 7);
  Checksum sum;
  EXPECT_TRUE(f.Dct2D());
  sum.Add(f.Rows(), w, h);
  EXPECT_TRUE(f.InverseDct2D());
  sum.Add(f.Rows(), w, h);
  return sum.Value();
}

struct FixedCase {
  std::string name;
  std::uint64_t (*run)(const FixedCase&);
  std::vector<int> sizes;
  std::uint64_t expected;
};

std::uint64_t RunReal(const FixedCase& c) { return RealTransforms(c.sizes[0], c.sizes[1]); }
std::uint64_t RunComplex(const FixedCase& c) { return ComplexTransforms(c.sizes); }
std::uint64_t RunCosine(const FixedCase& c) { return CosineTransforms(c.sizes[0], c.sizes[1]); }

// Sizes around every split of the transforms: lengths below, at and above
// the block of positions kept together, odd and even powers of two, groups
// of rows that fill the lanes and groups that do not, wide and tall fields.
const std::vector<FixedCase>& Cases() {
  static const std::vector<FixedCase> cases = {
      {"real 2 x 1", RunReal, {2, 1}, 0x2872fcefd68069e1ull},
      {"real 2 x 8", RunReal, {2, 8}, 0xd7909a604ca3298dull},
      {"real 4 x 4", RunReal, {4, 4}, 0x15c7197b86c0c35aull},
      {"real 8 x 2", RunReal, {8, 2}, 0x9d7a6e6aa318209dull},
      {"real 16 x 16", RunReal, {16, 16}, 0x4bb70f996b196f40ull},
      {"real 64 x 8", RunReal, {64, 8}, 0x8ed656c9c4a9bb0ull},
      {"real 128 x 32", RunReal, {128, 32}, 0xd65bc0ec1ab1bae5ull},
      {"real 256 x 4", RunReal, {256, 4}, 0x251b687eb572036eull},
      {"real 256 x 256", RunReal, {256, 256}, 0xfaf174a9300060f2ull},
      {"real 512 x 128", RunReal, {512, 128}, 0x14ddc3c069cf2e41ull},
      {"real 512 x 512", RunReal, {512, 512}, 0xecf4fdc174b1eb97ull},
      {"real 1024 x 1024", RunReal, {1024, 1024}, 0xe8ba9c83740a3a15ull},
      {"real 2048 x 64", RunReal, {2048, 64}, 0x663ed9b86bba2442ull},
      {"real 4096 x 16", RunReal, {4096, 16}, 0xea38306a559e205full},
      {"real 16 x 2048", RunReal, {16, 2048}, 0x35126f91c521e605ull},
      {"real 8 x 512", RunReal, {8, 512}, 0x196ef228e0e5b16eull},
      {"real 1024 x 2", RunReal, {1024, 2}, 0xacbc755a98f38753ull},
      {"complex 1", RunComplex, {1}, 0x7922bf89153b7279ull},
      {"complex 8", RunComplex, {8}, 0xa6f75191dd1ee239ull},
      {"complex 1024", RunComplex, {1024}, 0x85c7dfb9d54e4c06ull},
      {"complex 2 x 512", RunComplex, {2, 512}, 0xd33acb316541485eull},
      {"complex 256 x 512", RunComplex, {256, 512}, 0x38162896887c646eull},
      {"complex 1024 x 16", RunComplex, {1024, 16}, 0xa9dafaaa9ed8bf06ull},
      {"complex 4 x 64 x 256", RunComplex, {4, 64, 256}, 0x79c782bb258f2eccull},
      {"complex 32 x 2 x 128", RunComplex, {32, 2, 128}, 0xa5ff68aa513828c1ull},
      {"cosine 64 x 32", RunCosine, {64, 32}, 0x237a1f7eca3df709ull},
      {"cosine 256 x 512", RunCosine, {256, 512}, 0x582876d2ea189420ull},
  };
  return cases;
}

TEST(FftFixedBits, EveryTransformGivesTheRecordedBitsOnOneAndAllThreads) {
  for (int threads : {1, 0}) {
    SetKernelThreadCount(threads);
    for (const FixedCase& c : Cases()) {
      SCOPED_TRACE(c.name + (threads == 1 ? ", one thread" : ", all threads"));
      const std::uint64_t got = c.run(c);
      EXPECT_EQ(got, c.expected) << "0x" << std::hex << got;
    }
  }
  SetKernelThreadCount(0);
}

}  // namespace
