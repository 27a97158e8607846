// Pools of Abel integral profiles for the tests of the Abel batches: the
// projections of amplitude (1 - (r/R)^2) on a disc of R = 50 samples, 101
// values with the edge (0) first, written as binary Abel integral data.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "forms/FormScript.h"
#include "filepool/Batch2DFixtures.h"
#include "filepool/PoolFixtures.h"
#include "recon/AbelTestSupport.h"

namespace abelbatch {

class AbelBatchTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
  }

  // p0.abl, p1.abl, ... of the amplitudes.
  pooltest::FakePool ParabolaPool(const std::vector<double>& amplitudes, int radius = 50) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < amplitudes.size(); ++i) {
      DoubleArray profile =
          abeltest::ProfileOf(abeltest::PowerOfParabola(radius, 1).F, 0, radius);
      for (int x = 0; x < profile.Length(); ++x) profile[x] *= amplitudes[i];
      const std::string name = "p" + std::to_string(i) + ".abl";
      WriteProfile(name, std::move(profile));
      files.push_back(name);
    }
    return pooltest::FakePool(dir.File("pool.fpl"), pooltest::PoolOf(dir.Path(), files));
  }

  void WriteProfile(const std::string& name, DoubleArray profile) {
    profile.SetKind(Kind1DAbelIntegral);
    pooltest::WriteData(dir.File(name), profile, Kind1DAbelIntegral | FileCode::Binary);
  }

  DoubleArray ReadProfile(const std::string& name) const {
    NewString path = NewString::Copy(dir.File(name).c_str());
    return DoubleArray(&path, nullptr);
  }

  // The saving options: new files beside the inputs, name + token.
  static formscript::Action NewFiles(const char* token = "Abel") {
    return batch2dtest::NewFiles(token);
  }

  static void Run(pooltest::FakePool& pool, int id) {
    const BatchOperation* operation = FindBatchOperation(id);
    ASSERT_NE(operation, nullptr);
    RunBatchOperation(pool, *operation);
  }

  // Value for value, invalid where the other is invalid.
  static void ExpectSameValues(const DoubleArray& actual, const DoubleArray& expected) {
    ASSERT_FALSE(expected.IsEmpty());
    ASSERT_EQ(actual.Length(), expected.Length());
    for (int i = 0; i < actual.Length(); ++i) {
      if (std::isnan(expected[i]))
        EXPECT_TRUE(std::isnan(actual[i])) << i;
      else
        EXPECT_EQ(actual[i], expected[i]) << i;
    }
  }

  // A symmetric reconstruction of amplitude (1 - (r/R)^2), centre in the
  // middle, within tolerance times the amplitude.
  static void ExpectParabola(const DoubleArray& r, double amplitude, double tolerance) {
    ASSERT_EQ(r.Length() % 2, 1);
    const int centre = r.Length() / 2;
    for (int x = 0; x < r.Length(); ++x) {
      const double rho = std::abs(x - centre) / static_cast<double>(centre);
      EXPECT_NEAR(r[x], amplitude * (1.0 - rho * rho), tolerance * amplitude) << x;
    }
  }

  testfiles::TempDir dir;
};

}  // namespace abelbatch
