/*
 * Builds what the updater sends and shows. FromLines keeps owned strings and points the HEX views
 * into them, and LoadDspTable packs the words behind a four-byte length and sum header.
 * ProgDataDump renders bytes as address, hex and printable columns, and ParseDspTable scans table
 * text character by character. No state is kept between calls.
 */
#include "updater/Images.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace upd {

std::shared_ptr<FirmwareImages> FirmwareImages::FromLines(std::vector<std::string> hexLines,
                                                          std::vector<std::uint32_t> dspTable) {
  auto img = std::make_shared<FirmwareImages>();
  img->ownedLines = std::move(hexLines);
  // The views point into ownedLines, which is filled first and not resized afterwards, so each
  // view's string stays where the view expects it.
  for (const std::string& l : img->ownedLines) img->mcuHex.emplace_back(l);
  img->dspTable = std::move(dspTable);
  return img;
}

int LoadDspTable(std::span<const std::uint32_t> words, std::span<std::uint8_t> image) {
  const std::size_t clear = std::min(kDspClearBytes, image.size());
  std::fill_n(image.begin(), clear, std::uint8_t{0});
  // Words stop at the cleared region less the header: with 65536 bytes, at most 16383 words fit.
  const std::size_t n = std::min(words.size(), (clear - 4) / 4);
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t w = words[i];
    const std::size_t at = 4 + 4 * i;
    image[at] = static_cast<std::uint8_t>(w >> 24);
    image[at + 1] = static_cast<std::uint8_t>(w >> 16);
    image[at + 2] = static_cast<std::uint8_t>(w >> 8);
    image[at + 3] = static_cast<std::uint8_t>(w);
    // The sum starts again with every word: only the last word counts.
    sum = static_cast<std::uint16_t>(image[at] + image[at + 1] + image[at + 2] + image[at + 3]);
  }
  // The length counts the header: 6500 words give 26004, stored as 0x65 0x94.
  const int length = static_cast<int>(4 + 4 * n);
  image[0] = static_cast<std::uint8_t>(length >> 8);
  image[1] = static_cast<std::uint8_t>(length);
  image[2] = static_cast<std::uint8_t>(sum >> 8);
  image[3] = static_cast<std::uint8_t>(sum);
  return length;
}

std::string ProgDataDump(std::span<const std::uint8_t> bytes, std::uint32_t start, std::string_view lineEnd) {
  std::string out;
  // A full row is 76 characters plus the line end (10 address, 48 byte, 2 separator, 16 text), so
  // this reservation covers every row.
  out.reserve((bytes.size() / 16 + 1) * (78 + lineEnd.size()));
  char buf[16];
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    const std::size_t n = std::min<std::size_t>(16, bytes.size() - at);
    std::snprintf(buf, sizeof buf, "%08X  ", static_cast<unsigned>(start + at));
    out += buf;
    for (std::size_t k = 0; k < n; ++k) {
      std::snprintf(buf, sizeof buf, "%02X ", bytes[at + k]);
      out += buf;
    }
    // Pads a short last row so its text column lines up: 5 bytes get 33 blanks.
    out.append(3 * (16 - n), ' ');
    out += "; ";
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint8_t c = bytes[at + k];
      out.push_back(c >= 32 && c <= 126 ? static_cast<char>(c) : '.');
    }
    out += lineEnd;
  }
  return out;
}

DspTableParse ParseDspTable(std::string_view t) {
  DspTableParse r;
  int line = 1;
  std::size_t i = 0;
  auto fail = [&r, &line](std::string reason) {
    r.words.clear();
    r.line = line;
    r.reason = std::move(reason);
    return r;
  };
  while (i < t.size()) {
    const char c = t[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == ',' || c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
      while (i < t.size() && t[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
      const int opened = line;
      i += 2;
      // The scan stops one short of the end so the '*' '/' pair is always read inside the text.
      while (i + 1 < t.size() && !(t[i] == '*' && t[i + 1] == '/')) {
        if (t[i] == '\n') ++line;
        ++i;
      }
      if (i + 1 >= t.size()) {
        // An unclosed comment is reported at the line where it opened, not where the text ended.
        line = opened;
        return fail("comment not closed");
      }
      i += 2;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      std::uint64_t v = 0;
      bool hex = c == '0' && i + 1 < t.size() && (t[i + 1] == 'x' || t[i + 1] == 'X');
      if (hex) i += 2;
      const std::size_t from = i;
      for (; i < t.size(); ++i) {
        const char d = t[i];
        int digit;
        if (d >= '0' && d <= '9') digit = d - '0';
        else if (hex && d >= 'a' && d <= 'f') digit = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F') digit = d - 'A' + 10;
        else break;
        v = v * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        // Checked after each digit, so an overflow is caught long before v could pass 64 bits.
        if (v > 0xFFFFFFFFu) return fail("number larger than 32 bits");
      }
      if (hex && i == from) return fail("0x without hexadecimal digits");
      if (i < t.size()) {
        const char d = t[i];
        // A number must end at a separator, a line end, a comment's '/', or the text's end, so
        // '12a' or '0x1G' fail here.
        if (!(d == ',' || d == ' ' || d == '\t' || d == '\r' || d == '\n' || d == '/'))
          return fail(std::string("unexpected character '") + d + "' in a number");
      }
      r.words.push_back(static_cast<std::uint32_t>(v));
      r.line = line;
    } else {
      return fail(std::isprint(static_cast<unsigned char>(c)) ? std::string("unexpected character '") + c + "'"
                                                              : std::string("unexpected character"));
    }
  }
  return r;
}

}  // namespace upd
