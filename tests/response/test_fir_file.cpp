/*
 * Checks the FIR coefficient reader against a table of raw byte strings. Each row goes through
 * ReadBytes, and the test compares the returned status and float values; any status other than Ok
 * must come with no values. Further tests cover the 2048-value count limit and OverLimit's test
 * for values above 50. A last test runs ReadFile on a temporary folder to check its open and read
 * failures.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "response/FirFile.h"

namespace {

using firfile::Status;

// Passes the string's bytes as an unsigned pointer and a length, so embedded zero bytes and bytes
// above 0x7F reach the reader unchanged.
firfile::Result read(const std::string& s) {
  return firfile::ReadBytes({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
}

// Widens ASCII text to UTF-16LE by putting a zero byte after each character, so "1\n" becomes 31
// 00 0A 00.
std::string utf16(const std::string& s) {
  std::string out;
  for (char c : s) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST(FirFile, ReadingRules) {
  // "0." plus 49 digits is 51 characters, and the comma makes 52, which is accepted; long53 has
  // one more digit and must give TokenTooLong.
  const std::string long52 = "0." + std::string(49, '1') + ",";  // 52 with its comma
  const std::string long53 = "0." + std::string(50, '1') + ",";
  struct Row {
    const char* what;
    std::string bytes;
    Status status;
    std::vector<float> values;
  } rows[] = {
      {"comma, line feed", "0.5,0.25\n", Status::Ok, {0.5f, 0.25f}},
      {"empty field", "0.5,,0.25\n", Status::Ok, {0.5f, 0.25f}},
      {"blank field", "0.5, ,0.25\n", Status::Ok, {0.5f, 0.0f, 0.25f}},
      {"CR LF lines and tabs", "1\r\n-2.5e-1\t3E2\r\n", Status::Ok, {1.0f, -0.25f, 300.0f}},
      {"lone CR line", "1\r\n\r\n2\n", Status::Ok, {1.0f, 0.0f, 2.0f}},
      {"UTF-16LE without signature", utf16("1.0\n0.0\n"), Status::Ok, {1.0f, 0.0f}},
      {"UTF-16LE with signature", "\xFF\xFE" + utf16("0.75\n-1\n"), Status::Ok, {0.75f, -1.0f}},
      {"last value without separator", "0.5\n0.25", Status::Ok, {0.5f, 0.25f}},
      {"last value and a CR", "0.5\n0.25\r", Status::Ok, {0.5f, 0.25f}},
      {"zero bytes after the last separator", std::string("1\n\0\0", 4), Status::Ok, {1.0f}},
      {"a token beginning with DEL", "1\n\x7F" "5\n2\n", Status::Ok, {1.0f, 2.0f}},
      {"letters A..E end the number", "1.5A\n", Status::Ok, {1.5f}},
      {"50.0 and -1000 pass the reader", "50\n-1000\n50.001\n", Status::Ok, {50.0f, -1000.0f, 50.001f}},
      {"tiny values", "1e-400\n1e-40\n", Status::Ok, {0.0f, 1e-40f}},
      {"52 characters", long52 + "1\n", Status::Ok, {std::stof(long52), 1.0f}},
      {"53 characters", long53 + "1\n", Status::TokenTooLong, {}},
      {"the letter x", "0.5\nx\n", Status::BadByte, {}},
      {"UTF-8 signature", "\xEF\xBB\xBF" "1\n", Status::BadByte, {}},
      {"f of inf", "inf\n", Status::BadByte, {}},
      {"below the double range", "-1e999\n", Status::NotFinite, {}},
      {"beyond the float range", "0.5\n1e39\n", Status::NotFinite, {}},
      // The float's extremes as printf writes them round to the float's
      // largest value; only what rounds beyond it overflows.
      {"the float's lowest value printed", "-3.40282347e+38\n3.40282347e+38\n", Status::Ok,
       {-FLT_MAX, FLT_MAX}},
      {"just below the float's rounding edge", "3.4028235677e38\n", Status::Ok, {FLT_MAX}},
      {"the float's rounding edge", "-3.40282356779733661637539395458142568448e38\n", Status::NotFinite, {}},
      {"empty file", "", Status::NoValues, {}},
      {"separators only", ",,\n\n", Status::NoValues, {}},
  };
  // SCOPED_TRACE tags a failure with the row's description, and failing rows must leave the value
  // list empty.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const firfile::Result got = read(r.bytes);
    EXPECT_EQ(got.status, r.status);
    if (r.status == Status::Ok) EXPECT_EQ(got.values, r.values);
    else EXPECT_TRUE(got.values.empty());
  }
}

// i % 7 fills 2048 lines with the values 0 to 6, so the last kept value is 2047 % 7 = 3.
TEST(FirFile, CountLimit) {
  std::string file;
  for (int i = 0; i < 2048; ++i) file += std::to_string(i % 7) + "\n";
  firfile::Result r = read(file);
  EXPECT_EQ(r.status, Status::Ok);
  EXPECT_EQ(r.values.size(), 2048u);
  // A 2049th value ends the reading; what follows is not read.
  r = read(file + "1\nxyz\n");
  EXPECT_EQ(r.status, Status::TooMany);
  ASSERT_EQ(r.values.size(), 2048u);
  EXPECT_EQ(r.values[2047], 2047 % 7);
  // A 2049th without a separator counts as well.
  EXPECT_EQ(read(file + "1").status, Status::TooMany);
  // A trailing CR adds no value, so the count stays at 2048 and the status stays Ok.
  EXPECT_EQ(read(file + "\r").status, Status::Ok);
}

// Exactly 50.0 and a large negative value pass, while 50.001 is flagged.
TEST(FirFile, LimitIsAboveFifty) {
  EXPECT_FALSE(firfile::OverLimit(std::vector<float>{50.0f, -1e30f, 0.0f}));
  EXPECT_TRUE(firfile::OverLimit(std::vector<float>{0.0f, 50.001f}));
}

TEST(FirFile, FromDisk) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps concurrent runs from sharing the same files.
  const fs::path dir = fs::temp_directory_path() / ("fir_file_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path ok = dir / "coeffs.csv";
  {
    // The temporary stream is destroyed at the end of the statement, which flushes the file before
    // ReadFile opens it; the last value has no separator.
    std::ofstream(ok, std::ios::binary) << "0.5,0.25\n-1";
  }
  firfile::Result r = firfile::ReadFile(ok.string());
  EXPECT_EQ(r.status, Status::Ok);
  EXPECT_EQ(r.values, (std::vector<float>{0.5f, 0.25f, -1.0f}));
  EXPECT_EQ(firfile::ReadFile((dir / "missing.csv").string()).status, Status::OpenFailed);
  // A folder opens but cannot be read.
  EXPECT_EQ(firfile::ReadFile(dir.string()).status, Status::ReadFailed);
  fs::remove_all(dir);
}

}  // namespace
