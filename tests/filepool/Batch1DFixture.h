// The pools of 1D files and the answers of the saving options shared by
// the tests of the 1D batch operations.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "forms/Data1DDialogs.h"
#include "forms/FormScript.h"
#include "filepool/BatchOperations.h"
#include "filepool/PoolFixtures.h"

namespace batch1d {

using dialogkit::Form;
using fieldtest::FromValues;
using fieldtest::Values;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::PoolOf;
using pooltest::ReadArray;
using pooltest::WriteData;
using testfiles::TempDir;
using Vec = std::vector<double>;

inline const double kInf = std::numeric_limits<double>::infinity();
inline const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr FileTypeCode kProjectionBinary = Kind1DProjection | FileCode::Binary;

// The saving options: new files after the name with the token, in the
// format; or overwriting the inputs.
inline formscript::Action NewFiles(const char* token, int format = SaveSameFormat) {
  return [token, format](Form& f) {
    f.Select(SavingModeBox, SaveAsNewFile);
    f.Select(SavingNameBox, StarAfterName);
    f.Select(SavingFormatBox, format);
    f.Type(SavingStarText, token);
    f.Press(1);
  };
}

// Equal values, NaN equal to NaN.
inline void ExpectValues(const DoubleArray& a, const Vec& expected) {
  ASSERT_FALSE(a.IsEmpty());
  const Vec got = Values(a);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (std::isnan(expected[i]))
      EXPECT_TRUE(std::isnan(got[i])) << i;
    else
      EXPECT_DOUBLE_EQ(got[i], expected[i]) << i;
  }
}

class Batch1DTest : public testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
    ScalingValueEntries = ScalingValueRecord();
    Substitution1DEntries = Substitution1DRecord();
  }

  // Projection files named f0.pjn ... with the values, in a pool list file
  // of the folder.
  FakePool Pool(const std::vector<Vec>& files, std::uint32_t kind = Kind1DProjection) {
    std::vector<std::string> names;
    const char* ext = kind == Kind1DProjection ? ".pjn" : ".abl";
    for (std::size_t i = 0; i < files.size(); ++i) {
      const std::string name = "f" + std::to_string(i) + ext;
      WriteData(dir.File(name), FromValues(files[i], kind), kind | FileCode::Binary);
      names.push_back(name);
    }
    return FakePool(dir.File("pool.fpl"), PoolOf(dir.Path(), names));
  }

  void Run(FakePool& pool, int id) { RunBatchOperation(pool, *FindBatchOperation(id)); }

  DoubleArray Result(const FakePool& pool, int i, int pool_index = 0) {
    return ReadArray(dir.File(pool.resultPools.at(pool_index)[i].name.CStr()));
  }

  bool InProtocol(const std::string& text) {
    return headless::ProtocolText().find(text) != std::string::npos;
  }

  TempDir dir;
};

}  // namespace batch1d
