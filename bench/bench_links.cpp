// Round trips through the real links and the device emulator: TCP over
// loopback and the serial link over a pseudo-terminal. Also the time of 1,300
// exchanges shaped like the FIR page read (12-byte requests, 64-byte replies).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

#include "device/LComm.h"
#include "device/LUsb.h"
#include "device/qt/LinkDispatcherQt.h"
#include "device/qt/NetSocket.h"
#include "platform/Timings.h"
#include "tools/emulator/Emulator.h"

namespace {

// The command code that the emulator's handler answers and that each request in the page read
// carries.
constexpr std::uint8_t kFirPage = 0x56;

// One emulator and one link opened over TCP or a pseudo-terminal; `ok` is set only after every
// step succeeds, and `replies` counts each command the dispatcher receives.
struct Rig {
  emu::Emulator em;
  LinkDispatcherQt disp;
  std::unique_ptr<NetSocket> sock;
  std::unique_ptr<LinkCore> link;
  std::size_t replies = 0;
  bool ok = false;

  explicit Rig(bool tcp) {
    // Ten minutes, far longer than any run here.
    platform::timings().keepAliveIdleMs = 600000;
    disp.onCmdReceived = [this](const ByteSeq&, std::uint32_t) { ++replies; };
    // The FIR page reply: preset, page (high byte first), 13 floats.
    em.device().setHandler(kFirPage, [](emu::DeviceState&, const LCmd& c, std::uint32_t*) {
      // 55 payload bytes are 3 header bytes plus 13 floats of 4 bytes each.
      LCmd r(0, kFirPage);
      r.Payload().assign(55, 0);
      r.Payload()[0] = c.At(0);
      // The request carries the page low byte first, so the reply swaps the bytes: page 1299
      // (0x513) arrives as 0x13, 0x05 and goes back as 0x05, 0x13.
      r.Payload()[1] = c.At(2);
      r.Payload()[2] = c.At(1);
      return std::vector<LCmd>{r};
    });
    if (tcp) {
      if (!em.startTcp(0)) return;
      sock = std::make_unique<NetSocket>();
      sock->SetAddress(QStringLiteral("127.0.0.1"), em.tcpPort());
      sock->Open();
      // Spins the event loop for up to 100,000 passes without sleeping until the socket connects.
      for (int i = 0; i < 100000 && !sock->IsConnected(); ++i) QCoreApplication::processEvents();
      if (!sock->IsConnected()) return;
      auto l = std::make_unique<LNetProc>(disp, *sock);
      // The socket gets its link before the link opens; the destructor detaches it only after
      // `Close`.
      sock->SetLink(l.get());
      if (!l->Open()) return;
      link = std::move(l);
    } else {
      if (!em.startPty()) return;
      auto l = std::make_unique<LCommProc>(disp);
      if (!l->Open(em.ptyPath())) return;
      link = std::move(l);
    }
    link->SetReplyTimeout(5000);
    ok = true;
  }
  ~Rig() {
    if (link) link->Close();
    if (sock) sock->SetLink(nullptr);
  }
  void exchange(const ByteSeq& f) {
    // The target is taken before posting, so a reply that is handled quickly still counts; the
    // wait below has no time limit of its own.
    const std::size_t want = replies + 1;
    link->Post(f, true);
    while (replies < want) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
};

void roundTrips(benchmark::State& state, bool tcp) {
  Rig rig(tcp);
  if (!rig.ok) {
    state.SkipWithError("cannot open the link");
    return;
  }
  // Built once, outside the timed loop.
  const ByteSeq poll = LCmd(1, 0x12).BuildFrame(1);
  for (auto _ : state) rig.exchange(poll);
  state.counters["round_trips_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
}

void firPageRead(benchmark::State& state, bool tcp) {
  Rig rig(tcp);
  if (!rig.ok) {
    state.SkipWithError("cannot open the link");
    return;
  }
  for (auto _ : state) {
    for (int page = 0; page < 1300; ++page) {
      LCmd c(1, kFirPage);
      c.Payload() = {0, static_cast<std::uint8_t>(page & 0xFF), static_cast<std::uint8_t>(page >> 8)};
      rig.exchange(c.BuildFrame(1));  // 12 bytes out, 64 back
    }
  }
  // A rate counter: the 1,300 exchanges of each iteration divided by the run's time.
  state.counters["exchanges_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1300,
                                                         benchmark::Counter::kIsRate);
}

// Real time, because the loop mostly waits in the event loop rather than using the CPU.
BENCHMARK_CAPTURE(roundTrips, tcp_loopback, true)->UseRealTime()->MinTime(1.0);
BENCHMARK_CAPTURE(roundTrips, pseudo_terminal, false)->UseRealTime()->MinTime(1.0);
BENCHMARK_CAPTURE(firPageRead, tcp_loopback, true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firPageRead, pseudo_terminal, false)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
