// The image embedding tool: what it refuses (with the file, the line and the
// reason) and, through the source it wrote at build time from synthetic
// images, what the program then carries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/updater/embed_images.h"
#include "updater/HexReader.h"
#include "updater/Images.h"

namespace {

namespace fs = std::filesystem;
using namespace updtest;

struct ToolRun {
  int status = -1;
  std::string err;
};

class EmbedTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes that run at the same time from
    // sharing files.
    dir_ = fs::temp_directory_path() / ("dsp-update-embed-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::string& text) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the tool runs.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  ToolRun run(const std::string& args) {
    const fs::path err = dir_ / "stderr.txt";
    // Standard error goes to a file in the test folder so that its first line can be checked.
    const std::string cmd = std::string(DSP_UPDATE_EMBED) + " " + args + " 2> " + err.string();
    const int rc = std::system(cmd.c_str());
    ToolRun r;
    // std::system returns a wait status; a child that ends by a signal gives -1, which no expected
    // status matches.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(err);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
  }
  fs::path dir_;
};

std::string join(const std::vector<std::string>& lines) {
  std::string s;
  // Every line ends with a bare LF, the last one included, unlike the CR LF lines of the
  // build-time file.
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TEST_F(EmbedTool, RefusesABadImageNamingTheLineAndTheReason) {
  const std::string goodHex = join(embedHexLines());
  const std::string goodDsp = embedDspText();
  std::vector<std::string> badSum = embedHexLines();
  badSum[3].back() = badSum[3].back() == '0' ? '1' : '0';
  std::vector<std::string> noEnd = embedHexLines();
  noEnd.pop_back();
  std::vector<std::string> pastLimit = embedHexLines();
  // The record goes in just before the end record, so its 1-based line is pastLimit.size() - 1.
  pastLimit.insert(pastLimit.end() - 1, hexRecord(0, 0x1000, {1}));  // after upper 1: 0x11000
  std::string dspShort = goodDsp.substr(0, goodDsp.rfind(','));
  dspShort = dspShort.substr(0, dspShort.rfind(','));  // one number fewer
  struct Case {
    const char* name;
    std::string hex, dsp;
    std::string error;  // the expected end of stderr's first line
  };
  const std::vector<Case> cases = {
      {"checksum", join(badSum), goodDsp, "firmware.hex:4: error: checksum error"},
      {"no end record", join(noEnd), goodDsp,
       "firmware.hex:" + std::to_string(noEnd.size()) + ": error: no end-of-file record"},
      {"past the limit", join(pastLimit), goodDsp,
       "firmware.hex:" + std::to_string(pastLimit.size() - 1) + ": error: data past the image limit"},
      {"not hex", ":0400000001020Z04F2\n:00000001FF\n", goodDsp,
       "firmware.hex:1: error: character that is not a hexadecimal digit"},
      {"too few numbers", goodHex, dspShort, "dsp.txt:815: error: 6499 numbers, 6500 expected"},
      {"too many numbers", goodHex, goodDsp + "7\n", "dsp.txt:815: error: 6501 numbers, 6500 expected"},
      {"not a number", goodHex, "1, 2,\n3, x4\n", "dsp.txt:2: error: unexpected character 'x'"},
      {"too large", goodHex, "0x100000000", "dsp.txt:1: error: number larger than 32 bits"},
  };
  // The same file names are rewritten for each case. A refusal must exit with 1, end the first
  // error line with the expected text, and leave no output file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path hex = write("firmware.hex", c.hex);
    const fs::path dsp = write("dsp.txt", c.dsp);
    const fs::path out = dir_ / "Images.cpp";
    const ToolRun r = run("--mcu-hex " + hex.string() + " --dsp-table " + dsp.string() + " --out " + out.string());
    EXPECT_EQ(r.status, 1);
    const std::string first = r.err.substr(0, r.err.find('\n'));
    // The comparison is on the end of the line because the message starts with the file's full
    // path.
    EXPECT_TRUE(first.size() >= c.error.size() && first.compare(first.size() - c.error.size(), c.error.size(), c.error) == 0)
        << first;
    EXPECT_FALSE(fs::exists(out));
  }

  // A missing input file exits with 1, the same as a bad image. A missing --dsp-table gives 2.
  EXPECT_EQ(run("--mcu-hex " + (dir_ / "missing.hex").string() + " --dsp-table x").status, 1);
  EXPECT_EQ(run("--mcu-hex only").status, 2);
  // Checking alone writes nothing.
  const ToolRun ok = run("--mcu-hex " + write("firmware.hex", goodHex).string() + " --dsp-table " +
                     write("dsp.txt", goodDsp).string());
  EXPECT_EQ(ok.status, 0) << ok.err;
}

// The source written at build time from the same synthetic images.
TEST(EmbeddedImages, CarryTheImagesAsGiven) {
  const auto images = upd::CompiledImages();
  ASSERT_NE(images, nullptr);
  const std::vector<std::string> lines = embedHexLines();
  ASSERT_EQ(images->mcuHex.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(images->mcuHex[i], lines[i]) << i;
  EXPECT_EQ(images->dspTable, dspWords());

  std::vector<std::uint8_t> image(upd::kImageBufferBytes);
  // The length is the sum of the data record counts, 300 + 3 = 303. The buffer is indexed by full
  // address, so the record after upper address 1 lands at 0x10000.
  const upd::HexLoad r = upd::LoadMcuHex(images->mcuHex, upd::kMcuImageLimit, image);
  ASSERT_TRUE(r.ok()) << r.reason;
  EXPECT_EQ(r.imageLength, 303);
  EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 300), smallImage(300).bytes);
  EXPECT_EQ(image[0x10000], 0xC0);
}

}  // namespace
