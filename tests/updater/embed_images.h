#pragma once
// The synthetic images of the embedding test, shared by the program that
// writes them at build time and the test that reads the compiled-in result.
#include <string>
#include <vector>

#include "tests/updater/images_fixture.h"

namespace updtest {

inline std::vector<std::string> embedHexLines() {
  std::vector<std::string> lines{upperRecord(0)};
  const HexImage small = smallImage(300);
  lines.insert(lines.end(), small.lines.begin(), small.lines.end() - 1);
  lines.push_back(upperRecord(1));
  lines.push_back(hexRecord(0x00, 0x0000, {0xC0, 0xFF, 0xEE}));
  lines.push_back(hexRecord(0x05, 0, {0, 0, 1, 0x31}));
  lines.push_back(eofRecord());
  return lines;
}

inline std::string embedDspText() {
  std::string t = "/* DSP program\n   (synthetic) */\n";
  const auto words = dspWords();
  char buf[24];
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::snprintf(buf, sizeof buf, i % 3 == 0 ? "%u" : "0x%08X", words[i]);
    t += buf;
    t += i % 8 == 7 ? ",  // eight\n" : ", ";
  }
  return t;
}

}  // namespace updtest
