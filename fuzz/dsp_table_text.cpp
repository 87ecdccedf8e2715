// The DSP table text reader, in two forms of input.
//
// Text (the input begins with a printable character): arbitrary text. The
// reader stays within it, a refusal names a line within it and leaves no
// numbers, and every number it accepts is printed back and read again to the
// same value.
//
// A model (any other first byte): the bytes choose numbers (decimal or
// hexadecimal with 0x or 0X, digits in either case, leading zeros) and what
// lies between them (commas, blanks, tabs, line ends, // and /* */ comments,
// some over several lines), and at most one fault at the end (a number of
// more than 32 bits, 0x without digits, a number running into a letter, a
// stray character, a lone slash, a comment left open). The reader must give
// exactly the numbers written, with the line of the last one, or refuse at
// the fault's line with no numbers.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "updater/Images.h"

// Named, not anonymous: the corpus test compiles the targets in unity batches.
namespace tablefuzz {

int textForm(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const upd::DspTableParse r = upd::ParseDspTable(text);
  int lines = 1;
  for (const char c : text) lines += c == '\n';
  DSP_FUZZ_CHECK(r.line >= 0 && r.line <= lines);
  if (!r.ok()) {
    DSP_FUZZ_CHECK(r.words.empty() && r.line >= 1);
    return 0;
  }
  std::string back;
  char buf[16];
  for (const std::uint32_t w : r.words) {
    std::snprintf(buf, sizeof buf, "0x%X,", w);
    back += buf;
  }
  const upd::DspTableParse again = upd::ParseDspTable(back);
  DSP_FUZZ_CHECK(again.ok() && again.words == r.words);
  return 0;
}

// Comment text: letters, digits, blanks and slashes (never "*/"); line ends
// only where allowed.
std::string commentText(dspfuzz::Choices& in, bool lineEnds) {
  static constexpr std::string_view kChars = "abcXYZ019 ,/\t";
  std::string s;
  const std::size_t n = in.pick(12);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = in.pick(kChars.size() + (lineEnds ? 2 : 0));
    s += k < kChars.size() ? kChars[k] : '\n';
  }
  return s;
}

std::string number(std::uint64_t v, dspfuzz::Choices& in) {
  const std::uint8_t style = in.u8();
  const std::string zeros(style >> 6, '0');
  char buf[32];
  switch (style & 3) {
    case 0:
    case 1: std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v)); return zeros + buf;
    case 2: std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(v)); break;
    default: std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v)); break;
  }
  return std::string((style & 4) ? "0X" : "0x") + zeros + buf;
}

int modelForm(const std::uint8_t* data, std::size_t size) {
  dspfuzz::Choices in(data + 1, size - 1);
  std::string text;
  std::vector<std::uint32_t> written;
  int line = 1, lastLine = 0;
  int faultLine = 0;  // 0: no fault
  auto add = [&](const std::string& s) {
    text += s;
    for (const char c : s) line += c == '\n';
  };
  while (in.more() && faultLine == 0) {
    const std::uint8_t op = in.u8();
    switch (op % 16) {
      case 8: add("//" + commentText(in, false) + "\n"); break;
      case 9: add("/*" + commentText(in, true) + "*/"); break;
      case 10: add(std::string(1, ",\t\r\n "[in.pick(5)])); break;
      case 11: {  // more than 32 bits
        faultLine = line;
        add(number(0x100000000ull + in.u32(), in));
        break;
      }
      case 12:
        faultLine = line;
        add((op & 16) ? "0X" : "0x");
        break;
      case 13: {  // a number running into a letter or a sign
        faultLine = line;
        add(number(in.u32(), in) + "gG;.-#"[in.pick(6)]);
        break;
      }
      case 14:  // a character no token begins with, or a slash that begins no comment
        faultLine = line;
        if (op & 16) add("/" + std::string(" a1").substr(in.pick(4), 1));
        else add(std::string(1, "a;-#.+"[in.pick(6)]));
        break;
      case 15:  // a comment left open: the fault is the line it opens on
        faultLine = line;
        add("/*" + commentText(in, true));
        break;
      default: {
        const std::uint32_t v = in.u32();
        add(number(v, in));
        written.push_back(v);
        lastLine = line;
        // Something must end a number: a separator or a comment.
        switch (in.pick(4)) {
          case 0: add(","); break;
          case 1: add(" "); break;
          case 2: add("\r\n"); break;
          default: add("/*" + commentText(in, true) + "*/"); break;
        }
        break;
      }
    }
  }
  // A comment without a line end may close the text.
  if (faultLine == 0 && (in.u8() & 1)) add("//" + commentText(in, false));
  const upd::DspTableParse r = upd::ParseDspTable(text);
  if (faultLine != 0) {
    DSP_FUZZ_CHECK(!r.ok() && r.line == faultLine && r.words.empty());
  } else {
    DSP_FUZZ_CHECK(r.ok() && r.words == written && r.line == lastLine);
  }
  return 0;
}

}  // namespace tablefuzz

DSP_FUZZ_TARGET(dsp_table_text) {
  return dspfuzz::isTextInput(data, size) ? tablefuzz::textForm(data, size) : tablefuzz::modelForm(data, size);
}
