// Creating the item object of one placement, shared by every wardrobe kind:
// the object at the controller's item path (with the basket's skin suffix)
// under the wardrobe's item parent, its relay feeding the wardrobe, its
// wobble phase and its entry in the wardrobe's item list.
#pragma once

#include <string>
#include <vector>

#include "core/unit_cube.h"
#include "engine/math.h"

class ItemBase;
class ItemBasket;
class LevelController;
class WardrobeBase;

// The content path of the item to create: ItemPath, or "{ItemPath}_{skin}"
// for a re-skinned basket.
std::string PlacedItemPath(const LevelController& controller, const ItemBasket* basket);

// Creates the item for the selected basket, hooks the wardrobe's pointer
// handlers into its relay, sets its wardrobe, flips the controller's wobble
// phase and adds it to the wardrobe's items. nullptr (logged) when the path
// names no item template.
ItemBase* CreatePlacedItem(WardrobeBase& wardrobe, LevelController& controller, const ItemBasket* basket);

// Starts the item's placing routine.
void StartShowItem(ItemBase& item, ItemBasket& basket, std::vector<UnitCubePtr> cells, engine::Vector3 pos,
                   int top);
