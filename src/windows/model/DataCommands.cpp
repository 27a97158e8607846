/*
 * Holds the table of data-window commands, each row giving an id, a family, a bit set of the
 * window kinds it serves and a condition, and decides from a window's state which of them are
 * enabled. KindBitOf turns the window's kind into one bit, and IsDataCommandAvailable first
 * requires that bit in the row's kinds, then tests the row's condition against the state's size,
 * mapping or save flag. DataCommandStates runs that test over every row to give an id-to-enabled
 * map. DataCheckStates builds the check marks for the pen shape, the scan mode and the armed
 * commands. The table is fixed, and FindDataCommand builds its id index once, on first use.
 */
#include "windows/model/DataCommands.h"

#include <unordered_map>

namespace {

using Family = DataCommandFamily;
using When = DataCommandCondition;

// Groups of kinds.
constexpr unsigned F = BitFrequency;
// The single-letter constants each alias exactly one kind bit and are only combined into the
// groups and table rows below.
constexpr unsigned M = BitPhaseMod2Pi;
constexpr unsigned P = BitPhase;
constexpr unsigned I = BitImage;
constexpr unsigned C = BitPicture;
constexpr unsigned S = BitStepFunction;
// Unwrapped phase, reconstructions and general 2D data.
constexpr unsigned kOtherData = BitPhase | BitReconstruction | BitData2D | BitOther2D;
// Phase modulo 2 pi together with the other data kinds; frequency, image, picture and
// step-function windows are left out.
constexpr unsigned kNonFrequency2D = M | kOtherData;
// Sets every bit from bit 0 up to and including BitError's own bit, so any kind whose bit lies at
// or below BitError matches a row using this group.
constexpr unsigned kEvery = (BitError << 1) - 1;
// KindBitOf reports an image whose hooks are open as BitImageWithHooks, so rows using this group
// are disabled for such an image while they stay enabled for the same image with its hooks closed.
constexpr unsigned kNotUnderHooks = kEvery & ~BitImageWithHooks;
// The windows that keep a mask.
constexpr unsigned kMasked = I | F | kNonFrequency2D;
// The masked kinds without frequency windows; it is used for mask rows that frequency windows do
// not get, while 24450 and 24460 serve only F.
constexpr unsigned kMaskedNotFrequency = I | kNonFrequency2D;
// Image and 2D data other than frequency data: the windows whose values the
// general operations work on.
constexpr unsigned kValues = I | kNonFrequency2D;
// Adds pictures and step functions to the value kinds; frequency windows are still excluded from
// these rows.
constexpr unsigned kGeometry = I | C | S | kNonFrequency2D;

// clang-format off
const std::vector<DataCommand> kCommands = {
    // File
    {1300, Family::Document, kEvery, When::Always},
    {1400, Family::Document, kEvery, When::Saveable},
    {1500, Family::Document, kEvery, When::Saveable},
    {1610, Family::Conversion, I | C | kNonFrequency2D, When::Always},
    {1620, Family::Conversion, kNotUnderHooks, When::Always},
    {1630, Family::Conversion, I | F | kNonFrequency2D, When::Always},
    {1701, Family::Conversion, kNonFrequency2D, When::Always},
    {1702, Family::Conversion, kNonFrequency2D, When::Always},
    {1703, Family::Conversion, kNonFrequency2D, When::Always},
    {1704, Family::Conversion, kNonFrequency2D, When::Always},
    // Edit
    {2010, Family::PictureWindow, kEvery, When::Always},
    {2700, Family::ClipPaletteGeometry, kNotUnderHooks & ~F, When::Always},
    {2110, Family::ImageIntensity, I, When::Always},
    {2121, Family::ImageIntensity, I, When::Always},
    {2122, Family::ImageIntensity, I, When::Always},
    {2123, Family::ImageIntensity, I, When::Always},
    {2160, Family::ImageIntensity, I, When::Always},
    {2130, Family::ImageIntensity, I, When::Always},
    {2140, Family::ImageIntensity, I, When::Always},
    {2170, Family::ImageIntensity, I, When::Always},
    {2180, Family::ImageIntensity, I, When::Always},
    {2211, Family::Arithmetic2D, kNonFrequency2D, When::Always},
    {2212, Family::Arithmetic2D, kNonFrequency2D, When::Always},
    {2213, Family::Arithmetic2D, kNonFrequency2D, When::Always},
    {2214, Family::Arithmetic2D, kNonFrequency2D, When::Always},
    {2221, Family::Arithmetic2D, kNonFrequency2D, When::Always},
    {2222, Family::Arithmetic2D, kNonFrequency2D, When::Always},
    {2223, Family::Arithmetic2D, kNonFrequency2D, When::Always},
    {2240, Family::Arithmetic2D, kNonFrequency2D, When::Always},
    {2231, Family::Arithmetic2D, kNonFrequency2D, When::Always},
    {2232, Family::Arithmetic2D, kNonFrequency2D, When::Always},
    {2251, Family::TwoWindowArming, kNonFrequency2D, When::Always},
    {2252, Family::TwoWindowArming, kNonFrequency2D, When::Always},
    {2253, Family::TwoWindowArming, kNonFrequency2D, When::Always},
    {2551, Family::TwoWindowArming, kValues, When::Always},
    {2552, Family::TwoWindowArming, kValues | C, When::Always},
    {2553, Family::RescaleAndPoints, I | C, When::Always},
    {2560, Family::RescaleAndPoints, kValues, When::Always},
    {2635, Family::RescaleAndPoints, kEvery, When::Always},
    {2640, Family::PictureWindow, kNotUnderHooks, When::Always},
    // View
    {3101, Family::ClipPaletteGeometry, kNotUnderHooks, When::Always},
    {3102, Family::ClipPaletteGeometry, kNotUnderHooks, When::Always},
    {3103, Family::ClipPaletteGeometry, kNotUnderHooks, When::Always},
    {3104, Family::ClipPaletteGeometry, kNotUnderHooks, When::Always},
    {3105, Family::ClipPaletteGeometry, kNotUnderHooks, When::Always},
    {3106, Family::ClipPaletteGeometry, kNotUnderHooks, When::Always},
    {3108, Family::ClipPaletteGeometry, kNotUnderHooks, When::Always},
    {3110, Family::ClipPaletteGeometry, kNotUnderHooks, When::Always},
    {3112, Family::ClipPaletteGeometry, kNotUnderHooks, When::Always},
    {3116, Family::ClipPaletteGeometry, kNotUnderHooks, When::Always},
    {3120, Family::ClipPaletteGeometry, kNotUnderHooks, When::Always},
    {3310, Family::ClipPaletteGeometry, kGeometry, When::Always},
    {3320, Family::ClipPaletteGeometry, kGeometry, When::Always},
    {3330, Family::ClipPaletteGeometry, kGeometry, When::Always},
    {3410, Family::ClipPaletteGeometry, kGeometry, When::Always},
    {3420, Family::ClipPaletteGeometry, kGeometry, When::Always},
    {3500, Family::FourierTransform, F | kNonFrequency2D, When::Always},
    {3510, Family::ClipPaletteGeometry, kNotUnderHooks, When::Always},
    // An image's mapping is always linear.
    {3520, Family::ClipPaletteGeometry, kValues, When::LinearMapping},
    {3530, Family::TwoWindowArming, kNotUnderHooks, When::Always},
    {3540, Family::ClipPaletteGeometry, F | C | S | kNonFrequency2D, When::Always},
    {3600, Family::PictureWindow, kEvery, When::Always},
    // Filtering
    {14110, Family::Filters, kValues, When::Always},
    {14120, Family::Filters, kValues, When::Always},
    {14130, Family::Filters, kValues, When::Always},
    {14140, Family::Filters, kValues, When::Always},
    {14150, Family::Filters, kValues, When::Always},
    {14200, Family::Filters, kValues, When::Always},
    {14300, Family::Filters, kValues, When::Always},
    {14400, Family::Filters, kValues, When::Always},
    {14500, Family::Filters, kNonFrequency2D, When::Always},
    {14550, Family::Filters, M, When::Always},
    {14560, Family::Filters, M, When::Always},
    {14600, Family::Filters, kNonFrequency2D, When::Always},
    {14700, Family::Filters, I, When::Always},
    // Abel-Inversion and Tomography
    {7100, Family::LineData, kValues, When::Always},
    {5100, Family::LineData, kValues, When::Always},
    {5600, Family::FresnelProjection, kOtherData, When::SquareData},
    // 2D-FFT
    {6700, Family::FourierTransform, kValues, When::NotPowerOfTwoSize},
    {6605, Family::FourierTransform, I, When::PowerOfTwoSize},
    {6100, Family::FourierTransform, kValues, When::PowerOfTwoSize},
    {6300, Family::FourierTransform, F, When::Always},
    {6210, Family::FourierTransform, F, When::Always},
    {6220, Family::FourierTransform, F, When::Always},
    {6420, Family::FourierTransform, kValues, When::Always},
    {6430, Family::FourierTransform, I, When::Always},
    {6410, Family::FourierTransform, kValues, When::Always},
    {6440, Family::FourierTransform, kValues, When::Always},
    {6820, Family::FourierTransform, F, When::Always},
    {6830, Family::FourierTransform, F, When::Always},
    {6810, Family::FourierTransform, F, When::Always},
    {6815, Family::FourierTransform, F, When::Always},
    {6940, Family::FresnelProjection, I, When::PowerOfTwoSize},
    {6930, Family::FresnelProjection, kNonFrequency2D, When::PowerOfTwoSize},
    // Phase-Shift
    {8900, Family::SpatialPhaseShifting, I, When::Always},
    {8910, Family::SpatialPhaseShifting, I, When::Always},
    // Phase
    {9110, Family::Unwrapping, M, When::Always},
    {9120, Family::Unwrapping, M, When::Always},
    {9130, Family::Unwrapping, M, When::Always},
    {9200, Family::Unwrapping, S, When::Always},
    {9310, Family::Unwrapping, S, When::Always},
    {9320, Family::Unwrapping, S, When::Always},
    {9410, Family::Unwrapping, M, When::Always},
    {9420, Family::Unwrapping, S, When::Always},
    {9530, Family::Unwrapping, S, When::Always},
    {9610, Family::Unwrapping, M, When::Always},
    {9620, Family::Unwrapping, M, When::Always},
    {9630, Family::Unwrapping, M, When::Always},
    {9700, Family::Unwrapping, M, When::PowerOfTwoSize},
    {9500, Family::Unwrapping, M, When::Always},
    {9510, Family::Unwrapping, P, When::Always},
    {9520, Family::Unwrapping, P, When::Always},
    {9800, Family::Arithmetic2D, P, When::Always},
    {9900, Family::Arithmetic2D, P, When::Always},
    // Mask
    {24105, Family::TwoWindowArming, kMasked, When::Always},
    {24110, Family::Mask, kMasked, When::Always},
    {24120, Family::Mask, kMasked, When::Always},
    {24130, Family::Mask, kMasked, When::Always},
    {24140, Family::Mask, kMasked, When::Always},
    {24210, Family::Mask, kMasked, When::Always},
    {24220, Family::Mask, kMasked, When::Always},
    {24230, Family::Mask, kMasked, When::Always},
    {24315, Family::Mask, kMasked, When::Always},
    {24310, Family::Mask, kMasked, When::Always},
    {24320, Family::Mask, kMasked, When::Always},
    {24330, Family::Mask, kMasked, When::Always},
    {24340, Family::Mask, kMasked, When::Always},
    {24350, Family::Mask, kMasked, When::Always},
    {24410, Family::Mask, kMaskedNotFrequency, When::Always},
    {24420, Family::Mask, kMaskedNotFrequency, When::Always},
    {24430, Family::Mask, kNonFrequency2D, When::Always},
    {24440, Family::Mask, kMaskedNotFrequency, When::Always},
    {24450, Family::Mask, F, When::Always},
    {24460, Family::Mask, F, When::Always},
    {24520, Family::Mask, kMaskedNotFrequency, When::Always},
    {24810, Family::Mask, kMasked, When::Always},
    {24820, Family::Mask, kMasked, When::Always},
    {24610, Family::Mask, kMasked, When::Always},
    {24620, Family::Mask, kMasked, When::Always},
    {24710, Family::Mask, kMasked, When::Always},
    {24720, Family::Mask, kMasked, When::Always},
    // Information
    {10110, Family::LineData, kValues | C | S, When::Always},
    {10120, Family::LineData, kValues | C | S, When::Always},
    {10600, Family::Conversion, I, When::Always},
    {10650, Family::Information, kValues, When::Always},
    {10400, Family::Information, kValues, When::Always},
    {10420, Family::Information, kValues, When::Always},
    {10410, Family::Information, kValues, When::Always},
    {10300, Family::Information, kMasked, When::Always},
    {10500, Family::Information, kValues, When::Always},
    {10700, Family::Information, kMasked, When::Always},
    {10800, Family::Information, M, When::Always},
    // Hooks
    {16100, Family::Hooks, I, When::Always},
    {16200, Family::Hooks, I, When::Always},
    {16300, Family::Hooks, P, When::Always},
    {16400, Family::Hooks, P, When::Always},
    // GnuPlot
    {17100, Family::NoCommand, kValues, When::Always},
    // Without menu items: the palette redraw the canvas sends, the re-title.
    {13000, Family::ClipPaletteGeometry, kEvery, When::Always},
    {13050, Family::Document, kEvery, When::Always},
};
// clang-format on

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

// Returns the table by reference; it is never modified, so references and row pointers taken from
// it stay valid for the whole run.
const std::vector<DataCommand>& DataCommands() { return kCommands; }

const DataCommand* FindDataCommand(int id) {
  // The index is a function-local static, so the lambda runs once, on the first lookup, and C++11
  // makes that initialisation safe when two threads call this at the same time.
  static const std::unordered_map<int, const DataCommand*> index = [] {
    std::unordered_map<int, const DataCommand*> map;
    // emplace does not overwrite, so if an id appeared twice the index would keep the earlier row.
    for (const DataCommand& command : kCommands) map.emplace(command.id, &command);
    return map;
  }();
  const auto it = index.find(id);
  // An id missing from the table gives null, so callers must check the result before using it.
  return it == index.end() ? nullptr : it->second;
}

// Maps a window's state to the single kind bit that the rows' kinds masks are tested against.
unsigned KindBitOf(const DataWindowState& state) {
  switch (state.kind) {
    case WindowKind::Frequency:
      return BitFrequency;
    case WindowKind::PhaseMod2Pi:
      return BitPhaseMod2Pi;
    case WindowKind::Phase:
      return BitPhase;
    case WindowKind::Reconstruction:
      return BitReconstruction;
    case WindowKind::Data2D:
      return BitData2D;
    case WindowKind::Other2D:
      return BitOther2D;
    case WindowKind::Image:
      // The same image kind yields one of two bits depending on whether its hooks are open, which
      // is what lets kNotUnderHooks switch commands off only while the hooks are open.
      return state.hooksOpen ? BitImageWithHooks : BitImage;
    case WindowKind::Picture:
      return BitPicture;
    case WindowKind::StepFunction:
      return BitStepFunction;
    // Error, and any value outside the listed kinds, falls through to BitError, which still
    // matches rows using kEvery.
    case WindowKind::Error:
      break;
  }
  return BitError;
}

// A row is enabled only when the window's kind bit is in its kinds and its condition holds for the
// window's state.
bool IsDataCommandAvailable(const DataCommand& command, const DataWindowState& state) {
  // The kind test runs first, so the size and mapping conditions are never checked for a kind the
  // row does not serve.
  if ((command.kinds & KindBitOf(state)) == 0) return false;
  // Both sides must be powers of two, for example 512 x 256 gives true while 512 x 300 gives
  // false; a zero or negative size counts as not a power of two because IsPowerOfTwo requires n >
  // 0.
  const bool powerOfTwo = IsPowerOfTwo(state.width) && IsPowerOfTwo(state.height);
  switch (command.condition) {
    case DataCommandCondition::Always:
      return true;
    case DataCommandCondition::PowerOfTwoSize:
      return powerOfTwo;
    case DataCommandCondition::NotPowerOfTwoSize:
      // A 512 x 300 window therefore gets row 6700 and not 6100, and a 512 x 256 window gets the
      // reverse; exactly one of the two rows is enabled.
      return !powerOfTwo;
    case DataCommandCondition::LinearMapping:
      return state.mapping == MappingLinear;
    case DataCommandCondition::SquareData:
      // Only the data's shape is compared, so a 256 x 256 window qualifies for 5600 while a 256 x
      // 128 window does not.
      return state.width == state.height;
    case DataCommandCondition::Saveable:
      return state.canSave;
  }
  // Reached only for a condition value outside the listed ones; such a row is reported as
  // disabled.
  return false;
}

// Every row gets an entry keyed by its id, in ascending id order; because operator[] assigns, a
// repeated id would end up holding the later row's result, unlike FindDataCommand, which keeps the
// earlier row.
std::map<int, bool> DataCommandStates(const DataWindowState& state) {
  std::map<int, bool> states;
  for (const DataCommand& command : kCommands)
    states[command.id] = IsDataCommandAvailable(command, state);
  return states;
}

std::map<int, bool> DataCheckStates(const DataWindowChecks& checks) {
  // Each pair is mutually exclusive by construction: 24210 and 24220 follow squarePen, and 9310
  // and 9320 follow subScan2D, so exactly one id of each pair is true.
  std::map<int, bool> states{{24210, checks.squarePen},
                             {24220, !checks.squarePen},
                             {9310, checks.subScan2D},
                             {9320, !checks.subScan2D}};
  // Armed ids are added as true after the pairs are filled, so an armed id that is also one of the
  // four pair ids would be forced to true; ids that are neither in a pair nor armed do not appear
  // in the map at all.
  for (int id : checks.armed) states[id] = true;
  return states;
}
