// The looks of placed items: which material and mesh replace those of the
// item's template, chosen by the item's kind, the basket object it stands
// for (named "1", "2", ...) and the skin its basket wears. Each item class
// has its own table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/item_type.h"

namespace engine {
class GameObject;
}
class ItemBasket;

// Where a placed item came from.
struct LookSource {
  std::string n;           // the basket object's name
  bool reskinned = false;  // the basket wears a skin
  int32_t skinIndex = 0;   // the skin worn
};

// The source of an item made from `basketObj` of `basket` (none: no skin).
LookSource LookSourceOf(const engine::GameObject& basketObj, const ItemBasket* basket);

// An empty entry keeps the template's look.
struct ItemLook {
  std::vector<std::string> materials;  // none, one, or one per submesh
  std::string mesh;

  // The material path recorded as the item's matPath: the first one, or "".
  std::string material() const { return materials.empty() ? std::string() : materials.front(); }
};

// Which basket skins a rule applies to.
enum class LookSkins { Plain, Skin1, Every };

// One row of a look table. In the paths "{n}" stands for the basket
// object's name and "{N+k}" / "{N-k}" for its number plus or minus k.
struct LookRule {
  ItemType kind;
  LookSkins skins;
  const char* names;  // the object names it applies to ("1,2"), or "" for any
  const char* material;
  const char* mesh;
  const char* material2;  // a second material (one per submesh), or ""
};

enum class LookTable { Dress, Shoes, Trousers, Sundries, ShoesBox };

// The rows of one table, in the order they are tried.
std::span<const LookRule> LookRules(LookTable table);

// The look for an item of `kind` from `from`: each of material, mesh and
// second material comes from the first row of the kind that matches the
// skin and the object name and sets it. A path that needs the object's
// number when its name is not a whole number is left out (one warning).
ItemLook ChooseLook(LookTable table, ItemType kind, const LookSource& from);
