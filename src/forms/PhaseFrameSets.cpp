#include "forms/PhaseFrameSets.h"

namespace {

struct FrameSet {
  int command;
  std::vector<const char*> labels;
};

// Blanks inside the labels line the angles up in the dialog.
const FrameSet kFrameSets[] = {
    {8100, {" 45°", "135°", "225°"}},
    {8200, {"-120°", "   0°", " 120°"}},
    {8300, {"  0°", " 90°", "180°", "270°"}},
    {8400, {"-180°", " -90°", "   0°", "  90°", " 180°"}},
    {8500, {"-180°", "-120°", " -60°", "   0°", "  60°", " 120°", " 180°"}},
    {8600, {"Image1 (phi-3a/2)", "Image2 (phi-a/2) ", "Image3 (phi+a/2) ", "Image4 (phi+3a/2)"}},
    {8700, {"-150°", " -90°", " -30°", "  30°", "  90°", " 150°"}},
    {8810, {"  0°", " 90°", "180°", "270°", "Object Frame"}},
    {8820, {"Ref.   0°", "Ref.  90°", "Ref. 180°", "Ref. 270°", "Object Frame"}},
};

const std::vector<const char*>* LabelsOf(int command) {
  for (const FrameSet& set : kFrameSets)
    if (set.command == command) return &set.labels;
  return nullptr;
}

}  // namespace

std::vector<const char*> PhaseFrameLabels(int command, int method) {
  if (command == 8800) {
    const std::vector<const char*>* frames = method != 8800 ? LabelsOf(method) : nullptr;
    if (!frames || method < 8100 || method > 8700) return {};
    std::vector<const char*> labels = *frames;
    labels.push_back("Object Frame");
    return labels;
  }
  const std::vector<const char*>* labels = LabelsOf(command);
  return labels ? *labels : std::vector<const char*>();
}
