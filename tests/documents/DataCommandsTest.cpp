// The commands of the data window: the ids each kind of window enables (the
// menu enabling by kind) and the check marks it shows.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>

#include "documents/DataCommands.h"

namespace {

using Ids = std::set<int>;

Ids Enabled(const DataWindowState& state) {
  Ids ids;
  for (const auto& [id, on] : DataCommandStates(state))
    if (on) ids.insert(id);
  return ids;
}

Ids Join(std::initializer_list<Ids> parts) {
  Ids all;
  for (const Ids& part : parts) all.insert(part.begin(), part.end());
  return all;
}

Ids Without(Ids ids, std::initializer_list<int> drop) {
  for (int id : drop) ids.erase(id);
  return ids;
}

// The items of the mask menu's group.
const Ids kMaskGroup = {24105, 24110, 24120, 24130, 24140, 24210, 24220, 24230, 24315,
                        24310, 24320, 24330, 24340, 24350, 24410, 24420, 24430, 24440,
                        24450, 24460, 24520, 24610, 24620, 24710, 24720, 24810, 24820};
const Ids kLowPass = {14110, 14120, 14130, 14140, 14150};
const Ids kZoom = {3101, 3102, 3103, 3104, 3105, 3106, 3108, 3110, 3112, 3116, 3120};
const Ids kRotateMirror = {3310, 3320, 3330, 3410, 3420};
const Ids kImageMenu = {2110, 2121, 2122, 2123, 2160, 2130, 2140, 2170, 2180};
const Ids k2DMenu = {2211, 2212, 2213, 2214, 2221, 2222, 2223, 2240, 2231, 2232, 2251, 2252, 2253};
const Ids kChangeType = {1701, 1702, 1703, 1704};
// What every data window offers: close, save, copy, draw by coordinates,
// refresh and the two internal ids.
const Ids kEvery = {1300, 1400, 1500, 2010, 2635, 3600, 13000, 13050};
// ... and every window without a Hooks window: convert to picture, copy
// selection, zoom, change and copy palette.
const Ids kNotUnderHooks = Join({{1620, 2640, 3510, 3530}, kZoom});
const Ids kImageInformation = {10110, 10120, 10300, 10400, 10410, 10420, 10500, 10600, 10650, 10700};

DataWindowState State(WindowKind kind, int width = 256, int height = 256, int mapping = 0) {
  DataWindowState state;
  state.kind = kind;
  state.width = width;
  state.height = height;
  state.mapping = mapping;
  return state;
}

TEST(DataWindowMenus, EachKindEnablesTheCommandsOfItsKind) {
  // The menus of the groups that every activation starts from cleared
  // (filtering, Abel, tomography, 2D-FFT, phase, mask, information, Hooks),
  // for square power-of-two pictures with a linear mapping, and the Edit,
  // View and File commands each kind adds.
  const Ids image = Join({kEvery, kNotUnderHooks, kLowPass, kImageMenu, kRotateMirror,
                          {14200, 14300, 14400, 14700},                            // Filtering
                          {7100, 5100},                                             // Abel, Tomography
                          {6100, 6410, 6420, 6430, 6440, 6605, 6940},               // 2D-FFT
                          Without(kMaskGroup, {24430, 24450, 24460}), kImageInformation,
                          {16100, 16200},                                           // Hooks
                          {1610, 1630, 2700, 2551, 2552, 2553, 2560, 3520, 8900, 8910, 17100}});
  const Ids frequency = Join({kEvery, kNotUnderHooks,
                              {6210, 6220, 6300, 6810, 6815, 6820, 6830},
                              Without(kMaskGroup, {24410, 24420, 24430, 24440, 24520}),
                              {10300, 10700}, {1630, 3500, 3540}});
  const Ids commonData = Join({kEvery, kNotUnderHooks, kLowPass, kRotateMirror, k2DMenu,
                               kChangeType, {14200, 14300, 14400, 14500, 14600}, {7100, 5100},
                               {6100, 6410, 6420, 6440, 6930},
                               Without(kMaskGroup, {24450, 24460}),
                               Without(kImageInformation, {10600}),
                               {1610, 1630, 2700, 2551, 2552, 2560, 3500, 3520, 3540, 17100}});
  const Ids mod2Pi = Join({commonData, {14550, 14560},
                           {9110, 9120, 9130, 9410, 9500, 9610, 9620, 9630, 9700}, {10800}});
  const Ids otherData = Join({commonData, {5600}});  // square data
  const Ids phase = Join({otherData, {9510, 9520, 9800, 9900}, {16300, 16400}});
  const Ids stepFunction = Join({kEvery, kNotUnderHooks, kRotateMirror,
                                 {9200, 9310, 9320, 9420, 9530}, {10110, 10120}, {2700, 3540}});
  const Ids picture = Join({kEvery, kNotUnderHooks, kRotateMirror, {10110, 10120},
                            {1610, 2700, 2552, 2553, 3540}});
  const struct {
    WindowKind kind;
    const Ids& expected;
  } cases[] = {
      {WindowKind::Image, image},         {WindowKind::Frequency, frequency},
      {WindowKind::PhaseMod2Pi, mod2Pi},  {WindowKind::Phase, phase},
      {WindowKind::Reconstruction, otherData}, {WindowKind::Data2D, otherData},
      {WindowKind::Other2D, otherData},   {WindowKind::StepFunction, stepFunction},
      {WindowKind::Picture, picture},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const Ids enabled = Enabled(State(c.kind));
    for (int id : c.expected) EXPECT_TRUE(enabled.count(id)) << id << " should be enabled";
    for (int id : enabled) EXPECT_TRUE(c.expected.count(id)) << id << " should be greyed";
  }
}

TEST(DataWindowMenus, SizeMappingAndSavingChangeWhatIsOffered) {
  // A 300 x 200 phase window: zero padding instead of the forward FFT, no
  // Fresnel transformation, no projection data (not square).
  const Ids phase = Enabled(State(WindowKind::Phase, 300, 200));
  EXPECT_TRUE(phase.count(6700));
  for (int id : {6100, 6930, 5600}) EXPECT_FALSE(phase.count(id)) << id;
  // 256 x 256: forward FFT, Fresnel transformation and projection data.
  const Ids square = Enabled(State(WindowKind::Phase, 256, 256));
  for (int id : {6100, 6930, 5600}) EXPECT_TRUE(square.count(id)) << id;
  EXPECT_FALSE(square.count(6700));
  // 512 x 256 is a power of two but not square.
  const Ids wide = Enabled(State(WindowKind::Phase, 512, 256));
  EXPECT_TRUE(wide.count(6100));
  EXPECT_FALSE(wide.count(5600));
  // A wrapped phase of another size loses the DCT unwrapping.
  EXPECT_FALSE(Enabled(State(WindowKind::PhaseMod2Pi, 100, 64)).count(9700));
  // An image of another size: zero padding in place of the FFT, Gerchberg
  // and the hologram transformation.
  const Ids image = Enabled(State(WindowKind::Image, 100, 64));
  EXPECT_TRUE(image.count(6700));
  for (int id : {6100, 6605, 6940}) EXPECT_FALSE(image.count(id)) << id;
  // A logarithmic mapping takes Extend Palette away from 2D data.
  EXPECT_FALSE(Enabled(State(WindowKind::Phase, 256, 256, MappingLogarithm)).count(3520));
  EXPECT_TRUE(Enabled(State(WindowKind::Phase, 256, 256, MappingLinear)).count(3520));
  // A window that cannot be saved offers neither Save nor Save As.
  DataWindowState gif = State(WindowKind::Picture);
  gif.canSave = false;
  const Ids fromGif = Enabled(gif);
  EXPECT_FALSE(fromGif.count(1400));
  EXPECT_FALSE(fromGif.count(1500));
  EXPECT_TRUE(fromGif.count(1300));
}

TEST(DataWindowMenus, AnImageUnderAHooksWindowOffersNothingThatChangesIt) {
  DataWindowState state = State(WindowKind::Image);
  state.hooksOpen = true;
  EXPECT_EQ(Enabled(state), kEvery) << "no clip, copy selection, zoom, palette or Hooks command";
}

TEST(DataWindowMenus, FrequencyDataCannotChangeTheirType) {
  const Ids enabled = Enabled(State(WindowKind::Frequency));
  for (int id : {1701, 1702, 1703, 1704}) EXPECT_FALSE(enabled.count(id)) << id;
}

TEST(DataWindowMenus, CheckMarksShowTheWindowsSettingsAndWhatIsArmedInIt) {
  DataWindowChecks checks;
  checks.squarePen = false;
  checks.subScan2D = true;
  checks.armed = {2551, 3530};
  const std::map<int, bool> states = DataCheckStates(checks);
  const std::map<int, bool> expected = {{24210, false}, {24220, true}, {9310, true},
                                        {9320, false}, {2551, true}, {3530, true}};
  EXPECT_EQ(states, expected);
}

TEST(DataWindowMenus, TheDataWindowRunsExactlyItsOwnCommands) {
  // Every command of the data window's families, and nothing else.
  const Ids expected =
      Join({kEvery, kNotUnderHooks, kLowPass, kZoom, kRotateMirror, kImageMenu, k2DMenu,
            kChangeType, kMaskGroup, kImageInformation,
            {1610, 1630, 2700, 2251, 2252, 2253, 2551, 2552, 2553, 2560, 3500, 3520, 3540,
             14200, 14300, 14400, 14500, 14550, 14560, 14600, 14700, 7100, 5100, 5600, 6100,
             6210, 6220, 6300, 6410, 6420, 6430, 6440, 6605, 6700, 6810, 6815, 6820, 6830, 6930,
             6940, 8900, 8910, 9110, 9120, 9130, 9200, 9310, 9320, 9410, 9420, 9500, 9510, 9520,
             9530, 9610, 9620, 9630, 9700, 9800, 9900, 10800, 16100, 16200, 16300, 16400,
             17100}});
  Ids runs;
  for (const CommandEntry& entry : CommandEntries())
    if (FindDataCommand(entry.id)) runs.insert(entry.id);
  EXPECT_EQ(runs, expected);
  EXPECT_EQ(FindDataCommand(2310), nullptr) << "a 1D command";
  EXPECT_EQ(FindDataCommand(1200), nullptr) << "a main-frame command";
  EXPECT_EQ(FindDataCommand(2150), nullptr) << "a file-pool command";
}

}  // namespace
