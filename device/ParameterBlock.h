#pragma once
// The device's parameter set as it travels on the wire and sits in preset
// images: 824 bytes, every multi-byte field little-endian. The records below
// (and the band, filter and dynamics records of Records.h) are laid out
// exactly as the device sends them: every field is naturally aligned, so no
// packing is needed, and the static_asserts pin every offset. The block can
// therefore be read and written as its bytes (block::bytes).

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/Records.h"

static_assert(std::endian::native == std::endian::little,
              "the parameter records mirror a little-endian wire layout");

namespace block {
constexpr int kInputCount = 2;    // channels 0 (InA) and 1 (InB)
constexpr int kOutputCount = 6;   // channels 2..7 (Out1..Out6)
constexpr int kChannelCount = 8;
constexpr int kInputBands = 14;
constexpr int kOutputBands = 6;
constexpr std::size_t kSize = 824;
constexpr std::size_t kNameSize = 8;         // channel name
constexpr std::size_t kPresetNameSize = 14;  // preset name
constexpr std::size_t kPresetSlots = 20;
constexpr std::size_t kPresetImageSize = 810;  // preset number + block bytes 0..808
constexpr std::size_t kUnitInfoSize = 21;

// Link-mask bits that name a channel of the record's kind.
constexpr std::uint16_t kInputLinkBits = 0x0003;   // bit 0 InA, bit 1 InB
constexpr std::uint16_t kOutputLinkBits = 0x003F;  // bit n = Out(n + 1)

constexpr bool isInput(int ch) { return ch >= 0 && ch < kInputCount; }
constexpr bool isOutput(int ch) { return ch >= kInputCount && ch < kChannelCount; }
constexpr bool isChannel(int ch) { return ch >= 0 && ch < kChannelCount; }
// The channel's own bit in masks of its kind (link, mute, EQ bypass).
constexpr int ownBit(int ch) { return isOutput(ch) ? ch - kInputCount : ch; }
}  // namespace block

struct InputChannelRecord {
  std::array<std::uint8_t, block::kNameSize> name{};  // NUL-padded
  std::array<PeqBand, block::kInputBands> peq{};
  std::uint16_t firTaps = 0;
  std::uint16_t firBypass = 0;  // nonzero = bypassed
  std::uint16_t gain = 0;       // GainScale, 280 = 0 dB
  std::uint16_t polarity = 0;   // nonzero = inverted
  std::uint16_t delay = 0;      // samples at 48 kHz
  std::uint16_t linkMask = 0;   // bit 0 InA, bit 1 InB
};

struct OutputChannelRecord {
  std::array<std::uint8_t, block::kNameSize> name{};  // NUL-padded
  std::uint16_t routeMask = 0;                        // bit 0 InA, bit 1 InB
  std::array<std::uint16_t, 2> mixGain{};             // MixGainCode of InA, InB
  OutputFilterSettings filter;
  std::array<PeqBand, block::kOutputBands> peq{};
  DynamicsParams compressor;
  DynamicsParams limiter;
  std::uint16_t gain = 0;
  std::uint16_t polarity = 0;
  std::uint16_t delay = 0;
  std::uint16_t linkMask = 0;  // bit n = Out(n + 1)
};

struct ParameterBlock {
  std::uint16_t head = 0;
  std::array<std::uint8_t, block::kPresetNameSize> presetName{};  // blank-padded, no NUL
  std::array<InputChannelRecord, block::kInputCount> inputs{};
  std::array<OutputChannelRecord, block::kOutputCount> outputs{};
  std::uint16_t inputMute = 0;    // bit ch
  std::uint16_t outputMute = 0;   // bit ch - 2
  std::uint16_t sourceMask = 0;   // bit ch: channel takes the sum with its pair
  std::array<std::uint16_t, block::kChannelCount> bandBypass{};  // bit b = band b bypassed
  std::uint16_t testSource = 0;   // 0 input, 1 pink, 2 white, 3 sine
  std::uint8_t testSineFreq = 0;  // 0..30
  std::uint8_t testLevel = 0;     // 0..80, shown as -level/2 dB
  std::uint16_t delayUnit = 0;    // 0 ms, 1 m, 2 ft
  std::uint16_t inputMode = 0;    // 0 analogue, else AES/EBU
  std::uint16_t outputMode = 0;
  std::uint16_t inputEqBypass = 0;   // bit ch
  std::uint16_t outputEqBypass = 0;  // bit ch - 2
};

// A stored preset as a whole-unit read holds it: the preset number (1..20),
// then parameter block bytes 0..808.
using PresetImage = std::array<std::uint8_t, block::kPresetImageSize>;

static_assert(sizeof(PeqBand) == 6);
static_assert(sizeof(FirSettings) == 8);
static_assert(sizeof(OutputFilterSettings) == 16 && offsetof(OutputFilterSettings, fir) == 8);
static_assert(sizeof(DynamicsParams) == 10);
static_assert(sizeof(InputChannelRecord) == 104);
static_assert(offsetof(InputChannelRecord, firTaps) == 92);
static_assert(offsetof(InputChannelRecord, linkMask) == 102);
static_assert(sizeof(OutputChannelRecord) == 94);
static_assert(offsetof(OutputChannelRecord, filter) == 14);
static_assert(offsetof(OutputChannelRecord, peq) == 30);
static_assert(offsetof(OutputChannelRecord, compressor) == 66);
static_assert(offsetof(OutputChannelRecord, gain) == 86);
static_assert(offsetof(OutputChannelRecord, linkMask) == 92);
static_assert(sizeof(ParameterBlock) == block::kSize);
static_assert(offsetof(ParameterBlock, inputs) == 16);
static_assert(offsetof(ParameterBlock, outputs) == 224);
static_assert(offsetof(ParameterBlock, inputMute) == 788);
static_assert(offsetof(ParameterBlock, bandBypass) == 794);
static_assert(offsetof(ParameterBlock, testSource) == 810);
static_assert(offsetof(ParameterBlock, delayUnit) == 814);
static_assert(offsetof(ParameterBlock, outputEqBypass) == 822);

namespace block {
// The block's 824 bytes, in wire order.
inline std::span<std::uint8_t, kSize> bytes(ParameterBlock& b) {
  return std::span<std::uint8_t, kSize>(reinterpret_cast<std::uint8_t*>(&b), kSize);
}
inline std::span<const std::uint8_t, kSize> bytes(const ParameterBlock& b) {
  return std::span<const std::uint8_t, kSize>(reinterpret_cast<const std::uint8_t*>(&b), kSize);
}

// The factory-default image.
const ParameterBlock& defaults();

// Clamps, in place, every field that later indexes a table or sizes a buffer
// (Q index, PEQ type, cut slopes, FIR type/window/taps, input FIR taps, output
// mode, ratio, delay unit, test source and sine index; the single-value
// limits are the clamp helpers of device/Encodings.h) and drops link-mask
// bits that name no channel of the record's kind. Call after filling the
// block from a device or a file. Returns true when anything was changed.
bool clampDecoded(ParameterBlock& b);

// Per-record helpers used by clampDecoded and by the model's setters. The
// taps field of a FIR record is a length index (0..24) for the designed
// types 1..3 and a coefficient count (0..2048) otherwise.
PeqBand clamped(PeqBand band);
FirSettings clamped(FirSettings fir);
OutputFilterSettings clamped(OutputFilterSettings f);
DynamicsParams clamped(DynamicsParams d);
// A link mask reduced to the bits of channel ch's kind (0 for no channel).
std::uint16_t linkBitsOf(int ch, std::uint16_t mask);
}  // namespace block
