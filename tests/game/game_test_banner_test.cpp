// The desktop host's test banner over the real game screen: a slim strip
// along the bottom edge that stays below every control of the HUD and the
// basket row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/item_basket.h"
#include "engine/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/selectable.h"
#include "game_fixture.h"
#include "platform/host/test_ad_overlay.h"

namespace {

using game_fixture::GameTest;

engine::Rect ScreenRect(const engine::Transform& t) {
  auto* rt = dynamic_cast<const engine::RectTransform*>(&t);
  if (!rt) return {};
  engine::Vector3 corners[4];
  rt->GetWorldCorners(corners);
  const engine::Vector2 lo = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
  const engine::Vector2 hi = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class GameTestBanner : public GameTest {
 protected:
  // The strip's top edge in screen pixels.
  float StripTop() {
    engine::GameObject* banner = engine::GameObject::Find(TestAdOverlay::kBannerName);
    if (!banner) return -1;
    engine::Transform* strip = banner->transform().FindDeep("Strip");
    if (!strip) return -1;
    const engine::Rect r = ScreenRect(*strip);
    EXPECT_NEAR(r.y, 0, 0.5f) << "the strip sits on the bottom edge";
    return r.y + r.height;
  }
  // Every active control of the scene, by name, with its screen rectangle.
  static std::vector<std::pair<std::string, engine::Rect>> Controls() {
    std::vector<std::pair<std::string, engine::Rect>> out;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
      for (UIEvent* e : root->GetComponentsInChildren<UIEvent>())
        out.emplace_back(e->gameObject().name(), ScreenRect(e->transform()));
      for (engine::Selectable* s : root->GetComponentsInChildren<engine::Selectable>())
        out.emplace_back(s->gameObject().name(), ScreenRect(s->transform()));
    }
    return out;
  }
};

TEST_F(GameTestBanner, TheStripStaysBelowTheHudButtonsAndTheBasketRow) {
  GameManager& gm = Load(1);
  TestAdOverlay::CreateBanner();
  Tap(gm.tapToStart);
  Run(2);  // the HUD buttons have slid in
  const float top = StripTop();
  ASSERT_GT(top, 0);
  EXPECT_LT(top, 40) << "a slim strip";

  const engine::Rect screen = ScreenRect(engine::GameObject::Find(TestAdOverlay::kBannerName)->transform());
  ASSERT_GT(screen.height, 0);
  const auto controls = Controls();
  ASSERT_GE(controls.size(), 3u);
  for (const auto& [name, r] : controls) {
    if (r.width <= 0 || r.height <= 0) continue;
    // Catchers of a tap anywhere (tap to start) lie under everything.
    if (r.height > screen.height / 2) continue;
    EXPECT_GE(r.y, top) << name << " at y " << r.y << " reaches under the strip";
  }

  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  int baskets = 0;
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    for (ItemBasket* b : root->GetComponentsInChildren<ItemBasket>()) {
      ++baskets;
      const engine::Vector3 p = camera->WorldToScreenPoint(b->transform().position());
      EXPECT_GT(p.y, top) << b->gameObject().name();
    }
  EXPECT_GT(baskets, 0);
}

}  // namespace
