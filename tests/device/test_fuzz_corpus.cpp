// Every input of fuzz/corpus/<target>/ through the fuzz target of that name
// (fuzz/<target>.cpp, compiled in here without libFuzzer): what the fuzzer
// once found stays fixed, and the readers keep their round-trip properties
// on the seeds.
//
// With DSP_WRITE_FUZZ_SEEDS=<folder> set, WriteSeeds writes the seed inputs
// (the files these tests build) to <folder>/<target>/ instead.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "device/FirImage.h"
#include "device/LUnitControl.h"
#include "device/PresetFile.h"
#include "device/UnitFile.h"
#include "fuzz/FuzzTarget.h"
#include "tests/device/files_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FuzzCorpus, EveryInputPassesItsTarget) {
  const fs::path root = DSP_FUZZ_CORPUS;
  ASSERT_TRUE(fs::is_directory(root)) << root;
  int inputs = 0;
  for (const auto& dir : fs::directory_iterator(root)) {
    if (!dir.is_directory()) continue;
    const std::string name = dir.path().filename().string();
    const auto it = dspfuzz::registry().find(name);
    ASSERT_NE(it, dspfuzz::registry().end()) << "no fuzz target for corpus folder " << name;
    for (const auto& f : fs::directory_iterator(dir.path())) {
      if (!f.is_regular_file()) continue;
      const Bytes data = readFile(f.path());
      try {
        it->second(data.data(), data.size());
      } catch (const std::exception& e) {
        ADD_FAILURE() << f.path() << ": " << e.what();
      }
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0);
  // Every target has seeds.
  for (const auto& [name, fn] : dspfuzz::registry())
    EXPECT_TRUE(fs::is_directory(root / name) && !fs::is_empty(root / name)) << "no seeds for " << name;
}

void putWord(Bytes& b, std::size_t at, float f) {
  const auto w = std::bit_cast<std::uint32_t>(f);
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(w >> (8 * i));
}

void writeSeed(const fs::path& root, const char* target, const char* name, const Bytes& b) {
  fs::create_directories(root / target);
  std::ofstream out(root / target / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

TEST(FuzzCorpus, WriteSeeds) {
  const char* dir = std::getenv("DSP_WRITE_FUZZ_SEEDS");
  if (!dir) GTEST_SKIP() << "set DSP_WRITE_FUZZ_SEEDS=<folder> to write the seed inputs";
  const fs::path root = dir;

  // Preset files: the default model, the known model of the golden test, a
  // refused coefficient, a short file, a wrong tag.
  LUnitControl def;
  writeSeed(root, "prs_reader", "default.prs", presetfile::build(def.Block(), fir::unitImpulses()));
  LUnitControl known;
  filetest::makeKnownModel(known);
  const Bytes knownFile = presetfile::build(known.Block(), filetest::knownCoeffs());
  writeSeed(root, "prs_reader", "known.prs", knownFile);
  Bytes refused = presetfile::build(def.Block(), fir::unitImpulses());
  for (std::size_t i = 0; i < 16; ++i) putWord(refused, 824 + 8192 + 4 * i, 0.01f);
  putWord(refused, 824 + 8192, 35.0f);
  putWord(refused, 824 + 8192 + 40, 60.0f);
  writeSeed(root, "prs_reader", "refused_coefficient.prs", refused);
  writeSeed(root, "prs_reader", "short.prs", Bytes(knownFile.begin(), knownFile.end() - 1));
  Bytes badTag = knownFile;
  badTag[0] = '#';
  writeSeed(root, "prs_reader", "bad_tag.prs", badTag);

  // Unit files: slots 2 and 9 stored (from the known model's stream), and the
  // start of that file alone.
  LUnitControl m;
  for (std::size_t i = 0; i < m.FUnitInfo.size(); ++i) m.FUnitInfo[i] = static_cast<std::uint8_t>(i);
  auto firs = std::make_unique<unitfile::SlotFirImages>();
  for (auto& f : *firs) f = fir::emptyImage();
  Bytes stream(block::bytes(known.Block()).begin(), block::bytes(known.Block()).end());
  stream[0] = 0xFF;
  for (int slot : {2, 9}) {
    m.SetPresetStored(slot);
    for (std::size_t k = 0; k <= 16; ++k) {
      Bytes payload{static_cast<std::uint8_t>(k)};
      for (std::size_t i = 50 * k; i < std::min<std::size_t>(50 * k + 50, stream.size()); ++i)
        payload.push_back(stream[i]);
      m.ParsePresetChunk(slot + 1, payload);
    }
    (*firs)[static_cast<std::size_t>(slot)] = m.PresetFirImage(slot, filetest::knownCoeffs());
  }
  const Bytes unit = unitfile::write(*unitfile::fromModel(m, *firs));
  writeSeed(root, "unt_reader", "stored_slots.unt", unit);
  writeSeed(root, "unt_reader", "head_only.unt", Bytes(unit.begin(), unit.begin() + 37 + 810));

  // FIR images: the known coefficients, a refused channel, a short start.
  const Bytes knownFir(knownFile.begin() + 824, knownFile.begin() + 824 + 65536);
  writeSeed(root, "fir_image", "known.fir", knownFir);
  writeSeed(root, "fir_image", "refused.fir", Bytes(refused.begin() + 824, refused.begin() + 824 + 65536));
  writeSeed(root, "fir_image", "short.fir", Bytes(knownFir.begin(), knownFir.begin() + 100));
}

}  // namespace
