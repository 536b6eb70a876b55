/*
 * Plays the loading screen as one coroutine: two partial fills on a fixed timetable, a wait for
 * the real state, then the last fill and the consent check. The early fills do not measure
 * progress. StartGame is static, so as a completion it depends on no live Loading object.
 */
#include "platform/boot/loading.h"

#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "engine/serialize.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui/image.h"
#include "game/game_manager.h"
#include "platform/ads/ad_keys.h"
#include "platform/boot/application_scene.h"
#include "platform/boot/boot_links.h"
#include "platform/boot/remote_config.h"
#include "platform/consent/gdpr_init.h"

void Loading::Serialize(engine::Archive& ar) { ar("bar", bar); }

void Loading::Start() { StartCoroutine(Run()); }

void Loading::Fill(float amount) {
  // The bar is optional: without one the timing and the hand-over still run.
  if (!bar) return;
  engine::DOFillAmount(*bar, amount, kFillSeconds).SetEase(engine::Ease::Linear);
}

engine::Routine Loading::Run() {
  co_await engine::WaitForSeconds(0.05f);
  Fill(0.2f);
  co_await engine::WaitForSeconds(0.5f);
  Fill(0.7f);
  co_await engine::WaitForSeconds(1);
  // The ads poll comes first, so it is called at each test, and the boot flag is read only once
  // the poll holds.
  engine::WaitUntil ready(
      [] { return boot_links::IsMaxSDKInitialized() && ApplicationScene::AppInitializeOver; });
  co_await ready;
  Fill(1);
  // As long as the fill's tween, so the bar can reach the end before the consent check appears.
  co_await engine::WaitForSeconds(kFillSeconds);
  GdprInit::Create(&Loading::StartGame);
}

void Loading::StartGame() {
  if (ReadInt(kIsOpenLog) == 1) boot_links::MarkLoadingEnd();
  const char* scene = GameManager::princessLevel != 0 ? "PrincessScene" : "GameScene";
  engine::Debug::Log(std::string("Loading: opening ") + scene);
  engine::SceneManager::LoadScene(scene);
}
