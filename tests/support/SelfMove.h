// Moving an object onto itself, as a test of the move assignment's guard
// (through a second name, since compilers rightly warn about the direct form).
#pragma once

#include <utility>

template <class T>
void MoveOntoItself(T& object) {
  T& same = object;
  object = std::move(same);
}
