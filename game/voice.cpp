/*
 * Reads and writes four on/off settings and drives the background music from them. The static
 * flags remember whether music was started and whether it is paused, so PlayBgMusic can choose
 * between starting, resuming and doing nothing. InstallSoundSwitches lets Common query the effect
 * and music settings at the time of a call.
 */
#include "game/voice.h"

#include "engine/handheld.h"
#include "engine/run_state.h"
#include "game/game_setting.h"
#include "game/stored_keys.h"
#include "platform/native/vt_native.h"
#include "platform/sound/common.h"
#include "platform/sound/qs_sound2d.h"

namespace {
constexpr const char* kVoiceKey = kGameSettingVoice.key;
constexpr const char* kMusicKey = kGameSettingMusic.key;
constexpr const char* kVibratorKey = kGameSettingVibrator.key;
constexpr const char* kTouchFeedbackKey = kGameSettingTouchFeedback.key;

// Any stored value other than "0" counts as on.
bool Switch(const char* key) { return GameSetting::GetConfig(key, "1") != "0"; }
void SetSwitch(const char* key, bool on) { GameSetting::SetConfig(key, on ? "1" : "0"); }
}  // namespace

bool Voice::GetVoice() { return Switch(kVoiceKey); }
void Voice::SetVoice(bool able) { SetSwitch(kVoiceKey, able); }

bool Voice::GetMusic() { return Switch(kMusicKey); }

void Voice::SetMusic(bool able, bool DoMusic) {
  // Stored before playing, because PlayBgMusic reads the switch back and would return at once if
  // it were still off.
  SetSwitch(kMusicKey, able);
  if (!DoMusic) return;
  if (able)
    PlayBgMusic();
  else
    PauseBackMusic();
}

void Voice::PlayBgMusic() {
  if (!GetMusic()) return;
  if (IsPlayingBackMusic) {
    if (IsPauseBackMusic) {
      QSSound2D::ResumeBackgroundMusic();
      IsPauseBackMusic = false;
    }
    // Music already started is not started again, even if BgMusicName has changed since.
    return;
  }
  Common::PlayBackground(BgMusicName);
  IsPlayingBackMusic = true;
}

void Voice::PlayNewBgMusic(const std::string& musicName) {
  // With music off the new name is not remembered either.
  if (!GetMusic()) return;
  BgMusicName = musicName;
  IsPlayingBackMusic = true;
  IsPauseBackMusic = false;
  Common::PlayBackground(BgMusicName);
}

void Voice::PauseBackMusic() {
  IsPauseBackMusic = true;
  QSSound2D::PauseBackgroundMusic();
}

bool Voice::GetVibrator() { return Switch(kVibratorKey); }

void Voice::SetVibrator(bool able) {
  SetSwitch(kVibratorKey, able);
  // A short vibration lets the player feel the setting just switched on.
  if (able) engine::Handheld::Vibrate();
}

bool Voice::GetTouchFeedback() { return Switch(kTouchFeedbackKey); }

void Voice::SetTouchFeedback(bool able) {
  SetSwitch(kTouchFeedbackKey, able);
  if (able) VTNative::Instance().PlayUIImpactFeedback(1);
}

void Voice::InstallSoundSwitches() {
  Common::soundSwitch = [] { return GetVoice(); };
  Common::musicSwitch = [] { return GetMusic(); };
}

void Voice::ResetStatics() {
  BgMusicName = "BGM:bg";
  IsPlayingBackMusic = false;
  IsPauseBackMusic = false;
}

TN_RUN_STATE("Voice", [] { Voice::ResetStatics(); });
