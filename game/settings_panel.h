// The settings panel: the vibration, sound and music toggles, the consent
// entry, remove ads and restore, and its close button. It comes in three
// layouts, chosen when it opens: without ads ("_eu_noads"), in the consent
// region ("_eu"), or the plain one.
//
//   SettingsPanel::Show(gm.ui.get(), [] {});
//
// A press scales a button to 0.875 and a release back to 1 (0.15 s each).
// The toggle icons follow the toggles: "UI/icon_zhengdong" / "..2" (off) for
// vibration, "UI/icon_yinxiao" for sound, "UI/icon_yinyue" for music.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"

class UIEvent;
namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

class SettingsPanel : public engine::Component {
  TN_COMPONENT(SettingsPanel)
 public:
  static constexpr const char* kPath = "Prefabs/Setting/SettingsPanel";
  static constexpr const char* kPathEu = "Prefabs/Setting/SettingsPanel_eu";
  static constexpr const char* kPathEuNoAds = "Prefabs/Setting/SettingsPanel_eu_noads";

  engine::Ref<UIEvent> vibrate, sound, music, close, removeAds, restore, privacy;
  engine::Ref<engine::Image> vibrateIcon, soundIcon, musicIcon;
  engine::Ref<engine::Transform> popup;
  // Called by the remove-ads button before the panel closes.
  std::function<void()> removeClicked;

  // The layout for the current state: no ads, then the consent region.
  static std::string LayoutPath();
  // Opens the panel under `parent`; nullptr (logged once) when its layout
  // cannot be instantiated, and the game goes on without it.
  static SettingsPanel* Show(engine::Transform* parent, std::function<void()> remove);

  void Start() override;
  void Serialize(engine::Archive& ar) override;

  // The icon sprite of a toggle: `on` gives the first of the pair.
  static std::string VibrateIconPath(bool on);
  static std::string SoundIconPath(bool on);
  static std::string MusicIconPath(bool on);

 private:
  void SetIcons();
  void Close();
  void Wire(UIEvent* button, std::function<void()> click);
};

void RegisterSettingsPanelComponents();
