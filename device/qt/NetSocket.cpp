#include "device/qt/NetSocket.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <algorithm>
#include <cerrno>
#include <sys/socket.h>

NetSocket::NetSocket(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this)) {
  connect(socket_, &QTcpSocket::readyRead, this, [this] { OnReadyRead(); });
  connect(socket_, &QTcpSocket::stateChanged, this,
          [this](QAbstractSocket::SocketState s) { OnStateChanged(static_cast<int>(s)); });
  // Socket errors are not shown: the link's time-outs or the scan's watchdog
  // take care of the candidate.
  connect(socket_, &QTcpSocket::errorOccurred, this, [](QAbstractSocket::SocketError) {});
}

NetSocket::~NetSocket() { Deactivate(); }

void NetSocket::SetLink(LinkCore* link) {
  link_ = link;
  std::lock_guard g(sendLock_);
  pending_.clear();
  lastFrame_.clear();
}

void NetSocket::OnStateChanged(int state) {
  const auto s = static_cast<QAbstractSocket::SocketState>(state);
  {
    std::lock_guard g(sendLock_);
    connecting_ = s == QAbstractSocket::HostLookupState || s == QAbstractSocket::ConnectingState;
    if (s == QAbstractSocket::ConnectedState) {
      sendFd_ = static_cast<int>(socket_->socketDescriptor());
      // What was written while connecting goes out now, in order, before
      // the worker can send anything newer.
      while (!pending_.empty()) {
        const ByteSeq f = std::move(pending_.front());
        pending_.pop_front();
        SendLocked(link_, f, true);
      }
    } else {
      sendFd_ = -1;
      if (!connecting_) pending_.clear();  // the connection failed or ended
    }
  }
  if (!onStatus) return;
  if (s == QAbstractSocket::ConnectingState) onStatus(QStringLiteral("Network Connecting"));
  if (s == QAbstractSocket::ConnectedState)
    onStatus(QStringLiteral("Connecting IP:") + socket_->peerAddress().toString());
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
  {
    std::lock_guard g(sendLock_);
    sendFd_ = -1;
    pending_.clear();
  }
  socket_->abort();
}

bool NetSocket::IsConnected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

void NetSocket::SendLocked(LinkCore* link, std::span<const std::uint8_t> frame, bool onMain) {
  lastFrame_.assign(frame.begin(), frame.end());
  // The frame's traffic line goes out before the write, so the device's
  // reply, logged on the main thread as it is read, never shows above it.
  if (link && link->TrafficWanted()) link->PostTraffic("NET W " + hexBytes(frame));
  if (sendFd_ >= 0) {
    // The kernel socket takes a whole small frame at once; Qt's own write
    // buffer stays empty, so nothing overtakes anything.
    ssize_t n;
    do {
      n = ::send(sendFd_, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(frame.size())) return;
    if (n > 0) frame = frame.subspan(static_cast<std::size_t>(n));
  }
  // The socket is full (or gone): the main thread writes the rest.
  if (onMain) {
    SendOnMain(ByteSeq(frame.begin(), frame.end()));
    return;
  }
  if (!link) return;
  QPointer<NetSocket> self(this);
  link->RunOnMain([self, f = ByteSeq(frame.begin(), frame.end())] {
    if (self) self->SendOnMain(f);
  });
}

void NetSocket::WriteLinkFrame(LinkCore& link, std::span<const std::uint8_t> frame) {
  std::lock_guard g(sendLock_);
  if (sendFd_ < 0 && connecting_) {
    // Written once connected. A resend of the frame still waiting adds
    // nothing.
    if (pending_.empty() || !std::equal(frame.begin(), frame.end(), pending_.back().begin(), pending_.back().end()))
      pending_.emplace_back(frame.begin(), frame.end());
    return;
  }
  SendLocked(&link, frame, false);
}

void NetSocket::SendOnMain(const ByteSeq& f) {
  if (socket_->state() == QAbstractSocket::ConnectedState) {
    socket_->write(reinterpret_cast<const char*>(f.data()), static_cast<qint64>(f.size()));
    socket_->flush();  // out now, not at the next turn of the event loop
  }
}

void NetSocket::ResendLast() {
  ByteSeq f;
  {
    std::lock_guard g(sendLock_);
    if (lastFrame_.empty() || sendFd_ < 0) return;
    f = lastFrame_;
    ssize_t n;
    do {
      n = ::send(sendFd_, f.data(), f.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(f.size())) {
      const std::size_t sent = n > 0 ? static_cast<std::size_t>(n) : 0;
      socket_->write(reinterpret_cast<const char*>(f.data() + sent), static_cast<qint64>(f.size() - sent));
      socket_->flush();
    }
  }
  if (link_ && link_->TrafficWanted()) link_->PostTraffic("NET RW " + hexBytes(f));
}

void NetSocket::OnReadyRead() {
  while (socket_->bytesAvailable() > 0) {
    const QByteArray d = socket_->readAll();
    if (d.isEmpty()) break;
    bytesReceived_ += static_cast<std::size_t>(d.size());
    // Without a link nothing is handed over, and nothing is sent again: the
    // last frame belongs to no open link.
    if (!link_) continue;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(d.constData()),
                                              static_cast<std::size_t>(d.size()));
    if (link_->TrafficWanted()) link_->PostTraffic("NET R " + hexBytes(bytes.first(firstFrameExtent(bytes))));
    if (bytes.size() > kShortRead)
      link_->OnInput(bytes);
    else
      ResendLast();
  }
}
