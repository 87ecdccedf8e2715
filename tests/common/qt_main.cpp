// gtest entry point for tests that need a QApplication. Runs headless unless
// the caller chose a platform.
//
// --dsp_source=<file>[,<file>...] runs only the tests defined in those source
// files (names without folder), within whatever --gtest_filter selects: the
// window tests of a folder share one program (tests/CMakeLists.txt) and each
// CTest entry runs the tests of its own sources. Naming a file that defines no
// test is a failure, so that an entry never passes by running nothing.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Removes --dsp_source=... from the arguments; returns the files it names.
std::set<std::string> takeSources(int& argc, char** argv) {
  constexpr std::string_view flag = "--dsp_source=";
  std::set<std::string> files;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.substr(0, flag.size()) == flag) {
      std::stringstream list{std::string(arg.substr(flag.size()))};
      for (std::string f; std::getline(list, f, ',');)
        if (!f.empty()) files.insert(f);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return files;
}

// Narrows the gtest filter to the tests defined in `files`; false when one of
// the files defines no test.
bool selectSources(const std::set<std::string>& files) {
  std::set<std::string> seen;
  std::string others;
  const auto& unit = *::testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const auto& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const auto& test = *suite.GetTestInfo(t);
      const std::string file = std::filesystem::path(test.file()).filename().string();
      if (files.count(file)) {
        seen.insert(file);
      } else {
        others += (others.empty() ? "" : ":") + std::string(test.test_suite_name()) + "." + test.name();
      }
    }
  }
  for (const auto& f : files) {
    if (!seen.count(f)) {
      std::fprintf(stderr, "--dsp_source: no test is defined in %s\n", f.c_str());
      return false;
    }
  }
  if (!others.empty()) {
    std::string filter = GTEST_FLAG_GET(filter);
    filter += (filter.find('-') == std::string::npos ? "-" : ":") + others;
    GTEST_FLAG_SET(filter, filter);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::set<std::string> sources = takeSources(argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (!sources.empty() && !selectSources(sources)) return 1;
  return RUN_ALL_TESTS();
}
