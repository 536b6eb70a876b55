// One level played headless in the running engine, set up the way the game
// sets a level up: a main camera over the upper part of the screen (the
// basket row's camera draws the bottom strip), the level built from its
// prefab file, the controller's Init and SetCamera, the basket row's Init,
// the first frame and the opening move. The content tool's solver and the
// end-to-end tests share it, so that both see the level exactly alike.
//
// What the game manager does around a level (the start button, the back
// move of the finish button, the revert button) is done here by direct calls
// on the controller, as the game manager would make them; everything else is
// left to pointer input or to the solver.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/level_state.h"
#include "engine/event_data.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class BasketController;
class ItemBasket;
class LevelController;
class WardrobeBase;

namespace solver {

// The layer of the basket row's objects; the main camera leaves it out.
inline constexpr int kBasketLayer = 8;
// Frames after a placement or a release before the scene counts as settled
// (an item's placing routine puts it in place within a frame or two).
inline constexpr int kSettleFrames = 4;
// Seconds the basket row takes to come back into view after a camera move,
// and a raised basket to finish rising, with a frame to spare.
inline constexpr double kRowSettleSeconds = 0.6;

// Turns every "{kind}_{n}" into an owned skin in the running engine's store.
void OwnSkins(const std::vector<std::string>& skins);

class LevelSession {
 public:
  // Builds the level of the prefab file `levelFile` in the running engine;
  // nullptr with `error` when the file cannot be read or built, or holds no
  // LevelController.
  static std::unique_ptr<LevelSession> Open(const std::filesystem::path& levelFile, std::string& error);
  ~LevelSession();
  LevelSession(const LevelSession&) = delete;
  LevelSession& operator=(const LevelSession&) = delete;

  // The game manager's level start: Init, SetCamera, the basket row's Init,
  // one frame (components start, baskets may be re-skinned), then the
  // opening move (the start button) until the level is Idle with the row in
  // view. False when the level never reaches Idle.
  bool Start();
  // The game manager's move back to the closet (finish button): state
  // MoveCamera, the wardrobe closes, row out, camera to the overview pose,
  // then Idle and the row back in view.
  void MoveBack();
  // Runs frames until the level is in `state` and then the row settles;
  // false when it never gets there.
  bool WaitForState(LevelState state);

  LevelController& controller() const;
  engine::Camera& camera() const;
  BasketController* basketRow() const;
  engine::Camera* basketCamera() const;
  int wardrobeCount() const;
  // 1-based, in wardrobe-number order; nullptr outside 1..count.
  WardrobeBase* wardrobe(int number) const;
  int NumberOf(const WardrobeBase& w) const;
  ItemBasket* basket(int index) const;
  int basketCount() const;
  const std::string& levelName() const { return levelName_; }

  // The screen point of a world point for the main camera as it stands.
  engine::Vector2 ScreenOf(engine::Vector3 world) const;
  // Where to tap a basket: its hit box's centre through the basket camera.
  engine::Vector2 BasketScreenPoint(int index) const;
  // What the event system finds under a screen point (first hit), or an
  // empty result.
  engine::RaycastResult HitAt(engine::Vector2 screen) const;
  // The wardrobe whose handlers get the pointer events sent to what lies at
  // `hit` (the wardrobe itself or a placed item of it), or nullptr.
  WardrobeBase* ReceiverOf(const engine::RaycastResult& hit) const;

  // Whether every wardrobe is full and every basket empty.
  bool Finished() const;

 private:
  LevelSession() = default;

  engine::Ref<engine::GameObject> level_;
  engine::Ref<engine::GameObject> cameraObject_;
  engine::Ref<LevelController> controller_;
  engine::Ref<engine::Camera> camera_;
  std::string levelName_;
};

}  // namespace solver
