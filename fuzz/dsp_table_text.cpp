// The DSP table text reader on arbitrary text: it stays within the text, a
// refusal names a line within it and leaves no numbers, and every number it
// accepts is printed back and read again to the same value.
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/FuzzTarget.h"
#include "updater/Images.h"

DSP_FUZZ_TARGET(dsp_table_text) {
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
