// The common base of the three wardrobe kinds (stacked, arrayed, celled): a
// box whose inside is a grid of unit cubes. It builds and owns the grid,
// counts filled cells, knows the kinds it accepts and its related wardrobes,
// opens and closes, blocks its own input and that of its placed items, and
// handles the input that every kind shares (opening on a tap, sending items
// back in revert mode). Where an item goes is the kind's TryToPlaceObj.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/camera_settings.h"
#include "core/item_data.h"
#include "core/item_type.h"
#include "core/unit_cube.h"
#include "engine/animator.h"
#include "engine/component.h"
#include "engine/event_data.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/renderer.h"
#include "engine/routine.h"

class ItemBase;
class ItemBasket;
class LevelController;
class UIEvent;
struct WardrobeTemplate;

class WardrobeBase : public engine::Component {
  TN_COMPONENT(WardrobeBase)
 public:
  // Cells by layer, row, cell: cubes[y][z][x].
  using Grid = std::vector<std::vector<std::vector<UnitCubePtr>>>;

  // --- content ---
  int32_t areaIndex = 1;      // keys the level's play statistics
  WardrobeSettings settings;  // grid size in units
  WardrobeSettings minSize;   // size of one cell in units
  CameraSettings cameraSettings;
  std::vector<ItemType> containsItem;                      // kinds this wardrobe accepts
  std::vector<engine::Ref<WardrobeBase>> relatedWardrobe;  // opened and filled together with this one
  engine::Ref<engine::Transform> itemPlacePos;             // parent of placed items
  engine::Ref<engine::GameObject> colliderObj;             // input collider, active while taking input
  engine::Ref<engine::GameObject> eventCollider;           // tap collider that opens the wardrobe
  engine::Ref<UIEvent> uiEvent;
  bool move = false;  // moves and turns when opened (a drawer or door)
  engine::Vector3 movePos;
  engine::Vector3 moveRot;
  engine::Ref<engine::MeshRenderer> clapboard;  // front panel that fades when opened
  std::vector<engine::Ref<engine::GameObject>> hideWardrobes;

  // --- state ---
  engine::Vector3 defaultPos;  // closed local pose, captured at start
  engine::Vector3 defaultRot;
  engine::Ref<LevelController> controller;
  Grid cubes;
  std::vector<engine::Ref<ItemBase>> items;   // placed items, in placing order
  engine::Ref<engine::GameObject> newCreate;  // item made by the last placing step of this stroke
  int32_t totalCubes = 0;
  int32_t filledCubes = 0;
  bool isRv = false;  // carries a rewarded-video lock
  bool task = false;  // carries a timed task
  bool tasked = false;
  int32_t taskTime = 0;
  engine::Ref<engine::GameObject> lockObj;
  engine::Ref<engine::GameObject> money;
  engine::Ref<engine::Animator> rvAnim;
  engine::Ref<engine::Animator> rvAnim1;
  engine::Ref<engine::Animator> rvAnim2;
  bool itemBlocked = true;                       // placed items ignore input
  bool isPlaying = false;                        // placed items wobble
  int32_t num = 0;                               // length of the current straight run of placements
  engine::Vector3 dir = engine::Vector3::one();  // axis of that run; (1, 1, 1) when unknown
  engine::Vector3 lastPos;                       // centre of the run's last placement
  int32_t xCapacity = 0;
  int32_t yCapacity = 0;
  int32_t zCapacity = 0;

  // --- the kinds' slots ---
  // Content preparation (authoring only): size and area from the table row.
  virtual void RefreshCollider(const std::string& key, bool princess);
  // Builds the grid, captures the closed pose and hooks this wardrobe's
  // handlers into uiEvent.
  void Start() override;
  virtual void OnPointerDown(engine::PointerEventData& data, engine::GameObject& obj);
  virtual void OnBeginDrag(engine::PointerEventData& data, engine::GameObject& obj);
  virtual void OnDrag(engine::PointerEventData& data, engine::GameObject& obj);
  virtual void OnPointerUp(engine::PointerEventData& data, engine::GameObject& obj);
  virtual void OnPointerClick(engine::PointerEventData& data, engine::GameObject& obj);
  // The created item's object, or nullptr.
  virtual engine::GameObject* TryToPlaceObj(engine::Vector3 position);
  virtual void Encourage(engine::Vector3 curPos, const ItemData& size);

  // --- set-up ---
  // From the wardrobe (or princess wardrobe) table row `key` at level creation.
  void InitTask(const std::string& key, bool princess);
  void InitGrids();
  // Cells along length, height and width (the sizes of cubes[0][0], cubes[0], cubes).
  int32_t nx() const { return nx_; }
  int32_t ny() const { return ny_; }
  int32_t nz() const { return nz_; }
  // The cell (x, y, z), or nullptr outside the grid.
  UnitCube* Cube(int32_t x, int32_t y, int32_t z) const;

  // --- fill accounting ---
  float GetFillRate() const;
  void AddFilledCubes(int32_t count);
  void ReduceFilledCubes(int32_t count);
  // How many items of footprint `data` fit exactly along each axis.
  void InitCapacity(const ItemData& data);

  // --- opening, blocking ---
  void OpenWardrobe(bool open);
  void ActiveHideWardrobes(bool show);
  // Whether the basket's kind goes in here; if not, shakes the basket and
  // points the basket row's arrows at the accepted kinds.
  bool Contained(ItemBasket& basket);
  void SetController(LevelController& value) { controller = &value; }
  void BlockRaycast(bool value);
  void BlockEvent(bool value);
  void BlockItems(bool value);

  // --- items ---
  void AddItem(ItemBase& item);
  bool CanRevert() const { return !items.empty(); }
  bool CanRevertItem(ItemBase& item);
  // Destroys the items that were sent back and drops them from items.
  void CheckRevertItem();
  void PlayAnim();
  void StopAnim();
  void ClearNum();
  // Whether this wardrobe is `other` or lists it among its related wardrobes.
  bool IsOrRelates(const WardrobeBase& other) const;

  // --- task and lock ---
  // Announces the wardrobe's timed task (unless one runs) and starts it when
  // the announcement closes; called each time the wardrobe opens.
  void BeginTask();
  void StartTask();
  // The unlock sequence of a locked wardrobe.
  void PlayRvAnim();

  void Serialize(engine::Archive& ar) override;

 protected:
  // Sends back the item under the pointer if its top is free.
  void TryRevertHit(engine::PointerEventData& data);
  // Sets areaIndex, settings and minSize from a table row.
  template <class Row>
  void ApplySize(const Row& row);
  // Looks `key` up in the princess or the ordinary wardrobe table and sizes
  // the grid from it; false, with the table's message, when there is no row.
  bool ApplyPrincessRow(const std::string& key);
  std::shared_ptr<const WardrobeTemplate> ApplyWardrobeRow(const std::string& key);

 private:
  engine::Routine RvAnimRoutine();

  int32_t nx_ = 0, ny_ = 0, nz_ = 0;
  bool unlocking_ = false;  // the unlock sequence runs; taps wait for it
};
