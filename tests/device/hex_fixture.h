#pragma once
// Reads a byte fixture from the test data folder (tests/device/data):
// "offset: hex hex ..." lines; '#' starts a comment line. A missing file
// gives no bytes.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace filetest {

inline std::vector<std::uint8_t> readHexFixture(const std::string& name) {
  const char* dir = std::getenv("DSP_TEST_DATA");
  std::ifstream in(std::string(dir ? dir : ".") + "/data/" + name);
  std::vector<std::uint8_t> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line.substr(line.find(':') + 1));
    std::string tok;
    while (ls >> tok) out.push_back(static_cast<std::uint8_t>(std::stoul(tok, nullptr, 16)));
  }
  return out;
}

}  // namespace filetest
