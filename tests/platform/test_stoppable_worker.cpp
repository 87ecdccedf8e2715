// The links' worker thread: stopped in time it is joined; late, it is
// reported once, cut off from its owner and freed only once it has ended.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/StoppableWorker.h"

namespace {

using namespace std::chrono_literals;

// A flag that one thread raises and another awaits.
struct Latch {
  std::mutex m;
  std::condition_variable cv;
  bool up = false;
  void raise() {
    {
      std::lock_guard l(m);
      up = true;
    }
    cv.notify_all();
  }
  bool await() {
    std::unique_lock l(m);
    return cv.wait_for(l, 30s, [&] { return up; });
  }
};

TEST(StoppableWorker, AWorkerThatEndsInTimeIsJoined) {
  platform::StoppableWorker w;
  Latch stop;
  int calls = 0;
  ASSERT_TRUE(w.Start([&] {
    stop.await();
    EXPECT_TRUE(w.ToOwner([&] { ++calls; }));
  }));
  EXPECT_FALSE(w.Start([] {})) << "one worker at a time";
  stop.raise();
  int late = 0;
  EXPECT_TRUE(w.Stop(30000, [&] { ++late; }));
  EXPECT_EQ(late, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(w.Started());
  EXPECT_FALSE(w.LeftBehind());
  EXPECT_TRUE(w.Start([] {})) << "started again once joined";
  EXPECT_TRUE(w.Stop(30000, {}));
}

TEST(StoppableWorker, ALateWorkerIsCutOffAndFreedOnceItEnds) {
  struct Holder {
    platform::StoppableWorker worker;
  };
  auto* h = new Holder;
  Latch blocked, release;
  // Held also by the freeing thread, which may still raise it as the test ends.
  auto freed = std::make_shared<Latch>();
  bool reachedOwner = true;
  ASSERT_TRUE(h->worker.Start([&, h] {
    blocked.raise();
    release.await();  // a write that blocks
    reachedOwner = h->worker.ToOwner([] {});
  }));
  ASSERT_TRUE(blocked.await());

  int late = 0;
  EXPECT_FALSE(h->worker.Stop(10, [&] {
    ++late;
    EXPECT_TRUE(h->worker.ToOwner([] {})) << "the report still reaches the owner";
  }));
  EXPECT_EQ(late, 1);
  EXPECT_TRUE(h->worker.LeftBehind());
  EXPECT_FALSE(h->worker.Stop(10, [&] { ++late; }));
  EXPECT_EQ(late, 1) << "reported once";

  // Freeing returns at once; the holder goes when its worker has ended.
  platform::FreeOnceEnded(h->worker, [freed, h] {
    delete h;
    freed->raise();
  });
  {
    std::lock_guard l(freed->m);
    EXPECT_FALSE(freed->up);
  }
  release.raise();
  ASSERT_TRUE(freed->await());
  EXPECT_FALSE(reachedOwner) << "nothing of a worker left behind reaches its owner";
}

}  // namespace
