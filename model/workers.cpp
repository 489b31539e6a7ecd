#include "model/workers.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace model {

// The threads besides the caller's, asleep between runs.
struct WorkerPool::Crew {
  std::mutex lock;
  std::condition_variable wake;  // a run starts, or the crew stops
  std::condition_variable done;  // a thread finished its share of a run
  const std::function<void(int, int)>* job = nullptr;
  int parts = 0;
  int joining = 0;           // threads 1 .. joining take part in the current run
  uint64_t run = 0;          // number of the current run
  int busy = 0;              // threads still in the current run
  bool stopping = false;
  std::atomic<int> next{0};  // the next part to hand out
  std::exception_ptr failure;  // the first exception a part threw
  std::vector<std::thread> threads;

  // Takes parts until none is left; a part that throws ends the run for everyone.
  void Work(int thread, const std::function<void(int, int)>& job, int parts) {
    try {
      for (int part = next.fetch_add(1); part < parts; part = next.fetch_add(1)) job(part, thread);
    } catch (...) {
      next.store(parts);
      std::lock_guard<std::mutex> hold(lock);
      if (!failure) failure = std::current_exception();
    }
  }

  void Loop(int thread) {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      wake.wait(hold, [&] { return stopping || (run != seen && thread <= joining); });
      if (stopping) return;
      seen = run;
      const std::function<void(int, int)>& j = *job;
      const int n = parts;
      hold.unlock();
      Work(thread, j, n);
      hold.lock();
      if (--busy == 0) done.notify_one();
    }
  }
};

WorkerPool::WorkerPool() = default;

WorkerPool::WorkerPool(const WorkerPool& other) : wanted_(other.wanted_) {}

WorkerPool& WorkerPool::operator=(const WorkerPool& other) {
  if (this != &other) {
    Stop();
    wanted_ = other.wanted_;
  }
  return *this;
}

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::Stop() {
  if (!crew_) return;
  {
    std::lock_guard<std::mutex> hold(crew_->lock);
    crew_->stopping = true;
  }
  crew_->wake.notify_all();
  for (std::thread& t : crew_->threads) t.join();
  crew_.reset();
}

void WorkerPool::SetThreads(int n) {
  n = std::max(n, 0);
  if (n == wanted_) return;
  Stop();
  wanted_ = n;
}

namespace {

// The processor cores this process may run on (all of the machine's unless it is pinned).
int CoresAllowed() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace

int WorkerPool::Threads() const { return wanted_ > 0 ? wanted_ : CoresAllowed(); }

void WorkerPool::Run(int parts, int threads, const std::function<void(int, int)>& job) {
  threads = std::min({threads, Threads(), parts});
  if (threads <= 1) {
    for (int part = 0; part < parts; ++part) job(part, 0);
    return;
  }
  if (!crew_) crew_ = std::make_unique<Crew>();
  Crew& c = *crew_;
  {
    std::lock_guard<std::mutex> hold(c.lock);
    while (static_cast<int>(c.threads.size()) < threads - 1) {
      const int thread = static_cast<int>(c.threads.size()) + 1;
      c.threads.emplace_back([&c, thread] { c.Loop(thread); });
    }
    c.job = &job;
    c.parts = parts;
    c.joining = threads - 1;
    c.busy = threads - 1;
    c.next.store(0);
    c.failure = nullptr;
    ++c.run;
  }
  c.wake.notify_all();
  c.Work(0, job, parts);
  std::unique_lock<std::mutex> hold(c.lock);
  c.done.wait(hold, [&] { return c.busy == 0; });
  c.job = nullptr;
  if (c.failure) std::rethrow_exception(std::exchange(c.failure, nullptr));
}

}  // namespace model
