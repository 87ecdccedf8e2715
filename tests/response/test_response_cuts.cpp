#include <gtest/gtest.h>
TEST(ResponseCutsPlaceholder, Builds) {}
