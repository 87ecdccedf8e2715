#include "device/qt/NetSocket.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <cerrno>
#include <sys/socket.h>

NetSocket::NetSocket(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this)) {
  connect(socket_, &QTcpSocket::readyRead, this, [this] { OnReadyRead(); });
  connect(socket_, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
    SetSendFd(s == QAbstractSocket::ConnectedState ? static_cast<int>(socket_->socketDescriptor()) : -1);
    if (!onStatus) return;
    if (s == QAbstractSocket::ConnectingState) onStatus(QStringLiteral("Network Connecting"));
    if (s == QAbstractSocket::ConnectedState)
      onStatus(QStringLiteral("Connecting IP:") + socket_->peerAddress().toString());
  });
  // Socket errors are not shown: the link's time-outs or the scan's watchdog
  // take care of the candidate.
  connect(socket_, &QTcpSocket::errorOccurred, this, [](QAbstractSocket::SocketError) {});
}

NetSocket::~NetSocket() {
  SetSendFd(-1);
  socket_->abort();
}

void NetSocket::SetSendFd(int fd) {
  std::lock_guard g(sendLock_);
  sendFd_ = fd;
}

bool NetSocket::SetAddress(const QString& text, std::uint16_t port) {
  const QStringList parts = text.trimmed().split(QLatin1Char('.'));
  if (parts.size() != 4) return false;
  std::uint32_t a = 0;
  for (const QString& p : parts) {
    if (p.isEmpty() || p.size() > 3) return false;
    for (QChar c : p)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    const int v = p.toInt();
    if (v > 255) return false;
    a = (a << 8) | static_cast<std::uint32_t>(v);
  }
  SetAddress(a, port);
  return true;
}

void NetSocket::SetAddress(std::uint32_t ipv4, std::uint16_t port) {
  address_ = ipv4;
  port_ = port;
}

void NetSocket::Open() {
  if (address_ == 0 || socket_->state() != QAbstractSocket::UnconnectedState) return;
  socket_->connectToHost(QHostAddress(address_), port_);
}

void NetSocket::Deactivate() {
  SetSendFd(-1);
  socket_->abort();
}

bool NetSocket::IsConnected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

void NetSocket::WriteLinkFrame(LinkCore& link, std::span<const std::uint8_t> frame) {
  {
    // The kernel socket takes a whole small frame at once; Qt's own write
    // buffer stays empty, so nothing overtakes anything.
    std::lock_guard g(sendLock_);
    if (sendFd_ >= 0) {
      ssize_t n;
      do {
        n = ::send(sendFd_, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      } while (n < 0 && errno == EINTR);
      if (n == static_cast<ssize_t>(frame.size())) {
        if (link.TrafficWanted()) link.PostTraffic("NET W " + hexBytes(frame));
        return;
      }
      if (n > 0) frame = frame.subspan(static_cast<std::size_t>(n));
    }
  }
  // Not connected, or the socket is full: the main thread writes the rest.
  QPointer<NetSocket> self(this);
  link.Dispatcher().runOnMain(link.Generation(), [self, f = ByteSeq(frame.begin(), frame.end())] {
    if (self) self->SendOnMain(f);
  });
}

void NetSocket::SendOnMain(const ByteSeq& f) {
  if (socket_->state() == QAbstractSocket::ConnectedState) {
    socket_->write(reinterpret_cast<const char*>(f.data()), static_cast<qint64>(f.size()));
    socket_->flush();  // out now, not at the next turn of the event loop
  }
  if (link_ && link_->TrafficWanted()) link_->PostTraffic("NET W " + hexBytes(f));
}

void NetSocket::OnReadyRead() {
  while (socket_->bytesAvailable() > 0) {
    const QByteArray d = socket_->readAll();
    if (d.isEmpty()) break;
    if (!link_) continue;  // no link: nothing to hand the bytes to
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(d.constData()),
                                              static_cast<std::size_t>(d.size()));
    if (link_->TrafficWanted()) link_->PostTraffic("NET R " + hexBytes(bytes.first(firstFrameExtent(bytes))));
    link_->OnInput(bytes);
  }
}
