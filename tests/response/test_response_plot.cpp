#include <gtest/gtest.h>
TEST(ResponsePlotPlaceholder, Builds) {}
