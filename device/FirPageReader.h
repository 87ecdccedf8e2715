#pragma once
// Reading one preset's FIR coefficients from the device's page stream.
//
// The device streams a preset's coefficients as 65,536 bytes: 8 channels x
// 2048 words (float32, low byte first), channel after channel, cut into
// pages of 13 words (52 bytes), pages 0..1260 (the last one holds only 4
// words of the stream). A reply carries the preset, the page number (high
// byte first) and the page's 52 bytes.
//
// An all-ones word at a channel's first position declares the channel empty
// (a unit impulse); any other all-ones word ends its channel (it and the rest
// of the channel become 0.0). After either the reader skips to the next
// channel's start page; past Out6 the read is complete.
//
// Every word is placed by its stream position (page number and offset), never
// by a running count, and only the page the reader asked for is taken: a
// duplicated or late reply changes nothing. Page 0 always starts the read
// over, so whoever asks for page 0 needs no reset of its own.

#include <array>
#include <cstdint>
#include <span>

#include "device/FirImage.h"

namespace firpage {
constexpr int kPageWords = 13;
constexpr int kPageBytes = 52;
constexpr int kLastPage = 1260;
constexpr int kPageCount = 1261;

struct ChannelStart {
  int page;
  int offset;  // byte offset inside the page
};
// Channel c starts at stream byte 8192 c.
inline constexpr std::array<ChannelStart, fir::kChannels> kChannelStart = {
    {{0, 0}, {157, 28}, {315, 4}, {472, 32}, {630, 8}, {787, 36}, {945, 12}, {1102, 40}}};

// The channel whose start page is `page`, or -1.
int channelStartingAt(int page);

// The coefficient arrays the reader fills (InA, InB, Out1..Out6).
using Coefficients = float (&)[fir::kChannels][fir::kMaxTaps];

class Reader {
 public:
  // The read starts over: page 0 expected, reading from its byte 0.
  void Reset();

  // Takes one FIR page reply (preset, page high, page low, up to 52 bytes)
  // into `coeffs`. Returns N, the page last covered: the next page to ask
  // for is N + 1 while N < kLastPage; kLastPage means the read is complete.
  // A reply for another page than the one expected (a duplicate, a late or a
  // stray reply, page 0 included) stores nothing and returns -1: ask for
  // nothing then. A read starts with Reset(). A short reply stores the words
  // it holds and counts as read to its end.
  int Read(std::span<const std::uint8_t> payload, Coefficients coeffs);

  int ExpectedPage() const { return next_; }
  // The next coefficient position (0..16384) over the 8 x 2048 coefficients.
  int Cursor() const { return cursor_; }
  // The byte offset inside the next page at which reading starts.
  int PageOffset() const { return offset_; }
  // The channel whose start page was seen last.
  int Channel() const { return channel_; }

 private:
  int next_ = 0;
  int cursor_ = 0;
  int offset_ = 0;
  int channel_ = 0;
};

}  // namespace firpage
