// One placed piece of clothing (and, on a red-tinted copy of the model, the
// placement ghost). The item remembers its cells in the wardrobe and the
// basket object it stands for, drops into place, wobbles in revert mode and
// can send itself back to its basket.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/item_data.h"
#include "core/item_type.h"
#include "core/unit_cube.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class BoxCollider;
class GameObject;
class MeshFilter;
class Renderer;
class Transform;
}  // namespace engine

class ItemBasket;
class UIEvent;
class WardrobeBase;
struct ItemsTemplate;

class ItemBase : public engine::Component {
  TN_COMPONENT(ItemBase)
 public:
  // Content: set on the item's object template.
  engine::Ref<engine::Transform> body;        // the visible model: drops in, wobbles, hides
  engine::Ref<engine::BoxCollider> collider;  // hit box, or none
  ItemType type = ItemType::Dress;
  engine::Ref<UIEvent> uiEvent;  // its events go to the wardrobe that holds the item
  ItemData data;                 // footprint in cells
  engine::Ref<engine::Renderer> renderer;

  // Runtime state.
  engine::Ref<WardrobeBase> wardrobeBase;
  engine::Ref<engine::GameObject> relatedBasketObj;  // the basket object handed out for this item
  engine::Ref<ItemBasket> basket;
  std::vector<UnitCubePtr> placedCubes;  // its cells, in the order the placing code listed them
  int32_t topIndex = 0;                  // grid layer of its top cells
  bool isRevert = false;                 // sent back; destroyed by the wardrobe's next check
  std::string matPath, meshPath;         // chosen look; empty keeps the template's
  bool backForward = false;              // wobbles in the opposite phase
  bool showed = true;                    // the body is visible

  // Copies the footprint of an items-table row.
  void InitData(const ItemsTemplate& row);

  // Content preparation: names the object after its kind and sizes (adding
  // it when missing) the box collider to Length x Height x Width. Objects
  // named "...Red..." (ghosts) are left alone.
  virtual void RefreshCollider();
  // The wobble of revert mode: an endless back-and-forth turn of the body.
  virtual void PlayAnim();
  // The placing routine, started by the wardrobe right after it created the
  // item. `pos` is the item's local position in its parent, `top` its top layer.
  virtual engine::Routine ShowItem(engine::Ref<ItemBasket> fromBasket, std::vector<UnitCubePtr> cubes,
                                   engine::Vector3 pos, int32_t top);
  // Sends the item back to its basket: its cells become empty and the body
  // hides. Returns the number of cells freed (0 when already sent back).
  virtual int32_t RevertToBasket();
  // Ghost: hides the body.
  virtual void HideRed();
  // Ghost: at world position `pos` with local Euler angles `rot`, body shown.
  virtual void ShowRed(engine::Vector3 pos, engine::Vector3 rot);

  void StopAnim();
  // Destroys the item's object when it was sent back; true then.
  bool CheckRevert();
  // The cells of its top layer, in list order.
  std::vector<UnitCubePtr> GetTopUnitCubes() const;
  // Wobbles in the opposite phase from now on; returns false.
  bool SetBackForward();

  // Looks. A path that names no asset leaves the template's look, silently;
  // each answers whether the new look was applied.
  bool LoadMaterial(std::string_view path);
  // One material per submesh (all paths must load).
  bool LoadMaterials(const std::vector<std::string>& paths);
  bool LoadMesh(engine::MeshFilter* filter, std::string_view path);
  // Applies matPath to the renderer when it is set.
  bool ApplyMatPath();

  // The sound of placing an item of `kind` ("" for none).
  static const char* PlaceSound(ItemType kind);
  // Whether placing an item of `kind` pops its body's scale.
  static bool PlacePops(ItemType kind);
  // The sound of sending an item of `kind` back ("" for none).
  static const char* RevertSound(ItemType kind);

  void Serialize(engine::Archive& ar) override;

 protected:
  // Content preparation against the items table at `tablePath`.
  void RefreshColliderFrom(std::string_view tablePath);
};
