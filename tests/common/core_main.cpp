// gtest entry point for tests without a QApplication. --dsp_source=<files>
// runs only the tests of those sources (source_select.h).
#include <gtest/gtest.h>

#include "tests/common/source_select.h"

int main(int argc, char** argv) {
  const std::set<std::string> sources = dsptest::takeSources(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (!sources.empty() && !dsptest::selectSources(sources)) return 1;
  return RUN_ALL_TESTS();
}
