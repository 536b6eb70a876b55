/*
 * Turns the command line into an Options record. Options with their own text format use one Parse
 * function twice: first as a validator, where a non-empty message refuses the text, then as the
 * setter that stores the value. The Parse functions write their outputs only on success.
 * ParseCommandLine returns nullopt when the program should go on, else the exit code to end with.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// The whole of `text` as a number: digits, an optional sign, point and exponent.
bool ParseNumber(const std::string& text, double& value) {
  // strtod skips leading white space, which would let " 5" through.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The number must use up the whole text: "1.5s" stops at the "s" and is refused.
  return end == text.c_str() + text.size();
}

// A side of --size: decimal digits only.
bool ParseSide(const std::string& text, int& side) {
  // Nine digits at most, so the largest value, 999999999, fits an int and stoi cannot throw.
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  side = std::stoi(text);
  return true;
}

// An empty string from `check` accepts the text, anything else is the error shown; `what` is the
// type name in the help.
CLI::Validator Check(std::function<std::string(const std::string&)> check, const std::string& what) {
  return CLI::Validator([check](std::string& text) { return check(text); }, what);
}

}  // namespace

std::string ParseSize(const std::string& text, int& width, int& height) {
  const std::string format = "--size must be WxH, e.g. 540x1080";
  // Splits at the first x: "540x1080" gives 540 and 1080, while "1x2x3" leaves "2x3" for the
  // height, which ParseSide refuses.
  const size_t x = text.find_first_of("xX");
  int w = 0, h = 0;
  if (x == std::string::npos || !ParseSide(text.substr(0, x), w) || !ParseSide(text.substr(x + 1), h))
    return format + ", not '" + text + "'";
  // ParseSide lets 0 through, so it is caught here.
  if (w < 1 || h < 1) return "--size at least 1x1";
  if (w > kMaxScreenSide || h > kMaxScreenSide)
    return "--size at most " + std::to_string(kMaxScreenSide) + "x" + std::to_string(kMaxScreenSide);
  width = w;
  height = h;
  return "";
}

std::string ParseSeed(const std::string& text, uint64_t& seed) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes neither white space nor a sign for an unsigned value, and reports an error
  // past the 64-bit range instead of wrapping. Comparing `stop` with the end refuses "42x".
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end)
    return "--seed must be a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not '" + text + "'";
  seed = value;
  return "";
}

std::string ParseSeconds(const std::string& option, const std::string& text, bool zeroAllowed,
                         double& seconds) {
  double value = 0;
  // strtod also reads "inf" and "nan", and turns 1e999 into infinity. The finite test must come
  // before the range test, since NaN compares false with everything and would pass it.
  if (!ParseNumber(text, value) || !std::isfinite(value))
    return option + " must be a finite number of seconds, not '" + text + "'";
  if (zeroAllowed ? value < 0 : value <= 0) return option + (zeroAllowed ? " must be >= 0" : " must be > 0");
  seconds = value;
  return "";
}

// The values already in `o` are the defaults: an option that is not given leaves its field alone.
std::optional<int> ParseCommandLine(int argc, char** argv, Options& o) {
  CLI::App app{"TidyNest, a casual 3D tidying puzzle game", "tidynest"};
  app.add_option("--data-dir", o.dataDir,
                 "Folder for settings and saved data (default $XDG_DATA_HOME/tidynest)");
  // The directory check applies to a given value; the default is not checked here.
  app.add_option("--assets", o.assets, "Content folder")
      ->capture_default_str()
      ->check(CLI::ExistingDirectory);
  // Kept so that --screenshot can demand it below.
  CLI::Option* headless = app.add_flag("--headless", o.headless,
                                       "Run without a window on a simulated clock, as fast as possible");
  // The setter can drop ParseSeed's message because the check has already refused bad text.
  // default_str only sets what the help shows, so "1" has to agree with the starting value of
  // o.seed.
  app.add_option_function<std::string>(
         "--seed", [&o](const std::string& text) { ParseSeed(text, o.seed); },
         "Seed of the random numbers, 0 to 18446744073709551615")
      ->default_str("1")
      ->check(Check(
          [](const std::string& text) {
            // Receives the parsed value and is thrown away; the check is after the message alone.
            uint64_t seed;
            return ParseSeed(text, seed);
          },
          "UINT64"));
  app.add_option("--scene", o.scene, "Start scene (GameScene, Fixture1, ... start there without the boot)")
      ->capture_default_str();
  app.add_option("--config-url", o.configUrl,
                 "Base address of the configuration server (default: the stored \"configUrl\"; none: "
                 "the built-in defaults)");
  // Zero is refused here, whereas --screenshot-at allows it.
  app.add_option_function<std::string>(
         "--max-seconds",
         [&o](const std::string& text) { ParseSeconds("--max-seconds", text, false, o.maxSeconds); },
         "Stop with exit code 3 after this many simulated seconds (> 0)")
      ->check(Check(
          [](const std::string& text) {
            double s;
            return ParseSeconds("--max-seconds", text, false, s);
          },
          "SECONDS"));
  app.add_option("--log", o.logFile, "Also append every log line to this file");
  // As with --seed, "540x1080" is help text only and has to match the starting o.width and
  // o.height.
  app.add_option_function<std::string>(
         "--size", [&o](const std::string& text) { ParseSize(text, o.width, o.height); },
         "Window or screenshot size in pixels, WxH up to 8192x8192 (the window's size in points); the "
         "game keeps a 1:2 portrait play area in it")
      ->default_str("540x1080")
      ->check(Check(
          [](const std::string& text) {
            int w, h;
            return ParseSize(text, w, h);
          },
          "WxH"));
  CLI::Option* shot =
      app.add_option("--screenshot", o.screenshot, "Headless: render offscreen and save a PNG to this file")
          ->needs(headless)
          ->check(Check(
              [](const std::string& text) {
                // Compares a lower-case copy, so "Shot.PNG" passes and the file name keeps its
                // case. The length test refuses a bare ".png".
                std::string lower = text;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                return lower.size() > 4 && lower.ends_with(".png") ? std::string()
                                                                   : "--screenshot must name a .png file";
              },
              "FILE.png"));
  // Needs --screenshot, which in turn needs --headless, so giving this one alone is an error.
  app.add_option_function<std::string>(
         "--screenshot-at",
         [&o](const std::string& text) { ParseSeconds("--screenshot-at", text, true, o.screenshotAt); },
         "Headless: take the screenshot after this many simulated seconds (>= 0; default: at the end); "
         "it does not end an auto-player's run")
      ->check(Check(
          [](const std::string& text) {
            double s;
            return ParseSeconds("--screenshot-at", text, true, s);
          },
          "SECONDS"))
      ->needs(shot);
  app.add_flag("-v,--verbose", o.verbose,
               "Print every log line on the console (warnings and errors always go to standard error)");
  // The names must match exactly, case included.
  app.add_option("--ads", o.ads,
                 "How the desktop host shows ads: overlay (test overlays; the default in a window), "
                 "instant (shown and closed at once; the default headless) or never (every load fails)")
      ->check(CLI::IsMember({"overlay", "instant", "never"}));
  app.add_option("--consent", o.consent,
                 "What the desktop's native bridge answers when the game asks for the player's data-use "
                 "consent: has, none (the consent pages open) or uninitialised (no answer yet); default: "
                 "the test-mode answer, which counts as consent")
      ->check(CLI::IsMember({"has", "none", "uninitialised"}));
  app.add_option("--content-url", o.contentUrl,
                 "Base address the content bundles and ResourcesManifest.cfg are fetched from when the "
                 "settings load content from bundles (default: the settings' base address)");
  app.add_option("--bot-assets", o.botAssets,
                 "Content folder the auto-player plans its levels from (default: --assets; for a content "
                 "folder that ships only the launch bundle)")
      ->check(CLI::ExistingDirectory);
  // The auto-player's options have to be added before parse, or they would be refused as unknown.
  bot::AddBotOptions(app, o.bot);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help arrives here too: exit prints the help and returns 0, while for real
    // errors it prints the message and returns a non-zero code.
    return app.exit(e);
  }
  return std::nullopt;
}
