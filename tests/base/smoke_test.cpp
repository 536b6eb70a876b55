/*
 * Passes whenever the test program compiles, links against GoogleTest and runs.
 */
#include <gtest/gtest.h>
TEST(BaseSmoke, Builds) { SUCCEED(); }
