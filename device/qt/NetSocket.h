#pragma once
// The main window's half of the TCP link: a QTcpSocket on the main thread,
// connecting to a numeric IPv4 address (port 9761 unless told otherwise).
// Writes of the link's worker are handed to the main thread; every received
// byte goes to the open link.

#include <QObject>
#include <QString>
#include <cstdint>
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

  // The open TCP link, or null. Main thread.
  void SetLink(LinkCore* link) { link_ = link; }

  // Progress for the scan dialog's status line.
  std::function<void(const QString& status)> onStatus;

  // LinkWriter (worker thread): sent on the connected socket at once; when
  // the socket cannot take it, handed to the main thread.
  void WriteLinkFrame(LinkCore& link, std::span<const std::uint8_t> frame) override;

 private:
  void OnReadyRead();
  void SendOnMain(const ByteSeq& frame);
  void SetSendFd(int fd);

  // The connected socket's descriptor for the worker's direct send, -1 when
  // not connected. The main thread changes it only under sendLock_, so a
  // worker never sends on a descriptor that is being closed.
  std::mutex sendLock_;
  int sendFd_ = -1;

  QTcpSocket* socket_ = nullptr;
  std::uint32_t address_ = 0;
  std::uint16_t port_ = kDefaultPort;
  LinkCore* link_ = nullptr;
};
