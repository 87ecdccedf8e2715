#pragma once
// The program's real window set against the device emulator over loopback,
// as the tests and benchmarks that drive the main window build it: the
// endpoints and timings injected before the window set exists and put back
// after it, the emulator serving TCP on 127.0.0.1, waiting for the connect
// and the upload, and the frames the emulator received. Free of gtest, so a
// benchmark can use it; each test's own rig adds its helpers on top.
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "device/Commands.h"
#include "device/LCmd.h"
#include "device/LUnitControl.h"
#include "device/LinkCore.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FProcess.h"
#include "mainwindow/Forms.h"
#include "platform/Endpoints.h"
#include "platform/FileDialogs.h"
#include "platform/HidBackend.h"
#include "platform/Timings.h"
#include "tests/common/qt_pump.h"
#include "tools/emulator/Emulator.h"

namespace wintest {

// A HID backend that finds no device: the scan's USB step has nothing to try.
class NoHid : public HidBackend {
 public:
  std::vector<HidDeviceInfo> enumerate(std::uint16_t, std::uint16_t) override { return {}; }
  std::shared_ptr<HidDevice> open(const HidDeviceInfo&) override { return nullptr; }
  void setListener(HidListener*) override {}
};

// Counts the paint events of the controls it is installed on.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Endpoints that reach no device: the address 0.0.0.0, no serial port, and
// `hid` as the HID backend (null: the system's).
inline void offlineEndpoints(std::shared_ptr<HidBackend> hid = nullptr) {
  auto& e = platform::endpoints();
  e.deviceAddress = "0.0.0.0";
  e.serialPorts = [] { return std::vector<std::string>{}; };
  e.hidBackend = std::move(hid);
}

// Answers every file dialog at once with `next` (empty: cancelled), a save
// dialog with the names of `saves` in turn while `queued` (then cancelled).
// The overwrite question records the file it asks about and answers from
// `replace` in turn (no once it runs out).
class FakeDialogs : public platform::FileDialogs {
 public:
  QString next;
  QStringList saves;
  std::deque<bool> replace;
  QStringList asked;
  bool queued = false;  // save dialogs answer from `saves`
  QStringList folders;  // the folder each open or save dialog was shown in
  void openFileName(QWidget*, const QString&, const QString&, const QString& folder, Done done) override {
    folders << folder;
    done(next);
  }
  void saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString& folder,
                    Done done) override {
    folders << folder;
    if (!queued) return done(next);
    done(saves.isEmpty() ? QString() : saves.takeFirst());
  }
  void confirmOverwrite(QWidget*, const QString& path, std::function<void(bool)> done) override {
    asked << path;
    const bool yes = !replace.empty() && replace.front();
    if (!replace.empty()) replace.pop_front();
    done(yes);
  }
};

// Writes `bytes` as the whole file `path` (a file a fake dialog answers
// with); false when it cannot.
inline bool writeFile(const QString& path, std::span<const std::uint8_t> bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) &&
         f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
             static_cast<qint64>(bytes.size());
}

// A command the device received: its code and payload.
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

class WindowSet {
 public:
  // Keeps the timings to put back and sets the endpoints to reach nothing
  // (offlineEndpoints with `hid`). Nothing is built yet.
  explicit WindowSet(std::shared_ptr<HidBackend> hid = nullptr) : saved_(platform::timings()) {
    offlineEndpoints(std::move(hid));
  }
  ~WindowSet() { close(); }
  WindowSet(const WindowSet&) = delete;
  WindowSet& operator=(const WindowSet&) = delete;

  // The start's connect press after 10 ms, the scan's steps 10 ms apart,
  // the level poll every `levelPollMs` and long reply time-outs; the rest
  // stays. For further changes.
  platform::Timings& shortTimings(int levelPollMs) {
    auto& t = platform::timings();
    t.startConnectMs = 10;
    t.scanStepMs = 10;
    t.levelPollMs = levelPollMs;
    // Reply time-outs beyond a loaded machine's answer time: a resend would
    // be the machine's speed, not the editor's behaviour (the link tests
    // cover time-outs and resends).
    t.connectReplyMs = 2000;
    t.identifiedReplyMs = 5000;
    return t;
  }
  // The emulator serves TCP on 127.0.0.1 (any free port) and the endpoints
  // name its port; false (em.error() tells why) when it cannot.
  bool serve() {
    if (!em.startTcp(0)) return false;
    platform::endpoints().tcpPort = em.tcpPort();
    return true;
  }
  // The device address: the emulator's 127.0.0.1, or 0.0.0.0 (no network
  // candidate).
  void useTcp(bool on = true) { platform::endpoints().deviceAddress = on ? "127.0.0.1" : "0.0.0.0"; }
  // Builds the window set; its start timer then begins the scan.
  void open(bool show = true) {
    forms = std::make_unique<AppForms>();
    main = forms->fmMain;
    if (show) main->show();
  }
  // The window set torn down, the emulator stopped, the timings back and
  // the address 0.0.0.0 again. Done once; the destructor calls it.
  void close() {
    if (closed_) return;
    closed_ = true;
    forms.reset();
    main = nullptr;
    platform::endpoints().hidBackend.reset();
    em.stop();
    platform::timings() = saved_;
    platform::endpoints().deviceAddress = "0.0.0.0";
  }

  TfmMain& m() { return *main; }

  // The link idle: none open, or nothing sent unanswered and nothing queued.
  bool linkIdle() {
    const LinkCore* link = m().OpenLink();
    return !link || (!link->Busy() && link->QueueLength() == 0);
  }
  // Connected, the device state read, the link open and idle.
  bool ready() {
    const LinkCore* link = m().OpenLink();
    return m().FConnected && m().FDeviceOnline && m().FAckState == 0 && m().FOperation == 0 &&
           !forms->fmProcess->isVisible() && link && !link->Busy() && link->QueueLength() == 0;
  }
  bool levelPolling() {
    const auto* t = main ? main->Find<QTimer>("tmInLevelDet") : nullptr;
    return t && t->isActive();
  }
  // Waits until the upload's closing poll went out and the level poll runs.
  // The emulator's log is copied only once the editor polls: copying it at
  // every reply of a long upload would slow the upload down on a loaded
  // machine.
  bool waitUploaded(int ms = 20000) {
    QElapsedTimer clock;
    clock.start();
    if (!qtpump::pumpUntil([this] { return levelPolling(); }, ms)) return false;
    return qtpump::pumpUntil([this] { return count(MCS_LEVELS) > 0; },
                             std::max<int>(1000, ms - static_cast<int>(clock.elapsed())));
  }
  // Everything sent is answered and nothing waits.
  bool settle(int ms = 5000) {
    return qtpump::pumpUntil([this] { return linkIdle() && !em.device().awaitingReply(); }, ms);
  }

  // Frames the emulator received (polls and level requests too): how many
  // of a code, those of a code, the payload of the last of a code (or
  // nothing), and every code in order.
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
  std::vector<std::uint8_t> lastPayload(std::uint8_t code) {
    const auto r = received(code);
    if (r.empty()) return {};
    const auto& b = r.back().bytes;
    return std::vector<std::uint8_t>(b.begin() + 6, b.end() - 3);
  }
  std::vector<std::uint8_t> codes() {
    std::vector<std::uint8_t> out;
    for (const auto& f : em.device().received()) out.push_back(f.code);
    return out;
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

  // The parameter block the model holds, and the one the emulator holds.
  std::vector<std::uint8_t> modelBlock() {
    const auto b = block::bytes(m().FModel->Block());
    return {b.begin(), b.end()};
  }
  std::vector<std::uint8_t> deviceBlock() {
    const emu::Block b = em.device().params();
    return {b.begin(), b.end()};
  }

  emu::Emulator em;
  std::unique_ptr<AppForms> forms;
  TfmMain* main = nullptr;

 private:
  platform::Timings saved_;
  bool closed_ = false;
};

}  // namespace wintest
