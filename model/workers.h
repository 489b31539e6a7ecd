// Threads that run the parts of a pass that may run side by side. A world owns its own, made on
// first use; a copy of a world keeps the count but starts without threads, so two worlds never
// share them. What they compute must depend only on what they read, never on their number or
// timing: results are the same with one thread as with many.
#pragma once

#include <functional>
#include <memory>

namespace model {

class WorkerPool {
 public:
  WorkerPool();
  WorkerPool(const WorkerPool& other);
  WorkerPool& operator=(const WorkerPool& other);
  ~WorkerPool();

  // Threads a pass may use, the calling one included: 0 (the default) means one per processor
  // core the process may run on, 1 runs everything on the calling thread.
  void SetThreads(int n);
  int Threads() const;

  // Runs job(part, thread) for every part 0 .. parts - 1 on up to `threads` threads (the calling
  // one is thread 0, the others 1 .. threads - 1) and returns when all parts are done. Parts are
  // handed out in order as threads become free.
  void Run(int parts, int threads, const std::function<void(int part, int thread)>& job);

 private:
  struct Crew;
  void Stop();

  int wanted_ = 0;
  std::unique_ptr<Crew> crew_;
};

}  // namespace model
