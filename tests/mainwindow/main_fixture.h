#pragma once
// The real window set against the device emulator over loopback (TCP on
// 127.0.0.1), or offline after the scan's Demo: the fixture of the main
// window's tests.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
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
#include "tests/common/window_set.h"
#include "tools/emulator/Emulator.h"

namespace mwtest {

using qtpump::pumpFor;
using qtpump::pumpUntil;

inline void put16(emu::Block& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// The window active, as a user's click or the window system makes it
// (activation comes as an event of the window system); false when it does
// not come.
inline bool activated(QWidget* window) {
  window->activateWindow();
  return pumpUntil([window] { return QApplication::activeWindow() == window; }, 5000);
}

// The file dialog shown (the program's own, not a stand-in), or null.
inline QFileDialog* shownFileDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// The current folder for the time of a test.
struct InFolder {
  explicit InFolder(const QString& path) : before(QDir::currentPath()) { QDir::setCurrent(path); }
  ~InFolder() { QDir::setCurrent(before); }
  QString before;
};

// File names answered at once: the next one set by the test.
using wintest::FakeDialogs;

class MainWindowTest : public ::testing::Test, public wintest::WindowSet {
 protected:
  void SetUp() override {
    platform::setFileDialogs(&dialogs);
    shortTimings(20);
    ASSERT_TRUE(serve());
  }
  void TearDown() override {
    close();
    platform::setFileDialogs(nullptr);
  }

  // Builds the window set; connected to the emulator over TCP, or (offline)
  // after the scan found nothing and Demo was pressed. With demo false the
  // scan is left to find what the endpoints offer (a serial port).
  void start(bool online = true, bool demo = true) {
    useTcp(online);
    open();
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
    return waitUploaded(ms);
  }

  FakeDialogs dialogs;
};

}  // namespace mwtest
