#pragma once
// Auto-reset events and a wait for any of them, for the link workers.
// An event is an eventfd; waiting returns the lowest signalled index and
// consumes that event only. Plain file descriptors (a serial port) may join a
// wait: they count as signalled while readable and are not consumed.

#include <initializer_list>

namespace links {

class Event {
 public:
  Event();
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  bool valid() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  void signal();
  void reset();  // consume a pending signal, if any

 private:
  int fd_ = -1;
};

// One entry of a wait: an auto-reset event or a readable descriptor.
struct Waitable {
  int fd = -1;
  bool autoReset = true;
  static Waitable event(const Event& e) { return {e.fd(), true}; }
  static Waitable readable(int fd) { return {fd, false}; }
};

constexpr int kWaitTimeout = -1;
constexpr int kWaitFailed = -2;      // the wait itself failed
constexpr int kWaitHangup = -3;      // a descriptor reported an error or hang-up

// Waits up to timeoutMs (negative: no limit) for any entry; returns the
// lowest ready index, kWaitTimeout, kWaitFailed or kWaitHangup.
int waitAny(std::initializer_list<Waitable> items, int timeoutMs);

}  // namespace links
