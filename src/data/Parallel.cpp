#include "data/Parallel.h"

#include <omp.h>

#include <algorithm>
#include <atomic>

namespace {

// 0: the default.
std::atomic<int> chosenThreads{0};

// Below this much work per thread, waking another thread costs more than it
// saves.
constexpr long long kElementsPerThread = 1 << 15;

int DefaultThreadCount() {
  // The cores of the process's affinity mask, or OMP_NUM_THREADS.
  static const int count = std::max(1, omp_get_max_threads());
  return count;
}

}  // namespace

int KernelThreadCount() {
  const int chosen = chosenThreads.load(std::memory_order_relaxed);
  return chosen > 0 ? chosen : DefaultThreadCount();
}

void SetKernelThreadCount(int count) {
  chosenThreads.store(count > 0 ? count : 0, std::memory_order_relaxed);
}

int ThreadsFor(long long elements, int tasks) {
  const long long byWork = elements / kElementsPerThread;
  const long long threads = std::min<long long>({KernelThreadCount(), tasks, byWork});
  return threads > 1 ? static_cast<int>(threads) : 1;
}

namespace parallel_detail {

void Run(int count, int threads, void (*call)(void*, int, int), void* task) {
  // A kernel called from a task of another runs on that task's thread.
  if (omp_in_parallel()) {
    for (int index = 0; index < count; ++index) call(task, index, 0);
    return;
  }
#pragma omp parallel num_threads(threads)
  {
    const int thread = omp_get_thread_num();
#pragma omp for schedule(dynamic, 1)
    for (int index = 0; index < count; ++index) call(task, index, thread);
  }
}

}  // namespace parallel_detail
