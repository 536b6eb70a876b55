/*
 * Runs the screen shown after a won level: it fills a gauge, lights stars, offers the cash reward
 * and then moves on to the skin offers or the next level. ShowProgress prepares the gauge and
 * buttons and starts the Wave coroutine, whose timed steps set cashCount and release the arrow
 * that FixedUpdate moves. The arrow's position sets the multiplier and so lastCashCount, the
 * amount on the multiplied button. Both buttons lead to Collect, which marks the screen as paid,
 * counts the cash in and starts TryToOpenItemStore.
 */
#include "game/success.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/config_tables.h"
#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/player_prefs.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "engine/serialize.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "game/rewarded_gate.h"
#include "game/screen_fade.h"
#include "game/skins_store.h"
#include "game/stored_keys.h"
#include "platform/ads/ad_keys.h"
#include "platform/analytics/analytics_keys.h"
#include "platform/analytics/debug_log_controller.h"
#include "platform/analytics/firebase_log.h"

using engine::PlayerPrefs::GetInt;
using engine::PlayerPrefs::SetInt;

namespace {
constexpr int kRewardCodeMultiple = 2;
// The props code of the cash rewards: the word null, in quotes on the wire.
const std::string kNoPropsCode = "null";
constexpr float kPressedScale = 0.875f;
constexpr float kPressTime = 0.15f;
constexpr float kPopTime = 0.25f;
}  // namespace

void Success::Awake() { Instance = this; }

void Success::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void Success::Serialize(engine::Archive& ar) {
  ar("popup", popup);
  ar("wave", wave);
  ar("text", text);
  ar("stars", stars);
  ar("particle", particle);
  ar("bar", bar);
  ar("arrow", arrow);
  ar("rvCash", rvCash);
  ar("rvCashText", rvCashText);
  ar("rvIcon", rvIcon);
  ar("getCash", getCash);
  ar("cashText", cashText);
  ar("next", next);
  ar("time", time);
  ar("speed", speed);
}

// ------------------------------------------------------------------ opening

void Success::ShowProgress(float rate, int32_t curLevel) {
  // A rate outside 0..1 (or none at all) would overfill the gauge and the reward.
  if (!(rate >= 0)) rate = 0;
  if (rate > 1) rate = 1;

  if (GameManager* gm = GameManager::Instance.get()) gm->SetCashBar();
  if (wave) {
    // The layout's position and size are recorded before the first SetHeight, which computes from
    // them; height keeps the full size that the fill is a fraction of.
    pos = wave->localPosition();
    size = wave->sizeDelta();
    height = size.y;
    SetHeight(0);
  }
  if (text) text->SetText("0%");
  WriteInt(kCuntDown, 0);
  if (ReadInt(kIsOpenInterstitial) == 1) {
    DebugLogController::showInterstitialAd();
    DebugLogController::loadBannerAd();
  }

  level = curLevel;
  cashLimit = 100;
  // True until the first multiplied reward has been taken. That first one needs no video, so the
  // video icon is hidden.
  firstGet = ReadInt(kFirstGetMultiple) == 0;
  if (firstGet && rvIcon) rvIcon->SetActive(false);

  engine::Ref<Success> self(this);
  if (rvCash) {
    engine::Ref<engine::Transform> button(&rvCash->transform());
    rvCash->onPointerDown.AddListener([button](engine::PointerEventData&, engine::GameObject&) {
      if (button) engine::DOScale(*button, kPressedScale, kPressTime);
    });
    rvCash->onPointerUp.AddListener([button](engine::PointerEventData&, engine::GameObject&) {
      if (button) engine::DOScale(*button, 1.0f, kPressTime);
    });
    rvCash->onPointerClick.AddListener([self](engine::PointerEventData&, engine::GameObject&) {
      if (self) self->OnRvCashClicked();
    });
  }
  if (getCash) {
    getCash->onPointerClick.AddListener([self](engine::PointerEventData&, engine::GameObject&) {
      if (self) self->OnGetCashClicked();
    });
  }
  StartCoroutine(Wave(rate));
}

void Success::SetHeight(float h) {
  if (!wave) return;
  wave->SetSizeDelta({size.x, h});
  // Grows upwards: the lower edge stays where the layout put the gauge's bottom.
  wave->SetLocalPosition(pos + engine::Vector3(0, h / 2, 0));
}

void Success::SetRvCashText() {
  if (rvCashText) rvCashText->SetText("+" + std::to_string(lastCashCount));
}

// ------------------------------------------------------------- fill routine

engine::Routine Success::Wave(float rate) {
  // The waits set the timeline: 1.25 s before the fill starts, `time` seconds of filling, 1.25 s
  // until the arrow moves, 0.75 s until the multiplied button is fully out and 3 s more before the
  // plain button pops. The later steps use the cashCount the fill leaves, so their order matters.
  GameManager::TouchFeedback(2);
  co_await engine::WaitForSeconds(0.65f);

  GameManager::PlaySound("SFX:Open");
  GameManager::TouchFeedback(2);
  co_await engine::WaitForSeconds(0.6f);

  GameManager::PlaySound("SFX:progress");
  // The ratio itself is tweened, so that its last value is exactly `rate`
  // and a star sitting on that rate lights.
  auto ratio = std::make_shared<float>(0.0f);
  engine::Ref<Success> self(this);
  engine::DOTween::To([ratio] { return *ratio; },
                      [self, ratio](float r) {
                        *ratio = r;
                        if (!self) return;
                        Success& s = *self;
                        s.SetHeight(r * s.height);
                        // This runs at every step of the tween, so StarHidden is what makes each
                        // star light, sound and get recorded once. A long step can light several
                        // stars together, in order.
                        if (r >= GameManager::Star1Height && s.StarHidden(0)) s.ActiveStar(0);
                        if (r >= GameManager::Star2Height && s.StarHidden(1)) s.ActiveStar(1);
                        if (r >= GameManager::Star3Height && s.StarHidden(2)) s.ActiveStar(2);
                        // Rounded down: a ratio of 0.5 with the limit of 100 gives 50 cash and
                        // shows 50%.
                        s.cashCount = static_cast<int32_t>(std::floor(r * s.cashLimit));
                        const int32_t percent = static_cast<int32_t>(std::floor(100 * r));
                        if (s.text) s.text->SetText(std::to_string(percent) + "%");
                        WriteInt(kProgress, percent);
                      },
                      rate, time)
      .SetEase(engine::Ease::Linear)
      .SetTarget(*this);
  co_await engine::WaitForSeconds(time);

  if (ReadInt(kIsOpenLog) == 1) {
    // The time is taken after the fill, so it includes the opening waits and the fill too.
    const double seconds = engine::Time::realtimeSinceStartup() - GameManager::levelStartSeconds;
    DebugLogController::markLevelEnd(ReadInt(kCurrentGameLevel), static_cast<int32_t>(std::floor(seconds)),
                                     ReadInt(kCurrentGameLevelSkip));
    FirebaseLog::incrementNum(FirebaseLog::gamePass);
    FirebaseLog::FirebaseLogEvent(FirebaseLog::gamePass, FirebaseLog::getNum(FirebaseLog::gamePass));
  }
  if (particle) particle->Play();
  GameManager::PlaySound("SFX:fireworks");
  co_await engine::WaitForSeconds(0.5f);

  GameManager::TouchFeedback(2);
  lastCashCount = multiple * cashCount;
  SetRvCashText();
  if (cashText) cashText->SetText("GET +" + std::to_string(cashCount));
  co_await engine::WaitForSeconds(0.5f);

  if (bar) engine::DOScale(*bar, 1.0f, kPopTime).SetEase(engine::Ease::OutBack);
  co_await engine::WaitForSeconds(kPopTime);

  // Until this is set FixedUpdate returns at once, so the arrow stands still and the amount set
  // above holds.
  begin = true;
  co_await engine::WaitForSeconds(0.5f);

  if (rvCash) engine::DOScale(rvCash->transform(), 1.0f, kPopTime).SetEase(engine::Ease::OutBack);
  co_await engine::WaitForSeconds(kPopTime);

  co_await engine::WaitForSeconds(3.0f);

  // On the very first success screen the plain reward is never offered; once
  // a reward is being counted in there is nothing left to offer.
  if (!firstGet && !paid_ && getCash)
    engine::DOScale(getCash->transform(), 1.0f, kPopTime).SetEase(engine::Ease::OutBack);
}

// A star missing from the layout counts as not hidden, so ActiveStar is not called for it: it
// plays no sound and leaves no record.
bool Success::StarHidden(int32_t i) const {
  if (i < 0 || i >= static_cast<int32_t>(stars.size())) return false;
  engine::GameObject* star = stars[i].get();
  return star && !star->activeSelf();
}

void Success::ActiveStar(int32_t i) {
  GameManager::PlaySound("SFX:stars");
  GameManager::TouchFeedback(2);
  if (i >= 0 && i < static_cast<int32_t>(stars.size()) && stars[i]) stars[i]->SetActive(true);
  const std::string key = StarRecordKey(ReadInt(kCurrentV));
  // The record only rises. With 1 stored, star 0 changes nothing and star 2 writes 2; the default
  // of -1 lets even index 0 count as better than no star.
  if (GetInt(key, -1) < i) SetInt(key, i);
}

std::string Success::StarRecordKey(int32_t displayedLevel) { return kStarRecord.For(displayedLevel).key; }

int32_t Success::GetSubSeconds(std::chrono::system_clock::time_point start,
                               std::chrono::system_clock::time_point end) {
  const double seconds = std::chrono::duration<double>(end - start).count();
  // The order of the two times does not matter, and fractions are dropped: 2.9 s apart in either
  // direction gives 2.
  return static_cast<int32_t>(std::fabs(seconds));
}

// ---------------------------------------------------------- multiplier arrow

int32_t Success::MultipleAt(float x) {
  // Only the distance from the centre counts, so both sides pay alike, and a distance exactly on a
  // band's edge gets the higher multiplier.
  const float d = std::fabs(x);
  if (d > kBandOuter) return 2;
  if (d > kBandInner) return 3;
  return 5;
}

void Success::FixedUpdate() {
  if (!begin || !arrow) return;
  engine::Vector3 p = arrow->localPosition();
  float x = p.x;
  bool turned = false;
  // An arrow that starts on or past a turning point turns there instead of
  // sticking.
  if (moveLeft) {
    if (x > -kArrowLimit) x -= speed;
    if (x <= -kArrowLimit) {
      x = -kArrowLimit;
      moveLeft = false;
      turned = true;
    }
  } else {
    if (x < kArrowLimit) x += speed;
    if (x >= kArrowLimit) {
      x = kArrowLimit;
      moveLeft = true;
      turned = true;
    }
  }
  // At a turning point the multiplier is 2 whatever the bands say; elsewhere it follows the
  // position just reached.
  multiple = turned ? 2 : MultipleAt(x);
  p.x = x;
  arrow->SetLocalPosition(p);
  // The text is rewritten only when the amount changes. With 40 cash the button goes from +80
  // through +120 to +200 as the arrow nears the centre.
  if (multiple * cashCount != lastCashCount) {
    lastCashCount = multiple * cashCount;
    SetRvCashText();
  }
}

// ---------------------------------------------------------------- collecting

void Success::BlockButtons() {
  if (rvCash) rvCash->SetInterrupt(true);
  if (getCash) getCash->SetInterrupt(true);
}

void Success::OnGetCashClicked() {
  if (paid_) return;
  GameManager::TouchFeedback(1);
  GameManager::PlaySound("Common:button");
  if (ReadInt(kIsOpenLog) == 1)
    DebugLogController::markEarnVirtualCurrency(ReadInt(kCurrentGameLevel), cashCount, kNoPropsCode);
  Collect(cashCount);
}

void Success::OnRvCashClicked() {
  if (paid_) return;
  GameManager::TouchFeedback(1);
  GameManager::PlaySound("Common:button");
  if (firstGet) {
    curCashCount = lastCashCount;
    WriteInt(kFirstGetMultiple, 1);
    Collect(curCashCount);
    // This one report goes out whatever "isOpenLog" holds.
    DebugLogController::markEarnVirtualCurrency(ReadInt(kCurrentGameLevel), lastCashCount, kNoPropsCode);
    return;
  }
  engine::Ref<Success> self(this);
  ThroughRewardedVideo(kRewardCodeMultiple, [self] {
    if (self) self->RewardedWatchedv();
  });
}

void Success::RewardedWatchedv() {
  // A late reward after another payment pays nothing more.
  if (paid_) return;
  curCashCount = lastCashCount;
  Collect(curCashCount);
  if (ReadInt(kIsOpenLog) == 1)
    DebugLogController::markEarnVirtualCurrency(ReadInt(kCurrentGameLevel), curCashCount, kNoPropsCode);
}

void Success::Collect(int32_t amount) {
  BlockButtons();
  // Each path to a payment tests this flag before calling Collect, so one screen pays once. Wave
  // also reads it, and then leaves the plain button hidden.
  paid_ = true;
  engine::Ref<Success> self(this);
  auto then = [self] {
    if (self) self->StartCoroutine(self->TryToOpenItemStore());
  };
  if (GameManager* gm = GameManager::Instance.get()) {
    gm->ShowCashParticle(amount, "", then);
  } else {
    engine::Debug::LogWarning("Success: no game manager to count in " + std::to_string(amount) + " cash");
    // Without a manager no cash is counted in here, but the continuation still runs so that the
    // player is not left on a finished screen.
    then();
  }
}

// --------------------------------------------------------------- skin offers

engine::Routine Success::TryToOpenItemStore() {
  BlockButtons();
  co_await engine::WaitForSeconds(0.5f);

  std::vector<ItemsStoreTemplate> offers;
  auto table = ItemsStoreTemplateData::Instance();
  for (int slot = 1; slot <= 3; ++slot) {
    // Level 7 looks up level7_1, level7_2 and level7_3. A slot without a row or with an owned skin
    // is left out, so there are zero to three offers, in slot order.
    auto row = table->Tem("level" + std::to_string(level) + "_" + std::to_string(slot));
    if (row && ReadInt(kSkinOwned.For(row->item, std::to_string(row->type))) == 0) offers.push_back(*row);
  }
  // Captures nothing of this screen, because the store runs it after the screen has been
  // destroyed.
  auto toNextLevel = [] {
    if (GameManager* gm = GameManager::Instance.get()) gm->LevelClose();
    ScreenFade::Show(
        0, [](ScreenFade&) { engine::SceneManager::LoadScene("GameScene"); }, nullptr);
  };
  if (offers.empty()) {
    toNextLevel();
    co_return;
  }
  // The store goes under this screen's parent: as a child of the screen it would be destroyed
  // along with it by the next statement.
  SkinsStore::Show(transform().parent(), std::move(offers), toNextLevel);
  engine::Destroy(&gameObject());
}

TN_RUN_STATE("Success", [] { Success::Instance = nullptr; });
