#include "utils/ArithmeticComputor.h"
#include <gtest/gtest.h>

TEST(ArithmeticComputor, AddsPlainValues) { EXPECT_DOUBLE_EQ(ArithmeticComputor::add(1.0, 2.0), 3.0); }
