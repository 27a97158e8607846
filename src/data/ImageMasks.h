// The breadth-first fills behind the polygon mask and the unwrapping from
// fringe orders: a queue of pixels and the neighbour order of the fills.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

// The four neighbours of a pixel in the order the fills visit them: right,
// down, left, up.
constexpr int kFillNeighbours[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

// A first-in first-out queue of pixels with a fixed room. The fills mark
// each pixel before they queue it, so width * height entries, plus the seed,
// which is queued unmarked, always suffice.
class PixelQueue {
 public:
  // False when the room cannot be allocated.
  bool Allocate(std::size_t room) {
    room_ = 0;
    head_ = tail_ = 0;
    items_.reset(new (std::nothrow) Item[room]);
    if (!items_) return false;
    room_ = room;
    return true;
  }
  void Clear() { head_ = tail_ = 0; }
  bool IsEmpty() const { return head_ == tail_; }
  // False (nothing queued) when the room is used up.
  bool Push(int x, int y) {
    if (tail_ == room_) return false;
    items_[tail_++] = {x, y};
    return true;
  }
  void Pop(int* x, int* y) {
    *x = items_[head_].x;
    *y = items_[head_].y;
    ++head_;
  }

 private:
  struct Item {
    int x;
    int y;
  };
  std::unique_ptr<Item[]> items_;
  std::size_t room_ = 0;
  std::size_t head_ = 0;
  std::size_t tail_ = 0;
};
