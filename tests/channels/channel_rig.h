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

#include "device/LUnitControl.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FNetWorkScan.h"
#include "mainwindow/Forms.h"
#include "tests/common/qt_pump.h"
#include "tests/common/window_test.h"
#include "tools/emulator/Emulator.h"

// QString in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace chtest {

using wintest::Frame;
using wintest::NoHid;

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

class Rig : public wintest::TestWindowSet {
 public:
  // Over TCP on 127.0.0.1; `setup` shapes the device before the editor
  // starts. Offline: no device to find (address 0.0.0.0, no serial port);
  // offline() then takes the scan dialog's Demo. The level poll runs every
  // `levelPollMs` (by default seldom enough never to come between a test's
  // frames).
  explicit Rig(const std::function<void(emu::DeviceState&)>& setup = {}, bool online = true,
               int levelPollMs = 60000)
      : TestWindowSet(std::make_shared<NoHid>()) {
    if (online) {
      EXPECT_TRUE(serve()) << em.error();
    }
    if (setup) em.device().withState(setup);
    useTcp(online);
    shortTimings(levelPollMs).keepAliveIdleMs = 600000;
    open();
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
  // Shows a page through its page button rzbMenu<name> (Gain, Delay,
  // Matrix, InA..Out6, ...).
  void showPage(const QString& name) {
    if (auto* b = find<QWidget>("rzbMenu" + name)) QTest::mouseClick(b, Qt::LeftButton);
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
