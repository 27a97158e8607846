// The filter batch operations over pools of images and 2D data: each result
// read back against the core filter applied to the same input with the
// parameters the run must pass, and the interior of 2D results against
// scipy; when the invalid-data treatment is asked; the shared stem, titles
// and '*' text of the convolution commands.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "data/FilterKernel.h"
#include "commands/CommandIds.h"
#include "forms/FilterDialogs.h"
#include "forms/FilterKernelDialog.h"
#include "forms/FormScript.h"
#include "filepool/BatchOperations.h"
#include "filepool/PoolFixtures.h"

namespace {

using dialogkit::Form;
using fieldtest::Grid;
using formscript::Script;
using pooltest::FakePool;
using pooltest::Names;
using pooltest::NewFiles;
using pooltest::ReadImage;
using pooltest::PoolOf;
using pooltest::ReadField;
using pooltest::WriteData;

// The answer of the invalid-data treatment: flexible or rigorous.
formscript::Action Treatment(bool flexible, int minimum = 4, bool allowReplacement = false) {
  // The returned action first checks that the form shown is the treatment dialog, then selects
  // mode 1 for flexible or 0 for rigorous; the minimum and the replacement check are filled only
  // in flexible mode, so a rigorous answer leaves those fields at their defaults.
  return [=](Form& f) {
    EXPECT_EQ(f.Title(), "Invalid Data Treatment");
    f.Select(TreatmentMode, flexible ? 1 : 0);
    if (flexible) {
      f.Type(TreatmentMinimum, std::to_string(minimum));
      f.SetCheck(TreatmentReplacement, allowReplacement);
    }
    f.Press(1);
  };
}

// 7 x 6 values with both signs, deterministic.
Grid SignedValues() {
  // Rows are indexed first, so g[y][x] spans 6 rows of 7; for example g[0][0] = sin(0) * 10 - 2 =
  // -2 and g[0][1] = sin(1.3) * 10 - 2 ≈ 7.64, so the grid holds values of both signs between -12
  // and 8.
  Grid g(6, std::vector<double>(7));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x) g[y][x] = std::sin(1.3 * x + 0.7 * y * y) * 10.0 - 2.0;
  return g;
}

// Writes the grid as a nested Python list literal, one inner list per row; 17 significant digits
// make each double read back exactly, and Python accepts the trailing commas.
std::string PythonGrid(const Grid& g) {
  std::ostringstream s;
  s.precision(17);
  s << "[";
  for (const auto& row : g) {
    s << "[";
    for (double v : row) s << v << ",";
    s << "],";
  }
  s << "]";
  return s.str();
}

// The interior (the pixels whose whole 3 x 3 neighbourhood lies inside)
// of scipy's answer for the values.
Grid ScipyInterior(const Grid& g, const std::string& expression) {
  // The script prints the interior row by row, one value per line, and the values are read back in
  // the same order; a 6 x 7 input gives a 4 x 5 interior.
  std::istringstream out(testfiles::RunPython(
      "import numpy as np\nfrom scipy import ndimage\na = np.array(" + PythonGrid(g) +
      ")\nr = " + expression + "\nfor v in r[1:-1, 1:-1].ravel(): print(repr(float(v)))\n"));
  Grid interior(g.size() - 2, std::vector<double>(g[0].size() - 2));
  for (auto& row : interior)
    for (double& v : row) out >> v;
  return interior;
}

// interior[y][x] belongs to field pixel (x + 1, y + 1) because the border row and column are
// dropped, and the failure message reports that field position.
void ExpectInterior(const DoubleField& f, const Grid& interior) {
  for (std::size_t y = 0; y < interior.size(); ++y)
    for (std::size_t x = 0; x < interior[0].size(); ++x)
      EXPECT_NEAR(f[static_cast<int>(y) + 1][static_cast<int>(x) + 1], interior[y][x], 1e-12)
          << x + 1 << " " << y + 1;
}

// A non-empty reference keeps the check from passing with nothing compared; finite reference cells
// must match exactly, while a non-finite reference cell only requires the result to be non-finite
// too.
void ExpectSame(const DoubleField& got, const DoubleField& expected) {
  ASSERT_FALSE(expected.IsEmpty());
  const Grid a = fieldtest::Values(got), b = fieldtest::Values(expected);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t y = 0; y < a.size(); ++y)
    for (std::size_t x = 0; x < a[y].size(); ++x) {
      if (std::isfinite(b[y][x]))
        EXPECT_EQ(a[y][x], b[y][x]) << x << " " << y;
      else
        EXPECT_FALSE(std::isfinite(a[y][x])) << x << " " << y;
    }
}

class BatchFilterTest : public testing::Test {
 protected:
  // Resets the headless recorder and every remembered dialog record so that answers from one test
  // do not carry into the next, then writes a 7 x 6 ramp image and the signed values as phase
  // data.
  void SetUp() override {
    headless::Reset();
    FilePoolSaving = SavingOptionsRecord();
    FKD = FilterKernelRecord();
    FOD = FilterOptionsRecord();
    IDT = InvalidDataTreatmentRecord();
    values = SignedValues();
    WriteData(dir.File("i.img"), fieldtest::Ramp(7, 6), FileCode::BinaryImage, "%d");
    // The same field that goes into d.pha is kept in memory, so reference results can be computed
    // from exactly the input the batch run reads.
    data = fieldtest::FromRows(values, Kind2DPhase);
    WriteData(dir.File("d.pha"), data, 0x849);
  }

  // The entry numbers used below are paired with the commands whose results they check, for
  // example 5 with the Gauss kernel picked in the kernel dialog.
  const FilterKernel& Predefined(int entry) { return *PredefinedFilterKernels()[entry]; }
  // The command id must name a registered batch operation, because the lookup result is
  // dereferenced without a check.
  void Run(FakePool& pool, int id) { RunBatchOperation(pool, *FindBatchOperation(id)); }
  // The image comes first and the phase data second, which fixes the order of the result names.
  FakePool Mixed() { return FakePool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"i.img", "d.pha"})); }

  testfiles::TempDir dir;
  Grid values;
  DoubleField data;
};

TEST_F(BatchFilterTest, HighPassTakesTheAbsoluteSumForImagesOnly) {
  FakePool pool = Mixed();
  // The counter is read before the run because the result pool name carries its value at the time
  // of the run.
  const int counter = ResultPoolCounter;
  Script script;
  script.Then(NewFiles("Filter"));  // no treatment: the kernel is not a unit kernel
  Run(pool, kCmdFilterHighPass3x3);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  EXPECT_EQ(pool.resultNames[0], dir.File("Convolution-Filter" + std::to_string(counter) + ".fpl"));
  EXPECT_EQ(Names(pool.resultPools[0]), (std::vector<std::string>{"iFilter.img", "dFilter.pha"}));
  // The image reference uses the absolute switch and the data reference does not, which is how
  // this test shows the absolute sum applies to images only.
  const FilterKernel& k = Predefined(7);
  const ByteField image = fieldtest::Ramp(7, 6);
  EXPECT_EQ(fieldtest::PixelsOf(ReadImage(dir.File("iFilter.img"))),
            fieldtest::PixelsOf(image.ConvolutionFilter(k, 0, true, 1)));
  const DoubleField filtered = ReadField(dir.File("dFilter.pha"));
  EXPECT_EQ(filtered.Kind(), Kind2DPhase);
  ExpectSame(filtered, data.ConvolutionFilter(k, 0, false, 1));
  // The kernel compared here is -1 everywhere with 9 at the centre (-1 + 10); scipy's correlate
  // applies it without flipping.
  if (testfiles::PythonHas("numpy scipy"))
    ExpectInterior(filtered, ScipyInterior(values, "ndimage.correlate(a, -np.ones((3, 3)) + "
                                                   "10 * np.pad([[1]], 1))"));
  // The progress title and the per-file protocol line both carry the operation's name.
  EXPECT_EQ(headless::ProgressCalls()[0].title, "Filepool: Convolution Filter");
  EXPECT_NE(headless::ProtocolText().find("\nConvolution Filter: Working on File \"" +
                                          dir.File("d.pha") + "\""),
            std::string::npos);
}

TEST_F(BatchFilterTest, LowPassAsksTheTreatmentOnceBeforeTheFirstFileAndKeepsTheSign) {
  // An invalid value in the data; images come first in the pool.
  Grid holed = values;
  // Only row 2, column 3 is invalid, so the flexible treatment must fill or skip that one hole.
  holed[2][3] = NAN;
  WriteData(dir.File("d.pha"), fieldtest::FromRows(holed, Kind2DPhase), 0x849);
  WriteData(dir.File("e.pha"), data, 0x849);
  FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"i.img", "d.pha", "e.pha"}));
  Script script;
  script.Then(NewFiles("Filter"));
  script.Then(Treatment(true, 4));
  Run(pool, kCmdLowPass3x3);
  // Only two dialogs are shown: the new-files dialog and a single treatment dialog, even though
  // two data files follow the image.
  ASSERT_EQ(script.Titles().size(), 2u);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  const FilterKernel& k = Predefined(0);
  const DoubleField input = fieldtest::FromRows(holed, Kind2DPhase);
  ExpectSame(ReadField(dir.File("dFilter.pha")), input.FlexibleConvolutionFilter(k, 0, false, 1, true, 4));
  const DoubleField smooth = ReadField(dir.File("eFilter.pha"));
  // e.pha has no holes, yet its result must still match the flexible filter, because the one
  // treatment answer applies to every data file.
  ExpectSame(smooth, data.FlexibleConvolutionFilter(k, 0, false, 1, true, 4));
  // A mean of signed values keeps its sign.
  if (testfiles::PythonHas("numpy scipy"))
    ExpectInterior(smooth, ScipyInterior(values, "ndimage.uniform_filter(a, 3)"));
}

TEST_F(BatchFilterTest, KernelsThatAreNotUnitKernelsOrPoolsOfImagesAskNoTreatment) {
  // Neither these kernels nor a pool of images alone brings up the treatment dialog, so each run
  // shows only the new-files dialog.
  for (int id : {kCmdLowPassGauss3x3, kCmdLowPassPillbox5x5, kCmdFilterHighPass3x3}) {
    SCOPED_TRACE(id);
    FakePool pool = Mixed();
    Script script;
    script.Then(NewFiles("Filter"));
    Run(pool, id);
    EXPECT_EQ(script.Titles().size(), 1u);
    ASSERT_EQ(pool.resultPools.size(), 1u);
  }
  FakePool images(dir.File("pool.fpl"), PoolOf(dir.Path(), {"i.img"}));
  Script script;
  script.Then(NewFiles("Filter"));
  Run(images, kCmdLowPass5x5Blur);
  EXPECT_EQ(script.Titles().size(), 1u);
  EXPECT_EQ(fieldtest::PixelsOf(ReadImage(dir.File("iFilter.img"))),
            fieldtest::PixelsOf(fieldtest::Ramp(7, 6).ConvolutionFilter(Predefined(3), 0, true, 1)));
}

TEST_F(BatchFilterTest, UserKernelRunsWithTheDialogsKernelOffsetAndSwitch) {
  // FilterOffset truncates toward zero, so the -2.7 typed below becomes an offset of -2.
  EXPECT_EQ(FilterOffset(2.7), 2);
  EXPECT_EQ(FilterOffset(-2.7), -2);
  FakePool pool = Mixed();
  Script script;
  script.Then(NewFiles("Filter"));
  script.Then([](Form& f) {
    f.Select(KernelChoice, 5);  // "Lowpass Gauss (3x3)"
    f.Type(KernelOffset, "-2.7");
    f.Type(KernelRepeat, "2");
    f.SetCheck(KernelAbsolute, false);
    f.Press(1);
  });
  Run(pool, kCmdFilterUserKernel);
  // The second title is the kernel dialog; with the absolute switch off and repeat 2, both files
  // are filtered with offset -2.
  EXPECT_EQ(script.Titles().size(), 2u);
  ASSERT_EQ(pool.resultPools.size(), 1u);
  const FilterKernel& k = Predefined(5);
  EXPECT_EQ(fieldtest::PixelsOf(ReadImage(dir.File("iFilter.img"))),
            fieldtest::PixelsOf(fieldtest::Ramp(7, 6).ConvolutionFilter(k, -2, false, 2)));
  ExpectSame(ReadField(dir.File("dFilter.pha")), data.ConvolutionFilter(k, -2, false, 2));
}

TEST_F(BatchFilterTest, MedianRigorousOrFlexibleForEveryDataFile) {
  for (bool flexible : {false, true}) {
    SCOPED_TRACE(flexible);
    FakePool pool = Mixed();
    Script script;
    script.Then(NewFiles("Filter"));
    script.Then([](Form& f) {
      EXPECT_EQ(f.Title(), "Median Filter");
      // Size choice 0 corresponds to the 3 x 3 median with one pass, as the reference
      // MedianFilter(3, 3, 1) shows.
      f.Select(FilterSize, 0);
      f.Type(FilterRepeat, "1");
      f.Press(1);
    });
    // The treatment is asked in both modes, but only the data file depends on the answer; the
    // image always gets the plain median.
    script.Then(Treatment(flexible, 5));
    Run(pool, kCmdFilterMedian);
    ASSERT_EQ(pool.resultPools.size(), 1u);
    EXPECT_NE(pool.resultNames[0].find("Median-Filter"), std::string::npos);
    EXPECT_EQ(fieldtest::PixelsOf(ReadImage(dir.File("iFilter.img"))),
              fieldtest::PixelsOf(fieldtest::Ramp(7, 6).MedianFilter(3, 3, 1)));
    const DoubleField got = ReadField(dir.File("dFilter.pha"));
    ExpectSame(got, flexible ? data.FlexibleMedianFilter(3, 3, 1, true, 5)
                             : data.MedianFilter(3, 3, 1));
    if (!flexible && testfiles::PythonHas("numpy scipy"))
      ExpectInterior(got, ScipyInterior(values, "ndimage.median_filter(a, 3)"));
    EXPECT_NE(headless::ProtocolText().find("\nMedian Filter: Working on File"), std::string::npos);
    // The pool and script are rebuilt for each mode, but the headless recorder is not, so it is
    // reset here before the next pass.
    headless::Reset();
  }
}

TEST_F(BatchFilterTest, TitlesOfTheTestsAndTheSharedToken) {
  WriteData(dir.File("l.pjn"), fieldtest::FromValues({1, 2, 3}), 0x81);
  FakePool oneD(dir.File("pool.fpl"), PoolOf(dir.Path(), {"i.img", "l.pjn"}));
  Script script;
  // The script has no actions, so any dialog shown would fail; the refusal selects entry 1, the
  // one-dimensional file.
  Run(oneD, kCmdFilterHighPass3x3);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Highpass 3x3");
  EXPECT_EQ(oneD.selected, std::vector<int>{1});
  headless::Reset();
  FakePool empty(dir.File("pool.fpl"), PoolEntries());
  Run(empty, kCmdLowPass3x3);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].title, "Filepool Error: Lowpass 3x3");
  // The double spaces around the quoted name are part of the expected message.
  EXPECT_EQ(headless::Messages()[0].text,
            "No Files in Filepool on which  \"Lowpass 3x3\"  Can be Applied.");

  FakePool pool(dir.File("pool.fpl"), PoolOf(dir.Path(), {"i.img"}));
  // The same script answers the new-files dialog with the token Smooth, which every convolution
  // command then remembers, while the median command keeps its own token.
  script.Then(NewFiles("Smooth"));
  Run(pool, kCmdLowPass5x5Blur);
  for (int id : {kCmdLowPass3x3, kCmdLowPass5x5Blur, kCmdLowPass7x7, kCmdLowPassGauss3x3,
                 kCmdLowPassPillbox5x5, kCmdFilterHighPass3x3, kCmdFilterUserKernel})
    EXPECT_EQ(RememberedToken(*FindBatchOperation(id)), "Smooth") << id;
  EXPECT_EQ(RememberedToken(*FindBatchOperation(kCmdFilterMedian)), "Filter");
}

}  // namespace
