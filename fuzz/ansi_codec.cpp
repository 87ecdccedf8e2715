// The 8-bit code page of the name fields, both ways. Bytes read from the
// device decode to text that encodes back to the same bytes; text (the
// input's byte pairs as UTF-16 units) encodes to at most the asked width,
// one byte per character, and reads back where the code page has the
// character.
//
// Input: the first byte is the width (255: no limit), the rest both the
// bytes and the text.
#include <string>
#include <string_view>

#include "platform/AnsiBytes.h"
#include "fuzz/FuzzTarget.h"

namespace {
bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
}  // namespace

DSP_FUZZ_TARGET(ansi_codec) {
  if (size == 0) return 0;
  const int width = data[0] == 255 ? -1 : data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::u16string decoded = platform::ansi::decode(bytes);
  DSP_FUZZ_CHECK(decoded.size() == bytes.size());
  DSP_FUZZ_CHECK(platform::ansi::encode(decoded) == bytes);
  if (width >= 0) DSP_FUZZ_CHECK(platform::ansi::encode(decoded, width) == bytes.substr(0, width));

  std::u16string text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                         (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
  const std::string enc = platform::ansi::encode(text, width);
  if (width >= 0) DSP_FUZZ_CHECK(enc.size() <= static_cast<std::size_t>(width));
  const std::u16string back = platform::ansi::decode(enc);
  // Character by character: a surrogate pair is one character.
  std::size_t t = 0;
  for (std::size_t k = 0; k < enc.size(); ++k) {
    DSP_FUZZ_CHECK(t < text.size());
    const char16_t u = text[t];
    const bool pair = isHigh(u) && t + 1 < text.size() && isLow(text[t + 1]);
    // Latin-1's characters are themselves; anything but '?' reads back.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) DSP_FUZZ_CHECK(enc[k] == static_cast<char>(u));
    if (enc[k] != '?') DSP_FUZZ_CHECK(back[k] == u);
    if (pair || isHigh(u) || isLow(u)) DSP_FUZZ_CHECK(enc[k] == '?');
    t += pair ? 2 : 1;
  }
  if (width < 0) DSP_FUZZ_CHECK(t == text.size());
  return 0;
}
