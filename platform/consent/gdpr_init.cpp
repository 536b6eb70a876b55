/*
 * Decides whether the game opens straight away or the consent pages come first. Create acts at
 * once on a stored flag, or makes a persistent object whose Start and Update call GetStata until
 * an answer settles it. Finish stores the flag and takes that object down, while Inst keeps a
 * second check from starting beside a running one.
 */
#include "platform/consent/gdpr_init.h"

#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/run_state.h"
#include "engine/time.h"
#include "platform/consent/consent_keys.h"
#include "platform/consent/consent_native.h"
#include "platform/consent/gdpr.h"

void GdprInit::Create(std::function<void()> onStartGame) {
  // Stored before the check runs, since Create may call Gdpr::StartGame before it returns.
  Gdpr::startGame = std::move(onStartGame);
  Create();
}

void GdprInit::Create() {
  if (engine::PlayerPrefs::GetInt(ConsentKeys::kIsChecked, ConsentKeys::kDefault) != 0) {
    GDPRChecked = true;
    if (!Gdpr::IsEu() || Gdpr::ChartBoostHasCD()) {
      Gdpr::StartGame();
    } else {
      Gdpr::ShowOnAppLaunch();
    }
    return;
  }
  if (Inst) {
    // One check at a time: the running one uses the new completion.
    engine::Debug::LogWarning("GdprInit: a consent check is already running");
    return;
  }
  engine::GameObject& go = engine::GameObject::Create(kObjectName);
  engine::DontDestroyOnLoad(go);
  Inst = go.AddComponent<GdprInit>();
}

void GdprInit::Start() {
  Inst = this;
  GetStata();
}

void GdprInit::Update() {
  if (!IsUpdate) return;
  time += engine::Time::unscaledDeltaTime();
  if (time >= kAskInterval) {
    // Carries the overshoot over: at 0.52 s, 0.02 s stays, so the next question comes after
    // another 0.48 s.
    time -= kAskInterval;
    GetStata();
  }
}

void GdprInit::GetStata() {
  switch (ConsentNative::GetAdsConsent()) {
    case ConsentNative::Answer::NoConsent:
      engine::Debug::Log("--------------GDPR检测成功:NO_USER_CONSENT");
      Finish();
      Gdpr::ShowOnAppLaunch();
      break;
    case ConsentNative::Answer::HasConsent:
      engine::Debug::Log("--------------GDPR检测成功:HAS_USER_CONSENT");
      // Finish comes first so that GDPRChecked is already true when the game opens;
      // TopGdprTips::Create makes no banner without it.
      Finish();
      Gdpr::StartGame();
      break;
    case ConsentNative::Answer::SdkNotInitialised:
      ++FirstFaildNum;
      engine::Debug::Log("--------------GDPR检测失败:" + std::to_string(FirstFaildNum));
      // The first failure comes from Start, the second from Update about half a second later. No
      // answer was received, so this branch leaves kIsChecked unwritten.
      if (FirstFaildNum == 2) {
        IsUpdate = false;
        Gdpr::StartGame();
      } else if (FirstFaildNum > 2) {
        GDPRChecked = true;
        IsUpdate = false;
        if (Inst.get() == this) Inst.reset();
        engine::Destroy(gameObject());
      }
      break;
  }
}

void GdprInit::Finish() {
  engine::PlayerPrefs::SetInt(ConsentKeys::kIsChecked, 1);
  engine::PlayerPrefs::Save();
  GDPRChecked = true;
  // Keeps Update from asking again if it still runs before the object is gone.
  IsUpdate = false;
  if (Inst.get() == this) Inst.reset();
  engine::Destroy(gameObject());
}

void GdprInit::OnDestroy() {
  if (Inst.get() == this) Inst.reset();
}

void GdprInit::ResetStatics() {
  Inst.reset();
  GDPRChecked = false;
}

TN_RUN_STATE("GdprInit", [] { GdprInit::ResetStatics(); });
