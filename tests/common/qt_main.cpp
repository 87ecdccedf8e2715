// gtest entry point for tests that need a QApplication. Runs headless unless
// the caller chose a platform. --dsp_source=<files> runs only the tests of
// those sources (source_select.h). Every test fails when one of its control
// lookups by name missed, unless it declared that miss (lookup_misses.h).
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/Fonts.h"
#include "tests/common/lookup_misses.h"
#include "tests/common/source_select.h"

int main(int argc, char** argv) {
  const std::set<std::string> sources = dsptest::takeSources(argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // The programs' fonts, also for the tests of a control alone.
  platform::UseProjectFonts();
  ::testing::InitGoogleTest(&argc, argv);
  if (!sources.empty() && !dsptest::selectSources(sources)) return 1;
  // Appended after the default printer, whose end of a test comes after this
  // one's: a miss is printed as a failure of the test.
  ::testing::UnitTest::GetInstance()->listeners().Append(new dsptest::LookupMissCheck);
  return RUN_ALL_TESTS();
}
