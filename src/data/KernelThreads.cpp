#include "data/KernelThreads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

std::atomic<int> threadSetting{0};

// Below this much work per thread, waking another thread costs more than it
// saves.
constexpr long long kElementsPerThread = 1 << 15;

// The cores of the process's affinity mask when first asked (a run pinned
// with taskset gets what it was given); empty when the system does not say.
const std::vector<int>& MaskCores() {
  static const std::vector<int> cores = [] {
    std::vector<int> list;
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
      for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) list.push_back(c);
    return list;
  }();
  return cores;
}

// The cores of the mask, else the hardware threads; no more than
// OMP_NUM_THREADS when that is set.
int CoreCount() {
  static const int count = [] {
    int cores = static_cast<int>(MaskCores().size());
    if (cores < 1) cores = static_cast<int>(std::thread::hardware_concurrency());
    return kernel_threads::DefaultThreadCount(std::getenv("OMP_NUM_THREADS"), cores);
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

int DefaultThreadCount(const char* ompNumThreads, int cores) {
  cores = std::max(cores, 1);
  if (!ompNumThreads) return cores;
  // The first entry of the list ("4" or "4,2"): digits between optional
  // blanks. Anything else, or 0, is no limit, as for the OpenMP runtimes.
  const char* p = ompNumThreads;
  while (*p == ' ' || *p == '\t') ++p;
  long long value = 0;
  const char* digits = p;
  while (*p >= '0' && *p <= '9' && value <= INT_MAX) value = value * 10 + (*p++ - '0');
  if (p == digits) return cores;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != '\0' && *p != ',') return cores;
  if (value < 1) return cores;
  return static_cast<int>(std::min<long long>(value, cores));
}

namespace {

// A job of the pool: its tasks and, for the calling thread only, the
// reporter.
struct Job {
  void (*call)(void*, int, int);
  void* task;
  int count;
};

// The pool's threads, kept from one call to the next and asleep between
// jobs. One calling thread at a time hands them a job; the tasks are claimed
// one by one as threads come free, so that a thread that the system has
// given to other work leaves its share to the others, and the calling
// thread waits only for the tasks begun, never for a thread that has not
// yet woken (such a thread finds the job gone and sleeps again).
//
// Two words carry a job to the threads, each with the job's generation in
// its upper half, so that a thread that woke for an earlier job can take
// nothing of a later one: the number of threads the job asks for, and the
// ticket (the tasks not yet claimed). A task claimed keeps its job, and the
// job's description, alive until it is finished.
class Pool {
 public:
  // Never destroyed: its threads end with the process, so that no kernel
  // running at exit meets a pool torn down under it.
  static Pool& Instance() {
    static Pool* const pool = new Pool;
    return *pool;
  }

  // Runs the job on up to `threads` threads (the caller is thread 0) and
  // sets `ran` to the number of tasks run: tasks 0 .. ran - 1, fewer than
  // all when the caller's report stops it early. False, with nothing run,
  // when another caller has the pool.
  bool Run(const Job& job, int threads, bool (*report)(void*, int), void* reporter, int* ran) {
    std::unique_lock<std::mutex> owner(busy_, std::try_to_lock);
    if (!owner.owns_lock()) return false;
    const int helpers = Hire(std::min(threads, kMaxThreads) - 1);
    if (++generation_ == 0) ++generation_;  // 0 is no job
    const std::uint64_t g = generation_;
    finished_.store(0);
    target_.store(INT_MAX);
    job_.store(&job);
    threads_.store(g << 32 | static_cast<std::uint64_t>(helpers + 1));
    callerCpu_.store(sched_getcpu());
    ticket_.store(g << 32 | static_cast<std::uint64_t>(job.count));
    published_.store(static_cast<std::uint32_t>(g));
    if (sleepers_.load() > 0) {
      { const std::lock_guard<std::mutex> lock(sleep_); }
      wake_.notify_all();
    }

    // The caller's own tasks, with a report after each.
    InPoolTask inside;
    int index;
    bool stopped = false;
    while (!stopped && Claim(g, &index)) {
      job.call(job.task, index, 0);
      const int done = finished_.fetch_add(1) + 1;
      if (report && report(reporter, done)) stopped = true;
    }
    // No further claims; then wait for the tasks begun by the others.
    const int claimed = Close(g, job.count);
    target_.store(claimed);
    if (!SpinUntil([&] { return finished_.load() >= claimed; })) {
      std::unique_lock<std::mutex> lock(done_);
      finishedCv_.wait(lock, [&] { return finished_.load() >= claimed; });
    }
    *ran = claimed;
    return true;
  }

  // True on the pool's threads and on a caller while it runs its job:
  // a kernel called from a task runs on the task's thread.
  static bool& Inside() {
    thread_local bool inside = false;
    return inside;
  }

 private:
  static constexpr int kMaxThreads = 1 << 12;
  static constexpr std::uint64_t kHalf = 0xffffffffu;
  // How long a thread that has finished spins before it sleeps, and a
  // caller before it waits: the next job of a kernel usually follows at
  // once, and a sleeping thread takes tens of microseconds to wake.
  static constexpr std::chrono::microseconds kSpin{50};

  struct InPoolTask {
    InPoolTask() { Inside() = true; }
    ~InPoolTask() { Inside() = false; }
  };

  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
  }

  // True as soon as done() is, false when it is not after kSpin.
  template <class Done>
  static bool SpinUntil(Done done) {
    const auto end = std::chrono::steady_clock::now() + kSpin;
    for (;;) {
      for (int spin = 0; spin < 32; ++spin) {
        if (done()) return true;
        Pause();
      }
      if (std::chrono::steady_clock::now() >= end) return done();
    }
  }

  // Starts threads until there are `wanted` (or the system refuses one);
  // the number there are, at most `wanted`.
  int Hire(int wanted) {
    while (static_cast<int>(workers_.size()) < wanted) {
      try {
        const int number = static_cast<int>(workers_.size()) + 1;
        workers_.emplace_back([this, number] { Work(number); });
      } catch (...) {
        break;
      }
    }
    return std::min(wanted, static_cast<int>(workers_.size()));
  }

  // Claims the next task of generation g; false when there is none.
  bool Claim(std::uint64_t g, int* index) {
    std::uint64_t t = ticket_.load();
    for (;;) {
      if ((t >> 32) != g || (t & kHalf) == 0) return false;
      if (ticket_.compare_exchange_weak(t, t - 1)) break;
    }
    *index = job_.load()->count - static_cast<int>(t & kHalf);
    return true;
  }

  // Ends the claims of generation g; the number of tasks claimed.
  int Close(std::uint64_t g, int count) {
    const std::uint64_t t = ticket_.exchange(g << 32);
    return count - static_cast<int>(t & kHalf);
  }

  // Whether the pool's thread `number` takes part in the job of generation
  // g: the job is still there and asked for more threads than that.
  bool TakesPart(std::uint64_t g, int number) const {
    const std::uint64_t t = threads_.load();
    return (t >> 32) == g && static_cast<std::uint64_t>(number) < (t & kHalf);
  }

  // The loop of the pool's thread `number` (1, 2, ...), which is its thread
  // number in every job it takes part in: a thread keeps its scratch from
  // one job to the next, in its own core's caches.
  void Work(int number) {
    Inside() = true;
    std::uint32_t seen = 0;
    int placed = kNotPlaced;
    for (;;) {
      // Wait for the next job: a few spins, then asleep.
      if (!SpinUntil([&] { return published_.load() != seen; })) {
        std::unique_lock<std::mutex> lock(sleep_);
        sleepers_.fetch_add(1);
        wake_.wait(lock, [&] { return published_.load() != seen; });
        sleepers_.fetch_sub(1);
      }
      const std::uint32_t g = published_.load();
      seen = g;
      if (!TakesPart(g, number)) continue;
      Place(number, &placed);
      int index;
      while (Claim(g, &index)) {
        const Job* job = job_.load();
        job->call(job->task, index, number);
        const int done = finished_.fetch_add(1) + 1;
        if (done == target_.load()) {
          { const std::lock_guard<std::mutex> lock(done_); }
          finishedCv_.notify_one();
        }
      }
    }
  }

  // The core a pool thread keeps to in the job it has joined (see Place):
  // kAnyCore, or the core of the process's mask that is the thread's by its
  // number, the caller's core left out.
  static constexpr int kAnyCore = -1;
  // Before its first job: a thread takes the mask of the thread that
  // started it, which need not be the process's.
  static constexpr int kNotPlaced = -2;
  int CoreOf(int number) const {
    const std::uint64_t t = threads_.load();
    const int caller = callerCpu_.load();
    if (cores_.size() < 2 || (t & kHalf) != cores_.size()) return kAnyCore;
    int k = 0;
    for (int core : cores_)
      if (core != caller && ++k == number) return core;
    return kAnyCore;
  }

  // A job on every core of the mask keeps each pool thread on a core of its
  // own, beside the caller's. Left to the scheduler, threads that woke from
  // their sleep for a job were put on cores where others ran, and moved from
  // core to core in the midst of it: on four cores, a 2048 x 2048 real
  // transform right after a one-thread one took 9.1 to 9.7 ms against 7.5
  // to 8.5 ms while the threads were awake; kept apart, 7.8 to 8.5 ms. A job
  // on fewer threads (a smaller kernel, or OMP_NUM_THREADS below the cores)
  // leaves the placement to the scheduler, which can then share the machine
  // among several programs. No result depends on it; where the system
  // refuses the placement, the thread runs where it is.
  void Place(int number, int* placed) const {
    const int core = CoreOf(number);
    if (core == *placed) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (core == kAnyCore) {
      for (int c : cores_) CPU_SET(c, &set);
    } else {
      CPU_SET(core, &set);
    }
    if (sched_setaffinity(0, sizeof set, &set) == 0) *placed = core;
  }

  // The pool's own copy: its threads outlive the program's statics (they
  // are never joined), and one that wakes for a job while the process exits
  // still places itself by this list.
  const std::vector<int> cores_ = MaskCores();
  std::atomic<int> callerCpu_{-1};  // the caller's core when it began its job

  std::mutex busy_;  // held by the caller whose job runs
  std::vector<std::thread> workers_;
  std::uint32_t generation_ = 0;  // the caller's count of jobs

  std::atomic<const Job*> job_{nullptr};
  std::atomic<std::uint64_t> threads_{0};  // the threads of the job
  std::atomic<std::uint64_t> ticket_{0};
  std::atomic<int> finished_{0};
  std::atomic<int> target_{INT_MAX};  // the tasks claimed, once known

  std::atomic<std::uint32_t> published_{0};  // the generation of the last job
  std::atomic<int> sleepers_{0};
  std::mutex sleep_;
  std::condition_variable wake_;

  std::mutex done_;
  std::condition_variable finishedCv_;
};

// The job on the calling thread alone: in order, a report after each task.
int RunHere(const Job& job, bool (*report)(void*, int), void* reporter) {
  for (int index = 0; index < job.count; ++index) {
    job.call(job.task, index, 0);
    if (report && report(reporter, index + 1)) return index + 1;
  }
  return job.count;
}

int RunJob(int count, int threads, void (*call)(void*, int, int), void* task,
           bool (*report)(void*, int), void* reporter) {
  const Job job{call, task, count};
  if (threads <= 1 || count <= 1 || Pool::Inside()) return RunHere(job, report, reporter);
  int ran = 0;
  if (!Pool::Instance().Run(job, threads, report, reporter, &ran))
    return RunHere(job, report, reporter);
  return ran;
}

}  // namespace

void RunTasks(int count, int threads, void (*call)(void*, int, int), void* task) {
  RunJob(count, threads, call, task, nullptr, nullptr);
}

int RunReporting(int count, int threads, void (*call)(void*, int, int), void* task,
                 bool (*report)(void*, int), void* reporter) {
  return RunJob(count, threads, call, task, report, reporter);
}

}  // namespace kernel_threads
