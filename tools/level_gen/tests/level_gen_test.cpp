// The level generator: its checks refuse levels that cannot come out even,
// its framing puts boxes where it is asked to, every shipped level shows
// all its wardrobes and fills the screen with an opened one, and what is
// checked in under assets/ is what the generator writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/level_gen/design.h"
#include "tools/level_gen/dressing_builder.h"
#include "tools/level_gen/framing.h"
#include "tools/level_gen/generate.h"
#include "tools/level_gen/level_builder.h"
#include "tools/level_gen/report.h"

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;
using namespace level_gen;

namespace {

const fs::path kAssets = fs::path(TN_SOURCE_DIR) / "assets";

// Sets only what the checks below need; the other fields keep their defaults.
WardrobeDesc Wardrobe(WardrobeKind kind, int l, int w, int h, std::vector<ItemType> accepts) {
  WardrobeDesc d;
  d.kind = kind;
  d.length = l, d.width = w, d.height = h;
  d.accepts = std::move(accepts);
  return d;
}

TEST(LevelGen, CheckRefusesLevelsThatCannotComeOutEven) {
  // Sizes are in cells, in the same order as the arguments of Wardrobe: length, width, height.
  const Footprints footprints = {{ItemType::Dress, {1, 2, 4}},
                                 {ItemType::Towel, {2, 1, 1}},
                                 {ItemType::Roll, {1, 1, 1}},
                                 {ItemType::Jacket, {1, 3, 4}}};
  // The rail has three slots along its length and a dress takes one; the jacket's width of 3
  // exceeds the rail's 2. The shelf has 3 * 1 * 2 = 6 cells, which two towels of two cells and two
  // rolls of one fill exactly.
  const WardrobeDesc rail = Wardrobe(WardrobeKind::Arrayed, 3, 2, 4, {ItemType::Dress, ItemType::Jacket});
  const WardrobeDesc shelf = Wardrobe(WardrobeKind::Stacked, 3, 1, 2, {ItemType::Towel, ItemType::Roll});
  struct Case {
    const char* name;
    std::vector<BasketDesc> baskets;
    const char* problem;  // nullptr: none
  };
  // The last case still adds up to three dresses, so the split into two baskets is what has to be
  // refused, not the total.
  const Case cases[] = {
      {"exact", {{ItemType::Dress, 3}, {ItemType::Towel, 2}, {ItemType::Roll, 2}}, nullptr},
      {"a slot too many",
       {{ItemType::Dress, 2}, {ItemType::Towel, 2}, {ItemType::Roll, 2}},
       "have 3 cells for 2"},
      {"a towel too many (two cells each)",
       {{ItemType::Dress, 3}, {ItemType::Towel, 3}, {ItemType::Roll, 2}},
       "wardrobe 2 have 6 cells for 8"},
      {"an item too deep for the rail",
       {{ItemType::Jacket, 3}, {ItemType::Towel, 2}, {ItemType::Roll, 2}},
       "does not fit"},
      {"a kind nobody takes",
       {{ItemType::Dress, 3}, {ItemType::Towel, 2}, {ItemType::Roll, 2}, {ItemType::Box, 1}},
       "no footprint"},
      {"two baskets of one kind",
       {{ItemType::Dress, 2}, {ItemType::Dress, 1}, {ItemType::Towel, 2}, {ItemType::Roll, 2}},
       "two baskets of kind 0"},
  };
  for (const Case& c : cases) {
    LevelDesc level;
    level.number = 99;
    // The order counts: the expected text "wardrobe 2" means the shelf, numbered from 1.
    level.wardrobes = {rail, shelf};
    level.baskets = c.baskets;
    const std::vector<std::string> problems = CheckLevel(level, footprints);
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    if (!c.problem) {
      EXPECT_TRUE(problems.empty()) << c.name << ": " << all;
    } else {
      // Looks for a part of the joined text, so other problems may be reported beside the expected
      // one.
      EXPECT_NE(all.find(c.problem), std::string::npos) << c.name << ": " << all;
    }
  }
}

TEST(LevelGen, FrameBoxPutsTheBoxWhereItIsAsked) {
  const Box box{{-1.6f, -1.1f, -0.6f}, {1.6f, 1.1f, 0.6f}};
  struct Case {
    Vector3 rot;
    Vector2 screen;
    float fill;
  };
  // Covers a straight view, a slight and a steep tilt, and a target off the middle with a smaller
  // fill.
  const Case cases[] = {
      {{0, 0, 0}, {0, 270}, 0.9f},
      {{12, 0, 0}, {0, 250}, 0.92f},
      {{60, 0, 0}, {0, 270}, 0.94f},
      {{0, 0, 0}, {150, -40}, 0.6f},
  };
  for (const Case& c : cases) {
    Framing f;
    f.rot = c.rot, f.screen = c.screen, f.fill = c.fill;
    const Pose pose = FrameBox(box, f);
    // Projecting the box again checks the pose by its result. The middle compared below is that of
    // the projected rectangle, which under perspective need not be where the box's own centre
    // shows.
    const ScreenRect r = Project(pose, box);
    EXPECT_NEAR((r.x1 - r.x0) / kScreenW, c.fill, 0.01f) << "rot " << c.rot.x;
    EXPECT_NEAR((r.x0 + r.x1) / 2, c.screen.x, 3.0f) << "rot " << c.rot.x;
    EXPECT_NEAR((r.y0 + r.y1) / 2, c.screen.y, 3.0f) << "rot " << c.rot.x;
  }
}

TEST(LevelGen, EveryLevelShowsItsWardrobesAndFillsTheScreenWithAnOpenedOne) {
  const std::vector<LevelDesc> levels = AllLevels();
  // With the dressing level, the thirty levels of the sequence, each once.
  ASSERT_EQ(levels.size(), 29u);
  // The dressing level is not part of AllLevels and is added by hand: 29 + 1 = 30.
  std::vector<int> numbers{DressingLevel().number};
  for (const LevelDesc& level : levels) numbers.push_back(level.number);
  // Once sorted, a missing or doubled number shows as a mismatch: with 7 twice and no 8, index 7
  // holds 7 where 8 is expected. The size check above keeps the indexing in range.
  std::sort(numbers.begin(), numbers.end());
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(numbers[static_cast<size_t>(n - 1)], n);
  for (const LevelDesc& level : levels) {
    const BuiltLevel built = BuildLevel(level, {}, {});
    for (size_t i = 0; i < level.wardrobes.size(); ++i) {
      const std::string what = "level" + std::to_string(level.number) + " wardrobe " + std::to_string(i + 1);
      // Screen points have their origin at the centre, hence half the width to either side; the
      // height is limited to the band between kViewBottom and kViewTop.
      const ScreenRect o = Project(built.overview, built.closedBoxes[i]);
      EXPECT_GE(o.x0, -kScreenW / 2) << what;
      EXPECT_LE(o.x1, kScreenW / 2) << what;
      EXPECT_GE(o.y0, kViewBottom) << what;
      EXPECT_LE(o.y1, kViewTop) << what;
      // Opened (with the wardrobes opened with it), it fills the width, or
      // the height when it is taller than the screen is.
      Box group = built.openBoxes[i];
      // Related wardrobes are numbered from 1, the boxes from 0.
      for (int r : level.wardrobes[i].related) group.Add(built.openBoxes[static_cast<size_t>(r - 1)]);
      const ScreenRect c = Project(built.closeUps[i], group);
      const float width = (c.x1 - c.x0) / kScreenW, height = (c.y1 - c.y0) / (kViewTop - kViewBottom);
      EXPECT_TRUE(width > 0.85f || height > 0.85f) << what << ": " << width << " x " << height;
      // Filling by height must not push the sides off the screen, so the width stays limited in
      // both cases.
      EXPECT_LE(width, 1.0f) << what;
    }
  }
}

TEST(LevelGen, TheDressingLevelShowsEveryFormWhole) {
  const DressingDesc level = DressingLevel();
  EXPECT_GT(level.number, 3);
  const BuiltDressing built = BuildDressing(level, {}, {});
  ASSERT_EQ(built.formBoxes.size(), static_cast<size_t>(level.forms));
  for (size_t i = 0; i < built.formBoxes.size(); ++i) {
    // One view has to hold all forms, unlike the wardrobes with a close-up each.
    const ScreenRect r = Project(built.view, built.formBoxes[i]);
    EXPECT_GE(r.x0, -kScreenW / 2) << "form " << i + 1;
    EXPECT_LE(r.x1, kScreenW / 2) << "form " << i + 1;
    EXPECT_GE(r.y0, kViewBottom) << "form " << i + 1;
    EXPECT_LE(r.y1, kViewTop) << "form " << i + 1;
    // Big enough to aim at: a fifth of the screen's width at least.
    EXPECT_GT((r.x1 - r.x0) / kScreenW, 0.2f) << "form " << i + 1;
  }
  // The forms stand apart: a drag can sweep from one to the next.
  for (size_t i = 1; i < built.formBoxes.size(); ++i)
    EXPECT_LT(built.formBoxes[i - 1].max.x, built.formBoxes[i].min.x);
}

// Read as binary so that line endings count in the comparison. A file that cannot be opened gives
// an empty string, so a missing one shows up as a difference.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LevelGen, CheckedInContentIsWhatTheGeneratorWrites) {
  Files files;
  std::ostringstream err;
  // The result stays in memory and is only compared, as WriteFiles is not called. The basket
  // pictures come from the built content, not from the source tree.
  ASSERT_TRUE(Generate(kAssets, TN_ASSETS_DIR, files, err)) << err.str();
  EXPECT_EQ(err.str(), "");
  int levels = 0;
  for (const auto& [rel, text] : files) {
    // True when the path starts with the prefix, which adds 1.
    levels += rel.rfind("prefabs/level/", 0) == 0;
    // Compared inside EXPECT_TRUE so that a failure prints the path and the command to run, not
    // two whole files.
    EXPECT_TRUE(ReadFile(kAssets / rel) == text)
        << rel << " differs from what level_gen writes: run cmake --build build --target level_gen_content";
  }
  // Guards against a loop that passes because levels were left out of the map.
  EXPECT_EQ(levels, 30);
}

}  // namespace
