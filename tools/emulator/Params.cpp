// The device's power-on parameter block and its link groups.
#include <cstring>

#include "tools/emulator/Handlers.h"

namespace emu {

std::uint16_t get16(const Block& b, std::size_t offset) {
  // Both bytes must lie inside the block. Low byte first: bytes 0x34, 0x12 read as 0x1234.
  if (offset + 1 >= b.size()) return 0;
  return static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
}

void put16(Block& b, std::size_t offset, std::uint16_t v) {
  // Uses the same bound as get16, so a write that would straddle the end is dropped whole.
  if (offset + 1 >= b.size()) return;
  b[offset] = static_cast<std::uint8_t>(v & 0xFF);
  b[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}

namespace {
void putName(Block& b, std::size_t offset, const char* name, std::size_t width) {
  // Exactly width bytes are written: the name cut to width, then zero fill, with no terminator
  // when the name fills the width. offset + width must stay inside the block.
  const std::size_t n = std::min(std::strlen(name), width);
  std::memcpy(b.data() + offset, name, n);
  std::memset(b.data() + offset + n, 0, width - n);
}

// One PEQ band as 6 bytes: gain and frequency as 16-bit words, then the Q and type bytes, matching
// the layout onPeq writes.
void putPeq(Block& b, std::size_t offset, std::uint16_t gain, std::uint16_t freq, std::uint8_t q,
            std::uint8_t type) {
  put16(b, offset, gain);
  put16(b, offset + 2, freq);
  b[offset + 4] = q;
  b[offset + 5] = type;
}

// Five consecutive 16-bit words in the order onDynamics writes them.
void putDynamics(Block& b, std::size_t offset, std::uint16_t ratio, std::uint16_t attack,
                 std::uint16_t release, std::uint16_t knee, std::uint16_t threshold) {
  put16(b, offset, ratio);
  put16(b, offset + 2, attack);
  put16(b, offset + 4, release);
  put16(b, offset + 6, knee);
  put16(b, offset + 8, threshold);
}
}  // namespace

Block Device::defaultParams() {
  using namespace block;
  // Value-initialised, so every byte not set below is 0.
  Block b{};
  putName(b, kPresetName, "Default Preset", 14);
  static constexpr std::uint16_t kInFreq[in::kBands] = {1,   25,  49,  71,  93,  118, 140,
                                                        161, 184, 206, 230, 251, 270, 290};
  static constexpr std::uint16_t kOutFreq[out::kBands] = {41, 85, 131, 174, 218, 260};
  static const char* const kNames[8] = {"InA", "InB", "Out1", "Out2", "Out3", "Out4", "Out5", "Out6"};
  for (int ch = 0; ch < 2; ++ch) {
    const std::size_t r = recordOffset(ch);
    putName(b, r + in::kName, kNames[ch], 8);
    for (int band = 0; band < in::kBands; ++band)
      putPeq(b, r + in::kPeq + 6 * static_cast<std::size_t>(band), 120, kInFreq[band], 35, 0);
    put16(b, r + in::kFirTaps, 512);
    put16(b, r + in::kFirBypass, 1);
    put16(b, r + in::kGain, 280);
    // Each input's link mask holds only its own bit, so no channels start out linked.
    put16(b, r + in::kLink, static_cast<std::uint16_t>(1u << ch));
  }
  for (int ch = 2; ch < 8; ++ch) {
    const std::size_t r = recordOffset(ch);
    putName(b, r + out::kName, kNames[ch], 8);
    // Even-numbered outputs get route value 1 and odd-numbered ones 2.
    put16(b, r + out::kRoute, (ch % 2 == 0) ? 0x0001 : 0x0002);
    put16(b, r + out::kMix, 280);
    put16(b, r + out::kMix + 2, 280);
    put16(b, r + out::kMode, 2);
    put16(b, r + out::kHpFreq, 0);
    put16(b, r + out::kLpFreq, 300);
    b[r + out::kFir + 0] = 0;  // FIR type: bypass
    b[r + out::kFir + 1] = 6;  // window
    put16(b, r + out::kFir + 2, 110);
    put16(b, r + out::kFir + 4, 300);
    put16(b, r + out::kFir + 6, 512);
    for (int band = 0; band < out::kBands; ++band)
      putPeq(b, r + out::kPeq + 6 * static_cast<std::size_t>(band), 120, kOutFreq[band], 25, 0);
    putDynamics(b, r + out::kComp, 0, 499, 499, 0, 220);
    putDynamics(b, r + out::kLimit, 15, 499, 499, 0, 220);
    put16(b, r + out::kGain, 280);
    // Output link bits count from channel 2, so channel 5's mask is 1 << 3.
    put16(b, r + out::kLink, static_cast<std::uint16_t>(1u << (ch - 2)));
  }
  return b;
}

std::uint32_t groupOf(const Block& b, int ch) {
  if (ch < 0 || ch > 7) return 0;
  const bool input = ch < 2;
  const int first = input ? 0 : 2;
  const int bit = ch - first;
  const std::size_t linkField = input ? block::in::kLink : block::out::kLink;
  const int width = input ? 2 : 6;
  auto maskOf = [&](int c) { return get16(b, block::recordOffset(c) + linkField); };
  std::uint16_t group = maskOf(ch);
  // When a channel's own mask lacks its own bit, the first lower-numbered channel on its side
  // whose mask names it supplies the group. Example: channel 4 with mask 0 and channel 2 with mask
  // 0b101 give group 0b101.
  if (!(group & (1u << bit))) {
    group = static_cast<std::uint16_t>(1u << bit);  // in no group: itself alone
    for (int c = first; c < ch; ++c) {
      if (maskOf(c) & (1u << bit)) {
        group = maskOf(c);
        break;
      }
    }
  }
  // Even a mask that does not name ch still reaches ch.
  group |= static_cast<std::uint16_t>(1u << bit);  // the edited channel always takes the value
  std::uint32_t channels = 0;
  // Only the side's width of bits is mapped, offset by first: group 0b101 for outputs becomes
  // channels 2 and 4, which is 0x14.
  for (int i = 0; i < width; ++i)
    if (group & (1u << i)) channels |= 1u << (first + i);
  return channels;
}

}  // namespace emu
