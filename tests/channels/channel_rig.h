#pragma once
// The real window set against the emulator over TCP on 127.0.0.1, for the
// channel pages' tests: connect, act on the controls, then compare the
// frames the emulator received, its parameter block and the model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/Commands.h"
#include "platform/HidBackend.h"
#include "device/LCmd.h"
#include "device/LUnitControl.h"
#include "device/LinkCore.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FNetWorkScan.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/Forms.h"
#include "platform/Endpoints.h"
#include "platform/Timings.h"
#include "tests/common/qt_pump.h"
#include "tools/emulator/Emulator.h"

// QString in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace chtest {

class NoHid : public HidBackend {
 public:
  std::vector<HidDeviceInfo> enumerate(std::uint16_t, std::uint16_t) override { return {}; }
  std::shared_ptr<HidDevice> open(const HidDeviceInfo&) override { return nullptr; }
  void setListener(HidListener*) override {}
};

struct Frame {
  std::uint8_t code = 0;
  ByteSeq payload;
  bool operator==(const Frame&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Frame& f) {
  os << "[0x" << std::hex << int(f.code) << ":";
  for (auto b : f.payload) os << " " << int(b);
  return os << std::dec << "]";
}

// Offsets of a channel's fields in the device's parameter block.
inline std::size_t gainAt(int ch) {
  return emu::block::recordOffset(ch) + (ch < 2 ? emu::block::in::kGain : emu::block::out::kGain);
}
inline std::size_t delayAt(int ch) {
  return emu::block::recordOffset(ch) + (ch < 2 ? emu::block::in::kDelay : emu::block::out::kDelay);
}
inline std::size_t polarityAt(int ch) {
  return emu::block::recordOffset(ch) + (ch < 2 ? emu::block::in::kPolarity : emu::block::out::kPolarity);
}
inline std::size_t linkAt(int ch) {
  return emu::block::recordOffset(ch) + (ch < 2 ? emu::block::in::kLink : emu::block::out::kLink);
}

class Rig {
 public:
  // Over TCP on 127.0.0.1; `setup` shapes the device before the editor
  // starts. Offline: no device to find (address 0.0.0.0, no serial port);
  // offline() then takes the scan dialog's Demo.
  explicit Rig(const std::function<void(emu::DeviceState&)>& setup = {}, bool online = true) {
    saved_ = platform::timings();
    auto& e = platform::endpoints();
    if (online) {
      EXPECT_TRUE(em.startTcp(0)) << em.error();
    }
    if (setup) em.device().withState(setup);
    e.deviceAddress = online ? "127.0.0.1" : "0.0.0.0";
    e.tcpPort = em.tcpPort();
    e.serialPorts = [] { return std::vector<std::string>{}; };
    e.hidBackend = std::make_shared<NoHid>();
    auto& t = platform::timings();
    t.startConnectMs = 10;
    t.scanStepMs = 10;
    t.levelPollMs = 60000;
    t.keepAliveIdleMs = 600000;
    forms = std::make_unique<AppForms>();
    forms->fmMain->show();
  }
  ~Rig() {
    forms.reset();
    platform::endpoints().hidBackend.reset();
    em.stop();
    platform::timings() = saved_;
    platform::endpoints().deviceAddress = "0.0.0.0";
  }

  TfmMain& m() { return *forms->fmMain; }

  template <class T>
  T* find(const QString& name) {
    T* w = m().Find<T>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }

  // Connected, the device state read, the link idle.
  bool ready() {
    const LinkCore* link = m().OpenLink();
    return m().FConnected && m().FDeviceOnline && m().FAckState == 0 && m().FOperation == 0 &&
           !forms->fmProcess->isVisible() && link && !link->Busy() && link->QueueLength() == 0;
  }
  bool connect() {
    if (!qtpump::pumpUntil([this] { return ready(); }, 15000)) {
      ADD_FAILURE() << "not ready";
      return false;
    }
    activate();
    return true;
  }
  // The scan finds nothing; Demo closes it: the window works offline.
  bool offline() {
    TfmNetwork* scan = forms->fmNetwork;
    if (!qtpump::pumpUntil([scan] { return scan->isVisible() && scan->btnExit->isEnabled(); }, 15000)) {
      ADD_FAILURE() << "no scan dialog";
      return false;
    }
    scan->btnExit->click();
    if (!qtpump::pumpUntil([scan] { return !scan->isVisible(); }, 5000)) return false;
    activate();
    return !m().FDeviceOnline;
  }
  // The main window active, so that the focus moves between its controls.
  void activate() {
    m().activateWindow();
    m().raise();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&m()));
  }
  // Shows a page through its page button rzbMenu<name> (Gain, Delay,
  // Matrix, InA..Out6, ...).
  void showPage(const QString& name) {
    if (auto* b = find<QWidget>("rzbMenu" + name)) QTest::mouseClick(b, Qt::LeftButton);
  }
  // Everything sent is answered and nothing waits.
  bool settle(int ms = 5000) {
    return qtpump::pumpUntil(
        [this] {
          const LinkCore* link = m().OpenLink();
          return (!link || (!link->Busy() && link->QueueLength() == 0)) && !em.device().awaitingReply();
        },
        ms);
  }

  // The commands the device received, polls and level requests left out.
  std::vector<Frame> frames() {
    std::vector<Frame> out;
    for (const auto& f : em.device().received()) {
      const LCmd c(f.bytes, 1);
      if (c.Code() == MCS_POLL || c.Code() == MCS_LEVELS) continue;
      out.push_back({c.Code(), c.Payload()});
    }
    return out;
  }
  std::vector<Frame> frames(std::uint8_t code) {
    auto all = frames();
    std::erase_if(all, [code](const Frame& f) { return f.code != code; });
    return all;
  }
  void clear() { em.device().clearLog(); }

  std::vector<std::uint8_t> modelBlock() {
    const auto b = block::bytes(m().FModel->Block());
    return {b.begin(), b.end()};
  }
  std::vector<std::uint8_t> deviceBlock() {
    const emu::Block b = em.device().params();
    return {b.begin(), b.end()};
  }

  // Types `text` into an edit as a user does: focus, select all, keys.
  void type(QLineEdit* e, const QString& text) {
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  // Types `text` (null: nothing, the edit only gets the focus) into an
  // edit, then presses Enter or leaves it; true once everything sent is
  // answered.
  bool enter(QLineEdit* e, const char* text, bool pressEnter) {
    if (text)
      type(e, text);
    else
      e->setFocus(Qt::MouseFocusReason);
    if (pressEnter)
      QTest::keyClick(e, Qt::Key_Return);
    else
      leave(e);
    return settle();
  }
  // Waits until everything sent is answered, then forgets the frames.
  bool fresh() {
    const bool ok = settle();
    clear();
    return ok;
  }
  // Leaves an edit for another control.
  void leave(QLineEdit* e) {
    if (QWidget* other = m().Find<QWidget>("rzbMenuLink")) other->setFocus(Qt::TabFocusReason);
    if (e->hasFocus()) {
      QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
      QCoreApplication::sendEvent(e, &out);
    }
  }

  emu::Emulator em;
  std::unique_ptr<AppForms> forms;

 private:
  platform::Timings saved_;
};

// A suite whose tests share one connected window set, with the page
// `page` shown (the Gain page when empty).
template <const char* page>
class SharedRig : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    rig = new Rig;
    ASSERT_TRUE(rig->connect());
    if (page[0]) rig->showPage(page);
  }
  static void TearDownTestSuite() {
    delete rig;
    rig = nullptr;
  }
  static inline Rig* rig = nullptr;
};

}  // namespace chtest
