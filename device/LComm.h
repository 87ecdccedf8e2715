#pragma once
// The serial link: a port opened fully raw (8N1 at the given rate, no echo,
// no line-ending or flow-control mapping) whose descriptor joins the worker's
// wait as its receive source.

#include <string>
#include <vector>

#include "device/LinkCore.h"

struct sp_port;

class LComm : public LinkCore {
 public:
  explicit LComm(LinkDispatcher& dispatcher);
  ~LComm() override;

  // Opens and configures the port and starts the worker. Parity: 0 none,
  // 1 odd, 2 even; stop bits 1 or 2. False when the rate is outside 1200 to
  // 128000, the link is already open, or the port cannot be opened or set.
  bool Open(const std::string& portName, int baudRate = 115200, int byteSize = 8, int parity = 0,
            int stopBits = 1);
  void Close() override;

  // Time-outs that resend the frame without counting against the retry limit.
  void SetPendingResend(int n) { pendingResends_.store(n < 0 ? 0 : n); }
  int PendingResends() const { return pendingResends_.load(); }

 protected:
  void WriteMedium(std::span<const std::uint8_t> bytes) override;
  int MediumFd() const override { return fd_; }
  bool ReadMedium(std::vector<std::uint8_t>& out) override;
  void OnFrameCopied(std::span<const std::uint8_t> frame) override;
  void OnFrameAssembled(std::span<const std::uint8_t> frame) override;
  void CloseHandles();

 private:
  int fd_ = -1;
  sp_port* port_ = nullptr;
};

class LCommProc final : public LComm {
 public:
  using LComm::LComm;
  ~LCommProc() override {
    Close();
    JoinWorker();
    CloseHandles();  // a port a worker left behind used is closed now
  }
};

// The system's serial ports, sorted by name.
std::vector<std::string> systemSerialPorts();
