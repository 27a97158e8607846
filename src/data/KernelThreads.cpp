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
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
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

int RunReporting(int count, int threads, void (*call)(void*, int, int), void* task,
                 bool (*report)(void*, int), void* reporter) {
  std::atomic<int> next{0};
  std::atomic<int> finished{0};
  std::atomic<bool> stop{false};
  // One claiming loop per thread; thread 0 is the calling thread.
  const auto work = [&](int thread) {
    while (!stop.load(std::memory_order_relaxed)) {
      const int index = next.fetch_add(1);
      if (index >= count) break;
      call(task, index, thread);
      const int done = finished.fetch_add(1) + 1;
      if (thread == 0 && report(reporter, done)) stop.store(true);
    }
  };
#ifdef _OPENMP
  if (!omp_in_parallel()) {
#pragma omp parallel num_threads(threads)
    work(omp_get_thread_num());
    return std::min(next.load(), count);
  }
#else
  (void)threads;
#endif
  work(0);
  return std::min(next.load(), count);
}

}  // namespace kernel_threads
