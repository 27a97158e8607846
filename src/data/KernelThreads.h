// Worker threads of the heavy numerical kernels.
//
// A kernel splits its work into parts whose results do not depend on which
// thread computes them or in which order, so that every thread count gives
// the same bits. Worker 0 is always the calling thread: it alone talks to
// the shell (progress, protocol), the other workers only compute.
#pragma once

#include <thread>
#include <utility>
#include <vector>

// The number of workers a kernel may use: the setting, or the number of
// hardware threads when it is 0 (the default); at least 1.
int KernelThreadCount();
// 0 restores the automatic count; tests use 1 to compare with one thread.
void SetKernelThreadCount(int count);

// The workers for an amount of work: KernelThreadCount, but no more than
// one per minimumPerWorker units, and at least 1.
int WorkersFor(long long units, long long minimumPerWorker);

// Runs body(worker) for worker = 0 .. workers-1, worker 0 on the calling
// thread, and returns when all have finished. A worker whose thread cannot
// be started runs on the calling thread after worker 0.
template <class Body>
void RunWorkers(int workers, Body&& body) {
  std::vector<std::thread> threads;
  std::vector<int> inline_;
  if (workers > 1) threads.reserve(static_cast<std::size_t>(workers - 1));
  for (int w = 1; w < workers; ++w) {
    try {
      threads.emplace_back([&body, w] { body(w); });
    } catch (...) {
      inline_.push_back(w);
    }
  }
  body(0);
  for (int w : inline_) body(w);
  for (std::thread& t : threads) t.join();
}
