// Cash and its count-up, the settings toggles and the sound and haptic gates.
#include <algorithm>
#include <cmath>

#include "core/ui_event.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/particle_force_field.h"
#include "engine/player_prefs.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "game/sound_util.h"
#include "game/stored_keys.h"
#include "game/stored_progress.h"
#include "game/utils.h"
#include "platform/analytics/analytics_keys.h"
#include "platform/analytics/debug_log_controller.h"
#include "platform/native/vt_native.h"
#include "platform/sound/qs_sound2d.h"

namespace {
// Limits the label only, not the amount held: 1000000 and above read "999999", and an amount below
// zero reads "0".
constexpr int32_t kCashLabelCap = 1000000;
constexpr int32_t kCountUpSteps = 20;
// Seconds of game time between two throttled sounds (a hair under 0.1 s, so
// that sounds six frames apart still both play despite rounding).
constexpr double kSoundGap = 0.1 - 1e-4;
// The heart-beat record goes out every 30 s of play in the game scene.
constexpr float kHeartBeatSeconds = 30.0f;
}  // namespace

// ---------------------------------------------------------------- cash

void GameManager::InitCash() {
  if (UIEvent* b = cashBar.get()) {
    WirePressScale(b, cashIcon.get());
    b->onPointerClick.AddListener([](engine::PointerEventData&, engine::GameObject&) {
      TouchFeedback(1);
      PlaySound("Common:button");
    });
  }
  Cash = stored_progress::Cash();
  if (engine::Text* t = cashText.get()) t->SetText(CashLabel(Cash));
}

std::string GameManager::CashLabel(int32_t cash) {
  if (cash < 0) return "0";
  return cash >= kCashLabelCap ? "999999" : std::to_string(cash);
}

void GameManager::RefreshCash(int32_t delta) {
  // Saturates instead of wrapping around at the ends of int32.
  const int64_t sum = int64_t{Cash} + delta;
  // With Cash at 2147483600 and a delta of 100, the 64-bit sum is 2147483700 and the clamp gives
  // 2147483647. The sum must be widened before the addition, or it would overflow first.
  Cash = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  if (engine::Text* t = cashText.get()) t->SetText(CashLabel(Cash));
  engine::PlayerPrefs::SetInt(CurrencySaveKey, Cash);
}

bool GameManager::TryConsumeCash(int32_t amount) {
  // All or nothing: an amount equal to Cash passes and leaves 0, a larger one changes nothing and
  // returns false.
  if (Cash < amount) return false;
  RefreshCash(-amount);
  return true;
}

void GameManager::ShowCashParticle(int32_t addCash, const std::string& par,
                                   std::function<void()> finishAction) {
  StartCoroutine(CashCountUp(addCash, par, std::move(finishAction)));
}

engine::Routine GameManager::CashCountUp(int32_t addCash, std::string par,
                                         std::function<void()> finishAction) {
  engine::GameObject* fx = Utils::InstantiateDump("Particles/Prefabs/ZEB310_effect_money" + par, ui.get());
  if (fx) {
    float b = 1;
    if (par.empty()) {
      // The effect without a suffix is shown at twice its size, so the local offsets below are
      // divided by 2: 200 at scale 2 lands where 400 does at scale 1.
      fx->transform().SetLocalScale(fx->transform().localScale() * 2.0f);
      b = 2;
    }
    if (engine::Transform* field = fx->transform().FindDeep("fengcang")) {
      // The force field is set from the cash bar's height, 75 units below it, so the pull follows
      // the bar's place in the layout. Without a bar the height counts as 0.
      const float barY = cashBar ? cashBar->transform().localPosition().y : 0.0f;
      field->SetLocalPosition({400 / b, (barY - 75) / b, 0});
      if (auto* pull = field->gameObject().GetComponent<engine::ParticleSystemForceField>())
        pull->gravity = engine::Random::Range(4.0f, 4.5f);
    }
  }
  co_await engine::WaitForSeconds(0.5f);
  PlaySound("SFX:getcash");
  // Rounded up, so the count never takes more than kCountUpSteps frames: 250 / 20 = 12.5 becomes
  // 13. A small sum takes fewer, as 7 gives a step of 1 and seven frames.
  const int64_t step = static_cast<int64_t>(std::ceil(static_cast<double>(addCash) / kCountUpSteps));
  int64_t added = 0;
  // Each pass also stores the new amount through RefreshCash. With addCash at 0 or below the loop
  // is skipped and finishAction still runs.
  while (added < addCash) {
    added += step;
    TouchFeedback(1);
    // The last step is cut to what is left. For 250 in steps of 13, the twentieth pass brings
    // added to 260, so it pays 250 - 247 = 3 and the total is exact.
    RefreshCash(static_cast<int32_t>(added > addCash ? addCash - (added - step) : step));
    co_await engine::NextFrame{};
  }
  if (finishAction) finishAction();
}

void GameManager::SetCashBar() {
  if (UIEvent* b = cashBar.get()) b->transform().SetAsLastSibling();
}

// ---------------------------------------------------------------- settings

void GameManager::InitSettings() {
  // The stored value means "off", the reverse of the field: 0 is vibration on.
  Vibrate = ReadInt(kVibrateOff) == 0;
  Sound = !QSSound2D::MuteSoundEffect();
  Music = !QSSound2D::MuteBackground();
}

bool GameManager::SetVibrate() {
  // Written before the flip, so the old value decides: Vibrate true now means it is being turned
  // off, and 1 is stored.
  WriteInt(kVibrateOff, Vibrate ? 1 : 0);
  Vibrate = !Vibrate;
  return Vibrate;
}

bool GameManager::SetSound() {
  // Here the flip comes first, and the mute flag is the opposite of the new value.
  Sound = !Sound;
  QSSound2D::SetMuteSoundEffect(!Sound);
  return Sound;
}

bool GameManager::SetMusic() {
  Music = !Music;
  QSSound2D::SetMuteBackground(!Music);
  return Music;
}

// ---------------------------------------------------------------- gates

void GameManager::TouchFeedback(int32_t strength) {
  if (Vibrate) VTNative::Instance().PlayUIImpactFeedback(strength);
}

void GameManager::PlaySound(const std::string& key) {
  if (Sound) SoundUtil::PlaySoundEffect(key);
}

// Not gated by Sound, so an effect that was already playing when the setting went off can still be
// stopped.
void GameManager::StopSound(const std::string& key) { SoundUtil::StopSoundEffect(key); }

bool GameManager::IsPlaySound(const std::string& key) { return SoundUtil::IsPlaySoundEffect(key); }

void GameManager::PlayBackground(const std::string& key) {
  if (Music) SoundUtil::PlayBackground(key);
}

bool GameManager::CanPlaySound() {
  const double now = engine::Time::timeAsDouble();
  // Zero stands for no sound yet, so the first call passes. A refused call leaves the mark alone;
  // otherwise steady requests would keep pushing the gap ahead and nothing would play.
  if (lastPlaySoundTime != 0 && now - lastPlaySoundTime < kSoundGap) return false;
  lastPlaySoundTime = static_cast<float>(now);
  return true;
}

engine::Routine GameManager::HeartBeat() {
  // Read once at the start: a change of the setting later neither starts nor ends this loop.
  if (ReadInt(kIsOpenLog) != 1) co_return;
  for (;;) {
    co_await engine::WaitForSeconds(kHeartBeatSeconds);
    // The level is read afresh for each beat, so the record follows the player to later levels.
    DebugLogController::markHeartbeat(ReadInt(kCurrentGameLevel));
  }
}
