// Connects the editor's window set to the device emulator on 127.0.0.1,
// with a device state that differs from the defaults (names, gains, mutes,
// routing, PEQ bands and crossovers, levels, a user preset), waits for the
// upload and saves a picture of the main window.
//
//   window-shot <output.png>
//
// Runs without a display (offscreen platform unless one is chosen). Run it
// inside a network namespace with only loopback, as the tests do.
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/Commands.h"
#include "mainwindow/FMain.h"
#include "mainwindow/Forms.h"
#include "platform/Endpoints.h"
#include "platform/Timings.h"
#include "tools/emulator/Emulator.h"

namespace {

void put16(emu::Block& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

emu::Block deviceState() {
  namespace eb = emu::block;
  emu::Block b = emu::Device::defaultParams();
  std::memcpy(&b[eb::kPresetName], "Main PA Left  ", 14);
  const char* names[8] = {"Desk L", "Desk R", "Sub L", "Sub R", "Low L", "Low R", "High L", "High R"};
  const unsigned gains[8] = {280, 262, 250, 250, 271, 271, 300, 300};
  for (int ch = 0; ch < 8; ++ch) {
    const std::size_t r = eb::recordOffset(ch);
    std::memset(&b[r], 0, 8);
    std::memcpy(&b[r], names[ch], std::strlen(names[ch]));
    put16(b, r + (ch < 2 ? eb::in::kGain : eb::out::kGain), gains[ch]);
    put16(b, r + (ch < 2 ? eb::in::kDelay : eb::out::kDelay), ch < 2 ? 0 : 96u * static_cast<unsigned>(ch));
    if (ch >= 2) put16(b, r + eb::out::kRoute, ch % 2 == 0 ? 1 : 2);
  }
  // A few PEQ bands and crossovers, so that the Gain page's curves show them:
  // InA a bass lift and a presence dip, Out1 a sub's low-pass (LR -24 at
  // about 100 Hz) with a high-pass at 25 Hz.
  const auto band = [&](int ch, int n, unsigned gainIndex, unsigned freqIndex, unsigned q, unsigned type) {
    const std::size_t at = eb::recordOffset(ch) + (ch < 2 ? eb::in::kPeq : eb::out::kPeq) + 6u * n;
    put16(b, at, gainIndex);
    put16(b, at + 2, freqIndex);
    b[at + 4] = static_cast<std::uint8_t>(q);
    b[at + 5] = static_cast<std::uint8_t>(type);
  };
  band(0, 0, 160, 60, 20, 0);   // +4 dB at 79 Hz
  band(0, 1, 75, 215, 40, 0);   // -4.5 dB at 2.8 kHz
  band(2, 0, 150, 70, 25, 0);   // +3 dB at 100 Hz
  const std::size_t out1 = eb::recordOffset(2);
  put16(b, out1 + eb::out::kHpFreq, 11);
  b[out1 + eb::out::kHpSlope] = 10;
  put16(b, out1 + eb::out::kLpFreq, 70);
  b[out1 + eb::out::kLpSlope] = 10;
  put16(b, eb::kOutputMute, 0x10);
  put16(b, eb::recordOffset(2) + eb::out::kPolarity, 1);
  put16(b, eb::kDelayUnit, 1);
  put16(b, eb::kOutputMode, 1);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window-shot <output.png>\n");
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);

  emu::Emulator em;
  if (!em.startTcp(0)) {
    std::fprintf(stderr, "emulator: %s\n", em.error().c_str());
    return 1;
  }
  em.device().setParams(deviceState());
  em.device().withState([](emu::DeviceState& s) {
    s.currentPreset = 7;
    s.presetStored[6] = true;
  });
  // Levels: inputs loud, outputs a little lower, Out1's limiter at work.
  std::array<std::uint8_t, 26> levels{};
  const int lv[8] = {-6, -8, -14, -14, -9, -9, -25, -25};
  for (int i = 0; i < 8; ++i) levels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(lv[i]);
  levels[14] = static_cast<std::uint8_t>(-3);
  levels[21] = 0x01;
  const std::uint32_t free = 4250;
  for (int i = 0; i < 4; ++i) levels[22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(free >> (8 * i));
  em.device().setLevels(levels);

  auto& e = platform::endpoints();
  e.deviceAddress = "127.0.0.1";
  e.tcpPort = em.tcpPort();
  e.serialPorts = [] { return std::vector<std::string>{}; };
  platform::timings().startConnectMs = 10;

  AppForms forms;
  TfmMain* w = forms.fmMain;
  w->show();
  QElapsedTimer clock;
  clock.start();
  const auto levelsShown = [&] { return w->FDspResource == static_cast<std::int32_t>(free); };
  while (!levelsShown() && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  if (!levelsShown()) {
    std::fprintf(stderr, "the upload did not finish\n");
    return 1;
  }
  if (auto* t = w->Find<QTimer>("tmInLevelDet")) t->stop();
  QCoreApplication::processEvents();
  const bool ok = w->grab().save(QString::fromLocal8Bit(argv[1]));
  std::fprintf(stderr, ok ? "saved %s\n" : "could not save %s\n", argv[1]);
  w->FExitConfirmed = 1;
  return ok ? 0 : 1;
}
