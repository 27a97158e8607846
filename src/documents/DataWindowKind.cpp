/*
 * Derives a window's kind from which of its three fields hold data and from the 2D data's kind,
 * using one table of rows. The same table supplies each kind's title prefix and default extension,
 * with separate error values for kinds that have no row. InitialDisplaySettings then picks the
 * starting display range and mapping by kind, reading the range from the data where the kind needs
 * it.
 */
#include "data/MathConstants.h"
#include "documents/DataWindowKind.h"

#include "data/DoubleField.h"
#include "data/FileTypes.h"
#include "data/Numbers.h"

namespace {
// matches decides. A data kind of 0 matches every kind not named before.
enum Presence { Absent, Present };
// Each row serves twice: WindowKindOf reads it as a pattern to match, and RowOf reads it as the
// kind's attributes.
struct KindRow {
  WindowKind kind;
  Presence data;
  std::uint32_t dataKind;
  Presence image;
  Presence display;
  const char* prefix;
  const char* extension;
};

// clang-format off
const KindRow kKinds[] = {
    {WindowKind::Frequency,      Present, Kind2DFrequency,          Absent,  Present, "Frequency:  ",          ".frq"},
    {WindowKind::PhaseMod2Pi,    Present, Kind2DPhaseMod2Pi,        Absent,  Present, "Phase Mod 2Pi:  ",      ".m2p"},
    {WindowKind::Phase,          Present, Kind2DPhase,              Absent,  Present, "Phase:  ",              ".pha"},
    {WindowKind::Reconstruction, Present, Kind2DTomoReconstruction, Absent,  Present, "Reconstruction:  ",     ".tor"},
    {WindowKind::Data2D,         Present, Kind2DGeneral,            Absent,  Present, "2D-Data:  ",            ".bin"},
    {WindowKind::Other2D,        Present, 0,                        Absent,  Present, "2D-Data:  ",            ".dat"},
    {WindowKind::Image,          Absent,  0,                        Present, Present, "Image:  ",              ".img"},
    {WindowKind::Picture,        Absent,  0,                        Absent,  Present, "256 Colour Picture:  ", ".bmp"},
    {WindowKind::StepFunction,   Present, 0,                        Present, Present, "Step Function:  ",      ".bmp"},
};
// clang-format on

constexpr const char* kErrorPrefix = "Error:  ";
// Returned for any kind without a row, which in the table means Error.
constexpr const char* kErrorExtension = ".XXX";

const KindRow* RowOf(WindowKind kind) {
  // The first row naming the kind wins. Error has no row, so it gives null.
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

// Present demands the field be present, Absent demands it be absent; there is no "either" value.
bool Matches(Presence wanted, bool present) { return (wanted == Present) == present; }

}  // namespace

WindowKind WindowKindOf(bool hasData, std::uint32_t dataKind, bool hasImage, bool hasDisplay) {
  // Rows are tried in table order, so Other2D must follow the five named data kinds. For example,
  // data of Kind2DPhase with a display and no image skips Frequency and PhaseMod2Pi on the data
  // kind and returns Phase. Data together with image data and a display is a step function
  // whatever the data kind.
  for (const KindRow& row : kKinds) {
    if (!Matches(row.data, hasData) || !Matches(row.image, hasImage) ||
        !Matches(row.display, hasDisplay))
      continue;
    if (row.dataKind != 0 && row.dataKind != dataKind) continue;
    return row.kind;
  }
  // No fields at all, or image data without a display, matches no row.
  return WindowKind::Error;
}

const char* KindTitlePrefix(WindowKind kind) {
  const KindRow* row = RowOf(kind);
  return row ? row->prefix : kErrorPrefix;
}

const char* KindDefaultExtension(WindowKind kind) {
  const KindRow* row = RowOf(kind);
  return row ? row->extension : kErrorExtension;
}

bool IsData2DKind(WindowKind kind) {
  return kind == WindowKind::Frequency || IsNonFrequencyData2DKind(kind);
}

bool IsNonFrequencyData2DKind(WindowKind kind) {
  switch (kind) {
    case WindowKind::PhaseMod2Pi:
    case WindowKind::Phase:
    case WindowKind::Reconstruction:
    case WindowKind::Data2D:
    case WindowKind::Other2D:
      return true;
    default:
      return false;
  }
}

DisplaySettings InitialDisplaySettings(WindowKind kind, const DoubleField& data) {
  // Starts from 0..0 with linear mapping; kinds that break without setting anything keep that.
  DisplaySettings settings;
  switch (kind) {
    case WindowKind::Frequency:
      // Mode 1 counts the Nyquist row and column in.
      data.GetSpectrumRange(&settings.low, &settings.high, 1);
      settings.mapping = MappingFourthRoot;
      break;
    case WindowKind::PhaseMod2Pi:
      settings.low = -kPi;
      settings.high = kPi;
      break;
    case WindowKind::Phase:
    case WindowKind::Reconstruction:
    case WindowKind::Data2D:
    case WindowKind::Other2D:
      settings.low = data.GetMinimum();
      settings.high = data.GetMaximum();
      // No valid value: both limits invalid alike.
      if (!IsValidValue(settings.low) || !IsValidValue(settings.high))
        settings.low = settings.high = InvalidValue;
      break;
    case WindowKind::Image:
    case WindowKind::Picture:
      // low stays 0, giving 0..255.
      settings.high = 255.0;
      break;
    case WindowKind::StepFunction:
    case WindowKind::Error:
      break;
  }
  return settings;
}
