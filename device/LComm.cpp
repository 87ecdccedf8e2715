/*
 * Opens a serial device for the link worker and puts it into raw, non-blocking byte transfer. When
 * libserialport recognizes the name, it opens and configures the device; any other name (such as a
 * pseudo-terminal) is opened directly and configured with termios. Open flushes both directions
 * and then starts the link. Close stops the link and releases the handles only when no worker
 * still uses them. WriteMedium and ReadMedium move bytes over the shared descriptor fd_, and the
 * frame hooks post hex traffic lines.
 */
#include "device/LComm.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <libserialport.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/Timings.h"

namespace {

// Only the listed rates map to a constant. For example, 128000 passes Open's range check but is
// not listed, so configureRaw then keeps the speed that tcgetattr read.
bool termiosSpeed(int baud, speed_t& out) {
  switch (baud) {
    case 1200: out = B1200; return true;
    case 2400: out = B2400; return true;
    case 4800: out = B4800; return true;
    case 9600: out = B9600; return true;
    case 19200: out = B19200; return true;
    case 38400: out = B38400; return true;
    case 57600: out = B57600; return true;
    case 115200: out = B115200; return true;
    default: return false;
  }
}

// Raw mode with the given frame settings; everything else off.
bool configureRaw(int fd, int baud, int byteSize, int parity, int stopBits) {
  // Starting from the current attributes keeps the fields cfmakeraw leaves alone. A failed read
  // returns before anything is changed.
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return false;
  ::cfmakeraw(&t);
  // Clearing flow control, parity, size and stop bits first gives the switches below a blank field
  // to OR into.
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  // CREAD enables the receiver; without it no bytes arrive. CLOCAL ignores the modem control
  // lines.
  t.c_cflag |= CLOCAL | CREAD;
  switch (byteSize) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
  }
  // Parity 1 is odd and 2 is even; any other value leaves parity off. Any stop-bit value other
  // than 2 means one.
  if (parity == 1) t.c_cflag |= PARENB | PARODD;
  if (parity == 2) t.c_cflag |= PARENB;
  if (stopBits == 2) t.c_cflag |= CSTOPB;
  // With VMIN and VTIME both 0, read returns at once, giving 0 bytes when nothing waits.
  // ReadMedium relies on this.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  speed_t sp;
  if (termiosSpeed(baud, sp)) {
    ::cfsetispeed(&t, sp);
    ::cfsetospeed(&t, sp);
  }
  return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

LComm::LComm(LinkDispatcher& dispatcher) : LinkCore(LinkKind::Serial, dispatcher) {
  keepAliveReplyMs_ = platform::timings().keepAliveReplySerialMs;
  reportUnexpectedWait_ = true;
}

// If a worker was left behind, the handles stay open here and are closed by a destructor such as
// LCommProc's.
LComm::~LComm() { LComm::Close(); }

bool LComm::Open(const std::string& name, int baud, int byteSize, int parity, int stopBits) {
  if (baud < 1200 || baud > 128000) return false;
  // A descriptor kept for a left-behind worker leaves fd_ at 0 or above, which also refuses a new
  // Open.
  if (IsOpen() || fd_ >= 0 || name.empty()) return false;

  // libserialport knows the system's ports; a pseudo-terminal it cannot
  // describe is opened directly.
  if (sp_get_port_by_name(name.c_str(), &port_) == SP_OK) {
    // The steps run in order and stop at the first failure, after which CloseHandles frees the
    // port that sp_get_port_by_name allocated. sp_get_port_handle yields the descriptor that the
    // worker waits on.
    if (sp_open(port_, SP_MODE_READ_WRITE) != SP_OK || sp_set_baudrate(port_, baud) != SP_OK ||
        sp_set_bits(port_, byteSize) != SP_OK ||
        sp_set_parity(port_, parity == 1 ? SP_PARITY_ODD : parity == 2 ? SP_PARITY_EVEN : SP_PARITY_NONE) !=
            SP_OK ||
        sp_set_stopbits(port_, stopBits == 2 ? 2 : 1) != SP_OK ||
        sp_set_flowcontrol(port_, SP_FLOWCONTROL_NONE) != SP_OK || sp_get_port_handle(port_, &fd_) != SP_OK) {
      CloseHandles();
      return false;
    }
    // Make sure nothing maps or echoes bytes, whatever the port had.
    termios t{};
    if (::tcgetattr(fd_, &t) == 0) {
      t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
      t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
      t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
      t.c_cc[VMIN] = 0;
      t.c_cc[VTIME] = 0;
      ::tcsetattr(fd_, TCSANOW, &t);
    }
  } else {
    // A null port_ tells CloseHandles to release this descriptor with close() rather than
    // sp_close.
    port_ = nullptr;
    fd_ = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0 || !configureRaw(fd_, baud, byteSize, parity, stopBits)) {
      CloseHandles();
      return false;
    }
  }
  // Both paths meet here. Non-blocking I/O lets WriteMedium and ReadMedium return instead of
  // stalling the worker.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK) != 0) {
    CloseHandles();
    return false;
  }
  ::tcflush(fd_, TCIOFLUSH);
  if (!StartLink()) {
    CloseHandles();
    return false;
  }
  return true;
}

void LComm::Close() {
  LinkCore::Close();
  // A worker left behind may still use the port: it is closed when the
  // object is freed, after the worker has ended (DeleteLink).
  if (!WorkerLeftBehind()) CloseHandles();
}

// After one call fd_ is -1 and port_ is null, so calling it again does nothing. sp_close owns a
// libserialport descriptor, which is why close() is used only on the other path.
void LComm::CloseHandles() {
  if (fd_ >= 0) ::tcflush(fd_, TCIOFLUSH);
  if (port_) {
    sp_close(port_);
    sp_free_port(port_);
    port_ = nullptr;
  } else if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = -1;
}

// Loops over partial writes. Each EAGAIN waits up to 100 ms for POLLOUT, ten times at most per
// call, so a full queue delays the worker about one second before the remaining bytes are dropped.
void LComm::WriteMedium(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  int spins = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && spins++ < 10) {
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    return;  // the port is gone or stuck; the reply time-out takes over
  }
}

// Appends everything readable in 512-byte reads. Returns true once nothing is left and false on
// any other error.
bool LComm::ReadMedium(std::vector<std::uint8_t>& out) {
  std::uint8_t buf[512];
  for (;;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      out.insert(out.end(), buf, buf + n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A raw terminal reads 0 bytes when nothing waits; a hang-up shows in the wait.
    if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) return true;
    return false;  // an error: the port is gone
  }
}

void LComm::OnFrameCopied(std::span<const std::uint8_t> f) {
  // Checks TrafficWanted first, so the hex string is built only when it will be posted.
  if (TrafficWanted()) PostTraffic("COM W " + hexBytes(f));
}

void LComm::OnFrameAssembled(std::span<const std::uint8_t> f) {
  if (TrafficWanted()) PostTraffic("COM R " + hexBytes(f));
}

std::vector<std::string> systemSerialPorts() {
  std::vector<std::string> out;
  sp_port** list = nullptr;
  if (sp_list_ports(&list) != SP_OK) return out;
  // The list ends with a null entry. Its names are copied out before the list is freed.
  for (int i = 0; list[i]; ++i) out.emplace_back(sp_get_port_name(list[i]));
  sp_free_port_list(list);
  std::sort(out.begin(), out.end());
  return out;
}
