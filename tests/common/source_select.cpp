/*
 * Strips --dsp_source arguments off the command line before Qt and gtest parse it. After gtest has
 * registered its tests, every test not defined in a named file is turned into a negative filter
 * pattern. Files match by file name alone, so a name shared by two folders selects the tests of
 * both.
 */
#include "tests/common/source_select.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string_view>

namespace dsptest {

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
      // The remaining arguments are compacted in place, so argc shrinks and the later parsers
      // never see the flag.
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  // argv is terminated with a null again, as a fresh argument vector is.
  argv[argc] = nullptr;
  return files;
}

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
    // Example: the filter Foo.* becomes Foo.*-A.x:B.y. A filter that already holds a minus gets
    // the others appended after a colon, which extends its negative part.
    filter += (filter.find('-') == std::string::npos ? "-" : ":") + others;
    GTEST_FLAG_SET(filter, filter);
  }
  return true;
}

}  // namespace dsptest
