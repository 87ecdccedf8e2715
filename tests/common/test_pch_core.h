// The headers of the tests without a QApplication, precompiled once
// (tests/CMakeLists.txt). Only system headers: a change of the project's own
// never rebuilds it.
#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
