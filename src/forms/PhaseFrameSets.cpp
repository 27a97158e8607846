/*
 * Looks up the frame labels of a phase-shifting command in one fixed table, one label per frame
 * and in frame order. The speckle phase-of-difference command has no entry of its own. Instead, it
 * borrows the labels of the temporal method it is given and appends an object frame.
 */
#include "forms/PhaseFrameSets.h"
#include "commands/CommandIds.h"

namespace {

struct FrameSet {
  int command;
  std::vector<const char*> labels;
};

// Blanks inside the labels line the angles up in the dialog.
const FrameSet kFrameSets[] = {
    {kCmdPhaseShiftThreeFrame90, {" 45°", "135°", "225°"}},
    {kCmdPhaseShiftThreeFrame120, {"-120°", "   0°", " 120°"}},
    {kCmdPhaseShiftFourFrame, {"  0°", " 90°", "180°", "270°"}},
    {kCmdPhaseShiftFourPlusOneFrame, {"-180°", " -90°", "   0°", "  90°", " 180°"}},
    {kCmdPhaseShiftSixPlusOneFrame,
     {"-180°", "-120°", " -60°", "   0°", "  60°", " 120°", " 180°"}},
    {kCmdPhaseShiftCarre,
     {"Image1 (phi-3a/2)", "Image2 (phi-a/2) ", "Image3 (phi+a/2) ", "Image4 (phi+3a/2)"}},
    {kCmdPhaseShiftSixFrameNonlinearity, {"-150°", " -90°", " -30°", "  30°", "  90°", " 150°"}},
    {kCmdPhaseShiftSpeckle4Frame, {"  0°", " 90°", "180°", "270°", "Object Frame"}},
    {kCmdPhaseShiftSpeckle4Plus1Frame,
     {"Ref.   0°", "Ref.  90°", "Ref. 180°", "Ref. 270°", "Object Frame"}},
};

// A linear search: the first entry with a matching command wins, and nullptr means there is none.
const std::vector<const char*>* LabelsOf(int command) {
  for (const FrameSet& set : kFrameSets)
    if (set.command == command) return &set.labels;
  return nullptr;
}

}  // namespace

std::vector<const char*> PhaseFrameLabels(int command, int method) {
  if (command == kCmdPhaseShiftSpecklePhaseOfDifference) {
    const std::vector<const char*>* frames =
        method != kCmdPhaseShiftSpecklePhaseOfDifference ? LabelsOf(method) : nullptr;
    // Example: method kCmdPhaseShiftFourFrame gives its four angles plus "Object Frame", five rows
    // in all.
    if (!frames || method < kCmdPhaseShiftThreeFrame90 ||
        method > kCmdPhaseShiftSixFrameNonlinearity)
      return {};
    std::vector<const char*> labels = *frames;
    labels.push_back("Object Frame");
    return labels;
  }
  const std::vector<const char*>* labels = LabelsOf(command);
  return labels ? *labels : std::vector<const char*>();
}
