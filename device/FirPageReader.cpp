/*
 * Reassembles the 8 x 2048 coefficient stream from numbered page replies, accepting only the page
 * it expects next. Read places each word by its stream position and records where to resume. On an
 * all-ones word it blanks the rest of the channel and returns a page number that sends the caller
 * to the next channel's start page. The byte offsets in kChannelStart let that skip resume partway
 * through a page.
 */
#include "device/FirPageReader.h"

#include <algorithm>
#include <bit>

namespace firpage {

int channelStartingAt(int page) {
  for (int c = 0; c < fir::kChannels; ++c)
    if (kChannelStart[static_cast<std::size_t>(c)].page == page) return c;
  return -1;
}

void Reader::Reset() { next_ = cursor_ = offset_ = channel_ = 0; }

int Reader::Read(std::span<const std::uint8_t> payload, Coefficients coeffs) {
  if (payload.size() < 3) return -1;
  const int page = (payload[1] << 8) | payload[2];
  // A rejected page returns before any member changes.
  if (page != next_ || page > kLastPage) return -1;

  const int starting = channelStartingAt(page);
  // Channel changes only on a start page, including one reached by a skip.
  if (starting >= 0) channel_ = starting;

  const auto data = payload.subspan(3, std::min<std::size_t>(payload.size() - 3, kPageBytes));
  constexpr int kStreamWords = fir::kChannels * fir::kMaxTaps;
  int n = page;
  bool skipped = false;
  for (std::size_t off = static_cast<std::size_t>(offset_); off + fir::kWordBytes <= data.size();
       off += fir::kWordBytes) {
    // Example: page 157 at offset 28 gives (8164 + 28) / 4 = 2048, which is channel 1, tap 0.
    const int pos = (page * kPageBytes + static_cast<int>(off)) / static_cast<int>(fir::kWordBytes);
    if (pos >= kStreamWords) break;  // the last page's words past the stream
    const int ch = pos / fir::kMaxTaps;
    const int tap = pos % fir::kMaxTaps;
    const std::uint32_t word = fir::readWord(data.data() + off);
    if (word != fir::kFillWord) {
      coeffs[ch][tap] = std::bit_cast<float>(word);
      cursor_ = pos + 1;
      continue;
    }
    if (tap == 0) {
      coeffs[ch][0] = 1.0f;
      std::fill(coeffs[ch] + 1, coeffs[ch] + fir::kMaxTaps, 0.0f);
    } else {
      std::fill(coeffs[ch] + tap, coeffs[ch] + fir::kMaxTaps, 0.0f);
    }
    skipped = true;
    if (ch + 1 >= fir::kChannels) {
      n = kLastPage;
      offset_ = 0;
      cursor_ = kStreamWords;
    } else {
      const ChannelStart s = kChannelStart[static_cast<std::size_t>(ch + 1)];
      // Returning the start page minus one makes next_ the start page itself, with offset_ set to
      // where that channel begins inside it.
      n = s.page - 1;
      offset_ = s.offset;
      cursor_ = (ch + 1) * fir::kMaxTaps;
    }
    break;
  }
  // Without a skip, the next page is read from its byte 0.
  if (!skipped) offset_ = 0;
  next_ = n + 1;
  return n;
}

}  // namespace firpage
