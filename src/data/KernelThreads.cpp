#include "data/KernelThreads.h"

#include <atomic>

namespace {
std::atomic<int> threadSetting{0};
}  // namespace

int KernelThreadCount() {
  const int setting = threadSetting.load();
  if (setting > 0) return setting;
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int>(hardware) : 1;
}

void SetKernelThreadCount(int count) { threadSetting.store(count > 0 ? count : 0); }

int WorkersFor(long long units, long long minimumPerWorker) {
  if (minimumPerWorker < 1) minimumPerWorker = 1;
  const long long byWork = units / minimumPerWorker;
  const long long n = byWork < KernelThreadCount() ? byWork : KernelThreadCount();
  return n < 1 ? 1 : static_cast<int>(n);
}
