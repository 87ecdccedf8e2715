/*
 * Holds the pure rules of an update run: identification text checks for the running device, and
 * the loader protocol's packets and replies. BuildIspPacket fills the next request for a
 * TUpdateState and advances the shared IspProgress. IspPacingMs gives the delay before that
 * request goes out. TakeIspReply checks the reply's checksum against the request sum held in
 * IspProgress, stores the returned packet number and words, and names the next state. The caller
 * keeps FRequestSum, the sum of the request it sent, so that TakeIspReply can test the reply.
 */
#include "updater/IspRules.h"

#include <cstdio>

namespace upd {

// Reads up to three decimal digits at positions 8 to 10 and stops at the first non-digit. For
// example, "012" there gives 12 and "7x" gives 7. A text shorter than 9, or a non-digit at
// position 8, gives 0.
int IdentVersion(std::string_view text) {
  if (text.size() < 9) return 0;
  int v = 0;
  for (std::size_t i = 8; i < 11 && i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  return v;
}

// An empty result means the device is accepted. Otherwise the result is the message to show. Only
// versions 11 and 12 pass, so a version read as 0 counts as too old.
std::string CheckIdentText(std::string_view text) {
  if (text.substr(0, 6) != "KT-41R") return kInvalidUnitType;
  const int version = IdentVersion(text);
  if (version < 11) return kTooOldVersion;
  if (version > 12) return kTooNewVersion;
  return {};
}

// The connect is accepted only when the reply has a payload and its first byte is the character
// '1'.
bool ConnectAccepted(const LCmd& reply) { return !reply.Payload().empty() && reply.Payload()[0] == '1'; }

namespace {

void put32(IspPacket& p, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t reply32(const LCmd& r, std::size_t at) {
  // Reply byte k is payload byte k - 4 (the checksum takes bytes 0 to 3).
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t k = at + i - 4;
    if (k < r.Payload().size()) v |= static_cast<std::uint32_t>(r.Payload()[k]) << (8 * i);
  }
  return v;
}

std::uint8_t replyByte(const LCmd& r, std::size_t at) {
  // For an offset below 4 the subtraction wraps around to a huge value, so the bounds test fails
  // and the result is 0.
  const std::size_t k = at - 4;
  return k < r.Payload().size() ? r.Payload()[k] : 0;
}

const char* stateText(TUpdateState s) {
  switch (s) {
    case usConnect: return "Connect";
    case usSyncPackage: return "Sync Package";
    case usGetFirmwareVersion: return "Get Firmware Version";
    case usGetDeviceId: return "Get Device ID";
    case usReadConfig: return "Read Config";
    case usSyncProgram: return "Sync Program";
    case usStartProgram: return "Start Program";
    case usMcuReset: return "MCU Reset";
    default: return "";
  }
}

}  // namespace

std::uint32_t IspSum(const IspPacket& packet) {
  std::uint32_t s = 0;
  for (const std::uint8_t b : packet) s += b;
  return s;
}

IspBuild BuildIspPacket(TUpdateState state, IspProgress& p, std::span<const std::uint8_t> image, int imageLength) {
  IspBuild b;
  IspPacket& k = b.packet;
  b.status = stateText(state);
  // Writes only the low byte of the packet number, at byte 4. The packets from the start step on
  // write all four bytes with put32 instead.
  auto packetNoLow = [&] { k[4] = static_cast<std::uint8_t>(p.FPacketNo); };
  // Positions outside the image read as 0, so a short image never causes a read past its span.
  auto imageByte = [&](int at) -> std::uint8_t {
    return at >= 0 && static_cast<std::size_t>(at) < image.size() ? image[static_cast<std::size_t>(at)] : 0;
  };
  switch (state) {
    case usConnect:
      p.FPacketNo = 1;
      k[0] = IspConnect;
      packetNoLow();
      break;
    case usSyncPackage:
      k[0] = IspSync;
      packetNoLow();
      k[8] = static_cast<std::uint8_t>(p.FPacketNo);
      break;
    case usGetFirmwareVersion:
      k[0] = IspGetFirmwareVersion;
      packetNoLow();
      break;
    case usGetDeviceId:
      k[0] = IspGetDeviceId;
      packetNoLow();
      break;
    case usReadConfig:
      k[0] = IspReadConfig;
      packetNoLow();
      break;
    case usSyncProgram:
      p.FPacketNo = 1;
      k[0] = IspSync;
      packetNoLow();
      k[8] = 1;
      break;
    case usStartProgram:
      ++p.FPacketNo;
      k[0] = IspStartProgram;
      put32(k, 4, p.FPacketNo);
      put32(k, 8, 0);
      put32(k, 12, static_cast<std::uint32_t>(imageLength));
      // The start packet already carries the first kIspStartData image bytes, so the data packets
      // continue from that position.
      for (int i = 0; i < kIspStartData; ++i) k[16 + static_cast<std::size_t>(i)] = imageByte(i);
      p.FWritePos = kIspStartData;
      b.disableStart = true;
      break;
    case usProgramData: {
      // The progress count is derived from the packet number as it stands before this packet's
      // increment.
      const int n = static_cast<int>((p.FPacketNo - 3) / 2);
      b.status = "Mcu Programing " + std::to_string(n);
      b.progress = n;
      ++p.FPacketNo;
      k[0] = IspProgramData;
      put32(k, 4, p.FPacketNo);
      // Once less than one full chunk remains, only the remainder is taken. For example, with a
      // 1000-byte image, FWritePos 980 and a chunk larger than 20, the packet carries 20 bytes. A
      // zero or negative remainder takes nothing and leaves FWritePos unchanged.
      const int take = p.FWritePos >= imageLength - kIspChunk ? imageLength - p.FWritePos : kIspChunk;
      for (int i = 0; i < take; ++i) k[8 + static_cast<std::size_t>(i)] = imageByte(p.FWritePos + i);
      p.FWritePos += take > 0 ? take : 0;
      break;
    }
    case usMcuReset:
      ++p.FPacketNo;
      k[0] = IspMcuReset;
      put32(k, 4, p.FPacketNo);  // past 255 packets the low byte alone is out of turn
      b.last = true;
      break;
    default:
      break;
  }
  return b;
}

int IspPacingMs(TUpdateState state, const IspProgress& p, int imageLength, const IspPacing& pacing) {
  if (state == usStartProgram) return pacing.startMs;
  // Uses the data delay while at least one more full chunk remains after the current position, and
  // the last delay otherwise.
  return p.FWritePos + kIspChunk < imageLength ? pacing.dataMs : pacing.lastMs;
}

IspTake TakeIspReply(TUpdateState state, const LCmd& reply, IspProgress& p, int imageLength) {
  IspTake t;
  if (reply.CheckSum() != p.FRequestSum) {
    switch (state) {
      case usConnect: t.message = "ISP Start Error !!"; t.closeLink = true; break;
      case usSyncPackage: t.message = "ISP Sync Error !!"; t.closeLink = true; break;
      case usGetDeviceId: t.message = "Get ID Error !!"; t.closeLink = true; break;
      case usStartProgram: t.message = "Program Start Error !!"; break;
      case usProgramData: t.message = "Program Data Error !!"; break;
      // Every state not listed above falls here, including the version, ID-read and sync-program
      // steps. Only connect, sync and device ID errors close the link.
      default: t.message = "Erase All Error !!"; break;
    }
    return t;
  }
  // This test relies on the enum order: the loader steps lie between usConnect and usProgramData.
  // Any other state returns a result that is not valid and has no next step.
  if (state < usConnect || state > usProgramData) return t;  // no loader step awaits a reply
  t.valid = true;
  // Every reply carries the packet number: a byte, the data packets' a word.
  p.FPacketNo = state == usProgramData ? reply32(reply, 4) : replyByte(reply, 4);
  switch (state) {
    case usConnect: t.next = usSyncPackage; break;
    case usSyncPackage: t.next = usGetFirmwareVersion; break;
    case usGetFirmwareVersion: t.next = usGetDeviceId; break;
    case usGetDeviceId: {
      p.FLoaderDeviceId = reply32(reply, 8);
      char buf[64];
      std::snprintf(buf, sizeof buf, "Device ID : %08X, %08X, %08X", p.FLoaderDeviceId, p.FConfigWord1,
                    p.FConfigWord2);
      t.status = buf;
      t.next = usReadConfig;
      break;
    }
    case usReadConfig:
      p.FConfigWord1 = reply32(reply, 8);
      p.FConfigWord2 = reply32(reply, 12);
      t.next = usSyncProgram;
      break;
    case usSyncProgram: t.next = usStartProgram; break;
    case usStartProgram: t.next = usProgramData; break;
    case usProgramData:
      // Data packets repeat until the write position reaches the image length, and then the reset
      // follows.
      t.next = imageLength > p.FWritePos ? usProgramData : usMcuReset;
      break;
    default: break;
  }
  return t;
}

}  // namespace upd
