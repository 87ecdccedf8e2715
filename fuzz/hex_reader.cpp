// The updater's Intel HEX reader, in two forms of input.
//
// Text (the input begins with a printable character): arbitrary lines. The
// reader never reads or writes past its lines or the image buffer (exactly
// the image limit here), the image length never passes the limit, and a
// second read gives the same.
//
// A model (any other first byte): the bytes choose records (data with their
// addresses and bytes, extended segment and linear addresses, start
// addresses, the end record), each written as a text line with its checksum
// (hexadecimal digits in either case, sometimes a CR or blanks at the end),
// some of them broken (a wrong checksum, no colon, a character that is not a
// hexadecimal digit, a line one character long or short, an extended
// address of one byte). The model says on its own what the text holds: the
// reader must give exactly the model's image and length, or refuse at the
// model's first broken or refused record (a broken line, data past the
// limit, data on bytes written before, no end record) with its kind and line,
// keeping what the records before it wrote.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "updater/HexReader.h"

// Named, not anonymous: the corpus test compiles the targets in unity batches.
namespace hexfuzz {

constexpr std::uint32_t kLimit = 0x11000;

enum class Break { None, CheckSum, NoColon, BadChar, Length };

struct Record {
  std::uint8_t type = 0;
  std::uint16_t address = 0;
  std::vector<std::uint8_t> data;
  Break broken = Break::None;
};

std::string line(const Record& r, dspfuzz::Choices& in) {
  const bool lower = in.u8() & 1;
  const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
  std::string s = ":";
  auto put = [&](std::uint8_t b) {
    s += digits[b >> 4];
    s += digits[b & 15];
  };
  std::uint32_t sum = static_cast<std::uint32_t>(r.data.size()) + (r.address >> 8) + (r.address & 0xFF) + r.type;
  put(static_cast<std::uint8_t>(r.data.size()));
  put(static_cast<std::uint8_t>(r.address >> 8));
  put(static_cast<std::uint8_t>(r.address));
  put(r.type);
  for (const std::uint8_t b : r.data) {
    put(b);
    sum += b;
  }
  std::uint8_t check = static_cast<std::uint8_t>(256 - (sum & 0xFF));
  if (r.broken == Break::CheckSum) check = static_cast<std::uint8_t>(check + 1 + in.pick(255));
  put(check);
  switch (r.broken) {
    case Break::NoColon: s[0] = ";0 "[in.pick(3)]; break;
    case Break::BadChar: s[1 + in.pick(s.size() - 1)] = "Gz.-"[in.pick(4)]; break;
    case Break::Length:
      if (in.u8() & 1) s.pop_back();
      else s += '0';
      break;
    default: break;
  }
  const std::uint8_t end = in.u8();
  if (end & 1) s += ' ';
  if (end & 2) s += '\r';
  return s;
}

int textForm(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = upd::SplitLines(text);
  std::vector<std::uint8_t> image(kLimit);
  const upd::HexLoad r = upd::LoadMcuHex(lines, kLimit, image);
  DSP_FUZZ_CHECK(r.imageLength >= 0 && r.imageLength <= static_cast<int>(kLimit));
  DSP_FUZZ_CHECK(r.ok() == r.reason.empty());
  DSP_FUZZ_CHECK(r.ok() ? r.endLine >= 1 && r.endLine <= static_cast<int>(lines.size())
                        : r.line >= 0 && r.line <= static_cast<int>(lines.size()));
  std::vector<std::uint8_t> again(kLimit);
  const upd::HexLoad r2 = upd::LoadMcuHex(lines, kLimit, again);
  DSP_FUZZ_CHECK(r2.error == r.error && r2.line == r.line && r2.imageLength == r.imageLength && again == image);
  return 0;
}

int modelForm(const std::uint8_t* data, std::size_t size) {
  dspfuzz::Choices in(data + 1, size - 1);
  // The records and the outcome the model gives them, side by side.
  std::string text;
  std::vector<std::uint8_t> image(kLimit, 0);
  std::vector<bool> written(kLimit, false);
  int length = 0, lines = 0;
  std::uint64_t base = 0;
  upd::HexError error = upd::HexError::NoEnd;
  int errorLine = -1;  // -1: the model has not ended yet
  std::uint64_t skipFrom = 0, skipTo = 0;  // bytes the refused record may have written
  while (in.more() && errorLine < 0) {
    const std::uint8_t op = in.u8();
    Record r;
    const std::uint8_t b = op >> 4;
    r.broken = b < 11 ? Break::None : static_cast<Break>(1 + (b - 11) % 4);
    switch (op % 8) {
      case 4: {  // extended linear address: upper 0, 1 or 2
        const std::uint8_t upper = static_cast<std::uint8_t>(in.pick(3));
        r.type = 4;
        r.data = {0, upper};
        break;
      }
      case 5: {  // extended segment address
        const std::uint16_t seg = static_cast<std::uint16_t>(in.u16() % 0x1200);
        r.type = 2;
        r.data = {static_cast<std::uint8_t>(seg >> 8), static_cast<std::uint8_t>(seg)};
        break;
      }
      case 6:  // a start address: skipped
        r.type = (op & 8) ? 5 : 3;
        r.data = {in.u8(), in.u8(), in.u8(), in.u8()};
        break;
      case 7:
        r.type = 1;
        break;
      default: {  // data
        r.type = 0;
        r.address = in.u16();
        const std::size_t n = in.pick(33);
        for (std::size_t i = 0; i < n; ++i) r.data.push_back(in.u8());
        break;
      }
    }
    // An extended address of one byte, properly summed.
    const bool shortExtended = r.broken == Break::Length && (r.type == 2 || r.type == 4) && (op & 8);
    if (shortExtended) {
      r.data.pop_back();
      r.broken = Break::None;
    }
    text += line(r, in);
    text += '\n';
    const int ln = ++lines;

    if (r.broken != Break::None || shortExtended) {
      errorLine = ln;
      error = r.broken == Break::CheckSum  ? upd::HexError::CheckSum
              : r.broken == Break::NoColon ? upd::HexError::NotARecord
                                           : upd::HexError::Malformed;
      if (r.broken == Break::CheckSum && r.type == 0) length += static_cast<int>(r.data.size());
      break;
    }
    switch (r.type) {
      case 0: {
        const std::uint64_t full = base + r.address;
        if (full >= kLimit || full + r.data.size() > kLimit) {
          error = upd::HexError::PastLimit;
          errorLine = ln;
          break;
        }
        bool overlap = false;
        for (std::size_t i = 0; i < r.data.size(); ++i) overlap = overlap || written[full + i];
        if (overlap) {
          error = upd::HexError::Overlap;
          errorLine = ln;
          skipFrom = full;
          skipTo = full + r.data.size();
          break;
        }
        for (std::size_t i = 0; i < r.data.size(); ++i) {
          image[full + i] = r.data[i];
          written[full + i] = true;
        }
        length += static_cast<int>(r.data.size());
        break;
      }
      case 1:
        error = upd::HexError::None;
        errorLine = ln;
        break;
      case 2: base = ((static_cast<std::uint64_t>(r.data[0]) << 8) | r.data[1]) * 16; break;
      case 4: base = ((static_cast<std::uint64_t>(r.data[0]) << 8) | r.data[1]) * 65536; break;
      default: break;
    }
  }
  if (errorLine < 0) errorLine = lines;  // no end record: refused at the last line

  const std::vector<std::string_view> split = upd::SplitLines(text);
  DSP_FUZZ_CHECK(static_cast<int>(split.size()) == lines);
  std::vector<std::uint8_t> got(kLimit, 0xEE);
  const upd::HexLoad r = upd::LoadMcuHex(split, kLimit, got);
  DSP_FUZZ_CHECK(r.error == error);
  DSP_FUZZ_CHECK(r.imageLength == length);
  if (r.ok()) {
    DSP_FUZZ_CHECK(r.endLine == errorLine && r.line == 0);
  } else {
    DSP_FUZZ_CHECK(r.line == errorLine && !r.reason.empty());
  }
  const auto from = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(skipFrom, skipTo));
  const auto to = static_cast<std::ptrdiff_t>(skipTo);
  DSP_FUZZ_CHECK(std::equal(got.begin(), got.begin() + from, image.begin()));
  DSP_FUZZ_CHECK(std::equal(got.begin() + to, got.end(), image.begin() + to));
  return 0;
}

}  // namespace hexfuzz

DSP_FUZZ_TARGET(hex_reader) {
  return dspfuzz::isTextInput(data, size) ? hexfuzz::textForm(data, size) : hexfuzz::modelForm(data, size);
}
