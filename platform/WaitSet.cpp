/*
 * Events are eventfd counters: signal adds one, and both reset and waitAny read the whole counter
 * back to zero. waitAny polls up to eight descriptors against a fixed deadline and consumes only
 * the event it reports.
 */
#include "platform/WaitSet.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace links {

// The descriptor is nonblocking, so a reset on an unsignalled event, or a read of an event another
// waiter already took, returns at once instead of blocking.
Event::Event() { fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

Event::~Event() {
  if (fd_ >= 0) ::close(fd_);
}

void Event::signal() {
  const std::uint64_t one = 1;
  // A full counter still means "signalled"; nothing to do on EAGAIN.
  [[maybe_unused]] ssize_t n = ::write(fd_, &one, sizeof one);
}

void Event::reset() {
  std::uint64_t v;
  [[maybe_unused]] ssize_t n = ::read(fd_, &v, sizeof v);
}

int waitAny(std::initializer_list<Waitable> items, int timeoutMs) {
  constexpr int kMax = 8;
  pollfd fds[kMax];
  bool autoReset[kMax];
  int n = 0;
  for (const Waitable& w : items) {
    // Entries past the eighth are ignored.
    if (n == kMax) break;
    fds[n].fd = w.fd;
    fds[n].events = POLLIN;
    fds[n].revents = 0;
    autoReset[n] = w.autoReset;
    ++n;
  }
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    // A negative timeout goes to poll unchanged, which waits without limit. Otherwise the time
    // left to the fixed deadline is passed, so restarts after EINTR do not lengthen the wait.
    int wait = timeoutMs;
    if (timeoutMs >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    const int r = ::poll(fds, static_cast<nfds_t>(n), wait);
    if (r < 0) {
      if (errno == EINTR) continue;
      return kWaitFailed;
    }
    if (r == 0) return kWaitTimeout;
    for (int i = 0; i < n; ++i) {
      // A descriptor that hung up stays readable for ever: report it first.
      if (!autoReset[i] && (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL))) return kWaitHangup;
      if (fds[i].revents & POLLIN) {
        if (autoReset[i]) {
          std::uint64_t v;
          // Another waiter may have taken it; then look again.
          if (::read(fds[i].fd, &v, sizeof v) != sizeof v) goto again;
        }
        return i;
      }
      // An error or hang-up on an event is reported only after its POLLIN was checked, so a
      // signalled event is returned first.
      if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) return kWaitHangup;
    }
  again:
    for (int i = 0; i < n; ++i) fds[i].revents = 0;
  }
}

}  // namespace links
