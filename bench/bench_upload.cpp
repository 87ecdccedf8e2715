// The whole upload after connecting, with the real main window, against an
// emulator that answers at once and holds 2048 taps in every FIR channel:
// 1,301 exchanges (preset table, current preset, 20 names, 1,261 FIR pages,
// 17 parameter chunks, the closing poll), over TCP loopback and over a
// pseudo-terminal. Compare with bench_links' firPageRead (1,300 bare
// exchanges of the same shape).
#include <benchmark/benchmark.h>

#include <memory>

#include "device/Commands.h"
#include "mainwindow/FMain.h"
#include "mainwindow/Forms.h"
#include "platform/Endpoints.h"
#include "platform/Timings.h"
#include "tests/common/qt_pump.h"
#include "tools/emulator/Emulator.h"
#include "tools/emulator/Upload.h"

namespace {

// The exchanges of this upload, from the preset table request to the
// closing poll.
constexpr std::size_t kUploadExchanges = 1301;

// Time from the preset table request to the closing poll, by the
// emulator's clock; the number of exchanges in between.
struct Run {
  double seconds = 0;
  std::size_t exchanges = 0;
  bool ok = false;
};

Run uploadOnce(bool tcp) {
  Run run;
  emu::Emulator em;
  em.device().withState([](emu::DeviceState& s) {
    std::vector<std::uint32_t> w(2048);
    for (int c = 0; c < 8; ++c) {
      for (int i = 0; i < 2048; ++i) w[static_cast<std::size_t>(i)] = 0x3C000000u + static_cast<std::uint32_t>(i + c);
      emu::writeFirChannel(s, 0, c, w);
    }
  });
  auto& e = platform::endpoints();
  e.hidBackend.reset();
  if (tcp) {
    if (!em.startTcp(0)) return run;
    e.deviceAddress = "127.0.0.1";
    e.tcpPort = em.tcpPort();
    e.serialPorts = [] { return std::vector<std::string>{}; };
  } else {
    if (!em.startPty()) return run;
    e.deviceAddress = "0.0.0.0";
    const std::string path = em.ptyPath();
    e.serialPorts = [path] { return std::vector<std::string>{path}; };
  }
  auto forms = std::make_unique<AppForms>();
  forms->fmMain->show();
  // The upload ends with the last parameter chunk's request and, once it is
  // answered, the closing poll: wait for the poll's arrival. The log is
  // copied only near the end: a copy on every wake-up would load the main
  // thread the benchmark measures.
  qtpump::pumpUntil([&] {
    if (em.device().commandCount() < kUploadExchanges) return false;
    bool lastChunk = false;
    for (const auto& f : em.device().received()) {
      lastChunk = lastChunk || (f.code == MCS_GET_PARAM_CHUNK && f.bytes.size() > 6 && f.bytes[6] == 16);
      if (lastChunk && f.code == MCS_POLL) return true;
    }
    return false;
  }, 60000);
  const auto frames = em.device().received();
  emu::Clock::time_point first{}, last{};
  bool started = false;
  for (const auto& f : frames) {
    if (f.code == MCS_PRESET_TABLE && !started) {
      first = f.time;
      started = true;
    }
    if (started) {
      ++run.exchanges;
      if (f.code == MCS_POLL) {
        last = f.time;
        break;
      }
    }
  }
  forms.reset();
  em.stop();
  if (!started || last == emu::Clock::time_point{}) return run;
  run.seconds = std::chrono::duration<double>(last - first).count();
  run.ok = true;
  return run;
}

void fullUpload(benchmark::State& state, bool tcp) {
  auto& t = platform::timings();
  // The program's own start delay: the window has painted before the scan
  // starts, so its first paint does not fall into the upload measured.
  t.startConnectMs = 300;
  t.scanStepMs = 10;
  t.keepAliveIdleMs = 600000;
  double total = 0;
  std::size_t exchanges = 0;
  for (auto _ : state) {
    const Run r = uploadOnce(tcp);
    if (!r.ok) {
      state.SkipWithError("the upload did not complete");
      return;
    }
    state.SetIterationTime(r.seconds);
    total += r.seconds;
    exchanges = r.exchanges;
  }
  state.counters["exchanges"] = static_cast<double>(exchanges);
  state.counters["exchanges_per_s"] =
      benchmark::Counter(static_cast<double>(exchanges) * static_cast<double>(state.iterations()) / total);
}

BENCHMARK_CAPTURE(fullUpload, tcp_loopback, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(fullUpload, pseudo_terminal, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
