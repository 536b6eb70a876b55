// The game binary's front end: the no-display exit, the headless screenshot
// at --size, the window loop (on SDL's offscreen video driver) and the
// command-line checks of the new options.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "binary_runner.h"
#include "engine/texture.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Outcome;
using testsupport::Quote;

class PlatformBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Binary())) << Binary() << " is not built";
    std::string tmpl = (fs::temp_directory_path() / "tn-platform-XXXXXX").string();
    root = mkdtemp(tmpl.data());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  static fs::path Binary() { return fs::path(TN_BINARY_DIR) / "tidynest"; }

  // Runs the game with `env` settings before it (e.g. "-u DISPLAY").
  Outcome Start(const std::string& env, const std::string& args) {
    return testsupport::RunCommand("env " + env + " " + Quote(Binary().string()) + " --data-dir " +
                                   Quote((root / "data").string()) + " " + args);
  }

  fs::path root;
};

constexpr const char* kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

TEST_F(PlatformBinary, WithoutADisplayItSaysSoNamesHeadlessAndItsOptionsAndExits2) {
  const Outcome r = Start(kNoDisplay, "--scene Fixture1 --max-seconds 1");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("needs a display"), std::string::npos) << r.output;
  for (const char* option : {"--headless", "--screenshot", "--screenshot-at", "--max-seconds"})
    EXPECT_NE(r.output.find(option), std::string::npos) << option << " is not named:\n" << r.output;
}

TEST_F(PlatformBinary, AHeadlessScreenshotOfAFixtureSceneHasTheRequestedSizeAndShowsSomething) {
  struct Case {
    const char* args;
    int exitCode;
    const char* logged;  // how the run reports the screenshot's moment
    int width, height;
  };
  const Case cases[] = {
      {"--size 270x540 --max-seconds 1", 3, "at 1.0", 270, 540},
      {"--size 270x540 --max-seconds 1 --screenshot-at 0.5", 3, "at 0.5", 270, 540},
      {"--size 200x300", 0, "Screenshot", 200, 300},  // the short run without a time limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const fs::path png = root / "out.png";
    fs::remove(png);
    const Outcome r = Start(kNoDisplay, "--headless --verbose --scene Fixture1 --screenshot " +
                                            Quote(png.string()) + " " + c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    EXPECT_NE(r.output.find(c.logged), std::string::npos) << r.output;
    std::shared_ptr<engine::Texture2D> shot = engine::Texture2D::FromFile(png.string());
    ASSERT_TRUE(shot) << "no PNG written:\n" << r.output;
    EXPECT_EQ(shot->width(), c.width);
    EXPECT_EQ(shot->height(), c.height);
    std::set<uint32_t> colours;
    for (const engine::Color32& p : shot->GetPixels32())
      colours.insert(uint32_t(p.r) << 24 | uint32_t(p.g) << 16 | uint32_t(p.b) << 8 | p.a);
    EXPECT_GT(colours.size(), 1u) << "a single colour";
  }
}

TEST_F(PlatformBinary, TheWindowLoopRunsTheFixtureSceneOnTheWallClockUntilTheTimeLimit) {
  // SDL's offscreen driver stands in for a display: a real GLES context, no
  // screen. Mesa's EGL, as SDL loads and unloads it, keeps a few allocations
  // past exit even in a bare SDL program, so leak checks are off for this run.
  const Outcome r = Start("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0",
                          "--verbose --scene Fixture1 --size 270x540 --max-seconds 0.2");
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_NE(r.output.find("window"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(PlatformBinary, ALandscapeWindowKeepsThePortraitPlayAreaInItsMiddle) {
  const Outcome r = Start("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0",
                          "--verbose --scene Fixture1 --size 1280x720 --max-seconds 0.2");
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_NE(r.output.find("Window 1280x720 pixels: play area 360x720 at (460, 0)"), std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
}

TEST_F(PlatformBinary, BadFrontEndOptionsAreUsageErrors) {
  for (std::string args : {"--headless --size 0x100", "--headless --size 540", "--headless --size 540x1080x3",
                           "--headless --size wide", "--screenshot a.png", "--headless --screenshot-at 1",
                           "--headless --screenshot a.png --screenshot-at -1"}) {
    SCOPED_TRACE(args);
    const Outcome r = Start(kNoDisplay, args);
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.exitCode, 3) << r.output;
    EXPECT_FALSE(r.output.empty());
  }
  EXPECT_FALSE(fs::exists(fs::current_path() / "a.png"));
}

}  // namespace
