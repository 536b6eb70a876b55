// The game binary's command line: its options, their checks (with the
// ranges they accept in the message) and their help texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/bot/bot_options.h"

struct Options {
  std::string dataDir;
  std::string assets = TN_DEFAULT_ASSETS;
  bool headless = false;
  uint64_t seed = 1;
  // The start scene; "Boot" runs the application component and the loading screen first.
  std::string scene = "Boot";
  std::string configUrl;  // the configuration server; empty: the stored "configUrl"
  double maxSeconds = 0;  // 0: no limit
  std::string logFile;
  bool verbose = false;
  int width = 540, height = 1080;  // --size: the window, or the screenshot
  std::string screenshot;          // PNG path; empty: none
  double screenshotAt = -1;        // simulated seconds; negative: when the run ends
  bot::BotOptions bot;             // --bot: the auto-player
  std::string ads;                 // --ads; empty: overlay in a window, instant headless
  std::string contentUrl;          // --content-url: where bundles come from; empty: the settings' base
  std::string botAssets;           // --bot-assets: the content the auto-player plans from; empty: --assets
  std::string consent;             // --consent; empty: the native bridge's test-mode answer
};

inline constexpr int kMaxScreenSide = 8192;

// "WxH" with both sides in 1..kMaxScreenSide; "" when it is, else what is wrong.
std::string ParseSize(const std::string& text, int& width, int& height);
// A whole number 0..2^64-1 written in decimal digits; "" when it is, else what is wrong.
std::string ParseSeed(const std::string& text, uint64_t& seed);
// A finite number of seconds, above 0 (or from 0 on with `zeroAllowed`); "" or what is wrong.
std::string ParseSeconds(const std::string& option, const std::string& text, bool zeroAllowed,
                         double& seconds);

// Fills `o` from the command line; an exit code (help, or a usage error
// already printed) when the program should end at once.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& o);
