#pragma once
// The microcontroller image as Intel HEX text, read into the image buffer.
//
// Records: data (00), end of file (01), extended segment address (02: the
// following data lie at the address plus segment x 16), extended linear
// address (04: ... plus upper x 65536); start address records (03, 05) and
// other types are skipped. The image length is the sum of the data records'
// byte counts (not the span of their addresses): the loader receives the
// buffer from offset 0 for that many bytes.
//
// The reader refuses, naming the line and the reason, anything that is not a
// whole, sound image: a line that is not a record, a short line or a
// character that is not a hexadecimal digit, a record whose checksum fails,
// data at or past the limit, data overlapping an earlier record, and a text
// that ends before its end-of-file record. A refused image is never sent.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace upd {

// The value of the first n hexadecimal characters of s (at most 8); reading
// stops at the first character that is not a hexadecimal digit or at the end.
std::uint32_t HexToInt(std::string_view s, int n);

enum class HexError {
  None,
  NotARecord,  // the line does not begin with ':'
  Malformed,   // too short, too long, or a character that is not a hex digit
  CheckSum,    // the record's checksum byte does not match
  PastLimit,   // data at or past the image limit
  Overlap,     // data on bytes an earlier record already wrote
  NoEnd,       // the text ends before the end-of-file record
};

struct HexLoad {
  HexError error = HexError::None;
  int line = 0;         // 1-based line of the error, 0 when none
  std::string reason;   // English text of the error, empty when none
  int imageLength = 0;  // sum of the data records' byte counts
  int endLine = 0;      // 1-based line of the end-of-file record
  bool ok() const { return error == HexError::None; }
};

// A text's lines, split at '\n' (a last line without one included; a CR
// before it stays on the line).
std::vector<std::string_view> SplitLines(std::string_view text);
// The line without the trailing CR, blanks and tabs the reader ignores.
std::string_view TrimLineEnd(std::string_view line);

// Reads the lines (without line ends; a trailing CR or blanks are ignored)
// into image[0, limit), which is cleared first. `image` must hold `limit`
// bytes. On an error the image holds what was read before it.
HexLoad LoadMcuHex(std::span<const std::string_view> lines, std::uint32_t limit,
                   std::span<std::uint8_t> image);

}  // namespace upd
