#pragma once
// A link's worker thread, stopped with a bounded wait, shared by the
// editor's links and the updater's. The owner signals its worker to stop (by
// its own means) and calls Stop: a worker that ends in time is joined; one
// that does not (a write that blocks) is left behind and cut off from the
// owner. Every call the worker makes into its owner goes through ToOwner,
// which does nothing once the worker is cut off, so the owner (the window)
// may go while the worker still writes. The object that holds a worker left
// behind is freed with FreeOnceEnded, which never waits on the caller's
// thread.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class StoppableWorker {
 public:
  StoppableWorker() = default;
  ~StoppableWorker() { Join(); }
  StoppableWorker(const StoppableWorker&) = delete;
  StoppableWorker& operator=(const StoppableWorker&) = delete;

  // Runs body on a thread of its own. False when a worker was started and
  // not joined yet, or when the thread cannot start.
  bool Start(std::function<void()> body);
  // A worker was started and has not been joined.
  bool Started() const { return thread_.joinable(); }
  // Waits at most ms for the worker to end. True when it ended (joined) or
  // none runs. Otherwise `late` runs (it still reaches the owner: the place
  // to report the stop), then the worker is cut off and left behind, and
  // the result is false; also at once for a worker already left behind.
  bool Stop(int ms, const std::function<void()>& late);
  // Left behind by Stop and not joined yet.
  bool LeftBehind() const;
  // Waits for the worker's end and joins it (nothing when none runs).
  void Join();

  // Worker: f, a quick call into the owner, unless the worker is cut off;
  // false when it is. Never hold it across a write.
  template <class F>
  bool ToOwner(F&& f) const {
    std::lock_guard g(ownerLock_);
    if (leftBehind_) return false;
    f();
    return true;
  }

 private:
  std::thread thread_;
  std::mutex endedLock_;
  std::condition_variable endedCv_;
  bool ended_ = true;
  // Guards leftBehind_; held for each call of the worker into its owner, so
  // that once Stop has cut the worker off no call reaches the owner.
  mutable std::mutex ownerLock_;
  bool leftBehind_ = false;
};

// Main thread, after Stop: free() at once, or, when the worker was left
// behind, on a thread of its own once the worker has ended and been joined.
// The worker must be part of what free() frees (or outlive it).
void FreeOnceEnded(StoppableWorker& worker, std::function<void()> free);

}  // namespace platform
