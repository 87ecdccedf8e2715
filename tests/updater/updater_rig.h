#pragma once
// The updater's real window against the emulator's update side behind the
// fake HID backend, with shortened timings, and a message-box recorder that
// holds each box's continuation until the test closes the box.
#include <QCoreApplication>
#include <QPushButton>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Notifier.h"
#include "tests/common/qt_pump.h"
#include "tests/updater/images_fixture.h"
#include "tools/emulator/Emulator.h"
#include "tools/emulator/FakeHid.h"
#include "tools/emulator/UpdateSide.h"
#include "updater/Isp.h"

namespace updtest {

using namespace std::chrono_literals;

class BoxRecorder : public platform::Notifier {
 public:
  struct Box {
    std::string kind;  // "information" or "error"
    QString text;
    std::function<void()> closed;  // the continuation, if any
  };
  BoxRecorder() { platform::setNotifier(this); }
  ~BoxRecorder() override { platform::setNotifier(nullptr); }
  void information(QWidget*, const QString&, const QString& text) override { boxes.push_back({"information", text, {}}); }
  void error(QWidget*, const QString&, const QString& text) override { boxes.push_back({"error", text, {}}); }
  void informationThen(QWidget*, const QString&, const QString& text, std::function<void()> closed) override {
    boxes.push_back({"information", text, std::move(closed)});
  }
  // The user closes box i: its continuation runs.
  void close(std::size_t i) {
    auto f = std::move(boxes.at(i).closed);
    boxes.at(i).closed = nullptr;
    if (f) f();
  }
  bool shown(const QString& text) const {
    for (const Box& b : boxes)
      if (b.text == text) return true;
    return false;
  }
  std::vector<Box> boxes;
};

// Short timings for the window; the loader answers no earlier than the
// longest pacing, so every reply is taken after its pacing.
inline upd::UpdateTimings fastTimings() {
  upd::UpdateTimings t;
  t.autoUpdateMs = 3000;  // stopped by the first reply of a device that answers
  t.mcuProgPollMs = 2;
  t.runStepMs = 2;
  t.wrongDisconnectMs = 5;
  // The wait after the MCU reset packet is what lets the packet's write
  // happen before the link closes (a close drops what is still queued): a
  // few milliseconds are not enough on a loaded machine.
  t.waitDisconnectMs = 300;
  t.dspProgramMs = 2;
  t.pacing = {2, 1, 1};
  t.identifyWatchdogMs = t.ispWatchdogMs = t.dspWatchdogMs = 3000;
  return t;
}

struct Rig {
  emu::Emulator em;
  std::shared_ptr<emu::FakeHidBackend> hid = std::make_shared<emu::FakeHidBackend>(em);
  std::unique_ptr<emu::UpdateSide> side = std::make_unique<emu::UpdateSide>(em, *hid);
  std::unique_ptr<upd::TfmIsp> w;

  Rig() {
    side->setLoaderReplyDelay(3ms);
    current() = this;
  }
  ~Rig() {
    current() = nullptr;
    w.reset();
    side.reset();
    hid.reset();
  }
  // Builds the window; `backend` replaces the fake backend (a wrapper of it).
  void start(upd::UpdateTimings t, std::shared_ptr<const upd::FirmwareImages> images,
             std::shared_ptr<HidBackend> backend = nullptr) {
    upd::TfmIsp::Setup s;
    s.hid = backend ? backend : hid;
    s.timings = t;
    s.images = std::move(images);
    w = std::make_unique<upd::TfmIsp>(std::move(s));
  }
  QString panel1() const { return w->sbStatus->Panel(1); }

  // The update side's log as tokens: F<code> a framed command, R<code> a
  // loader packet, S<product> a restart.
  std::vector<std::string> wire() const {
    std::vector<std::string> out;
    char buf[16];
    for (const auto& e : side->log()) {
      switch (e.kind) {
        case emu::UpdateSide::Kind::Framed: std::snprintf(buf, sizeof buf, "F%02X", e.code); break;
        case emu::UpdateSide::Kind::Raw: std::snprintf(buf, sizeof buf, "R%02X", e.code); break;
        case emu::UpdateSide::Kind::Restart: std::snprintf(buf, sizeof buf, "S%04X", e.productId); break;
      }
      out.emplace_back(buf);
    }
    return out;
  }
  std::size_t count(const std::string& token) const {
    std::size_t n = 0;
    for (const auto& t : wire()) n += t == token;
    return n;
  }
  // Where the run stands (for a wait that fails): state, step, the status
  // bar, the link and the last of the wire.
  std::string describe() const {
    if (!w) return "no window";
    std::string tail;
    const auto tokens = wire();
    for (std::size_t i = tokens.size() > 40 ? tokens.size() - 40 : 0; i < tokens.size(); ++i) tail += tokens[i] + ' ';
    return "state " + std::to_string(w->FUpdateState) + ", step " + std::to_string(w->FRunStep) + ", panels '" +
           w->sbStatus->Panel(0).toStdString() + "' '" + panel1().toStdString() + "', link " +
           (w->FUsbLink ? "open" : "none") + ", device " + (w->FHidDevice ? "held" : "none") + ", wire (" +
           std::to_string(tokens.size()) + ") ..." + tail;
  }
  // The rig of the running test, if any.
  static Rig*& current() {
    static Rig* rig = nullptr;
    return rig;
  }
};

inline std::string describeCurrentRun() { return Rig::current() ? Rig::current()->describe() : std::string(); }

template <class Pred>
bool pump(Pred p, int ms = 10000) {
  return qtpump::pumpUntil(p, ms);
}

}  // namespace updtest

// Waits on the event loop (served at once, not in steps of a sleep) until
// the condition holds; fails the test when it does not within `ms`.
#define UPD_WAIT_FOR(cond, ms) \
  ASSERT_TRUE(updtest::pump([&] { return bool(cond); }, (ms))) \
      << "timed out waiting for: " #cond "\n" << updtest::describeCurrentRun()
