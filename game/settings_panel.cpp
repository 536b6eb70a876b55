/*
 * Picks a panel layout from the ads and consent state, instantiates it and connects its buttons.
 * Show hands over the remove-ads callback; Start sets the icons and passes each button to Wire,
 * which adds the press tweens and, where one is given, a click action. The toggles' state lives in
 * GameManager, and the panel mirrors it in its icons. Click actions that touch the panel hold a
 * Ref to it, because it can be gone by the time they use it.
 */
#include "game/settings_panel.h"

#include <utility>

#include "core/ui_event.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/serialize.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "game/game_manager.h"
#include "game/utils.h"
#include "platform/consent/gdpr.h"
#include "platform/sound/common.h"

namespace {
constexpr float kPressScale = 0.875f;
constexpr float kPressTime = 0.15f;

void SetSprite(engine::Image* image, const std::string& path) {
  if (image) image->SetSprite(Utils::LoadAssetByRelativePath<engine::Sprite>(path));
}
}  // namespace

std::string SettingsPanel::LayoutPath() {
  // Removed ads win over the region: a player in the consent region without ads gets the no-ads
  // layout.
  if (Common::IsAdsRemoved()) return kPathEuNoAds;
  if (Gdpr::IsEu()) return kPathEu;
  return kPath;
}

SettingsPanel* SettingsPanel::Show(engine::Transform* parent, std::function<void()> remove) {
  const std::string path = LayoutPath();
  engine::GameObject* go = Utils::InstantiateDump(path, parent);  // logs a missing layout
  if (!go) return nullptr;
  SettingsPanel* panel = go->GetComponentInChildren<SettingsPanel>(true);
  if (!panel) {
    engine::Debug::LogError("SettingsPanel: \"" + path + "\" has no settings panel");
    // The instance already exists under the parent, so without its panel component it must be
    // taken away again.
    engine::Destroy(*go);
    return nullptr;
  }
  panel->removeClicked = std::move(remove);
  return panel;
}

std::string SettingsPanel::VibrateIconPath(bool on) {
  return on ? "UI/icon_zhengdong" : "UI/icon_zhengdong2";
}
std::string SettingsPanel::SoundIconPath(bool on) { return on ? "UI/icon_yinxiao" : "UI/icon_yinxiao2"; }
std::string SettingsPanel::MusicIconPath(bool on) { return on ? "UI/icon_yinyue" : "UI/icon_yinyue2"; }

void SettingsPanel::SetIcons() {
  SetSprite(vibrateIcon.get(), VibrateIconPath(GameManager::Vibrate));
  SetSprite(soundIcon.get(), SoundIconPath(GameManager::Sound));
  SetSprite(musicIcon.get(), MusicIconPath(GameManager::Music));
}

void SettingsPanel::Start() {
  SetIcons();
  transform().SetAsLastSibling();
  engine::Ref<SettingsPanel> self(this);
  Wire(vibrate.get(), [self] {
    // SetVibrate returns the new state, which picks the icon. The switch comes before the
    // feedback, so sound and vibration are asked for under the new setting; the sound and music
    // toggles below keep the same order.
    const bool on = GameManager::SetVibrate();
    if (self) SetSprite(self->vibrateIcon.get(), VibrateIconPath(on));
    GameManager::PlaySound("Common:button");
    GameManager::TouchFeedback(1);  // only once vibration is on
  });
  Wire(sound.get(), [self] {
    const bool on = GameManager::SetSound();
    if (self) SetSprite(self->soundIcon.get(), SoundIconPath(on));
    GameManager::PlaySound("Common:button");
    GameManager::TouchFeedback(1);
  });
  Wire(music.get(), [self] {
    const bool on = GameManager::SetMusic();
    if (self) SetSprite(self->musicIcon.get(), MusicIconPath(on));
    GameManager::PlaySound("Common:button");
    GameManager::TouchFeedback(1);
  });
  Wire(close.get(), [self] {
    GameManager::TouchFeedback(1);
    GameManager::PlaySound("Common:button");
    if (self) self->Close();
  });
  Wire(removeAds.get(), [self] {
    GameManager::TouchFeedback(1);
    GameManager::PlaySound("Common:button");
    if (!self) return;
    // A copy: the completion may open another panel.
    std::function<void()> remove = self->removeClicked;
    if (remove) remove();
    // The callback may already have taken the panel away, so the Ref is tested again.
    if (self) self->Close();
  });
  // An empty action leaves the button with its press tweens and no click listener.
  Wire(restore.get(), nullptr);  // purchases are not part of this game
  Wire(privacy.get(), [] {
    GameManager::TouchFeedback(1);
    GameManager::PlaySound("Common:button");
    if (GameManager* gm = GameManager::Instance.get()) gm->GdprLevelEnd();
    Gdpr::GameSettingButtonGoDGPR();
  });
}

void SettingsPanel::Wire(UIEvent* button, std::function<void()> click) {
  if (!button) return;
  engine::Ref<engine::Transform> target(&button->transform());
  button->onPointerDown.AddListener([target](engine::PointerEventData&, engine::GameObject&) {
    if (!target) return;
    // Press and release tween the same scale, so the running tween is stopped first and the new
    // one starts from the scale reached so far.
    engine::DOKill(*target);
    engine::DOScale(*target, kPressScale, kPressTime);
  });
  button->onPointerUp.AddListener([target](engine::PointerEventData&, engine::GameObject&) {
    if (!target) return;
    engine::DOKill(*target);
    engine::DOScale(*target, 1.0f, kPressTime);
  });
  // Calling an empty std::function throws, so no listener is added for one.
  if (click)
    button->onPointerClick.AddListener(
        [click = std::move(click)](engine::PointerEventData&, engine::GameObject&) { click(); });
}

void SettingsPanel::Close() {
  // The remove-ads callback may have started the destruction already; a second Destroy is then
  // skipped.
  if (!gameObject().isDestroying()) engine::Destroy(gameObject());
}

void SettingsPanel::Serialize(engine::Archive& ar) {
  ar("vibrate", vibrate);
  ar("sound", sound);
  ar("music", music);
  ar("close", close);
  ar("removeAds", removeAds);
  ar("restore", restore);
  ar("privacy", privacy);
  ar("vibrateIcon", vibrateIcon);
  ar("soundIcon", soundIcon);
  ar("musicIcon", musicIcon);
  ar("popup", popup);
}

void RegisterSettingsPanelComponents() { engine::ComponentRegistry::Register<SettingsPanel>(); }
