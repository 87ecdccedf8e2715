/*
 * Builds the payload of each device command: every constructor hands the id and code to LCmd, then
 * appends fields in wire order with put8 and put16le or with the local helpers, which write into
 * Payload(). putFixed pads or cuts fixed-width fields, putDynamics writes a dynamics record as
 * five low-byte-first words, and putFirBlock writes one block of FIR coefficients as big-endian
 * float bit patterns. Variable-length payloads are capped at frame::kMaxPayload less the bytes
 * written before the data.
 */
#include "device/Commands.h"

#include <algorithm>
#include <bit>

namespace {

// Appends `n` bytes of `src`, then `fill` bytes up to `n` when `src` is short.
void putFixed(ByteSeq& out, std::span<const std::uint8_t> src, std::size_t n, std::uint8_t fill) {
  // A src longer than n is cut to n bytes; the fill count n - have is 0 when src is long enough.
  const std::size_t have = std::min(n, src.size());
  out.insert(out.end(), src.begin(), src.begin() + static_cast<std::ptrdiff_t>(have));
  out.insert(out.end(), n - have, fill);
}

void putDynamics(ByteSeq& out, const DynamicsParams& d) {
  // Ten bytes in all: ratio, attack, release, knee and threshold, each low byte then high byte.
  for (std::uint16_t v : {d.ratio, d.attack, d.release, d.knee, d.threshold}) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  }
}

// Coefficients of one FIR block, each as its float bit pattern, most
// significant byte first.
void putFirBlock(ByteSeq& out, std::uint8_t block, std::uint16_t taps, std::span<const float> coeffs) {
  const int c = FirBlockCoefficientCount(block, taps);
  for (int i = 0; i < c; ++i) {
    // Coefficients past the end of coeffs are sent as 0.0f, so a short span still yields a full
    // block.
    const float f = static_cast<std::size_t>(i) < coeffs.size() ? coeffs[static_cast<std::size_t>(i)] : 0.0f;
    // bit_cast keeps the IEEE-754 pattern; 1.0f is 0x3F800000 and goes out as 3F 80 00 00.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    out.push_back(static_cast<std::uint8_t>(bits >> 24));
    out.push_back(static_cast<std::uint8_t>(bits >> 16));
    out.push_back(static_cast<std::uint8_t>(bits >> 8));
    out.push_back(static_cast<std::uint8_t>(bits));
  }
}

}  // namespace

int FirBlockCoefficientCount(int block, int taps) {
  const int start = static_cast<int>(kFirBlockCoefficients) * block;
  // For taps 30: blocks 0 and 1 give 12, block 2 starts at 24 and gives 6, and block 3 starts at
  // 36 and gives max(0, -6) = 0. With taps 24, block 1 ends exactly at 24 and still gives 12
  // because the test is strict.
  if (start + static_cast<int>(kFirBlockCoefficients) < taps) return static_cast<int>(kFirBlockCoefficients);
  return std::max(0, taps - start);
}

CM_MCS_CMD::CM_MCS_CMD(std::uint8_t id, std::uint8_t code) : LCmd(id, code) {}
// Each overload appends its bytes in argument order after the code.
CM_MCS_CMD::CM_MCS_CMD(std::uint8_t id, std::uint8_t code, std::uint8_t b1) : LCmd(id, code) {
  put8(b1);
}
CM_MCS_CMD::CM_MCS_CMD(std::uint8_t id, std::uint8_t code, std::uint8_t b1, std::uint8_t b2)
    : LCmd(id, code) {
  put8(b1);
  put8(b2);
}
CM_MCS_CMD::CM_MCS_CMD(std::uint8_t id, std::uint8_t code, std::uint8_t b1, std::uint8_t b2,
                       std::uint8_t b3)
    : LCmd(id, code) {
  put8(b1);
  put8(b2);
  put8(b3);
}

CM_MCS_MCU_RESET::CM_MCS_MCU_RESET(std::uint8_t id) : LCmd(id, MCS_MCU_RESET) {}

CM_MCS_DELAYUNIT::CM_MCS_DELAYUNIT(std::uint8_t id, std::uint8_t unit) : LCmd(id, MCS_DELAYUNIT) {
  put8(unit);
}

CM_MCS_READ_EEPROM::CM_MCS_READ_EEPROM(std::uint8_t id, std::uint16_t address, std::uint8_t count)
    : LCmd(id, MCS_READ_EEPROM) {
  put16le(address);
  put8(count);
}

CM_MCS_WRITE_EEPROM::CM_MCS_WRITE_EEPROM(std::uint8_t id, std::uint16_t address, std::uint8_t count,
                                         std::span<const std::uint8_t> data)
    : LCmd(id, MCS_WRITE_EEPROM) {
  // Address (2 bytes) and count (1 byte) come first, so the data may use kMaxPayload - 3 bytes;
  // the capped n, not the caller's count, is written to the count byte.
  const auto n = static_cast<std::uint8_t>(std::min<std::size_t>(count, frame::kMaxPayload - 3));
  put16le(address);
  put8(n);
  // Short data is padded with zeros to n; longer data is cut to n.
  putFixed(Payload(), data, n, 0);
}

CM_MCS_DOWNLOAD::CM_MCS_DOWNLOAD(std::uint8_t id, std::uint8_t block, std::uint8_t presetIndex,
                                 std::span<const std::uint8_t> data)
    : LCmd(id, MCS_DOWNLOAD) {
  put8(block);
  put8(presetIndex);
  // Block number and preset index take 2 bytes; since n never exceeds data.size(), putFixed adds
  // no padding here.
  const std::size_t n = std::min(data.size(), frame::kMaxPayload - 2);
  putFixed(Payload(), data, n, 0);
}

CM_MCS_PRESETNAME::CM_MCS_PRESETNAME(std::uint8_t id, std::span<const std::uint8_t> name)
    : LCmd(id, MCS_PRESETNAME) {
  // Always exactly 14 bytes: a short name is padded with blanks, a long one is cut.
  putFixed(Payload(), name, kPresetNameBytes, ' ');
}

CM_MCS_PASS_SUBMIT::CM_MCS_PASS_SUBMIT(std::uint8_t id, std::span<const std::uint8_t> password)
    : LCmd(id, MCS_PASS_SUBMIT) {
  // The 0 byte precedes the password here, whereas CM_MCS_SET_LOCK puts its mode byte after it.
  put8(0);
  putFixed(Payload(), password, kPasswordBytes, 0);
}

CM_MCS_SET_LOCK::CM_MCS_SET_LOCK(std::uint8_t id, std::span<const std::uint8_t> password,
                                 std::uint8_t mode)
    : LCmd(id, MCS_SET_LOCK) {
  putFixed(Payload(), password, kPasswordBytes, 0);
  put8(mode);
}

CM_MCS_COMP::CM_MCS_COMP(std::uint8_t id, std::uint8_t ch, const DynamicsParams& params)
    : LCmd(id, MCS_COMP) {
  put8(ch);
  putDynamics(Payload(), params);
}

CM_MCS_LOW_PASS::CM_MCS_LOW_PASS(std::uint8_t id, std::uint8_t ch, std::uint16_t freqIndex,
                                 std::uint8_t slope)
    : LCmd(id, MCS_LOW_PASS) {
  put8(ch);
  put16le(freqIndex);
  put8(slope);
}

CM_MCS_HIGH_PASS::CM_MCS_HIGH_PASS(std::uint8_t id, std::uint8_t ch, std::uint16_t freqIndex,
                                   std::uint8_t slope)
    : LCmd(id, MCS_HIGH_PASS) {
  put8(ch);
  put16le(freqIndex);
  put8(slope);
}

CM_MCS_PEQ::CM_MCS_PEQ(std::uint8_t id, std::uint8_t ch, std::uint8_t band, const PeqBand& peq,
                       std::uint8_t bypass)
    : LCmd(id, MCS_PEQ) {
  put8(ch);
  put8(band);
  put16le(peq.gain);
  put16le(peq.freq);
  put8(peq.q);
  put8(peq.type);
  put8(bypass);
}

CM_MCS_GAIN::CM_MCS_GAIN(std::uint8_t id, std::uint8_t ch, std::uint16_t gain) : LCmd(id, MCS_GAIN) {
  put8(ch);
  put16le(gain);
}

CM_MCS_MUTE::CM_MCS_MUTE(std::uint8_t id, std::uint8_t ch, std::uint8_t on) : LCmd(id, MCS_MUTE) {
  put8(ch);
  put8(on);
}

CM_MCS_POLARITY::CM_MCS_POLARITY(std::uint8_t id, std::uint8_t ch, std::uint8_t inverted)
    : LCmd(id, MCS_POLARITY) {
  put8(ch);
  // Any nonzero input is sent as 1.
  put8(inverted != 0 ? 1 : 0);
}

CM_MCS_DELAY::CM_MCS_DELAY(std::uint8_t id, std::uint8_t ch, std::uint16_t samples)
    : LCmd(id, MCS_DELAY) {
  put8(ch);
  put16le(samples);
}

CM_MCS_WORK_MODE::CM_MCS_WORK_MODE(std::uint8_t id, std::uint8_t source, std::uint8_t sineIndex,
                                   std::uint8_t level)
    : LCmd(id, MCS_WORK_MODE) {
  put8(source);
  put8(sineIndex);
  put8(level);
}

CM_MCS_MATRIX::CM_MCS_MATRIX(std::uint8_t id, std::uint8_t ch, std::uint8_t routeMask)
    : LCmd(id, MCS_MATRIX) {
  put8(ch);
  put8(routeMask);
}

CM_MCS_CHANNEL_NAME::CM_MCS_CHANNEL_NAME(std::uint8_t id, std::uint8_t ch,
                                         std::span<const std::uint8_t> name)
    : LCmd(id, MCS_CHANNEL_NAME) {
  put8(ch);
  putFixed(Payload(), name, kChannelNameBytes, 0);
}

CM_MCS_LIMIT::CM_MCS_LIMIT(std::uint8_t id, std::uint8_t ch, const DynamicsParams& params)
    : LCmd(id, MCS_LIMIT) {
  put8(ch);
  putDynamics(Payload(), params);
}

CM_MCS_MIX::CM_MCS_MIX(std::uint8_t id, std::uint8_t ch, std::uint8_t input, std::uint16_t code)
    : LCmd(id, MCS_MIX) {
  put8(ch);
  put8(input);
  put16le(code);
}

CM_MCS_FIR::CM_MCS_FIR(std::uint8_t id, std::uint8_t ch, const FirSettings& fir) : LCmd(id, MCS_FIR) {
  put8(ch);
  put8(fir.type);
  put8(fir.window);
  put16le(fir.lowCut);
  put16le(fir.highCut);
  put16le(fir.taps);
}

CM_MCS_EXT_FIR::CM_MCS_EXT_FIR(std::uint8_t id, std::uint8_t ch, std::uint8_t block,
                               std::uint16_t taps, std::span<const float> coeffs)
    : LCmd(id, MCS_EXT_FIR) {
  put8(ch);
  put8(block);
  put16le(taps);
  // After the four header bytes (ch, block, two taps bytes) come 4 bytes per coefficient, for
  // example 48 for a full block of 12.
  putFirBlock(Payload(), block, taps, coeffs);
}

CM_MCS_FIR_EXT_EEPROM::CM_MCS_FIR_EXT_EEPROM(std::uint8_t id, std::uint8_t preset, std::uint8_t ch,
                                             std::uint8_t block, std::uint16_t taps,
                                             std::span<const float> coeffs)
    : LCmd(id, MCS_FIR_EXT_EEPROM) {
  // Preset comes before ch; the rest matches CM_MCS_EXT_FIR.
  put8(preset);
  put8(ch);
  put8(block);
  put16le(taps);
  putFirBlock(Payload(), block, taps, coeffs);
}
