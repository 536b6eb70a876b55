/*
 * Keeps one hidden panel, feeds pointer presses to a tap command and shows or hides the panel when
 * that command switches. Awake decides which panel stays; Start then creates the command and
 * connects the close button and the level field. Update passes presses on, and the command calls
 * back into Show. A valid level entry is stored before the game scene is loaded through a fade.
 */
#include "game/debug_panel.h"

#include <charconv>

#include "content/resources_manager.h"
#include "core/ui_event.h"
#include "engine/application.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/prefab.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "engine/serialize.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "game/screen_fade.h"
#include "game/stored_keys.h"
#include "game/utils.h"
#include "platform/consent/consent_native.h"

void DebugPanel::Create() {
  if (Instance) return;
  // A canvas of its own: instantiated as it is, not placed under anything.
  std::shared_ptr<engine::Prefab> prefab = ResourcesManager::Load<engine::Prefab>(kPath, false);
  engine::GameObject* go = prefab ? engine::Instantiate(*prefab) : nullptr;
  if (!go) {
    engine::Debug::LogError("DebugPanel: no layout at Prefabs/Setting/DebugPanel");
  } else if (!go->GetComponent<DebugPanel>()) {
    // Without the component nothing would set Instance, so each further Create would add another
    // useless layout; this one is destroyed instead.
    engine::Debug::LogError("DebugPanel: the layout at Prefabs/Setting/DebugPanel has no debug panel");
    engine::Destroy(*go);
  }
}

int32_t DebugPanel::LevelOf(const std::string& text) {
  int32_t n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  // The whole text has to be a number in range: with 30 levels, "12" gives 12, while "12a", " 12",
  // "0", "31" and an empty field all give 0.
  if (ec != std::errc() || ptr != end || text.empty()) return 0;
  return n >= 1 && n <= GameManager::levelCount ? n : 0;
}

void DebugPanel::Awake() {
  if (Instance && Instance.get() != this) {
    // Start tests this flag, so a panel already marked for destruction connects nothing. Its
    // runtimeDebug stays null, which makes Update leave at once.
    duplicate_ = true;
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void DebugPanel::Start() {
  if (duplicate_) return;
  Utils::ControlCanvasGroup(debugPanel.get(), false);
  if (input) Utils::ActiveObj(&input->gameObject(), false);
  if (group) Utils::ActiveObj(&group->gameObject(), false);
  engine::Ref<DebugPanel> self(this);
  using P = CommandPosEnum;
  // The list is the order in which the points have to be tapped. The callback holds a reference
  // and tests it, as the command reports its switches later.
  runtimeDebug =
      std::make_unique<RuntimeDebugCommand>(kCommandName,
                                            std::vector<P>{P::LeftTop, P::Top, P::RightTop, P::Right,
                                                           P::RightBottom, P::Bottom, P::LeftBottom, P::Left},
                                            [self](bool enabled) {
                                              if (self) self->Show(enabled);
                                            });
  if (UIEvent* b = close.get())
    b->onPointerClick.AddListener([self](engine::PointerEventData&, engine::GameObject&) {
      // Closing goes through the command instead of calling Show directly, so that the command's
      // state and the panel's visibility stay in step.
      if (self && self->runtimeDebug) self->runtimeDebug->SetEnabled(false);
    });
  if (engine::InputField* field = input.get())
    field->onEndEdit.AddListener([self](std::string text) {
      if (self) self->OnLevelEntered(text);
    });
}

void DebugPanel::Update() {
  if (!runtimeDebug || !engine::Input::GetMouseButtonDown(0)) return;
  const engine::Vector3 p = engine::Input::mousePosition();
  runtimeDebug->Tap({p.x, p.y}, static_cast<float>(engine::Screen::width()),
                    static_cast<float>(engine::Screen::height()), engine::Time::realtimeSinceStartup());
}

void DebugPanel::Show(bool show) {
  Utils::ControlCanvasGroup(debugPanel.get(), show);
  // The level field is the panel's one working entry; the group field has no
  // effect and stays hidden.
  if (input) Utils::ActiveObj(&input->gameObject(), show);
  if (show) {
    transform().SetAsLastSibling();
    if (engine::Text* t = id.get()) t->SetText(ConsentNative::GetDeviceUID());
  }
}

void DebugPanel::OnLevelEntered(const std::string& text) {
  const int32_t n = LevelOf(text);
  if (n == 0) return;
  // The running level and the stored one are set together and before the fade, so the scene loaded
  // at its callback finds the same level in both places.
  GameManager::level = n;
  WriteInt(kPlayerLevel, n);
  engine::Debug::Log("DebugPanel: level " + std::to_string(n));
  ScreenFade::Show(0, [](ScreenFade&) { engine::SceneManager::LoadScene("GameScene"); }, {});
}

void DebugPanel::OnDestroy() {
  // A destroyed duplicate is not Instance, so the surviving panel keeps its reference.
  if (Instance.get() == this) Instance = nullptr;
}

void DebugPanel::Serialize(engine::Archive& ar) {
  ar("debugPanel", debugPanel);
  ar("id", id);
  ar("input", input);
  ar("group", group);
  ar("close", close);
}

void RegisterDebugPanelComponents() { engine::ComponentRegistry::Register<DebugPanel>(); }

TN_RUN_STATE("DebugPanel", [] { DebugPanel::Instance = nullptr; });
