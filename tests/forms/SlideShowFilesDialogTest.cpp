// "Select Files" for the slide show: every picture file passes OK, a true-
// colour BMP (whose code carries no kind bit) among them, and Browse offers
// the slide show's filter; 1D data are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DoubleArray.h"
#include "data/SlideShowFiles.h"
#include "forms/FormScript.h"
#include "forms/SelectFilesDialog.h"
#include "support/HeadlessServices.h"
#include "support/PictureFiles.h"
#include "support/TestFiles.h"

namespace {

using dialogkit::Form;
using formscript::Script;

using formscript::kCancel;
using formscript::kOk;

// Writes six picture files of different kinds and a 1D curve. The first opening passes all six
// pictures with OK; the second passes only the curve.
TEST(SlideShowSelectFiles, PictureFilesPassAndOtherKindsAreRefused) {
  headless::Reset();
  testfiles::TempDir dir;
  const std::vector<std::string> pictures = {
      picturefiles::WriteTrueColourBmp(dir.File("true.bmp"), 3, 2),
      picturefiles::WriteColourTableBmp(dir.File("table.bmp"), 3, 2),
      picturefiles::WriteXpm(dir.File("p.xpm")),
      picturefiles::WriteGif(dir.File("g.gif")),
      picturefiles::WriteImage(dir.File("i.img"), 2, 2, [](int x, int) { return x; }),
      picturefiles::WriteField(dir.File("f.pha"), 2, 2, Kind2DPhase, [](int x, int) { return x; })};
  // The 1D curve, written in binary as c.b1d, is the kind of data the slide show must refuse.
  DoubleArray curve(1.0, 4);
  ASSERT_TRUE(testfiles::WriteFile(dir.File("c.b1d"), [&](FILE* f) {
    return curve.Write(f, FileCode::Binary, nullptr);
  }));
  const int n = static_cast<int>(pictures.size());
  // The array has six slots, one per picture; it must grow if more pictures are added above.
  NewString names[6];
  for (int i = 0; i < n; ++i) names[i] = NewString::Copy(pictures[i].c_str());
  Script script;
  script.Then([&](Form& f) { f.Press(kOk); });
  EXPECT_EQ(SelectFilesDialog(nullptr, n, names, SelectFilesSlideShow, nullptr), 1);
  // No message means every picture passed, the true-colour BMP included.
  EXPECT_TRUE(headless::Messages().empty());

  headless::Reset();
  // The null answer makes Browse's selector return nothing, so the field keeps the curve file.
  headless::QueueOpenFileAnswer(nullptr);
  NewString one[1] = {NewString::Copy(dir.File("c.b1d").c_str())};
  script.Then([](Form& f) {
    f.Press(SelectFilesBrowse);
    // OK refuses the curve and leaves the dialog open, so Cancel ends it and the call returns 0.
    f.Press(kOk);
    f.Press(kCancel);
  });
  EXPECT_EQ(SelectFilesDialog(nullptr, 1, one, SelectFilesSlideShow, nullptr), 0);
  ASSERT_EQ(headless::Messages().size(), 1u);
  EXPECT_EQ(headless::Messages()[0].text, "Invalid File Selected for File Nr.  1");
  ASSERT_EQ(headless::SelectorCalls().size(), 1u);
  // Browse must open the selector with the slide show's own filter.
  EXPECT_EQ(headless::SelectorCalls()[0].wildcard, GetSlideShowFilesWildcard());
}

}  // namespace
