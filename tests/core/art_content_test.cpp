// The drawn content as the build lays it out: every sprite the HUD, the
// success screen, the basket row and the skins store name loads from the
// build's content root, sliced ones with borders that fit, look pairs
// differ, and the particle effects build, end in time and (the coins) fly
// to their force field.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/config_tables.h"
#include "core/item_basket.h"
#include "core/item_type.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/particle_force_field.h"
#include "engine/particle_system.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/texture.h"
#include "engine/transform.h"
#include "tables_fixture.h"

using namespace engine;

namespace {

// Every load in these tests goes through the engine that the base fixture starts. The constructor
// hands that fixture the assets directory under the build tree, so a picture present in the
// sources but not laid out by the build makes a test fail. Load and Make are the two ways in, one
// for sprites and one for live particle objects.
class ArtContent : public TablesEngineTest {
 protected:
  ArtContent() : TablesEngineTest((std::filesystem::path(TN_BINARY_DIR) / "assets").string()) {}

  // Gives back whatever the loader returns, null included, so each caller must check the result
  // before it touches the texture.
  static std::shared_ptr<Sprite> Load(const std::string& path) { return Resources::Load<Sprite>(path); }
  // Instantiates a particle prefab; nullptr (with a failure) when it cannot.
  static GameObject* Make(const std::string& path) {
    // The caller has to clean up the instance: both particle tests destroy it and step the engine
    // before they build the next one.
    auto prefab = Resources::Load<Prefab>(path);
    // EXPECT is used because gtest's ASSERT macros return without a value, which a function that
    // returns a pointer cannot do. The null prefab is handled on the next line instead.
    EXPECT_NE(prefab, nullptr) << path;
    return prefab ? Instantiate(*prefab) : nullptr;
  }
};

TEST_F(ArtContent, EveryNamedSpriteLoadsAndSlicedOnesHaveBordersThatFit) {
  struct Case {
    std::string path;
    // True when the sprite must carry borders for stretching; false demands that all four borders
    // add up to zero.
    bool sliced;
  };
  std::vector<Case> cases = {
      {"UI/bar_xing", false},
      {"UI/bar_xing2", false},
      {"UI/btn_gou", false},
      {"UI/btn_gou_2", false},
      {"UI/Hud/panel", true},
      {"UI/Hud/progress_bg", true},
      {"UI/Hud/progress_fill", true},
      {"UI/Hud/arrow", false},
      {"UI/Hud/cash_bar", true},
      {"UI/Hud/cash_icon", false},
      {"UI/Hud/btn_setting", false},
      {"UI/Hud/btn_noads", false},
      {"UI/Hud/btn_restart", false},
      {"UI/Hud/btn_next", false},
      {"UI/Hud/btn_next_rv", false},
      {"UI/Hud/btn_revert", false},
      {"UI/Hud/btn_complete", false},
      {"UI/Hud/btn_level", false},
      {"UI/Hud/btn_achievement", false},
      {"UI/Hud/tap_hand", false},
      {"UI/Hud/door_l", false},
      {"UI/Hud/door_r", false},
      {"UI/Hud/timer", false},
      {"UI/Hud/video_icon", false},
      {"UI/Hud/white", false},
      {"UI/Success/panel", true},
      {"UI/Success/gauge_bg", true},
      {"UI/Success/wave", true},
      {"UI/Success/star", false},
      {"UI/Success/star_slot", false},
      {"UI/Success/bar", false},
      {"UI/Success/arrow", false},
      {"UI/Success/btn_rv", true},
      {"UI/Success/btn_get", true},
      {"UI/Success/ribbon", false},
      {"UI/icon_tubiao_1", false},
      {"UI/icon_tubiao_2", false},
      {"UI/icon_tubiao_3", false},
      {"UI/yijia", false},
      {"UI/yijia2", false},
      {"UI/yijia3", false},
  };
  for (int i = 1; i <= 5; ++i) cases.push_back({"UI/encourage_" + std::to_string(i), false});
  // Starts capturing before the first load, so a message logged for any sprite in the list fails
  // the check after the loop.
  LogCapture log;
  for (const Case& c : cases) {
    auto sprite = Load(c.path);
    // Ends the whole test on a missing sprite, because the next line dereferences it.
    ASSERT_NE(sprite, nullptr) << c.path;
    const Texture2D& tex = *sprite->texture();
    // The shorter side counts: a 200 by 12 picture fails although it is wide enough.
    EXPECT_GE(std::min(tex.width(), tex.height()), 16) << c.path;
    // x and z are the borders measured against the width, y and w those measured against the
    // height.
    Vector4 b = sprite->border;
    if (c.sliced) {
      // A single side may be zero, so a sprite that stretches along one axis only is accepted; the
      // sum on the next line then demands that at least one side is positive.
      EXPECT_GT(std::min({b.x, b.y, b.z, b.w}), -1.0f) << c.path;
      EXPECT_GT(b.x + b.y + b.z + b.w, 0.0f) << c.path << " has no border";
      // The middle must keep at least a pixel, or the slices overlap.
      EXPECT_LT(b.x + b.z, tex.width()) << c.path;
      // The comparison is strict: at a height of 32, borders of 16 and 16 fail, while 16 and 15
      // leave one row to stretch.
      EXPECT_LT(b.y + b.w, tex.height()) << c.path;
    } else {
      EXPECT_EQ(b.x + b.y + b.z + b.w, 0.0f) << c.path;
    }
  }
  EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.texts());
}

TEST_F(ArtContent, EveryBasketFrameSignAndKindIconLoads) {
  // Casting each number from 0 up to the count covers every kind only while the enum stays
  // contiguous and starts at zero.
  for (int k = 0; k < kItemTypeCount; ++k) {
    auto kind = static_cast<ItemType>(k);
    for (std::string path : {std::string(ItemBasket::FramePath(kind)),
                             std::string(ItemBasket::SignPath(kind)), ItemBasket::IconPath(kind)}) {
      // An empty path means that the kind has no picture for that part, and it is skipped rather
      // than counted as a failed load.
      if (!path.empty()) {
        EXPECT_NE(Load(path), nullptr) << ToString(kind) << ": " << path;
      }
    }
  }
  // The ad-test baskets name the icon by the kind itself.
  for (ItemType kind : {ItemType::Roll, ItemType::Scarf, ItemType::Wristwatch, ItemType::Pillow})
    EXPECT_NE(Load(std::string("UI/Icon/icon_") + ToString(kind)), nullptr) << ToString(kind);
}

TEST_F(ArtContent, EverySkinRowHasItsIcon) {
  // The table has to be loaded before Instance() is read for its rows.
  ASSERT_TRUE(SkinItemTemplateData::Reload(SkinItemTemplateData::DefaultPath()));
  const auto& rows = SkinItemTemplateData::Instance()->data;
  // Without this check an empty table would pass, since the loop below would have nothing to test.
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) EXPECT_NE(Load(row->iconPath), nullptr) << row->key << ": " << row->iconPath;
}

// Ordinary levels 1..30 and the princess layouts 1..7.
TEST_F(ArtContent, EveryLevelHasASquareFinishedRoomPicture) {
  // The number is the last level of each set, so the first entry covers UI/Texture1/1 to
  // UI/Texture1/30.
  const std::pair<std::string, int> sets[] = {{"UI/Texture1/", 30}, {"UI/Princess/", 7}};
  for (const auto& [prefix, count] : sets) {
    // Declared inside the outer loop, so each set is compared with its own level 1 and never with
    // the other set.
    std::shared_ptr<Texture2D> first;
    for (int level = 1; level <= count; ++level) {
      auto tex = Resources::Load<Texture2D>(prefix + std::to_string(level));
      ASSERT_NE(tex, nullptr) << prefix << level;
      EXPECT_EQ(tex->width(), tex->height()) << prefix << level;
      EXPECT_GE(tex->width(), 256) << prefix << level;
      if (!first) {
        first = tex;
      } else {
        // Compares the complete pixel arrays, so a single differing pixel is enough to count as
        // another picture.
        EXPECT_NE(tex->GetPixels32(), first->GetPixels32())
            << prefix << level << " repeats the first picture";
      }
    }
  }
}

// Looks that switch on play (a star lighting, the finish button filling)
// must not be the same picture.
TEST_F(ArtContent, SwitchedLooksDiffer) {
  const std::pair<const char*, const char*> pairs[] = {{"UI/bar_xing", "UI/bar_xing2"},
                                                       {"UI/btn_gou", "UI/btn_gou_2"},
                                                       {"UI/Success/star", "UI/Success/star_slot"},
                                                       {"UI/Hud/btn_next", "UI/Hud/btn_next_rv"}};
  for (auto [a, b] : pairs) {
    auto x = Load(a), y = Load(b);
    // Both sprites must exist before their textures are read on the next line.
    ASSERT_TRUE(x && y) << a << " / " << b;
    EXPECT_NE(x->texture()->GetPixels32(), y->texture()->GetPixels32()) << a << " / " << b;
  }
  std::vector<std::vector<Color32>> words;
  for (int i = 1; i <= 5; ++i) {
    auto s = Load("UI/encourage_" + std::to_string(i));
    ASSERT_NE(s, nullptr);
    // Each picture is compared with all those before it, which makes 0 + 1 + 2 + 3 + 4 = 10 pairs
    // for the five words.
    for (const auto& other : words) EXPECT_NE(s->texture()->GetPixels32(), other) << "encourage_" << i;
    words.push_back(s->texture()->GetPixels32());
  }
}

// The multiplier bar shows 5x for |x| <= 85, 3x up to 195 and 2x beyond,
// over 540 units around the picture's centre.
TEST_F(ArtContent, MultiplierBarPartsSitWhereTheArrowReadsThem) {
  auto bar = Load("UI/Success/bar");
  ASSERT_NE(bar, nullptr);
  const Texture2D& tex = *bar->texture();
  // The reference colours come from one pixel row, a little above a quarter of the height, at 0,
  // 140 and 232 pixels right of the centre. Those points lie well inside the 5x, 3x and 2x zones.
  // The probes below use the same row, so only x varies.
  const Color five = tex.GetPixel(tex.width() / 2, tex.height() / 4 + 2);
  const Color three = tex.GetPixel(tex.width() / 2 + 140, tex.height() / 4 + 2);
  const Color two = tex.GetPixel(tex.width() / 2 + 232, tex.height() / 4 + 2);
  // Adds up the red, green and blue differences and ignores alpha. Differences of 0.01 in each
  // channel give 0.03 and count as the same colour; 0.02 in each reaches about 0.06, the edge of
  // the tolerance.
  auto same = [](Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.06f;
  };
  // Neighbouring zones must differ in colour, or the probes below would pass wherever the borders
  // were drawn.
  EXPECT_FALSE(same(five, three));
  EXPECT_FALSE(same(three, two));
  struct Case {
    int x;
    Color expected;
  };
  // The probes sit 5 units on either side of the zone borders: 80 and 90 around 85, 190 and 200
  // around 195. The offsets are used directly as pixels, so the picture must be drawn at one pixel
  // per unit.
  const Case cases[] = {{-80, five},  {80, five},  {-90, three}, {-190, three},
                        {190, three}, {-200, two}, {200, two},   {-250, two}};
  for (const Case& c : cases)
    EXPECT_TRUE(same(tex.GetPixel(tex.width() / 2 + c.x, tex.height() / 4 + 2), c.expected)) << "x = " << c.x;
}

TEST_F(ArtContent, ParticleEffectsBuildWithTheirTexturesAndEndInTime) {
  struct Case {
    const char* path;
    float endsWithin;  // seconds; 0: loops until hidden
  };
  const Case cases[] = {{"Particles/Prefabs/ZEB310_effect_Standby", 2.5f},
                        {"Particles/Prefabs/ZEB310_effect_money", 2.0f},
                        {"Particles/Prefabs/ZEB310_effect_money2", 2.0f},
                        {"Particles/Prefabs/shanguang", 0},
                        {"Particles/Prefabs/xiaoyanwu", 1.0f}};
  // One capture spans all the effects, so a message from building, playing or destroying any of
  // them fails the final check.
  LogCapture log;
  for (const Case& c : cases) {
    GameObject* fx = Make(c.path);
    ASSERT_NE(fx, nullptr) << c.path;
    auto systems = fx->GetComponentsInChildren<ParticleSystem>(true);
    ASSERT_FALSE(systems.empty()) << c.path;
    for (ParticleSystem* ps : systems)
      EXPECT_NE(ps->renderer.texture, nullptr) << c.path << " " << ps->name();
    // Nothing here calls Play, so the first system has to start by itself once it is instantiated.
    EXPECT_TRUE(systems.front()->isPlaying()) << c.path;
    // Refs test false once their object is gone, so a system that destroys itself while playing
    // counts as ended instead of leaving a dangling pointer for alive() to read.
    std::vector<Ref<ParticleSystem>> refs(systems.begin(), systems.end());
    auto alive = [&] {
      for (auto& r : refs)
        if (r && r->IsAlive()) return true;
      return false;
    };
    if (c.endsWithin > 0) {
      // The limit is converted to frames at 60 per second, so 2.5 s allows 150 frames. The run can
      // also stop at that limit, which is why alive() is checked again afterwards.
      Engine::Current().RunUntil([&] { return !alive(); }, static_cast<int>(c.endsWithin * 60));
      EXPECT_FALSE(alive()) << c.path << " still plays after " << c.endsWithin << " s";
    } else {
      // 300 frames are 5 s, twice the longest limit given to the effects that end.
      Engine::Current().RunFrames(300);
      EXPECT_TRUE(alive()) << c.path << " should twinkle until hidden";
      EXPECT_GT(systems.front()->particleCount(), 0) << c.path;
    }
    Destroy(fx);
    // Gives the destroy a frame to complete before the next effect is built.
    Engine::Current().Step();
  }
  EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.texts());
}

// As the game uses it: doubled in size, the field put on the cash counter,
// its gravity drawn from 4..4.5.
TEST_F(ArtContent, CoinsFlyToTheirForceField) {
  for (const char* path :
       {"Particles/Prefabs/ZEB310_effect_money", "Particles/Prefabs/ZEB310_effect_money2"}) {
    GameObject* fx = Make(path);
    ASSERT_NE(fx, nullptr) << path;
    fx->transform().SetLocalScale({2, 2, 2});
    Transform* field = fx->transform().FindDeep("fengcang");
    ASSERT_NE(field, nullptr) << path;
    auto* pull = field->GetComponent<ParticleSystemForceField>();
    ASSERT_NE(pull, nullptr) << path;
    // The position is local, so the doubled scale of the root also stretches the way the coins
    // have to fly.
    field->SetLocalPosition({200, 420, 0});
    // Fixed at the low end of the range, which keeps the test repeatable and tries the weakest
    // pull the game would draw.
    pull->gravity = 4.0f;
    ParticleSystem* coins = fx->transform().Find("coins")->GetComponent<ParticleSystem>();
    ASSERT_NE(coins, nullptr) << path;
    // Averages the distance between coins and field, both in world space. With no coins the
    // divisor stays 1 and the result is 0 instead of a division by zero.
    auto meanDistance = [&] {
      float sum = 0;
      for (const Particle& p : coins->particles())
        sum += (coins->WorldPosition(p) - field->position()).magnitude();
      return sum / std::max(1, coins->particleCount());
    };
    // 12 frames are 0.2 s, enough for coins to appear while they are still far from the field; the
    // assertion below makes sure that the first mean is taken over real coins.
    Engine::Current().RunFrames(12);
    ASSERT_GT(coins->particleCount(), 0) << path;
    float early = meanDistance();
    Engine::Current().RunFrames(60);
    // After one more second the mean must have dropped below a quarter: from 400 units to less
    // than 100.
    EXPECT_LT(meanDistance(), early * 0.25f) << path;
    Destroy(fx);
    Engine::Current().Step();
  }
}

}  // namespace
