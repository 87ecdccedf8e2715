#pragma once
// The real window set connected to the emulator over TCP on 127.0.0.1, for
// the cut, output-mode, FIR designer and FIR file tests: frames as the
// emulator received them, a marker frame that tells when everything posted
// before it has arrived, and the information dialog's message.
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/Commands.h"
#include "device/LinkCore.h"
#include "mainwindow/FInformation.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/Forms.h"
#include "platform/Endpoints.h"
#include "platform/FileDialogs.h"
#include "platform/Timings.h"
#include "tests/common/qt_pump.h"
#include "tools/emulator/Emulator.h"

namespace cutsfirtest {

struct Command {
  std::uint8_t code;
  ByteSeq payload;
  bool operator==(const Command&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Command& c) {
  o << "{" << int(c.code) << ":";
  for (auto b : c.payload) o << " " << int(b);
  return o << "}";
}

// Answers every file dialog at once with `next` (empty: cancelled).
class FakeDialogs : public platform::FileDialogs {
 public:
  QString next;
  int asked = 0;
  void openFileName(QWidget*, const QString&, const QString&, Done done) override {
    ++asked;
    done(next);
  }
  void saveFileName(QWidget*, const QString&, const QString&, const QString&, Done done) override {
    done(next);
  }
};

// The poll with this payload byte (and a count) marks the end of what a
// step sent.
inline constexpr std::uint8_t kMarker = 0x5A;

class Rig {
 public:
  // `setup` prepares the device (parameter block, FIR store) before the
  // editor connects and reads it.
  explicit Rig(const std::function<void(emu::DeviceState&)>& setup = {}) {
    saved = platform::timings();
    auto& e = platform::endpoints();
    e.deviceAddress = "0.0.0.0";
    EXPECT_TRUE(em.startTcp(0)) << em.error();
    if (setup) em.device().withState(setup);
    e.serialPorts = [] { return std::vector<std::string>{}; };
    e.deviceAddress = "127.0.0.1";
    e.tcpPort = em.tcpPort();
    e.hidBackend.reset();
    auto& t = platform::timings();
    t.startConnectMs = 10;
    t.levelPollMs = 100;
    // A resend after a reply time-out on a loaded machine would add frames
    // of its own: give the replies all the time they need.
    t.identifiedReplyMs = 20000;
    t.identifiedReplyUsbMs = 20000;
    platform::setFileDialogs(&dialogs);
    forms = std::make_unique<AppForms>();
  }
  ~Rig() {
    forms.reset();
    platform::setFileDialogs(nullptr);
    platform::endpoints().hidBackend.reset();
    em.stop();
    platform::timings() = saved;
    platform::endpoints().deviceAddress = "0.0.0.0";
  }

  TfmMain& m() { return *forms->fmMain; }
  template <class T>
  T* find(const QString& name) {
    T* c = m().Find<T>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
  }

  // Connected, the device state read, the link idle.
  bool connect() {
    const auto ready = [this] {
      const LinkCore* link = m().OpenLink();
      auto* poll = m().Find<QTimer>("tmInLevelDet");
      return m().FConnected && m().FDeviceOnline && m().FAckState == 0 && m().FOperation == 0 &&
             !forms->fmProcess->isVisible() && poll && poll->isActive() && link && !link->Busy();
    };
    if (!qtpump::pumpUntil(ready, 15000)) {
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
    std::vector<Command> out;
    for (const auto& f : em.device().received()) {
      EXPECT_EQ(f.faults & ~emu::kFaultOverlap, 0u) << int(f.code);
      const LCmd c(f.bytes, 1);
      if (c.Code() == MCS_LEVELS || c.Code() == MCS_POLL) continue;
      out.push_back({c.Code(), c.Payload()});
    }
    em.device().clearLog();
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

  platform::Timings saved;
  std::uint8_t markers = 0;
  emu::Emulator em;
  FakeDialogs dialogs;
  std::unique_ptr<AppForms> forms;
};

inline Command cmd(std::uint8_t code, ByteSeq payload) { return {code, std::move(payload)}; }
inline ByteSeq le16(int v) { return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)}; }

}  // namespace cutsfirtest
