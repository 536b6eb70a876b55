/*
 * Passes once the test program builds and runs, needing no graphics context.
 */
#include <gtest/gtest.h>
TEST(RenderSmoke, Builds) { SUCCEED(); }
