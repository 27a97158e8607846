#include "data/KernelThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Restores the default thread count when a test ends.
struct ThreadCountGuard {
  ~ThreadCountGuard() { SetKernelThreadCount(0); }
};

TEST(KernelThreads, EveryTaskRunsOnceOnAThreadOfItsOwnScratch) {
  ThreadCountGuard guard;
  for (int threads : {1, 2, 3, 8}) {
    for (int count : {0, 1, 5, 64, 1000}) {
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
      std::atomic<int> badThread{0};
      ParallelFor(count, threads, [&](int index, int thread) {
        runs[static_cast<std::size_t>(index)].fetch_add(1);
        if (thread < 0 || thread >= threads) badThread.fetch_add(1);
      });
      for (int i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1);
      EXPECT_EQ(badThread.load(), 0) << threads << " threads, " << count << " tasks";
    }
  }
}

TEST(KernelThreads, OneThreadRunsTheTasksInOrderOnTheCaller) {
  std::vector<int> order;
  ParallelFor(6, 1, [&](int index, int thread) {
    EXPECT_EQ(thread, 0);
    order.push_back(index);
  });
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(KernelThreads, ATaskMayRunAKernelOfItsOwn) {
  std::atomic<int> inner{0};
  ParallelFor(4, 4, [&](int, int) {
    ParallelFor(10, 4, [&](int, int thread) {
      EXPECT_EQ(thread, 0);  // nested work stays on the task's thread
      inner.fetch_add(1);
    });
  });
  EXPECT_EQ(inner.load(), 40);
}

TEST(KernelThreads, ThreadCountAndTheWorkThatPaysForThreads) {
  ThreadCountGuard guard;
  EXPECT_GE(KernelThreadCount(), 1);
  SetKernelThreadCount(5);
  EXPECT_EQ(KernelThreadCount(), 5);
  // Small work, or a single task, stays on one thread.
  EXPECT_EQ(ThreadsFor(1000, 100), 1);
  EXPECT_EQ(ThreadsFor(1LL << 30, 1), 1);
  // Large work: as many threads as allowed, never more than the tasks.
  EXPECT_EQ(ThreadsFor(1LL << 30, 100), 5);
  EXPECT_EQ(ThreadsFor(1LL << 30, 3), 3);
  SetKernelThreadCount(-2);  // back to the default
  EXPECT_GE(KernelThreadCount(), 1);
  EXPECT_EQ(ThreadsFor(1LL << 30, 1 << 20), KernelThreadCount());
}

}  // namespace
