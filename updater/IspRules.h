#pragma once
// The rules of a run that need no window: the identification check, the
// in-application programming packets of each state with their byte sums and
// pacing, and what a loader reply is worth. The window calls them and applies
// the effects they report (status text, progress, next state).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/HidBackend.h"
#include "updater/LCmd.h"

namespace upd {

// The window's state.
enum TUpdateState : int {
  usIdle = 0,           // replies are identification replies
  usDspProgram = 1,     // DSP download; also set after the last loader packet
  usConnect = 2,        // loader steps, one per packet
  usSyncPackage = 3,
  usGetFirmwareVersion = 4,
  usGetDeviceId = 5,
  usReadConfig = 6,
  usSyncProgram = 7,
  usStartProgram = 8,
  usProgramData = 9,
  usMcuReset = 10,      // held only while the last loader packet is built
};

// USB identifiers of the device.
constexpr std::uint16_t DeviceVendorId = hid::kVendorId;
constexpr std::uint16_t DeviceProductId = hid::kProductId;  // running its firmware
constexpr std::uint16_t LoaderProductId = hid::kLoaderProductId;  // in its update loader

// ---- identification ---------------------------------------------------------

// The message texts, as the device's users know them.
inline constexpr const char* kInvalidUnitType = " Invalid Unit Type !! ";
inline constexpr const char* kTooOldVersion = "Too Old Version Uint !! ";
inline constexpr const char* kTooNewVersion = "Too New Version Uint !! ";
inline constexpr const char* kProgramOk = " Program OK !! ";

// The version number of an identification text: the decimal value of the
// leading digits of characters 9 to 11 (0 when none or the text is shorter).
int IdentVersion(std::string_view text);
// Empty when the text names an accepted unit ("KT-41R", version 11 or 12),
// else the failure's message.
std::string CheckIdentText(std::string_view text);
// A connect reply accepts when its first payload byte is '1'.
bool ConnectAccepted(const LCmd& reply);

// ---- in-application programming -------------------------------------------------

enum IspCode : std::uint8_t {
  IspConnect = 0x80,
  IspSync = 0x81,
  IspGetFirmwareVersion = 0x82,
  IspGetDeviceId = 0x83,
  IspReadConfig = 0x84,
  IspStartProgram = 0x85,
  IspMcuReset = 0x86,
  IspProgramData = 0x00,
};

constexpr std::size_t kIspPacketBytes = 70;  // the first 64 reach the device
constexpr int kIspStartData = 48;  // image bytes in the start packet
constexpr int kIspChunk = 56;      // image bytes in a data packet
using IspPacket = std::array<std::uint8_t, kIspPacketBytes>;

// What the exchange keeps between packets (fields of the window).
struct IspProgress {
  std::uint32_t FPacketNo = 0;
  int FWritePos = 0;
  std::uint32_t FRequestSum = 0;
  std::uint32_t FLoaderDeviceId = 0;
  std::uint32_t FConfigWord1 = 0;
  std::uint32_t FConfigWord2 = 0;
};

struct IspBuild {
  IspPacket packet{};
  std::string status;     // the status bar's simple text
  int progress = -1;      // progress position to set, -1: none
  bool disableStart = false;
  bool last = false;      // the MCU reset packet: nothing more is awaited
};

// Builds the packet of `state` from the image and advances packet number and
// write position as the state requires. `image` holds `imageLength` bytes.
IspBuild BuildIspPacket(TUpdateState state, IspProgress& p, std::span<const std::uint8_t> image,
                        int imageLength);

// Byte sum of the whole packet, each byte unsigned.
std::uint32_t IspSum(const IspPacket& packet);

struct IspPacing {
  int startMs = 1000;  // after the start packet
  int dataMs = 20;     // while another full data packet follows
  int lastMs = 200;    // otherwise
};
// The wait before the reply to the packet just built for `state` is taken.
int IspPacingMs(TUpdateState state, const IspProgress& p, int imageLength, const IspPacing& pacing);

struct IspTake {
  bool valid = false;
  TUpdateState next = usIdle;  // valid: the state whose packet goes next
  std::string status;          // valid: a status text to set (device ID), else empty
  std::string message;         // invalid: the error message
  bool closeLink = false;      // invalid: the link is closed (deferred)
};
// Takes a loader reply in `state` (from usConnect to usProgramData).
IspTake TakeIspReply(TUpdateState state, const LCmd& reply, IspProgress& p, int imageLength);

// Progress maximum of the microcontroller programming.
inline int IspProgressMax(int imageLength) { return imageLength / kIspChunk + 1; }

}  // namespace upd
