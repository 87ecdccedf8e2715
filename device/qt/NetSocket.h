#pragma once
// The main window's half of the TCP link: a QTcpSocket on the main thread,
// connecting to a numeric IPv4 address (port 9761 unless told otherwise).
// The link's worker sends on the connected socket itself; a frame written
// while the socket still connects waits and goes out once it is connected
// (a socket that fails drops it, and the link's time-outs take over).
// Received data goes to the open link, except a read of 5 bytes or fewer:
// the device's sign of a lost frame, answered by sending the last frame
// again at once ("NET RW").

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "device/LinkCore.h"

class QTcpSocket;

class NetSocket : public QObject, public LinkWriter {
  Q_OBJECT
 public:
  static constexpr std::uint16_t kDefaultPort = 9761;

  explicit NetSocket(QObject* parent = nullptr);
  ~NetSocket() override;

  // A dotted IPv4 address ("a.b.c.d") only; names are refused. False leaves
  // the address unchanged.
  bool SetAddress(const QString& ipv4, std::uint16_t port = kDefaultPort);
  void SetAddress(std::uint32_t ipv4, std::uint16_t port = kDefaultPort);  // first octet most significant
  std::uint32_t Address() const { return address_; }
  std::uint16_t Port() const { return port_; }
  // 0.0.0.0 means no network candidate.
  bool HasIpAddress() const { return address_ != 0; }

  // Activate: start connecting in the background (nothing when already
  // active or when the address is 0.0.0.0). Deactivate: drop the connection.
  void Open();
  void Deactivate();
  bool IsConnected() const;

  // The open TCP link, or null. Main thread. Frames of another link that
  // still wait, and its last frame, are dropped.
  void SetLink(LinkCore* link);

  // Progress for the scan dialog's status line.
  std::function<void(const QString& status)> onStatus;

  // LinkWriter (worker thread): sent on the connected socket at once, or
  // kept until the connecting socket is connected; what the socket cannot
  // take is handed to the main thread.
  void WriteLinkFrame(LinkCore& link, std::span<const std::uint8_t> frame) override;

  // Bytes read from the socket since it was made, with or without a link
  // (main thread; for diagnostics and tests).
  std::size_t BytesReceived() const { return bytesReceived_; }

  static constexpr std::size_t kShortRead = 5;  // a read this long or shorter: a lost frame

 private:
  void OnReadyRead();
  void OnStateChanged(int state);
  void SendOnMain(const ByteSeq& frame);
  // sendLock_ held, connected: sends the whole frame, the kernel first; what
  // it cannot take goes to the main thread (or, on it, into Qt's buffer).
  // Keeps the frame as the last one written.
  void SendLocked(LinkCore* link, std::span<const std::uint8_t> frame, bool onMain);
  void ResendLast();

  // The connected socket's descriptor for the worker's direct send, -1 when
  // not connected. The main thread changes it only under sendLock_, so a
  // worker never sends on a descriptor that is being closed.
  std::mutex sendLock_;
  int sendFd_ = -1;
  bool connecting_ = false;          // sendLock_: a connection is being made
  std::deque<ByteSeq> pending_;      // sendLock_: written while connecting
  ByteSeq lastFrame_;                // sendLock_: the last frame written

  QTcpSocket* socket_ = nullptr;
  std::uint32_t address_ = 0;
  std::uint16_t port_ = kDefaultPort;
  std::size_t bytesReceived_ = 0;
  LinkCore* link_ = nullptr;
};
