// What the auto-player looks at in the running scene, as a person would look
// at the screen: where a button is and whether a tap there would reach it,
// where a world point or a basket appears, what the level title says. It
// reads the scene only; every action goes through pointer input.
#pragma once

#include <optional>
#include <string>

#include "engine/math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class ItemBase;
class ItemBasket;
class LevelController;
class SpecialLevelController;
class WardrobeBase;

namespace bot {

// The level being played in the scene, or nullptr.
LevelController* FindLevel();

// The dressing level being played in the scene, or nullptr.
SpecialLevelController* FindDressingLevel();

// The first active object named `name`, or nullptr.
engine::GameObject* FindActive(const std::string& name);

// Whether the first thing under `screen` is `target` or one of its children.
bool HitsObject(engine::Vector2 screen, const engine::GameObject& target);

// The screen point at the centre of a UI object's rectangle.
std::optional<engine::Vector2> UiCenter(const engine::GameObject& ui);

// Where to tap the UI object `name` so that the tap reaches it: its centre,
// when the object is active, on screen, grown to at least 90 % of its size,
// not blocked (its relay not interrupted) and the first thing under that
// point. nullopt otherwise.
std::optional<engine::Vector2> TapPoint(const std::string& name);
// The same for one object found otherwise (one card of several alike).
std::optional<engine::Vector2> TapPointOf(const engine::GameObject& ui);

// The screen point of a world point through `camera` (its viewport on the
// screen); nullopt when the point is behind it or off the screen.
std::optional<engine::Vector2> ScreenOf(const engine::Camera& camera, engine::Vector3 world);

// Basket `index` of the row as the level lays it out (the plans' numbering),
// wherever a skin bought for the level has moved it; nullptr without one.
const ItemBasket* PlannedBasket(const LevelController& level, int index);

// Where the centre of basket `index` of the level's row is on the screen
// (through the raw image that shows the row camera's texture when there is
// one, else through the row camera itself), on the screen or beside it;
// nullopt without such a basket.
std::optional<engine::Vector2> BasketScreen(const LevelController& level, int index);

// Where to tap basket `index` of the level's row: through
// the raw image that shows the row camera's texture when there is one,
// else through the row camera itself. nullopt when it is not on the screen
// or something else lies over it.
std::optional<engine::Vector2> BasketPoint(const LevelController& level, int index);
std::optional<engine::Vector2> BasketPoint(const SpecialLevelController& level, int index);
// The same for a basket seen through the row camera `camera`.
std::optional<engine::Vector2> BasketPoint(const ItemBasket& basket, const engine::Camera& camera);

// Where to tap wardrobe `number` (1-based) of the level from the closet
// view so that the tap reaches it: the planned world point `world` as the
// camera sees it now, else the centre of one of its tap colliders.
std::optional<engine::Vector2> WardrobePoint(const LevelController& level, int number, engine::Vector3 world);

// The wardrobe that a press at `screen` would reach: the one the first thing
// under the point belongs to (a placed item counts for its wardrobe), or
// nullptr.
WardrobeBase* WardrobeUnder(engine::Vector2 screen);

// Where a drag reaches the placed item `item` through `camera`: a point of
// its hit box (top, front, centre) where the item is the first thing under
// the pointer; nullopt when none is.
std::optional<engine::Vector2> ItemPoint(const ItemBase& item, const engine::Camera& camera);

// Where to press on the level's open wardrobe (or a related one) so that a
// move to `target` begins a drag there: a point around `target`, well past
// the drag threshold, reaching that wardrobe group; nullopt when none does.
std::optional<engine::Vector2> PressPointNear(const LevelController& level, engine::Vector2 target);

// A point on the screen where nothing takes pointer input (for fixture
// scenes, which start on any press), or nullopt.
std::optional<engine::Vector2> EmptyPoint();

// The text of the active Text component on the object `name`, or "".
std::string TextOf(const std::string& name);

}  // namespace bot
