#include "filepool/PoolMenus.h"

#include <initializer_list>

namespace {

using Ids = std::initializer_list<int>;

// The kind bit of phase modulo 2 pi.
constexpr FileTypeCode kMod2PiBit = 0x1000;

void Groups(MenuSwitch& bar, Ids ids, bool flag) {
  for (int id : ids) SetMenuGroupEnabled(bar, id, flag);
}
void Items(MenuSwitch& bar, Ids ids, bool flag) {
  for (int id : ids) bar.Enable(id, flag);
}

}  // namespace

// In the order below, a later line overriding an earlier one: with images
// and 2D data, the 2D line enables the whole Filtering group again. A group
// id acts on its whole group; the submenus 3700 and 10200 and the File-Pool
// menu 25000 are named as single ids (their items follow their groups).
void EnablePoolMenus(MenuSwitch& bar, FileTypeCode mask) {
  Items(bar, {1400, 1500, 25000, 25110, 25120, 25130, 25900}, true);
  Groups(bar, {2000, 3000, 14000, 7000, 5000, 6000, 8000, 9000, 24000, 10000}, false);
  Items(bar, {25610, 25630, 25640, 25650, 25660, 25670}, false);
  Items(bar, {25620, 25621, 25625, 25610, 25200, 25310, 25320, 25400, 25500, 25700, 25810},
        mask != 0);
  if (mask & FileCode::Image) {
    Items(bar, {25630, 6605, 2700, 2553}, true);
    Groups(bar, {2100, 14000, 8000}, true);
    Items(bar, {14500, 14600}, false);
  }
  if (mask & FileCode::Data2D) {
    Items(bar, {25640, 9800, 9900, 5600, 2700}, true);
    Groups(bar, {2200, 14000}, true);
    Items(bar, {14700}, false);
  }
  if (mask & kMod2PiBit) Items(bar, {25650, 9700, 9610, 9630, 9620, 9130}, true);
  if (mask & FileCode::Data1D) {
    Items(bar, {25660, 7210, 7220, 7230, 7400, 7500, 10200, 10212}, true);
    Groups(bar, {2300}, true);
    Items(bar, {2382, 2390}, false);
  }
  if (mask & FileCode::TomoInput) Items(bar, {25670, 5500, 5400, 5300}, true);
  if (mask & (FileCode::Image | FileCode::Data2D)) {
    Items(bar, {2551, 3700, 3702, 5200, 7100, 6700, 6420, 6430, 6410, 6440, 24520}, true);
    Groups(bar, {3300, 3400}, true);
  }
}
