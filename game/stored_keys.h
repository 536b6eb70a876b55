// Every key the game keeps in the settings store, each string written once,
// beside its type, the value an absent key reads as and (for numbers) the
// range a stored value must lie in. Read and write them with ReadInt /
// WriteInt (engine/stored_key.h): a value of another type or out of range
// reads as the default, with one log line.
//
// Keys that belong to one service stay beside it, under the same rule:
//   platform/ads/ad_keys.h            "adType", "CuntDown", "isOpenRewardedVideo",
//                                     "isOpenInterstitial", "isOpenBanner", "isRemovedAds"
//   platform/analytics/analytics_keys.h  "isOpenLog", "currentGameLevel", "progress",
//                                     "gamePass", "currentGameLevelSkip", "gameName", "ANALYTICS"
//   platform/consent/consent_keys.h   "IsCheaked", "IsEUName", "UserChoose", "ADVERTISING"
//   platform/native/native_types.h    "isFirstRunAfterInstall"(2), "isFirstPlay",
//                                     "IsNewVantoAndroidNativeVersion", "H5_DEVICE_ID"
//   platform/sound/sound_keys.h       "isSound2DMute", "isSound2DMuteSoundEffect",
//                                     "isSound2DMuteBackground"
//   platform/strings/prompt_keys.h    "first_rate_show", "register_notification"
//   platform/boot/remote_config.h     "configUrl"
// The state of a run that is not stored (statics surviving a scene reload)
// is reset as a whole by engine::ResetRunState() (engine/run_state.h).
#pragma once

#include <cstdint>

#include "engine/stored_key.h"
#include "platform/ads/ad_keys.h"
#include "platform/analytics/analytics_keys.h"

// --- progress, cash and settings ---

// The stored level 1..30 (game/stored_progress.h reads it clamped).
inline constexpr StoredIntKey kPlayerLevel{"TidyNest_PlayerLevel", 1};
// The loop count, 0 or more.
inline constexpr StoredIntKey kPlayerLoop{"TidyNest_PlayerLoop", 0};
// The cash balance.
inline constexpr StoredIntKey kPlayerCash{"TidyNest_PlayerCash", 0};
// 1 = vibration off.
inline constexpr StoredIntKey kVibrateOff{"TidyNest_Vibrate", 0, 0, 1};
// 1 once the guidance of the first levels was completed.
inline constexpr StoredIntKey kNoviceGuidance{"TidyNest_NoviceGuidance", 0, 0, 1};
// 1 once the 200-cash welcome award was given.
inline constexpr StoredIntKey kFirstAward{"Player_FirstAward", 0};
// 1 once level 4 of the first loop was opened (recorded only).
inline constexpr StoredIntKey kFirstPopupRemoveAds{"Player_FirstPopupRemoveAds", 0};
// 1 once the first (free) multiplied reward was taken.
inline constexpr StoredIntKey kFirstGetMultiple{"Player_FirstGetMultiple", 0};
// 1 once a level has been started in this run (boot stores 0).
inline constexpr StoredIntKey kIsStart{"isStart", 0};

// --- level bookkeeping ---

// Displayed level number of the last ordinary level.
inline constexpr StoredIntKey kCurrentV{"currentv", 0};
// "start{0}" with the displayed level: index 0..2 of the highest star won;
// absent (read as -1) = no star yet.
inline constexpr StoredIntPattern kStarRecord{"start{0}", -1, 0, 2};
// "WardrobeTask_{0}" with the stored level: 1 = its timed task was won.
inline constexpr StoredIntPattern kWardrobeTask{"WardrobeTask_{0}", 0, 0, 1};
// "Player_PrincessLevel_{0}" with the stored level: 1 = its princess offer was taken.
inline constexpr StoredIntPattern kPrincessLevelTaken{"Player_PrincessLevel_{0}", 0, 0, 1};
// Written 0 by the princess offer's video button; read by nothing.
inline constexpr StoredIntKey kPrincessPopup{"PrincessPopup", 0};

// --- level countdown and timed tasks ("CuntDown" is in ad_keys.h) ---

// Seconds left on the level countdown; never negative.
inline constexpr StoredIntKey kCuntDownTime{"CuntDownTime", 0, 0};
// "leveTime{0}" with the displayed level 1..120: its countdown seconds.
// Absent (a data folder that never booted), it reads as the 100 s a start
// without a usable configuration stores; 0 means the level has no countdown.
inline constexpr StoredIntPattern kLevelTime{"leveTime{0}", 100, 0};

// --- rewarded videos waiting for their reward ---

// Displayed level number chosen in the level selection, 1..120 (0 = none).
inline constexpr StoredIntKey kChangeLeve{"changeLeve", 0, 0, 120};
// The page the level selection opens at, 1..10 (the page shown last).
inline constexpr StoredIntKey kStageSelectPage{"TidyNest_StageSelectPage", 1, 1, 10};
// Skin slot 0..23 of the achievements panel whose video is pending.
inline constexpr StoredIntKey kChangeRvIndex{"changeRvIndex", 0, 0, 23};

// --- skins ---

// "{0}_{1}" with an ItemType name and a skin number: 1 = that skin is owned.
inline constexpr StoredIntPattern kSkinOwned{"{0}_{1}", 0, 0, 1};
// "skinIndex{0}" with a game-wide skin index: 1 = owned.
inline constexpr StoredIntPattern kSkinIndexOwned{"skinIndex{0}", 0, 0, 1};
// "skinIndexM{0}" with a game-wide skin index: 1 = unlocked in the achievements panel.
inline constexpr StoredIntPattern kSkinIndexUnlocked{"skinIndexM{0}", 0, 0, 1};

// --- switches of the common sound calls: text "1" on, "0" off, absent = on ---

inline constexpr StoredStringKey kGameSettingVoice{"GameSetting_voice", "1"};
inline constexpr StoredStringKey kGameSettingMusic{"GameSetting_music", "1"};
inline constexpr StoredStringKey kGameSettingVibrator{"GameSetting_vibrator", "1"};
inline constexpr StoredStringKey kGameSettingTouchFeedback{"GameSetting_touchFeedback", "1"};
