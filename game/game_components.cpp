/*
 * Enters the component types of the game, its panels and the consent, analytics and ad modules
 * into the registry with one call. Three types are registered directly, the others through a
 * function of their own module.
 */
#include "engine/component_registry.h"
#include "game/achievement_panel.h"
#include "game/debug_panel.h"
#include "game/finger.h"
#include "game/game_helper_components.h"
#include "game/game_manager.h"
#include "game/menu_buttons.h"
#include "game/princess_popup.h"
#include "game/rv_tip.h"
#include "game/settings_panel.h"
#include "game/skins_store.h"
#include "game/success.h"
#include "game/task_components.h"
#include "platform/ads/ads_components.h"
#include "platform/analytics/analytics_components.h"
#include "platform/consent/consent_components.h"

// A new component type needs its own Register line here or in one of the functions called below; a
// new module needs its function added to this list.
void RegisterGameComponents() {
  engine::ComponentRegistry::Register<GameManager>();
  engine::ComponentRegistry::Register<Finger>();
  engine::ComponentRegistry::Register<PrincessPopup>();
  RegisterGameHelperComponents();
  RegisterSuccessComponents();
  RegisterMenuButtonComponents();
  RegisterTaskComponents();
  RegisterSkinsComponents();
  RegisterAchievementComponents();
  RegisterSettingsPanelComponents();
  RegisterDebugPanelComponents();
  RegisterRvTipComponents();
  // The consent button of the HUD and the consent scene.
  RegisterConsentComponents();
  // The game scene carries the analytics and ad-callback objects.
  RegisterAnalyticsComponents();
  RegisterAdsComponents();
}
