// The consent pages on the real start-up: the desktop's native bridge says
// there is no consent (--consent=none), the pages open after the loading
// screen, and the auto-player reads through them by pointer input and
// accepts; the next start goes straight into the game. Also what the pages
// look like in a headless screenshot of that start, and the check's answer
// "not initialised".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/game_process.h"
#include "engine/texture.h"
#include "platform/consent/consent_keys.h"

namespace {

using e2e::GameRun;
using e2e::RunGame;
using e2e::StoredInt;
using e2e::TempDir;

std::vector<int> Codes(const std::filesystem::path& dataDir) {
  std::vector<int> out;
  std::ifstream in(dataDir / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
    out.push_back(r.is_object() ? r.value("eventCode", -1) : -1);
  }
  return out;
}

// Where `fragment` first appears in the output, or npos.
size_t At(const GameRun& run, const std::string& fragment) { return run.output.find(fragment); }

TEST(E2EConsent, WithoutConsentThePlayerReadsThePagesAcceptsAndPlaysAndTheNextStartSkipsThem) {
  TempDir data("consent-none");
  const GameRun run = RunGame(data.path(), "--bot --ads=instant --consent=none");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("--------------GDPR检测成功:NO_USER_CONSENT")) << run.output;
  // Pages 1, 2 and 3 in this order, each left by a press, then the game.
  const size_t first = At(run, "Bot: the consent pages show FirstPage");
  const size_t manage = At(run, "Bot: pressed Manage at");
  const size_t second = At(run, "Bot: the consent pages show SecondPage");
  const size_t next = At(run, "Bot: pressed Next at");
  const size_t third = At(run, "Bot: the consent pages show ThirdPage");
  const size_t accept = At(run, "Bot: pressed Accept at");
  const size_t game = At(run, "Loading: opening GameScene");
  ASSERT_NE(game, std::string::npos) << run.output;
  EXPECT_LT(first, manage);
  EXPECT_LT(manage, second);
  EXPECT_LT(second, next);
  EXPECT_LT(next, third);
  EXPECT_LT(third, accept);
  EXPECT_LT(accept, game);
  EXPECT_FALSE(run.Has("FourthPage")) << run.output;
  EXPECT_EQ(StoredInt(data.path(), ConsentKeys::kIsChecked), 1);
  EXPECT_EQ(StoredInt(data.path(), ConsentKeys::kIsEu), 1);
  EXPECT_EQ(StoredInt(data.path(), ConsentKeys::kUserChoose), 1);
  EXPECT_EQ(e2e::StoredProgress(data.path()), 2) << "level 1 played after the pages";
  // Both data uses stayed allowed: the records went out as without the pages.
  const std::vector<int> codes = Codes(data.path());
  ASSERT_GE(codes.size(), 5u);
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 5),
            (std::vector<int>{2000, 2017, 2018, 2008, 2019}));

  const GameRun again = RunGame(data.path(), "--bot --ads=instant --consent=none");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_FALSE(again.Has("Bot: the consent pages show")) << again.output;
  EXPECT_FALSE(again.Has("GDPR检测")) << "the answer stored last time is not asked again";
  EXPECT_EQ(e2e::StoredProgress(data.path()), 3);
}

TEST(E2EConsent, NotInitialisedTwiceOpensTheGameAndTheCheckStaysOpen) {
  TempDir data("consent-uninitialised");
  const GameRun run = RunGame(data.path(), "--bot --ads=instant --consent=uninitialised");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.Has("--------------GDPR检测失败:1")) << run.output;
  EXPECT_TRUE(run.Has("--------------GDPR检测失败:2")) << run.output;
  EXPECT_FALSE(run.Has("--------------GDPR检测失败:3")) << run.output;
  EXPECT_FALSE(run.Has("Bot: the consent pages show")) << run.output;
  EXPECT_EQ(e2e::StoredProgress(data.path()), 2);
  EXPECT_FALSE(StoredInt(data.path(), ConsentKeys::kIsChecked)) << "the next start asks again";
}

// A headless screenshot of the first consent page as the start-up opens it.
class E2EConsentShot : public ::testing::Test {
 protected:
  static constexpr int W = 540, H = 1080;
  static bool Backdrop(engine::Color32 c) {
    return std::abs(c.r - 252) <= 6 && std::abs(c.g - 222) <= 6 && std::abs(c.b - 227) <= 6;
  }
  static bool Card(engine::Color32 c) {
    return std::abs(c.r - 255) <= 6 && std::abs(c.g - 246) <= 6 && std::abs(c.b - 232) <= 6;
  }
  static bool Green(engine::Color32 c) { return c.g > 150 && c.g > c.r + 40 && c.g > c.b + 40; }
  static bool Ink(engine::Color32 c) { return c.r < 150 && c.g < 120 && c.b < 110; }
  // Pixels of `shot` in the rectangle (x, y from the bottom left) that `test` accepts.
  static int Count(const engine::Texture2D& shot, int x0, int y0, int w, int h,
                   bool (*test)(engine::Color32)) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (test(shot.GetPixel32(x, y))) ++n;
    return n;
  }
};

TEST_F(E2EConsentShot, TheFirstPageShowsOverTheConsentScenesBackdrop) {
  TempDir data("consent-shot");
  const std::filesystem::path png = data.path() / "consent.png";
  const GameRun run = RunGame(
      data.path(), "--consent=none --max-seconds 6 --screenshot " + png.string() + " --screenshot-at 5");
  if (run.Has("No offscreen GLES 3 renderer")) GTEST_SKIP() << "EGL surfaceless GLES 3 is unavailable here";
  ASSERT_EQ(run.exitCode, 3) << run.output;
  ASSERT_TRUE(run.Has("---------------:ShowOnAppLaunch")) << run.output;
  const std::shared_ptr<engine::Texture2D> shot = engine::Texture2D::FromFile(png.string());
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), W);
  ASSERT_EQ(shot->height(), H);
  EXPECT_EQ(StoredInt(data.path(), ConsentKeys::kIsEu), 1);
  // The backdrop all round the card: bands along the top and the bottom edge.
  EXPECT_EQ(Count(*shot, 0, H - 60, W, 40, &Backdrop), W * 40);
  EXPECT_EQ(Count(*shot, 0, 20, W, 40, &Backdrop), W * 40);
  // The card in the middle, with page 1's title and body drawn in ink in its upper half.
  EXPECT_EQ(Count(*shot, 100, 420, 340, 120, &Card), 340 * 120) << "the empty band above the buttons";
  EXPECT_GT(Count(*shot, 60, 580, 420, 300, &Ink), 2000);
  // The green accept button below it, and none of its green anywhere else.
  EXPECT_GT(Count(*shot, 90, 300, 360, 60, &Green), 360 * 60 / 2);
  EXPECT_EQ(Count(*shot, 0, 380, W, H - 380, &Green), 0);
  EXPECT_EQ(Count(*shot, 0, 0, W, 280, &Green), 0);
}

}  // namespace
