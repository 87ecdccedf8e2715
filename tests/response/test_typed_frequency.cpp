#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "device/Encodings.h"
#include "response/TypedFrequency.h"

namespace {

using typedfreq::Member;

constexpr int kInvalid = -100;

int entry(const std::string& text, Member m) {
  const std::optional<int> i = typedfreq::EntryIndex(text, m);
  return i ? *i : kInvalid;
}

TEST(TypedFrequency, EntriesOfEveryMember) {
  // Columns: PEQ band, high cut, low cut, FIR low cut-off, FIR high cut-off.
  struct Row {
    const char* text;
    int peq, high, low, firLow, firHigh;
  } rows[] = {
      {"1k", 170, 170, 170, 170, 170},
      {"1K", 170, 170, 170, 170, 170},
      {"1kHz", 170, 170, 170, 170, 170},
      {"1 KHZ", 170, 170, 170, 170, 170},
      {"1000hz", 170, 170, 170, 170, 170},
      {"1.02KHz", 171, 171, 171, 171, 171},  // the read-out of 171 reads back to 171
      {"1,5", 0, 0, 0, 88, 89},              // a comma ends the number: 1 Hz
      {"19.3", 0, 0, 0, 88, 89},
      {"19.2", 0, 0, 0, 88, 89},             // index -1, clamped
      {"0", 0, 0, 0, 88, 89},
      {"0.01k", 0, 0, 0, 88, 89},
      {" ", 0, 0, 0, 88, 89},                // a lone blank reads 0
      {"5.", 0, 0, 0, 88, 89},
      {"150.4", 88, 88, 88, 88, 89},
      {"153.9", 89, 89, 89, 89, 89},
      {"19700", 299, 299, 299, 299, 299},
      {"20160", 300, 300, 300, 299, 300},
      {"30k", 300, 300, 300, 299, 300},
      {"20.5k", 300, 300, 300, 299, 300},
      {"99999999999999999999999999999k", 300, 300, 300, 299, 300},
      // Refused: the entry is invalid for every member.
      {"", kInvalid, kInvalid, kInvalid, kInvalid, kInvalid},
      {".", kInvalid, kInvalid, kInvalid, kInvalid, kInvalid},
      {"1.2.3", kInvalid, kInvalid, kInvalid, kInvalid, kInvalid},
      {"-5", kInvalid, kInvalid, kInvalid, kInvalid, kInvalid},
      {"abc", kInvalid, kInvalid, kInvalid, kInvalid, kInvalid},
      {"1k5", kInvalid, kInvalid, kInvalid, kInvalid, kInvalid},  // the k drops the 5; k stays
      {"5Hz0", kInvalid, kInvalid, kInvalid, kInvalid, kInvalid}, // Hz drops "z0": "5H"
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(entry(r.text, Member::PeqBand), r.peq);
    EXPECT_EQ(entry(r.text, Member::HighCut), r.high);
    EXPECT_EQ(entry(r.text, Member::LowCut), r.low);
    EXPECT_EQ(entry(r.text, Member::FirLowCut), r.firLow);
    EXPECT_EQ(entry(r.text, Member::FirHighCut), r.firHigh);
  }
  // A number too small to hold reads as 0 Hz (the bottom of the range), one
  // too large as the top.
  const std::string tiny = "0." + std::string(400, '0') + "1";
  const std::string huge(400, '9');
  for (const std::string& t : {tiny, tiny + "k", tiny + " Hz"}) {
    EXPECT_EQ(entry(t, Member::PeqBand), 0) << t.size();
    EXPECT_EQ(entry(t, Member::FirLowCut), 88) << t.size();
  }
  for (const std::string& t : {huge, huge + "k"}) {
    EXPECT_EQ(entry(t, Member::PeqBand), 300) << t.size();
    EXPECT_EQ(entry(t, Member::FirLowCut), 299) << t.size();
  }
}

TEST(TypedFrequency, EveryReadoutReadsBackToItsPosition) {
  for (int i = 0; i <= 300; ++i) {
    EXPECT_EQ(typedfreq::ReadIndex(FreqReadout(i)), i) << FreqReadout(i);
    EXPECT_EQ(typedfreq::ReadIndex(FreqReadout(i, true)), i) << FreqReadout(i, true);
  }
}

TEST(TypedFrequency, Readouts) {
  EXPECT_EQ(FreqReadout(0), "19.7Hz");
  EXPECT_EQ(FreqReadout(300), "20.16KHz");
  EXPECT_EQ(FreqReadout(170), "1.00KHz");
  EXPECT_EQ(FreqReadout(171), "1.02KHz");
  EXPECT_EQ(FreqReadout(299), "19.70KHz");
  EXPECT_EQ(FreqReadout(169), "977.2Hz");
  EXPECT_EQ(FreqReadout(169, true), " 977.2Hz");
  EXPECT_EQ(FreqReadout(110, true), " 250.0Hz");
  EXPECT_EQ(FreqReadout(300, true), "20.16KHz");
}

}  // namespace
