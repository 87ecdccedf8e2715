#pragma once
// The 8-bit code page of the name fields (Windows-1252) without Qt: UTF-16
// text to bytes and back. platform/AnsiCodec.h wraps it for QString.
//
// Every byte decodes to one UTF-16 unit, and encoding that unit gives the
// byte back (the five bytes the code page leaves unassigned, 0x81, 0x8D,
// 0x8F, 0x90 and 0x9D, stand for U+0081 and so on), so a name read from the
// device is written back unchanged. A character outside the code page, a
// surrogate pair included, becomes one '?'.
#include <string>
#include <string_view>

namespace platform::ansi {

// Text -> bytes, cut to maxBytes when maxBytes >= 0.
std::string encode(std::u16string_view text, int maxBytes = -1);
// Bytes -> text, one unit per byte (NULs included).
std::u16string decode(std::string_view bytes);

}  // namespace platform::ansi
