// The emulator's serving thread: TCP on 127.0.0.1, a pseudo-terminal, and the
// delivery of HID input reports, all driven by one poll loop.
#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tools/emulator/Emulator.h"

namespace emu {

namespace {

// Resets fd to -1, so a second call does nothing.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Writes all bytes to a non-blocking fd, waiting briefly when it is full.
bool writeAll(int fd, const ByteSeq& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == ENOTSOCK) {
      const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (w > 0) {
        done += static_cast<std::size_t>(w);
        continue;
      }
      if (w < 0 && errno != EAGAIN && errno != EINTR) return false;
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return false;
    }
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, 200) <= 0) return false;
  }
  return true;
}

}  // namespace

// The serving thread takes a snapshot of the fds under m on every loop. Other threads may change
// them, and a wake makes the loop notice.
struct Emulator::Impl {
  Device& dev;
  mutable std::mutex m;  // guards the fds and sinks below
  int wakeFd = -1;
  int listenFd = -1;
  int clientFd = -1;
  int ptyMaster = -1;
  int ptySlave = -1;  // kept open so the terminal stays raw and never hangs up
  std::uint16_t port = 0;
  std::string ptyPath;
  std::string error;
  std::function<void(const ByteSeq&)> hidSink;
  std::function<void()> hidHangUp;
  std::thread thread;
  std::atomic<bool> stopping{false};
  bool started = false;

  // Created once. If creation fails, ensureThread reports the error.
  explicit Impl(Device& d) : dev(d) { wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }
  ~Impl() { closeFd(wakeFd); }

  // Adds to the eventfd counter so poll in run returns; run reads it back to reset it.
  void wake() {
    if (wakeFd >= 0) {
      const std::uint64_t one = 1;
      [[maybe_unused]] ssize_t r = ::write(wakeFd, &one, sizeof one);
    }
  }

  // Starts the thread at most once. It registers wake with the Device, so writes queued from other
  // threads cut the poll wait short.
  bool ensureThread() {
    std::lock_guard<std::mutex> lk(m);
    if (started) return true;
    if (wakeFd < 0) {
      error = std::string("eventfd: ") + std::strerror(errno);
      return false;
    }
    stopping = false;
    dev.setWakeup([this] { wake(); });
    thread = std::thread([this] { run(); });
    started = true;
    return true;
  }

  // Transport::None closes every transport. The HID callback and peerGone run after m is released.
  void hangUpTransport(Transport t) {
    std::function<void()> hid;
    {
      std::lock_guard<std::mutex> lk(m);
      if (t == Transport::Tcp || t == Transport::None) closeFd(clientFd);
      if (t == Transport::Pty || t == Transport::None) {
        closeFd(ptyMaster);
        closeFd(ptySlave);
        ptyPath.clear();
      }
      if (t == Transport::Hid || t == Transport::None) hid = hidHangUp;
    }
    dev.peerGone(t);
    if (hid) hid();
  }

  // Returns false when there is no sink or open fd, so run marks the write's frames as Dropped.
  bool deliver(const Device::Write& w) {
    if (w.hangUp) {
      hangUpTransport(w.transport);
      return true;
    }
    if (w.transport == Transport::Hid) {
      std::function<void(const ByteSeq&)> sink;
      {
        std::lock_guard<std::mutex> lk(m);
        sink = hidSink;
      }
      if (!sink) return false;
      // Each report carries kHidReportSize data bytes, zero-filled.
      for (std::size_t at = 0; at < w.bytes.size(); at += kHidReportSize) {
        ByteSeq report(kHidReportSize, 0);
        const std::size_t n = std::min(kHidReportSize, w.bytes.size() - at);
        std::copy_n(w.bytes.begin() + static_cast<std::ptrdiff_t>(at), n, report.begin());
        sink(report);
      }
      return true;
    }
    int fd = -1;
    {
      std::lock_guard<std::mutex> lk(m);
      fd = w.transport == Transport::Tcp ? clientFd : w.transport == Transport::Pty ? ptyMaster : -1;
    }
    if (fd < 0) return false;
    return writeAll(fd, w.bytes);
  }

  void run() {
    std::uint8_t buf[4096];
    while (!stopping) {
      pollfd fds[4];
      nfds_t n = 0;
      int lfd, cfd, pfd;
      {
        std::lock_guard<std::mutex> lk(m);
        lfd = listenFd;
        cfd = clientFd;
        pfd = ptyMaster;
      }
      fds[n++] = {wakeFd, POLLIN, 0};
      // 99 marks a slot not used this pass; fds has only 4 entries.
      const nfds_t iListen = lfd >= 0 ? n : 99;
      if (lfd >= 0) fds[n++] = {lfd, POLLIN, 0};
      const nfds_t iClient = cfd >= 0 ? n : 99;
      if (cfd >= 0) fds[n++] = {cfd, POLLIN, 0};
      const nfds_t iPty = pfd >= 0 ? n : 99;
      if (pfd >= 0) fds[n++] = {pfd, POLLIN, 0};

      // -1 waits until an fd or wake fires. Otherwise it waits until the earliest due write, plus
      // 1 ms because duration_cast truncates, capped at 60 s. For example, a write due in 12.7 ms
      // gives a timeout of 13.
      int timeout = -1;
      if (auto due = dev.nextDue()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(*due - Clock::now()).count();
        timeout = left <= 0 ? 0 : static_cast<int>(std::min<long long>(left + 1, 60000));
      }
      const int r = ::poll(fds, n, timeout);
      if (stopping) break;
      if (r > 0) {
        if (fds[0].revents & POLLIN) {
          std::uint64_t v;
          [[maybe_unused]] ssize_t rr = ::read(wakeFd, &v, sizeof v);
        }
        if (iListen != 99 && (fds[iListen].revents & POLLIN)) {
          const int c = ::accept4(lfd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
          if (c >= 0) {
            int one = 1;
            ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            {
              std::lock_guard<std::mutex> lk(m);
              closeFd(clientFd);  // one peer at a time: the newest wins
              clientFd = c;
            }
            // The new peer must not inherit a half-assembled frame from the previous connection.
            dev.peerGone(Transport::Tcp);
          }
        }
        // Any revents, including hang-up or error, triggers the recv. End of stream or a hard
        // error closes the client, but only if clientFd still refers to this fd.
        if (iClient != 99 && fds[iClient].revents) {
          const ssize_t got = ::recv(cfd, buf, sizeof buf, 0);
          if (got > 0) {
            dev.feed(Transport::Tcp, buf, static_cast<std::size_t>(got));
          } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            {
              std::lock_guard<std::mutex> lk(m);
              if (clientFd == cfd) closeFd(clientFd);
            }
            dev.peerGone(Transport::Tcp);
          }
        }
        if (iPty != 99 && fds[iPty].revents) {
          const ssize_t got = ::read(pfd, buf, sizeof buf);
          if (got > 0) {
            dev.feed(Transport::Pty, buf, static_cast<std::size_t>(got));
          } else if (got < 0 && errno != EAGAIN && errno != EINTR) {
            // The slave stays open on our side, so this is unexpected; wait
            // a moment rather than spin.
            ::poll(nullptr, 0, 10);
          }
        }
      }
      for (Device::Write& w : dev.takeDue(Clock::now())) {
        // Logged before the bytes leave: the peer may look for a reply in
        // the log as soon as it has read it.
        dev.sending(w);
        // If delivery fails, the write's log entries and counters are rolled back to Dropped.
        if (!deliver(w)) dev.notSent(w);
      }
    }
  }
};

Emulator::Emulator() : d_(std::make_unique<Impl>(device_)) {}

// stop() joins the thread and closes the fds before Impl is destroyed.
Emulator::~Emulator() { stop(); }

bool Emulator::startThread() { return d_->ensureThread(); }

namespace {

// Whether a on an interface of this machine (or namespace) that is a
// loopback: 127.0.0.0/8, or an address put on the loopback interface.
bool OnLoopback(in_addr a) {
  if ((ntohl(a.s_addr) >> 24) == 127) return true;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* i = list; i && !found; i = i->ifa_next)
    found = i->ifa_addr && i->ifa_addr->sa_family == AF_INET && (i->ifa_flags & IFF_LOOPBACK) &&
            reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr == a.s_addr;
  ::freeifaddrs(list);
  return found;
}

}  // namespace

bool Emulator::startTcp(std::uint16_t port, const std::string& address) {
  {
    std::lock_guard<std::mutex> lk(d_->m);
    // Already listening: the new port and address are ignored.
    if (d_->listenFd >= 0) return true;
    in_addr where{};
    if (::inet_pton(AF_INET, address.c_str(), &where) != 1) {
      d_->error = "not a numeric IPv4 address: " + address;
      return false;
    }
    if (!OnLoopback(where)) {
      d_->error = address + " is not on a loopback interface";
      return false;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      d_->error = std::string("socket: ") + std::strerror(errno);
      return false;
    }
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr = where;  // loopback only, always
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0 || ::listen(fd, 4) < 0) {
      d_->error = "bind " + address + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    // Port 0 lets the system choose a port, and getsockname reads back the one it actually bound.
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    d_->port = ntohs(a.sin_port);
    d_->listenFd = fd;
  }
  // The thread starts only after listenFd is set. The wake makes a running loop add the new fd to
  // its poll set.
  if (!d_->ensureThread()) return false;
  d_->wake();
  return true;
}

std::uint16_t Emulator::tcpPort() const {
  std::lock_guard<std::mutex> lk(d_->m);
  return d_->listenFd >= 0 ? d_->port : 0;
}

// Sets the slave to raw mode at 115200 and keeps it open. The master is made non-blocking for the
// poll loop.
bool Emulator::startPty() {
  {
    std::lock_guard<std::mutex> lk(d_->m);
    if (d_->ptyMaster >= 0) return true;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) < 0 || ::unlockpt(master) < 0) {
      d_->error = std::string("pseudo-terminal: ") + std::strerror(errno);
      if (master >= 0) ::close(master);
      return false;
    }
    char name[128] = {};
    if (::ptsname_r(master, name, sizeof name) != 0) {
      d_->error = "pseudo-terminal: no slave name";
      ::close(master);
      return false;
    }
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
      d_->error = std::string("open ") + name + ": " + std::strerror(errno);
      ::close(master);
      return false;
    }
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B115200);
    ::cfsetospeed(&t, B115200);
    ::tcsetattr(slave, TCSANOW, &t);
    setNonBlocking(master);
    d_->ptyMaster = master;
    d_->ptySlave = slave;
    d_->ptyPath = name;
  }
  if (!d_->ensureThread()) return false;
  d_->wake();
  return true;
}

std::string Emulator::ptyPath() const {
  std::lock_guard<std::mutex> lk(d_->m);
  return d_->ptyPath;
}

// started is cleared under m, but the join happens outside it because run takes m. The Device
// wakeup is removed before the fds close. The Device's out queue is left as it is.
void Emulator::stop() {
  if (!d_) return;
  bool joinIt = false;
  {
    std::lock_guard<std::mutex> lk(d_->m);
    joinIt = d_->started;
    d_->started = false;
  }
  if (joinIt) {
    d_->stopping = true;
    d_->wake();
    if (d_->thread.joinable()) d_->thread.join();
  }
  device_.setWakeup(nullptr);
  std::lock_guard<std::mutex> lk(d_->m);
  closeFd(d_->clientFd);
  closeFd(d_->listenFd);
  closeFd(d_->ptyMaster);
  closeFd(d_->ptySlave);
  d_->ptyPath.clear();
  d_->port = 0;
}

bool Emulator::running() const {
  std::lock_guard<std::mutex> lk(d_->m);
  return d_->started;
}

std::string Emulator::error() const {
  std::lock_guard<std::mutex> lk(d_->m);
  return d_->error;
}

void Emulator::setHidSink(std::function<void(const ByteSeq&)> sink) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->hidSink = std::move(sink);
}

void Emulator::setHidHangUp(std::function<void()> onHangUp) {
  std::lock_guard<std::mutex> lk(d_->m);
  d_->hidHangUp = std::move(onHangUp);
}

}  // namespace emu
