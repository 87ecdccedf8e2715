#pragma once
// The USB HID link and the TCP link: their bytes are written by the main
// window's HID device or socket (a LinkWriter) and handed over on the main
// thread with OnInput. They differ only in that the USB link lets four more
// silent time-outs pass after its retry limit before it reports no reply.

#include "device/LinkCore.h"

class LUsb : public LinkCore {
 public:
  LUsb(LinkDispatcher& dispatcher, LinkWriter& writer);
  ~LUsb() override;
  bool Open() { return StartLink(); }

 protected:
  void WriteMedium(std::span<const std::uint8_t> bytes) override { writer_.WriteLinkFrame(*this, bytes); }

 private:
  LinkWriter& writer_;
};

class LUsbProc final : public LUsb {
 public:
  using LUsb::LUsb;
  ~LUsbProc() override {
    Close();
    JoinWorker();
  }
};

class LNet : public LinkCore {
 public:
  LNet(LinkDispatcher& dispatcher, LinkWriter& writer);
  ~LNet() override;
  bool Open() { return StartLink(); }

 protected:
  void WriteMedium(std::span<const std::uint8_t> bytes) override { writer_.WriteLinkFrame(*this, bytes); }

 private:
  LinkWriter& writer_;
};

class LNetProc final : public LNet {
 public:
  using LNet::LNet;
  ~LNetProc() override {
    Close();
    JoinWorker();
  }
};
