/*
 * Shows or removes the banner that leads a player back to the consent settings. Create checks the
 * conditions, makes the single banner from its prefab and wires the tap; Start then fills in the
 * text and slides it in. Inst and isshow are shared by all calls and tell Create that a banner is
 * already there.
 */
#include "platform/consent/top_gdpr_tips.h"

#include "content/resources_manager.h"
#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/run_state.h"
#include "engine/transform.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/consent/gdpr.h"
#include "platform/consent/gdpr_init.h"
#include "platform/consent/gdpr_template.h"

void TopGdprTips::Create() {
  // Without a finished check, outside the consent region or with ChartBoostHasCD there is nothing
  // to offer, so a banner left from earlier goes as well.
  if (!GdprInit::GDPRChecked || !Gdpr::IsEu() || Gdpr::ChartBoostHasCD()) {
    ButtonShow = false;
    if (TopGdprTips* banner = Inst.get()) banner->Close();
    return;
  }
  if (isshow || Inst) {
    ButtonShow = true;
    return;
  }
  // The prefab may be absent, and a loaded one may still fail to instantiate; both cases end in
  // the one check below.
  auto prefab = ResourcesManager::Load<engine::Prefab>(kPrefabPath, false);
  engine::GameObject* go = prefab ? engine::Instantiate(*prefab) : nullptr;
  if (!go) {
    engine::Debug::LogError("TopGdprTips: \"" + std::string(kPrefabPath) + "\" is missing or broken");
    return;
  }
  TopGdprTips* banner = go->AddComponent<TopGdprTips>();
  // Known at once, so that a second call before it starts makes no second one.
  Inst = banner;
  engine::Transform* bg = go->transform().Find("bg");
  if (!bg) {
    engine::Debug::LogError("TopGdprTips: the banner has no \"bg\"");
    return;
  }
  UIEvent* relay = bg->gameObject().GetComponent<UIEvent>();
  if (!relay) relay = bg->gameObject().AddComponent<UIEvent>();
  engine::Ref<TopGdprTips> self(banner);
  relay->onPointerClick.AddListener([self](engine::PointerEventData&, engine::GameObject&) {
    if (TopGdprTips* b = self.get()) b->Click();
  });
}

void TopGdprTips::Click() {
  // Copied first: closing clears the hook.
  std::function<void()> levelEnd = OutGameLevelEnd;
  if (levelEnd) levelEnd();
  Close();
  Gdpr::ChangeToThis(3);
}

void TopGdprTips::Start() {
  isshow = true;
  Inst = this;
  engine::Transform* bg = transform().Find("bg");
  if (engine::Transform* t = transform().Find("bg/Text"))
    if (auto* text = t->gameObject().GetComponent<engine::Text>())
      text->SetText(GDPRTemplate::TextOf("@1023"));
  engine::DontDestroyOnLoad(gameObject());
  if (auto* rect = dynamic_cast<engine::RectTransform*>(bg)) {
    // Falls back to the set size when the computed height is not positive. With a height of 120
    // the banner starts at y 120 and slides to 0 within kSlideTime.
    const float height = rect->rect().height > 0 ? rect->rect().height : rect->sizeDelta().y;
    rect->SetAnchoredPosition({0, height});
    engine::DOAnchorPos(*rect, engine::Vector2(0, 0), kSlideTime);
  }
}

void TopGdprTips::Close() {
  OutGameLevelEnd = nullptr;
  // Close may come again while the object is already going away; it must not be destroyed twice.
  if (!gameObject().isDestroying()) engine::Destroy(gameObject());
  isshow = false;
}

void TopGdprTips::OnDestroy() {
  // Only the current banner clears the shared state, so the late end of an older one cannot erase
  // its successor.
  if (Inst.get() == this) {
    Inst.reset();
    isshow = false;
  }
}

void TopGdprTips::ResetStatics() {
  Inst.reset();
  isshow = false;
  ButtonShow = false;
}

TN_RUN_STATE("TopGdprTips", [] { TopGdprTips::ResetStatics(); });
