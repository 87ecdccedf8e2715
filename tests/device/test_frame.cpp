/*
 * Checks how LCmd builds and parses frames. It covers fixed frames built for device 1, the three
 * BuildFrame modes, and a table of received byte sequences with the fields each one parses to. It
 * ends with a build-then-parse round trip that also exercises the bounded byte readers.
 */
#include "device/LCmd.h"

#include <gtest/gtest.h>

namespace {

// Mode 1 gives the full framed form that goes onto the link.
ByteSeq frameOf(std::uint8_t id, std::uint8_t code, ByteSeq payload) {
  LCmd c(id, code);
  c.Payload() = std::move(payload);
  return c.BuildFrame(1);
}

TEST(CommandFrame, GoldenFrames) {
  // The length byte counts the code plus the payload, so it is 1 here and 4 for the three-byte
  // payload below; the two address bytes come out as 00 and then the id.
  EXPECT_EQ(frameOf(1, 0x12, {}), (ByteSeq{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}));
  EXPECT_EQ(frameOf(1, 0x34, {0x00, 0x18, 0x01}),
            (ByteSeq{0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x00, 0x18, 0x01, 0x10, 0x03, 0x29}));
  // Payload bytes 0x10 0x03 go out unchanged; the frame is found by its length.
  ByteSeq f = frameOf(1, 0x34, {0x10, 0x03});
  // The length is 3 (code plus two bytes), giving 11 bytes in all, so a reader that stopped at the
  // first 10 03 would cut this frame short.
  ASSERT_EQ(f.size(), 11u);
  EXPECT_EQ(f[4], 3);
  EXPECT_EQ(f[6], 0x10);
  EXPECT_EQ(f[7], 0x03);
}

TEST(CommandFrame, BuildModes) {
  LCmd c(1, 0x34);
  // Mode 0 yields the bare payload, so an empty command yields nothing; mode 2 yields nothing even
  // when a payload is set.
  EXPECT_TRUE(c.BuildFrame(0).empty());
  c.Payload() = {1, 2, 3};
  EXPECT_EQ(c.BuildFrame(0), (ByteSeq{1, 2, 3}));
  EXPECT_TRUE(c.BuildFrame(2).empty());
}

struct ParseCase {
  const char* name;
  ByteSeq bytes;
  bool wellFormed;
  std::uint8_t address;
  std::uint8_t code;
  ByteSeq payload;
};

TEST(CommandFrame, ParseTable) {
  const ParseCase cases[] = {
      {"well formed", {0x10, 0x02, 0x01, 0x00, 0x03, 0x13, 0xAA, 0xBB, 0x10, 0x03, 0x00}, true, 1, 0x13, {0xAA, 0xBB}},
      {"wrong check byte ignored", {0x10, 0x02, 0x01, 0x00, 0x02, 0x34, 0x05, 0x10, 0x03, 0xEE}, true, 1, 0x34, {0x05}},
      {"damaged trailer", {0x10, 0x02, 0x01, 0x00, 0x02, 0x34, 0x05, 0x11, 0x03, 0x00}, false, 0, 0x10, {0x05}},
      {"length 1: empty payload", {0x10, 0x02, 0x01, 0x00, 0x01, 0x12, 0x10, 0x03, 0x00}, true, 1, 0x12, {}},
      {"length 0: invalid, no payload", {0x10, 0x02, 0x01, 0x00, 0x00, 0x12, 0x10, 0x03}, false, 0, 0x10, {}},
      {"payload holding 10 03", {0x10, 0x02, 0x01, 0x00, 0x03, 0x20, 0x10, 0x03, 0x10, 0x03, 0x00}, true, 1, 0x20, {0x10, 0x03}},
      {"too short", {0x10, 0x02}, false, 0, 0x10, {}},
  };
  for (const auto& pc : cases) {
    SCOPED_TRACE(pc.name);
    LCmd r(pc.bytes, 1);
    // Failing inputs read as address 0 and code 0x10, yet a damaged trailer still yields its
    // payload, and a wrong check byte alone does not make a frame malformed.
    EXPECT_EQ(r.WellFormed(), pc.wellFormed);
    EXPECT_EQ(r.Address(), pc.address);
    EXPECT_EQ(r.Code(), pc.code);
    EXPECT_EQ(r.Payload(), pc.payload);
  }
}

TEST(CommandFrame, RoundTripAndShortReads) {
  LCmd c(7, 0x27);
  c.Payload() = {0, 1, 2, 0x10, 0x03, 0xFF};
  LCmd r(c.BuildFrame(1), 1);
  EXPECT_TRUE(r.WellFormed());
  EXPECT_EQ(r.Address(), 0);  // source address of an editor-built frame
  EXPECT_EQ(r.Code(), 0x27);
  EXPECT_EQ(r.Payload(), c.Payload());
  EXPECT_EQ(r.At(100), 0);  // missing bytes read as 0
  // Payload byte 5 is 0xFF and byte 6 is missing, so it reads as 0, giving 0x00FF little-endian;
  // bytes 0 and 1 are 0 and 1, giving 0x0001 big-endian.
  EXPECT_EQ(r.U16le(5), 0x00FF);
  EXPECT_EQ(r.U16be(0), 0x0001);
}

}  // namespace
