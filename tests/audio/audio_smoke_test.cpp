/*
 * Passes as soon as the audio tests build, link and start.
 */
#include <gtest/gtest.h>
TEST(AudioSmoke, Builds) { SUCCEED(); }
