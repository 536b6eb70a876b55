/*
 * Turns the command line into a BotOptions and prints the run's progress lines. AddBotOptions ties
 * each option to a field of the caller's struct; CLI11 checks the given values and writes them
 * there while it parses, so the struct must outlive the parse. Options that are not given leave
 * the field's initializer in force, which is how 0, false or an empty list comes to mean "not
 * asked for".
 */
#include "app/bot/bot_options.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/log.h"

namespace bot {

// These are the same words that --bot-finish accepts, so a new mode needs its word here, in the
// option's mapping and in its list of members.
const char* ToString(FinishMode mode) {
  switch (mode) {
    case FinishMode::Full:
      return "full";
    case FinishMode::Complete:
      return "complete";
    case FinishMode::Next:
      return "next";
  }
  return "";
}

// The line reaches standard output by one path or the other, not both; std::endl flushes it, so it
// shows at once even when the output is piped.
void Report(const std::string& line) {
  engine::Debug::Log(line);
  // With the console log on, the log line has just said it.
  if (!engine::Debug::enabled()) std::cout << line << std::endl;
}

void AddBotOptions(CLI::App& app, BotOptions& o) {
  // The {1} is the value of a bare flag: --bot stores 1 and --bot=5 stores 5. The range refuses 0,
  // so levels stays 0 only when the flag is left out.
  app.add_flag("--bot{1}", o.levels,
               "Let the auto-player play N levels (default 1) from the stored progress through pointer "
               "input, then exit 0; exit 4 when it is stuck for 10 minutes of game time")
      ->check(CLI::Range(1, 100000));
  // The member check runs before this callback, so the fallback to Full only ever sees "full".
  // default_str only sets the text shown in the help; the real default is the initializer in
  // BotOptions, and the two must agree.
  app.add_option_function<std::string>(
         "--bot-finish",
         [&o](const std::string& mode) {
           o.finish = mode == "complete" ? FinishMode::Complete
                      : mode == "next"   ? FinishMode::Next
                                         : FinishMode::Full;
         },
         "How the auto-player ends a level: full (fill everything), complete (press the complete button "
         "once it shows at 75 %) or next (press the next button once it shows at 55 %)")
      ->check(CLI::IsMember({"full", "complete", "next"}))
      ->default_str("full");
  app.add_flag("--bot-restart", o.restartOnce,
               "The auto-player presses restart once, after the first stroke of the first level that offers "
               "it (not the guided first levels), and then taps to start again");
  app.add_flag("--bot-revert", o.revertOnce,
               "In its first level the auto-player fills until the first star lights, presses revert, drags "
               "over placed items to send them back until that star goes out, presses revert again, places "
               "those items again and finishes the level");
  // The delimiter splits one argument, so sound,music becomes two entries in that order, and each
  // entry is checked against the list.
  app.add_option("--bot-settings", o.settings,
                 "Once its first level has started the auto-player opens the settings panel, taps the listed "
                 "toggles in order and closes it; look: only open and close it; hold: keep it open")
      ->delimiter(',')
      ->check(CLI::IsMember({"vibrate", "sound", "music", "look", "hold"}));
  // The range starts at 1, which keeps 0 free to mean that no debug visit was asked for.
  app.add_option("--bot-debug", o.debugLevel,
                 "Once its first level has started the auto-player opens the hidden debug panel (taps on the "
                 "corners and edges clockwise from the top left), enters level N there and ends the run once "
                 "that level shows")
      ->check(CLI::Range(1, 30));
  app.add_flag("--bot-debug-hold", o.debugHold,
               "With --bot-debug: the auto-player types the level but keeps the debug panel open");
  app.add_flag("--bot-video-tip", o.videoTip,
               "On the first success screen whose multiplied reward asks for a video the auto-player taps it "
               "once, waits for the video or the tip saying that none can come, then takes its reward");
  app.add_option(
         "--bot-select-level", o.selectLevel,
         "Once its first level has started the auto-player opens the level selection from the HUD, "
         "turns to the page of displayed level N, chooses it (its video first when N has no star) and "
         "ends the run once that level shows")
      ->check(CLI::Range(1, 120));
  app.add_flag("--bot-princess", o.princess,
               "The auto-player accepts the princess offers of levels 3, 5 ... 29 and plays their bonus "
               "levels in the princess scene (it refuses them otherwise)");
  app.add_flag("--bot-lose-task", o.loseTasks,
               "The auto-player lets every timed task run out: after the task announcement it stops playing "
               "until the more-time offer opens, reads it and declines it, then finishes the level");
  app.add_flag("--bot-collection", o.collectionOnce,
               "When its first level has started the auto-player opens the skin collection from the HUD, "
               "unlocks the first locked skin its cash pays for and closes the collection again");
}

}  // namespace bot
