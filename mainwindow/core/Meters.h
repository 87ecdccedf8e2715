#pragma once
// The level report of the device and how it lights the meters: segment
// counts of the level and gain-reduction meters, the DSP load and its
// overload warning with its hold.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace meters {

inline constexpr std::size_t kReportSize = 26;
inline constexpr int kLevelOffset = 22;        // subtracted from every level threshold
inline constexpr double kFullResource = 8181.0;
inline constexpr double kOverloadPercent = 99.0;
inline constexpr int kWarningHold = 3;         // replies below the limit that end a warning

// Lit segments (0..8) of a level meter for the signed level byte: the
// thresholds of the channel's table, in order, for which threshold - 22 is
// below the level; the count stops at the first that is not.
int LevelSegments(std::int8_t level, bool output);
// Lit segments (0..9) of a gain-reduction meter: the thresholds -1, -2, -3,
// -5, -10, -15, -20, -30, -50, in order, at or above the byte.
int GainReductionSegments(std::int8_t reduction);

// One MCS_LEVELS reply.
struct Report {
  std::array<std::int8_t, 8> level{};   // InA, InB, Out1..Out6
  std::array<std::int8_t, 6> comp{};    // compressor gain reduction of Out1..Out6
  std::array<std::int8_t, 6> limit{};   // limiter gain reduction
  std::uint16_t activity = 0;           // bit k compressor k, bit 8 + k limiter k works
  std::int32_t freeResource = 0;
  bool CompressorActive(int k) const { return (activity >> k) & 1; }
  bool LimiterActive(int k) const { return (activity >> (8 + k)) & 1; }
};
// Nothing for a payload shorter than 26 bytes.
std::optional<Report> Decode(std::span<const std::uint8_t> payload);

// Load in per cent of a free resource, in single precision: 0 at 8181,
// 100 at 0, negative above 8181.
float DspLoad(std::int32_t freeResource);
// "DSP:%2.1f%" of a load.
std::string DspLoadText(float load);

// The overload warning across replies.
struct Warning {
  enum Change { None, Start, End };
  // The reply's load against the hold (0 = no warning); returns the change
  // of look and updates the hold: a load of 99 % or more (re)arms it to 3
  // and starts the warning when none was on; a lower load counts it down,
  // and the warning ends when it reaches 0.
  static Change Step(float load, std::int32_t& hold);
};

}  // namespace meters
