// The fixture of the 2D batch tests: files of 2D data written into a private
// folder, the pool of them, the saving options that write new files beside
// the inputs, and the results read back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "forms/Data2DDialogs.h"
#include "forms/FilterDialogs.h"
#include "forms/FormScript.h"
#include "filepool/BatchOperations.h"
#include "filepool/PoolFixtures.h"

namespace batch2dtest {

using fieldtest::Grid;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// New files beside the inputs, "*" after the name, in the input's format.
inline formscript::Action NewFiles(const char* token) {
  return [token](dialogkit::Form& f) {
    f.Select(SavingModeBox, SaveAsNewFile);
    f.Select(SavingNameBox, StarAfterName);
    f.Select(SavingFormatBox, SaveSameFormat);
    f.Type(SavingStarText, token);
    f.Press(1);
  };
}

// Equal up to the tolerance; invalid where invalid (an infinity exactly).
inline void ExpectNear(const Grid& actual, const Grid& expected, double tolerance = 1e-12) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t y = 0; y < expected.size(); ++y) {
    ASSERT_EQ(actual[y].size(), expected[y].size()) << "row " << y;
    for (std::size_t x = 0; x < expected[y].size(); ++x) {
      if (std::isnan(expected[y][x])) {
        EXPECT_TRUE(std::isnan(actual[y][x])) << x << "," << y;
      } else if (std::isinf(expected[y][x])) {
        EXPECT_EQ(actual[y][x], expected[y][x]) << x << "," << y;
      } else {
        EXPECT_NEAR(actual[y][x], expected[y][x], tolerance) << x << "," << y;
      }
    }
  }
}

class Fixture : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
    RIV = Substitution2DRecord();
    Resize2DEntries = Resize2DRecord();
    FOD = FilterOptionsRecord();
    AMD = AdaptiveMedianRecord();
    TFD = TrigonometricFilterRecord();
  }

  // Writes the values as a binary 2D-data file of the kind.
  void Write(const std::string& name, const Grid& values, std::uint32_t kind = Kind2DGeneral) {
    pooltest::WriteData(dir.File(name), fieldtest::FromRows(values, kind),
                        kind | FileCode::Binary);
  }

  struct File {
    std::string name;
    Grid values;
    std::uint32_t kind = Kind2DGeneral;
  };
  // Writes the files and makes the pool of them.
  pooltest::FakePool Pool(const std::vector<File>& files) {
    std::vector<std::string> names;
    for (const File& file : files) {
      Write(file.name, file.values, file.kind);
      names.push_back(file.name);
    }
    return PoolOfFiles(names);
  }
  // The pool of files written before.
  pooltest::FakePool PoolOfFiles(const std::vector<std::string>& names) {
    return pooltest::FakePool(dir.File("pool.fpl"), pooltest::PoolOf(dir.Path(), names));
  }

  void Run(pooltest::FakePool& pool, int id) {
    RunBatchOperation(pool, *FindBatchOperation(id));
  }
  Grid Result(const std::string& name) {
    return fieldtest::Values(pooltest::ReadField(dir.File(name)));
  }

  testfiles::TempDir dir;
};

}  // namespace batch2dtest
