// Worker threads of the heavy numerical kernels (transforms, area filters,
// phase shifting, unwrapping, reconstruction).
//
// A kernel splits its work into parts whose results do not depend on which
// thread computes them or in which order, so that every thread count gives
// the same bits. Only the calling thread talks to the shell (progress,
// abort checks, protocol), between the parts; the other threads only
// compute.
#pragma once

#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// The number of workers a kernel may use: the setting, or when it is 0 (the
// default) every core the process may run on, but no more than the
// environment's OMP_NUM_THREADS when that is set; at least 1.
int KernelThreadCount();
// 0 restores the automatic count; tests use 1 to compare with one thread.
void SetKernelThreadCount(int count);

// The workers for an amount of work: KernelThreadCount, but no more than
// one per minimumPerWorker units, and at least 1.
int WorkersFor(long long units, long long minimumPerWorker);

// Runs body(worker) for worker = 0 .. workers-1, worker 0 on the calling
// thread, and returns when all have finished; the workers run at the same
// time (a pipeline may wait for one another). A worker whose thread cannot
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

// The threads worth using for `elements` units of work split into `tasks`
// independent tasks: 1 while a second thread would not pay for itself,
// never more than the tasks or KernelThreadCount().
int ThreadsFor(long long elements, int tasks);

namespace kernel_threads {
// The default count for the cores of the affinity mask and the value of
// OMP_NUM_THREADS (null when unset): the first number of its list, if it is
// one of at least 1, but no more than the cores; else the cores.
int DefaultThreadCount(const char* ompNumThreads, int cores);

void RunTasks(int count, int threads, void (*call)(void*, int, int), void* task);
int RunReporting(int count, int threads, void (*call)(void*, int, int), void* task,
                 bool (*report)(void*, int), void* reporter);
}  // namespace kernel_threads

// Runs task(index, thread) for every index in 0 .. count-1 on up to
// `threads` threads of a pool that lives from one call to the next, and
// returns when all have finished. The calling thread takes tasks too; the
// others claim them one at a time as they come free, so a thread that the
// system gives to other work holds up no more than the task it has begun.
// `thread` (0 .. threads-1, 0 the calling thread) names the scratch space
// of the thread that runs the task, so that a caller can allocate one per
// thread beforehand. The tasks are independent and may run in any order;
// with one thread they run in order on the calling thread, as they do when
// called from a task of another kernel or while another thread's kernel has
// the pool. Tasks must not throw.
template <class Task>
void ParallelFor(int count, int threads, Task&& task) {
  if (threads <= 1 || count <= 1) {
    for (int index = 0; index < count; ++index) task(index, 0);
    return;
  }
  using Callable = std::remove_reference_t<Task>;
  kernel_threads::RunTasks(
      count, threads,
      [](void* callable, int index, int thread) {
        (*static_cast<Callable*>(callable))(index, thread);
      },
      const_cast<void*>(static_cast<const void*>(&task)));
}

// Runs task(index, thread) like ParallelFor, but the indices are claimed in
// increasing order, and between its own tasks the calling thread calls
// report(finished) with the number of tasks finished so far (and only the
// calling thread: the one that may talk to the shell). When report answers
// true no further index is claimed; the tasks claimed already finish. The
// answer is the number of tasks run, so that indices 0 .. answer-1 are done
// and the others untouched. With one thread the tasks run in order on the
// calling thread with a report after each.
template <class Task, class Report>
int ParallelForReporting(int count, int threads, Task&& task, Report&& report) {
  if (threads <= 1 || count <= 1) {
    for (int index = 0; index < count; ++index) {
      task(index, 0);
      if (report(index + 1)) return index + 1;
    }
    return count;
  }
  using Callable = std::remove_reference_t<Task>;
  using Reporter = std::remove_reference_t<Report>;
  return kernel_threads::RunReporting(
      count, threads,
      [](void* callable, int index, int thread) {
        (*static_cast<Callable*>(callable))(index, thread);
      },
      const_cast<void*>(static_cast<const void*>(&task)),
      [](void* reporter, int finished) { return (*static_cast<Reporter*>(reporter))(finished); },
      const_cast<void*>(static_cast<const void*>(&report)));
}
