#pragma once
// Read-only constants shared across the editor: program identity, numeric
// constants of the value codes, captions, typed-value suffixes, colours and
// meter steps. Colours are 0xAARRGGBB with alpha 0xFF.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// ---- Program identity --------------------------------------------------
inline constexpr std::string_view kProgramTitle = "Orvex KT-41R DSP Processor Editor";
inline constexpr std::string_view kProgramVersion = "V1.2";
// The network link's starting address: platform::kDefaultDeviceAddress
// (platform/Endpoints.h).

// ---- Numbers -----------------------------------------------------------
inline constexpr float kDspIdleValue = 8181.0f;     // free DSP resource of an idle device
inline constexpr float kFirTapBudget = 7168.0f;     // taps over all channels
inline constexpr float kSampleRateKHz = 48.0f;      // samples per ms
inline constexpr float kSpeedOfSound = 343.5f;      // m/s
inline constexpr double kMetersPerFoot = 0.30480370641307;
inline constexpr double kFeetPerMeter = 3.2808;     // used when a delay is shown in ft
inline constexpr double kFreqStep = 1.023373891996775;  // 2^(1/30), one FreqIndex step
inline constexpr double kPeqMaxFilterQ = 3.0;       // highest Q of shelf and cut bands
inline constexpr double kPeqFilterQ = 0.71;         // Q given when a band becomes such a type
inline constexpr double kPlotLeftMargin = 42.0;     // pixels

// ---- Ratios ------------------------------------------------------------
inline constexpr int kRatioCount = 16;
inline constexpr int kRatioLimit = 15;  // the "Limit" entry
inline constexpr std::array<std::string_view, kRatioCount> RatioNames = {
    "1.0", "1.1", "1.3", "1.5", "1.7", "2.0", "2.5", "3.0",
    "3.5", "4.0", "5.0", "6.0", "8.0", "10",  "20",  "Limit"};
inline constexpr std::array<double, kRatioCount> RatioValues = {
    1.0, 1.1, 1.3, 1.5, 1.7, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0, 8.0, 10.0, 20.0, 20.1};

// ---- Q table: Q of QIndex 0..100 ----------------------------------------
inline constexpr int kQIndexMax = 100;
inline constexpr std::array<double, kQIndexMax + 1> PeqQTable = {
    0.4,  0.42, 0.45, 0.47, 0.5,  0.53, 0.56, 0.59, 0.63, 0.67, 0.71, 0.75, 0.79, 0.84, 0.89,
    0.94, 1.0,  1.06, 1.12, 1.19, 1.26, 1.3,  1.4,  1.5,  1.6,  1.7,  1.8,  1.9,  2.0,  2.1,
    2.2,  2.4,  2.5,  2.7,  2.8,  3.0,  3.2,  3.4,  3.6,  3.8,  4.0,  4.2,  4.5,  4.8,  5.0,
    5.3,  5.7,  6.0,  6.3,  6.7,  7.1,  7.6,  8.0,  8.5,  9.0,  9.5,  10.1, 10.7, 11.3, 12.0,
    12.7, 13.5, 14,   15,   16,   17,   18,   19,   20,   21,   23,   24,   25,   27,   29,
    30,   32,   34,   36,   38,   40,   43,   45,   48,   51,   54,   57,   60,   64,   68,
    72,   76,   81,   85,   91,   96,   102,  108,  114,  121,  128};

// ---- Suffixes and captions ---------------------------------------------
inline constexpr std::array<std::string_view, 6> FreqSuffixes = {"HZ", "Hz", "hZ", "hz", "k", "K"};
inline constexpr std::array<std::string_view, 3> DelayUnitCaptions = {" ms", "  m", " ft"};
inline constexpr std::array<std::string_view, 4> DbSuffixes = {"dB", "DB", "db", "Db"};
inline constexpr std::array<std::string_view, 8> TimeSuffixes = {"ms", "Ms", "mS", "MS",
                                                                 "ms", "Ms", "mS", "MS"};
inline constexpr std::array<std::string_view, 10> DelaySuffixes = {"ms", "Ms", "mS", "MS", "m",
                                                                   "M",  "ft", "Ft", "fT", "FT"};

// Caption of CutSlope 0..20.
inline constexpr int kCutSlopeMax = 20;
inline constexpr std::array<std::string_view, kCutSlopeMax + 1> SlopeCaptions = {
    "  BYPASS   ", "BUTTER-06dB", "BESSEL-06dB", "BUTTER-12dB", "BESSEL-12dB", "LINK/R-12dB",
    "BUTTER-18dB", "BESSEL-18dB", "BUTTER-24dB", "BESSEL-24dB", "LINK/R-24dB", "BUTTER-30dB",
    "BESSEL-30dB", "BUTTER-36dB", "BESSEL-36dB", "LINK/R-36dB", "BUTTER-42dB", "BESSEL-42dB",
    "BUTTER-48dB", "BESSEL-48dB", "LINK/R-48dB"};

// Crossover synthesis row of CutSlope 0..20.
inline constexpr std::array<int, kCutSlopeMax + 1> CutSlopeRows = {
    0, 1, 9, 2, 10, 17, 3, 11, 4, 12, 18, 5, 13, 6, 14, 19, 7, 15, 8, 16, 20};

// Filter kind of PeqType 0..8 (entries 9 and 10 are not reached by a band type).
inline constexpr std::array<int, 11> PeqKindTable = {1, 2, 3, 8, 5, 9, 4, 7, 17, 1, 18};

// ---- Colours -------------------------------------------------------------
// Colours are laid out as the plot and the controls draw them: 0x00BBGGRR,
// red in the low byte (0x0000FF is red, 0x00FFFF = 65535 yellow).
namespace colors {
constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::uint32_t{r} | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16);
}
inline constexpr std::uint32_t Red = Rgb(255, 0, 0);
inline constexpr std::uint32_t Yellow = Rgb(255, 255, 0);
inline constexpr std::uint32_t Fuchsia = Rgb(255, 0, 255);
inline constexpr std::uint32_t Aqua = Rgb(0, 255, 255);
inline constexpr std::uint32_t Lime = Rgb(0, 255, 0);
inline constexpr std::uint32_t Blue = Rgb(0, 0, 255);
inline constexpr std::uint32_t SkyBlue = Rgb(166, 202, 240);
inline constexpr std::uint32_t Purple = Rgb(128, 0, 128);
inline constexpr std::uint32_t Teal = Rgb(0, 128, 128);
inline constexpr std::uint32_t Maroon = Rgb(128, 0, 0);
inline constexpr std::uint32_t Cream = Rgb(255, 251, 240);
inline constexpr std::uint32_t Olive = Rgb(128, 128, 0);
inline constexpr std::uint32_t Gray = Rgb(128, 128, 128);
inline constexpr std::uint32_t Navy = Rgb(0, 0, 128);
}  // namespace colors

// Colour of plot section and marker n: a cycle of 14, four times.
inline constexpr int kBlockColorCount = 56;
inline constexpr std::array<std::uint32_t, kBlockColorCount> BlockColors = [] {
  constexpr std::uint32_t row[14] = {colors::Red,   colors::Yellow, colors::Fuchsia, colors::Aqua,
                                     colors::Lime,  colors::Blue,   colors::SkyBlue, colors::Purple,
                                     colors::Teal,  colors::Maroon, colors::Cream,   colors::Olive,
                                     colors::Gray,  colors::Navy};
  std::array<std::uint32_t, kBlockColorCount> a{};
  for (int i = 0; i < kBlockColorCount; ++i) a[static_cast<std::size_t>(i)] = row[i % 14];
  return a;
}();

// Colour of channel c (InA, InB, Out1..Out6; the entries past 7 are spare).
inline constexpr std::array<std::uint32_t, 16> ChannelColors = {
    colors::Purple, colors::Olive,  colors::Red,    colors::Lime,    colors::Yellow, colors::Blue,
    colors::Fuchsia, colors::Aqua,  colors::SkyBlue, colors::Cream,  colors::Purple, colors::Olive,
    colors::Purple, colors::Olive,  colors::Teal,   colors::Maroon};

// ---- Meter steps (dB) ----------------------------------------------------
inline constexpr std::array<float, 8> InputLevelSteps = {-50, -30, -10, -5, 0, 5, 10, 18};
inline constexpr std::array<float, 8> OutputLevelSteps = {-50, -30, -10, -5, 0, 5, 12, 18};
inline constexpr std::array<float, 9> GainReductionSteps = {-1, -2, -3, -5, -10, -15, -20, -30, -50};

// Read-out of a ratio index: "Limit" for 15, else "1:" and the name. An
// index outside 0..15 reads as the nearest end.
std::string RatioText(int index);

