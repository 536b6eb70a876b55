// The loading screen as the game binary draws it headless: the background,
// the title and the bar, filled to 70 % a little after 1 s.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/texture.h"

namespace {

using engine::Color32;
using engine::Texture2D;

bool Near(Color32 a, Color32 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

TEST(RenderBootBinary, TheLoadingScreenShowsItsTitleAndTheBarFilledToSeventyPercent) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tn-boot-shot-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path png = dir / "loading.png";
  const std::string cmd =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" TN_BINARY_DIR "/tidynest' --data-dir '" +
      (dir / "data").string() + "' --headless --size 270x540 --max-seconds 1.3 --screenshot '" +
      png.string() + "' >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "status " << status;
  const std::shared_ptr<Texture2D> shot = Texture2D::FromFile(png.string());
  ASSERT_TRUE(shot) << "no PNG written";
  ASSERT_EQ(shot->width(), 270);
  ASSERT_EQ(shot->height(), 540);

  const Color32 background{247, 237, 224, 255};
  EXPECT_TRUE(Near(shot->GetPixel32(4, 4), background, 6));
  EXPECT_TRUE(Near(shot->GetPixel32(265, 535), background, 6));

  // The title: dark letters around 62 % of the height (rows count from the bottom).
  int letters = 0;
  for (int y = 320; y < 355; ++y)
    for (int x = 40; x < 230; ++x) letters += shot->GetPixel32(x, y).r < 160;
  EXPECT_GT(letters, 200) << "no title";

  // The bar: 190 px wide around the middle, a third of the way up; its fill
  // reaches 70 % of the way from the left.
  const int barY = 180;
  const Color32 fill{240, 112, 143, 255};
  const Color32 track{219, 204, 189, 255};
  EXPECT_TRUE(Near(shot->GetPixel32(60, barY), fill, 12)) << "the left of the bar is not filled";
  EXPECT_TRUE(Near(shot->GetPixel32(150, barY), fill, 12)) << "the middle of the bar is not filled";
  EXPECT_TRUE(Near(shot->GetPixel32(215, barY), track, 12)) << "the right of the bar is filled";
  EXPECT_TRUE(Near(shot->GetPixel32(135, barY + 20), background, 6))
      << "the bar is thicker than it should be";

  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
