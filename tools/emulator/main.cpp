// dsp-emulator: serves the emulated device on a loopback TCP port or a
// pseudo-terminal, so the editor can be tried without hardware.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/Endpoints.h"
#include "tools/emulator/Emulator.h"

namespace {

// The only state the handler touches; the loop below polls it every 50 ms, so a stop can take up
// to that long.
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

// The usage text: on the standard output when asked for (--help), on the
// standard error after a wrong option.
void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: dsp-emulator [--tcp PORT] [--bind ADDRESS] [--pty] [--id N] [--ident TEXT]\n"
               "                    [--locked] [--delay MS] [--quiet] [--help]\n"
               "  --tcp PORT   listen on 127.0.0.1:PORT (0 = any free port; default 9761)\n"
               "  --bind ADDRESS  listen on this IPv4 address instead; it must sit on a\n"
               "               loopback interface (as in a private network namespace)\n"
               "  --pty        serve a pseudo-terminal and print its path\n"
               "  --id N       device ID 1..254 (default 1)\n"
               "  --ident TEXT identification text (default \"%s\")\n"
               "  --locked     the device reports itself locked\n"
               "  --delay MS   answer every command after MS milliseconds\n"
               "  --quiet      print nothing but errors (no address, no frames)\n"
               "  --help       print this text and end\n",
               emu::kDefaultIdentText);
}

// Rejects an empty string, trailing characters and values outside lo..hi: "12x" and "" both fail.
// An overflowing strtol result lies outside every range used here, so it fails too.
bool parseInt(const char* s, long lo, long hi, long* out) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (!s[0] || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

const char* dirText(emu::Dir d) {
  switch (d) {
    case emu::Dir::In: return "<-";
    case emu::Dir::Out: return "->";
    case emu::Dir::Dropped: return "x ";
  }
  // Reached only for a value outside the three listed.
  return "? ";
}

}  // namespace

int main(int argc, char** argv) {
  bool tcp = false, pty = false, quiet = false;
  std::uint16_t port = 9761;
  std::string address = "127.0.0.1";
  emu::Emulator em;
  emu::Device& dev = em.device();
  // An option whose value is missing or does not parse falls through to the last branch: "--id 0"
  // prints the usage on the standard error and exits with 2. The --bind address is not checked
  // here; startTcp accepts or refuses it.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    long v = 0;
    if (a == "--tcp" && hasValue && platform::parsePort(argv[i + 1], port)) {
      tcp = true;
      ++i;
    } else if (a == "--bind" && hasValue) {
      address = argv[++i];
    } else if (a == "--pty") {
      pty = true;
    } else if (a == "--id" && hasValue && parseInt(argv[i + 1], 1, 254, &v)) {
      dev.setDeviceId(static_cast<std::uint8_t>(v));
      ++i;
    } else if (a == "--ident" && hasValue) {
      dev.setIdentText(argv[++i]);
    } else if (a == "--locked") {
      dev.setLocked(true);
    } else if (a == "--delay" && hasValue && parseInt(argv[i + 1], 0, 60000, &v)) {
      dev.setDelay(std::chrono::milliseconds(v));
      ++i;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--help") {
      usage(stdout);
      return 0;
    } else {
      usage(stderr);
      return 2;
    }
  }
  // With neither option, TCP is served on the default port; both may run at once.
  if (!tcp && !pty) tcp = true;

  if (tcp) {
    if (!em.startTcp(port, address)) {
      std::fprintf(stderr, "dsp-emulator: %s\n", em.error().c_str());
      return 1;
    }
    // The port is read back because 0 lets the system choose one.
    if (!quiet) std::printf("listening on %s:%u\n", address.c_str(), static_cast<unsigned>(em.tcpPort()));
  }
  if (pty) {
    if (!em.startPty()) {
      std::fprintf(stderr, "dsp-emulator: %s\n", em.error().c_str());
      return 1;
    }
    if (!quiet) std::printf("serial port: %s\n", em.ptyPath().c_str());
  }
  // Flushed so that a process reading the output through a pipe sees the address before any frame.
  std::fflush(stdout);

  // Installed only after the servers start; a signal that arrives earlier ends the process the
  // default way.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::size_t shown = 0;
  const auto start = emu::Clock::now();
  while (!gStop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (quiet) continue;
    const auto log = dev.frames();
    // If the frame log is ever shorter than what was already printed, printing starts again from
    // its first record.
    if (log.size() < shown) shown = 0;
    for (; shown < log.size(); ++shown) {
      const emu::FrameRecord& r = log[shown];
      // Seconds since the loop began, to the millisecond.
      const double t = std::chrono::duration<double>(r.time - start).count();
      std::printf("%10.3f %s", t, dirText(r.dir));
      for (std::uint8_t b : r.bytes) std::printf(" %02X", b);
      if (r.faults) std::printf("   faults 0x%X", static_cast<unsigned>(r.faults));
      std::printf("\n");
    }
    std::fflush(stdout);
  }
  em.stop();
  return 0;
}
