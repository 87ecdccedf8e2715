// Takes the README's pictures from the editor itself: the program's window
// set connected to the device emulator on 127.0.0.1, with a device state that
// differs from the defaults (names, gains, mutes, routing, PEQ bands and
// crossovers, compressors, levels, a user preset), driven as a user drives it
// (page buttons, a band's button and its bypass in the band table, SHOW ALL
// EQ), each picture grabbed from the real window or one of its controls.
//
//   window-shot <output.png>        the main window at its design size
//                                   (the Gain page)
//   window-shot --readme <folder>   every picture of the README, into
//                                   <folder> (scripts/readme-pictures.sh
//                                   writes them into docs/):
//     main-window.png      the Gain page after reading the device
//     level-meters.png     the Gain page's channel strips with their meters
//     response-plot.png    Out5's response plot: bands, crossover points,
//                          the chosen band's read-out and fill
//     band-table.png       Out5's band table, band 4 bypassed, band 3 chosen
//     channel-page.png     Out5's page with band 4 bypassed and SHOW ALL EQ on
//     compressor-page.png  the compressor page with signal on every output
//   window-shot --pages <folder>    the whole window on each of the 14 pages,
//                                   reached through its page button
//                                   (page-<name>.png), and the updater's
//                                   window as it opens without a device or
//                                   firmware images (updater.png), and in
//                                   the Chinese language Out5's page with
//                                   its plot (page-Out5-chinese.png) and
//                                   the code table that Help > RS232 Code
//                                   Table opens, its whole page
//                                   (code-table-chinese.png), to compare a
//                                   change that must not alter any of them
//
// Runs without a display (offscreen platform unless one is chosen). Run it
// inside a network namespace with only loopback, as the tests do.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "controls/LProgressBar.h"
#include "controls/MyPEQType8.h"
#include "device/Commands.h"
#include "mainwindow/DarkStyle.h"
#include "mainwindow/FMain.h"
#include "mainwindow/FRs232CodeDoc.h"
#include "mainwindow/Forms.h"
#include "platform/Controls.h"
#include "platform/Endpoints.h"
#include "platform/FileDialogs.h"
#include "platform/Timings.h"
#include "tests/common/window_set.h"
#include "tools/emulator/Emulator.h"
#include "tools/emulator/FakeHid.h"
#include "updater/Isp.h"

namespace {

namespace eb = emu::block;

void put16(emu::Block& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// One PEQ band of channel ch: gain, frequency and Q indexes and the type.
void band(emu::Block& b, int ch, int n, unsigned gainIndex, unsigned freqIndex, unsigned q, unsigned type) {
  const std::size_t at = eb::recordOffset(ch) + (ch < 2 ? eb::in::kPeq : eb::out::kPeq) + 6u * n;
  put16(b, at, gainIndex);
  put16(b, at + 2, freqIndex);
  b[at + 4] = static_cast<std::uint8_t>(q);
  b[at + 5] = static_cast<std::uint8_t>(type);
}

// The channel whose page, plot and band table the README shows: Out5.
constexpr int kShownChannel = 6;

emu::Block deviceState() {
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
  band(b, 0, 0, 160, 60, 20, 0);   // +4 dB at 79 Hz
  band(b, 0, 1, 75, 215, 40, 0);   // -4.5 dB at 2.8 kHz
  band(b, 2, 0, 150, 70, 25, 0);   // +3 dB at 100 Hz
  const std::size_t out1 = eb::recordOffset(2);
  put16(b, out1 + eb::out::kHpFreq, 11);
  b[out1 + eb::out::kHpSlope] = 10;
  put16(b, out1 + eb::out::kLpFreq, 70);
  b[out1 + eb::out::kLpSlope] = 10;
  // Out5, the channel page's: six bands of every kind of use, a high-pass
  // LR -24 at 40 Hz and a low-pass BW -24 at 14 kHz.
  band(b, kShownChannel, 0, 160, 40, 10, 1);   // low shelf +4 dB at 50 Hz
  band(b, kShownChannel, 1, 75, 110, 30, 0);   // -4.5 dB at 250 Hz
  band(b, kShownChannel, 2, 180, 178, 45, 0);  // +6 dB at 1.2 kHz
  band(b, kShownChannel, 3, 90, 220, 55, 0);   // -3 dB at 3.2 kHz (bypassed below)
  band(b, kShownChannel, 4, 150, 262, 10, 2);  // high shelf +3 dB at 8 kHz
  band(b, kShownChannel, 5, 100, 290, 16, 0);  // -2 dB at 16 kHz
  const std::size_t shown = eb::recordOffset(kShownChannel);
  put16(b, shown + eb::out::kHpFreq, 30);
  b[shown + eb::out::kHpSlope] = 10;
  put16(b, shown + eb::out::kLpFreq, 285);
  b[shown + eb::out::kLpSlope] = 8;
  // Compressors and limiters that differ from output to output.
  for (int ch = 2; ch < 8; ++ch) {
    const std::size_t r = eb::recordOffset(ch);
    const unsigned i = static_cast<unsigned>(ch - 2);
    const unsigned comp[5] = {9 - i, 99 + 20 * i, 199 + i, 6 - i / 2, 140 + 4 * i};
    const unsigned limit[5] = {15 - i, 9 + i, 99 + i, 2 + i / 2, 180 - 2 * i};
    for (std::size_t f = 0; f < 5; ++f) {
      put16(b, r + eb::out::kComp + 2 * f, comp[f]);
      put16(b, r + eb::out::kLimit + 2 * f, limit[f]);
    }
  }
  put16(b, eb::kOutputMute, 0x10);
  put16(b, eb::recordOffset(2) + eb::out::kPolarity, 1);
  put16(b, eb::kDelayUnit, 1);
  put16(b, eb::kOutputMode, 1);
  return b;
}

using Levels = std::array<std::uint8_t, 26>;

// Inputs loud, outputs a little lower, Out1's limiter at work.
Levels gainPageLevels(std::uint32_t free) {
  Levels levels{};
  const int lv[8] = {-6, -8, -14, -14, -9, -9, -25, -25};
  for (int i = 0; i < 8; ++i) levels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(lv[i]);
  levels[14] = static_cast<std::uint8_t>(-3);
  levels[21] = 0x01;
  for (int i = 0; i < 4; ++i) levels[22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(free >> (8 * i));
  return levels;
}

// Signal on every output, the compressors working.
Levels compressorLevels(std::uint32_t free) {
  Levels levels{};
  const std::int8_t in[2] = {-25, -27}, outs[6] = {-20, -22, -30, -12, -25, -40};
  const std::int8_t reduction[6] = {-4, -4, -2, -11, -3, 0};
  for (int i = 0; i < 2; ++i) levels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(in[i]);
  for (int k = 0; k < 6; ++k) {
    levels[static_cast<std::size_t>(2 + k)] = static_cast<std::uint8_t>(outs[k]);
    levels[static_cast<std::size_t>(8 + k)] = static_cast<std::uint8_t>(reduction[k]);
  }
  levels[20] = 0x1F;
  for (int i = 0; i < 4; ++i) levels[22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(free >> (8 * i));
  return levels;
}

class Shooter {
 public:
  Shooter() : set_(std::make_shared<wintest::NoHid>()) {}

  // The emulator serving the state, the window set connected and the
  // device read; false (with a message) when that fails.
  bool start() {
    if (!set_.serve()) return fail("emulator: " + set_.em.error());
    set_.em.device().setParams(deviceState());
    set_.em.device().withState([](emu::DeviceState& s) {
      s.currentPreset = 7;
      s.presetStored[6] = true;
    });
    set_.useTcp();
    set_.shortTimings(100);
    set_.open();
    if (!set_.waitUploaded(30000)) return fail("the upload did not finish");
    return true;
  }

  // The levels the device reports from now on, waited for until the window
  // shows them (the DSP load read-out follows its free count).
  bool showLevels(const Levels& levels, std::uint32_t free, const std::function<bool()>& more = {}) {
    set_.em.device().setLevels(levels);
    return settle([&] { return m().FDspResource == static_cast<std::int32_t>(free) && (!more || more()); },
                  "the levels did not show");
  }

  // A button clicked as the user clicks it.
  bool click(const QString& name) {
    auto* b = m().Find<QAbstractButton>(name);
    if (!b) return fail("no button " + name.toStdString());
    b->click();
    return settle([] { return true; }, "the device did not answer");
  }
  bool click(QAbstractButton* b) {
    if (!b) return fail("no button");
    b->click();
    return settle([] { return true; }, "the device did not answer");
  }

  // A menu item chosen as the user chooses it.
  bool choose(const QString& name) {
    auto* a = m().Find<QAction>(name);
    if (!a) return fail("no menu item " + name.toStdString());
    a->trigger();
    return settle([] { return true; }, "the device did not answer");
  }

  // Everything sent answered, every curve drawn, the window painted; then
  // pred() holds.
  bool settle(const std::function<bool()>& pred, const char* what) {
    const bool ok = qtpump::pumpUntil(
        [&] {
          for (const char* t : {"tmEqCurve", "tmMouseEqCurve", "tmHpLpCurve"})
            if (auto* timer = m().Find<QTimer>(t); timer && timer->isActive()) return false;
          return set_.linkIdle() && !set_.em.device().awaitingReply() && pred();
        },
        10000);
    QCoreApplication::processEvents();
    return ok || fail(what);
  }

  bool save(QWidget* w, const QString& path) {
    if (!w) return fail("nothing to grab for " + path.toStdString());
    if (!w->grab().save(path)) return fail("could not save " + path.toStdString());
    std::fprintf(stderr, "saved %s\n", qPrintable(path));
    return true;
  }
  bool save(const QString& name, const QString& path) { return save(m().Find<QWidget>(name), path); }

  TfmMain& m() { return set_.m(); }
  AppForms& forms() { return *set_.forms; }
  const std::string& error() const { return error_; }

  // The window closes without asking.
  void finish() {
    if (set_.main) set_.main->FExitConfirmed = 1;
  }

 private:
  bool fail(const std::string& why) {
    if (error_.empty()) error_ = why;
    return false;
  }

  wintest::WindowSet set_;
  std::string error_;
};

constexpr std::uint32_t kGainPageFree = 4250;
constexpr std::uint32_t kCompressorFree = 6000;

bool mainWindow(Shooter& s, const QString& path) {
  return s.showLevels(gainPageLevels(kGainPageFree), kGainPageFree) && s.save(&s.m(), path);
}

bool readmePictures(Shooter& s, const QString& dir) {
  const QString out = dir + QLatin1Char('/');
  const QString ch = platform::channelSuffix(kShownChannel);
  if (!mainWindow(s, out + "main-window.png") || !s.save("rzgParamGain", out + "level-meters.png")) return false;

  // The channel page: its band 4 bypassed in the band table, band 3 chosen.
  auto* table = s.m().Find<TMyPEQType8>("peqPeq" + ch);
  if (!s.click("rzbMenu" + ch) || !table || !s.click(table->BypassButton(3)) ||
      !s.click(s.m().Find<QAbstractButton>("rzbEq3" + ch)))
    return false;
  if (!s.save("fftDraw" + ch, out + "response-plot.png")) return false;
  if (!s.save(table->parentWidget(), out + "band-table.png")) return false;
  // Every band's read-out.
  if (!s.click("vrbEqShowAll" + ch) || !s.save(&s.m(), out + "channel-page.png")) return false;

  // The compressor page with signal on every output.
  auto* meter = s.m().Find<LProgressBar>("pbLevelCompOut");
  return s.click("rzbMenuComp") && meter &&
         s.showLevels(compressorLevels(kCompressorFree), kCompressorFree,
                      [meter] { return meter->GetPosition() > 0; }) &&
         s.save(&s.m(), out + "compressor-page.png");
}

// Every page through its button, the levels of the Gain page shown.
bool everyPage(Shooter& s, const QString& dir) {
  if (!s.showLevels(gainPageLevels(kGainPageFree), kGainPageFree)) return false;
  for (const char* key : {"Gain", "Comp", "Gate", "Limit", "Delay", "Matrix", "InA", "InB", "Out1", "Out2", "Out3",
                          "Out4", "Out5", "Out6"}) {
    const QString name = QString::fromLatin1(key);
    if (!s.click("rzbMenu" + name) || !s.save(&s.m(), dir + "/page-" + name + ".png")) return false;
  }
  return true;
}

// The Chinese language's texts, chosen as the hidden language menu's entry
// chooses it: Out5's page with its response plot, and the Chinese code
// table (Help > RS232 Code Table in that language), its whole page.
bool chinesePictures(Shooter& s, const QString& dir) {
  s.m().LanguageMenuClick(0);
  if (!s.click("rzbMenuOut5") || !s.save(&s.m(), dir + "/page-Out5-chinese.png")) return false;
  TfmRs232Code* table = s.forms().fmRs232Code;
  if (!s.choose("Rs232Code") || !s.settle([table] { return table->isVisible(); }, "the code table did not open") ||
      !s.save(table->Page, dir + "/code-table-chinese.png"))
    return false;
  table->close();
  return true;
}

// The updater's window as it opens with no device on the USB (a stand-in
// backend whose device is unplugged) and no firmware images compiled in, as
// dsp-update shows it: in the updater's own look, not the editor's that this
// program installs (which comes back after the picture).
bool updaterWindow(const QString& path) {
  upd::UseUpdaterLook();
  struct EditorLookAfter {
    ~EditorLookAfter() { LDarkStyle::Install(); }
  } editorLook;
  emu::Emulator em;
  auto hid = std::make_shared<emu::FakeHidBackend>(em);
  hid->unplug();
  upd::TfmIsp::Setup setup;
  setup.hid = hid;
  upd::TfmIsp updater(std::move(setup));
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  if (!updater.grab().save(path)) {
    std::fprintf(stderr, "window-shot: could not save %s\n", qPrintable(path));
    return false;
  }
  std::fprintf(stderr, "saved %s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool readme = argc >= 3 && std::strcmp(argv[1], "--readme") == 0;
  const bool pages = argc >= 3 && std::strcmp(argv[1], "--pages") == 0;
  if (argc < 2 || (!readme && !pages && argv[1][0] == '-')) {
    std::fprintf(stderr,
                 "usage: window-shot <output.png>\n       window-shot --readme <folder>\n"
                 "       window-shot --pages <folder>\n");
    return 2;
  }
  // Taken from the folder the program was started in: once the device has
  // been read the editor makes its own folder current.
  const QString target = platform::pathFromCommandLine(readme || pages ? argv[2] : argv[1]);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if ((readme || pages) && !QDir().mkpath(target)) {
    std::fprintf(stderr, "cannot make %s\n", argv[2]);
    return 1;
  }
  Shooter s;
  const bool ok = s.start() && (readme  ? readmePictures(s, target)
                                : pages ? everyPage(s, target) && chinesePictures(s, target) &&
                                              updaterWindow(target + "/updater.png")
                                        : mainWindow(s, target));
  if (!ok) std::fprintf(stderr, "window-shot: %s\n", s.error().c_str());
  s.finish();
  return ok ? 0 : 1;
}
