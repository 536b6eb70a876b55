// Constants that travel inside native action parameters, and the codes of
// the channel and ad utilities.
#pragma once

#include <cstdint>

// Sizes and text colours are characters, ready to go into a text parameter: '1' is the digit,
// whose char value is 49, not the number 1. Positions are plain ints.
struct VTNativeConstants {
  // Banner sizes.
  static constexpr char ADSIZE_BANNER = '1';           // 320 x 50
  static constexpr char ADSIZE_IAB_MRECT = '2';        // 300 x 250
  static constexpr char ADSIZE_IAB_BANNER = '3';       // 468 x 60
  static constexpr char ADSIZE_IAB_LEADERBOARD = '4';  // 728 x 90
  static constexpr char ADSIZE_BANNER_AUTO = '5';      // chosen by the native layer
  // Banner position placeholders.
  static constexpr int ADPOS_X_LEFT = -1;
  // The same number means different things per axis: -1 is left for x and top for y, while -2
  // centres x but puts y at the bottom. An actual offset of -1 or -2 therefore cannot be
  // expressed.
  static constexpr int ADPOS_X_CENTER = -2;
  static constexpr int ADPOS_Y_TOP = -1;
  static constexpr int ADPOS_Y_BOTTOM = -2;
  // Here -1 means right or bottom, the opposite of ADPOS_X_LEFT and ADPOS_Y_TOP, so the two sets
  // must not be mixed.
  static constexpr int MOREGAME_BUTTON_POS_X_RIGHT = -1;
  static constexpr int MOREGAME_BUTTON_POS_Y_BOTTOM = -1;
  // More-games button text colour.
  static constexpr char MOREGAME_TEXT_HIDE = '0';
  static constexpr char MOREGAME_TEXT_COLOR_WHITE = '1';
  static constexpr char MOREGAME_TEXT_COLOR_BLACK = '2';
  // Answers of ACTION_RETSTR_GET_DEVICE_ORIENTATION.
  static constexpr const char* DEVICE_ORIENTATION_UNKNOWN = "0";
  // These are C strings; compare an answer as a std::string or string_view, because == between two
  // char pointers compares addresses.
  static constexpr const char* DEVICE_ORIENTATION_FACEUP = "1";
  static constexpr const char* DEVICE_ORIENTATION_FACEDOWN = "2";
  static constexpr const char* DEVICE_ORIENTATION_LandscapeLeft = "3";
  static constexpr const char* DEVICE_ORIENTATION_LandscapeRight = "4";
  static constexpr const char* DEVICE_ORIENTATION_Portrait = "5";
  static constexpr const char* DEVICE_ORIENTATION_PortraitUpsideDown = "6";
};

// Whether the distribution channel allows a feature (asked of the native layer).
struct QSChannelUtils {
  // Each code is written out, with gaps between the groups, so adding one leaves the others
  // unchanged. Both sides must agree on a number, so an existing one cannot change here alone.
  static constexpr int32_t ACTION_RETURN_STR_IS_ALLOW_STORE = 1000;
  static constexpr int32_t ACTION_RETURN_STR_IS_OPEN_STORE_ON_NETWORK_ERROR = 1001;
  static constexpr int32_t ACTION_RETURN_STR_IS_ALLOW_INFO = 1101;
  static constexpr int32_t ACTION_RETURN_STR_IS_ALLOW_LIKEUS = 1102;
  static constexpr int32_t ACTION_RETURN_STR_IS_ALLOW_CONTACTUS = 1103;
  static constexpr int32_t ACTION_RETURN_STR_IS_ALLOW_RATEUS = 1104;
  static constexpr int32_t ACTION_RETURN_STR_IS_ITEM_SWITCH_REDEEMCODE = 1105;
  static constexpr int32_t ACTION_RETURN_STR_IS_ALLOW_READ_BTN = 1106;
  static constexpr int32_t ACTION_RETURN_STR_IS_ALLOW_MOREGAME = 1107;
  static constexpr int32_t ACTION_RETURN_STR_IS_ALLOW_FORPARENT = 1108;
  static constexpr int32_t ACTION_RETURN_STR_IS_ALL_ITEM_CAN_GETFREE_UNLOCK = 1301;
  static constexpr int32_t ACTION_RETURN_STR_IS_ENABLE_GETFREE_UNLOCK_GAME = 1302;
  static constexpr int32_t ACTION_RETURN_STR_IS_FORCE_GETFREE_ITEM = 1303;
  static constexpr int32_t ACTION_RETURN_STR_GET_SYSTEM_LANGUAGE = 1402;
  static constexpr int32_t ACTION_RETURN_STR_IS_NOTCHSCREEN = 1501;
  static constexpr int32_t ACTION_RETURN_STR_GET_NOTCH_WIDTH = 1502;
};

struct QSAdUtils {
  static constexpr int32_t ACTION_VOID_SHOW_CHARTBOOST = 2000;
  static constexpr int32_t ACTION_VOID_SET_AD_SWITCH = 2100;
  // Where an interstitial is shown.
  enum class ChartboostLevel : int32_t {
    // The values are fixed, so reordering the names is harmless. An enum class does not turn into
    // an int by itself; an int parameter needs a static_cast.
    LEVEL_START_UP = 0,
    LEVEL_CLICK_PLAY_BUTTON = 1,
    LEVEL_RESUME = 2,
    LEVEL_PICTURE = 3,
    LEVEL_LOADING_IN_GAME = 4,
    LEVEL_LOADING_OUT_GAME = 5,
  };
};
