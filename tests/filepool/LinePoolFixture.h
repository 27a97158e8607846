// A pool that offers a picture for line dialogs: it records the entry
// opened, the lines shown on it and whether it is still open, and edits
// projection angles as a test says.
#pragma once

#include <memory>
#include <vector>

#include "forms/SelectLinesDialog.h"
#include "filepool/PoolFixtures.h"

namespace pooltest {

class LinePool : public FakePool {
 public:
  using FakePool::FakePool;

  struct Record {
    std::vector<int> opened;
    std::vector<LineSelection> shown;
    int open = 0;
  };
  class Picture : public LinePicture {
   public:
    explicit Picture(Record& record) : record_(record) { ++record_.open; }
    ~Picture() override { --record_.open; }
    void ShowLines(const LineSelection& lines) override { record_.shown.push_back(lines); }

   private:
    Record& record_;
  };

  int FirstMarkedEntry() const override { return marked; }
  std::unique_ptr<LinePicture> OpenLinePicture(int index) override {
    record.opened.push_back(index);
    if (!pictureOpens) return nullptr;
    return std::make_unique<Picture>(record);
  }
  bool EditProjectionAngles(tEntry<tomoProjection>& list, int count) override {
    shownAngles.clear();
    for (int i = 0; i < count; ++i) shownAngles.push_back(list[i].angle);
    if (!acceptAngles) return false;
    for (std::size_t i = 0; i < newAngles.size(); ++i)
      list[static_cast<int>(i)].angle = newAngles[i];
    return true;
  }

  int marked = -1;
  bool pictureOpens = true;
  Record record;
  bool acceptAngles = true;
  std::vector<double> newAngles;
  std::vector<double> shownAngles;
};

}  // namespace pooltest
