/*
 * Reads the device's 26-byte level reply and turns its fields into meter displays. Decode splits
 * the payload into fields. The segment functions count the thresholds each byte passes. DspLoad
 * and DspLoadText turn the free resource into a percentage text, and Warning::Step carries the
 * overload warning across replies through a hold counter that the caller keeps.
 */
#include "mainwindow/core/Meters.h"

#include <cstdio>
#include <string>

#include "device/Constants.h"

namespace meters {

int LevelSegments(std::int8_t level, bool output) {
  const auto& table = output ? OutputLevelSteps : InputLevelSteps;
  int n = 0;
  for (float t : table) {
    // The count stops at the first threshold t in table order for which t - 22 is not below the
    // level. For example, a level of -30 passes only thresholds below -8.
    if (!(t - static_cast<float>(kLevelOffset) < static_cast<float>(level))) break;
    ++n;
  }
  return n;
}

int GainReductionSegments(std::int8_t reduction) {
  int n = 0;
  for (float t : GainReductionSteps) {
    // For example, a reduction byte of -12 passes -1, -2, -3, -5 and -10 and stops at -15, which
    // lights 5 segments.
    if (!(t >= static_cast<float>(reduction))) break;
    ++n;
  }
  return n;
}

std::optional<Report> Decode(std::span<const std::uint8_t> p) {
  if (p.size() < kReportSize) return std::nullopt;
  Report r;
  for (std::size_t i = 0; i < 8; ++i) r.level[i] = static_cast<std::int8_t>(p[i]);
  for (std::size_t i = 0; i < 6; ++i) {
    r.comp[i] = static_cast<std::int8_t>(p[8 + i]);
    r.limit[i] = static_cast<std::int8_t>(p[14 + i]);
  }
  // Both words are little-endian, low byte first. Shifting in unsigned 32 bits lets byte 25 set
  // the sign bit of the result.
  r.activity = static_cast<std::uint16_t>(p[20] | (p[21] << 8));
  r.freeResource = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[22]) |
                                             (static_cast<std::uint32_t>(p[23]) << 8) |
                                             (static_cast<std::uint32_t>(p[24]) << 16) |
                                             (static_cast<std::uint32_t>(p[25]) << 24));
  return r;
}

float DspLoad(std::int32_t freeResource) {
  // For example, a free resource of 818 gives (8181 - 818) x 100 / 8181, which is about 90.0.
  return static_cast<float>((kFullResource - static_cast<double>(freeResource)) * 100.0 / kFullResource);
}

std::string DspLoadText(float load) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "DSP:%2.1f%%", static_cast<double>(load));
  return buf;
}

Warning::Change Warning::Step(float load, std::int32_t& hold) {
  if (load >= kOverloadPercent) {
    // Only an overload that meets hold 0 reports Start; a repeated overload just re-arms the hold
    // to 3. After that, three low replies count the hold 2, 1, 0, and the third returns End.
    const bool start = hold == 0;
    hold = kWarningHold;
    return start ? Start : None;
  }
  if (hold > 0 && --hold == 0) return End;
  return None;
}

}  // namespace meters
