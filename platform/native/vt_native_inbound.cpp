// The inbound path: messages from the native layer and their dispatcher.
#include "engine/audio_source.h"
#include "engine/log.h"
#include "engine/messages.h"
#include "platform/native/native_action.h"
#include "platform/native/native_message.h"
#include "platform/native/vt_native.h"
#include "platform/sound/qs_sound2d.h"

// Sets the one volume shared by everything the listener hears, so music and effects go silent
// together. The stored mute switch is not touched, which lets VolumeUp decide later whether sound
// may come back.
void VTNative::VolumeDown() { engine::AudioListener::volume = 0.0f; }

void VTNative::VolumeUp() {
  // The mute switch is read at this moment, so a player who muted the game, even while an ad was
  // on, stays in silence when the ad closes.
  if (!QSSound2D::Mute()) engine::AudioListener::volume = 1.0f;
}

// Entry point for messages of the native layer. A parsed message is offered in a fixed order:
// first the notification action, then the actions HandleActionCallback knows, and last the
// remembered callback. The first taker ends the search, so a callback sees only what the other two
// left over.
void VTNative::Native_Callback(const std::string& param) {
  NativeMessageFault fault = NativeMessageFault::None;
  const auto message = ParseNativeMessage(param, &fault);
  if (!message) {
    // Anything but three fields is ignored quietly; a tag or action that is
    // not a number is a format error of the native layer.
    if (fault == NativeMessageFault::Tag || fault == NativeMessageFault::Action)
      engine::Debug::LogError(std::string("Native_Callback: the ") +
                              (fault == NativeMessageFault::Tag ? "tag" : "action") +
                              " is not a decimal integer; message ignored: " + param);
    return;
  }
  // HandleActionCallback has no case for this action. Without the branch the message would fall
  // through to the remembered callback.
  if (message->action == VTNativeAction::_ACTION_BACK_WITH_NOTIFICATION) {
    // The value names a handler and its argument. When it cannot be parsed nothing is broadcast,
    // but the message still counts as used up.
    if (const auto note = ParseNativeNotification(message->value)) Broadcast(note->handler, note->argument);
    return;
  }
  if (HandleActionCallback(message->tag, message->value, message->action)) return;
  // The slot stays: every later unconsumed message reaches the same callback.
  if (last_callback_delegate) {
    // The copy keeps the callable alive while it runs. Assigning a new function to the slot from
    // inside the call would otherwise destroy the one being executed.
    NativeCallback callback = last_callback_delegate;  // it may replace itself
    callback(message->tag, message->value);
  }
}

void VTNative::Broadcast(const std::string& funcName) { engine::BroadcastMessage(funcName); }

void VTNative::Broadcast(const std::string& funcName, const std::string& param) {
  engine::BroadcastMessage(funcName, param);
}

// Splits a click value into type and id by position. "3,abc" raises type 3 with id "abc", and "3"
// raises type 3 with an empty id.
void VTNative::RaiseAdsClick(const std::string& value) {
  // Without listeners the value is not even parsed, so a malformed one logs no error.
  if (!OnAdsClick.HasHandlers()) return;
  // "<type>,<id>" style: the first character is the ad type.
  const auto type = ParseNativeInt(value.size() > 1 ? std::string_view(value).substr(0, 1) : value);
  if (!type) {
    engine::Debug::LogError("Native_Callback: the ad click has no numeric type; ignored: " + value);
    return;
  }
  // The length check also guards substr, which throws when the start lies beyond the end, as
  // position 2 does for a one-character value.
  OnAdsClick.Raise(*type, value.size() > 2 ? value.substr(2) : std::string());
}

// True means the action has a case here, not that somebody listened: an event without handlers
// still consumes its message. Only the default branch returns false and passes the message on to
// the remembered callback. A new action therefore needs its own case to stay away from that
// callback.
bool VTNative::HandleActionCallback(int tag, const std::string& value, int action) {
  using A = VTNativeAction;
  switch (action) {
    case A::ACTION_VOID_CONFIRM_QUIT:
      // The handlers run before the quit request, so their work is not cut off by it.
      OnUserConfirmQuit.Raise();
      QuitApplication();
      return true;
    case A::_ACTION_VOID_CALLBACK_REWARDEDVIDEO_REWARD: {
      // A copy, because a handler may start another video and change the shared key while the
      // event is being raised. The unlock and the event then still speak of the same item.
      const std::string key = s_lastRewardedVideoKey;
      SetRewardItemUnlocked(key, true);
      OnRewardedVideoReward.Raise(key, tag, value);
      return true;
    }
    case A::_ACTION_VOID_CALLBACK_REWARDEDVIDEO_START:
      // Sound goes off before the listeners run and returns with the STOP action. The reward
      // action leaves the volume alone.
      VolumeDown();
      OnRewardedVideoStart.Raise(s_lastRewardedVideoKey, tag, value);
      return true;
    case A::_ACTION_VOID_CALLBACK_REWARDEDVIDEO_STOP:
      VolumeUp();
      OnRewardedVideoClose.Raise(s_lastRewardedVideoKey, tag, value);
      return true;
    case A::_ACTION_VOID_CALLBACK_MOREGAME_SHOW:
    case A::_ACTION_VOID_CALLBACK_MOREGAME_CLOSE:
    case A::_ACTION_VOID_CALLBACK_MOREGAME_SELECTED:
      // Three actions share this branch. SHOW and CLOSE are tested by name and what remains is
      // SELECTED, so a fourth label added here would be reported as Selected too.
      if (applicationMoreGameEvent)
        applicationMoreGameEvent(action == A::_ACTION_VOID_CALLBACK_MOREGAME_SHOW ? MoreGameEvent::Show
                                 : action == A::_ACTION_VOID_CALLBACK_MOREGAME_CLOSE
                                     ? MoreGameEvent::Close
                                     : MoreGameEvent::Selected);
      return true;
    case A::_ACTION_VOID_CALLBACK_MOREGAME_BUTTON_CLICKED:
      // Consumed without effect, which keeps the button click from reaching the remembered
      // callback.
      return true;
    case A::_ACTION_VOID_CALLBACK_PAUSE_SOUND:
      VolumeDown();
      return true;
    case A::_ACTION_VOID_CALLBACK_RESUME_SOUND:
      VolumeUp();
      return true;
    case A::_ACTION_VOID_CALLBACK_GIFT_CODE_SUCCESS:
      OnHuaWeiGiftCodeSuccessed.Raise();
      return true;
    case A::_ACTION_VOID_CALLBACK_INTERSTITIAL_START:
      VolumeDown();
      OnInterstitialStart.Raise(value);
      return true;
    case A::_ACTION_VOID_CALLBACK_INTERSTITIAL_STOP:
      VolumeUp();
      OnInterstitialClose.Raise(value);
      return true;
    case A::_ACTION_VOID_CALLBACK_INTERSTITIAL_FAIL:
      // A failure restores the volume just as STOP does, so sound lowered by INTERSTITIAL_START
      // also comes back on this path.
      VolumeUp();
      OnInterstitialFail.Raise();
      return true;
    case A::_ACTION_VOID_CALLBACK_ADS_CLICK:
      RaiseAdsClick(value);
      return true;
    case A::_ACTION_VOID_CALLBACK_SHOW_GDPR_DIALOG:
      OnShowGDPRDialog.Raise();
      return true;
    case A::_ACTION_VOID_CALLBACK_FEEDLIST_SHOW:
      OnFeedListShow.Raise();
      return true;
    case A::_ACTION_VOID_CALLBACK_FEEDLIST_HIDE:
      OnFeedListHide.Raise();
      return true;
    case A::_ACTION_VOID_CALLBACK_BANNER_START:
      OnBannerShow.Raise(value);
      return true;
    case A::_ACTION_VOID_CALLBACK_BANNER_STOP:
      OnBannerHide.Raise(value);
      return true;
    case A::ACTION_VOID_CALLBACK_BANNER_LOADED:
      OnBannerLoaded.Raise(value);
      return true;
    case A::ACTION_VOID_CALLBACK_BANNER_LOAD_FAIL:
      OnBannerLoadFail.Raise(value);
      return true;
    case A::ACTION_VOID_CALLBACK_INTERSTITIAL_LOADED:
      OnInterstitialLoaded.Raise(value);
      return true;
    case A::ACTION_VOID_CALLBACK_INTERSTITIAL_LOAD_FAIL:
      OnInterstitialLoadFail.Raise(value);
      return true;
    case A::ACTION_VOID_CALLBACK_REWARDED_VIDEO_LOADED:
      OnRewardedVideoLoaded.Raise(value);
      return true;
    case A::ACTION_VOID_CALLBACK_REWARDED_VIDEO_LOAD_FAIL:
      OnRewardedVideoLoadFail.Raise(value);
      return true;
    case A::ACTION_VOID_CALLBACK_FEEDLIST_LOADED:
      OnFeedListLoaded.Raise(value);
      return true;
    case A::ACTION_VOID_CALLBACK_FEEDLIST_LOAD_FAIL:
      OnFeedListLoadFail.Raise(value);
      return true;
    case A::_ACTION_VOID_VERIFIED_REWARD:
      OnRealNameAuthenticationSuceess.Raise();
      return true;
    case A::_ACTION_VOID_VERIFIED_DIALOG_CLOSE:
      OnRealNameAuthenticationUIClose.Raise();
      return true;
    default:
      return false;
  }
}
