/*
 * Opens an offer for the current level, moves its two glitters and ends in a reward or a refusal.
 * Show runs CanShow, which leaves the level in jumpLevel; Start reads it for the preview and
 * LoadPrincessScene for the destination, so it must hold from opening to reward. Accepting goes
 * through the rewarded gate and then the screen fade. Refusing starts the countdown if kIsStart is
 * 1, runs rfClick and destroys the popup.
 */
#include "game/princess_popup.h"

#include "content/resources_manager.h"
#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "engine/serialize.h"
#include "engine/stored_key.h"
#include "engine/texture.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/count_down.h"
#include "game/game_manager.h"
#include "game/rewarded_gate.h"
#include "game/screen_fade.h"
#include "game/stored_keys.h"
#include "game/utils.h"

namespace {
constexpr int32_t kPrincessRewardCode = 3;

engine::Vector3 WithX(const engine::Transform& t, float x) {
  engine::Vector3 p = t.localPosition();
  p.x = x;
  return p;
}
}  // namespace

void PrincessPopup::ResetStatics() {
  Instance = nullptr;
  jumpLevel = 0;
}

TN_RUN_STATE("PrincessPopup", [] { PrincessPopup::ResetStatics(); });

// ---------------------------------------------------------------- the offer's rule

bool PrincessPopup::CanShow(int32_t level) {
  if (level == GameManager::showPrincessLevel) return false;
  if (ReadInt(kPrincessLevelTaken.For(level)) == 1) return false;
  if (level < kFirstLevel || level > kLastLevel || level % 2 == 0) return false;
  // Written after the checks, so an unavailable level leaves the earlier value; a successful call
  // changes the level an open popup leads to.
  jumpLevel = level;
  return true;
}

void PrincessPopup::ClearShowed() {
  for (int32_t level = kFirstLevel; level <= kLastLevel; level += 2)
    WriteInt(kPrincessLevelTaken.For(level), 0);
}

void PrincessPopup::Show(engine::Transform* parent, std::function<void()> call1,
                         std::function<void()> call2) {
  if (!CanShow(GameManager::level)) return;
  if (Instance) return;  // one offer at a time
  engine::GameObject* go = Utils::InstantiateDump(kPrefabPath, parent);
  PrincessPopup* shown = go ? go->GetComponent<PrincessPopup>() : nullptr;
  if (!shown) {
    if (go) engine::Destroy(*go);
    engine::Debug::LogError("PrincessPopup: no offer at \"Prefabs/Princess\"; the level goes on without it");
    return;
  }
  Instance = shown;
  shown->rvClick = std::move(call1);
  shown->rfClick = std::move(call2);
  // Marked as shown after the popup really opened, so a missing layout does not use up the level's
  // offer.
  GameManager::showPrincessLevel = jumpLevel;
}

// ---------------------------------------------------------------- the popup

void PrincessPopup::Start() {
  Instance = this;
  // The preview: the finished room of the layout on offer.
  if (engine::RawImage* image = rawImage.get()) {
    // For level 17 the princess level is (17 - 1) / 2 = 8; that is above the 7 layouts, so the
    // picture is number 8 - 7 = 1.
    const int32_t layout = LayoutOf(PrincessLevelOf(jumpLevel));
    if (auto picture =
            Utils::LoadAssetByRelativePath<engine::Texture2D>("UI/Princess/" + std::to_string(layout)))
      image->SetTexture(picture);
  }
  engine::Ref<PrincessPopup> self(this);
  if (UIEvent* b = rv.get())
    b->onPointerClick.AddListener([self](engine::PointerEventData&, engine::GameObject&) {
      if (self) self->OnAccept();
    });
  if (engine::Button* b = refuse.get())
    b->onClick.AddListener([self] {
      if (self) self->closeDestroy();
    });
  if (engine::Transform* g = glitter1.get()) g->SetLocalPosition(WithX(*g, posX1));
  if (engine::Transform* g = glitter2.get()) g->SetLocalPosition(WithX(*g, posX2));
}

void PrincessPopup::Update() {
  for (engine::Transform* g : {glitter1.get(), glitter2.get()}) {
    if (!g) continue;
    // speed is added once per Update. With limit (-200, 200), speed 5 and x at 195, the sum
    // reaches 200 and the glitter jumps to -200.
    float x = g->localPosition().x + speed;
    if (x >= limit.y) x = limit.x;
    g->SetLocalPosition(WithX(*g, x));
  }
}

void PrincessPopup::OnAccept() {
  GameManager::TouchFeedback(1);
  GameManager::PlaySound("Common:button");
  ThroughRewardedVideo(kPrincessRewardCode, [] {
    // The reward can arrive after the popup has gone, so the popup is looked up through Instance
    // at that moment; with none open nothing happens.
    if (PrincessPopup* open = Instance.get()) open->LoadPrincessScene();
  });
  WriteInt(kPrincessPopup, 0);
}

void PrincessPopup::LoadPrincessScene() {
  if (rvClick) rvClick();
  GameManager::princessLevel = PrincessLevelOf(jumpLevel);
  // The callback captures nothing from the popup, so the load does not depend on the popup living
  // until full black. The 0 adds no extra black time.
  ScreenFade::Show(0, [](ScreenFade&) { engine::SceneManager::LoadScene("PrincessScene"); }, {});
}

void PrincessPopup::closeDestroy() {
  // A second refuse click before the destruction must not start the countdown or run rfClick
  // again.
  if (closing_) return;
  closing_ = true;
  // The level set-up held the countdown back for the offer.
  if (ReadInt(kIsStart) == 1) CountDown::StartCuntDown();
  if (rfClick) rfClick();
  engine::Destroy(gameObject());
}

void PrincessPopup::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void PrincessPopup::Serialize(engine::Archive& ar) {
  ar("rv", rv);
  ar("refuse", refuse);
  ar("rawImage", rawImage);
  ar("popup", popup);
  ar("glitter1", glitter1);
  ar("glitter2", glitter2);
  ar("posX1", posX1);
  ar("posX2", posX2);
  ar("speed", speed);
  ar("limit", limit);
}
