// The updater's rules that need no window: frames and replies, the Intel HEX
// reader, the DSP image and its table text, the image dump, the
// identification check and the programming packets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>

#include "tests/updater/images_fixture.h"
#include "updater/HexReader.h"
#include "updater/Images.h"
#include "updater/IspRules.h"
#include "updater/LCmd.h"

namespace {

using namespace upd;
using Bytes = std::vector<std::uint8_t>;
using ::testing::ElementsAreArray;

// ---- frames -------------------------------------------------------------------

TEST(UpdaterFrames, CommandsFrameAsTheDeviceExpects) {
  // Each case pairs what BuildFrame produced with the bytes expected. An empty expected list means
  // the builder gives nothing for that mode.
  struct Case {
    const char* name;
    Bytes frame;
    Bytes expected;
  };
  // In mode 1 each frame is 10 02, 00 01, length 01, the code, 10 03, and a final byte. Here that
  // final byte is the code plus one (0x10 gives 0x11, 0x08 gives 0x09, 0x04 gives 0x05). Mode 2
  // yields no bytes.
  const Case cases[] = {
      {"connect", BuildFrame(CM_MCS_CMD(1, MCS_CONNECT), 1), {0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11}},
      {"loader restart", BuildFrame(CM_MCS_IAP_RESET(0x08), 1), {0x10, 0x02, 0x00, 0x01, 0x01, 0x08, 0x10, 0x03, 0x09}},
      {"mcu reset", BuildFrame(CM_MCS_CMD(1, MCS_MCU_RESET), 1), {0x10, 0x02, 0x00, 0x01, 0x01, 0x04, 0x10, 0x03, 0x05}},
      {"other mode", BuildFrame(CM_MCS_CMD(1, MCS_CONNECT), 2), {}},
  };
  // The case name goes into the failure message, so a mismatch shows which command broke.
  for (const Case& c : cases) EXPECT_EQ(c.frame, c.expected) << c.name;

  // The packet holds the values 1 to 70, so any reordering, trimming or padding by mode 0 shows up
  // as a mismatch.
  Bytes packet(70);
  for (std::size_t i = 0; i < packet.size(); ++i) packet[i] = static_cast<std::uint8_t>(i + 1);
  EXPECT_EQ(BuildFrame(CM_MCS_PROGRAM_DATA(packet.data(), packet.size()), 0), packet);
}

// Block 812 is the last needed for the 26,004-byte image, since 812 × 32 = 25,984. The 43-byte
// frame is 8 header bytes, 32 data bytes and the 10 03 trailer with its final byte. Length byte
// 0x23 (35) covers code 0x53, the two number bytes 03 2C (812, high first) and the 32 data bytes.
TEST(UpdaterFrames, DspBlockCarriesItsNumberHighByteFirstAndThirtyTwoBytes) {
  std::vector<std::uint8_t> image(kImageBufferBytes, 0);
  for (std::size_t i = 0; i < 26004; ++i) image[i] = updtest::imageByte(i);
  const Bytes f = BuildFrame(CM_MCS_DSP_BYTE_PROG(812, image), 1);
  ASSERT_EQ(f.size(), 43u);
  EXPECT_THAT(Bytes(f.begin(), f.begin() + 8), ElementsAreArray({0x10, 0x02, 0x00, 0x01, 0x23, 0x53, 0x03, 0x2C}));
  // Block 812: the last 20 image bytes, then 12 zero bytes.
  EXPECT_TRUE(std::equal(f.begin() + 8, f.begin() + 28, image.begin() + 25984));
  // Bytes 28 to 39 are the block's tail past the image end. They come from the zero-filled buffer,
  // not from the image bytes.
  EXPECT_TRUE(std::all_of(f.begin() + 28, f.begin() + 40, [](std::uint8_t b) { return b == 0; }));
}

TEST(UpdaterFrames, RepliesParseWithoutReadingPastTheBytes) {
  // The reply does not start with 10 02, so it is read raw: the first four bytes form the sum and
  // the other 60 are payload.
  Bytes raw(64);
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(0xA0 + i);
  const LCmd r(raw);
  // The sum is read little-endian: A0 A1 A2 A3 becomes 0xA3A2A1A0.
  EXPECT_EQ(r.CheckSum(), 0xA3A2A1A0u);
  EXPECT_EQ(r.Payload().size(), 60u);
  EXPECT_EQ(r.DeviceId(), 0);
  EXPECT_EQ(r.Code(), 0);

  // Byte 2 (01) gives the device ID and byte 5 the code. Length 01 covers only the code, so the
  // payload is empty, and a framed reply reports a sum of 0.
  const Bytes framed{0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x03};
  const LCmd f(framed);
  EXPECT_EQ(f.Code(), 0x10);
  EXPECT_EQ(f.DeviceId(), 1);
  EXPECT_TRUE(f.Payload().empty());
  EXPECT_EQ(f.CheckSum(), 0u);

  // A raw reply that happens to look framed, its length byte claiming more
  // than it holds: the payload stops at the trailer.
  Bytes odd(64, 0x55);
  // The length byte 0xF0 claims 240 bytes, but 10 03 sits at 61 and 62. The payload runs from byte
  // 6 up to byte 60, which is 55 bytes, or 64 − 9.
  odd[0] = 0x10, odd[1] = 0x02, odd[4] = 0xF0, odd[61] = 0x10, odd[62] = 0x03;
  const LCmd o(odd);
  EXPECT_EQ(o.Payload().size(), 64u - 9);
}

// ---- Intel HEX ------------------------------------------------------------------

HexLoad load(const std::vector<std::string>& lines, std::vector<std::uint8_t>& image,
             std::uint32_t limit = kMcuImageLimit) {
  std::vector<std::string_view> views(lines.begin(), lines.end());
  // The buffer is filled with 0xEE before each load, so a byte the loader fails to clear shows as
  // 0xEE, not 0.
  image.assign(kImageBufferBytes, 0xEE);
  return LoadMcuHex(views, limit, image);
}

TEST(UpdaterHex, AcceptedImagesLandAtTheirAddresses) {
  using updtest::hexRecord;
  using updtest::eofRecord;
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::uint32_t at;  // where the record 11 22 33 lands
    int length;
  };
  // "linear upper 1" places address 0 at 0x10000. Segment 0x1000 is shifted by four bits, so
  // 0x0010 lands at 0x10010. A later upper record of 0 replaces the segment base. Records of types
  // 5 and 3 place no data. The lower-case line's address field 0aBc lands the data at 0x0ABC.
  const Case cases[] = {
      {"plain", {hexRecord(0, 0x0120, {0x11, 0x22, 0x33}), eofRecord()}, 0x0120, 3},
      {"linear upper 1", {updtest::upperRecord(1), hexRecord(0, 0x0000, {0x11, 0x22, 0x33}), eofRecord()}, 0x10000, 3},
      {"segment 0x1000", {hexRecord(2, 0, {0x10, 0x00}), hexRecord(0, 0x0010, {0x11, 0x22, 0x33}), eofRecord()},
       0x10010, 3},
      {"the latest extended record counts",
       {hexRecord(2, 0, {0x10, 0x00}), updtest::upperRecord(0), hexRecord(0, 0x0004, {0x11, 0x22, 0x33}), eofRecord()},
       0x0004, 3},
      {"start records skipped, CR and blanks at the end",
       {hexRecord(5, 0, {0, 0, 1, 0x31}) + "\r", hexRecord(3, 0, {0, 0, 1, 0}), hexRecord(0, 8, {0x11, 0x22, 0x33}) + " \r",
        eofRecord() + "\r"},
       8, 3},
      {"lines after the end are not read", {hexRecord(0, 0, {0x11, 0x22, 0x33}), eofRecord(), "garbage"}, 0, 3},
      {"lower case digits", {":030aBc00112233d1", eofRecord()}, 0x0ABC, 3},
  };
  // The one buffer is reused across cases, since load() refills it each time.
  std::vector<std::uint8_t> image;
  for (const Case& c : cases) {
    const HexLoad r = load(c.lines, image);
    ASSERT_TRUE(r.ok()) << c.name << ": line " << r.line << " " << r.reason;
    // The length is 3 in every case, whatever address the record lands at.
    EXPECT_EQ(r.imageLength, c.length) << c.name;
    EXPECT_THAT(Bytes(image.begin() + c.at, image.begin() + c.at + 3), ElementsAreArray({0x11, 0x22, 0x33})) << c.name;
    // The checked byte lies outside the three placed bytes: byte 3 when they sit at 0, otherwise
    // byte 0.
    EXPECT_EQ(image[c.at == 0 ? 3 : 0], 0) << c.name << ": the image is cleared first";
  }
}

TEST(UpdaterHex, RefusesWhatIsNotAWholeSoundImageNamingTheLine) {
  using updtest::hexRecord;
  using updtest::eofRecord;
  const std::string good = hexRecord(0, 0, {1, 2, 3, 4});
  std::string badSum = hexRecord(0, 0x10, {1, 2, 3, 4});
  // Flipping the last checksum digit between '0' and '1' always changes it, whatever it was.
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  std::vector<std::uint8_t> sixteen(16, 0xAB);
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    HexError error;
    int line;
  };
  // Line numbers count from 1 and name the offending line; "truncated" names the last line read.
  // "at the limit" shows the limit is exclusive: one byte at 0x11000 is refused.
  const Case cases[] = {
      {"checksum", {good, badSum, eofRecord()}, HexError::CheckSum, 2},
      {"no colon", {good, "0400000001020304F2", eofRecord()}, HexError::NotARecord, 2},
      {"empty line", {good, "", eofRecord()}, HexError::NotARecord, 2},
      {"short line", {":0400", eofRecord()}, HexError::Malformed, 1},
      {"shorter than its count", {":10000000010203F2", eofRecord()}, HexError::Malformed, 1},
      {"longer than its count", {good + "00", eofRecord()}, HexError::Malformed, 1},
      {"not a hex digit", {":0400000001020G04F2", eofRecord()}, HexError::Malformed, 1},
      {"repeated record", {good, good, eofRecord()}, HexError::Overlap, 2},
      {"overlapping record", {good, hexRecord(0, 2, {9, 9}), eofRecord()}, HexError::Overlap, 2},
      // 16 bytes starting 8 below the limit 0x11000.
      {"past the limit", {good, updtest::upperRecord(1), hexRecord(0, 0x0FF8, sixteen), eofRecord()},
       HexError::PastLimit, 3},
      {"at the limit", {updtest::upperRecord(1), hexRecord(0, 0x1000, {1}), eofRecord()}, HexError::PastLimit, 2},
      {"truncated", {good, hexRecord(0, 4, {5})}, HexError::NoEnd, 2},
      {"extended record of one byte", {hexRecord(4, 0, {1}), eofRecord()}, HexError::Malformed, 1},
  };
  std::vector<std::uint8_t> image;
  for (const Case& c : cases) {
    const HexLoad r = load(c.lines, image);
    // Every refusal must carry its error, its line and a non-empty reason, and its image length
    // must stay within the limit.
    EXPECT_EQ(r.error, c.error) << c.name << ": " << r.reason;
    EXPECT_EQ(r.line, c.line) << c.name;
    EXPECT_FALSE(r.reason.empty()) << c.name;
    EXPECT_LE(r.imageLength, static_cast<int>(kMcuImageLimit)) << c.name;
  }
}

TEST(UpdaterHex, HexToIntStopsAtTheFirstNonDigitAndAtEightDigits) {
  EXPECT_EQ(HexToInt("1A2b", 4), 0x1A2Bu);
  // Parsing stops at 'G', so only "12" counts. The next case stops at the end of a two-character
  // string even though four digits are allowed.
  EXPECT_EQ(HexToInt("12G4", 4), 0x12u);
  EXPECT_EQ(HexToInt("12", 4), 0x12u);
  // Only the first eight of nine digits are read, since a 32-bit value holds eight hex digits.
  EXPECT_EQ(HexToInt("123456789", 9), 0x12345678u);
}

// ---- the DSP image, its table text, the dump ----------------------------------------

TEST(UpdaterDsp, ImageHasLengthAndLastWordSumHeaderThenWordsMostSignificantFirst) {
  const auto words = updtest::dspWords();
  std::vector<std::uint8_t> image(kImageBufferBytes, 0xEE);
  // 26,004 bytes is a 4-byte header plus 6,500 words of 4 bytes.
  EXPECT_EQ(LoadDspTable(words, image), 26004);
  const std::uint32_t last = words.back();
  const unsigned sum = (last >> 24) + ((last >> 16) & 0xFF) + ((last >> 8) & 0xFF) + (last & 0xFF);
  // The first two bytes, 0x65 0x94, are 0x6594 = 26,004, the image length. The next two are the
  // sum of the last word's four bytes, high byte first.
  EXPECT_THAT(Bytes(image.begin(), image.begin() + 8),
              ElementsAreArray({0x65, 0x94, static_cast<int>(sum >> 8), static_cast<int>(sum & 0xFF),
                                static_cast<int>(words[0] >> 24), static_cast<int>((words[0] >> 16) & 0xFF),
                                static_cast<int>((words[0] >> 8) & 0xFF), static_cast<int>(words[0] & 0xFF)}));
  EXPECT_EQ(Bytes(image.begin(), image.begin() + 26004), updtest::dspImage(words));
  // Bytes 26,004 to 65,535 are zeroed while byte 65,536 keeps its 0xEE, so the load clears exactly
  // the first 64 KiB.
  EXPECT_TRUE(std::all_of(image.begin() + 26004, image.begin() + 65536, [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(image[65536], 0xEE);
}

TEST(UpdaterDsp, TableTextReadsHexDecimalAndComments) {
  // This text mixes a block comment over two lines, a line comment, a tab, CRLF, both 0x and 0X
  // prefixes, and the largest 32-bit value.
  const DspTableParse ok = ParseDspTable("/* header\n spans lines */ 0x1, 2,\t0XfF // note\n\r\n 4294967295,0x0\n");
  ASSERT_TRUE(ok.ok()) << ok.reason;
  EXPECT_THAT(ok.words, ElementsAreArray({1u, 2u, 255u, 4294967295u, 0u}));

  struct Case {
    const char* text;
    int line;
  };
  const Case refused[] = {
      {"1, 2\n3; 4", 2}, {"1\n\n/* open", 3}, {"4294967296", 1}, {"0x", 1}, {"1\n0x12G", 2}, {"-1", 1}, {"12a", 1},
  };
  for (const Case& c : refused) {
    const DspTableParse r = ParseDspTable(c.text);
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text << ": " << r.reason;
    // A refused table yields no words at all, not the ones read before the error.
    EXPECT_TRUE(r.words.empty()) << c.text;
  }
}

TEST(UpdaterDsp, DumpLinesUpEveryLine) {
  const Bytes three{0x41, 0x42, 0x00};
  // Each line is an 8-digit address, two spaces, then 16 three-character byte slots (48
  // characters, so three bytes leave 39 spaces). Then comes "; " with the text, where a byte like
  // 0x00 shows as '.'. The default line end is "\r\n".
  EXPECT_EQ(ProgDataDump(three, 0), "00000000  41 42 00 " + std::string(39, ' ') + "; AB.\r\n");
  Bytes seventeen(17);
  for (std::size_t i = 0; i < seventeen.size(); ++i) seventeen[i] = static_cast<std::uint8_t>(0x30 + i);
  // The third argument replaces the line end. Seventeen bytes spill one byte onto a second line at
  // 0x110, padded with 45 spaces.
  EXPECT_EQ(ProgDataDump(seventeen, 0x100, "\n"),
            "00000100  30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F ; 0123456789:;<=>?\n"
            "00000110  40 " + std::string(45, ' ') + "; @\n");
}

// ---- identification -----------------------------------------------------------------

TEST(UpdaterIdent, VersionWindowAndModel) {
  struct Case {
    std::string_view text;
    std::string expected;  // empty: accepted
  };
  // Accepted versions are 11 and 12 only. The version comes from the three characters at
  // zero-based index 7, stopping at the first non-digit.
  const Case cases[] = {
      {"KT-41R V012 EMU", ""},
      {"KT-41R V011", ""},
      {"KT-41R V013", kTooNewVersion},
      {"KT-41R V010", kTooOldVersion},
      {"KT-41R V1", kTooOldVersion},     // "1": version 1
      {"KT-41R V", kTooOldVersion},      // shorter than 9 characters: version 0
      {"KT-41R VX12", kTooOldVersion},   // no leading digit
      {"KT-42R V012", kInvalidUnitType},
      {"KT-41", kInvalidUnitType},
      {"", kInvalidUnitType},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckIdentText(c.text), c.expected) << c.text;
  EXPECT_EQ(IdentVersion("KT-41RV012"), 12);  // characters 9 to 11 are "12"
  // Only three characters are read, so "0123" gives 12, and in the next case 'x' ends the digits
  // after "12".
  EXPECT_EQ(IdentVersion("KT-41R V0123"), 12);
  EXPECT_EQ(IdentVersion("KT-41R V12x"), 12);

  // All three are framed connect replies. Only a length of 2 with payload '1' is accepted; '0' or
  // no payload is refused.
  LCmd yes(Bytes{0x10, 0x02, 0x01, 0x00, 0x02, 0x10, '1', 0x10, 0x03, 0x00});
  LCmd no(Bytes{0x10, 0x02, 0x01, 0x00, 0x02, 0x10, '0', 0x10, 0x03, 0x00});
  LCmd empty(Bytes{0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x00});
  EXPECT_TRUE(ConnectAccepted(yes));
  EXPECT_FALSE(ConnectAccepted(no));
  EXPECT_FALSE(ConnectAccepted(empty));
}

// ---- programming packets ----------------------------------------------------------------

// A loader that answers each packet with its byte sum and the next packet number.
Bytes loaderReply(const IspPacket& p, std::uint32_t sumOffset = 0) {
  Bytes r(64, 0);
  // A non-zero sumOffset makes the echoed sum disagree with the packet, which is how the bad-sum
  // tests provoke a refusal.
  const std::uint32_t sum = IspSum(p) + sumOffset;
  // The packet number in bytes 4 to 7 is read little-endian, and the reply returns it plus one.
  const std::uint32_t next = (p[4] | (p[5] << 8) | (p[6] << 16) | (static_cast<std::uint32_t>(p[7]) << 24)) + 1;
  for (int i = 0; i < 4; ++i) {
    r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum >> (8 * i));
    r[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(next >> (8 * i));
  }
  // Bytes 8 to 15 give fixed words, so the device-ID text can be checked exactly.
  r[8] = 0x78, r[9] = 0x56, r[10] = 0x34, r[11] = 0x12;  // device ID / config word 1
  r[12] = 0xEF, r[13] = 0xCD, r[14] = 0xAB, r[15] = 0x89;
  return r;
}

TEST(UpdaterIsp, RealShapedImagePinsTheFigures) {
  const updtest::HexImage hex = updtest::realShapedImage();
  ASSERT_EQ(hex.lines.size(), 4177u);
  std::vector<std::uint8_t> image;
  const HexLoad loaded = load(hex.lines, image);
  ASSERT_TRUE(loaded.ok()) << loaded.reason;
  // 66,732 bytes is 48 in the start packet plus 66,684 in data packets. At 56 bytes each that is
  // 1,190 full packets plus one of 44: 1,191 in all.
  ASSERT_EQ(loaded.imageLength, 66732);
  // The maximum is the 1,191 data packets plus one.
  EXPECT_EQ(IspProgressMax(loaded.imageLength), 1192);

  IspProgress p;
  const IspPacing pacing;
  TUpdateState state = usConnect;
  std::vector<TUpdateState> states;
  std::vector<int> pacings, progress;
  Bytes flash;
  IspPacket start{}, lastData{};
  int dataPackets = 0;
  std::vector<std::uint32_t> numbers;  // bytes 4 to 7 of each packet, little-endian
  while (true) {
    const IspBuild b = BuildIspPacket(state, p, std::span(image).first(66732), 66732);
    // The request sum is stored before the reply is taken; a reply whose sum differs is refused,
    // as the bad-sum tests show.
    p.FRequestSum = IspSum(b.packet);
    states.push_back(state);
    numbers.push_back(b.packet[4] | (b.packet[5] << 8) | (b.packet[6] << 16) |
                      (static_cast<std::uint32_t>(b.packet[7]) << 24));
    // Packet bytes past 64 must stay zero.
    EXPECT_TRUE(std::all_of(b.packet.begin() + 64, b.packet.end(), [](std::uint8_t x) { return x == 0; }));
    if (b.last) {
      EXPECT_EQ(b.packet[0], IspMcuReset);
      // Past 255 packets: the reset carries the whole number, 2,387.
      EXPECT_THAT(Bytes(b.packet.begin() + 4, b.packet.begin() + 8), ElementsAreArray({0x53, 0x09, 0x00, 0x00}));
      break;
    }
    if (state < usStartProgram) {
      // Before the start packet only byte 4 carries the number.
      EXPECT_THAT(Bytes(b.packet.begin() + 5, b.packet.begin() + 8), ElementsAreArray({0, 0, 0}));
    }
    if (state == usStartProgram) {
      start = b.packet;
      // The start packet carries 48 image bytes at 16 to 63, and each data packet carries 56 at 8
      // to 63.
      flash.insert(flash.end(), b.packet.begin() + 16, b.packet.begin() + 64);
      EXPECT_TRUE(b.disableStart);
    }
    if (state == usProgramData) {
      ++dataPackets;
      lastData = b.packet;
      progress.push_back(b.progress);
      flash.insert(flash.end(), b.packet.begin() + 8, b.packet.begin() + 64);
    }
    // Pacing is taken before the reply, one entry for each packet except the reset.
    pacings.push_back(IspPacingMs(state, p, 66732, pacing));
    const IspTake t = TakeIspReply(state, LCmd(loaderReply(b.packet)), p, 66732);
    ASSERT_TRUE(t.valid) << state;
    if (state == usGetDeviceId) {
      EXPECT_EQ(t.status, "Device ID : 12345678, 00000000, 00000000");
    }
    state = t.next;
  }
  EXPECT_EQ(dataPackets, 1191);
  // The numbers as the loader counts them: it answers each packet with the
  // next number, which the six commands before the start packet carry on
  // (the second sync starts again at 1); the start packet, the data packets
  // and the reset each count one more.
  std::vector<std::uint32_t> expected{1, 2, 3, 4, 5, 1, 3};
  for (std::uint32_t k = 0; k < 1191; ++k) expected.push_back(5 + 2 * k);
  expected.push_back(5 + 2 * 1191);
  EXPECT_EQ(numbers, expected);
  // Bytes 8 to 11 hold address 0. AC 04 01 00 is 0x000104AC = 66,732, the length, little-endian.
  EXPECT_THAT(Bytes(start.begin() + 8, start.begin() + 16), ElementsAreArray({0, 0, 0, 0, 0xAC, 0x04, 0x01, 0x00}));
  // The last data packet: 44 image bytes, then 12 zero bytes.
  EXPECT_TRUE(std::equal(lastData.begin() + 8, lastData.begin() + 52, image.begin() + 66732 - 44));
  EXPECT_TRUE(std::all_of(lastData.begin() + 52, lastData.begin() + 64, [](std::uint8_t x) { return x == 0; }));
  // The trim drops the last data packet's 12 zero pad bytes before comparing with the image.
  flash.resize(66732);
  EXPECT_EQ(flash, hex.bytes);
  // Progress: the data packets answered before each one.
  for (int n = 0; n < 1191; ++n) ASSERT_EQ(progress[static_cast<std::size_t>(n)], n);
  // Pacing: 20 ms before the loader programs its first bytes (write position
  // 0 at start-up), 1000 after the start packet, 20 while a full data packet
  // follows, 200 before the last reply.
  ASSERT_EQ(pacings.size(), 7u + 1191u);
  EXPECT_THAT(std::vector<int>(pacings.begin(), pacings.begin() + 8), ElementsAreArray({20, 20, 20, 20, 20, 20, 1000, 20}));
  // 200 once no full data packet follows: before the replies to the last two.
  EXPECT_EQ(pacings[pacings.size() - 3], 20);
  EXPECT_EQ(pacings[pacings.size() - 2], 200);
  EXPECT_EQ(pacings.back(), 200);
  EXPECT_EQ(states.front(), usConnect);
  EXPECT_THAT(std::vector<TUpdateState>(states.begin(), states.begin() + 8),
              ElementsAreArray({usConnect, usSyncPackage, usGetFirmwareVersion, usGetDeviceId, usReadConfig,
                                usSyncProgram, usStartProgram, usProgramData}));
}

TEST(UpdaterIsp, ABadSumGivesTheStatesMessage) {
  struct Case {
    TUpdateState state;
    const char* message;
    bool closes;
  };
  const Case cases[] = {
      {usConnect, "ISP Start Error !!", true},      {usSyncPackage, "ISP Sync Error !!", true},
      {usGetFirmwareVersion, "Erase All Error !!", false}, {usGetDeviceId, "Get ID Error !!", true},
      {usReadConfig, "Erase All Error !!", false},  {usSyncProgram, "Erase All Error !!", false},
      {usStartProgram, "Program Start Error !!", false}, {usProgramData, "Program Data Error !!", false},
  };
  // With write position 0, each state builds its packet from this 200-byte image.
  std::vector<std::uint8_t> image(200, 1);
  for (const Case& c : cases) {
    IspProgress p;
    p.FWritePos = 0;
    const IspBuild b = BuildIspPacket(c.state, p, image, 200);
    p.FRequestSum = IspSum(b.packet);
    // The copy taken before the refused reply lets the test check that the refusal leaves the
    // packet number where it was.
    const IspProgress before = p;
    const IspTake t = TakeIspReply(c.state, LCmd(loaderReply(b.packet, 1)), p, 200);
    EXPECT_FALSE(t.valid) << c.state;
    EXPECT_EQ(t.message, c.message) << c.state;
    EXPECT_EQ(t.closeLink, c.closes) << c.state;
    // A refused reply must not advance the packet number.
    EXPECT_EQ(p.FPacketNo, before.FPacketNo) << c.state;
  }
}

TEST(UpdaterIsp, DeviceIdTextShowsTheWordsOfThePreviousReadConfig) {
  IspProgress p;
  std::vector<std::uint8_t> image(100, 0);
  // The two GetDeviceId calls bracket a ReadConfig: the first shows zeros, the second shows the
  // words that ReadConfig stored.
  for (TUpdateState s : {usGetDeviceId, usReadConfig, usGetDeviceId}) {
    const IspBuild b = BuildIspPacket(s, p, image, 100);
    p.FRequestSum = IspSum(b.packet);
    const IspTake t = TakeIspReply(s, LCmd(loaderReply(b.packet)), p, 100);
    ASSERT_TRUE(t.valid);
    if (s == usReadConfig) continue;
    EXPECT_EQ(t.status, p.FConfigWord1 == 0 ? "Device ID : 12345678, 00000000, 00000000"
                                            : "Device ID : 12345678, 12345678, 89ABCDEF");
  }
  // The second config word comes from reply bytes 12 to 15, EF CD AB 89 read little-endian.
  EXPECT_EQ(p.FConfigWord2, 0x89ABCDEFu);
}

}  // namespace
