#pragma once
// The real window set against the device emulator over loopback (TCP on
// 127.0.0.1), or offline after the scan's Demo: the fixture of the main
// window's tests.
#include <QAbstractButton>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "device/Commands.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FNetWorkScan.h"
#include "mainwindow/Forms.h"
#include "platform/Endpoints.h"
#include "platform/FileDialogs.h"
#include "platform/Timings.h"
#include "tests/common/qt_pump.h"
#include "tools/emulator/Emulator.h"

namespace mwtest {

using qtpump::pumpFor;
using qtpump::pumpUntil;

inline void put16(emu::Block& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// File names answered at once: the next one set by the test.
class FakeDialogs : public platform::FileDialogs {
 public:
  QString next;
  void openFileName(QWidget*, const QString&, const QString&, Done done) override { done(next); }
  void saveFileName(QWidget*, const QString&, const QString&, const QString&, Done done) override { done(next); }
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setFileDialogs(&dialogs);
    saved = platform::timings();
    auto& t = platform::timings();
    t.startConnectMs = 10;
    t.scanStepMs = 10;
    t.levelPollMs = 20;
    auto& e = platform::endpoints();
    e.deviceAddress = "0.0.0.0";
    e.serialPorts = [] { return std::vector<std::string>{}; };
    e.hidBackend.reset();
    ASSERT_TRUE(em.startTcp(0));
    e.tcpPort = em.tcpPort();
  }
  void TearDown() override {
    forms.reset();
    platform::setFileDialogs(nullptr);
    em.stop();
    platform::timings() = saved;
    platform::endpoints().deviceAddress = "0.0.0.0";
  }

  // Builds the window set; connected to the emulator over TCP, or (offline)
  // after the scan found nothing and Demo was pressed. With demo false the
  // scan is left to find what the endpoints offer (a serial port).
  void start(bool online = true, bool demo = true) {
    platform::endpoints().deviceAddress = online ? "127.0.0.1" : "0.0.0.0";
    forms = std::make_unique<AppForms>();
    main = forms->fmMain;
    main->show();
    if (online || !demo) return;
    TfmNetwork* scan = forms->fmNetwork;
    ASSERT_TRUE(pumpUntil([&] { return scan->isVisible() && scan->btnExit->isEnabled(); }, 10000));
    scan->btnExit->click();
    ASSERT_TRUE(pumpUntil([&] { return !scan->isVisible(); }, 5000));
  }

  // Connects and waits until the upload's closing poll went out and the
  // level poll runs.
  bool startUploaded(int ms = 20000) {
    start(true);
    const auto polling = [&] {
      const auto* t = main ? main->Find<QTimer>("tmInLevelDet") : nullptr;
      return t && t->isActive();
    };
    if (!pumpUntil(polling, ms)) return false;
    return pumpUntil([&] { return count(MCS_LEVELS) > 0; }, ms);
  }

  // Frames of a code the emulator received.
  int count(std::uint8_t code) {
    int n = 0;
    for (const auto& f : em.device().received()) n += f.code == code;
    return n;
  }
  std::vector<emu::FrameRecord> received(std::uint8_t code) {
    std::vector<emu::FrameRecord> out;
    for (const auto& f : em.device().received())
      if (f.code == code) out.push_back(f);
    return out;
  }
  // The payload of the last frame of a code, or nothing.
  std::vector<std::uint8_t> lastPayload(std::uint8_t code) {
    const auto r = received(code);
    if (r.empty()) return {};
    const auto& b = r.back().bytes;
    return std::vector<std::uint8_t>(b.begin() + 6, b.end() - 3);
  }
  platform::Timings saved;
  FakeDialogs dialogs;
  emu::Emulator em;
  std::unique_ptr<AppForms> forms;
  TfmMain* main = nullptr;
};

}  // namespace mwtest
