// The ad-recording scenes' components: the hiding sequence's timing, and the
// closet of "AdScene1" as the game's content builds it, driven through the
// relays the way the event system calls them (tap a shelf, tap the basket,
// drag over the shelf's floor, the finish and restart buttons).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ad_item_basket.h"
#include "core/ad_test.h"
#include "core/ad_test_basket.h"
#include "core/ad_test_controller.h"
#include "core/ad_test_wardrobe.h"
#include "core/core_components.h"
#include "core/shoes_box.h"
#include "core/ui_event.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/transform.h"

using engine::GameObject;
using engine::PointerEventData;

namespace {

// Every test gets its own engine over the built content. A derived fixture can pass another
// content root, which has to be ready before this constructor runs because the engine is created
// in its initializer list.
class AdSceneTest : public ::testing::Test {
 protected:
  explicit AdSceneTest(const std::filesystem::path& root = std::filesystem::path(TN_BINARY_DIR) / "assets")
      : engine_(MakeEngine(root)) {
    // The run state is reset and the component types are registered before a test can load a scene
    // that needs them.
    engine::ResetRunState();
    RegisterCoreComponents();
  }
  // The destructor body runs before engine_ is destroyed, so the run state is cleared while the
  // engine still exists.
  ~AdSceneTest() override { engine::ResetRunState(); }

  engine::Engine& e() { return *engine_; }
  static double Now() { return engine::Time::timeAsDouble(); }
  void RunUntilTime(double t) {
    // Time is a sum of frame steps, so the comparison allows a tiny rounding error; otherwise the
    // wait could run one frame too long.
    e().RunUntil([&] { return Now() >= t - 1e-9; }, 60 * 60);
  }

  // Searches the roots in order, skipping null entries, and returns the first match or null. After
  // a scene reload it has to be called again, because earlier results belong to the old scene.
  template <class T>
  T* Find() {
    for (GameObject* root : e().RootObjects())
      if (T* c = root ? root->GetComponentInChildren<T>() : nullptr) return c;
    return nullptr;
  }

 private:
  static std::unique_ptr<engine::Engine> MakeEngine(const std::filesystem::path& root) {
    engine::EngineConfig config;
    config.assetsRoot = root.string();
    return std::make_unique<engine::Engine>(config);
  }
  std::unique_ptr<engine::Engine> engine_;
};

// ---------------------------------------------------------------- hiding

class HidingSequence : public AdSceneTest {
 protected:
  AdTest& Make(int objects, float start, std::array<float, AdTest::kHidden> delays) {
    GameObject& host = GameObject::Create("AdTest");
    // The component is added to an inactive host and the host is activated last, so the sequence
    // cannot start before its objects and delays are filled in.
    host.SetActive(false);
    auto* seq = host.AddComponent<AdTest>();
    for (int i = 0; i < objects; ++i) {
      GameObject& o = GameObject::Create("Clutter" + std::to_string(i + 1));
      shown.push_back(&o);
      seq->hideObjs.emplace_back(&o);
    }
    seq->startHideDelay = start;
    seq->hideDelay = delays;
    host.SetActive(true);
    return *seq;
  }
  int Hidden() const {
    int n = 0;
    for (GameObject* o : shown) n += !o->activeSelf();
    return n;
  }
  std::vector<GameObject*> shown;
};

TEST_F(HidingSequence, HidesEachObjectInTurnAfterItsOwnDelay) {
  // The delays are uneven on purpose: a shared or shifted delay would miss the checks below. They
  // are counted from one hide to the next, not from the start.
  const std::array<float, AdTest::kHidden> delays{0.5f, 1, 2, 0.25f, 1, 1, 3, 0.5f, 1};
  Make(9, 4, delays);
  e().Step();
  // The reference time is taken after the first step, in which the sequence starts.
  const double t0 = Now();
  RunUntilTime(t0 + 4 - 0.05);
  EXPECT_EQ(Hidden(), 0) << "before the start delay";
  // The hide times add up: the start delay 4 plus 0.5 puts the first at t0 + 4.5, then 5.5, 7.5
  // and 7.75. The shortest gap, 0.25, is wider than the 0.1 window around each check, so two
  // windows never overlap.
  double at = t0 + 4;
  for (int i = 0; i < AdTest::kHidden; ++i) {
    SCOPED_TRACE("object " + std::to_string(i + 1));
    at += delays[static_cast<size_t>(i)];
    RunUntilTime(at - 0.05);
    EXPECT_EQ(Hidden(), i);
    RunUntilTime(at + 0.05);
    EXPECT_EQ(Hidden(), i + 1);
    // The count alone would pass for any order; this checks that the object hidden is the one
    // whose turn it is.
    EXPECT_FALSE(shown[static_cast<size_t>(i)]->activeSelf());
  }
}

TEST_F(HidingSequence, AShortListIsReportedAndWhatThereIsIsHidden) {
  engine::LogCapture log;
  Make(3, 0.5f, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  e().Step();
  EXPECT_EQ(log.Count("AdTest: 3 objects to hide, 9 expected"), 1);
  // The start delay and all nine delays add up to 9.5 seconds, so 12 covers the whole sequence,
  // including the turns that have no object.
  RunUntilTime(Now() + 12);
  EXPECT_EQ(Hidden(), 3);
}

// ---------------------------------------------------------------- the closet

class AdCloset : public AdSceneTest {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so the tests can use both wardrobes
  // and the one basket without checking them again.
  void SetUp() override {
    engine::SceneManager::LoadScene("AdScene1");
    e().Step();
    e().Step();
    controller = Find<AdTestController>();
    ASSERT_TRUE(controller);
    ASSERT_EQ(controller->wardrobes.size(), 2u);
    ASSERT_TRUE(controller->basketController);
    ASSERT_EQ(controller->basketController->baskets.size(), 1u);
  }

  AdTestWardrobe& Wardrobe(int i) { return *controller->wardrobes[static_cast<size_t>(i)].get(); }
  AdItemBasket& Basket() { return *controller->basketController->baskets[0].get(); }

  // Sends down, up and click straight to the relay, with no raycast in between. The hit defaults
  // to the relay's own object. A tap on a disabled relay still arrives here, so ignoring it is up
  // to the game's code.
  void Tap(UIEvent& relay, GameObject* hit = nullptr) {
    PointerEventData data;
    data.pointerCurrentRaycast.gameObject = hit ? hit : &relay.gameObject();
    relay.OnPointerDown(data);
    relay.OnPointerUp(data);
    relay.OnPointerClick(data);
  }
  // The default wait is long enough for the camera to finish its move between views; checks on its
  // position come after it.
  void Settle(double seconds = 1.5) { RunUntilTime(Now() + seconds); }

  // A drag event over the floor of wardrobe `w` at its cell (x, z).
  void DragOverFloor(AdTestWardrobe& w, int x, int z) {
    PointerEventData data;
    engine::RaycastResult& hit = data.pointerCurrentRaycast;
    hit.gameObject = w.touchColliderDown ? &w.touchColliderDown->gameObject() : &w.gameObject();
    // The grid is indexed by layer, then z, then x, and a cell's pos is local to the wardrobe.
    // Half a unit is taken off the height to go from the cell's centre down to the floor, and then
    // the point is turned into world space.
    const engine::Vector3 cell = w.cubes[0][static_cast<size_t>(z)][static_cast<size_t>(x)]->pos;
    hit.worldPosition = w.transform().TransformPoint(cell - engine::Vector3(0, 0.5f, 0));
    hit.worldNormal = w.transform().TransformDirection(engine::Vector3::up());
    w.uiEvent->OnDrag(data);
  }

  AdTestController* controller = nullptr;
};

TEST_F(AdCloset, EachShelfIsSizedFromTheScenesOwnTableAndTheSceneStartsAtTheClosetView) {
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("wardrobe " + std::to_string(i + 1));
    EXPECT_EQ(Wardrobe(i).settings.Length, 6);
    EXPECT_EQ(Wardrobe(i).settings.Height, 4);
    // A product above zero shows that the grid was built and that no axis of it is empty.
    EXPECT_GT(Wardrobe(i).nx() * Wardrobe(i).ny() * Wardrobe(i).nz(), 0);
    EXPECT_EQ(Wardrobe(i).testController.get(), controller);
  }
  EXPECT_EQ(controller->camera->transform().position(), controller->defaultSettings.cameraPos);
  // The basket starts with 8 objects; the counts in the tests below go down from this number.
  EXPECT_EQ(Basket().LastCount, 8);
}

TEST_F(AdCloset, ATapOpensAShelfASecondShelfWaitsAndFinishGoesBackAndFreesThemAll) {
  Tap(*Wardrobe(0).uiEvent);
  // The shelf becomes current at the tap itself, while the camera needs the wait below to reach
  // the shelf's view.
  EXPECT_EQ(controller->curWardrobe.get(), &Wardrobe(0));
  Settle();
  EXPECT_EQ(controller->camera->transform().position(), Wardrobe(0).cameraSettings.cameraPos);
  // Only the open shelf takes input; the other one's tap does nothing.
  EXPECT_FALSE(Wardrobe(1).uiEvent->enabled());
  Tap(*Wardrobe(1).uiEvent);
  Settle(0.2);
  EXPECT_EQ(controller->curWardrobe.get(), &Wardrobe(0));

  // Finish clears the current shelf and moves the camera to closeSettings, which is a separate
  // setting from the defaultSettings the scene starts with. Both relays must be enabled again, or
  // no shelf could be opened a second time.
  Tap(*controller->finish);
  Settle();
  EXPECT_EQ(controller->curWardrobe.get(), nullptr);
  EXPECT_EQ(controller->camera->transform().position(), controller->closeSettings.cameraPos);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(Wardrobe(i).uiEvent->enabled()) << i;
    if (Wardrobe(i).eventCollider) {
      EXPECT_TRUE(Wardrobe(i).eventCollider->activeSelf()) << i;
    }
  }
  Tap(*Wardrobe(1).uiEvent);
  EXPECT_EQ(controller->curWardrobe.get(), &Wardrobe(1));
}

TEST_F(AdCloset, TheFinishButtonWithNoShelfOpenDoesNothing) {
  // With a shelf open, finish would move the camera to closeSettings, so an unchanged position
  // shows that the button was ignored.
  const engine::Vector3 before = controller->camera->transform().position();
  Tap(*controller->finish);
  Settle();
  EXPECT_EQ(controller->camera->transform().position(), before);
  EXPECT_EQ(controller->curWardrobe.get(), nullptr);
}

TEST_F(AdCloset, DraggingOverTheOpenShelfDropsInAShoeBoxThatTakesItsBasketObject) {
  Tap(*Wardrobe(0).uiEvent);
  Settle();
  // Nothing is placed before a basket is chosen.
  DragOverFloor(Wardrobe(0), 0, 1);
  EXPECT_TRUE(Wardrobe(0).items.empty());

  Tap(*Basket().uiEvent);
  EXPECT_EQ(controller->curBasket.get(), &Basket());
  // Choosing the basket loads the size of its item into curData: 3 long, 2 wide and 2 high, so one
  // box fills 12 cells.
  EXPECT_EQ(controller->curData.Length, 3);
  EXPECT_EQ(controller->curData.Width, 2);
  EXPECT_EQ(controller->curData.Height, 2);
  Settle(0.6);  // the basket rises
  DragOverFloor(Wardrobe(0), 0, 1);
  ASSERT_EQ(Wardrobe(0).items.size(), 1u);
  auto* box = dynamic_cast<ShoesBox*>(Wardrobe(0).items[0].get());
  ASSERT_TRUE(box);
  EXPECT_EQ(&box->transform().parent()->gameObject(), &Wardrobe(0).itemPlacePos->gameObject());
  EXPECT_EQ(Basket().LastCount, 7);
  ASSERT_TRUE(box->relatedBasketObj);
  // The box stands for one object of the basket, which is hidden rather than destroyed and stays
  // reachable through relatedBasketObj.
  EXPECT_FALSE(box->relatedBasketObj->activeSelf());
  EXPECT_EQ(box->placedCubes.size(), 3u * 2u * 2u);

  // The same spot again stacks a second box on the first (the shelf is two
  // boxes high); a third finds no room there; the next free spot along does.
  DragOverFloor(Wardrobe(0), 0, 1);
  ASSERT_EQ(Wardrobe(0).items.size(), 2u);
  // The first box fills layers 0 and 1 of the four, so every cell of the second must be in layer 2
  // or 3.
  for (const UnitCubePtr& cell : Wardrobe(0).items[1]->placedCubes) EXPECT_GE(cell->y, 2);
  DragOverFloor(Wardrobe(0), 0, 1);
  EXPECT_EQ(Wardrobe(0).items.size(), 2u);
  DragOverFloor(Wardrobe(0), 4, 1);
  EXPECT_EQ(Wardrobe(0).items.size(), 3u);
  // Three boxes were placed, so 8 - 3 = 5 are left; the refused drag took nothing from the basket.
  EXPECT_EQ(Basket().LastCount, 5);

  // Tapping the basket again lets it go: drags place nothing more.
  Tap(*Basket().uiEvent);
  EXPECT_EQ(controller->curBasket.get(), nullptr);
}

// The same through the screen, as a person plays it: a tap on the shelf in
// the picture, a tap on the basket in the row at the bottom, and a drag
// over the shelf's floor.
TEST_F(AdCloset, TapsAndADragOnTheScreenStackShoeBoxesOnAShelf) {
  using engine::Vector2;
  using engine::Vector3;
  // The z of the screen point is dropped, because pointer events take only x and y.
  auto screen = [](const engine::Camera& cam, Vector3 world) {
    const Vector3 p = cam.WorldToScreenPoint(world);
    return Vector2(p.x, p.y);
  };
  // A step follows each half of the tap, so the press and the release are handled in separate
  // frames.
  auto tap = [&](Vector2 p) {
    engine::Input::InjectPointerDown(p);
    e().Step();
    engine::Input::InjectPointerUp(p);
    e().Step();
  };
  AdTestWardrobe& w = Wardrobe(0);
  ASSERT_TRUE(w.eventCollider);
  auto* box = w.eventCollider->GetComponent<engine::BoxCollider>();
  ASSERT_TRUE(box);
  // The tap aims at the middle of the collider's world bounds, so it has to pass through the
  // camera and the raycast to reach the shelf.
  tap(screen(*controller->camera, box->bounds().center));
  ASSERT_EQ(controller->curWardrobe.get(), &w);
  Settle();

  // The row's camera draws into the texture that the image at the bottom
  // shows at its own size: its pixels are the screen's.
  tap(screen(*controller->basketController->basketCamera, Basket().collider->bounds().center));
  ASSERT_EQ(controller->curBasket.get(), &Basket());
  Settle(0.6);

  // The point is 0.45 below the cell's centre, just short of the half unit that DragOverFloor
  // uses, so it lies slightly above the floor.
  const Vector3 floor = w.transform().TransformPoint(w.cubes[0][0][1]->pos - Vector3(0, 0.45f, 0));
  const Vector2 at = screen(*controller->camera, floor);
  engine::Input::InjectPointerDown(at);
  e().Step();
  // The drag goes up the screen in six moves of 3 pixels, each with its own frame, and ends at 18,
  // where the pointer is released.
  for (int i = 1; i <= 6; ++i) {
    engine::Input::InjectPointerMove(at + Vector2(0, 3.0f * static_cast<float>(i)));
    e().Step();
  }
  engine::Input::InjectPointerUp(at + Vector2(0, 18));
  Settle(0.5);
  ASSERT_GE(w.items.size(), 1u);
  // How many boxes the drag places is left open. What must hold is that each placed box took
  // exactly one of the 8 objects.
  EXPECT_EQ(Basket().LastCount, 8 - static_cast<int>(w.items.size()));
  for (const auto& item : w.items) EXPECT_TRUE(dynamic_cast<ShoesBox*>(item.get()));
}

// The scene's shoe box replaced by the game's own item of that kind (not a
// ShoesBox), in a copy of the content.
std::filesystem::path ContentWithPlainItem() {
  namespace fs = std::filesystem;
  const fs::path built = fs::path(TN_BINARY_DIR) / "assets";
  // The process id in the folder name keeps test processes that run side by side apart. A leftover
  // folder of that name is removed before copying.
  const fs::path root = fs::temp_directory_path() / ("tn-ad-plain-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(built, root, fs::copy_options::recursive);
  fs::copy_file(built / "prefabs/items/xiehe.prefab", root / "prefabs/adtest/xiehe.prefab",
                fs::copy_options::overwrite_existing);
  return root;
}

class AdClosetPlainItem : public AdSceneTest {
 protected:
  // The copy is made while the base constructor's argument is evaluated, so the changed prefab is
  // in place before the engine is built over it.
  AdClosetPlainItem() : AdSceneTest(ContentWithPlainItem()) {}
  ~AdClosetPlainItem() override {
    // The error code version of remove_all does not throw on a file error, which matters in a
    // destructor. The path must be put together exactly as in ContentWithPlainItem.
    std::error_code ec;
    std::filesystem::remove_all(
        std::filesystem::temp_directory_path() / ("tn-ad-plain-" + std::to_string(::getpid())), ec);
  }
};

TEST_F(AdClosetPlainItem, AnItemThatIsNoShoeBoxStandsAtItsOwnPlaceAndTakesNoBasketObject) {
  engine::SceneManager::LoadScene("AdScene1");
  e().Step();
  e().Step();
  AdTestController* c = Find<AdTestController>();
  ASSERT_TRUE(c);
  AdTestWardrobe& w = *c->wardrobes[0].get();
  AdItemBasket& basket = *c->basketController->baskets[0].get();
  PointerEventData tap;
  // The same event data serves the shelf and the basket, so its hit object is the wardrobe in both
  // cases.
  tap.pointerCurrentRaycast.gameObject = &w.gameObject();
  w.uiEvent->OnPointerClick(tap);
  RunUntilTime(Now() + 1.5);
  basket.uiEvent->OnPointerDown(tap);
  basket.uiEvent->OnPointerClick(tap);
  RunUntilTime(Now() + 0.6);

  PointerEventData drag;
  drag.pointerCurrentRaycast.gameObject =
      w.touchColliderDown ? &w.touchColliderDown->gameObject() : &w.gameObject();
  // The pointer is over the cell at x 0, z 1, at the height of its centre rather than at the
  // floor.
  drag.pointerCurrentRaycast.worldPosition = w.transform().TransformPoint(w.cubes[0][1][0]->pos);
  drag.pointerCurrentRaycast.worldNormal = w.transform().TransformDirection(engine::Vector3::up());
  w.uiEvent->OnDrag(drag);
  ASSERT_EQ(w.items.size(), 1u);
  ItemBase* item = w.items[0].get();
  EXPECT_FALSE(dynamic_cast<ShoesBox*>(item));
  EXPECT_FALSE(item->relatedBasketObj);
  // The item was placed, yet the count stays at 8, because only a ShoesBox takes an object from
  // the basket here.
  EXPECT_EQ(basket.LastCount, 8);
  EXPECT_EQ(item->transform().localPosition(), engine::Vector3(0, 0, 0));
}

struct RestartCase {
  std::string level;
  std::string scene;  // "" : none
};

// GoogleTest finds this by argument type and prints the level in failure messages instead of the
// bytes of the struct.
void PrintTo(const RestartCase& c, std::ostream* os) { *os << (c.level.empty() ? "none" : c.level); }

class AdRestart : public AdCloset, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(AdRestart, RestartReloadsTheSceneOfItsLevelOnly) {
  const RestartCase& c = GetParam();
  // Replaces the level that the scene set, so one scene can serve all the cases.
  controller->level = c.level;
  EXPECT_EQ(controller->RestartScene(), c.scene);
  // A reload of AdScene1 gives a scene of the same name, so only the handle can tell a reload from
  // no reload.
  const int before = engine::SceneManager::GetActiveScene().handle;
  Tap(*controller->restart);
  e().Step();
  e().Step();
  const engine::Scene now = engine::SceneManager::GetActiveScene();
  if (c.scene.empty()) {
    EXPECT_EQ(now.handle, before) << "the scene was reloaded";
  } else {
    EXPECT_NE(now.handle, before);
    EXPECT_EQ(now.name, c.scene);
    // The controller is looked up again because the member still points to the one from the scene
    // that was replaced.
    EXPECT_TRUE(Find<AdTestController>());
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, AdRestart,
                         ::testing::Values(RestartCase{"level1", "AdScene1"},
                                           RestartCase{"level2", "AdScene2"}, RestartCase{"", ""},
                                           RestartCase{"level3", ""}),
                         [](const auto& info) {
                           // GoogleTest does not accept empty test names, so the empty level gets
                           // a name of its own.
                           return info.param.level.empty() ? std::string("none") : info.param.level;
                         });

}  // namespace
