// The threads of the heavy kernels (transforms, area filters, phase
// shifting, unwrapping).
//
// A kernel splits its work into independent tasks (a group of rows or
// columns, a band of an image) and runs them with ParallelFor. Every task
// computes its own part of the result from data that no other task writes,
// in the same order of operations whichever thread runs it, so the result is
// the same bit for bit for every number of threads. Progress reports, abort
// checks and every other call of the shell's services stay on the calling
// thread, between the blocks of tasks.
#pragma once

#include <type_traits>

// The number of threads the kernels may use, at least 1: by default every
// core the process may run on (or OMP_NUM_THREADS when set).
int KernelThreadCount();
// Sets that number; a count below 1 restores the default.
void SetKernelThreadCount(int count);

// The threads worth using for `elements` units of work split into `tasks`
// tasks: 1 while a second thread would not pay for itself, never more than
// the tasks or KernelThreadCount().
int ThreadsFor(long long elements, int tasks);

namespace parallel_detail {
void Run(int count, int threads, void (*call)(void*, int, int), void* task);
}  // namespace parallel_detail

// Runs task(index, thread) for every index in 0 .. count-1 on up to
// `threads` threads and returns when all have finished. `thread` (0 ..
// threads-1) names the scratch space of the thread that runs the task, so
// that a caller can allocate one per thread beforehand. With one thread the
// tasks run in order on the calling thread. Tasks must not throw.
template <class Task>
void ParallelFor(int count, int threads, Task&& task) {
  if (threads <= 1 || count <= 1) {
    for (int index = 0; index < count; ++index) task(index, 0);
    return;
  }
  using Callable = std::remove_reference_t<Task>;
  parallel_detail::Run(
      count, threads,
      [](void* callable, int index, int thread) { (*static_cast<Callable*>(callable))(index, thread); },
      const_cast<void*>(static_cast<const void*>(&task)));
}
