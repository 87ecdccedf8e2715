/*
 * Runs one worker thread per object and records its end with a flag and a condition variable, so
 * Stop can wait with a time limit, which join cannot. The calls form one sequence: Start, a stop
 * signal by the owner's own means, Stop, then FreeOnceEnded.
 */
#include "platform/StoppableWorker.h"

#include <chrono>

namespace platform {

bool StoppableWorker::Start(std::function<void()> body) {
  if (thread_.joinable()) return false;
  {
    std::lock_guard g(endedLock_);
    // Reset before the thread starts so that a Stop right after Start waits for this run and not
    // the previous one.
    ended_ = false;
  }
  try {
    thread_ = std::thread([this, body = std::move(body)] {
      body();
      {
        std::lock_guard g(endedLock_);
        ended_ = true;
      }
      endedCv_.notify_all();
    });
  } catch (...) {
    // A thread that failed to start counts as ended.
    std::lock_guard g(endedLock_);
    ended_ = true;
    return false;
  }
  return true;
}

bool StoppableWorker::Stop(int ms, const std::function<void()>& late) {
  if (!thread_.joinable()) return true;
  if (LeftBehind()) return false;
  bool ended;
  {
    std::unique_lock l(endedLock_);
    ended = endedCv_.wait_for(l, std::chrono::milliseconds(ms), [this] { return ended_; });
  }
  if (!ended) {
    if (late) late();
    // Taking ownerLock_ waits for any ToOwner call in progress, so once leftBehind_ is set no
    // later owner call gets through.
    std::lock_guard g(ownerLock_);
    leftBehind_ = true;
    return false;
  }
  thread_.join();
  return true;
}

bool StoppableWorker::LeftBehind() const {
  std::lock_guard g(ownerLock_);
  return leftBehind_ && thread_.joinable();
}

void StoppableWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

void FreeOnceEnded(StoppableWorker& worker, std::function<void()> free) {
  if (!worker.LeftBehind()) {
    free();
    return;
  }
  // Joining a left-behind worker may block for a long time, so the join happens on a detached
  // thread and free() follows there.
  std::thread([&worker, free = std::move(free)] {
    worker.Join();
    free();
  }).detach();
}

}  // namespace platform
