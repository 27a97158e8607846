#include "data/KernelThreads.h"

#include <sched.h>

#ifdef _OPENMP
#include <omp.h>
#endif

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> threadSetting{0};

// Below this much work per thread, waking another thread costs more than it
// saves.
constexpr long long kElementsPerThread = 1 << 15;

// The cores of the process's affinity mask (a run pinned with taskset gets
// what it was given), else the hardware threads.
int CoreCount() {
  static const int count = [] {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
      return CPU_COUNT(&set);
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
  }();
  return count;
}

}  // namespace

int KernelThreadCount() {
  const int setting = threadSetting.load();
  return setting > 0 ? setting : CoreCount();
}

void SetKernelThreadCount(int count) { threadSetting.store(count > 0 ? count : 0); }

int WorkersFor(long long units, long long minimumPerWorker) {
  if (minimumPerWorker < 1) minimumPerWorker = 1;
  const long long byWork = units / minimumPerWorker;
  const long long n = byWork < KernelThreadCount() ? byWork : KernelThreadCount();
  return n < 1 ? 1 : static_cast<int>(n);
}

int ThreadsFor(long long elements, int tasks) {
  return std::max(1, std::min(tasks, WorkersFor(elements, kElementsPerThread)));
}

namespace kernel_threads {

void RunTasks(int count, int threads, void (*call)(void*, int, int), void* task) {
#ifdef _OPENMP
  // A kernel called from a task of another runs on that task's thread.
  if (!omp_in_parallel()) {
#pragma omp parallel num_threads(threads)
    {
      const int thread = omp_get_thread_num();
#pragma omp for schedule(dynamic, 1)
      for (int index = 0; index < count; ++index) call(task, index, thread);
    }
    return;
  }
#else
  (void)threads;
#endif
  for (int index = 0; index < count; ++index) call(task, index, 0);
}

}  // namespace kernel_threads
