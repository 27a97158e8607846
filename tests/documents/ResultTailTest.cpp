// The rules by which a command's result is shown: new window, in place or
// error message, and the names of new result windows.
#include <gtest/gtest.h>

#include <string>

#include "documents/ResultTail.h"

namespace {

using R = ResultRule;
using T = ResultTarget;
using N = ResultNaming;
using G = ResultRange;

// One row of the rule table: a label for failure messages, the outcome given to
// ChooseResultAction, and the rule, target, naming and range the chosen action must carry.
struct Case {
  const char* what;
  OutcomeSummary outcome;
  ResultRule rule;
  ResultTarget target;
  ResultNaming naming;
  ResultRange range;
};

// success, data, image, display, named, image pref, 2D pref, aborted
OutcomeSummary O(bool success, bool data, bool image, bool display, bool named = false,
                 bool imageNew = false, bool dataNew = false, bool aborted = false) {
  // The flags are passed in the field order of OutcomeSummary, so the eight positions of O must
  // match that order; the defaults let short calls describe an outcome with no name, no preference
  // and no abort.
  return OutcomeSummary{success, data, image, display, named, imageNew, dataNew, aborted};
}

// The order of the rows shows which rule wins when several could hold: data, image and picture
// together give R2, because data with a picture is checked before data with an image. A failed
// outcome never opens a window; it falls to R7, R8 or R9 in place, and to R10 only when nothing
// was delivered. An abort overrides the picture and both preferences, and an abort with nothing
// delivered gives R::None rather than the error message of R10.
TEST(ResultTail, TheFirstRuleThatHoldsDecides) {
  const Case cases[] = {
      {"data and picture, named", O(true, true, false, true, true), R::R1, T::NewDataWindow,
       N::ResultName, G::ByKind},
      {"data and picture", O(true, true, false, true), R::R2, T::NewDataWindow, N::FromSource,
       G::ByKind},
      {"all three: data and picture come first", O(true, true, true, true), R::R2,
       T::NewDataWindow, N::FromSource, G::ByKind},
      {"data and image, named", O(true, true, true, false, true), R::R3, T::NewDataWindow,
       N::ResultName, G::FromSource},
      {"data and image", O(true, true, true, false), R::R4, T::NewDataWindow, N::FromSource,
       G::FromSource},
      {"image and picture, named", O(true, false, true, true, true), R::R5, T::NewImageWindow,
       N::ResultName, G::FromSource},
      {"image and picture", O(true, false, true, true), R::R6, T::NewImageWindow, N::FromSource,
       G::ByKind},
      {"picture alone", O(true, false, false, true), R::R7, T::InPlace, N::None, G::Unchanged},
      {"failed with data and picture: the picture in place", O(false, true, false, true),
       R::R7, T::InPlace, N::None, G::Unchanged},
      {"image, image preference on", O(true, false, true, false, false, true), R::R8,
       T::NewImageWindow, N::NonameInSourceFolder, G::FromSource},
      {"image, image preference off", O(true, false, true, false, false, false, true), R::R8,
       T::InPlace, N::None, G::Unchanged},
      {"failed image, preference on: dropped", O(false, false, true, false, false, true),
       R::R8, T::Nothing, N::None, G::Unchanged},
      {"failed image, preference off: still in place", O(false, false, true, false), R::R8,
       T::InPlace, N::None, G::Unchanged},
      {"data, 2D preference on", O(true, true, false, false, false, false, true), R::R9,
       T::NewDataWindow, N::NonameInSourceFolder, G::FromSource},
      {"data, 2D preference off", O(true, true, false, false, false, true, false), R::R9,
       T::InPlace, N::None, G::Unchanged},
      {"failed data, preference on: dropped", O(false, true, false, false, false, false, true),
       R::R9, T::Nothing, N::None, G::Unchanged},
      {"failed data, preference off: still in place", O(false, true, false, false), R::R9,
       T::InPlace, N::None, G::Unchanged},
      {"failed named data and image: no window, the image in place", O(false, true, true, false, true),
       R::R8, T::InPlace, N::None, G::Unchanged},
      {"nothing, failed", O(false, false, false, false), R::R10, T::ErrorMessage, N::None,
       G::Unchanged},
      {"nothing, fine (a dialog was cancelled)", O(true, false, false, false), R::None,
       T::Nothing, N::None, G::Unchanged},
      {"aborted filter, preference off", O(true, true, false, false, false, false, false, true),
       R::Aborted, T::Nothing, N::None, G::Unchanged},
      {"aborted filter, preference on", O(true, true, false, false, false, false, true, true),
       R::Aborted, T::Nothing, N::None, G::Unchanged},
      {"aborted with data and picture", O(true, true, false, true, false, false, true, true),
       R::Aborted, T::Nothing, N::None, G::Unchanged},
      {"aborted and nothing delivered: no error message", O(false, false, false, false, false,
                                                            false, false, true),
       R::None, T::Nothing, N::None, G::Unchanged},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE adds the row's label to every failure raised in this pass of the loop.
    SCOPED_TRACE(c.what);
    const ResultAction action = ChooseResultAction(c.outcome);
    EXPECT_EQ(action.rule, c.rule);
    EXPECT_EQ(action.target, c.target);
    EXPECT_EQ(action.naming, c.naming);
    EXPECT_EQ(action.range, c.range);
    // makeDisplay is expected only for rules R8 and R9. That includes their in-place and dropped
    // rows, and excludes R7 even though R7 also shows a picture.
    EXPECT_EQ(action.makeDisplay, c.rule == R::R8 || c.rule == R::R9);
  }
}

TEST(ResultTail, NamesOfNewResultWindows) {
  struct NameCase {
    ResultNaming naming;
    const char* source;
    const char* resultName;
    const char* namePart;
    const char* name;
    bool replace;
  };
  // ResultName takes the given result name unchanged and keeps its extension. FromSource inserts
  // the name part before the source's extension and asks for that extension to be replaced; with a
  // null or empty part the source path comes back as it is. NonameInSourceFolder keeps only the
  // folder, with its trailing slash; a file at the root gives "/".
  const NameCase cases[] = {
      {N::ResultName, "/m/a.frq", "/x/result.pha", nullptr, "/x/result.pha", false},
      // The amplitude of a.frq in m is a-Abs in m; the extension is replaced
      // by the new window's own.
      {N::FromSource, "/m/a.frq", nullptr, "-Abs", "/m/a-Abs.bin", true},
      {N::FromSource, "/m/a.frq", nullptr, nullptr, "/m/a.frq", true},
      {N::FromSource, "/m/a.frq", nullptr, "", "/m/a.frq", true},
      {N::NonameInSourceFolder, "/m/sub/a.frq", nullptr, nullptr, "/m/sub/", false},
      {N::NonameInSourceFolder, "/a.frq", nullptr, nullptr, "/", false},
  };
  for (const NameCase& c : cases) {
    const ResultName name = ResultWindowName(c.naming, c.source, c.resultName, c.namePart);
    // The source path is added to failure messages so a failing row can be found.
    EXPECT_STREQ(name.name.CStr(), c.name) << c.source;
    EXPECT_EQ(name.replaceExtension, c.replace) << c.source;
  }
}

}  // namespace
