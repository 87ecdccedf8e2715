/*
 * Checks the command classes against hand-written frames byte for byte, the FIR block coefficient
 * count, how fixed-size fields are padded, cut and capped, and use through the LCmd base. hex()
 * turns the expected strings into bytes and bytes() views a string literal as raw bytes.
 */
#include "device/Commands.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Reads two hex digits at a time and skips spaces, so "10 02" and "1002" give the same bytes. A
// lone digit at the end is dropped.
ByteSeq hex(std::string_view s) {
  ByteSeq out;
  for (std::size_t i = 0; i + 1 < s.size();) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(s.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return out;
}

std::span<const std::uint8_t> bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct Golden {
  const char* name;
  std::function<ByteSeq()> build;
  const char* frame;
};

// The trailing 99.0 in each array lies past every coefficient count used below and appears in no
// expected frame.
const float kBlock[] = {1.0f, -2.0f, 0.5f, 0.25f, 0.125f, -1.0f, 99.0f};
const float kTwo[] = {1.0f, -1.0f, 99.0f};
const std::uint8_t kEeprom[] = {0xAA, 0xBB, 0xCC, 0xDD};
const std::uint8_t kDownload[] = {1, 2, 3};

// Every command class framed to device 1, byte for byte.
TEST(Commands, GoldenFrames) {
  // Each frame reads 10 02, source 00, destination 01, length (payload plus one), code, payload,
  // 10 03, then a check byte equal to the XOR of every byte before it. For the poll:
  // 10^02^00^01^01^12^10^03 = 13. Multi-byte integers go low byte first (GAIN 280 = 0x0118 gives
  // 18 01), while FIR coefficients go out as big-endian floats (1.0 gives 3F 80 00 00).
  const std::vector<Golden> rows = {
      {"CMD poll", [] { return CM_MCS_CMD(1, MCS_POLL).BuildFrame(1); },
       "10 02 00 01 01 12 10 03 13"},
      {"CMD one byte", [] { return CM_MCS_CMD(1, MCS_RECALL_PRESET, 5).BuildFrame(1); },
       "10 02 00 01 02 20 05 10 03 27"},
      {"CMD two bytes", [] { return CM_MCS_CMD(1, MCS_COPY_CHANNEL, 2, 3).BuildFrame(1); },
       "10 02 00 01 03 2A 02 03 10 03 28"},
      {"CMD three bytes", [] { return CM_MCS_CMD(1, MCS_SET_IO_MODE, 1, 1, 0x7F).BuildFrame(1); },
       "10 02 00 01 04 4D 01 01 7F 10 03 36"},
      {"MCU_RESET", [] { return CM_MCS_MCU_RESET(1).BuildFrame(1); }, "10 02 00 01 01 04 10 03 05"},
      {"DELAYUNIT", [] { return CM_MCS_DELAYUNIT(1, 2).BuildFrame(1); },
       "10 02 00 01 02 15 02 10 03 15"},
      {"READ_EEPROM", [] { return CM_MCS_READ_EEPROM(1, 0x1234, 21).BuildFrame(1); },
       "10 02 00 01 04 19 34 12 15 10 03 2E"},
      {"WRITE_EEPROM", [] { return CM_MCS_WRITE_EEPROM(1, 0x0100, 3, kEeprom).BuildFrame(1); },
       "10 02 00 01 07 1A 00 01 03 AA BB CC 10 03 C2"},
      {"DOWNLOAD", [] { return CM_MCS_DOWNLOAD(1, 4, 2, kDownload).BuildFrame(1); },
       "10 02 00 01 06 25 04 02 01 02 03 10 03 25"},
      {"PRESETNAME", [] { return CM_MCS_PRESETNAME(1, bytes("Default Preset")).BuildFrame(1); },
       "10 02 00 01 0F 26 44 65 66 61 75 6C 74 20 50 72 65 73 65 74 10 03 67"},
      {"PASS_SUBMIT", [] { return CM_MCS_PASS_SUBMIT(1, bytes("1234")).BuildFrame(1); },
       "10 02 00 01 06 2D 00 31 32 33 34 10 03 2F"},
      {"SET_LOCK", [] { return CM_MCS_SET_LOCK(1, bytes("abcd"), 1).BuildFrame(1); },
       "10 02 00 01 06 2F 61 62 63 64 01 10 03 2C"},
      {"COMP", [] { return CM_MCS_COMP(1, 2, DynamicsParams{0, 499, 499, 0, 220}).BuildFrame(1); },
       "10 02 00 01 0C 30 02 00 00 F3 01 F3 01 00 00 DC 00 10 03 E2"},
      {"LOW_PASS", [] { return CM_MCS_LOW_PASS(1, 3, 300, 8).BuildFrame(1); },
       "10 02 00 01 05 31 03 2C 01 08 10 03 12"},
      {"HIGH_PASS", [] { return CM_MCS_HIGH_PASS(1, 7, 0x00AA, 20).BuildFrame(1); },
       "10 02 00 01 05 32 07 AA 00 14 10 03 8E"},
      {"PEQ", [] { return CM_MCS_PEQ(1, 1, 3, PeqBand{0x0105, 0x00AA, 35, 2}, 1).BuildFrame(1); },
       "10 02 00 01 0A 33 01 03 05 01 AA 00 23 02 01 10 03 B5"},
      {"GAIN", [] { return CM_MCS_GAIN(1, 0, 280).BuildFrame(1); },
       "10 02 00 01 04 34 00 18 01 10 03 29"},
      {"MUTE", [] { return CM_MCS_MUTE(1, 5, 1).BuildFrame(1); }, "10 02 00 01 03 35 05 01 10 03 32"},
      {"POLARITY nonzero sends 1", [] { return CM_MCS_POLARITY(1, 4, 5).BuildFrame(1); },
       "10 02 00 01 03 36 04 01 10 03 30"},
      {"DELAY", [] { return CM_MCS_DELAY(1, 6, 32640).BuildFrame(1); },
       "10 02 00 01 04 38 06 80 7F 10 03 C5"},
      {"WORK_MODE", [] { return CM_MCS_WORK_MODE(1, 3, 12, 40).BuildFrame(1); },
       "10 02 00 01 04 39 03 0C 28 10 03 1A"},
      {"MATRIX", [] { return CM_MCS_MATRIX(1, 2, 3).BuildFrame(1); }, "10 02 00 01 03 3A 02 03 10 03 38"},
      {"CHANNEL_NAME", [] { return CM_MCS_CHANNEL_NAME(1, 1, bytes("InB")).BuildFrame(1); },
       "10 02 00 01 0A 3D 01 49 6E 42 00 00 00 00 00 10 03 53"},
      {"LIMIT", [] { return CM_MCS_LIMIT(1, 7, DynamicsParams{15, 499, 499, 6, 180}).BuildFrame(1); },
       "10 02 00 01 0C 3F 07 0F 00 F3 01 F3 01 06 00 B4 00 10 03 89"},
      {"MIX", [] { return CM_MCS_MIX(1, 3, 1, 200).BuildFrame(1); },
       "10 02 00 01 05 41 03 01 C8 00 10 03 8E"},
      {"FIR", [] { return CM_MCS_FIR(1, 2, FirSettings{3, 6, 110, 300, 8}).BuildFrame(1); },
       "10 02 00 01 0A 4B 02 03 06 6E 00 2C 01 08 00 10 03 0D"},
      // Block 2 of a 30-tap filter: coefficients 24..29, six of them.
      {"EXT_FIR", [] { return CM_MCS_EXT_FIR(1, 0, 2, 30, kBlock).BuildFrame(1); },
       "10 02 00 01 1D 4E 00 02 1E 00 3F 80 00 00 C0 00 00 00 3F 00 00 00 3E 80 00 00 3E 00 00 00 "
       "BF 80 00 00 10 03 B0"},
      {"FIR_EXT_EEPROM", [] { return CM_MCS_FIR_EXT_EEPROM(1, 3, 1, 0, 2, kTwo).BuildFrame(1); },
       "10 02 00 01 0E 5A 03 01 00 02 00 3F 80 00 00 BF 80 00 00 10 03 D4"},
  };
  // build is called here, so each row constructs its own command.
  for (const auto& r : rows) EXPECT_EQ(r.build(), hex(r.frame)) << r.name;
}

TEST(Commands, FirBlockCoefficientCount) {
  struct Case {
    int block, taps, count;
  };
  // The count is taps minus 12 × block, limited to 0..12: block 2 of 30 taps gives 30 − 24 = 6;
  // block 170 of 2048 gives 2048 − 2040 = 8; block 169 gives 20, cut to 12.
  const Case cases[] = {
      {2, 30, 6}, {3, 30, 0}, {1, 24, 12}, {0, 12, 12}, {0, 13, 12},
      {1, 13, 1}, {9, 30, 0}, {0, 0, 0},   {170, 2048, 8}, {169, 2048, 12},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FirBlockCoefficientCount(c.block, c.taps), c.count) << c.block << "/" << c.taps;

  // No coefficient at all past the end: only ch, block and taps go out.
  EXPECT_EQ(CM_MCS_EXT_FIR(1, 0, 3, 30, kBlock).Payload().size(), 4u);
  // A full block is the longest payload the editor builds: 53 bytes.
  const std::array<float, 12> full{};
  // Five header bytes (channel, two bytes, two-byte tap count, as in the golden) plus 12 × 4
  // coefficient bytes: 5 + 48 = 53.
  EXPECT_EQ(CM_MCS_FIR_EXT_EEPROM(1, 0, 0, 0, 2048, full).Payload().size(), 53u);
}

// Inputs shorter than the field are padded, never read past their end;
// longer ones are cut to the field.
TEST(Commands, FixedFieldsArePaddedAndCut) {
  // Coefficients missing from a short block go out as 0.0f.
  const ByteSeq p = CM_MCS_EXT_FIR(1, 0, 0, 3, std::span<const float>(kBlock, 1)).Payload();
  // Channel 0, block 0, taps 3 (03 00), then 1.0 from the one-element span and two zero floats: 4
  // + 3 × 4 = 16 bytes.
  EXPECT_EQ(p, hex("00 00 03 00 3F 80 00 00 00 00 00 00 00 00 00 00"));

  // The preset name field is 14 bytes, filled with spaces (0x20). Channel names and the password
  // fill with 00 instead.
  EXPECT_EQ(CM_MCS_PRESETNAME(1, bytes("Short")).Payload(), hex("53 68 6F 72 74 20 20 20 20 20 20 20 20 20"));
  EXPECT_EQ(CM_MCS_PRESETNAME(1, bytes("A name that is far too long")).Payload().size(), 14u);
  // NUL bytes inside a name are copied whole.
  const std::uint8_t withNul[] = {'A', 0, 'B', 0, 0, 0, 0, 0};
  EXPECT_EQ(CM_MCS_CHANNEL_NAME(1, 2, withNul).Payload(), hex("02 41 00 42 00 00 00 00 00"));
  EXPECT_EQ(CM_MCS_CHANNEL_NAME(1, 2, bytes("LongName9")).Payload().size(), 9u);
  // A leading 00, then the four-byte password field: "12" followed by two zero bytes.
  EXPECT_EQ(CM_MCS_PASS_SUBMIT(1, bytes("12")).Payload(), hex("00 31 32 00 00"));

  // A count of 20 makes a 23-byte payload even when fewer data bytes are given.
  EXPECT_EQ(CM_MCS_WRITE_EEPROM(1, 0, 20, kEeprom).Payload().size(), 23u);
  // Counts and blocks that could not fit one frame are capped, never wrapped.
  const std::vector<std::uint8_t> big(300, 0x55);
  const CM_MCS_WRITE_EEPROM w(1, 0, 255, big);
  // 255 data bytes would overflow the frame, so the payload stops at kMaxPayload: two address
  // bytes, the count byte and the data.
  EXPECT_EQ(w.Payload().size(), frame::kMaxPayload);
  // The count byte is lowered to match the data that fits, kMaxPayload − 3, rather than left at
  // 255.
  EXPECT_EQ(w.Payload()[2], frame::kMaxPayload - 3);
  EXPECT_EQ(CM_MCS_DOWNLOAD(1, 0, 0, big).Payload().size(), frame::kMaxPayload);
  const std::vector<std::uint8_t> block(kDownloadBlockBytes, 7);
  // Block 16, 19 and the full download block: two header bytes plus the data, 52 bytes.
  EXPECT_EQ(CM_MCS_DOWNLOAD(1, 16, 19, block).Payload().size(), 52u);
}

// A command object is usable through its base, and the device ID lands in
// the destination byte.
TEST(Commands, DeviceIdAndBase) {
  // The temporary lives as long as the reference, so it is used here only through LCmd.
  const LCmd& c = CM_MCS_GAIN(250, 7, 400);
  EXPECT_EQ(c.Address(), 250);
  EXPECT_EQ(c.Code(), MCS_GAIN);
  EXPECT_EQ(c.BuildFrame(1)[3], 250);
  // With 0 as the argument, BuildFrame is expected to give only the payload: channel 07 and 400 as
  // 90 01, with no header, code, trailer or check byte.
  EXPECT_EQ(c.BuildFrame(0), hex("07 90 01"));
}

}  // namespace
