/*
 * Builds and runs the Fresnel transform parameter dialog in two shapes: a hologram form with
 * reference-wave and zero-order items, and a complex-amplitude form with an object-image file
 * field and Browse button. FresnelTransformTable declares the items, enabling rules, load check
 * and actions over a FresnelRecord. FresnelTransformDialog shows that table over the global record
 * FNL, so entries persist between calls, then converts the accepted entries into
 * FresnelParameters. The object image is loaded by the OK check and handed out only after
 * acceptance.
 */
#include "forms/FresnelDialog.h"

#include <cstdio>
#include <utility>

#include "rules/FileChecks.h"
#include "data/FileTypes.h"
#include "data/Paths.h"
#include "data/Services.h"
#include "forms/FormSeam.h"

using namespace dialogkit;

// Shared by both forms and every call: each opening starts from what the last accepted OK, or a
// remembered click, left here.
FresnelRecord FNL;

namespace {

constexpr const char* kCaption = "Error in Fresnel Transform Dialog";
constexpr const char* kObjectLabel = "Object Intensity";
constexpr int kItemWidth = 330;
constexpr int kExtraBreak = 20;
// π / 180, turning the entered angle into radians; for example, 90 degrees becomes about 1.5708.
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kMetresPerMicrometre = 1e-6;
constexpr double kMetresPerNanometre = 1e-9;

// "Zero Pad Width to  <width left-aligned in five> x ".
std::string PadLabel(const char* lead, int size) {
  char text[64];
  // With size 512 and the width lead this gives "Zero Pad Width to  512   x ": the number
  // left-aligned in five characters, then the chosen factor beside it.
  std::snprintf(text, sizeof text, "%s%-5.d x ", lead, size);
  return text;
}

// The number fields line up right of a label column of 29 characters.
constexpr int kLabelColumn = 29;
constexpr int kFieldWidth = 120;

// Puts the label in the 29-blank column so every such entry starts at one x, with a field 120
// pixels wide.
Item Field(int id, const char* label) {
  return TextItem(id, label).LabelColumn(kLabelColumn).Width(kFieldWidth);
}

}  // namespace

DialogTable FresnelTransformTable(FresnelRecord& r, int width, int height, bool complexAmplitude,
                                  ByteField& objectImage) {
  const bool hologram = !complexAmplitude;
  DialogTable t;
  t.title = "Fresnel Transform";
  t.errorCaption = kCaption;
  // Only the complex-amplitude form has the file field; it reads a path but keeps nothing itself,
  // so onOpen fills it and onAccept stores it.
  if (complexAmplitude) {
    t.items.push_back(TextItem(FresnelObjectFile, kObjectLabel)
                          .ReadsPath()
                          .LabelColumn(17)
                          .TotalWidth(kItemWidth - 30));
    t.items.push_back(BrowseItem(FresnelObjectBrowse));
  }
  // Choice index i stands for factor 2^i, matching the shift in FresnelTransformDialog: index 3
  // shows "8".
  const std::vector<std::string> factors = {"1", "2", "4", "8", "16", "32"};
  t.items.push_back(ChoiceItem(FresnelPadWidth, PadLabel("Zero Pad Width to  ", width), factors)
                        .Keeps(&r.padWidthIndex)
                        .TotalWidth(kItemWidth));
  t.items.push_back(ChoiceItem(FresnelPadHeight, PadLabel("Zero Pad Height to ", height), factors)
                        .Keeps(&r.padHeightIndex)
                        .TotalWidth(kItemWidth));
  // RememberOnClick writes each click to r.mode at once, so a chosen mode survives Cancel.
  t.items.push_back(RadioItem(FresnelMode, "Reconstruction Mode",
                              {"Convolution (no Approximation, three FFT)",
                               "Single FFT (Square Root Approximation)"})
                        .Keeps(&r.mode)
                        .RememberOnClick()
                        .Width(kItemWidth));
  t.items.push_back(Field(FresnelXShift, "x-Shift  ").Int(&r.xShift).Gap(kExtraBreak));
  t.items.push_back(Field(FresnelYShift, "y-Shift  ").Int(&r.yShift));
  if (hologram) {
    t.items.push_back(RadioItem(FresnelWave, "Reference Wave", {"Plane Wave", "Spherical Wave"})
                          .Keeps(&r.wave)
                          .RememberOnClick()
                          .Width(kItemWidth)
                          .Gap(kExtraBreak));
    t.items.push_back(Field(FresnelAngle, "Angle to z-Axis (°)").Real(&r.angle, Shown::G));
    t.items.push_back(Field(FresnelSourceX, "Source x,y,z (m)           ").Real(&r.sourceX, Shown::G));
    // The empty labels and SameRow put the y and z fields beside x, so the three coordinates share
    // the row of the "Source x,y,z" label.
    t.items.push_back(
        TextItem(FresnelSourceY, "").Real(&r.sourceY, Shown::G).Width(kFieldWidth).SameRow());
    t.items.push_back(
        TextItem(FresnelSourceZ, "").Real(&r.sourceZ, Shown::G).Width(kFieldWidth).SameRow());
  }
  t.items.push_back(
      Field(FresnelAmplitude, "Reference Amplitude          ").Real(&r.amplitude, Shown::G));
  t.items.push_back(
      Field(FresnelPixelWidth, "Detector Pixel Width (µm)    ").Real(&r.pixelWidth, Shown::G));
  t.items.push_back(
      Field(FresnelPixelHeight, "Detector Pixel Height (µm)   ").Real(&r.pixelHeight, Shown::G));
  t.items.push_back(
      Field(FresnelDistance, "Reconstruction Distance (m)  ").Real(&r.distance, Shown::G));
  t.items.push_back(
      Field(FresnelWavelength, "Wavelength (nm)              ").Real(&r.wavelength, Shown::G));
  // Only the hologram form offers zero-order suppression; the complex form leaves that parameter
  // as the caller set it.
  if (hologram)
    t.items.push_back(
        CheckItem(FresnelSuppressZeroOrder, " Suppress Zero Order by Mean Value Sutraction")
            .Keeps(&r.suppressZeroOrder));
  t.items.push_back(
      CheckItem(FresnelReconstructPhase, " Reconstruct Phase").Keeps(&r.reconstructPhase));
  t.items.push_back(CheckItem(FresnelReconstructImage, " Reconstruct Image")
                        .Keeps(&r.reconstructImage)
                        .SameRow());
  t.items.push_back(StaticItem("Warning: For large sized files your system might become"));
  t.items.push_back(StaticItem("unstable due to excessive memory demand!"));

  // The shifts belong to the convolution, the angle to the plane wave and
  // the source point to the spherical wave.
  auto convolution = [](const Form& f) {
    // Reads the radio box's shown selection, not the record, so the shifts follow a click before
    // anything is stored.
    return f.State(FresnelMode).selection == FresnelByConvolution;
  };
  for (int id : {FresnelXShift, FresnelYShift})
    t.rules.push_back({id, -1, convolution, {FresnelMode}});
  if (hologram) {
    auto plane = [](const Form& f) { return f.State(FresnelWave).selection == 0; };
    auto spherical = [](const Form& f) { return f.State(FresnelWave).selection == 1; };
    // Plane wave enables only the angle, spherical only the three source coordinates; a disabled
    // field is not read at OK, so its remembered value stands.
    t.rules.push_back({FresnelAngle, -1, plane, {FresnelWave}});
    for (int id : {FresnelSourceX, FresnelSourceY, FresnelSourceZ})
      t.rules.push_back({id, -1, spherical, {FresnelWave}});
  }

  if (complexAmplitude) {
    t.onOpen = [&r](Form& f) { f.Type(FresnelObjectFile, r.objectFile); };
    t.onButton[FresnelObjectBrowse] = [&r](Form& f) {
      // The selector opens in the folder of the remembered file, with that file proposed, rather
      // than the field's current text.
      const NewString folder = GetDirectory(r.objectFile.c_str());
      const NewString chosen =
          ThisFileSelector(f.Parent(), "Specify the Object Image File", folder.CStr(),
                           ImageFileFilter(), FileSelectorOpen, r.objectFile.c_str(), nullptr);
      // A cancelled selector, or a choice that is not an existing absolute file, leaves the field
      // unchanged.
      if (chosen.IsNull() || !IsExistingAbsoluteFile(chosen.Get())) return;
      f.Type(FresnelObjectFile, SlashPath(chosen.Get()));
    };
    // The open check refuses a name that is no absolute path (an empty one
    // too) in a box of its own before the dialog's message.
    t.checks.push_back(Custom([&objectImage](Form& f, const Values& v) {
      NewString name = NewString::Copy(v.Text(FresnelObjectFile).c_str());
      // Each OK attempt reloads into objectImage; an empty result refuses, so the dialog stays
      // open and nothing is stored.
      objectImage.Load(name);
      return !objectImage.IsEmpty() || f.Refuse("Object Intensity File is not Valid");
    }));
    t.onAccept = [&r](Form&, const Values& v) { r.objectFile = v.Text(FresnelObjectFile); };
  }
  return t;
}

int FresnelTransformDialog(wxWindow* parent, int width, int height, FresnelParameters* p,
                           int* mode, bool complexAmplitude, ByteField* objectImage) {
  FresnelRecord& r = FNL;
  // The table holds a reference to this field, which stays alive until ShowDialog returns; it is
  // moved out only after acceptance, so Cancel hands out nothing.
  ByteField loaded;
  if (!ShowDialog(parent, FresnelTransformTable(r, width, height, complexAmplitude, loaded)))
    return 0;
  if (objectImage) *objectImage = std::move(loaded);
  ProtocolPrintf("\n\"%s\"  Fresnel Transform\n", WindowTitle(parent).c_str());
  if (complexAmplitude) ProtocolPrintf("  %s:  \"%s\"", kObjectLabel, r.objectFile.c_str());
  Hand(mode, r.mode);
  // Without a parameter record, only mode is handed out, after the protocol lines.
  if (!p) return 1;
  // Outside convolution the shifts are not written, so p keeps the caller's values.
  if (r.mode == FresnelByConvolution) {
    p->XShift = r.xShift;
    p->YShift = r.yShift;
  }
  if (!complexAmplitude) {
    p->RefType = r.wave;
    p->SuppressZeroOrder = r.suppressZeroOrder != 0;
    if (r.wave == 0) {
      p->Angle = r.angle * kRadiansPerDegree;
    } else {
      p->SourceX = r.sourceX;
      p->SourceY = r.sourceY;
      p->SourceZ = r.sourceZ;
    }
  }
  p->Amplitude = r.amplitude;
  // Micrometres to metres: a 6.45 µm pixel becomes 6.45e-6 m. Likewise the wavelength goes from
  // nm, so 514 becomes 5.14e-7 m.
  p->DetectDX = r.pixelWidth * kMetresPerMicrometre;
  p->DetectDY = r.pixelHeight * kMetresPerMicrometre;
  p->DRec = r.distance;
  p->Lambda = r.wavelength * kMetresPerNanometre;
  p->ImgOut = r.reconstructImage != 0;
  p->PhaOut = r.reconstructPhase != 0;
  // The pad index doubles the size that many times: width 500 with index 3 (factor "8") gives
  // 4000.
  p->NewWidth = width << r.padWidthIndex;
  p->NewHeigth = height << r.padHeightIndex;
  return 1;
}
