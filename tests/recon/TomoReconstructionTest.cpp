// The reconstruction and interpolation methods of tomographic input, and the
// projection data of 2D fields that feed them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/DoubleField.h"
#include "data/TomoData.h"
#include "recon/TomoTestHelpers.h"
#include "support/FieldBuilders.h"
#include "support/HeadlessServices.h"

namespace {

using fieldtest::S;
using namespace tomotest;

// Tomographic input holding the analytic projections of the discs at the
// angles k 180 / K degrees, named p0, p1, ...
TomoData DiscInput(const std::vector<Disc>& discs, int K, int S, double firstDegrees = 0.0) {
  tEntry<tomoProjection> list;
  const int m = (S - 1) / 2;
  for (int k = 0; k < K; ++k) {
    tomoProjection& p = list.At(k);
    p.angle = firstDegrees + k * 180.0 / K;
    p.name = NewString::Copy(("p" + std::to_string(k)).c_str());
    p.data = DoubleArray(S, true);
    p.data.SetKind(Kind1DProjection);
    for (int t = 0; t < S; ++t)
      for (const Disc& d : discs) p.data.Data()[t] += d.Projection(p.angle * kPi / 180.0, t - m);
  }
  return TomoData(list);
}

double Rms(const DoubleField& f, const std::vector<Disc>& discs, double margin) {
  return tomotest::RmsError(f.Rows(), f.Width(), discs,
                            AwayFromEdges(discs, margin, (f.Width() - 1) / 2.0 - 2));
}

// --- Calculate Projection Data ------------------------------------------------------

TEST(ProjectionData, OnesGiveFiveAtZeroAndFiveRootTwoOnTheDiagonal) {
  const DoubleField ones(1.0, 5, 5);
  const TomoData zero = ones.CalculateProjectionData(1, 5, DoubleArray(0.0, 1), nullptr);
  ASSERT_TRUE(zero.IsOk());
  EXPECT_EQ(fieldtest::Values(zero.Projections()[0].data), (std::vector<double>(5, 5.0)));
  const TomoData diagonal =
      ones.CalculateProjectionData(1, 5, DoubleArray(kPi / 4, 1), nullptr);
  const std::vector<double> values = fieldtest::Values(diagonal.Projections()[0].data);
  ASSERT_EQ(values.size(), 5u);
  for (int t = 0; t < 5; ++t)
    EXPECT_NEAR(values[t], 5 * std::sqrt(2.0) - 2 * std::abs(t - 2), 1e-13) << t;
  EXPECT_NEAR(diagonal.Projections()[0].angle, 45.0, 1e-13);
}

TEST(ProjectionData, EvenAnglesNamesTitleAndTheCentralBlock) {
  // An angle array shorter than the count gives angles evenly spaced over
  // 180 degrees; three samples on a 5 x 5 field trace the central 3 x 3
  // block only.
  DoubleField field(1e6, 5, 5);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x) field[y][x] = 1.0 + x;
  const TomoData data = field.CalculateProjectionData(4, 3, DoubleArray(), nullptr);
  ASSERT_EQ(data.GetUsedCount(), 4);
  EXPECT_EQ(S(data.Title()), "Reconstructed Projections");
  const double angles[] = {0, 45, 90, 135};
  for (int i = 0; i < 4; ++i) {
    const tomoProjection& p = data.Projections()[i];
    EXPECT_NEAR(p.angle, angles[i], 1e-12);
    char name[32];
    std::snprintf(name, sizeof name, "projection%04d.pjn", i);
    EXPECT_EQ(S(p.name), name);
    EXPECT_EQ(p.data.Kind(), Kind1DProjection);
    EXPECT_EQ(p.data.Length(), 3);
    for (double v : fieldtest::Values(p.data)) EXPECT_LT(v, 100.0);
  }
  EXPECT_EQ(fieldtest::Values(data.Projections()[0].data), (std::vector<double>{6, 9, 12}));
}

TEST(ProjectionData, RefusedRequests) {
  const DoubleField square(1.0, 5, 5);
  DoubleField frequency(1.0, 5, 5);
  frequency.SetKind(Kind2DFrequency);
  const DoubleField wide(1.0, 7, 5);
  EXPECT_FALSE(square.CalculateProjectionData(4, 4, DoubleArray(), nullptr).IsOk());  // even
  EXPECT_FALSE(square.CalculateProjectionData(4, 7, DoubleArray(), nullptr).IsOk());  // > width
  EXPECT_FALSE(square.CalculateProjectionData(0, 5, DoubleArray(), nullptr).IsOk());
  EXPECT_FALSE(frequency.CalculateProjectionData(4, 5, DoubleArray(), nullptr).IsOk());
  EXPECT_FALSE(wide.CalculateProjectionData(4, 5, DoubleArray(), nullptr).IsOk());
  EXPECT_FALSE(DoubleField().CalculateProjectionData(4, 5, DoubleArray(), nullptr).IsOk());
}

TEST(ProjectionData, ProjectionsOfAReconstructionReconstructAgain) {
  // A disc field projected and reconstructed by convolution back-projection
  // gives the disc back: forward and backward geometry agree.
  const int N = 61;
  DoubleField disc(N, N, true);
  const Disc d{8.0, 5.0, 12.0};
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) disc[i][j] = d.Contains(j - 30, 30 - i) ? 1.0 : 0.0;
  const TomoData projections = disc.CalculateProjectionData(120, N, DoubleArray(), nullptr);
  ASSERT_TRUE(projections.IsOk());
  const DoubleField back = projections.ConvolutionBackProjection(N, 1.0, 1, nullptr);
  ASSERT_TRUE(back.IsOk());
  EXPECT_LT(Rms(back, {d}, 2.0), 0.03);
}

// --- Reconstructions ----------------------------------------------------------------

TEST(TomoReconstruction, ConvolutionBackProjectionOfTheInput) {
  const std::vector<Disc> discs = {{-6.0, 9.0, 10.0}};
  const TomoData input = DiscInput(discs, 90, 51);
  const DoubleField f = input.ConvolutionBackProjection(51, 1.0, 1, nullptr);
  ASSERT_TRUE(f.IsOk());
  EXPECT_EQ(f.Width(), 51);
  EXPECT_EQ(f.Kind(), Kind2DTomoReconstruction);
  EXPECT_LT(Rms(f, discs, 2.0), 0.03);
  // A smaller field is the centre of the larger one.
  const DoubleField small = input.ConvolutionBackProjection(31, 1.0, 1, nullptr);
  ASSERT_TRUE(small.IsOk());
  EXPECT_NEAR(small[15 - 9][15 - 6], f[25 - 9][25 - 6], 1e-12);
  // Refused: an even size, a size above the length, the length unit equal
  // to the size, a window outside 0.5..1.
  EXPECT_FALSE(input.ConvolutionBackProjection(50, 1.0, 1, nullptr).IsOk());
  EXPECT_FALSE(input.ConvolutionBackProjection(53, 1.0, 1, nullptr).IsOk());
  EXPECT_FALSE(input.ConvolutionBackProjection(51, 1.0, 51, nullptr).IsOk());
  EXPECT_FALSE(input.ConvolutionBackProjection(51, 0.4, 1, nullptr).IsOk());
  EXPECT_FALSE(DiscInput(discs, 10, 50).ConvolutionBackProjection(49, 1.0, 1, nullptr).IsOk());
}

TEST(TomoReconstruction, AlgebraicReconstructionChecksItsParameters) {
  const std::vector<Disc> discs = {{3.0, -2.0, 6.0}};
  const TomoData input = DiscInput(discs, 36, 31);
  auto run = [&](int size, ArtParameters a, const DoubleField& start = DoubleField()) {
    int iterations = 5;
    double minCorrection = 0, minError = 0;
    return input.AlgebraicReconstruction(size, a, &iterations, &minCorrection, &minError, start,
                                         nullptr);
  };
  ArtParameters a;
  a.relaxation = 0.5;
  a.relaxationFixedUpTo = 100;
  const DoubleField f = run(31, a);
  ASSERT_TRUE(f.IsOk());
  EXPECT_EQ(f.Kind(), Kind2DTomoReconstruction);
  EXPECT_LT(Rms(f, discs, 2.0), 0.06);
  ArtParameters smoothing = a;
  for (int L : {1, 2, 4, 31}) {
    smoothing.smoothingSize = L;
    EXPECT_FALSE(run(31, smoothing).IsOk()) << L;
  }
  smoothing.smoothingSize = 3;
  EXPECT_TRUE(run(31, smoothing).IsOk());
  EXPECT_FALSE(run(1, a).IsOk());
  EXPECT_FALSE(run(30, a).IsOk());
  ArtParameters bad = a;
  bad.relaxation = 0;
  EXPECT_FALSE(run(31, bad).IsOk());
  bad = a;
  bad.weighting = 1.5;
  EXPECT_FALSE(run(31, bad).IsOk());
  // A start field of another size is refused; one of the right size is the
  // starting point (omega = 0 keeps it).
  EXPECT_FALSE(run(31, a, DoubleField(1.0, 29, 29)).IsOk());
  ArtParameters still = a;
  still.weighting = 0;
  const DoubleField kept = run(31, still, DoubleField(2.5, 31, 31));
  ASSERT_TRUE(kept.IsOk());
  EXPECT_EQ(kept[7][9], 2.5);
}

TEST(TomoReconstruction, InterpolationOntoEvenAngles) {
  // Measured at 0, 45, 90 and 135 degrees: interpolating onto four angles
  // gives the measured projections back; onto 8 angles the new ones lie
  // between. An even length or no new angle gives nothing.
  const std::vector<Disc> discs = {{4.0, 2.0, 5.0}};
  const TomoData input = DiscInput(discs, 4, 21);
  const TomoData same = input.Interpolate(4);
  ASSERT_EQ(same.GetUsedCount(), 4);
  EXPECT_EQ(S(same.Title()), "Interpolated Projections");
  for (int k = 0; k < 4; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "interpolated%04d.pjn", k);
    EXPECT_EQ(S(same.Projections()[k].name), name);
    EXPECT_NEAR(same.Projections()[k].angle, 45.0 * k, 1e-12);
    EXPECT_EQ(same.Projections()[k].data.Kind(), Kind1DProjection);
    EXPECT_EQ(fieldtest::Values(same.Projections()[k].data),
              fieldtest::Values(input.Projections()[k].data))
        << k;
  }
  const TomoData finer = input.Interpolate(8);
  ASSERT_EQ(finer.GetUsedCount(), 8);
  for (int t = 0; t < 21; ++t) {
    const double a = input.Projections()[0].data.Data()[t];
    const double b = input.Projections()[1].data.Data()[t];
    EXPECT_NEAR(finer.Projections()[1].data.Data()[t], (a + b) / 2, 1e-12);
    // 157.5 degrees lies between 135 and the first projection mirrored at 180.
    const double last = input.Projections()[3].data.Data()[t];
    const double mirrored = input.Projections()[0].data.Data()[20 - t];
    EXPECT_NEAR(finer.Projections()[7].data.Data()[t], (last + mirrored) / 2, 1e-12);
  }
  EXPECT_FALSE(DiscInput(discs, 4, 20).Interpolate(4).IsOk());
  EXPECT_FALSE(input.Interpolate(0).IsOk());
  // Two projections at the same angle: refused, not divided by zero.
  TomoData twice = DiscInput(discs, 4, 21);
  twice.Projections()[2].angle = twice.Projections()[1].angle;
  EXPECT_FALSE(twice.Interpolate(6).IsOk());
  EXPECT_NE(headless::ProtocolText().find("Interpolation of Projections Refused"),
            std::string::npos);
}

}  // namespace
