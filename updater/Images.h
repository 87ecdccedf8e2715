#pragma once
// The two images the updater installs and what it does with them before
// sending: the DSP program table turned into the DSP image (length and sum
// header, words most significant byte first), the hexadecimal dump shown in
// the image window, and the text form of the DSP table read by the build.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace upd {

// Sizes of the image buffer and of its parts.
constexpr std::size_t kImageBufferBytes = 71680;
constexpr std::uint32_t kMcuImageLimit = 0x11000;  // the microcontroller image's room
constexpr std::size_t kDspWords = 6500;
constexpr std::size_t kDspClearBytes = 65536;       // cleared before the DSP image is built

// The images a build carries (or a test passes): the microcontroller
// firmware as Intel HEX lines and the DSP program as 6,500 words.
struct FirmwareImages {
  std::vector<std::string_view> mcuHex;
  std::vector<std::uint32_t> dspTable;
  // Backing store for lines that are not static text (tests).
  std::vector<std::string> ownedLines;

  bool empty() const { return mcuHex.empty() && dspTable.empty(); }
  // Builds the image set from owned text lines.
  static std::shared_ptr<FirmwareImages> FromLines(std::vector<std::string> hexLines,
                                                   std::vector<std::uint32_t> dspTable);
};

// The images compiled into this program, or null when the build had none.
std::shared_ptr<const FirmwareImages> CompiledImages();

// Builds the DSP image in image[0, 65536) (cleared first) from the words:
// bytes 0-1 the length 4 + 4 x words (high byte first), bytes 2-3 the 16-bit
// sum of the last word's four bytes (high byte first), then each word most
// significant byte first. Returns the length. `image` must hold 65,536 bytes
// and the words must fit (at most 16,383).
int LoadDspTable(std::span<const std::uint32_t> words, std::span<std::uint8_t> image);

// The image window's dump: per 16 bytes "%08X  " (start + offset), "%02X "
// for each byte, three blanks for each byte a short last line lacks, "; ",
// the printable characters (32 to 126, else '.'), and `lineEnd`.
std::string ProgDataDump(std::span<const std::uint8_t> bytes, std::uint32_t start,
                         std::string_view lineEnd = "\r\n");

// Reads a DSP table text: numbers in hexadecimal (0x...) or decimal, each at
// most 0xFFFFFFFF, separated by commas, blanks or line ends; C comments
// (/* */ and //) are allowed. On an error, `reason` says why, `line` names
// the 1-based line and the result is empty; otherwise `line` is the line of
// the last number.
struct DspTableParse {
  std::vector<std::uint32_t> words;
  int line = 0;
  std::string reason;
  bool ok() const { return reason.empty(); }
};
DspTableParse ParseDspTable(std::string_view text);

}  // namespace upd
