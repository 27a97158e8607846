#include "data/KernelThreads.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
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

TEST(KernelThreads, TheDefaultFollowsOmpNumThreadsWithinTheCores) {
  const struct {
    const char* value;
    int cores;
    int expected;
  } cases[] = {
      {nullptr, 8, 8},  {"4", 8, 4},    {"1", 8, 1},      {"16", 8, 8},    {"2,1", 8, 2},
      {" 3 ", 8, 3},    {"3 ,2", 8, 3}, {"0", 8, 8},      {"", 8, 8},      {"abc", 8, 8},
      {"-2", 8, 8},     {"4x", 8, 8},   {"2.5", 8, 8},    {"99999999999999999999", 8, 8},
      {nullptr, 0, 1},  {"6", 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kernel_threads::DefaultThreadCount(c.value, c.cores), c.expected)
        << (c.value ? c.value : "(unset)") << " with " << c.cores << " cores";
}

// Many jobs one after the other, as a kernel's passes come: the pool's
// threads, some still busy with or waking for the last job, take tasks of
// the new one only; each task runs once, and no two tasks that run at the
// same time share their thread's scratch.
TEST(KernelThreads, JobsInQuickSuccessionKeepTheirTasksAndScratchApart) {
  constexpr int kThreads = 6;
  std::atomic<int> inUse[kThreads] = {};
  for (int job = 0; job < 3000; ++job) {
    const int count = 1 + job % 37;
    const int threads = 2 + job % (kThreads - 1);
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    std::atomic<int> faults{0};
    ParallelFor(count, threads, [&](int index, int thread) {
      if (thread < 0 || thread >= threads || inUse[thread].exchange(1) != 0) {
        faults.fetch_add(1);
        return;
      }
      runs[static_cast<std::size_t>(index)].fetch_add(1);
      inUse[thread].store(0);
    });
    ASSERT_EQ(faults.load(), 0) << "job " << job;
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << "job " << job << ", task " << i;
  }
}

// A task held up (as by a core the system gives to other work) does not
// hold up the others: the remaining tasks are taken by the threads that are
// free. With one fixed share per thread, the held task would wait forever
// for the tasks queued behind it on its own thread.
TEST(KernelThreads, AHeldTaskLeavesTheRestToTheOtherThreads) {
  constexpr int kCount = 64;
  for (int held : {0, 1, kCount - 1}) {
    std::atomic<int> others{0};
    std::atomic<bool> gaveUp{false};
    ParallelFor(kCount, 4, [&](int index, int) {
      if (index != held) {
        others.fetch_add(1);
        return;
      }
      // A deadline only so that a fault fails the test instead of hanging it.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
      while (others.load() < kCount - 1) {
        if (std::chrono::steady_clock::now() > deadline) {
          gaveUp.store(true);
          return;
        }
        std::this_thread::yield();
      }
    });
    EXPECT_FALSE(gaveUp.load()) << "task " << held;
    EXPECT_EQ(others.load(), kCount - 1);
  }
}

// The affinity mask of every thread of a job of `threads` tasks, by the
// thread's number; each task waits until all threads have one, so that
// every thread of the job takes part.
std::vector<cpu_set_t> MasksOfAJob(int threads) {
  std::vector<cpu_set_t> masks(static_cast<std::size_t>(threads));
  std::atomic<int> arrived{0};
  std::atomic<int> faults{0};
  ParallelFor(threads, threads, [&](int, int thread) {
    if (sched_getaffinity(0, sizeof(cpu_set_t), &masks[static_cast<std::size_t>(thread)]) != 0)
      faults.fetch_add(1);
    arrived.fetch_add(1);
    // A deadline only so that a fault fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (arrived.load() < threads) {
      if (std::chrono::steady_clock::now() > deadline) {
        faults.fetch_add(1);
        return;
      }
      std::this_thread::yield();
    }
  });
  EXPECT_EQ(faults.load(), 0);
  return masks;
}

// A job on every core of the process's mask keeps each pool thread on a
// core of its own, apart from the caller, which keeps its mask; a job on
// fewer threads gives the pool threads the whole mask back.
TEST(KernelThreads, AJobOnEveryCoreKeepsThePoolThreadsOnCoresOfTheirOwn) {
  cpu_set_t process;
  ASSERT_EQ(sched_getaffinity(0, sizeof process, &process), 0);
  const int cores = CPU_COUNT(&process);
  if (cores < 2) GTEST_SKIP() << "one core: nothing to place";

  const std::vector<cpu_set_t> all = MasksOfAJob(cores);
  EXPECT_TRUE(CPU_EQUAL(&all[0], &process)) << "the caller's mask changed";
  std::vector<int> placed;
  for (int t = 1; t < cores; ++t) {
    const cpu_set_t& mask = all[static_cast<std::size_t>(t)];
    ASSERT_EQ(CPU_COUNT(&mask), 1) << "thread " << t;
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &mask)) {
        EXPECT_TRUE(CPU_ISSET(c, &process)) << "thread " << t << " on core " << c;
        placed.push_back(c);
      }
  }
  std::sort(placed.begin(), placed.end());
  EXPECT_EQ(std::adjacent_find(placed.begin(), placed.end()), placed.end())
      << "two pool threads on one core";

  // A caller kept to one core: no pool thread is put on it.
  int first = 0;
  while (!CPU_ISSET(first, &process)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const std::vector<cpu_set_t> beside = MasksOfAJob(cores);
  ASSERT_EQ(sched_setaffinity(0, sizeof process, &process), 0);
  for (int t = 1; t < cores; ++t)
    EXPECT_FALSE(CPU_ISSET(first, &beside[static_cast<std::size_t>(t)]))
        << "thread " << t << " on the caller's core";

  const std::vector<cpu_set_t> fewer = MasksOfAJob(cores - 1);
  for (int t = 1; t < cores - 1; ++t)
    EXPECT_TRUE(CPU_EQUAL(&fewer[static_cast<std::size_t>(t)], &process)) << "thread " << t;
}

// Kernels called from two threads at once: each gets all of its tasks run.
TEST(KernelThreads, TwoCallersAtOnceBothFinish) {
  std::atomic<int> faults{0};
  const auto caller = [&] {
    for (int job = 0; job < 300; ++job) {
      std::vector<std::atomic<int>> runs(50);
      ParallelFor(50, 4, [&](int index, int thread) {
        if (thread < 0 || thread >= 4) faults.fetch_add(1);
        runs[static_cast<std::size_t>(index)].fetch_add(1);
      });
      for (auto& r : runs)
        if (r.load() != 1) faults.fetch_add(1);
    }
  };
  std::thread other(caller);
  caller();
  other.join();
  EXPECT_EQ(faults.load(), 0);
}

TEST(KernelThreads, AReportThatStopsLeavesADoneFirstRunAndTheRestUntouched) {
  for (int stopAt : {1, 5, 40}) {
    constexpr int kCount = 200;
    std::vector<std::atomic<int>> runs(kCount);
    std::atomic<int> foreignReports{0};
    const std::thread::id caller = std::this_thread::get_id();
    const int ran = ParallelForReporting(
        kCount, 4, [&](int index, int) { runs[static_cast<std::size_t>(index)].fetch_add(1); },
        [&](int finished) {
          if (std::this_thread::get_id() != caller) foreignReports.fetch_add(1);
          return finished >= stopAt;
        });
    EXPECT_GE(ran, stopAt);
    EXPECT_LE(ran, kCount);
    for (int i = 0; i < kCount; ++i)
      EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), i < ran ? 1 : 0) << i;
    EXPECT_EQ(foreignReports.load(), 0);
  }
}

// The number of the process's cores, for the exit handler below.
int exitCores = 0;

// Run at exit after every static made since it was registered has been
// destroyed: waits until each pool thread of a job on every core has placed
// itself on a core of its own, reading the pool's list of cores.
void AwaitPlacedThreads() {
  // A deadline only so that a fault fails the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  for (;;) {
    int placed = 0;
    const std::string tasks = "/proc/self/task";
    if (DIR* dir = opendir(tasks.c_str())) {
      while (const dirent* entry = readdir(dir)) {
        const int tid = std::atoi(entry->d_name);
        cpu_set_t mask;
        if (tid > 0 && tid != getpid() && sched_getaffinity(tid, sizeof mask, &mask) == 0 &&
            CPU_COUNT(&mask) == 1)
          ++placed;
      }
      closedir(dir);
    }
    if (placed >= exitCores - 1) return;
    if (std::chrono::steady_clock::now() > deadline) _exit(3);
    std::this_thread::yield();
  }
}

// The pool's threads are never joined: a thread may wake for the last job,
// and place itself by the cores of the mask, while the process exits and
// its statics are destroyed. In a fresh process, a job on every core is run
// and the process exits at once, while the threads are starting; they are
// waited for after the statics made since the job began are gone. What they
// read must still be there (a sanitizer would end the process with its
// report and another exit code).
TEST(KernelThreadsDeathTest, ThreadsThatWakeWhileTheProcessExitsReadNothingDestroyed) {
  cpu_set_t process;
  ASSERT_EQ(sched_getaffinity(0, sizeof process, &process), 0);
  exitCores = CPU_COUNT(&process);
  if (exitCores < 2) GTEST_SKIP() << "one core: no pool threads";
  // A fresh process for each run: a forked copy of this one would inherit a
  // pool whose threads it does not have.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int run = 0; run < 3; ++run) {
    EXPECT_EXIT(
        {
          std::atexit(AwaitPlacedThreads);
          ParallelFor(exitCores, exitCores, [](int, int) {});
          std::exit(0);
        },
        testing::ExitedWithCode(0), "")
        << "run " << run;
  }
}

}  // namespace
