/*
 * Stands in for the Qt dispatcher in link tests. The constructor points the base's three callbacks
 * at the public vectors, so received frames, link events with their arrival times, and traffic
 * lines pile up for the test to check. Keep-alive timers live in a map keyed by link generation,
 * each holding its next deadline and period. pumpUntil drives everything: each round drains posted
 * items, fires due timers, then checks the predicate, and sleeps up to 2 ms unless wake() ends the
 * sleep early.
 */
#pragma once
// A Qt-free dispatcher for link tests: the test thread plays the main thread
// and pumps posted items and keep-alive timers.

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "device/LinkDispatcher.h"

class PumpDispatcher : public LinkDispatcherBase {
 public:
  using Clock = std::chrono::steady_clock;

  PumpDispatcher() {
    onCmdReceived = [this](const ByteSeq& f, std::uint32_t) { frames.push_back(f); };
    onLinkEvent = [this](int code, std::uint8_t param) {
      events.emplace_back(code, param);
      eventTimes.push_back(Clock::now());
    };
    onTraffic = [this](LinkKind, const std::string& line) { lines.push_back(line); };
  }

  void restartKeepAlive(LinkCore& link, int ms) override {
    // A restart overwrites any deadline already held for this generation, so one link never has
    // two timers running.
    timers_[link.Generation()] = {Clock::now() + std::chrono::milliseconds(ms), ms};
  }
  void stopKeepAlive(LinkCore& link) override { timers_.erase(link.Generation()); }

  // Pumps until pred() holds or the time is up; returns pred().
  template <class Pred>
  bool pumpUntil(Pred pred, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    const auto end = Clock::now() + limit;
    for (;;) {
      drain();
      fireTimers();
      if (pred()) return true;
      if (Clock::now() >= end) return false;
      std::unique_lock l(wakeLock_);
      // The flag is set under this same lock, so a wake() that lands after the checks above is not
      // lost. The 2 ms limit keeps timers polled even when nothing wakes the loop.
      wakeCv_.wait_for(l, std::chrono::milliseconds(2), [this] { return woken_; });
      woken_ = false;
    }
  }
  void pumpFor(std::chrono::milliseconds d) {
    pumpUntil([] { return false; }, d);
  }

  std::vector<ByteSeq> frames;
  std::vector<std::pair<int, std::uint8_t>> events;
  std::vector<Clock::time_point> eventTimes;
  std::vector<std::string> lines;

 protected:
  void wake() override {
    std::lock_guard g(wakeLock_);
    woken_ = true;
    wakeCv_.notify_all();
  }

 private:
  void fireTimers() {
    const auto now = Clock::now();
    // Due generations are gathered before any fires because keepAliveFired may change timers_
    // while the loop runs.
    std::vector<std::uint64_t> due;
    for (auto& [gen, t] : timers_)
      if (now >= t.first) due.push_back(gen);
    for (std::uint64_t gen : due) {
      auto it = timers_.find(gen);
      // Looked up again, so a timer that an earlier firing in this round removed is skipped.
      if (it == timers_.end()) continue;
      // The next deadline counts from now, not from the missed one: a 100 ms timer found 250 ms
      // overdue fires once, not three times.
      it->second.first = now + std::chrono::milliseconds(it->second.second);  // periodic
      keepAliveFired(gen);
    }
  }

  std::map<std::uint64_t, std::pair<Clock::time_point, int>> timers_;
  std::mutex wakeLock_;
  std::condition_variable wakeCv_;
  bool woken_ = false;
};
