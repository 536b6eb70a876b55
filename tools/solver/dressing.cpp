/*
 * Solves a dressing level in one straight pass, without search or undo. SolveDressing builds an
 * engine, a main camera and the level, then hands camera and level to Dressing, which selects each
 * useful basket by a tap and drags it over the forms that lack its piece. Each event goes to the
 * handler found by a raycast at a screen point, and the level's own counters decide whether it
 * worked. What succeeds is recorded in the plan as strokes and steps. The camera must stand in the
 * level's default pose before aiming starts, since every screen point is worked out from it.
 */
#include "tools/solver/dressing.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/item_basket.h"
#include "core/item_type.h"
#include "core/manikin.h"
#include "core/special_level_controller.h"
#include "core/ui_event.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/execute_events.h"
#include "engine/instantiate.h"
#include "engine/physics_raycaster.h"
#include "engine/prefab.h"
#include "engine/serialize.h"
#include "tools/solver/level_session.h"

using engine::GameObject;
using engine::PointerEventData;
using engine::RaycastResult;
using engine::Vector2;
using engine::Vector3;
namespace ev = engine::ExecuteEvents;

namespace solver {

namespace {

// The main camera's view starts a quarter of the way up the screen and takes the upper three
// quarters, leaving the strip below to the basket row.
constexpr engine::Rect kMainViewport{0, 0.25f, 1, 0.75f};
// Heights up a form's hit box (as a share of it) where the pointer aims:
// the chest first, then lower and higher.
constexpr float kAimHeights[] = {0.7f, 0.55f, 0.85f, 0.4f};
// How far beside the first form a stroke presses (screen pixels).
constexpr float kPressOffsets[] = {90, 130, 180, 240, 320};

// Tells an unreadable file (nullopt) from an empty one (an empty string), so that the caller can
// give the right reason.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Works on a camera and a level it does not own; both must outlive it.
class Dressing {
 public:
  Dressing(engine::Camera& camera, SpecialLevelController& level) : camera_(camera), level_(level) {}

  // Goes through the baskets in row order and makes one stroke for each that has pieces left and a
  // form wanting them. The visit joins the plan only after the last stroke, so a failed selection
  // or stroke leaves the plan without visits. If the strokes work but pieces are still missing,
  // the plan keeps them and the result is false.
  bool Run(Plan& plan, std::string& reason) {
    PlanVisit visit;
    for (size_t b = 0; b < level_.baskets.size(); ++b) {
      ItemBasket* basket = level_.baskets[b].get();
      if (!basket || (basket->type != ItemType::Underwear && basket->type != ItemType::Underpants)) continue;
      std::vector<int> wanting;
      for (size_t m = 0; m < level_.manikins.size(); ++m)
        if (Wants(level_.manikins[m].get(), basket->type)) wanting.push_back(static_cast<int>(m));
      // A basket nobody wants, or one already empty, is no failure in itself. If pieces are
      // missing because of it, the AllDressed check at the end reports them.
      if (wanting.empty() || basket->LastCount <= 0) continue;
      if (!Select(*basket)) {
        reason = std::string("basket ") + ToString(basket->type) + " cannot be selected";
        return false;
      }
      PlanStroke stroke;
      stroke.basket = static_cast<int>(b);
      stroke.kind = ToString(basket->type);
      if (!Stroke(*basket, wanting, stroke, reason)) return false;
      visit.strokes.push_back(std::move(stroke));
    }
    plan.visits.push_back(std::move(visit));
    if (!level_.AllDressed()) {
      reason = "the forms wear " + std::to_string(level_.PiecesWorn()) + " of " +
               std::to_string(level_.PiecesToWear()) + " pieces at the end";
      return false;
    }
    return true;
  }

 private:
  // A form wants a piece when it can wear that kind and does not show it yet. Kinds other than
  // Underwear are treated as Underpants, so callers must pass one of these two, as Run does.
  static bool Wants(const Manikin* m, ItemType kind) {
    if (!m) return false;
    return kind == ItemType::Underwear ? m->CanWearUnderwear() && !m->underwearShowed
                                       : m->CanWearUnderpants() && !m->underpantsShowed;
  }

  // Takes the first of the event system's results. With no event system, or nothing under the
  // point, the result is empty and its gameObject is null.
  RaycastResult HitAt(Vector2 screen) const {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return {};
    PointerEventData data;
    data.position = screen;
    std::vector<RaycastResult> results;
    events->RaycastAll(data, results);
    return results.empty() ? RaycastResult{} : results.front();
  }

  // Fills press and current position alike, as for a pointer that has just gone down. Stroke later
  // changes only the current values, so the press point stays fixed while the drag moves on.
  PointerEventData DataAt(Vector2 screen, const RaycastResult& hit) const {
    PointerEventData data;
    data.position = screen;
    data.pressPosition = screen;
    data.pointerCurrentRaycast = hit;
    data.pointerPressRaycast = hit;
    data.pressEventCamera = &camera_;
    data.enterEventCamera = &camera_;
    return data;
  }

  Vector2 ScreenOf(engine::Camera& cam, Vector3 world) const {
    const Vector3 s = cam.WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  // Sends a whole tap (down, up, click) to the click handler at or above what lies under the
  // basket's centre, then lets the frames settle. Success is read from the level's curSelect, so a
  // tap that lands on something else gives false.
  bool Select(ItemBasket& basket) {
    engine::Camera* rowCamera = level_.basketCamera.get();
    engine::Collider* box = basket.collider.get();
    if (!rowCamera || !box) return false;
    // The basket has to be projected through the row's own camera, because the main camera leaves
    // out the baskets' layer.
    const Vector2 screen = ScreenOf(*rowCamera, box->bounds().center);
    const RaycastResult hit = HitAt(screen);
    GameObject* handler = ev::GetEventHandler<engine::IPointerClickHandler>(hit.gameObject.get());
    if (!handler) return false;
    PointerEventData data = DataAt(screen, hit);
    ev::Execute<engine::IPointerDownHandler>(handler, data);
    ev::Execute<engine::IPointerUpHandler>(handler, data);
    ev::Execute<engine::IPointerClickHandler>(handler, data);
    engine::Engine::Current().RunFrames(kSettleFrames);
    return level_.curSelect.get() == &basket;
  }

  // Where the pointer reaches form `m`: a point of its hit box that the form
  // is the first thing under.
  std::optional<std::pair<Vector2, RaycastResult>> AimAt(int m) const {
    Manikin* form = level_.manikins[static_cast<size_t>(m)].get();
    if (!form) return std::nullopt;
    for (engine::Collider* box : form->GetComponentsInChildren<engine::Collider>()) {
      const engine::Bounds b = box->bounds();
      for (float h : kAimHeights) {
        // Aims at the side of the box with the lowest z, at a share of its height: a box from y 1
        // to y 3 gives 1 + 2 * 0.7 = 2.4 for the first try.
        const Vector3 world(b.center.x, b.min().y + b.size().y * h, b.min().z);
        const Vector2 screen = ScreenOf(camera_, world);
        const RaycastResult hit = HitAt(screen);
        engine::Transform* parent = hit.gameObject ? hit.gameObject->transform().parent() : nullptr;
        // The object hit must be a direct child of this very form. A point where another form or
        // other scenery comes first is passed over, and the next height is tried.
        if (parent && parent->gameObject().GetComponent<Manikin>() == form)
          return std::make_pair(screen, hit);
      }
    }
    return std::nullopt;
  }

  // A press on the level's own surface beside `target`, left of it first.
  std::optional<std::pair<Vector2, RaycastResult>> PressBeside(Vector2 target) const {
    UIEvent* surface = level_.uiEvent.get();
    if (!surface) return std::nullopt;
    for (float d : kPressOffsets)
      for (float dir : {-1.0f, 1.0f}) {
        // Tries both sides at each distance before going farther out. For a target at x 540 the
        // order is 450, 630, 410, 670 and so on, at the same height.
        const Vector2 p(target.x + dir * d, target.y);
        const RaycastResult hit = HitAt(p);
        // The press counts only if drags from that point would go to the level's surface. Over an
        // object with a drag handler of its own, the stroke would never reach the level.
        if (ev::GetEventHandler<engine::IDragHandler>(hit.gameObject.get()) == &surface->gameObject())
          return std::make_pair(p, hit);
      }
    return std::nullopt;
  }

  // Presses beside the first form, then moves over the forms in turn and records a step for each
  // piece put on. The basket must already be selected. It fails as soon as a form cannot be
  // reached or a move does not dress it.
  bool Stroke(ItemBasket& basket, const std::vector<int>& forms, PlanStroke& stroke, std::string& reason) {
    std::optional<std::pair<Vector2, RaycastResult>> first = AimAt(forms.front());
    if (!first) {
      reason = "form " + std::to_string(forms.front() + 1) + " cannot be reached by the pointer";
      return false;
    }
    std::optional<std::pair<Vector2, RaycastResult>> press = PressBeside(first->first);
    if (!press) {
      reason = "no free wall beside form " + std::to_string(forms.front() + 1) + " to press on";
      return false;
    }
    stroke.pressScreen = press->first;
    stroke.pressWorld = press->second.worldPosition;
    // The handler is looked up once, at the press, and gets every later drag event, whatever then
    // lies under the pointer. This is how a real drag stays with the object it began on.
    GameObject* handler = ev::GetEventHandler<engine::IDragHandler>(press->second.gameObject.get());
    PointerEventData data = DataAt(press->first, press->second);
    ev::ExecuteHierarchy<engine::IPointerDownHandler>(press->second.gameObject.get(), data);
    bool began = false;
    for (int m : forms) {
      // With fewer pieces than forms the stroke ends early: two pieces for three forms give two
      // steps, and the third form stays undressed.
      if (basket.LastCount <= 0) break;
      // Each form is aimed at when its turn comes, on the scene as the earlier pieces have left
      // it.
      std::optional<std::pair<Vector2, RaycastResult>> aim = AimAt(m);
      if (!aim) {
        reason = "form " + std::to_string(m + 1) + " cannot be reached by the pointer";
        return false;
      }
      const int32_t before = level_.PiecesWorn();
      data.position = aim->first;
      data.pointerCurrentRaycast = aim->second;
      // The first form is dressed by the begin-drag event itself; from the second on, plain drag
      // events do it.
      if (!began) {
        data.dragging = true;
        ev::Execute<engine::IBeginDragHandler>(handler, data);
        began = true;
      } else {
        ev::Execute<engine::IDragHandler>(handler, data);
      }
      // Exactly one more piece must be worn after each event. None means the form was missed, and
      // more than one would make the recorded steps disagree with what happened.
      if (level_.PiecesWorn() != before + 1) {
        reason = "dragging over form " + std::to_string(m + 1) + " with basket " + stroke.kind +
                 " does not dress it";
        return false;
      }
      PlanStep step;
      step.wardrobe = m + 1;
      step.world = aim->second.worldPosition;
      step.screen = aim->first;
      stroke.steps.push_back(step);
    }
    if (began) ev::Execute<engine::IEndDragHandler>(handler, data);
    ev::Execute<engine::IPointerUpHandler>(handler, data);
    engine::Engine::Current().RunFrames(kSettleFrames);
    return true;
  }

  engine::Camera& camera_;
  SpecialLevelController& level_;
};

}  // namespace

// Looks only at the components of the file's root object. An unreadable or malformed file gives
// false, so Solve goes on with the ordinary path, where opening the level reports the error.
bool IsDressingLevel(const std::filesystem::path& levelFile) {
  const std::optional<std::string> text = ReadText(levelFile);
  if (!text) return false;
  const engine::Json doc = engine::Json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  const auto components = doc.find("components");
  if (components == doc.end() || !components->is_array()) return false;
  for (const engine::Json& c : *components)
    if (c.is_object() && c.value("type", std::string()) == "SpecialLevelController") return true;
  return false;
}

SolveResult SolveDressing(const SolveOptions& options) {
  SolveResult result;
  engine::EngineConfig config;
  config.assetsRoot = options.assetsRoot;
  config.seed = options.seed;
  engine::Engine e(config);
  ResetAllTables();
  RegisterCoreComponents();
  OwnSkins(options.ownedSkins);
  // Clears the shared tables on every return path. Being declared after the engine, it is
  // destroyed before it.
  struct TablesReset {
    ~TablesReset() { ResetAllTables(); }
  } reset;

  const std::optional<std::string> text = ReadText(options.levelFile);
  std::string error;
  std::shared_ptr<engine::Prefab> prefab =
      text ? engine::Prefab::Parse(*text, "", error) : std::shared_ptr<engine::Prefab>();
  if (!prefab) {
    result.reason = options.levelFile.string() + ": " + (text ? error : std::string("cannot be read"));
    return result;
  }
  GameObject& camObject = GameObject::Create("Main Camera");
  camObject.SetTag("MainCamera");
  auto* camera = camObject.AddComponent<engine::Camera>();
  camera->rect = kMainViewport;
  // Switches on every layer bit except bit 8, the basket row's layer.
  camera->cullingMask = ~(1u << kBasketLayer);
  camObject.AddComponent<engine::PhysicsRaycaster>();

  GameObject* root = engine::Instantiate(*prefab);
  SpecialLevelController* level = root ? root->GetComponent<SpecialLevelController>() : nullptr;
  if (!level) {
    result.reason = options.levelFile.string() + ": the root object has no SpecialLevelController";
    return result;
  }
  // The pose has to be set, and frames run, before Dressing projects its first point; otherwise
  // the aims would be worked out for a camera that stands elsewhere.
  const CameraSettings& pose = level->defaultSettings;
  camObject.transform().SetPosition(pose.cameraPos);
  camObject.transform().SetLocalEulerAngles(pose.cameraRot);
  camera->SetFocalLength(pose.cameraFocalLength);
  e.RunFrames(kSettleFrames);

  result.plan.level = level->LevelName();
  result.plan.dressing = true;
  Dressing dressing(*camera, *level);
  result.solved = dressing.Run(result.plan, result.reason);
  // Nothing is tried and taken back here, so the number tried is the number of steps in the plan.
  result.placementsTried = result.plan.placements();
  return result;
}

}  // namespace solver
