/*
 * Constructs the USB and TCP links; both take the keep-alive reply time-out from the platform
 * timings, and only USB allows extra silent time-outs.
 */
#include "device/LUsb.h"

#include "platform/Timings.h"

LUsb::LUsb(LinkDispatcher& dispatcher, LinkWriter& writer) : LinkCore(LinkKind::Usb, dispatcher), writer_(writer) {
  extraSilentTimeouts_ = 4;
  keepAliveReplyMs_ = platform::timings().keepAliveReplyMs;
}

LUsb::~LUsb() { Close(); }

LNet::LNet(LinkDispatcher& dispatcher, LinkWriter& writer) : LinkCore(LinkKind::Net, dispatcher), writer_(writer) {
  keepAliveReplyMs_ = platform::timings().keepAliveReplyMs;
}

LNet::~LNet() { Close(); }
