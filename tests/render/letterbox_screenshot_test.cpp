// Headless screenshots of the game in windows of other shapes than the
// phone's: the play area keeps its 1:2 portrait shape in the middle, the
// bands around it are the calm background and nothing of the game is drawn
// on them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "binary_runner.h"
#include "engine/play_area.h"
#include "engine/render/letterbox.h"
#include "engine/texture.h"

namespace fs = std::filesystem;
using testsupport::Quote;

namespace {

// A pixel counts as band when red, green and blue lie within one step of the letterbox colour.
// Adding 0.5 before the cast rounds the float channel to the nearest byte, and the extra step
// absorbs a driver that rounds the other way. Alpha is not compared.
bool IsBand(engine::Color32 p) {
  auto near = [](uint8_t v, float f) { return std::abs(int(v) - int(f * 255.0f + 0.5f)) <= 1; };
  const engine::Color c = engine::render::kLetterboxColor;
  return near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b);
}

struct Region {
  int bandPixels = 0, pixels = 0;
  // Packed as 0xRRGGBB, so pixels that differ only in alpha count as one colour.
  std::set<uint32_t> colours;
};

// Counts over the pixels of `t` inside (or, with `outside`, outside) `area`.
Region Survey(const engine::Texture2D& t, const engine::PlayArea& area, bool outside) {
  Region r;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      // Half-open on both axes: the column at area.x + area.width already belongs to the band, so
      // a survey of the inside and one of the outside share no pixel.
      const bool in = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
      if (in == outside) continue;
      const engine::Color32 p = t.GetPixel32(x, y);
      ++r.pixels;
      if (IsBand(p)) ++r.bandPixels;
      r.colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
    }
  return r;
}

// The parameter is a "WIDTHxHEIGHT" string, passed to the game as it stands and parsed again for
// the expected numbers.
class Letterboxed : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "tn-letterbox-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable buffer, not a literal.
    root = mkdtemp(tmpl.data());
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    fs::remove_all(root, ec);
  }
  fs::path root;
};

TEST_P(Letterboxed, TheGameScenesStartScreenFillsThePlayAreaAndOnlyTheBandsAreBackground) {
  const std::string size = GetParam();
  // For "1920x1080" the 'x' is at index 4: the first four characters give the width, those from
  // index 5 on the height.
  const int width = std::stoi(size.substr(0, size.find('x')));
  const int height = std::stoi(size.substr(size.find('x') + 1));
  const fs::path png = root / "shot.png";
  const testsupport::Outcome r =
      testsupport::RunCommand(Quote((fs::path(TN_BINARY_DIR) / "tidynest").string()) +
                              " --headless --data-dir " + Quote((root / "data").string()) + " --size " +
                              size + " --max-seconds 1 --screenshot " + Quote(png.string()));
  ASSERT_EQ(r.exitCode, 3) << r.output;
  std::shared_ptr<engine::Texture2D> shot = engine::Texture2D::FromFile(png.string());
  ASSERT_TRUE(shot) << r.output;
  ASSERT_EQ(shot->width(), width);
  ASSERT_EQ(shot->height(), height);

  const engine::PlayArea area = engine::FitPlayArea(width, height);
  // A window filled by its play area has no bands, and the checks below would then prove nothing.
  ASSERT_FALSE(area.Fills(width, height));
  const Region bands = Survey(*shot, area, true);
  EXPECT_GT(bands.pixels, 0);
  EXPECT_EQ(bands.bandPixels, bands.pixels) << "something of the game is drawn beside the play area";
  const Region game = Survey(*shot, area, false);
  // Equality also shows that the area lies wholly inside the window.
  EXPECT_EQ(game.pixels, area.width * area.height);
  EXPECT_GT(game.colours.size(), 20u) << "the play area shows no scene";
  EXPECT_LT(game.bandPixels, game.pixels / 20) << "the play area is mostly background";
  // The area's edge columns (or rows) belong to the game: it is not drawn smaller than its place.
  const bool sideBands = area.x > 0;
  int gameAtEdges = 0, edges = 0;
  // Walks along the bands: down the rows with bands at the sides, across the columns with bands
  // above and below. Two opposite edge pixels are sampled at each step, so a 1080-pixel edge gives
  // 2160 samples, of which more than 1944 must not be band colour.
  for (int i = 0; i < (sideBands ? area.height : area.width); ++i)
    for (int edge : {0, 1}) {
      const int x = sideBands ? area.x + (edge ? area.width - 1 : 0) : area.x + i;
      const int y = sideBands ? area.y + i : area.y + (edge ? area.height - 1 : 0);
      ++edges;
      if (!IsBand(shot->GetPixel32(x, y))) ++gameAtEdges;
    }
  EXPECT_GT(gameAtEdges, edges * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Letterboxed, ::testing::Values("1920x1080", "800x800", "540x1200"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Gives names such as Size800x800 in place of a bare index.
                           return "Size" + std::string(info.param);
                         });

}  // namespace
