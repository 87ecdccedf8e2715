#pragma once
// The main window's link and connection state. TfmMain inherits it, so the
// fields keep their names on the window (main->FConnected); the operations
// that own them are the window's link section: device/qt/FMainLink.cpp (send,
// link tuning, reply dispatch, link events) and device/qt/FMainConnect.cpp
// (media, connect, handshake, disconnect).
#include <QString>
#include <cstdint>
#include <memory>

class HidBackend;
class LCommProc;
class LNetProc;
class LUsbProc;
class LinkDispatcherQt;
class NetSocket;
class UsbHost;

namespace mainwin {

struct LinkState {
  // The device ID written into every command and checked on every reply.
  std::int32_t FDeviceId = 0;
  // A device answered the connect command and its link is up.
  std::uint8_t FDeviceOnline = 0;
  // The device identified as a supported unit (the button shows on-line).
  std::uint8_t FConnected = 0;
  // A scan candidate's connect command waits for its answer.
  std::uint8_t FLinkOpening = 0;
  // The serial port the scan chose.
  QString FPortName;
  // The device's network address, first octet first.
  std::uint8_t FIpAddress[4] = {};
  // The open link: at most one of the three.
  LCommProc* FCommLink = nullptr;
  LUsbProc* FUsbLink = nullptr;
  LNetProc* FNetLink = nullptr;

 protected:
  // The links' dispatcher (made with the window): frames and link events
  // reach TfmMain::Dispatch through it.
  LinkDispatcherQt* FDispatcher = nullptr;
  // The media of the USB and TCP links; the backend outlives the host that
  // uses it.
  std::shared_ptr<HidBackend> FHidBackend;
  std::unique_ptr<UsbHost> FUsbHost;
  NetSocket* FSocket = nullptr;
};

}  // namespace mainwin
