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
#include <string>
#include <vector>

#include "device/FirImage.h"
#include "device/LUnitControl.h"
#include "device/PresetFile.h"
#include "device/UnitFile.h"
#include "fuzz/FuzzTarget.h"
#include "tests/device/files_fixture.h"
#include "tests/device/link_frames.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty sequence.
Bytes readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each corpus folder's name must match a registered target, and each regular file in it is fed to
// that target once.
TEST(FuzzCorpus, EveryInputPassesItsTarget) {
  const fs::path root = DSP_FUZZ_CORPUS;
  ASSERT_TRUE(fs::is_directory(root)) << root;
  int inputs = 0;
  for (const auto& dir : fs::directory_iterator(root)) {
    if (!dir.is_directory()) continue;
    const std::string name = dir.path().filename().string();
    // A folder with no matching target stops the test, so a renamed or dropped target cannot leave
    // its corpus unchecked.
    const auto it = dspfuzz::registry().find(name);
    ASSERT_NE(it, dspfuzz::registry().end()) << "no fuzz target for corpus folder " << name;
    for (const auto& f : fs::directory_iterator(dir.path())) {
      if (!f.is_regular_file()) continue;
      const Bytes data = readFile(f.path());
      // A thrown exception becomes a failure naming the input file, and the loop goes on to the
      // remaining inputs.
      try {
        it->second(data.data(), data.size());
      } catch (const std::exception& e) {
        ADD_FAILURE() << f.path() << ": " << e.what();
      }
      ++inputs;
    }
  }
  // Guards against an empty or misplaced corpus root, where the loop above would pass without
  // checking anything.
  EXPECT_GT(inputs, 0);
  // Every target has seeds.
  for (const auto& [name, fn] : dspfuzz::registry())
    EXPECT_TRUE(fs::is_directory(root / name) && !fs::is_empty(root / name)) << "no seeds for " << name;
}

// Stores the float's bit pattern little-endian, lowest byte first, at byte offset at; the caller
// must make sure at + 4 is within the buffer.
void putWord(Bytes& b, std::size_t at, float f) {
  const auto w = std::bit_cast<std::uint32_t>(f);
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(w >> (8 * i));
}

// Creates the target's folder when it is missing and overwrites any seed of the same name.
void writeSeed(const fs::path& root, const char* target, const char* name, const Bytes& b) {
  fs::create_directories(root / target);
  std::ofstream out(root / target / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

TEST(FuzzCorpus, WriteSeeds) {
  const char* dir = std::getenv("DSP_WRITE_FUZZ_SEEDS");
  // Skipped unless the variable is set, so a normal test run writes no files.
  if (!dir) GTEST_SKIP() << "set DSP_WRITE_FUZZ_SEEDS=<folder> to write the seed inputs";
  const fs::path root = dir;

  // Preset files: the default model, the known model of the golden test, a
  // refused coefficient, a short file, a wrong tag.
  LUnitControl def;
  // Built from the default control model with unit impulses as coefficients.
  writeSeed(root, "prs_reader", "default.prs", presetfile::build(def.Block(), fir::unitImpulses()));
  LUnitControl known;
  filetest::makeKnownModel(known);
  const Bytes knownFile = presetfile::build(known.Block(), filetest::knownCoeffs());
  writeSeed(root, "prs_reader", "known.prs", knownFile);
  Bytes refused = presetfile::build(def.Block(), fir::unitImpulses());
  // Sixteen consecutive words from that offset become 0.01; then the first of them becomes 35 and
  // the word 40 bytes on (the eleventh) becomes 60, giving the refused coefficient.
  for (std::size_t i = 0; i < 16; ++i) putWord(refused, 824 + 8192 + 4 * i, 0.01f);
  putWord(refused, 824 + 8192, 35.0f);
  putWord(refused, 824 + 8192 + 40, 60.0f);
  writeSeed(root, "prs_reader", "refused_coefficient.prs", refused);
  // The known file minus its last byte.
  writeSeed(root, "prs_reader", "short.prs", Bytes(knownFile.begin(), knownFile.end() - 1));
  Bytes badTag = knownFile;
  // Only the first byte differs from the known file, so the reader's tag check is the only thing
  // that can reject it.
  badTag[0] = '#';
  writeSeed(root, "prs_reader", "bad_tag.prs", badTag);

  // Unit files: slots 2 and 9 stored (from the known model's stream), and the
  // start of that file alone.
  LUnitControl m;
  // Each unit info byte holds its own index, so a misplaced byte shows up in the written file.
  for (std::size_t i = 0; i < m.FUnitInfo.size(); ++i) m.FUnitInfo[i] = static_cast<std::uint8_t>(i);
  auto firs = std::make_unique<unitfile::SlotFirImages>();
  for (auto& f : *firs) f = fir::emptyImage();
  // The known block's bytes with the first one forced to 0xFF form the parameter stream that is
  // fed to both slots.
  Bytes stream(block::bytes(known.Block()).begin(), block::bytes(known.Block()).end());
  stream[0] = 0xFF;
  for (int slot : {2, 9}) {
    m.SetPresetStored(slot);
    // Seventeen chunks, k from 0 to 16, each with k as its first byte followed by stream bytes 50k
    // up to 50k + 49, clipped at the stream's end.
    for (std::size_t k = 0; k <= 16; ++k) {
      Bytes payload{static_cast<std::uint8_t>(k)};
      for (std::size_t i = 50 * k; i < std::min<std::size_t>(50 * k + 50, stream.size()); ++i)
        payload.push_back(stream[i]);
      // The chunk call takes slot + 1, so slot 2 is fed as 3 and slot 9 as 10.
      m.ParsePresetChunk(slot + 1, payload);
    }
    (*firs)[static_cast<std::size_t>(slot)] = m.PresetFirImage(slot, filetest::knownCoeffs());
  }
  const Bytes unit = unitfile::write(*unitfile::fromModel(m, *firs));
  writeSeed(root, "unt_reader", "stored_slots.unt", unit);
  // Keeps only the first 37 + 810 bytes of the written unit file.
  writeSeed(root, "unt_reader", "head_only.unt", Bytes(unit.begin(), unit.begin() + 37 + 810));

  // FIR images: the known coefficients, a refused channel, a short start.
  const Bytes knownFir(knownFile.begin() + 824, knownFile.begin() + 824 + 65536);
  // These 65536 bytes start at the same offset 824 used above, so the FIR seeds are cut straight
  // out of the preset files.
  writeSeed(root, "fir_image", "known.fir", knownFir);
  writeSeed(root, "fir_image", "refused.fir", Bytes(refused.begin() + 824, refused.begin() + 824 + 65536));
  writeSeed(root, "fir_image", "short.fir", Bytes(knownFir.begin(), knownFir.begin() + 100));

  // Received frames: an identification reply, a damaged trailer, a wrong
  // check byte, a length of 0, a header alone.
  const Bytes ident = linktest::reply(0x13, Bytes{'K', 'T', '-', '4', '1', 'R', ' ', 'V', '0', '1', '2'});
  writeSeed(root, "lcmd_frame", "identify", ident);
  Bytes damaged = ident;
  // The byte two from the end is the 03 of the 10 03 trailer, so the trailer becomes 10 04.
  damaged[damaged.size() - 2] = 0x04;
  writeSeed(root, "lcmd_frame", "damaged_trailer", damaged);
  Bytes badCheck = ident;
  // Flips bits of the last byte, the check byte, and leaves the trailer intact.
  badCheck.back() ^= 0x5A;
  writeSeed(root, "lcmd_frame", "bad_check", badCheck);
  // A length byte of 0 leaves no room for a code, so the frame is invalid.
  writeSeed(root, "lcmd_frame", "length_zero", Bytes{0x10, 0x02, 0x01, 0x00, 0x00, 0x13, 0x10, 0x03, 0x00});
  writeSeed(root, "lcmd_frame", "header_only", Bytes{0x10, 0x02, 0x01, 0x00});

  // Replies for the model: the preset table, the unit data, the known
  // block's 17 parameter chunks, the same as preset 3's chunks, FIR words.
  const auto record = [](Bytes& out, std::uint8_t sel, const Bytes& payload) {
    // Each record is a selector byte, then a one-byte payload length, then the payload; every
    // payload here stays under 256 bytes, so the length cast keeps its value.
    out.push_back(sel);
    out.push_back(static_cast<std::uint8_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
  };
  Bytes replies;
  Bytes table(20, 0);
  // Only entries 2 and 9 of the 20-byte table are 0xFF, matching the two stored slots of the unit
  // seed.
  table[2] = table[9] = 0xFF;
  record(replies, 0, table);
  record(replies, 1, Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
  // Both selectors replay the same 17 chunks that were built for the unit seed; the second
  // selector evaluates to 27.
  for (std::uint8_t sel : {std::uint8_t{2}, std::uint8_t{3 | (3 << 3)}})
    for (std::size_t k = 0; k <= 16; ++k) {
      Bytes payload{static_cast<std::uint8_t>(k)};
      for (std::size_t i = 50 * k; i < std::min<std::size_t>(50 * k + 50, stream.size()); ++i)
        payload.push_back(stream[i]);
      record(replies, sel, payload);
    }
  // Two leading bytes followed by four floats, each written little-endian, make an 18-byte
  // payload.
  Bytes firWords{2, 0};
  for (float f : {0.5f, -0.25f, 0.125f, 1.0f}) {
    const auto w = std::bit_cast<std::uint32_t>(f);
    for (int i = 0; i < 4; ++i) firWords.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
  }
  record(replies, 4, firWords);
  writeSeed(root, "reply_parsers", "upload", replies);

  // Input reports: valid replies with filler after them (mode 0), and raw
  // reports (mode 1): a frame split over two reports, a report shorter than
  // its frame's header.
  Bytes validReports{0};
  // Follows mode byte 0: each of the three codes gets a three-byte reply starting with that code
  // and 10 02, then six filler bytes shaped like the start of a frame.
  for (std::uint8_t code : {std::uint8_t{0x01}, std::uint8_t{0x13}, std::uint8_t{0x40}}) {
    validReports.push_back(code);
    validReports.push_back(3);
    validReports.insert(validReports.end(), {code, 0x10, 0x02});
    validReports.insert(validReports.end(), {6, 0x10, 0x02, 0x01, 0x00, 0x05, 0x13});  // filler like a frame's start
  }
  writeSeed(root, "hid_reports", "valid_with_filler", validReports);
  // Mode 1 input is a series of length-prefixed reports: the identify frame split after its fifth
  // byte, a three-byte report, then a whole acknowledgement.
  Bytes rawReports{1};
  const Bytes ack = linktest::reply(0x01);
  rawReports.push_back(5);
  rawReports.insert(rawReports.end(), ident.begin(), ident.begin() + 5);
  rawReports.push_back(static_cast<std::uint8_t>(ident.size() - 5));
  rawReports.insert(rawReports.end(), ident.begin() + 5, ident.end());
  rawReports.push_back(3);
  rawReports.insert(rawReports.end(), {0x10, 0x02, 0x01});
  rawReports.push_back(static_cast<std::uint8_t>(ack.size()));
  rawReports.insert(rawReports.end(), ack.begin(), ack.end());
  writeSeed(root, "hid_reports", "split_and_short", rawReports);

  // Typed entries (after the gain limit byte).
  const auto text = [](const char* t) {
    // The first byte, 12, is the gain limit byte; the text's own bytes follow without a
    // terminator.
    Bytes b{12};
    for (const char* p = t; *p; ++p) b.push_back(static_cast<std::uint8_t>(*p));
    return b;
  };
  writeSeed(root, "typed_values", "khz", text("1.5k"));
  writeSeed(root, "typed_values", "hz_suffix", text("20Hz"));
  writeSeed(root, "typed_values", "q", text("0.707"));
  writeSeed(root, "typed_values", "gain_db", text("-3.55dB"));
  writeSeed(root, "typed_values", "comma", text("12,5"));
  writeSeed(root, "typed_values", "leading_dot", text(".5"));
  // Hundreds of digits with a fraction, far above the range of float.
  writeSeed(root, "typed_values", "huge", text("99999999999999999999999999999999999999999999999999999999999999999999999"
                                               "99999999999999999999999999999999999999999999999999999999999999999999999"
                                               "99999999999999999999999999999999999999999999999999999999999999999999999"
                                               "99999999999999999999999999999999999999999999999999999999999999999999999"
                                               "999999999999999999999999999.5"));
  // A single 1 after hundreds of zeros, below float's smallest positive value.
  writeSeed(root, "typed_values", "tiny", text("0.0000000000000000000000000000000000000000000000000000000000000000000"
                                               "00000000000000000000000000000000000000000000000000000000000000000000"
                                               "00000000000000000000000000000000000000000000000000000000000000000000"
                                               "00000000000000000000000000000000000000000000000000000000000000000000"
                                               "000000000000000000000000000000000000000000000000000000000000001"));

  // Endpoint texts.
  const auto plain = [](const char* t) { return Bytes(t, t + std::char_traits<char>::length(t)); };
  // Plain text bytes with no terminator and no leading control byte.
  writeSeed(root, "endpoint_text", "loopback", plain("127.0.0.1"));
  writeSeed(root, "endpoint_text", "octet_too_big", plain("256.1.1.1"));
  writeSeed(root, "endpoint_text", "three_octets", plain("1.2.3"));
  writeSeed(root, "endpoint_text", "leading_zeros", plain("01.02.003.4"));
  writeSeed(root, "endpoint_text", "port", plain("9761"));
  writeSeed(root, "endpoint_text", "port_too_big", plain("65536"));

  // The code page: every byte value, and names cut to 14 and 8 bytes.
  Bytes every{255};
  // The leading byte is 255, followed by each byte value from 0 to 255 once.
  for (int b = 0; b < 256; ++b) every.push_back(static_cast<std::uint8_t>(b));
  writeSeed(root, "ansi_codec", "every_byte", every);
  Bytes name{14};
  // Bytes 0x80, 0x81 and 0x9F follow the plain text, so bytes above 0x7F reach the code page.
  for (char c : std::string("Concert Hall \x80\x81\x9f")) name.push_back(static_cast<std::uint8_t>(c));
  writeSeed(root, "ansi_codec", "preset_name", name);
  Bytes utf16{8};
  // Each UTF-16 unit is stored low byte first, and the last two units form a surrogate pair.
  for (char16_t u : std::u16string(u"Out\u20ac\u4e2d\xe9") + char16_t(0xD83D) + char16_t(0xDE00))
    utf16.insert(utf16.end(), {static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8)});
  writeSeed(root, "ansi_codec", "utf16_name", utf16);
}

}  // namespace
