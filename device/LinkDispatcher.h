#pragma once
// The common part of every LinkDispatcher: an inbox that any thread posts to
// and the main thread drains in order, the registry of attached links by
// generation, and the handlers of the two notifications and of traffic lines.
// A concrete dispatcher adds how the main thread is woken and the keep-alive
// timers (device/qt/LinkDispatcherQt.h in the program).

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "device/LinkCore.h"

class LinkDispatcherBase : public LinkDispatcher {
 public:
  // WM_CMD_RECEIVED: the frame (a copy, valid during the call) and the
  // milliseconds since its request was first written.
  std::function<void(const ByteSeq& frame, std::uint32_t elapsedMs)> onCmdReceived;
  // WM_LINK_EVENT: a LinkError code and its parameter.
  std::function<void(int code, std::uint8_t param)> onLinkEvent;
  // A traffic line of an attached link.
  std::function<void(LinkKind kind, const std::string& line)> onTraffic;

  void attach(LinkCore& link) override;
  void detach(LinkCore& link) override;
  bool isAttached(std::uint64_t generation) const;

  void deliverFrame(std::uint64_t generation, ByteSeq frame, std::uint32_t elapsedMs) override;
  void postLinkEvent(std::uint64_t generation, int code, std::uint8_t param) override;
  void postTraffic(std::uint64_t generation, LinkKind kind, std::string line) override;
  void runOnMain(std::uint64_t generation, std::function<void()> fn) override;
  bool trafficWanted() const override { return trafficWanted_.load(); }
  void setTrafficWanted(bool wanted) { trafficWanted_.store(wanted); }

  // Main thread: run everything posted so far, in order. Items of links that
  // are no longer attached are dropped, but for LinkError 5 (the worker did
  // not stop in time), posted as the link closes. Returns the number of
  // items taken.
  std::size_t drain();
  // Main thread: the keep-alive timer of this generation fired.
  void keepAliveFired(std::uint64_t generation);

 protected:
  // Any thread: make the main thread call drain() soon.
  virtual void wake() = 0;

 private:
  enum class Kind { Frame, Event, Traffic, Call };
  struct Item {
    Kind kind = Kind::Call;
    std::uint64_t generation = 0;
    ByteSeq frame;
    std::uint32_t elapsed = 0;
    int code = 0;
    std::uint8_t param = 0;
    LinkKind linkKind = LinkKind::Serial;
    std::string line;
    std::function<void()> fn;
  };
  void push(Item item);

  mutable std::mutex inboxLock_;
  std::deque<Item> inbox_;
  std::map<std::uint64_t, LinkCore*> links_;  // main thread
  std::atomic<bool> trafficWanted_{false};
};
