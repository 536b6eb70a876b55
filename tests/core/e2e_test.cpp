// The puzzle core played end to end on the fixture levels (tests/fixtures/
// levels), by pointer input only: taps on wardrobes and baskets and strokes
// over the open wardrobe at the screen points of the solver's plan, until
// every wardrobe is full; then, in revert mode, one stroke over some items
// sends them back and frees exactly their cells.
//
// There is no game manager in these tests. What it does around a level is
// done by the session the way it would do it: the level start (Init,
// SetCamera, the basket row's Init and the opening move of the start
// button), the move back to the closet between wardrobes (finish button),
// and entering revert mode (revert button: LevelController::SetState).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/basket_controller.h"
#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/wardrobe_base.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/material.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "tools/solver/level_session.h"
#include "tools/solver/solver.h"

using engine::Vector2;
using engine::Vector3;
using solver::LevelSession;

namespace {

const std::string kAssets = (std::filesystem::path(TN_SOURCE_DIR) / "tests/fixtures/levels").string();

std::string LevelFile(const std::string& name) { return kAssets + "/prefabs/level/" + name + ".prefab"; }

struct LevelCase {
  std::string level;
  std::vector<std::string> ownedSkins;  // when given, every basket of the level is to wear one
  std::set<std::string> skinLooks;      // and every placed item is to show one of these materials
};

std::string CaseName(const ::testing::TestParamInfo<LevelCase>& info) { return info.param.level; }
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.level; }

// Baskets pick among the skins the player owns at random: the first seed
// from 1 on with which every basket of the level starts in a skin (0 if none).
uint64_t SeedThatSkinsEveryBasket(const LevelCase& c) {
  for (uint64_t seed = 1; seed <= 64; ++seed) {
    engine::EngineConfig config;
    config.assetsRoot = kAssets;
    config.seed = seed;
    engine::Engine e(config);
    ResetAllTables();
    RegisterCoreComponents();
    solver::OwnSkins(c.ownedSkins);
    std::string error;
    std::unique_ptr<LevelSession> s = LevelSession::Open(LevelFile(c.level), error);
    if (!s || !s->Start()) return 0;
    bool all = true;
    for (int i = 0; i < s->basketCount(); ++i) all = all && s->basket(i)->isReplaced;
    if (all) return seed;
  }
  return 0;
}

// Which cells of every wardrobe are filled, "wardrobe:x,y,z".
std::set<std::string> FilledCells(const LevelSession& s) {
  std::set<std::string> filled;
  for (int n = 1; n <= s.wardrobeCount(); ++n)
    for (const auto& layer : s.wardrobe(n)->cubes)
      for (const auto& row : layer)
        for (const UnitCubePtr& c : row)
          if (!c->isEmpty)
            filled.insert(std::to_string(n) + ":" + std::to_string(c->x) + "," + std::to_string(c->y) + "," +
                          std::to_string(c->z));
  return filled;
}

class CoreEndToEnd : public ::testing::TestWithParam<LevelCase> {
 protected:
  void Tap(Vector2 p) {
    engine::Input::Tap(p);
    e().Step();
  }
  void Press(Vector2 p) {
    engine::Input::InjectPointerDown(p);
    e().Step();
  }
  void MoveTo(Vector2 p) {
    engine::Input::InjectPointerMove(p);
    e().RunFrames(solver::kSettleFrames);
  }
  void Release(Vector2 p) {
    engine::Input::InjectPointerUp(p);
    e().RunFrames(solver::kSettleFrames);
  }
  engine::Engine& e() { return engine::Engine::Current(); }

  // Plays the plan: opens each wardrobe by a tap, picks baskets by taps
  // through the basket camera and drags over the wardrobe stroke by stroke.
  void Play(LevelSession& s, const solver::Plan& plan) {
    LevelController& c = s.controller();
    int selected = -1;
    for (size_t v = 0; v < plan.visits.size(); ++v) {
      const solver::PlanVisit& visit = plan.visits[v];
      ASSERT_EQ(c.state, LevelState::Idle);
      Tap(s.ScreenOf(visit.tapWorld));
      ASSERT_TRUE(s.WaitForState(LevelState::Place)) << "wardrobe " << visit.wardrobe << " did not open";
      ASSERT_EQ(c.curWardrobe.get(), s.wardrobe(visit.wardrobe));
      for (const solver::PlanStroke& stroke : visit.strokes) {
        if (stroke.basket != selected) {
          Tap(s.BasketScreenPoint(stroke.basket));
          e().RunSeconds(solver::kRowSettleSeconds);
          ASSERT_EQ(c.curBasket.get(), s.basket(stroke.basket)) << "the tap missed basket " << stroke.kind;
          selected = stroke.basket;
        }
        Press(s.ScreenOf(stroke.pressWorld));
        Vector2 last;
        for (const solver::PlanStep& step : stroke.steps) {
          last = s.ScreenOf(step.world);
          MoveTo(last);
          WardrobeBase& w = *s.wardrobe(step.wardrobe);
          for (int dx = 0; dx < step.size.x; ++dx)
            for (int dy = 0; dy < step.size.y; ++dy)
              for (int dz = 0; dz < step.size.z; ++dz) {
                const UnitCube* cell = w.Cube(step.cell.x + dx, step.cell.y + dy, step.cell.z + dz);
                ASSERT_TRUE(cell && !cell->isEmpty)
                    << "basket " << stroke.kind << " -> wardrobe " << step.wardrobe << " cell ("
                    << step.cell.x + dx << "," << step.cell.y + dy << "," << step.cell.z + dz
                    << ") is still empty";
              }
        }
        Release(last);
      }
      if (v + 1 < plan.visits.size()) s.MoveBack();
    }
  }
};

TEST_P(CoreEndToEnd, FillsEveryWardrobeByPointerInputThenARevertStrokeFreesExactlyItsItems) {
  const LevelCase& param = GetParam();
  const uint64_t seed = param.ownedSkins.empty() ? 1 : SeedThatSkinsEveryBasket(param);
  ASSERT_NE(seed, 0u) << "no seed dresses every basket in a skin";
  solver::SolveOptions options;
  options.assetsRoot = kAssets;
  options.levelFile = LevelFile(param.level);
  options.seed = seed;
  options.ownedSkins = param.ownedSkins;
  const solver::SolveResult solved = solver::Solve(options);
  ASSERT_TRUE(solved.solved) << solved.reason;

  engine::EngineConfig config;
  config.assetsRoot = kAssets;
  config.seed = seed;
  engine::Engine e(config);
  ResetAllTables();
  RegisterCoreComponents();
  solver::OwnSkins(param.ownedSkins);
  std::string error;
  std::unique_ptr<LevelSession> s = LevelSession::Open(options.levelFile, error);
  ASSERT_TRUE(s) << error;
  ASSERT_TRUE(s->Start());
  for (int i = 0; i < s->basketCount() && !param.ownedSkins.empty(); ++i)
    EXPECT_TRUE(s->basket(i)->isReplaced) << "basket " << ToString(s->basket(i)->type) << " wears no skin";

  Play(*s, solved.plan);
  if (HasFatalFailure()) return;
  for (int n = 1; n <= s->wardrobeCount(); ++n)
    EXPECT_EQ(s->wardrobe(n)->GetFillRate(), 1.0f) << "wardrobe " << n;
  for (int i = 0; i < s->basketCount(); ++i)
    EXPECT_EQ(s->basket(i)->LastCount, 0) << ToString(s->basket(i)->type);
  for (int n = 1; n <= s->wardrobeCount() && !param.skinLooks.empty(); ++n)
    for (const auto& item : s->wardrobe(n)->items) {
      const std::string look = engine::Resources::PathOf(item->renderer->sharedMaterial().get());
      EXPECT_TRUE(param.skinLooks.count(look)) << ToString(item->type) << " placed with the look " << look;
    }

  // Revert mode on the wardrobe still open: one stroke over up to three
  // items whose tops are free sends exactly those back.
  LevelController& c = s->controller();
  WardrobeBase& open = *c.curWardrobe;
  c.SetState(LevelState::Revert);
  struct Target {
    engine::Ref<ItemBase> item;
    Vector2 screen;
  };
  std::vector<Target> targets;
  std::vector<WardrobeBase*> group{&open};
  for (const auto& related : open.relatedWardrobe) group.push_back(related.get());
  for (WardrobeBase* w : group)
    for (const auto& ref : w->items) {
      ItemBase* item = ref.get();
      if (!item || !open.CanRevertItem(*item) || targets.size() == 3) continue;
      const engine::Bounds box = item->collider->bounds();
      for (Vector3 p :
           {box.center + Vector3(0, box.extents.y, 0), box.center - Vector3(0, 0, box.extents.z)}) {
        const Vector2 screen = s->ScreenOf(p);
        if (s->HitAt(screen).gameObject.get() == &item->gameObject()) {
          targets.push_back({ref, screen});
          break;
        }
      }
    }
  ASSERT_FALSE(targets.empty()) << "no item to drag over in revert mode";
  // The stroke starts beside the first item, on the open wardrobe, beyond the drag threshold.
  Vector2 press;
  bool found = false;
  for (float r : {40.0f, 80.0f, 160.0f})
    for (Vector2 d : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1)}) {
      const Vector2 p(targets[0].screen.x + d.x * r, targets[0].screen.y + d.y * r);
      WardrobeBase* receiver = s->ReceiverOf(s->HitAt(p));
      if (!found && receiver && open.IsOrRelates(*receiver)) {
        press = p;
        found = true;
      }
    }
  ASSERT_TRUE(found) << "nowhere beside the first item to start the stroke";

  const std::set<std::string> before = FilledCells(*s);
  std::set<std::string> freed;
  std::map<ItemType, int> handedBack;
  for (const Target& t : targets) {
    for (const UnitCubePtr& cell : t.item->placedCubes)
      freed.insert(std::to_string(s->NumberOf(*t.item->wardrobeBase)) + ":" + std::to_string(cell->x) + "," +
                   std::to_string(cell->y) + "," + std::to_string(cell->z));
    ++handedBack[t.item->basket->type];
  }
  std::vector<int> counts;
  for (int i = 0; i < s->basketCount(); ++i) counts.push_back(s->basket(i)->LastCount);

  Press(press);
  for (const Target& t : targets) MoveTo(t.screen);
  Release(targets.back().screen);

  std::set<std::string> expected;
  for (const std::string& cell : before)
    if (!freed.count(cell)) expected.insert(cell);
  EXPECT_EQ(FilledCells(*s), expected);
  for (int i = 0; i < s->basketCount(); ++i) {
    ItemBasket& b = *s->basket(i);
    EXPECT_EQ(b.LastCount, counts[static_cast<size_t>(i)] + handedBack[b.type]) << ToString(b.type);
  }
  for (const Target& t : targets) EXPECT_TRUE(!t.item || t.item->isRevert);
  int filled = 0;
  for (int n = 1; n <= s->wardrobeCount(); ++n) filled += s->wardrobe(n)->filledCubes;
  EXPECT_EQ(filled, static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CoreEndToEnd,
    ::testing::Values(LevelCase{"level1", {}, {}}, LevelCase{"level2", {}, {}},
                      LevelCase{"level3", {"Dress_1", "Towel_1"}, {"materials/dots", "materials/stripes"}}),
    CaseName);

}  // namespace
