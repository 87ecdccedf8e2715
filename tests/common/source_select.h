// --dsp_source=<file>[,<file>...] runs only the tests defined in those source
// files (names without folder), within whatever --gtest_filter selects: the
// tests of a folder share a few programs (tests/CMakeLists.txt) and each CTest
// entry runs the tests of its own sources. Naming a file that defines no test
// is a failure, so that an entry never passes by running nothing. Qt-free:
// both test entry points (qt_main.cpp, core_main.cpp) use it.
#pragma once
#include <set>
#include <string>

namespace dsptest {

// Removes --dsp_source=... from the arguments; returns the files it names.
std::set<std::string> takeSources(int& argc, char** argv);

// Narrows the gtest filter to the tests defined in `files` (call after
// InitGoogleTest); false, with a message, when one of the files defines no
// test.
bool selectSources(const std::set<std::string>& files);

}  // namespace dsptest
