// The rules by which the result of a data window's command is shown: in a
// new window, in place of the window's own fields, or as an error message.
// Decided here from what the command produced, without a display; the frame
// carries the decision out.
#pragma once

#include <string>

#include "data/OwnedTypes.h"

// What a command left, in short.
struct OutcomeSummary {
  bool success = true;
  bool data = false;     // 2D data
  bool image = false;    // 8-bit image data
  bool display = false;  // a ready display picture
  bool named = false;    // a result name was given
  // The preferences read when the command started: results in a new
  // window (true) or in place.
  bool imageNewWindow = false;
  bool dataNewWindow = false;
  // The user aborted the calculation: what it delivered is partial.
  bool aborted = false;
};

enum class ResultRule {
  None,  // nothing produced, nothing to say
  R1,    // new 2D-data window of data and display picture, named
  R2,    // the same, named after the source
  R3,    // new 2D-data window with the image as display picture, named
  R4,    // the same, named after the source
  R5,    // new image window of image and display picture, named
  R6,    // the same, named after the source
  R7,    // the display picture replaces the window's
  R8,    // an image result: new window or in place, by preference
  R9,    // a 2D-data result: new window or in place, by preference
  R10,   // the calculation produced nothing: error message
  Aborted,  // the calculation was aborted: the window stays as it was
};

enum class ResultTarget { Nothing, NewDataWindow, NewImageWindow, InPlace, ErrorMessage };

enum class ResultNaming {
  None,
  ResultName,            // the name the command gave, unchanged
  FromSource,            // the source's name (plus the name part), own extension
  NonameInSourceFolder,  // "Noname<N>" in the folder of the source's file
};

enum class ResultRange { ByKind, FromSource, Unchanged };

struct ResultAction {
  ResultRule rule = ResultRule::None;
  ResultTarget target = ResultTarget::Nothing;
  ResultNaming naming = ResultNaming::None;
  ResultRange range = ResultRange::Unchanged;
  // R8 and R9: the display picture is made from the result first (when it
  // cannot be made, nothing happens).
  bool makeDisplay = false;
};

// The first rule that applies. Only a successful calculation opens a new
// window; a single result goes in place when its preference says so,
// successful or not. An aborted calculation changes nothing.
ResultAction ChooseResultAction(const OutcomeSummary& outcome);

// The text of R10.
constexpr const char* kCalculationErrorText = "An Error Occurred during Calculation";

// The name a new result window is given and whether its extension is to be
// replaced by the window's default extension:
// - ResultName: the result name as it is;
// - FromSource: the source's name without extension plus the name part
//   (when given), extension replaced;
// - NonameInSourceFolder: the folder of the source's file ("Noname<N>" is
//   made there).
struct ResultName {
  NewString name;
  bool replaceExtension = false;
};
ResultName ResultWindowName(ResultNaming naming, const char* sourceFileName, const char* resultName,
                            const char* namePart);
