// A whole firmware update at the updater's own timings (its pacing, timers
// and reply waits as the program has them), the real window against the
// emulator's update side, whose loader answers each packet when its flash
// work is done: from Start to " Program OK !! " for a microcontroller image
// shaped like the real one (66,732 bytes: the start packet and 1,191 data
// packets) and the DSP program (813 blocks). Besides the whole time, the
// counters give the loader exchange (connect to MCU reset) and the DSP
// download (first to last block) by the emulator's clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "tests/updater/updater_rig.h"

namespace {

struct Run {
  double total = 0, loader = 0, dsp = 0;
  bool ok = false;
};

Run updateOnce() {
  Run run;
  updtest::BoxRecorder boxes;
  updtest::Rig r;
  r.side->setLoaderTimes(emu::UpdateSide::LoaderTimes{});  // the loader's own times
  r.start(upd::UpdateTimings{}, updtest::images(updtest::realShapedImage()));
  if (!updtest::pump([&] { return r.w->btnStartProgram->isEnabled(); }, 10000)) return run;
  const auto t0 = std::chrono::steady_clock::now();
  r.w->btnStartProgram->click();
  if (!updtest::pump([&] { return !boxes.boxes.empty(); }, 600000)) return run;
  const auto t1 = std::chrono::steady_clock::now();
  if (boxes.boxes[0].text != upd::kProgramOk || r.side->loaderFaults() != 0) return run;
  emu::Clock::time_point connect{}, reset{}, firstBlock{}, lastBlock{};
  for (const auto& e : r.side->log()) {
    if (e.kind == emu::UpdateSide::Kind::Raw && e.code == 0x80) connect = e.time;
    if (e.kind == emu::UpdateSide::Kind::Raw && e.code == 0x86) reset = e.time;
    if (e.kind == emu::UpdateSide::Kind::Framed && e.code == 0x53) {
      if (firstBlock == emu::Clock::time_point{}) firstBlock = e.time;
      lastBlock = e.time;
    }
  }
  run.total = std::chrono::duration<double>(t1 - t0).count();
  run.loader = std::chrono::duration<double>(reset - connect).count();
  run.dsp = std::chrono::duration<double>(lastBlock - firstBlock).count();
  run.ok = true;
  return run;
}

void wholeUpdate(benchmark::State& state) {
  Run last;
  for (auto _ : state) {
    last = updateOnce();
    if (!last.ok) {
      state.SkipWithError("the update did not complete");
      return;
    }
    state.SetIterationTime(last.total);
  }
  state.counters["loader_s"] = last.loader;
  state.counters["dsp_s"] = last.dsp;
}

BENCHMARK(wholeUpdate)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
