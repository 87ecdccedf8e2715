#pragma once
// The device's update side, behind the fake HID backend: what the firmware
// updater talks to.
//
//   - The running device (product 0x0821) answers the connect with '1' and
//     the identification text; the restart into the loader (framed code 0x08)
//     makes it leave the bus and come back as the update loader (0x0904).
//   - The loader answers each raw programming packet with one 64-byte report
//     carrying the packet's byte sum and the next packet number, stores the
//     image it is sent in its flash and, on the MCU reset packet, leaves and
//     comes back as the running device. It checks each packet's number and
//     ignores a packet out of turn (counted in loaderFaults).
//   - The running device stores the DSP blocks (framed code 0x53) it is sent
//     and acknowledges each; the MCU reset (0x04) restarts it (it leaves and
//     comes back).
//
// The loader answers a packet when its work on it is done (LoaderTimes),
// timed on the main thread from the packet's arrival. Its own times, the
// default, are never shorter than the updater's pacing (20 ms; 1 s after the
// start packet; 200 ms before the last replies), so a whole update at the
// program's own timings goes through; a reply due no earlier than the pacing
// is taken after it, whatever the load, because timers on one thread fire in
// the order they fall due. Tests shorten the times with the pacing.
//
//   emu::Emulator em;
//   emu::FakeHidBackend hid(em);
//   emu::UpdateSide upd(em, hid);            // installs its handlers and its tap
//   upd.setLoaderFault(emu::UpdateSide::Fault::BadSum, 0x00, 3);
//   ...
//   EXPECT_EQ(upd.flash(), expected);
//
// Create it on the main thread after the backend; destroy it before the
// backend.

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "tools/emulator/Emulator.h"
#include "tools/emulator/FakeHid.h"

class QObject;

namespace emu {

class UpdateSide {
 public:
  UpdateSide(Emulator& em, FakeHidBackend& hid);
  ~UpdateSide();
  UpdateSide(const UpdateSide&) = delete;
  UpdateSide& operator=(const UpdateSide&) = delete;

  static constexpr std::uint16_t kRunningProduct = hid::kProductId;
  static constexpr std::uint16_t kLoaderProduct = hid::kLoaderProductId;

  // ---- knobs -----------------------------------------------------------------
  // Time off the bus at each restart (5 ms by default).
  void setAbsent(std::chrono::milliseconds ms);
  // The running device acknowledges the restart into the loader (code 0x08)
  // and leaves the bus `leaveAfter` later (by default: no answer, leaves at once).
  void setRestartAnswer(bool answer, std::chrono::milliseconds leaveAfter);
  // The time the loader takes before it answers a packet.
  struct LoaderTimes {
    std::chrono::milliseconds command{25};  // connect, sync, version, IDs, configuration
    std::chrono::milliseconds erase{1050};  // the start packet: the flash erased, its first bytes written
    std::chrono::milliseconds write{25};    // a data packet's bytes written
    // A data packet that leaves at most a packet's bytes to come: the
    // loader writes its last page and checks the image.
    std::chrono::milliseconds finish{225};
  };
  void setLoaderTimes(const LoaderTimes& t);
  // The same time for every packet (0: at once).
  void setLoaderReplyDelay(std::chrono::milliseconds ms);
  // What the loader reports of itself.
  void setLoaderWords(std::uint32_t deviceId, std::uint32_t config1, std::uint32_t config2,
                      std::uint8_t firmwareVersion);
  enum class Fault {
    BadSum,  // the reply's byte sum is off by one
    Drop,    // no reply
    Early,   // the reply comes at once, whatever the reply delay
  };
  // The fault hits the loader's reply to the nth packet (1-based) with this
  // command code; one fault per code at a time.
  void setLoaderFault(Fault f, std::uint8_t code, int nth = 1);
  // The running device does not acknowledge the nth DSP block (1-based).
  void setDropDspAck(int nth);

  // ---- inspection ----------------------------------------------------------------
  enum class Kind { Framed, Raw, Restart };
  struct Event {
    Clock::time_point time;
    Kind kind = Kind::Framed;
    std::uint16_t productId = 0;  // the product that received it; Restart: the new one
    std::uint8_t code = 0;        // framed: the command code; raw: byte 0
    ByteSeq bytes;                // framed: the frame; raw: the 64 data bytes
  };
  // Every output report in order (framed commands of both products, loader
  // packets) and every restart.
  std::vector<Event> log() const;
  // The loader's flash from address 0 for the length the start packet gave.
  ByteSeq flash() const;
  // The DSP store from 0 to the end of the highest block received.
  ByteSeq dspStore() const;
  // Loader packets received with this code.
  std::size_t loaderPackets(std::uint8_t code) const;
  // Faults the loader saw (data before the start packet, data past the
  // length given, a packet number out of turn); 0 when the updater kept to
  // the exchange.
  std::size_t loaderFaults() const;

  struct State;

 private:
  std::shared_ptr<State> s_;
  FakeHidBackend& hid_;
  QObject* timers_ = nullptr;  // context of the loader's reply timers (main thread)
};

}  // namespace emu
