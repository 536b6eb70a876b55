// The hidden debug panel ("Prefabs/Setting/DebugPanel"): one for the whole
// run, on a canvas of its own above the game. Tapping the screen's corners
// and edges clockwise from the top left (LeftTop, Top, RightTop, Right,
// RightBottom, Bottom, LeftBottom, Left; each within 15 % of the edge, all
// within 5 s) shows it with the device identifier; a whole number 1..30
// entered in its level field becomes the stored level and the game fades
// into it. Its close button hides it and turns the command off.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "game/runtime_debug.h"

class UIEvent;
namespace engine {
class CanvasGroup;
class InputField;
class Text;
}  // namespace engine

class DebugPanel : public engine::Component {
  TN_COMPONENT(DebugPanel)
 public:
  static constexpr const char* kPath = "Prefabs/Setting/DebugPanel";
  static constexpr const char* kCommandName = "DebugPanel";
  static inline engine::Ref<DebugPanel> Instance;

  engine::Ref<engine::CanvasGroup> debugPanel;
  engine::Ref<engine::Text> id;
  engine::Ref<engine::InputField> input;
  engine::Ref<engine::InputField> group;
  engine::Ref<UIEvent> close;
  std::unique_ptr<RuntimeDebugCommand> runtimeDebug;

  // Instantiates the panel unless one lives already; logs a missing layout.
  static void Create();
  // The level a text entered in the level field stands for, or 0 (ignored).
  static int32_t LevelOf(const std::string& text);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void Show(bool show);
  void OnLevelEntered(const std::string& text);
  bool duplicate_ = false;
};

void RegisterDebugPanelComponents();
