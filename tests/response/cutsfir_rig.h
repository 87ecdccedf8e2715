#pragma once
// The real window set connected to the emulator over TCP on 127.0.0.1, for
// the cut, output-mode, FIR designer and FIR file tests: frames as the
// emulator received them, a marker frame that tells when everything posted
// before it has arrived, and the information dialog's message.
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/Commands.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FMain.h"
#include "mainwindow/Forms.h"
#include "platform/FileDialogs.h"
#include "tests/common/qt_pump.h"
#include "tests/common/window_test.h"
#include "tools/emulator/Emulator.h"

namespace cutsfirtest {

using Command = wintest::Frame;

// The poll with this payload byte (and a count) marks the end of what a
// step sent.
inline constexpr std::uint8_t kMarker = 0x5A;

class Rig : public wintest::TestWindowSet {
 public:
  // `setup` prepares the device (parameter block, FIR store) before the
  // editor connects and reads it. The file dialogs answer from `dialogs`.
  explicit Rig(const std::function<void(emu::DeviceState&)>& setup = {}) {
    EXPECT_TRUE(serve()) << em.error();
    if (setup) em.device().withState(setup);
    useTcp();
    auto& t = shortTimings(100);
    // A resend after a reply time-out on a loaded machine would add frames
    // of its own: give the replies all the time they need.
    t.identifiedReplyMs = 20000;
    t.identifiedReplyUsbMs = 20000;
    platform::setFileDialogs(&dialogs);
    open(false);
  }
  ~Rig() {
    close();
    platform::setFileDialogs(nullptr);
  }

  // Connected, the device state read, the level poll running, the link
  // idle.
  bool connect() {
    if (!qtpump::pumpUntil([this] { return ready() && levelPolling(); }, 15000)) {
      ADD_FAILURE() << "not connected";
      return false;
    }
    settle();
    return true;
  }

  // What the device received since the last call, without level polls and
  // keep-alive polls; waits until a marker posted now has arrived, so
  // everything posted before it is in.
  std::vector<Command> settle() {
    const std::uint8_t n = ++markers;
    m().SendCommand(CM_MCS_CMD(m().deviceId(), MCS_POLL, kMarker, n), true);
    const auto marked = [this, n] {
      for (const auto& f : em.device().received())
        if (f.code == MCS_POLL && f.bytes.size() > 8 && f.bytes[6] == kMarker && f.bytes[7] == n) return true;
      return false;
    };
    EXPECT_TRUE(qtpump::pumpUntil(marked, 8000)) << "marker never arrived";
    for (const auto& f : em.device().received()) EXPECT_EQ(f.faults & ~emu::kFaultOverlap, 0u) << int(f.code);
    std::vector<Command> out = frames();
    clear();
    return out;
  }

  // The information dialog's message when it is showing (then closed), or
  // an empty text.
  std::string message() {
    TfmInformation* info = forms->fmInformation;
    if (!info->isVisible()) return {};
    const std::string text = info->lbMessage->text().toStdString();
    info->close();
    return text;
  }

  // Lets a one-shot curve timer fire.
  void drawPending(const char* timer = "tmHpLpCurve") {
    auto* t = m().Find<QTimer>(timer);
    EXPECT_TRUE(qtpump::pumpUntil([t] { return !t || !t->isActive(); }, 2000));
  }

  std::uint8_t markers = 0;
  wintest::FakeDialogs dialogs;
};

inline Command cmd(std::uint8_t code, ByteSeq payload) { return {code, std::move(payload)}; }
inline ByteSeq le16(int v) { return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)}; }

}  // namespace cutsfirtest
