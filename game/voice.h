// The switches of the common sound calls, stored through GameSetting as "1"
// (on) and "0" (off), absent meaning on: "GameSetting_voice" (effects),
// "GameSetting_music" (music), "GameSetting_vibrator" and
// "GameSetting_touchFeedback". Nothing in the game changes them; the settings
// panel works on the game manager's toggles.
#pragma once

#include <string>

class Voice {
 public:
  static inline std::string BgMusicName = "BGM:bg";
  static inline bool IsPlayingBackMusic = false;
  static inline bool IsPauseBackMusic = false;

  static bool GetVoice();
  static void SetVoice(bool able);
  static bool GetMusic();
  // With DoMusic, switching on plays the music and switching off pauses it.
  static void SetMusic(bool able, bool DoMusic);
  // Music on: resumes paused music, or starts BgMusicName when none plays.
  static void PlayBgMusic();
  // Music on: starts musicName as the new background music.
  static void PlayNewBgMusic(const std::string& musicName);
  static void PauseBackMusic();
  static bool GetVibrator();
  static void SetVibrator(bool able);
  static bool GetTouchFeedback();
  static void SetTouchFeedback(bool able);

  // Makes the common sound calls ask these switches.
  static void InstallSoundSwitches();
  // Back to the state of a fresh process (tests).
  static void ResetStatics();
};
