// The projections of a tomographic input as the angle editors see them: a
// list of angles and names that sorts by angle, equal angles by name.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "documents/Table1DModel.h"

class FakeProjections : public ProjectionAngleList {
 public:
  struct Entry {
    double angle;
    std::string name;
  };
  explicit FakeProjections(std::vector<Entry> entries) : entries(std::move(entries)) {}
  int Count() const override { return static_cast<int>(entries.size()); }
  double Angle(int i) const override { return entries[static_cast<std::size_t>(i)].angle; }
  void SetAngle(int i, double degrees) override {
    entries[static_cast<std::size_t>(i)].angle = degrees;
  }
  std::string Name(int i) const override { return entries[static_cast<std::size_t>(i)].name; }
  void SortByAngle() override {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.angle < b.angle || (a.angle == b.angle && a.name < b.name);
    });
  }
  std::vector<double> Angles() const {
    std::vector<double> a;
    for (const Entry& e : entries) a.push_back(e.angle);
    return a;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (const Entry& e : entries) n.push_back(e.name);
    return n;
  }

  std::vector<Entry> entries;
};
