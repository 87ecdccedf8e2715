// Writes synthetic images for the embedding test: <dir>/firmware.hex (CR LF
// line ends, extended address and start records) and <dir>/dsp.txt (6,500
// numbers in hexadecimal and decimal with comments).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/updater/embed_images.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  std::ofstream hex(dir / "firmware.hex", std::ios::binary);
  for (const std::string& l : updtest::embedHexLines()) hex << l << "\r\n";
  std::ofstream dsp(dir / "dsp.txt", std::ios::binary);
  dsp << updtest::embedDspText();
  return hex && dsp ? 0 : 1;
}
