// The updater's Intel HEX reader on arbitrary text: it never reads or writes
// past its lines or the image buffer (exactly the image limit here), the
// image length never passes the limit, and a second read gives the same.
#include <string_view>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "updater/HexReader.h"

DSP_FUZZ_TARGET(hex_reader) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = upd::SplitLines(text);
  constexpr std::uint32_t kLimit = 0x11000;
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
