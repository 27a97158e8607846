#include "phase/AllocationFailure.h"

#include <atomic>
#include <cstddef>
#include <new>

namespace {

std::atomic<long> armedAt{0};
std::atomic<long> counted{0};
std::atomic<bool> happened{false};

// True when this allocation is the one that must fail.
bool MustFail() {
  if (armedAt.load() == 0) return false;
  if (++counted != armedAt.load()) return false;
  happened = true;
  return true;
}

}  // namespace

namespace allocfail {

void FailAt(long n) {
  counted = 0;
  happened = false;
  armedAt = n;
}

bool Failed() { return happened.load(); }

}  // namespace allocfail

// The throwing forms (and the sanitiser's bookkeeping behind them) do the
// real work, so that new[] and delete[] stay paired.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (MustFail()) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (MustFail()) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}
